// Marks found from rebar entities of every kind, marks hidden and shown with their descriptions and row
// dimensions, marks removed with their bars (locked layers, yard definitions, the window's element filter),
// the property sheet of the edit plug-in and the edit plug-in's word of an erased mark.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BarsInNoCut.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "GiRecorder.h"
#include "HostScript.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarVertex.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "filed_base.h"
#include "item_env.h"
#include "model_space_bars.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbObjectId cutOf(ItemDrawing& d, const OdDbObjectId& bar) {
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setRefId(bar);
  return append(d.db(), cut.get());
}

OdDbObjectId describe(ItemDrawing& d, const OdDbObjectId& cut) {
  YlShBarDescriptionPtr description = YlShBarDescription::createObject();
  description->setDescObjectId(cut);
  return append(d.db(), description.get());
}

OdDbObjectId dimension(ItemDrawing& d, std::initializer_list<OdDbObjectId> cuts) {
  YlShBarRowDimensionPtr dimension = YlShBarRowDimension::createObject();
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : cuts) ids.append(id);
  dimension->setDescribedBars(ids);
  return append(d.db(), dimension.get());
}

OdDbObjectId scheme(ItemDrawing& d, const OdDbObjectId& definition) {
  YlRcBarSummaryPtr scheme = YlRcBarSummary::createObject();
  scheme->setBarDefId(definition);
  return append(d.db(), scheme.get());
}

// Straight yard definitions of the mark, named by no base yet.
std::vector<OdDbObjectId> yardsOfMark(ItemDrawing& d, int32_t mark, int32_t yards) {
  OdDbDictionaryPtr named = d.db()->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  const OdString dictName(YlRcBarDefinition::m_barYardDefDictName);
  OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(dictName, OdDb::kForWrite));
  if (dict.isNull()) {
    dict = OdDbDictionary::createObject();
    named->setAt(dictName, dict);
  }
  std::vector<OdDbObjectId> yardIds;
  for (int32_t i = 0; i < yards; ++i) {
    YlRcBarVertexArray a;
    a.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
    a.append(new YlRcBarVertex(OdGePoint3d(2.0 + i, 0, 0), OdGeVector3d(), 0.0, false));
    const std::u16string name = win::format(u"%d", mark * 100 + i + 1);
    YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                            OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B",
                                                            0.0, 0.0, 0.0, name.c_str(), 0, -1, true, -1, 0, u"Y", -1, -1),
                                  kOdRxObjAttach);
    yard->setNrItemSimple(name.c_str());
    yardIds.push_back(dict->setAt(OdString(name.c_str()), yard));
  }
  return yardIds;
}

OdDbObjectId fileBase(ItemDrawing& d, int32_t mark, YlRcBarBaseDefinition* base) {
  base->setNrItemSimple(win::format(u"%d", mark).c_str());
  OdDbObjectId baseId;
  EXPECT_EQ(YlRcBarItems(d.db()).mergeDef(base, baseId), 0);
  return baseId;
}

// A running-metre mark: a base definition under the mark with straight yard definitions of its own.
OdDbObjectId baseMark(ItemDrawing& d, int32_t mark, int32_t yards, std::vector<OdDbObjectId>& yardIds) {
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
  base->barDiameter = 0.012;
  const OdDbObjectId baseId = fileBase(d, mark, base.get());
  yardIds = yardsOfMark(d, mark, yards);
  for (const OdDbObjectId& yardId : yardIds)
    YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForWrite))->addYardDef(yardId, 1);
  return baseId;
}

// A base under the mark as an older drawing may hold it, listing the yards with the counts given (none: no
// count list); the yards then name it.
OdDbObjectId filedBaseMark(ItemDrawing& d, int32_t mark, const std::vector<OdDbObjectId>& yardIds,
                           const std::vector<int16_t>* counts) {
  OdArray<OdDbObjectId> ids;
  for (const OdDbObjectId& id : yardIds) ids.append(id);
  OdSmartPtr<FiledBase> base(new FiledBase(ids, counts), kOdRxObjAttach);
  const OdDbObjectId baseId = fileBase(d, mark, base.get());
  for (const OdDbObjectId& id : yardIds)
    if (!id.isNull()) YlRcBarYardDefinition::cast(id.openObject(OdDb::kForWrite))->setBaseId(baseId);
  return baseId;
}

OdDbObjectId layer(ItemDrawing& d, const char16_t* name, bool locked) {
  OdDbLayerTablePtr table = d.db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
  record->setName(name);
  record->setIsLocked(locked);
  return table->add(record);
}

void putOnLayer(const OdDbObjectId& entity, const OdDbObjectId& layerId) {
  OdDbEntityPtr open = entity.safeOpenObject(OdDb::kForWrite);
  open->setLayer(layerId);
}

// An element of the name whose formwork lists its cut, so that the formwork finds the cut's bars.
OdDbObjectId listedElement(ItemDrawing& d, const char16_t* name) {
  OdDbObjectId cut = d.element(name);
  YlRcFormworkPtr formwork = d.formworkOf(cut).safeOpenObject(OdDb::kForWrite);
  formwork->appendFormworkCut(cut, false);
  return cut;
}

bool shown(const OdDbObjectId& entity) {
  PvReoDbObjectPointer<OdDbEntity> open(entity, OdDb::kForRead);
  return open.openStatus() == eOk && open.object()->visibility() == OdDb::kVisible;
}

bool shownDefinition(const OdDbObjectId& definition) {
  PvReoDbObjectPointer<YlRcBarDefinition> open(definition, OdDb::kForRead);
  return open.openStatus() == eOk && open.object()->get2DVisibility() == OdDb::kVisible;
}

