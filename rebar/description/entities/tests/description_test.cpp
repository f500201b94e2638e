// The description base through a concrete test subclass: its record (strict round trips through a
// memory filer and a drawing, a newer level kept as a proxy), the text-angle rule and the leader edits.
#include <cmath>
#include <limits>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "TZDataIteming.h"
#include "PvReoBaseExports.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlShDescription.h"
#include "definition_env.h"
#include "HostScript.h"
#include "OvHost.h"
#include "win/text.h"

namespace {

class TestDescription : public YlShDescription {
  ODRX_DECLARE_MEMBERS(TestDescription);

public:
  bool subWorldDraw(OdGiWorldDraw*) const override { return true; }
  void subViewportDraw(OdGiViewportDraw*) const override {}
  OdResult audit(OdDbAuditInfo*) override { return eOk; }
  void subList() const override {}
  void saveAs(OdGiWorldDraw*, int) const override {}
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }
  OdResult subGetOsnapPoints(OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                             const OdGeMatrix3d&, OdGePoint3dArray&, OdIntArray&) const override {
    return eOk;
  }
  OdResult subGetGripPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }
  OdResult subGetStretchPoints(OdGePoint3dArray&) const override { return eOk; }
  OdResult subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) override { return eOk; }
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eInvalidExtents; }
  OdResult ifcOutFields(IFCFiler*) const override { return eNotImplementedYet; }
  OdResult ifcInFields(IFCFiler*) override { return eNotImplementedYet; }
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}
  using YlShDescription::readSettings;
  void getDescObjects(OdDbObjectIdArray& ids, bool) const override { refLineNodes().getDescObjects(ids); }
  OdResult grDwgInFields(OdDbDwgFiler* filer) override { return YlShEntity::grDwgInFields(filer); }
  void grDwgOutFields(OdDbDwgFiler* filer) const override { YlShEntity::grDwgOutFields(filer); }
};
typedef OdSmartPtr<TestDescription> TestDescriptionPtr;

ODRX_DXF_DEFINE_MEMBERS(TestDescription, YlShDescription, DBOBJECT_CONSTR, 1, 0, 1, u"TESTDESCRIPTION",
                        u"TestDescription | Description: test")

YlShRefLine* lineTo(const OdGePoint3d& p) {
  auto* line = new YlShRefLine();
  line->appendPoint(p);
  return line;
}

class Description : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
    loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoDescription.orx")).isNull();
    if (loadedHere) {
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
    }
    TestDescription::rxInit();
  }
  static void TearDownTestSuite() {
    TestDescription::rxUninit();
    if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
  }

  // Every stored field set off its default, one node of two lines and a node that is none.
  static TestDescriptionPtr filled() {
    TestDescriptionPtr d = TestDescription::createObject();
    DescString s(u"&N&D1", 2);
    s.setShiftVector(OdGeVector3d(1, 2, 0));
    d->appendString(s);
    d->appendString(DescString(u"x", 0));
    d->setInsertPoint(OdGePoint3d(3, 4, 5));
    d->setAngle(0.5);
    d->setAttachSegment(0, OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0));
    d->setAttachSegment(1, OdGePoint3d(1, 2, 0), OdGePoint3d(2, 2, 0));
    d->setAttachLineExists(true);
    d->appendNode(new YlShRefLineNode());
    d->appendRefLine(0, lineTo(OdGePoint3d(7, 7, 0)));
    d->appendRefLine(0, lineTo(OdGePoint3d(8, 8, 0)));
    d->appendNode(nullptr);
    d->refLineNodes().setMarkSize(2.5);
    return d;
  }

  static void expectSame(const TestDescription& a, const TestDescription& b) {
    ASSERT_EQ(a.length(), b.length());
    for (int i = 0; i < a.length(); ++i) {
      EXPECT_EQ(a[i].getKind(), b[i].getKind());
      EXPECT_TRUE(a[i].getShiftVector().isEqualTo(b[i].getShiftVector()));
    }
    EXPECT_TRUE(a.insertPoint().isEqualTo(b.insertPoint()));
    EXPECT_TRUE(a.textDirection().isEqualTo(b.textDirection()));
    EXPECT_TRUE(a.getTextSize().isEqualTo(b.getTextSize()));
    EXPECT_EQ(a.attachLineExists(), b.attachLineExists());
    EXPECT_EQ(a.attachLinePerpToText(), b.attachLinePerpToText());
    ASSERT_EQ(a.attachSegmentCount(), b.attachSegmentCount());
    for (int i = 0; i < a.attachSegmentCount(); ++i) {
      OdGePoint3d s1, e1, s2, e2;
      a.getAttachSegment(i, s1, e1);
      b.getAttachSegment(i, s2, e2);
      EXPECT_TRUE(s1.isEqualTo(s2) && e1.isEqualTo(e2)) << i;
    }
    ASSERT_EQ(a.lengthRefLineNode(), b.lengthRefLineNode());
    EXPECT_EQ(a.refLineCount(), b.refLineCount());
    EXPECT_EQ(a.refLineNode(1) == nullptr, b.refLineNode(1) == nullptr);
    EXPECT_DOUBLE_EQ(a.refLineNodes().markSize(), b.refLineNodes().markSize());
  }

  static bool loadedHere;
};
bool Description::loadedHere = false;

