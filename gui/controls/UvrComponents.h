#pragma once
// Non-visual components: the program log and the margins of text controls.

#include "base/CvrThread.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <QObject>

#include <memory>

namespace hv {

// Four distances in pixels, one per side.
struct TvrSizeDirections {
  Integer Top = 0;
  Integer Left = 0;
  Integer Bottom = 0;
  Integer Right = 0;
  bool operator==(const TvrSizeDirections&) const = default;
};

// The program log: entries of a few lines each (what happened, when, where, in which process and
// thread), collected in LogStrings and written to LogFile. The file grows entry by entry and is
// never cut short: a save that cannot read the old content or cannot write the file keeps the
// entries for the next save. The file is UTF-8 with a byte-order mark. Any thread may log.
class TvrLogging : public QObject {
  Q_OBJECT

 public:
  explicit TvrLogging(QObject* AOwner = nullptr);
  ~TvrLogging() override;

  // Adds one entry and, with AutoSaveLog and a LogFile, writes it out. The heading tells what was
  // given: "--Info--" (neither exception nor message), "--Message--", "--Exception--" or
  // "--Combined--"; an empty message counts as none. Library exceptions raised on the way are
  // swallowed: logging never fails its caller.
  void Log(const QObject* ASender, const Exception* AException, const String& ACustomID,
           const String& ACustomMessage);
  // Writes the entries that wait: appended to the file's earlier content (WriteLogCumulative) or
  // replacing it. They stay waiting when the file cannot be created, read or written.
  void SaveToFile();

  bool AutoSaveLog() const;
  void SetAutoSaveLog(bool AValue);
  bool WriteLogCumulative() const;
  void SetWriteLogCumulative(bool AValue);
  String LogFile() const;
  void SetLogFile(const String& AValue);
  // The entries not written yet. Read it while no other thread logs.
  const TStrings& LogStrings() const { return *FLogStrings; }
  // Replaces the waiting entries with a copy of the lines.
  void SetLogStrings(const TStrings& AValue);

 private:
  void AddEntry(const QObject* ASender, const Exception* AException, const String& ACustomID,
                const String& ACustomMessage, int AOsError);

  mutable TvrCriticalSection FCS_ThreadSafeLog;
  bool FAutoSaveLog = true;
  bool FWriteLogCumulative = true;
  String FLogFileName;
  std::unique_ptr<TStringList> FLogStrings;
};

// The class name a sender is logged with: the name of its most derived class, without the
// program's namespace.
String LogSenderClassName(const QObject* ASender);

}  // namespace hv
