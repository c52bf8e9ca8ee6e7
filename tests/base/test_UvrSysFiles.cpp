/*
 * Tests the text-file routines: writers for UTF-8 with or without a byte-order mark, UTF-16LE and
 * the ANSI code page, and LoadTextFile_AutoDetect, which finds the encoding from a mark or from
 * the bytes and can pass files it cannot decide to a fallback loader. It also covers the
 * control-character check, backup names, backup and restore, path string helpers, validity and
 * existence checks, and matching top-level windows by class and title. RecordingLoader stores the
 * file it was asked for in the global LoadedBy, and the ANSI code page, which is global, is set
 * back to 1252 after the test that changes it.
 */
#include "base/UvrSysFiles.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/os/CodePages.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

String LoadedBy;
// Ignores the second argument and returns a fixed text, so the result shows which loader ran.
String RecordingLoader(const String& AFileName, uint16_t) {
  LoadedBy = AFileName;
  return u"from the fallback";
}

String Repeated(StringView piece, size_t times) {
  String text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(UvrSysFiles, EveryWriterRoundTripsThroughTheDetectingLoader) {
  ScratchDir d;
  struct Text {
    const char* what;
    String text;
    bool ansi;  // representable in Windows-1252
  } texts[] = {
      {"ASCII", u"Hours 07:30\r\nTask=Review", true},
      {"accented", u"Caf\u00E9 cr\u00E8me \u00E0 la fa\u00E7on \u20AC", true},
      {"Cyrillic, even UTF-8 length", u"\u041F\u0440\u0438\u0432\u0435\u0442", false},
      {"Cyrillic with a blank", u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440", false},
      {"CJK, even UTF-8 length", u"\u65E5\u672C", false},
      {"CJK", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8", false},
      {"emoji", u"Done \U0001F389\u2705", false},
      {"tab-separated one-character fields", u"1\t2\t3\n4\t5\t6\n", true},
      // Larger than the buffers files are read and converted through.
      {"large, western", Repeated(u"Caf\u00E9 \u20AC 07:30\r\n", 20000), true},
      {"large, mixed", Repeated(u"Caf\u00E9 \U0001F389 \u65E5\r\n", 20000), false},
  };
  const String f = d / u"t.txt";
  for (const auto& t : texts) {
    SCOPED_TRACE(t.what);
    // Without a mark the encoding must be found from the bytes alone; UTF-8 with an even byte
    // count must still load as UTF-8.
    ASSERT_TRUE(SaveStrToFile_Utf8(f, t.text, fmSaveDefault, false));
    EXPECT_EQ(LoadTextFile_AutoDetect(f), t.text);
    ASSERT_TRUE(SaveStrToFile_Utf8(f, t.text, fmSaveDefault, true));
    EXPECT_EQ(ScratchDir::Read(f).substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(LoadTextFile_AutoDetect(f), t.text);
    ASSERT_TRUE(SaveStrToFile_Unicode(f, t.text));
    // The UTF-16 writer adds no mark: exactly two bytes per UTF-16 unit.
    EXPECT_EQ(ScratchDir::Read(f).size(), t.text.size() * 2);
    EXPECT_EQ(LoadTextFile_AutoDetect(f), t.text);
    EXPECT_EQ(LoadFileAsUnicodeStr(f), t.text);
    if (t.ansi) {
      // The ANSI form, one byte per unit, is only tried for texts Windows-1252 can hold.
      ASSERT_TRUE(SaveStrToFile_Ansi(f, t.text));
      EXPECT_EQ(ScratchDir::Read(f).size(), t.text.size());
      EXPECT_EQ(LoadTextFile_AutoDetect(f), t.text);
    }
  }
}

TEST(UvrSysFiles, DetectingLoaderEdgeCases) {
  ScratchDir d;
  const String f = d / u"f";
  struct Case {
    const char* what;
    std::string bytes;
    String text;
  } cases[] = {
      {"empty file", "", u""},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", u""},
      // A mark tells the encoding and is no part of the text.
      {"UTF-16LE mark",
       std::string("\xFF\xFE"
                   "a\0\xE9\0\x3A\x26",
                   8),
       u"a\u00E9\u263A"},
      {"UTF-16BE mark", std::string("\xFE\xFF\0a\0\xE9\x26\x3A\xD8\x3D\xDE\x00", 12),
       u"a\u00E9\u263A\U0001F600"},
      {"UTF-16BE, an odd last byte", std::string("\xFE\xFF\0a\0", 5), u"a"},
      {"two bytes FF FE", "\xFF\xFE", u""},
      {"two bytes FE FF", "\xFE\xFF", u""},
      {"Windows-1252 bytes",
       "Gr\xFC\xDF"
       "e aus K\xF6ln",
       u"Gr\u00FC\u00DFe aus K\u00F6ln"},
      {"short Windows-1252 word", "\x93quoted\x94", u"\u201Cquoted\u201D"},
      {"ASCII with a DOS end-of-file mark", "Total\r\n\r\n\x1A", u"Total\r\n\r\n\x1A"},
  };
  for (const auto& c : cases) {
    ScratchDir::Write(f, c.bytes);
    // A UTF-16 mark of either order is removed, and an odd last byte is dropped; bytes that are
    // not valid UTF-8 are read as Windows-1252, and a final 0x1A stays part of the text.
    EXPECT_EQ(LoadTextFile_AutoDetect(f), c.text) << c.what;
  }
  // A missing file, or a folder, gives an empty text and raises nothing.
  EXPECT_EQ(LoadTextFile_AutoDetect(d / u"missing"), u"");
  EXPECT_EQ(LoadTextFile_AutoDetect(d.Slashed()), u"");  // a folder cannot be read

  // Neither UTF-16, UTF-8 nor Shift-JIS (a lead byte 0x81 needs a trail byte): the fallback decides.
  SetSysAnsiCodePage(932);
  ScratchDir::Write(f, "\x81\x20\x81");
  const String withFallback = LoadTextFile_AutoDetect(f, RecordingLoader);
  const String withoutFallback = LoadTextFile_AutoDetect(f);
  SetSysAnsiCodePage(1252);
  EXPECT_EQ(withFallback, u"from the fallback");
  EXPECT_EQ(LoadedBy, f);
  EXPECT_EQ(withoutFallback, u"\uFFFD \uFFFD");  // UTF-8 with replacements

  ScratchDir::Write(f, std::string("a\0b", 3));
  // The bytes are read as UTF-16LE, with no search for a mark.
  EXPECT_EQ(LoadFileAsUnicodeStr(f), u"a");  // an odd last byte is dropped
  ScratchDir::Write(f, "\xEF\xBB\xBFx\xC3\xA9");
  // LoadFileAsUtf8Str removes the mark, while LoadTextFile_Ansi keeps it and turns each byte into
  // one Windows-1252 character.
  EXPECT_EQ(LoadFileAsUtf8Str(f).bytes, "x\xC3\xA9");
  EXPECT_EQ(LoadTextFile_Utf8(f), u"x\u00E9");
  EXPECT_EQ(LoadTextFile_Ansi(f), u"\u00EF\u00BB\u00BFx\u00C3\u00A9");
}

// What a text file may hold: anything but U+0000, U+007F and the control characters other than
// TAB, the line breaks and one end-of-file mark at the very end, which is dropped. A refusal names
// the file and the line.
TEST(UvrSysFiles, ATextThatHoldsWhatTextNeverHoldsIsRefused) {
  const struct {
    const char* what;
    String text;
    String kept;   // the text after the check, when it passes
    Integer line;  // the line named, when it is refused
    const char* code;
  } cases[] = {
      {"tab, line breaks, page break", u"a\tb\r\nc\fd\ve\rf\ng", u"a\tb\r\nc\fd\ve\rf\ng", 0, ""},
      {"a final end-of-file mark", u"Total\r\n\x1A", u"Total\r\n", 0, ""},
      {"empty", u"", u"", 0, ""},
      {"two end-of-file marks", u"x\x1A\x1A", u"", 1, "001A"},
      {"an end-of-file mark inside", u"a\r\n\x1A\r\n", u"", 2, "001A"},
      {"NUL", String(u"a\r\nb\rc\nd\0e", 10), u"", 4, "0000"},
      {"a program",
       String(u"\x7F"
              u"ELF\x02\x01\x01\0",
              8),
       u"", 1, "007F"},
      {"an escape", u"x\n\x1B[0m", u"", 2, "001B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    String text = c.text;
    if (c.line == 0) {
      EXPECT_EQ(FindNonTextChar(text), String::npos);
      CheckTextOfFile(u"/d/in.csv", text);
      EXPECT_EQ(text, c.kept);
      continue;
    }
    try {
      // A refused text raises EvrValueOutOfValidRangeError with the file name, the line and the
      // character, and the string is left as it was.
      CheckTextOfFile(u"/d/in.csv", text);
      ADD_FAILURE() << "not refused";
    } catch (const EvrValueOutOfValidRangeError& E) {
      EXPECT_EQ(E.Message(), u"The file \"/d/in.csv\" holds no text: line " + IntToStr(c.line) +
                                 u" holds the control character U+" + AsciiToString(c.code) +
                                 u". Nothing was read from it.");
    }
    EXPECT_EQ(text, c.text);
  }
}

TEST(UvrSysFiles, WritersBytesAndFailures) {
  ScratchDir d;
  const String f = d / u"w.txt";
  ASSERT_TRUE(SaveStrToFile_Utf8(f, u"", fmSaveDefault, true));
  // An empty text with a mark is just the three mark bytes.
  EXPECT_EQ(ScratchDir::Read(f), "\xEF\xBB\xBF");
  // A text that starts with U+FEFF gets no second mark.
  ASSERT_TRUE(SaveStrToFile_Utf8(f, u"\uFEFFx", fmSaveDefault, true));
  EXPECT_EQ(ScratchDir::Read(f), "\xEF\xBB\xBFx");
  // Without a mark an empty file is still created.
  ASSERT_TRUE(SaveStrToFile_Utf8(f, u"", fmSaveDefault, false));
  EXPECT_TRUE(FileExists(f));
  EXPECT_EQ(ScratchDir::Read(f), "");
  ASSERT_TRUE(SaveUtf8StrToFile(f, ByteStr("\xEF\xBB\xBFx", CP_UTF8), fmSaveDefault, true));
  EXPECT_EQ(ScratchDir::Read(f), "\xEF\xBB\xBFx");
  ASSERT_TRUE(SaveStrToFile_Ansi(f, u"\u00E9\u4E2D"));
  // A character Windows-1252 cannot hold is written as '?'.
  EXPECT_EQ(ScratchDir::Read(f), "\xE9?");
  ASSERT_TRUE(SaveAnsiStrToFile(f, ByteStr("raw\xFF")));
  EXPECT_EQ(ScratchDir::Read(f), "raw\xFF");

  // Texts are written piece by piece; the files must hold exactly the text's whole conversion,
  // whatever lies across a piece's end.
  const String pair = u"\U0001F600";
  const struct {
    const char* what;
    String text;
  } large[] = {
      {"pair across a piece's end", String(16383, u'x') + pair + String(70000, u'\u00E9')},
      {"lone halves", String(16383, u'x') + u"\xD83D" + String(40000, u'y') + u"\xDE00z\xD83D"},
      {"nothing 1252 holds", Repeated(u"\u65E5\u041F" + pair, 30000)},
      {"marked by itself", u"\uFEFF" + String(100000, u'x')},
  };
  for (const auto& c : large) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SaveStrToFile_Utf8(f, c.text, fmSaveDefault, true));
    const std::string utf8 = ConvertStrToUtf8Str(c.text).bytes;
    // A text that already starts with U+FEFF gets no second mark, and lone surrogate halves must
    // come out as ConvertStrToUtf8Str converts them.
    EXPECT_TRUE(ScratchDir::Read(f) == (c.text.front() == u'\uFEFF' ? utf8 : "\xEF\xBB\xBF" + utf8));
    ASSERT_TRUE(SaveStrToFile_Utf8(f, c.text, fmSaveDefault, false));
    EXPECT_TRUE(ScratchDir::Read(f) == utf8);
    ASSERT_TRUE(SaveStrToFile_Ansi(f, c.text));
    EXPECT_TRUE(ScratchDir::Read(f) == ConvertStrToAnsiStr(c.text).bytes);
  }

  // A folder that cannot be written: every writer answers false and the file stays whole.
  ScratchDir::Write(d / u"blocker", "not a folder");
  // The path lies under a regular file, so creating it fails with Not a directory.
  const String bad = d / u"blocker/x.txt";
  EXPECT_FALSE(SaveStrToFile_Ansi(bad, u"x"));
  EXPECT_FALSE(SaveAnsiStrToFile(bad, ByteStr("x")));
  EXPECT_FALSE(SaveStrToFile_Utf8(bad, u"x", fmSaveDefault, true));
  EXPECT_FALSE(SaveStrToFile_Unicode(bad, u"x"));
  EXPECT_EQ(LastFileError(), bad + u": Not a directory");  // what a failed save can tell the user
  // The Core writer raises EFCreateError where the others return false.
  EXPECT_THROW(SaveStrToFile_UnicodeCore(bad, u"x"), EFCreateError);
  EXPECT_EQ(ScratchDir::Read(d / u"blocker"), "not a folder");
}

TEST(UvrSysFiles, BackupNames) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"report.gtx", u"report.~gtx"},
      {u"a.b.txt", u"a.b.~txt"},
      {u"README", u"README.~"},
      {u".profile", u".~profile"},
      {u"/my.data/README", u"/my.data/README.~"},
      {u"/p/options.ini", u"/p/options.~ini"},
  };
  // A ~ goes after the last dot of the file name, and dots in folder names do not count; a name
  // without a dot gets ".~", and a leading dot is taken as the extension's dot.
  for (const auto& [name, backup] : cases) EXPECT_EQ(GetBackupFileName(name), backup);
}

