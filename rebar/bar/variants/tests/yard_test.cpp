// Yard definitions and their base: marks, counts and texts that come from the base, the record's yard
// level, erasing, the free yard mark of a division, and the base found for a yard ring read back.
#include <string>
#include <vector>

#include "DbMemoryFiler.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "YlRcBarBaseDefinition.h"
#include "DbBlockTableRecord.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "ItemVisibility.h"
#include "variants_env.h"
#include "yard_rings.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A base definition that records the calls of its yard definitions.
class RecordingBase : public YlRcBarBaseDefinition {
public:
  static std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
  }
  OdArray<YlRcDefToYard> members;

  Orva::ErrorStatus addYardDef(OdDbObject* object, int32_t count) override {
    calls().push_back("add " + std::to_string(count));
    if (auto* yard = dynamic_cast<YlRcBarYardDefinition*>(object)) yard->setBaseId(objectId());
    return 0;
  }
  Orva::ErrorStatus removeYardDef(OdDbObjectId, int32_t count) override {
    calls().push_back("remove " + std::to_string(count));
    return 0;
  }
  bool removeDefFromYard(OdDbObjectId) override {
    calls().push_back("drop");
    return true;
  }
  OdArray<YlRcDefToYard> getDefArray() const override { return members; }
  Orva::ErrorStatus getDescString(Mobrel::TextSymbol code, char16_t*& text) override {
    calls().push_back("text " + std::to_string(code));
    static char16_t length[] = u"12.500000";
    text = length;
    return 0;
  }
  Orva::ErrorStatus setBarDiameter(double diameter, bool, OdChar*, OdDbObjectId*, OdGeMatrix3d*) override {
    calls().push_back("diameter " + std::to_string(diameter));
    return 0;
  }
  double getLength(bool, bool, bool, int32_t) const override { return 12.5; }
};

// A base under mark "12" and a yard definition under mark "3" bound to it.
struct YardFixture {
  ScratchDrawing drawing;
  OdDbObjectId baseId, yardId;
  YardFixture(bool bind = true) {
    RecordingBase::calls().clear();
    OdSmartPtr<RecordingBase> base(new RecordingBase, kOdRxObjAttach);
    base->barDiameter = 0.016;
    base->setName(u"Stirrups");
    baseId = fileUnder(base.get(), u"12", false);
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                            OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B",
                                                            0.0, 0.0, 0.0, u"3", 0, -1, true, -1, 0, u"Y", -1, -1),
                                  kOdRxObjAttach);
    if (bind) yard->setBaseId(baseId);
    yardId = fileUnder(yard.get(), u"3", true);
  }
  YlRcBarYardDefinitionPtr yard(OdDb::OpenMode mode = OdDb::kForRead) {
    return YlRcBarYardDefinition::cast(yardId.openObject(mode));
  }
};

// A command that runs the body while CMDNAMES names it.
void runAs(const char16_t* name, void (*body)(OdEdCommandContext*)) {
  odedRegCmds()->addCommand(u"VARIANTS_TEST", name, name, 0, body);
  EXPECT_TRUE(ovhost::runCommand(name));
  odedRegCmds()->removeGroup(u"VARIANTS_TEST");
}

YardFixture* g_fixture = nullptr;
int g_ran = 0;
OdSmartPtr<YlRcBarReference> g_bar;

