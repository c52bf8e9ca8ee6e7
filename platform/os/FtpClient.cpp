/*
 * Implements an FTP client over POSIX sockets, with optional explicit TLS through OpenSSL.
 * TFtpClient keeps its state in Impl: the control Channel, the TLS context, a buffer of received
 * control bytes, the last reply's code and text, and the server address the control connection
 * reached. Connect resolves the host, connects, reads the greeting, optionally switches to TLS
 * with AUTH TLS, logs in and, under TLS, asks for protected data; only after all of this is Ready
 * set, and the other methods refuse to work without it. Commands are sent by Command and answered
 * by ReadReply, and a failure while sending or reading a reply closes the whole session, so
 * replies never go out of step with commands. List opens a separate data connection, passive or
 * active, reads it until the server closes it, and then reads the reply that ends the transfer.
 */
#include "platform/os/FtpClient.h"

#include "platform/rtl/Utf.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace hv {

// EFtpTimeoutError is an EFtpSocketError and both are EFtpErrors, but every TLS error derives from
// Exception directly, so catching EFtpError does not catch them.
HV_DEFINE_EXCEPTION(EFtpError, Exception)
HV_DEFINE_EXCEPTION(EFtpReplyError, EFtpError)
HV_DEFINE_EXCEPTION(EFtpSocketError, EFtpError)
HV_DEFINE_EXCEPTION(EFtpTimeoutError, EFtpSocketError)
HV_DEFINE_EXCEPTION(ETlsError, Exception)
HV_DEFINE_EXCEPTION(ETlsConnectError, Exception)
HV_DEFINE_EXCEPTION(ETlsUnderlyingCryptoError, Exception)
HV_DEFINE_EXCEPTION(ETlsApiSslError, Exception)
HV_DEFINE_EXCEPTION(ETlsApiCryptoError, Exception)

namespace {

[[noreturn]] void RaiseSocket(const std::string& what, int err) {
  std::string text = what + ": " + std::strerror(err);
  // With the socket time-outs from SetIoTimeouts, an expired receive or send fails with EAGAIN or
  // EWOULDBLOCK, so these errors are reported as time-outs.
  if (err == EAGAIN || err == EWOULDBLOCK || err == ETIMEDOUT) throw EFtpTimeoutError(Utf8ToUtf16(text));
  throw EFtpSocketError(Utf8ToUtf16(text));
}

std::string TlsErrorText(const std::string& what) {
  std::string text = what;
  unsigned long e;
  // Draining OpenSSL's per-thread error queue also empties it, so the next failure does not carry
  // this one's entries.
  while ((e = ERR_get_error()) != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    text += std::string(": ") + buf;
  }
  return text;
}

// TLS writes go through write(), which raises SIGPIPE on a connection the peer closed. The
// signal is held back on this thread while TLS talks to the socket and a pending one is taken
// away, so a hang-up is an error reply and never ends the program.
class SigPipeGuard {
 public:
  SigPipeGuard() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // Noting what was already pending before SIGPIPE is blocked lets the destructor remove only a
    // signal raised while the guard lived.
    sigpending(&FPendingBefore);
    pthread_sigmask(SIG_BLOCK, &pipe, &FOld);
  }
  ~SigPipeGuard() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&FPendingBefore, SIGPIPE)) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      timespec zero{0, 0};
      // A zero time-out makes sigtimedwait take the pending SIGPIPE without waiting, before the
      // old mask unblocks it.
      sigtimedwait(&pipe, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
  }

 private:
  sigset_t FOld;
  sigset_t FPendingBefore;
};

// A time-out of zero or less means 30 seconds.
Integer Timeout(Integer ms) { return ms > 0 ? ms : 30000; }

constexpr size_t kMaxReplyBytes = 1 << 20;      // one reply line
constexpr size_t kMaxReplyLines = 10000;        // the lines of one multi-line reply
constexpr size_t kMaxListingBytes = 64u << 20;  // one listing
constexpr int kMaxPreliminaryReplies = 100;     // "120 wait" replies before the greeting

