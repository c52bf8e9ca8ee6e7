#include "platform/ui/MenuItem.h"

#include "platform/ui/Action.h"
#include "platform/ui/ImageList.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hv
