/*
 * Tests the stream classes: TMemoryStream reading, writing, seeking, resizing and copying;
 * TFileStream open modes and errors; and SaveToFile and LoadFromFile. ReadAll sizes a buffer,
 * rewinds and reads everything with ReadBuffer, which leaves the position at the end. WriteStr
 * writes raw bytes, zeros included. The file tests use the TempDir fixture, whose scratch member
 * is built anew for each test and whose Path appends a UTF-8 name to it.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Utf.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hv {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(TStream& s) {
  std::string out(static_cast<size_t>(s.Size()), '\0');
  s.SetPosition(0);
  s.ReadBuffer(out.data(), static_cast<Int64>(out.size()));
  return out;
}

void WriteStr(TStream& s, const std::string& text) {
  s.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

class TempDir : public ::testing::Test {
 protected:
  String Path(const std::string& utf8Name) const { return scratch / Utf8ToUtf16(utf8Name); }
  static std::string FileBytes(const String& path) { return test::ScratchDir::Read(path); }
  test::ScratchDir scratch;
  // dir is a reference into scratch, so it must be declared after scratch, which members are
  // initialised before it.
  const fs::path& dir = scratch.Path();
};

TEST(MemoryStream, ReadWriteSeekAndSize) {
  TMemoryStream m;
  // A new stream has no memory block until something is written.
  EXPECT_EQ(m.Memory(), nullptr);
  WriteStr(m, "hello world");
  EXPECT_EQ(m.Size(), 11);
  EXPECT_EQ(m.Position(), 11);
  EXPECT_GE(m.Capacity(), 11);

  // Seek returns the new position: 11 - 5 = 6.
  EXPECT_EQ(m.Seek(-5, soFromEnd), 6);
  char buf[16] = {};
  EXPECT_EQ(m.Read(buf, 16), 5);  // a read past the end answers what there was
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(m.Read(buf, 1), 0);

  m.Seek(-11, soFromCurrent);
  WriteStr(m, "J");
  EXPECT_EQ(ReadAll(m), "Jello world");
  EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);  // at the end
  // Seeking to a negative position throws rather than clamping to 0.
  EXPECT_THROW(m.Seek(-1, soFromBeginning), EStreamError);

  // Shrinking moves a position that lies past the new end; growing keeps it.
  m.SetSize(3);
  EXPECT_EQ(m.Position(), 3);
  EXPECT_EQ(ReadAll(m), "Jel");
  m.SetPosition(1);
  // Growing the stream keeps the position; the contents of the new bytes are not checked.
  m.SetSize(100);
  EXPECT_EQ(m.Position(), 1);
  EXPECT_EQ(m.Size(), 100);

  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
  EXPECT_EQ(m.Memory(), nullptr);
}

TEST(MemoryStream, WriteAfterSeekPastEndZeroFillsTheGap) {
  TMemoryStream m;
  WriteStr(m, std::string(50, 'x'));
  // Bytes 2 to 5 still hold 'x' in the block, so the write at position 6 must zero them rather
  // than expose the stale bytes.
  m.SetSize(2);  // the block keeps the old bytes beyond the size
  m.SetPosition(6);
  WriteStr(m, "ab");
  EXPECT_EQ(ReadAll(m), std::string("xx\0\0\0\0ab", 8));
}

TEST(MemoryStream, CopyFromAndStreamTransfer) {
  TMemoryStream src;
  std::string payload;
  for (int i = 0; i < 200000; ++i) payload.push_back(static_cast<char>(i * 7));
  WriteStr(src, payload);

  TMemoryStream whole;
  EXPECT_EQ(whole.CopyFrom(src, 0), 200000);  // 0: everything, from the start
  EXPECT_EQ(ReadAll(whole), payload);

  src.SetPosition(10);
  TMemoryStream part;
  // The count is taken from the source's current position, here bytes 10 to 14.
  EXPECT_EQ(part.CopyFrom(src, 5), 5);
  EXPECT_EQ(ReadAll(part), payload.substr(10, 5));

  src.SetPosition(199998);
  // Only 2 bytes remain after position 199998, so asking for 5 throws.
  EXPECT_THROW(part.CopyFrom(src, 5), EReadError);

  TMemoryStream loaded;
  // LoadFromStream takes the whole source regardless of its position and leaves the loaded stream
  // positioned at 0.
  loaded.LoadFromStream(src);
  EXPECT_EQ(loaded.Position(), 0);
  EXPECT_EQ(ReadAll(loaded), payload);

  TMemoryStream target;
  WriteStr(target, "<");
  // ReadAll left loaded at its end, yet SaveToStream writes all 200000 bytes after the "<", for a
  // size of 200001.
  loaded.SaveToStream(target);
  EXPECT_EQ(target.Size(), 200001);
}

using FileStreamTest = TempDir;

TEST_F(FileStreamTest, CreateWriteReopenAndResize) {
  const String path = Path("data.bin");
  {
    TFileStream f(path, fmCreate | fmShareExclusive);
    WriteStr(f, "0123456789");
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Seek(2, soFromBeginning), 2);
    WriteStr(f, "ab");
    // SetSize truncates the file itself, dropping "6789" from "01ab456789".
    f.SetSize(6);
    EXPECT_EQ(f.Size(), 6);
  }
  EXPECT_EQ(FileBytes(path), "01ab45");
  {
    TFileStream f(path, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(ReadAll(f), "01ab45");
    char c = 'z';
    EXPECT_THROW(f.WriteBuffer(&c, 1), EWriteError);  // opened for reading only
    // The read fails because ReadAll already left the position at the end.
    EXPECT_THROW(f.ReadBuffer(&c, 1), EReadError);
  }
  {
    // Opening for read and write keeps the existing content, so seeking to the end appends.
    TFileStream f(path, fmOpenReadWrite);
    f.Seek(0, soFromEnd);
    WriteStr(f, "!");
  }
  EXPECT_EQ(FileBytes(path), "01ab45!");
  {
    TFileStream f(path, 0xFF01);  // the writers' mode: create or truncate
    EXPECT_EQ(f.Size(), 0);
  }
  EXPECT_EQ(FileBytes(path), "");
}

TEST_F(FileStreamTest, OpenFailuresNameThePath) {
  // The folder name is not ASCII and the folder does not exist, so both opening and creating must
  // fail.
  const String missing = Path("nö/such.txt");
  try {
    TFileStream f(missing, fmOpenRead);
    FAIL() << "opened a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find(missing), String::npos);
  }
  try {
    TFileStream f(missing, fmCreate);
    FAIL() << "created a file in a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find(missing), String::npos);
  }
  // A folder opens fine at the system level but is no file stream.
  EXPECT_THROW(TFileStream(FromPath(dir), fmOpenRead), EFOpenError);
}

TEST_F(FileStreamTest, SaveToFileReplacesAtomicallyAndLoadsBack) {
  const String path = Path("sähkö €.dat");
  { std::ofstream(ToPath(path), std::ios::binary) << "old content that is longer"; }
  ::chmod(ToPath(path).c_str(), 0600);

  TMemoryStream m;
  WriteStr(m, std::string("new\0bytes", 9));
  // The new content is shorter than the old, so the check shows that the file was replaced, not
  // overwritten in place with the old tail left behind.
  m.SaveToFile(path);
  EXPECT_EQ(FileBytes(path), std::string("new\0bytes", 9));
  struct stat st {};
  ASSERT_EQ(::stat(ToPath(path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the replaced file keeps its permissions

  TMemoryStream back;
  back.LoadFromFile(path);
  EXPECT_EQ(ReadAll(back), std::string("new\0bytes", 9));

  TMemoryStream empty;
  // An empty stream still replaces the file, leaving it empty.
  empty.SaveToFile(path);
  EXPECT_EQ(FileBytes(path), "");

  // Only the target is left in the folder: no temporary file survives.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // A missing folder and a target that is a directory both fail with EFCreateError.
  EXPECT_THROW(m.SaveToFile(Path("missing/x.dat")), EFCreateError);
  EXPECT_THROW(m.SaveToFile(FromPath(dir)), EFCreateError);
  EXPECT_THROW(back.LoadFromFile(Path("absent.dat")), EFOpenError);
  EXPECT_EQ(ReadAll(back), std::string("new\0bytes", 9));  // a failed load leaves the content
}

}  // namespace
}  // namespace hv
