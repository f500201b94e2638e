// Base definitions of running-metre marks: members and counts, the coefficient rule of the running
// length, the record read back strictly, erasing with the members, and the equal-mark warning.
#include <functional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"
#include "bar_dialogs.h"
#include "filed_base.h"
#include "left_bar_fixture.h"
#include "variants_env.h"
#include "yard_rings.h"
#include "ProcAddress.h"
#include "win/module.h"

namespace {

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

// A yard definition of the vertices under the yard mark, bound to the base.
OdDbObjectId addYardOf(YlRcBarVertexArray a, const OdChar* mark, OdDbObjectId baseId, double d = 0.012) {
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                          OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, d, u"B500B",
                                                          0.0, 0.0, 0.0, mark, 0, -1, true, -1, 0, u"Y", -1, -1),
                                kOdRxObjAttach);
  yard->solveBar(true, false);
  yard->setBaseId(baseId);
  return fileUnder(yard.get(), mark, true);
}

// A straight yard definition of the length under the yard mark, bound to the base.
OdDbObjectId addYard(const OdChar* mark, OdDbObjectId baseId, double length = 10.0, double d = 0.012) {
  return addYardOf(vertexArray({{0, 0, 0}, {length, 0, 0}}), mark, baseId, d);
}

// A base under mark "12" of diameter 12 mm in the scratch drawing.
struct BaseFixture {
  ScratchDrawing drawing;
  OdDbObjectId baseId;
  explicit BaseFixture(double koef = 1.0) {
    YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
    base->barDiameter = 0.012;
    base->setBaseKoef(koef);
    baseId = fileUnder(base.get(), u"12", false);
  }
  YlRcBarBaseDefinitionPtr base(OdDb::OpenMode mode = OdDb::kForRead) {
    return YlRcBarBaseDefinition::cast(baseId.openObject(mode, true));
  }
  // One bar of the yard definition in a formwork of the count; the base does not list the yard yet.
  void place(OdDbObjectId yardId, double count, YlRcBarReferencePtr bar = YlRcBarReference::createObject()) {
    OdDbDatabase* db = drawing.get();
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    formwork->setCount(count);
    const OdDbObjectId formworkId = appendToModelSpace(db, formwork.get());
    OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
    const OdDbObjectId cutId = db->addOdDbObject(cut.get());
    cut->setFormworkId(formworkId);
    bar->barDefinitionId = yardId;
    bar->setFormworkCutId(cutId);
    EXPECT_EQ(cut->appendBarReference(appendToModelSpace(db, bar.get())), 0);
    YlRcBarDefinition::cast(yardId.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
  }
};

std::vector<std::pair<int32_t, OdDbObjectId>> members(const YlRcBarBaseDefinition* base) {
  std::vector<std::pair<int32_t, OdDbObjectId>> out;
  for (const YlRcDefToYard& m : base->getDefArray()) out.emplace_back(m.count, m.yardId);
  return out;
}

}  // namespace

TEST(BaseDefinition, CoefficientAppliesAboveOneOrWithinAThousandth) {
  struct Case {
    double koef, stored, length;
  } cases[] = {{1.2, 1.2, 12.0}, {0.9, 0.9, 10.0}, {0.9995, 0.9995, 9.995}, {0.0, 1.0, 10.0}, {-2.0, 1.0, 10.0},
               {1.5, 1.5, 15.0}};
  for (const Case& c : cases) {
    BaseFixture f(c.koef);
    const OdDbObjectId yard = addYard(u"1", f.baseId);
    f.base(OdDb::kForWrite)->addYardDef(yard, 3);
    f.place(yard, 1.0);
    EXPECT_DOUBLE_EQ(f.base()->getBaseKoef(), c.stored) << c.koef;
    EXPECT_NEAR(f.base()->getLength(true, true, false, 0), c.length, 1e-9) << c.koef;
    // The query files nothing: the member keeps its count, one for each bar placed beside the filed 3.
    EXPECT_EQ(members(f.base().get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{4, yard}}));
  }
}

TEST(BaseDefinition, LengthCountsBarsTimesFormworkCountAndDescribesItself) {
  BaseFixture f;
  char16_t buffer[64];
  char16_t* text = buffer;
  EXPECT_EQ(f.base(OdDb::kForWrite)->getDescString(Mobrel::TextSymbol(8), text), 0);
  EXPECT_EQ(std::u16string(buffer), u"0.000000");
  const OdDbObjectId a = addYard(u"1", f.baseId, 2.0), b = addYard(u"2", f.baseId, 3.0);
  f.base(OdDb::kForWrite)->addYardDef(a, 1);
  f.place(a, 2.0);
  f.place(a, 1.0);
  f.place(b, 4.0);
  // 2 m in formworks of count 2 and 1, 3 m in one of count 4; each formwork sees only its own bars.
  // b, placed but not yet listed, is found in its formwork.
  EXPECT_NEAR(f.base()->getLength(true, true, false, 0), 2.0 * 3 + 3.0 * 4, 1e-9);
  EXPECT_EQ(f.base()->getBarBaseIdArray()->length(), 2u);
  EXPECT_EQ(f.base(OdDb::kForWrite)->getDescString(Mobrel::TextSymbol(8), text), 0);
  EXPECT_EQ(std::u16string(buffer), u"18.000000");
  // The caller gives the buffer: without one the length is written nowhere and nothing is made.
  char16_t* none = nullptr;
  EXPECT_EQ(f.base(OdDb::kForWrite)->getDescString(Mobrel::TextSymbol(8), none), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(f.base(OdDb::kForWrite)->getDescString(OdArray<OdDbObjectId>(), Mobrel::TextSymbol(8), none), 0);
  EXPECT_EQ(none, nullptr);
}

TEST(BaseDefinition, MembersAddUpAndLeave) {
  BaseFixture f;
  const OdDbObjectId yard = addYard(u"1", OdDbObjectId());
  {
    YlRcBarBaseDefinitionPtr base = f.base(OdDb::kForWrite);
    EXPECT_EQ(base->addYardDef(yard, 3), 0);
    EXPECT_EQ(base->addYardDef(yard, 2), 0);
    EXPECT_EQ(members(base.get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{5, yard}}));
    // A plain definition is no member.
    YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.012);
    const OdDbObjectId plainId = f.drawing.get()->addOdDbObject(plain.get());
    plain.release();
    EXPECT_EQ(base->addYardDef(plainId, 1), 353);
    EXPECT_EQ(base->removeYardDef(plainId, 1), 353);
    EXPECT_EQ(base->removeYardDef(yard, 2), 0);
    EXPECT_EQ(members(base.get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{3, yard}}));
  }
  EXPECT_EQ(YlRcBarYardDefinition::cast(yard.openObject())->getBaseId(), f.baseId);
  EXPECT_FALSE(yard.openObject().isNull());
  EXPECT_EQ(f.base(OdDb::kForWrite)->removeYardDef(yard, 3), 0);
  EXPECT_TRUE(f.base()->getDefArray().isEmpty());
  EXPECT_TRUE(yard.openObject(OdDb::kForRead, true)->isErased());
}

TEST(BaseDefinition, FilingAPlainDefinitionMakesAYardCopy) {
  BaseFixture f;
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012);
  const OdDbObjectId plainId = f.drawing.get()->addOdDbObject(plain.get());
  plain.release();
  YlRcBarBaseDefinitionPtr base = f.base(OdDb::kForWrite);
  OdDbObjectId id = plainId;
  EXPECT_EQ(base->addDefIntoYard(id, 4, nullptr), 0);
  ASSERT_NE(id, plainId);
  ASSERT_FALSE(id.isNull());
  YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(id.openObject());
  ASSERT_FALSE(yard.isNull());
  EXPECT_EQ(yard->getBaseId(), f.baseId);
  EXPECT_EQ(members(base.get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{4, id}}));
  // A diameter off by 1e-9 is refused.
  YlRcBarDefinitionPtr thicker = makeBar({{0, 0, 0}, {3, 0, 0}}, 0.012 + 1e-9);
  OdDbObjectId other = f.drawing.get()->addOdDbObject(thicker.get());
  thicker.release();
  EXPECT_EQ(base->addDefIntoYard(other, 1, nullptr), 5);
}

TEST(BaseDefinition, ListsOfDifferentLengthGiveNoMembers) {
  BaseFixture f;
  const OdDbObjectId a = addYard(u"1", f.baseId), b = addYard(u"2", f.baseId), c = addYard(u"3", f.baseId);
  YlRcBarBaseDefinitionPtr base = f.base(OdDb::kForWrite);
  base->addYardDef(a, 1);
  base->addYardDef(b, 1);
  base->appendYardDefId(c);
  base->appendYardDefId(OdDbObjectId());
  EXPECT_EQ(base->getBarBaseIdArray()->length(), 4u);
  EXPECT_TRUE(base->getDefArray().isEmpty());
  // A recount brings the counts back in step; a member that does not open counts 0.
  base->checkBarBaseDef(nullptr);
  ASSERT_EQ(base->getDefArray().length(), 4u);
  EXPECT_EQ(base->getDefArray()[3].count, 0);
}

