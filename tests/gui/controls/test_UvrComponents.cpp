/*
 * Checks how TvrLogging formats, collects and saves log entries. Before each test the fixture
 * installs a fake clock fixed at one instant, and it puts the previous clock back afterwards, so
 * every entry's two time lines match the constants the helpers expect. ProcessLines, InfoEntryText
 * and Lines build the expected text. LogInfo logs a bare entry right after setting errno to
 * ENOENT, which makes the error line read 2. The saving tests rely on entries leaving the
 * in-memory list once written and staying there while the file cannot be written.
 */
#include "gui/controls/UvrComponents.h"

#include "base/UvrSysExceptions.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Utf.h"
#include "tests/support/ScratchDir.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace hv {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// UTF-8 byte order mark that starts every saved log file, even when the older content had none.
const std::string kBom = "\xEF\xBB\xBF";

class LoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPrevious = SetClock(std::make_unique<TFakeClock>(EncodeDateTime(2026, 3, 14, 9, 26, 53, 0)));
  }
  void TearDown() override { SetClock(std::move(FPrevious)); }

  // The lines every entry holds between its time and its own details.
  static std::vector<std::string> ProcessLines(const std::string& threadId) {
    // The error number is 2 because errno is set to ENOENT just before every logged entry. The
    // main thread ID is expected to equal the process ID, and the caller passes the current
    // thread's ID.
    return {"Last Windows Error: 2 (\"No such file or directory\")",
            "Current Process ID: " + std::to_string(::getpid()), "Current Thread ID: " + threadId,
            "Main Thread ID: " + std::to_string(::getpid()),
            "Current Work Directory: " + fs::current_path().string()};
  }

  static std::vector<std::string> Lines(const TStrings& list) {
    std::vector<std::string> lines;
    // Converts each UTF-16 line so that whole entries can be compared as vectors of std::string.
    for (Integer i = 0; i < list.Count(); ++i) lines.push_back(Utf16ToUtf8(list[i]));
    return lines;
  }

  // An entry without sender, id or details, as it reads in the file.
  static std::string InfoEntryText() {
    std::string text =
        "--Info--\r\nDateTime (ISO): 2026-03-14 09:26:53\r\nDateTime (native): 3/14/2026 9:26:53 AM\r\n";
    for (const auto& line : ProcessLines(std::to_string(::getpid()))) text += line + "\r\n";
    // The closing blank line makes a bare entry nine lines long: header, two time lines, five
    // process lines and the blank.
    return text + "\r\n";
  }

  static void LogInfo(TvrLogging& log) {
    // errno is set right before Log because the entry reports the last error at the moment of
    // logging.
    errno = ENOENT;
    log.Log(nullptr, nullptr, u"", u"");
  }

 private:
  std::unique_ptr<IClock> FPrevious;
};

