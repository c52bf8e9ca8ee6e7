/*
 * Sections live in a vector of owned Section objects in file order, each holding its lines in
 * order. Two maps, from the case-folded name to the index of the first section or first line with
 * that name, serve every lookup. A duplicate section or key stays in the lists, but only its first
 * occurrence is ever found. Any erase shifts later indices, so the affected map is rebuilt after
 * it. Typed reads and writes all pass through ReadString and WriteString.
 */
#include "platform/rtl/IniDocument.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace hv {

namespace {

// Section and key names match under simple case folding (one code point to one code point), so
// that no language's rules take part.
String Fold(StringView s) {
  String out;
  out.reserve(s.size());
  const int32_t n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    UChar32 c;
    // U16_NEXT joins a surrogate pair into one code point, so folding works on code points. A
    // result above U+FFFF is written back as a pair.
    U16_NEXT(s.data(), i, n, c);
    c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    if (c <= 0xFFFF) {
      out.push_back(static_cast<Char>(c));
    } else {
      out.push_back(static_cast<Char>(U16_LEAD(c)));
      out.push_back(static_cast<Char>(U16_TRAIL(c)));
    }
  }
  return out;
}

StringView Trimmed(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

const TFormatSettings& PointDecimal() {
  // Built once and used by ReadFloat and WriteFloat in place of the default settings, whose
  // decimal separator may be a comma.
  static const TFormatSettings fs = UsFormatSettings();
  return fs;
}

}  // namespace

void TMemIniFile::Section::Reindex() {
  FirstLineOfKey.clear();
  for (size_t i = 0; i < Lines.size(); ++i)
    if (Lines[i].HasEquals) FirstLineOfKey.try_emplace(Fold(Lines[i].Key), i);
}

void TMemIniFile::Clear() {
  FSections.clear();
  FFirstSectionOfName.clear();
}

void TMemIniFile::ReindexSections() {
  FFirstSectionOfName.clear();
  // As with keys, the first section of a folded name wins, so a later section with the same name
  // stays unreachable by name.
  for (size_t i = 0; i < FSections.size(); ++i) FFirstSectionOfName.try_emplace(Fold(FSections[i]->Name), i);
}

const TMemIniFile::Section* TMemIniFile::FindSection(StringView name) const {
  const auto it = FFirstSectionOfName.find(Fold(name));
  return it == FFirstSectionOfName.end() ? nullptr : FSections[it->second].get();
}

TMemIniFile::Section* TMemIniFile::FindSection(StringView name) {
  // Forwards to the const lookup and drops const from the result, which points into this non-const
  // object.
  return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->FindSection(name));
}

TMemIniFile::Section& TMemIniFile::AddSection(const String& name) {
  FSections.push_back(std::make_unique<Section>());
  FSections.back()->Name = name;
  // If the folded name is already mapped, the older index stays. For "[a]", "x=1", "[A]", "y=2",
  // two sections exist, but ReadString("a", "y") searches only the first and returns the default.
  FFirstSectionOfName.try_emplace(Fold(name), FSections.size() - 1);
  return *FSections.back();
}

void TMemIniFile::SetStrings(const TStrings& lines) {
  Clear();
  Section* current = nullptr;
  const Integer count = lines.Count();
  for (Integer i = 0; i < count; ++i) {
    const String raw = lines.Get(i);
    const StringView line = Trimmed(raw);
    if (line.empty() || line[0] == u';') continue;
    if (line.front() == u'[' && line.back() == u']' && line.size() >= 2) {
      // "[]" opens a section with an empty name, since the inner text is empty.
      current = &AddSection(String(Trimmed(line.substr(1, line.size() - 2))));
      continue;
    }
    // Lines before the first section header are dropped, so GetStrings never returns them.
    if (!current) continue;
    Line l;
    const size_t eq = line.find(u'=');
    if (eq == StringView::npos) {
      // Kept whole, already trimmed, with HasEquals false: it writes back unchanged, but no key
      // lookup finds it.
      l.Value = String(line);
      l.HasEquals = false;
    } else {
      l.Key = String(Trimmed(line.substr(0, eq)));
      l.Value = String(Trimmed(line.substr(eq + 1)));
      // The index is taken before push_back, so size() is this line's future index; for a
      // duplicate key only the first line keeps the entry.
      current->FirstLineOfKey.try_emplace(Fold(l.Key), current->Lines.size());
    }
    current->Lines.push_back(std::move(l));
  }
}

