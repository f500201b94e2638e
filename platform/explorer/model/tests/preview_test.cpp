// Previews of referenced files: a drawing's stored bitmap fitted into a size (proportions, vertical
// centring, file types), stored bitmaps that are short or lie about their size, image files, the choice of
// a new path, the raster engine's file types and the active viewport.
#include <array>
#include <cstring>
#include <fstream>

#include "DbFile.h"
#include "DbLayout.h"
#include "DbHostAppServices.h"
#include "DbViewport.h"
#include "DbThumbnail.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "ReferencePreviews.h"
#include "storage_fixture.h"
#include "ui/bitmap.h"

namespace {

// A 24-bit bottom-up bitmap of one colour (0xRRGGBB).
std::vector<OdUInt8> solidBitmap(int width, int height, uint32_t color) {
  // Rows of a device-independent bitmap are padded to a multiple of 4 bytes: a width of 3 needs 9
  // bytes and takes 12, a width of 50 needs 150 and takes 152. The buffer starts zeroed, so the
  // padding has a fixed value when whole buffers are compared.
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<OdUInt8> dib(sizeof(BITMAPINFOHEADER) + stride * size_t(height), 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      OdUInt8* p = dib.data() + sizeof header + stride * size_t(y) + size_t(x) * 3;
      // Bytes lie in blue, green, red order, so 0xFF0000 is stored as 00 00 FF.
      p[0] = OdUInt8(color);
      p[1] = OdUInt8(color >> 8);
      p[2] = OdUInt8(color >> 16);
    }
  return dib;
}

// The bitmap's pixels, top row first, 0xRRGGBB.
std::vector<uint32_t> pixelsOf(CDC& dc, CBitmap* bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for the top row first. That makes the index y * width + x, which boxOf
  // relies on to turn an index back into a position.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  // GetDIBits answers the number of rows copied. EXPECT is used because ASSERT cannot stand in a
  // function that returns a value.
  EXPECT_EQ(GetDIBits(dc.m_hDC, *bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS), height);
  // The fourth byte of a 32-bit pixel is no part of the colour, so it is masked off before pixels
  // are compared with 0xRRGGBB.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// The box of the pixels of that colour: left, top, width, height (all -1 when there are none).
std::array<int, 4> boxOf(const std::vector<uint32_t>& pixels, int width, uint32_t color) {
  int left = -1, top = -1, right = -1, bottom = -1;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != color) continue;
    const int x = int(i % size_t(width)), y = int(i / size_t(width));
    if (left < 0 || x < left) left = x;
    // The scan goes row by row, so the first match already has the smallest y. A later row may
    // still start further left, which is why left keeps being lowered.
    if (top < 0) top = y;
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  if (left < 0) return {-1, -1, -1, -1};
  // Both edges are inclusive, hence the + 1: matches in rows 25 to 74 give a height of 50.
  return {left, top, right - left + 1, bottom - top + 1};
}

class Previews : public StorageTest {
protected:
  // The bitmap has to be set before the write, or the file is saved without it. Loops pass the
  // same name again, and the new drawing then takes the place of the last one.
  std::u16string drawingWith(const char* name, const std::vector<OdUInt8>& dib) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    odDbSetThumbnailBitmap(db, dib);
    odDbWriteFile(db, path(name));
    return path(name).c_str();
  }
  CDC screen;
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(screen.Attach(::CreateCompatibleDC(nullptr)));
  }
};

