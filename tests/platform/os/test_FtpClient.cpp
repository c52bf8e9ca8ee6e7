/*
 * Checks the FTP client on loopback against a fake server and a scripted one. It covers folder
 * commands, name and detailed listings in passive and active data modes, refusal of malformed,
 * endless or out-of-step replies and of line breaks in arguments, and explicit TLS with
 * certificate checks. An error reply raises EFtpReplyError and keeps the session, while a protocol
 * fault ends it. ErrorClassOf and ScriptedFtpServer let a case pin the exact exception class,
 * replies and commands.
 */
#include "platform/os/FtpClient.h"

#include "support/FakeFtpServer.h"
#include "support/ScratchDir.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <mutex>

namespace hv {
namespace {

using test::FakeFtpServer;

// Settings for a server on this machine, with each connect and read wait bounded at 3 seconds.
TFtpClientSettings Local(uint16_t port) {
  TFtpClientSettings s;
  s.Host = u"127.0.0.1";
  s.Port = port;
  s.ConnectTimeoutMs = 3000;
  s.ReadTimeoutMs = 3000;
  return s;
}

TEST(FtpClient, FoldersAndListingsInBothDataModes) {
  FakeFtpServer server;
  server.AddFile("/pub", "a.txt");
  server.AddFile("/pub", "b c.txt");
  server.AddFolder("/pub/sub");
  TFtpClient ftp(Local(server.Port()));
  ftp.Connect();
  ASSERT_TRUE(ftp.Connected());
  EXPECT_EQ(ftp.RetrieveCurrentDir(), u"/");
  ftp.ChangeDir(u"pub");
  EXPECT_EQ(ftp.RetrieveCurrentDir(), u"/pub");
  auto names = ftp.List(u"", false);
  EXPECT_EQ(names, (std::vector<String>{u"a.txt", u"b c.txt", u"sub"}));
  ftp.SetPassive(false);
  auto details = ftp.List(u"", true);
  ASSERT_EQ(details.size(), 3u);
  EXPECT_EQ(details[1], u"-rw-r--r--   1 owner group  12 Jan  1 12:00 b c.txt");
  ftp.MakeDir(u"new");
  ftp.ChangeDir(u"new");
  ftp.ChangeDirUp();
  EXPECT_EQ(ftp.RetrieveCurrentDir(), u"/pub");
  EXPECT_THROW(ftp.ChangeDir(u"/missing"), EFtpReplyError);
  EXPECT_TRUE(ftp.Connected()) << "an error reply keeps the session";
  ftp.Disconnect();
  EXPECT_FALSE(ftp.Connected());

  auto cmds = server.Commands();
  EXPECT_EQ(cmds[0], "USER anonymous");
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "PASV"), cmds.end());
  // Only the one active-mode listing sent PORT with the loopback address; the earlier listing went
  // through PASV.
  EXPECT_EQ(std::count_if(cmds.begin(), cmds.end(), [](const std::string& c) { return c.rfind("PORT 127,0,0,1,", 0) == 0; }), 1);
  EXPECT_EQ(cmds.back(), "QUIT");
}

TEST(FtpClient, RefusedPassiveModeAndClosedPortsRaise) {
  FakeFtpServer::Options o;
  o.RefusePassive = true;
  FakeFtpServer server(std::move(o));
  TFtpClient ftp(Local(server.Port()));
  ftp.Connect();
  EXPECT_THROW(ftp.List(u"", true), EFtpReplyError);
  ftp.SetPassive(false);
  EXPECT_NO_THROW(ftp.List(u"", true));

  uint16_t closed;
  {
    // A listener opened and closed at once leaves a port nobody listens on, so connecting there is
    // refused.
    test::TestListener l;
    closed = l.Port();
  }
  TFtpClient refused(Local(closed));
  EXPECT_THROW(refused.Connect(), EFtpSocketError);
  EXPECT_FALSE(refused.Connected());
  EXPECT_THROW(refused.RetrieveCurrentDir(), EFtpSocketError);
}