TEST_F(LoggingTest, EntryLinesFollowWhatWasGiven) {
  QPushButton button;
  button.setObjectName(QStringLiteral("btnSave"));
  TvrLogging self;
  const EvrOperationNotPossible error(u"Disk full?");
  // The header depends on what was given. No arguments gives Info, and a sender with a message
  // gives Message. A sender with an exception but no message gives Exception, and an exception
  // with a message gives Combined. A sender without an object name still writes an empty Sender
  // Name line.
  const struct {
    const QObject* sender;
    const Exception* exception;
    String id, message;
    std::vector<std::string> head, tail;
  } cases[] = {
      {nullptr, nullptr, u"", u"", {"--Info--"}, {}},
      {&button,
       nullptr,
       u"",
       u"Saved \u00C4rger",
       {"--Message--", "Sender Class Name: QPushButton", "Sender Name: btnSave"},
       {"Message: Saved \u00C4rger"}},
      {&self,
       &error,
       u"",
       u"",
       {"--Exception--", "Sender Class Name: TvrLogging", "Sender Name: "},
       {"Exception Class Name: EvrOperationNotPossible", "Exception Message: Disk full?"}},
      {&button,
       &error,
       u"ID-7",
       u"while saving",
       {"--Combined--", "Sender Class Name: QPushButton", "Sender Name: btnSave"},
       {"ID: ID-7", "Message: while saving", "Exception Class Name: EvrOperationNotPossible",
        "Exception Message: Disk full?"}},
  };
  for (const auto& c : cases) {
    // A fresh log for each case keeps LogStrings down to that case's single entry.
    TvrLogging log;
    errno = ENOENT;
    log.Log(c.sender, c.exception, c.id, c.message);
    // The expected entry is the header, the two time lines, the sender lines, the process lines,
    // then ID, message and exception lines, and finally a blank line.
    std::vector<std::string> expected = {c.head[0], "DateTime (ISO): 2026-03-14 09:26:53",
                                         "DateTime (native): 3/14/2026 9:26:53 AM"};
    expected.insert(expected.end(), c.head.begin() + 1, c.head.end());
    for (const auto& line : ProcessLines(std::to_string(::getpid()))) expected.push_back(line);
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    expected.push_back("");
    EXPECT_EQ(Lines(log.LogStrings()), expected) << c.head[0];
  }
}

TEST_F(LoggingTest, EntriesFromThreadsStayWholeAndNameTheirThread) {
  TvrLogging log;
  constexpr int kThreads = 4, kEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&log] {
      for (int i = 0; i < kEach; ++i) LogInfo(log);
    });
  for (auto& t : threads) t.join();
  const auto lines = Lines(log.LogStrings());
  // Four threads logging 25 entries each give 900 lines. Stepping by nine lines only lands on
  // headers if no two entries were interleaved.
  const size_t entrySize = 9;
  ASSERT_EQ(lines.size(), entrySize * kThreads * kEach);
  for (size_t at = 0; at < lines.size(); at += entrySize) {
    ASSERT_EQ(lines[at], "--Info--");
    // Index 5 is the current thread line. A worker thread must not report the process ID, which is
    // what the main thread reports.
    EXPECT_NE(lines[at + 5], "Current Thread ID: " + std::to_string(::getpid()));
    EXPECT_EQ(lines[at + 6], "Main Thread ID: " + std::to_string(::getpid()));
    EXPECT_EQ(lines[at + 8], "");
  }
}

TEST_F(LoggingTest, CumulativeSavesKeepTheOldContentAndOthersReplaceIt) {
  ScratchDir d;
  const String file = d / u"program.log";
  // The old content is single-byte text with LF endings. The cumulative save reads it back in, so
  // it returns as UTF-8 (byte E9 becomes C3 A9) with CRLF endings and a leading mark.
  ScratchDir::Write(file, "from an earlier caf\xE9 run\n");  // ANSI, no mark, LF only
  TvrLogging log;
  log.SetLogFile(file);
  LogInfo(log);
  LogInfo(log);
  EXPECT_EQ(ScratchDir::Read(file),
            kBom + "from an earlier caf\xC3\xA9 run\r\n" + InfoEntryText() + InfoEntryText());
  // After a successful automatic save the in-memory list is emptied, so no entry is written twice.
  EXPECT_EQ(log.LogStrings().Count(), 0);

  // A non-cumulative save replaces the file, so only the newest entry remains.
  log.SetWriteLogCumulative(false);
  LogInfo(log);
  EXPECT_EQ(ScratchDir::Read(file), kBom + InfoEntryText());

  // Without AutoSaveLog entries wait for an explicit save.
  log.SetAutoSaveLog(false);
  log.SetWriteLogCumulative(true);
  LogInfo(log);
  EXPECT_EQ(ScratchDir::Read(file), kBom + InfoEntryText());
  // SaveToFile appends the one pending entry to the one already in the file.
  log.SaveToFile();
  EXPECT_EQ(ScratchDir::Read(file), kBom + InfoEntryText() + InfoEntryText());

  log.Log(nullptr, nullptr, u"", u"\u00C4rger \u20AC");
  log.SaveToFile();
  // Non-ASCII message text is saved as UTF-8.
  EXPECT_NE(ScratchDir::Read(file).find("\r\nMessage: \xC3\x84rger \xE2\x82\xAC\r\n"), std::string::npos);
}

