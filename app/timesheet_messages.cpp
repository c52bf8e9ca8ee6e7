#include "app/timesheet_messages.h"

#include "app/program_texts.h"
#include "gui/language/UvrSysLan_TransCore_Dialogs_Vcl.h"

namespace hv {

namespace {

struct TNative {
  StringView Key;
  StringView Text;
};

// The English texts, exactly as users have always seen them.
constexpr TNative kNatives[] = {
    {u"ErrorOccuredReport", u"Error occured on row/col:"},
    {u"ErrorOccuredWithError", u"with error:"},
    {u"ErrorOccuredEmptyCell", u"You can not have en empty cell here"},
    {u"ErrorOccuredInvalidCell", u"Value in cell is invalid"},
    {u"TimeCollisionDetected", u"Time collision/overlap detected on row/col:"},
    {u"EndTimeLesserDetected", u"End-time is lesser than start-time detected on row:"},
    {u"ForMergeToWorkSee", u"For merging to work, see options in \"Tools -> Project Options -> Work\"."},
    {u"DidNotFindAnyMergeTime", u"Did not find any \"mergeable\" time for:"},
    {u"DidNotFindEnoughMergeTime", u"Did not enough \"mergeable\" time for:"},
};

StringView NativeText(StringView AKey) {
  for (const TNative& n : kNatives)
    if (n.Key == AKey) return n.Text;
  return AKey;
}

}  // namespace

String TimeSheetMsgText(StringView AKey) { return ProgramText(kTransSect_MessageFrontMain, AKey, NativeText(AKey)); }

void TimeSheetMsgShow(const String& AText, TMsgDlgType AKind) { MessageDlgTrans(AText, AKind, mbsOK, 0); }

}  // namespace hv
