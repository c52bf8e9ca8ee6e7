/*
 * Times TStringList under three kinds of load: sorted adds of random words, inserts at row 0, and
 * a Text/SetText round trip of a filled list. It also times Sort on an unsorted list built outside
 * the timed part. Each list is built fresh inside the loop, so no run sees the state a previous
 * run left behind.
 */
#include "platform/rtl/StringList.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Draws eight letters, each 'a' plus rng() % 26, so every letter lies in a to z. It advances the
// caller's generator, so a fixed seed gives the same word sequence on every run.
hv::String Word(std::mt19937& rng) {
  hv::String s;
  for (int i = 0; i < 8; ++i) s += char16_t(u'a' + rng() % 26);
  return s;
}

// Sorted adds in random order: every add lands somewhere in the middle.
void BM_SortedAddRandom(benchmark::State& state) {
  for (auto _ : state) {
    // Seeding inside the loop makes every iteration add the same words in the same order, so
    // iterations are comparable.
    std::mt19937 rng(1);
    hv::TStringList list;
    list.SetSorted(true);
    // Random eight-letter words can repeat; with duplicates accepted the list's size stays tied to
    // the word count.
    list.SetDuplicates(hv::dupAccept);
    for (int64_t i = 0; i < state.range(0); ++i) list.Add(Word(rng));
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortedAddRandom)->Arg(10000)->Arg(100000)->Complexity();

// Row insertion at the top, the worst place for a flat array.
void BM_InsertAtFront(benchmark::State& state) {
  for (auto _ : state) {
    hv::TStringList list;
    for (int64_t i = 0; i < state.range(0); ++i) list.Insert(0, u"row");
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InsertAtFront)->Arg(10000)->Arg(100000)->Complexity();

void BM_TextRoundTrip(benchmark::State& state) {
  std::mt19937 rng(2);
  hv::TStringList list;
  // The source list is built once, outside the timed loop, so only producing and parsing the text
  // is measured.
  for (int i = 0; i < 100000; ++i) list.Add(Word(rng));
  for (auto _ : state) {
    hv::TStringList copy;
    copy.SetText(list.Text());
    benchmark::DoNotOptimize(copy.Count());
  }
}
BENCHMARK(BM_TextRoundTrip);

}  // namespace

namespace {

void BM_Sort(benchmark::State& state) {
  std::mt19937 rng(3);
  std::vector<hv::String> words;
  for (int i = 0; i < 100000; ++i) words.push_back(Word(rng));
  for (auto _ : state) {
    // Filling the list is left out of the time; the list is rebuilt each iteration because Sort
    // leaves it in order.
    state.PauseTiming();
    hv::TStringList list;
    for (const auto& w : words) list.Add(w);
    state.ResumeTiming();
    list.Sort();
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_Sort);

}  // namespace
