// The kit's three devices: one drawing set up by the layout helper on each, against PNGOUT's picture of
// the same drawing; a bitmap device's image through the plot raster routine.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbGsManager.h"
#include "DbHatch.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "OvPicture.h"
#include "OvPlUtils.h"
#include "device_pictures.h"
#include "host_test_util.h"

namespace {

// One size serves PNGOUT's picture and the devices' windows and views, because the pictures are
// compared pixel by pixel.
constexpr int kWidth = 1600, kHeight = 1000;
// The drawing lies away from the origin.
const OdGePoint3d kBase(5000, 3000, 0);

class DevicePictures : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    // The host has to be started first: the working database is taken from its services.
    db = oddbHostAppServices()->workingDatabase();
    std::filesystem::create_directories(GRAPHICS_PICTURE_DIR);
  }
  void TearDown() override {
    // The context refers to the database, so it is let go before the base class tears its own part
    // down.
    context.release();
    HostTest::TearDown();
  }

  void add(OdDbEntity* e, OdUInt16 color, OdDb::LineWeight weight = OdDb::kLnWtByLwDefault) {
    OdDbEntityPtr hold(e);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The defaults come first because they set colour and lineweight too; called later, they would
    // overwrite the two values below.
    e->setDatabaseDefaults(db);
    e->setColorIndex(color);
    e->setLineWeight(weight);
    space->appendOdDbEntity(e);
  }
  static OdGePoint3d at(double x, double y) { return OdGePoint3d(kBase.x + x, kBase.y + y, 0); }
  void line(double x1, double y1, double x2, double y2, OdUInt16 color, OdDb::LineWeight w = OdDb::kLnWtByLwDefault) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(at(x1, y1));
    l->setEndPoint(at(x2, y2));
    add(l.detach(), color, w);
  }

  // Lines in ACI 1 to 7 and a true colour, lineweights 0.25 and 0.70, a wide polyline, arcs, circles, a
  // solid hatch and one text, within 400 x 250 units.
  void drawScene() {
    // The first line runs from (0, 10) to (120, 40) in colour 1, the last from (0, 130) to (180,
    // 160) in colour 7. Their midpoints, (60, 25) and (90, 145), are sample points in the device
    // test; so are those of the lines between them.
    for (int i = 0; i < 7; ++i) line(0, 10 + 20 * i, 120 + 10 * i, 40 + 20 * i, OdUInt16(i + 1));
    OdDbLinePtr orange = OdDbLine::createObject();
    orange->setStartPoint(at(0, 180));
    orange->setEndPoint(at(200, 240));
    // The helper sets a colour index, so the true colour has to be set after it. Set before, it
    // would be replaced by index 1.
    add(orange.get(), 1);
    OdCmColor rgb;
    rgb.setRGB(255, 128, 0);
    orange->upgradeOpen();
    orange->setColor(rgb);
    line(150, 0, 390, 20, 3, OdDb::kLnWt025);
    line(150, 30, 390, 60, 5, OdDb::kLnWt070);
    OdDbPolylinePtr wide = OdDbPolyline::createObject();
    wide->setConstantWidth(6);
    wide->addVertexAt(0, OdGePoint2d(kBase.x + 200, kBase.y + 80));
    // The bulge belongs to the segment that starts at this vertex: it is the tangent of a quarter
    // of the arc's angle, so 0.5 gives about 106 degrees, counterclockwise, to the last vertex.
    // The first segment stays straight.
    wide->addVertexAt(1, OdGePoint2d(kBase.x + 260, kBase.y + 140), 0.5);
    wide->addVertexAt(2, OdGePoint2d(kBase.x + 320, kBase.y + 80));
    add(wide.detach(), 2);
    // The device test samples the first circle at its top, (300, 200 + 45), and the second at its
    // left, (360 - 25, 130).
    for (auto [x, y, r, c] : {std::tuple{300.0, 200.0, 45.0, 4}, {360.0, 130.0, 25.0, 6}}) {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenter(at(x, y));
      circle->setRadius(r);
      add(circle.detach(), OdUInt16(c));
    }
    // Angles are in radians. The sample points lie within the sweeps: angle 1 on the first arc is
    // (200 + 30 cos 1, 200 + 30 sin 1) = (216.21, 225.24), and angle 5 on the second is (134.18,
    // 12.05).
    for (auto [x, y, r, a0, a1, c] : {std::tuple{200.0, 200.0, 30.0, 0.0, 2.5, 1}, {120.0, 60.0, 50.0, 4.0, 6.0, 3}}) {
      OdDbArcPtr arc = OdDbArc::createObject();
      arc->setCenter(at(x, y));
      arc->setRadius(r);
      arc->setStartAngle(a0);
      arc->setEndAngle(a1);
      add(arc.detach(), OdUInt16(c));
    }
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setPattern(OdDbHatch::kPreDefined, u"SOLID");
    OdGePoint2dArray loop;
    for (auto [x, y] : {std::pair{330.0, 30.0}, {390.0, 30.0}, {390.0, 90.0}, {330.0, 90.0}})
      loop.append(OdGePoint2d(kBase.x + x, kBase.y + y));
    // A polyline loop takes one bulge for each vertex; four zeros make the sides of the square
    // straight.
    hatch->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline, loop, OdGeDoubleArray(4, 0.0));
    add(hatch.detach(), 5);
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(at(20, 220));
    text->setHeight(16);
    text->setTextString(OdString(u"Orva 123"));
    add(text.detach(), 2);
  }

  // PNGOUT's picture of the model space, and the "*Active" viewport set to the same zoom: the extents
  // less 3 % on each side, centred.
  Pixels pngoutPicture(const std::string& name) {
    // The scene is kept in the fixture because pixelOf and textBox work from its extents. They
    // give usable positions only after this function has run.
    scene = ovhost::collectPicture(db, db->getModelSpaceId(), ovhost::pictureBackground());
    Pixels p;
    p.width = kWidth, p.height = kHeight;
    std::string error;
    EXPECT_TRUE(ovhost::paintPicturePixels(scene, kWidth, kHeight, p.data, error)) << error;
    EXPECT_TRUE(writePixelsPng(p, picture(name)));
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    OdDbViewportTableRecordPtr active = table->getAt(OdString(u"*Active")).safeOpenObject(OdDb::kForWrite);
    // The viewport is written to the database here, so this has to come before setUp, which makes
    // the device's view from the active layout.
    active->setCenterPoint(OdGePoint2d((scene.minX + scene.maxX) / 2, (scene.minY + scene.maxY) / 2));
    // Dividing by 0.94 leaves 3 % free on either side: extents 376 wide give a view 400 wide, with
    // 12 units at the left and 12 at the right.
    active->setWidth((scene.maxX - scene.minX) / 0.94);
    active->setHeight((scene.maxY - scene.minY) / 0.94);
    return p;
  }
  // Where a point of the drawing (from the base) lands in PNGOUT's picture.
  std::pair<int, int> pixelOf(double x, double y) const {
    // The smaller of the two scales is used, so the whole drawing fits and the other direction
    // gets wider margins.
    const double scale = std::min(kWidth * 0.94 / (scene.maxX - scene.minX), kHeight * 0.94 / (scene.maxY - scene.minY));
    // The middle of the extents lands on pixel (800, 500). The y term is subtracted because pixel
    // rows count downwards while the drawing's y runs up.
    return {int(kWidth / 2.0 + (kBase.x + x - (scene.minX + scene.maxX) / 2) * scale),
            int(kHeight / 2.0 - (kBase.y + y - (scene.minY + scene.maxY) / 2) * scale)};
  }
  // The pixel box of the text (its glyphs are the fonts' own on each device).
  PixelBox textBox() const {
    // The first corner is the upper left, since a larger y gives a smaller row. The box spans x 20
    // to 148, one text height for each of the 8 characters, and y 213.6 to 242.4, plus 4 pixels
    // all round.
    const auto [x0, y0] = pixelOf(20, 220 + 16 * 1.4);
    const auto [x1, y1] = pixelOf(20 + 16 * 8, 220 - 16 * 0.4);
    return PixelBox{x0 - 4, y0 - 4, x1 + 4, y1 + 4};
  }
  bool shows(const Pixels& p, double x, double y, uint32_t rgb) const {
    const auto [px, py] = pixelOf(x, y);
    return showsNear(p, px, py, rgb);
  }
  static std::string picture(const std::string& name) { return std::string(GRAPHICS_PICTURE_DIR) + "/" + name; }

  // The model space set up on the device at 1600 x 1000.
  OdGsLayoutHelperPtr setUp(OdGsDevice* device) {
    // The fixture holds the context, so it outlives this function for the updates that the caller
    // runs later.
    context = OdGiContextForDbDatabase::createObject();
    context->setDatabase(db, false);
    // Without a Gs model the entities are drawn directly, with no stored graphics between the
    // database and the device.
    context->enableGsModel(false);
    OdGsLayoutHelperPtr helper = OdDbGsManager::setupActiveLayoutViews(device, context.get());
    if (helper.isNull()) return helper;
    // The background has to be PNGOUT's own, or the empty areas would differ in the comparison.
    helper->setBackgroundColor(odgsColorRef(ovhost::pictureBackground()));
    // The rectangle takes both x values and then both y values. With 1000 before 0 the lower edge
    // is row 1000 and the upper edge row 0, so the drawing stands upright.
    helper->onSize(OdGsDCRect(0, kWidth, kHeight, 0));
    return helper;
  }

  OdDbDatabase* db = nullptr;
  ovhost::PictureScene scene;
  OdGiContextForDbDatabasePtr context;
};

