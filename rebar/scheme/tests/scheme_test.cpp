// The bar scheme's record and what it does when a row of its mark is exploded; replacing every placed bar of
// a mark by another through the replace-all dialog.
#include <unistd.h>

#include <cmath>

#include <filesystem>
#include <string>

#include "DbBlockTableRecord.h"
#include "CallFunctions.h"
#include "DbLine.h"
#include "TZDataConcrete.h"
#include "DbMemoryFiler.h"
#include "DbTextStyleTableRecord.h"
#include "DroopScheme2Cut.h"
#include "YlRcBarCut.h"
#include "ProcAddress.h"
#include "ReplaceAllItems.h"
#include "SchemeCutParam.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "YlRcBarReference.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "dialog_user.h"
#include "scheme_probe.h"
#include "scheme_record.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

class Scheme : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  }

  // A definition under the mark, in the working drawing's bar dictionary.
  OdDbObjectId addDefinition(const char16_t* mark, double length) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {length, 0, 0}});
    bar->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(hostDatabase()).mergeDef(bar.get(), id), 0);
    return id;
  }
  // A single bar of the definition placed in model space at x.
  OdDbObjectId place(const OdDbObjectId& definition, double x) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(x, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(OdDbEntity::cast(r).get());
  }
  static OdDbObjectId definitionOf(const OdDbObjectId& bar) {
    return YlRcBarReference::cast(bar.openObject())->getBarDefinitionId();
  }
  static OdGeMatrix3d placement(const OdDbObjectId& bar) {
    OdGeMatrix3d m;
    YlRcBarReference::cast(bar.openObject())->getMatrix(0, m);
    return m;
  }

  ScratchDrawing m_drawing;
};

void ignoredAppName(const OdRxClass*, OdString&, int) {}

// The class as the drawing names it; registering it twice and removing it twice fail with the kit's errors,
// and the callback form registers it alike.
TEST_F(Scheme, Registration) {
  OdRxClass* cls = YlRcBarSummary::desc();
  ASSERT_NE(cls, nullptr);
  int maintenance = -1;
  EXPECT_EQ(cls->getClassVersion(&maintenance), 31);
  EXPECT_EQ(maintenance, 0);
  EXPECT_EQ(cls->appName(), OdString(u"YlRcBarSummary | Description: MOBREL+ RC"));
  EXPECT_EQ(cls->myParent(), YlRcEntity::desc());
  EXPECT_EQ(YlRcBarSummaryCut::desc()->myParent(), cls);
  EXPECT_FALSE(YlRcBarSummary::cast(cls->create()).isNull());
  auto code = [](void (*call)()) {
    try {
      call();
    } catch (const OdError& e) {
      return static_cast<int>(e.code());
    }
    return 0;
  };
  EXPECT_EQ(code([] { YlRcBarSummary::rxInit(); }), 313);
  // The whole tree goes and comes back, the children after their parents: a child kept would still name
  // its parent's old class (the tests' own probe class too, once another test registered it).
  const bool probe = SchemeProbe::desc() != nullptr;
  if (probe) SchemeProbe::rxUninit();
  YlRcBarSummarySpring::rxUninit();
  YlRcBarSummaryRing::rxUninit();
  YlRcBarSummarySpatial::rxUninit();
  YlRcBarSummaryCut::rxUninit();
  YlRcBarSummary::rxUninit();
  EXPECT_EQ(code([] { YlRcBarSummary::rxUninit(); }), 255);
  YlRcBarSummary::rxInit(&ignoredAppName);
  YlRcBarSummaryCut::rxInit();
  YlRcBarSummarySpatial::rxInit();
  YlRcBarSummaryRing::rxInit();
  YlRcBarSummarySpring::rxInit();
  if (probe) SchemeProbe::rxInit();
  ASSERT_NE(YlRcBarSummary::desc(), nullptr);
  EXPECT_EQ(YlRcBarSummary::desc()->appNameCallbackPtr(), nullptr);
  EXPECT_EQ(YlRcBarSummary::desc()->proxyFlags(), 125);
  EXPECT_EQ(YlRcBarSummaryCut::desc()->myParent(), YlRcBarSummary::desc());
  EXPECT_EQ(YlRcBarSummarySpring::desc()->myParent(), YlRcBarSummaryRing::desc());
}

