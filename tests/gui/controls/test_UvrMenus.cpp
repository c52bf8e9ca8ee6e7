/*
 * Drives the menu helpers on TMenuItem trees. It covers hotkey marks in captions, a language
 * submenu built from translation folders, a numbered list of recent entries, copying and moving
 * item trees, and a popup shown at the cursor. Captions flattens an item's direct children into a
 * vector, so each test compares a whole submenu at once. WriteBmp writes solid-colour bitmaps that
 * serve as language icons.
 */
#include "gui/controls/UvrMenus.h"

#include "platform/rtl/Utf.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ScreenDpi.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ServiceSwap.h"

#include <QApplication>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

using test::ScratchDir;
using TDpiSwap = test::ServiceSwap<IScreenDpi, SetScreenDpi>;

std::vector<String> Captions(const TMenuItem& m) {
  std::vector<String> out;
  for (Integer i = 0; i < m.Count(); ++i) out.push_back(m.Items(i)->Caption());
  return out;
}

// An ASSERT inside this void helper only leaves the helper, so a failed save does not stop the
// calling test.
void WriteBmp(const String& path, int size, QRgb color) {
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(color);
  ASSERT_TRUE(img.save(QString::fromStdU16String(path), "BMP"));
}

TEST(MenuCaptions, StripHotkeyDropsTheMarksAndUndoesTheEscape) {
  const struct {
    const char16_t* Caption;
    const char16_t* Stripped;
  } cases[] = {
      {u"&File", u"File"},
      {u"Save &As...", u"Save As..."},
      {u"R&&D", u"R&D"},
      {u"&&&x", u"&x"},
      {u"a&", u"a"},
      {u"&", u""},
      {u"", u""},
      {u"plain", u"plain"},
      {u"&\U0001F600x", u"\U0001F600x"},
      {u"a && &b", u"a & b"},
  };
  // A doubled ampersand becomes one literal ampersand, and a single one vanishes, even at the end
  // or before a surrogate pair, so "&&&x" gives "&x". The UTF-8 form only labels failures, and the
  // loop below checks that escaping and then stripping gives the text back.
  for (const auto& c : cases) EXPECT_EQ(Menu_StripHotkey(c.Caption), c.Stripped) << Utf16ToUtf8(c.Caption);
  // A text shown as it is in a caption reads the same again without the marks.
  for (StringView text : {u"Smith & Sons", u"&&", u"a&b&"})
    EXPECT_EQ(Menu_StripHotkey(Menu_EscapeAmpersands(String(text))), text);
}

