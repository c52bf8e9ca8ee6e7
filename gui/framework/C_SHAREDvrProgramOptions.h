#pragma once
// The framework's part of the program settings and the settings file options.ini that holds them
// together with the program's own keys, window placements and window settings.
//
// The file is rewritten whole on every save, but from what is on disk first, so keys of other
// writers and of older versions survive. It is stored as UTF-8 without byte-order mark with CR LF
// line ends, folder paths inside values replaced by placeholders; after each successful write a
// backup copy "options.~ini" is made beside it.

#include "base/UvrSysDeclars.h"
#include "platform/rtl/RtlTypes.h"

#include <functional>

namespace hv {

class TMemIniFile;

using TvrOptionsIniWriter = std::function<void(TMemIniFile& AIni)>;
using TvrOptionsIniReader = std::function<void(const TMemIniFile& AIni)>;

// Asked before a save replaces a settings file whose last line was cut short (IniText_DropCutLine):
// true lets it go on, the cut file being kept as ACopyName first.
using TvrOptionsIniCutGuard = std::function<bool(const String& AFileName, const String& ACopyName)>;
// The application's guard, in place while it runs; answers the one it replaces. A file it let a
// save replace keeps its last whole backup while the guard is in place.
TvrOptionsIniCutGuard OptionsIni_SetCutGuard(TvrOptionsIniCutGuard AGuard);

// Loads AFileName into a document (UTF-8 when the bytes are UTF-8, else the system ANSI code
// page), lets AWrite add its keys, tidies the layout, replaces folder paths by the keys of
// APairs and writes the file atomically; then copies it to its backup. False, with the file and
// the backup left as they were, when the file cannot be written. A file that already holds exactly
// that text is not written again. A file cut short is replaced only when the guard agrees: it is
// copied aside first, its cut line is left out, and the backup is not renewed. Without a guard, or
// when it declines, nothing is written and the answer is true: the file is kept on purpose, nothing
// failed.
bool OptionsIni_Save(const String& AFileName, const TvrDynStringArray& APairs,
                     const TvrOptionsIniWriter& AWrite);
// Reads AFileName as the save decodes it, without a cut last line, replaces placeholder keys by
// their folders and hands the document to ARead. False, without calling ARead, when there is no
// such file.
bool OptionsIni_Load(const String& AFileName, const TvrDynStringArray& APairs,
                     const TvrOptionsIniReader& ARead);
// Whether AFileName's last line was cut short.
bool OptionsIni_IsCut(const String& AFileName);

class TvrSharedProgramOptions : public TObject {
 public:
  // Defaults; CheckUpdatesLast is "now" of the clock service, the program paths are looked up.
  TvrSharedProgramOptions();
  ~TvrSharedProgramOptions() override = default;

  const String& LanguageCulture() const { return FLanguageCulture; }
  void SetLanguageCulture(const String& AValue) { FLanguageCulture = AValue; }
  bool ShowWindowOnStartup() const { return FShowWindowOnStartup; }
  void SetShowWindowOnStartup(bool AValue) { FShowWindowOnStartup = AValue; }
  bool ShowWindowOnShortcut() const { return FShowWindowOnShortcut; }
  void SetShowWindowOnShortcut(bool AValue) { FShowWindowOnShortcut = AValue; }
  const String& WindowStyle() const { return FWindowStyle; }
  void SetWindowStyle(const String& AValue) { FWindowStyle = AValue; }
  bool SaveWindowsSetup() const { return FSaveWindowsSetup; }
  void SetSaveWindowsSetup(bool AValue) { FSaveWindowsSetup = AValue; }
  bool SaveToolbarsSetup() const { return FSaveToolbarsSetup; }
  void SetSaveToolbarsSetup(bool AValue) { FSaveToolbarsSetup = AValue; }
  bool SaveMiscSetup() const { return FSaveMiscSetup; }
  void SetSaveMiscSetup(bool AValue) { FSaveMiscSetup = AValue; }
  bool StartupShowTips() const { return FStartupShowTips; }
  void SetStartupShowTips(bool AValue) { FStartupShowTips = AValue; }
  Integer CheckUpdatesInterval() const { return FCheckUpdatesInterval; }  // days
  void SetCheckUpdatesInterval(Integer AValue) { FCheckUpdatesInterval = AValue; }
  bool CheckUpdatesHighlightUpgrades() const { return FCheckUpdatesHighlightUpgrades; }
  void SetCheckUpdatesHighlightUpgrades(bool AValue) { FCheckUpdatesHighlightUpgrades = AValue; }
  TDateTime CheckUpdatesLast() const { return FCheckUpdatesLast; }
  void SetCheckUpdatesLast(TDateTime AValue) { FCheckUpdatesLast = AValue; }
  bool CheckUpdatesCritErrRes() const { return FCheckUpdatesCritErrRes; }
  void SetCheckUpdatesCritErrRes(bool AValue) { FCheckUpdatesCritErrRes = AValue; }

  // Programs found on the machine when the object was made; never stored.
  String NotePad_Path;
  String FireFox_Path;
  String Chrome_Path;
  String Opera_Path;
  String Safari_Path;
  String IE_Path;

  // Key/value texts for the About window's data list; none at this level.
  virtual TvrDynStringArray GetCustomAboutDataInfo_KeyValues_Arr();
  // Applies settings that other parts of the program depend on; nothing at this level.
  virtual void RefreshDependent();

  // The framework's keys into / from a settings document.
  void WriteIni(TMemIniFile& AIni) const;
  void ReadIni(const TMemIniFile& AIni);

  // A run that must leave options.ini to another instance turns saving off; SaveFile then writes
  // nothing.
  bool SaveDisabled() const { return FSaveDisabled; }
  void SetSaveDisabled(bool AValue) { FSaveDisabled = AValue; }

  // OptionsIni_Save / OptionsIni_Load with the given hook, or with WriteIni / ReadIni when the
  // hook is empty. SaveFile answers false without touching the file while saving is disabled.
  bool SaveFile(const String& AFileName, const TvrDynStringArray& APairs,
                const TvrOptionsIniWriter& AWrite = {}) const;
  bool LoadFile(const String& AFileName, const TvrDynStringArray& APairs,
                const TvrOptionsIniReader& ARead = {});

 private:
  String FLanguageCulture = u"en-us";
  bool FShowWindowOnStartup = true;
  bool FShowWindowOnShortcut = false;
  String FWindowStyle;
  bool FSaveWindowsSetup = true;
  bool FSaveToolbarsSetup = true;
  bool FSaveMiscSetup = true;
  bool FStartupShowTips = true;
  Integer FCheckUpdatesInterval = 90;
  bool FCheckUpdatesHighlightUpgrades = true;
  TDateTime FCheckUpdatesLast = 0;
  bool FCheckUpdatesCritErrRes = false;
  bool FSaveDisabled = false;
};

}  // namespace hv
