// The services the scheme dialog library, the item manager and the scheme class find by name: the texts of
// the listed marks, the live stirrup opening, a definition's scheme as a polyline and the elements the update
// listed for a document.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "DialogServices.h"
#include "HostScript.h"
#include "OvHost.h"
#include "SchemeJigs.h"
#include "OvEd.h"
#include "SchemeRecords.h"
#include "SummaryReactors.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

class DialogServices : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }
  OdDbDatabase* db() { return m_drawing.get(); }
  OdDbObjectId toModel(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId file(YlRcBarDefinition* definition, const char16_t* mark) {
    definition->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(definition, id), 0);
    return id;
  }
  // A bar of the definition in a cut of a new element of that name.
  void placeInElement(const OdDbObjectId& definition, const char16_t* element) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    const OdDbObjectId bar = toModel(OdDbEntity::cast(r).get());
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = toModel(cut.get());
    ASSERT_EQ(cut->appendBarReference(bar), 0);
    YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    toModel(formwork.get());
    formwork->setName(element);
    ASSERT_EQ(formwork->appendFormworkCut(cut.get(), false), 0);
  }
  ScratchDrawing m_drawing;
};

TEST_F(DialogServices, ItemParametersOfTheListedMarks) {
  YlRcBarDefinitionPtr straight = makeBar({{0, 0, 0}, {2.5, 0, 0}}, 0.012, 0.005);
  straight->solveBar(false, false);  // its rounded lengths
  const OdDbObjectId two = file(straight.get(), u"7");
  const OdDbObjectId alone = file(makeBar({{0, 0, 0}, {1, 0, 0}}, 0.02).get(), u"8");
  placeInElement(two, u"S1");
  placeInElement(two, u"S2");
  const OdArray<OdDbObjectId> ids({two, alone, db()->getModelSpaceId()});
  char16_t mark[300], diameter[300], length[300], steel[300], name[300], formworks[300];
  auto ask = [&](const OdArray<OdDbObjectId>* list, int index) {
    for (char16_t* b : {mark, diameter, length, steel, name, formworks}) std::u16string(u"untouched").copy(b, 10), b[9] = 0;
    return getItemParameters(list, index, mark, diameter, length, steel, name, formworks);
  };
  EXPECT_FALSE(ask(nullptr, 0));
  EXPECT_FALSE(ask(&ids, -1));
  EXPECT_FALSE(ask(&ids, 3));  // the count: the list ended
  EXPECT_EQ(std::u16string(mark), u"untouched");
  ASSERT_TRUE(ask(&ids, 0));
  EXPECT_EQ(std::u16string(mark), u"7");
  EXPECT_EQ(std::u16string(diameter), u"12");
  EXPECT_EQ(std::u16string(length), u"2.500");
  EXPECT_EQ(std::u16string(steel), u"B500B");
  EXPECT_EQ(std::u16string(formworks), u"S1, S2");
  ASSERT_TRUE(ask(&ids, 1));
  EXPECT_EQ(std::u16string(diameter), u"20");
  EXPECT_EQ(std::u16string(formworks), u"");
  // Not a definition: true, the buffers as they were.
  ASSERT_TRUE(ask(&ids, 2));
  EXPECT_EQ(std::u16string(mark), u"untouched");
  EXPECT_EQ(acadTStyleDlg(), 5100);
}

TEST_F(DialogServices, SchemeAsPolylineOfEachKind) {
  OdArray<double> pitches, lengths;
  pitches.append(0.1);
  lengths.append(1.0);
  YlRcBarDefinitionPtr spring(new YlRcBarDefinitionSpring(&pitches, &lengths, OdGeMatrix3d::kIdentity, 0.2, 0,
                                                          OdGeVector3d(), OdGeVector3d(), 0.0, 0.0, 0.0, 0.01,
                                                          u"B500B", 0.0, u"1", 0, -2, false, -1, u"S", -1.0, -1.0),
                              kOdRxObjAttach);
  YlRcBarDefinitionPtr ring(new YlRcBarDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 2 * 3.141592653589793, 0, 0,
                                                      nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, u"2", 0, -1,
                                                      true, -1, 0, u"R", -1.0, -1.0),
                            kOdRxObjAttach);
  YlRcBarDefinitionPtr bent = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
  YlRcBarDefinitionPtr spatial(new YlRcBarDefinitionSpatial(*makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0.5}}), u"4"),
                               kOdRxObjAttach);
  const struct {
    const char* what;
    OdDbObjectId id;
    OdRxClass* cls;
    unsigned vertices;  // 0: some
  } cases[] = {
      {"spring: 10 turns at 32 a turn", file(spring.get(), u"1"), YlRcBarSummarySpring::desc(), 321},
      {"ring", file(ring.get(), u"2"), YlRcBarSummaryRing::desc(), 0},
      {"bent bar", file(bent.get(), u"3"), YlRcBarSummary::desc(), 0},
      {"spatial bar", file(spatial.get(), u"4"), YlRcBarSummarySpatial::desc(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarSummary* made = CreateSchemeForDefinition(c.id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), c.cls);
    delete made;
    OdSmartPtr<OdDbPolyline> polyline = OdDbPolyline::createObject();
    getSchemeAsPoly(&c.id, &polyline, true);
    if (c.vertices) EXPECT_EQ(polyline->numVerts(), c.vertices);
    else EXPECT_GT(polyline->numVerts(), 1u);
  }
  // No definition: the polyline stays as it was.
  OdSmartPtr<OdDbPolyline> untouched = OdDbPolyline::createObject();
  const OdDbObjectId none;
  getSchemeAsPoly(&none, &untouched, true);
  EXPECT_EQ(untouched->numVerts(), 0u);
  EXPECT_EQ(CreateSchemeForDefinition(none), nullptr);
}

