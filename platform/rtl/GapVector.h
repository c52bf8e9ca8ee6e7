#pragma once
// A sequence with a movable gap: inserting or erasing next to the previous change costs O(1)
// amortised, so loops that insert or delete rows while walking down a table stay linear. Random
// positions cost the distance the gap has to travel.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace hv {

template <typename T>
class TGapVector {
 public:
  size_t size() const { return FBuf.size() - GapLen(); }
  bool empty() const { return size() == 0; }

  T& operator[](size_t i) { return FBuf[Phys(i)]; }
  const T& operator[](size_t i) const { return FBuf[Phys(i)]; }

  void clear() {
    FBuf.clear();
    FGapStart = FGapEnd = 0;
  }

  // Inserts `count` values made by `make()` before position `at` (at <= size()).
  template <typename Make>
  void InsertMade(size_t at, size_t count, Make make) {
    if (count == 0) return;
    Reserve(count);
    MoveGapTo(at);
    for (size_t k = 0; k < count; ++k) FBuf[FGapStart++] = make();
  }
  void insert(size_t at, T value) {
    Reserve(1);
    MoveGapTo(at);
    FBuf[FGapStart++] = std::move(value);
  }

  // Erases `count` values from position `at`.
  void erase(size_t at, size_t count = 1) {
    if (count == 0) return;
    MoveGapTo(at);
    for (size_t k = 0; k < count; ++k) FBuf[FGapEnd + k] = T();
    FGapEnd += count;
  }

  // Takes the value at `from` out and puts it back so that it ends at index `to`.
  void move(size_t from, size_t to) {
    if (from == to) return;
    T v = std::move((*this)[from]);
    erase(from);
    insert(to, std::move(v));
  }

  // Grows or shrinks at the end.
  template <typename Make>
  void resize(size_t n, Make make) {
    const size_t s = size();
    if (n > s)
      InsertMade(s, n - s, make);
    else
      erase(n, s - n);
  }

 private:
  size_t GapLen() const { return FGapEnd - FGapStart; }
  size_t Phys(size_t i) const { return i < FGapStart ? i : i + GapLen(); }

  void MoveGapTo(size_t at) {
    if (at < FGapStart) {
      const size_t n = FGapStart - at;
      std::move_backward(FBuf.begin() + at, FBuf.begin() + FGapStart, FBuf.begin() + FGapEnd);
      FGapStart -= n;
      FGapEnd -= n;
    } else if (at > FGapStart) {
      const size_t n = at - FGapStart;
      std::move(FBuf.begin() + FGapEnd, FBuf.begin() + FGapEnd + n, FBuf.begin() + FGapStart);
      FGapStart += n;
      FGapEnd += n;
    }
  }

  // Makes the gap hold at least `need` free slots, doubling the buffer when it grows.
  void Reserve(size_t need) {
    if (GapLen() >= need) return;
    const size_t used = size();
    const size_t cap = std::max<size_t>({16, FBuf.size() * 2, used + need});
    std::vector<T> nb(cap);
    std::move(FBuf.begin(), FBuf.begin() + FGapStart, nb.begin());
    const size_t tail = FBuf.size() - FGapEnd;
    std::move(FBuf.begin() + FGapEnd, FBuf.end(), nb.end() - tail);
    FGapEnd = cap - tail;
    FBuf = std::move(nb);
  }

  std::vector<T> FBuf;
  size_t FGapStart = 0;
  size_t FGapEnd = 0;
};

}  // namespace hv
