/*
 * Tests the document viewer host: a registry of viewer classes per access kind and file pattern,
 * choosing a class for a path, reusing or replacing the active viewer, and finding the active host
 * among several. TRecViewer writes each lifecycle call into the shared gLog as its letter,
 * instance number and event, so tests compare an exact call order. SetUp clears the log and
 * counters and adds a "host viewer" entry whenever the host reports that its viewer changed.
 */
#include "gui/windows/UvrDocViewer.h"

#include "platform/rtl/Utf.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

namespace hv {
namespace {

using P = TvrPathDataAccessType;

// Shared by every viewer and the host's state callback; cleared in SetUp and drained with TakeLog.
std::vector<std::string> gLog;

// A viewer that writes what happens to it into gLog, tagged with its class letter and instance.
template <char Letter>
class TRecViewer : public TvrdvViewer {
 public:
  // Instances counts per template letter, so A1 and A2 are the first and second A viewers made.
  TRecViewer() : FId(++Instances) {}
  ~TRecViewer() override { Note("free"); }
  static const char16_t* ClassName() { return u"TRecViewer"; }
  // The X variant reports that it cannot be installed, so registering it changes nothing.
  static bool CanBeInstalled() { return Letter != 'X'; }
  void ViewerInit() override {
    Note("init " + Utf16ToUtf8(Path()));
    // The control is made on the first init and kept for later ones.
    if (!FControl) FControl = std::make_unique<QWidget>();
  }
  void ViewerOpen() override { Note("open " + Utf16ToUtf8(Path())); }
  void Clean() override { Note("clean"); }
  QWidget* GetViewerControl() override { return FControl.get(); }
  static inline int Instances = 0;

 private:
  void Note(const std::string& s) { gLog.push_back(std::string(1, Letter) + std::to_string(FId) + " " + s); }
  int FId;
  std::unique_ptr<QWidget> FControl;
};
using A = TRecViewer<'A'>;
using B = TRecViewer<'B'>;
using X = TRecViewer<'X'>;

class DocViewerHost : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    // X is not reset as it is never created.
    A::Instances = B::Instances = 0;
    FHost.OnStateChanged = [](TvrdvHost*, TvrdvStateChanges c) {
      if (c == TvrdvStateChanges::scHostViewer) gLog.push_back("host viewer");
    };
  }
  // Returns the log and leaves it empty for the next step.
  std::vector<std::string> TakeLog() { return std::exchange(gLog, {}); }
  TvrdvHost FHost;
};

TEST_F(DocViewerHost, RegistryIgnoresCaseAndClassesThatCannotBeInstalled) {
  // Patterns match without regard to case, so *.HTM replaces the class of *.htm.
  FHost.RegisterNewViewer(P::pdaDisk, u"*.htm", TvrdvViewerClassOf<A>());
  FHost.RegisterNewViewer(P::pdaDisk, u"*.HTM", TvrdvViewerClassOf<B>());
  EXPECT_EQ(FHost.RegisteredViewer(P::pdaDisk, u"*.htm"), TvrdvViewerClassOf<B>())
      << "one entry, class replaced";
  EXPECT_EQ(FHost.RegisteredViewer(P::pdaDisk, u"*.Htm"), TvrdvViewerClassOf<B>());
  FHost.RegisterNewViewer(P::pdaDisk, u"*.htm", TvrdvViewerClassOf<X>());
  EXPECT_EQ(FHost.RegisteredViewer(P::pdaDisk, u"*.htm"), TvrdvViewerClassOf<B>()) << "X cannot be installed";
  EXPECT_EQ(FHost.RegisteredViewer(P::pdaHttp, u"*.htm"), nullptr) << "the web registry is separate";
  // Registering for the memory access kind leaves nothing to find.
  FHost.RegisterNewViewer(P::pdaMemory, u"*.htm", TvrdvViewerClassOf<A>());
  EXPECT_EQ(FHost.RegisteredViewer(P::pdaMemory, u"*.htm"), nullptr);
}

TEST_F(DocViewerHost, ClassIsChosenByPatternThenCatchAll) {
  // A path gives *.ext from its last segment, ignoring a query, and "/" when it ends in a slash.
  EXPECT_EQ(TvrdvHost::PatternOfPath(P::pdaDisk, u"/docs/a.htm"), u"*.htm");
  EXPECT_EQ(TvrdvHost::PatternOfPath(P::pdaDisk, u"/docs/"), u"/");
  EXPECT_EQ(TvrdvHost::PatternOfPath(P::pdaHttp, u"https://host/x/history.php?a=1"), u"*.php");
  EXPECT_EQ(TvrdvHost::PatternOfPath(P::pdaHttp, u"https://host/x/"), u"/");

  FHost.RegisterNewViewer(P::pdaDisk, u"*.htm", TvrdvViewerClassOf<A>());
  // No *.pdf class and no catch-all: no viewer is made.
  FHost.ViewDocument(P::pdaDisk, u"/docs/a.pdf");
  EXPECT_EQ(FHost.ActiveViewer(), nullptr) << "no class for *.pdf and no catch-all";
  FHost.RegisterNewViewer(P::pdaDisk, TvrdvHost::kPatternAll, TvrdvViewerClassOf<B>());
  FHost.ViewDocument(P::pdaDisk, u"/docs/a.htm");
  FHost.ViewDocument(P::pdaDisk, u"/docs/a.pdf");
  // Switching class cleans and frees the old viewer; the host reports one change when it goes and
  // another when the new one arrives, both before the new viewer's init.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"host viewer", "A1 init /docs/a.htm", "A1 open /docs/a.htm",
                                                 "A1 clean", "A1 free", "host viewer", "host viewer",
                                                 "B1 init /docs/a.pdf", "B1 open /docs/a.pdf"}));

  // A web address with only the web registry's catch-all.
  FHost.RegisterNewViewer(P::pdaHttp, TvrdvHost::kPatternAll, TvrdvViewerClassOf<A>());
  // The web registry holds only its catch-all, so A serves the .php address, as A2 since it is the
  // second A made.
  FHost.ViewDocument(P::pdaHttp, u"https://host/x/history.php");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"B1 clean", "B1 free", "host viewer", "host viewer",
                                                 "A2 init https://host/x/history.php",
                                                 "A2 open https://host/x/history.php"}));
}