TEST_F(DialogServices, OpeningFollowsTheDialog) {
  const OdDbObjectId definition = file(makeBar({{0, 0.4, 0}, {0, 0, 0}, {0.6, 0, 0}, {0.6, 0.4, 0}}).get(), u"5");
  const OdDbObjectId scheme = addScheme(db(), definition, {}, OdDbObjectId());
  SumOpenParam open;
  open.opened = true;
  open.startCount = 1;
  open.startAngle = 0.5;
  setSumOpenParams(&scheme, &open);
  SumOpenParam back;
  YlRcBarSummary::cast(scheme.openObject())->getOpenParameters(&back);
  EXPECT_TRUE(back.opened);
  EXPECT_EQ(back.startCount, 1);
  EXPECT_DOUBLE_EQ(back.startAngle, 0.5);
  const OdDbObjectId none;
  setSumOpenParams(&none, &open);  // nothing to open: nothing happens
  setSumOpenParams(&scheme, nullptr);
}

TEST_F(DialogServices, ElementsListedForTheDocument) {
  OdArray<OdDbObjectId> elements({db()->getModelSpaceId()});
  bool notCollected = false;
  getAllForms(nullptr, &elements, &notCollected);
  EXPECT_TRUE(elements.isEmpty());
  EXPECT_TRUE(notCollected);
  ScratchDocument document;
  ASSERT_NE(document.get(), nullptr);
  OvApDocument* doc = curDoc();
  // Before any update the document's model space was never scanned.
  elements.append(db()->getModelSpaceId());
  getAllForms(doc, &elements, &notCollected);
  EXPECT_TRUE(elements.isEmpty());
  EXPECT_TRUE(notCollected);
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  OdDbObjectId formworkId;
  {
    OdDbBlockTableRecordPtr space = document.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    formworkId = space->appendOdDbEntity(formwork.get());
  }
  formwork.release();
  SummaryDocReactor()->updateSchemes(doc);
  getAllForms(doc, &elements, &notCollected);
  EXPECT_FALSE(notCollected);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0], formworkId);
}

// The direction pick of the dialogs: an xline dragged until a point is given; cancelled at once it answers 0
// and the origin.
TEST_F(DialogServices, XlineDraggedToThePickedPoint) {
  double point[3] = {9, 9, 9};
  ovhost::scriptClear();
  ovhost::scriptAppend(u"drag 5,5\n3,4\n");
  EXPECT_EQ(dragXline(3.141592653589793 / 2, u"Direction: ", point), 1);
  EXPECT_DOUBLE_EQ(point[0], 3);
  EXPECT_DOUBLE_EQ(point[1], 4);
  EXPECT_DOUBLE_EQ(point[2], 0);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"^C\n");
  EXPECT_EQ(dragXline(0.0, u"Direction: ", point), 0);
  EXPECT_DOUBLE_EQ(point[0], 0);
  EXPECT_DOUBLE_EQ(point[1], 0);
  // The jig's own sampling: a point, and the line through it along the direction.
  TZXlineJig jig(OdGeVector3d::kYAxis, u"p");
  ovhost::scriptClear();
  ovhost::scriptAppend(u"7,1\n");
  EXPECT_EQ(jig.sampler(), OvEdJig::kNormal);
  EXPECT_TRUE(jig.point().isEqualTo(OdGePoint3d(7, 1, 0)));
  EXPECT_EQ(jig.entity(), nullptr);  // no line outside a run
  ovhost::scriptClear();
}

