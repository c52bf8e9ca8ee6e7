#include "gui/framework/UvrOpenExternal.h"

#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <gtest/gtest.h>

#include <memory>

namespace hv {
namespace {

using test::ScratchDir;

// A language set up with the texts of the open failures, or none.
std::unique_ptr<TvrlgLanguageController> LanguageIf(bool AWanted, const ScratchDir& ADir) {
  if (!AWanted) return nullptr;
  auto controller = std::make_unique<TvrlgLanguageController>();
  controller->Config_WorkRoot(ADir.Slashed());
  controller->Config_ControllerAsGlobalDefault();
  SetNativeTexts_OpenFailure(controller.get());
  return controller;
}

// What could not be opened and why, in an error box, the same with and without a language set
// up; a target that looks like one of the message's variables stays as it is.
TEST(OpenExternalTold, AFailedOpenTellsWhatAndWhyAndASuccessSaysNothing) {
  ScratchDir dir;
  ScratchDir::Write(dir / u"notes.bin", "x");
  for (bool withLanguage : {false, true}) {
    SCOPED_TRACE(withLanguage ? "with a language" : "without a language");
    const auto controller = LanguageIf(withLanguage, dir);
    TFakeMessageBoxScope boxes;
    auto* launcher = new TFakeLauncher;
    test::ServiceSwap<ILauncher, SetLauncher> swap{std::unique_ptr<ILauncher>(launcher)};
    launcher->OpenResult = false;
    launcher->OpenFailure = TLaunchFailure::OpenerFailed;

    const String odd = u"https://example.org/{dynOpenFailureReason}{dynDirFilePathName}";
    EXPECT_EQ(OpenExternalURL_Told(odd), LaunchFailed(TLaunchFailure::OpenerFailed));
    EXPECT_EQ(OpenExternalURL_Told(u"javascript:x"), LaunchFailed(TLaunchFailure::Refused));
    EXPECT_EQ(OpenExternalDocument_Told(dir / u"missing.pdf"), LaunchFailed(TLaunchFailure::FileNotFound));
    launcher->OpenResult = true;
    EXPECT_TRUE(OpenExternalDocument_Told(dir / u"notes.bin"));
    EXPECT_TRUE(OpenFailure_Tell(u"anything", {}));

    ASSERT_EQ(boxes.Fake().Shown().size(), 3u);
    const std::vector<String> expected = {
        u"Could not open \"" + odd + u"\":\r\nThe program that opens it reported an error.",
        u"Could not open \"javascript:x\":\r\nOnly web addresses (http, https, ftp), mail addresses and "
        u"local "
        u"files are opened.",
        u"Could not open \"" + dir / u"missing.pdf" + u"\":\r\nIt does not exist."};
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(boxes.Fake().Shown()[i].Text, expected[i]);
      EXPECT_EQ(boxes.Fake().Shown()[i].Kind, mtError);
    }
  }
}

// A browser that did not start is named with the address it was to show, the same with and
// without a language set up; names that look like the message's variables stay as they are.
TEST(OpenExternalTold, ABrowserThatDoesNotStartIsNamedWithTheAddress) {
  ScratchDir dir;
  const String browser = u"/opt/{dynDirFilePathName}/browser";
  const String address = u"/usr/share/help/{dynProgramPathName}{dynOpenFailureReason}.html";
  for (bool withLanguage : {false, true}) {
    SCOPED_TRACE(withLanguage ? "with a language" : "without a language");
    const auto controller = LanguageIf(withLanguage, dir);
    TFakeMessageBoxScope boxes;
    EXPECT_TRUE(StartBrowserFailure_Tell(browser, address, {}));
    EXPECT_EQ(StartBrowserFailure_Tell(browser, address, LaunchFailed(TLaunchFailure::ProgramNotFound)),
              LaunchFailed(TLaunchFailure::ProgramNotFound));
    EXPECT_EQ(StartBrowserFailure_Tell(browser, address, LaunchFailed(TLaunchFailure::StartFailed)),
              LaunchFailed(TLaunchFailure::StartFailed));
    const String head = u"Could not start the browser \"" + browser + u"\" to show \"" + address + u"\":\r\n";
    ASSERT_EQ(boxes.Fake().Shown().size(), 2u);
    EXPECT_EQ(boxes.Fake().Shown()[0].Text, head + u"The program to open it with was not found.");
    EXPECT_EQ(boxes.Fake().Shown()[1].Text, head + u"The program could not be started.");
    EXPECT_EQ(boxes.Fake().Shown()[1].Kind, mtError);
  }
}

}  // namespace
}  // namespace hv
