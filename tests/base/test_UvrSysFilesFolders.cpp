/*
 * Exercises folder scanning, deletion, tree copying, file time reading and moving to the trash
 * against real files in a scratch directory. The Folders fixture builds a small tree with hidden
 * files, a hidden folder, a nested folder and a symlink to a folder outside the tree. Its Scan
 * helper forwards to ScanFolderTree with fixed options and writes the file, folder and deleted
 * counts into fixture fields. The trash tests replace the global user folders and clock and
 * restore both at the end, so tests that run later see the defaults again.
 */
#include "base/UvrSysFiles.h"

#include "platform/rtl/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/UserFolders.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;
using Names = std::vector<String>;

// Copies a string list into a vector, keeping list order, so whole lists can be compared with
// EXPECT_EQ.
Names Items(const TStrings& l) {
  Names v;
  for (Integer i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

// Sets access time (index 0) and modification time (index 1) to whole seconds; flags 0 means a
// symlink is followed.
void SetMTime(const String& path, time_t seconds) {
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ::utimensat(AT_FDCWD, ToPath(path).c_str(), times, 0);
}

class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hidden file, the hidden folder and sub/deep give the scans entries to skip or to recurse
    // into.
    for (const char16_t* f : {u"root/a.txt", u"root/b.nrt", u"root/.hidden.nrt", u"root/sub/c.nrt",
                              u"root/sub/deep/d.txt", u"root/.hiddendir/e.nrt"})
      ScratchDir::Write(D / f, "content");
    ScratchDir::Write(D / u"outside/keep.txt", "kept");
    // The link points outside root, so the deletion test can check that nothing behind it is
    // removed.
    fs::create_directory_symlink(D.Path() / "outside", D.Path() / "root/link");
    // Root ends with a slash, which the checks rely on when they build expected paths as Root plus
    // a relative name.
    Root = D / u"root/";
  }
  Integer Scan(bool recursive, const String& mask, TStrings* folders, TStrings* files, bool names,
               const TvrScanGoOnFunc& goOn = {}) {
    // The same flag is passed for both name arguments, so names=true lists bare names and false
    // lists full paths; the other options stay fixed here.
    return ScanFolderTree(Root, recursive, mask, folders, files, names, names, false, false, false,
                          FilesCount, FoldersCount, Deleted, false, goOn);
  }
  ScratchDir D;
  String Root;
  // Starting at -1 makes a count that the scan never wrote show up in the checks.
  Integer FilesCount = -1, FoldersCount = -1, Deleted = -1;
};

TEST_F(Folders, ScanListsByTheEntryFilter) {
  TStringList files, folders, both;
  // The result is the error count; a non-recursive scan lists only root files matching the mask,
  // hidden ones included, in sorted order.
  EXPECT_EQ(Scan(false, u"*.nrt", nullptr, &files, true), 0);
  EXPECT_EQ(Items(files), (Names{u".hidden.nrt", u"b.nrt"}));
  EXPECT_EQ(FilesCount, 2);
  EXPECT_EQ(FoldersCount, 3);  // .hiddendir, link, sub: counted though not listed
  EXPECT_EQ(Deleted, 0);

  // An empty mask matches everything, and passing one list for both merges folders, marked by a
  // trailing slash, with files in sorted path order.
  Scan(true, u"", &both, &both, false);
  EXPECT_EQ(Items(both), (Names{Root + u".hidden.nrt", Root + u".hiddendir/", Root + u".hiddendir/e.nrt",
                                Root + u"a.txt", Root + u"b.nrt", Root + u"link/", Root + u"sub/",
                                Root + u"sub/c.nrt", Root + u"sub/deep/", Root + u"sub/deep/d.txt"}));

  // Only folders: hidden entries are skipped, files are still counted.
  Scan(true, u"*.*", &folders, nullptr, true);
  // Folder names come parent before child, and deep/ appears as a bare name even though it sits
  // inside sub/.
  EXPECT_EQ(Items(folders), (Names{u"link/", u"sub/", u"deep/"}));
  // The four visible files are a.txt, b.nrt, sub/c.nrt and sub/deep/d.txt; .hidden.nrt and the
  // content of .hiddendir are not counted.
  EXPECT_EQ(FilesCount, 4);

  // Neither list: only visible files, no folder is entered.
  Scan(true, u"*.*", nullptr, nullptr, true);
  EXPECT_EQ(FilesCount, 2);
  // Without a folder list, folders are not counted either.
  EXPECT_EQ(FoldersCount, 0);
}

