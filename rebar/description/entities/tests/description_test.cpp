// The description base through a concrete test subclass: its record (strict round trips through a
// memory filer and a drawing, a newer level kept as a proxy), the text-angle rule and the leader edits.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "Ge/GePlane.h"
#include "DbSymbolTable.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "TZDataIteming.h"
#include "PvReoBaseExports.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlShBarRowDimension.h"
#include "YlShDescription.h"
#include "description_module.h"
#include "test_description.h"
#include "sds.h"
#include "OvEd.h"
#include "OvHost.h"
#include "definition_env.h"
#include "HostScript.h"
#include "win/text.h"

namespace {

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
  char16_t* text = nullptr;
  EXPECT_EQ(d->getDescString(Mobrel::TextSymbol(), text), 3);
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
  // A newer level: the object stays a proxy with its fields, strings too, as they were.
  {
    TestDescriptionPtr d = filled();
    OdDbMemoryFilerPtr f = handRecord(*d, 5, OdGeVector3d::kYAxis);
    EXPECT_EQ(d->dwgInFields(f.get()), eMakeMeProxy);
    ASSERT_EQ(d->length(), 2);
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
    // The segment read is the only one: none the object had stays.
    ASSERT_EQ(d->attachSegmentCount(), 1);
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

// A record read replaces the level whole or not at all: one filed with fewer segments than the object
// holds files back byte for byte, and one torn anywhere after the entity's part leaves the object filing
// what it filed before.
TEST_F(Description, ARecordReplacesTheLevelWholeOrNotAtAll) {
  auto bytesOf = [](const TestDescription& d, OdDb::FilerType type) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setFilerType(type);
    d.dwgOutFields(f.get());
    return f->data();
  };
  auto reader = [](const std::vector<OdUInt8>& bytes, size_t length, OdDb::FilerType type) {
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setFilerType(type);
    f->setData(bytes.data(), length);
    return f;
  };
  for (const OdDb::FilerType type : {OdDb::kFileFiler, OdDb::kUndoFiler, OdDb::kCopyFiler}) {
    SCOPED_TRACE(static_cast<int>(type));
    TestDescriptionPtr few = TestDescription::createObject();
    few->appendString(DescString(u"y", 0));
    const std::vector<OdUInt8> record = bytesOf(*few, type);
    TestDescriptionPtr d = filled();
    ASSERT_EQ(d->dwgInFields(reader(record, record.size(), type).get()), eOk);
    EXPECT_EQ(d->attachSegmentCount(), 0);
    EXPECT_EQ(bytesOf(*d, type), record);

    const std::vector<OdUInt8> full = bytesOf(*filled(), type);
    OdDbMemoryFilerPtr entity = OdDbMemoryFiler::createObject();
    entity->setFilerType(type);
    few->OdDbEntity::dwgOutFields(entity.get());
    for (size_t cut = entity->data().size(); cut < full.size(); ++cut) {
      TestDescriptionPtr torn = TestDescription::createObject();
      torn->appendString(DescString(u"y", 0));
      const std::vector<OdUInt8> before = bytesOf(*torn, type);
      OdResult res = eOk;
      try {
        res = torn->dwgInFields(reader(full, cut, type).get());
      } catch (const OdError& e) {
        res = e.code();
      }
      EXPECT_NE(res, eOk) << cut;
      EXPECT_EQ(bytesOf(*torn, type), before) << "torn at " << cut << " of " << full.size();
    }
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

TEST_F(Description, EndSnapsAtTheTextsOfTheLayout) {
  TestDescriptionPtr d = filled();
  d->attachLines().addText(nullptr, OdGePoint3d(1, 0, 0));
  d->attachLines().addText(nullptr, OdGePoint3d(2, 0, 0));
  OdGePoint3dArray points;
  OdIntArray geomIds;
  const OdGePoint3d pick;
  EXPECT_EQ(d->getOsnapPoints(OdDb::kOsModeMid, 0, pick, pick, OdGeMatrix3d::kIdentity, points, geomIds), eOk);
  EXPECT_TRUE(points.isEmpty());
  EXPECT_EQ(d->getOsnapPoints(OdDb::kOsModeEnd, 0, pick, pick, OdGeMatrix3d::kIdentity, points, geomIds), eOk);
  // Each where the subclass places its text.
  EXPECT_EQ(points, OdGePoint3dArray({OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0)}));
}

TEST_F(Description, OuterTextStyleAndHeightsKeptWhileARowDimensionRenews) {
  ScratchDrawing drawing;
  OdDbObjectId narrow;
  {
    OdDbTextStyleTablePtr styles = drawing.get()->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr r = OdDbTextStyleTableRecord::createObject();
    r->setName(u"Narrow");
    narrow = styles->add(r.get());
  }
  TZDataIteming settings;
  settings.WidthFactorDescItem = 0.8;
  settings.TextHeightDescItem = 0.003;
  settings.setTextStyleDescItem(u"Narrow");
  TestDescriptionPtr d = TestDescription::createObject();
  d->readSettings(settings);
  EXPECT_EQ(d->textStyle(), narrow);
  d->makeTextStyle();
  EXPECT_EQ(d->outerTextStyle().styleName(), OdString(u"Narrow"));
  EXPECT_DOUBLE_EQ(d->outerTextStyle().xScale(), 0.8);
  EXPECT_DOUBLE_EQ(d->outerTextStyle().textSize(), d->getTextSize().length());
  // Without a style record the drawing's current style is drawn, and none is kept.
  d->setTextStyle(OdDbObjectId());
  d->makeTextStyle();
  EXPECT_EQ(d->outerTextStyle().styleName(), OdString(u"Standard"));
  EXPECT_TRUE(d->textStyle().isNull());

  // A dimension renewing its descriptions: the size keeps its direction and takes the remembered outer
  // height; afterwards the settings' height again.
  const OdGeVector3d fromSettings = d->getTextSize();
  YlShBarRowDimension::setRescaling(true, 1.0, 5.0);
  d->readSettings(settings);
  YlShBarRowDimension::setRescaling(false);
  EXPECT_TRUE(d->getTextSize().isEqualTo(OdGeVector3d(5, 0, 0)));
  d->readSettings(settings);
  EXPECT_TRUE(d->getTextSize().isEqualTo(fromSettings));
}

// A bar cut with a row dimension hung at it, the dimension owning a description whose leader goes to
// the cut; a second description leads to the same cut but is not the dimension's.
class DescribedRow : public Description {
protected:
  static void SetUpTestSuite() {
    Description::SetUpTestSuite();
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
    cutsLoadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoCutView.orx")).isNull();
    if (cutsLoadedHere) {
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
    }
  }
  static void TearDownTestSuite() {
    if (cutsLoadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoCutView.orx"));
    Description::TearDownTestSuite();
  }

  void SetUp() override {
    YlRcBarCutPtr c = YlRcBarCut::createObject();
    cut = append(c.get());
    YlShBarRowDimensionPtr d = YlShBarRowDimension::createObject();
    scheme = append(makeLine(OdGePoint3d(), OdGePoint3d(0, 5, 0)).get());
    d->setSchemeIds(OdDbObjectIdArray({scheme}));
    dimension = append(d.get());
    own = describe();
    other = describe();
    d->appendDescId(own, 0);
    // A dimension list may hold what is no dimension: it is passed over.
    c->setDimIdArray(OdArray<OdDbObjectId>({scheme, dimension}));
  }
  void TearDown() override { sds_sssetfirst(nullptr, nullptr); }

  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId describe() {
    TestDescriptionPtr d = TestDescription::createObject();
    d->appendRefLine(lineTo(OdGePoint3d(7, 7, 0)));
    d->refLineAt(0, 0)->setObjectId(cut);
    return append(d.get());
  }
  static TestDescriptionPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return TestDescription::cast(id.openObject(mode));
  }
  static void select(std::initializer_list<OdDbObjectId> ids) { selectAsPickfirst(ids); }
  // Descriptions in model space after a copy of `id` with the given selection.
  int copiesAfterCopying(const OdDbObjectId& id) {
    OdDbIdMappingPtr map = OdDbIdMapping::createObject(OdDb::kDcObjects);
    drawing.get()->deepCloneObjects(OdDbObjectIdArray({id}), drawing.get()->getModelSpaceId(), *map);
    OdDbIdPair pair(id);
    if (!map->compute(pair) || pair.value().isNull()) return 0;
    EXPECT_TRUE(open(pair.value())->isCloned());
    return 1;
  }
  // Runs `transform` on the description inside a command of that name.
  static void runAs(const char16_t* command, const OdDbObjectId& id, const OdGeMatrix3d& xform) {
    static OdDbObjectId target;
    static OdGeMatrix3d matrix;
    target = id;
    matrix = xform;
    odedRegCmds()->addCommand(u"DESCRIPTION_TEST", command, command, 0, [](OdEdCommandContext*) {
      open(target, OdDb::kForWrite)->transformBy(matrix);
    });
    EXPECT_TRUE(ovhost::runCommand(command));
    odedRegCmds()->removeGroup(u"DESCRIPTION_TEST");
  }

  ScratchDrawing drawing;
  OdDbObjectId cut, dimension, scheme, own, other;
  static bool cutsLoadedHere;
};
bool DescribedRow::cutsLoadedHere = false;

TEST_F(DescribedRow, OnlyTheDimensionsOwnDescriptionBelongsToIt) {
  EXPECT_TRUE(open(own)->isThisDescForDim());
  EXPECT_FALSE(open(other)->isThisDescForDim());
  EXPECT_FALSE(TestDescription::createObject()->isThisDescForDim());
}

TEST_F(DescribedRow, ADimensionsDescriptionIsCopiedOnlyWithItsCutOrSchemes) {
  select({own});
  EXPECT_EQ(copiesAfterCopying(own), 0);
  select({own, cut});
  EXPECT_EQ(copiesAfterCopying(own), 1);
  // With a second leader to the dimension, the dimension's scheme stands for it.
  open(own, OdDb::kForWrite)->appendRefLine(0, lineTo(OdGePoint3d(8, 8, 0)));
  open(own, OdDb::kForWrite)->refLineAt(0, 1)->setObjectId(dimension);
  select({own, scheme});
  EXPECT_EQ(copiesAfterCopying(own), 1);
  // Any other description is copied alone.
  select({other});
  EXPECT_EQ(copiesAfterCopying(other), 1);
}

TEST_F(DescribedRow, LeadersFollowTheCommandThatMovesTheDescription) {
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0));
  const OdGePoint3d start(7, 7, 0), moved(17, 7, 0);
  struct Row {
    const char16_t* command;
    bool ofDimension;
    OdGePoint3d leader;
  };
  // With the cut selected too (a leader moves only when its object does): MOVE takes the leaders, COPY
  // and a grip stretch only those of a dimension's own description, any other command none.
  const Row rows[] = {
      {u"MOVE", false, moved},
      {u"MOVE", true, moved},
      {u"COPY", false, start},
      {u"COPY", true, moved},
      {u"GRIP_STRETCH", true, moved},
      {u"ROTATE", true, start},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(win::utf16ToUtf8(row.command));
    const OdDbObjectId id = row.ofDimension ? own : other;
    open(id, OdDb::kForWrite)->refLineAt(0, 0)->setPoint(0, start);
    select({id, cut});
    runAs(row.command, id, shift);
    EXPECT_TRUE(open(id)->refLineAt(0, 0)->pointAt(0).isEqualTo(row.leader));
  }
}

