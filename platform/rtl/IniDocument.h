#pragma once
// The in-memory INI document behind every settings-like file: ordered sections holding ordered
// lines "key=value", section and key names compared without regard to letter case. It reads and
// writes no file itself: callers set it from lines and take its lines back.

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace hv {

class TMemIniFile : public TObject {
 public:
  TMemIniFile() = default;
  ~TMemIniFile() override = default;

  void Clear();

  // Replaces the content by parsed lines. Each line is trimmed of characters up to U+0020; empty
  // lines and lines starting with ";" are skipped; "[name]" opens a section (name trimmed); any
  // other line joins the current section (none yet: dropped), a line with "=" as its trimmed key,
  // "=" and its trimmed value, a line without "=" as it stands.
  void SetStrings(const TStrings& lines);
  // Per section "[name]", its lines, then an empty line (the list is cleared first).
  void GetStrings(TStrings& lines) const;

  // A section counts only when it holds at least one line.
  bool SectionExists(StringView section) const;
  bool ValueExists(StringView section, StringView key) const;

  // The value of the first line with the key; `def` when the section or the key is missing.
  String ReadString(StringView section, StringView key, const String& def) const;
  // Replaces the value of the first line with the key in place, or appends a line to the section
  // (appending the section when it is missing).
  void WriteString(StringView section, StringView key, const String& value);

  // Integers in decimal; read also in hexadecimal with "0x" or "$". A text that is no number
  // gives the default.
  Integer ReadInteger(StringView section, StringView key, Integer def) const;
  void WriteInteger(StringView section, StringView key, Integer value);
  // "1" and "0"; read as an integer, any number but 0 being true.
  bool ReadBool(StringView section, StringView key, bool def) const;
  void WriteBool(StringView section, StringView key, bool value);
  // With "." as the decimal separator whatever the locale, so that files move between machines.
  double ReadFloat(StringView section, StringView key, double def) const;
  void WriteFloat(StringView section, StringView key, double value);

  // The key names of a section in order (empty for a line without "=").
  void ReadSection(StringView section, TStrings& keys) const;
  // The names of all sections in order, the empty ones included.
  void ReadSections(TStrings& names) const;
  // The lines of a section as stored ("key=value").
  void ReadSectionValues(StringView section, TStrings& lines) const;

  void EraseSection(StringView section);
  void DeleteKey(StringView section, StringView key);

 private:
  struct Line {
    String Key;
    String Value;
    bool HasEquals = true;
  };
  struct Section {
    String Name;
    std::vector<Line> Lines;
    std::unordered_map<String, size_t> FirstLineOfKey;  // folded key -> line index
    void Reindex();
  };

  const Section* FindSection(StringView name) const;
  Section* FindSection(StringView name);
  Section& AddSection(const String& name);
  void ReindexSections();

  std::vector<std::unique_ptr<Section>> FSections;
  std::unordered_map<String, size_t> FFirstSectionOfName;  // folded name -> section index
};

}  // namespace hv
