/*
 * Exercises the single-instance machinery: a private folder, a lock file, and per-process Unix
 * sockets through which running copies find each other and exchange requests. Two
 * TInstanceEndpoint objects on one scratch folder play two running copies. RawSocket plants socket
 * files that no endpoint owns, so dead, foreign and hung peers can be staged. RecordedRequests
 * collects what a listening endpoint passes to its callback, and a mutex guards the list so the
 * callback can run off the test thread. Exchange writes raw bytes to an endpoint, bypassing
 * SendInstanceRequest, so malformed requests can be sent.
 */
#include "platform/os/InstanceEndpoint.h"

#include "platform/rtl/Utf.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// A raw Unix socket bound at `path`; listening when asked, never accepting.
class RawSocket {
 public:
  // Binds before it listens. With listening false, the result is a socket file that refuses
  // connections. The destructor closes the descriptor but does not unlink the file.
  RawSocket(const String& path, bool listening) {
    FFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string p = Utf16ToUtf8(path);
    // The value-initialised addr leaves sun_path zeroed, so copying only the path's bytes still
    // leaves a terminating NUL.
    std::memcpy(addr.sun_path, p.data(), p.size());
    EXPECT_EQ(::bind(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    if (listening) {
      EXPECT_EQ(::listen(FFd, 4), 0);
    }
  }
  ~RawSocket() { ::close(FFd); }

 private:
  int FFd;
};

// Connects to `path`, sends `bytes` and answers what came back before the other side closed.
std::string Exchange(const String& path, const std::string& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string p = Utf16ToUtf8(path);
  std::memcpy(addr.sun_path, p.data(), p.size());
  std::string reply;
  // A failed connect gives an empty reply, the same as a peer that closes without writing.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);  // a short request ends here instead of at the time-out
    char buf[16];
    // Reads in small chunks until recv returns 0 (the peer closed) or a negative value (an error).
    // The reply is everything that arrived before that.
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, size_t(n));
  }
  ::close(fd);
  return reply;
}

// Take moves the recorded list out under the same lock the callback uses.
struct RecordedRequests {
  std::mutex Lock;
  std::vector<TInstanceRequest> Seen;
  TInstanceEndpoint::TRequestEvent Event() {
    // The callback holds a pointer to this object, so it must not run after the RecordedRequests
    // is destroyed.
    return [this](TInstanceRequest r) {
      std::lock_guard<std::mutex> g(Lock);
      Seen.push_back(r);
    };
  }
  std::vector<TInstanceRequest> Take() {
    std::lock_guard<std::mutex> g(Lock);
    return std::move(Seen);
  }
};

// lstat reports a symlink's own mode, not its target's. The 07777 mask drops the file-type bits,
// so a private folder compares equal to 0700.
mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(InstanceEndpoint, PrivateFolderIsCreatedNarrowedOrRefused) {
  ScratchDir d;
  // A missing folder is created with mode 0700.
  EXPECT_TRUE(PreparePrivateFolder(d / u"new/"));
  EXPECT_EQ(ModeOf(d.Path() / "new"), 0700u);

  fs::create_directory(d.Path() / "wide");
  // fs::perms::all gives mode 0777, so the call has to narrow an existing folder, not just accept
  // it.
  fs::permissions(d.Path() / "wide", fs::perms::all);
  EXPECT_TRUE(PreparePrivateFolder(d / u"wide"));
  EXPECT_EQ(ModeOf(d.Path() / "wide"), 0700u);

  // A symlink is refused even though its target is itself a private folder.
  fs::create_directory_symlink(d.Path() / "new", d.Path() / "link");
  EXPECT_FALSE(PreparePrivateFolder(d / u"link/"));
  EXPECT_FALSE(PreparePrivateFolder(d / u"missing/parent/"));
  EXPECT_FALSE(PreparePrivateFolder(u""));

  if (::geteuid() == 0) {  // only the super-user can give a folder away
    fs::create_directory(d.Path() / "theirs");
    // Gives the folder to a uid and gid other than root's, so the folder is not the caller's own.
    ASSERT_EQ(::chown((d.Path() / "theirs").c_str(), 4321, 4321), 0);
    EXPECT_FALSE(PreparePrivateFolder(d / u"theirs/"));
  }
}

