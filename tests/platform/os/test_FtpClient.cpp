#include "platform/os/FtpClient.h"

#include "support/FakeFtpServer.h"
#include "support/ScratchDir.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hv {
namespace {

using test::FakeFtpServer;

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
    test::TestListener l;
    closed = l.Port();
  }
  TFtpClient refused(Local(closed));
  EXPECT_THROW(refused.Connect(), EFtpSocketError);
  EXPECT_FALSE(refused.Connected());
  EXPECT_THROW(refused.RetrieveCurrentDir(), EFtpSocketError);
}

class FtpClientTls : public ::testing::Test {
 protected:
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
  TFtpClient untrusted(s);
  EXPECT_THROW(untrusted.Connect(), ETlsConnectError);
  EXPECT_FALSE(untrusted.Connected());

  s.TrustedCAFile = TrustFile(id);
  s.TlsMethod = TFtpTlsMethod::TLSv1_2;
  TFtpClient pinned(s);
  EXPECT_THROW(pinned.Connect(), ETlsConnectError) << "the server speaks TLS 1.3 only";
  pinned.SetTlsMethod(TFtpTlsMethod::SSLv23);
  EXPECT_NO_THROW(pinned.Connect());
}

}  // namespace
}  // namespace hv
