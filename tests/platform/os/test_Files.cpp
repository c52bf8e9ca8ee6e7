/*
 * Checks the file helpers: atomic writes and copies that keep the old content when they fail, the
 * error text recorded for the last failure, reading, folder creation and removal, sorted folder
 * listings, and file-name masks. Each case works in its own ScratchDir. Failures are forced by a
 * file standing where a folder should be and by a process file-size limit.
 */
#include "platform/os/Files.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// Counts the direct entries of the scratch folder, which shows that no temporary file survives a
// write.
size_t EntryCount(const ScratchDir& d) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(d.Path()), fs::directory_iterator()));
}

TEST(Files, AtomicWriteCreatesReplacesKeepsModeAndFollowsLinks) {
  ScratchDir d;
  const String f = d / u"r\u00E9sum\u00E9.txt";
  ASSERT_TRUE(WriteFileAtomic(f, "first"));
  ::chmod(ToPath(f).c_str(), 0640);
  // The second write replaces the file but must keep the 0640 mode set just before. Its content
  // holds a zero byte, hence the explicit length 6.
  ASSERT_TRUE(WriteFileAtomic(f, std::string("sec\0nd", 6)));
  EXPECT_EQ(ScratchDir::Read(f), std::string("sec\0nd", 6));
  struct stat st {};
  ::stat(ToPath(f).c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  fs::create_symlink(ToPath(f), d.Path() / "link");
  // Writing through a symlink changes the link's target and leaves the link itself a link.
  ASSERT_TRUE(WriteFileAtomic(d / u"link", "through"));
  EXPECT_TRUE(fs::is_symlink(d.Path() / "link"));
  EXPECT_EQ(ScratchDir::Read(f), "through");

  ASSERT_TRUE(WriteFileAtomic(f, ""));
  EXPECT_EQ(ScratchDir::Read(f), "");
  EXPECT_EQ(EntryCount(d), 2u);  // no temporary file left behind
}

TEST(Files, FailedWriteAnswersFalseAndLeavesTheOldFileWhole) {
  ScratchDir d;
  // A parent that is a regular file cannot hold anything, even for root.
  ScratchDir::Write(d / u"plain", "x");
  // Each failure keeps its reason: the file's name and the system's message.
  EXPECT_FALSE(WriteFileAtomic(d / u"plain/child.txt", "data"));
  // LastFileError holds the path, a colon and the system message, and the next success empties it.
  EXPECT_EQ(LastFileError(), d / u"plain/child.txt: Not a directory");
  EXPECT_FALSE(WriteFileAtomic(u"", "data"));
  EXPECT_EQ(LastFileError(), u": No such file or directory");
  fs::create_directory(d.Path() / "folder");
  EXPECT_FALSE(WriteFileAtomic(d / u"folder", "data"));
  EXPECT_EQ(LastFileError(), d / u"folder: Is a directory");
  ASSERT_TRUE(WriteFileAtomic(d / u"fine", "data"));
  EXPECT_EQ(LastFileError(), u"");
  EXPECT_TRUE(DeleteFileOnly(d / u"fine"));

  // A file-size limit makes the write itself fail half-way.
  const String f = d / u"old.txt";
  ScratchDir::Write(f, "the old content");
  bool ok = true;
  {
    // The limit holds only inside this block, so later reads and writes are not capped.
    const test::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Set());
    ok = WriteFileAtomic(f, std::string(100000, 'n'));
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(LastFileError(), f + u": File too large");
  // The failed write leaves the old content and, as the entry count shows, no temporary file.
  EXPECT_EQ(ScratchDir::Read(f), "the old content");
  EXPECT_EQ(EntryCount(d), 3u);  // plain, folder, old.txt
}

// A failed save is told with the system's reason: the file's own reason after its name, another
// file's (a copy's source) with that file's name; nothing after a success.
TEST(Files, AFailedSaveIsWordedWithTheSystemsReason) {
  ScratchDir d;
  ScratchDir::Write(d / u"plain", "x");
  ScratchDir::Write(d / u"old.txt", "the old content");
  const struct {
    const char* label;
    String path;
    // save returns the operation's success, and reason is what LastFileErrorReason must give for
    // path.
    std::function<bool()> save;
    String reason;
  } cases[] = {
      {"parent is a file", d / u"plain/week.gtx", [&] { return WriteFileAtomic(d / u"plain/week.gtx", "x"); },
       u"Not a directory"},
      {"folder missing", d / u"gone/week.gtx", [&] { return WriteFileAtomic(d / u"gone/week.gtx", "x"); },
       u"No such file or directory"},
      {"source of a copy missing", d / u"copy.txt",
       [&] { return CopyFileAtomic(d / u"missing", d / u"copy.txt"); },
       d / u"missing: No such file or directory"},
      // The producer goes on after its write failed and leaves errno changed: the write's reason
      // is the one told.
      {"disk full while writing pieces", d / u"old.txt",
       [&] {
         const test::FileSizeLimit full(16);
         return full.Set() && WriteFileAtomicPieces(d / u"old.txt", [](const auto& write) {
                  const bool written = write(std::string(100, 'n'));
                  ::close(-1);
                  // close(-1) just above always fails and changes errno after the failed write.
                  // The expected reason shows that the write's own error is the one kept.
                  return written;
                });
       },
       u"File too large"},
      {"written", d / u"new.txt", [&] { return !WriteFileAtomic(d / u"new.txt", "x"); }, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(c.save());
    EXPECT_EQ(LastFileErrorReason(c.path), c.reason);
    // For a missing folder the message reads: Cannot write file "<path>". No such file or
    // directory. With no reason, the sentence ends after the quoted path.
    EXPECT_EQ(CannotWriteFileMessage(c.path),
              u"Cannot write file \"" + c.path + u"\"" + (c.reason.empty() ? String() : u". " + c.reason));
  }
  // The disk-full row failed half-way, yet old.txt still holds its earlier content.
  EXPECT_EQ(ScratchDir::Read(d / u"old.txt"), "the old content");
}

TEST(Files, ReadAndCopy) {
  ScratchDir d;
  std::string bytes = "stale";
  EXPECT_FALSE(ReadFileBytes(d / u"missing", bytes));
  EXPECT_TRUE(bytes.empty());
  // A folder cannot be read as a file.
  EXPECT_FALSE(ReadFileBytes(d.Slashed(), bytes));

  const std::string big(200000, 'b');
  ScratchDir::Write(d / u"src", big);
  ScratchDir::Write(d / u"dst", "older");
  ASSERT_TRUE(CopyFileAtomic(d / u"src", d / u"dst"));
  ASSERT_TRUE(ReadFileBytes(d / u"dst", bytes));
  EXPECT_EQ(bytes, big);
  EXPECT_FALSE(CopyFileAtomic(d / u"src", d / u"src"));  // never onto itself
  EXPECT_EQ(ScratchDir::Read(d / u"src"), big);
  // A missing source fails and leaves the destination's previous copy intact.
  EXPECT_FALSE(CopyFileAtomic(d / u"missing", d / u"dst"));
  EXPECT_EQ(LastFileError(), d / u"missing: No such file or directory");
  EXPECT_EQ(ScratchDir::Read(d / u"dst"), big);
}

TEST(Files, FolderOperations) {
  ScratchDir d;
  EXPECT_TRUE(ForceFolders(d / u"a/b/c"));
  EXPECT_TRUE(DirectoryExists(d / u"a/b/c"));
  EXPECT_FALSE(CreateFolder(d / u"x/y"));  // parent missing
  EXPECT_TRUE(CreateFolder(d / u"a"));     // already there
  // RemoveEmptyFolder refuses a folder that still has content, and DeleteFileOnly refuses folders.
  EXPECT_FALSE(RemoveEmptyFolder(d / u"a"));
  EXPECT_FALSE(DeleteFileOnly(d / u"a/b/c"));
  EXPECT_TRUE(RemoveEmptyFolder(d / u"a/b/c"));
  ScratchDir::Write(d / u"f", "1");
  EXPECT_TRUE(FileExists(d / u"f"));
  EXPECT_FALSE(FileExists(d / u"a"));
  EXPECT_TRUE(DeleteFileOnly(d / u"f"));
  EXPECT_FALSE(PathExists(d / u"f"));
}

TEST(Files, ListFolderIsSortedAndClassifiesEntries) {
  ScratchDir d;
  ScratchDir::Write(d / u"b.txt", "");
  ScratchDir::Write(d / u".hidden", "");
  fs::create_directory(d.Path() / "a-folder");
  fs::create_directory_symlink(d.Path() / "a-folder", d.Path() / "c-link");
  fs::create_symlink(d.Path() / "nowhere", d.Path() / "d-dangling");
  ::mkfifo((d.Path() / "e-fifo").c_str(), 0600);

  std::vector<TFolderEntry> e;
  ASSERT_TRUE(ListFolder(d.Slashed(), e));
  ASSERT_EQ(e.size(), 6u);
  struct Want {
    const char16_t* name;
    TFolderEntryKind kind;
    bool link, hidden;
  };
  // Entries come sorted by name, so .hidden precedes the letters, and a leading dot marks an entry
  // hidden. A link takes its target's kind with IsLink set. A dangling link or a FIFO is Other.
  const Want want[] = {{u".hidden", TFolderEntryKind::File, false, true},
                       {u"a-folder", TFolderEntryKind::Folder, false, false},
                       {u"b.txt", TFolderEntryKind::File, false, false},
                       {u"c-link", TFolderEntryKind::Folder, true, false},
                       {u"d-dangling", TFolderEntryKind::Other, true, false},
                       {u"e-fifo", TFolderEntryKind::Other, false, false}};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e[i].Name, want[i].name);
    EXPECT_EQ(e[i].Kind, want[i].kind);
    EXPECT_EQ(e[i].IsLink, want[i].link);
    EXPECT_EQ(e[i].IsHidden, want[i].hidden);
  }
  EXPECT_FALSE(ListFolder(d / u"missing", e));
  // A failed listing leaves the vector empty.
  EXPECT_TRUE(e.empty());
}

TEST(Files, FileMasks) {
  struct Case {
    const char16_t* name;
    const char16_t* mask;
    bool match;
  } cases[] = {
      {u"README", u"*.*", true},    {u"README", u"", true},          {u"a.nrt", u"*.nrt", true},
      {u"A.NRT", u"*.nrt", true},   {u"a.nrt.bak", u"*.nrt", false}, {u"a.txt", u"?.txt", true},
      {u"ab.txt", u"?.txt", false}, {u"a\\b", u"a\\b", true},        {u"\u00E9t\u00E9.nrt", u"*.nrt", true},
  };
  // Matching ignores case, and an empty mask or *.* matches any name, even one without a dot. ?
  // stands for exactly one character. The whole name must match, so a.nrt.bak misses *.nrt. A
  // backslash is an ordinary character.
  for (const auto& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << Utf16ToUtf8(c.name);
}

}  // namespace
}  // namespace hv
