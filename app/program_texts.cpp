#include "app/program_texts.h"

#include "base/UvrSysExceptions.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace hv {

namespace {

constexpr StringView P = kTransFileProgram;
constexpr StringView M = kTransSect_MessageFrontMain;
constexpr StringView X = kTransSect_MixedFrontMain;
constexpr StringView O = u"__MessageText_ProjectOverview";

constexpr TNativeText kProgramTexts[] = {
    {P, M, u"DiskFileChangedOverwrite",
     u"File \"{dynDirFilePathName}\" on disk changed since loaded - overwrite anyway?", true},
    {P, M, u"TotalDaysDetails", u"Total Days:"},
    {P, M, u"TotalHoursDetails", u"Total Hours:"},
    {P, M, u"AverageHoursDayDetails", u"Average Hours / Day:"},
    {P, M, u"TotalMoneyDetails", u"Total Money:"},
    // The labels of a narrow status bar.
    {P, M, u"TotalDaysShort", u"Days:"},
    {P, M, u"TotalHoursShort", u"Hours:"},
    {P, M, u"AverageHoursDayShort", u"Per Day:"},
    {P, M, u"TotalMoneyShort", u"Money:"},
    {P, M, u"TimeCollisionDetected", u"Time collision/overlap detected on row/col:"},
    {P, M, u"EndTimeLesserDetected", u"The end of row {dynSheetRow} is before its start.", true},
    {P, M, u"ErrorOccuredReport", u"Error occurred on row/col:"},
    {P, M, u"ErrorOccuredWithError", u"with error:"},
    {P, M, u"ErrorOccuredEmptyCell", u"You cannot leave this cell empty"},
    {P, M, u"ErrorOccuredInvalidCell", u"Value in cell is invalid"},
    // A start or end typed as a time alone.
    {P, M, u"ErrorOccuredDateMissing", u"The date is missing"},
    // Before 1900 a date-time's time of day counts backwards; such a start or end is refused.
    {P, M, u"ErrorOccuredDateBefore1900", u"Dates before 1900 cannot be used"},
    // An end typed as a date alone, in the import's words.
    {P, M, u"ErrorOccuredEndWithoutTime", u"the end has no time of day"},
    // Asked before a period is cut into more day rows than a week has days.
    {P, M, u"SplitPeriodIntoDayRows",
     u"The period on row {dynSheetRow}, from {dynPeriodStart} to {dynPeriodEnd}, covers {dynPeriodDays} "
     u"days. Split it into one row for each day?",
     true},
    // Told when the clock stopped after the clocks went forward or back while it ran.
    {P, M, u"ClockRanAcrossTimeChange",
     u"The clocks changed (daylight saving time) while the clock ran. The period from {dynPeriodStart} "
     u"lasted {dynPeriodLength}, so its end is written as {dynPeriodEnd}, not as the clocks read now "
     u"({dynClockNow}).",
     true},
    // Asked before the periods of a day with different tasks are merged into rows without a task.
    {P, M, u"MergeDropsTasks",
     u"Some days have periods of different tasks; their merged rows will have no task. Tasks dropped: "
     u"{dynMergeTasks}. Merge anyway?",
     true},
    // Told after an import that left fields of the file out, or kept lines it cannot count: one line
    // per reason follows.
    {P, M, u"ImportFieldsLeftOut",
     u"Not all of the file was taken into the sheet as it stood:{dynImportFields}", true},
    {P, M, u"ImportLeftOutNoColumn", u"{dynImportFields}: the sheet has no column of that name", true},
    {P, M, u"ImportLeftOutCalculated", u"{dynImportFields}: a column the sheet works out itself", true},
    {P, M, u"ImportLeftOutColumnTaken", u"{dynImportFields}: its column already took another field", true},
    {P, M, u"ImportLeftOutBeyondCaptions",
     u"{dynImportFields} of some lines: beyond the fields of the caption line", true},
    {P, M, u"ImportLeftOutBeyondCaptionsEveryLine",
     u"{dynImportFields}: beyond the fields of the caption line", true},
    {P, M, u"ImportLeftOutBeyondFourth",
     u"{dynImportFields} of some lines: beyond the fourth field of a line without a caption line", true},
    {P, M, u"ImportLeftOutBeyondFourthEveryLine",
     u"{dynImportFields}: beyond the fourth field of a line without a caption line", true},
    // Fields whose values the import's calculation replaced by its own.
    {P, M, u"ImportLeftOutRecalculated", u"{dynImportFields} of some lines: the sheet worked it out anew",
     true},
    {P, M, u"ImportLeftOutRecalculatedEveryLine", u"{dynImportFields}: the sheet worked it out anew", true},
    // Lines kept as rows that the calculation cannot count.
    {P, M, u"ImportLineNoStart", u"{dynImportFields}: no start that the sheet can read", true},
    {P, M, u"ImportLineStartWithoutTime", u"{dynImportFields}: the start has no time of day", true},
    {P, M, u"ImportLineNoEnd", u"{dynImportFields}: no end that the sheet can read", true},
    {P, M, u"ImportLineEndWithoutTime", u"{dynImportFields}: the end has no time of day", true},
    {P, M, u"ImportLineEndBeforeStart", u"{dynImportFields}: the end lies before the start", true},
    // The field that took the rest of the file, its line breaks and delimiters included.
    {P, M, u"ImportLineOpenQuote", u"{dynImportFields}: the file ends inside a quoted field that opens there",
     true},
    // A field of a line named by its place in the line, counted from 1.
    {P, M, u"ImportFieldNumber", u"field {dynImportFieldNumber}", true},
    // A line of the file named by its place in the file, counted from 1.
    {P, M, u"ImportLineNumber", u"line {dynImportLineNumber}", true},
    // The first few fields or lines of one reason, then how many more there are.
    {P, M, u"ImportFieldsAndMore", u"{dynImportFields} and {dynImportFieldCount} more", true},
    {P, M, u"ImportHoldsNoPeriods",
     u"The file holds no periods: none of its lines has a start (a date with a time of day) that the "
     u"sheet can read. The sheet was left as it was."},
    // A refusal whose reason may lie in the fields left out, which follow one line per reason.
    {P, M, u"ImportNoStartFieldsLeftOut",
     u"The file was not imported: no start (a date with a time of day) reached the sheet. The sheet was "
     u"left as it was. These fields of the file found no place:{dynImportFields}",
     true},
    {P, M, u"DidNotFindAnyMergeTime", u"Did not find any \"mergeable\" time for:"},
    {P, M, u"DidNotFindEnoughMergeTime", u"Did not find enough \"mergeable\" time for:"},
    // Names the menu entry, the page and the setting as the Project Options window shows them.
    {P, M, u"ForMergeToWorkSee",
     u"For merging to work, see options in \"Tools -> Project options\", page \"Time and money\": tick "
     u"\"Favour this time frame if/when combining time entries in a timesheet\" for the time frames to merge "
     u"into."},
    {P, X, u"TimeSheetSL", u"time sheet"},
    {P, X, u"NotesSL", u"notes"},
    {P, X, u"SimpleTextCaptionEditCell", u"Edit Cell"},
    {P, X, u"SimpleTextCaptionOK", u"&OK"},
    {P, X, u"SimpleTextCaptionCancel", u"&Cancel"},
    {P, M, u"TitleTimeSheet", u"TimeSheet"},
    {P, M, u"TitleNotes", u"Notes"},
    {P, M, u"TitleOverview", u"Overview"},
    {P, O, u"StatIndexFromEqualLess", u"The \"from\" index must be less or equal to the \"to\" index."},
    {P, O, u"StatReadingSheets", u"Reading time sheets"},
    // A sheet whose file could not be read is named in the billing report with the reader's reason,
    // its bar in the charts marked, and the totals say that they leave it out.
    {P, O, u"StatSheetNotRead", u"Not read:"},
    {P, O, u"StatSheetNotReadMark", u"(not read)"},
    {P, O, u"StatSheetsLeftOut", u"Sheets not read and left out of the totals:"},
    {P, X, u"DialogFileTypeProjectFilesSL", u"project files"},
    // The titles of the dialogs that name a new file: the project's, or a page's, which is named by
    // the caption of its tab.
    {P, X, u"SaveProjectAsTitle", u"Save project as"},
    {P, X, u"SaveTimeSheetAsTitle", u"Save time sheet \"{dynPageTitle}\" as", true},
    {P, X, u"SaveNotesAsTitle", u"Save notes \"{dynPageTitle}\" as", true},
    // The file dialogs' entry that shows every file, whatever its name.
    {P, X, u"DialogFileTypeAllFiles", u"All files"},
    // The window title's name of a project that has no file yet.
    {P, X, u"NewProjectSL", u"new project"},
    {P, M, u"ProjectFileExistsReplace", u"The file \"{dynDirFilePathName}\" already exists. Replace it?",
     true},
    {P, M, u"ProjectDirExistsUse",
     u"Directory \"{dynDirFilePathName}\" already exists, ignore and use as storage for project files?",
     true},
    {P, M, u"ProjectDirGoneCreate",
     u"Directory \"{dynDirFilePathName}\" of the project files is gone (renamed, deleted or on a drive not "
     u"mounted). Create it anew, empty, and save the project into it?",
     true},
    {P, M, u"ProjectFilesDoesNotExist",
     u"The project file \"{dynDirFilePathName}\" does not exist. A new project will be created instead.",
     true},
    {P, M, u"DefaultSettingsNotWritten",
     u"The default project settings \"{dynDirFilePathName}\" could not be written.", true},
    {P, M, u"ProjectFileHoldsNoProject",
     u"The file \"{dynDirFilePathName}\" holds no project. A new project will be created instead.", true},
    // A project file that was cut short or damaged is opened with what it holds, and told.
    {P, M, u"ProjectFileIncomplete",
     u"The project file \"{dynDirFilePathName}\" is incomplete: it was cut short or damaged, and some of "
     u"the project's settings may be missing. The missing settings have their default values. The file "
     u"will not be replaced without asking you.",
     true},
    // Asked before such a file is replaced; the incomplete file is first copied to the second name.
    {P, M, u"ProjectFileIncompleteReplace",
     u"The project file \"{dynDirFilePathName}\" was incomplete when it was opened. Replace it with the "
     u"project as it is now? The incomplete file will be kept as \"{dynBackupFilePathName}\".",
     true},
    // Opening a project tells in one message which of its pages could not be opened, one line each.
    {P, M, u"PagesNotOpened",
     u"These pages of the project could not be opened. They keep their places in the project and open "
     u"once their files can be read:"},
    {P, M, u"PageFileMissing", u"The file \"{dynDirFilePathName}\" does not exist.", true},
    // Follows the list of pages not opened when a project opens; No keeps them.
    {P, M, u"PagesNotOpenedRemove",
     u"Remove these pages from the project? Their files, where there are any, are left as they are."},
    // Saving the project as another tells in one message which files of pages without a tab could
    // not go along into the new data folder, one line each.
    {P, M, u"PagesNotCopied",
     u"These pages of the project could not be copied into its new folder. They keep their places in the "
     u"project and open once their files are there:"},
    {P, M, u"CannotKeepFileBeforeContinue",
     u"This file/page can not be kept before the project as a whole has been created and saved. Continue?"},
    {P, M, u"SaveFileChangesBeforeClosing", u"Save file/page changes before closing it?"},
    {P, M, u"SaveFileBeforeClosing", u"Save file/page before closing it?"},
    {P, M, u"SaveChangesProjectNamed", u"Save project \"{dynDirFilePathName}\" changes?", true},
    {P, M, u"SaveChangesProject", u"Save project changes?"},
    // Follows the save question, one line for each kind of change that its No discards.
    {P, M, u"SaveChangesProjectDiscards", u"No discards these changes:"},
    {P, M, u"SaveChangesProjectPages", u"Changed pages: {dynProjectPages}", true},
    {P, M, u"SaveChangesProjectPagesAndMore", u"{dynProjectPages} and {dynProjectPageCount} more", true},
    {P, M, u"SaveChangesProjectSettings", u"The project's settings"},
    {P, M, u"SaveChangesProjectOpenPages", u"The list of the project's open pages"},
    // A print that failed part-way names the pages it could not print.
    {P, M, u"PrintPagesFailed", u"These pages could not be printed:"},
    // Shown in the status bar, followed by the number of each page begun after the first.
    {P, M, u"PrintingPage", u"Printing page"},
    // A printed page begins with its name and the project's; each sheet of paper is numbered
    // within the page's printout.
    {P, M, u"PrintedProject", u"Project:"},
    {P, M, u"PrintedPage", u"Page {dynPageNumber} of {dynPageCount}", true},
    // A failed write of the project file is told, never passed over.
    {P, M, u"ProjectFileNotWritten", u"The project file \"{dynDirFilePathName}\" could not be written.",
     true},
};

}  // namespace

