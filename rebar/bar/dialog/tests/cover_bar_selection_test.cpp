// The cover of a new bar measured from a placed bar: the straight bar between two points, the measured
// distance against the existing and the new diameter, cut views at a scale, rows, arcs, and the pick loop
// through the description plug-in's selection, its picks answered by the host script.
#include <string>
#include <type_traits>

#include "BarInputServices.h"
#include "RxDynamicLinker.h"
#include "CoverBarSelection.h"
#include "DbBlockTableRecord.h"
#include "GlobalStruct.h"
#include "PvReoDbObjectPointer.h"
#include "HostScript.h"
#include "OvEd.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "definition_env.h"
#include "shown_cut.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

// The bar dialogs call the export through this exact type.
static_assert(std::is_same_v<decltype(&CoverBarSelection),
                             bool (*)(int32_t, BarDialogDims*, double*, double, int64_t, OdDbObjectId)>);

namespace {

constexpr double kUntouched = -777.0;

OdDbObjectId appendTo(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A definition (stored units) of the diameter, stored under the mark; every vertex gets the cover.
OdDbObjectId storeBar(OdDbDatabase* db, std::initializer_list<V> points, double diameter, const char16_t* mark,
                      const OdGeVector3d& coverVector = OdGeVector3d(), double cover = 0.0) {
  YlRcBarDefinitionPtr d = makeBar(points, diameter);
  const YlRcBarVertexArray* vertices = nullptr;
  d->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < vertices->length(); ++i) {
    (*vertices)[i]->coverVector = coverVector;
    (*vertices)[i]->cover = cover;
  }
  d->setNrItemSimple(mark);
  OdDbObjectId id;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(d.get(), id), 0);
  return id;
}

OdDbObjectId placeBar(OdDbDatabase* db, OdDbObjectId definition) {
  YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                             YlRcCoverArray({0, 0, 0}), 1.0),
                        kOdRxObjAttach);
  return appendTo(db, r.get());
}

// The straight bar of type 200 on the line between the two points (world, drawing units).
BarDialogDims straightBar(OdGePoint3d first, OdGePoint3d second, double cover) {
  BarDialogDims dims;
  dims.shapeType = 200;
  const double values[6] = {first.x, first.y, first.z, second.x, second.y, second.z};
  for (int i = 0; i < 6; ++i) dims.dimensions[1 + i] = values[i];
  dims.covers[1] = cover;
  return dims;
}

// The work lists of a shape of type 1 whose side 1 (direction 0, point 1) has the direction and the point.
void sideOfType1(const OdGeVector3d& direction, const OdGePoint3d& point) {
  GlobalStruct& g = TheGlobalStruct();
  g.coverDirs = OdGeVector3dArray();
  g.coverDirs.append(direction);
  g.vertices = OdGePoint3dArray();
  g.vertices.append(point - OdGeVector3d(1000, 0, 0));
  g.vertices.append(point);
}

// The cut classes are registered by their plug-in.
void loadCutViews() {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
}

bool boxShown(int32_t id) {
  for (const win::MsgBoxRecord& box : win::msgBoxLog())
    if (box.text.find(win::format(u"%d", id)) != std::u16string::npos && box.type == 48u) return true;
  return false;
}

// The bar picks answered by the description plug-in from the host script, in a document of the test's
// own (picks find only what the current document holds); the side picks follow them in the script.
class ScriptedPick : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::scriptClear();
    win::msgBoxClear();
    loadCutViews();
  }
  void TearDown() override { ovhost::scriptClear(); }
  static void script(const std::u16string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
  }

  ScratchDocument m_document;
};

}  // namespace