// The six numbers "h1,h2,h3,h4,p1,p2" of a passive reply, wherever they stand after the code
// (with or without parentheses); false when there are not six numbers of 0 to 255.
bool ParsePassiveReply(const std::string& text, unsigned (&n)[6]) {
  // The scan starts after the three-digit code and tries each digit as the start of the six
  // numbers. With "227 Entering Passive Mode (10,0,0,5,4,1)" it finds 10, 0, 0, 5, 4 and 1.
  for (size_t start = 3; start < text.size(); ++start) {
    if (!isdigit(uint8_t(text[start]))) continue;
    size_t i = start;
    int k = 0;
    for (; k < 6; ++k) {
      unsigned value = 0;
      size_t digits = 0;
      // Letting a fourth digit be read makes an over-long number such as "1234" fail as a whole
      // instead of being split.
      for (; i < text.size() && isdigit(uint8_t(text[i])) && digits < 4; ++i, ++digits)
        value = value * 10 + unsigned(text[i] - '0');
      if (digits == 0 || digits > 3 || value > 255) break;
      n[k] = value;
      if (k < 5) {
        if (i >= text.size() || text[i] != ',') break;
        ++i;
      }
    }
    if (k == 6) return true;
  }
  return false;
}

void SetIoTimeouts(int fd, Integer ms) {
  // The time-out is split into seconds and microseconds: 1500 ms gives 1 s and 500000 µs. The
  // results of setsockopt are not checked.
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Connects within the time-out; answers a blocking socket.
int ConnectTcp(const sockaddr* addr, socklen_t len, Integer timeoutMs) {
  int fd = ::socket(addr->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) RaiseSocket("socket", errno);
  int flags = fcntl(fd, F_GETFL, 0);
  // The socket is non-blocking only while connecting, so that poll can bound the wait; the old
  // flags are restored afterwards, and later sends and receives block up to the socket time-outs.
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, addr, len);
  if (rc < 0 && errno != EINPROGRESS) {
    int err = errno;
    ::close(fd);
    RaiseSocket("connect", err);
  }
  if (rc < 0) {
    pollfd p{fd, POLLOUT, 0};
    int n = ::poll(&p, 1, timeoutMs);
    int err = 0;
    socklen_t errLen = sizeof err;
    // poll answering 0 means the time-out ran out. Otherwise SO_ERROR gives the outcome of the
    // non-blocking connect.
    if (n == 0) err = ETIMEDOUT;
    else if (n < 0) err = errno;
    else getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen);
    if (err != 0) {
      ::close(fd);
      RaiseSocket("connect", err);
    }
  }
  fcntl(fd, F_SETFL, flags);
  return fd;
}

// One connection, plain or TLS.
struct Channel {
  int Fd = -1;
  SSL* Ssl = nullptr;

  // Close can be called again: Ssl becomes null and Fd becomes -1. SSL_shutdown runs under the
  // guard because it may write a close message to a peer that has gone.
  void Close() {
    if (Ssl) {
      SigPipeGuard guard;
      SSL_shutdown(Ssl);
      SSL_free(Ssl);
      Ssl = nullptr;
    }
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
  void Send(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      if (Ssl) {
        SigPipeGuard guard;
        int n = SSL_write(Ssl, data.data() + done, int(data.size() - done));
        if (n <= 0) {
          // A system-level failure with errno 0 is reported as EPIPE.
          if (SSL_get_error(Ssl, n) == SSL_ERROR_SYSCALL) RaiseSocket("send", errno ? errno : EPIPE);
          throw ETlsError(Utf8ToUtf16(TlsErrorText("TLS write failed")));
        }
        done += size_t(n);
      } else {
        // MSG_NOSIGNAL keeps plain sends from raising SIGPIPE, so no guard is needed on this path.
        ssize_t n = ::send(Fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
          if (errno == EINTR) continue;
          RaiseSocket("send", errno);
        }
        done += size_t(n);
      }
    }
  }
  // Some bytes, or 0 at the end of the stream.
  size_t Recv(char* buf, size_t size) {
    for (;;) {
      if (Ssl) {
        int n = SSL_read(Ssl, buf, int(size));
        if (n > 0) return size_t(n);
        int e = SSL_get_error(Ssl, n);
        // The peer's TLS close message counts as the end of the stream, just as a plain recv of 0
        // does.
        if (e == SSL_ERROR_ZERO_RETURN) return 0;
        if (e == SSL_ERROR_SYSCALL) {
          if (errno == 0) return 0;  // closed without a TLS close message
          RaiseSocket("receive", errno);
        }
        throw ETlsError(Utf8ToUtf16(TlsErrorText("TLS read failed")));
      }
      ssize_t n = ::recv(Fd, buf, size, 0);
      if (n >= 0) return size_t(n);
      if (errno == EINTR) continue;
      RaiseSocket("receive", errno);
    }
  }
};

}  // namespace