TEST_F(Description, InsertPointLiesInThePlane) {
  TestDescriptionPtr d = TestDescription::createObject();
  EXPECT_TRUE(d->ucsXAxis().isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_FALSE(d->isCloned());
  d->setInsertPoint(OdGePoint3d(1, 2, 3));
  EXPECT_TRUE(d->insertPoint().isEqualTo(OdGePoint3d(1, 2, 0)));
}

TEST_F(Description, TurningRule) {
  constexpr double kPi = 3.141592653589793;
  struct Row {
    double set;
    double stored;  // the angle of the direction about Z, in [0, 2 pi)
  };
  const Row rows[] = {
      {2.2, 2.2 + kPi},  // past 120.5 degrees: turned by a half turn
      {-0.5, kPi - 0.5},  // brought into one turn (5.78), then past the threshold
      {0.000001, 0.0},    // below the zero threshold
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    TestDescriptionPtr d = TestDescription::createObject();
    d->setAngle(row.set);
    const double a = OdGeVector3d::kXAxis.angleTo(d->textDirection(), OdGeVector3d::kZAxis);
    EXPECT_NEAR(a, row.stored, 1e-9);
  }
  // A non-finite angle leaves the direction as it was.
  TestDescriptionPtr d = TestDescription::createObject();
  d->setAngle(0.3);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    d->setAngle(bad);
    EXPECT_NEAR(d->getTextAngle(), 0.3, 1e-12);
  }
  // After 3.0 the direction is turned to 3 + pi; read back it is turned once more and not reduced.
  d->setAngle(3.0);
  EXPECT_NEAR(d->getTextAngle(), 9.283185307179586, 1e-9);
  // A huge angle is reduced at once.
  d->setAngle(1e300);
  EXPECT_NEAR(d->textDirection().length(), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(d->getAngle(), d->getTextAngle());
}

TEST_F(Description, TextAngleFlip) {
  TestDescriptionPtr d = TestDescription::createObject();
  d->setAngle(0.2);
  EXPECT_FALSE(d->getTextAngleFlip(OdGeMatrix3d::kIdentity));
  EXPECT_FALSE(d->getTextAngleFlip(OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis)));
  // Turned to 2.5: the rule turns the text back, so it faces the other way than the turned direction.
  EXPECT_TRUE(d->getTextAngleFlip(OdGeMatrix3d::rotation(2.3, OdGeVector3d::kZAxis)));
}