TEST(UvrSysFiles, PathRoutines) {
  struct Case {
    String got, want;
  } cases[] = {
      {Path_IncludeTrailingBackslash(u""), u"/"},
      {Path_IncludeTrailingBackslash(u"/a"), u"/a/"},
      {Path_IncludeTrailingBackslash(u"/a/"), u"/a/"},
      {Path_ExcludeTrailingBackslash(u"/a//"), u"/a/"},
      {Path_ExcludeTrailingBackslash(u"/a"), u"/a"},
      {RemoveExtAfterLastDot(u"/my.data/project"), u"/my"},
      {RemoveExtAfterLastDot(u"name"), u"name"},
      {RemoveLeadingDotOfExt(u".txt"), u"txt"},
      {RemoveLeadingDotOfExt(u"txt"), u"txt"},
      {GetPathWithoutExt(u"/p/work.hvp", true), u"/p/work/"},
      {GetPathWithoutExt(u"/my.data/project", false), u"/my"},
      {AddPrefixToFileName(u"/d/page.gtx", u"old-"), u"/d/old-page.gtx"},
      {AddPrefixToFileName(u"page.gtx", u"old-"), u"old-page.gtx"},
      {GetFileMaskOfPath(u"/d/"), u"/"},
      {GetFileMaskOfPath(u"/d/a.txt"), u"*.txt"},
      {GetFileMaskOfPath(u"/d/a"), u"*."},
      {GetFileMaskOfPath(u"/d/*.*"), u"*.*"},
      {GetFileMaskOfPath(u"a.txt"), u""},
      {GetFileMaskOfPath(u"/d/a|b.txt"), u""},
      {ExtractPathLastItem(u"/d/file.txt", u'/', false, false, false, false), u"file"},
      {ExtractPathLastItem(u"/d/file.txt", u'/', false, false, true, false), u"file.txt"},
      {ExtractPathLastItem(u"/d/sub/", u'\\', false, true, false, false), u"sub\\"},
      {ExtractPathLastItem(u"/d/v1.2", u'/', true, false, false, true), u"/v1.2"},
      {ExtractPathLastItem(u"/d.x/name", u'/', false, false, false, false), u"name"},
      {ExtractPathLastItem(u"bare", u'\\', true, true, false, false), u"\\bare\\"},
      {ExtractPathLastItem(u"file.txt", u'/', true, true, false, false), u"file"},
      {ExtractPathLastItem(u"", u'/', true, true, false, false), u""},
  };
  // RemoveExtAfterLastDot cuts at the last dot of the whole path, folder names included;
  // Path_ExcludeTrailingBackslash removes only one slash; GetFileMaskOfPath gives *. for a file
  // with no extension, and an empty string for a bare name or an invalid character.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;

  struct Check {
    bool got, want;
  } checks[] = {
      {HasNoInvalidPathChars(u"*a*b"), true},  // only the first occurrence is tested
      {HasNoInvalidPathChars(u"a*"), false},         {HasNoInvalidPathChars(u"/ok/path"), true},
      {HasNoInvalidFileNameChars(u"a:b"), false},    {HasNoInvalidFileNameChars(u"a\\b"), false},
      {IsValidFolderPath(u"/d/", false), true},      {IsValidFolderPath(u"/d", false), false},
      {IsValidFolderPath(u"", false), false},        {IsValidFilePath(u"/d/a.txt", false), true},
      {IsValidFilePath(u"a.txt", false), false},     {IsValidFilePath(u"/d/", false), false},
      {IsValidFilePath(u"/d?/a.txt", false), false},
  };
  for (size_t i = 0; i < std::size(checks); ++i) EXPECT_EQ(checks[i].got, checks[i].want) << "check " << i;
}

