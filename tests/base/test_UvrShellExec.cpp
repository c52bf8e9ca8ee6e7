/*
 * Checks how external addresses, documents and programs are handed to the launcher service. The
 * fixture installs a TFakeLauncher that records open and run requests and returns its configured
 * OpenResult and RunResult. It also sets PATH to a scratch bin folder that holds only an
 * executable named mousepad, which serves as the text editor. Tests call OpenExternalURL,
 * OpenExternalDocument and ExecuteExternal, then read back the recorded Opened and Runs lists and
 * the TLaunchResult each call returns.
 */
#include "base/UvrShellExec.h"

#include "platform/os/Launcher.h"
#include "tests/support/EnvSwap.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// Installs a recording launcher and a PATH that holds only a text editor.
class ShellExec : public ::testing::Test {
 protected:
  void SetUp() override { MakeExecutable(u"bin/mousepad", "#!/bin/sh\n"); }
  void MakeExecutable(const String& rel, std::string_view content) {
    ScratchDir::Write(FDir / rel, content);
    // owner_all gives the owner execute permission as well as read and write.
    fs::permissions(ToPath(FDir / rel), fs::perms::owner_all);
  }
  String Editor() const { return FDir / u"bin/mousepad"; }

  // Members are built in declaration order: FDir must exist before FPathSwap reads its path, and
  // FFake must exist before FLauncherSwap takes ownership of it.
  ScratchDir FDir;
  // The raw pointer is kept so tests can read and set the fake after the swap holds it as a
  // unique_ptr.
  TFakeLauncher* FFake = new TFakeLauncher;
  test::ServiceSwap<ILauncher, SetLauncher> FLauncherSwap{std::unique_ptr<ILauncher>(FFake)};
  test::EnvSwap FPathSwap{"PATH", (FDir.Path() / "bin").string()};
};

TEST_F(ShellExec, UrlsOnlyWithTheFourSafeSchemes) {
  // Schemes match regardless of case, as "HTTP" shows, and a blank in the address is passed on
  // unchanged.
  for (const char16_t* ok : {u"https://example.org/a?b=c d", u"HTTP://x", u"mailto:a@b.c", u"ftp://h/f"}) {
    EXPECT_TRUE(OpenExternalURL(ok));
    EXPECT_TRUE(OpenExternalDocument(ok));
  }
  for (const char16_t* bad :
       {u"javascript:alert(1)", u"file:///etc/passwd", u"smb://h/s", u"-v", u"", u"/tmp/x"})
    EXPECT_FALSE(OpenExternalURL(bad)) << Utf16ToUtf8(bad);
  for (const char16_t* bad : {u"javascript:alert(1)", u"data:text/html,x", u"file://otherhost/x"})
    EXPECT_FALSE(OpenExternalDocument(bad)) << Utf16ToUtf8(bad);
  // Only the four accepted addresses, each opened by both functions, reach the launcher; refused
  // ones are never passed on.
  EXPECT_EQ(FFake->Opened.size(), 8u);
  EXPECT_EQ(FFake->Opened[0], u"https://example.org/a?b=c d");
  EXPECT_TRUE(FFake->Runs.empty());
}

TEST_F(ShellExec, LocalDocumentsFallBackToTheTextEditorByExtension) {
  // With the opener failing, the editor is the only way a local file gets opened, so the result
  // shows whether its extension is listed.
  FFake->OpenResult = false;  // nothing is associated with anything
  struct Case {
    const char16_t* name;
    bool editor;
  } cases[] = {{u"a.log", true},  {u"b.html", true}, {u"c.ml", true},     // "ml" is the end of "html,"
               {u"d.TXT", false}, {u"e.exe", false}, {u"README", true}};  // no extension: "," matches
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    ScratchDir::Write(FDir / c.name, "text");
    FFake->Runs.clear();
    EXPECT_EQ(bool(OpenExternalDocument(FDir / c.name)), c.editor);
    if (c.editor) {
      ASSERT_EQ(FFake->Runs.size(), 1u);
      EXPECT_EQ(FFake->Runs[0].Program, Editor());
      // The editor gets the file's full path as its single argument.
      EXPECT_EQ(FFake->Runs[0].Args, std::vector<String>{FDir / c.name});
    } else {
      EXPECT_TRUE(FFake->Runs.empty());
    }
  }
  // A file address is the same file; a web address never goes to the editor.
  ScratchDir::Write(FDir / u"x y.txt", "");
  FFake->Runs.clear();
  // The %20 in the file address is decoded to the blank in the file's name.
  EXPECT_TRUE(OpenExternalDocument(u"file://" + FDir.Slashed() + u"x%20y.txt"));
  ASSERT_EQ(FFake->Runs.size(), 1u);
  EXPECT_EQ(FFake->Runs[0].Args[0], FDir / u"x y.txt");
  FFake->Runs.clear();
  // With no opener, a web address fails rather than going to the editor, and so does a missing
  // file.
  EXPECT_FALSE(OpenExternalDocument(u"https://example.org/page.html"));
  EXPECT_FALSE(OpenExternalDocument(FDir / u"missing.txt"));
  EXPECT_TRUE(FFake->Runs.empty());
}

