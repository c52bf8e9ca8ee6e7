/*
 * Tests the FTP and URI helpers: connecting with fallbacks over passive mode and TLS method,
 * classifying TLS exception classes, forcing folder changes, composing and trimming URLs, and
 * reading internet dates. Fake clients implement IFtpClient and hand each Connect to a Rule
 * callback that throws to refuse the attempt, and they record each (passive, method) pair tried.
 * The folder tests run once against a loopback fake server and once against a client whose current
 * folder is too deep to climb.
 */
#include "gui/windows/UvrIndyWrappers.h"

#include "support/FakeFtpServer.h"

#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <functional>

namespace hv {

// A subclass of ETlsConnectError, used to show that IndyFtp_IsOpenSSLError matches the listed
// classes exactly and not their descendants.
HV_DECLARE_EXCEPTION(ETlsConnectErrorFromTest, ETlsConnectError)
HV_DEFINE_EXCEPTION(ETlsConnectErrorFromTest, ETlsConnectError)

namespace {

// A client whose connection attempts are answered by a rule over (passive, method).
class FakeFtpClient : public IFtpClient {
 public:
  // Raises to refuse the attempt.
  std::function<void(bool passive, TFtpTlsMethod method)> Rule;
  bool Tls = false;
  std::vector<std::pair<bool, TFtpTlsMethod>> Attempts;

  String Host() const override { return u"h"; }
  void SetHost(const String&) override {}
  uint16_t Port() const override { return 21; }
  void SetPort(uint16_t) override {}
  bool Passive() const override { return FPassive; }
  void SetPassive(bool p) override { FPassive = p; }
  bool UsesTls() const override { return Tls; }
  TFtpTlsMethod TlsMethod() const override { return FMethod; }
  void SetTlsMethod(TFtpTlsMethod m) override { FMethod = m; }
  bool Connected() const override { return FConnected; }
  // The attempt is recorded before Rule runs, so refused attempts count too, and a throw leaves
  // FConnected false.
  void Connect() override {
    Attempts.push_back({FPassive, FMethod});
    Rule(FPassive, FMethod);
    FConnected = true;
  }
  void Disconnect() override { FConnected = false; }
  String RetrieveCurrentDir() override { return u"/"; }
  void ChangeDir(const String&) override {}
  void ChangeDirUp() override {}
  void MakeDir(const String&) override {}
  std::vector<String> List(const String&, bool) override { return {}; }

