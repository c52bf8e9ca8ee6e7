#pragma once
// The plain-text viewer: a document's text in a multi-line text control, without rendering (a
// page shows as its source, tags included). Local files are read with encoding detection, other
// addresses fetched through the content fetcher; the text is trimmed and gets CR LF breaks.
//
// The standard windows put it in place of the web-browser viewer only where the system is Wine.
// This program runs natively and the system facts never report Wine, so the program itself never
// registers it; it is kept (and tested) because the windows' registration rule names it.

#include "base/UvrSysComputer.h"
#include "gui/windows/UvrDocViewer.h"

#include <QPointer>

class QPlainTextEdit;

namespace hv {

class TvrdvViewerText : public TvrdvViewer {
 public:
  TvrdvViewerText();
  ~TvrdvViewerText() override;
  static const char16_t* ClassName() { return u"TvrdvViewerText"; }

  void ViewerInit() override;
  void ViewerOpen() override;
  void Clean() override;
  String GetDocumentAsStr() override;
  void SetDocumentAsStr(const String& AStr) override;
  QWidget* GetViewerControl() override;

  QPlainTextEdit* Memo() const { return FMemo; }

 private:
  QPointer<QPlainTextEdit> FMemo;
};

// The viewers of the tip, update and help windows: on Wine the plain-text viewer for local "*.htm"
// and "*.html" files and every web address; elsewhere the web-browser viewer for every local file
// ("*.htm", "*.html", "/.*") and every web address. AOS is what GetOSVersion reports, which on
// this system is never Wine.
void DocViewer_RegisterStandardViewers(TvrdvHost& AHost, const TvrOS_Version& AOS);

}  // namespace hv