TEST(YardDefinition, MarkLengthDiameterAndListingComeFromTheBase) {
  YardFixture f;
  YlRcBarYardDefinitionPtr yard = f.yard();
  EXPECT_EQ(yard->getNrItemInt(), 12);
  char16_t* text = nullptr;
  EXPECT_EQ(yard->getDescString(Mobrel::TextSymbol(8), text), 0);
  EXPECT_EQ(std::u16string(text), u"12.500000");
  // Other codes are the definition's own, written into the caller's buffer.
  char16_t own[32];
  text = own;
  EXPECT_EQ(yard->getDescString(Mobrel::TextSymbol(7), text), 0);
  EXPECT_EQ(std::u16string(text), u"0.010000");  // the yard definition's own diameter
  yard.release();
  EXPECT_EQ(f.yard(OdDb::kForWrite)->setBarDiameter(0.02, false, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(RecordingBase::calls(), (std::vector<std::string>{"text 8", "diameter 0.020000"}));
  ovhost::clearOutput();
  f.yard()->listBar();
  const std::u16string indent(14, u' ');
  EXPECT_EQ(ovhost::output(), u"\n" + indent + u" Item : 12     Type : Slant Bar     Name : Stirrups\n" + indent +
                                  u" Diameter : 16.0000     Length : 12500.0000\n");
  EXPECT_EQ(f.yard()->searchBarShapeInDb(nullptr, nullptr, nullptr), 0);
}

TEST(YardDefinition, WithoutABaseItsOwnMarkAnswers) {
  YardFixture f(false);
  YlRcBarYardDefinitionPtr yard = f.yard();
  EXPECT_EQ(yard->getNrItemInt(), 3);
  ovhost::clearOutput();
  yard->listBar();
  EXPECT_EQ(ovhost::output(), u"");
  yard.release();
  EXPECT_NE(f.yard(OdDb::kForWrite)->setBarDiameter(0.02, false, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(RecordingBase::calls().empty());
}

TEST(YardDefinition, PlacedBarsCountInTheBaseExceptDuringUndo) {
  YardFixture f;
  g_fixture = &f;
  g_bar = YlRcBarReference::createObject();
  f.yard(OdDb::kForWrite)->notifyAppend(g_bar.get());
  f.yard(OdDb::kForWrite)->notifyErase(g_bar.get(), true);
  for (const char16_t* command : {u"UNDO", u"EXPLODE"})
    runAs(command, [](OdEdCommandContext*) {
      ++g_ran;
      g_fixture->yard(OdDb::kForWrite)->notifyAppend(g_bar.get());
      g_fixture->yard(OdDb::kForWrite)->notifyErase(g_bar.get(), true);
    });
  // Objects that are no placed bars count nothing.
  f.yard(OdDb::kForWrite)->notifyAppend(f.yard().get());
  f.yard(OdDb::kForWrite)->notifyAppend(nullptr);
  EXPECT_EQ(g_ran, 2);
  EXPECT_EQ(RecordingBase::calls(), (std::vector<std::string>{"add 1", "remove 1"}));
  g_bar.release();
  g_fixture = nullptr;
}

TEST(YardDefinition, UnerasingABarAddsItsFormworkCutOnce) {
  YardFixture f;
  const OdDbObjectId cut = hostDatabase()->getModelSpaceId();
  f.yard(OdDb::kForWrite)->appendFormworkCut(cut);
  OdSmartPtr<YlRcBarReference> bar = YlRcBarReference::createObject();
  bar->setFormworkCutId(cut);
  f.yard(OdDb::kForWrite)->notifyErase(bar.get(), false);
  OdArray<OdDbObjectId> cuts;
  f.yard(OdDb::kForWrite)->getFormworkCut(&cuts);
  EXPECT_EQ(cuts.size(), 1u);
  // Erased, with no bar left in the cut: the cut leaves the list, and the base counts one bar less.
  f.yard(OdDb::kForWrite)->notifyErase(bar.get(), true);
  f.yard(OdDb::kForWrite)->getFormworkCut(&cuts);
  EXPECT_TRUE(cuts.isEmpty());
  EXPECT_EQ(RecordingBase::calls(), (std::vector<std::string>{"remove 1"}));
}

TEST(YardDefinition, AnErasedBarTakesItsFormworkCutOffTheListOnlyWhenNoBarIsLeftInIt) {
  YardFixture f;
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  cut.release();
  OdSmartPtr<YlRcBarReference> bar = YlRcBarReference::createObject();
  bar->setFormworkCutId(cutId);
  const OdDbObjectId barId = space->appendOdDbEntity(bar.get());
  space.release();
  YlRcFormworkCut::cast(cutId.openObject(OdDb::kForWrite))->appendBarReference(barId);
  f.yard(OdDb::kForWrite)->appendFormworkCut(cutId);
  OdArray<OdDbObjectId> cuts;
  f.yard(OdDb::kForWrite)->notifyErase(bar.get(), true);
  f.yard(OdDb::kForWrite)->getFormworkCut(&cuts);
  EXPECT_EQ(cuts.size(), 1u);
  YlRcFormworkCut::cast(cutId.openObject(OdDb::kForWrite))->removeBarReference(barId);
  f.yard(OdDb::kForWrite)->notifyErase(bar.get(), true);
  f.yard(OdDb::kForWrite)->getFormworkCut(&cuts);
  EXPECT_TRUE(cuts.isEmpty());
}

TEST(YardDefinition, ErasingTellsTheBase) {
  YardFixture f;
  EXPECT_EQ(f.yard(OdDb::kForWrite)->erase(true), eOk);
  EXPECT_EQ(RecordingBase::calls(), (std::vector<std::string>{"drop"}));
}

TEST(YardDefinition, RecordKeepsTheBaseAndRefusesOtherLevelVersions) {
  YardFixture f;
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  out->setDatabase(hostDatabase());
  f.yard()->dwgOutFields(out.get());
  YlRcBarYardDefinitionPtr back = YlRcBarYardDefinition::createObject();
  OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
  in->setDatabase(hostDatabase());
  in->setStrict(true);
  in->setData(out->data());
  ASSERT_EQ(back->dwgInFields(in.get()), eOk);
  EXPECT_EQ(back->getBaseId(), f.baseId);
  EXPECT_EQ(back->getVertNr(), 3);
  // The same record with level version 1.
  OdDbMemoryFilerPtr v1 = OdDbMemoryFiler::createObject();
  v1->setDatabase(hostDatabase());
  f.yard()->YlRcBarDefinition::dwgOutFields(v1.get());
  v1->wrInt16(31);
  v1->wrInt16(1);
  v1->wrSoftPointerId(f.baseId);
  OdDbMemoryFilerPtr in1 = OdDbMemoryFiler::createObject();
  in1->setDatabase(hostDatabase());
  in1->setData(v1->data());
  YlRcBarYardDefinitionPtr newer = YlRcBarYardDefinition::createObject();
  EXPECT_EQ(newer->dwgInFields(in1.get()), static_cast<OdResult>(1));
  EXPECT_TRUE(newer->getBaseId().isNull());
}

TEST(YardDefinition, AYardRingWithoutItsBaseFindsTheBaseListingIt) {
  YardFixture f;
  YlRcBarYardDefinitionRingPtr ring = makeYardRing(0.4, 2 * kPi);
  const OdDbObjectId ringId = fileUnder(ring.get(), u"5", true);
  ring.release();
  {
    OdSmartPtr<RecordingBase> base = OdSmartPtr<RecordingBase>(
        static_cast<RecordingBase*>(YlRcBarBaseDefinition::cast(f.baseId.openObject(OdDb::kForWrite)).get()));
    YlRcDefToYard entry;
    entry.count = 2;
    entry.yardId = ringId;
    base->members.append(entry);
  }
  YlRcBarYardDefinitionRingPtr r = YlRcBarYardDefinitionRing::cast(ringId.openObject(OdDb::kForRead));
  EXPECT_TRUE(r->getBaseId().isNull());
  EXPECT_EQ(r->resolvedBaseId(), f.baseId);
  EXPECT_EQ(r->getNrItemInt(), 12);
  r.release();
  YlRcBarYardDefinitionRing::cast(ringId.openObject(OdDb::kForWrite))->notifyAppend(YlRcBarReference::createObject());
  EXPECT_EQ(RecordingBase::calls(), (std::vector<std::string>{"add 1"}));
}

// A yard ring or spring files no base: the id a join sets lives in memory only, and must follow U. Left
// standing, the ring kept the base's mark and listing, its grade edit changed the base, and the base's
// length took in its bars though the base no longer listed it. REDO joins it again, found by the search.
TEST(YardDefinition, UOfAYardRingsJoinTakesTheBaseAwayFromIt) {
  NoMinimumLength noMinimum;
  for (const bool spring : {false, true}) {
    SCOPED_TRACE(spring ? "spring" : "ring");
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcBarBaseDefinitionPtr made = YlRcBarBaseDefinition::createObject();
    made->barDiameter = 0.01;
    made->setName(u"Rings");
    const OdDbObjectId baseId = fileUnder(made.get(), u"12", false);
    made.release();
    YlRcBarYardDefinitionPtr yard;
    if (spring) yard = makeYardSpring(0.4, {0.1}, {0.5});
    else yard = makeYardRing(0.4, 2 * kPi);
    const OdDbObjectId ringId = fileUnder(yard.get(), u"5", true);
    yard.release();
    // One bar of it in a formwork cut away from the origin.
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
    formwork.release();
    OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
    cut->setCoordSystem(OdGePoint3d(4000, 2500, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                        OdGeVector3d::kZAxis);
    const OdDbObjectId cutId = db->addOdDbObject(cut.get());
    cut->setFormworkId(formworkId);
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = ringId;
    bar->setFormworkCutId(cutId);
    const OdDbObjectId barId = space->appendOdDbEntity(bar.get());
    bar.release();
    space.release();
    EXPECT_EQ(cut->appendBarReference(barId), 0);
    cut.release();
    YlRcBarDefinition::cast(ringId.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
    auto ring = [&] { return YlRcBarYardDefinition::cast(ringId.openObject(OdDb::kForRead)); };
    auto base = [&] { return YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForRead)); };
    OdArray<OdDbObjectId> formworks;
    formworks.append(formworkId);
    const OdArray<OdDbObjectId> anyLayer;
    // The base has lists of its own before the join.
    YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForWrite))->checkBarBaseDef(nullptr);
    ASSERT_TRUE(ring()->resolvedBaseId().isNull());

    db->startUndoRecord();
    ASSERT_EQ(YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForWrite))->addYardDef(ringId, 1), 0);
    ASSERT_EQ(ring()->getNrItemInt(), 12);
    ASSERT_GT(base()->getLength(formworks, anyLayer), 0.0);
    db->undo();
    EXPECT_TRUE(base()->getMembers().isEmpty());
    EXPECT_TRUE(ring()->resolvedBaseId().isNull());
    EXPECT_EQ(ring()->getNrItemInt(), 5);
    ovhost::clearOutput();
    ring()->listBar();
    EXPECT_EQ(ovhost::output(), u"");
    EXPECT_EQ(base()->getLength(formworks, anyLayer), 0.0);

    db->redo();
    EXPECT_EQ(ring()->resolvedBaseId(), baseId);
    EXPECT_EQ(ring()->getNrItemInt(), 12);
    EXPECT_GT(base()->getLength(formworks, anyLayer), 0.0);

    // The grade edit reaches no base once the join is taken back.
    db->undo();
    EXPECT_NE(YlRcBarYardDefinition::cast(ringId.openObject(OdDb::kForWrite))
                  ->setBarDiameter(0.02, true, nullptr, nullptr, nullptr),
              0);
    EXPECT_DOUBLE_EQ(base()->getBarDiameter(), 0.01);
  }
}

