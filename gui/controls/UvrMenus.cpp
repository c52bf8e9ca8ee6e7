/*
 * Fills and copies trees of TMenuItem objects and shows them as Qt popups. Menu_FillLanguages
 * scans a translation root for sub-folders and builds radio items, captioned from translation
 * metadata or display.txt. AddLanguageIcon fits each folder's icon to the item's image list.
 * Copies go through MenuItem_CopyTree, which recurses depth-first and lets a caller-supplied
 * procedure replace MenuItem_CopyProps at every level. PopupMenu_PopupAtCursor stores the control
 * a popup serves as a guarded pointer in a dynamic property on the menu item, and
 * PopupMenu_PopupComponent reads it back.
 */
#include "gui/controls/UvrMenus.h"

#include "base/UvrSysFiles.h"
#include "base/UvrSysStrXPAL.h"
#include "gui/controls/UvrGraphics.h"
#include "gui/language/UvrSysLanCore.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ScreenDpi.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace hv {
namespace {

// Name of the dynamic property that holds the QPointer; writing and reading use this same key.
const char* const kPopupComponent = "hvPopupComponent";
// Pure magenta, passed to the image list as its transparent colour whenever an icon is added.
const QColor kFuchsia(255, 0, 255);

// The sub-folder names of ARoot, in name order.
std::vector<String> SubFolderNames(const String& ARoot) {
  std::vector<TFolderEntry> entries;
  std::vector<String> names;
  // A folder that cannot be listed yields no names, and the menu then counts as empty.
  if (!ListFolder(ARoot, entries)) return names;
  for (const TFolderEntry& e : entries)
    if (e.Kind == TFolderEntryKind::Folder) names.push_back(e.Name);
  return names;
}

// The language's icon at the image list's size: as it is when it fits, else on fuchsia (the
// list's transparent colour), centred at normal resolution and scaled for higher ones.
Integer AddLanguageIcon(TImageList& AImages, const String& ARoot, const String& AName) {
  String file = ARoot + AName + u".bmp";
  // Looks first for N.bmp beside the folder, then for N/N.bmp inside it; with neither, or with a
  // file that will not load, the result is -1.
  if (!FileExists(file)) file = ARoot + AName + u"/" + AName + u".bmp";
  if (!FileExists(file)) return -1;
  QImage icon;
  if (!icon.load(ToQ(file)) || icon.isNull()) return -1;
  // Icons already at the list's size are added as they are.
  if (icon.size() == QSize(AImages.Width(), AImages.Height())) return AImages.Add(icon, kFuchsia);
  // RGB32 makes the fuchsia background opaque, so the list can mask it out around the icon drawn
  // on top.
  QImage fitted = Bitmap_CreateFilled(AImages.Width(), AImages.Height(), kFuchsia, QImage::Format_RGB32);
  // Above 96 pixels per inch, Bitmap_DrawScaledForDPI still centres the icon unless scaling passes
  // 150 %; only then is it stretched to the full image.
  if (ScreenDpi().PixelsPerInch() <= 96)
    Bitmap_DrawCentered(icon, fitted);
  else
    Bitmap_DrawScaledForDPI(icon, fitted);
  return AImages.Add(fitted, kFuchsia);
}

}  // namespace

String Menu_EscapeAmpersands(const String& AText) {
  String out;
  out.reserve(AText.size());
  for (Char c : AText) {
    // Example: a&b becomes a&&b, which a caption shows as a&b.
    out += c;
    if (c == u'&') out += u'&';
  }
  return out;
}

String Menu_StripHotkey(const String& ACaption) {
  String out;
  out.reserve(ACaption.size());
  for (size_t i = 0; i < ACaption.size(); ++i) {
    // The pre-increment skips the marker and takes the next character literally: &File gives File,
    // a&&b gives a&b, and a trailing & is dropped.
    if (ACaption[i] == u'&' && ++i >= ACaption.size()) break;
    out += ACaption[i];
  }
  return out;
}

