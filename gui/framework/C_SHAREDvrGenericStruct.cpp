#include "gui/framework/C_SHAREDvrGenericStruct.h"

#include "base/UvrIniFiles.h"
#include "base/UvrStreams.h"
#include "base/UvrSysComputer.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStr.h"
#include "base/UvrSysStrXPAL.h"
#include "platform/os/AppFolders.h"
#include "platform/os/Files.h"
#include "platform/rtl/IniDocument.h"

#include <initializer_list>
#include <memory>

namespace hv {

String ProgramVersionStr;
Extended ProgramVersionNum = 0;
String ProgramExeName;
String AppPath;
String UserDirData;
String UserDirDocs;
String UserDirTemp;
String AppDirTrans;
String AppDirTips;
String UserDirProjects;
String UserDirLogs;
String UserDirConfig;
String UserDirReuse;
String UserDirShortcuts;
String OptionsIniPath;
TvrDynStringArray FontOverrideList;
bool UpdatesOverrideUseBrowser = false;
TvrDynStringArray PathPlaceholderPairs;
bool CreatingMainForm = false;
IvrDataModuleGenericStruct* ModuleGlobal = nullptr;

namespace {

constexpr StringView kZevSection = u"Misc";
// The folders of a data location, in the order they are made.
constexpr std::initializer_list<StringView> kDataSubFolders = {
    u"temp/", u"projects/", u"logs/", u"logs/misc/", u"config/", u"reuse/", u"shortcuts/"};

// A folder value stands for itself only where a path starts: at the start of the text, after a
// separator of the stored text, or after "file://". Inside a longer path ("/mnt/opt/hv/" when the
// value is "/opt/hv/") it is part of another folder and must stay as written.
bool StartsAPath(const String& AText, size_t APos) {
  if (APos == 0) return true;
  const Char prev = AText[APos - 1];
  if (StringView(u"=\r\n|\"'\t ,;").find(prev) != StringView::npos) return true;
  return APos >= 7 && StringView(AText).substr(APos - 7, 7) == u"file://";
}

void ReplaceScan(const TvrDynStringArray& APairs, String& AText, bool AValuesToKeys) {
  const size_t pairs = APairs.size() / 2;
  for (size_t pos = AText.size(); pos-- > 0;) {
    for (size_t i = 0; i < pairs; ++i) {
      const String& key = APairs[2 * i];
      const String& value = APairs[2 * i + 1];
      if (key.empty() || value.empty()) continue;
      const String& from = AValuesToKeys ? value : key;
      const String& to = AValuesToKeys ? key : value;
      if (AText.compare(pos, from.size(), from) == 0 && (!AValuesToKeys || StartsAPath(AText, pos))) {
        // Moving on to the left at once keeps a key that begins with some value (or the
        // reverse) from being replaced over and over at the same place.
        AText.replace(pos, from.size(), to);
        break;
      }
    }
  }
}

bool IsAbsoluteFolder(const String& APath) { return !APath.empty() && APath[0] == u'/'; }

// Makes the folder and its missing parents, but only when the folder service lets new entries
// into the nearest folder above that exists.
bool MakeFolder(const String& AFolder) {
  if (!IsAbsoluteFolder(AFolder)) return false;
  if (DirectoryExists(AFolder)) return true;
  String existing = Path_ExcludeTrailingBackslash(AFolder);
  do {
    const size_t slash = existing.rfind(u'/');
    existing.resize(slash == 0 ? 1 : slash);
  } while (existing.size() > 1 && !DirectoryExists(existing));
  return AppFolders().IsFolderWritable(existing) && ForceFolders(AFolder);
}

void MakeDataSubFolders(const String& AFolder) {
  for (StringView sub : kDataSubFolders) MakeFolder(AFolder + String(sub));
}

// The per-user folder below the documents folder, each level made when missing; empty when a
// level cannot be made. ATemp gets its temp folder, or the user folder itself when the temp
// folder cannot be made.
String BuildUserFolders(String& ATemp) {
  ATemp.clear();
  const String docs = AppFolders().DocumentsFolder();
  if (!IsAbsoluteFolder(docs)) return {};
  String folder = Path_IncludeTrailingBackslash(docs);
  for (StringView level : {StringView(), UserDirCompanyName, UserDirProductName}) {
    if (!level.empty()) folder += String(level) + u"/";
    if (!MakeFolder(folder)) return {};
  }
  ATemp = MakeFolder(folder + u"temp/") ? folder + u"temp/" : folder;
  return folder;
}

// Files that installations kept next to the executable are copied where this run keeps its
// data; files already there are never overwritten.
void CopyDataFromProgramFolder() {
  if (AppPath.empty()) return;
  const struct {
    StringView Sub;
    const String& Target;
  } copies[] = {{u"projects/", UserDirDocs}, {u"logs/", UserDirData},  {u"logs/misc/", UserDirData},
                {u"config/", UserDirData},   {u"reuse/", UserDirData}, {u"shortcuts/", UserDirData}};
  for (const auto& c : copies) {
    if (c.Target == AppPath || SameFile(c.Target, AppPath)) continue;
    CopyFolderTree(AppPath + String(c.Sub), c.Target + String(c.Sub), cftMissingOnly);
  }
}

// Older versions kept the data-location switch in dud.ini, or before that in an options.ini of
// the program folder. The switch moves to zev.ini and the old file goes.
void MigrateLegacySettings(const String& AZevIni) {
  for (StringView name : {StringView(u"dud.ini"), StringView(u"options.ini")}) {
    const String legacy = AppPath + String(name);
    if (!FileExists(legacy)) continue;
    std::unique_ptr<TMemIniFile> ini;
    MemIniFile_CreateFromFile(ini, legacy, true);
    bool kept = true;
    if (LowerCaseStr(TrimStr(ini->ReadString(kZevSection, u"DataAccess", u"all"))) == u"user") {
      TMemIniFile zev;
      zev.WriteString(u"misc", u"DataAccess", u"os");
      kept = SaveStrToFile_Utf8(AZevIni, MemIniFile_GetText(zev));
    }
    // The old file is the only record of the user's choice until zev.ini holds it.
    if (kept) DeleteFileOnly(legacy);
    return;
  }
}

bool DataUserPathUsable(const String& APath) {
  return IsAbsoluteFolder(APath) && APath != AppPath && !SameFile(APath, AppPath) && DirectoryExists(APath) &&
         MakeFolder(APath + u"projects/");
}

// A folder below another; empty below an unknown one, so that nothing lands in the current
// folder of the process.
String Below(const String& AFolder, StringView ASub) {
  return AFolder.empty() ? String() : AFolder + String(ASub);
}

void SetDataFolder(const String& AFolder, const String& ATemp) {
  UserDirData = AFolder;
  UserDirDocs = AFolder;
  UserDirTemp = ATemp;
}

}  // namespace

void TextConst_SetPair(TvrDynStringArray& APairs, const String& AKey, const String& AValue) {
  for (size_t i = 0; i + 1 < APairs.size(); i += 2) {
    if (APairs[i] == AKey) {
      APairs[i + 1] = AValue;
      return;
    }
  }
  // A dangling key at the end would pair the new key with the wrong value.
  if (APairs.size() % 2 != 0) APairs.pop_back();
  APairs.push_back(AKey);
  APairs.push_back(AValue);
}

void TextConst_ValuesToKeys(const TvrDynStringArray& APairs, String& AText) {
  ReplaceScan(APairs, AText, true);
}

void TextConst_KeysToValues(const TvrDynStringArray& APairs, String& AText) {
  ReplaceScan(APairs, AText, false);
}

TvrDataAccessMode DataAccessModeFromStr(const String& AValue) {
  const String mode = LowerCaseStr(TrimStr(AValue));
  if (mode == u"os" || mode == u"user") return TvrDataAccessMode::OS;
  if (mode == u"app") return TvrDataAccessMode::App;
  return TvrDataAccessMode::Auto;
}

void DataFolders_SetProgramDefaults() {
  ProgramExeName = AppFolders().ExeFileName();
  AppPath = ProgramFolder();
  SetDataFolder(AppPath, Below(AppPath, u"temp/"));
}

TvrDataAccessMode DataFolders_Setup() {
  const String zevIni = Below(AppPath, u"zev.ini");
  if (!zevIni.empty() && !PathExists(zevIni) && AppFolders().IsFolderWritable(AppPath)) {
    MigrateLegacySettings(zevIni);
    if (!PathExists(zevIni)) SaveStrToFile_Utf8(zevIni, String());
  }

  std::unique_ptr<TMemIniFile> zev;
  MemIniFile_CreateFromFile(zev, zevIni, true);
  UpdatesOverrideUseBrowser =
      StrToBool_Lenient(TrimStr(zev->ReadString(kZevSection, u"UpdatesOverrideUseBrowser", u"false")));
  const String fonts = zev->ReadString(kZevSection, u"FontOverride", String());
  FontOverrideList = SplitStrToDynStrArr(fonts, u",", true);
  for (String& font : FontOverrideList) font = TrimStr(font);
  TvrDataAccessMode mode = DataAccessModeFromStr(zev->ReadString(kZevSection, u"DataAccess", u"auto"));

  if (mode == TvrDataAccessMode::Auto) {
    TvrOS_Version os;
    GetOSVersion(os);
    mode =
        os.Version_Set.Contains(vos__UserDataPathsSupport) ? TvrDataAccessMode::OS : TvrDataAccessMode::App;
  }

  String userFolder, userTemp;
  if (mode == TvrDataAccessMode::OS) {
    userFolder = BuildUserFolders(userTemp);
    if (userFolder.empty()) mode = TvrDataAccessMode::App;
  }

  bool dataFolderDone = false;
  if (mode == TvrDataAccessMode::App) {
    String dataUserPath = zev->ReadString(kZevSection, u"DataUserPath", String());
    if (!dataUserPath.empty()) dataUserPath = Path_IncludeTrailingBackslash(dataUserPath);
    if (DataUserPathUsable(dataUserPath)) {
      SetDataFolder(dataUserPath, dataUserPath + u"temp/");
      MakeDataSubFolders(dataUserPath);
      CopyDataFromProgramFolder();
      dataFolderDone = true;
    } else {
      // A program folder that takes no data (installed without write access) sends the data to
      // the user's documents after all.
      if (!MakeFolder(AppPath + u"projects/")) {
        userFolder = BuildUserFolders(userTemp);
        if (!userFolder.empty()) mode = TvrDataAccessMode::OS;
      }
      if (mode == TvrDataAccessMode::App) {
        SetDataFolder(AppPath, Below(AppPath, u"temp/"));
        MakeDataSubFolders(AppPath);
        dataFolderDone = true;
      }
    }
  }
  if (!dataFolderDone) {
    SetDataFolder(userFolder, userTemp);
    MakeFolder(userTemp);
    CopyDataFromProgramFolder();
  }

  AppDirTrans = Below(AppPath, u"trans/");
  AppDirTips = Below(AppPath, u"tips/");
  MakeFolder(AppDirTrans);
  MakeFolder(AppDirTips);
  UserDirProjects = Below(UserDirDocs, u"projects/");
  UserDirLogs = Below(UserDirData, u"logs/");
  UserDirConfig = Below(UserDirData, u"config/");
  UserDirReuse = Below(UserDirData, u"reuse/");
  UserDirShortcuts = Below(UserDirData, u"shortcuts/");
  OptionsIniPath = Below(UserDirConfig, u"options.ini");
  TextConst_SetPair(PathPlaceholderPairs, u"?($AppDirData)?", UserDirShortcuts);
  TextConst_SetPair(PathPlaceholderPairs, u"?($AppPath)?", AppPath);
  TextConst_SetPair(PathPlaceholderPairs, u"?($UserDirData)?", UserDirData);
  return mode;
}

String ProgramLogFileName() { return Below(UserDirLogs, u"misc/program.log"); }

}  // namespace hv
