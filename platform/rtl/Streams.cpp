/*
 * Provides byte streams whose shared TStream helpers rest only on the virtual Read, Write and
 * Seek, so each concrete stream adds just those and sizing. TMemoryStream keeps its size, position
 * and capacity over one malloc'd block, which Realloc grows in steps of kMemoryDelta and
 * zero-fills. Its position may lie past the size, and a later write fills the gap. TFileStream
 * wraps a POSIX descriptor, retries calls cut short by signals, and raises exceptions carrying the
 * errno text when an open, seek or resize fails.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace hv {

namespace {

constexpr Int64 kMemoryDelta = 8192;  // memory streams grow in steps of this many bytes
constexpr Int64 kCopyChunk = 64 * 1024;

String ErrnoText(int err) { return Utf8ToUtf16(std::generic_category().message(err)); }

String QuotedPathMessage(const char* what, const String& path, int err) {
  // Message shape: what, the quoted path, then the system's text for the error code.
  return AsciiToString(what) + u" \"" + path + u"\". " + ErrnoText(err);
}

[[noreturn]] void RaiseSeekError() { throw EStreamError(u"Invalid stream position"); }

}  // namespace

// ---- TStream ----

Int64 TStream::Size() {
  // Remembers the position, seeks to the end to learn the size, then puts the position back.
  Int64 pos = Seek(0, soCurrent);
  Int64 size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* Buffer, Int64 Count) {
  if (Count > 0 && Read(Buffer, Count) != Count) throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count) {
  if (Count > 0 && Write(Buffer, Count) != Count) throw EWriteError(u"Stream write error");
}

Int64 TStream::CopyFrom(TStream& Source, Int64 Count) {
  // A non-positive count rewinds Source and copies all of it, whatever its position was.
  if (Count <= 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  std::unique_ptr<uint8_t[]> buf(new uint8_t[static_cast<size_t>(std::min(Count, kCopyChunk)) + 1]);
  Int64 left = Count;
  while (left > 0) {
    // Copies in chunks of at most kCopyChunk: 150000 bytes go as 65536, 65536, then 18928.
    Int64 n = std::min(left, kCopyChunk);
    Source.ReadBuffer(buf.get(), n);
    WriteBuffer(buf.get(), n);
    left -= n;
  }
  return Count;
}

// ---- TMemoryStream ----

void TMemoryStream::Realloc(Int64& NewCapacity) {
  if (NewCapacity > 0) {
    // Guards the rounding below against Int64 overflow.
    if (NewCapacity > std::numeric_limits<Int64>::max() - kMemoryDelta)
      throw EOutOfMemory(u"Out of memory while expanding memory stream");
    // Rounds up to a whole number of steps: 10000 becomes 16384.
    NewCapacity = (NewCapacity + kMemoryDelta - 1) / kMemoryDelta * kMemoryDelta;
  }
  if (NewCapacity == FCapacity) return;
  if (NewCapacity == 0) {
    FMemory.reset();
    return;
  }
  if (static_cast<uint64_t>(NewCapacity) > std::numeric_limits<size_t>::max())
    throw EOutOfMemory(u"Out of memory while expanding memory stream");
  void* p = std::realloc(FMemory.get(), static_cast<size_t>(NewCapacity));
  if (p == nullptr) throw EOutOfMemory(u"Out of memory while expanding memory stream");
  (void)FMemory.release();
  FMemory.reset(static_cast<uint8_t*>(p));
  // Only growth is zero-filled, which keeps every byte up to the capacity initialised.
  if (NewCapacity > FCapacity)
    std::memset(FMemory.get() + FCapacity, 0, static_cast<size_t>(NewCapacity - FCapacity));
}

void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  Realloc(NewCapacity);
  FCapacity = NewCapacity;
}

void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) NewSize = 0;
  Int64 oldPosition = FPosition;
  // Capacity follows the size down as well as up, so size 0 gives the memory back.
  SetCapacity(NewSize);
  FSize = NewSize;
  if (oldPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  FSize = 0;
  FPosition = 0;
}

Int64 TMemoryStream::Read(void* Buffer, Int64 Count) {
  if (Count <= 0 || FPosition >= FSize) return 0;
  Int64 n = std::min(Count, FSize - FPosition);
  std::memcpy(Buffer, FMemory.get() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

Int64 TMemoryStream::Write(const void* Buffer, Int64 Count) {
  if (Count <= 0) return 0;
  // Refuses a count whose end position would overflow Int64.
  if (Count > std::numeric_limits<Int64>::max() - FPosition)
    throw EOutOfMemory(u"Out of memory while expanding memory stream");
  Int64 end = FPosition + Count;
  if (end > FSize) {
    if (end > FCapacity) SetCapacity(end);
    // A write after a seek past the end leaves a gap; it must not show older content.
    if (FPosition > FSize) std::memset(FMemory.get() + FSize, 0, static_cast<size_t>(FPosition - FSize));
    FSize = end;
  }
  // memmove rather than memcpy, so Buffer may overlap the stream's own block.
  std::memmove(FMemory.get() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

Int64 TMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 base = Origin == soCurrent ? FPosition : Origin == soEnd ? FSize : 0;
  // Rejects a target before 0 and one beyond the Int64 range. A target past the size is allowed.
  if ((Offset < 0 && base + Offset < 0) || (Offset > 0 && Offset > std::numeric_limits<Int64>::max() - base))
    RaiseSeekError();
  FPosition = base + Offset;
  return FPosition;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  Int64 count = Stream.Size();
  SetSize(count);
  // SetSize keeps an old position that lies inside the new size, so the position is reset
  // explicitly.
  FPosition = 0;
  // ReadBuffer raises EReadError when Stream yields fewer bytes than its Size claimed.
  if (count != 0) Stream.ReadBuffer(FMemory.get(), count);
}

void TMemoryStream::SaveToStream(TStream& Stream) const {
  if (FSize != 0) Stream.WriteBuffer(FMemory.get(), FSize);
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream fs(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs);
}

void TMemoryStream::SaveToFile(const String& FileName) const {
  bool createFailed = false;
  const int err = ReplaceFileAtomically(
      ToPath(FileName).string(), [this](int fd) { return WriteAllToFd(fd, FMemory.get(), size_t(FSize)); },
      &createFailed);
  if (err == 0) return;
  if (createFailed) throw EFCreateError(QuotedPathMessage("Cannot create file", FileName, err));
  throw EWriteError(QuotedPathMessage("Cannot write file", FileName, err));
}

// ---- TFileStream ----

TFileStream::TFileStream(const String& FileName, uint16_t Mode) : FFileName(FileName) {
  const std::filesystem::path path = ToPath(FileName);
  // The whole high byte must be set, so 0xFF01 also creates, while the access bits are ignored.
  const bool create = (Mode & 0xFF00) == 0xFF00;
  int flags = O_CLOEXEC;
  if (create)
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  else if ((Mode & 3) == fmOpenWrite)
    flags |= O_WRONLY;
  else if ((Mode & 3) == fmOpenReadWrite)
    flags |= O_RDWR;
  else
    flags |= O_RDONLY;
  do {
    // Retries an open that a signal interrupted.
    FHandle = ::open(path.c_str(), flags, 0666);
  } while (FHandle < 0 && errno == EINTR);
  int err = FHandle < 0 ? errno : 0;
  if (FHandle >= 0) {
    struct stat st {};
    // Opening a directory read-only can succeed, so fstat turns that case into EISDIR.
    if (::fstat(FHandle, &st) != 0)
      err = errno;
    else if (S_ISDIR(st.st_mode))
      err = EISDIR;
    if (err != 0) {
      ::close(FHandle);
      // Marks the handle closed so the destructor does not close it a second time.
      FHandle = -1;
    }
  }
  if (FHandle < 0) {
    if (create) throw EFCreateError(QuotedPathMessage("Cannot create file", FileName, err));
    throw EFOpenError(QuotedPathMessage("Cannot open file", FileName, err));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

Int64 TFileStream::Read(void* Buffer, Int64 Count) {
  Int64 total = 0;
  auto* p = static_cast<uint8_t*>(Buffer);
  while (total < Count) {
    // Each call moves at most 1 GiB. The loop stops at end of file or on an error other than EINTR
    // and answers the short count.
    ssize_t n = ::read(FHandle, p + total, static_cast<size_t>(std::min<Int64>(Count - total, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  return total;
}

Int64 TFileStream::Write(const void* Buffer, Int64 Count) {
  Int64 total = 0;
  auto* p = static_cast<const uint8_t*>(Buffer);
  while (total < Count) {
    ssize_t n = ::write(FHandle, p + total, static_cast<size_t>(std::min<Int64>(Count - total, 1 << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  return total;
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  int whence = Origin == soCurrent ? SEEK_CUR : Origin == soEnd ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  if (r < 0) RaiseSeekError();
  return r;
}

Int64 TFileStream::Size() {
  struct stat st {};
  // Falls back to seeking when fstat fails.
  if (::fstat(FHandle, &st) != 0) return TStream::Size();
  return st.st_size;
}

void TFileStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) NewSize = 0;
  // The position is taken before truncating so it can be pulled back to the new end.
  Int64 pos = Position();
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
    throw EWriteError(QuotedPathMessage("Cannot set the size of file", FFileName, errno));
  if (pos > NewSize) SetPosition(NewSize);
}

}  // namespace hv
