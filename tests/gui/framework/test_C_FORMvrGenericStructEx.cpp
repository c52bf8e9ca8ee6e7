/*
 * Tests the extended form. It checks the order in which creation and destruction hooks run, what
 * happens when no data module exists, and that the main window reports minimise and restore to the
 * module. It also tests how viewer links are sorted into inside, outside and refused ones, and how
 * an outside link is opened in the browser only after the user confirms. TRecordingForm writes
 * each hook into the fake module's own call list, so the list shows the form's hooks and the
 * module's calls in one order.
 */
#include "gui/framework/C_FORMvrGenericStructEx.h"

#include "base/UvrSysExceptions.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageBox.h"
#include "tests/gui/framework/FormTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

using test::TFakeModule;

// Records every hook in the order it ran; the module's calls land in the same list.
class TRecordingForm : public TvrFormGenericStructEx {
 public:
  // Log is a reference to a list the caller owns, in practice the module's Calls, so it must
  // outlive the form.
  explicit TRecordingForm(std::vector<std::string>& ALog)
      : TvrFormGenericStructEx(QStringLiteral("FormRec")), Log(ALog) {}
  void OwnCreatePre() override {
    Log.push_back("OwnCreatePre");
    // Pre and Post call the base as well, so its own steps still run; the other hooks only record.
    TvrFormGenericStructEx::OwnCreatePre();
  }
  void BuildUserInterface() override { Log.push_back("BuildUserInterface"); }
  void OwnCreate() override { Log.push_back("OwnCreate"); }
  void OwnCreatePost() override {
    Log.push_back("OwnCreatePost");
    TvrFormGenericStructEx::OwnCreatePost();
  }
  void FormCreate() override { Log.push_back("FormCreate"); }
  void LanguageCulture_SetNativeOnce() override { Log.push_back("SetNativeOnce"); }
  void LanguageCulture_SetNativeOnce_GUI() override { Log.push_back("SetNativeOnce_GUI"); }
  void LanguageCulture_LoadCurrent_GUI() override { Log.push_back("LoadCurrent_GUI"); }
  void FormDestroy() override { Log.push_back("FormDestroy"); }

  std::vector<std::string>& Log;
};

TEST(FormEx, HooksRunInTheirOrder) {
  TFakeModule module;
  struct TData : TvrFormInitData {};
  TData data;
  module.InitData = &data;
  auto* form = new TRecordingForm(module.Calls);
  form->init();
  // InitData returns the module's data only for its own type; asking for another type gives
  // nullptr.
  EXPECT_EQ(form->InitData<TData>(), &data);
  EXPECT_EQ(form->InitData<TvrFormEmpty_InitData>(), nullptr);
  EXPECT_EQ(form->DataModule(), &module);
  EXPECT_FALSE(form->IsCreatedFully());
  // Creation finishes only in the delayed step; until then IsCreatedFully is false.
  form->OwnCreatePostDelayed();
  EXPECT_TRUE(form->IsCreatedFully());
  FreeForm(form);
  // Freeing runs the module's saves and FormBeingFreed before the form's FormDestroy.
  const std::vector<std::string> expected{"OwnCreatePre",    "SetNativeOnce",  "BuildUserInterface",
                                          "OwnCreate",       "OwnCreatePost",  "SetNativeOnce_GUI",
                                          "LoadCurrent_GUI", "FormCreate",     "TrySaveFormStates",
                                          "TrySaveMiscGUI",  "FormBeingFreed", "FormDestroy"};
  EXPECT_EQ(module.Calls, expected);
}

TEST(FormEx, WithoutAModuleCreationFails) {
  // With no module, init throws right after OwnCreatePre, and no later hook runs.
  ASSERT_EQ(ModuleGlobal, nullptr);
  std::vector<std::string> log;
  TRecordingForm form(log);
  EXPECT_THROW(form.init(), EvrPointerRefNotAssigned);
  EXPECT_EQ(log, std::vector<std::string>{"OwnCreatePre"});
}

TEST(FormEx, MainWindowReportsMinimiseAndRestoreToTheModule) {
  TFakeModule module;
  std::vector<std::string> log;
  // The flag is read during init only, so the form counts as the main window, and its state
  // changes reach the module.
  CreatingMainForm = true;
  TRecordingForm form(log);
  form.init();
  CreatingMainForm = false;
  form.show();
  form.showMinimized();
  EXPECT_EQ(module.State, wsMinimized);
  form.showNormal();
  EXPECT_EQ(module.State, wsNormal);
}