TEST_F(DocViewerHost, ViewerIsReusedWhilePatternStaysAndPathShownIsOnlyOpenedAgain) {
  FHost.RegisterNewViewer(P::pdaDisk, u"*.htm", TvrdvViewerClassOf<A>());
  FHost.RegisterNewViewer(P::pdaDisk, u"*.html", TvrdvViewerClassOf<A>());
  FHost.ViewDocument(P::pdaDisk, u"/d/a.htm");
  TvrdvViewer* first = FHost.ActiveViewer();
  // Same pattern, new path: the viewer is kept and initialised again with the new path.
  FHost.ViewDocument(P::pdaDisk, u"/d/b.htm");
  EXPECT_EQ(FHost.ActiveViewer(), first);
  // The path already shown is only opened again, not initialised.
  FHost.ViewDocument(P::pdaDisk, u"/d/b.htm");
  const Char data[] = u"a=1";
  FHost.ViewDocument(P::pdaDisk, u"/d/b.htm", data);  // other request data: initialised again
  EXPECT_EQ(FHost.ActiveViewer()->RequestDataPtr(), data);
  FHost.ViewDocument(P::pdaDisk, u"/d/c.html");  // same class, other pattern: a new viewer
  FHost.ViewDocument(P::pdaDisk, u"/d/c.pdf");   // no class: the viewer keeps its document
  EXPECT_EQ(FHost.ActiveViewer()->Path(), u"/d/c.html");
  // The unmatched c.pdf still opens the kept document, hence the second A2 open of c.html.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"host viewer", "A1 init /d/a.htm", "A1 open /d/a.htm",
                                                 "A1 init /d/b.htm", "A1 open /d/b.htm", "A1 open /d/b.htm",
                                                 "A1 init /d/b.htm", "A1 open /d/b.htm", "A1 clean",
                                                 "A1 free", "host viewer", "host viewer", "A2 init /d/c.html",
                                                 "A2 open /d/c.html", "A2 open /d/c.html"}));

  // After closing with true, viewing a registered pattern makes no viewer, and the log holds only
  // the close.
  FHost.CloseActiveViewer(true);
  FHost.ViewDocument(P::pdaDisk, u"/d/a.htm");
  EXPECT_EQ(FHost.ActiveViewer(), nullptr);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"A2 clean", "A2 free", "host viewer"}));
}

TEST_F(DocViewerHost, ActiveHostIsTheFirstWithAViewerControl) {
  TvrdvHost empty, showing;
  showing.RegisterNewViewer(P::pdaHttp, TvrdvHost::kPatternAll, TvrdvViewerClassOf<A>());
  showing.ViewDocument(P::pdaHttp, u"https://host/");
  // Null entries and hosts without a viewer control are skipped; the first host showing a control
  // is returned.
  EXPECT_EQ(TvrdvHost::GetActiveHost({nullptr, &empty, &showing}), &showing);
  EXPECT_EQ(TvrdvHost::GetActiveHostViewer({nullptr, &empty, &showing}), showing.ActiveViewer());
  // A freshly opened viewer has no prior page.
  EXPECT_FALSE(TvrdvHost::GetActiveHostViewerCanDoPrior({nullptr, &empty, &showing}));
  EXPECT_EQ(TvrdvHost::GetActiveHost({nullptr, &empty}), nullptr);
  // With no active host the can-do queries give false.
  EXPECT_FALSE(TvrdvHost::GetActiveHostViewerCanDoNext({&empty}));
}

TEST(DocViewerBase, DocumentStreamIsEmptiedAndZeroFilled) {
  A viewer;
  // Each call empties the stream, resets its position and zeroes the bytes already in its buffer,
  // while the capacity stays.
  TvrMemoryStream* s = viewer.GetDocumentAsStream();
  s->WriteBuffer("abcdef", 6);
  s = viewer.GetDocumentAsStream();
  EXPECT_EQ(s->Size(), 0);
  EXPECT_EQ(s->Position(), 0);
  ASSERT_GE(s->Capacity(), 6);
  EXPECT_EQ(std::string(static_cast<const char*>(s->Memory()), 6), std::string(6, '\0'));
}

}  // namespace
}  // namespace hv