bool erased(const OdDbObjectId& id) { return id.isErased(); }

std::vector<int32_t> g_marks;
void collect(int32_t mark) { g_marks.push_back(mark); }

std::vector<int32_t> selectAll() {
  g_marks.clear();
  ovhost::scriptClear();
  ovhost::scriptAppend(u"ALL\n\n");
  EXPECT_TRUE(SelBars(&collect));
  ovhost::scriptClear();
  return g_marks;
}

}  // namespace

// Every kind the selection admits gives its mark: bars, bar cuts, descriptions and row dimensions of one
// definition's cuts, schemes, and the bars of a yard definition with their base's mark; a row dimension
// over cuts of two definitions gives none.
TEST(ItemManagerSelecting, TheMarksOfEveryKindOfRebarEntity) {
  ItemDrawing d;
  const OdDbObjectId three = d.mark(3), four = d.mark(4);
  const OdDbObjectId b3 = d.bar(three), b3too = d.bar(three), b4 = d.bar(four);
  const OdDbObjectId c3 = cutOf(d, b3), c3too = cutOf(d, b3too), c4 = cutOf(d, b4);
  describe(d, c3);
  dimension(d, {c3, c3too});
  dimension(d, {c3, c4});
  scheme(d, four);
  std::vector<OdDbObjectId> yards;
  baseMark(d, 12, 1, yards);
  const OdDbObjectId yardBar = d.bar(yards[0]);
  describe(d, cutOf(d, yardBar));
  EXPECT_EQ(selectAll(), (std::vector<int32_t>{3, 3, 4, 3, 3, 4, 3, 3, 4, 12, 12, 12}));
}

// A yard ring files no base: read back, its bars give the mark of the base that lists it, and once U took
// back its join, no base's mark (its id stays in memory, which the search does not trust).
TEST(ItemManagerSelecting, TheBarsOfAYardRingGiveTheMarkOfTheBaseListingIt) {
  ItemDrawing d;
  std::vector<OdDbObjectId> none;
  const OdDbObjectId baseId = baseMark(d, 14, 0, none);
  YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForWrite))->checkBarBaseDef(nullptr);
  YlRcBarYardDefinitionRingPtr ring(
      new YlRcBarYardDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 6.283185307179586, 0, 0, nullptr, nullptr, 0.0,
                                    0.0, 0.01, u"B500B", 0.0, u"1401", 0, -1, false, -1, 0, u"YR", -1, -1),
      kOdRxObjAttach);
  ring->setNrItemSimple(u"1401");
  OdDbDictionaryPtr named = d.db()->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr yards = OdDbDictionary::cast(
      named->getAt(OdString(YlRcBarDefinition::m_barYardDefDictName), OdDb::kForWrite));
  if (yards.isNull()) {
    yards = OdDbDictionary::createObject();
    named->setAt(OdString(YlRcBarDefinition::m_barYardDefDictName), yards);
  }
  const OdDbObjectId ringId = yards->setAt(u"1401", ring);
  yards.release();
  named.release();
  ring.release();
  d.bar(ringId, listedElement(d, u"E"));
  EXPECT_EQ(selectAll(), std::vector<int32_t>());

  d.db()->startUndoRecord();
  ASSERT_EQ(YlRcBarBaseDefinition::cast(baseId.openObject(OdDb::kForWrite))->addYardDef(ringId, 1), 0);
  EXPECT_EQ(selectAll(), (std::vector<int32_t>{14}));
  {  // as read back: the record holds no base
    YlRcBarYardDefinitionPtr readBack = YlRcBarYardDefinition::cast(ringId.openObject(OdDb::kForWrite));
    readBack->baseId = OdDbObjectId();
  }
  EXPECT_EQ(selectAll(), (std::vector<int32_t>{14}));
  YlRcBarYardDefinition::cast(ringId.openObject(OdDb::kForWrite))->setBaseId(baseId);
  d.db()->undo();
  EXPECT_EQ(selectAll(), std::vector<int32_t>());
}

// Hiding hides the bars' definitions with the descriptions and row dimensions of their cuts (a yard
// definition's counting for its base); a negative flag hides all of it, and the undo record shows
// again what was hidden; other marks keep theirs.
TEST(ItemManagerVisibility, MarksWithTheirDescriptionsAndRowDimensions) {
  ItemDrawing d;
  RecordingWindow window;
  OpenManager open;  // the undo stack starts empty
  const OdDbObjectId three = d.mark(3), four = d.mark(4);
  const OdDbObjectId c3 = cutOf(d, d.bar(three)), c4 = cutOf(d, d.bar(four));
  const OdDbObjectId description3 = describe(d, c3), dimension3 = dimension(d, {c3}), description4 = describe(d, c4);
  std::vector<OdDbObjectId> yards;
  const OdDbObjectId base = baseMark(d, 12, 2, yards);
  const OdDbObjectId yardDescription = describe(d, cutOf(d, d.bar(yards[1])));
  auto state = [&] {
    return std::vector<bool>{shownDefinition(three), shownDefinition(yards[0]), shownDefinition(yards[1]),
                             shown(description3),    shown(dimension3),         shown(yardDescription),
                             shownDefinition(four),  shown(description4)};
  };
  const std::vector<bool> all(8, true);
  const std::vector<bool> hidden{false, false, false, false, false, false, true, true};
  const int32_t marks[] = {3, 12};
  struct Case {
    int32_t flag;
    std::vector<bool> after;
  } cases[] = {{0, hidden}, {-1, hidden}, {1, all}, {2, all}};
  // Each case from the state the one before left; the undo of a hiding shows all, that of a showing hides.
  for (const Case& c : cases) {
    ASSERT_TRUE(SetVisibilityIM(marks, 2, c.flag)) << c.flag;
    EXPECT_EQ(state(), c.after) << c.flag;
    bool more = true;
    ASSERT_TRUE(UndoRecord(&more)) << c.flag;
    EXPECT_FALSE(more);
    EXPECT_EQ(state(), c.flag > 0 ? hidden : all) << c.flag;
  }
  (void)base;
  // Marks without a definition: nothing changes and nothing is recorded.
  const int32_t none[] = {98, 99};
  EXPECT_TRUE(SetVisibilityIM(none, 2, 1));
  EXPECT_EQ(state(), hidden);
  bool more = true;
  EXPECT_FALSE(UndoRecord(&more));
  EXPECT_TRUE(SetVisibilityIM(nullptr, 3, 0));
}