TEST(YardDefinition, DivisionsTakeTheFirstFreeYardMark) {
  struct Case {
    std::initializer_list<int32_t> marks;
    int32_t expected;
  };
  for (const Case& c : {Case{{1, 2, 4}, 3}, Case{{1, 2, 3}, 4}, Case{{}, 1}, Case{{2, 3}, 1}}) {
    ScratchDrawing drawing;
    YlRcBarYardItems items(drawing.get());
    for (int32_t m : c.marks) items.appendItem(m);
    EXPECT_EQ(YlRcBarYardDefinition::freeYardMark(7), c.expected);
  }
}

}  // namespace

// A ring's kept answer goes with its listing: a ring taken off its base (its erase removes it, its unerase
// does not list it again) answers no base, not the one it was asked with.
TEST(YardDefinition, ARingTakenOffItsBaseAnswersNoBase) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId base = yardrings::fileBase(db, u"12");
  const OdDbObjectId ring = yardrings::fileRing(db, u"1", base), other = yardrings::fileRing(db, u"2", base);
  const auto of = [](const OdDbObjectId& id) {
    return YlRcBarYardDefinition::cast(id.openObject())->resolvedBaseId();
  };
  ASSERT_EQ(of(ring), base);
  ring.openObject(OdDb::kForWrite)->erase(true);
  ring.openObject(OdDb::kForWrite, true)->erase(false);
  bool listed = false;
  for (const YlRcDefToYard& m : YlRcBarBaseDefinition::cast(base.openObject())->getMembers())
    listed = listed || m.yardId == ring;
  ASSERT_FALSE(listed);
  EXPECT_TRUE(of(ring).isNull());
  EXPECT_EQ(of(other), base);
}

// The mark that hides or shows a yard ring's bar is the mark of the base listing the ring: read back (its
// record names no base) and, once U took back its join, the ring's own (it names the base in memory still).
TEST(YardDefinition, TheMarkOfAYardRingsBarIsTheMarkOfTheBaseListingIt) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId base = yardrings::fileBase(db, u"12");
  const OdDbObjectId listed = yardrings::fileRing(db, u"1", base), loose = yardrings::fileRing(db, u"2");
  const auto placed = [&](const OdDbObjectId& ring) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = ring;
    bar->insPoint = OdGePoint3d(4000, 2500, 0);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(bar.get());
  };
  const OdDbObjectId listedBar = placed(listed), looseBar = placed(loose);
  EXPECT_EQ(MarkOfObject(listedBar), 12);
  EXPECT_EQ(MarkOfObject(looseBar), 2);
  OdDbDatabasePtr back = yardrings::readBack(db);
  EXPECT_EQ(MarkOfObject(yardrings::in(back.get(), listedBar)), 12);
  yardrings::joinAndUndo(base, loose);
  EXPECT_EQ(MarkOfObject(looseBar), 2);
}