void TMemIniFile::GetStrings(TStrings& lines) const {
  lines.BeginUpdate();
  lines.Clear();
  for (const auto& s : FSections) {
    // Sections come out as stored, including empty ones and repeated names; every block, the last
    // included, ends with an empty line.
    lines.Add(u"[" + s->Name + u"]");
    for (const Line& l : s->Lines) lines.Add(l.HasEquals ? l.Key + u"=" + l.Value : l.Value);
    lines.Add(String());
  }
  lines.EndUpdate();
}

bool TMemIniFile::SectionExists(StringView section) const {
  const Section* s = FindSection(section);
  // A "[name]" header with no lines under it appears in ReadSections but reports false here.
  return s && !s->Lines.empty();
}

bool TMemIniFile::ValueExists(StringView section, StringView key) const {
  const Section* s = FindSection(section);
  return s && s->FirstLineOfKey.count(Fold(key)) > 0;
}

String TMemIniFile::ReadString(StringView section, StringView key, const String& def) const {
  const Section* s = FindSection(section);
  if (!s) return def;
  const auto it = s->FirstLineOfKey.find(Fold(key));
  // SetStrings stored this value trimmed, while WriteString stores it exactly as given.
  return it == s->FirstLineOfKey.end() ? def : s->Lines[it->second].Value;
}

void TMemIniFile::WriteString(StringView section, StringView key, const String& value) {
  Section* s = FindSection(section);
  if (!s) s = &AddSection(String(section));
  // An added key maps to the index the appended line will get. For an existing key, the first line
  // also takes the new spelling of the key, so a change of letter case is written back.
  const auto [it, added] = s->FirstLineOfKey.try_emplace(Fold(key), s->Lines.size());
  if (added) {
    s->Lines.push_back({String(key), value, true});
  } else {
    s->Lines[it->second].Key = String(key);
    s->Lines[it->second].Value = value;
  }
}

Integer TMemIniFile::ReadInteger(StringView section, StringView key, Integer def) const {
  // A missing key passes an empty text, which, like any text that is no number, yields def.
  return StrToIntDef(ReadString(section, key, String()), def);
}

void TMemIniFile::WriteInteger(StringView section, StringView key, Integer value) {
  WriteString(section, key, IntToStr(value));
}

bool TMemIniFile::ReadBool(StringView section, StringView key, bool def) const {
  // The default goes in as 1 or 0, so a missing or non-numeric value returns def, while "2" or
  // "-1" read as true.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(StringView section, StringView key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

double TMemIniFile::ReadFloat(StringView section, StringView key, double def) const {
  return StrToFloatDef(ReadString(section, key, String()), def, PointDecimal());
}

void TMemIniFile::WriteFloat(StringView section, StringView key, double value) {
  WriteString(section, key, FloatToStr(value, PointDecimal()));
}

void TMemIniFile::ReadSection(StringView section, TStrings& keys) const {
  keys.BeginUpdate();
  keys.Clear();
  if (const Section* s = FindSection(section))
    for (const Line& l : s->Lines) keys.Add(l.HasEquals ? l.Key : String());
  keys.EndUpdate();
}

void TMemIniFile::ReadSections(TStrings& names) const {
  names.BeginUpdate();
  names.Clear();
  for (const auto& s : FSections) names.Add(s->Name);
  names.EndUpdate();
}

void TMemIniFile::ReadSectionValues(StringView section, TStrings& lines) const {
  lines.BeginUpdate();
  lines.Clear();
  if (const Section* s = FindSection(section))
    for (const Line& l : s->Lines) lines.Add(l.HasEquals ? l.Key + u"=" + l.Value : l.Value);
  lines.EndUpdate();
}

void TMemIniFile::EraseSection(StringView section) {
  const String folded = Fold(section);
  const auto it = FFirstSectionOfName.find(folded);
  if (it == FFirstSectionOfName.end()) return;
  // Only the first section with the name is erased; after the rebuild, a later section with the
  // same name becomes the one found.
  FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(it->second));
  // The erase shifts later sections down by one, so the whole name map is rebuilt.
  ReindexSections();
}

void TMemIniFile::DeleteKey(StringView section, StringView key) {
  Section* s = FindSection(section);
  if (!s) return;
  const auto it = s->FirstLineOfKey.find(Fold(key));
  if (it == s->FirstLineOfKey.end()) return;
  // Removes only the first line of the key. Reindex then maps the key to its next duplicate, if
  // any, and corrects the shifted indices.
  s->Lines.erase(s->Lines.begin() + static_cast<std::ptrdiff_t>(it->second));
  s->Reindex();
}

}  // namespace hv