// The objects a database tells of as modified, in order.
struct ModifiedObjects : OdDbDatabaseReactor {
  std::vector<OdDbObjectId> ids;
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override { ids.push_back(object->objectId()); }
  bool has(const OdDbObjectId& id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
};

// Renumbering redraws the descriptions of the bars of every changed mark, once at its end, and no others.
TEST(ItemManagerRenumbering, RedrawsTheDescriptionsOfTheChangedMarks) {
  ItemDrawing d;
  OpenManager open;
  std::vector<OdDbObjectId> descriptions;
  for (int32_t m : {1, 2, 5, 6}) {
    const OdDbObjectId bar = d.bar(d.mark(m)), cut = cutOf(d, bar);
    PvReoDbObjectPointer<YlRcBarReference>(bar, OdDb::kForWrite).object()->appendBarCutIdSimple(cut);
    descriptions.push_back(describe(d, cut));
    PvReoDbObjectPointer<YlShBarDescription>(descriptions.back(), OdDb::kForWrite).object()->addInnerText(u"&I");
  }
  OdSmartPtr<ModifiedObjects> modified = OdRxObjectImpl<ModifiedObjects>::createObject();
  d.db()->addReactor(modified.get());
  struct Case {
    const char* what;
    std::function<bool()> run;
    std::vector<bool> redrawn;  // of marks 1, 2, 5, 6 as they were
  } cases[] = {
      {"5 to 9", [] { return RenameItemEx(5, 9, false); }, {false, false, true, false}},
      {"block 1..2 first 3", [] { return SetFirstItemNumber(3, 1, 2); }, {true, true, false, false}},
      {"all first 20", [] { return SetFirstItemNumber(20, 0, 0); }, {true, true, true, true}},
  };
  // The mark each description files (its inner text), and what drawing it gives.
  const auto filedMarks = [&] {
    std::vector<OdString> marks;
    for (const OdDbObjectId& id : descriptions) {
      PvReoDbObjectPointer<YlShBarDescription> open(id, OdDb::kForRead);
      marks.push_back(open.object()->innerText(0)->textString());
    }
    return marks;
  };
  const auto drawnMarks = [&] {
    for (const OdDbObjectId& id : descriptions) {
      OdGiRecorder unseen;
      unseen.draw(PvReoDbObjectPointer<YlShBarDescription>(id, OdDb::kForRead).object());
    }
    return filedMarks();
  };
  drawnMarks();
  for (const Case& c : cases) {
    modified->ids.clear();
    const std::vector<OdString> before = filedMarks();
    d.db()->startUndoRecord();
    ASSERT_TRUE(c.run()) << c.what;
    std::vector<bool> redrawn, renamed;
    for (const OdDbObjectId& id : descriptions) redrawn.push_back(modified->has(id));
    EXPECT_EQ(redrawn, c.redrawn) << c.what;
    for (const OdDbObjectId& id : descriptions)
      EXPECT_LE(std::count(modified->ids.begin(), modified->ids.end(), id), 1) << c.what;
    // Each files its new mark in the renumbering's step: a draw finds nothing to change, and U gives back
    // the old marks.
    const std::vector<OdString> after = filedMarks();
    for (size_t i = 0; i < after.size(); ++i) renamed.push_back(after[i] != before[i]);
    EXPECT_EQ(renamed, c.redrawn) << c.what;
    EXPECT_EQ(drawnMarks(), after) << c.what;
    d.db()->startUndoRecord();
    d.db()->undo();
    EXPECT_EQ(filedMarks(), before) << c.what;
    d.db()->redo();
    EXPECT_EQ(filedMarks(), after) << c.what;
  }
  d.db()->removeReactor(modified.get());
}

// Removal: the mark goes with its bars; a bar on a locked layer keeps the whole mark, also in the third
// yard definition of a base; a yard definition that cannot be opened for the removal keeps the mark
// whole instead of leaving yard definitions without their base; marks without definition are passed over.
TEST(ItemManagerRemoval, MarksWithTheirBarsOrNotAtAll) {
  ItemDrawing d;
  const OdDbObjectId locked = layer(d, u"LOCKED", true);
  const OdDbObjectId cut = listedElement(d, u"A");
  const OdDbObjectId three = d.mark(3), four = d.mark(4);
  const OdDbObjectId bar3 = d.bar(three, cut), bar4 = d.bar(four, cut);
  putOnLayer(d.bar(four, cut), locked);
  std::vector<OdDbObjectId> yards;
  const OdDbObjectId base = baseMark(d, 12, 3, yards);
  for (const OdDbObjectId& yard : yards) d.bar(yard, cut);
  putOnLayer(d.bar(yards[2], cut), locked);
  std::vector<OdDbObjectId> freeYards;
  const OdDbObjectId freeBase = baseMark(d, 13, 2, freeYards);
  const OdDbObjectId freeBar = d.bar(freeYards[1], cut);

  const int32_t marks[] = {3, 4, 12, 99};
  EXPECT_TRUE(RemoveBars(marks, 4));
  EXPECT_TRUE(d.definitionOf(3).isNull());
  EXPECT_TRUE(erased(bar3));
  EXPECT_FALSE(d.definitionOf(4).isNull());
  EXPECT_FALSE(erased(bar4));
  EXPECT_FALSE(erased(base));
  for (const OdDbObjectId& yard : yards) EXPECT_FALSE(erased(yard));

  {
    // Held open for notify elsewhere, the second yard definition cannot be opened for write.
    OdDbObjectPtr busy;
    ASSERT_EQ(freeYards[1].openObject(busy, OdDb::kForNotify), eOk);
    const int32_t mark = 13;
    EXPECT_TRUE(RemoveBars(&mark, 1));
    EXPECT_FALSE(erased(freeBase));
    for (const OdDbObjectId& yard : freeYards) EXPECT_FALSE(erased(yard));
    EXPECT_FALSE(erased(freeBar));
  }
  const int32_t mark = 13;
  EXPECT_TRUE(RemoveBars(&mark, 1));
  EXPECT_TRUE(erased(freeBase));
  for (const OdDbObjectId& yard : freeYards) EXPECT_TRUE(erased(yard));
  EXPECT_TRUE(erased(freeBar));
  EXPECT_TRUE(RemoveBars(nullptr, 2));
}

// The window removes outside any command: the bar tables, which count the bars, are asked to follow once
// per removal that took something away, and not for one that took nothing.
TEST(ItemManagerRemoval, ARemovalAsksTheTablesToFollowOnce) {
  const TableProbe tables;
  ASSERT_GE(tables.updatesAsked(), 0);
  ItemDrawing d;
  const OdDbObjectId locked = layer(d, u"LOCKED", true);
  const OdDbObjectId cut = listedElement(d, u"A");
  for (int32_t m : {1, 2, 3}) d.bar(d.mark(m), cut);
  putOnLayer(d.bar(d.mark(4), cut), locked);
  const struct {
    const char* what;
    std::vector<int32_t> marks;
    int32_t updates;
  } cases[] = {{"two marks", {1, 2}, 1}, {"a mark and one without definition", {3, 99}, 1},
               {"a mark kept by its locked bar", {4}, 0}, {"no such marks", {98, 99}, 0}, {"none", {}, 0}};
  for (const auto& c : cases) {
    const int32_t asked = tables.updatesAsked();
    EXPECT_TRUE(RemoveBars(c.marks.data(), static_cast<uint32_t>(c.marks.size()))) << c.what;
    EXPECT_EQ(tables.updatesAsked() - asked, c.updates) << c.what;
  }
  EXPECT_TRUE(d.definitionOf(1).isNull() && d.definitionOf(2).isNull() && d.definitionOf(3).isNull());
  EXPECT_FALSE(d.definitionOf(4).isNull());
}

// Bars and rows in no element cut go with their mark as those in a cut do, a yard mark's with its base; one
// of them on a locked layer keeps the whole mark as a bar in a cut does.
TEST(ItemManagerRemoval, BarsInNoCutGoWithTheirMarkOrKeepItWhole) {
  ItemDrawing d;
  const OdDbObjectId locked = layer(d, u"LOCKED", true);
  const OdDbObjectId cut = listedElement(d, u"A");
  const OdDbObjectId five = d.mark(5), six = d.mark(6);
  const std::vector<OdDbObjectId> gone = {d.bar(five, cut), d.bar(five), d.row(five, 2)};
  const OdDbObjectId kept = d.bar(six), lockedBar = d.bar(six);
  putOnLayer(lockedBar, locked);
  std::vector<OdDbObjectId> yards;
  const OdDbObjectId base = baseMark(d, 14, 1, yards);
  const OdDbObjectId yardBar = d.bar(yards[0]);

  const int32_t marks[] = {5, 6, 14};
  EXPECT_TRUE(RemoveBars(marks, 3));
  EXPECT_TRUE(d.definitionOf(5).isNull());
  for (const OdDbObjectId& bar : gone) EXPECT_TRUE(erased(bar));
  EXPECT_FALSE(d.definitionOf(6).isNull());
  EXPECT_FALSE(erased(kept) || erased(lockedBar));
  EXPECT_TRUE(erased(base) && erased(yards[0]) && erased(yardBar));
}

namespace {
// A bar of the definition naming the cut that the cut does not list (an older writer or an old copy left
// it so).
OdDbObjectId unlistedBar(ItemDrawing& d, const OdDbObjectId& definition, const OdDbObjectId& cut) {
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = definition;
  bar->formworkCutId = cut;
  return append(d.db(), bar.get());
}

}  // namespace

// A bar naming an element's cut that the cut does not list is the element's bar as a listed one is: it
// goes with its mark (the whole mark, or its bars in the elements the window's filter lists), keeps the
// whole mark on a locked layer, and U gives it back, still unlisted. The element lies far from the origin.
TEST(ItemManagerRemoval, BarsTheirCutDoesNotListGoWithTheirMark) {
  ItemDrawing d;
  RecordingWindow window;
  OpenManager open;
  const OdDbObjectId locked = layer(d, u"LOCKED", true);
  const OdDbObjectId inA = listedElement(d, u"A"), inB = listedElement(d, u"B");
  YlRcFormworkCutPtr(inA.safeOpenObject(OdDb::kForWrite))
      ->setCoordSystem(OdGePoint3d(1.0e6, -2.0e6, 3.0e3), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                       OdGeVector3d::kZAxis);
  const struct {
    const char* what;
    bool lockedUnlisted;
    const char16_t* filter;  // the window's element filter (multi-string), none when null
    bool definitionGoes;
  } cases[] = {
      {"the whole mark", false, nullptr, true},
      {"the unlisted bar on a locked layer", true, nullptr, false},
      {"its bars in the filtered element", false, u"A\0", false},
  };
  int32_t mark = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++mark;
    const OdDbObjectId definition = d.mark(mark);
    const OdDbObjectId listedBar = d.bar(definition, inA), unlisted = unlistedBar(d, definition, inA);
    const OdDbObjectId inOther = d.bar(definition, inB);
    if (c.lockedUnlisted) putOnLayer(unlisted, locked);
    ItemFilterParams p{};
    p.allDiameters = 1;
    p.elementFilter = c.filter ? 1 : 0;
    p.elements = c.filter;
    ASSERT_TRUE(SetFilter(&p));
    window.setFilterActive(c.filter != nullptr);

    d.db()->startUndoRecord();
    EXPECT_TRUE(RemoveBars(&mark, 1));
    EXPECT_EQ(erased(definition), c.definitionGoes);
    const bool inAGo = !c.lockedUnlisted;
    EXPECT_EQ((std::vector<bool>{erased(listedBar), erased(unlisted), erased(inOther)}),
              (std::vector<bool>{inAGo, inAGo, c.definitionGoes}));
    {
      const ModelSpaceBars left = LookAtModelSpace(d.db());
      EXPECT_EQ(left.namingErased + left.auditErrors, 0);
    }
    if (c.lockedUnlisted) {
      // Refused, the removal left no step to undo.
      OdDbLayerTableRecordPtr(locked.safeOpenObject(OdDb::kForWrite))->setIsLocked(false);
      continue;
    }
    d.db()->undo();
    EXPECT_FALSE(erased(definition) || erased(listedBar) || erased(unlisted) || erased(inOther));
    EXPECT_FALSE(YlRcFormworkCutPtr(inA.safeOpenObject())->holdsReference(unlisted));
    {
      const ModelSpaceBars left = LookAtModelSpace(d.db());
      EXPECT_EQ(left.namingErased + left.auditErrors, 0);
    }
  }
  window.setFilterActive(false);
  ItemFilterParams none{};
  none.allDiameters = 1;
  EXPECT_TRUE(SetFilter(&none));
}