// What the user is told comes from where it failed: the address itself, the missing file, or
// the opener or program that was asked.
TEST_F(ShellExec, AFailureSaysWhy) {
  MakeExecutable(u"tools/run.sh", "#!/bin/sh\n");
  ScratchDir::Write(FDir / u"a.log", "log");
  ScratchDir::Write(FDir / u"e.exe", "binary");
  using F = TLaunchFailure;
  // Each case sets what the fake returns for opens and runs and names the failure the call must
  // report; both are true where the call must fail before reaching the launcher, so a launcher
  // refusal cannot explain the result.
  const struct {
    const char* what;
    std::function<TLaunchResult()> call;
    bool opens, runs;
    TLaunchFailure why;
  } cases[] = {
      {"other scheme", [] { return OpenExternalURL(u"javascript:x"); }, true, true, F::Refused},
      {"local path as URL", [this] { return OpenExternalURL(FDir / u"a.log"); }, true, true, F::Refused},
      {"data address", [] { return OpenExternalDocument(u"data:text/html,x"); }, true, true, F::Refused},
      {"web address", [] { return OpenExternalURL(u"https://example.org/"); }, false, true, F::NoOpener},
      {"web document", [] { return OpenExternalDocument(u"https://example.org/"); }, false, true,
       F::NoOpener},
      {"missing file", [this] { return OpenExternalDocument(FDir / u"missing.txt"); }, false, true,
       F::FileNotFound},
      {"unlisted type", [this] { return OpenExternalDocument(FDir / u"e.exe"); }, false, true, F::NoOpener},
      {"editor fails", [this] { return OpenExternalDocument(FDir / u"a.log"); }, false, false,
       F::StartFailed},
      {"path to nothing", [this] { return ExecuteExternal(FDir / u"missing", {}, u"", 0, false, false); },
       true, true, F::FileNotFound},
      {"no name", [] { return ExecuteExternal(u"", {}, u"", 0, false, false); }, true, true,
       F::ProgramNotFound},
      {"name on no PATH folder",
       [] { return ExecuteExternal(u"hv-no-such-program-here", {}, u"", 0, false, false); }, true, true,
       F::ProgramNotFound},
      {"program fails", [this] { return ExecuteExternal(FDir / u"tools/run.sh", {}, u"", 0, false, false); },
       true, false, F::StartFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FFake->OpenResult = c.opens;
    FFake->RunResult = c.runs;
    // A refused open has no program for the type (NoOpener), a refused run cannot start.
    EXPECT_EQ(c.call(), LaunchFailed(c.why));
  }
}

TEST_F(ShellExec, DocumentsAreOpenedByAbsolutePath) {
  const fs::path cwd = fs::current_path();
  // Changing the working folder makes the relative name -rf resolve inside the scratch folder; the
  // old folder is restored before any assertion can end the test early.
  fs::current_path(FDir.Path());
  EXPECT_TRUE(OpenExternalDocument(u"-rf"));
  fs::current_path(cwd);
  ASSERT_EQ(FFake->Opened.size(), 1u);
  // The opener receives the absolute path, not the bare "-rf".
  EXPECT_EQ(FFake->Opened[0], FDir / u"-rf");
}

TEST_F(ShellExec, ExecuteRunsProgramsAndOpensEverythingElse) {
  MakeExecutable(u"tools/run.sh", "#!/bin/sh\n");
  MakeExecutable(u"tools/notes.txt", "executable bit, but text");
  // The second parameter holds quotes and a semicolon, so the test can check that parameters are
  // passed on as separate items exactly as given.
  const std::vector<String> params = {u"--flag", u"\"quoted url\"; rm -rf /"};

  EXPECT_TRUE(ExecuteExternal(FDir / u"tools/run.sh", params, u"", 0, true, true));
  ASSERT_EQ(FFake->Runs.size(), 1u);
  // With no folder given, the program starts in its own folder.
  EXPECT_EQ(FFake->Runs[0], (TLaunchRequest{FDir / u"tools/run.sh", params, FDir / u"tools/", true}));

  // A bare name found on PATH is kept as written, and a folder that is given is used as it stands.
  EXPECT_TRUE(ExecuteExternal(u"mousepad", {u"f"}, u"/srv", 1, false, false));
  ASSERT_EQ(FFake->Runs.size(), 2u);
  EXPECT_EQ(FFake->Runs[1], (TLaunchRequest{u"mousepad", {u"f"}, u"/srv", false}));

  // An executable text file and a web address are opened rather than run.
  EXPECT_TRUE(ExecuteExternal(FDir / u"tools/notes.txt", params, u"", 0, false, false));
  EXPECT_TRUE(ExecuteExternal(u"https://example.org", {}, u"", 0, false, false));
  EXPECT_EQ(FFake->Opened, (std::vector<String>{FDir / u"tools/notes.txt", u"https://example.org"}));

  EXPECT_FALSE(ExecuteExternal(FDir / u"missing", {}, u"", 0, false, false));
  EXPECT_FALSE(ExecuteExternal(u"no-such-program-anywhere", {}, u"", 0, false, false));
  EXPECT_FALSE(ExecuteExternal(u"javascript:x", {}, u"", 0, false, false));
  FFake->RunResult = false;
  EXPECT_FALSE(ExecuteExternal(FDir / u"tools/run.sh", {}, u"", 0, false, false));
  // The three failures before it never reach the launcher; only the program whose start fails is
  // recorded as a run.
  EXPECT_EQ(FFake->Runs.size(), 3u);

  // A program named by a file address starts in its own folder, not in the address's text.
  FFake->RunResult = true;
  // The file address is turned back into the plain path, and the start folder is the program's
  // own.
  EXPECT_TRUE(ExecuteExternal(u"file://" + FDir / u"tools/run.sh", {}, u"", 0, false, false));
  ASSERT_EQ(FFake->Runs.size(), 4u);
  EXPECT_EQ(FFake->Runs[3], (TLaunchRequest{FDir / u"tools/run.sh", {}, FDir / u"tools/", false}));
}

}  // namespace
}  // namespace hv
