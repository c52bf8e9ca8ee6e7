/*
 * Tests the HTTP wrapper WrapInet_HeadOrGetOrPostHttp against loopback test servers, some of them
 * serving TLS with a test certificate. Send maps a Call record onto the wrapper's long parameter
 * list and returns its result. The tests then check the raw headers in StrData, the body stream,
 * the States set and Failure, and inspect the requests the server logged. The fixture points the
 * wrapper at a trusted CA file written to a scratch folder and resets it after each test.
 */
#include "gui/windows/UvrSharedInetWrappers.h"

#include "support/LoopbackServer.h"
#include "support/ScratchDir.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hv {
namespace {

using test::TestHttpServer;
using test::TestTlsIdentity;

struct Call {
  String Verb = u"GET";
  String Uri;
  String Referer;
  bool Gzip = false;
  TvrDynStringArray Customs;
  String AcceptLanguage;
  String Post;
  bool Secure = false;
  String UserAgent;
  String User, Password;
  // Send passes this value for both timeout arguments of the wrapper.
  Integer TimeOutMs = 2000;
};

TvrWrapInet_HeadOrGetOrPostHttp_Result Send(const Call& c, TMemoryStream* body) {
  TvrWrapInet_HeadOrGetOrPostHttp_Result r;
  // Seeded so that each test sees whether the wrapper overwrote StrData, which it leaves empty on
  // failure.
  r.StrData = u"stale";
  WrapInet_HeadOrGetOrPostHttp(c.Verb, c.Uri, c.Referer, r, u"", u"", 0, u"", c.Gzip, c.Customs,
                               c.AcceptLanguage, c.TimeOutMs, c.TimeOutMs, c.Post, body, false, c.Secure, c.Password,
                               c.User, c.UserAgent);
  return r;
}

std::string BodyOf(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
}

// The reply of a test server: status line, headers, blank line, body.
std::string Reply(const std::string& headers, const std::string& body) {
  // Content-Length is taken from the body, so a 5-byte body gets "Content-Length: 5".
  return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         body;
}

class InetTransport : public ::testing::Test {
 protected:
  // Clears the trusted CA file so that a certificate trusted in one test does not carry into the
  // next.
  void TearDown() override { SetInetTrustedCAFile(u""); }
  void Trust(const TestTlsIdentity& id) {
    std::ofstream(FDir.Path() / "ca.pem") << id.CertPem;
    SetInetTrustedCAFile(FDir / u"ca.pem");
  }
  test::ScratchDir FDir;
};

TEST_F(InetTransport, HttpsRequestCarriesItsHeadersAndReturnsRawHeadersAndBody) {
  TestTlsIdentity id;
  Trust(id);
  TestHttpServer server({Reply("Content-Type: text/plain\r\n", "hello")}, id.NewServerContext());
  Call c;
  // Adds a non-ASCII letter, a raw space, an already escaped %20 and a fragment after the query.
  c.Uri = Utf8ToUtf16(server.Url("/a?b=c", true)) + u"&d=\u00E9 f%20#frag";
  c.Secure = true;
  c.Referer = u"http://ref.example/";
  c.AcceptLanguage = u"de-AT";
  c.Customs = {u"X-One: 1", u"X-Two: zwei"};
  c.UserAgent = u"Agent::2.3.3::CheckForUpdates::";
  TMemoryStream body;
  auto r = Send(c, &body);
  EXPECT_TRUE(r.States.Empty());
  // StrData holds the status line and headers joined by CR LF, without the closing blank line.
  EXPECT_EQ(r.StrData, u"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5");
  EXPECT_EQ(BodyOf(body), "hello");

  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  const std::string& q = reqs[0];
  // The é is sent as its UTF-8 bytes escaped, the space becomes %20, the existing %20 stays as it
  // is, and the fragment is not sent.
  EXPECT_EQ(q.substr(0, q.find("\r\n")), "GET /a?b=c&d=%C3%A9%20f%20 HTTP/1.1");
  for (const char* h :
       {"\r\nUser-Agent: Agent::2.3.3::CheckForUpdates::\r\n", "\r\nReferer: http://ref.example/\r\n",
        "\r\nAccept-Language: de-AT\r\n", "\r\nX-One: 1\r\n", "\r\nX-Two: zwei\r\n"})
    EXPECT_NE(q.find(h), std::string::npos) << h;
  EXPECT_EQ(q.find("\r\nAccept:"), std::string::npos) << "no accept types";
  EXPECT_EQ(q.find("Accept-Encoding"), std::string::npos) << "gzip not offered";
}

TEST_F(InetTransport, HttpsRefusesUntrustedOrMisnamedServers) {
  TestTlsIdentity id;
  TestHttpServer server({Reply("", "x")}, id.NewServerContext());
  Call c;
  c.Uri = Utf8ToUtf16(server.Url("/", true));
  c.Secure = true;
  TMemoryStream body;
  auto r = Send(c, &body);
  // No Trust call has been made yet, so the server's certificate has no known authority.
  EXPECT_TRUE(r.States.Contains(wi_HGP_HTTP_connecterror)) << "unknown authority";
  EXPECT_EQ(r.StrData, u"");
  EXPECT_EQ(body.Size(), 0);

  TestTlsIdentity other("elsewhere.example", "DNS:elsewhere.example");
  Trust(other);
  TestHttpServer misnamed({Reply("", "x")}, other.NewServerContext());
  c.Uri = Utf8ToUtf16(misnamed.Url("/", true));
  r = Send(c, &body);
  EXPECT_TRUE(r.States.Contains(wi_HGP_HTTP_connecterror)) << "name mismatch";
  // The trusted certificate names elsewhere.example while the URL names the loopback server, and
  // the refusal comes before any request reaches it.
  EXPECT_TRUE(misnamed.Requests().empty()) << "no second, unchecked attempt";
}

TEST_F(InetTransport, VerbsPortsAndBodies) {
  TestHttpServer server({Reply("", "body")});
  TMemoryStream body;
  Call c;
  c.Verb = u"PUT";
  c.Uri = Utf8ToUtf16(server.Url("/x"));
  auto r = Send(c, &body);
  // An unsupported verb leaves StrData empty and sets no state.
  EXPECT_EQ(r.StrData, u"");
  EXPECT_TRUE(r.States.Empty());
  EXPECT_TRUE(server.Requests().empty()) << "PUT sends nothing";

  c.Verb = u"get";
  c.Uri = Utf8ToUtf16(server.Url(""));  // the port without a path
  r = Send(c, &body);
  EXPECT_EQ(BodyOf(body), "body");
  ASSERT_EQ(server.Requests().size(), 1u);
  // The empty path is sent as "/", and the lowercase verb is sent as GET.
  EXPECT_EQ(server.Requests()[0].substr(0, 16), "GET / HTTP/1.1\r\n");

  c.Verb = u"POST";
  c.Post = u"a=\u00E9";
  c.User = u"u";
  c.Password = u"p";
  body.Clear();
  r = Send(c, &body);
  std::string post = server.Requests()[1];
  EXPECT_EQ(post.substr(0, 7), "POST / ");
  EXPECT_NE(post.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
  EXPECT_NE(post.find("\r\nAuthorization: Basic dTpw\r\n"), std::string::npos);
  // The last four bytes are "a=" followed by the two UTF-8 bytes of é.
  EXPECT_EQ(post.substr(post.size() - 4), "a=\xC3\xA9");
}

TEST_F(InetTransport, HeadReadsHeadersOnly) {
  TestHttpServer server({"HTTP/1.1 404 Not Found\r\nContent-Length: 10\r\n\r\n"});
  TMemoryStream body;
  Call c;
  c.Verb = u"HEAD";
  c.Uri = Utf8ToUtf16(server.Url("/gone"));
  auto r = Send(c, &body);
  EXPECT_EQ(r.StrData, u"HTTP/1.1 404 Not Found\r\nContent-Length: 10");
  // The server declares ten body bytes but sends none; HEAD reads no body, and a 404 sets no
  // state.
  EXPECT_EQ(body.Size(), 0);
  EXPECT_EQ(server.Requests()[0].substr(0, 15), "HEAD /gone HTTP");
}

TEST_F(InetTransport, UnaskedGzipBodyIsFetchedAgainDecoded) {
  const std::string gz(
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff\xcb\x48\xcd\xc9\xc9\x57\x48\xaf\xca\x2c\x00\x00\x19"
      "\x6a\xd2\xdf\x0a\x00\x00\x00",
      30);
  TestHttpServer server({Reply("Content-Encoding: gzip\r\n", gz)});
  TMemoryStream body;
  Call c;
  c.Uri = Utf8ToUtf16(server.Url("/z"));
  auto r = Send(c, &body);
  EXPECT_TRUE(r.States.Empty());
  EXPECT_EQ(BodyOf(body), "hello gzip");
  auto reqs = server.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].find("Accept-Encoding"), std::string::npos);
  // The first request offers no encoding; when a gzip body comes anyway, the wrapper asks again
  // offering gzip and decodes the answer.
  EXPECT_NE(reqs[1].find("\r\nAccept-Encoding: gzip,deflate,identity\r\n"), std::string::npos);