TEST(CoverFromBar, StraightBarBetweenTwoPoints) {
  // The empty script ends the bar prompt: false, the cover kept, the work lists as the shape left them.
  const struct {
    OdGePoint3d first, second;
    double y;
  } cases[] = {{{1000, 0, 0}, {0, 0, 0}, 35}, {{0, 0, 0}, {1000, 0, 0}, -35}};
  for (const auto& c : cases) {
    ovhost::scriptClear();
    BarDialogDims dims = straightBar(c.first, c.second, 30);
    double cover = kUntouched;
    EXPECT_FALSE(CoverBarSelection(2, &dims, &cover, 10, 0, OdDbObjectId()));
    EXPECT_EQ(cover, kUntouched);
    const GlobalStruct& g = TheGlobalStruct();
    ASSERT_GE(g.vertices.size(), 2u);
    EXPECT_TRUE(g.vertices[0].isEqualTo(OdGePoint3d(c.first.x, c.y, 0))) << c.y;
    EXPECT_TRUE(g.vertices[1].isEqualTo(OdGePoint3d(c.second.x, c.y, 0))) << c.y;
    ASSERT_EQ(g.coverDirs.size(), 4u);  // the side, none, then the two ends
    EXPECT_TRUE(g.coverDirs[0].isEqualTo(OdGeVector3d(0, c.y > 0 ? 1 : -1, 0))) << c.y;
    EXPECT_TRUE(g.coverDirs[1].isZeroLength());
    EXPECT_EQ(dims.covers[1], 30);  // the caller's record is only read
  }
}

TEST_F(ScriptedPick, MeasuredDistanceAgainstBothDiameters) {
  // The existing bar (diameter 12) runs along X at y = 80; the new bar's side 1 point is at y = 35 with
  // its cover direction +Y: t = 45.
  const OdDbObjectId bar = placeBar(m_document.get(), storeBar(m_document.get(), {{0, 0.08, 0}, {1, 0.08, 0}}, 0.012, u"1"));
  const OdGeVector3d up(0, 1, 0);
  const struct {
    const char* what;
    const char16_t* sidePick;
    double cover;
  } cases[] = {
      {"with the side's direction", u"500,300\n", 29},
      {"against it", u"500,-300\n", 51},
      {"on the base point, then with it", u"0,80\n500,300\n", 29},
  };
  for (const auto& c : cases) {
    sideOfType1(up, OdGePoint3d(0, 35, 0));
    BarDialogDims dims;
    dims.shapeType = 1;
    script(PickAt({500, 80, 0}) + c.sidePick);
    win::msgBoxClear();
    double cover = kUntouched;
    const int32_t rc = SelectCoverBar(u"\nBar", OdArray<int32_t>{1}, &cover, 10, dims, 0, OdDbObjectId(), false);
    EXPECT_EQ(rc, 0) << c.what;
    EXPECT_NEAR(cover, c.cover / 1000.0, 1e-9) << c.what;  // stored units
    EXPECT_EQ(boxShown(5328), std::string(c.what).find("base") != std::string::npos) << c.what;
  }
  // The side pick cancelled: false, the cover kept.
  sideOfType1(up, OdGePoint3d(0, 35, 0));
  BarDialogDims dims;
  dims.shapeType = 1;
  script(PickAt({500, 80, 0}));
  double cover = kUntouched;
  EXPECT_EQ(SelectCoverBar(u"\nBar", OdArray<int32_t>{1}, &cover, 10, dims, 0, OdDbObjectId(), false), 5);
  EXPECT_EQ(cover, kUntouched);
}

TEST_F(ScriptedPick, StraightBarTakesTheExistingBarsCover) {
  // The straight bar of type 200 at y = 35 from the line y = 0 with cover 30 and d = 10; the existing bar
  // at y = 80, diameter 12. With a cover direction on its vertices the bar's own cover (45) is taken and
  // the side told by that direction; without one the measured 45 and always the far side.
  const struct {
    const char* what;
    OdGeVector3d coverVector;
    double existingCover;
    const char16_t* sidePick;
    double cover;
  } cases[] = {
      {"cover direction, same side", {0, 1, 0}, 0.045, u"500,300\n", 29},
      {"cover direction, other side", {0, 1, 0}, 0.045, u"500,-300\n", 51},
      {"the bar's own cover is taken", {0, 1, 0}, 0.060, u"500,-300\n", 66},
      {"no cover direction", {0, 0, 0}, 0.0, u"500,300\n", 51},
  };
  for (const auto& c : cases) {
    // Each bar in a drawing of its own: the picks find no other bar under the pick.
    ScratchDocument document;
    placeBar(document.get(),
             storeBar(document.get(), {{0, 0.08, 0}, {1, 0.08, 0}}, 0.012, u"1", c.coverVector, c.existingCover));
    script(PickAt({500, 80, 0}) + c.sidePick);
    BarDialogDims dims = straightBar({1000, 0, 0}, {0, 0, 0}, 30);
    double cover = kUntouched;
    EXPECT_TRUE(CoverBarSelection(2, &dims, &cover, 10, 0, OdDbObjectId())) << c.what;
    EXPECT_NEAR(cover, c.cover / 1000.0, 1e-9) << c.what;
  }
}