// A description erased or brought back leaves the scheme as it was.
TEST_F(Scheme, ErasedDescriptionLeavesTheSchemeAlone) {
  const OdDbObjectId def = addDefinition(u"4", 1.0);
  const OdDbObjectId a = place(def, 0);
  const OdDbObjectId id = addScheme(m_drawing.get(), def, {a});
  ASSERT_FALSE(id.isNull());
  for (bool erasing : {true, false}) {
    YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
    scheme->notifyErase(scheme.get(), erasing);
    EXPECT_FALSE(scheme->isErased());
  }
  EXPECT_EQ(schemeReferences(id), OdArray<OdDbObjectId>({a}));
  EXPECT_EQ(YlRcBarSummary::cast(id.openObject())->getBarDefId(), def);
}

// The scheme of a bar cut keeps its definition, its cut and its placing through the record (any object
// stands for the cut here).
TEST_F(Scheme, SchemeOfACutKeepsItsDefinitionCutAndPlacing) {
  const OdDbObjectId def = addDefinition(u"2", 1.0);
  const OdDbObjectId bar = place(def, 0), cut = place(def, 1);
  const OdGeMatrix3d placing = OdGeMatrix3d::translation(OdGeVector3d(5, 7, 0)) *
                               OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.0);
  const OdDbObjectId id = addScheme(m_drawing.get(), def, {bar}, cut, placing, YlRcBarSummaryCut::desc());
  ASSERT_FALSE(id.isNull());
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(m_drawing.get());
  YlRcBarSummary::cast(id.openObject())->dwgOutFields(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  YlRcBarSummaryCutPtr read = YlRcBarSummaryCut::createObject();
  ASSERT_EQ(read->dwgInFields(f.get()), eOk);
  EXPECT_TRUE(read->isKindOf(YlRcBarSummary::desc()));
  EXPECT_EQ(read->getBarDefId(), def);
  EXPECT_EQ(read->getBarCutId(), cut);
  OdGeMatrix3d back;
  read->getDef2Scheme(back);
  EXPECT_TRUE(back.isEqualTo(placing, OdGeTol(1e-12)));
}

// A single cut of the bar, drawn by the matrix, in model space.
OdDbObjectId addCut(const OdDbObjectId& bar, const OdGeMatrix3d& cutMatrix) {
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setRefId(bar);
  cut->setCutMatrix(cutMatrix);
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(cut.get());
}

OdDbObjectId droop(const OdDbObjectId& cut, const char16_t* style = u"STANDARD", OdInt32 bar = 2) {
  SchemeCutParam params(true);
  lstrcpynW(params.segmentTextStyle, style, 256);
  const OdGePoint3d first(0, 0, 5), second(1, 0, 5);
  const OdDbObjectId owner;
  OdDbObjectId scheme;
  droopScheme2Cut(&cut, &first, &second, bar, &params, &owner, &scheme);
  return scheme;
}

// The placing of the scheme: a cut lying in the drawing plane keeps its matrix, made flat; an upright one
// (axes s, Z, s x Z) is turned into plan about its horizontal direction s through its origin: by +90 degrees
// for s between 95 and 275 degrees, which brings its Y (the drawing's Z) onto s x Z and leaves the placing
// mirrored, else by -90 onto Z x s. Flat, the placing's Z is the drawing's.
TEST_F(Scheme, DroopedSchemeLaysAnUprightCutDown) {
  const OdDbObjectId def = addDefinition(u"6", 1.0);
  const OdDbObjectId bar = place(def, 0);
  const OdGeVector3d Z = OdGeVector3d::kZAxis;
  struct Case {
    double degrees;  // the direction s of an upright cut; < 0 a cut in the drawing plane
    double yAfter;   // the placing's Y after, along Z x s
  } cases[] = {{-1, 1}, {120, -1}, {60, 1}, {94, 1}, {96, -1}, {274, -1}, {276, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    OdGeMatrix3d m;
    OdGeVector3d s;
    if (c.degrees < 0) {
      m = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)) * OdGeMatrix3d::rotation(0.5, Z);
      s = OdGeVector3d(std::cos(0.5), std::sin(0.5), 0);
    } else {
      const double a = c.degrees * 3.141592653589793 / 180.0;
      s = OdGeVector3d(std::cos(a), std::sin(a), 0);
      m.setCoordSystem(OdGePoint3d(1, 2, 0), s, Z, s.crossProduct(Z));
    }
    const OdDbObjectId scheme = droop(addCut(bar, m));
    ASSERT_TRUE(scheme.isValid());
    OdGeMatrix3d placed;
    YlRcBarSummaryCut::cast(scheme.openObject())->getDef2Scheme(placed);
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    placed.getCoordSystem(o, x, y, z);
    EXPECT_TRUE(o.isEqualTo(OdGePoint3d(1, 2, 0), OdGeTol(1e-9)));
    EXPECT_TRUE(x.isEqualTo(s, OdGeTol(1e-9)));
    EXPECT_TRUE(y.isEqualTo(Z.crossProduct(s) * c.yAfter, OdGeTol(1e-9))) << y.x << " " << y.y << " " << y.z;
    EXPECT_EQ(z, Z);
    EXPECT_EQ(placed(2, 3), 0.0);
  }
}