TEST_F(Description, StringsKeepTheirNodesInStep) {
  TestDescriptionPtr d = filled();
  EXPECT_EQ(d->getShiftVectorAt(5), OdGeVector3d());
  d->setString(0, DescString(u"y", 0));  // kind 0: node 0 becomes none
  EXPECT_EQ(d->refLineNode(0), nullptr);
  EXPECT_EQ(d->refLineCount(), 0);
  d->removeString(0);
  EXPECT_EQ(d->length(), 1);
  EXPECT_EQ(d->lengthRefLineNode(), 1);
  EXPECT_EQ(d->getDescriptionMask(nullptr, 0), 4);
  OdString text;
  EXPECT_EQ(d->getDescString(text), 3);
}

TEST_F(Description, RefLinesAcrossNodes) {
  TestDescriptionPtr d = TestDescription::createObject();
  // No node yet: one is made; node 0 none with a second node: the line goes to node 1.
  EXPECT_TRUE(d->appendRefLine(lineTo(OdGePoint3d(1, 0, 0))));
  EXPECT_EQ(d->lengthRefLineNode(), 1);
  d->refLineNodes().setAt(0, nullptr, true);
  d->appendNode(new YlShRefLineNode());
  EXPECT_TRUE(d->appendRefLine(lineTo(OdGePoint3d(2, 0, 0))));
  EXPECT_EQ(d->refLineNode(1)->length(), 1);
  d->refLineNodes().setAt(0, new YlShRefLineNode(), true);
  d->appendRefLine(lineTo(OdGePoint3d(3, 0, 0)));
  d->appendRefLine(lineTo(OdGePoint3d(4, 0, 0)));
  d->appendNode(new YlShRefLineNode());
  d->appendRefLine(2, lineTo(OdGePoint3d(5, 0, 0)));
  // Node 0: (3), (4); node 1: (2); node 2: (5), beyond what removeLine counts.
  EXPECT_EQ(d->refLineCount(), 4);
  EXPECT_FALSE(d->removeLine(3));
  EXPECT_FALSE(d->removeLine(-1));
  EXPECT_TRUE(d->removeLine(2));  // the first line of node 1
  EXPECT_EQ(d->refLineNode(1)->length(), 0);
  EXPECT_TRUE(d->removeLine(1));
  EXPECT_TRUE(d->refLineAt(0, 0)->pointAt(0).isEqualTo(OdGePoint3d(3, 0, 0)));
  EXPECT_EQ(d->refLineCount(), 2);

  OdDbObjectId a = OdDbObjectId::kNull;
  EXPECT_FALSE(d->changeDescriptionObjectId(OdDbObjectId(reinterpret_cast<OdDbStub*>(8)), a));
  EXPECT_TRUE(d->changeDescriptionObjectId(a, OdDbObjectId(reinterpret_cast<OdDbStub*>(8))));
}

TEST_F(Description, StrictRoundTripThroughAMemoryFiler) {
  TestDescriptionPtr d = filled();
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setStrict(true);
  d->dwgOutFields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  TestDescriptionPtr back = TestDescription::createObject();
  ASSERT_EQ(back->dwgInFields(filer.get()), eOk);
  EXPECT_TRUE(filer->atEnd());
  expectSame(*d, *back);

  OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
  again->setStrict(true);
  back->dwgOutFields(again.get());
  EXPECT_EQ(again->data(), filer->data());
}

// A record written field by field: one string, the given level version and text direction, one
// attach segment (or the given count) and an empty reference-line block.
OdDbMemoryFilerPtr handRecord(const TestDescription& d, OdInt32 version, const OdGeVector3d& direction,
                              OdInt32 segments = 1) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  d.OdDbEntity::dwgOutFields(f.get());
  DescStringArray strings;
  strings.appendCopy(DescString(u"new", 1));
  strings.dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(version);
  f->wrHardPointerId(OdDbObjectId());
  f->wrHardPointerId(OdDbObjectId());
  f->wrPoint3d(OdGePoint3d(9, 9, 0));
  f->wrVector3d(OdGeVector3d::kXAxis);
  f->wrVector3d(direction);
  f->wrVector3d(OdGeVector3d(2, 0, 0));
  f->wrDouble(1.0);
  f->wrDouble(0.0);
  f->wrInt32(segments);
  f->wrPoint3d(OdGePoint3d(0, 0, 0));
  f->wrPoint3d(OdGePoint3d(1, 0, 0));
  f->wrBool(true);
  f->wrBool(false);
  YlShRefLineNodeArray().dwgOutFields(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  return f;
}

