/*
 * Keeps each action property in a public field that a test reads directly, and reports a private
 * QObject owned by the client as its target, so no widget is needed.
 */
#pragma once
// An action client that counts every write, so a test sees how often a state reached it.

#include "platform/ui/Action.h"

#include <QObject>

namespace hv::test {

class CountingActionClient : public TActionClient {
 public:
  QObject* Target() const override { return const_cast<QObject*>(&FTarget); }
  bool IsMenuItem() const override { return false; }
  bool GetEnabled() const override { return Enabled; }
  // The comma operator stores the value and counts the write in one statement. Every setter
  // counts, even for an unchanged value, so Writes shows exactly what the action sent.
  void SetEnabled(bool v) override { Enabled = v, ++Writes; }
  bool GetVisible() const override { return Visible; }
  void SetVisible(bool v) override { Visible = v, ++Writes; }
  bool GetChecked() const override { return Checked; }
  void SetChecked(bool v) override { Checked = v, ++Writes; }
  String GetCaption() const override { return Caption; }
  void SetCaption(const String& v) override { Caption = v, ++Writes; }
  String GetHint() const override { return Hint; }
  void SetHint(const String& v) override { Hint = v, ++Writes; }

  bool Enabled = true, Visible = true, Checked = false;
  String Caption, Hint;
  int Writes = 0;

 private:
  QObject FTarget;
};

}  // namespace hv::test