TEST(BaseDefinition, ConstructorsTakeMarkSteelAndMember) {
  ScratchDrawing drawing;
  YlRcBarBaseDefinition full(nullptr, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                             nullptr, 0.0, 0.0, 0.016, u"B500B,Ribbed", 0.0, 0.0, 0.0, u"7", 0, -1, true, -1, 0,
                             u"N", -1, -1);
  EXPECT_EQ(OdString(full.getBarMaterial()), u"B500B");
  EXPECT_EQ(OdString(full.getBarMaterialName()), u"Ribbed");
  EXPECT_EQ(OdString(full.getNrItem()), u"7");
  EXPECT_DOUBLE_EQ(full.getBaseKoef(), 1.0);
  YlRcBarBaseDefinition nameOnly(nullptr, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(),
                                 nullptr, nullptr, 0.0, 0.0, 0.016, u",Ribbed", 0.0, 0.0, 0.0, u"7", 0, -1, true, -1,
                                 0, u"N", -1, -1);
  EXPECT_EQ(OdString(nameOnly.getBarMaterial()), u"");
  EXPECT_EQ(OdString(nameOnly.getBarMaterialName()), u"Ribbed");

  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {2, 0, 0}}, 0.014);
  OdDbObjectId id = drawing.get()->addOdDbObject(plain.get());
  plain.release();
  const OdDbObjectId plainId = id;
  YlRcBarBaseDefinition made(u"9", id, 3, -1.0, nullptr);
  EXPECT_NE(id, plainId);
  EXPECT_DOUBLE_EQ(made.barDiameter, 0.014);
  EXPECT_DOUBLE_EQ(made.getBaseKoef(), 1.0);
  EXPECT_EQ(members(&made), (std::vector<std::pair<int32_t, OdDbObjectId>>{{3, id}}));
  YlRcBarBaseDefinition copy(made);
  EXPECT_EQ(members(&copy), members(&made));
  OdDbObjectId missing;
  try {
    YlRcBarBaseDefinition refused(u"9", missing, 1, 1.0, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const YlRcException& e) {
    EXPECT_EQ(e.textId(), 15007);
  }
}

namespace {
// Exposes the level version for a record of a later version.
struct LaterBase : YlRcBarBaseDefinition {
  void setVersion(int16_t v) { baseVersion = v; }
};
}  // namespace

TEST(BaseDefinition, RecordRoundTripsThroughADrawingReadStrictly) {
  BaseFixture f(1.25);
  const OdDbObjectId a = addYard(u"1", f.baseId, 2.0), b = addYard(u"2", f.baseId, 3.0);
  {
    YlRcBarBaseDefinitionPtr base = f.base(OdDb::kForWrite);
    base->setName(u"Mesh");
    base->addYardDef(a, 4);
    base->addYardDef(b, 7);
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(f.drawing.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  OdDbObjectId id;
  ASSERT_EQ(GetBarDefinitionIdInDatabase(u"12", id, back.get()), 0);
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::cast(id.openObject());
  ASSERT_FALSE(base.isNull());
  EXPECT_DOUBLE_EQ(base->getBaseKoef(), 1.25);
  EXPECT_DOUBLE_EQ(base->getBarDiameter(), 0.012);
  EXPECT_EQ(OdString(base->getName()), u"Mesh");
  const OdArray<YlRcDefToYard> m = base->getDefArray();
  ASSERT_EQ(m.length(), 2u);
  EXPECT_EQ(m[0].count, 4);
  EXPECT_EQ(m[1].count, 7);
  for (int i = 0; i < 2; ++i) {
    YlRcBarYardDefinitionPtr yard = YlRcBarYardDefinition::cast(m[i].yardId.openObject());
    ASSERT_FALSE(yard.isNull());
    EXPECT_EQ(yard->getBaseId(), id);
    EXPECT_NEAR(yard->getLength(true, true, false, 0), i == 0 ? 2.0 : 3.0, 1e-9);
  }
  base.release();
  OdDbDatabasePtr third = saveAndReadStrictly(back.get(), warnings);
  ASSERT_FALSE(third.isNull());
  EXPECT_EQ(odDbSaveDrawing(third.get()), odDbSaveDrawing(back.get()));
}

TEST(BaseDefinition, ALaterLevelVersionIsRefused) {
  ScratchDrawing drawing;
  OdSmartPtr<LaterBase> later(new LaterBase, kOdRxObjAttach);
  later->setNrItemSimple(u"5");
  later->setVersion(1);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  later->dwgOutFields(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  YlRcBarBaseDefinitionPtr read = YlRcBarBaseDefinition::createObject();
  EXPECT_EQ(read->dwgInFields(f.get()), static_cast<OdResult>(1));
  EXPECT_EQ(OdString(read->getNrItem()), u"5");  // the definition part stays read
  EXPECT_DOUBLE_EQ(read->getBaseKoef(), 1.0);
}

TEST(BaseDefinition, ErasingTakesTheMembersAlongAndUndoKeepsThem) {
  BaseFixture f;
  const OdDbObjectId a = addYard(u"1", f.baseId), b = addYard(u"2", f.baseId);
  {
    YlRcBarBaseDefinitionPtr base = f.base(OdDb::kForWrite);
    base->addYardDef(a, 1);
    base->addYardDef(b, 2);
  }
  auto erased = [](OdDbObjectId id) { return id.openObject(OdDb::kForRead, true)->isErased(); };
  f.base(OdDb::kForWrite)->erase(true);
  EXPECT_TRUE(erased(a) && erased(b));
  f.base(OdDb::kForWrite)->erase(false);
  EXPECT_FALSE(erased(a) || erased(b));
  EXPECT_EQ(f.base()->getDefArray().length(), 2u);

  f.drawing.get()->startUndoRecord();
  f.base(OdDb::kForWrite)->erase(true);
  EXPECT_TRUE(erased(a) && erased(b));
  f.drawing.get()->undo();
  EXPECT_FALSE(erased(f.baseId));
  EXPECT_FALSE(erased(a) || erased(b));
  EXPECT_EQ(members(f.base().get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{1, a}, {2, b}}));
}

TEST(BaseDefinition, AnEqualMarkIsOfferedOnlyWhenNumberedAndPlain) {
  BarDialogs library;
  ASSERT_TRUE(library.loaded());
  // The equal mark's warning (template 184) shows the bar; its OK takes the existing mark, Cancel keeps the
  // new one.
  struct Case {
    const OdChar* existingMark;
    bool freeLength;
    const char16_t* user;
    Orva::ErrorStatus result;
    int32_t asked;
  } cases[] = {{u"0", false, u"ok", 0, 0}, {u"12", true, u"ok", 0, 0}, {u"12", false, u"cancel", 0, 1},
               {u"12", false, u"ok", 31, 1}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    YlRcBarBaseDefinitionPtr existing = YlRcBarBaseDefinition::createObject();
    existing->barDiameter = 0.012;
    existing->barFreeLengthItem = c.freeLength;
    const OdDbObjectId existingId = fileUnder(existing.get(), c.existingMark, false);
    existing.release();
    YlRcBarBaseDefinitionPtr fresh = YlRcBarBaseDefinition::createObject();
    fresh->barDiameter = 0.012;
    std::u16string shownText;
    DialogAnswers warning({184}, [&](HWND dialog, std::u16string& block) {
      shownText = DialogAnswers::painted(dialog, 1007);
      block = c.user;
      return true;
    });
    OdChar mark[20] = u"";
    OdDbObjectId id;
    EXPECT_EQ(fresh->searchBarShapeInDb(mark, &id, nullptr), c.result) << win::utf16ToUtf8(c.user);
    EXPECT_EQ(warning.shown(), c.asked);
    // The bar is shown in millimetres.
    if (c.asked) {
      EXPECT_NE(shownText.find(u"12 mm"), std::u16string::npos) << win::utf16ToUtf8(shownText);
    }
    if (c.result == 31) {
      EXPECT_EQ(OdString(mark), u"12");
      EXPECT_EQ(id, existingId);
    }
  }
}

TEST(BaseDefinition, AnErasedMemberLeavesTheBase) {
  BaseFixture f;
  const OdDbObjectId a = addYard(u"1", f.baseId), b = addYard(u"2", f.baseId);
  {
    YlRcBarBaseDefinitionPtr base = f.base(OdDb::kForWrite);
    base->addYardDef(a, 1);
    base->addYardDef(b, 2);
  }
  a.openObject(OdDb::kForWrite)->erase(true);
  EXPECT_TRUE(a.openObject(OdDb::kForRead, true)->isErased());
  EXPECT_EQ(members(f.base().get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{2, b}}));
}

TEST(BaseDefinition, DiameterGoesToEveryMemberAndTheBase) {
  BaseFixture f;
  EXPECT_EQ(f.base(OdDb::kForWrite)->setBarDiameter(0.016, true, nullptr, nullptr, nullptr), 353);
  EXPECT_DOUBLE_EQ(f.base()->getBarDiameter(), 0.016);
  const OdDbObjectId a = addYard(u"1", f.baseId, 2.0), b = addYard(u"2", f.baseId, 3.0);
  {
    YlRcBarBaseDefinitionPtr base = f.base(OdDb::kForWrite);
    base->addYardDef(a, 1);
    base->addYardDef(b, 1);
  }
  // The result is the last member's (353 for a bar that no formwork cut shows).
  f.base(OdDb::kForWrite)->setBarDiameter(0.02, true, nullptr, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(f.base()->getBarDiameter(), 0.02);
  for (const OdDbObjectId& id : {a, b})
    EXPECT_DOUBLE_EQ(YlRcBarYardDefinition::cast(id.openObject())->barDiameter, 0.02);
}

TEST(BaseDefinition, LengthOverLayersCountsOnlyBarsOnThem) {
  BaseFixture f;
  const OdDbObjectId a = addYard(u"1", f.baseId, 2.0);
  f.base(OdDb::kForWrite)->addYardDef(a, 1);
  f.place(a, 3.0);
  OdArray<OdDbObjectId> formworks;
  OdDbBlockTableRecordPtr space = f.drawing.get()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId().openObject()->isKindOf(YlRcFormwork::desc())) formworks.append(it->objectId());
  ASSERT_EQ(formworks.length(), 1u);
  EXPECT_NEAR(f.base()->getLength(formworks, OdArray<OdDbObjectId>()), 6.0, 1e-9);
  EXPECT_NEAR(f.base()->getLength(formworks, OdArray<OdDbObjectId>({formworks[0]})), 0.0, 1e-9);  // no such layer
}

namespace {
std::vector<OdUInt8> filedBytes(OdDbObjectId id) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  id.openObject(OdDb::kForRead, true)->dwgOutFields(filer.get());
  return filer->data();
}

// A row of a fixed number of bars.
struct RowOfBars : YlRcBarRowReference {
  int32_t getNrBar(bool) const override { return 3; }
};

// Members a (counted 4, a row of 3 bars placed in a formwork of count 2) and a listed id that does not
// open; b names the base and has one bar in a formwork of count 3, placed before it did, so the base never
// listed it.
struct StaleBase : BaseFixture {
  OdDbObjectId a, b;
  OdArray<OdDbObjectId> formworks;
  StaleBase() {
    a = addYard(u"1", baseId, 2.0);
    b = addYard(u"2", OdDbObjectId(), 3.0);
    {
      YlRcBarBaseDefinitionPtr w = base(OdDb::kForWrite);
      w->addYardDef(a, 1);
      w->appendYardDefId(OdDbObjectId());
      w->checkBarBaseDef(nullptr);
      w->addYardDef(a, 3);
    }
    place(a, 2.0, YlRcBarReferencePtr(new RowOfBars, kOdRxObjAttach));
    place(b, 3.0);
    YlRcBarYardDefinition::cast(b.openObject(OdDb::kForWrite))->setBaseId(baseId);
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (it->objectId().openObject()->isKindOf(YlRcFormwork::desc())) formworks.append(it->objectId());
  }
};
}  // namespace