TEST(LanguageMenu, FoldersInNameOrderCurrentFirstLanguageNamesAndIcons) {
  TDpiSwap dpi{std::make_unique<TFixedScreenDpi>(96)};
  ScratchDir dir;
  // The name is the description in the translation's meta data, else the one of display.txt.
  ScratchDir::Write(dir / u"trans/en-us/UTF8_general.ini", "[Other]\r\nx=y\r\n");
  ScratchDir::Write(dir / u"trans/en-us/UTF8_program.ini",
                    "\xEF\xBB\xBF[MetaData]\r\nLingua_ID=en-us\r\nLingua_Desc=English (US)\r\n");
  ScratchDir::Write(dir / u"trans/en-us/display.txt", "American");
  ScratchDir::Write(dir / u"trans/de/display.txt", "\xEF\xBB\xBF  Deutsch \r\n");  // mark dropped, trimmed
  // A copy of the English files not yet made its own, without display.txt: the folder name alone.
  ScratchDir::Write(dir / u"trans/es-us/UTF8_general.ini",
                    "[MetaData]\r\nLingua_ID=en-us\r\nLingua_Desc=English (US)\r\n");
  // A plain file in the language folder yields no menu entry.
  ScratchDir::Write(dir / u"trans/readme.txt", "not a language");
  WriteBmp(dir / u"trans/de.bmp", 16, qRgb(0, 0, 255));          // beside the folder, list size
  WriteBmp(dir / u"trans/es-us/es-us.bmp", 8, qRgb(0, 255, 0));  // inside it, smaller: centred

  TMenuItem lingua;
  TImageList images;
  images.SetSize(16, 16);
  // The fill removes this placeholder, so afterwards the list holds just the two language icons.
  images.Add(QImage(16, 16, QImage::Format_ARGB32));  // cleared first
  lingua.SetSubMenuImages(&images);
  TMenuItem* clicked = nullptr;
  // The current language is given in upper case and still matches en-us, which comes first,
  // checked and followed by a separator. The others follow in folder-name order as radio items in
  // group 7, and a click passes the item to the handler.
  Menu_FillLanguages(lingua, dir / u"trans", true, u"EN-US", [&](TMenuItem* s) { clicked = s; }, 7);
  EXPECT_EQ(Captions(lingua), (std::vector<String>{u"en-us (English (US))", u"-", u"de (Deutsch)", u"es-us"}));
  EXPECT_TRUE(lingua.Items(0)->Checked());
  EXPECT_FALSE(lingua.Items(2)->Checked());
  EXPECT_TRUE(lingua.Items(3)->RadioItem());
  EXPECT_EQ(lingua.Items(3)->GroupIndex(), 7);
  // en-us has no bitmap beside or inside its folder, so it gets no image.
  EXPECT_EQ(lingua.Items(0)->ImageIndex(), -1);
  ASSERT_EQ(images.Count(), 2);
  EXPECT_EQ(images.Image(lingua.Items(2)->ImageIndex()).pixel(0, 0), qRgb(0, 0, 255));
  const QImage es = images.Image(lingua.Items(3)->ImageIndex());
  EXPECT_EQ(es.size(), QSize(16, 16));
  EXPECT_EQ(qAlpha(es.pixel(0, 0)), 0);  // the fuchsia around the icon is transparent
  EXPECT_EQ(es.pixel(8, 8), qRgb(0, 255, 0));
  lingua.Items(2)->Click();
  EXPECT_EQ(clicked, lingua.Items(2));

  TMenuItem empty;
  // With the flag set, a missing folder hides the item. With the flag cleared, the item stays
  // visible but disabled and holds one entry with an empty caption.
  Menu_FillLanguages(empty, dir / u"none", true, u"en-us", {}, 1);
  EXPECT_FALSE(empty.Visible());
  Menu_FillLanguages(empty, dir / u"none", false, u"en-us", {}, 1);
  EXPECT_TRUE(empty.Visible());
  EXPECT_FALSE(empty.Enabled());
  EXPECT_EQ(Captions(empty), (std::vector<String>{u""}));
}

TEST(NumberedMenu, SkipsTheCurrentEntryNumbersWithoutGapsTagsKeepIndexes) {
  TStringList list;
  for (const Char* e : {u"/p/One.hvp", u"/p/R&D.hvp", u"/p/one.hvp", u"/p/two.hvp"}) list.Add(e);
  TMenuItem reopen;
  // The entry equal to the current one is dropped, and numbering runs from 1 without a gap.
  // Ampersands are doubled so they show literally, and each tag keeps the entry's index in the
  // list, here 1 and 3. The lower-case one.hvp stays.
  Menu_FillNumberedList(reopen, list, true, u"/p/One.hvp", {});
  EXPECT_EQ(Captions(reopen), (std::vector<String>{u"1 /p/R&&D.hvp", u"2 /p/one.hvp", u"3 /p/two.hvp"}));
  EXPECT_EQ(reopen.Items(0)->Tag(), 1);
  EXPECT_EQ(reopen.Items(2)->Tag(), 3);
  EXPECT_TRUE(reopen.Enabled());

  // Without file names the entries are never folded either: only the exact text is skipped.
  Menu_FillNumberedList(reopen, list, false, u"/P/ONE.HVP", {});
  EXPECT_EQ(reopen.Count(), 4);
  Menu_FillNumberedList(reopen, list, false, u"/p/one.hvp", {});
  EXPECT_EQ(Captions(reopen), (std::vector<String>{u"1 /p/One.hvp", u"2 /p/R&&D.hvp", u"3 /p/two.hvp"}));

  TStringList single;
  single.Add(u"/p/One.hvp");
  Menu_FillNumberedList(reopen, single, true, u"/p/One.hvp", {});
  // When the only entry is the current one, the menu gets a single blank entry and is disabled.
  EXPECT_EQ(Captions(reopen), (std::vector<String>{u""}));
  EXPECT_FALSE(reopen.Enabled());
}