// A server that answers with scripted replies: `greeting` first, then "230" to USER, `pasv` (its
// "P1,P2" standing for a real data port) to PASV and a one-line listing to LIST.
class ScriptedFtpServer {
 public:
  ScriptedFtpServer(std::string greeting, std::string pasv)
      : FGreeting(std::move(greeting)), FPasv(std::move(pasv)), FServer([this](test::TestConn& c) { Serve(c); }) {}
  uint16_t Port() const { return FServer.Port(); }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FCommands;
  }

 private:
  // Reads CRLF-ended commands until a read comes back empty and logs each one without its CRLF. It
  // answers USER, PASV and LIST from the script and anything else with 200.
  void Serve(test::TestConn& c) {
    c.Write(FGreeting);
    test::TestListener data;
    for (;;) {
      std::string line = c.ReadUntil("\r\n");
      if (line.empty()) return;
      line.resize(line.size() - 2);
      {
        std::lock_guard<std::mutex> lock(FMutex);
        FCommands.push_back(line);
      }
      if (line.rfind("USER", 0) == 0) {
        c.Write("230 in\r\n");
      } else if (line == "PASV") {
        std::string reply = FPasv;
        size_t at = reply.find("P1,P2");
        if (at != std::string::npos)
          reply.replace(at, 5, std::to_string(data.Port() / 256) + "," + std::to_string(data.Port() % 256));
        c.Write(reply);
      } else if (line == "LIST") {
        c.Write("150 here\r\n");
        // The listing line is sent only if the client connects within 3 seconds, and 226 follows
        // either way.
        int fd = data.Accept(3000);
        if (fd >= 0) {
          ::send(fd, "a.txt\r\n", 7, MSG_NOSIGNAL);
          ::close(fd);
        }
        c.Write("226 done\r\n");
      } else {
        c.Write("200 ok\r\n");
      }
    }
  }

  std::string FGreeting, FPasv;
  std::mutex FMutex;
  std::vector<std::string> FCommands;
  // Declared last, so it is constructed after, and destroyed before, the members Serve reads.
  test::LoopbackServer FServer;
};

// Runs the step and returns the exact class of the Exception it throws, or nullptr if none. A case
// can then demand EFtpError itself rather than any class a catch would accept.
ExceptClass ErrorClassOf(const std::function<void()>& AStep) {
  try {
    AStep();
  } catch (const Exception& e) {
    return e.ClassType();
  }
  return nullptr;
}

TEST(FtpClient, PassiveRepliesAreReadWhereverTheNumbersStand) {
  struct Case {
    const char* label;
    std::string reply;
    bool ok;
  } cases[] = {
      {"parentheses", "227 Entering Passive Mode (127,0,0,1,P1,P2)\r\n", true},
      {"no parentheses", "227 Entering Passive Mode 127,0,0,1,P1,P2\r\n", true},
      {"equals sign", "227 Entering Passive Mode=127,0,0,1,P1,P2\r\n", true},
      {"code alone", "227\r\n", false},
      {"code and blank", "227 \r\n", false},
      {"five numbers", "227 (127,0,0,1,9)\r\n", false},
      {"port byte too big", "227 (127,0,0,1,300,1)\r\n", false},
      {"negative port byte", "227 (127,0,0,1,-1,5)\r\n", false},
      {"huge number", "227 (127,0,0,1,99999999999999999999,5)\r\n", false},
  };
  // A reply passes only with six comma-separated numbers after the 227 code, wherever they start.
  // A missing list, five numbers, or a port byte outside 0 to 255 or too long to read raises
  // EFtpReplyError.
  for (const auto& c : cases) {
    ScriptedFtpServer server("220 hi\r\n", c.reply);
    TFtpClient ftp(Local(server.Port()));
    ftp.Connect();
    if (c.ok)
      EXPECT_EQ(ftp.List(u"", true), std::vector<String>{u"a.txt"}) << c.label;
    else
      EXPECT_THROW(ftp.List(u"", true), EFtpReplyError) << c.label;
  }
}

