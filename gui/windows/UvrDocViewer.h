#pragma once
// Showing documents inside a window: the host keeps two registries (local disk paths, web
// addresses) that map a path pattern ("*.htm", "/" for folders and extension-less addresses, the
// catch-all "/.*") to a viewer class, and keeps at most one live viewer, which it re-uses while
// the pattern of the shown path stays the same. Viewers put their control into the host's
// container and report progress, status texts and address changes back through the host.
// Everything here runs on the GUI thread.

#include "base/UvrStreams.h"
#include "base/UvrSysDeclars.h"
#include "gui/windows/MvrWebSiteUtilities_Declars.h"
#include "platform/rtl/RtlTypes.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace hv {

enum class TvrdvNavSupports : uint8_t {
  nsRefresh,
  nsPrint,
  nsNextPage,
  nsPriorPage,
  nsTop,
  nsBottom,
  nsPageUp,
  nsPageDown,
  nsNextLine,
  nsPriorLine,
};

class TvrdvNavSupportsSet {
 public:
  TvrdvNavSupportsSet() = default;
  TvrdvNavSupportsSet(std::initializer_list<TvrdvNavSupports> AItems) {
    for (auto i : AItems) Include(i);
  }
  bool Contains(TvrdvNavSupports A) const { return (FBits >> unsigned(A)) & 1u; }
  void Include(TvrdvNavSupports A) { FBits = uint16_t(FBits | (1u << unsigned(A))); }
  bool Empty() const { return FBits == 0; }
  bool operator==(const TvrdvNavSupportsSet&) const = default;

 private:
  uint16_t FBits = 0;
};

enum class TvrdvStateChanges : uint8_t { scHostViewer, scViewerProgress, scViewerStatusText, scViewerPath };

class TvrdvHost;
class TvrdvViewer;

using TvrdvOnStateChanged = std::function<void(TvrdvHost* Sender, TvrdvStateChanges AChanged)>;
// ANavAllow comes in true; the handler sets it false to stop the navigation to ANavID.
using TvrdvOnNavigate = std::function<void(TvrdvHost* Sender, const String& ANavID, bool& ANavAllow)>;

// A viewer class as a value: its name, whether it can work here, and a way to make one.
struct TvrdvViewerClassInfo {
  const char16_t* Name;
  bool (*CanBeInstalled)();
  std::unique_ptr<TvrdvViewer> (*Create)();
};
using TvrdvViewer_Class = const TvrdvViewerClassInfo*;

// The class value of viewer class T (T needs a static ClassName(), a static CanBeInstalled() and
// a default constructor).
template <class T>
TvrdvViewer_Class TvrdvViewerClassOf() {
  static const TvrdvViewerClassInfo info{T::ClassName(), &T::CanBeInstalled,
                                         [] { return std::unique_ptr<TvrdvViewer>(std::make_unique<T>()); }};
  return &info;
}

class TvrdvViewer {
 public:
  TvrdvViewer();
  virtual ~TvrdvViewer();
  TvrdvViewer(const TvrdvViewer&) = delete;
  TvrdvViewer& operator=(const TvrdvViewer&) = delete;

  static const char16_t* ClassName() { return u"TvrdvViewer"; }
  static bool CanBeInstalled() { return true; }

  const String& Path() const { return FPath; }
  TvrdvHost* Host() const { return FHost; }
  TvrPathDataAccessType DataAccess() const { return FDataAccess; }
  const Char* RequestDataPtr() const { return FRequestDataPtr; }
  TvrdvNavSupportsSet NavSupports() const { return FNavSupports; }
  bool CanDoPrior() { return QueryCanDoPrior(); }
  bool CanDoNext() { return QueryCanDoNext(); }
  Integer ProgressCur() const { return FProgressCur; }
  Integer ProgressMax() const { return FProgressMax; }
  const String& StatusText() const { return FStatusText; }

  virtual bool QueryCanDoNext() { return FCanDoNext; }
  virtual bool QueryCanDoPrior() { return FCanDoPrior; }
  virtual void ViewerInit() {}
  virtual void ViewerOpen() {}
  virtual void Clean() {}
  virtual void Print() {}
  virtual void Refresh() {}
  virtual void Next() {}
  virtual void Prior() {}
  virtual void Top() {}
  virtual void Bottom() {}
  virtual void PageUp() {}
  virtual void PageDown() {}
  virtual void LineUp() {}
  virtual void LineDown() {}
  // The viewer's own buffer, emptied and zero-filled; the viewer keeps it.
  virtual TvrMemoryStream* GetDocumentAsStream();
  virtual String GetDocumentAsStr() { return {}; }
  virtual void SetDocumentAsStr(const String& AStr) {}
  // A picture of the whole document; a null image when there is none.
  virtual QImage GetDocumentAsBmp() { return {}; }
  virtual QWidget* GetViewerControl() { return nullptr; }

  // Handed over by the host before each ViewerInit; the viewers here do not read it.
  const TvrWebSiteLinksFetcher_Options* OptionsRefPtr = nullptr;