TEST(BaseDefinition, ALengthQueryFilesNothingAndAnswersAsBefore) {
  StaleBase f;
  ASSERT_EQ(f.formworks.length(), 2u);
  const OdArray<OdDbObjectId> first({f.formworks[0]});
  const std::vector<OdUInt8> before = filedBytes(f.baseId);
  // a: 2 m x 3 bars x 2; b, found only through its formwork: 3 m x 1 bar x 3.
  struct Case {
    const char* query;
    std::function<double(YlRcBarBaseDefinition*)> length;
    double expected;
  } cases[] = {
      {"model space", [](YlRcBarBaseDefinition* d) { return d->getLength(true, true, false, 0); }, 21.0},
      {"given formworks",
       [&](YlRcBarBaseDefinition* d) { return d->getLength(f.formworks, true, true, false, 0); }, 21.0},
      {"first formwork", [&](YlRcBarBaseDefinition* d) { return d->getLength(first, true, true, false, 0); },
       12.0},
      {"layers", [&](YlRcBarBaseDefinition* d) { return d->getLength(f.formworks, OdArray<OdDbObjectId>()); },
       21.0},
      {"description",
       [](YlRcBarBaseDefinition* d) {
         char16_t buffer[64];
         char16_t* text = buffer;
         d->getDescString(Mobrel::TextSymbol(8), text);
         return std::stod(win::utf16ToUtf8(buffer));
       },
       21.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.length(f.base().get()), c.expected, 1e-9) << c.query;
    EXPECT_EQ(filedBytes(f.baseId), before) << c.query;
    EXPECT_EQ(members(f.base().get()),
              (std::vector<std::pair<int32_t, OdDbObjectId>>{{4, f.a}, {0, OdDbObjectId()}}))
        << c.query;
  }
}

TEST(BaseDefinition, UndoAfterAQueryGivesBackTheFiledMembers) {
  StaleBase f;
  const std::vector<OdUInt8> before = filedBytes(f.baseId);
  f.drawing.get()->startUndoRecord();
  f.base(OdDb::kForWrite)->setBaseKoef(1.5);
  EXPECT_NEAR(f.base()->getLength(true, true, false, 0), 21.0 * 1.5, 1e-9);
  f.drawing.get()->undo();
  EXPECT_EQ(filedBytes(f.baseId), before);

  // Brought up to date under a write open (one for each placed bar or row), the lists follow the drawing and
  // undo takes that back too.
  f.drawing.get()->startUndoRecord();
  {
    YlRcBarBaseDefinitionPtr w = f.base(OdDb::kForWrite);
    w->checkFwCutArray(f.formworks);
    w->checkBarBaseDef(nullptr);
  }
  EXPECT_EQ(members(f.base().get()),
            (std::vector<std::pair<int32_t, OdDbObjectId>>{{1, f.a}, {0, OdDbObjectId()}, {1, f.b}}));
  EXPECT_NEAR(f.base()->getLength(true, true, false, 0), 21.0, 1e-9);
  f.drawing.get()->undo();
  EXPECT_EQ(filedBytes(f.baseId), before);
  // Through a read-only object they stay as filed.
  EXPECT_THROW(f.base()->checkBarBaseDef(nullptr), OdError);
}

namespace {
using Members = std::vector<std::pair<int32_t, OdDbObjectId>>;

// Yards a (one bar in a formwork of count 2), b (one in a formwork of count 3) and c (no bar), and a base
// under mark "12" listing the given ids with the given counts.
struct OutOfStepBase {
  ScratchDrawing drawing;
  OdDbObjectId a, b, c, baseId;
  OutOfStepBase(std::function<OdArray<OdDbObjectId>(const OutOfStepBase&)> ids, const std::vector<int16_t>* counts) {
    a = addYard(u"1", OdDbObjectId(), 2.0);
    b = addYard(u"2", OdDbObjectId(), 3.0);
    c = addYard(u"3", OdDbObjectId(), 4.0);
    // Placed before they name the base, so that no placing counts into its lists.
    placeIn(a, 2.0);
    placeIn(b, 3.0);
    OdSmartPtr<FiledBase> base(new FiledBase(ids(*this), counts), kOdRxObjAttach);
    baseId = fileUnder(base.get(), u"12", false);
    base.release();
    for (const OdDbObjectId& id : {a, b, c}) YlRcBarYardDefinition::cast(id.openObject(OdDb::kForWrite))->setBaseId(baseId);
  }
  void placeIn(OdDbObjectId yardId, double count) {
    OdDbDatabase* db = drawing.get();
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    formwork->setCount(count);
    const OdDbObjectId formworkId = appendToModelSpace(db, formwork.get());
    OdSmartPtr<YlRcFormworkCut> cut(new YlRcFormworkCut(u"A"), kOdRxObjAttach);
    const OdDbObjectId cutId = db->addOdDbObject(cut.get());
    cut->setFormworkId(formworkId);
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bar->barDefinitionId = yardId;
    bar->setFormworkCutId(cutId);
    EXPECT_EQ(cut->appendBarReference(appendToModelSpace(db, bar.get())), 0);
    YlRcBarDefinition::cast(yardId.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
  }
  YlRcBarBaseDefinitionPtr base(OdDb::OpenMode mode = OdDb::kForRead) {
    return YlRcBarBaseDefinition::cast(baseId.openObject(mode));
  }
};

struct OutOfStepCase {
  const char* name;
  std::function<OdArray<OdDbObjectId>(const OutOfStepBase&)> ids;
  std::vector<int16_t> counts;
  bool noCounts;
  std::function<Members(const OutOfStepBase&)> members;  // what a recount leaves
};

const std::vector<int16_t> kFiveFive = {5, 5}, kSevens = {7, 7, 7};

std::vector<OutOfStepCase> outOfStepCases() {
  auto abc = [](const OutOfStepBase& f) { return OdArray<OdDbObjectId>({f.a, f.b, f.c}); };
  auto recountAbc = [](const OutOfStepBase& f) { return Members{{1, f.a}, {1, f.b}, {0, f.c}}; };
  return {
      {"ids longer", abc, kFiveFive, false, recountAbc},
      {"counts longer", [](const OutOfStepBase& f) { return OdArray<OdDbObjectId>({f.a, f.c}); }, kSevens, false,
       [](const OutOfStepBase& f) { return Members{{1, f.a}, {0, f.c}}; }},
      {"no counts", abc, {}, true, recountAbc},
      {"an id that does not open beyond the counts",
       [](const OutOfStepBase& f) { return OdArray<OdDbObjectId>({f.a, OdDbObjectId(), f.c}); }, kFiveFive, false,
       [](const OutOfStepBase& f) { return Members{{1, f.a}, {0, OdDbObjectId()}, {0, f.c}}; }},
  };
}

Members membersOf(const OdArray<YlRcDefToYard>& list) {
  Members out;
  for (const YlRcDefToYard& m : list) out.emplace_back(m.count, m.yardId);
  return out;
}

// The recount's ids with the filed counts, 0 beyond them.
Members filedMembers(const OutOfStepCase& c, const OutOfStepBase& f) {
  Members out = c.members(f);
  for (size_t i = 0; i < out.size(); ++i) out[i].first = i < c.counts.size() ? c.counts[i] : 0;
  return out;
}
}  // namespace

// Through a read-only open a base with lists out of step answers its listed ids with the filed counts,
// counting and filing nothing; the recount under a write open files its counts, and each listed yard finds
// the base.
TEST(BaseDefinition, ListsOutOfStepAnswerTheRecountsMembersWithoutFilingThem) {
  for (const OutOfStepCase& c : outOfStepCases()) {
    SCOPED_TRACE(c.name);
    OutOfStepBase f(c.ids, c.noCounts ? nullptr : &c.counts);
    const std::vector<OdUInt8> before = filedBytes(f.baseId);
    ASSERT_TRUE(f.base()->getDefArray().isEmpty());
    const Members listed = membersOf(f.base()->getMembers());
    EXPECT_EQ(listed, filedMembers(c, f));
    EXPECT_EQ(filedBytes(f.baseId), before);
    f.drawing.get()->startUndoRecord();
    f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
    EXPECT_EQ(membersOf(f.base()->getDefArray()), c.members(f));
    EXPECT_EQ(membersOf(f.base()->getMembers()), c.members(f));
    f.drawing.get()->undo();
    EXPECT_EQ(filedBytes(f.baseId), before);
    // Filed and read back, the base answers the same counts and its drawing files the same bytes again.
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = saveAndReadStrictly(f.drawing.get(), warnings);
    ASSERT_FALSE(back.isNull());
    OdDbObjectId readId;
    ASSERT_EQ(GetBarDefinitionIdInDatabase(u"12", readId, back.get()), 0);
    const auto saved = odDbSaveDrawing(back.get());
    std::vector<int32_t> counts, expected;
    for (const YlRcDefToYard& m : YlRcBarBaseDefinition::cast(readId.openObject())->getMembers()) counts.push_back(m.count);
    for (const auto& m : listed) expected.push_back(m.first);
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(odDbSaveDrawing(back.get()), saved);
    // A yard whose record names no base (c, never asked before) finds the one that lists it.
    YlRcBarYardDefinition::cast(f.c.openObject(OdDb::kForWrite))->setBaseId(OdDbObjectId());
    EXPECT_EQ(YlRcBarYardDefinition::cast(f.c.openObject())->resolvedBaseId(), f.baseId);
  }
}

// A recount that finds the counts as filed changes nothing: no undo step, no modified base.
TEST(BaseDefinition, ARecountOfCountsInStepFilesNothing) {
  const std::vector<int16_t> counted = {1, 1};
  OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b}); }, &counted);
  const std::vector<OdUInt8> before = filedBytes(f.baseId);
  f.drawing.get()->clearUndo();
  f.drawing.get()->startUndoRecord();
  {
    YlRcBarBaseDefinitionPtr w = f.base(OdDb::kForWrite);
    w->checkBarBaseDef(nullptr);
    EXPECT_FALSE(w->isModified());
  }
  EXPECT_FALSE(f.drawing.get()->hasUndo());
  EXPECT_EQ(filedBytes(f.baseId), before);
  EXPECT_THROW(f.base()->checkBarBaseDef(nullptr), OdError);
}