namespace {
// The counts a base keeps of its yard definitions.
std::vector<int32_t> yardCounts(const OdDbObjectId& base) {
  std::vector<int32_t> counts;
  for (const YlRcDefToYard& member : YlRcBarBaseDefinition::cast(base.openObject())->getMembers())
    counts.push_back(member.count);
  return counts;
}
}  // namespace

// Marks removed at once where they share element cuts: each takes exactly its own bars along (listed, left
// unlisted by the cut they name, in no cut, in a second cut, its yards' under a base), the marks left keep
// theirs and their yard counts, and U gives every object back as it was filed. After the cuts' lists were
// first looked at (an earlier removal), a listed bar moved over to a removed mark and a bar listed since go
// with the mark they name now.
TEST(ItemManagerRemoval, MarksSharingCutsGoEachWithItsOwnBars) {
  ItemDrawing d;
  const OdDbObjectId a = listedElement(d, u"A"), b = listedElement(d, u"B");
  std::vector<OdDbObjectId> marks;
  for (int32_t m = 1; m <= 6; ++m) marks.push_back(d.mark(m));
  std::vector<std::vector<OdDbObjectId>> bars(7);
  for (int32_t m = 1; m <= 6; ++m)
    for (int i = 0; i < 3; ++i) bars[m].push_back(d.bar(marks[m - 1], a));
  for (int32_t m : {1, 2, 5}) bars[m].push_back(d.bar(marks[m - 1], b));
  bars[3].push_back(unlistedBar(d, marks[2], a));
  bars[4].push_back(d.bar(marks[3]));
  std::vector<OdDbObjectId> keptYards, goneYards;
  const OdDbObjectId keptBase = baseMark(d, 12, 2, keptYards), goneBase = baseMark(d, 13, 1, goneYards);
  std::vector<OdDbObjectId> keptYardBars, goneYardBars;
  for (const OdDbObjectId& yard : keptYards) keptYardBars.push_back(d.bar(yard, a));
  for (const OdDbObjectId& cut : {a, b}) goneYardBars.push_back(d.bar(goneYards[0], cut));
  const std::vector<int32_t> counts = yardCounts(keptBase);

  const int32_t first = 1;
  ASSERT_TRUE(RemoveBars(&first, 1));
  for (const OdDbObjectId& bar : bars[1]) EXPECT_TRUE(erased(bar));
  // Mark 6's first bar in A moves over to mark 5; mark 3 gets a bar in B.
  YlRcBarReferencePtr(bars[6][0].safeOpenObject(OdDb::kForWrite))->setBarDefinitionId(marks[4], false);
  bars[5].push_back(bars[6][0]);
  bars[6].erase(bars[6].begin());
  bars[3].push_back(d.bar(marks[2], b));

  d.db()->startUndoRecord();
  const Records before = RecordsOf(d.db());
  const int32_t removed[] = {2, 3, 5, 13};
  EXPECT_TRUE(RemoveBars(removed, 4));
  for (int32_t m : {2, 3, 5}) {
    SCOPED_TRACE(m);
    EXPECT_TRUE(erased(marks[m - 1]));
    for (const OdDbObjectId& bar : bars[m]) EXPECT_TRUE(erased(bar));
  }
  for (int32_t m : {4, 6}) {
    SCOPED_TRACE(m);
    EXPECT_FALSE(erased(marks[m - 1]));
    for (const OdDbObjectId& bar : bars[m]) EXPECT_FALSE(erased(bar));
  }
  EXPECT_TRUE(erased(goneBase) && erased(goneYards[0]));
  for (const OdDbObjectId& bar : goneYardBars) EXPECT_TRUE(erased(bar));
  EXPECT_FALSE(erased(keptBase));
  for (const OdDbObjectId& bar : keptYardBars) EXPECT_FALSE(erased(bar));
  EXPECT_EQ(yardCounts(keptBase), counts);
  const ModelSpaceBars left = LookAtModelSpace(d.db());
  EXPECT_EQ(size_t(left.bars), bars[4].size() + bars[6].size() + keptYardBars.size());
  EXPECT_EQ(left.namingErased + left.auditErrors, 0);

  d.db()->undo();
  EXPECT_TRUE(RecordsOf(d.db()) == before);
}

