// The SGML cleaners and attribute finder over texts with many matches: the time per byte should
// stay flat as the text grows.
#include "base/CvrDocumentParserSGMLUtils.h"

#include <benchmark/benchmark.h>

namespace {

using hv::String;
using U = hv::TvrSgmlDocUtilities;

String Repeat(const String& piece, size_t count) {
  String s;
  s.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) s += piece;
  return s;
}

void BM_CommentsComplete(benchmark::State& state) {
  const String doc = Repeat(u"x<!-- c --><style>s</style>", size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(U::Sgml_RemoveInText_Ignorable_Comments_CompleteButBuggy(doc));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommentsComplete)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

void BM_CommentsLightRegex(benchmark::State& state) {
  const String doc = Repeat(u"x<!-- c -->", size_t(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(U::Sgml_RemoveInText_Ignorable_Comments_Light_CompleteButBuggy(doc));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommentsLightRegex)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

void BM_CommentsLightTokenizer(benchmark::State& state) {
  const String doc = Repeat(u"x<!-- c -->", size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(U::Sgml_RemoveInText_Ignorable_Comments_Light(doc));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommentsLightTokenizer)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

void BM_AttributeNames(benchmark::State& state) {
  const String tag = u"<a " + Repeat(u"b=c ", size_t(state.range(0))) + u">";
  for (auto _ : state) benchmark::DoNotOptimize(U::SearchInTag_ForAttributes_ExtractNames(tag, false));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AttributeNames)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

}  // namespace