// Counts filed as bars times their element's count (as recounts once filed them) read as they stand; a
// recount brings them to the placed bars, after which a member goes with its last bar.
TEST(BaseDefinition, CountsFiledTimesTheElementsCountAreMendedByARecount) {
  const std::vector<int16_t> multiplied = {2, 3};
  OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b}); }, &multiplied);
  EXPECT_EQ(membersOf(f.base()->getMembers()), (Members{{2, f.a}, {3, f.b}}));
  f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
  EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{1, f.a}, {1, f.b}}));
  OdArray<OdDbObjectId> bars;
  YlRcBarDefinition::cast(f.a.openObject(OdDb::kForWrite))->getRefIdArray(bars);
  ASSERT_EQ(bars.length(), 1u);
  bars[0].openObject(OdDb::kForWrite)->erase(true);
  EXPECT_TRUE(f.a.openObject(OdDb::kForRead, true)->isErased());
  EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{1, f.b}}));
}

// Counting a member into lists out of step lists each id once: the filed counts stay with their ids, an id
// beyond them takes its recount, and a count filed beyond the ids goes.
TEST(BaseDefinition, CountingIntoListsOutOfStepListsEveryIdOnce) {
  struct Case {
    const char* name;
    bool idsLonger;
    int yard;  // 0 a, 1 b, 2 c, 3 a new yard d
    std::function<Members(const OutOfStepBase&, OdDbObjectId)> expected;
  } cases[] = {
      {"ids longer, the id beyond the counts", true, 2,
       [](const OutOfStepBase& f, OdDbObjectId) { return Members{{5, f.a}, {5, f.b}, {0, f.c}}; }},
      {"ids longer, an id within them", true, 1,
       [](const OutOfStepBase& f, OdDbObjectId) { return Members{{5, f.a}, {9, f.b}, {0, f.c}}; }},
      {"ids longer, a new id", true, 3,
       [](const OutOfStepBase& f, OdDbObjectId d) { return Members{{5, f.a}, {5, f.b}, {0, f.c}, {4, d}}; }},
      {"counts longer, a new id", false, 3,
       [](const OutOfStepBase& f, OdDbObjectId d) { return Members{{7, f.a}, {7, f.b}, {4, d}}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutOfStepBase f(
        [&](const OutOfStepBase& b) {
          return c.idsLonger ? OdArray<OdDbObjectId>({b.a, b.b, b.c}) : OdArray<OdDbObjectId>({b.a, b.b});
        },
        c.idsLonger ? &kFiveFive : &kSevens);
    const OdDbObjectId d = addYard(u"4", f.baseId, 5.0);
    const OdDbObjectId yard = c.yard == 0 ? f.a : c.yard == 1 ? f.b : c.yard == 2 ? f.c : d;
    EXPECT_EQ(f.base(OdDb::kForWrite)->addYardDef(yard, 4), 0);
    EXPECT_EQ(membersOf(f.base()->getDefArray()), c.expected(f, d));
  }
}

namespace {
// One kind of bar placed twice, each into a new formwork element of its count.
struct PlacingCase {
  const char* name;
  bool rows;
  double firstCount, secondCount;
};

OdDbObjectId lastBarOf(OdDbDatabase* db) {
  OdDbObjectId last;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId().openObject()->isKindOf(YlRcBarReference::desc())) last = it->objectId();
  return last;
}
}  // namespace

// A member counts its placed bars, a row as one, whatever the count of their formwork element: what placing
// adds, copying adds and an erase takes away, a recount finds again, so the member goes with its last bar.
// The length alone multiplies by the element's count, and a recount leaves it as it was.
TEST(BaseDefinition, AMembersCountIsItsPlacedBarsAndARecountKeepsIt) {
  const PlacingCase cases[] = {{"a row in elements of count 1", true, 1.0, 1.0},
                               {"bars in elements of count 3", false, 3.0, 3.0},
                               {"rows in elements of count 3", true, 3.0, 3.0},
                               {"bars in elements of count 1 and 3", false, 1.0, 3.0}};
  for (const PlacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    BaseFixture f;
    const OdDbObjectId yard = addYard(u"1", f.baseId, 2.0);
    auto bar = [&]() {
      return c.rows ? YlRcBarReferencePtr(new RowOfBars, kOdRxObjAttach) : YlRcBarReference::createObject();
    };
    // After each step: the count the step left, the same again after a recount, the length untouched by it.
    auto expectCount = [&](int32_t placed, const char* step) {
      SCOPED_TRACE(step);
      EXPECT_EQ(members(f.base().get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{placed, yard}}));
      const double length = f.base()->getLength(true, true, false, 0);
      f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
      EXPECT_EQ(members(f.base().get()), (std::vector<std::pair<int32_t, OdDbObjectId>>{{placed, yard}}));
      EXPECT_EQ(membersOf(f.base()->getMembers()), membersOf(f.base()->getDefArray()));
      EXPECT_NEAR(f.base()->getLength(true, true, false, 0), length, 1e-9);
    };
    f.place(yard, c.firstCount, bar());
    const OdDbObjectId first = lastBarOf(f.drawing.get());
    f.place(yard, c.secondCount, bar());
    const OdDbObjectId second = lastBarOf(f.drawing.get());
    expectCount(2, "placed");
    // A copy joins its original's cut.
    OdDbIdMapping map(OdDb::kDcCopy);
    f.drawing.get()->deepCloneObjects(OdDbObjectIdArray({first}), f.drawing.get()->getModelSpaceId(), map);
    OdDbIdPair copy(first);
    ASSERT_TRUE(map.compute(copy) && copy.value().isValid());
    expectCount(3, "copied");
    first.openObject(OdDb::kForWrite)->erase(true);
    expectCount(2, "one erased");
    second.openObject(OdDb::kForWrite)->erase(true);
    expectCount(1, "two erased");
    copy.value().openObject(OdDb::kForWrite)->erase(true);
    EXPECT_TRUE(yard.openObject(OdDb::kForRead, true)->isErased());
    EXPECT_TRUE(f.base()->getDefArray().isEmpty());
  }
}

namespace {
bool isErased(OdDbObjectId id) { return id.openObject(OdDb::kForRead, true)->isErased(); }

// A bar of the yard in no cut; it tells nobody of its placing.
OdDbObjectId placeLoose(OdDbDatabase* db, OdDbObjectId yardId) {
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = yardId;
  return appendToModelSpace(db, bar.get());
}

OdDbObjectId lastBarOf(OdDbObjectId yardId) {
  OdArray<OdDbObjectId> bars;
  YlRcBarDefinition::cast(yardId.openObject())->getRefIdArray(bars);
  return bars.isEmpty() ? OdDbObjectId() : bars.last();
}

void eraseBar(OdDbObjectId id) { id.openObject(OdDb::kForWrite)->erase(true); }
}  // namespace

// Placing a bar of yard c, listed beyond the counts 5, 5: the placing's notice comes once the cut lists the
// bar, so the recount already holds it. The filed counts stay, the yard goes with its last bar, and bars of
// it in no cut are counted, so that their erase takes no other bar along.
TEST(BaseDefinition, PlacingIntoListsOutOfStepCountsEveryBarOnce) {
  for (int loose : {0, 2}) {
    SCOPED_TRACE(loose);
    OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b, b.c}); }, &kFiveFive);
    std::vector<OdDbObjectId> looseBars;
    for (int i = 0; i < loose; ++i) looseBars.push_back(placeLoose(f.drawing.get(), f.c));
    f.placeIn(f.c, 1.0);
    const OdDbObjectId placed = lastBarOf(f.c);
    ASSERT_FALSE(placed.isNull());
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{5, f.a}, {5, f.b}, {1 + loose, f.c}}));
    for (const OdDbObjectId& bar : looseBars) {
      eraseBar(bar);
      EXPECT_FALSE(isErased(f.c));
      EXPECT_FALSE(isErased(placed));
    }
    eraseBar(placed);
    EXPECT_TRUE(isErased(f.c));
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{5, f.a}, {5, f.b}}));
  }
}

