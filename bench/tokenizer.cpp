/*
 * Times the SGML tokenizer and the word scanner over generated HTML of 1, 5 and 10 MiB.
 * MakeDocument repeats one block that mixes markup kinds. Each run initialises a core with
 * InitOnce and then calls the search repeatedly, resuming from the position the core recorded
 * until the search reports nothing more.
 */
#include "base/CvrDocumentParserSGML.h"

#include <benchmark/benchmark.h>

namespace {

using hv::Char;
using hv::String;
using R = hv::TvrSgmlDocReader;

// An HTML page of about `bytes` bytes (UTF-16) built from a mix of markup and text.
String MakeDocument(size_t bytes) {
  // The block gathers the awkward cases into one place: unquoted and single-quoted attributes,
  // curly quotes, an entity, a comment with inner dashes, a script holding '<', and CDATA with
  // "]]" before its end.
  const String block =
      u"<div class=\"row\" id=r1 data-x='1'>\r\n"
      u"  <a href=\"https://example.org/path?q=1&amp;r=2\" title=\u201Cquoted\u201D>Link text</a>\n"
      u"  <!-- a comment -- with dashes -->\n"
      u"  <p>Some words, a list: one, two; and \u00E9t\u00E9 text.<br/></p>\n"
      u"  <script>if (a<b) { x(); }</script><![CDATA[raw ]] data]]>\n"
      u"</div>\n";
  String doc = u"<?xml version=\"1.0\"?><!DOCTYPE html>\n";
  while (doc.size() * 2 < bytes) doc += block;
  return doc;
}

void BM_TokenizeDocument(benchmark::State& state) {
  const String doc = MakeDocument(size_t(state.range(0)));
  size_t tokens = 0;
  for (auto _ : state) {
    hv::TvrElementExCore t;
    R::InitOnceInDocStr(doc.c_str(), t);
    tokens = 0;
    // Each search resumes at the TagCharPtr left by the previous token. A negative TagPosStart
    // means no further element was found.
    for (const Char* p = doc.c_str();; p = t.TagCharPtr) {
      R::SearchInDocStr_ForElementEx__Any(doc.c_str(), p, t, {});
      if (t.TagPosStart < 0) break;
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  // tokens holds the last iteration's count; every iteration produces the same count over the same
  // text.
  state.counters["tokens"] = double(tokens);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size() * 2));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TokenizeDocument)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_WordScan(benchmark::State& state) {
  const String doc = MakeDocument(size_t(state.range(0)));
  for (auto _ : state) {
    hv::TvrTextExCore w;
    R::InitOnceInTextStr(doc.c_str(), w);
    size_t words = 0;
    // Scanning resumes at WrdPosAfterPtr; a null WrdPosStartPtr ends the scan.
    for (const Char* p = doc.c_str();; p = w.WrdPosAfterPtr) {
      R::SearchInTextStr_ForElementEx_Word(p, w, hv::TvrxCharset::csUtf8, true, true);
      if (w.WrdPosStartPtr == nullptr) break;
      ++words;
    }
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size() * 2));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WordScan)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