TEST_F(Description, RecordVersionsAndDamagedFields) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A newer level: the strings are read, then the object stays a proxy with the rest as it was.
  {
    TestDescriptionPtr d = filled();
    OdDbMemoryFilerPtr f = handRecord(*d, 5, OdGeVector3d::kYAxis);
    EXPECT_EQ(d->dwgInFields(f.get()), eMakeMeProxy);
    ASSERT_EQ(d->length(), 1);
    EXPECT_EQ(d->getTextSize(), OdGeVector3d::kXAxis);
    EXPECT_EQ(d->insertPoint(), OdGePoint3d(3, 4, 0));
  }
  // Versions 1 to 4 read the same fields; a direction that is not a number becomes the X axis.
  for (OdInt32 version : {1, 4}) {
    TestDescriptionPtr d = filled();
    OdDbMemoryFilerPtr f = handRecord(*d, version, OdGeVector3d(nan, 0, 0));
    ASSERT_EQ(d->dwgInFields(f.get()), eOk);
    EXPECT_TRUE(f->atEnd());
    EXPECT_EQ(d->textDirection(), OdGeVector3d::kXAxis);
    EXPECT_EQ(d->insertPoint(), OdGePoint3d(9, 9, 0));
    // The segment read replaces segment 0; segment 1 stays.
    ASSERT_EQ(d->attachSegmentCount(), 2);
    OdGePoint3d s, e;
    d->getAttachSegment(0, s, e);
    EXPECT_EQ(e, OdGePoint3d(1, 0, 0));
    EXPECT_EQ(d->lengthRefLineNode(), 0);
  }
  // A segment count below zero or beyond the data is refused and the level keeps its fields.
  for (OdInt32 count : {-1, 1000000}) {
    SCOPED_TRACE(count);
    TestDescriptionPtr d = filled();
    OdDbMemoryFilerPtr f = handRecord(*d, 4, OdGeVector3d::kYAxis, count);
    EXPECT_EQ(d->dwgInFields(f.get()), eInvalidInput);
    EXPECT_EQ(d->insertPoint(), OdGePoint3d(3, 4, 0));
    EXPECT_EQ(d->refLineCount(), 2);
  }
}

TEST_F(Description, StrictRoundTripThroughADrawing) {
  ScratchDrawing drawing;
  TestDescriptionPtr d = filled();
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(d.get());
  }
  const OdDbHandle handle = id.getHandle();
  d->downgradeOpen();
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_FALSE(back.isNull());
  OdDbObjectPtr object = back->getOdDbObjectId(handle).openObject(OdDb::kForRead);
  TestDescription* read = TestDescription::cast(object).get();
  ASSERT_NE(read, nullptr);
  expectSame(*d, *read);
}

TEST_F(Description, TransformTurnsTheTextAndMovesTheInsertion) {
  constexpr double kPi = 3.141592653589793;
  TestDescriptionPtr d = filled();
  d->setAngle(0.2);
  // Turned to 2.5 the text would read upside down: the rule turns it by a half turn.
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(2.3, OdGeVector3d::kZAxis);
  EXPECT_EQ(d->transformBy(turn), eOk);
  EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(d->textDirection(), OdGeVector3d::kZAxis), 2.5 + kPi, 1e-9);
  OdGePoint3d expected(3, 4, 0);
  expected.transformBy(turn);
  EXPECT_TRUE(d->insertPoint().isEqualTo(expected));
  // A direction turned onto the Z axis keeps the text angle.
  d->setAngle(0.0);
  const double before = d->getTextAngle();
  d->transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kYAxis));
  EXPECT_NEAR(d->getTextAngle(), before, 1e-9);
}

TEST_F(Description, AbstractBaseIsRegisteredWithoutConstructor) {
  OdRxClass* cls = YlShDescription::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), OdString(u"YlShDescription"));
  EXPECT_TRUE(TestDescription::desc()->isDerivedFrom(cls));
}

