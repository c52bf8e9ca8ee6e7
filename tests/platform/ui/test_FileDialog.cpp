#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(FileDialog, QtNameFiltersComeFromThePatternField) {
  const struct {
    const char* Label;
    StringView Filter;
    QStringList Expected;
  } cases[] = {
      {"brackets with blanks replaced by the patterns",
       u"Comma separated values file (*.csv; *.txt)|*.csv;*.txt|Hourvane Timesheets (*.gtx)|*.gtx",
       {QStringLiteral("Comma separated values file (*.csv *.txt)"),
        QStringLiteral("Hourvane Timesheets (*.gtx)")}},
      {"description without brackets", u"Text|*.txt", {QStringLiteral("Text (*.txt)")}},
      {"entry without patterns dropped", u"Text (*.txt)|*.txt|broken", {QStringLiteral("Text (*.txt)")}},
      {"empty", u"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FileDialogFilterToQt(String(c.Filter)), c.Expected) << c.Label;
}

TEST(FileDialog, KeepsItsSettingsAndTheChosenFile) {
  TFakeFileDialogScope scope;
  TFileDialog dialog(TFileDialogKind::fdkSave);
  dialog.Request().InitialDir = u"/data/";
  dialog.Request().FileName = u"old.txt";
  scope.Fake().QueueCancel();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"old.txt");
  scope.Fake().QueueChoose(u"/data/new.txt");
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"/data/new.txt");
  ASSERT_EQ(scope.Fake().Shown().size(), 2u);
  EXPECT_EQ(scope.Fake().Shown()[1].InitialDir, u"/data/");
  EXPECT_EQ(scope.Fake().Shown()[1].Kind, TFileDialogKind::fdkSave);
}

}  // namespace
}  // namespace hv