// The scheme's drag: still samples change nothing, Enter at the angle takes the default, "DBOX" ends the
// drag with the first keyword; away from a cut the head follows the cursor.
TEST_F(DialogServices, SchemeDragSamplesAndMoves) {
  TZDragScheme jig;
  auto sample = [&jig](const char16_t* line) {
    ovhost::scriptClear();
    ovhost::scriptAppend(line);
    return jig.sampler();
  };
  jig.m_input = 0;
  EXPECT_EQ(sample(u"drag 3,4\n"), OvEdJig::kNormal);
  EXPECT_TRUE(jig.m_schemePoint.isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_EQ(sample(u"drag 3,4\n"), OvEdJig::kNoChange);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"DBOX\n");
  EXPECT_EQ(jig.drag(), OvEdJig::kKW1);
  jig.m_input = 1;
  jig.setAngles(0.5);
  jig.m_angle = 1.0;
  ovhost::scriptClear();
  ovhost::scriptAppend(u"\n");
  jig.drag();
  EXPECT_DOUBLE_EQ(jig.m_angle, 0.5);  // Enter: the angle offered
  jig.m_input = 7;
  EXPECT_EQ(jig.sampler(), OvEdJig::kCancel);
  ovhost::scriptClear();

  // Away from a cut the head goes onto the scheme point.
  const OdDbObjectId definition = file(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}).get(), u"6");
  const OdDbObjectId id = addScheme(db(), definition, {}, OdDbObjectId());
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
  scheme->createScheme();
  OdGePoint3d head;
  scheme->getHeadPosition(head, true);
  OdGeMatrix3d before, after;
  scheme->getDef2Scheme(before);
  jig.m_scheme = scheme.get();
  jig.m_target = 0;
  jig.m_input = 0;
  jig.m_schemePoint = OdGePoint3d(500, 700, 0);
  EXPECT_TRUE(jig.update());
  EXPECT_EQ(jig.entity(), scheme.get());
  scheme->getDef2Scheme(after);
  const OdGeVector3d moved(after.entry[0][3] - before.entry[0][3], after.entry[1][3] - before.entry[1][3], 0);
  EXPECT_TRUE(moved.isEqualTo(OdGePoint3d(500, 700, 0) - OdGePoint3d(head.x, head.y, 0), OdGeTol(1e-6)));

  // At a cut in orthogonal mode the head base point snaps onto the nearer of the cut's two lines (the UCS X
  // and Y through the cut point), kept where the cursor puts it along that line; without the mode the head
  // follows the cursor.
  SchemePlacement placement;
  jig.m_placement = &placement;
  jig.m_atCut = true;
  jig.m_cutPoint = OdGePoint3d(100, 200, 0);
  struct Case {
    bool ortho;
    OdGePoint3d cursor;
    int line;  // 0 along X, 1 along Y, -1 the cursor
  } cases[] = {{true, {400, 205, 0}, 0}, {true, {105, 600, 0}, 1}, {true, {90, -300, 0}, 1}, {false, {400, 205, 0}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    db()->setORTHOMODE(c.ortho);
    scheme->createScheme();
    scheme->getHeadPosition(head, true);
    const OdGePoint3d base = scheme->getHeadPosBase();
    jig.m_schemePoint = c.cursor;
    jig.moveScheme();
    scheme->createScheme();  // a move is built at the next draw
    const OdGePoint3d headAfter = [&] { OdGePoint3d h; scheme->getHeadPosition(h, true); return h; }();
    const OdGePoint3d baseAfter = scheme->getHeadPosBase();
    if (c.line < 0) {
      EXPECT_TRUE(OdGePoint3d(headAfter.x, headAfter.y, 0).isEqualTo(c.cursor, OdGeTol(1e-6)));
      continue;
    }
    // The base lands on the line, as far along it as the cursor moved the head.
    const OdGeVector3d along = c.line == 0 ? OdGeVector3d::kXAxis : OdGeVector3d::kYAxis;
    const OdGePoint3d shifted = c.cursor + (base - head);
    EXPECT_NEAR((c.line == 0 ? baseAfter.y : baseAfter.x), (c.line == 0 ? 200.0 : 100.0), 1e-6);
    EXPECT_NEAR((baseAfter - OdGePoint3d::kOrigin).dotProduct(along), (shifted - OdGePoint3d::kOrigin).dotProduct(along), 1e-6);
  }
  db()->setORTHOMODE(false);
}

// The host's colour dialog for the scheme dialogs: an index with its RGB, the meta colours, cancel.
TEST_F(DialogServices, ColourPickGivesTheIndexAndItsRgb) {
  struct Case {
    const char16_t* answer;
    int32_t result, index;
  } cases[] = {{u"1\n", 1, 1}, {u"250\n", 1, 250}, {u"bylayer\n", 1, 256}, {u"^C\n", 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ovhost::scriptClear();
    ovhost::scriptAppend(c.answer);
    int32_t index = 5, rgb = -1;
    EXPECT_EQ(acadColorDlg(&index, &rgb), c.result);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(rgb, c.result ? static_cast<int32_t>(ovedGetRGB(c.index)) : -1);
  }
  ovhost::scriptClear();
  EXPECT_EQ(acadColorDlg(nullptr, nullptr), 0);
}

}  // namespace
