/*
 * Tests actions and their clients. A client receives a write only when a state changes, and
 * suspending the action list holds writes back until the last resume sends one write per property
 * that ended changed. Cleared clients can be handed back, Qt buttons and menu items mirror and
 * trigger an action, and the action list looks actions up by name and index.
 */
#include "platform/ui/Action.h"

#include "platform/ui/QtText.h"
#include "tests/platform/ui/CountingActionClient.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

namespace hv {
namespace {

using CountingClient = test::CountingActionClient;

TEST(Action, ClientsFollowOnlyChangesAndSuspendingPushesTheFinalStateOnce) {
  TActionList list;
  TAction* a = list.Add(u"ALI_File_Save");
  auto client = std::make_shared<CountingClient>();
  a->AddClient(client);
  EXPECT_EQ(client->Writes, 0);  // already shows the action's state

  a->SetEnabled(true);  // unchanged: nothing reaches the client
  EXPECT_EQ(client->Writes, 0);
  a->SetEnabled(false);
  EXPECT_FALSE(client->Enabled);
  EXPECT_EQ(client->Writes, 1);

  // Suspending nests, so two resumes are needed. Meanwhile five toggles of enabled and checked and
  // one visibility change reach no client.
  list.SuspendClients();
  list.SuspendClients();
  for (int i = 0; i < 5; ++i) {
    a->SetEnabled(i % 2 == 0);
    a->SetChecked(i % 2 == 1);
  }
  a->SetVisible(false);
  list.ResumeClients();
  EXPECT_EQ(client->Writes, 1);  // still suspended once
  list.ResumeClients();
  EXPECT_TRUE(client->Enabled);
  EXPECT_FALSE(client->Checked);
  EXPECT_FALSE(client->Visible);
  EXPECT_EQ(client->Writes, 3);  // enabled and visible changed; checked ended where it started
  list.ResumeClients();          // unbalanced: ignored
  EXPECT_FALSE(a->ClientsSuspended());
}

TEST(Action, ClearedClientsKeepTheirStateUntilGivenBack) {
  TAction a(u"ALI_Edit_Copy");
  auto client = std::make_shared<CountingClient>();
  a.AddClient(client);
  // The copied client list outlives ClearClients. Handing it back with SetClients pushes just the
  // two properties that changed, enabled and caption.
  TActionClientList kept = a.Clients();
  a.ClearClients();
  a.SetEnabled(false);
  a.SetCaption(u"&Copy");
  EXPECT_TRUE(client->Enabled);
  EXPECT_EQ(client->Writes, 0);
  a.SetClients(kept);
  EXPECT_FALSE(client->Enabled);
  EXPECT_EQ(client->Caption, u"&Copy");
  EXPECT_EQ(client->Writes, 2);
}

TEST(Action, WidgetsAndMenuItemsShowTheStateAndExecuteTheAction) {
  TAction a(u"ALI_View_Tray");
  int runs = 0;
  a.OnExecute = [&](TAction&) { ++runs; };
  a.SetCaption(u"&Tray");
  a.SetHint(u"Show the tray icon");
  a.SetChecked(true);
  a.SetShortCut(TextToShortCut(u"Ctrl+T"));

  QPushButton button;
  button.setCheckable(true);
  QAction item(nullptr);
  a.LinkWidget(&button);
  a.LinkMenuItem(&item);
  EXPECT_EQ(FromQ(button.text()), u"&Tray");
  EXPECT_TRUE(button.isChecked());
  EXPECT_EQ(FromQ(item.text()), u"&Tray");
  EXPECT_EQ(FromQ(item.statusTip()), u"Show the tray icon");
  EXPECT_TRUE(item.isChecked());
  EXPECT_EQ(ShortCutToText(item.shortcut()[0].toCombined()), u"Ctrl+T");

  a.SetEnabled(false);
  a.SetVisible(false);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_TRUE(button.isHidden());
  EXPECT_FALSE(item.isEnabled());
  EXPECT_FALSE(item.isVisible());
  item.trigger();  // a disabled action does not run
  EXPECT_EQ(runs, 0);

  a.SetEnabled(true);
  item.trigger();
  // The action is still invisible, so the button is shown by hand for the click to run it.
  button.setVisible(true);
  button.click();
  EXPECT_EQ(runs, 2);

  a.RemoveClient(&item);
  // Two clients were linked; removing the menu item leaves only the button.
  EXPECT_EQ(a.Clients().size(), 1u);
  {
    QAction gone(nullptr);
    a.LinkMenuItem(&gone);
  }
  a.SetCaption(u"T&ray");  // the destroyed item is dropped on the way
  EXPECT_EQ(a.Clients().size(), 1u);
}

TEST(ActionList, FindsActionsByNameAndIndex) {
  TActionList list;
  TAction* a = list.Add(u"A");
  TAction* b = list.Add(u"B");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Actions(1), b);
  // Indices outside 0..Count-1 give nullptr rather than throwing.
  EXPECT_EQ(list.Actions(2), nullptr);
  EXPECT_EQ(list.Actions(-1), nullptr);
  EXPECT_EQ(list.Find(u"A"), a);
  EXPECT_EQ(list.Find(u"C"), nullptr);
}

}  // namespace
}  // namespace hv
