#include "gui/framework/UvrErrorHandling.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(ErrorReport, MessageIsCleanedForTheSupportPage) {
  const struct {
    String message, cleaned;
  } cases[] = {
      {u"", u""},
      {u"Is it\r\nR&D?", u"Is it R[And]D[Question]"},
      {u"a   b", u"a  b"},    // one pass: three blanks leave two
      {u"a    b", u"a  b"},   // four become two
      {u"a\r\n b", u"a b"},   // the blank from the line break joins its neighbour
      {u"a\nb\rc", u"a\nb\rc"},  // only CR LF pairs are line breaks here
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorMessage_CleanForSupport(c.message), c.cleaned);
}

TEST(ErrorReport, BoxQuotesTheMessageUnchanged) {
  EXPECT_EQ(ErrorBox_Text(u"Error occured", u"", u"Open browser to view more information?"),
            u"Error occured\r\n\r\nOpen browser to view more information?");
  EXPECT_EQ(ErrorBox_Text(u"Error occured", u"Why?\r\nR&D", u"Open?"),
            u"Error occured: \"Why?\r\nR&D\"\r\n\r\nOpen?");
}

TEST(ErrorReport, SupportAddressEncodesEveryValue) {
  EXPECT_EQ(UrlEncode_QueryValue(u"Az09-._~ /?&=#%+\u00C4\u20AC\U0001F600"),
            u"Az09-._~%20%2F%3F%26%3D%23%25%2B%C3%84%E2%82%AC%F0%9F%98%80");
  EXPECT_EQ(SupportPageURL(u"https://example.org/",
                           {u"Hourvane Timesheets", u"2.3.3", u"EvrParamWrong",
                            ErrorMessage_CleanForSupport(u"Bad value  \"x\" & more?\r\n&pn=evil")}),
            u"https://example.org/home/support.php?pn=Hourvane%20Timesheets&pv=2.3.3&ec=EvrParamWrong"
            u"&em=Bad%20value%20%22x%22%20%5BAnd%5D%20more%5BQuestion%5D%20%5BAnd%5Dpn%3Devil");
  EXPECT_EQ(SupportPageURL(u"https://example.org/", {u"P", u"1", u"E", u""}),
            u"https://example.org/home/support.php?pn=P&pv=1&ec=E&em=");
}

}  // namespace
}  // namespace hv
