#include "platform/ui/MenuItem.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Action.h"
#include "platform/ui/ImageList.h"
#include "tests/support/ModalLoop.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace hv {
namespace {

TMenuItem* AddItem(TMenuItem& parent, const String& caption, const String& name = {}) {
  TMenuItem* item = parent.AddNew();
  item->SetCaption(caption);
  item->SetName(name);
  return item;
}

TEST(MenuItem, TreeOwnsItsItemsAndMovingKeepsThemAlive) {
  TMenuItem a, b;
  TMenuItem* x = AddItem(a, u"x", u"mniX");
  AddItem(*x, u"deep", u"mniDeep");
  EXPECT_EQ(a.Find(u"mniDeep")->Caption(), u"deep");
  int changes = 0;
  QObject::connect(&a, &TMenuItem::Changed, [&] { ++changes; });
  x->Items(0)->SetChecked(true);  // a change deep down reaches the root
  EXPECT_EQ(changes, 1);
  b.Insert(0, a.Remove(x));
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(b.Items(0), x);
  EXPECT_EQ(x->Parent(), &b);
  delete x;  // an item deleted on its own leaves its parent's list
  EXPECT_EQ(b.Count(), 0);
}

TEST(MenuView, ShowsTheModelWithRadioGroupsAndFollowsItsChanges) {
  TMenuItem root;
  TImageList images;
  images.SetSize(2, 2);
  QImage red(2, 2, QImage::Format_ARGB32);
  red.fill(Qt::red);
  images.Add(red);
  root.SetSubMenuImages(&images);
  TMenuItem* en = AddItem(root, u"en-us", u"mniEn");
  TMenuItem* de = AddItem(root, u"de", u"mniDe");
  AddItem(root, u"-");
  TMenuItem* save = AddItem(root, u"&Save");
  int clicks = 0;
  for (TMenuItem* lang : {en, de}) {
    lang->SetRadioItem(true);
    lang->SetGroupIndex(3);
    // The handler moves the check itself, as the language menu does.
    lang->OnClick = [&](TMenuItem* sender) {
      ++clicks;
      for (TMenuItem* other : {en, de}) other->SetChecked(other == sender);
    };
  }
  en->SetChecked(true);
  en->SetImageIndex(0);
  save->SetHint(u"Saves it");
  save->SetShortCut((Qt::CTRL | Qt::Key_S).toCombined());
  save->SetEnabled(false);
  save->SetDefault(true);
  save->OnClick = [&](TMenuItem*) { ++clicks; };

  QMenu menu;
  TMenuView view(root, menu);
  const auto acts = menu.actions();
  ASSERT_EQ(acts.size(), 4);
  EXPECT_TRUE(acts[0]->isChecked());
  EXPECT_FALSE(acts[0]->icon().isNull());
  ASSERT_NE(acts[0]->actionGroup(), nullptr);
  EXPECT_EQ(acts[0]->actionGroup(), acts[1]->actionGroup());
  EXPECT_TRUE(acts[2]->isSeparator());
  EXPECT_EQ(acts[3]->text(), QStringLiteral("&Save"));
  EXPECT_EQ(acts[3]->statusTip(), QStringLiteral("Saves it"));
  EXPECT_EQ(acts[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_FALSE(acts[3]->isEnabled());
  EXPECT_TRUE(acts[3]->font().bold());

  acts[1]->trigger();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(de->Checked());
  EXPECT_FALSE(en->Checked());
  QCoreApplication::processEvents();  // the rebuild waits for the loop, never inside the click
  EXPECT_FALSE(view.RebuildPending());
  EXPECT_TRUE(menu.actions()[1]->isChecked());

  // A handler that leaves the model alone leaves the check mark where it was.
  de->OnClick = [&](TMenuItem*) { ++clicks; };
  menu.actions()[1]->trigger();
  EXPECT_TRUE(menu.actions()[1]->isChecked());

  root.Delete(0);
  view.Rebuild();
  EXPECT_EQ(menu.actions().size(), 3);
}

TEST(MenuView, AnItemWithAnActionFollowsAndRunsIt) {
  TMenuItem root;
  TAction act(u"ALI_File_Save");
  act.SetCaption(u"&Save");
  int runs = 0;
  act.OnExecute = [&](TAction&) { ++runs; };
  AddItem(root, u"ignored")->SetAction(&act);
  QMenu one, two;
  TMenuView v1(root, one), v2(root, two);
  ASSERT_EQ(one.actions().size(), 1);
  EXPECT_EQ(one.actions()[0]->text(), QStringLiteral("&Save"));
  act.SetEnabled(false);
  EXPECT_FALSE(two.actions()[0]->isEnabled());
  act.SetEnabled(true);
  two.actions()[0]->trigger();
  EXPECT_EQ(runs, 1);
  v1.Rebuild();  // the widgets of the old build stop being clients
  EXPECT_EQ(act.Clients().size(), 2u);
}

// A window whose menu bar holds File > Reopen, a list rebuilt while the program runs, and File >
// Save as, an action. Either command opens a modal dialog, and while the dialog waits the list is
// rebuilt, as saving a project rebuilds its recent list.
class MenuBarCommandTest : public ::testing::Test {
 protected:
  MenuBarCommandTest() {
    TMenuItem* file = AddItem(root, u"&File", u"mniFile");
    AddItem(*file, u"&New", u"mniNew");
    reopen = AddItem(*file, u"&Reopen", u"mniReopen");
    saveAs.SetCaption(u"Save &as");
    saveAs.OnExecute = [this](TAction&) { Command(u"save as"); };
    AddItem(*file, {}, u"mniSaveAs")->SetAction(&saveAs);
    FillReopen({u"a.hvp", u"b.hvp"});
    auto* edit = new QLineEdit;
    window.setCentralWidget(edit);
    new TMenuView(root, *window.menuBar());
    window.show();
  }
  ~MenuBarCommandTest() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  void FillReopen(const std::vector<String>& ANames) {
    reopen->Clear();
    for (size_t i = 0; i < ANames.size(); ++i) {
      TMenuItem* item = AddItem(*reopen, IntToStr(Integer(i + 1)) + u" " + ANames[i]);
      item->SetTag(Int64(i));
      item->OnClick = [this](TMenuItem* ASender) { Command(u"reopen " + IntToStr(ASender->Tag())); };
    }
  }
  void Command(const String& AWhat) {
    ran.push_back(AWhat);
    test::RunModalDialog(&window, [this] { FillReopen({u"c.hvp"}); });
    chosenInAliveAfterDialog = !chosenIn.isNull();
  }

  static QMenu* Popup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  QAction* Shown(QWidget& AMenu, const QString& AText) {
    for (QAction* a : AMenu.actions())
      if (a->text() == AText) return a;
    return nullptr;
  }
  void Key(Qt::Key AKey) {
    QMenu* menu = Popup();
    ASSERT_NE(menu, nullptr) << "no menu open for key " << AKey;
    QTest::keyClick(menu, AKey);
  }
  // A click on the item of the open menu, or of the menu bar when none is open.
  void Click(const QString& AText) {
    QMenu* popup = Popup();
    QWidget* menu = popup ? static_cast<QWidget*>(popup) : window.menuBar();
    QAction* action = Shown(*menu, AText);
    ASSERT_NE(action, nullptr) << AText.toStdString();
    const QPoint at =
        (popup ? popup->actionGeometry(action) : window.menuBar()->actionGeometry(action)).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
  }
  // The menu that takes the key or click choosing the command.
  void Choose(const std::function<void()>& AChoose) {
    chosenIn = Popup();
    ASSERT_NE(chosenIn, nullptr);
    AChoose();
  }

  TMenuItem root;
  TMenuItem* reopen = nullptr;
  TAction saveAs{u"ALI_File_SaveProjectAs"};
  QMainWindow window;
  std::vector<String> ran;
  QPointer<QMenu> chosenIn;
  bool chosenInAliveAfterDialog = false;
};

// The menu that took the Return key or the click is still handling it when the command returns:
// it lives until then, while the rebuilt menus are shown at once and the replaced ones go once the
// key or click has been handled.
TEST_F(MenuBarCommandTest, AMenuLivesUntilTheCommandChosenInItReturnsThoughItsDialogRebuiltTheMenus) {
  const struct {
    const char* how;
    std::function<void()> choose;
    String ran;
  } cases[] = {
      {"keys in a sub-menu",
       [this] {
         QTest::keyClick(window.centralWidget(), Qt::Key_F, Qt::AltModifier);
         Key(Qt::Key_Down);
         Key(Qt::Key_Right);
         ASSERT_NE(Popup(), nullptr);
         ASSERT_NE(Popup()->activeAction(), nullptr);
         EXPECT_EQ(Popup()->activeAction()->text(), QStringLiteral("1 a.hvp"));
         Choose([this] { Key(Qt::Key_Return); });
       },
       u"reopen 0"},
      {"keys on an action",
       [this] {
         QTest::keyClick(window.centralWidget(), Qt::Key_F, Qt::AltModifier);
         Key(Qt::Key_Down);
         Key(Qt::Key_Down);
         Choose([this] { Key(Qt::Key_Return); });
       },
       u"save as"},
      {"mouse in a sub-menu",
       [this] {
         Click(QStringLiteral("&File"));
         Click(QStringLiteral("&Reopen"));
         ASSERT_NE(Popup(), nullptr);
         ASSERT_NE(Shown(*Popup(), QStringLiteral("2 b.hvp")), nullptr);
         Choose([this] { Click(QStringLiteral("2 b.hvp")); });
       },
       u"reopen 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FillReopen({u"a.hvp", u"b.hvp"});
    QCoreApplication::processEvents();
    // The keys go to the window as after a click into it (the dialog took them away).
    QApplication::setActiveWindow(&window);
    window.centralWidget()->setFocus();
    ran.clear();
    chosenInAliveAfterDialog = false;

    c.choose();
    EXPECT_EQ(ran, std::vector<String>{c.ran});
    EXPECT_TRUE(chosenInAliveAfterDialog);
    EXPECT_EQ(Popup(), nullptr);
    QAction* file = Shown(*window.menuBar(), QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    QAction* list = Shown(*file->menu(), QStringLiteral("&Reopen"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->menu(), nullptr);
    ASSERT_EQ(list->menu()->actions().size(), 1);
    EXPECT_EQ(list->menu()->actions()[0]->text(), QStringLiteral("1 c.hvp"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chosenIn.isNull()) << "the replaced menu is freed";
  }
}

}  // namespace
}  // namespace hv