TEST(InstanceEndpoint, LockFileKeepsOtherHoldersOutUntilReleased) {
  ScratchDir d;
  const String path = d / u"install.lock";
  TLockFile first, second;
  // The second argument is how long Acquire may wait. With 0 it tries once, and a second holder
  // stays out until the first calls Release.
  ASSERT_TRUE(first.Acquire(path, 0));
  EXPECT_FALSE(second.Acquire(path, 0));
  EXPECT_FALSE(second.Acquire(path, 20));  // waits a little, then gives up
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_TRUE(second.Acquire(path, 0));

  fs::create_symlink(d.Path() / "install.lock", d.Path() / "link.lock");
  TLockFile viaLink;
  EXPECT_FALSE(viaLink.Acquire(d / u"link.lock", 0));
}

TEST(InstanceEndpoint, CopiesFindEachOtherAndAnswerTheThreeRequests) {
  ScratchDir d;
  // Both endpoints share one folder, as two running copies would.
  TInstanceEndpoint first(d.Slashed()), second(d.Slashed());
  RecordedRequests got;
  // The path has a non-ASCII letter, so the exact-match checks below cover more than ASCII.
  first.SetExePath(u"/opt/h\u00E4urvane/hourvane");
  ASSERT_TRUE(first.Listen(got.Event()));
  EXPECT_TRUE(fs::is_socket(ToPath(first.SocketPath())));

  // second follows a starting copy's order: take the registration lock, look for others, listen,
  // then unlock. FindOthers leaves out the endpoint's own socket, which is why first later sees
  // only second's.
  ASSERT_TRUE(second.LockRegistration(0));
  EXPECT_EQ(second.FindOthers(true), std::vector<String>{first.SocketPath()});
  ASSERT_TRUE(second.Listen({}));
  second.UnlockRegistration();
  EXPECT_EQ(first.FindOthers(true), std::vector<String>{second.SocketPath()});

  const String to = first.SocketPath();
  // SameExePath answers Yes only for the exact path. A difference in letter case alone, or an
  // empty path, gives No.
  EXPECT_EQ(SendInstanceRequest(to, TInstanceRequest::SameExePath, u"/opt/h\u00E4urvane/hourvane", 2000),
            TInstanceReply::Yes);
  EXPECT_EQ(SendInstanceRequest(to, TInstanceRequest::SameExePath, u"/opt/h\u00E4urvane/Hourvane", 2000),
            TInstanceReply::No);
  EXPECT_EQ(SendInstanceRequest(to, TInstanceRequest::SameExePath, u"", 2000), TInstanceReply::No);
  // Restore and BringToFront are answered No but still reach the callback, and Restore accepts any
  // payload. Take shows that only these two reached the callback, not SameExePath.
  EXPECT_EQ(SendInstanceRequest(to, TInstanceRequest::Restore, u"ignored", 2000), TInstanceReply::No);
  EXPECT_EQ(SendInstanceRequest(to, TInstanceRequest::BringToFront, u"", 2000), TInstanceReply::No);
  EXPECT_EQ(got.Take(),
            (std::vector<TInstanceRequest>{TInstanceRequest::Restore, TInstanceRequest::BringToFront}));

  // Close removes the socket file, so a later request finds nobody and gets Gone.
  first.Close();
  EXPECT_FALSE(fs::exists(ToPath(to)));
  EXPECT_EQ(SendInstanceRequest(to, TInstanceRequest::Restore, u"", 2000), TInstanceReply::Gone);
  EXPECT_TRUE(second.FindOthers(true).empty());
}