TEST_F(ScriptedPick, CutViewAtScaleTwo) {
  // The bar in a cut view drawn at scale 2: at y = 160 in the view, 90 from the new bar at y = 70, which
  // counts as 45; the existing bar's vertices carry no cover direction, so the far side: 45 + 6.
  const OdDbObjectId reference =
      placeBar(m_document.get(), storeBar(m_document.get(), {{0, 0.08, 0}, {1, 0.08, 0}}, 0.012, u"1"));
  OdDbObjectId cutId;
  {
    YlRcBarCutPtr cut(new YlRcBarCut(), kOdRxObjAttach);
    cut->setRefId(reference);
    cut->setCutMatrix(OdGeMatrix3d::scaling(2.0));
    cut->setScaleMatrix(OdGeMatrix3d::scaling(2.0));
    cutId = appendTo(m_document.get(), cut.get());
  }
  // Drawn where the view shows it, twice the bar's size; the bar itself is not under the pick.
  ShowCutAt(cutId, {{0, 160, 0}, {2000, 160, 0}}, 24);
  const OdDbObjectId view = m_document.get()->getModelSpaceId();  // any id: cut mode
  for (const char16_t* sidePick : {u"1000,300\n", u"0,160\n1000,-300\n"}) {
    script(PickAt({1000, 160, 0}) + sidePick);
    win::msgBoxClear();
    BarDialogDims dims = straightBar({1000, 35, 0}, {0, 35, 0}, 30);
    double cover = kUntouched;
    EXPECT_TRUE(CoverBarSelection(2, &dims, &cover, 10, 0, view));
    EXPECT_NEAR(cover, 0.051, 1e-9) << win::utf16ToUtf8(sidePick);
  }
  EXPECT_TRUE(boxShown(5328));
}

TEST_F(ScriptedPick, NothingToMeasureFrom) {
  const OdDbObjectId across =
      placeBar(m_document.get(), storeBar(m_document.get(), {{0, 0.08, 0}, {1, 0.08, 0}}, 0.012, u"1"));
  const OdDbObjectId along =
      placeBar(m_document.get(), storeBar(m_document.get(), {{0.5, 0.1, 0}, {0.5, 1, 0}, {0.5, 2, 0}}, 0.012, u"2"));
  const struct {
    const char* what;
    BarDialogDims dims;
    int32_t mask;
    OdDbObjectId bar;
  } cases[] = {
      // Both points equal: side 1 has no cover direction, so no side is left to measure.
      {"sides without cover", straightBar({0, 0, 0}, {0, 0, 0}, 30), 2, across},
      {"a side the mask leaves out", straightBar({1000, 0, 0}, {0, 0, 0}, 30), 1, across},
      {"every segment along the side's direction", straightBar({1000, 0, 0}, {0, 0, 0}, 30), 2, along},
  };
  for (auto c : cases) {
    script(PickOn(c.bar));
    win::msgBoxClear();
    double cover = kUntouched;
    EXPECT_FALSE(CoverBarSelection(c.mask, &c.dims, &cover, 10, 0, OdDbObjectId())) << c.what;
    EXPECT_EQ(cover, kUntouched) << c.what;
    EXPECT_TRUE(ovhost::scriptExhausted()) << c.what;  // the bar was picked
    EXPECT_TRUE(boxShown(5338)) << c.what;
  }
  // A shape the catalogue cannot compute: false before any prompt.
  script(PickOn(across));
  BarDialogDims unknown;
  unknown.shapeType = 9999;
  double cover = kUntouched;
  EXPECT_FALSE(CoverBarSelection(2, &unknown, &cover, 10, 0, OdDbObjectId()));
  EXPECT_FALSE(ovhost::scriptExhausted());
  EXPECT_EQ(cover, kUntouched);
}

