// Kit streams: memory streams, file streams of the system services, short reads and copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "OdStreamBuf.h"
#include "RxSystemServices.h"
#include "win/text.h"

namespace {

// Checks that memory and file streams keep the same rules for position, length and reads past the
// end. Contents are compared through a helper that rewinds and reads the whole stream, which moves
// the position to the end, so a test must check the position before calling it or seek again
// afterwards.
std::string bytesOf(OdStreamBuf* s) {
  s->rewind();
  std::string out(static_cast<size_t>(s->length()), '\0');
  s->getBytes(out.data(), static_cast<OdUInt32>(out.size()));
  return out;
}

TEST(KitStream, MemoryStreamPutsSeeksAndRefusesShortReads) {
  OdMemoryStreamPtr s = OdMemoryStream::createNew(16);
  EXPECT_EQ(s->pageDataSize(), 16u);
  EXPECT_TRUE(s->isEof());
  s->putBytes("hello world", 11);
  EXPECT_EQ(s->length(), 11u);
  EXPECT_EQ(s->seek(6, OdDb::kSeekFromStart), 6u);
  // The length stays 11, since the write falls inside the existing data.
  s->putBytes("W", 1);  // overwrites in place
  EXPECT_EQ(bytesOf(s.get()), "hello World");

  // Position 11 - 3 = 8 leaves three bytes, one fewer than the read below asks for.
  s->seek(-3, OdDb::kSeekFromEnd);
  // Filled with a marker character so that even a partly copied read would show.
  char buf[8] = "xxxxxxx";
  try {
    s->getBytes(buf, 4);
    FAIL() << "a short read must throw";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
  }
  EXPECT_EQ(s->tell(), 8u);  // position and buffer untouched
  EXPECT_EQ(std::string(buf), "xxxxxxx");
  EXPECT_EQ(s->getByte(), 'r');
  // Positions past the end or before the start are refused; seeking does not extend the stream.
  EXPECT_THROW(s->seek(1, OdDb::kSeekFromEnd), OdError);
  EXPECT_THROW(s->seek(-1, OdDb::kSeekFromStart), OdError);
  EXPECT_TRUE(OdStreamBuf::cast(s.get()).get() == s.get());
}

TEST(KitStream, CopyDataToTakesARangeOrTheRest) {
  OdMemoryStreamPtr a = OdMemoryStream::createNew();
  a->putBytes("0123456789", 10);
  OdMemoryStreamPtr b = OdMemoryStream::createNew();
  // The end is exclusive: 2 to 5 copies "234" and leaves the source at 5. The call without a range
  // then copies "789" from position 7.
  a->copyDataTo(b.get(), 2, 5);
  EXPECT_EQ(a->tell(), 5u);
  a->seek(7, OdDb::kSeekFromStart);
  a->copyDataTo(b.get());
  EXPECT_EQ(bytesOf(b.get()), "234789");
  // The end 11 lies beyond the 10 bytes held.
  EXPECT_THROW(a->copyDataTo(b.get(), 4, 11), OdError);
}

TEST(KitStream, FilesOpenAsTheCreationRuleSays) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orva-kit-stream";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "f.bin";
  // Removes what an interrupted run may have left, since the first open must find no file.
  std::filesystem::remove(file);
  const OdString name(win::utf8ToUtf16(file.string()));
  OdRxSystemServices* services = odrxSystemServices();

  EXPECT_THROW(services->createFile(name), OdError_CantOpenFile);  // open existing only
  {
    // The block lets go of this stream before the file is opened again.
    OdStreamBufPtr w = services->createFile(name, Oda::kFileWrite, Oda::kShareDenyWrite, Oda::kOpenAlways);
    EXPECT_EQ(w->fileName(), name);
    w->putBytes("abcdef", 6);
    w->seek(1, OdDb::kSeekFromStart);
    w->putByte('B');
  }
  {
    OdStreamBufPtr w = services->createFile(name, Oda::kFileWrite, Oda::kShareDenyWrite, Oda::kOpenAlways);
    // Writing starts at position 0 and replaces one byte, so "aBcdef" becomes "ABcdef".
    w->putBytes("A", 1);  // open always keeps the rest of the file
  }
  OdStreamBufPtr r = services->createFile(name, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
  EXPECT_EQ(r->length(), 6u);
  EXPECT_EQ(bytesOf(r.get()), "ABcdef");
  r->seek(4, OdDb::kSeekFromStart);
  char two[4] = {};
  // Only two bytes remain from position 4 of 6. The refused read must not move the position, or
  // the next read would miss "ef".
  EXPECT_THROW(r->getBytes(two, 3), OdError);
  EXPECT_EQ(r->tell(), 4u);
  r->getBytes(two, 2);
  EXPECT_EQ(std::string(two), "ef");
  EXPECT_TRUE(services->accessFile(name, Oda::kFileRead));
  std::filesystem::remove_all(dir);
}

}  // namespace
