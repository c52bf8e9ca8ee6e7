/*
 * Implements the program log and its helpers. Log records errno first, then, under the log's
 * critical section, builds one entry of labelled lines in FLogStrings and, with auto-save and a
 * file name, calls SaveToFile. SaveToFile makes sure the file exists, reads its old content in
 * cumulative mode, appends the waiting lines and writes everything as UTF-8. The property
 * accessors share the same lock. SaveToFile locks again while Log already holds the lock, so the
 * code relies on the critical section letting the same thread in twice.
 */
#include "gui/controls/UvrComponents.h"

#include "base/UvrDateTime.h"
#include "base/UvrSysFiles.h"
#include "platform/rtl/Clock.h"
#include "platform/os/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <unistd.h>

namespace hv {

namespace {

// The thread that ran the program's initialisation.
const Cardinal MainThreadID = GetCurrentThreadID_Checked();

String OsErrorText(int AError) {
  char buffer[256];
  // The GNU variant answers a pointer to the text, in the buffer or a static one.
  const char* text = ::strerror_r(AError, buffer, sizeof buffer);
  return Utf8ToUtf16(text ? text : "");
}

String CurrentDirectory() {
  std::error_code ec;
  const auto dir = std::filesystem::current_path(ec);
  return ec ? String() : FromPath(dir);
}

// The old log as text. False when it exists but cannot be read: writing it over would lose it.
bool ReadOldLog(const String& AFileName, String& AText) {
  // SaveToFile has already made sure the file exists, so a false open here ends the save and keeps
  // the waiting entries.
  if (!OpenFileStream_IfExists(AFileName)) return false;
  AText = LoadTextFile_AutoDetect(AFileName);
  if (!AText.empty()) return true;
  // Content that reads as nothing (beyond a byte-order mark) was not read.
  std::error_code ec;
  const auto size = std::filesystem::file_size(ToPath(AFileName), ec);
  // A file of at most 3 bytes, such as one holding only the UTF-8 byte-order mark, counts as read
  // and empty; a 10-byte file that decodes to nothing counts as unread.
  return !ec && size <= 3;
}

}  // namespace

String LogSenderClassName(const QObject* ASender) {
  String name = Utf8ToUtf16(ASender->metaObject()->className());
  constexpr StringView kOwnNamespace = u"hv::";
  // Only the program's own prefix is cut: "hv::TvrPanel" becomes "TvrPanel", while names in other
  // namespaces stay whole.
  if (name.starts_with(kOwnNamespace)) name.erase(0, kOwnNamespace.size());
  return name;
}

TvrLogging::TvrLogging(QObject* AOwner) : QObject(AOwner), FLogStrings(std::make_unique<TStringList>()) {}

TvrLogging::~TvrLogging() = default;

bool TvrLogging::AutoSaveLog() const {
  std::lock_guard guard(FCS_ThreadSafeLog);
  return FAutoSaveLog;
}

void TvrLogging::SetAutoSaveLog(bool AValue) {
  std::lock_guard guard(FCS_ThreadSafeLog);
  FAutoSaveLog = AValue;
}

bool TvrLogging::WriteLogCumulative() const {
  std::lock_guard guard(FCS_ThreadSafeLog);
  return FWriteLogCumulative;
}

void TvrLogging::SetWriteLogCumulative(bool AValue) {
  std::lock_guard guard(FCS_ThreadSafeLog);
  FWriteLogCumulative = AValue;
}

String TvrLogging::LogFile() const {
  std::lock_guard guard(FCS_ThreadSafeLog);
  return FLogFileName;
}

void TvrLogging::SetLogFile(const String& AValue) {
  std::lock_guard guard(FCS_ThreadSafeLog);
  FLogFileName = AValue;
}

void TvrLogging::SetLogStrings(const TStrings& AValue) {
  std::lock_guard guard(FCS_ThreadSafeLog);
  FLogStrings->Assign(AValue);
}

void TvrLogging::Log(const QObject* ASender, const Exception* AException, const String& ACustomID,
                     const String& ACustomMessage) {
  const int osError = errno;  // before anything below sets it
  // One lock covers both adding and saving, so lines from entries logged by other threads cannot
  // interleave.
  std::lock_guard guard(FCS_ThreadSafeLog);
  try {
    AddEntry(ASender, AException, ACustomID, ACustomMessage, osError);
    if (FAutoSaveLog && !FLogFileName.empty()) SaveToFile();
  } catch (const Exception&) {
    // A log problem must never become the caller's problem.
  }
}

void TvrLogging::AddEntry(const QObject* ASender, const Exception* AException, const String& ACustomID,
                          const String& ACustomMessage, int AOsError) {
  // Both time lines use this one value, so the ISO and the native text show the same moment.
  const TDateTime now = Now();
  const bool hasMessage = !ACustomMessage.empty();
  TStrings& lines = *FLogStrings;
  if (AException && hasMessage)
    lines.Add(u"--Combined--");
  else if (AException)
    lines.Add(u"--Exception--");
  else if (hasMessage)
    lines.Add(u"--Message--");
  else
    lines.Add(u"--Info--");
  lines.Add(u"DateTime (ISO): " + DateTimeToStr_Invariant(dtkDateTime, now));
  lines.Add(u"DateTime (native): " + DateTimeToStr(now));
  if (ASender) {
    lines.Add(u"Sender Class Name: " + LogSenderClassName(ASender));
    lines.Add(u"Sender Name: " + ASender->objectName().toStdU16String());
  }
  // The error number is the one Log captured on entry, not the current errno, which the calls
  // above may have changed.
  lines.Add(u"Last Windows Error: " + IntToStr(Integer(AOsError)) + u" (\"" + OsErrorText(AOsError) + u"\")");
  lines.Add(u"Current Process ID: " + IntToStr(Int64(::getpid())));
  lines.Add(u"Current Thread ID: " + IntToStr(Int64(GetCurrentThreadID_Checked())));
  lines.Add(u"Main Thread ID: " + IntToStr(Int64(MainThreadID)));
  lines.Add(u"Current Work Directory: " + CurrentDirectory());
  if (!ACustomID.empty()) lines.Add(u"ID: " + ACustomID);
  if (hasMessage) lines.Add(u"Message: " + ACustomMessage);
  if (AException) {
    lines.Add(u"Exception Class Name: " + AException->ClassName());
    lines.Add(u"Exception Message: " + AException->Message());
  }
  lines.Add(u"");
}

void TvrLogging::SaveToFile() {
  std::lock_guard guard(FCS_ThreadSafeLog);
  // Without a file name nothing is written and the entries keep waiting.
  if (FLogFileName.empty()) return;
  if (!FileExists(FLogFileName)) {
    // An empty file is created first; if it still does not exist afterwards, the save ends and the
    // entries wait for the next one.
    WriteFileAtomic(FLogFileName, {});
    if (!FileExists(FLogFileName)) return;
  }
  TStringList content;
  if (FWriteLogCumulative) {
    String old;
    // Old content that cannot be read ends the save, because writing the file over would lose the
    // earlier entries.
    if (!ReadOldLog(FLogFileName, old)) return;
    content.SetText(old);
  }
  content.AddStrings(*FLogStrings);
  // Only a successful write empties the waiting list; after a failure the entries stay and go out
  // with the next save, ahead of any newer ones.
  if (SaveStrToFile_Utf8(FLogFileName, content.Text(), fmSaveDefault, true)) FLogStrings->Clear();
}

}  // namespace hv
