#pragma once
// The library's file layer: text files with encoding detection and their writers, paths and
// names, backup copies, file copies, and the search for top-level windows. "/" is the folder
// delimiter (PathDelim).

#include "base/UvrSysDeclars.h"
#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <functional>
#include <memory>

namespace hv {

inline constexpr Char PathDelim = u'/';

// Open modes of the loaders and the writers.
inline constexpr uint16_t fmLoadDefault = fmOpenRead;
inline constexpr uint16_t fmSaveDefault = 0xFF01;

// --- Loading text files ---
// A missing file, one that cannot be opened or read, and an empty file all read as empty text.

// The file opened with the mode; none when it does not exist or cannot be opened.
std::unique_ptr<TFileStream> OpenFileStream_IfExists(const String& AFileName, uint16_t AMode = fmLoadDefault);
// The bytes as UTF-16LE units, no byte-order-mark handling (an odd last byte is dropped).
String LoadFileAsUnicodeStr(const String& AFileName, uint16_t AMode = fmLoadDefault);
String LoadFileAsWideStr(const String& AFileName, uint16_t AMode = fmLoadDefault);
// The bytes, marked with the system ANSI code page.
ByteStr LoadFileAsAnsiStr(const String& AFileName, uint16_t AMode = fmLoadDefault);
// The bytes without a leading EF BB BF, marked UTF-8.
ByteStr LoadFileAsUtf8Str(const String& AFileName, uint16_t AMode = fmLoadDefault);

// Text loaders: (file name, mode) -> text.
using TvrTextFileLoader = String (*)(const String& AFileName, uint16_t AMode);
// Decoded with the system ANSI code page.
String LoadTextFile_Ansi(const String& AFileName, uint16_t AMode = fmLoadDefault);
// UTF-16LE units; a leading U+FEFF stays in the text.
String LoadTextFile_Utf16(const String& AFileName, uint16_t AMode = fmLoadDefault);
// UTF-8 without its mark, ill-formed sequences as U+FFFD; the ANSI code page when that fails.
String LoadTextFile_Utf8(const String& AFileName, uint16_t AMode = fmLoadDefault);
// The text with its encoding detected: a UTF-8, UTF-16LE or UTF-16BE mark (read in the encoding it
// names; the mark is dropped), then without a mark in this order: UTF-16LE by its shape, strict
// UTF-8, strict system ANSI, and last the fallback loader (UTF-8 when none is given).
String LoadTextFile_AutoDetect(const String& AFileName, TvrTextFileLoader AFallback = nullptr,
                               uint16_t AMode = fmLoadDefault);

// Where the text holds a character that text files never hold: U+0000, U+007F, or a control
// character other than TAB, a line break (LF, VT, FF, CR) and one end-of-file mark (U+001A) as
// the very last character. npos when it holds none.
size_t FindNonTextChar(StringView AText);
// The text read from a file, checked before anything is made of it: raises
// EvrValueOutOfValidRangeError naming the file and the line when it holds a character that text
// never holds (FindNonTextChar); else drops a final end-of-file mark.
void CheckTextOfFile(const String& AFileName, String& AText);

// --- Writing text files ---
// Each writer replaces the file atomically, also for an empty text, and answers false, without
// raising, when anything fails; a failed write leaves the old file as it was. The mode is taken
// for the callers' sake: files are always created or replaced whole.

// The text in the system ANSI code page ("?" for what it cannot hold), no byte-order mark.
bool SaveStrToFile_Ansi(const String& AFileName, const String& AText, uint16_t AMode = fmSaveDefault);
bool SaveAnsiStrToFile(const String& AFileName, const ByteStr& AStr, uint16_t AMode = fmSaveDefault);
// UTF-8; with AWithBOM preceded by EF BB BF (once, also when the string already starts with it).
bool SaveStrToFile_Utf8(const String& AFileName, const String& AText, uint16_t AMode = fmSaveDefault,
                        bool AWithBOM = false);
bool SaveUtf8StrToFile(const String& AFileName, const ByteStr& AStr, uint16_t AMode = fmSaveDefault,
                       bool AWithBOM = false);
// UTF-16LE code units, no byte-order mark.
bool SaveStrToFile_Unicode(const String& AFileName, const String& AText, uint16_t AMode = fmSaveDefault);
// The same, raising EFCreateError naming the file instead of answering false.
void SaveStrToFile_UnicodeCore(const String& AFileName, const String& AText, uint16_t AMode = fmSaveDefault);

// --- Paths and names (syntax only, no disk access unless stated) ---

// The path with "/" appended unless it already ends with one; an empty path gives "/".
String Path_IncludeTrailingBackslash(const String& APath);
// The path without one trailing "/".
String Path_ExcludeTrailingBackslash(const String& APath);
// The text before its last "." (wherever it stands, a folder name included); the text itself
// when it holds none.
String RemoveExtAfterLastDot(const String& AText);
// ".txt" gives "txt"; anything else stays.
String RemoveLeadingDotOfExt(const String& AExt);
// RemoveExtAfterLastDot of the whole path, with "/" appended on request: /p/work.hvp gives the
// project's data folder /p/work/.
String GetPathWithoutExt(const String& AFileName, bool AAddBackslash);
// The file's folder, then the prefix, then the file name.
String AddPrefixToFileName(const String& AFileName, const String& APrefix);
// "/" for a folder path, "*" + extension for a file path ("*." without one), else empty.
String GetFileMaskOfPath(const String& APath);
// The last item of a path (a file name with or without its extension, or a folder name with
// optional delimiters around it), with "/" replaced by ANewDelim.
String ExtractPathLastItem(const String& APath, Char ANewDelim, bool AAddLeading, bool AAddTrailing,
                           bool AKeepExtension, bool AIsFolder);
// True when none of *?"<>| occurs, except as the text's first character (each character's first
// occurrence alone is tested).
bool HasNoInvalidPathChars(const String& AText);
// The same test with /\:*?"<>|.
bool HasNoInvalidFileNameChars(const String& AText);
// A folder path ends with "/" and holds no invalid path characters; with ACheckExists the
// folder must exist too (and its syntax is then tested only with ACheckSyntax).
bool IsValidFolderPath(const String& APath, bool ACheckExists, bool ACheckSyntax = true);
// A file path holds a "/", its folder part is a valid folder path and its name is not empty and
// holds no invalid file-name characters; with ACheckExists the file must exist too.
bool IsValidFilePath(const String& APath, bool ACheckExists, bool ACheckSyntax = true);
// Last modification time of a file or folder, local unless AUtc, in 2-second steps (seconds
// rounded down to even); 0 when the path is missing or the time cannot be shown that way
// (before 1980 or after 2107).
TDateTime GetFileDateTime(const String& APath, bool AUtc);

// --- Copies and backups ---

// The backup's name: the file name up to its last ".", then ".~", then the extension without its
// dot (report.gtx gives report.~gtx, README gives README.~, .profile gives .~profile).
String GetBackupFileName(const String& AFileName);
// Where an incomplete file is kept before it is replaced: beside it, out of the way of the backup
// copy that every save renews (work.hvp gives work.incomplete.~hvp), and never over an earlier
// such copy (work.incomplete2.~hvp, ...).
String GetIncompleteCopyFileName(const String& AFileName);
// Copies the file; true also when the source does not exist (nothing to copy). The target is
// replaced atomically, so a failed copy leaves it as it was.
bool CopyFileByStream(const String& ASource, const String& ATarget);
// Copies an existing file to its backup, replacing an older backup only once the copy is
// complete; with ADeleteFile the file is deleted after a successful copy. True when the backup
// was made.
bool BackupFile(const String& AFileName, bool ADeleteFile);
// Renews the backup of a file that is about to be written over. True when the backup holds the
// file now, or when there is no file to keep; false when the copy failed (the thread's last file
// error says why): the file must then stay as it is, or its last version would be in neither.
bool BackupFileBeforeWrite(const String& AFileName);
// Copies the backup back over the file when there is one; the backup stays. True when restored.
bool RestoreBackupFile(const String& AFileName);

// --- Folders ---

// Asked before each entry; false ends the scan of the current folder.
using TvrScanGoOnFunc = std::function<bool()>;

// Walks a folder (recursively on request; linked folders are listed but never entered), listing
// folders (as full paths with "/" after them, or names with "/" after them) and files (full paths
// or names) whose names match AMask (files only; an empty mask, "*" and "*.*" match all),
// deleting files (to the trash on request) and removing emptied folders (the starting folder is
// created again). Which entries are visited: everything, hidden ones included, with a files list
// or when deleting; else with a folders list every entry but hidden ones (dot names) and special
// files; else only files that are not hidden. A file that cannot be deleted counts as an error;
// without AIgnoreErrors it ends the scan with EInOutError, as does any other error (with
// AIgnoreErrors the answer is then 1). Answers the number of errors.
Integer ScanFolderTree(const String& AFolder, bool ARecursive, const String& AMask, TStrings* AFolders,
                       TStrings* AFiles, bool AFolderNamesOnly, bool AFileNamesOnly, bool ADeleteFiles,
                       bool AUseRecycleBin, bool ARemoveFolders, Integer& AFilesCount, Integer& AFoldersCount,
                       Integer& ADeletedCount, bool AIgnoreErrors, const TvrScanGoOnFunc& AGoOn = {});

// Copy modes of CopyFolderTree.
inline constexpr uint8_t cftMissingOnly = 0;
inline constexpr uint8_t cftMissingOrNewer = 1;
inline constexpr uint8_t cftOverwrite = 2;
// Copies every file below the source folder to the same place below the target folder, creating
// folders as needed: only missing files, also those whose source is newer, or all of them. True
// when the target folder exists and every copy that was due succeeded.
bool CopyFolderTree(const String& ASourceFolder, const String& ATargetFolder, uint8_t AMode);

// Moves the path to the trash. A name with "*" or "?" in its last part that does not exist as
// written stands for the matching entries of its folder, files only unless AIncludeFolders. The
// trash never asks, so ASilent and AOwnerWindow change nothing. True when everything was moved.
bool DeleteToRecycleBin(const String& APath, bool AIncludeFolders, bool ASilent, uintptr_t AOwnerWindow);

// --- Top-level windows ---

// Every top-level window whose class name equals AClassName and whose title holds every text of
// ATitleParts (case-sensitive; an empty list accepts any title, an empty text no title). Only the
// first 254 characters of class names and titles take part. Empty without a display.
void FindTopLevelWindows(const String& AClassName, const TvrDynStringArray& ATitleParts,
                         TvrDynTHandleArray& AHandles);
// The test FindTopLevelWindows applies to one window.
bool TopLevelWindowMatches(const String& AWindowClass, const String& AWindowTitle, const String& AClassName,
                           const TvrDynStringArray& ATitleParts);

}  // namespace hv