 private:
  bool FPassive = true;
  bool FConnected = false;
  // Together with FPassive this gives the first attempt's settings, as the expected {true, SSLv23}
  // pair shows.
  TFtpTlsMethod FMethod = TFtpTlsMethod::SSLv23;
};

using M = TFtpTlsMethod;

// A refused passive attempt is followed by one non-passive attempt that succeeds, and a second
// call on a connected client makes no attempt.
TEST(FtpFallbacks, RefusedPassiveModeConnectsAfterTheToggle) {
  FakeFtpClient ftp;
  ftp.Rule = [](bool passive, M) {
    if (passive) throw EFtpReplyError(u"502 passive mode refused");
  };
  EXPECT_TRUE(IndyFtp_ConnectWithFallbacks(ftp));
  EXPECT_FALSE(ftp.Passive()) << "the toggled mode stays";
  EXPECT_EQ(ftp.Attempts.size(), 2u);
  EXPECT_TRUE(IndyFtp_ConnectWithFallbacks(ftp));
  EXPECT_EQ(ftp.Attempts.size(), 2u) << "already connected";
}

TEST(FtpFallbacks, TlsMethodStepsUntilTheServerAgrees) {
  FakeFtpClient ftp;
  ftp.Tls = true;
  ftp.Rule = [](bool, M m) {
    if (m != M::TLSv1_1) throw ETlsConnectError(u"wrong version");
  };
  EXPECT_TRUE(IndyFtp_ConnectWithFallbacks(ftp));
  // The methods are tried in the order SSLv23, TLSv1_2, TLSv1_1, with passive mode kept on
  // throughout.
  std::vector<std::pair<bool, M>> want{{true, M::SSLv23}, {true, M::TLSv1_2}, {true, M::TLSv1_1}};
  EXPECT_EQ(ftp.Attempts, want) << "a TLS failure never toggles the passive mode";
}

TEST(FtpFallbacks, LastErrorIsRaisedWithItsClassAndMessage) {
  FakeFtpClient ftp;
  int n = 0;
  // Every attempt fails and numbers its message, so "refused 2" proves there were exactly two
  // attempts and that the last error is the one raised.
  ftp.Rule = [&n](bool, M) { throw EFtpSocketError(u"refused " + String(1, Char(u'0' + ++n))); };
  try {
    IndyFtp_ConnectWithFallbacks(ftp);
    FAIL();
  } catch (const EFtpSocketError& e) {
    EXPECT_EQ(e.Message(), u"refused 2");
  }
  EXPECT_TRUE(ftp.Passive()) << "toggled back after the second failure";

  FakeFtpClient tls;
  tls.Tls = true;
  int k = 0;
  tls.Rule = [&k](bool, M) {
    if (++k < 3) throw ETlsConnectError(u"handshake");
    throw EFtpReplyError(u"530 login refused");
  };
  // Two handshake failures step the method, and the third attempt's reply error propagates
  // unchanged.
  EXPECT_THROW(IndyFtp_ConnectWithFallbacks(tls), EFtpReplyError);
  EXPECT_EQ(tls.Attempts.size(), 3u) << "a non-TLS failure ends the method steps";
}

TEST(FtpFallbacks, OnlyTheFiveTlsClassesCount) {
  EXPECT_TRUE(IndyFtp_IsOpenSSLError(ETlsConnectError::StaticClass()));
  EXPECT_TRUE(IndyFtp_IsOpenSSLError(ETlsError::StaticClass()));
  EXPECT_TRUE(IndyFtp_IsOpenSSLError(ETlsApiCryptoError::StaticClass()));
  EXPECT_FALSE(IndyFtp_IsOpenSSLError(ETlsConnectErrorFromTest::StaticClass()));
  EXPECT_FALSE(IndyFtp_IsOpenSSLError(EFtpSocketError::StaticClass()));
  // A null class counts as no TLS error rather than failing.
  EXPECT_FALSE(IndyFtp_IsOpenSSLError(nullptr));
}

TEST(FtpChangeDirForced, WalksFromWhereverTheConnectionIs) {
  test::FakeFtpServer server;
  server.AddFolder("/x");
  server.AddFolder("/x/y");
  server.AddFolder("/a");
  TFtpClientSettings s;
  s.Host = u"127.0.0.1";
  s.Port = server.Port();
  TFtpClient ftp(s);
  ftp.Connect();

  // With the create flag true, the missing /a/b and /a/b/c are made on the way.
  IndyFtp_ChangeDirForced(ftp, u"/a/b/c", true);
  EXPECT_EQ(ftp.RetrieveCurrentDir(), u"/a/b/c");
  EXPECT_TRUE(server.HasFolder("/a/b"));

  ftp.ChangeDir(u"/x/y");
  IndyFtp_ChangeDirForced(ftp, u"/a/b/", false);
  EXPECT_EQ(ftp.RetrieveCurrentDir(), u"/a/b") << "from a sub-folder elsewhere";

  IndyFtp_ChangeDirForced(ftp, u"c", false);
  EXPECT_EQ(ftp.RetrieveCurrentDir(), u"/a/b/c") << "relative to the current folder";

  IndyFtp_ChangeDirForced(ftp, u"/", false);
  EXPECT_EQ(ftp.RetrieveCurrentDir(), u"/");

  // With the flag false, a missing step raises the server's reply error and creates nothing.
  EXPECT_THROW(IndyFtp_ChangeDirForced(ftp, u"/x/none/deeper", false), EFtpReplyError);
  EXPECT_FALSE(server.HasFolder("/x/none"));
}

// A server that names a folder thousands of levels deep, where one step up changes nothing.
class DeepFolderFtpClient : public FakeFtpClient {
 public:
  String Dir;
  int Ups = 0;
  std::vector<String> Cwds;
  String RetrieveCurrentDir() override { return Dir; }
  void ChangeDir(const String& APath) override {
    Cwds.push_back(APath);
    Dir = APath;
  }
  // Counts each step up but never changes Dir, so climbing level by level would make no progress.
  void ChangeDirUp() override { ++Ups; }
};

TEST(FtpChangeDirForced, AFolderTooDeepIsLeftByTheRootInOneStep) {
  DeepFolderFtpClient ftp;
  // 5000 levels of "/d" make a path of 10000 characters.
  for (int i = 0; i < 5000; ++i) ftp.Dir += u"/d";
  IndyFtp_ChangeDirForced(ftp, u"/a/b", false);
  EXPECT_EQ(ftp.Ups, 0) << "no round trip per level";
  // The helper goes to the root in one CWD and then enters each component of the target in turn.
  EXPECT_EQ(ftp.Cwds, (std::vector<String>{u"/", u"/a", u"/a/b"}));
}

TEST(IndyUri, PartsAndRoot) {
  const String url = u"https://user:pw@Example.com:8080/a/b.html?q=1#f";
  struct Case {
    const char* label;
    bool proto, sep, doc, path, port, host;
    String want;
  } cases[] = {
      {"host only", false, false, false, false, false, true, u"Example.com"},
      {"everything", true, true, true, true, true, true, u"https://Example.com:8080/a/b.html"},
      {"no separator", true, false, false, false, false, true, u"httpsExample.com"},
      {"path and document", false, false, true, true, false, false, u"/a/b.html"},
      {"host and port", false, false, false, false, true, true, u"Example.com:8080"},
  };
  for (const auto& c : cases) {
    String r = u"stale";
    // The output string sits between the separator flag and the document flag; the user info,
    // query and fragment never appear in these results.
    IndyUri_ComposeParts(url, c.proto, c.sep, r, c.doc, c.path, c.port, c.host);
    EXPECT_EQ(r, c.want) << c.label;
  }
  String r = u"stale";
  IndyUri_ComposeParts(u"http://h:80x/", true, true, r, true, true, true, true);
  // The stale value is replaced by an empty string when the URL cannot be parsed.
  EXPECT_EQ(r, u"") << "a bad port is a parse error";

  EXPECT_EQ(IndyUri_RemoveRoot(u"http://host:8080/a/b.html"), u"/a/b.html");
  EXPECT_EQ(IndyUri_RemoveRoot(u"https://host/a?b=c"), u"/a?b=c");
  EXPECT_EQ(IndyUri_RemoveRoot(u"http://host"), u"");
  // RemoveRoot keeps the path and query after the host, and gives an empty string when there is no
  // path or no scheme and host.
  EXPECT_EQ(IndyUri_RemoveRoot(u"/a/b.html"), u"");
}

TEST(IndyGmt, InternetDatesToLocalTime) {
  // The tests run with TZ=UTC, so local time is GMT.
  const TDateTime want = EncodeDateTime(1994, 11, 6, 8, 49, 37, 0);
  EXPECT_DOUBLE_EQ(IndyGmtToLocal(u"Sun, 06 Nov 1994 08:49:37 GMT"), want);
  // The two-digit year 94 is read as 1994.
  EXPECT_DOUBLE_EQ(IndyGmtToLocal(u"Sunday, 06-Nov-94 08:49:37 GMT"), want);
  EXPECT_DOUBLE_EQ(IndyGmtToLocal(u"Sun Nov  6 08:49:37 1994"), want);
  EXPECT_EQ(IndyGmtToLocal(u"no date"), 0);
  // Years beyond what a date-time holds are no dates, not dates of another year.
  EXPECT_DOUBLE_EQ(IndyGmtToLocal(u"Fri, 31 Dec 9999 00:00:00 GMT"),
                   EncodeDateTime(9999, 12, 31, 0, 0, 0, 0));
  EXPECT_EQ(IndyGmtToLocal(u"Sat, 01 Jan 67537 00:00:00 GMT"), 0);
  EXPECT_EQ(IndyGmtToLocal(u"Sat, 01 Jan 70000 00:00:00 GMT"), 0);
  EXPECT_EQ(IndyGmtToLocal(u""), 0);
}

}  // namespace
}  // namespace hv
