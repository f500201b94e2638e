// The bar queries other plug-ins make: segments of picked pieces, planar marks, overwritten counts, bar
// counts and the grade of a picked bar.
#include <string>

#include "BarDialogExports.h"
#include "BarQueries.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "HostScript.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "shown_cut.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// A plain definition stored under the mark.
OdDbObjectId store(OdDbDatabase* db, YlRcBarDefinition* d, const char16_t* mark) {
  d->setNrItemSimple(mark);
  OdDbObjectId id;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(d, id), 0);
  return id;
}

// Three vertices bent at vertex 1, with or without a start anchor.
OdDbObjectId bentBar(OdDbDatabase* db, const char16_t* mark, bool anchored) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  const YlRcBarVertexArray* vertices = nullptr;
  d->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < vertices->length(); ++i) (*vertices)[i]->fillet = i == 1 ? 0.02 : 0.0;
  if (anchored) d->setAnchorStart(YlRcBarAnchor(OdGeVector3d(-1, 0, 0), 1, 0.04, 90.0, 0.1, 10.0));
  return store(db, d.get(), mark);
}

OdDbObjectId appendToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

}  // namespace

TEST(BarQueries, SegmentAndStraightnessOfPickedPieces) {
  ScratchDrawing drawing;
  const OdDbObjectId plain = bentBar(drawing.get(), u"1", false);
  const OdDbObjectId anchored = bentBar(drawing.get(), u"2", true);
  struct Case {
    bool anchor;
    int32_t piece, segment;
    bool straight;
  } cases[] = {
      {false, 0, 0, false}, {false, 1, 0, true}, {false, 2, 1, false}, {false, 3, 1, true},
      {true, 0, 0, false},  {true, 1, 0, false}, {true, 2, 0, false},  {true, 3, 0, true},
  };
  for (const Case& c : cases) {
    int32_t segment = -7;
    bool straight = !c.straight;
    EXPECT_TRUE(ExtractSegNumber(c.anchor ? anchored : plain, c.piece, &segment, &straight));
    EXPECT_EQ(segment, c.segment) << c.anchor << " " << c.piece;
    EXPECT_EQ(straight, c.straight) << c.anchor << " " << c.piece;
  }
  int32_t segment = -7;
  EXPECT_TRUE(ExtractSegNumber(plain, 2, &segment, nullptr));  // the straight flag may be left out
  EXPECT_EQ(segment, 1);
  // A definition that does not open: false, the segment still reset.
  EXPECT_FALSE(ExtractSegNumber(OdDbObjectId(), 2, &segment, nullptr));
  EXPECT_EQ(segment, 0);
}

TEST(BarQueries, VertexFlags) {
  YlRcBarVertexArray a = vertexArray({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}});
  a[2]->fillet = 0.01;
  OdArray<bool> arcs, bends;
  CollectVertexFlags(a, arcs, bends);
  EXPECT_EQ(arcs, (OdArray<bool>{true, false, false, false}));
  EXPECT_EQ(bends, (OdArray<bool>{false, false, true, false}));
}

TEST(BarQueries, PlanarMarks) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  store(db, makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1");
  store(db, YlRcBarDefinitionRingPtr(new YlRcBarDefinitionRing(), kOdRxObjAttach).get(), u"2");
  store(db, YlRcBarDefinitionSpringPtr(new YlRcBarDefinitionSpring(), kOdRxObjAttach).get(), u"3");
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
  store(db,
        YlRcBarDefinitionSpatialPtr(new YlRcBarDefinitionSpatial(&a, OdGeMatrix3d::kIdentity, OdGeVector3d(),
                                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.02,
                                                                 u"B500B", 0.0, 0.0, 0.0, u"4", 0, -1, true, -1, 0,
                                                                 u"K", -1.0, -1.0),
                                    kOdRxObjAttach)
            .get(),
        u"4");
  const struct {
    const char16_t* mark;
    bool planar;
  } cases[] = {{u"", false}, {u"9", false}, {u"1", true}, {u"2", true}, {u"3", false}, {u"4", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPlanarBar(c.mark), c.planar) << win::utf16ToUtf8(c.mark);
  EXPECT_FALSE(IsPlanarBar(nullptr));
}

TEST(BarQueries, OverwrittenCountsAreAddedOnce) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  OdDbObjectId ids[3];
  for (int m = 0; m < 3; ++m) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1.0 + m, 0, 0}});
    d->setCountOverwrite(m != 1);
    ids[m] = store(db, d.get(), win::format(u"%d", m + 1).c_str());
  }
  OdDbObjectIdArray list;
  list.append(ids[2]);
  EXPECT_TRUE(GetOverwrittenItems(&list));
  EXPECT_EQ(list, (OdDbObjectIdArray{ids[2], ids[0]}));
  EXPECT_TRUE(GetOverwrittenItems(&list));
  EXPECT_EQ(list.size(), 2u);
}

