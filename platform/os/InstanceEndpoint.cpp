/*
 * Lets copies of the program running as the same user find each other and exchange one-byte
 * answers over Unix-domain stream sockets kept in a private folder. Each listening copy binds a
 * socket named from its process id and a counter, and a background thread answers two kinds of
 * request: whether the sender's executable path matches, or a bring-to-front or restore request
 * passed on to a callback. Other copies probe the ".sock" files in the folder to find live peers
 * and may unlink dead ones, and a flock-held lock file is available to order registration.
 * Requests are an eight-byte header plus a payload, and all socket I/O is non-blocking and bounded
 * by deadlines.
 */
#include "platform/os/InstanceEndpoint.h"

#include "platform/rtl/AtomicFile.h"

#include "platform/os/Files.h"
#include "platform/rtl/Utf.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace hv {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Request header: magic, protocol version, request code, payload length (little-endian).
constexpr char kMagic[4] = {'H', 'V', 'I', 'E'};
// A listener drops any connection whose version byte differs without answering, so a sender with
// another version gets NoAnswer.
constexpr uint8_t kVersion = 1;
// Four magic bytes, then version, request code and two length bytes.
constexpr size_t kHeaderSize = 8;
// Program paths are at most PATH_MAX bytes; anything longer is no request of ours.
constexpr size_t kMaxPayload = 4096;
constexpr const char* kSocketSuffix = ".sock";

using Fd = TFileDescriptor;

std::string Native(const String& path) { return ToPath(path).string(); }

// Keeps a lone "/" intact; "/a/b//" becomes "/a/b".
std::string StripSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Milliseconds left until `deadline`, never negative.
int Remaining(SteadyClock::time_point deadline) {
  // A deadline 40 ms away gives 40; a passed deadline gives 0, which makes poll return at once.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

SteadyClock::time_point DeadlineIn(Integer ms) {
  // A negative timeout is treated as 0, so the deadline is now and waits end immediately.
  return SteadyClock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

bool FillSockAddr(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The `>=` leaves room for the terminating NUL that the memset already put in sun_path.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // SO_PEERCRED reports the credentials of the process at the other end; it is compared with this
  // process's effective uid.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

// Waits until `fd` is ready for `events` or `wakeFd` (when given) is readable. False on time-out,
// error or wake-up.
bool WaitFor(int fd, short events, SteadyClock::time_point deadline, int wakeFd = -1) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    // With no wake descriptor only the first entry is passed to poll. After EINTR the loop
    // recomputes the remaining time.
    const int rc = ::poll(fds, wakeFd >= 0 ? 2 : 1, Remaining(deadline));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return false;
    if (wakeFd >= 0 && (fds[1].revents & POLLIN)) return false;
    // POLLHUP and POLLERR count as ready, so the caller's next recv or send reports the end of
    // stream or the error itself.
    return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
  }
}

// Reads exactly `size` bytes from a non-blocking socket before the deadline.
bool ReadFull(int fd, char* data, size_t size, SteadyClock::time_point deadline, int wakeFd = -1) {
  while (size > 0) {
    const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n == 0) {
      // The peer closed the connection before all the bytes arrived.
      return false;
    } else if (errno == EINTR) {
      continue;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return false;
    } else if (!WaitFor(fd, POLLIN, deadline, wakeFd)) {
      return false;
    }
  }
  return true;
}