TEST_F(ScriptedPick, PickLoopResults) {
  const OdDbObjectId bar =
      placeBar(m_document.get(), storeBar(m_document.get(), {{0, 0.08, 0}, {1, 0.08, 0}}, 0.012, u"1"));
  const struct {
    const char* what;
    const char16_t* before;
    bool measured;
  } cases[] = {
      {"empty space and Enter ask again", u"90000,90000\n\n", true},
      {"ended by the user", u"90000,90000\n<ESC>\n", false},
  };
  for (const auto& c : cases) {
    script(c.before + PickAt({500, 80, 0}) + u"500,300\n");
    BarDialogDims dims = straightBar({1000, 0, 0}, {0, 0, 0}, 30);
    double cover = kUntouched;
    EXPECT_EQ(CoverBarSelection(2, &dims, &cover, 10, 0, OdDbObjectId()), c.measured) << c.what;
    EXPECT_EQ(ovhost::scriptExhausted(), c.measured) << c.what;
    if (c.measured)
      EXPECT_NEAR(cover, 0.051, 1e-9) << c.what;
    else
      EXPECT_EQ(cover, kUntouched) << c.what;
  }
  // A success that names nothing, or no part of it, fails the measurement instead of reading an empty list.
  const BarDialogDims dims = straightBar({1000, 0, 0}, {0, 0, 0}, 30);
  double cover = kUntouched;
  EXPECT_FALSE(ComputeCoverFromBar(OdGePoint3d(500, 80, 0), OdArray<int32_t>{1}, &cover, 10, dims,
                                   OdDbObjectIdArray(), OdArray<int32_t>{1}, 0, OdDbObjectId(), true));
  EXPECT_FALSE(ComputeCoverFromBar(OdGePoint3d(500, 80, 0), OdArray<int32_t>{1}, &cover, 10, dims,
                                   OdDbObjectIdArray{bar}, OdArray<int32_t>(), 0, OdDbObjectId(), true));
  EXPECT_EQ(cover, kUntouched);
}

TEST(CoverFromBar, RowMarkers) {
  ScratchDrawing drawing;
  // Three segments per bar.
  const OdDbObjectId definition =
      storeBar(drawing.get(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.01, u"1");
  YlRcBarRowReferencePtr row(new YlRcBarRowReference(), kOdRxObjAttach);
  row->setBarDefinitionIdNoNotify(definition);
  const struct {
    int32_t marker;
    bool barNumber;
    bool ok;
    int32_t bar;
  } cases[] = {
      {7, false, true, 2}, {7, true, true, 6}, {1, false, true, 0}, {3, false, true, 0}, {4, false, true, 1},
      {1, true, true, 0},
      // No marker: the first bar of the row's segments, but no bar at all among a row cut's bars.
      {0, false, true, 0}, {0, true, false, -9}, {-3, true, false, -9},
  };
  for (const auto& c : cases) {
    OdGeMatrix3d matrix;
    int32_t bar = -9;
    EXPECT_EQ(ComputeRowItemPosition(row.get(), c.marker, matrix, c.barNumber, nullptr, nullptr, nullptr, nullptr,
                                     &bar),
              c.ok)
        << c.marker << " " << c.barNumber;
    EXPECT_EQ(bar, c.bar) << c.marker << " " << c.barNumber;
  }
}

TEST(CoverFromBar, SegmentSearch) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  // Along X at y = 200, then an arc whose last chord (y = 100) would be nearer if it were looked at.
  const OdDbObjectId arcEnd = placeBar(db, storeBar(db, {{0, 0.2, 0}, {0.5, 0.2, 0, true}, {0.6, 0.1, 0},
                                                         {0.7, 0.1, 0}}, 0.01, u"1"));
  // Two segments across the side: the one nearer the pick is taken.
  const OdDbObjectId twoSteps =
      placeBar(db, storeBar(db, {{0, 0.2, 0}, {0.5, 0.2, 0}, {0.5, 0.1, 0}, {1, 0.1, 0}}, 0.01, u"2"));
  const struct {
    const char* what;
    OdDbObjectId bar;
    OdGePoint3d pick;
    double distance;
    int32_t vertex;
  } cases[] = {
      {"a bar ending in an arc", arcEnd, {650, 100, 0}, 165, 0},
      {"the nearer of two", twoSteps, {900, 100, 0}, 65, 2},
      {"the nearer of two, picked at the other", twoSteps, {100, 200, 0}, 165, 0},
  };
  BarDialogDims dims;
  dims.shapeType = 1;
  for (const auto& c : cases) {
    sideOfType1(OdGeVector3d(0, 1, 0), OdGePoint3d(0, 35, 0));
    PvReoDbObjectPointer<YlRcBarReference> reference(c.bar, OdDb::kForRead);
    ASSERT_EQ(reference.openStatus(), eOk);
    OdGePoint3d start;
    int32_t position = -1, vertex = -1;
    double distance = -1;
    ASSERT_TRUE(FindCoverSegment(c.pick, reference.object(), OdGeMatrix3d::kIdentity, 0, OdArray<int32_t>{1}, start,
                                 position, distance, dims, false, vertex))
        << c.what;
    EXPECT_NEAR(distance, c.distance, 1e-9) << c.what;
    EXPECT_EQ(vertex, c.vertex) << c.what;
    EXPECT_EQ(position, 0) << c.what;
  }
}