TEST_F(Folders, CallbackEndsOnlyTheCurrentFolder) {
  TStringList files;
  int calls = 0;
  // Questions come in scan order: .hidden.nrt, .hiddendir/, then e.nrt inside it. Saying no there
  // ends .hiddendir/ only; the root goes on with a.txt.
  Scan(true, u"", nullptr, &files, true, [&] { return ++calls != 3; });
  // e.nrt is missing because the third question was about it, while c.nrt and d.txt show the scan
  // still recurses into sub after the refusal.
  EXPECT_EQ(Items(files), (Names{u".hidden.nrt", u"a.txt", u"b.nrt", u"c.nrt", u"d.txt"}));
}

TEST_F(Folders, DeleteFilesAndRemoveFolders) {
  TStringList files;
  // Unlike Scan, the flags after the name arguments turn on deleting files and removing emptied
  // folders.
  Integer errors = ScanFolderTree(Root, true, u"", nullptr, &files, false, false, true, false, true,
                                  FilesCount, FoldersCount, Deleted, false);
  EXPECT_EQ(errors, 0);
  // All six files in the tree go; keep.txt behind the link is not among them.
  EXPECT_EQ(Deleted, 6);
  EXPECT_EQ(files.Count(), 6);
  EXPECT_TRUE(DirectoryExists(Root));  // removed when emptied, then created again
  EXPECT_TRUE(fs::is_empty(ToPath(Root)));
  EXPECT_EQ(ScratchDir::Read(D / u"outside/keep.txt"), "kept");  // behind the link, untouched
}

TEST_F(Folders, FailedDeletionsCountOrRaise) {
  TUserFolders noTrash;  // no data folder: nothing can go to the trash
  SetUserFolders(noTrash);
  // Moving to the trash is requested, and with no data folder set the one matching root file,
  // a.txt, fails; the last argument true counts the failure instead of raising.
  Integer errors = ScanFolderTree(Root, false, u"*.txt", nullptr, nullptr, false, false, true, true, false,
                                  FilesCount, FoldersCount, Deleted, true);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Deleted, 0);
  // With the last argument false the same failure raises EInOutError.
  EXPECT_THROW(ScanFolderTree(Root, false, u"*.txt", nullptr, nullptr, false, false, true, true, false,
                              FilesCount, FoldersCount, Deleted, false),
               EInOutError);
  // Resets the global user folders so later tests see the default again.
  SetUserFolders(std::nullopt);
  EXPECT_TRUE(FileExists(Root + u"a.txt"));
}

TEST_F(Folders, CopyFolderTreeModes) {
  const String target = D / u"copy";
  // Copying into a new target copies the whole tree, hidden files and folders included.
  ASSERT_TRUE(CopyFolderTree(Root, target, cftMissingOnly));
  for (const char16_t* f : {u"a.txt", u".hidden.nrt", u"sub/deep/d.txt", u".hiddendir/e.nrt"})
    EXPECT_EQ(ScratchDir::Read(target + u"/" + f), "content") << Utf16ToUtf8(f);

  ScratchDir::Write(Root + u"a.txt", "newer");
  ScratchDir::Write(Root + u"b.nrt", "older");
  ScratchDir::Write(target + u"/b.nrt", "kept");
  // Root a.txt is newer than its copy and root b.nrt is older than its copy, so the three modes
  // can be told apart by which file changes.
  SetMTime(Root + u"a.txt", 1400000000);
  SetMTime(target + u"/a.txt", 1300000000);
  SetMTime(Root + u"b.nrt", 1300000000);
  SetMTime(target + u"/b.nrt", 1400000000);
  ASSERT_TRUE(CopyFolderTree(Root, target, cftMissingOnly));
  // MissingOnly leaves existing files alone even when the source is newer.
  EXPECT_EQ(ScratchDir::Read(target + u"/a.txt"), "content");
  ASSERT_TRUE(CopyFolderTree(Root, target, cftMissingOrNewer));
  EXPECT_EQ(ScratchDir::Read(target + u"/a.txt"), "newer");
  // MissingOrNewer copies a.txt only, since the target b.nrt is newer.
  EXPECT_EQ(ScratchDir::Read(target + u"/b.nrt"), "kept");
  ASSERT_TRUE(CopyFolderTree(Root, target, cftOverwrite));
  // Overwrite copies regardless of times.
  EXPECT_EQ(ScratchDir::Read(target + u"/b.nrt"), "older");

  // A missing source still creates the target; a target that cannot exist fails.
  EXPECT_TRUE(CopyFolderTree(D / u"none", D / u"made/here", cftMissingOnly));
  EXPECT_TRUE(DirectoryExists(D / u"made/here"));
  // The target path runs through a file, so it cannot be created and the copy reports false.
  EXPECT_FALSE(CopyFolderTree(Root, Root + u"a.txt/x", cftMissingOnly));
}

