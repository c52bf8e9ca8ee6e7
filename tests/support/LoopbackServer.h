#pragma once
// In-process servers on 127.0.0.1 for the network tests: a thread accepts connections on a port
// the system picks and hands each (plain or TLS) to a scripted handler. The TLS certificate is
// made when the test runs (self-signed for 127.0.0.1 and localhost).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace hv::test {

// A key and a self-signed certificate for 127.0.0.1 and localhost; CertPem trusts it.
struct TestTlsIdentity {
  std::string CertPem;
  EVP_PKEY* Key = nullptr;
  X509* Cert = nullptr;

  explicit TestTlsIdentity(const char* commonName = "127.0.0.1", const char* altNames = "IP:127.0.0.1,DNS:localhost") {
    Key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    Cert = X509_new();
    X509_set_version(Cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(Cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(Cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(Cert), 86400);
    X509_set_pubkey(Cert, Key);
    X509_NAME* name = X509_get_subject_name(Cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    X509_set_issuer_name(Cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, Cert, Cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, altNames}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(Cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(Cert, Key, EVP_sha256());
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, Cert);
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    CertPem.assign(data, size_t(len));
    BIO_free(bio);
  }
  ~TestTlsIdentity() {
    X509_free(Cert);
    EVP_PKEY_free(Key);
  }
  TestTlsIdentity(const TestTlsIdentity&) = delete;
  TestTlsIdentity& operator=(const TestTlsIdentity&) = delete;

  // A server context; minVersion/maxVersion 0 leave the library's range.
  SSL_CTX* NewServerContext(int minVersion = 0, int maxVersion = 0) const {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, Cert);
    SSL_CTX_use_PrivateKey(ctx, Key);
    if (minVersion) SSL_CTX_set_min_proto_version(ctx, minVersion);
    if (maxVersion) SSL_CTX_set_max_proto_version(ctx, maxVersion);
    return ctx;
  }
};

// One accepted connection.
class TestConn {
 public:
  TestConn(int fd, SSL* ssl) : FFd(fd), FSsl(ssl) {
    timeval tv{5, 0};  // a stuck client never hangs the test run
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~TestConn() { Close(); }

  int Fd() const { return FFd; }
  bool Ok() const { return FFd >= 0; }

  // Starts TLS on this connection as the server (after "AUTH TLS"); false when the handshake fails.
  bool StartTls(SSL_CTX* ctx) {
    FSsl = SSL_new(ctx);
    SSL_set_fd(FSsl, FFd);
    return SSL_accept(FSsl) == 1;
  }

  // Bytes up to and including `delim`; whatever was read before it stays buffered. "" at the end.
  std::string ReadUntil(const std::string& delim) {
    for (;;) {
      size_t at = FBuf.find(delim);
      if (at != std::string::npos) {
        std::string s = FBuf.substr(0, at + delim.size());
        FBuf.erase(0, at + delim.size());
        return s;
      }
      if (!Fill()) return {};
    }
  }
  std::string ReadBytes(size_t n) {
    while (FBuf.size() < n)
      if (!Fill()) break;
    std::string s = FBuf.substr(0, n);
    FBuf.erase(0, s.size());
    return s;
  }
  void Write(const std::string& s) {
    if (FSsl)
      SSL_write(FSsl, s.data(), int(s.size()));
    else
      ::send(FFd, s.data(), s.size(), MSG_NOSIGNAL);
  }
  // Ends the connection with a reset instead of an orderly close.
  void Reset() {
    linger l{1, 0};
    setsockopt(FFd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    if (FSsl) SSL_free(FSsl);
    FSsl = nullptr;
    ::close(FFd);
    FFd = -1;
  }
  void Close() {
    if (FSsl) {
      SSL_shutdown(FSsl);
      SSL_free(FSsl);
      FSsl = nullptr;
    }
    if (FFd >= 0) {
      ::shutdown(FFd, SHUT_WR);
      ::close(FFd);
    }
    FFd = -1;
  }

 private:
  bool Fill() {
    char buf[4096];
    int n = FSsl ? SSL_read(FSsl, buf, sizeof buf) : int(::recv(FFd, buf, sizeof buf, 0));
    if (n <= 0) return false;
    FBuf.append(buf, size_t(n));
    return true;
  }
  int FFd;
  SSL* FSsl;
  std::string FBuf;
};

// A host name that no resolver finds and none asks the network about: longer than the 255
// characters a name may have, each label within the 63 a label may have (so that addresses
// holding it still parse).
inline std::u16string NameTooLongToResolve() {
  const std::u16string label(63, u'u');
  return label + u"." + label + u"." + label + u"." + label + u".invalid";
}

// A listening socket on 127.0.0.1 with a system-chosen port.
class TestListener {
 public:
  TestListener() {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FFd, 8) != 0)
      throw std::runtime_error("listen failed");
    socklen_t len = sizeof a;
    getsockname(FFd, reinterpret_cast<sockaddr*>(&a), &len);
    FPort = ntohs(a.sin_port);
  }
  ~TestListener() { Close(); }
  uint16_t Port() const { return FPort; }
  // The next connection, or -1 when none comes within the wait or the listener was shut.
  int Accept(int waitMs = 5000) {
    pollfd p{FFd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0 || !(p.revents & POLLIN)) return -1;
    return ::accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC);
  }
  void Shut() { ::shutdown(FFd, SHUT_RDWR); }
  void Close() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }

 private:
  int FFd = -1;
  uint16_t FPort = 0;
};

// Serves connections one after another on its own thread until destroyed.
class LoopbackServer {
 public:
  using Handler = std::function<void(TestConn&)>;

  explicit LoopbackServer(Handler handler, SSL_CTX* tls = nullptr) : FHandler(std::move(handler)), FTls(tls) {
    ::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test program
    FThread = std::thread([this] { Run(); });
  }
  ~LoopbackServer() {
    FStop = true;
    FListener.Shut();
    FThread.join();
    if (FTls) SSL_CTX_free(FTls);
  }
  uint16_t Port() const { return FListener.Port(); }
  int Connections() const { return FConnections; }

 private:
  void Run() {
    while (!FStop) {
      int fd = FListener.Accept(200);
      if (fd < 0) continue;
      ++FConnections;
      SSL* ssl = nullptr;
      if (FTls) {
        ssl = SSL_new(FTls);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
          SSL_free(ssl);
          ::close(fd);
          continue;
        }
      }
      TestConn conn(fd, ssl);
      FHandler(conn);
    }
  }

  Handler FHandler;
  SSL_CTX* FTls;
  TestListener FListener;
  std::atomic<bool> FStop{false};
  std::atomic<int> FConnections{0};
  std::thread FThread;
};

// A scripted HTTP server: each connection reads one request (head and Content-Length body),
// records it, and answers with the next scripted raw reply (the last one repeats); a reply of
// "RESET" resets the connection instead.
class TestHttpServer {
 public:
  explicit TestHttpServer(std::vector<std::string> replies, SSL_CTX* tls = nullptr)
      : FReplies(std::move(replies)),
        FServer(
            [this](TestConn& c) {
              std::string head = c.ReadUntil("\r\n\r\n");
              if (head.empty()) return;
              std::string body;
              std::string lower = head;
              for (auto& ch : lower) ch = char(std::tolower(uint8_t(ch)));
              size_t cl = lower.find("\r\ncontent-length:");
              if (cl != std::string::npos) body = c.ReadBytes(std::stoul(head.substr(cl + 17)));
              std::string reply;
              {
                std::lock_guard<std::mutex> lock(FMutex);
                FRequests.push_back(head + body);
                reply = FReplies[std::min(FRequests.size(), FReplies.size()) - 1];
              }
              if (reply == "RESET")
                c.Reset();
              else
                c.Write(reply);
            },
            tls) {}

  uint16_t Port() const { return FServer.Port(); }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
  }
  std::string Url(const std::string& path, bool https = false) const {
    return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port()) + path;
  }

 private:
  std::vector<std::string> FReplies;
  std::mutex FMutex;
  std::vector<std::string> FRequests;
  LoopbackServer FServer;  // last: it starts serving once everything above exists
};

}  // namespace hv::test