// The connection state of a TFtpClient. Any failure that leaves the control connection in doubt
// calls Close, which clears Ready.
struct TFtpClient::Impl {
  Channel Ctrl;
  SSL_CTX* Ctx = nullptr;
  std::string InBuf;
  size_t InPos = 0;      // start of the unread part of InBuf
  size_t InScanned = 0;  // InBuf holds no line break before this
  // The code of the last complete reply, 0 before any reply has been read.
  Integer LastCode = 0;
  std::string LastText;
  // The address the control connection reached; passive data connections go to this address.
  sockaddr_storage Peer{};
  socklen_t PeerLen = 0;
  bool Ready = false;  // logged in

  ~Impl() { Close(); }

  void Close() {
    Ctrl.Close();
    if (Ctx) SSL_CTX_free(Ctx);
    Ctx = nullptr;
    InBuf.clear();
    // The buffer and its positions are reset so that a later Connect starts with no stale bytes.
    InPos = InScanned = 0;
    Ready = false;
  }

  // One line of the control connection, without its line break. InBuf holds what came after the
  // lines already taken from its front (InPos); each byte is looked at once.
  std::string ReadLine() {
    for (;;) {
      // The search starts at InScanned, so bytes already searched are not searched again. With
      // InBuf "220 hi\r\n331" and InPos 0, the line is "220 hi", InPos becomes 8 and "331" stays
      // for the next call.
      size_t nl = InBuf.find('\n', InScanned);
      if (nl != std::string::npos) {
        std::string line = InBuf.substr(InPos, nl - InPos);
        InPos = InScanned = nl + 1;
        // When every byte has been taken, the buffer is emptied so it does not keep growing.
        if (InPos == InBuf.size()) {
          InBuf.clear();
          InPos = InScanned = 0;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      InScanned = InBuf.size();
      // An unfinished line longer than kMaxReplyBytes ends the read, which bounds memory.
      if (InBuf.size() - InPos > kMaxReplyBytes) throw EFtpError(u"Reply line too long");
      // Consumed bytes are dropped from the front before more are received; InScanned moves back
      // with them.
      if (InPos > 0) {
        InBuf.erase(0, InPos);
        InScanned -= InPos;
        InPos = 0;
      }
      char buf[4096];
      size_t n = Ctrl.Recv(buf, sizeof buf);
      if (n == 0) throw EFtpSocketError(u"The server closed the connection");
      InBuf.append(buf, n);
    }
  }

  static bool IsCodeLine(const std::string& l) {
    return l.size() >= 3 && isdigit(uint8_t(l[0])) && isdigit(uint8_t(l[1])) && isdigit(uint8_t(l[2]));
  }

  // A reply that cannot be read whole leaves the control connection out of step with the
  // commands, so any failure here ends the session.
  Integer ReadReply() {
    try {
      return ReadReplyLines();
    } catch (...) {
      Close();
      throw;
    }
  }

  Integer ReadReplyLines() {
    std::string line = ReadLine();
    if (!IsCodeLine(line)) throw EFtpError(u"Malformed reply: " + Utf8ToUtf16(line));
    std::string code = line.substr(0, 3);
    // "123-" opens a multi-line reply, which ends at a line starting "123 " or at a bare "123";
    // lines with other codes in between are skipped.
    if (line.size() > 3 && line[3] == '-') {
      // A reply that never ends would hold the connection and memory for ever.
      size_t lines = 0;
      for (;;) {
        if (++lines > kMaxReplyLines) throw EFtpError(u"Reply too long");
        line = ReadLine();
        if (line.size() >= 4 && line.compare(0, 3, code) == 0 && line[3] == ' ') break;
        if (line.size() == 3 && line == code) break;
      }
    }
    // std::stoi cannot fail here because IsCodeLine checked the three digits.
    LastCode = std::stoi(code);
    // For a multi-line reply this is the closing line.
    LastText = line;
    return LastCode;
  }

  // An argument with a line break would end the command early and send the rest as a command of
  // its own.
  Integer Command(const std::string& cmd) {
    // The three-character string counts the NUL, which a plain literal would end at. The refusal
    // comes before anything is sent, so the session is kept.
    if (cmd.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
      throw EFtpReplyError(u"A line break in a command");
    try {
      Ctrl.Send(cmd + "\r\n");
    } catch (...) {
      // After a failed send it is unknown what the server received, so the session ends.
      Close();
      throw;
    }
    return ReadReply();
  }

  // Raises the reply as an error unless its code is in [lo, hi].
  void Expect(Integer lo, Integer hi) const {
    if (LastCode < lo || LastCode > hi) throw EFtpReplyError(Utf8ToUtf16(LastText));
  }

  void MakeContext(const TFtpClientSettings& s) {
    Ctx = SSL_CTX_new(TLS_client_method());
    if (!Ctx) throw ETlsApiCryptoError(Utf8ToUtf16(TlsErrorText("Cannot create the TLS context")));
    // SSLv23 leaves the version at 0, which means no limit; the other settings pin both the
    // minimum and the maximum to one version.
    int version = 0;
    switch (s.TlsMethod) {
      case TFtpTlsMethod::SSLv23:
        break;
      case TFtpTlsMethod::TLSv1:
        version = TLS1_VERSION;
        break;
      case TFtpTlsMethod::TLSv1_1:
        version = TLS1_1_VERSION;
        break;
      case TFtpTlsMethod::TLSv1_2:
        version = TLS1_2_VERSION;
        break;
    }
    if (version) {
      SSL_CTX_set_min_proto_version(Ctx, version);
      SSL_CTX_set_max_proto_version(Ctx, version);
    }
    SSL_CTX_set_default_verify_paths(Ctx);
    if (!s.TrustedCAFile.empty() &&
        SSL_CTX_load_verify_locations(Ctx, Utf16ToUtf8(s.TrustedCAFile).c_str(), nullptr) != 1)
      throw ETlsApiCryptoError(Utf8ToUtf16(TlsErrorText("Cannot load the trusted certificates")));
    // SSL_VERIFY_PEER with no callback makes the handshake fail on a certificate that the loaded
    // trust roots do not accept.
    SSL_CTX_set_verify(Ctx, SSL_VERIFY_PEER, nullptr);
  }

  // Starts TLS on the connection as the client, checking the certificate against the host.
  void Secure(Channel& ch, const std::string& host) {
    SSL* ssl = SSL_new(Ctx);
    if (!ssl) throw ETlsApiSslError(Utf8ToUtf16(TlsErrorText("Cannot create the TLS session")));
    // The session is stored in the channel before the handshake, so the channel's Close frees it
    // even when the handshake throws.
    ch.Ssl = ssl;
    SSL_set_fd(ssl, ch.Fd);
    in6_addr ip6;
    in_addr ip4;
    // An IP literal is checked against the certificate's IP addresses. A name is sent as SNI and
    // checked as the host name.
    bool isIp = inet_pton(AF_INET, host.c_str(), &ip4) == 1 || inet_pton(AF_INET6, host.c_str(), &ip6) == 1;
    if (isIp) {
      X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
    } else {
      SSL_set_tlsext_host_name(ssl, host.c_str());
      SSL_set1_host(ssl, host.c_str());
    }
    // The error queue is emptied first, so the errors read after a failed handshake belong to this
    // handshake.
    ERR_clear_error();
    SigPipeGuard guard;
    if (SSL_connect(ssl) != 1) {
      unsigned long e = ERR_peek_error();
      std::string text = TlsErrorText("TLS handshake failed");
      // A first queued error from a library other than the SSL one is reported as an underlying
      // crypto failure.
      if (e != 0 && ERR_GET_LIB(e) != ERR_LIB_SSL) throw ETlsUnderlyingCryptoError(Utf8ToUtf16(text));
      throw ETlsConnectError(Utf8ToUtf16(text));
    }
  }
};

TFtpClient::TFtpClient(TFtpClientSettings ASettings)
    : FSettings(std::move(ASettings)), FImpl(std::make_unique<Impl>()) {}

// Disconnect sends QUIT only when logged in, and never throws an Exception.
TFtpClient::~TFtpClient() { Disconnect(); }

bool TFtpClient::Connected() const { return FImpl->Ready; }

Integer TFtpClient::LastReplyCode() const { return FImpl->LastCode; }

void TFtpClient::Connect() {
  // A connected client is left as it is; otherwise leftovers from a failed earlier attempt are
  // cleared first.
  if (FImpl->Ready) return;
  Impl& m = *FImpl;
  m.Close();
  const std::string host = Utf16ToUtf8(FSettings.Host);
  try {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string port = std::to_string(FSettings.Port);
    int gai = getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
    if (gai != 0 || !list) throw EFtpSocketError(u"Cannot resolve " + FSettings.Host);
    int fd = -1;
    // Each resolved address is tried until one connects. A failure is passed on only for the last
    // address, after the list has been freed.
    for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
      try {
        fd = ConnectTcp(a->ai_addr, a->ai_addrlen, Timeout(FSettings.ConnectTimeoutMs));
        std::memcpy(&m.Peer, a->ai_addr, a->ai_addrlen);
        m.PeerLen = a->ai_addrlen;
      } catch (const EFtpSocketError&) {
        if (!a->ai_next) {
          freeaddrinfo(list);
          throw;
        }
      }
    }
    freeaddrinfo(list);
    m.Ctrl.Fd = fd;
    SetIoTimeouts(fd, Timeout(FSettings.ReadTimeoutMs));
    // A server may send "120" replies before its greeting; each is read, and after
    // kMaxPreliminaryReplies of them Connect gives up.
    for (int waits = 0; m.ReadReply() == 120;)
      if (++waits > kMaxPreliminaryReplies) throw EFtpError(u"The server keeps asking to wait");
    m.Expect(220, 220);
    if (FSettings.UseTls) {
      // AUTH TLS comes before USER, so the name and password travel encrypted.
      m.Command("AUTH TLS");
      m.Expect(234, 234);
      m.MakeContext(FSettings);
      m.Secure(m.Ctrl, host);
    }
    Integer code = m.Command("USER " + Utf16ToUtf8(FSettings.Username));
    // 331 asks for the password. Any other 2xx reply means the user is logged in without one.
    if (code == 331) {
      m.Command("PASS " + Utf16ToUtf8(FSettings.Password));
      m.Expect(200, 299);
    } else {
      m.Expect(200, 299);
    }
    if (FSettings.UseTls) {
      // PBSZ 0 and PROT P ask for protected data connections; List secures its data channel
      // whenever the control channel has TLS.
      m.Command("PBSZ 0");
      m.Expect(200, 299);
      m.Command("PROT P");
      m.Expect(200, 299);
    }
    m.Ready = true;
  } catch (...) {
    // Any failure in Connect leaves the client closed and not Ready.
    m.Close();
    throw;
  }
}

void TFtpClient::Disconnect() {
  if (FImpl->Ready) {
    try {
      // QUIT errors are ignored because the connection is closed right after anyway.
      FImpl->Command("QUIT");
    } catch (const Exception&) {
    }
  }
  FImpl->Close();
}

namespace {
void RequireConnected(bool ready) {
  if (!ready) throw EFtpSocketError(u"Not connected");
}

std::string UnquotePwd(const std::string& text) {
  size_t open = text.find('"');
  // Without a quote, the text after the code and its space is answered: "257 /home" gives "/home",
  // and a reply of four characters or fewer gives an empty string.
  if (open == std::string::npos) return text.size() > 4 ? text.substr(4) : std::string();
  std::string path;
  // Inside the quotes a doubled quote stands for one: `257 "/a ""b"""` gives `/a "b"`. The first
  // single quote ends the path.
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '"') {
      if (i + 1 < text.size() && text[i + 1] == '"') {
        path += '"';
        ++i;
        continue;
      }
      break;
    }
    path += text[i];
  }
  return path;
}
}  // namespace