TEST(CoverFromBar, SideTablePastTheShapesPoints) {
  // Type 7's sides 3 and 4 name vertex 3, the last of its four: a shape of three points has none, and the
  // side is not measured from; with four points both are.
  ScratchDrawing drawing;
  const OdDbObjectId bar =
      placeBar(drawing.get(), storeBar(drawing.get(), {{0, 0.08, 0}, {1, 0.08, 0}}, 0.01, u"1"));
  GlobalStruct& g = TheGlobalStruct();
  g.coverDirs = OdGeVector3dArray();
  for (int i = 0; i < 6; ++i) g.coverDirs.append(OdGeVector3d(0, 1, 0));
  BarDialogDims dims;
  dims.shapeType = 7;
  PvReoDbObjectPointer<YlRcBarReference> reference(bar, OdDb::kForRead);
  for (int32_t points : {3, 4})
    for (int32_t side : {3, 4}) {
      g.vertices = OdGePoint3dArray();
      for (int i = 0; i < points; ++i) g.vertices.append(OdGePoint3d(i, 0, 0));
      OdGePoint3d start;
      int32_t position = -1, vertex = -1;
      double distance = -1;
      EXPECT_EQ(FindCoverSegment(OdGePoint3d(), reference.object(), OdGeMatrix3d::kIdentity, 0,
                                 OdArray<int32_t>{side}, start, position, distance, dims, false, vertex),
                points == 4)
          << points << " points, side " << side;
      if (points == 3) EXPECT_EQ(distance, -1) << side;
    }
}

TEST(CoverFromBar, VertexCoverOfReferencesAndCuts) {
  loadCutViews();
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId definition = storeBar(db, {{0, 0, 0}, {1, 0, 0}}, 0.01, u"1", OdGeVector3d(0, 1, 0), 0.03);
  const OdDbObjectId reference = placeBar(db, definition);
  double cover = kUntouched;
  EXPECT_TRUE(GetBarVertexCover(reference, 1, &cover).isEqualTo(OdGeVector3d(0, 1, 0)));
  EXPECT_EQ(cover, 0.03);
  // Past the last vertex, and objects that are no bars: zero, the cover untouched.
  cover = kUntouched;
  EXPECT_TRUE(GetBarVertexCover(reference, 2, &cover).isZeroLength());
  EXPECT_TRUE(GetBarVertexCover(db->getModelSpaceId(), 0, &cover).isZeroLength());
  EXPECT_TRUE(GetBarVertexCover(OdDbObjectId(), 0, &cover).isZeroLength());
  EXPECT_EQ(cover, kUntouched);
  // A row cut: the cut matrix after its first bar in the cut (a quarter turn about Z).
  OdDbObjectId cutId;
  {
    YlRcBarRowCutPtr rowCut(new YlRcBarRowCut(), kOdRxObjAttach);
    rowCut->setRefId(reference);
    rowCut->setCutMatrix(OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis));
    rowCut->setTransMatrixArray(OdArray<OdGeMatrix3d>{OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity},
                                OdArray<bool>{false, true});
    cutId = appendTo(db, rowCut.get());
  }
  EXPECT_TRUE(GetBarVertexCover(cutId, 0, &cover).isEqualTo(OdGeVector3d(-1, 0, 0)));
  EXPECT_EQ(cover, 0.03);
}

