#pragma once
// The rich edit: a text editor with a gutter of line numbers and section bars, one-shot syntax
// colouring (plain, INI, SGML/HTML, heading lines), the caret's line and column and the height
// that shows every line. Its text goes in and out with CR LF line breaks.
//
// The colouring is computed as runs of (start, length, style) over the control text (one unit
// per line break, so the positions are the editor's) and applied in one edit block, without
// change notifications; it leaves no step to undo.

#include "platform/rtl/RtlTypes.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include <cstdint>
#include <vector>

namespace hv {

enum TvrHighlightMode : uint8_t { hmPlain = 0, hmIni = 1, hmSgml = 2, hmHeadings = 3 };

enum TvrHighlightStyle : uint8_t {
  hsPlain,
  hsHeading,
  hsIniSection,
  hsIniComment,
  hsIniKey,  // the key, its "=" and lines without "="
  hsIniValue,
  hsSgmlReset,
  hsSgmlTagPart,  // "<", ">", "</", "/>", "<!", "<?", "?>", "<!--", "-->"
  hsSgmlComment,  // comment text and declaration data
  hsSgmlElementName,
  hsSgmlAttrName,
  hsSgmlAttrValue,
};

struct TvrHighlightRun {
  Integer Start = 0;  // 0-based, in units of the text with one unit per line break
  Integer Length = 0;
  TvrHighlightStyle Style = hsPlain;
  bool operator==(const TvrHighlightRun&) const = default;
};
using TvrHighlightRuns = std::vector<TvrHighlightRun>;

// The runs that colour AText in AMode; CR LF, lone CR and lone LF each count as one unit. Later
// runs override earlier ones where they overlap (the SGML reset comes first). With
// AKeepFormatting the SGML mode leaves out its reset run.
TvrHighlightRuns RichEdit_HighlightRuns(const String& AText, TvrHighlightMode AMode, bool AKeepFormatting);

// The character format a style merges into the text: colour, bold and italic always, underline
// off for the resets, 11 points for plain text.
QTextCharFormat RichEdit_HighlightFormat(TvrHighlightStyle AStyle);

// Width of the gutter: 20 pixels, with line numbers 20 plus the width of the line count's text.
Integer RichEdit_GutterWidth(bool ALineNumbers, Integer ALineCount, const QFontMetrics& AMetrics);

class TvrRichEditGutter;

class TvrRichEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TvrRichEdit(QWidget* AParent = nullptr);
  ~TvrRichEdit() override;

  String Text() const;
  void SetText(const String& AText);

  bool DrawGutterLineNumbers() const { return FDrawGutterLineNumbers; }
  void SetDrawGutterLineNumbers(bool AValue);
  bool DrawGutterSectionRanges() const { return FDrawGutterSectionRanges; }
  void SetDrawGutterSectionRanges(bool AValue);
  // The gutter's width including the 3 pixels before the text; 0 without a gutter.
  Integer GutterWidth() const { return FGutterWidth; }

  Integer GetCaretLine() const;
  Integer GetCaretColumn() const;
  // The height of the sample text in the control's font times the line count.
  Integer GetAutoSizeHeight() const;

  // Colours the whole text; the selection, the scroll position and the text stay as they were.
  void Highlight(TvrHighlightMode AMode, bool AKeepFormatting = false);

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  friend class TvrRichEditGutter;

  bool HasGutter() const { return FDrawGutterLineNumbers || FDrawGutterSectionRanges; }
  void GutterNeedsCalc();
  void CalcGutter();
  void PaintGutter(QPaintEvent* AEvent);

  bool FDrawGutterLineNumbers = false;
  bool FDrawGutterSectionRanges = false;
  Integer FGutterLineCount = 0;
  Integer FGutterWidth = 0;
  TvrRichEditGutter* FGutter = nullptr;
};

}  // namespace hv