// A bar in no cut adds no count when placed: erasing the counted bar leaves the yard while it names the
// yard, and the yard goes with the last of its bars, whichever goes last.
TEST(BaseDefinition, TheYardStaysWhileABarInNoCutStillNamesIt) {
  for (bool countedLast : {false, true}) {
    SCOPED_TRACE(countedLast);
    OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b}); }, &kFiveFive);
    f.placeIn(f.c, 1.0);
    const OdDbObjectId counted = lastBarOf(f.c);
    ASSERT_FALSE(counted.isNull());
    const OdDbObjectId loose = placeLoose(f.drawing.get(), f.c);
    ASSERT_EQ(membersOf(f.base()->getDefArray()), (Members{{5, f.a}, {5, f.b}, {1, f.c}}));
    const OdDbObjectId first = countedLast ? loose : counted, last = countedLast ? counted : loose;
    eraseBar(first);
    EXPECT_FALSE(isErased(f.c));
    EXPECT_FALSE(isErased(last));
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{5, f.a}, {5, f.b}, {1, f.c}}));
    eraseBar(last);
    EXPECT_TRUE(isErased(f.c));
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{5, f.a}, {5, f.b}}));
  }
}

// A yard filed with no count (as a new yard is) or with one run below (as an erase of a bar in no cut
// left it) may still have bars in no cut, which add none when placed. Their erases leave the yard while
// one names it, counting it, and take it along with the last, in the drawing as read back too; U gives
// back the bar, the yard and its count, REDO takes them again. Before, the count ran further below and
// the yard outlived its bars.
TEST(BaseDefinition, AYardWhoseCountRanOutGoesWithItsLastBarInNoCut) {
  const struct {
    const char* name;
    int16_t filed;
    bool readBack;
  } cases[] = {{"filed with no count", 0, false},
               {"filed with no count, read back", 0, true},
               {"run below", -1, false},
               {"run below, read back", -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> counts = {5, 5, c.filed};
    OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b, b.c}); }, &counts);
    const OdDbObjectId firstBar = placeLoose(f.drawing.get(), f.c), lastBar = placeLoose(f.drawing.get(), f.c);
    OdDbDatabasePtr back;
    if (c.readBack) {
      const std::vector<OdUInt8> saved = odDbSaveDrawing(f.drawing.get());
      back = odDbLoadDrawing(saved.data(), saved.size());
      ASSERT_FALSE(back.isNull());
    }
    OdDbDatabase* db = back.isNull() ? f.drawing.get() : back.get();
    oddbHostAppServices()->setWorkingDatabase(db);
    const auto in = [&](OdDbObjectId id) { return back.isNull() ? id : back->getOdDbObjectId(id.getHandle()); };
    const OdDbObjectId a = in(f.a), b = in(f.b), yard = in(f.c), baseId = in(f.baseId);
    const auto counted = [&] { return membersOf(YlRcBarBaseDefinition::cast(baseId.openObject())->getDefArray()); };
    ASSERT_EQ(counted(), (Members{{5, a}, {5, b}, {c.filed, yard}}));
    eraseBar(in(firstBar));
    EXPECT_FALSE(isErased(yard));
    EXPECT_EQ(counted(), (Members{{5, a}, {5, b}, {1, yard}}));
    db->startUndoRecord();
    eraseBar(in(lastBar));
    EXPECT_TRUE(isErased(yard));
    EXPECT_EQ(counted(), (Members{{5, a}, {5, b}}));
    db->undo();
    EXPECT_FALSE(isErased(in(lastBar)));
    EXPECT_FALSE(isErased(yard));
    EXPECT_EQ(counted(), (Members{{5, a}, {5, b}, {1, yard}}));
    db->redo();
    EXPECT_TRUE(isErased(yard));
    EXPECT_EQ(counted(), (Members{{5, a}, {5, b}}));
    oddbHostAppServices()->setWorkingDatabase(f.drawing.get());
  }
}

// A yard listed beyond the counts has no count to tell its last bar: the erase of one of its bars leaves
// the lists and takes no other bar along.
TEST(BaseDefinition, ErasingABarOfAYardWithNoCountKeepsTheYard) {
  OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b}); }, &kFiveFive);
  // Placed while c belongs to no base, then listed without a count.
  YlRcBarYardDefinition::cast(f.c.openObject(OdDb::kForWrite))->setBaseId(OdDbObjectId());
  f.placeIn(f.c, 1.0);
  const OdDbObjectId first = lastBarOf(f.c);
  f.placeIn(f.c, 1.0);
  const OdDbObjectId second = lastBarOf(f.c);
  f.base(OdDb::kForWrite)->appendYardDefId(f.c);
  YlRcBarYardDefinition::cast(f.c.openObject(OdDb::kForWrite))->setBaseId(f.baseId);
  ASSERT_EQ(membersOf(f.base()->getMembers()), (Members{{5, f.a}, {5, f.b}, {0, f.c}}));
  const Members before = membersOf(f.base()->getMembers());
  eraseBar(first);
  EXPECT_FALSE(isErased(f.c));
  EXPECT_FALSE(isErased(second));
  EXPECT_EQ(membersOf(f.base()->getMembers()), before);
}

// A new yard filed into lists out of step gets its own count, not the index of another yard's.
TEST(BaseDefinition, AYardFiledIntoListsOutOfStepKeepsItsCount) {
  OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b, b.c}); }, &kFiveFive);
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {6, 0, 0}}, 0.012);
  OdDbObjectId definitionId = f.drawing.get()->addOdDbObject(plain.get());
  plain.release();
  ASSERT_EQ(f.base(OdDb::kForWrite)->addDefIntoYard(definitionId, 4, nullptr), 0);
  ASSERT_NE(definitionId, OdDbObjectId());
  EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{5, f.a}, {5, f.b}, {0, f.c}, {4, definitionId}}));
}

// A yard listed twice (as an older count wrote it) is handed out once, and kept once by a recount or a count.
TEST(BaseDefinition, AYardListedTwiceIsKeptOnce) {
  const std::vector<int16_t> counts = {5, 5, 1};
  auto ids = [](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b, b.c, b.c}); };
  {
    OutOfStepBase f(ids, &counts);
    EXPECT_EQ(membersOf(f.base()->getMembers()), (Members{{5, f.a}, {5, f.b}, {1, f.c}}));
    f.base(OdDb::kForWrite)->addYardDef(f.a, 2);
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{7, f.a}, {5, f.b}, {1, f.c}}));
  }
  {
    OutOfStepBase f(ids, &counts);
    f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{1, f.a}, {1, f.b}, {0, f.c}}));
  }
}

namespace {
// Bars placed as the placing commands place them (the cut lists the bar, which tells its definition, so the
// yard counts it) into cuts of one element far from the origin, each cut seen from the side.
struct SideElement {
  OdDbDatabase* db;
  OdDbObjectId formworkId;
  explicit SideElement(OdDbDatabase* in) : db(in) {
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    formwork->setCount(1.0);
    formworkId = appendToModelSpace(db, formwork.get());
  }
  // A cut of the element, named or not (the erase of an unnamed cut tells no bar).
  OdDbObjectId cut(const OdChar* name, double along) {
    OdSmartPtr<YlRcFormworkCut> made(new YlRcFormworkCut(name), kOdRxObjAttach);
    made->setCoordSystem(OdGePoint3d(1.0e6 + along, -2.0e6, 3.0e3), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis,
                         -OdGeVector3d::kYAxis);
    const OdDbObjectId id = appendToModelSpace(db, made.get());
    made->setFormworkId(formworkId);
    return id;
  }
  OdDbObjectId place(OdDbObjectId cutId, OdDbObjectId yardId, YlRcBarReferencePtr bar) {
    bar->barDefinitionId = yardId;
    bar->setFormworkCutId(cutId);
    const OdDbObjectId id = appendToModelSpace(db, bar.get());
    bar.release();
    YlRcBarDefinition::cast(yardId.openObject(OdDb::kForWrite))->appendFormworkCut(cutId);
    EXPECT_EQ(YlRcFormworkCut::cast(cutId.openObject(OdDb::kForWrite))->appendBarReference(id), 0);
    return id;
  }
};

OdDbObjectId addLayer(OdDbDatabase* db, const OdChar* name) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
  record->setName(name);
  return table->add(record.get());
}

void lockLayer(OdDbObjectId layer, bool locked) {
  OdDbLayerTableRecordPtr(layer.safeOpenObject(OdDb::kForWrite))->setIsLocked(locked);
}

Members countsOf(BaseFixture& f) { return membersOf(f.base()->getDefArray()); }
}  // namespace