TEST(MenuCopies, TreesArePropertiesAndSubItemsMovingKeepsTheOrder) {
  TMenuItem file;
  file.SetName(u"MI_File");
  TMenuItem* fresh = file.AddNew();
  fresh->SetName(u"MI_New");
  fresh->SetCaption(u"&New");
  fresh->SetHint(u"New page");
  fresh->SetTag(5);
  fresh->SetVisible(false);
  int runs = 0;
  fresh->OnClick = [&](TMenuItem*) { ++runs; };
  TMenuItem* sheet = fresh->AddNew();
  sheet->SetCaption(u"Sheet");
  TImageList images;
  TMenuItem menu;  // the popup that holds MI_File
  menu.SetSubMenuImages(&images);

  TMenuItem popup;
  popup.AddNew()->SetCaption(u"old");
  // The popup's old item is replaced by copies of MI_File's children. Each copy's name gets the
  // __Copy suffix, and its caption, hint, tag, visibility, click handler and sub-items are copied.
  // The popup also takes the image list of the menu passed first.
  PopupMenu_CopyFromMenuItem(&menu, file, popup);
  ASSERT_EQ(popup.Count(), 1);
  TMenuItem* copy = popup.Items(0);
  EXPECT_EQ(copy->Name(), u"MI_New__Copy");
  EXPECT_EQ(copy->Caption(), u"&New");
  EXPECT_EQ(copy->Hint(), u"New page");
  EXPECT_EQ(copy->Tag(), 5);
  EXPECT_FALSE(copy->Visible());
  EXPECT_EQ(Captions(*copy), (std::vector<String>{u"Sheet"}));
  EXPECT_EQ(popup.SubMenuImages(), &images);
  copy->Click();
  EXPECT_EQ(runs, 1);

  TMenuItem target;
  target.AddNew()->SetCaption(u"own");
  TMenuItem from;
  for (const Char* c : {u"a", u"b", u"c"}) from.AddNew()->SetCaption(c);
  // The moved items go before target's own item in their original order, and the source is left
  // empty.
  MenuItem_MoveSubItems(from, target);
  EXPECT_EQ(Captions(target), (std::vector<String>{u"a", u"b", u"c", u"own"}));
  EXPECT_EQ(from.Count(), 0);
}

TEST(PopupAtCursor, ShowsTheModelAndRemembersTheComponent) {
  TMenuItem tray;
  tray.AddNew()->SetCaption(u"Bring up");
  QWidget window, field;
  // With no component given, the window passed becomes the remembered component. The returned
  // QMenu has one action per item.
  QMenu* shown = PopupMenu_PopupAtCursor(tray, &window, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->actions().size(), 1);
  EXPECT_EQ(PopupMenu_PopupComponent(tray), &window);
  shown->close();
  (void)PopupMenu_PopupAtCursor(tray, &window, &field);
  EXPECT_EQ(PopupMenu_PopupComponent(tray), &field);
  // Shown again without a component: the one it has stays.
  (void)PopupMenu_PopupAtCursor(tray, &window, nullptr);
  EXPECT_EQ(PopupMenu_PopupComponent(tray), &field);
}

}  // namespace
}  // namespace hv