// At a row cut the scheme takes the placement of its bar, or the first one the cut has when the bar is
// outside the row or not in the cut, after the cut's matrix.
TEST_F(Scheme, DroopedSchemeAtARowCutTakesItsBarOrTheFirstPlacedOne) {
  const OdDbObjectId def = addDefinition(u"9", 1.0);
  YlRcBarRowCutPtr row = YlRcBarRowCut::createObject();
  row->setRefId(place(def, 0));
  const OdGeMatrix3d view = OdGeMatrix3d::translation(OdGeVector3d(0, 10, 0));
  row->setCutMatrix(view);
  auto at = [](double x) { return OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)); };
  row->setTransMatrixArray({at(0), at(100), at(200)}, {false, true, true});
  OdDbObjectId cut;
  {
    OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    cut = space->appendOdDbEntity(row.get());
  }
  row.release();
  struct Case {
    OdInt32 bar;
    double x;
  } cases[] = {{2, 200}, {1, 100}, {0, 100}, {3, 100}, {-1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    const OdDbObjectId scheme = droop(cut, u"STANDARD", c.bar);
    ASSERT_TRUE(scheme.isValid());
    OdGeMatrix3d placed;
    YlRcBarSummaryCut::cast(scheme.openObject())->getDef2Scheme(placed);
    EXPECT_EQ(placed * OdGePoint3d::kOrigin, OdGePoint3d(c.x, 10, 0));
  }
}

// The scheme takes the named text style, STANDARD for a name the drawing lacks, and is registered with its
// definition; a valid scheme id on entry makes nothing.
TEST_F(Scheme, DroopedSchemeTakesItsStyleAndJoinsItsDefinition) {
  const OdDbObjectId def = addDefinition(u"7", 1.0);
  const OdDbObjectId cut = addCut(place(def, 0), OdGeMatrix3d::kIdentity);
  OdDbObjectId narrow;
  {
    OdDbTextStyleTablePtr styles = hostDatabase()->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
    record->setName(u"Narrow");
    narrow = styles->add(record.get());
  }
  struct Case {
    const char16_t* asked;
    const char16_t* got;
  } cases[] = {{u"Narrow", u"Narrow"}, {u"Missing", u"Standard"}};
  OdArray<OdDbObjectId> made;
  for (const Case& c : cases) {
    const OdDbObjectId scheme = droop(cut, c.asked);
    ASSERT_TRUE(scheme.isValid());
    made.append(scheme);
    SchemeCutParam back(true);
    YlRcBarSummaryCutPtr open = YlRcBarSummaryCut::cast(scheme.openObject());
    open->getCutParam(&back);
    EXPECT_EQ(std::u16string(back.segmentTextStyle), std::u16string(c.got));
    EXPECT_EQ(open->getTStyle() == narrow, c.got == std::u16string(u"Narrow"));
    EXPECT_EQ(open->getRowCt(), 2);
    OdGePoint3d a, b;
    open->getDimPoints(a, b);
    EXPECT_EQ(b, OdGePoint3d(1, 0, 0));
  }
  const OdArray<OdDbObjectId>* listed = YlRcBarDefinition::cast(def.openObject())->getBarSummary();
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(*listed, made);

  OdDbObjectId scheme = made[0];
  droopScheme2Cut(&cut, nullptr, nullptr, 0, nullptr, nullptr, &scheme);
  EXPECT_EQ(scheme, made[0]);
  EXPECT_EQ(YlRcBarDefinition::cast(def.openObject())->getBarSummary()->length(), 2u);
}