TEST_F(LoggingTest, EntriesWaitUntilTheFileCanBeWritten) {
  ScratchDir d;
  TvrLogging log;
  LogInfo(log);  // before the file name is known
  log.SetLogFile(d / u"logs/misc/program.log");
  LogInfo(log);  // the folder does not exist (yet)
  // Eighteen lines means both entries are still held, because neither could be saved. The log does
  // not create the missing folders.
  EXPECT_EQ(log.LogStrings().Count(), 18);
  EXPECT_FALSE(fs::exists(d.Path() / "logs"));

  fs::create_directories(d.Path() / "logs/misc");
  // Once the folder exists, the next entry saves all three held entries in order.
  LogInfo(log);
  EXPECT_EQ(ScratchDir::Read(d / u"logs/misc/program.log"),
            kBom + InfoEntryText() + InfoEntryText() + InfoEntryText());
  EXPECT_EQ(log.LogStrings().Count(), 0);
}

// Runs `f` with file permissions in force: as an ordinary user when the tests run as the
// super-user, who may read and write anything.
template <class F>
void WithPermissionsEnforced(F&& f) {
  // For a user other than root, permissions already apply, so f simply runs.
  if (::geteuid() != 0) return f();
  // Only the effective user ID changes, which is what lets seteuid(0) switch back afterwards.
  ASSERT_EQ(::seteuid(65534), 0);
  f();
  ASSERT_EQ(::seteuid(0), 0);
}

TEST_F(LoggingTest, HistoryIsNeverReplacedWhenItCannotBeReadOrWritten) {
  ScratchDir d;
  // The folder starts fully open, and later steps narrow access one obstacle at a time.
  fs::permissions(d.Path(), fs::perms::all);
  const String file = d / u"program.log";
  const std::string history = kBom + "years of history\r\n";
  ScratchDir::Write(file, history);
  TvrLogging log;
  log.SetLogFile(file);

  // With no permission on the file, the file can be neither read nor written. The entry must stay
  // in memory (9 lines) and the history must stay untouched.
  fs::permissions(ToPath(file), fs::perms::none);
  WithPermissionsEnforced([&] { LogInfo(log); });
  // Read access comes back so that the check itself can read the file.
  fs::permissions(ToPath(file), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(ScratchDir::Read(file), history);
  EXPECT_EQ(log.LogStrings().Count(), 9);

  // Second obstacle: others may enter the folder and read the file but not write. Both entries
  // stay held (18 lines).
  fs::permissions(d.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  WithPermissionsEnforced([&] { LogInfo(log); });  // readable, but the folder takes no new file
  EXPECT_EQ(ScratchDir::Read(file), history);
  EXPECT_EQ(log.LogStrings().Count(), 18);

  fs::permissions(d.Path(), fs::perms::all);
  LogInfo(log);
  // With access restored, all three held entries are appended after the history, and its mark is
  // not repeated.
  EXPECT_EQ(ScratchDir::Read(file), history + InfoEntryText() + InfoEntryText() + InfoEntryText());
  EXPECT_EQ(log.LogStrings().Count(), 0);
}

TEST_F(LoggingTest, SettingLogStringsCopiesTheLines) {
  TStringList lines;
  lines.Add(u"a");
  lines.Add(u"b");
  TvrLogging log;
  log.SetLogStrings(lines);
  // Clearing the source after SetLogStrings must leave the log's own copy unchanged.
  lines.Clear();
  EXPECT_EQ(Lines(log.LogStrings()), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace hv
