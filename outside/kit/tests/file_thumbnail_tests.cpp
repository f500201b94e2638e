// The thumbnail a drawing file keeps after its body: saved and read back with the drawing and alone,
// absent, damaged (the drawing opens all the same) and in DXF files (none).
#include <gtest/gtest.h>

#include "DbFile.h"
#include "DbThumbnail.h"

namespace {

std::vector<OdUInt8> sampleBitmap() {
  std::vector<OdUInt8> dib(40 + 8 * 4 * 2, 0);
  dib[0] = 40;  // biSize
  dib[4] = 8;   // 8 by 2, 32 bits a pixel
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 32;
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = OdUInt8(i * 7);
  return dib;
}

OdThumbnailImage previewOf(const std::vector<OdUInt8>& file) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  if (!file.empty()) stream->putBytes(file.data(), OdUInt32(file.size()));
  OdThumbnailImage preview;
  odDbGetPreviewBitmap(stream.get(), &preview);
  return preview;
}

TEST(Thumbnails, SavedWithTheDrawingAndReadBackAlone) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  odDbSetThumbnailBitmap(db, sampleBitmap());
  const std::vector<OdUInt8> file = odDbSaveDrawing(db);
  EXPECT_EQ(previewOf(file).bmp, sampleBitmap());
  EXPECT_TRUE(previewOf(file).wmf.empty());

  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr again = odDbLoadDrawing(file.data(), file.size(), strict);
  EXPECT_EQ(odDbThumbnailBitmap(again), sampleBitmap());
  // Kept for the next save, byte for byte.
  EXPECT_EQ(odDbSaveDrawing(again), file);
}

TEST(Thumbnails, AbsentOrDamagedGivesNoneAndTheDrawingStillOpens) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const std::vector<OdUInt8> plain = odDbSaveDrawing(db);
  EXPECT_TRUE(previewOf(plain).bmp.empty());
  EXPECT_TRUE(previewOf({}).bmp.empty());
  EXPECT_TRUE(previewOf(std::vector<OdUInt8>(plain.begin(), plain.begin() + 20)).bmp.empty());

  odDbSetThumbnailBitmap(db, sampleBitmap());
  const std::vector<OdUInt8> whole = odDbSaveDrawing(db);
  std::vector<OdUInt8> flipped = whole;
  flipped[whole.size() - 10] ^= 0x40;  // a pixel: the checksum no longer matches
  std::vector<OdUInt8> cut(whole.begin(), whole.end() - 3);
  std::vector<OdUInt8> lying = whole;
  lying[whole.size() - sampleBitmap().size() - 8] = 0xFF;  // the length's low byte
  OdDbFileReadOptions strict;
  strict.strict = true;
  for (const std::vector<OdUInt8>* file : {&flipped, &cut, &lying}) {
    EXPECT_TRUE(previewOf(*file).bmp.empty());
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    OdDbDatabasePtr opened = odDbLoadDrawing(file->data(), file->size(), strict);
    EXPECT_TRUE(odDbThumbnailBitmap(opened).empty());
    // What is left out is said.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(std::u16string(warnings[0].c_str()).find(u"thumbnail damaged"), std::u16string::npos);
  }
  std::vector<OdString> none;
  strict.warnings = &none;
  odDbLoadDrawing(whole.data(), whole.size(), strict);
  EXPECT_TRUE(none.empty());
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_TRUE(previewOf(std::vector<OdUInt8>(dxf.begin(), dxf.end())).bmp.empty());
}

}  // namespace