TEST(InstanceEndpoint, DeadForeignAndOtherFilesAreNotCopies) {
  ScratchDir d;
  { RawSocket dead(d / u"4242-0.sock", false); }  // its copy is gone, the file stays
  // A regular file ending in .sock and the lock file must not be taken for copies.
  ScratchDir::Write(d / u"plain.sock", "not a socket");
  ScratchDir::Write(d / u"instances.lock", "");
  TInstanceEndpoint probe(d.Slashed());

  EXPECT_TRUE(probe.FindOthers(false).empty());
  EXPECT_TRUE(fs::exists(d.Path() / "4242-0.sock"));  // only removed under the lock
  // Only with true is the dead socket file deleted, while the plain file is left alone.
  EXPECT_TRUE(probe.FindOthers(true).empty());
  EXPECT_FALSE(fs::exists(d.Path() / "4242-0.sock"));
  EXPECT_TRUE(fs::exists(d.Path() / "plain.sock"));

  // As root, a live socket handed to another owner is skipped by FindOthers, and a request to it
  // answers Gone, as if no copy were there.
  if (::geteuid() == 0) {
    TInstanceEndpoint other(d.Slashed());
    ASSERT_TRUE(other.Listen({}));
    ASSERT_EQ(::chown(Utf16ToUtf8(other.SocketPath()).c_str(), 4321, 4321), 0);
    EXPECT_TRUE(probe.FindOthers(true).empty());
    EXPECT_EQ(SendInstanceRequest(other.SocketPath(), TInstanceRequest::SameExePath, u"", 2000),
              TInstanceReply::Gone);
  }
}

TEST(InstanceEndpoint, HungCopyCountsButCannotHangTheAsker) {
  ScratchDir d;
  RawSocket hung(d / u"777-0.sock", true);  // listens, never accepts or answers
  TInstanceEndpoint probe(d.Slashed());
  // The socket is listening, so a connect succeeds and the file counts as a copy even though
  // nothing ever accepts.
  EXPECT_EQ(probe.FindOthers(true), std::vector<String>{d / u"777-0.sock"});
  // A short wait makes both kinds of request end with NoAnswer instead of blocking the test.
  EXPECT_EQ(SendInstanceRequest(d / u"777-0.sock", TInstanceRequest::SameExePath, u"/x", 30),
            TInstanceReply::NoAnswer);
  EXPECT_EQ(SendInstanceRequest(d / u"777-0.sock", TInstanceRequest::Restore, u"", 30),
            TInstanceReply::NoAnswer);
}

TEST(InstanceEndpoint, AnythingButTheThreeRequestsIsDropped) {
  ScratchDir d;
  TInstanceEndpoint endpoint(d.Slashed());
  RecordedRequests got;
  endpoint.SetExePath(u"/x");
  ASSERT_TRUE(endpoint.Listen(got.Event()));
  // Each case below must be dropped without a reply byte and without reaching the callback.
  const std::string head("HVIE\x01", 5);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"wrong magic", std::string("HVIX\x01\x03\x00\x00", 8)},
      {"wrong version", std::string("HVIE\x02\x03\x00\x00", 8)},
      {"unknown request", head + std::string("\x04\x00\x00", 3)},
      {"restore with a payload", head + std::string("\x03\x01\x00", 3) + "x"},
      {"path longer than any path", head + std::string("\x02\x88\x13", 3) + std::string(5000, 'a')},
      {"truncated path", head + std::string("\x02\x05\x00", 3) + "/x"},
      {"truncated header", "HVIE"},
  };
  for (const auto& c : cases) EXPECT_EQ(Exchange(endpoint.SocketPath(), c.bytes), "") << c.what;
  // None of the malformed requests reached the callback, and a well-formed request after them
  // still gets a one-byte reply.
  EXPECT_TRUE(got.Take().empty());
  // Still serving after all that.
  EXPECT_EQ(Exchange(endpoint.SocketPath(), head + std::string("\x02\x02\x00", 3) + "/x"),
            std::string(1, '\x01'));
}

}  // namespace
}  // namespace hv
