#include "gui/windows/C_FORMvrCheckHelp.h"

#include "StandardWindowsFixture.h"
#include "support/ServiceSwap.h"
#include "support/SpinUntil.h"

#include "gui/controls/CvrComboBox.h"
#include "gui/windows/UvrDocViewerBrowser.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/QtText.h"
#include "platform/ui/SleepPump.h"

#include <QDirIterator>
#include <QFile>
#include <QAbstractItemView>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include <set>
#include <string>

namespace hv {
namespace {

using test::ScratchDir;

const QString kShippedHelp = QStringLiteral(HV_RESOURCES_DIR "/help");

TEST(HelpRules, StartPageAndWhenTheHelpIsAlreadyShown) {
  EXPECT_EQ(CheckHelp_StartPage(u"/opt/hv/"), u"/opt/hv/help/index.html");
  EXPECT_TRUE(CheckHelp_IsShowingHelp(u"/opt/hv/help/clock.html", u"/opt/hv/help/"));
  EXPECT_FALSE(CheckHelp_IsShowingHelp(u"about:blank", u"/opt/hv/help/"));
  EXPECT_FALSE(CheckHelp_IsShowingHelp(u"/opt/hv/helpers.html", u"/opt/hv/help/"));
}

// Every page the program ships: plain HTML without scripts, and every link and picture of one
// page leads to a file that ships too. Addresses of the web are not help pages and are refused.
TEST(ShippedHelp, EveryLinkBetweenThePagesResolvesToAShippedFile) {
  const QRegularExpression reference(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                     QRegularExpression::CaseInsensitiveOption);
  std::set<QString> pages, reached;
  QDirIterator it(kShippedHelp, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) pages.insert(QFileInfo(it.next()).canonicalFilePath());
  ASSERT_GE(pages.size(), 11u) << "the index and a page per topic";
  const QString index = QFileInfo(kShippedHelp + QStringLiteral("/index.html")).canonicalFilePath();
  ASSERT_TRUE(pages.count(index));
  for (const QString& page : pages) {
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("<script"), Qt::CaseInsensitive)) << page.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("javascript:"), Qt::CaseInsensitive)) << page.toStdString();
    auto matches = reference.globalMatch(text);
    while (matches.hasNext()) {
      const QString target = matches.next().captured(1).section(QLatin1Char('#'), 0, 0);
      EXPECT_FALSE(target.contains(QLatin1Char(':')) || target.startsWith(QLatin1Char('/')))
          << page.toStdString() << ": " << target.toStdString() << " leaves the shipped pages";
      if (target.isEmpty()) continue;
      const QFileInfo linked(QFileInfo(page).absolutePath() + QLatin1Char('/') + target);
      EXPECT_TRUE(linked.isFile()) << page.toStdString() << ": " << target.toStdString();
      const QString canonical = linked.canonicalFilePath();
      EXPECT_TRUE(canonical.startsWith(QFileInfo(kShippedHelp).canonicalFilePath() + QLatin1Char('/')))
          << target.toStdString();
      reached.insert(canonical);
    }
  }
  for (const QString& page : pages)
    if (page != index) {
      EXPECT_TRUE(reached.count(page)) << page.toStdString() << " is linked from no page";
    }
}

class HelpWindow : public test::StandardWindowsTest {
 protected:
  TvrFormCheckHelp* Form() { return dynamic_cast<TvrFormCheckHelp*>(Module->Help()); }
  TvrdvViewerIE* Viewer() { return BrowserViewer<TvrFormCheckHelp>(Module->Help()); }
  void Settle() {
    SettleViewer([this] { return Viewer(); });
  }
  TvrFormCheckHelp* Open() {
    Module->CreateFormCheckHelp_AfterAppRun();
    Settle();
    return Form();
  }
  // The shipped help pages copied into the program folder.
  void ShipHelp() {
    QDirIterator it(kShippedHelp, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString from = it.next();
      const QString to = ToQ(AppPath) + QStringLiteral("help/") + QDir(kShippedHelp).relativeFilePath(from);
      QDir().mkpath(QFileInfo(to).absolutePath());
      ASSERT_TRUE(QFile::copy(from, to));
    }
  }
  String Shown() {
    auto* browser = qobject_cast<QTextBrowser*>(Form()->Host().ActiveViewerControl());
    return browser ? FromQ(browser->toPlainText()) : String();
  }

  TFakeSleepPump* Pump = new TFakeSleepPump;
  test::ServiceSwap<ISleepPump, SetSleepPump> PumpSwap{std::unique_ptr<ISleepPump>(Pump)};
};