// A bar left live in an erased cut still names its yard: one on a locked layer, which the cut's erase cannot
// open, or one in an unnamed cut, whose erase tells no bar. A recount counts it, and the erase of the other
// bar leaves the yard (before, the yard went, and only U brought it back); U gives the erased bar back, and
// the yard goes with the last of its bars.
TEST(BaseDefinition, ABarLeftInAnErasedCutKeepsItsYard) {
  LockedLayerBar::rxInit();
  for (bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "on a locked layer" : "in an unnamed cut");
    BaseFixture f;
    const OdDbObjectId yard = addYard(u"1", f.baseId, 2.0);
    const OdDbObjectId layer = addLayer(f.drawing.get(), u"Locked");
    SideElement element(f.drawing.get());
    const OdDbObjectId kept = element.cut(u"A1", 0.0), gone = element.cut(locked ? u"A2" : nullptr, 500.0);
    const OdDbObjectId counted = element.place(kept, yard, YlRcBarReference::createObject());
    YlRcBarReferencePtr leftBar = YlRcBarReference::createObject();
    if (locked) {
      leftBar = LockedLayerBar::createObject();
      leftBar->setLayer(layer);
    }
    const OdDbObjectId left = element.place(gone, yard, leftBar);
    ASSERT_EQ(countsOf(f), (Members{{2, yard}}));
    lockLayer(layer, true);
    YlRcFormworkCut::cast(gone.openObject(OdDb::kForWrite))->erase(true);
    ASSERT_TRUE(isErased(gone));
    ASSERT_FALSE(isErased(left));
    f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
    EXPECT_EQ(countsOf(f), (Members{{2, yard}}));

    f.drawing.get()->startUndoRecord();
    eraseBar(counted);
    EXPECT_FALSE(isErased(yard));
    EXPECT_EQ(countsOf(f), (Members{{1, yard}}));
    f.drawing.get()->undo();
    EXPECT_FALSE(isErased(counted));
    EXPECT_EQ(countsOf(f), (Members{{2, yard}}));

    eraseBar(counted);
    lockLayer(layer, false);
    eraseBar(left);
    EXPECT_TRUE(isErased(yard));
  }
  LockedLayerBar::rxUninit();
}

// Bars of a yard that name a cut of element E, far from the origin, which the cut's list does not hold (old
// copies, older drawings) add no count when placed. With the yard filed with no count or with one, the erase
// of one of them leaves the yard while the other names it, counting that one (before, the yard went and the
// other bar named an erased mark); U gives back the bar and the filed count, REDO takes the bar again, and the
// yard goes with the last of them.
TEST(BaseDefinition, AYardStaysWhileABarItsCutDoesNotListNamesIt) {
  for (int16_t filed : {0, 1}) {
    SCOPED_TRACE(filed);
    const std::vector<int16_t> counts = {5, 5, filed};
    OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b, b.c}); }, &counts);
    SideElement element(f.drawing.get());
    const OdDbObjectId cut = element.cut(u"A1", 0.0);
    const auto unlisted = [&] {
      YlRcBarReferencePtr bar = YlRcBarReference::createObject();
      bar->barDefinitionId = f.c;
      bar->setFormworkCutId(cut);
      const OdDbObjectId id = appendToModelSpace(f.drawing.get(), bar.get());
      YlRcBarDefinition::cast(f.c.openObject(OdDb::kForWrite))->appendFormworkCut(cut);
      return id;
    };
    const OdDbObjectId first = unlisted(), last = unlisted();
    ASSERT_FALSE(YlRcFormworkCut::cast(cut.openObject())->holdsReference(first));
    ASSERT_EQ(membersOf(f.base()->getMembers()), (Members{{5, f.a}, {5, f.b}, {filed, f.c}}));
    f.drawing.get()->startUndoRecord();
    eraseBar(first);
    EXPECT_FALSE(isErased(f.c));
    EXPECT_FALSE(isErased(last));
    EXPECT_EQ(membersOf(f.base()->getMembers()), (Members{{5, f.a}, {5, f.b}, {1, f.c}}));
    f.drawing.get()->undo();
    EXPECT_FALSE(isErased(first));
    EXPECT_FALSE(isErased(f.c));
    EXPECT_EQ(membersOf(f.base()->getMembers()), (Members{{5, f.a}, {5, f.b}, {filed, f.c}}));
    f.drawing.get()->redo();
    EXPECT_TRUE(isErased(first));
    EXPECT_FALSE(isErased(f.c));
    eraseBar(last);
    EXPECT_TRUE(isErased(f.c));
    EXPECT_EQ(membersOf(f.base()->getMembers()), (Members{{5, f.a}, {5, f.b}}));
  }
}

// The erase of a yard's last bar takes the yard along; U gives back the bar, the yard and its count in the
// base (the yard's un-erase under U took it off the base's lists again), and REDO takes them again.
TEST(BaseDefinition, UndoOfTheLastBarsEraseGivesTheYardBackToItsBase) {
  BaseFixture f;
  const OdDbObjectId yard = addYard(u"1", f.baseId, 2.0);
  SideElement element(f.drawing.get());
  const OdDbObjectId bar = element.place(element.cut(u"A1", 0.0), yard, YlRcBarReference::createObject());
  ASSERT_EQ(countsOf(f), (Members{{1, yard}}));
  f.drawing.get()->startUndoRecord();
  eraseBar(bar);
  ASSERT_TRUE(isErased(yard));
  f.drawing.get()->undo();
  EXPECT_FALSE(isErased(bar));
  EXPECT_FALSE(isErased(yard));
  EXPECT_EQ(countsOf(f), (Members{{1, yard}}));
  f.drawing.get()->redo();
  EXPECT_TRUE(isErased(yard));
  EXPECT_EQ(countsOf(f), Members());
}