// A bar moved over to a mark and still open for write when the mark is removed (its close has told nobody
// yet) goes with the mark it names now, listed by its cut or not, after the cut's bars were looked at and
// again while it was open; or, the cut's list asked for once before the open, read whole at the question
// asked while the bar was open.
TEST(ItemManagerRemoval, ABarMovedToAMarkAndStillOpenGoesWithIt) {
  for (const bool lookedAtBefore : {true, false}) {
    SCOPED_TRACE(lookedAtBefore);
    ItemDrawing d;
    const OdDbObjectId a = listedElement(d, u"A");
    const OdDbObjectId one = d.mark(1), two = d.mark(2), three = d.mark(3);
    const OdDbObjectId listed = d.bar(one, a), stays = d.bar(one, a), unlisted = unlistedBar(d, one, a);
    d.bar(two, a);
    d.bar(three, a);
    const int32_t first = 3;
    if (lookedAtBefore) ASSERT_TRUE(RemoveBars(&first, 1));
    OdArray<OdDbObjectId> asked;
    if (!lookedAtBefore) YlRcBarDefinitionPtr(one.safeOpenObject())->getRefIdArray(asked);
    {
      YlRcBarReferencePtr movedListed = listed.safeOpenObject(OdDb::kForWrite);
      YlRcBarReferencePtr movedUnlisted = unlisted.safeOpenObject(OdDb::kForWrite);
      // Asked for between the open and the change, as a table's update may.
      OdArray<OdDbObjectId> ones;
      YlRcBarDefinitionPtr(one.safeOpenObject())->getRefIdArray(ones);
      EXPECT_EQ(ones.size(), 2u);
      movedListed->setBarDefinitionId(two, false);
      movedUnlisted->setBarDefinitionId(two, false);
      const int32_t mark = 2;
      EXPECT_TRUE(RemoveBars(&mark, 1));
    }
    EXPECT_TRUE(erased(two));
    EXPECT_EQ((std::vector<bool>{erased(listed), erased(unlisted), erased(stays)}),
              (std::vector<bool>{true, true, false}));
    const ModelSpaceBars left = LookAtModelSpace(d.db());
    EXPECT_EQ(left.namingErased + left.auditErrors, 0);
  }
}