TEST(FtpClient, EndlessRepliesAndLineBreaksInArgumentsAreRefused) {
  std::string endless = "220-hello\r\n";
  for (int i = 0; i < 20000; ++i) endless += "more\r\n";
  std::string waits;
  for (int i = 0; i < 200; ++i) waits += "120 wait\r\n";
  // More than 20000 continuation lines, or 200 preliminary 120 replies, must end in EFtpError.
  for (const std::string& greeting : {endless, waits}) {
    ScriptedFtpServer server(greeting, "");
    TFtpClient ftp(Local(server.Port()));
    EXPECT_EQ(ErrorClassOf([&] { ftp.Connect(); }), EFtpError::StaticClass())
        << "a protocol error at once, not a wait for the time-out";
  }

  // A reply out of step with the commands ends the session; an error reply keeps it.
  ScriptedFtpServer garbled("220 hi\r\n", "hello\r\n");
  TFtpClient out(Local(garbled.Port()));
  out.Connect();
  // The PASV answer has no reply code, so the client raises EFtpError and drops the connection.
  EXPECT_EQ(ErrorClassOf([&] { out.List(u"", true); }), EFtpError::StaticClass());
  EXPECT_FALSE(out.Connected());

  ScriptedFtpServer server("220 hi\r\n", "");
  TFtpClient ftp(Local(server.Port()));
  ftp.Connect();
  EXPECT_THROW(ftp.ChangeDir(u"a\r\nDELE b"), EFtpReplyError);
  EXPECT_THROW(ftp.MakeDir(u"a\nRMD b"), EFtpReplyError);
  ftp.ChangeDir(u"c");
  // The server log shows that the two bad arguments were never sent; only the login and the plain
  // CWD arrived. USER needs no PASS here because it was answered with 230.
  EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER anonymous", "CWD c"}));
}

class FtpClientTls : public ::testing::Test {
 protected:
  // Writes the identity's certificate as a PEM file in the scratch folder and returns its path for
  // TrustedCAFile.
  String TrustFile(const test::TestTlsIdentity& id) {
    std::ofstream(FDir.Path() / "ca.pem") << id.CertPem;
    return FDir / u"ca.pem";
  }
  test::ScratchDir FDir;
};

TEST_F(FtpClientTls, ExplicitTlsProtectsControlAndData) {
  test::TestTlsIdentity id;
  FakeFtpServer::Options o;
  o.Tls = id.NewServerContext();
  FakeFtpServer server(std::move(o));
  server.AddFile("/", "secret.txt");
  auto s = Local(server.Port());
  s.UseTls = true;
  s.TrustedCAFile = TrustFile(id);
  TFtpClient ftp(s);
  ftp.Connect();
  EXPECT_EQ(ftp.List(u"", false), std::vector<String>{u"secret.txt"});
  auto cmds = server.Commands();
  EXPECT_EQ(cmds[0], "AUTH TLS");
  // AUTH TLS is the first command, so everything after it, including the empty PASS, is sent once
  // TLS is set up. PROT P asks for protected data connections.
  EXPECT_EQ(cmds[2], "PASS ") << "the login travels inside TLS";
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "PROT P"), cmds.end());
}

TEST_F(FtpClientTls, UntrustedCertificateAndPinnedVersionsFailAsTlsErrors) {
  test::TestTlsIdentity id;
  FakeFtpServer::Options o;
  o.Tls = id.NewServerContext(TLS1_3_VERSION, TLS1_3_VERSION);
  FakeFtpServer server(std::move(o));
  auto s = Local(server.Port());
  s.UseTls = true;
  // Without TrustedCAFile the server's certificate cannot be verified, and Connect raises
  // ETlsConnectError.
  TFtpClient untrusted(s);
  EXPECT_THROW(untrusted.Connect(), ETlsConnectError);
  EXPECT_FALSE(untrusted.Connected());

  s.TrustedCAFile = TrustFile(id);
  s.TlsMethod = TFtpTlsMethod::TLSv1_2;
  TFtpClient pinned(s);
  EXPECT_THROW(pinned.Connect(), ETlsConnectError) << "the server speaks TLS 1.3 only";
  // The same client connects after a failed attempt once its method allows the server's TLS 1.3.
  pinned.SetTlsMethod(TFtpTlsMethod::SSLv23);
  EXPECT_NO_THROW(pinned.Connect());
}

}  // namespace
}  // namespace hv
