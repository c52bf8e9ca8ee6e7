/*
 * Each control connection accepted by the LoopbackServer thread runs Serve, which keeps that
 * session's folder, protection flag and pending PASV listener or PORT target as locals. The folder
 * tree, file names and command log are shared with the test thread, so every access takes FMutex.
 * LIST and NLST build their text from the tree under the lock, then send it over the data
 * connection set up by the latest PASV or PORT, which is used up by that one transfer.
 */
#pragma once
// A scripted FTP server on 127.0.0.1 for the FTP tests: an in-memory tree of folders and files,
// passive and active listings, "AUTH TLS" with protected data connections, and a record of the
// commands it received.

#include "support/LoopbackServer.h"

#include <map>
#include <set>

namespace hv::test {

struct FakeFtpOptions {
  bool RefusePassive = false;
  SSL_CTX* Tls = nullptr;  // owned by the server; "AUTH TLS" is refused without it
  std::string Home = "/";
};

class FakeFtpServer {
 public:
  using Options = FakeFtpOptions;

  // The LoopbackServer gets no TLS context, so every session starts plain and switches to TLS only
  // on "AUTH". The root folder always exists.
  explicit FakeFtpServer(Options o = {})
      : FOptions(std::move(o)), FServer([this](TestConn& c) { Serve(c); }) {
    FFolders.insert("/");
  }
  uint16_t Port() const { return FServer.Port(); }
  void AddFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(FMutex);
    FFolders.insert(path);
  }
  // A file in a folder, listed with a detailed line ending in its name.
  void AddFile(const std::string& folder, const std::string& name) {
    std::lock_guard<std::mutex> lock(FMutex);
    // The file's folder is added as well, so CWD into it succeeds.
    FFolders.insert(folder);
    FFiles[folder].insert(name);
  }
  bool HasFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(FMutex);
    return FFolders.count(path) > 0;
  }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FCommands;
  }
  int Connections() const { return FServer.Connections(); }

 private:
  static std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
  }
  // An absolute, normalised path for `arg` seen from `cwd`.
  static std::string Resolve(const std::string& cwd, std::string arg) {
    // For example, cwd "/a/b" and arg "../c/./d" give "/a/b/../c/./d", then the parts a, c, d and
    // "/a/c/d". ".." at the root stays at "/".
    std::string path = arg.empty() || arg[0] != '/' ? Join(cwd, arg) : arg;
    std::vector<std::string> parts;
    size_t i = 0;
    // Using "<=" makes the text after the last slash a segment too.
    while (i <= path.size()) {
      size_t j = path.find('/', i);
      if (j == std::string::npos) j = path.size();
      std::string seg = path.substr(i, j - i);
      if (seg == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!seg.empty() && seg != ".") {
        parts.push_back(seg);
      }
      i = j + 1;
    }
    std::string out;
    for (auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
  }

  void Serve(TestConn& c) {
    std::string cwd = FOptions.Home;
    bool protP = false;
    std::unique_ptr<TestListener> pasv;
    std::string activeTarget;  // "ip:port" of a PORT command
    c.Write("220 fake ready\r\n");
    for (;;) {
      std::string line = c.ReadUntil("\r\n");
      // ReadUntil returns "" at the end of the stream or after the receive timeout, which ends the
      // session.
      if (line.empty()) return;
      line.resize(line.size() - 2);
      std::string cmd = line.substr(0, line.find(' '));
      std::string arg = line.size() > cmd.size() + 1 ? line.substr(cmd.size() + 1) : "";
      {
        std::lock_guard<std::mutex> lock(FMutex);
        // The line is recorded before it is handled, so refused and unknown commands appear in
        // Commands() too.
        FCommands.push_back(line);
      }
      if (cmd == "USER") {
        c.Write("331 password please\r\n");
      } else if (cmd == "PASS") {
        c.Write("230 in\r\n");
      } else if (cmd == "AUTH") {
        if (!FOptions.Tls) {
          c.Write("502 no TLS here\r\n");
          continue;
        }
        c.Write("234 go ahead\r\n");
        // The handshake runs on the control connection right after the 234 reply; if it fails, the
        // session ends.
        if (!c.StartTls(FOptions.Tls)) return;
      } else if (cmd == "PBSZ") {
        c.Write("200 ok\r\n");
      } else if (cmd == "PROT") {
        // Only "P" turns protection on; any other argument turns it off.
        protP = arg == "P";
        c.Write("200 ok\r\n");
      } else if (cmd == "PWD") {
        c.Write("257 \"" + cwd + "\" is the current folder\r\n");
      } else if (cmd == "CWD") {
        std::string to = Resolve(cwd, arg);
        std::lock_guard<std::mutex> lock(FMutex);
        if (FFolders.count(to)) {
          cwd = to;
          c.Write("250 ok\r\n");
        } else {
          c.Write("550 no such folder\r\n");
        }
      } else if (cmd == "CDUP") {
        // No existence check is made, and at the root the folder stays "/".
        cwd = Resolve(cwd, "..");
        c.Write("200 ok\r\n");
      } else if (cmd == "MKD") {
        std::lock_guard<std::mutex> lock(FMutex);
        // Parent folders are not created, and a repeated MKD changes nothing because FFolders is a
        // set.
        FFolders.insert(Resolve(cwd, arg));
        c.Write("257 \"" + Resolve(cwd, arg) + "\" created\r\n");
      } else if (cmd == "PASV") {
        if (FOptions.RefusePassive) {
          c.Write("502 passive mode refused\r\n");
          continue;
        }
        // A second PASV replaces the earlier listener. A port of 50000 is sent as 195,80 (195*256
        // + 80).
        pasv = std::make_unique<TestListener>();
        // The address in the reply is deliberately not the server's: clients must use the
        // control connection's peer.
        c.Write("227 Entering Passive Mode (10,9,8,7," + std::to_string(pasv->Port() / 256) + "," +
                std::to_string(pasv->Port() % 256) + ")\r\n");
      } else if (cmd == "PORT") {
        unsigned h[6];
        if (std::sscanf(arg.c_str(), "%u,%u,%u,%u,%u,%u", &h[0], &h[1], &h[2], &h[3], &h[4], &h[5]) != 6) {
          c.Write("501 bad\r\n");
          continue;
        }
        // Only the two port numbers are kept; the connection always goes to 127.0.0.1.
        // "127,0,0,1,195,80" gives "50000".
        activeTarget = std::to_string(h[4] * 256 + h[5]);
        c.Write("200 ok\r\n");
      } else if (cmd == "LIST" || cmd == "NLST") {
        std::string listing;
        {
          std::lock_guard<std::mutex> lock(FMutex);
          std::string dir = arg.empty() ? cwd : Resolve(cwd, arg);
          // operator[] adds an empty entry for an unknown folder, so listing it gives an empty
          // listing instead of an error.
          for (const auto& f : FFiles[dir])
            listing += (cmd == "LIST" ? "-rw-r--r--   1 owner group  12 Jan  1 12:00 " : "") + f + "\r\n";
          // Only direct children are listed: for dir "/a", "/a/b" matches, "/a/b/c" has a further
          // slash and "/ab" lacks the "/a/" prefix.
          for (const auto& d : FFolders)
            if (d != dir && d.rfind(dir == "/" ? "/" : dir + "/", 0) == 0 &&
                d.find('/', dir == "/" ? 1 : dir.size() + 1) == std::string::npos)
              listing += (cmd == "LIST" ? "drwxr-xr-x   2 owner group 4096 Jan  1 12:00 " : "") +
                         d.substr(d.rfind('/') + 1) + "\r\n";
        }
        int fd = -1;
        // When both PASV and PORT were given, PASV wins and its listener is dropped after one
        // accept.
        if (pasv) {
          c.Write("150 here it comes\r\n");
          fd = pasv->Accept();
          pasv.reset();
        } else if (!activeTarget.empty()) {
          c.Write("150 here it comes\r\n");
          sockaddr_in a{};
          a.sin_family = AF_INET;
          a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
          a.sin_port = htons(uint16_t(std::stoi(activeTarget)));
          fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
          if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
          }
          activeTarget.clear();
        } else {
          c.Write("425 use PASV or PORT first\r\n");
          continue;
        }
        if (fd < 0) {
          c.Write("425 no data connection\r\n");
          continue;
        }
        TestConn data(fd, nullptr);
        // The data connection uses TLS only after "PROT P" and only when a context was given.
        if (protP && FOptions.Tls && !data.StartTls(FOptions.Tls)) {
          c.Write("425 TLS failed on data\r\n");
          continue;
        }
        data.Write(listing);
        // Closing the data connection marks the end of the listing before 226 is sent on the
        // control connection.
        data.Close();
        c.Write("226 done\r\n");
      } else if (cmd == "QUIT") {
        c.Write("221 bye\r\n");
        return;
      } else {
        c.Write("502 not here\r\n");
      }
    }
  }

  // ContextHolder refers to FOptions.Tls and frees that context, because the LoopbackServer was
  // given none to free.
  struct ContextHolder {
    SSL_CTX*& ctx;
    ~ContextHolder() {
      if (ctx) SSL_CTX_free(ctx);
    }
  };

  Options FOptions;
  // Declared after FOptions so that it binds to the stored option. It is destroyed after FServer,
  // so the context outlives the serving thread.
  ContextHolder FContext{FOptions.Tls};
  std::mutex FMutex;
  std::set<std::string> FFolders;
  std::map<std::string, std::set<std::string>> FFiles;
  std::vector<std::string> FCommands;
  LoopbackServer FServer;  // last: destroyed (and its thread joined) first
};

}  // namespace hv::test