TEST_F(Description, SettingsInDrawingUnits) {
  TZDataIteming settings;
  settings.AttachLine = true;
  settings.AttachLinePerpToText = true;
  settings.AttachLineLength = 0.004;
  settings.TextAngle = 2.5;  // taken as it is: the turning rule is not applied here
  settings.WidthFactorDescItem = 0.7;
  settings.TextHeightDescItem = 0.003;
  settings.BoundMark = 2;
  settings.BoundMarkOnObject = 3;
  settings.BoundMarkFree = 4;
  settings.BoundMarkSize = 0.002;
  settings.BoundMarkAlongPos = true;
  settings.DistDescFromEdge = 0.001;
  settings.setTextStyleDescItem(u"NoSuchStyle");
  TestDescriptionPtr d = TestDescription::createObject();
  d->readSettings(settings);
  double factor = 1.0;
  RozmerTextuProNacteniAcad(&factor, nullptr);  // the same conversion, called in the base plug-in
  EXPECT_TRUE(d->attachLineExists());
  EXPECT_TRUE(d->attachLinePerpToText());
  EXPECT_NEAR(d->attachLen(), 0.004 * factor, 1e-12);
  EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(d->textDirection(), OdGeVector3d::kZAxis), 2.5, 1e-12);
  EXPECT_DOUBLE_EQ(d->widthFactor(), 0.7);
  EXPECT_NEAR(d->getTextSize().x, 0.003 * factor, 1e-12);
  EXPECT_EQ(d->refLineNodes().unitaryMark(), 2);
  EXPECT_EQ(d->refLineNodes().objectMark(), 3);
  EXPECT_EQ(d->refLineNodes().looseMark(), 4);
  EXPECT_NEAR(d->refLineNodes().markSize(), 0.002 * factor, 1e-12);
  EXPECT_TRUE(d->refLineNodes().diffTypes());
  EXPECT_NEAR(d->distFromEdge(), 0.001 * factor, 1e-12);
  // An unknown style name falls back to the drawing's current text style.
  EXPECT_EQ(d->textStyle(), hostDatabase()->getTEXTSTYLE());
}

TEST_F(Description, CopyMarksTheCloneAndLinesFollowTheCopiedObjects) {
  ScratchDrawing drawing;
  OdDbObjectId bar, other;
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    bar = space->appendOdDbEntity(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
    other = space->appendOdDbEntity(makeLine(OdGePoint3d(), OdGePoint3d(0, 1, 0)).get());
    TestDescriptionPtr d = filled();
    d->refLineAt(0, 0)->setObjectId(bar);
    d->refLineAt(0, 1)->setObjectId(other);
    id = space->appendOdDbEntity(d.get());
  }
  OdDbObjectIdArray ids;
  ids.append(id);
  OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcObjects);
  drawing.get()->deepCloneObjects(ids, drawing.get()->getModelSpaceId(), *map);
  OdDbIdPair pair(id);
  ASSERT_TRUE(map->compute(pair));
  TestDescriptionPtr copy = TestDescription::cast(pair.value().openObject(OdDb::kForWrite));
  ASSERT_FALSE(copy.isNull());
  EXPECT_TRUE(copy->isCloned());
  EXPECT_FALSE(TestDescription::cast(id.openObject(OdDb::kForRead))->isCloned());

  // Only a pair marked cloned moves a line onto the copy.
  const OdDbObjectId newBar = drawing.get()->getModelSpaceId();
  map->assign(OdDbIdPair(bar, newBar, true));
  map->assign(OdDbIdPair(other, newBar, false));
  copy->xlateCopyAll(*map);
  EXPECT_EQ(copy->refLineAt(0, 0)->objectId(), newBar);
  EXPECT_EQ(copy->refLineAt(0, 1)->objectId(), other);
}