namespace {
// A yard of a bent bar (2 along X, then 1 up) with one bar placed in a cut: what the divisions below divide.
OdDbObjectId yardToDivide(BaseFixture& f, SideElement& element) {
  const OdDbObjectId yard = addYardOf(vertexArray({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1", f.baseId);
  element.place(element.cut(u"A1", 0.0), yard, YlRcBarReference::createObject());
  return yard;
}
}  // namespace

// A division takes its bar to the pieces: the yard stays while other bars (one in no cut) name it, counting
// them, and goes with its bar when none does. A refused division (-1) changes nothing. U gives back the yard
// and its count.
TEST(BaseDefinition, ADivisionLeavesTheYardWhileOtherBarsNameIt) {
  enum class Divide { kOnePoint, kTwoPoints, kOnePointRefused, kTwoPointsRefused };
  const struct {
    const char* name;
    Divide divide;
    bool loose;  // a bar of the yard in no cut beside the counted one
    bool yardStays;
    int32_t count;  // the yard's count after the division when it stays
  } cases[] = {
      {"one point, a bar in no cut beside", Divide::kOnePoint, true, true, 1},
      {"two points, a bar in no cut beside", Divide::kTwoPoints, true, true, 1},
      {"one point, no other bar", Divide::kOnePoint, false, false, 0},
      {"two points, no other bar", Divide::kTwoPoints, false, false, 0},
      {"one point refused", Divide::kOnePointRefused, false, true, 1},
      {"two points refused", Divide::kTwoPointsRefused, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BaseFixture f;
    SideElement element(f.drawing.get());
    const OdDbObjectId yard = yardToDivide(f, element);
    if (c.loose) placeLoose(f.drawing.get(), yard);
    ASSERT_EQ(countsOf(f), (Members{{1, yard}}));

    f.drawing.get()->startUndoRecord();
    TZBar::TzDivideStatus status = 0;
    {
      YlRcBarYardDefinitionPtr divided = YlRcBarYardDefinition::cast(yard.openObject(OdDb::kForWrite));
      OdGeMatrix3d m1, m2;
      OdGeVector3d shift;
      OdDbObjectId first, second;
      const bool refused = c.divide == Divide::kOnePointRefused || c.divide == Divide::kTwoPointsRefused;
      if (c.divide == Divide::kOnePoint || c.divide == Divide::kOnePointRefused)
        status = divided->divideDefinition(OdGePoint3d(1, 0, 0), 21, refused ? 21 : 22, m1, m2, &first, &second,
                                           false, -1);
      else
        status = divided->divideDefinition(OdGePoint3d(refused ? 0.5 : 1, 0, 0),
                                           refused ? OdGePoint3d(1.5, 0, 0) : OdGePoint3d(2, 0.5, 0), 21, 22, m1, m2,
                                           &first, &second, false, true, -1, -1, shift);
      EXPECT_EQ(status, refused ? -1 : 0);
    }
    EXPECT_EQ(isErased(yard), !c.yardStays);
    EXPECT_EQ(countsOf(f), c.yardStays ? Members({{c.count, yard}}) : Members());
    if (status == -1) continue;
    f.drawing.get()->undo();
    EXPECT_FALSE(isErased(yard));
    EXPECT_EQ(countsOf(f), (Members{{1, yard}}));
  }
}

// A division takes the divided bar from its yard only when it leaves a piece for the bar to go to: one stored
// piece will do, the other refused. One that stores no piece (both marks hold other shapes, or the point
// names no segment) changes nothing and takes nothing, so the yard stays with the bar that names it. U
// gives back what a division took.
TEST(BaseDefinition, ADivisionTakesItsBarOnlyWhenAPieceIsLeft) {
  const struct {
    const char* name;
    bool twoPoints;
    OdGePoint3d at;  // one point: near the division point
    int32_t vertexIndex;  // one point: the segment searched
    std::vector<const char16_t*> taken;  // marks that hold other shapes
    TZBar::TzDivideStatus status;
    bool barTaken;
  } cases[] = {
      {"one point, both marks taken", false, {1, 0, 0}, -1, {u"21", u"22"}, 64 | 128, false},
      {"two points, both marks taken", true, {}, -1, {u"21", u"22"}, 64 | 128, false},
      {"one point, off the bar at a vertex index naming no segment", false, {50, 50, 0}, 5, {}, -1, false},
      {"one point, the first mark taken", false, {1, 0, 0}, -1, {u"21"}, 64, true},
      {"two points, the second mark taken", true, {}, -1, {u"22"}, 128, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BaseFixture f;
    SideElement element(f.drawing.get());
    const OdDbObjectId yard = yardToDivide(f, element);
    double length = 5.0;
    for (const char16_t* mark : c.taken) fileUnder(makeBar({{0, 0, 0}, {length++, 0, 0}}).get(), mark, false);
    ASSERT_EQ(countsOf(f), (Members{{1, yard}}));

    f.drawing.get()->startUndoRecord();
    TZBar::TzDivideStatus status = 0;
    OdDbObjectId first, second;
    {
      YlRcBarYardDefinitionPtr divided = YlRcBarYardDefinition::cast(yard.openObject(OdDb::kForWrite));
      OdGeMatrix3d m1, m2;
      OdGeVector3d shift;
      if (c.twoPoints)
        status = divided->divideDefinition(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0.5, 0), 21, 22, m1, m2, &first,
                                           &second, false, true, -1, -1, shift);
      else
        status = divided->divideDefinition(c.at, 21, 22, m1, m2, &first, &second, false, c.vertexIndex);
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(first.isNull() && second.isNull(), !c.barTaken);
    // Its only bar taken, the yard goes, as with both pieces stored.
    EXPECT_EQ(isErased(yard), c.barTaken);
    EXPECT_EQ(countsOf(f), c.barTaken ? Members() : Members({{1, yard}}));
    if (!c.barTaken) continue;  // nothing to undo: U would take back the set-up
    f.drawing.get()->undo();
    EXPECT_FALSE(isErased(yard));
    EXPECT_EQ(countsOf(f), (Members{{1, yard}}));
  }
}

// A two-point division whose piece takes the yard's own mark (its base's) answers a status and leaves the
// yard on its base with its other bar: a yard is not erased for its mark. U gives back the count.
TEST(BaseDefinition, ATwoPointDivisionIntoTheYardsOwnMarkKeepsTheYard) {
  BaseFixture f;
  SideElement element(f.drawing.get());
  const OdDbObjectId yard = yardToDivide(f, element);
  const OdDbObjectId loose = placeLoose(f.drawing.get(), yard);
  f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
  ASSERT_EQ(countsOf(f), (Members{{2, yard}}));
  f.drawing.get()->startUndoRecord();
  TZBar::TzDivideStatus status = -2;
  OdDbObjectId first, second;
  {
    YlRcBarYardDefinitionPtr divided = YlRcBarYardDefinition::cast(yard.openObject(OdDb::kForWrite));
    ASSERT_EQ(divided->getNrItemInt(), 12);
    OdGeMatrix3d m1, m2;
    OdGeVector3d shift;
    EXPECT_NO_THROW(status = divided->divideDefinition(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0.5, 0), 12, 22, m1, m2,
                                                       &first, &second, false, true, -1, -1, shift));
    EXPECT_TRUE(divided->isWriteEnabled());
  }
  // The base holds mark 12, so that piece is refused; the other is stored.
  EXPECT_EQ(status, 64);
  EXPECT_FALSE(second.isNull());
  EXPECT_FALSE(isErased(yard));
  EXPECT_FALSE(isErased(loose));
  EXPECT_EQ(countsOf(f), (Members{{1, yard}}));
  f.drawing.get()->undo();
  EXPECT_EQ(countsOf(f), (Members{{2, yard}}));
}

// A yard whose record names no base, asked before it joins one, finds the base once it has joined, however
// the base came to list it; U of the join takes the answer back and REDO gives it again. A recount of the
// cuts lists the yard that names the base without a new revision, so there only the changed base id tells
// the yard to search again.
TEST(BaseDefinition, AYardAskedBeforeItJoinsABaseFindsIt) {
  const struct {
    const char* name;
    std::function<void(YlRcBarBaseDefinition*, OdDbObjectId, OdDbObjectId)> join;  // base, yard, formwork
  } cases[] = {
      {"listed without a count",
       [](YlRcBarBaseDefinition* base, OdDbObjectId yard, OdDbObjectId) { base->appendYardDefId(yard); }},
      {"counted, its record naming no base after",
       [](YlRcBarBaseDefinition* base, OdDbObjectId yard, OdDbObjectId) {
         EXPECT_EQ(base->addYardDef(yard, 1), 0);
         YlRcBarYardDefinition::cast(yard.openObject(OdDb::kForWrite))->setBaseId(OdDbObjectId());
       }},
      {"listed by a recount of its cut, its record naming no base after",
       [](YlRcBarBaseDefinition* base, OdDbObjectId yard, OdDbObjectId formwork) {
         YlRcBarYardDefinition::cast(yard.openObject(OdDb::kForWrite))->setBaseId(base->objectId());
         base->checkFwCutArray(OdArray<OdDbObjectId>({formwork}));
         YlRcBarYardDefinition::cast(yard.openObject(OdDb::kForWrite))->setBaseId(OdDbObjectId());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BaseFixture f;
    const OdDbObjectId yard = addYard(u"1", OdDbObjectId());
    SideElement element(f.drawing.get());
    element.place(element.cut(u"A1", 0.0), yard, YlRcBarReference::createObject());
    const auto asked = [&]() { return YlRcBarYardDefinition::cast(yard.openObject())->resolvedBaseId(); };
    EXPECT_TRUE(asked().isNull());
    f.drawing.get()->startUndoRecord();
    c.join(f.base(OdDb::kForWrite).get(), yard, element.formworkId);
    ASSERT_NE(f.base()->getBarBaseIdArray(), nullptr);
    ASSERT_EQ(f.base()->getBarBaseIdArray()->length(), 1u);
    EXPECT_EQ(asked(), f.baseId);
    EXPECT_EQ(asked(), f.baseId);
    f.drawing.get()->undo();
    EXPECT_TRUE(asked().isNull());
    f.drawing.get()->redo();
    EXPECT_EQ(asked(), f.baseId);
  }
}

// A recount of the element's cuts lists a yard ring that names the base, but not one whose join U took
// back: its record names no base, and the id the join set lives on in memory only. Listed again, the base
// took in the ring's bars and mark once more.
TEST(BaseDefinition, ARecountPassesOverAYardRingWhoseJoinUTookBack) {
  BaseFixture f;
  const OdDbObjectId ring = yardrings::fileRing(f.drawing.get(), u"5");
  SideElement element(f.drawing.get());
  element.place(element.cut(u"A1", 0.0), ring, YlRcBarReference::createObject());
  const OdArray<OdDbObjectId> formworks({element.formworkId}), anyLayer;
  f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
  yardrings::joinAndUndo(f.baseId, ring);
  ASSERT_EQ(YlRcBarYardDefinition::cast(ring.openObject())->getBaseId(), f.baseId);
  EXPECT_EQ(f.base()->getLength(formworks, anyLayer), 0.0);
  f.base(OdDb::kForWrite)->checkFwCutArray(formworks);
  EXPECT_TRUE(f.base()->getMembers().isEmpty());
  EXPECT_TRUE(YlRcBarYardDefinition::cast(ring.openObject())->resolvedBaseId().isNull());
}

// Every copy of a bar counts in its yard as a placed bar: one that joins its original's cut, one copied
// along with its cut, one in no cut as its original. A recount finds the same count, U of the copy takes it
// away and REDO gives it again, and the yard goes with the last of its bars.
TEST(BaseDefinition, EveryCopyOfABarCountsInItsYard) {
  enum class Copy { kIntoItsCut, kWithItsCut, kInNoCut };
  const struct {
    const char* name;
    Copy copy;
  } cases[] = {{"into its cut", Copy::kIntoItsCut}, {"with its cut", Copy::kWithItsCut}, {"in no cut", Copy::kInNoCut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BaseFixture f;
    const OdDbObjectId yard = addYard(u"1", f.baseId, 2.0);
    SideElement element(f.drawing.get());
    const OdDbObjectId cut = element.cut(u"A1", 0.0);
    const OdDbObjectId counted = element.place(cut, yard, YlRcBarReference::createObject());
    const OdDbObjectId loose = placeLoose(f.drawing.get(), yard);
    f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
    ASSERT_EQ(countsOf(f), (Members{{2, yard}}));

    const OdDbObjectId original = c.copy == Copy::kInNoCut ? loose : counted;
    OdDbObjectIdArray copied({original});
    if (c.copy == Copy::kWithItsCut) copied = OdDbObjectIdArray({cut, original});
    SelectPickfirst({});
    if (c.copy == Copy::kWithItsCut) SelectPickfirst({cut, original});
    f.drawing.get()->startUndoRecord();
    OdDbIdMapping map(OdDb::kDcCopy);
    f.drawing.get()->deepCloneObjects(copied, f.drawing.get()->getModelSpaceId(), map);
    // COPY moves what it cloned to the second point.
    for (const OdDbObjectId& id : copied) {
      OdDbIdPair pair(id);
      ASSERT_TRUE(map.compute(pair) && pair.value().isValid());
      OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite))
          ->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1000)));
    }
    SelectPickfirst({});
    OdDbIdPair copy(original);
    ASSERT_TRUE(map.compute(copy));
    EXPECT_EQ(countsOf(f), (Members{{3, yard}}));
    f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
    EXPECT_EQ(countsOf(f), (Members{{3, yard}}));
    f.drawing.get()->undo();
    EXPECT_EQ(countsOf(f), (Members{{2, yard}}));
    f.drawing.get()->redo();
    EXPECT_EQ(countsOf(f), (Members{{3, yard}}));

    for (const OdDbObjectId& bar : {counted, loose, copy.value()}) {
      EXPECT_FALSE(isErased(yard));
      eraseBar(bar);
    }
    EXPECT_TRUE(isErased(yard));
  }
}

namespace {
OdArray<OdDbObjectId> formworksOf(OdDbDatabase* db) {
  OdArray<OdDbObjectId> out;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId().openObject()->isKindOf(YlRcFormwork::desc())) out.append(it->objectId());
  return out;
}

// Every length query of a base, in the order of their names.
const char* const kLengthQueries[] = {"model space", "given formworks", "layers", "description"};
std::vector<double> lengthsOf(const YlRcBarBaseDefinitionPtr& base, const OdArray<OdDbObjectId>& formworks) {
  char16_t buffer[64] = u"";
  char16_t* text = buffer;
  base->getDescString(Mobrel::TextSymbol(8), text);
  return {base->getLength(true, true, false, 0), base->getLength(formworks, true, true, false, 0),
          base->getLength(formworks, OdArray<OdDbObjectId>()), std::stod(win::utf16ToUtf8(buffer))};
}
}  // namespace

// A yard listed twice (as an older count wrote it) counts once in every length of the base, as listed
// once; listing the formworks' members files nothing for such a base until one is found beyond its list.
TEST(BaseDefinition, AYardListedTwiceCountsOnceInItsLength) {
  const std::vector<int16_t> counts = {1, 1, 1};
  std::vector<double> once;
  {
    OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b}); }, &counts);
    once = lengthsOf(f.base(), formworksOf(f.drawing.get()));
  }
  // a: 2 m x 1 bar x 2; b: 3 m x 1 bar x 3.
  ASSERT_EQ(once, std::vector<double>(4, 13.0));

  OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b, b.a}); }, &counts);
  const std::vector<double> twice = lengthsOf(f.base(), formworksOf(f.drawing.get()));
  for (size_t i = 0; i < twice.size(); ++i) EXPECT_NEAR(twice[i], once[i], 1e-9) << kLengthQueries[i];

  // The check in an undo step of its own: whether it told a change (modified) and recorded one.
  const auto check = [&f] {
    f.drawing.get()->clearUndo();
    f.drawing.get()->startUndoRecord();
    bool modified = false;
    {
      YlRcBarBaseDefinitionPtr w = f.base(OdDb::kForWrite);
      w->checkFwCutArray(formworksOf(f.drawing.get()));
      modified = w->isModified();
    }
    return std::make_pair(modified, f.drawing.get()->hasUndo());
  };
  const std::vector<OdUInt8> before = filedBytes(f.baseId);
  EXPECT_EQ(check(), std::make_pair(false, false));
  EXPECT_EQ(filedBytes(f.baseId), before);

  // A yard of the base with a bar placed before it named the base: found, it is listed after the filed
  // ids, which keep their counts.
  const OdDbObjectId d = addYard(u"4", OdDbObjectId(), 5.0);
  f.placeIn(d, 1.0);
  YlRcBarYardDefinition::cast(d.openObject(OdDb::kForWrite))->setBaseId(f.baseId);
  const std::vector<OdUInt8> listed = filedBytes(f.baseId);
  // The change is told and recorded: a write that skipped them would leave readers and U behind.
  EXPECT_EQ(check(), std::make_pair(true, true));
  EXPECT_EQ(membersOf(f.base()->getMembers()), (Members{{1, f.a}, {1, f.b}, {0, d}}));
  EXPECT_EQ(f.base()->getBarBaseIdArray()->length(), 4u);
  EXPECT_NEAR(f.base()->getLength(true, true, false, 0), 18.0, 1e-9);
  f.drawing.get()->undo();
  EXPECT_EQ(filedBytes(f.baseId), listed);
  EXPECT_EQ(f.base()->getBarBaseIdArray()->length(), 3u);
}