// A bar no cut lists (left out by its cut's list, or in no cut) opened for write, moved over to another
// mark while still open, goes with that mark when it is removed: opened before anything asked about the
// drawing's bars or after, asked about while open or not.
TEST(ItemManagerRemoval, ABarNoListHoldsMovedWhileOpenGoesWithItsNewMark) {
  for (const bool inCut : {true, false})
    for (const bool askedBefore : {true, false})
      for (const bool askedWhileOpen : {true, false}) {
        SCOPED_TRACE(std::string(inCut ? "unlisted by its cut" : "in no cut") +
                     (askedBefore ? ", asked about before the open" : ", nothing asked before the open") +
                     (askedWhileOpen ? ", asked about while open" : ""));
        ItemDrawing d;
        const OdDbObjectId a = listedElement(d, u"A");
        const OdDbObjectId one = d.mark(1), two = d.mark(2);
        const auto place = [&](const OdDbObjectId& mark) { return inCut ? unlistedBar(d, mark, a) : d.bar(mark); };
        const OdDbObjectId moved = place(one), stays = place(one), other = place(two);
        // Listed bars give both marks the cut.
        const OdDbObjectId listedOne = d.bar(one, a), listedTwo = d.bar(two, a);
        const auto noListHolds = [&](const OdDbObjectId& mark) {
          OdArray<OdDbObjectId> bars;
          BarsNoListHolds(YlRcBarDefinitionPtr(mark.safeOpenObject()).get(), bars);
          return bars.size();
        };
        if (askedBefore) {
          ASSERT_EQ(noListHolds(one), 2u);
        }
        {
          YlRcBarReferencePtr open = moved.safeOpenObject(OdDb::kForWrite);
          if (askedWhileOpen) {
            EXPECT_EQ(noListHolds(one), 2u);
          }
          open->setBarDefinitionId(two, false);
          const int32_t mark = 2;
          EXPECT_TRUE(RemoveBars(&mark, 1));
        }
        EXPECT_TRUE(erased(two));
        const std::vector<bool> gone = {erased(moved), erased(other), erased(listedTwo), erased(stays),
                                        erased(listedOne)};
        EXPECT_EQ(gone, (std::vector<bool>{true, true, true, false, false}));
        const ModelSpaceBars left = LookAtModelSpace(d.db());
        EXPECT_EQ(left.namingErased + left.auditErrors, 0);
      }
}