bool WriteFull(int fd, const char* data, size_t size, SteadyClock::time_point deadline) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE signal.
    const ssize_t n = ::send(fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Alive means connected to a peer of this user; Busy means the connect found a full backlog; Gone
// means nothing answers, for example a file left by an exited process; NotOurs means not a socket,
// or owned by another user.
enum class TProbe { Alive, Busy, Gone, NotOurs };

// Connects to the endpoint at `path` without blocking. A connected socket is left in `conn`.
TProbe Connect(const std::string& path, Fd& conn) {
  struct stat st {};
  // lstat does not follow links, so a symlink fails the socket check and counts as NotOurs.
  if (::lstat(path.c_str(), &st) != 0) return TProbe::Gone;
  if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) return TProbe::NotOurs;
  sockaddr_un addr{};
  if (!FillSockAddr(path, addr)) return TProbe::NotOurs;
  Fd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s.Valid()) return TProbe::Gone;
  int rc;
  do {
    rc = ::connect(s.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // A full backlog: somebody listens but does not take connections now.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return TProbe::Busy;
    return TProbe::Gone;
  }
  // The owner of the socket file alone does not show who accepted, so the connected peer's uid is
  // checked too.
  if (!PeerIsThisUser(s.Get())) return TProbe::NotOurs;
  conn.Reset(s.Release());
  return TProbe::Alive;
}

bool EndsWith(const String& s, std::u16string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

String DefaultInstanceRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative XDG_RUNTIME_DIR is ignored in favour of a per-uid folder under /tmp.
  if (runtime && runtime[0] == '/') return FromPath(StripSlash(runtime)) + u"/hourvane/";
  return u"/tmp/hourvane-" + AsciiToString(std::to_string(::geteuid())) + u"/";
}