namespace {
// A yard whose bars are the given objects, as many as a test needs without placing them one by one.
struct CrowdedYard : YlRcBarYardDefinition {
  OdArray<OdDbObjectId> bars;
  void getRefIdArray(OdArray<OdDbObjectId>& ids) override { ids.append(bars); }
};

constexpr int32_t kMostFiled = 32767;
}  // namespace

// Counts are filed in 16 bits: counting past what they hold files the most they do, never a wrapped
// (negative) count, whether a placing adds to a count near the bound, a yard comes with a large count, a
// recount finds more bars, or an erase recounts the bars left.
TEST(BaseDefinition, ACountPastSixteenBitsHoldsAtTheMost) {
  {
    const std::vector<int16_t> nearTheBound = {kMostFiled - 1, 1};
    OutOfStepBase f([](const OutOfStepBase& b) { return OdArray<OdDbObjectId>({b.a, b.b}); }, &nearTheBound);
    for (int placed = 0; placed < 2; ++placed) f.placeIn(f.a, 1.0);
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{kMostFiled, f.a}, {1, f.b}}));
    EXPECT_EQ(f.base(OdDb::kForWrite)->addYardDef(f.c, 40000), 0);
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{kMostFiled, f.a}, {1, f.b}, {kMostFiled, f.c}}));
    // Placed bars of a left: erasing one takes one away and keeps the yard.
    eraseBar(lastBarOf(f.a));
    EXPECT_FALSE(isErased(f.a));
    EXPECT_EQ(membersOf(f.base()->getDefArray()), (Members{{kMostFiled - 1, f.a}, {1, f.b}, {kMostFiled, f.c}}));
  }
  // Two yards of the same bars, more than a count holds, each counted 1.
  BaseFixture f;
  OdDbDatabase* db = f.drawing.get();
  OdArray<OdDbObjectId> bars;
  for (int i = 0; i < kMostFiled + 3; ++i) {
    YlRcBarReferencePtr bar = YlRcBarReference::createObject();
    bars.append(db->addOdDbObject(bar.get()));
  }
  OdDbObjectId yards[2];
  for (OdDbObjectId& yard : yards) {
    OdSmartPtr<CrowdedYard> crowded(new CrowdedYard, kOdRxObjAttach);
    crowded->bars = bars;
    crowded->setBaseId(f.baseId);
    yard = db->addOdDbObject(crowded.get());
    ASSERT_EQ(f.base(OdDb::kForWrite)->addYardDef(yard, 1), 0);
  }
  // The erase of the first yard's counted bar recounts the bars left; a recount counts the second's.
  EXPECT_EQ(f.base(OdDb::kForWrite)->removeYardBar(yards[0], bars[0]), 0);
  EXPECT_FALSE(isErased(yards[0]));
  EXPECT_EQ(members(f.base().get()),
            (std::vector<std::pair<int32_t, OdDbObjectId>>{{kMostFiled, yards[0]}, {1, yards[1]}}));
  f.base(OdDb::kForWrite)->checkBarBaseDef(nullptr);
  EXPECT_EQ(members(f.base().get()),
            (std::vector<std::pair<int32_t, OdDbObjectId>>{{kMostFiled, yards[0]}, {kMostFiled, yards[1]}}));
}

// Joining a base into an equal mark files its yards there as new members, each with its placed bars, one
// in no cut too; the equal mark's own members keep their counts, also where its lists were out of step (an
// older drawing). U takes the join back.
TEST(BaseDefinition, JoiningAnEqualMarkCountsEveryPlacedBarOfItsYards) {
  BarDialogs library;
  ASSERT_TRUE(library.loaded());
  for (bool outOfStep : {false, true}) {
    SCOPED_TRACE(outOfStep ? "the equal mark's lists out of step" : "the equal mark's lists in step");
    BaseFixture f;
    SideElement element(f.drawing.get());
    const OdDbObjectId cut = element.cut(u"A1", 0.0);
    const OdDbObjectId yard = addYard(u"1", f.baseId, 2.0);
    element.place(cut, yard, YlRcBarReference::createObject());
    placeLoose(f.drawing.get(), yard);
    // The equal mark: 2 m placed, as many as this base's 2 m in the element (a bar in no cut is in none).
    // Placed before the yard names the base, so that no placing counts into its lists.
    const OdDbObjectId otherYard = addYard(u"2", OdDbObjectId(), 2.0);
    element.place(cut, otherYard, YlRcBarReference::createObject());
    const std::vector<int16_t> noCounts;
    OdSmartPtr<YlRcBarBaseDefinition> other(outOfStep ? new FiledBase({otherYard}, &noCounts)
                                                      : YlRcBarBaseDefinition::createObject().detach(),
                                            kOdRxObjAttach);
    other->barDiameter = 0.012;
    const OdDbObjectId otherId = fileUnder(other.get(), u"13", false);
    other.release();
    YlRcBarYardDefinition::cast(otherYard.openObject(OdDb::kForWrite))->setBaseId(otherId);
    if (!outOfStep) {
      EXPECT_EQ(YlRcBarBaseDefinition::cast(otherId.openObject(OdDb::kForWrite))->addYardDef(otherYard, 1), 0);
    }
    const auto membersOfOther = [&] { return membersOf(YlRcBarBaseDefinition::cast(otherId.openObject())->getMembers()); };
    const Members before = membersOfOther();
    ASSERT_EQ(before, (Members{{outOfStep ? 0 : 1, otherYard}}));

    DialogAnswers warning({184}, [](HWND, std::u16string& block) {
      block = u"ok";
      return true;
    });
    f.drawing.get()->startUndoRecord();
    OdChar mark[20] = u"";
    OdDbObjectId found;
    ASSERT_EQ(f.base(OdDb::kForWrite)->searchBarShapeInDb(mark, &found, nullptr), 31);
    EXPECT_EQ(found, otherId);
    const Members joined = membersOfOther();
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0], (std::pair<int32_t, OdDbObjectId>{1, otherYard}));
    EXPECT_EQ(joined[1].first, 2);
    EXPECT_NE(joined[1].second, yard);
    EXPECT_EQ(membersOf(YlRcBarBaseDefinition::cast(otherId.openObject())->getDefArray()), joined);
    f.drawing.get()->undo();
    EXPECT_EQ(membersOfOther(), before);
    EXPECT_EQ(countsOf(f), (Members{{1, yard}}));
  }
}