  // A broken gzip body with decoding asked for is a decoding error.
  TestHttpServer broken({Reply("Content-Encoding: gzip\r\n", "\x1f\x8bnot really gzip")});
  c.Uri = Utf8ToUtf16(broken.Url("/b"));
  c.Gzip = true;
  body.Clear();
  r = Send(c, &body);
  EXPECT_TRUE(r.States.Contains(wi_HGP_HTTP_decompresserror));
}

TEST_F(InetTransport, LongHeadersAndInterimBlocks) {
  std::string big(6000, 'a');
  TestHttpServer server({"HTTP/1.1 100 Continue\r\n\r\n" + Reply("X-Big: " + big + "\r\n", "ok")});
  TMemoryStream body;
  Call c;
  c.Uri = Utf8ToUtf16(server.Url("/h"));
  auto r = Send(c, &body);
  // The 100 Continue block is skipped and only the final headers are kept, with the 6000-byte
  // header whole.
  EXPECT_EQ(r.StrData, u"HTTP/1.1 200 OK\r\nX-Big: " + Utf8ToUtf16(big) + u"\r\nContent-Length: 2");
}

// Each failure becomes its state and says why, so that the user can be told in words. Nothing
// leaves the machine: the name that cannot be found is longer than a name may be.
TEST_F(InetTransport, FailuresBecomeStatesAndSayWhy) {
  using F = TvrInetFailure;
  TestHttpServer reset({"RESET"});
  TestTlsIdentity untrusted;
  TestHttpServer secure({Reply("", "x")}, untrusted.NewServerContext());
  // Reads the request, then waits without answering until the client closes, so only the 200 ms
  // timeout ends the call.
  test::LoopbackServer silent([](test::TestConn& c) {
    if (c.ReadUntil("\r\n\r\n").empty()) return;
    char byte;
    ::recv(c.Fd(), &byte, 1, 0);  // until the client hangs up
  });
  // Reads the request and closes without a reply.
  test::LoopbackServer hangsUp([](test::TestConn& c) { c.ReadUntil("\r\n\r\n"); });
  uint16_t closedPort;
  {
    // The listener closes at the end of this block, leaving a port on which nothing listens.
    test::TestListener l;
    closedPort = l.Port();
  }
  const auto local = [](uint16_t APort) { return u"http://127.0.0.1:" + Utf8ToUtf16(std::to_string(APort)) + u"/"; };
  const struct {
    const char* What;
    String Uri;
    bool Secure;
    Integer TimeOutMs;
    std::vector<TvrWrapInet_HeadOrGetOrPostHttp_ResState> States;
    F Failure;
  } cases[] = {
      {"reset", Utf8ToUtf16(reset.Url("/r")), false, 2000, {wi_HGP_HTTP_reseterror}, F::ConnectionBroken},
      {"closed port", local(closedPort), false, 2000, {wi_HGP_HTTP_connecterror}, F::ConnectFailed},
      {"unknown name", u"http://" + test::NameTooLongToResolve() + u"/", false, 2000, {wi_HGP_HTTP_connecterror},
       F::HostNotFound},
      {"untrusted certificate", Utf8ToUtf16(secure.Url("/", true)), true, 2000, {wi_HGP_HTTP_connecterror},
       F::SecureChannel},
      {"no answer in time", local(silent.Port()), false, 200, {wi_HGP_HTTP_connecttimeout}, F::TimedOut},
      {"hangs up", local(hangsUp.Port()), false, 2000, {wi_HGP_HTTP_connecterror}, F::NoAnswer},
      {"no server named", u"http:///x", false, 2000, {}, F::BadAddress},
  };
  // Each case checks the exact States, where an address with no host sets none, the Failure kind,
  // and that StrData is empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Call call;
    call.Uri = c.Uri;
    call.Secure = c.Secure;
    call.TimeOutMs = c.TimeOutMs;
    TMemoryStream body;
    const auto r = Send(call, &body);
    TvrWrapInet_HeadOrGetOrPostHttp_ResStates states;
    for (auto state : c.States) states.Include(state);
    EXPECT_EQ(r.States, states);
    EXPECT_EQ(r.Failure, c.Failure);
    EXPECT_EQ(r.StrData, u"");
  }
  // An answer, whatever its status, is no failure.
  TestHttpServer answers({"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"});
  Call call;
  call.Uri = Utf8ToUtf16(answers.Url("/"));
  TMemoryStream body;
  EXPECT_EQ(Send(call, &body).Failure, F::None);
}

}  // namespace
}  // namespace hv