TEST_F(DescribedRow, MirrorTurnsTheLeadersOffsetFromTheBar) {
  const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis));
  OdGeVector3d offset;
  {
    TestDescriptionPtr d = open(other, OdDb::kForWrite);
    d->refLineAt(0, 0)->updateObjectVector();
    ASSERT_TRUE(d->refLineAt(0, 0)->objectVectorValid());
    offset = d->refLineAt(0, 0)->objectVector();
  }
  ASSERT_FALSE(offset.isZeroLength());
  runAs(u"ROTATE", other, mirror);  // any other command leaves it
  EXPECT_TRUE(open(other)->refLineAt(0, 0)->objectVector().isEqualTo(offset));
  runAs(u"MIRROR", other, mirror);
  EXPECT_TRUE(open(other)->refLineAt(0, 0)->objectVector().isEqualTo(OdGeVector3d(-offset.x, offset.y, offset.z)));
}

// The filed stream of an object, ids as handles, to compare across drawings.
std::vector<OdUInt8> recordOf(OdDbDatabase* db, OdDbHandle handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
  if (object.isNull()) return {};
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(f.get());
  return f->data();
}

// Read strictly; the only warnings allowed are those of objects kept as proxies, as many as given.
OdDbDatabasePtr loadStrictly(const std::vector<OdUInt8>& bytes, size_t proxyWarnings) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbLoadDrawing(bytes.data(), bytes.size(), strict);
  EXPECT_EQ(warnings.size(), proxyWarnings);
  for (const OdString& w : warnings)
    EXPECT_NE(win::utf16ToUtf8(w.c_str()).find("prox"), std::string::npos) << win::utf16ToUtf8(w.c_str());
  return db;
}