TEST(UvrSysFilesTimes, FileDateTimeInTwoSecondSteps) {
  ScratchDir d;
  const String f = d / u"f";
  ScratchDir::Write(f, "");
  SetMTime(f, 1399371631);  // 2014-05-06 10:20:31 UTC
  // The second 31 comes back as 30 because file times are kept in two-second steps; true asks for
  // UTC.
  EXPECT_DOUBLE_EQ(GetFileDateTime(f, true), EncodeDateTime(2014, 5, 6, 10, 20, 30, 0));
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  // With false the time is local; this zone is two hours ahead in summer, so 10:20 UTC reads
  // 12:20.
  EXPECT_DOUBLE_EQ(GetFileDateTime(f, false), EncodeDateTime(2014, 5, 6, 12, 20, 30, 0));
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // A folder yields a time as well.
  EXPECT_DOUBLE_EQ(GetFileDateTime(d.Slashed(), true) > 0, true);
  SetMTime(f, 100);  // 1970: no DOS time
  EXPECT_EQ(GetFileDateTime(f, true), 0);
  // A missing file gives 0, like a time that cannot be stored.
  EXPECT_EQ(GetFileDateTime(d / u"missing", true), 0);
}

TEST(UvrSysFilesTrash, MovesToTheTrashWithItsInfo) {
  ScratchDir d;
  TUserFolders folders;
  folders.DataHome = d / u"data";
  SetUserFolders(folders);
  // A fixed clock makes the DeletionDate in the info file predictable; the old clock is kept so it
  // can be restored.
  auto oldClock = SetClock(std::make_unique<TFakeClock>(EncodeDateTime(2014, 5, 6, 10, 20, 30, 0)));

  ScratchDir::Write(d / u"work/my report.gtx", "1");
  ScratchDir::Write(d / u"work/sub/x.tmp", "");
  ScratchDir::Write(d / u"work/a.tmp", "");
  fs::create_directory(d.Path() / "work/dir.tmp");
  EXPECT_TRUE(DeleteToRecycleBin(d / u"work/my report.gtx", false, true, 0));
  ScratchDir::Write(d / u"work/my report.gtx", "2");
  // A second file of the same name gets a number before its extension, so the first copy keeps the
  // plain name.
  EXPECT_TRUE(DeleteToRecycleBin(d / u"work/my report.gtx", false, true, 0));
  EXPECT_TRUE(DeleteToRecycleBin(d / u"work/*.tmp", false, true, 0));  // files only
  EXPECT_TRUE(DirectoryExists(d / u"work/dir.tmp"));
  EXPECT_TRUE(DeleteToRecycleBin(d / u"work/sub/", false, true, 0));  // a folder named outright
  // A missing path, or a mask that matches nothing, returns false.
  EXPECT_FALSE(DeleteToRecycleBin(d / u"work/missing", false, true, 0));
  EXPECT_FALSE(DeleteToRecycleBin(d / u"work/*.none", true, true, 0));

  const String trash = d / u"data/Trash/";
  EXPECT_EQ(ScratchDir::Read(trash + u"files/my report.gtx"), "1");
  EXPECT_EQ(ScratchDir::Read(trash + u"files/my report.2.gtx"), "2");
  EXPECT_TRUE(FileExists(trash + u"files/a.tmp"));
  EXPECT_TRUE(FileExists(trash + u"files/sub/x.tmp"));
  // The info file holds the original path with the space percent-encoded and the clock's time
  // without a zone.
  EXPECT_EQ(ScratchDir::Read(trash + u"info/my report.2.gtx.trashinfo"),
            "[Trash Info]\nPath=" + Utf16ToUtf8(d.Slashed()) +
                "work/my%20report.gtx\nDeletionDate=2014-05-06T10:20:30\n");
  // The moved folder is gone from its old place.
  EXPECT_FALSE(PathExists(d / u"work/sub"));

  // Restores the global clock and user folders for the tests that follow.
  SetClock(std::move(oldClock));
  SetUserFolders(std::nullopt);
}

}  // namespace
}  // namespace hv