TEST(UvrSysFiles, ExistenceChecks) {
  ScratchDir d;
  ScratchDir::Write(d / u"a?.txt", "");
  // With false as the third argument an existing file passes even though ? is not valid in a name.
  EXPECT_TRUE(IsValidFilePath(d / u"a?.txt", true, false));
  EXPECT_FALSE(IsValidFilePath(d / u"a?.txt", true, true));  // exists, but the name is not valid
  EXPECT_FALSE(IsValidFilePath(d / u"b.txt", true));
  EXPECT_TRUE(IsValidFolderPath(d.Slashed(), true));
  EXPECT_FALSE(IsValidFolderPath(d / u"a?.txt", true, false));
}

TEST(UvrSysFiles, BackupAndRestore) {
  ScratchDir d;
  const String page = d / u"page.gtx";
  EXPECT_FALSE(BackupFile(page, false));  // nothing to back up
  EXPECT_FALSE(PathExists(d / u"page.~gtx"));
  EXPECT_TRUE(CopyFileByStream(page, d / u"copy"));  // a missing source copies nothing
  EXPECT_FALSE(PathExists(d / u"copy"));

  ScratchDir::Write(page, "v1");
  ScratchDir::Write(d / u"page.~gtx", "older backup");
  // The copy replaces the older backup; RestoreBackupFile copies it back and keeps the backup, and
  // BackupFile with true also removes the original.
  ASSERT_TRUE(BackupFile(page, false));
  EXPECT_EQ(ScratchDir::Read(d / u"page.~gtx"), "v1");
  ScratchDir::Write(page, "v2 damaged");
  ASSERT_TRUE(RestoreBackupFile(page));
  EXPECT_EQ(ScratchDir::Read(page), "v1");
  EXPECT_TRUE(FileExists(d / u"page.~gtx"));
  ASSERT_TRUE(BackupFile(page, true));
  EXPECT_FALSE(PathExists(page));
  EXPECT_FALSE(RestoreBackupFile(d / u"other.gtx"));

  // A backup that cannot be written keeps the last good one.
  ScratchDir::Write(d / u"p/page.gtx", "new");
  fs::create_directory(d.Path() / "p/page.~gtx");
  EXPECT_FALSE(BackupFile(d / u"p/page.gtx", true));
  EXPECT_TRUE(FileExists(d / u"p/page.gtx"));  // not deleted after a failed copy

  // Before a write: a file not there needs no backup; one whose backup failed must not be written.
  EXPECT_TRUE(BackupFileBeforeWrite(d / u"p/none.gtx"));
  EXPECT_FALSE(BackupFileBeforeWrite(d / u"p/page.gtx"));
  EXPECT_NE(LastFileError().find(u"page.~gtx"), String::npos);
  // The backup of page.~gtx is page.~~gtx.
  EXPECT_TRUE(BackupFileBeforeWrite(d / u"page.~gtx"));
  EXPECT_EQ(ScratchDir::Read(d / u"page.~~gtx"), "v1");
}