TEST(ViewerLinks, ClassifiedOnTheParsedAddress) {
  // Inside means a file under one of these folders after escapes and ".." are resolved, or a known
  // site matched on its exact host, or about:blank, or an https address under the root plus a
  // non-empty sub path. Other http(s) addresses are External, and any other file or scheme is
  // Refused.
  const std::vector<String> folders{u"/opt/hour vane/", u"/home/u/Documents/Vantrel/Hourvane/"};
  const String root = u"https://www.vantrel.com/";
  const struct {
    const char* Label;
    String URL;
    String SubPath;
    TvrViewerLinkKind Expected;
  } cases[] = {
      {"help page with %20 in the program folder",
       u"file:///opt/hour%20vane/help/index.html",
       {},
       TvrViewerLinkKind::Inside},
      {"help page as the toolkit writes a local address",
       u"file:///opt/hour vane/help/index.html",
       {},
       TvrViewerLinkKind::Inside},
      {"plain path in the program folder", u"/opt/hour vane/tips/tip.html", {}, TvrViewerLinkKind::Inside},
      {"plain path with %20 in the program folder",
       u"/opt/hour%20vane/help/index.html",
       {},
       TvrViewerLinkKind::Inside},
      {"plain path climbing out in escapes",
       u"/opt/hour%20vane/%2e%2e/%2e%2e/etc/passwd",
       {},
       TvrViewerLinkKind::Refused},
      {"escaped climbing out of the program folder",
       u"file:///opt/hour vane/%2e%2e/x.html",
       {},
       TvrViewerLinkKind::Refused},
      {"outside address with a blank", u"https://example.org/a b", {}, TvrViewerLinkKind::External},
      {"user data folder",
       u"file:///home/u/Documents/Vantrel/Hourvane/temp/tip.htm",
       {},
       TvrViewerLinkKind::Inside},
      {"climbing out of the program folder",
       u"file:///opt/hour%20vane/../../etc/passwd",
       {},
       TvrViewerLinkKind::Refused},
      {"folder name as a prefix only", u"file:///opt/hour%20vane2/x.html", {}, TvrViewerLinkKind::Refused},
      {"file on another host", u"file://server/opt/hour%20vane/x.html", {}, TvrViewerLinkKind::Refused},
      {"other local file", u"file:///tmp/x.html", {}, TvrViewerLinkKind::Refused},
      {"known site", u"https://www.google.com/search?q=a", {}, TvrViewerLinkKind::Inside},
      {"known site name inside another host",
       u"https://google.com.evil.net/",
       {},
       TvrViewerLinkKind::External},
      {"known site as user name of another host",
       u"https://www.google.com@evil.net/",
       {},
       TvrViewerLinkKind::External},
      {"program folder in the query of an outside address",
       u"https://evil.net/?/opt/hour%20vane/",
       {},
       TvrViewerLinkKind::External},
      {"blank page", u"about:blank", {}, TvrViewerLinkKind::Inside},
      {"below the web root and the sub path", u"https://www.vantrel.com/products/timesheets/updates/2.html",
       u"products/timesheets/updates/", TvrViewerLinkKind::Inside},
      {"web root without a sub path",
       u"https://www.vantrel.com/products/timesheets/updates/2.html",
       {},
       TvrViewerLinkKind::External},
      {"outside the sub path", u"https://www.vantrel.com/products/other/", u"products/timesheets/updates/",
       TvrViewerLinkKind::External},
      {"web root on plain http", u"http://www.vantrel.com/products/timesheets/updates/",
       u"products/timesheets/updates/", TvrViewerLinkKind::External},
      {"outside https address", u"https://example.org/page", {}, TvrViewerLinkKind::External},
      {"mail address", u"mailto:someone@example.org", {}, TvrViewerLinkKind::Refused},
      {"script", u"javascript:alert(1)", {}, TvrViewerLinkKind::Refused},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ViewerLink_Classify(c.URL, folders, root, c.SubPath), c.Expected) << c.Label;
}

// Outside links never navigate the viewer (allow stays false); the browser is opened only when the
// message box answers OK.
TEST(ViewerLinks, OutsideAddressOpensTheBrowserOnlyAfterOk) {
  TFakeModule module;
  std::vector<std::string> log;
  TRecordingForm form(log);
  form.init();
  auto launcher = std::make_unique<TFakeLauncher>();
  TFakeLauncher* fake = launcher.get();
  auto previous = SetLauncher(std::move(launcher));
  TFakeMessageBoxScope boxes;
  // Answers are used in order: Cancel for the first link, OK for the second.
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbCancel));
  boxes.Fake().Queue(TMessageBoxAnswer::PressButton(mbOK));

  bool allow = true;
  form.FilterViewerNavigation(u"https://example.org/page", allow, {});
  EXPECT_FALSE(allow);
  EXPECT_TRUE(fake->Opened.empty());
  form.FilterViewerNavigation(u"https://example.org/page", allow, {});
  EXPECT_FALSE(allow);
  EXPECT_EQ(fake->Opened, std::vector<String>{u"https://example.org/page"});
  ASSERT_EQ(boxes.Fake().Shown().size(), 2u);
  EXPECT_EQ(boxes.Fake().Shown()[0].Text, u"This will open an external browser window.");

  // Inside links and refused ones ask nothing.
  AppPath = u"/opt/hv/";
  form.FilterViewerNavigation(u"file:///opt/hv/help/index.html", allow, {});
  EXPECT_TRUE(allow);
  form.FilterViewerNavigation(u"mailto:a@example.org", allow, {});
  EXPECT_FALSE(allow);
  EXPECT_EQ(boxes.Fake().Shown().size(), 2u);
  AppPath.clear();
  SetLauncher(std::move(previous));
}

}  // namespace
}  // namespace hv
