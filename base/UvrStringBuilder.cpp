/*
 * Keeps appended texts as separately allocated pieces in a singly linked chain of slot blocks, and
 * joins them only when the full text is asked for. AppendStr fills the next slot of the last
 * block, linking a new and larger block when that one is full, and keeps running totals of bytes
 * and characters. GetFullStr walks the chain in order and copies every non-empty slot into one
 * cached string. FCurrentLastBlock and FCurrentLastItem mark the last slot used; the item is -1
 * before the first append, and ClearStr_All resets both along with the totals.
 */
#include "base/UvrStringBuilder.h"

#include "base/UvrSysStrXPAL.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace hv {

TvrStringBuilder::~TvrStringBuilder() { ClearBlock_All(); }

std::unique_ptr<TvrStringBuilderBlock> TvrStringBuilder::NewBlock() {
  const int64_t n = FBlocksCount;
  // The nth block made gets 2n²+8 slots, capped at 256: that gives 8, 10, 16, 26 and so on, 250 at
  // n=11, and 256 from n=12 onward.
  const int64_t slots = std::min<int64_t>(256, 2 * n * n + 8);
  auto block = std::make_unique<TvrStringBuilderBlock>();
  block->FItems.resize(size_t(slots));
  if (FBlocksCount < std::numeric_limits<Integer>::max()) ++FBlocksCount;
  return block;
}

void TvrStringBuilder::EnsureBlocks() {
  if (FFirstBlock) return;
  FFirstBlock = NewBlock();
  FCurrentLastBlock = FFirstBlock.get();
}

void TvrStringBuilder::ClearBlock_All() {
  // Unlinked one by one: a long chain must not be freed by recursion.
  std::unique_ptr<TvrStringBuilderBlock> block = std::move(FFirstBlock);
  while (block) block = std::move(block->FNextBlock);
}

void TvrStringBuilder::AppendStr(StringView AStr) {
  if (AStr.empty()) return;
  // Two bytes per UTF-16 unit; the sum is checked in 64 bits so that the check itself cannot
  // overflow.
  const int64_t bytes = int64_t(AStr.size()) * 2;
  if (int64_t(FCombinedBytesLengthCur) + bytes >= std::numeric_limits<Integer>::max()) return;
  const Integer chars = GetStrLenChars(AStr);
  FCombinedBytesLengthCur += Integer(bytes);
  FCombinedRealCharsLengthCur += chars;

  EnsureBlocks();
  if (size_t(FCurrentLastItem + 1) < FCurrentLastBlock->FItems.size()) {
    ++FCurrentLastItem;
  } else {
    FCurrentLastBlock->FNextBlock = NewBlock();
    FCurrentLastBlock = FCurrentLastBlock->FNextBlock.get();
    FCurrentLastItem = 0;
  }
  TvrStringBuilderItem& item = FCurrentLastBlock->FItems[size_t(FCurrentLastItem)];
  // Uninitialized storage of AStr.size() units, which holds exactly `bytes` bytes and is filled at
  // once by the copy below.
  item.Ptr = std::make_unique_for_overwrite<Char[]>(AStr.size());
  std::memcpy(item.Ptr.get(), AStr.data(), size_t(bytes));
  item.BytesLen = Integer(bytes);
  item.RealCharsLen = chars;
  FServiceConsumerState_ContentModified = true;
}

void TvrStringBuilder::AppendStrEx(StringView AStr, Integer AFromCharIdx, Integer AToCharIdx,
                                   StringView AStrAdd) {
  if (AStr.empty()) {
    AppendStr(AStrAdd);
    return;
  }
  String piece = CopyStrFromTo(AStr, AFromCharIdx, AToCharIdx);
  piece += AStrAdd;
  AppendStr(piece);
}

String TvrStringBuilder::GetFullStr(bool AForceRedo) {
  if (AForceRedo) FFinalizedBuilder.clear();
  if (!FFinalizedBuilder.empty() || FCombinedBytesLengthCur <= 0) return FFinalizedBuilder;
  // Sized from the running byte total, so slots emptied by ClearStr_Last leave no gap and no spare
  // room.
  String result(size_t(FCombinedBytesLengthCur / 2), u'\0');
  size_t at = 0;
  for (const TvrStringBuilderBlock* block = FFirstBlock.get(); block; block = block->FNextBlock.get())
    for (const TvrStringBuilderItem& item : block->FItems)
      if (item.BytesLen > 0) {
        std::memcpy(result.data() + at, item.Ptr.get(), size_t(item.BytesLen));
        at += size_t(item.BytesLen / 2);
      }
  FFinalizedBuilder = std::move(result);
  return FFinalizedBuilder;
}

void TvrStringBuilder::ClearStr_Last() {
  if (!FCurrentLastBlock || FCurrentLastItem < 0) return;
  TvrStringBuilderItem& item = FCurrentLastBlock->FItems[size_t(FCurrentLastItem)];
  // Subtracting the piece's lengths keeps the totals equal to the sum over the non-empty slots.
  FCombinedBytesLengthCur -= item.BytesLen;
  FCombinedRealCharsLengthCur -= item.RealCharsLen;
  item.Ptr.reset();
  item.BytesLen = 0;
  item.RealCharsLen = 0;
  FServiceConsumerState_ContentModified = true;
}

void TvrStringBuilder::ClearStr_All() {
  ClearBlock_All();
  FCombinedBytesLengthCur = 0;
  FCombinedRealCharsLengthCur = 0;
  FFinalizedBuilder.clear();
  FCurrentLastBlock = nullptr;
  FCurrentLastItem = -1;
}

// After a false return the block is null, so the next call starts over at the first slot.
bool TvrStringBuilder::Items_LoopForward_Core(PvrStringBuilderBlock& ABlock, Integer& AItem) const {
  if (!ABlock) {
    ABlock = FFirstBlock.get();
    AItem = -1;
  }
  while (ABlock) {
    if (size_t(AItem + 1) < ABlock->FItems.size()) {
      ++AItem;
      return true;
    }
    ABlock = ABlock->FNextBlock.get();
    AItem = -1;
  }
  AItem = -1;
  return false;
}

bool TvrStringBuilder::Items_LoopForward_Iter(TvrStringBuilderIteratorBase& AIter) const {
  return Items_LoopForward_Core(AIter.Block, AIter.Item);
}

}  // namespace hv
