#pragma once
// A string builder: collects many pieces cheaply and makes their concatenation once.
//
// Each piece is copied into its own heap block and kept in a slot of a chain of slot blocks
// whose size grows with the number of blocks (8 slots for the first, up to 256). The final text
// is built on request and cached, and the cache is deliberately left alone by later appends:
// GetFullStr answers the text taken earlier until it is forced or the builder is cleared.

#include "platform/rtl/RtlTypes.h"

#include <memory>
#include <vector>

namespace hv {

struct TvrStringBuilderItem {
  std::unique_ptr<Char[]> Ptr;  // the piece's units; none for an empty slot
  Integer BytesLen = 0;         // 2 per UTF-16 unit
  Integer RealCharsLen = 0;     // characters, a surrogate pair counting once
};
using TvrStringBuilderItems = std::vector<TvrStringBuilderItem>;

struct TvrStringBuilderBlock;
using PvrStringBuilderBlock = TvrStringBuilderBlock*;

struct TvrStringBuilderBlock {
  TvrStringBuilderItems FItems;
  std::unique_ptr<TvrStringBuilderBlock> FNextBlock;  // none for the last block
};

// A position for walking the slots of a builder.
class TvrStringBuilderIteratorBase : public TObject {
 public:
  PvrStringBuilderBlock Block = nullptr;
  Integer Item = -1;
};

class TvrStringBuilder : public TObject {
 public:
  TvrStringBuilder() = default;
  TvrStringBuilder(const TvrStringBuilder&) = delete;
  TvrStringBuilder& operator=(const TvrStringBuilder&) = delete;
  ~TvrStringBuilder() override;

  // Appends AStr as one piece; nothing for an empty text, and nothing when the byte total would
  // reach 2147483647.
  void AppendStr(StringView AStr);
  // Appends units AFromCharIdx..AToCharIdx (1-based, inclusive) of AStr followed by AStrAdd, as
  // one piece; AStrAdd alone when AStr is empty.
  void AppendStrEx(StringView AStr, Integer AFromCharIdx, Integer AToCharIdx, StringView AStrAdd);
  // The cached concatenation, built when the cache is empty; AForceRedo drops the cache first.
  String GetFullStr(bool AForceRedo = false);
  // Empties the most recent piece (its slot stays in use, so a second call does nothing more);
  // the cache is kept.
  void ClearStr_Last();
  // Frees every piece and block and empties the cache; the block count used for sizing goes on.
  void ClearStr_All();

  // Advances to the next slot of any block, the empty slots of the last block included; from no
  // block it starts at the first. False (no block, item -1) past the last slot.
  bool Items_LoopForward_Core(PvrStringBuilderBlock& ABlock, Integer& AItem) const;
  bool Items_LoopForward_Iter(TvrStringBuilderIteratorBase& AIter) const;

  Integer CombinedBytesLengthCur() const { return FCombinedBytesLengthCur; }
  Integer CombinedRealCharsLengthCur() const { return FCombinedRealCharsLengthCur; }
  bool ServiceConsumerState_ContentModified() const { return FServiceConsumerState_ContentModified; }
  void SetServiceConsumerState_ContentModified(bool v) { FServiceConsumerState_ContentModified = v; }

 protected:
  // Frees all pieces and blocks without resetting the other fields.
  void ClearBlock_All();
  void EnsureBlocks();

 private:
  std::unique_ptr<TvrStringBuilderBlock> NewBlock();

  Integer FCombinedBytesLengthCur = 0;
  Integer FCombinedRealCharsLengthCur = 0;
  String FFinalizedBuilder;
  Integer FBlocksCount = 0;  // blocks made so far; never lowered
  std::unique_ptr<TvrStringBuilderBlock> FFirstBlock;
  PvrStringBuilderBlock FCurrentLastBlock = nullptr;
  Integer FCurrentLastItem = -1;

 protected:
  bool FServiceConsumerState_ContentModified = false;
};

}  // namespace hv