// Erased by the user the scheme takes its cut along; erased as told not to (its description going) or
// while undoing, it goes alone.
TEST_F(Scheme, ErasedSchemeTakesItsCutAlong) {
  const OdDbObjectId def = addDefinition(u"8", 1.0);
  const OdDbObjectId bar = place(def, 0);
  for (bool alone : {false, true}) {
    SCOPED_TRACE(alone);
    const OdDbObjectId cut = addCut(bar, OdGeMatrix3d::kIdentity);
    const OdDbObjectId scheme = droop(cut);
    ASSERT_TRUE(scheme.isValid());
    {
      YlRcBarSummaryCutPtr open = YlRcBarSummaryCut::cast(scheme.openObject(OdDb::kForWrite));
      open->setDontEraseOther(alone);
      EXPECT_EQ(open->erase(true), eOk);
    }
    EXPECT_TRUE(scheme.isErased());
    EXPECT_EQ(cut.isErased(), !alone);
  }
}

TEST_F(Scheme, ExplodedRowIsReplacedByThePiecesOfItsMark) {
  const OdDbObjectId def = addDefinition(u"1", 1.0), other = addDefinition(u"2", 2.0);
  const OdDbObjectId row = place(def, 0), kept = place(def, 1);
  const OdDbObjectId piece1 = place(def, 2), foreign = place(other, 3), piece2 = place(def, 4);
  const OdDbObjectId scheme = addScheme(m_drawing.get(), def, {row, kept});
  {
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(scheme.openObject(OdDb::kForWrite));
    EXPECT_TRUE(s->rowExploded(row, {piece1, foreign, OdDbObjectId(), piece2}));
    // A row the scheme does not stand for changes nothing.
    EXPECT_FALSE(s->rowExploded(row, {foreign}));
  }
  EXPECT_EQ(schemeReferences(scheme), OdArray<OdDbObjectId>({kept, piece1, piece2}));
}

class ReplaceAll : public Scheme {
protected:
  void SetUp() override { win::msgBoxClear(); }
  // The user of the replace-all dialog (template 130) of the scheme dialog library: each showing takes the
  // actions; how often it was shown.
  void answer(const std::u16string& actions) { m_user.answer({actions}); }
  int32_t asked() const { return m_user.shown(); }
  // A point of the changed bar picked in the preview (a grid of clicks over it), the new bar turned by
  // 90 degrees on the second tab, OK.
  static std::u16string pickedAndTurned() {
    std::u16string clicks;
    for (int x = 2; x < 400; x += 10)
      for (int y = 2; y < 300; y += 10) clicks += u"click 1161 " + win::intToText(x) + u" " + win::intToText(y) + u"; ";
    return clicks + u"tab 1; select 1157 1; ok";
  }

  DialogUser m_user{130};
};

TEST_F(ReplaceAll, DefinitionsWithoutMarksAreNotAsked) {
  const OdDbObjectId def = addDefinition(u"3", 1.0);
  OdDbObjectId unmarked;
  {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
    bar->setNrItemSimple(u"");
    unmarked = m_drawing.get()->addOdDbObject(bar.get());
  }
  answer(u"ok");
  EXPECT_EQ(replaceAllItems(nullptr, &def), -1);
  EXPECT_EQ(replaceAllItems(&def, &unmarked), -1);
  EXPECT_EQ(replaceAllItems(&unmarked, &def), -1);
  const OdDbObjectId none;
  EXPECT_EQ(replaceAllItems(&none, &def), -1);
  EXPECT_EQ(asked(), 0);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// OK re-points every placed bar of the old mark, moved by the dialog's matrix (here a turn by 90 degrees
// about Z with the picked point); Cancel changes nothing.
TEST_F(ReplaceAll, OkRelaysEveryPlacedBarOfTheOldMark) {
  for (int32_t code : {1, 2}) {
    ScratchDrawing drawing;
    const OdDbObjectId oldDef = addDefinition(u"4", 1.0), newDef = addDefinition(u"5", 1.5);
    const OdDbObjectId a = place(oldDef, 0), b = place(oldDef, 2), c = place(newDef, 4);
    const OdGeMatrix3d before = placement(b);
    answer(code == 1 ? pickedAndTurned() : u"cancel");
    EXPECT_EQ(replaceAllItems(&newDef, &oldDef), code);
    EXPECT_EQ(asked(), 1);
    const OdDbObjectId want = code == 1 ? newDef : oldDef;
    EXPECT_EQ(definitionOf(a), want) << code;
    EXPECT_EQ(definitionOf(b), want) << code;
    EXPECT_EQ(definitionOf(c), newDef);
    const OdGeMatrix3d relay = before.inverse() * placement(b);
    if (code == 1) {
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      relay.getCoordSystem(origin, x, y, z);
      EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kYAxis, OdGeTol(1e-9))) << x.x << " " << x.y << " " << x.z;
      EXPECT_TRUE(y.isEqualTo(-OdGeVector3d::kXAxis, OdGeTol(1e-9)));
    } else {
      EXPECT_TRUE(relay.isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-9)));
    }
  }
}

