// The string grid at time-sheet sizes: XML saving and loading (a crafted text too), row insertion in
// a loop, sorting.

#include "bench/BenchMain.h"
#include "gui/controls/CvrStringGrid.h"
#include "platform/rtl/SysUtils.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hv;

const char16_t* const kIds[] = {u"date", u"start", u"end",   u"used", u"dayused", u"time",
                                u"daytime", u"money", u"daymoney", u"task", u"comment"};

// A sheet-like grid: one caption row and `rows` data rows of 11 columns.
void FillSheet(TvrStringGrid& g, int rows) {
  g.SetColCount(11);
  g.SetFixedCols(0);
  g.SetRowCount(rows + 1);
  for (int c = 0; c < 11; ++c) {
    g.VRX_Columns().GetItem(c)->SetNameID(kIds[c]);
    g.SetCells(c, 0, kIds[c]);
  }
  for (int r = 1; r <= rows; ++r) {
    const String n = IntToStr((r * 7919) % 100003);
    g.SetCells(0, r, u"2024-03-" + IntToStr(1 + r % 28));
    g.SetCells(1, r, u"08:00:00");
    g.SetCells(2, r, u"12:30:00");
    g.SetCells(3, r, u"04:30:00");
    g.SetCells(5, r, u"4.50");
    g.SetCells(7, r, u"225.00");
    g.SetCells(9, r, u"Task " + n);
    g.SetCells(10, r, u"Comment <" + n + u"> & more");
  }
}

void BM_GridSaveXml(benchmark::State& state) {
  TvrStringGrid g;
  FillSheet(g, int(state.range(0)));
  String xml;
  for (auto _ : state) {
    g.VRX_SaveToXMLStr(xml);
    benchmark::DoNotOptimize(xml.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridSaveXml)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(4)->Complexity();

void BM_GridLoadXml(benchmark::State& state) {
  TvrStringGrid src;
  FillSheet(src, int(state.range(0)));
  String xml;
  src.VRX_SaveToXMLStr(xml);
  TvrStringGrid g;
  FillSheet(g, 1);
  for (auto _ : state) {
    g.VRX_LoadFromXMLStr(xml);
    benchmark::DoNotOptimize(g.RowCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GridLoadXml)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(4)->Complexity();

// A crafted text: rows without cells, then a long run of "<". Every row's search for its cells
// stops at the row's end, so the time grows with the text, not with rows times text.
void BM_GridLoadXmlEmptyRowsThenTags(benchmark::State& state) {
  const int n = int(state.range(0));
  String xml = u"<grid><rowcount>" + IntToStr(n) + u"</rowcount><colcount>2</colcount><rows>";
  for (int i = 0; i < n; ++i) xml += u"<row></row>";
  xml += String(size_t(n) * 50, u'<');
  xml += u"</rows></grid>";
  TvrStringGrid g;
  FillSheet(g, 1);
  for (auto _ : state) {
    g.VRX_LoadFromXMLStr(xml);
    benchmark::DoNotOptimize(g.RowCount());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GridLoadXmlEmptyRowsThenTags)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Rows inserted one by one below a current row that walks down the sheet, as a calculation that
// adds placeholder rows between periods does.
void BM_GridInsertRowsWalkingDown(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TvrStringGrid g;
    FillSheet(g, n);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) g.VRX_InsertRow(1 + 2 * i, false);
    benchmark::DoNotOptimize(g.RowCount());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GridInsertRowsWalkingDown)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1)->Complexity();

// Rows inserted one by one at the top of the data, each below the caption row.
void BM_GridInsertRowsAtTop(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TvrStringGrid g;
    FillSheet(g, 1000);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) g.VRX_InsertRow(1, true);
    benchmark::DoNotOptimize(g.RowCount());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GridInsertRowsAtTop)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1)->Complexity();

void BM_GridSortRows(benchmark::State& state) {
  const int n = int(state.range(0));
  TvrStringGrid g;
  g.VRX_OnSortRowsCompare = [](TvrStringGrid* s, Integer a, Integer b, bool&) {
    return s->Cells(9, a).compare(s->Cells(9, b));
  };
  for (auto _ : state) {
    state.PauseTiming();
    FillSheet(g, n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(g.VRX_SortEditCells(TvrGridSortBasedOn::gsboRows));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GridSortRows)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1)->Complexity(benchmark::oNLogN);

}  // namespace

int main(int argc, char** argv) {
  hv::bench::KeepLargeBlocksOnTheHeap();
  return hv::bench::RunWithOffscreenApp(argc, argv);
}
