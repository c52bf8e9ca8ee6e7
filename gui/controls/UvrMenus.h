#pragma once
// Menu contents built at run time on the menu model: the language menu from the translation
// folders, the numbered reopen menu, copies of menu trees, moving sub-items, and a popup menu
// shown at the mouse position (the tray menu).

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/MenuItem.h"

#include <functional>

class QMenu;
class QWidget;

namespace hv {

class TImageList;

// Menu captions treat "&" as the accelerator mark; text from files and folders shows as it is.
String Menu_EscapeAmpersands(const String& AText);
// The caption as it reads without its accelerator marks: each "&" is dropped and the character
// after it kept as it is, so "&&" gives "&" (the reverse of Menu_EscapeAmpersands).
String Menu_StripHotkey(const String& ACaption);

// One radio item per language folder below ARootDir (in name order): caption the folder name with
// the language's name in brackets when it has one (the description in its translation files' meta
// data, else its "display.txt"), and, when AMenuItem has sub-menu images, the folder's icon (N.bmp
// beside the folder or inside it). The current language (compared in lower case) comes first,
// checked and followed by a separator. Without folders the item is hidden (AHideWhenEmpty) or
// shows one empty, disabled entry.
void Menu_FillLanguages(TMenuItem& AMenuItem, const String& ARootDir, bool AHideWhenEmpty,
                        const String& ACurrentLanguage, const TMenuItemEvent& AOnClick, Integer AGroupIndex);
// Items "1 entry", "2 entry", ... for the entries of AStrings except those equal to ASkipStr;
// each item's Tag is its entry's index in AStrings. The comparison is exact either way: as file
// names (ACompareAsFileNames) case counts on this system, and plain entries are never folded.
// No entry gives one empty, disabled item.
void Menu_FillNumberedList(TMenuItem& AMenuItem, const TStrings& AStrings, bool ACompareAsFileNames,
                           const String& ASkipStr, const TMenuItemEvent& AOnClick);

using TMenuItemCopyProc = std::function<void(const TMenuItem& ASource, TMenuItem& ATarget, bool ACopyName)>;
using TMenuCopyImagesProc = std::function<TImageList*(const TMenuItem* ASourceMenu, TMenuItem& ATargetPopup)>;

// A popup menu is the root item of its tree; its pictures are the root's SubMenuImages.
// ATargetPopup gets copies of ASourceItem's sub-items (names copied); its pictures come from
// ACopyImagesProc when given, else from ASourceMenu when given.
void PopupMenu_CopyFromMenuItem(const TMenuItem* ASourceMenu, const TMenuItem& ASourceItem, TMenuItem& ATargetPopup,
                                const TMenuItemCopyProc& ACopyItemProc = {},
                                const TMenuCopyImagesProc& ACopyImagesProc = {});
// ATarget takes ASource's properties (through ACopyItemProc when given) and copies of its whole
// tree of sub-items in place of its own.
void MenuItem_CopyTree(const TMenuItem& ASource, TMenuItem& ATarget, bool ACopyName,
                       const TMenuItemCopyProc& ACopyItemProc = {});
// Action, image index, sub-menu images, hint, shortcut, tag, click handler, default, enabled,
// caption and visibility (not the radio group or check mark); with ACopyName a named source names the target source name + "__Copy".
void MenuItem_CopyProps(const TMenuItem& ASource, TMenuItem& ATarget, bool ACopyName);
// AFrom's sub-items go to the front of ATo, in their order.
void MenuItem_MoveSubItems(TMenuItem& AFrom, TMenuItem& ATo);

// Shows the popup menu at the mouse position, AWindow brought to the front first. The menu
// closes when the user clicks elsewhere; the returned menu (owned by itself) is gone then.
// APopupComponent, when given, is what PopupMenu_PopupComponent answers from then on; a menu
// without one gets AWindow.
QMenu* PopupMenu_PopupAtCursor(TMenuItem& APopupMenu, QWidget* AWindow, QObject* APopupComponent);
// The control a popup menu was last shown for.
QObject* PopupMenu_PopupComponent(const TMenuItem& APopupMenu);

}  // namespace hv
