#include "gui/framework/C_SHAREDvrProgramOptions.h"

#include "base/UvrDateTime.h"
#include "base/UvrIniFiles.h"
#include "base/UvrSysComputer.h"
#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/framework/C_SHAREDvrGenericStruct.h"
#include "platform/rtl/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/InstanceEndpoint.h"
#include "platform/rtl/IniDocument.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hv {

namespace {

constexpr StringView kGeneral = u"ProgramOptions.General";
constexpr StringView kVisuals = u"ProgramOptions.Visuals";
constexpr StringView kMisc = u"ProgramOptions.Miscellaneous";
constexpr Integer kSaveLockTimeoutMs = 3000;

struct TCutFiles {
  TvrOptionsIniCutGuard Guard;
  // The cut files the guard let saves replace. Their backups stay the last whole files while it is
  // in place: what was written since is built on what the cut left.
  std::vector<String> Replaced;
};

TCutFiles& CutFiles() {
  static TCutFiles files;
  return files;
}

// The file's text as readers and saves take it, without a cut last line; ACut tells whether it had
// one.
String ReadWholeLines(std::unique_ptr<TMemIniFile>& AIni, const String& AFileName, bool& ACut) {
  String text;
  MemIniFile_ReadFileText(AIni, AFileName, true, text);
  ACut = IniText_DropCutLine(text);
  return text;
}

}  // namespace

TvrOptionsIniCutGuard OptionsIni_SetCutGuard(TvrOptionsIniCutGuard AGuard) {
  CutFiles().Replaced.clear();
  return std::exchange(CutFiles().Guard, std::move(AGuard));
}

bool OptionsIni_Save(const String& AFileName, const TvrDynStringArray& APairs,
                     const TvrOptionsIniWriter& AWrite) {
  // A refused second copy writes the file back while the first may be saving it too: each
  // read-modify-write runs under a lock beside the file, so neither loses the other's keys. A lock
  // that cannot be had in time leaves the save to go on as before.
  TLockFile lock;
  lock.Acquire(AFileName + u".lock", kSaveLockTimeoutMs);
  // A file that is there but cannot be read would come back without the keys of other writers.
  std::string probe;
  const bool exists = FileExists(AFileName);
  if (exists && !ReadFileBytes(AFileName, probe)) return false;
  std::unique_ptr<TMemIniFile> ini;
  bool cut = false;
  const String onDisk = ReadWholeLines(ini, AFileName, cut);
  TCutFiles& cutFiles = CutFiles();
  // What the cut took is gone from the file alone: replacing it is the user's decision.
  String copy;
  if (cut) {
    copy = GetIncompleteCopyFileName(AFileName);
    if (!cutFiles.Guard || !cutFiles.Guard(AFileName, copy)) return true;
  }
  if (!onDisk.empty()) MemIniFile_SetText(*ini, onDisk);
  if (AWrite) AWrite(*ini);
  MemIniFile_TidyLayout(*ini);
  String text = MemIniFile_GetText(*ini);
  TextConst_ValuesToKeys(APairs, text);
  // A file that already says all this is left alone: on a full disk, rewriting the same keys (a
  // window's placement saved again as it closes) could only fail.
  std::string bytes;
  AppendStrAsUtf8(bytes, text);
  if (exists && bytes == probe) return true;
  if (cut && !CopyFileAtomic(AFileName, copy)) return false;
  if (!SaveStrToFile_Utf8(AFileName, text, fmSaveDefault, false)) return false;
  std::vector<String>& replaced = cutFiles.Replaced;
  if (cut)
    replaced.push_back(AFileName);
  else if (std::find(replaced.begin(), replaced.end(), AFileName) == replaced.end())
    BackupFile(AFileName, false);
  return true;
}

bool OptionsIni_Load(const String& AFileName, const TvrDynStringArray& APairs,
                     const TvrOptionsIniReader& ARead) {
  if (!FileExists(AFileName)) return false;
  std::unique_ptr<TMemIniFile> ini;
  bool cut = false;
  String text = ReadWholeLines(ini, AFileName, cut);
  TextConst_KeysToValues(APairs, text);
  MemIniFile_SetText(*ini, text);
  if (ARead) ARead(*ini);
  return true;
}

bool OptionsIni_IsCut(const String& AFileName) {
  std::unique_ptr<TMemIniFile> ini;
  bool cut = false;
  ReadWholeLines(ini, AFileName, cut);
  return cut;
}

TvrSharedProgramOptions::TvrSharedProgramOptions()
    : NotePad_Path(GetExePath_NotePad()),
      FireFox_Path(GetExePath_FireFox()),
      Chrome_Path(GetExePath_Chrome()),
      Opera_Path(GetExePath_Opera()),
      Safari_Path(GetExePath_Safari()),
      IE_Path(GetExePath_IE()),
      FCheckUpdatesLast(Now()) {}