TEST_F(Description, ProxiesSaveBackUnchangedAndTheDxfPassesAnAudit) {
  std::vector<OdUInt8> saved;
  OdDbHandle current, newer;
  {
    ScratchDrawing drawing;
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    current = space->appendOdDbEntity(filled().get()).getHandle();
    TestDescriptionPtr n = filled();
    n->newerLevel = 5;
    newer = space->appendOdDbEntity(n.get()).getHandle();
    space.release();
    saved = odDbSaveDrawing(drawing.get());

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orva-description-" + std::to_string(::getpid()) + ".dxf");
    std::ofstream(file) << odDbSaveDxf(drawing.get());
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
      const std::string report = file.string() + ".txt";
      const int rc = std::system(("/usr/bin/python3 -m ezdxf audit '" + file.string() + "' > '" + report + "' 2>&1").c_str());
      std::ifstream in(report);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(rc, 0) << text;
      EXPECT_NE(text.find("No errors found"), std::string::npos) << text;
      std::filesystem::remove(report);
    }
    std::filesystem::remove(file);
  }
  // With the plug-in: the newer level stays a proxy and saves back as it came.
  OdDbDatabasePtr reference = loadStrictly(saved, 1);
  ASSERT_FALSE(reference.isNull());
  EXPECT_NE(TestDescription::cast(reference->getOdDbObjectId(current).openObject()).get(), nullptr);
  EXPECT_NE(OdDbProxyEntity::cast(reference->getOdDbObjectId(newer).openObject()).get(), nullptr);
  OdDbDatabasePtr again = loadStrictly(odDbSaveDrawing(reference.get()), 1);
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(recordOf(again.get(), newer), recordOf(reference.get(), newer));

  // Without the plug-in both are proxies; saved so and read with the plug-in, the description is whole.
  TestDescription::rxUninit();
  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx")));
  std::vector<OdUInt8> resaved;
  {
    OdDbDatabasePtr plain = loadStrictly(saved, 1);
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(OdDbProxyEntity::cast(plain->getOdDbObjectId(current).openObject()).get(), nullptr);
    resaved = odDbSaveDrawing(plain.get());
  }
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  TestDescription::rxInit();
  OdDbDatabasePtr back = loadStrictly(resaved, 1);
  ASSERT_FALSE(back.isNull());
  EXPECT_NE(TestDescription::cast(back->getOdDbObjectId(current).openObject()).get(), nullptr);
  EXPECT_EQ(recordOf(back.get(), current), recordOf(reference.get(), current));
  EXPECT_EQ(recordOf(back.get(), newer), recordOf(reference.get(), newer));
}

}  // namespace