 protected:
  friend class TvrdvHost;
  // Reports to the host (when there is one).
  void SignalStateChange(TvrdvStateChanges AChanged);
  // Puts AControl into the container so that it fills it; hidden until a document opens.
  void PlaceControlInParent(QWidget* AControl);
  // Hides AControl and takes it out of the container's layout, at no size.
  static void ReleaseControlFromParent(QWidget* AControl);

  TvrdvHost* FHost = nullptr;
  QWidget* FParent = nullptr;
  TvrMemoryStream FDocAsStream;
  TvrPathDataAccessType FDataAccess = TvrPathDataAccessType::pdaNone;
  String FPath;
  const Char* FRequestDataPtr = nullptr;  // a zero-terminated text, not owned
  TvrdvNavSupportsSet FNavSupports;
  bool FCanDoPrior = false;
  bool FCanDoNext = false;
  Integer FProgressCur = 0;
  Integer FProgressMax = 0;
  String FStatusText;
};

class TvrdvHost {
 public:
  TvrdvHost();
  ~TvrdvHost();
  TvrdvHost(const TvrdvHost&) = delete;
  TvrdvHost& operator=(const TvrdvHost&) = delete;

  // The catch-all pattern.
  static constexpr const char16_t* kPatternAll = u"/.*";

  // Nothing happens for a class that cannot be installed or an access kind other than disk or
  // web; a pattern already registered (in any letter case) gets the new class.
  void RegisterNewViewer(TvrPathDataAccessType ADataAccess, const String& APattern,
                         TvrdvViewer_Class AViewer);
  // The class registered for APattern (any letter case), or nullptr.
  TvrdvViewer_Class RegisteredViewer(TvrPathDataAccessType ADataAccess, const String& APattern) const;

  // With ANoNewViews true, later ViewDocument calls show nothing (the window is closing).
  void CloseActiveViewer(bool ANoNewViews);
  void ViewDocumentInit(TvrPathDataAccessType ADataAccess, const String& APath, const Char* ARequestDataPtr);
  void ViewDocumentCall();
  void ViewDocument(TvrPathDataAccessType ADataAccess, const String& APath,
                    const Char* ARequestDataPtr = nullptr);
  void ReflectChangedViewer() { DoStateChanged(TvrdvStateChanges::scHostViewer); }

  void DoStateChanged(TvrdvStateChanges AChanged);
  void DoNavigate(const String& ANavID, bool& ANavAllow);
  void SignalViewerToHost_StateChange(TvrdvStateChanges AChanged) { DoStateChanged(AChanged); }

  TvrdvViewer* ActiveViewer() const { return FActiveViewer.get(); }
  QWidget* ActiveViewerControl() const { return FActiveViewer ? FActiveViewer->GetViewerControl() : nullptr; }
  QWidget* HostContainer() const { return FHostContainer; }
  void SetHostContainer(QWidget* AContainer) { FHostContainer = AContainer; }
  bool NoNewViews() const { return FNoNewViews; }

  bool AcceptRedirects() const { return FAcceptRedirects; }
  void SetAcceptRedirects(bool AValue) { FAcceptRedirects = AValue; }
  const String& IdentifyViewerAs() const { return FIdentifyViewerAs; }
  void SetIdentifyViewerAs(const String& AValue) { FIdentifyViewerAs = AValue; }
  const String& IdentifyReferrerAs() const { return FIdentifyReferrerAs; }
  void SetIdentifyReferrerAs(const String& AValue) { FIdentifyReferrerAs = AValue; }

  TvrdvOnStateChanged OnStateChanged;
  TvrdvOnNavigate OnNavigate;
  // Copied to the active viewer before each ViewerInit.
  const TvrWebSiteLinksFetcher_Options* OptionsRefPtr = nullptr;

  // The first host that is set, has an active viewer and whose viewer has a control.
  static TvrdvHost* GetActiveHost(const std::vector<TvrdvHost*>& AHosts);
  static TvrdvViewer* GetActiveHostViewer(const std::vector<TvrdvHost*>& AHosts);
  static bool GetActiveHostViewerCanDoPrior(const std::vector<TvrdvHost*>& AHosts);
  static bool GetActiveHostViewerCanDoNext(const std::vector<TvrdvHost*>& AHosts);

  // The pattern a path is registered under: the file mask for a disk path ("/" for a folder,
  // "*" plus the extension for a file), the address's extension pattern for a web address.
  static String PatternOfPath(TvrPathDataAccessType ADataAccess, const String& APath);

 private:
  struct TIgnoreCaseLess {
    bool operator()(const String& A, const String& B) const;
  };
  using TRegistry = std::map<String, TvrdvViewer_Class, TIgnoreCaseLess>;
  TRegistry* RegistryOf(TvrPathDataAccessType ADataAccess);
  const TRegistry* RegistryOf(TvrPathDataAccessType ADataAccess) const;

  bool FNoNewViews = false;
  TRegistry FRegisteredViewersDisk;
  TRegistry FRegisteredViewersHttp;
  std::unique_ptr<TvrdvViewer> FActiveViewer;
  bool FAcceptRedirects = true;
  String FIdentifyViewerAs;
  String FIdentifyReferrerAs;
  QWidget* FHostContainer = nullptr;
};

}  // namespace hv