std::span<const TNativeText> ProgramNativeTexts() { return kProgramTexts; }

void RegisterNativeTexts(TvrlgLanguageController& AController, std::span<const TNativeText> ATexts) {
  for (const TNativeText& t : ATexts)
    AController.Set_TransResStr_Native(String(t.File), String(t.Section), String(t.Key), String(t.English),
                                       t.Template ? String(kTemplateSysCurly) : String());
}

String TransText(const TNativeText& AText, std::initializer_list<TvrlgTextVar> AVars) {
  return TransResText(GetLanguageControllerDefault(), String(AText.File), String(AText.Section), String(AText.Key),
                      String(AText.English), AVars);
}

const TNativeText& ProgramNativeText(StringView AKey) {
  for (const TNativeText& t : kProgramTexts)
    if (t.Key == AKey) return t;
  RaiseErrorClassWithMsg(EvrValueOutOfValidRangeError::StaticClass(), u"No program text " + String(AKey));
}

String QuotedInMessage(const String& AName) {
  constexpr size_t kQuotedChars = 40;
  String text = AName;
  // Control characters and the line and paragraph separators would break the message's line.
  for (Char& c : text)
    if (c < u' ' || (c >= u'\u007F' && c <= u'\u009F') || c == u'\u2028' || c == u'\u2029') c = u' ';
  if (text.size() > kQuotedChars) {
    size_t cut = kQuotedChars - 1;
    if (cut > 0 && IsHighSurrogate(text[cut - 1])) --cut;
    text = text.substr(0, cut) + u"\u2026";
  }
  return u"\"" + text + u"\"";
}

String BoundedListText(const std::vector<TListedItem>& AItems, size_t ANamed, const TAndMoreText& AAndMore) {
  const size_t shown = AItems.size() <= ANamed + 1 ? AItems.size() : ANamed;
  String list;
  for (size_t i = 0; i < shown; ++i) list += (i > 0 ? u", " : u"") + AItems[i].Text;
  if (shown == AItems.size()) return list;
  size_t more = 0;
  for (size_t i = shown; i < AItems.size(); ++i) more += AItems[i].Count;
  return ProgramText(AAndMore.Key,
                     {{AAndMore.ItemsVar, list},
                      {AAndMore.CountVar, FormatFloat(u"#,##0", Extended(more), LibFormatSettings())}});
}

}  // namespace hv
