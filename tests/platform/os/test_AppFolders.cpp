/*
 * Checks the process-wide folder service: the real one reports this test program's path and which
 * folders can be written, and a fake installed through SetAppFolders takes its place until it is
 * reset with nullptr.
 */
#include "platform/os/AppFolders.h"

#include "platform/os/Files.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using test::ScratchDir;

TEST(AppFolders, SystemServiceFindsThisProgramAndTestsFolders) {
  const String exe = AppFolders().ExeFileName();
  ASSERT_TRUE(FileExists(exe));
  EXPECT_EQ(exe.substr(exe.rfind(u'/') + 1), u"test_platform");
  // ProgramFolder keeps the trailing slash, because it is the executable path cut just after its
  // last '/'.
  EXPECT_EQ(ProgramFolder(), exe.substr(0, exe.rfind(u'/') + 1));

  ScratchDir d;
  EXPECT_TRUE(AppFolders().IsFolderWritable(d.Slashed()));
  EXPECT_FALSE(AppFolders().IsFolderWritable(d / u"missing"));
}

TEST(AppFolders, FakeServiceReplacesTheSystemOne) {
  ScratchDir d;
  ForceFolders(d / u"ro/sub");
  ForceFolders(d / u"rosy");
  auto fake = std::make_unique<TFakeAppFolders>();
  fake->ExeName = d / u"prog/hv";
  fake->ReadOnlyFolders = {d / u"ro"};
  auto system = SetAppFolders(std::move(fake));

  EXPECT_EQ(ProgramFolder(), d / u"prog/");
  EXPECT_FALSE(AppFolders().IsFolderWritable(d / u"ro/"));
  // A read-only folder also covers its subfolders, whether or not the path ends in a slash.
  EXPECT_FALSE(AppFolders().IsFolderWritable(d / u"ro/sub"));
  EXPECT_TRUE(AppFolders().IsFolderWritable(d / u"rosy"));  // a name that merely begins alike

  SetAppFolders(nullptr);
  EXPECT_NE(ProgramFolder(), d / u"prog/");
}

}  // namespace
}  // namespace hv