// The bar table's question for every bar in no cut, asked first while one of them is open for write and
// moved over to another mark: each bar in no cut is answered once, the moved one too.
TEST(ItemManagerRemoval, EveryBarInNoCutIsAnsweredWhileOneIsOpenAndMoved) {
  for (const bool askedBefore : {true, false}) {
    SCOPED_TRACE(askedBefore ? "asked about before the open" : "nothing asked before the open");
    ItemDrawing d;
    const OdDbObjectId one = d.mark(1), two = d.mark(2);
    const OdDbObjectId moved = d.bar(one), stays = d.bar(one), other = d.bar(two);
    const auto all = [&] {
      OdArray<OdDbObjectId> bars;
      AllBarsInNoCut(d.db(), bars);
      std::vector<OdDbObjectId> sorted(bars.begin(), bars.end());
      std::sort(sorted.begin(), sorted.end());
      return sorted;
    };
    std::vector<OdDbObjectId> expected = {moved, stays, other};
    std::sort(expected.begin(), expected.end());
    if (askedBefore) {
      ASSERT_EQ(all(), expected);
    }
    YlRcBarReferencePtr open = moved.safeOpenObject(OdDb::kForWrite);
    open->setBarDefinitionId(two, false);
    EXPECT_EQ(all(), expected);
  }
}

namespace {
std::vector<OdUInt8> filedBytes(const OdDbObjectId& id) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  id.openObject(OdDb::kForRead, true)->dwgOutFields(filer.get());
  return filer->data();
}

// Counts the drawing's notices of modified objects while it lives, and keeps those opened to be modified.
struct ModifiedNotices : OdDbDatabaseReactor {
  OdDbDatabase* db;
  int count = 0;
  std::vector<OdDbObjectId> opened;
  explicit ModifiedNotices(OdDbDatabase* database) : db(database) { db->addReactor(this); }
  ~ModifiedNotices() override { db->removeReactor(this); }
  void objectModified(const OdDbDatabase*, const OdDbObject*) override { ++count; }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object) override {
    opened.push_back(object->objectId());
  }
  void addRef() override {}
  void release() override {}
};
}  // namespace

// A base whose member lists are out of step (an older drawing) is removed as a whole with every yard it
// lists. A yard bar on a locked layer, or a yard held open elsewhere, keeps the base and its yards, and the
// refused removal changes nothing: the base files as before, no undo step is left, no object is told it
// was modified and the base is not opened to be.
TEST(ItemManagerRemoval, ABaseWithListsOutOfStepIsRemovedAsAWholeOrLeftAsItWas) {
  const std::vector<int16_t> one = {1}, two = {1, 1}, three = {1, 1, 1};
  struct Case {
    const char* name;
    const std::vector<int16_t>* counts;
    int beyond;  // listed after the yards: 0 nothing, 1 a null id, 2 an erased yard
  } cases[] = {{"ids longer", &one, 0},
               {"a null id beyond the counts", &two, 1},
               {"counts longer", &three, 0},
               {"no counts", nullptr, 0},
               {"no counts, an erased yard listed", nullptr, 2}};
  enum Refusal { kNone, kLockedBar, kBusyYard };
  for (const Case& c : cases) {
    for (const Refusal refusal : {kNone, kLockedBar, kBusyYard}) {
      SCOPED_TRACE(std::string(c.name) + (refusal == kLockedBar  ? ", a yard bar on a locked layer"
                                          : refusal == kBusyYard ? ", a yard held open elsewhere"
                                                                 : ", nothing in the way"));
      ItemDrawing d;
      const OdDbObjectId locked = layer(d, u"LOCKED", true);
      std::vector<OdDbObjectId> yards = yardsOfMark(d, 14, 2);
      // Placed before the yards name the base, so that the placing counts nothing into its lists.
      const OdDbObjectId free = d.bar(yards[0]), held = d.bar(yards[1]);
      if (refusal == kLockedBar) putOnLayer(held, locked);
      if (c.beyond == 1) yards.push_back(OdDbObjectId());
      const OdDbObjectId base = filedBaseMark(d, 14, yards, c.counts);
      if (c.beyond == 2) {
        // Erased while no base listed it, so that nothing took it off the list.
        const OdDbObjectId gone = yardsOfMark(d, 15, 1)[0];
        gone.openObject(OdDb::kForWrite)->erase(true);
        YlRcBarBaseDefinition::cast(base.openObject(OdDb::kForWrite))->appendYardDefId(gone);
      }
      ASSERT_TRUE(YlRcBarBaseDefinition::cast(base.openObject())->getDefArray().isEmpty());
      const std::vector<OdUInt8> before = filedBytes(base);
      d.db()->clearUndo();
      ModifiedNotices notices(d.db());
      const int32_t mark = 14;
      {
        // Open for notify here, the second yard cannot be opened for the removal.
        OdDbObjectPtr busy;
        if (refusal == kBusyYard) ASSERT_EQ(yards[1].openObject(busy, OdDb::kForNotify), eOk);
        EXPECT_TRUE(RemoveBars(&mark, 1));
      }
      for (const OdDbObjectId& id : {base, yards[0], yards[1], free, held}) EXPECT_EQ(erased(id), refusal == kNone);
      if (refusal == kNone) continue;
      EXPECT_EQ(filedBytes(base), before);
      EXPECT_FALSE(d.db()->hasUndo());
      EXPECT_EQ(notices.count, 0);
      EXPECT_EQ(std::count(notices.opened.begin(), notices.opened.end(), base), 0);
    }
  }
}