TvrDynStringArray TvrSharedProgramOptions::GetCustomAboutDataInfo_KeyValues_Arr() { return {}; }

void TvrSharedProgramOptions::RefreshDependent() {}

void TvrSharedProgramOptions::WriteIni(TMemIniFile& AIni) const {
  AIni.WriteString(kGeneral, u"LanguageCulture", FLanguageCulture);
  AIni.WriteBool(kVisuals, u"ShowWindowOnStartup", FShowWindowOnStartup);
  AIni.WriteBool(kVisuals, u"ShowWindowOnShortcut", FShowWindowOnShortcut);
  AIni.WriteString(kVisuals, u"WindowStyle", FWindowStyle);
  AIni.WriteBool(kVisuals, u"SaveWindowsSetup", FSaveWindowsSetup);
  AIni.WriteBool(kVisuals, u"SaveToolBarsSetup", FSaveToolbarsSetup);
  AIni.WriteBool(kVisuals, u"SaveMiscSetup", FSaveMiscSetup);
  AIni.WriteBool(kMisc, u"StartupShowTips", FStartupShowTips);
  AIni.WriteInteger(kMisc, u"CheckUpdatesInterval", FCheckUpdatesInterval);
  AIni.WriteBool(kMisc, u"CheckUpdatesHighlightUpgrades", FCheckUpdatesHighlightUpgrades);
  AIni.WriteString(kMisc, u"CheckUpdatesLast", DateTimeToStr_Invariant(dtkDateTime, FCheckUpdatesLast));
  AIni.WriteBool(kMisc, u"CheckUpdatesCritErrRes", FCheckUpdatesCritErrRes);
  // Written for other readers of the file; this program never reads it back.
  AIni.WriteBool(kMisc, u"CheckUpdatesResCritErr", FCheckUpdatesCritErrRes && FCheckUpdatesInterval > 14);
}

void TvrSharedProgramOptions::ReadIni(const TMemIniFile& AIni) {
  const String culture = TrimStr(AIni.ReadString(kGeneral, u"LanguageCulture", FLanguageCulture));
  if (!culture.empty()) FLanguageCulture = LowerCaseStr(culture) == u"en-us" ? String(u"en-us") : culture;
  FShowWindowOnStartup = AIni.ReadBool(kVisuals, u"ShowWindowOnStartup", FShowWindowOnStartup);
  FShowWindowOnShortcut = AIni.ReadBool(kVisuals, u"ShowWindowOnShortcut", FShowWindowOnShortcut);
  FWindowStyle = AIni.ReadString(kVisuals, u"WindowStyle", FWindowStyle);
  FSaveWindowsSetup = AIni.ReadBool(kVisuals, u"SaveWindowsSetup", FSaveWindowsSetup);
  FSaveToolbarsSetup = AIni.ReadBool(kVisuals, u"SaveToolBarsSetup", FSaveToolbarsSetup);
  FSaveMiscSetup = AIni.ReadBool(kVisuals, u"SaveMiscSetup", FSaveMiscSetup);
  FStartupShowTips = AIni.ReadBool(kMisc, u"StartupShowTips", FStartupShowTips);
  FCheckUpdatesInterval = AIni.ReadInteger(kMisc, u"CheckUpdatesInterval", FCheckUpdatesInterval);
  FCheckUpdatesHighlightUpgrades =
      AIni.ReadBool(kMisc, u"CheckUpdatesHighlightUpgrades", FCheckUpdatesHighlightUpgrades);
  // An empty or unreadable stamp gives 0, which makes the update check due; a missing one keeps
  // the current value (to the whole second, as it would have been stored).
  FCheckUpdatesLast = StrToDateTime_Invariant(
      AIni.ReadString(kMisc, u"CheckUpdatesLast", DateTimeToStr_Invariant(dtkDateTime, FCheckUpdatesLast)),
      dtkDateTime);
  FCheckUpdatesCritErrRes = AIni.ReadBool(kMisc, u"CheckUpdatesCritErrRes", FCheckUpdatesCritErrRes);
}

bool TvrSharedProgramOptions::SaveFile(const String& AFileName, const TvrDynStringArray& APairs,
                                       const TvrOptionsIniWriter& AWrite) const {
  if (FSaveDisabled) return false;
  if (AWrite) return OptionsIni_Save(AFileName, APairs, AWrite);
  return OptionsIni_Save(AFileName, APairs, [this](TMemIniFile& AIni) { WriteIni(AIni); });
}

bool TvrSharedProgramOptions::LoadFile(const String& AFileName, const TvrDynStringArray& APairs,
                                       const TvrOptionsIniReader& ARead) {
  if (ARead) return OptionsIni_Load(AFileName, APairs, ARead);
  return OptionsIni_Load(AFileName, APairs, [this](const TMemIniFile& AIni) { ReadIni(AIni); });
}

}  // namespace hv