TEST(UvrSysFiles, TopLevelWindowMatching) {
  const String longTitle = String(254, u'x') + u"tail";
  struct Case {
    const char16_t* cls;
    String title;
    TvrDynStringArray parts;
    bool match;
  } cases[] = {
      {u"Hourvane", u"Hourvane Timesheets - work.hvp", {}, true},
      {u"Hourvane", u"", {}, true},
      {u"Hourvane", u"Hourvane Timesheets", {u"Timesheets", u"Hourvane"}, true},
      {u"Hourvane", u"Hourvane Timesheets", {u"timesheets"}, false},
      {u"Hourvane", u"Hourvane Timesheets", {u""}, false},
      {u"hourvane", u"Hourvane Timesheets", {}, false},
      {u"Hourvane", longTitle, {u"xxx"}, true},
      {u"Hourvane", longTitle, {u"tail"}, false},
  };
  // The class must match exactly, case included, and the title must contain every part, case
  // included; an empty part never matches, and only the start of a long title is searched, so tail
  // at index 254 is not found.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TopLevelWindowMatches(cases[i].cls, cases[i].title, u"Hourvane", cases[i].parts),
              cases[i].match)
        << "case " << i;
  TvrDynTHandleArray handles{1, 2};
  ::unsetenv("DISPLAY");
  // With DISPLAY unset no windows are found, and the earlier handles are cleared.
  FindTopLevelWindows(u"Hourvane", {}, handles);
  EXPECT_TRUE(handles.empty());
}

}  // namespace
}  // namespace hv