// The old mark's bars are those of its own drawing: with another drawing working that holds bars of the
// same marks, OK relays the first drawing's bars (far from the origin, turned) and leaves the working one's
// alone; undoing in the first drawing puts its bars back.
TEST_F(ReplaceAll, OkRelaysTheBarsOfTheOldMarksOwnDrawing) {
  OdDbDatabase* first = m_drawing.get();
  const OdDbObjectId oldDef = addDefinition(u"4", 1.0), newDef = addDefinition(u"5", 1.5);
  const OdDbObjectId a = place(oldDef, 2500), b = place(oldDef, 4200);
  const OdGeMatrix3d before[] = {placement(a), placement(b)};
  ScratchDrawing other;
  const OdDbObjectId otherOld = addDefinition(u"4", 1.0);
  addDefinition(u"5", 1.5);
  const OdDbObjectId kept = place(otherOld, 2500);
  const OdGeMatrix3d keptAt = placement(kept);
  first->startUndoRecord();
  answer(pickedAndTurned());
  EXPECT_EQ(replaceAllItems(&newDef, &oldDef), 1);
  const OdDbObjectId relayed[] = {a, b};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(definitionOf(relayed[i]), newDef);
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    (before[i].inverse() * placement(relayed[i])).getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(x.isEqualTo(OdGeVector3d::kYAxis, OdGeTol(1e-9))) << x.x << " " << x.y << " " << x.z;
  }
  EXPECT_EQ(definitionOf(kept), otherOld);
  EXPECT_TRUE(placement(kept).isEqualTo(keptAt, OdGeTol(1e-9)));
  first->undo();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(definitionOf(relayed[i]), oldDef);
    EXPECT_TRUE(placement(relayed[i]).isEqualTo(before[i], OdGeTol(1e-9)));
  }
}

// A singular base matrix of the old mark (a broken drawing) is inverted with a tolerance: the export relays
// and throws nothing across its callers. With equal base matrices and D the identity a bar keeps its place.
TEST_F(ReplaceAll, SingularOrEqualBaseMatricesRelayWithoutThrowing) {
  for (bool singular : {false, true}) {
    ScratchDrawing drawing;
    const OdDbObjectId oldDef = addDefinition(u"6", 1.0), newDef = addDefinition(u"7", 1.0);
    if (singular) {
      YlRcBarDefinitionPtr def = oldDef.safeOpenObject(OdDb::kForWrite);
      def->setBaseMatrix(OdGeMatrix3d::scaling(0.0));
    }
    const OdDbObjectId bar = place(oldDef, 3);
    const OdGeMatrix3d before = placement(bar);
    answer(u"ok");
    int32_t result = 0;
    EXPECT_NO_THROW(result = replaceAllItems(&newDef, &oldDef)) << singular;
    EXPECT_EQ(result, 1) << singular;
    EXPECT_EQ(definitionOf(bar), newDef) << singular;
    if (!singular) {
      EXPECT_TRUE(placement(bar).isEqualTo(before, OdGeTol(1e-9)));
    }
    EXPECT_TRUE(win::msgBoxLog().empty());
  }
}

