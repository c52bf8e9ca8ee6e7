/*
 * Checks the plain-text document viewer that a host uses under Wine, and which viewer classes the
 * standard registration picks for each OS. The fixture registers viewers for a Wine OS version
 * into a host bound to a container widget. Each test then opens a disk file or a loopback web page
 * through the host and reads the active viewer back.
 */
#include "gui/windows/UvrDocViewerText.h"

#include "gui/windows/UvrDocViewerBrowser.h"
#include "support/LoopbackServer.h"
#include "support/ScratchDir.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QWidget>

namespace hv {
namespace {

using P = TvrPathDataAccessType;

class TextViewer : public ::testing::Test {
 protected:
  TextViewer() {
    FHost.SetHostContainer(&FContainer);
    TvrOS_Version wine;
    wine.Version_Set = {VosWine};
    // Marking the version as Wine makes the registration pick the text viewer, so the pages opened
    // below land in it.
    DocViewer_RegisterStandardViewers(FHost, wine);
  }
  // Null when the host's active viewer is not the text viewer, hence the ASSERT_NE before it is
  // used.
  TvrdvViewerText* Viewer() { return dynamic_cast<TvrdvViewerText*>(FHost.ActiveViewer()); }

  test::ScratchDir FDir;
  QWidget FContainer;
  TvrdvHost FHost;
};

TEST_F(TextViewer, Utf16FileWithMarkAndLineFeedsShowsItsCharactersWithCrLf) {
  const String text = u"  Zeile 1 \u00E4\u20AC\n<b>2</b>\n\n";
  std::string bytes = "\xFF\xFE";
  for (Char c : text) bytes += {char(c & 0xFF), char(c >> 8)};
  test::ScratchDir::Write(FDir / u"page.htm", bytes);
  FHost.ViewDocument(P::pdaDisk, FDir / u"page.htm");
  ASSERT_NE(Viewer(), nullptr);
  // The mark is no character of the text: the text is trimmed at both ends as any other, breaks
  // are CR LF.
  EXPECT_EQ(Viewer()->GetDocumentAsStr(), u"Zeile 1 \u00E4\u20AC\r\n<b>2</b>");
  EXPECT_FALSE(Viewer()->Memo()->isHidden());
  EXPECT_TRUE(Viewer()->NavSupports().Contains(TvrdvNavSupports::nsNextLine));
  EXPECT_FALSE(Viewer()->CanDoPrior());

  Viewer()->Clean();
  EXPECT_EQ(Viewer()->GetDocumentAsStr(), u"");

  FHost.ViewDocument(P::pdaDisk, FDir / u"missing.html");
  EXPECT_EQ(Viewer()->GetDocumentAsStr(), u"") << "a missing file shows an empty text";
}

TEST_F(TextViewer, WebPageShowsAsItsSource) {
  const std::string body = "\n<html><p>Hi</p>\n</html>\n\n  ";
  test::TestHttpServer server({"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body});
  FHost.ViewDocument(P::pdaHttp, Utf8ToUtf16(server.Url("/p.html")));
  ASSERT_NE(Viewer(), nullptr);
  // The leading LF and the trailing LF, LF and spaces are dropped, and the inner LF turns into CR
  // LF.
  EXPECT_EQ(Viewer()->GetDocumentAsStr(), u"<html><p>Hi</p>\r\n</html>");
}

TEST(DocViewerRegistration, BrowserEverywhereExceptOnWine) {
  TvrdvHost host;
  TvrOS_Version native;
  GetOSVersion(native);
  EXPECT_FALSE(native.Version_Set.Contains(VosWine));
  DocViewer_RegisterStandardViewers(host, native);
  const auto browser = TvrdvViewerClassOf<TvrdvViewerIE>();
  for (const char16_t* pattern : {u"*.htm", u"*.html", u"/.*"})
    EXPECT_EQ(host.RegisteredViewer(P::pdaDisk, pattern), browser) << Utf16ToUtf8(pattern);
  EXPECT_EQ(host.RegisteredViewer(P::pdaHttp, u"/.*"), browser);

  TvrdvHost wineHost;
  TvrOS_Version wine;
  wine.Version_Set = {VosWine};
  DocViewer_RegisterStandardViewers(wineHost, wine);
  const auto text = TvrdvViewerClassOf<TvrdvViewerText>();
  EXPECT_EQ(wineHost.RegisteredViewer(P::pdaDisk, u"*.HTML"), text);
  // Under Wine no catch-all disk pattern is registered, while HTTP pages still go to the text
  // viewer.
  EXPECT_EQ(wineHost.RegisteredViewer(P::pdaDisk, u"/.*"), nullptr);
  EXPECT_EQ(wineHost.RegisteredViewer(P::pdaHttp, u"/.*"), text);
}

}  // namespace
}  // namespace hv