TEST_F(HelpWindow, ShowsTheHelpIndexAndStaysOnAHelpPageWhenActivatedAgain) {
  ShipHelp();
  Pump->OnSleep = [this](Integer) { Settle(); };
  TvrFormCheckHelp* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Help viewer"));
  const String index = AppPath + u"help/index.html";
  EXPECT_EQ(Viewer()->Path(), index);
  EXPECT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->Text(), index);
  EXPECT_NE(Shown().find(u"Hourvane Timesheets help"), String::npos);
  EXPECT_FALSE(form->btnSave()->isVisible());
  EXPECT_FALSE(form->WaitingOnBrowser());
  form->resize(820, 600);
  QApplication::processEvents();
  test::StandardWindowsTest::Screenshot(*form, "help-viewer.png");

  form->Host().ViewDocument(TvrPathDataAccessType::pdaDisk, AppPath + u"help/clock.html");
  Settle();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(form, &activate);
  Settle();
  EXPECT_EQ(Viewer()->Path(), AppPath + u"help/clock.html") << "the page the user went to stays";
  EXPECT_TRUE(form->btnPrior()->isEnabled());
  form->btnPrior()->trigger();
  Settle();
  EXPECT_EQ(Viewer()->Path(), index);
}

// An address typed into the address box that the window does not show (one outside, whose
// question is cancelled, or a file outside the program's folders), with Return or the Go arrow,
// leaves the page shown as it was, with its history, also when the window is activated again; the
// address box shows that page again. A file outside is told: the viewer shows only the program's
// pages.
TEST_F(HelpWindow, AnAddressTypedThatIsNotShownHereLeavesThePageAsItWas) {
  ShipHelp();
  Pump->OnSleep = [this](Integer) { Settle(); };
  TvrFormCheckHelp* form = Open();
  ASSERT_NE(form, nullptr);
  const String clock = AppPath + u"help/clock.html";
  form->Host().ViewDocument(TvrPathDataAccessType::pdaDisk, clock);
  Settle();
  QLineEdit* address = form->cbWebsiteSavedOutput_Nav_Addr()->lineEdit();
  const struct {
    const char16_t* Typed;
    bool GoArrow;
    String Told;
    TMsgDlgType Kind;
  } cases[] = {
      {u"https://example.com/page", false, u"This will open an external browser window.", mtConfirmation},
      {u"/no/such/page.html", false,
       u"The help viewer shows only the program's own pages.\r\n\r\n/no/such/page.html", mtInformation},
      {u"file:///etc/hosts", true,
       u"The help viewer shows only the program's own pages.\r\n\r\nfile:///etc/hosts", mtInformation},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToQ(String(c.Typed)).toStdString());
    const size_t told = Boxes.Fake().Shown().size();
    address->setFocus();
    address->selectAll();
    QTest::keyClicks(address, ToQ(String(c.Typed)));
    if (c.GoArrow)
      form->btnNav()->trigger();
    else
      QTest::keyClick(address, Qt::Key_Return);
    Settle();
    ASSERT_EQ(Boxes.Fake().Shown().size(), told + 1);
    EXPECT_EQ(Boxes.Fake().Shown().back().Text, c.Told);
    EXPECT_EQ(Boxes.Fake().Shown().back().Kind, c.Kind);
    EXPECT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->Text(), clock);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form, &activate);
    Settle();
    EXPECT_EQ(Viewer()->Path(), clock);
    EXPECT_NE(Shown().find(u"The clock"), String::npos);
    EXPECT_TRUE(form->btnPrior()->isEnabled());
    EXPECT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->Text(), clock);
  }
}

TEST_F(HelpWindow, AMissingHelpPageLeavesTheWindowUsable) {
  TvrFormCheckHelp* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->WaitingOnBrowser());
  ASSERT_NE(Viewer(), nullptr);
  EXPECT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->Text(), AppPath + u"help/index.html");
  test::Click(form->btnClose());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Module->Help(), nullptr);
}

// A help page that is not there (a link to a page never shipped, or removed since) is told as a
// missing file: no server is involved.
TEST_F(HelpWindow, AMissingPageInTheHelpFolderIsToldAsAMissingFile) {
  ShipHelp();
  Pump->OnSleep = [this](Integer) { Settle(); };
  TvrFormCheckHelp* form = Open();
  ASSERT_NE(form, nullptr);
  const String missing = AppPath + u"help/no-such-topic.html";
  form->Host().ViewDocument(TvrPathDataAccessType::pdaDisk, missing);
  Settle();
  const String shown = Shown();
  EXPECT_NE(shown.find(u"The page could not be loaded.\n" + missing +
                       u"\nThis file does not exist on this computer."),
            String::npos)
      << Utf16ToUtf8(shown);
  EXPECT_EQ(shown.find(u"server"), String::npos) << Utf16ToUtf8(shown);
}

