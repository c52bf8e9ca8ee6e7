#pragma once
// Finding and talking to the other running copies of the program.
//
// Every running copy listens on a Unix socket of its own ("<pid>-<n>.sock") in a private folder
// that belongs to the application identifier, below the user's runtime folder. A lock file in that
// folder makes "look for the others and register" one step, so two copies started together always
// see each other. Folders, socket files and peers must belong to this user. The exchange knows
// three requests and nothing else: a request is a fixed header with an optional path, the answer
// is one byte, and every wait on another copy has a time-out, so a copy that hangs can never hang
// the one that asks it.

#include "platform/rtl/RtlTypes.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hv {

enum class TInstanceRequest : uint8_t {
  BringToFront = 1,  // bring the application to the front
  SameExePath = 2,   // does the asked copy run as the given program path?
  Restore = 3,       // a refused copy asks the running one to restore and show itself
};

enum class TInstanceReply : uint8_t {
  No,        // answered 0
  Yes,       // answered 1
  NoAnswer,  // a copy listens but gave no valid answer in time
  Gone,      // nobody (or nobody of this user) listens there
};

// The per-user folder (slashed) that holds the endpoint folders and the install locks:
// $XDG_RUNTIME_DIR + "/hourvane/" when that variable holds an absolute path, else
// "/tmp/hourvane-<uid>/".
String DefaultInstanceRuntimeFolder();

// Creates `folder` with mode 0700 when it is missing (its parent must exist) and answers whether
// it is private: a real folder, not a link, owned by this user. Access for group or others on a
// folder of ours is taken away; a folder of somebody else is refused.
bool PreparePrivateFolder(const String& folder);

// An exclusive lock on a file (flock). Any other holder, also in this process, is kept out until
// the lock is released or its holder ends.
class TLockFile {
 public:
  TLockFile() = default;
  ~TLockFile() { Release(); }
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;

  // Opens or creates `path` (mode 0600, links refused) and takes the lock, trying for at most
  // `timeoutMs` (0: once). False when somebody else holds it or the file cannot be opened.
  bool Acquire(const String& path, Integer timeoutMs);
  void Release();
  bool Held() const { return FFd >= 0; }

 private:
  int FFd = -1;
};

// Sends one request to the endpoint at `socketPath` and waits at most `timeoutMs` for the answer.
// `exePath` travels with SameExePath only.
TInstanceReply SendInstanceRequest(const String& socketPath, TInstanceRequest request, const String& exePath,
                                   Integer timeoutMs);

// The endpoint of this copy in the folder of one application identifier.
class TInstanceEndpoint {
 public:
  // BringToFront and Restore are handed to this event on the endpoint's listener thread, before
  // the asking copy gets its answer; it must only pass them on (for instance to the GUI thread).
  using TRequestEvent = std::function<void(TInstanceRequest request)>;

  // `folder`: the identifier's folder (slashed), already made private by the caller.
  explicit TInstanceEndpoint(String folder);
  ~TInstanceEndpoint();  // stops listening and removes the socket
  TInstanceEndpoint(const TInstanceEndpoint&) = delete;
  TInstanceEndpoint& operator=(const TInstanceEndpoint&) = delete;

  const String& Folder() const { return FFolder; }

  // The registration lock of the folder, held while searching and registering.
  bool LockRegistration(Integer timeoutMs);
  void UnlockRegistration();

  // The endpoints of the other live copies, in name order. Endpoints whose copy is gone are
  // removed on the way when `removeStale` (only safe while the registration lock is held).
  std::vector<String> FindOthers(bool removeStale) const;

  // Starts listening under a fresh name. SameExePath is answered on the listener thread from the
  // path set with SetExePath (1 when both are equal); the other requests go to `onRequest`.
  bool Listen(TRequestEvent onRequest);
  // Stops listening and removes the socket; nothing when not listening.
  void Close();
  bool Listening() const;
  // The socket of this copy; empty when not listening.
  String SocketPath() const;

  void SetExePath(const String& path);

  // How long the listener waits for a connected copy to send its request.
  static constexpr Integer ServeTimeoutMs = 1000;

 private:
  struct TListener;
  String FFolder;
  TLockFile FRegistration;
  std::unique_ptr<TListener> FListener;
  std::mutex FExePathLock;  // the listener thread reads the path
  std::string FExePathUtf8;
};

}  // namespace hv