void Menu_FillLanguages(TMenuItem& AMenuItem, const String& ARootDir, bool AHideWhenEmpty,
                        const String& ACurrentLanguage, const TMenuItemEvent& AOnClick, Integer AGroupIndex) {
  // Clearing and re-enabling undo the disabled placeholder state that an earlier fill may have
  // left.
  AMenuItem.Clear();
  AMenuItem.SetEnabled(true);
  TImageList* images = AMenuItem.SubMenuImages();
  // The image list is emptied along with the items, so icon indexes start at 0 again and match the
  // new items.
  if (images) images->Clear();
  const String root = Path_IncludeTrailingBackslash(ARootDir);
  // Lowered once here and compared below against each lowered folder name.
  const String current = LowerCaseStr(ACurrentLanguage);
  for (const String& name : SubFolderNames(root)) {
    auto item = std::make_unique<TMenuItem>();
    String display = Trans_LinguaDescOfFolder(root, name);
    // Falls back to the trimmed display.txt when the translation metadata gives no description.
    if (display.empty()) display = TrimStr(LoadTextFile_Utf8(root + name + u"/display.txt"));
    if (images) item->SetImageIndex(AddLanguageIcon(*images, root, name));
    // Escaping after the caption is composed keeps any & in a folder name or description visible
    // as text. For example, folder de with description Deutsch gives de (Deutsch), and without a
    // description just de.
    item->SetCaption(Menu_EscapeAmpersands(display.empty() ? name : name + u" (" + display + u")"));
    item->SetGroupIndex(AGroupIndex);
    item->SetRadioItem(true);
    item->OnClick = AOnClick;
    // The match goes to the top with a separator after it; if two folder names lower-case to the
    // same text, each is inserted at index 0 with its own separator.
    if (LowerCaseStr(name) == current) {
      item->SetChecked(true);
      AMenuItem.Insert(0, std::move(item));
      auto line = std::make_unique<TMenuItem>();
      line->SetCaption(u"-");
      AMenuItem.Insert(1, std::move(line));
    } else {
      AMenuItem.Add(std::move(item));
    }
  }
  if (AMenuItem.Count() > 0) {
    AMenuItem.SetVisible(true);
  } else if (AHideWhenEmpty) {
    AMenuItem.SetVisible(false);
  } else {
    // The placeholder is a blank item; it is the parent item itself that is disabled.
    AMenuItem.AddNew();
    AMenuItem.SetVisible(true);
    AMenuItem.SetEnabled(false);
  }
}

void Menu_FillNumberedList(TMenuItem& AMenuItem, const TStrings& AStrings, bool ACompareAsFileNames,
                           const String& ASkipStr, const TMenuItemEvent& AOnClick) {
  AMenuItem.Clear();
  AMenuItem.SetEnabled(true);
  // Entries compare exactly: file names on this system are case-sensitive (two names that differ
  // in case are two files), and other entries are never folded.
  (void)ACompareAsFileNames;
  // n counts only the items made, so numbers stay consecutive while Tag keeps the position in
  // AStrings: with a, x, b and skip string x, the items read 1 a (Tag 0) and 2 b (Tag 2).
  Integer n = 0;
  for (Integer i = 0; i < AStrings.Count(); ++i) {
    const String entry = AStrings[i];
    // The comparison is exact, so an entry that differs from ASkipStr only in case is kept.
    if (entry == ASkipStr) continue;
    TMenuItem* item = AMenuItem.AddNew();
    item->SetCaption(IntToStr(++n) + u" " + Menu_EscapeAmpersands(entry));
    item->SetTag(i);
    item->OnClick = AOnClick;
  }
  // With nothing listed, one blank item is added and the parent item is disabled.
  if (n == 0) {
    AMenuItem.AddNew();
    AMenuItem.SetEnabled(false);
  }
}

void MenuItem_CopyProps(const TMenuItem& ASource, TMenuItem& ATarget, bool ACopyName) {
  // Hiding comes first and showing last: the target of a hidden source is hidden before any other
  // property changes, and the target of a visible source is shown only once all are set.
  if (!ASource.Visible()) ATarget.SetVisible(false);
  ATarget.SetAction(ASource.Action());
  ATarget.SetImageIndex(ASource.ImageIndex());
  ATarget.SetSubMenuImages(ASource.SubMenuImages());
  ATarget.SetHint(ASource.Hint());
  ATarget.SetShortCut(ASource.ShortCut());
  ATarget.SetTag(ASource.Tag());
  ATarget.OnClick = ASource.OnClick;
  ATarget.SetDefault(ASource.Default());
  ATarget.SetEnabled(ASource.Enabled());
  ATarget.SetCaption(ASource.Caption());
  if (ASource.Visible()) ATarget.SetVisible(true);
  // An unnamed source leaves the target's name as it is; copying a copy appends again, so X gives
  // X__Copy__Copy.
  if (ACopyName && !ASource.Name().empty()) {
    const String name = ASource.Name() + u"__Copy";
    // The name is set only when it differs from the one the target already has.
    if (ATarget.Name() != name) ATarget.SetName(name);
  }
}