// A browser set in the options that does not start, as the system starts programs: the message
// names the browser, and the help page it was to show is there.
TEST_F(HelpWindow, ABrowserThatDoesNotStartIsToldByItsName) {
  ShipHelp();
  const String missing = Dir / u"bin/missing-browser";
  const String notAProgram = Dir / u"bin/browser.txt";
  ScratchDir::Write(notAProgram, "not a program\n");
  Module->Options.FireFox_Path = missing;
  Module->Options.Opera_Path = notAProgram;
  TvrFormCheckHelp* form = Open();
  ASSERT_NE(form, nullptr);
  const String index = AppPath + u"help/index.html";
  ASSERT_EQ(form->cbWebsiteSavedOutput_Nav_Addr()->Text(), index);
  ASSERT_TRUE(FileExists(index));
  form->BrowserButton(TvrBrowserKind::FireFox)->trigger();
  form->BrowserButton(TvrBrowserKind::Opera)->trigger();
  const std::vector<String> expected = {u"Could not start the browser \"" + missing + u"\" to show \"" +
                                            index + u"\":\r\nThe program to open it with was not found.",
                                        u"Could not start the browser \"" + notAProgram + u"\" to show \"" +
                                            index + u"\":\r\nThe program could not be started."};
  ASSERT_EQ(Boxes.Fake().Shown().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Boxes.Fake().Shown()[i].Text, expected[i]);
    EXPECT_EQ(Boxes.Fake().Shown()[i].Kind, mtError);
  }
}

// Escape closes the window as its Close button does, wherever the keys are in it and every time:
// with the list of addresses open the first Escape closes only the list, and an Escape that comes
// while the window still waits for its page (keys pressed during the wait's pause arrive then)
// closes it as soon as the wait has ended.
TEST_F(HelpWindow, EscapeClosesTheWindowWhereverTheKeysAreAnOpenListFirst) {
  ShipHelp();
  enum class TKeysIn { Page, TypedAddress, CloseButton, OpenList };
  const struct {
    const char* Name;
    TKeysIn KeysIn;
    bool DuringWait;
  } cases[] = {
      {"keys in the page", TKeysIn::Page, false},
      {"keys in the address bar after typing", TKeysIn::TypedAddress, false},
      {"keys on the Close button", TKeysIn::CloseButton, false},
      {"list of addresses open", TKeysIn::OpenList, false},
      {"keys in the address bar while the page is awaited", TKeysIn::TypedAddress, true},
      {"keys in the page while the page is awaited", TKeysIn::Page, true},
  };
  // Puts the keys where the case says and answers the control Escape goes to.
  const auto placeKeys = [](TvrFormCheckHelp& AForm, TKeysIn AKeysIn) -> QWidget* {
    QApplication::setActiveWindow(&AForm);
    TvrComboBox& addresses = *AForm.cbWebsiteSavedOutput_Nav_Addr();
    QWidget* keys = AKeysIn == TKeysIn::Page          ? AForm.Host().ActiveViewerControl()
                    : AKeysIn == TKeysIn::CloseButton ? static_cast<QWidget*>(AForm.btnClose())
                                                      : &addresses;
    keys->setFocus();
    if (AKeysIn == TKeysIn::TypedAddress) {
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("h"));
      EXPECT_TRUE(addresses.currentText().endsWith(QStringLiteral("index.htmlh")));
    }
    if (AKeysIn == TKeysIn::OpenList) {
      addresses.showPopup();
      EXPECT_TRUE(addresses.view()->isVisible());
      QTest::keyClick(addresses.view(), Qt::Key_Escape);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_FALSE(addresses.view()->isVisible());
      EXPECT_TRUE(AForm.isVisible()) << "only the list closed";
    }
    return QApplication::focusWidget();
  };
  for (int round = 1; round <= 3; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + ", round " + std::to_string(round));
      bool pressed = false;
      Pump->OnSleep = [&](Integer) {
        Settle();
        TvrFormCheckHelp* waiting = Form();
        if (!c.DuringWait || pressed || !waiting || !waiting->WaitingOnBrowser()) return;
        pressed = true;
        QTest::keyClick(placeKeys(*waiting, c.KeysIn), Qt::Key_Escape);
        EXPECT_EQ(Module->Help(), waiting) << "a window waiting for its page stays meanwhile";
      };
      TvrFormCheckHelp* form = Open();
      ASSERT_NE(form, nullptr);
      if (c.DuringWait) {
        ASSERT_TRUE(pressed);
      } else {
        QWidget* keys = placeKeys(*form, c.KeysIn);
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, Qt::Key_Escape);
      }
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_EQ(Module->Help(), nullptr) << "closed";
    }
  }
}

}  // namespace
}  // namespace hv
