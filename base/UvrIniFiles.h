#pragma once
// Helpers around the in-memory INI document: reading a file into one (UTF-8 when the bytes are
// UTF-8, else ANSI), its text, a layout tidy before saving, numbered lists, and an escape form
// for values that hold line breaks or a leading blank.

#include "platform/rtl/IniDocument.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"

#include <memory>

namespace hv {

// Creates an empty document in AIni. With ALoad and an existing file, AText receives the file's
// text: UTF-8 (a leading mark dropped) when the bytes are well-formed UTF-8, else decoded with
// the system ANSI code page; empty otherwise (also for a file that cannot be read).
void MemIniFile_ReadFileText(std::unique_ptr<TMemIniFile>& AIni, const String& AFileName, bool ALoad,
                             String& AText);
// MemIniFile_ReadFileText, then the document set from the text.
void MemIniFile_CreateFromFile(std::unique_ptr<TMemIniFile>& AIni, const String& AFileName, bool ALoad);
// Every line of the document followed by CR LF.
String MemIniFile_GetText(const TMemIniFile& AIni);
// The document replaced by the text, split at CR LF, CR or LF.
void MemIniFile_SetText(TMemIniFile& AIni, const String& AText);
// The program ends every line of a settings or project file with a line break, so a last line
// without one was cut short (a full disk, a crash, a copy broken off), and half a value is no
// value. Drops what follows the last line break; true when that held more than blanks.
bool IniText_DropCutLine(String& AText);
// Gives the document the standard layout: each section as its header, its lines and one empty
// line; keys and values trimmed as a reload would trim them.
void MemIniFile_TidyLayout(TMemIniFile& AIni);

// Line i of AStrings (from 1) under key "i" of ASection. Keys of a longer list written before
// are not removed.
void IniFile_WriteNumberedList(TMemIniFile& AIni, const String& ASection, const TStrings& AStrings);
// Appends the values of keys "1", "2", ... up to the first missing number. AClearIfFound clears
// AStrings first when key "1" exists; AClearIfNone clears it when key "1" is missing.
void IniFile_ReadNumberedList(const TMemIniFile& AIni, const String& ASection, TStrings& AStrings,
                              bool AClearIfFound, bool AClearIfNone);

// "&" "<" ">" as entities, CR LF as "<NL>", a lone CR as "<#13>", a lone LF as "<#10>", NUL as
// "<#0>", and a TAB or blank at the start as "<#9>" or "<#32>".
String IniFile_EscapeStr(const String& AText);
// The plain text of an escaped one, decoded in one left-to-right pass: "<#9>" and "<#32>" count
// anywhere, markers in other letter cases are text, and decoded text is never decoded again (so
// a value holding "&lt;" reads back as written).
String IniFile_UnescapeStr(const String& AText);
void IniFile_WriteStringEscaped(TMemIniFile& AIni, const String& ASection, const String& AKey,
                                const String& AValue);
// Reads the value (or the default) and unescapes it.
String IniFile_ReadStringEscaped(const TMemIniFile& AIni, const String& ASection, const String& AKey,
                                 const String& ADefault);
// The section holds at least one line and lists the key (letter case ignored).
bool IniFile_KeyExists(const TMemIniFile& AIni, const String& ASection, const String& AKey);

}  // namespace hv