void MenuItem_CopyTree(const TMenuItem& ASource, TMenuItem& ATarget, bool ACopyName,
                       const TMenuItemCopyProc& ACopyItemProc) {
  // A supplied procedure replaces MenuItem_CopyProps entirely, at this level and at every nested
  // one.
  if (ACopyItemProc)
    ACopyItemProc(ASource, ATarget, ACopyName);
  else
    MenuItem_CopyProps(ASource, ATarget, ACopyName);
  // The target's own sub-items are dropped after its properties are copied. Each source child then
  // gets a fresh target child from AddNew and is filled recursively, depth-first.
  ATarget.Clear();
  for (Integer i = 0; i < ASource.Count(); ++i)
    MenuItem_CopyTree(*ASource.Items(i), *ATarget.AddNew(), ACopyName, ACopyItemProc);
}

void PopupMenu_CopyFromMenuItem(const TMenuItem* ASourceMenu, const TMenuItem& ASourceItem, TMenuItem& ATargetPopup,
                                const TMenuItemCopyProc& ACopyItemProc, const TMenuCopyImagesProc& ACopyImagesProc) {
  // Only the sub-items of ASourceItem are copied, not its own properties, and names are always
  // copied.
  ATargetPopup.Clear();
  // The procedure wins even when ASourceMenu is null; with neither given, SubMenuImages is not set
  // here.
  if (ACopyImagesProc)
    ATargetPopup.SetSubMenuImages(ACopyImagesProc(ASourceMenu, ATargetPopup));
  else if (ASourceMenu)
    ATargetPopup.SetSubMenuImages(ASourceMenu->SubMenuImages());
  for (Integer i = 0; i < ASourceItem.Count(); ++i)
    MenuItem_CopyTree(*ASourceItem.Items(i), *ATargetPopup.AddNew(), true, ACopyItemProc);
}

void MenuItem_MoveSubItems(TMenuItem& AFrom, TMenuItem& ATo) {
  // Walking from the last item and inserting each at 0 keeps the order and leaves lower indexes
  // valid during removal: moving A, B, C into X inserts C, then B, then A, giving A, B, C, X.
  for (Integer i = AFrom.Count() - 1; i >= 0; --i) ATo.Insert(0, AFrom.Remove(AFrom.Items(i)));
}

QMenu* PopupMenu_PopupAtCursor(TMenuItem& APopupMenu, QWidget* AWindow, QObject* APopupComponent) {
  // Pending events are handled before the window is raised and activated.
  QCoreApplication::processEvents();
  if (AWindow) {
    AWindow->raise();
    AWindow->activateWindow();
  }
  // A menu keeps the component it was given before; the window stands in only when it has none.
  if (APopupComponent)
    APopupMenu.setProperty(kPopupComponent, QVariant::fromValue(QPointer<QObject>(APopupComponent)));
  // A QPointer becomes null once its object is destroyed, so a component deleted since the last
  // popup also lets the window take its place.
  if (!PopupMenu_PopupComponent(APopupMenu))
    APopupMenu.setProperty(kPopupComponent, QVariant::fromValue(QPointer<QObject>(AWindow)));
  // The menu is a child of AWindow and deletes itself on close, so the returned pointer must not
  // be kept past that point.
  auto* menu = new QMenu(AWindow);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  new TMenuView(APopupMenu, *menu);
  // popup() does not block; the function returns while the menu is still open.
  menu->popup(QCursor::pos());
  return menu;
}

QObject* PopupMenu_PopupComponent(const TMenuItem& APopupMenu) {
  // Reads the stored QPointer back; the result is null when nothing was stored or the object is
  // gone.
  return APopupMenu.property(kPopupComponent).value<QPointer<QObject>>();
}

}  // namespace hv
