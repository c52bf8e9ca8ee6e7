/*
 * Picks a viewer class from the disk or web registry by the pattern of the shown path, then makes
 * or re-uses the host's single active viewer. The host hands that viewer its path, request data,
 * container and options, and then asks it to init and open. Viewers report back through
 * SignalStateChange, which the host forwards to OnStateChanged. CloseActiveViewer runs Clean
 * before the viewer is dropped, so the viewer can tidy up while it still has its host and control.
 * The host's destructor closes with no new views allowed.
 */
#include "gui/windows/UvrDocViewer.h"

#include "base/UvrSysFiles.h"
#include "base/UvrSysNet.h"
#include "base/UvrSysStrXPAL.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

namespace hv {

// ---- TvrdvViewer ----------------------------------------------------------------------------------

TvrdvViewer::TvrdvViewer() = default;

TvrdvViewer::~TvrdvViewer() = default;

// Size and position go to zero and then the whole capacity is zero-filled, so no bytes of an
// earlier document show through. Memory() is tested first because there may be no block yet.
TvrMemoryStream* TvrdvViewer::GetDocumentAsStream() {
  FDocAsStream.SetSize(0);
  FDocAsStream.SetPosition(0);
  if (FDocAsStream.Memory()) std::memset(FDocAsStream.Memory(), 0, size_t(FDocAsStream.Capacity()));
  return &FDocAsStream;
}

void TvrdvViewer::SignalStateChange(TvrdvStateChanges AChanged) {
  if (FHost) FHost->SignalViewerToHost_StateChange(AChanged);
}

// Runs on every ViewerInit, including when the host re-uses the viewer, so the indexOf test keeps
// the control from being added twice. Without a container the control is only hidden. A container
// with no layout gets a vertical one with zero margins, so the control fills it.
void TvrdvViewer::PlaceControlInParent(QWidget* AControl) {
  AControl->hide();
  if (!FParent) return;
  if (AControl->parentWidget() != FParent) AControl->setParent(FParent);
  QLayout* layout = FParent->layout();
  if (!layout) {
    layout = new QVBoxLayout(FParent);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  if (layout->indexOf(AControl) < 0) layout->addWidget(AControl);
}

// The control keeps its parent widget and only the layout lets go of it, so a later
// PlaceControlInParent can put it back.
void TvrdvViewer::ReleaseControlFromParent(QWidget* AControl) {
  AControl->hide();
  if (QWidget* parent = AControl->parentWidget())
    if (QLayout* layout = parent->layout()) layout->removeWidget(AControl);
  AControl->resize(0, 0);
}

// ---- TvrdvHost ------------------------------------------------------------------------------------

bool TvrdvHost::TIgnoreCaseLess::operator()(const String& A, const String& B) const {
  // Both sides are lower-cased on each comparison, so "*.HTM" and "*.htm" are one key.
  return LowerCaseStr(A) < LowerCaseStr(B);
}

TvrdvHost::TvrdvHost() = default;

TvrdvHost::~TvrdvHost() { CloseActiveViewer(true); }

// Delegates to the const overload, so the mapping from access kind to registry lives in one
// switch.
TvrdvHost::TRegistry* TvrdvHost::RegistryOf(TvrPathDataAccessType ADataAccess) {
  return const_cast<TRegistry*>(std::as_const(*this).RegistryOf(ADataAccess));
}

const TvrdvHost::TRegistry* TvrdvHost::RegistryOf(TvrPathDataAccessType ADataAccess) const {
  switch (ADataAccess) {
    case TvrPathDataAccessType::pdaDisk:
      return &FRegisteredViewersDisk;
    case TvrPathDataAccessType::pdaHttp:
      return &FRegisteredViewersHttp;
    default:
      return nullptr;
  }
}

void TvrdvHost::RegisterNewViewer(TvrPathDataAccessType ADataAccess, const String& APattern,
                                  TvrdvViewer_Class AViewer) {
  if (!AViewer || !AViewer->CanBeInstalled()) return;
  // operator[] overwrites the class of an existing key but keeps the key's first spelling. For
  // example, registering "*.HTM" after "*.htm" leaves the key "*.htm" with the new class.
  if (TRegistry* registry = RegistryOf(ADataAccess)) (*registry)[APattern] = AViewer;
}

TvrdvViewer_Class TvrdvHost::RegisteredViewer(TvrPathDataAccessType ADataAccess,
                                              const String& APattern) const {
  const TRegistry* registry = RegistryOf(ADataAccess);
  if (!registry) return nullptr;
  auto it = registry->find(APattern);
  return it == registry->end() ? nullptr : it->second;
}

// The flag is set even when no viewer is active, so closing an empty host still blocks later
// views.
void TvrdvHost::CloseActiveViewer(bool ANoNewViews) {
  FNoNewViews = ANoNewViews;
  if (!FActiveViewer) return;
  FActiveViewer->Clean();
  FActiveViewer.reset();
  DoStateChanged(TvrdvStateChanges::scHostViewer);
}

String TvrdvHost::PatternOfPath(TvrPathDataAccessType ADataAccess, const String& APath) {
  if (ADataAccess == TvrPathDataAccessType::pdaDisk) return GetFileMaskOfPath(APath);
  if (ADataAccess == TvrPathDataAccessType::pdaHttp) return UrlGetExtPattern(APath);
  return {};
}

// Lookup order: an empty path first tries the "" pattern, then the path's own pattern, then the
// catch-all. When none of them is registered, nothing changes.
void TvrdvHost::ViewDocumentInit(TvrPathDataAccessType ADataAccess, const String& APath,
                                 const Char* ARequestDataPtr) {
  if (FNoNewViews) return;
  if (!RegistryOf(ADataAccess)) return;
  const String newPattern = PatternOfPath(ADataAccess, APath);

  TvrdvViewer_Class found = nullptr;
  if (APath.empty()) found = RegisteredViewer(ADataAccess, u"");
  if (!found) found = RegisteredViewer(ADataAccess, newPattern);
  if (!found) found = RegisteredViewer(ADataAccess, kPatternAll);
  if (!found) return;

  if (FActiveViewer) {
    // The same path with the same request data pointer is already shown, so not even ViewerInit
    // runs again.
    if (FActiveViewer->FPath == APath && FActiveViewer->FRequestDataPtr == ARequestDataPtr) return;
    // A viewer is kept while its pattern stays, whatever class the new pattern maps to.
    if (PatternOfPath(ADataAccess, FActiveViewer->FPath) != newPattern) {
      CloseActiveViewer(false);
    } else {
      FActiveViewer->FPath = APath;
      FActiveViewer->FDataAccess = ADataAccess;
      FActiveViewer->FRequestDataPtr = ARequestDataPtr;
    }
  }
  // Host, container and path are set before ViewerInit, which places the control into FParent and
  // reports to FHost. The state change goes out afterwards, so listeners already see the new
  // viewer.
  if (!FActiveViewer) {
    FActiveViewer = found->Create();
    FActiveViewer->FPath = APath;
    FActiveViewer->FDataAccess = ADataAccess;
    FActiveViewer->FRequestDataPtr = ARequestDataPtr;
    FActiveViewer->FHost = this;
    FActiveViewer->FParent = FHostContainer;
    DoStateChanged(TvrdvStateChanges::scHostViewer);
  }
  FActiveViewer->OptionsRefPtr = OptionsRefPtr;
  FActiveViewer->ViewerInit();
}

void TvrdvHost::ViewDocumentCall() {
  if (FActiveViewer) FActiveViewer->ViewerOpen();
}

void TvrdvHost::ViewDocument(TvrPathDataAccessType ADataAccess, const String& APath,
                             const Char* ARequestDataPtr) {
  ViewDocumentInit(ADataAccess, APath, ARequestDataPtr);
  ViewDocumentCall();
}

void TvrdvHost::DoStateChanged(TvrdvStateChanges AChanged) {
  if (OnStateChanged) OnStateChanged(this, AChanged);
}

void TvrdvHost::DoNavigate(const String& ANavID, bool& ANavAllow) {
  if (OnNavigate) OnNavigate(this, ANavID, ANavAllow);
}

// The order of AHosts decides: the first qualifying host wins, and null entries are skipped.
TvrdvHost* TvrdvHost::GetActiveHost(const std::vector<TvrdvHost*>& AHosts) {
  for (TvrdvHost* h : AHosts)
    if (h && h->FActiveViewer && h->FActiveViewer->GetViewerControl()) return h;
  return nullptr;
}

TvrdvViewer* TvrdvHost::GetActiveHostViewer(const std::vector<TvrdvHost*>& AHosts) {
  TvrdvHost* h = GetActiveHost(AHosts);
  return h ? h->ActiveViewer() : nullptr;
}

bool TvrdvHost::GetActiveHostViewerCanDoPrior(const std::vector<TvrdvHost*>& AHosts) {
  TvrdvViewer* v = GetActiveHostViewer(AHosts);
  return v && v->CanDoPrior();
}

bool TvrdvHost::GetActiveHostViewerCanDoNext(const std::vector<TvrdvHost*>& AHosts) {
  TvrdvViewer* v = GetActiveHostViewer(AHosts);
  return v && v->CanDoNext();
}

}  // namespace hv