TEST_F(Previews, StoredBitmapFitsItsProportionsIntoTheSize) {
  struct Case {
    int imageWidth, imageHeight, width, height;
    std::array<int, 4> box;
  };
  // The smaller of the two ratios decides the scale. 180 by 90 into 100 by 100 scales by 100/180
  // to 100 by 50, with (100 - 50) / 2 = 25 rows above it. The tall image becomes 50 by 100 and
  // stays at the left, since there is no horizontal centring.
  const Case cases[] = {{180, 90, 100, 100, {0, 25, 100, 50}},
                        {90, 180, 100, 100, {0, 0, 50, 100}},
                        {180, 90, 40, 100, {0, 40, 40, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imageWidth << "x" << c.imageHeight << " into " << c.width << "x" << c.height);
    const std::u16string file = drawingWith("fit.dwg", solidBitmap(c.imageWidth, c.imageHeight, 0xFF0000));
    std::unique_ptr<CBitmap> bitmap(MakeDrawingPreviewBitmap(OvString(file), c.width, c.height, &screen, nullptr));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(boxOf(pixelsOf(screen, bitmap.get(), c.width, c.height), c.width, 0xFF0000), c.box);
  }
}

TEST_F(Previews, ReadsDrawingTypesOnlyAndHandsOverTheBytes) {
  const std::vector<OdUInt8> dib = solidBitmap(4, 2, 0x00FF00);
  const std::u16string dwg = drawingWith("plan.dwg", dib);
  // The copies hold the same bytes, so the extension alone decides that .dwt is read and .bak is
  // refused.
  std::filesystem::copy_file(dir / "plan.dwg", dir / "plan.dwt");
  std::filesystem::copy_file(dir / "plan.dwg", dir / "plan.bak");
  struct Case {
    const char* name;
    int answer;
  };
  for (const Case& c : {Case{"plan.dwg", 5100}, Case{"plan.dwt", 5100}, Case{"plan.bak", -5001},
                        Case{"missing.dwg", -5001}}) {
    SCOPED_TRACE(c.name);
    OdUInt8* buffer = nullptr;
    OdUInt32 size = 0;
    // Starting from -1 shows that the 1 expected below was written by the call.
    int isBitmap = -1;
    ASSERT_EQ(ReadDrawingFilePreview(path(c.name).c_str(), &buffer, &size, &isBitmap, nullptr), c.answer);
    if (c.answer != 5100) continue;
    // The caller owns the buffer and frees it with delete[]. On a refusal the loop has already
    // gone on, so nothing is taken over there.
    std::unique_ptr<OdUInt8[]> owned(buffer);
    EXPECT_EQ(isBitmap, 1);
    EXPECT_EQ(std::vector<OdUInt8>(buffer, buffer + size), dib);
  }
  OdUInt8* buffer = nullptr;
  OdUInt32 size = 0;
  int isBitmap = 0;
  EXPECT_EQ(ReadDrawingFilePreview(nullptr, &buffer, &size, &isBitmap, nullptr), -5001);
  // A drawing saved without a thumbnail has no preview.
  OdDbDatabasePtr bare = OdDbDatabase::create();
  odDbWriteFile(bare, path("bare.dwg"));
  EXPECT_EQ(ReadDrawingFilePreview(path("bare.dwg").c_str(), &buffer, &size, &isBitmap, nullptr), -5001);
  EXPECT_EQ(MakeDrawingPreviewBitmap(OvString(path("bare.dwg")), 10, 10, &screen, nullptr), nullptr);
  // plan.dwg does hold a bitmap, so the null device context is what leaves this without a result.
  EXPECT_EQ(MakeDrawingPreviewBitmap(OvString(dwg), 10, 10, nullptr, nullptr), nullptr);
}

TEST_F(Previews, ShortOrLyingBitmapsGiveNoPreview) {
  std::vector<OdUInt8> tall = solidBitmap(8, 8, 0xFF);
  reinterpret_cast<BITMAPINFOHEADER*>(tall.data())->biHeight = 4000;  // rows the buffer does not hold
  std::vector<OdUInt8> wide = solidBitmap(8, 8, 0xFF);
  // In 32 bits, 0x7FFFFFFF * 24 + 31 wraps round to 7, which would give rows of 0 bytes and let
  // the image seem to fit. The size check has to hold against that.
  reinterpret_cast<BITMAPINFOHEADER*>(wide.data())->biWidth = 0x7FFFFFFF;
  std::vector<OdUInt8> paletted = solidBitmap(2, 2, 0xFF);
  reinterpret_cast<BITMAPINFOHEADER*>(paletted.data())->biBitCount = 8;  // no room for its colour table
  // 20 bytes end inside the 40-byte header, so even the header's fields cannot be read in full.
  const std::vector<OdUInt8> headerOnly(tall.begin(), tall.begin() + 20);
  for (const std::vector<OdUInt8>* dib : std::initializer_list<const std::vector<OdUInt8>*>{&tall, &wide, &paletted, &headerOnly}) {
    EXPECT_FALSE(IsWholeDrawingPreview(dib->data(), OdUInt32(dib->size())));
    const std::u16string file = drawingWith("lying.dwg", *dib);
    EXPECT_EQ(MakeDrawingPreviewBitmap(OvString(file), 50, 50, &screen, nullptr), nullptr);
  }
  // A 3 by 5 image takes 40 + 5 * 12 = 100 bytes. 100 are accepted and 99 are not, which pins the
  // check to the exact size.
  const std::vector<OdUInt8> whole = solidBitmap(3, 5, 0xFF);
  EXPECT_TRUE(IsWholeDrawingPreview(whole.data(), OdUInt32(whole.size())));
  EXPECT_FALSE(IsWholeDrawingPreview(whole.data(), OdUInt32(whole.size() - 1)));
}

TEST_F(Previews, ImageFileStretchesToTheLeftEdge) {
  // A 24-bit BMP file of 50 by 200 in blue.
  const std::vector<OdUInt8> dib = solidBitmap(50, 200, 0x0000FF);
  std::vector<OdUInt8> file(14, 0);
  file[0] = 'B';
  file[1] = 'M';
  // The pixels start after the 14-byte file header and the 40-byte info header: 14 + 40 = 54. Both
  // numbers go to offsets that are not multiples of 4, hence memcpy.
  const OdUInt32 total = OdUInt32(file.size() + dib.size()), offset = 54;
  std::memcpy(&file[2], &total, 4);
  std::memcpy(&file[10], &offset, 4);
  file.insert(file.end(), dib.begin(), dib.end());
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "tall.bmp", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

  std::unique_ptr<CBitmap> bitmap(MakeImageFilePreviewBitmap(OvString(path("tall.bmp")), 100, 100, &screen));
  ASSERT_TRUE(bitmap);
  // The scale is 100 / 200, so a width of 50 becomes 25.
  EXPECT_EQ(boxOf(pixelsOf(screen, bitmap.get(), 100, 100), 100, 0x0000FF), (std::array<int, 4>{0, 0, 25, 100}));
  EXPECT_EQ(MakeImageFilePreviewBitmap(OvString(path("none.png")), 100, 100, &screen), nullptr);
  EXPECT_EQ(MakeImageFilePreviewBitmap(OvString(path("tall.bmp")), 100, 100, nullptr), nullptr);
}

TEST_F(Previews, ChosenPathComesBackInWindowsForm) {
  ovhost::scriptClear();
  ovhost::scriptAppend(u"C:/Refs/a|b.dwg\n", u"test");
  // The scripted answer comes back with its slashes turned into backslashes and its '|' turned
  // into a space. It is used up by this call, so the next one finds none.
  EXPECT_EQ(FindReferenceFile(u"C:\\Refs\\old.dwg", u"Select file", u"*.dwg"), OvString(u"C:\\Refs\\a b.dwg"));
  // Nothing more to answer: the dialog is cancelled.
  EXPECT_EQ(FindReferenceFile(u"C:\\Refs\\old.dwg", u"Select file", u"*.dwg"), OvString());
}

TEST_F(Previews, RasterTypesAndActiveViewport) {
  OdString filter;
  GetRasterFileFilter(filter);
  EXPECT_NE(filter.find(u"*.bmp"), -1);
  // makeLower changes the string it is called on, so a copy is lowered and compared with the
  // untouched filter.
  EXPECT_EQ(OdString(filter).makeLower(), filter);

  EXPECT_TRUE(GetActiveViewportId(nullptr).isNull());
  OdDbViewportTablePtr viewports = a->getViewportTableId().safeOpenObject();
  EXPECT_EQ(GetActiveViewportId(a), viewports->getAt(u"*Active"));
  // The comparison above would also hold if both ids were null; this rules that out.
  EXPECT_FALSE(GetActiveViewportId(a).isNull());

  // On a sheet: its own viewport until a floating one is made active, then that one.
  OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
  ASSERT_EQ(layouts->setCurrentLayout(a, u"Layout1"), eOk);
  ASSERT_FALSE(a->getTILEMODE());
  OdDbObjectId own, floating;
  {
    // The inner block closes paper space before the viewport is asked for. The viewport appended
    // first becomes the sheet's own, so the order of the two appends matters.
    OdDbBlockTableRecordPtr paper = a->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    own = paper->appendOdDbEntity(OdDbViewport::createObject());
    floating = paper->appendOdDbEntity(OdDbViewport::createObject());
  }
  EXPECT_EQ(GetActiveViewportId(a), own);
  {
    OdDbLayoutPtr layout = a->currentLayoutId().safeOpenObject(OdDb::kForWrite);
    layout->setActiveViewportId(floating);
  }
  EXPECT_EQ(GetActiveViewportId(a), floating);
}

}  // namespace
