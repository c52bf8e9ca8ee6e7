/*
 * Checks the process launcher against real programs and against a fake. Run starts a program from
 * an argument list in a given folder. OpenWithDefault passes a target to the desktop opener found
 * on PATH. Failures come back as a TLaunchResult naming a TLaunchFailure. SetLauncher swaps the
 * object Launcher() returns and hands back the one it replaced, so a test can install a
 * TFakeLauncher and restore the previous launcher afterwards. FindProgramOnPath is tested alone,
 * with an explicit PATH string.
 */
#include "platform/os/Launcher.h"

#include "tests/support/EnvSwap.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hv {
namespace {

using test::ScratchDir;

// The system launcher, driven with harmless programs.
TEST(Launcher, RunsWithAnArgumentListInTheGivenFolder) {
  ScratchDir d;
  // Each argument arrives whole: nothing is split or interpreted by a shell.
  const String odd = u"a b; touch injected $(id) `x` \u00E9";
  // touch runs in the scratch folder, so its relative names land there. Through a shell, the odd
  // name would have created a file called injected.
  ASSERT_TRUE(Launcher().Run({u"touch", {odd, u"plain"}, FromPath(d.Path()), true}));
  EXPECT_TRUE(std::filesystem::exists(ToPath(d / odd)));
  EXPECT_TRUE(std::filesystem::exists(d.Path() / "plain"));
  EXPECT_FALSE(std::filesystem::exists(d.Path() / "injected"));

  // The non-zero exit status of /bin/false is not a failure.
  EXPECT_TRUE(Launcher().Run({u"/bin/false", {}, {}, true}));  // started and ended
  // A target like --help is refused rather than handed to the opener.
  EXPECT_EQ(Launcher().OpenWithDefault(u"--help"), LaunchFailed(TLaunchFailure::Refused));
}

// A program that is not there is told apart from the file a start was for and from a program
// that is there but does not start.
TEST(Launcher, AProgramThatIsNotThereIsToldApartFromOneThatDoesNotStart) {
  ScratchDir d;
  ScratchDir::Write(d / u"plain.txt", "not a program\n");
  // The script is executable but names an interpreter that is not there. The file exists, so this
  // is StartFailed, not ProgramNotFound.
  ScratchDir::Write(d / u"orphan", "#!/hv/no/such/interpreter\n");
  std::filesystem::permissions(d.Path() / "orphan", std::filesystem::perms::owner_all);
  const struct {
    const char* what;
    String program;
    TLaunchFailure why;
  } cases[] = {
      {"a name on no folder of PATH", u"hv-no-such-program-here", TLaunchFailure::ProgramNotFound},
      {"a path to nothing", d / u"missing/browser", TLaunchFailure::ProgramNotFound},
      {"no program at all", u"", TLaunchFailure::ProgramNotFound},
      {"a file that may not be run", d / u"plain.txt", TLaunchFailure::StartFailed},
      {"a script whose interpreter is missing", d / u"orphan", TLaunchFailure::StartFailed},
  };
  for (const auto& c : cases) {
    // Every case is asked to open the same link, and only the kind of failure is compared.
    EXPECT_EQ(Launcher().Run({c.program, {u"https://example.org/"}, {}, true}), LaunchFailed(c.why))
        << c.what;
  }
}

// The desktop's opener is looked up on PATH: none there, or one that answers with each of its
// documented exit codes, and the open says why it failed.
TEST(Launcher, AnOpenThatFailsSaysWhyFromTheOpenersExitCode) {
  ScratchDir d;
  std::filesystem::create_directory(d.Path() / "bin");
  // PATH now holds only an empty bin folder, so no opener is found until a script is written
  // there.
  test::EnvSwap path{"PATH", (d.Path() / "bin").string()};
  EXPECT_EQ(Launcher().OpenWithDefault(u"https://example.org/"), LaunchFailed(TLaunchFailure::NoOpener));
  // Exit 0 means success. 1 and 4 mean the opener failed, 2 a missing file, and 3 no opener. Each
  // pass rewrites the same script to stand in for the opener.
  const struct {
    int exitCode;
    TLaunchResult result;
  } cases[] = {{0, {}},
               {1, LaunchFailed(TLaunchFailure::OpenerFailed)},
               {2, LaunchFailed(TLaunchFailure::FileNotFound)},
               {3, LaunchFailed(TLaunchFailure::NoOpener)},
               {4, LaunchFailed(TLaunchFailure::OpenerFailed)}};
  for (const auto& c : cases) {
    ScratchDir::Write(d / u"bin/xdg-open", "#!/bin/sh\nexit " + std::to_string(c.exitCode) + "\n");
    std::filesystem::permissions(d.Path() / "bin/xdg-open", std::filesystem::perms::owner_all);
    EXPECT_EQ(Launcher().OpenWithDefault(u"https://example.org/"), c.result) << "exit code " << c.exitCode;
  }
}

TEST(Launcher, FakeRecordsCallsAndCanBeRemoved) {
  // The raw pointer stays usable only while SetLauncher's unique_ptr owns the fake. The second
  // SetLauncher returns that owner, which is dropped, so the last check compares only addresses.
  auto* fake = new TFakeLauncher;
  auto previous = SetLauncher(std::unique_ptr<ILauncher>(fake));
  // With OpenResult false, OpenWithDefault fails with OpenFailure, while Run still succeeds and
  // both calls are recorded.
  fake->OpenResult = false;
  fake->OpenFailure = TLaunchFailure::OpenerFailed;
  EXPECT_EQ(Launcher().OpenWithDefault(u"https://example.org/"), LaunchFailed(TLaunchFailure::OpenerFailed));
  EXPECT_TRUE(Launcher().Run({u"prog", {u"x"}, {}, false}));
  EXPECT_EQ(fake->Opened, std::vector<String>{u"https://example.org/"});
  ASSERT_EQ(fake->Runs.size(), 1u);
  EXPECT_EQ(fake->Runs[0].Args, std::vector<String>{u"x"});
  SetLauncher(std::move(previous));
  EXPECT_NE(&Launcher(), fake);
}

TEST(Launcher, FindsProgramsOnPathInNameOrder) {
  ScratchDir d;
  ScratchDir::Write(d / u"one/editor-b", "");
  ScratchDir::Write(d / u"two/editor-a", "");
  ScratchDir::Write(d / u"two/editor-b", "");
  ScratchDir::Write(d / u"two/not-executable", "");
  std::filesystem::create_directory(d.Path() / "two/a-folder");
  // not-executable keeps the mode it was written with, and a-folder is executable but is a
  // directory. Neither counts as a program.
  for (const char* f : {"one/editor-b", "two/editor-a", "two/editor-b", "two/a-folder"})
    std::filesystem::permissions(d.Path() / f, std::filesystem::perms::owner_all);
  // Each name in the list is tried against every folder before the next name. So with editor-a
  // first, it is found in two even though one comes earlier. With editor-b first, one's copy wins
  // over two's.
  const String path = u"::" + d.Slashed() + u"one:" + d.Slashed() + u"two/";
  EXPECT_EQ(FindProgramOnPath({u"editor-a", u"editor-b"}, path), d / u"two/editor-a");
  EXPECT_EQ(FindProgramOnPath({u"editor-b", u"editor-a"}, path), d / u"one/editor-b");
  EXPECT_EQ(FindProgramOnPath({u"not-executable", u"a-folder", u"missing"}, path), u"");
  EXPECT_EQ(FindProgramOnPath({u"editor-a"}, u""), u"");
}

}  // namespace
}  // namespace hv