TEST(CoverFromBar, PickLoopThroughTheDescriptionPlugin) {
  // The plug-in in the module folder, its picks answered by the host script: a pick on empty space is
  // asked again, a pick on the bar is measured; Escape (and Enter) end the prompt. The cover is written only
  // when measured.
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId definition = storeBar(db, {{0, 0.08, 0}, {1, 0.08, 0}}, 0.012, u"77");
  const OdDbObjectId bar = placeBar(db, definition);
  OdGeExtents3d box;
  ASSERT_EQ(OdDbEntity::cast(bar.safeOpenObject())->getGeomExtents(box), eOk);
  const OdGePoint3d at = box.minPoint() + 0.5 * (box.maxPoint() - box.minPoint());
  const std::string click = std::to_string(at.x) + "," + std::to_string(at.y) + "\n";
  const struct {
    const char* what;
    std::string script;
    bool measured;
  } cases[] = {
      {"empty space, then the bar", "90000,90000\n" + click + "500,300\n", true},
      {"escape", "<ESC>\n", false},
      {"enter", "\n", false},
      {"the bar, then escape at the side", click + "<ESC>\n", false},
  };
  for (const auto& c : cases) {
    ovhost::scriptClear();
    ovhost::scriptAppend(win::utf8ToUtf16(c.script).c_str());
    BarDialogDims dims = straightBar({1000, 0, 0}, {0, 0, 0}, 30);
    double cover = kUntouched;
    EXPECT_EQ(CoverBarSelection(2, &dims, &cover, 10, 0, OdDbObjectId()), c.measured)
        << c.what;
    EXPECT_NEAR(cover, c.measured ? 0.051 : kUntouched, 1e-9) << c.what;
  }
  ovhost::scriptClear();
  bar.safeOpenObject(OdDb::kForWrite)->erase();
}

TEST_F(ScriptedPick, TurnedUcs) {
  // The UCS X along world Y: the same layout as with the world UCS, given in world coordinates. The shape
  // lists are UCS; the bar along world Y at world x = -80 lies at UCS y = 80.
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  ovedSetCurrentUCS(ucs);
  BarDialogDims straight = straightBar({0, 1000, 0}, {0, 0, 0}, 30);
  double cover = kUntouched;
  EXPECT_FALSE(CoverBarSelection(2, &straight, &cover, 10, 0, OdDbObjectId()));  // nothing picked
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_TRUE(g.vertices[0].isEqualTo(OdGePoint3d(1000, 35, 0)));
  EXPECT_TRUE(g.coverDirs[0].isEqualTo(OdGeVector3d(0, 1, 0)));

  const OdDbObjectId bar =
      placeBar(m_document.get(), storeBar(m_document.get(), {{-0.08, 0, 0}, {-0.08, 1, 0}}, 0.012, u"1"));
  // The bar as the selection hands it over, picked at a world point; side picks are user coordinates
  // (drawing units).
  for (const auto& [sidePick, expected] : {std::pair{u"500,300\n", 29.0}, std::pair{u"500,-300\n", 51.0}}) {
    sideOfType1(OdGeVector3d(0, 1, 0), OdGePoint3d(0, 35, 0));
    BarDialogDims dims;
    dims.shapeType = 1;
    script(sidePick);
    cover = kUntouched;
    EXPECT_TRUE(ComputeCoverFromBar(OdGePoint3d(-80, 500, 0), OdArray<int32_t>{1}, &cover, 10, dims,
                                    OdDbObjectIdArray{bar}, OdArray<int32_t>{1}, 0, OdDbObjectId(), false));
    EXPECT_NEAR(cover, expected, 1e-9) << win::utf16ToUtf8(sidePick);
  }
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}