String TFtpClient::RetrieveCurrentDir() {
  RequireConnected(FImpl->Ready);
  FImpl->Command("PWD");
  FImpl->Expect(257, 257);
  return Utf8ToUtf16(UnquotePwd(FImpl->LastText));
}

void TFtpClient::ChangeDir(const String& APath) {
  RequireConnected(FImpl->Ready);
  FImpl->Command("CWD " + Utf16ToUtf8(APath));
  FImpl->Expect(200, 299);
}

void TFtpClient::ChangeDirUp() {
  RequireConnected(FImpl->Ready);
  FImpl->Command("CDUP");
  FImpl->Expect(200, 299);
}

void TFtpClient::MakeDir(const String& APath) {
  RequireConnected(FImpl->Ready);
  FImpl->Command("MKD " + Utf16ToUtf8(APath));
  FImpl->Expect(200, 299);
}

std::vector<String> TFtpClient::List(const String& AMask, bool ADetails) {
  RequireConnected(FImpl->Ready);
  Impl& m = *FImpl;
  // Checked here so that a bad mask is refused before any data connection is opened.
  for (Char c : AMask)
    if (c == u'\r' || c == u'\n') throw EFtpReplyError(u"A line break in a listing mask");
  Channel data;
  int listener = -1;
  // Closes the data channel and the listener on every way out of List.
  struct Cleanup {
    Channel& d;
    int& l;
    ~Cleanup() {
      d.Close();
      if (l >= 0) ::close(l);
    }
  } cleanup{data, listener};

  const Integer timeout = Timeout(FSettings.ReadTimeoutMs);
  if (FSettings.Passive) {
    m.Command("PASV");
    m.Expect(227, 227);
    unsigned nums[6];
    if (!ParsePassiveReply(m.LastText, nums))
      throw EFtpReplyError(u"Malformed passive reply: " + Utf8ToUtf16(m.LastText));
    const unsigned p1 = nums[4], p2 = nums[5];
    // The data connection goes to the server the control connection talks to, whatever address
    // the reply names.
    sockaddr_storage addr = m.Peer;
    // The port is p1 * 256 + p2, so "4,1" gives 1025, stored in network byte order.
    uint16_t port = htons(uint16_t(p1 * 256 + p2));
    if (addr.ss_family == AF_INET)
      reinterpret_cast<sockaddr_in*>(&addr)->sin_port = port;
    else
      reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port = port;
    data.Fd = ConnectTcp(reinterpret_cast<sockaddr*>(&addr), m.PeerLen, Timeout(FSettings.ConnectTimeoutMs));
  } else {
    sockaddr_in local{};
    socklen_t len = sizeof local;
    // Active mode listens on the local IPv4 address of the control connection, so the server
    // connects back to the interface it already reaches.
    if (getsockname(m.Ctrl.Fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET)
      throw EFtpSocketError(u"Active mode needs an IPv4 control connection");
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) RaiseSocket("socket", errno);
    // Port 0 lets the system choose the port, and getsockname then reads the port it chose.
    local.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(listener, 1) != 0)
      RaiseSocket("listen", errno);
    len = sizeof local;
    getsockname(listener, reinterpret_cast<sockaddr*>(&local), &len);
    uint32_t ip = ntohl(local.sin_addr.s_addr);
    uint16_t port = ntohs(local.sin_port);
    char cmd[64];
    std::snprintf(cmd, sizeof cmd, "PORT %u,%u,%u,%u,%u,%u", (ip >> 24) & 255, (ip >> 16) & 255, (ip >> 8) & 255,
                  ip & 255, port >> 8, port & 255);
    m.Command(cmd);
    m.Expect(200, 299);
  }

  // LIST answers detailed lines, and NLST answers names only.
  std::string cmd = ADetails ? "LIST" : "NLST";
  if (!AMask.empty()) cmd += " " + Utf16ToUtf8(AMask);
  m.Command(cmd);
  // A 1xx reply means the transfer is starting; the final reply follows after the data.
  m.Expect(100, 199);
  std::string bytes;
  // From here on the server owes the reply that ends the transfer; a transfer broken off leaves it
  // unread, and the session ends with it.
  try {
    if (listener >= 0) {
      pollfd p{listener, POLLIN, 0};
      // The wait for the server's connection is bounded by the read time-out.
      int n = ::poll(&p, 1, timeout);
      if (n <= 0) RaiseSocket("accept", n == 0 ? ETIMEDOUT : errno);
      data.Fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (data.Fd < 0) RaiseSocket("accept", errno);
    }
    SetIoTimeouts(data.Fd, timeout);
    // The data channel uses TLS whenever the control channel does, as PROT P asked.
    if (m.Ctrl.Ssl) m.Secure(data, Utf16ToUtf8(FSettings.Host));
    char buf[8192];
    for (;;) {
      size_t n = data.Recv(buf, sizeof buf);
      if (n == 0) break;
      // kMaxListingBytes bounds the memory one listing may take.
      if (bytes.size() + n > kMaxListingBytes) throw EFtpError(u"Listing too long");
      bytes.append(buf, n);
    }
    // The server has closed its side by now; our side is closed before the final reply is read.
    data.Close();
  } catch (...) {
    m.Close();
    throw;
  }
  // The reply that ends the transfer must be 2xx, or the listing is not answered.
  m.ReadReply();
  m.Expect(200, 299);

  std::vector<String> lines;
  size_t start = 0;
  // The bytes are split at line feeds, a trailing CR is dropped, empty lines are skipped and a
  // last line without a line feed is kept.
  while (start < bytes.size()) {
    size_t nl = bytes.find('\n', start);
    std::string line = bytes.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(Utf8ToUtf16(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace hv