// The host's MOVE, COPY and MIRROR on a description whose line leads to a cut lying in a cut view: the
// line moves with the description only when its cut moves too and the view does not; copies carry it.
TEST_F(Description, MoveCopyAndMirrorInTheHost) {
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  OdDbDatabase* db = hostDatabase();
  OdDbObjectId view, cut, desc;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    view = space->appendOdDbEntity(YlRcCutView::createObject().get());
    YlRcBarCutPtr c = YlRcBarCut::createObject();
    c->setCutViewId(view);
    cut = space->appendOdDbEntity(c.get());
    TestDescriptionPtr d = TestDescription::createObject();
    d->refLineNodes().appendNode(new YlShRefLineNode());
    YlShRefLine* line = lineTo(OdGePoint3d(10, 10, 0));
    line->setObjectId(cut);
    d->refLineNodes().appendRefLine(0, line);
    desc = space->appendOdDbEntity(d.get());
  }
  const auto pick = [](OdDbObjectId id) { return "#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()) + " "; };
  const auto run = [](const std::string& script) {
    ovhost::scriptClear();
    ovhost::scriptAppend(win::utf8ToUtf16(script));
    return ovhost::runCommands();
  };
  struct Case {
    std::string selection;
    OdGePoint3d insert, leader;
  };
  const Case cases[] = {
      {pick(desc), {5, 0, 0}, {10, 10, 0}},
      {pick(desc) + pick(cut), {10, 0, 0}, {15, 10, 0}},
      {pick(desc) + pick(cut) + pick(view), {15, 0, 0}, {15, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    ASSERT_EQ(run("MOVE\n" + c.selection + "\n\n0,0\n5,0\n"), 0) << win::utf16ToUtf8(ovhost::output());
    TestDescriptionPtr d = TestDescription::cast(desc.openObject());
    EXPECT_TRUE(d->insertPoint().isEqualTo(c.insert));
    EXPECT_TRUE(d->refLineAt(0, 0)->pointAt(0).isEqualTo(c.leader));
  }

  // A copy is marked cloned; its line, to a cut in a view, goes along with it.
  ASSERT_EQ(run("COPY\n" + pick(desc) + "\n\n0,0\n0,5\n"), 0) << win::utf16ToUtf8(ovhost::output());
  TestDescriptionPtr copy;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (it->objectId() != desc)
        if (TestDescriptionPtr found = TestDescription::cast(it->objectId().openObject())) copy = found;
  }
  ASSERT_FALSE(copy.isNull());
  EXPECT_TRUE(copy->isCloned());
  EXPECT_TRUE(copy->insertPoint().isEqualTo(OdGePoint3d(15, 5, 0)));
  EXPECT_TRUE(copy->refLineAt(0, 0)->pointAt(0).isEqualTo(OdGePoint3d(15, 15, 0)));
  EXPECT_TRUE(TestDescription::cast(desc.openObject())->refLineAt(0, 0)->pointAt(0).isEqualTo(OdGePoint3d(15, 10, 0)));
  const OdDbObjectId copyId = copy->objectId();
  copy.release();

  // Mirrored in the Y axis, the source kept: the mirror image carries its leader too.
  ASSERT_EQ(run("MIRROR\n" + pick(copyId) + "\n\n0,0\n0,1\nNo\n"), 0) << win::utf16ToUtf8(ovhost::output());
  OdDbObjectId mirrorId;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (!TestDescription::cast(it->objectId().openObject()).isNull()) mirrorId = it->objectId();
  }
  ASSERT_NE(mirrorId, copyId);
  TestDescriptionPtr image = TestDescription::cast(mirrorId.openObject());
  EXPECT_TRUE(image->insertPoint().isEqualTo(OdGePoint3d(-15, 5, 0)));
  EXPECT_TRUE(image->refLineAt(0, 0)->pointAt(0).isEqualTo(OdGePoint3d(-15, 15, 0)));
  image.release();
  // The cut classes stay registered: the host's drawing keeps these objects, erased.
  for (OdDbObjectId id : {mirrorId, copyId, desc, cut, view}) id.safeOpenObject(OdDb::kForWrite)->erase();
}

}  // namespace