// A relayed bar meets the formwork with the new mark's shape: its covers are measured again, within the
// binding distance of the drawing's settings (here 110 drawing units).
TEST_F(ReplaceAll, RelayedBarsBindTheirCoversAnew) {
  TZDataConcrete saved;
  CallGetConcreteSettings(saved);
  TZDataConcrete settings;
  settings.copyFrom(saved);
  settings.Standard = TZDataConcrete::kCSN;
  settings.dataBar.CoverLenMinCSN = 0.1;
  settings.dataBar.RoundingLineSeg = 0.01;
  CallSetConcreteSettings(settings);

  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId oldDef = addDefinition(u"8", 2.0);
  OdDbObjectId newDef;
  {
    YlRcBarVertexArray a;
    a.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(0, -1, 0), 0.05, false));
    a.append(new YlRcBarVertex(OdGePoint3d(2, 0, 0), OdGeVector3d(), 0.0, false));
    YlRcBarDefinitionPtr bar(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0),
                                                   OdGeVector3d(-1, 0, 0), OdGeVector3d(1, 0, 0), nullptr, nullptr,
                                                   0.0, 0.0, 0.01, u"B500B", 0.01, 0.01, 0.01, u"9", 0, -2, true, -1,
                                                   0, u"21;x", -1.0, -1.0),
                             kOdRxObjAttach);
    bar->setNrItemSimple(u"9");
    ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), newDef), 0);
  }
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(u"B-B");
  const OdGePoint3d edges[][2] = {{{-30, -500, 0}, {-30, 500, 0}},     // the start
                                  {{-500, -50, 0}, {3000, -50, 0}},    // the segment
                                  {{2040, -500, 0}, {2040, 500, 0}}};  // the end
  for (const auto& e : edges) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(e[0]);
    line->setEndPoint(e[1]);
    cut->appendEntity(line.get());
  }
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, cutId, oldDef, YlRcCoverArray({7.0, 8.0, 9.0}),
                                             1.0),
                        kOdRxObjAttach);
  const OdDbObjectId bar = space->appendOdDbEntity(r.get());
  ASSERT_EQ(cut->appendBarReference(bar), 0);
  r.release();
  cut.release();
  space.release();

  answer(u"ok");
  EXPECT_EQ(replaceAllItems(&newDef, &oldDef), 1);
  CallSetConcreteSettings(saved);
  YlRcBarReferencePtr relayed = YlRcBarReference::cast(bar.openObject());
  EXPECT_EQ(relayed->getBarDefinitionId(), newDef);
  EXPECT_EQ(relayed->getCovering(), YlRcCoverArray({30.0, 50.0, 40.0}));
}

}  // namespace

namespace {

// The look of a scheme at a cut from the settings section of its own registry file.
TEST(SchemeCutParamSettings, DefaultsThenStoredValuesWithABoundedStyleName) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("scheme_cut_param_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  win::registrySetPath((dir / "registry.db").string());
  ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoReg.dll").c_str()), nullptr);

  const SchemeCutParam defaults;
  EXPECT_EQ(defaults.colorIndex, 0);
  EXPECT_EQ(defaults.drawDiameter, 1);
  EXPECT_EQ(defaults.describeSegments, 1);
  EXPECT_EQ(defaults.gapFactor, 0.4);
  EXPECT_EQ(defaults.textHeight, 0.002);
  EXPECT_EQ(defaults.widthFactor, 1.0);
  EXPECT_EQ(std::u16string(defaults.segmentTextStyle), u"STANDARD");

  {
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoBarSummary", u"SchemeCutParam"));
    const int32_t color = 3, noTexts = 0;
    const double height = 0.0035;
    registry.SetTzBin(u"ColACAD", &color, sizeof color);
    registry.SetTzBin(u"DescSeg", &noTexts, sizeof noTexts);
    registry.SetTzBin(u"Height", &height, sizeof height);
    registry.SetTzString(u"SegTStyle", std::u16string(255, u'x').c_str());
    registry.CloseTzKey();
  }
  const SchemeCutParam stored;
  EXPECT_EQ(stored.colorIndex, 3);
  EXPECT_EQ(stored.describeSegments, 0);
  EXPECT_EQ(stored.textHeight, 0.0035);
  EXPECT_EQ(stored.gapFactor, 0.4);  // missing: the default stays
  EXPECT_EQ(std::u16string(stored.segmentTextStyle), std::u16string(255, u'x'));
  // A name longer than the record holds is not taken: the default stays, terminated.
  {
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoBarSummary", u"SchemeCutParam"));
    registry.SetTzString(u"SegTStyle", std::u16string(300, u'y').c_str());
    registry.CloseTzKey();
  }
  EXPECT_EQ(std::u16string(SchemeCutParam().segmentTextStyle), u"STANDARD");

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
