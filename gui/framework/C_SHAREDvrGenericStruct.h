#pragma once
// The program's shared globals: product title and version, where the program and the user's data
// live, the font override list, and the path placeholders that let stored paths survive a move
// of the program or of the data folder.
//
// The start-up sequence sets the folder globals once, through DataFolders_SetProgramDefaults and
// then DataFolders_Setup; afterwards they do not change. Every folder global ends with "/".
// Where the program and the documents folder are comes from the folder service (AppFolders()).

#include "base/UvrSysDeclars.h"
#include "platform/rtl/RtlTypes.h"

namespace hv {

class IvrDataModuleGenericStruct;

inline constexpr StringView ProgramTitleConst = u"Hourvane Timesheets";
inline constexpr StringView ProgramVersionConst = u"2.3.3";
// The levels below the documents folder that hold the per-user data.
inline constexpr StringView UserDirCompanyName = u"Vantrel";
inline constexpr StringView UserDirProductName = u"Hourvane";

extern String ProgramVersionStr;  // ProgramVersionConst once the module set it
extern Extended ProgramVersionNum;
extern String ProgramExeName;
extern String AppPath;
extern String UserDirData;
extern String UserDirDocs;  // the same folder as UserDirData in every mode
extern String UserDirTemp;
extern String AppDirTrans;
extern String AppDirTips;
extern String UserDirProjects;
extern String UserDirLogs;
extern String UserDirConfig;
extern String UserDirReuse;
extern String UserDirShortcuts;
extern String OptionsIniPath;
extern TvrDynStringArray FontOverrideList;
extern bool UpdatesOverrideUseBrowser;
// The placeholders of stored paths as key, value, key, value ...: "?($AppDirData)?" for
// UserDirShortcuts, "?($AppPath)?" for AppPath, "?($UserDirData)?" for UserDirData.
extern TvrDynStringArray PathPlaceholderPairs;
// True only while the main window is being created as the application's main window.
extern bool CreatingMainForm;
// The application module, set by it when it starts; windows of the framework cannot be made without it.
extern IvrDataModuleGenericStruct* ModuleGlobal;

// --- Placeholder pairs ------------------------------------------------------------------------
// A pair list holds key, value, key, value ...; a trailing key without a value is ignored, and so
// is a pair with an empty key or value.

// Sets the value behind AKey (exact comparison of keys) or appends the pair.
void TextConst_SetPair(TvrDynStringArray& APairs, const String& AKey, const String& AValue);
// Every occurrence of a pair's value becomes its key (before a text is written to a file).
// The text is scanned from its end; at each position the pairs are tried in list order and the
// first whose value starts there is replaced. So a value that lies inside another one (the user
// data folder around its shortcuts folder) must come after it in the list. Text put in by a
// replacement is never scanned again.
void TextConst_ValuesToKeys(const TvrDynStringArray& APairs, String& AText);
// The same with keys and values swapped (after a text was read from a file).
void TextConst_KeysToValues(const TvrDynStringArray& APairs, String& AText);

// --- Data folders -------------------------------------------------------------------------------

// Where the user data lives, as zev.ini's "DataAccess" asks for it.
enum class TvrDataAccessMode { Auto, OS, App };
// Trimmed and case-blind: "os" and "user" give OS, "app" App, anything else Auto.
TvrDataAccessMode DataAccessModeFromStr(const String& AValue);

// ProgramExeName and AppPath from the folder service; UserDirData and UserDirDocs := AppPath,
// UserDirTemp := AppPath + "temp/": the defaults until the data location is decided.
void DataFolders_SetProgramDefaults();
// Decides the data location from AppPath's zev.ini (migrating the settings files of older
// versions first), creates the folder tree, copies data that older installations kept in the
// program folder, and sets every folder global, FontOverrideList, UpdatesOverrideUseBrowser and
// PathPlaceholderPairs. Answers the mode in use: OS or App. Nothing here raises or reports: a
// folder that cannot be made falls back as far as it can.
TvrDataAccessMode DataFolders_Setup();

// UserDirLogs + "misc/program.log"; empty before the folders are set.
String ProgramLogFileName();

}  // namespace hv