bool PreparePrivateFolder(const String& folder) {
  const std::string path = StripSlash(Native(folder));
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // O_NOFOLLOW refuses a symlink planted at the folder's name. The checks then run on the opened
  // descriptor, so they apply to the folder that was actually opened.
  Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.Valid()) return false;
  struct stat st {};
  if (::fstat(dir.Get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  // Group and other permission bits are cleared on an existing folder; failing to clear them
  // rejects the folder.
  if ((st.st_mode & 077) != 0 && ::fchmod(dir.Get(), 0700) != 0) return false;
  return true;
}

bool TLockFile::Acquire(const String& path, Integer timeoutMs) {
  // Any lock already held is released first, so a failed Acquire leaves nothing locked.
  Release();
  Fd fd(::open(Native(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.Valid()) return false;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto deadline = DeadlineIn(timeoutMs);
  for (;;) {
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
      FFd = fd.Release();
      return true;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    const int left = Remaining(deadline);
    // The check follows a failed try, so a timeout of 0 still makes one attempt. A 25 ms timeout
    // retries after sleeps of about 10, 10 and 5 ms.
    if (left == 0) return false;
    ::poll(nullptr, 0, left < 10 ? left : 10);
  }
}

void TLockFile::Release() {
  if (FFd < 0) return;
  ::flock(FFd, LOCK_UN);
  ::close(FFd);
  FFd = -1;
}

TInstanceReply SendInstanceRequest(const String& socketPath, TInstanceRequest request, const String& exePath,
                                   Integer timeoutMs) {
  const auto deadline = DeadlineIn(timeoutMs);
  Fd conn;
  switch (Connect(Native(socketPath), conn)) {
    case TProbe::Alive:
      break;
    case TProbe::Busy:
      // A full backlog means a copy is there but silent; it is not reported as Gone.
      return TInstanceReply::NoAnswer;
    case TProbe::Gone:
    case TProbe::NotOurs:
      return TInstanceReply::Gone;
  }
  // Only SameExePath carries a payload; the other requests send a zero length.
  const std::string payload = request == TInstanceRequest::SameExePath ? Utf16ToUtf8(exePath) : std::string();
  if (payload.size() > kMaxPayload) return TInstanceReply::NoAnswer;
  std::string message(kMagic, sizeof kMagic);
  message.push_back(static_cast<char>(kVersion));
  message.push_back(static_cast<char>(request));
  // The length is sent little-endian: a 300-byte payload gives 0x2C then 0x01.
  message.push_back(static_cast<char>(payload.size() & 0xFF));
  message.push_back(static_cast<char>(payload.size() >> 8));
  message += payload;
  if (!WriteFull(conn.Get(), message.data(), message.size(), deadline)) return TInstanceReply::NoAnswer;
  char answer = 0;
  if (!ReadFull(conn.Get(), &answer, 1, deadline)) return TInstanceReply::NoAnswer;
  // BringToFront and Restore are answered with 0, so their success also comes back as No.
  if (answer == 0) return TInstanceReply::No;
  if (answer == 1) return TInstanceReply::Yes;
  return TInstanceReply::NoAnswer;
}

// Owns the listening socket, the wake pipe and the serving thread; Owner gives Serve access to the
// executable path under its lock.
struct TInstanceEndpoint::TListener {
  TInstanceEndpoint* Owner = nullptr;
  Fd Listen;
  Fd WakeRead;
  Fd WakeWrite;
  std::string Path;  // native
  String SocketPath;
  TRequestEvent OnRequest;
  std::thread Thread;

  void Run();
  void Serve(int conn);
  // Stops the thread (when running) and removes the socket.
  void Stop();
};

void TInstanceEndpoint::TListener::Run() {
  for (;;) {
    pollfd fds[2] = {{Listen.Get(), POLLIN, 0}, {WakeRead.Get(), POLLIN, 0}};
    // poll waits without a time-out, so only the wake pipe or a poll error ends the thread.
    const int rc = ::poll(fds, 2, -1);
    if (rc < 0 && errno == EINTR) continue;
    if (rc < 0 || (fds[1].revents & POLLIN)) return;
    for (;;) {
      // The listening socket is non-blocking, so this inner loop takes every pending connection
      // and stops when accept fails with EAGAIN.
      Fd conn(::accept4(Listen.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (!conn.Valid()) break;
      // Connections are served one at a time on this thread, each bounded by ServeTimeoutMs, and
      // closed when conn leaves scope.
      Serve(conn.Get());
    }
  }
}

void TInstanceEndpoint::TListener::Serve(int conn) {
  // A connection that is dropped without an answer shows up at the sender as NoAnswer.
  if (!PeerIsThisUser(conn)) return;
  const auto deadline = DeadlineIn(ServeTimeoutMs);
  unsigned char header[kHeaderSize];
  if (!ReadFull(conn, reinterpret_cast<char*>(header), kHeaderSize, deadline, WakeRead.Get())) return;
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || header[4] != kVersion) return;
  const uint8_t code = header[5];
  const size_t length = size_t(header[6]) | (size_t(header[7]) << 8);
  char answer = 0;
  if (code == uint8_t(TInstanceRequest::SameExePath)) {
    if (length > kMaxPayload) return;
    std::string payload(length, '\0');
    if (!ReadFull(conn, payload.data(), length, deadline, WakeRead.Get())) return;
    std::lock_guard<std::mutex> guard(Owner->FExePathLock);
    // The paths are compared as exact UTF-8 bytes. The lock is needed because SetExePath may run
    // on another thread.
    answer = payload == Owner->FExePathUtf8 ? 1 : 0;
  } else if (code == uint8_t(TInstanceRequest::BringToFront) || code == uint8_t(TInstanceRequest::Restore)) {
    if (length != 0) return;
    // The callback runs on the listener thread, not the thread that called Listen.
    if (OnRequest) OnRequest(static_cast<TInstanceRequest>(code));
  } else {
    return;
  }
  WriteFull(conn, &answer, 1, deadline);
}

void TInstanceEndpoint::TListener::Stop() {
  if (Thread.joinable()) {
    const char wake = 1;
    // One byte in the pipe wakes both the poll in Run and any ReadFull waiting inside Serve.
    // Joining before Listen is reset keeps the thread from using a closed descriptor.
    while (::write(WakeWrite.Get(), &wake, 1) < 0 && errno == EINTR) {
    }
    Thread.join();
  }
  if (Listen.Valid()) ::unlink(Path.c_str());
  Listen.Reset();
}

TInstanceEndpoint::TInstanceEndpoint(String folder) : FFolder(std::move(folder)) {
  // The trailing slash lets file names be appended directly.
  if (!FFolder.empty() && FFolder.back() != u'/') FFolder += u'/';
}

TInstanceEndpoint::~TInstanceEndpoint() { Close(); }

bool TInstanceEndpoint::LockRegistration(Integer timeoutMs) {
  return FRegistration.Acquire(FFolder + u"instances.lock", timeoutMs);
}

void TInstanceEndpoint::UnlockRegistration() { FRegistration.Release(); }

std::vector<String> TInstanceEndpoint::FindOthers(bool removeStale) const {
  std::vector<String> found;
  std::vector<TFolderEntry> entries;
  if (!ListFolder(FFolder, entries)) return found;
  const String own = SocketPath();
  for (const TFolderEntry& e : entries) {
    // Links are skipped, and this copy's own socket is excluded just below.
    if (e.IsLink || !EndsWith(e.Name, u".sock")) continue;
    const String path = FFolder + e.Name;
    if (path == own) continue;
    Fd conn;
    switch (Connect(Native(path), conn)) {
      case TProbe::Alive:
      // A busy peer still counts as another running copy.
      case TProbe::Busy:
        found.push_back(path);
        break;
      case TProbe::Gone:
        // A stale socket is removed only when asked to.
        if (removeStale) ::unlink(Native(path).c_str());
        break;
      case TProbe::NotOurs:
        break;
    }
  }
  return found;
}

bool TInstanceEndpoint::Listen(TRequestEvent onRequest) {
  // Any earlier listener is stopped first, so an endpoint has at most one socket.
  Close();
  static std::atomic<unsigned> counter{0};
  // The counter is shared by every endpoint in the process, so repeated Listen calls never reuse a
  // name.
  const std::string stem = std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const std::string folder = Native(FFolder);
  const std::string finalPath = folder + stem + kSocketSuffix;
  const std::string tempPath = folder + stem + ".new";

  auto listener = std::make_unique<TListener>();
  listener->Owner = this;
  listener->OnRequest = std::move(onRequest);
  sockaddr_un addr{};
  // Both names are checked for length, and addr is left holding tempPath, which is the name bind
  // uses.
  if (!FillSockAddr(finalPath, addr) || !FillSockAddr(tempPath, addr)) return false;
  listener->Listen.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener->Listen.Valid()) return false;
  // Bound and listening under a temporary name first, so that the final name never stands for a
  // socket that refuses connections (which a searching copy would take for a dead one).
  ::unlink(tempPath.c_str());
  if (::bind(listener->Listen.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
    return false;
  // rename replaces whatever is at the final name in one step, so searchers never see the name
  // bound to a socket that is not yet listening.
  if (::listen(listener->Listen.Get(), 16) != 0 || ::rename(tempPath.c_str(), finalPath.c_str()) != 0) {
    ::unlink(tempPath.c_str());
    return false;
  }
  listener->Path = finalPath;
  listener->SocketPath = FromPath(finalPath);
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::unlink(finalPath.c_str());
    return false;
  }
  listener->WakeRead.Reset(wake[0]);
  listener->WakeWrite.Reset(wake[1]);
  TListener* raw = listener.get();
  // The raw pointer stays valid after the move into FListener, because the object is only
  // destroyed after Stop has joined the thread.
  listener->Thread = std::thread([raw] { raw->Run(); });
  FListener = std::move(listener);
  return true;
}

void TInstanceEndpoint::Close() {
  if (!FListener) return;
  FListener->Stop();
  FListener.reset();
}

bool TInstanceEndpoint::Listening() const { return FListener != nullptr; }

// Empty when not listening; FindOthers then excludes no socket of its own.
String TInstanceEndpoint::SocketPath() const { return FListener ? FListener->SocketPath : String(); }

void TInstanceEndpoint::SetExePath(const String& path) {
  std::lock_guard<std::mutex> guard(FExePathLock);
  // Stored as UTF-8 so that Serve can compare the payload bytes directly.
  FExePathUtf8 = Utf16ToUtf8(path);
}

}  // namespace hv