TEST_F(DevicePictures, EachDeviceDrawsTheDrawingAsPngoutPaintsIt) {
  drawScene();
  // This comes before the devices for two reasons: it sets the viewport that setUp uses, and it
  // fills the scene that textBox and the samples need.
  const Pixels pngout = pngoutPicture("pngout.png");
  const PixelBox glyphs = textBox();

  // Says how a device's result is read back: from its own raster image, from the drawing recorded
  // for the window, or from the window's OpenGL pixels.
  enum Shows { kImage, kGdi, kGl };
  struct Row {
    const char16_t* module;
    Shows shows;
    const char* file;
  } rows[] = {{u"WinBitmap_x64.txv", kImage, "winbitmap.png"},
              {u"WinGDI_x64.txv", kGdi, "wingdi.png"},
              {u"WinOpenGL_x64.txv", kGl, "winopengl.png"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    OdGsDevicePtr device = kitDevice(row.module);
    ASSERT_FALSE(device.isNull());
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    // The window devices get their DC as an integer property before setUp, so that they have a
    // target when the view is made and sized. The bitmap device draws into its own image and needs
    // none.
    if (row.shows != kImage) setIntegerProperty(device.get(), u"WindowHDC", OdInt64(reinterpret_cast<intptr_t>(dc)));
    OdGsLayoutHelperPtr helper = setUp(device.get());
    ASSERT_FALSE(helper.isNull());
    ASSERT_EQ(helper->numViews(), 1);
    helper->update();
    // The DC is held until update has drawn through it.
    ReleaseDC(window, dc);

    Pixels shown;
    std::string error;
    switch (row.shows) {
      case kImage: shown = rasterPixels(device.get()); break;
      case kGdi:
        ASSERT_TRUE(ui::renderPng(ui::drawing(window), kWidth, kHeight, picture(row.file), 0x000000, &error)) << error;
        shown = readPixelsPng(picture(row.file));
        break;
      case kGl: shown.data = gl::windowPixels(window, &shown.width, &shown.height); break;
    }
    ASSERT_EQ(shown.width, kWidth);
    ASSERT_EQ(shown.height, kHeight);
    // The file is written before the comparisons, so the picture is there to look at when one
    // fails. The bitmap check at the end of the loop also reads it.
    ASSERT_TRUE(writePixelsPng(shown, picture(row.file)));
    EXPECT_LE(unmatchedShare(shown, pngout, 64, glyphs), 0.01);
    // Each entity at its place in its colour, and the background inside a circle.
    struct Sample {
      // Units from the base, as pixelOf takes them. Straight lines are sampled at their midpoints,
      // the polyline at its two ends, the hatch at its centre (360, 60); (300, 200) is the centre
      // of the larger circle, where the background shows.
      double x, y;
      uint32_t rgb;
    } samples[] = {{60, 25, 0xFF0000},   {65, 45, 0xFFFF00},   {70, 65, 0x00FF00},  {75, 85, 0x00FFFF},
                   {80, 105, 0x0000FF},  {85, 125, 0xFF00FF},  {90, 145, 0xFFFFFF}, {100, 210, 0xFF8000},
                   {270, 10, 0x00FF00},  {270, 45, 0x0000FF},  {200, 80, 0xFFFF00}, {320, 80, 0xFFFF00},
                   {300, 245, 0x00FFFF}, {335, 130, 0xFF00FF}, {216.21, 225.24, 0xFF0000},
                   {134.18, 12.05, 0x00FF00}, {360, 60, 0x0000FF}, {300, 200, 0x000000}};
    for (const Sample& at : samples) {
      // PNGOUT's picture is tested at the same points, so a wrong sample point can be told from a
      // device that draws wrongly.
      EXPECT_TRUE(shows(pngout, at.x, at.y, at.rgb)) << "PNGOUT " << at.x << "," << at.y;
      EXPECT_TRUE(shows(shown, at.x, at.y, at.rgb)) << at.x << "," << at.y;
    }
    // The text is there in its colour.
    int yellow = 0;
    for (int y = glyphs.y0; y <= glyphs.y1; ++y)
      for (int x = glyphs.x0; x <= glyphs.x1; ++x) yellow += nearColour(shown.at(x, y), 0xFFFF00, 64) ? 1 : 0;
    EXPECT_GT(yellow, 50);
    // The bitmap paints as PNGOUT does: pixel for pixel.
    if (row.shows == kImage) {
      // No text box is passed here, so the glyphs count as well.
      EXPECT_TRUE(gl::comparePng(picture(row.file), picture("pngout.png"), 64, &error, 0.01)) << error;
    }
    // The helper goes before the device it was set up on, and the window last, since the device
    // may still refer to it.
    helper.release();
    device.release();
    DestroyWindow(window);
  }
}

// A view from the front, away from the origin: a line up the z axis stands upright, one along x lies flat.
TEST_F(DevicePictures, AViewFromTheFrontShowsHeightsUpwards) {
  OdDbLinePtr up = OdDbLine::createObject();
  up->setStartPoint(OdGePoint3d(kBase.x, kBase.y, 100));
  up->setEndPoint(OdGePoint3d(kBase.x, kBase.y, 300));
  add(up.detach(), 1);
  OdDbLinePtr flat = OdDbLine::createObject();
  flat->setStartPoint(OdGePoint3d(kBase.x + 50, kBase.y, 100));
  flat->setEndPoint(OdGePoint3d(kBase.x + 250, kBase.y, 100));
  add(flat.detach(), 3);
  {
    // The braces close the table and the record again before setUp works with the viewport.
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    OdDbViewportTableRecordPtr active = table->getAt(OdString(u"*Active")).safeOpenObject(OdDb::kForWrite);
    // The direction points from the target to the eye, so the eye is on the negative y side, with
    // x to the right and z up.
    active->setViewDirection(OdGeVector3d(0, -1, 0));
    active->setTarget(OdGePoint3d(kBase.x + 100, kBase.y, 200));
    active->setCenterPoint(OdGePoint2d(0, 0));
    // 400 x 250 has the same ratio as 1600 x 1000, so the scale is 4 in both directions and no
    // margin shifts the expected pixels.
    active->setWidth(400);
    active->setHeight(250);
  }
  OdGsDevicePtr device = kitDevice(u"WinBitmap_x64.txv");
  ASSERT_FALSE(device.isNull());
  OdGsLayoutHelperPtr helper = setUp(device.get());
  ASSERT_FALSE(helper.isNull());
  helper->update();
  // The red line covers rows 100 to 900 in column 400, and the green one columns 600 to 1400 in
  // row 900. Row 950 is thus just below the red line and column 1450 just past the end of the
  // green one.
  const Pixels p = rasterPixels(device.get());
  ASSERT_EQ(p.width, kWidth);
  writePixelsPng(p, picture("front.png"));
  // 4 pixels a unit, the target in the middle. Red: x -100 from the target, heights 100 to 300; green: x
  // -50 to 150, height 100.
  for (auto [x, y, rgb, on] : {std::tuple{400, 150, 0xFF0000u, true}, {400, 850, 0xFF0000u, true},
                               {400, 950, 0xFF0000u, false}, {1000, 900, 0x00FF00u, true},
                               {1000, 500, 0x00FF00u, false}, {1450, 900, 0x00FF00u, false}})
    EXPECT_EQ(showsNear(p, x, y, rgb), on) << x << "," << y;
}

// The plot raster routine copies a bitmap device's image as it is.
TEST_F(DevicePictures, DeviceRasterOfABitmapDeviceIsItsImage) {
  drawScene();
  // Called for the zoom it sets on the viewport; the picture it returns is not used.
  pngoutPicture("pngout-raster.png");
  OdGsDevicePtr device = kitDevice(u"WinBitmap_x64.txv");
  ASSERT_FALSE(device.isNull());
  OdGsLayoutHelperPtr helper = setUp(device.get());
  ASSERT_FALSE(helper.isNull());
  HWND window = CreateWindowExW(0, u"Static", u"page", WS_POPUP, 0, 0, 1200, 1200, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(window);
  drawDeviceRaster(dc, RECT{50, 700, 850, 100}, helper.get());  // 800 x 600, y running up: one tile
  ReleaseDC(window, dc);
  // The image is read after the raster routine, which has changed its size from the 1600 x 1000 of
  // setUp to 1000 x 1000.
  const Pixels image = rasterPixels(device.get());
  ASSERT_EQ(image.width, 1000);
  ASSERT_EQ(image.height, 1000);
  const ui::DrawOp* blit = nullptr;
  // The list is kept in a local because blit points into it. The loop leaves blit at the last copy
  // drawn into the window, or null when there is none.
  const std::vector<ui::DrawOp> ops = ui::drawing(window);
  for (const ui::DrawOp& op : ops)
    if (op.kind == ui::DrawOp::Blit) blit = &op;
  ASSERT_NE(blit, nullptr);
  ASSERT_TRUE(blit->image);
  ASSERT_EQ(blit->image->width, 1000);
  ASSERT_EQ(blit->image->height, 1000);
  size_t differ = 0, lit = 0;
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x) {
      // The pixels are stored row by row, so (x, y) is at y * 1000 + x. The mask drops the top
      // byte and leaves the colour that the device's image is compared by.
      const uint32_t copied = blit->image->pixels[size_t(y) * 1000 + size_t(x)] & 0xFFFFFFu;
      differ += copied != image.at(x, y) ? 1 : 0;
      lit += copied != 0 ? 1 : 0;
    }
  EXPECT_EQ(differ, 0u);
  // Two black images would also agree in every pixel, so the lit pixels are counted as well.
  EXPECT_GT(lit, 1000u);  // the drawing is in it
  DestroyWindow(window);
}

}  // namespace