// The item manager's answers for a base whose member lists are out of step take every yard it lists: the
// placed count of the mark, the redraw of its descriptions and the hiding of its yards.
TEST(ItemManagerQueries, ABaseWithListsOutOfStepAnswersForEveryYard) {
  const std::vector<int16_t> one = {1}, three = {1, 1, 1};
  struct Case {
    const char* name;
    const std::vector<int16_t>* counts;
  } cases[] = {{"ids longer", &one}, {"counts longer", &three}, {"no counts", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemDrawing d;
    const std::vector<OdDbObjectId> yards = yardsOfMark(d, 14, 2);
    d.bar(yards[0]);
    d.bar(yards[1]);
    const OdDbObjectId bar = d.bar(yards[1]), cut = cutOf(d, bar);
    PvReoDbObjectPointer<YlRcBarReference>(bar, OdDb::kForWrite).object()->appendBarCutIdSimple(cut);
    const OdDbObjectId description = describe(d, cut);
    const OdDbObjectId base = filedBaseMark(d, 14, yards, c.counts);
    int32_t count = -1;
    {
      PvReoDbObjectPointer<YlRcBarDefinition> open(base, OdDb::kForRead);
      EXPECT_TRUE(GetBarInsertCount(open.object(), &count));
    }
    EXPECT_EQ(count, 3);
    OdSmartPtr<ModifiedObjects> modified = OdRxObjectImpl<ModifiedObjects>::createObject();
    d.db()->addReactor(modified.get());
    EXPECT_TRUE(RedrawDescriptions(static_cast<OdDbStub*>(base)));
    d.db()->removeReactor(modified.get());
    EXPECT_TRUE(modified->has(description));
    const int32_t mark = 14;
    ASSERT_TRUE(SetVisibilityIM(&mark, 1, 0));
    EXPECT_FALSE(shownDefinition(yards[0]) || shownDefinition(yards[1]));
  }
}

// With the window's element filter on, a mark lying in more elements than the filter lists loses only
// its bars in the listed ones (those on locked layers stay); one whose elements are all listed goes whole.
TEST(ItemManagerRemoval, TheElementFilterLimitsTheRemoval) {
  ItemDrawing d;
  RecordingWindow window;
  OpenManager open;
  const OdDbObjectId locked = layer(d, u"LOCKED", true);
  const OdDbObjectId inA = listedElement(d, u"A"), inB = listedElement(d, u"B");
  const OdDbObjectId three = d.mark(3);
  const OdDbObjectId a1 = d.bar(three, inA), a2 = d.bar(three, inA), b1 = d.bar(three, inB);
  putOnLayer(a2, locked);
  struct Case {
    const char16_t* elements;  // multi-string
    bool definitionStays;
    std::vector<bool> barsErased;  // a1, a2, b1
  } cases[] = {{u"A\0", true, {true, false, false}}, {u"A\0B\0", false, {true, true, true}}};
  for (const Case& c : cases) {
    ItemFilterParams p{};
    p.allDiameters = 1;
    p.elementFilter = 1;
    p.elements = c.elements;
    ASSERT_TRUE(SetFilter(&p));
    window.setFilterActive(true);
    const int32_t mark = 3;
    EXPECT_TRUE(RemoveBars(&mark, 1));
    EXPECT_EQ(!d.definitionOf(3).isNull(), c.definitionStays);
    EXPECT_EQ((std::vector<bool>{erased(a1), erased(a2), erased(b1)}), c.barsErased);
    if (c.definitionStays) {
      // The locked bar in the listed element is the only one that keeps the whole mark from going.
      OdDbLayerTableRecordPtr(locked.safeOpenObject(OdDb::kForWrite))->setIsLocked(false);
    }
  }
  window.setFilterActive(false);
  ItemFilterParams none{};
  none.allDiameters = 1;
  EXPECT_TRUE(SetFilter(&none));
}

// The edit plug-in's property sheet is reached by name and answers 0 for marks without definition; the
// edit plug-in's word of an erased mark is 1 with the window closed and reaches the open window.
TEST(ItemManagerRemoval, ThePropertySheetAndTheErasedMark) {
  // The edit plug-in the sheet loads brings the table plug-in up, which later tests stand in for by name:
  // both go again unless they were there before.
  struct Unload {
    const char16_t* name;
    const bool loaded = !odrxDynamicLinker()->getModule(OdString(name)).isNull();
    ~Unload() {
      if (!loaded) odrxDynamicLinker()->unloadModule(OdString(name));
    }
  } table{u"PvReoBarTable.orx"}, edit{u"PvReoEdit.orx"};
  ItemDrawing d;
  win::msgBoxClear();
  const int32_t missing[] = {98, 99};
  EXPECT_EQ(ChangeProperties(nullptr, missing, 2), 0);
  EXPECT_TRUE(win::msgBoxLog().empty());
  RecordingWindow window;
  EXPECT_EQ(EraseItem(3), 1);
  EXPECT_TRUE(window.lines("RemoveBarFromDlg").empty());
  {
    OpenManager open;
    window.clear();
    EXPECT_EQ(EraseItem(3), 1);
    EXPECT_EQ(window.lines("RemoveBarFromDlg"), (std::vector<std::string>{"RemoveBarFromDlg 3"}));
  }
}