TEST(BarQueries, DefinitionCount) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId definition = store(db, makeBar({{0, 0, 0}, {1, 0, 0}}).get(), u"1");
  double count = -3.0;
  // Not a definition, and no id: false, the count untouched.
  const OdDbObjectId model = db->getModelSpaceId();
  EXPECT_FALSE(GetDefinitionCount(&count, &model, nullptr));
  EXPECT_FALSE(GetDefinitionCount(&count, nullptr, nullptr));
  EXPECT_EQ(count, -3.0);
  // A definition placed nowhere has no count to give.
  EXPECT_FALSE(GetDefinitionCount(&count, &definition, nullptr));
  EXPECT_EQ(count, -3.0);
}

// The grade asked of a picked bar: the picks answered by the description plug-in from the host script, in
// a document of the test's own.
class GradeQuery : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The cut classes are registered by their plug-in.
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  }
  void TearDown() override { ovhost::scriptClear(); }

  // A bar reference of a definition of the grade along X from the point, in the model space.
  OdDbObjectId placedBar(const char16_t* grade, const OdGePoint3d& at = OdGePoint3d::kOrigin) {
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}});
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, grade, 0.01, 0.01,
                                                 0.01, u"1", 0, -1, true, -1, 0, u"21;x", -1.0, -1.0),
                           kOdRxObjAttach);
    const OdDbObjectId definition = store(m_document.get(), d.get(), win::format(u"%d", ++m_marks).c_str());
    OdSmartPtr<YlRcBarReference> reference(
        new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdDbObjectId(),
                             definition, YlRcCoverArray({0, 0}), 1.0),
        kOdRxObjAttach);
    return appendToModel(m_document.get(), reference.get());
  }
  static void script(const std::u16string& lines) {
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
  }
  ScratchDocument m_document;
  int m_marks = 0;
};

TEST_F(GradeQuery, APickOnEmptySpaceAsksAgain) {
  const OdDbObjectId bar = placedBar(u"B500B");
  // A line is no bar: picked on its own it is passed over and the pick asked again within the selection.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 5000, 0));
  line->setEndPoint(OdGePoint3d(1000, 5000, 0));
  appendToModel(m_document.get(), line.get());
  script(u"90000,90000\n500,5000\n90000,90000\n" + PickOn(bar));
  char16_t buffer[100] = u"old";
  EXPECT_TRUE(GetSteel(buffer));
  EXPECT_EQ(std::u16string(buffer), u"B500B");
  EXPECT_TRUE(ovhost::scriptExhausted());  // every pick was asked for
}

TEST_F(GradeQuery, ABarCutGivesTheGradeOfItsBar) {
  // The bar lies far off; only its cut is under the pick.
  const OdDbObjectId bar = placedBar(u"B420", OdGePoint3d(0, 90000, 0));
  YlRcBarCutPtr cut(new YlRcBarCut(), kOdRxObjAttach);
  cut->setRefId(bar);
  const OdDbObjectId cutId = appendToModel(m_document.get(), cut.get());
  cut.release();
  ShowCutAt(cutId, {{0, 0, 0}, {1000, 0, 0}});
  script(PickOn(cutId));
  char16_t buffer[100] = u"old";
  EXPECT_TRUE(GetSteel(buffer));
  EXPECT_EQ(std::u16string(buffer), u"B420");
}

TEST_F(GradeQuery, EndingThePromptLeavesTheBufferAlone) {
  placedBar(u"B500B");
  for (const char16_t* last : {u"<ESC>\n", u"\n"}) {
    script(std::u16string(u"90000,90000\n") + last);
    char16_t buffer[100] = u"old";
    EXPECT_FALSE(GetSteel(buffer)) << win::utf16ToUtf8(last);
    EXPECT_EQ(std::u16string(buffer), u"old");
    EXPECT_TRUE(ovhost::scriptExhausted());
  }
}

TEST_F(GradeQuery, DiameterAndGradeOfAPickedBar) {
  const std::u16string grade(300, u'G');
  const OdDbObjectId bar = placedBar(grade.c_str());
  script(PickOn(bar));
  char16_t material[260];
  for (char16_t& c : material) c = u'#';
  double diameter = 0;
  EXPECT_TRUE(GetDiameter(&diameter, material));
  EXPECT_DOUBLE_EQ(diameter, 10);  // 0.01 in display millimetres
  EXPECT_EQ(std::u16string(material), grade.substr(0, 255));
  EXPECT_EQ(material[256], u'#');
  // A cancelled pick: false, outputs untouched.
  script(u"<ESC>\n");
  diameter = -1;
  EXPECT_FALSE(GetDiameter(&diameter, material));
  EXPECT_EQ(diameter, -1);
}

TEST_F(GradeQuery, ALongGradeStaysWithinTheCallersRoom) {
  const std::u16string grade(150, u'G');
  const OdDbObjectId bar = placedBar(grade.c_str());
  char16_t buffer[120];
  for (char16_t& c : buffer) c = u'#';
  EXPECT_TRUE(GetPickedBarMaterial(bar, buffer));
  EXPECT_EQ(std::u16string(buffer), grade.substr(0, 99));
  EXPECT_EQ(buffer[100], u'#');
  // Neither a bar nor a bar cut: false.
  EXPECT_FALSE(GetPickedBarMaterial(m_document.get()->getModelSpaceId(), buffer));
  EXPECT_FALSE(GetPickedBarMaterial(OdDbObjectId(), buffer));
}
