#pragma once
// Byte streams: the abstract stream, a growable memory stream and a file stream.
//
// Counts and positions are 64-bit. Read and Write move as many bytes as they can and answer the
// count; ReadBuffer and WriteBuffer insist on the full count and raise EReadError / EWriteError.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlTypes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace hv {

enum TSeekOrigin : uint16_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };
inline constexpr TSeekOrigin soFromBeginning = soBeginning;
inline constexpr TSeekOrigin soFromCurrent = soCurrent;
inline constexpr TSeekOrigin soFromEnd = soEnd;

// File open modes: one access mode, optionally or-ed with a share flag (accepted, not enforced:
// Linux has no mandatory sharing locks). fmCreate creates or truncates and opens for reading and
// writing; any mode whose high byte is 0xFF counts as fmCreate (0xFF01 included).
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;
inline constexpr uint16_t fmCreate = 0xFF00;

class TStream : public TObject {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads up to Count bytes at the position; answers the count read (0 at the end).
  virtual Int64 Read(void* Buffer, Int64 Count) = 0;
  // Writes up to Count bytes at the position; answers the count written.
  virtual Int64 Write(const void* Buffer, Int64 Count) = 0;
  // Moves the position and answers it. A position before the start raises EStreamError.
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

  virtual Int64 Size();
  virtual void SetSize(Int64 NewSize) = 0;

  Int64 Position() { return Seek(0, soCurrent); }
  void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }

  void ReadBuffer(void* Buffer, Int64 Count);
  void WriteBuffer(const void* Buffer, Int64 Count);

  // Copies Count bytes from Source's position; Count <= 0 copies the whole of Source from its
  // start. Answers the count copied; a short source raises EReadError.
  Int64 CopyFrom(TStream& Source, Int64 Count);
};

// A growable block of memory. Growing zero-fills the new part of the block, so no byte of the
// stream is ever uninitialised.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override = default;

  Int64 Read(void* Buffer, Int64 Count) override;
  Int64 Write(const void* Buffer, Int64 Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() override { return FSize; }
  // Sets the size; the capacity follows it (and shrinks with it). The position stays unless it
  // lies past the new end.
  void SetSize(Int64 NewSize) override;

  // The block, or null when the stream holds no memory.
  void* Memory() { return FMemory.get(); }
  const void* Memory() const { return FMemory.get(); }
  Int64 Capacity() const { return FCapacity; }

  // Size 0, position 0, memory given back.
  void Clear();

  // Replaces the content by the whole of Stream (read from its start); the position becomes 0.
  void LoadFromStream(TStream& Stream);
  // Writes the whole content at Stream's position.
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const String& FileName);
  // Replaces the file atomically (a temporary file in the same folder, then a rename); on failure
  // the old file is untouched, the temporary file removed and EFCreateError or EWriteError raised.
  void SaveToFile(const String& FileName) const;

 protected:
  // Gives the block NewCapacity bytes; may round NewCapacity up and reports the rounded value.
  virtual void Realloc(Int64& NewCapacity);
  void SetCapacity(Int64 NewCapacity);
  Int64 FSize = 0;
  Int64 FPosition = 0;

 private:
  struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, FreeDeleter> FMemory;
  Int64 FCapacity = 0;
};

class TFileStream : public TStream {
 public:
  // Opens or creates the file; raises EFOpenError / EFCreateError naming the path and the reason.
  TFileStream(const String& FileName, uint16_t Mode);
  ~TFileStream() override;

  Int64 Read(void* Buffer, Int64 Count) override;
  Int64 Write(const void* Buffer, Int64 Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() override;
  void SetSize(Int64 NewSize) override;

  const String& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

 private:
  String FFileName;
  int FHandle = -1;
};

}  // namespace hv
