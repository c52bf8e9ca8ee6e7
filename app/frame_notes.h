#pragma once
// The notes page: a free text of the project in one ".nrt" file of the data folder, stored as
// raw UTF-16LE code units without byte-order mark, header or trailer. It saves by the pages'
// protocol (name dialog, backup, changed-on-disk question, write only on change), imports any
// text file by detection and exports UTF-8 with CR LF after each line.

#include "app/frame_ancestor.h"

namespace hv {

class TvrMemo;

class TFrameNotes : public TFrameAncestor {
  Q_OBJECT

 public:
  TFrameNotes(IPageHost& AHost, QWidget* AOwner);
  ~TFrameNotes() override;

  TvrMemo* memNotes() const { return FMemo; }
  // The text was edited since it was loaded or saved.
  bool ContentChanged() const { return FContentChanged; }
  // The text as last read from or written to the page file.
  const String& ContentLoadedDisk() const { return FContentLoadedDisk; }
  static Integer& UnsavedTitleCounter();

  void UpdateFrameMetaData() override;
  void LoadFrameContentData() override;
  bool SaveFrameContentData() override;
  bool ImportFrameContentData() override;
  bool ExportFrameContentData() override;
  void UpdateStatusBarPart(TvrStatusBar& AStatusBar) override;
  void PrintFrame() override;

  // The caret panel's text: blank, line, " : ", column (both 1-based), blank.
  String CaretPanelText() const;

  void memNotesChange();
  void memNotesKeyDownUp();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // Keys typed as a notes page first appears go into its text.
  QWidget* FirstFocusControl() const override;

 private:
  // Tells the front window; only a shown page does.
  void NotifyHost();

  TvrMemo* FMemo;
  String FContentLoadedDisk;
  // The file FContentLoadedDisk was read from or written to; it says nothing about any other.
  String FContentLoadedPath;
  // That file was there when it was read or written.
  bool FContentLoadedExisted = false;
  bool FContentChanged = false;
};

}  // namespace hv
