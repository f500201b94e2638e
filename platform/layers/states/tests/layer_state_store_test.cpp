// The layer state store in a host started in the test's process: listing, reading and writing the layer
// entries, restoring with a mask (also into a layout's viewport), the last-restored mark, the layout flag,
// the comparison with the drawing, plot styles in both modes, and the states through DWG and DXF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLayerState.h"
#include "DbLayerTransparency.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "LayerStateStore.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvHost.h"
#include "win/text.h"
#include "layer_test_drawing.h"

namespace {


// Opens for write until the returned pointer goes. Used as a temporary, as in
// layerFor(bars)->setColorIndex(4), the layer is closed again at the end of the statement; where a
// test keeps the pointer, a braced block ends it before a store function needs the same layer.
OdDbLayerTableRecordPtr layerFor(const OdDbObjectId& id) { return id.safeOpenObject(OdDb::kForWrite); }

// The status is dropped on purpose of comparison: a name that resolves to nothing should not equal
// a real id, so the check that uses the result fails there.
OdDbObjectId idOfName(const sds_name name) {
  OdDbObjectId id;
  ovdbGetObjectId(id, name);
  return id;
}

// Gives the group codes in chain order with repeats kept, so that a test can compare the exact
// layout of a record or count one group in it. The lookup is checked with EXPECT, since gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::vector<int> groupsOf(OdDbDatabase* db, const OdString& name) {
  OdDbObjectId id;
  EXPECT_EQ(FindLayerStateRecord(db, name, id), 0);
  std::vector<int> groups;
  OdDbXrecordPtr record = id.safeOpenObject();
  for (OdResBufPtr item = record->rbChain(db); !item.isNull(); item = item->next()) groups.push_back(item->restype());
  return groups;
}

// Goes to the record's raw items and not through ReadLayerStateEntries, so a test can see what was
// stored apart from how the store interprets it.
OdResBufPtr chainOf(OdDbDatabase* db, const OdString& name) {
  OdDbObjectId id;
  FindLayerStateRecord(db, name, id);
  return OdDbXrecordPtr(id.safeOpenObject())->rbChain(db);
}

// Replaces the whole content of an existing record without using the store's writer. Tests use it
// to build chains with items left out or foreign to the store; the state itself must have been
// saved before.
void setChain(OdDbDatabase* db, const OdString& name, const OdResBufPtr& chain) {
  OdDbObjectId id;
  FindLayerStateRecord(db, name, id);
  OdDbXrecordPtr(id.safeOpenObject(OdDb::kForWrite))->setFromRbChain(chain.get(), db);
}

// The integer value of the first item of that group (0 when there is none).
OdInt32 firstOf(const OdResBufPtr& chain, int group) {
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next())
    if (item->restype() == group) return item->getInt32();
  // A stored 0 gives the same answer as a missing group, so this suits checks whose expected value
  // is not 0, such as the flags 0x209.
  return 0;
}

// 1 is the colour-dependent mode the tests start in, 0 the named one. It decides whether the store
// writes a plot style as a name (group 1) or as a reference (group 390).
void setPlotStyleMode(OdDbDatabase* db, OdInt16 mode) {
  db->setSysVar(u"PSTYLEMODE", OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(mode)).get());
}

// Starts a host for each test and stops it after, so no layer, state or system variable carries
// over. The layers come in the order 0, Walls, Bars, which is why the tests take entries[1] for
// Walls and entries[2] for Bars. A test that adds layers gets them after these three.
class LayerStates : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::Options options;
    options.nologo = true;
    // A failed ASSERT here makes gtest skip the test body, so no test runs with db still null.
    ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    db = curDoc()->database();
    walls = addTestLayer(db, u"Walls", 1);
    bars = addTestLayer(db, u"Bars", 3);
  }
  void TearDown() override {
    // gtest calls TearDown also after a failed SetUp, when there may be no host to stop.
    if (ovhost::isRunning()) ovhost::stop();
  }

  // A layout made current with one floating viewport, active.
  OdDbObjectId enterLayoutWithViewport() {
    // The layout must be current first: both the paper space block and the current layout id used
    // below are then those of Layout1.
    OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
    EXPECT_EQ(layouts->setCurrentLayout(db, u"Layout1"), eOk);
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    paper->appendOdDbEntity(OdDbViewport::createObject());  // the sheet's own comes first
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(100, 100, 0));
    viewport->setWidth(100);
    viewport->setHeight(80);
    // The id is kept because the pointer is released before the layout takes the viewport as its
    // active one; from here on tests reopen it by id.
    const OdDbObjectId id = paper->appendOdDbEntity(viewport);
    viewport.release();
    OdDbLayoutPtr layout = db->currentLayoutId().safeOpenObject(OdDb::kForWrite);
    layout->setActiveViewportId(id);
    return id;
  }

  // Belongs to the current document, not to the fixture, and is usable only while the host runs.
  OdDbDatabase* db = nullptr;
  // Ids and not open pointers, so that the store can open the layers itself at any time during a
  // test.
  OdDbObjectId walls, bars;
};

TEST_F(LayerStates, WithoutStatesEveryOperationSaysWhatIsMissing) {
  OdStringArray names;
  // A value put in beforehand shows what a failing call does to its output: the list is left
  // alone, while the name taken by GetLastRestoredLayerState below is cleared even though that
  // call fails too.
  names.append(u"untouched");
  EXPECT_EQ(ListLayerStateNames(db, names), 4);
  EXPECT_EQ(names.size(), 1u);
  OdString last = u"x";
  EXPECT_EQ(GetLastRestoredLayerState(db, last), 4);
  EXPECT_TRUE(last.isEmpty());
  OdDbObjectId record;
  // Before any state was saved the lookup itself fails with 398. After the first save, a wrong
  // name gives 0 and a null id instead, so callers have to check both the status and the id.
  EXPECT_EQ(FindLayerStateRecord(db, u"Plan", record), 398);

  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  // A name not there: found as null, and every operation on it ends in 5.
  EXPECT_EQ(FindLayerStateRecord(db, u"Gone", record), 0);
  EXPECT_TRUE(record.isNull());
  LayerStateEntryArray entries;
  bool flag = true;
  EXPECT_EQ(ReadLayerStateEntries(db, u"Gone", entries), 5);
  EXPECT_EQ(WriteLayerStateEntries(db, u"Gone", entries, u""), 5);
  EXPECT_EQ(SetLayerStateInLayout(db, u"Gone", 1), 5);
  EXPECT_EQ(IsLayerStateInLayout(db, u"Gone", flag), 5);
  // In colour-dependent mode the function returns 0 without minding the name. After the switch to
  // mode 0 the same call has work to do and reports the missing state with 5.
  EXPECT_EQ(ConvertPlotStyleNamesToIds(db, u"Gone"), 0);  // nothing to convert by colour
  setPlotStyleMode(db, 0);
  EXPECT_EQ(ConvertPlotStyleNamesToIds(db, u"Gone"), 5);
  OdString description = u"x";
  EXPECT_EQ(GetLayerStateDescription(db, u"Gone", description), 5);
  EXPECT_TRUE(description.isEmpty());
  EXPECT_EQ(ListLayerStateNames(db, names), 0);
  // The list is replaced and not appended to: the "untouched" put in at the start is gone.
  EXPECT_EQ(names, OdStringArray{OdString(u"Plan")});
}

TEST_F(LayerStates, SavedStateReadsBackEveryLayerWithItsProperties) {
  {
    OdDbLayerTableRecordPtr layer = layerFor(walls);
    layer->setIsFrozen(true);
    layer->setIsLocked(true);
    layer->setLineWeight(OdDb::kLnWt030);
    oddbSetLayerTransparency(*layer, OdCmTransparency(OdUInt8(127)));
  }
  // Moves the current layer to Bars, so that the current mark is expected on the last entry and
  // not on the frozen Walls.
  db->setCLAYER(bars);
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  // Four items at the head (91, 301, 290, 302), then seven for each of the three layers: 4 + 21 =
  // 25.
  EXPECT_EQ(groupsOf(db, u"Plan").size(), 4u + 3u * 7u);
  // Starts as the opposite of the expected answer, so the check also proves that the function
  // wrote its output. The other tests choose their starting flags in the same way.
  bool inLayout = true;
  EXPECT_EQ(IsLayerStateInLayout(db, u"Plan", inLayout), 0);
  EXPECT_FALSE(inLayout);

  LayerStateEntryArray entries;
  ASSERT_EQ(ReadLayerStateEntries(db, u"Plan", entries), 0);
  ASSERT_EQ(entries.size(), 3u);
  const LayerStateEntry& w = entries[1];
  EXPECT_EQ(w.layerId, walls);
  EXPECT_TRUE(w.isFrozen && w.isLocked && w.isPlottable);
  EXPECT_FALSE(w.isOff || w.isCurrent || w.isFrozenInNewViewports);
  EXPECT_EQ(w.colorIndex, 1);
  EXPECT_EQ(w.lineWeight, 30);
  // The low byte is the alpha set above, 0x7F = 127; the 2 in the high byte marks an explicit
  // alpha in the packed form used by group 440.
  EXPECT_EQ(w.transparency, 0x0200007Fu);
  OdDbObjectId linetype;
  // An entry holds its linetype as an sds_name, which has to be turned into an object id before it
  // can be compared.
  ASSERT_EQ(ovdbGetObjectId(linetype, w.linetype), eOk);
  EXPECT_EQ(linetype, db->getLinetypeContinuousId());
  EXPECT_EQ(w.plotStyleName, OdString(u"Normal"));
  EXPECT_TRUE(entries[2].isCurrent);
  // Reading identifies the layer by its id and leaves the name field empty, so code that needs the
  // name must look it up with GetLayerNameById.
  EXPECT_TRUE(w.layerName.isEmpty());

  bool same = false;
  EXPECT_EQ(IsLayerStateSameAsDrawing(db, u"Plan", same), 0);
  EXPECT_TRUE(same);
  // Layers made later are not looked at; a change of a listed one is.
  addTestLayer(db, u"Later", 5);
  EXPECT_EQ(IsLayerStateSameAsDrawing(db, u"Plan", same), 0);
  EXPECT_TRUE(same);
  layerFor(bars)->setColorIndex(4);
  EXPECT_EQ(IsLayerStateSameAsDrawing(db, u"Plan", same), 0);
  EXPECT_FALSE(same);
  OdDbObjectIdArray ids;
  EXPECT_EQ(GetLayerStateLayerIds(db, u"Plan", ids), 0);
  // Still three: the ids come from the state's entries, not from the drawing, which has four
  // layers by now.
  EXPECT_EQ(ids.size(), 3u);
}

TEST_F(LayerStates, ItemsMissingFromAnEntryKeepThoseOfTheEntryBefore) {
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  // Builds the shortest useful record by hand: flags, current layer name, then two entries of
  // which the second is incomplete.
  OdResBufPtr head = OdResBuf::newRb(91, OdInt32(0)), tail = head;
  // Appends and moves the tail on, then hands the item back so that a caller can still give it a
  // value. Setting that value after linking works because the chain holds the same object.
  auto add = [&](OdResBufPtr item) { tail->setNext(item.get()); tail = item; return item; };
  add(OdResBuf::newRb(302, OdString(u"Bars")));
  add(OdResBuf::newRb(330, walls));
  // Of these bits, 0x1 is read as off and 0x200 as frozen in the current viewport; both are
  // checked on the entry below.
  add(OdResBuf::newRb(90, OdInt32(0x1 | 0x200 | 0x4000)));
  add(OdResBuf::newRb(62))->setInt16(1);
  // A 330 item starts a new entry. This one has neither flags (90) nor colour (62), so it keeps
  // off and colour 1 from the Walls entry and changes just the lineweight, to 50.
  add(OdResBuf::newRb(330, bars));
  add(OdResBuf::newRb(370))->setInt16(50);
  // A group the reader does not know must be passed over without ending the list or spoiling the
  // entry it stands in.
  add(OdResBuf::newRb(999, OdString(u"another program's item")));
  setChain(db, u"Plan", head);
  LayerStateEntryArray entries;
  ASSERT_EQ(ReadLayerStateEntries(db, u"Plan", entries), 0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0].isOff && entries[0].isFrozenInCurrentViewport && !entries[0].isCurrent);
  EXPECT_TRUE(entries[1].isOff);  // carried over
  EXPECT_EQ(entries[1].colorIndex, 1);
  EXPECT_EQ(entries[1].lineWeight, 50);
  // Unlike the carried values, the current mark is worked out for each entry from the 302 name:
  // Bars has it, though the entry before did not.
  EXPECT_TRUE(entries[1].isCurrent);

  // No layer entries at all: an empty list, the same as the drawing.
  setChain(db, u"Plan", OdResBuf::newRb(302, OdString(u"0")));
  entries.clear();
  ASSERT_EQ(ReadLayerStateEntries(db, u"Plan", entries), 0);
  EXPECT_TRUE(entries.isEmpty());
  bool same = false;
  EXPECT_EQ(IsLayerStateSameAsDrawing(db, u"Plan", same), 0);
  EXPECT_TRUE(same);
}

TEST_F(LayerStates, WritingReplacesTheEntriesAfterTheCurrentLayerItem) {
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  OdDbObjectId record;
  FindLayerStateRecord(db, u"Plan", record);
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Plan", entries);
  // Drops the entry of layer 0, so that index 0 is now Walls and index 1 Bars.
  entries.removeAt(0);
  entries[0].colorIndex = 6;
  entries[0].isOff = true;
  entries[0].isFrozenInCurrentViewport = true;
  ASSERT_EQ(WriteLayerStateEntries(db, u"Plan", entries, u"Walls"), 0);
  // The head items stay in place and each entry follows in a fixed order: layer, flags, colour,
  // lineweight, linetype, plot style name, transparency. With two entries left that makes 4 + 14 =
  // 18 items.
  EXPECT_EQ(groupsOf(db, u"Plan"),
            (std::vector<int>{91, 301, 290, 302, 330, 90, 62, 370, 331, 1, 440, 330, 90, 62, 370, 331, 1, 440}));
  LayerStateEntryArray again;
  ReadLayerStateEntries(db, u"Plan", again);
  ASSERT_EQ(again.size(), 2u);
  // Walls reads back as current because its name was passed to the write and went into the 302
  // item.
  EXPECT_TRUE(again[0].isCurrent && again[0].isOff && again[0].isFrozenInCurrentViewport);
  EXPECT_EQ(again[0].colorIndex, 6);
  EXPECT_EQ(firstOf(chainOf(db, u"Plan"), 90), 0x209);  // off, plottable, frozen in the viewport

  // An empty list leaves the items up to the 302 item, which takes the name given.
  ASSERT_EQ(WriteLayerStateEntries(db, u"Plan", LayerStateEntryArray(), u""), 0);
  EXPECT_EQ(groupsOf(db, u"Plan"), (std::vector<int>{91, 301, 290, 302}));
  // Three steps from the head lead over 91, 301 and 290 to the 302 item.
  EXPECT_TRUE(chainOf(db, u"Plan")->next()->next()->next()->getString().isEmpty());

  // Another program's record without a 302 item is left as it was.
  OdResBufPtr foreign = OdResBuf::newRb(91, OdInt32(0));
  foreign->setNext(OdResBuf::newRb(330, walls).get());
  setChain(db, u"Plan", foreign);
  // The entries passed here are not empty, so a write that went through would have changed the
  // groups compared next. The 302 item is the anchor after which entries are replaced, and without
  // it the call ends in 68.
  EXPECT_EQ(WriteLayerStateEntries(db, u"Plan", again, u"Walls"), 68);
  EXPECT_EQ(groupsOf(db, u"Plan"), (std::vector<int>{91, 330}));
}

TEST_F(LayerStates, RestoringAppliesOnlyTheMaskedPropertiesAndTheCurrentLayer) {
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Plan", entries);
  // Each entry now differs from the drawing in on/off, lock, colour and lineweight, so whatever
  // reaches the layers below is down to the mask alone.
  for (LayerStateEntry& e : entries) {
    e.isOff = true;
    e.isLocked = true;
    e.colorIndex = 2;
    e.lineWeight = 211;
    e.isCurrent = e.layerId == walls;
  }
  // 0x21 is 0x01 (on/off) together with 0x20 (colour). Lock and lineweight are left out, so the
  // layers must stay unlocked and at the default weight.
  ASSERT_EQ(RestoreLayerState(db, entries, 0x21, OdDbObjectId::kNull), 0);
  for (const OdDbObjectId& id : {walls, bars}) {
    OdDbLayerTableRecordPtr layer = id.safeOpenObject();
    EXPECT_TRUE(layer->isOff());
    EXPECT_EQ(layer->colorIndex(), 2);
    EXPECT_FALSE(layer->isLocked());
    EXPECT_EQ(layer->lineWeight(), OdDb::kLnWtByLwDefault);
  }
  // Walls becomes current although the mask asks for on/off and colour alone.
  EXPECT_EQ(db->getCLAYER(), walls);

  // A true colour comes back as the index saved.
  {
    OdCmColor rgb;
    rgb.setRGB(10, 20, 30);
    layerFor(bars)->setColor(rgb);
  }
  ASSERT_EQ(RestoreLayerState(db, entries, 0x20, OdDbObjectId::kNull), 0);
  OdDbLayerTableRecordPtr restored = bars.safeOpenObject();
  // The method is checked as well as the index, because a colour set by RGB could still report
  // some index of its own.
  EXPECT_EQ(restored->color().colorMethod(), OdCmEntityColor::kByACI);
  EXPECT_EQ(restored->colorIndex(), 2);
  // Closes Bars before it is opened again for write and erased below.
  restored.release();

  // Values a layer cannot hold and layers gone are passed over, not stored.
  entries[1].colorIndex = 300;
  // 17 is not among the standard lineweights, and the 300 above lies past the highest colour
  // index, 256. Both are put on Walls, whose earlier values must survive.
  entries[1].lineWeight = 17;
  entries[1].linetype[0] = entries[1].linetype[1] = 0;
  {
    // Bars can be erased here because the first restore made Walls the current layer.
    OdDbLayerTableRecordPtr gone = entries[2].layerId.safeOpenObject(OdDb::kForWrite);
    gone->erase();
  }
  // For a single entry an erased layer is an error, 5. Restoring a whole list goes on past such an
  // entry and still returns 0, so one layer gone does not stop the others.
  EXPECT_EQ(RestoreLayerEntry(entries[2].layerId, entries[2], kLsAll, OdDbObjectId::kNull), 5);
  ASSERT_EQ(RestoreLayerState(db, entries, kLsAll, OdDbObjectId::kNull), 0);
  OdDbLayerTableRecordPtr kept = walls.safeOpenObject();
  // Colour 2 is what the earlier restores left, neither the 300 nor a default.
  EXPECT_EQ(kept->colorIndex(), 2);
  EXPECT_EQ(kept->lineWeight(), OdDb::kLnWtByLwDefault);
  EXPECT_EQ(kept->linetypeObjectId(), db->getLinetypeContinuousId());
}

// Whatever a state holds and however it is restored, the drawing's current layer after a restore is never
// frozen: the state's current layer is made current before any entry, unless the restore leaves it frozen,
// and an entry that would freeze the current layer leaves it thawed.
TEST_F(LayerStates, RestoringNeverFreezesTheCurrentLayer) {
  // The bar in the name marks a layer that depends on an external reference. Such a layer cannot
  // be the current one, which the last two rows rely on.
  const OdDbObjectId referenced = addTestLayer(db, u"X|WALLS");  // a reference's layer
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  LayerStateEntryArray saved;
  ReadLayerStateEntries(db, u"Plan", saved);
  // The null id serves twice: as a state's current layer that matches no entry, and as no viewport
  // in the restore call.
  const OdDbObjectId none;
  // One row is one restore: the drawing before it, the state, the mask and target, then the
  // expected current layer and the freeze of both layers.
  struct Case {
    const char* what;
    OdDbObjectId drawingCurrent, stateCurrent;  // none: the state's current layer is gone
    bool wallsFrozen, barsFrozen;               // in the state
    bool wallsFrozenBefore;                     // in the drawing, since the save
    int32_t mask;
    bool inViewport;
    OdDbObjectId current;
    bool wallsFrozenAfter, barsFrozenAfter;
  };
  // The first row shows why order matters. The drawing is on Bars, the state is on Walls with Bars
  // frozen. With Walls made current first, Bars may be frozen; were the entries applied first,
  // Bars would still be current and stay thawed. In the third row no layer takes over, so Bars
  // stays current and its freeze is dropped.
  const Case cases[] = {
      {"the state's current comes before the frozen one", bars, walls, false, true, false, kLsAll, false, walls, false,
       true},
      {"the drawing's current is frozen in the state", walls, bars, true, false, false, kLsAll, false, bars, true, false},
      {"the state's current layer is gone", bars, none, false, true, false, kLsAll, false, bars, false, false},
      {"the state's current layer is frozen in it", walls, bars, false, true, false, kLsAll, false, bars, false, false},
      {"frozen not restored", bars, none, true, true, false, kLsOn, false, bars, false, false},
      {"the state's current frozen since, thawed by the restore", bars, walls, false, false, true, kLsAll, false, walls,
       false, false},
      {"the state's current frozen since, frozen not restored", bars, walls, false, false, true, kLsOn, false, bars,
       true, false},
      {"the state's current frozen since and frozen in it", bars, walls, true, false, true, kLsAll, false, bars, true,
       false},
      {"the state's current frozen since, restored into a viewport", bars, walls, false, false, true, kLsAll, true,
       bars, true, false},
      {"the state's current is a reference's layer", bars, referenced, false, false, false, kLsAll, false, bars, false,
       false},
      {"the state's current is a reference's layer, frozen not restored", walls, referenced, false, false, false,
       kLsOn, false, walls, false, false},
  };
  // Filled by the row that restores into a viewport. The rows after it run with the layout current
  // but again pass a null viewport.
  OdDbObjectId viewport;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.inViewport && viewport.isNull()) viewport = enterLayoutWithViewport();
    // Both layers are thawed before the current one is set, since a frozen layer cannot be made
    // current and the row before may have left either frozen.
    for (const OdDbObjectId& id : {walls, bars}) layerFor(id)->setIsFrozen(false);
    db->setCLAYER(c.drawingCurrent);
    // Has to come after setCLAYER: the rows that use it have Bars as the drawing's current layer,
    // so Walls is free to be frozen.
    if (c.wallsFrozenBefore) layerFor(walls)->setIsFrozen(true);
    // A fresh copy for each row, so that changes made for one case do not leak into the next.
    LayerStateEntryArray entries = saved;
    for (LayerStateEntry& e : entries) {
      // With a null id in the row no entry matches, which is how a state whose current layer is
      // gone looks to the restore.
      e.isCurrent = e.layerId == c.stateCurrent;
      e.isFrozen = (e.layerId == walls && c.wallsFrozen) || (e.layerId == bars && c.barsFrozen);
    }
    ASSERT_EQ(RestoreLayerState(db, entries, c.mask, c.inViewport ? viewport : none), 0);
    EXPECT_EQ(db->getCLAYER(), c.current);
    EXPECT_EQ(OdDbLayerTableRecordPtr(walls.safeOpenObject())->isFrozen(), c.wallsFrozenAfter);
    EXPECT_EQ(OdDbLayerTableRecordPtr(bars.safeOpenObject())->isFrozen(), c.barsFrozenAfter);
  }
}

TEST_F(LayerStates, RestoringIntoAViewportFreezesThereAndLeavesTheLayers) {
  const OdDbObjectId viewport = enterLayoutWithViewport();
  // A precondition for what follows: the viewport handed to the restore is also the one the
  // comparison at the end has to look at.
  ASSERT_EQ(ActiveViewportId(), viewport);
  ASSERT_EQ(SaveLayerState(db, u"Sheet", OdDbObjectId::kNull), 0);
  bool inLayout = false;
  EXPECT_EQ(IsLayerStateInLayout(db, u"Sheet", inLayout), 0);
  EXPECT_TRUE(inLayout);
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Sheet", entries);
  // Walls is off in the state and the others are on; in the viewport, off should turn into a
  // freeze.
  for (LayerStateEntry& e : entries) e.isOff = e.layerId == walls;
  {
    OdDbViewportPtr port = viewport.safeOpenObject(OdDb::kForWrite);
    // Bars is frozen in the viewport beforehand, so the restore has to thaw a layer that is on and
    // not merely freeze those that are off.
    OdDbObjectIdArray frozen;
    frozen.append(bars);
    port->freezeLayersInViewport(frozen);
  }
  ASSERT_EQ(RestoreLayerState(db, entries, 0x1, viewport), 0);
  OdDbViewportPtr port = viewport.safeOpenObject();
  EXPECT_TRUE(port->isLayerFrozenInViewport(walls));
  EXPECT_FALSE(port->isLayerFrozenInViewport(bars));
  // Off was applied to the viewport alone. The layer itself stays on and keeps showing in other
  // viewports.
  EXPECT_FALSE(OdDbLayerTableRecordPtr(walls.safeOpenObject())->isOff());
  port.release();
  // The viewport's freeze is compared in a layout.
  bool same = true;
  // The state was saved while Walls was thawed in this viewport, and the restore has frozen it
  // there since, so the two differ although no layer was changed.
  EXPECT_EQ(IsLayerStateSameAsDrawing(db, u"Sheet", same), 0);
  EXPECT_FALSE(same);
}

TEST_F(LayerStates, ThePlotStyleModeDecidesHowNamesAreKeptAndRestored) {
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Plan", entries);
  for (LayerStateEntry& e : entries) e.plotStyleName = u"Heavy";
  // Colour-dependent (PSTYLEMODE 1): names as group 1, never restored.
  ASSERT_EQ(WriteLayerStateEntries(db, u"Plan", entries, u"0"), 0);
  std::vector<int> groups = groupsOf(db, u"Plan");
  // One name for each of the three entries, and no reference.
  EXPECT_EQ(std::count(groups.begin(), groups.end(), 1), 3);
  EXPECT_EQ(std::count(groups.begin(), groups.end(), 390), 0);
  OdDbObjectId placeholder;
  // In this mode the function ends in 4, so no placeholder is made for a style that could not be
  // used.
  EXPECT_EQ(GetOrCreatePlotStyleNameId(db, u"Heavy", placeholder), 4);
  // The mask asks for everything, plot styles too; it is the mode that keeps Heavy from the layer.
  RestoreLayerState(db, entries, kLsAll, OdDbObjectId::kNull);
  EXPECT_EQ(OdDbLayerTableRecordPtr(walls.safeOpenObject())->plotStyleName(), OdString(u"Normal"));

  // Named mode: references to placeholders made when missing; restored.
  setPlotStyleMode(db, 0);
  ASSERT_EQ(WriteLayerStateEntries(db, u"Plan", entries, u"0"), 0);
  OdDbDictionaryPtr styles = db->getPlotStyleNameDictionaryId().safeOpenObject();
  ASSERT_TRUE(styles->has(OdString(u"Heavy")));
  const OdDbObjectId heavy = styles->getAt(OdString(u"Heavy"));
  // Lets go of the dictionary before the store reads and writes plot styles again.
  styles.release();
  int references = 0;
  for (OdResBufPtr item = chainOf(db, u"Plan"); !item.isNull(); item = item->next())
    if (item->restype() == 390) references += item->getObjectId(db) == heavy;
  EXPECT_EQ(references, 3);
  // The name is no longer in the record, so reading has to get it back from the placeholder each
  // 390 item refers to.
  LayerStateEntryArray again;
  ReadLayerStateEntries(db, u"Plan", again);
  EXPECT_EQ(again[1].plotStyleName, OdString(u"Heavy"));
  RestoreLayerState(db, again, kLsPlotStyle, OdDbObjectId::kNull);
  EXPECT_EQ(OdDbLayerTableRecordPtr(walls.safeOpenObject())->plotStyleName(), OdString(u"Heavy"));
  // A name no placeholder can take fails the write, which leaves the record as it was.
  again[0].plotStyleName.empty();
  // On an OdString, empty() clears the text and is not a question as in std::string, so the first
  // entry now has no style name. Bars is passed as current layer in order that a half-done write
  // would show in the 302 item, which must still say 0.
  EXPECT_EQ(WriteLayerStateEntries(db, u"Plan", again, u"Bars"), 5);
  EXPECT_EQ(chainOf(db, u"Plan")->next()->next()->next()->getString(), OdString(u"0"));
  // A new state in named mode keeps its names as references.
  ASSERT_EQ(SaveLayerState(db, u"Named", OdDbObjectId::kNull), 0);
  groups = groupsOf(db, u"Named");
  EXPECT_EQ(std::count(groups.begin(), groups.end(), 1), 0);
  EXPECT_EQ(std::count(groups.begin(), groups.end(), 390), 3);
}

TEST_F(LayerStates, TheLastRestoredMarkFollowsTheExactName) {
  // Two states, so that the test can see the mark move from one to the other.
  for (const char16_t* name : {u"Plan", u"Bars"}) ASSERT_EQ(SaveLayerState(db, name, OdDbObjectId::kNull), 0);
  OdString last;
  EXPECT_EQ(GetLastRestoredLayerState(db, last), 0);
  EXPECT_TRUE(last.isEmpty());
  EXPECT_EQ(MarkLastRestoredLayerState(db, u"Plan"), 0);
  EXPECT_EQ(GetLastRestoredLayerState(db, last), 0);
  EXPECT_EQ(last, OdString(u"Plan"));
  // Marking one state takes the mark from the other, so the lookup finds a single answer.
  EXPECT_EQ(MarkLastRestoredLayerState(db, u"Bars"), 0);
  EXPECT_EQ(GetLastRestoredLayerState(db, last), 0);
  EXPECT_EQ(last, OdString(u"Bars"));
  // Another case marks nothing and clears the mark everywhere.
  EXPECT_EQ(MarkLastRestoredLayerState(db, u"bars"), 0);
  EXPECT_EQ(GetLastRestoredLayerState(db, last), 0);
  EXPECT_TRUE(last.isEmpty());
  // The flags word keeps its other bits.
  EXPECT_EQ(firstOf(chainOf(db, u"Plan"), 91), kLsAll);
}

TEST_F(LayerStates, DescriptionsAndLookups) {
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  EXPECT_EQ(SetLayerStateDescription(db, u"Plan", u"ground floor"), 0);
  OdString text;
  EXPECT_EQ(GetLayerStateDescription(db, u"Plan", text), 0);
  EXPECT_EQ(text, OdString(u"ground floor"));
  OdDbObjectId id;
  // Layer names are matched without regard to case, unlike the state names given to
  // MarkLastRestoredLayerState.
  EXPECT_EQ(FindLayerIdByName(db, u"walls", id), 0);
  EXPECT_EQ(id, walls);
  // A layer not found is no error: the status is 0 and the id is reset to null, even though it
  // held Walls before.
  EXPECT_EQ(FindLayerIdByName(db, u"None", id), 0);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(FindLinetypeIdByName(db, u"Continuous", id), 0);
  EXPECT_EQ(GetLinetypeNameById(id, text), 0);
  EXPECT_EQ(text, OdString(u"Continuous"));
  EXPECT_EQ(GetLayerNameById(bars, text), 0);
  EXPECT_EQ(text, OdString(u"Bars"));
  // The id still holds the linetype found above, a valid object of the wrong kind.
  EXPECT_EQ(GetLayerNameById(id, text), 5);  // a linetype is no layer
  OdDbObjectIdArray all;
  // One id is already in the array; a result of 3 and not 4 shows that the array is replaced.
  all.append(walls);
  EXPECT_EQ(GetAllLayerIds(db, all), 0);
  EXPECT_EQ(all.size(), 3u);
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, which also makes this usable in failure
// messages.
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A state's items as text: the group, then the value, references by the name of their record.
std::string itemsOf(OdDbDatabase* db, const OdString& name) {
  std::string text;
  for (OdResBufPtr item = chainOf(db, name); !item.isNull(); item = item->next()) {
    text += std::to_string(item->restype()) + " ";
    switch (item->restype()) {
      case 301: case 302: case 1: text += win::utf16ToUtf8(item->getString().c_str()); break;
      case 290: text += item->getBool() ? "1" : "0"; break;
      case 330: case 331: {
        // References are resolved in the database given, and written as names because ids differ
        // between the drawing built here and one reread from a file. That lets one expected text
        // serve both. An object that is no symbol table record shows as a question mark.
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(item->getObjectId(db).openObject());
        text += record.isNull() ? "?" : win::utf16ToUtf8(record->getName().c_str());
        break;
      }
      default: text += std::to_string(item->getInt32()); break;
    }
    // Each item ends in a newline, so a difference from the expected text shows up as a line of
    // its own.
    text += "\n";
  }
  return text;
}

// A state restored as the active viewport's overrides: the viewport shows the state's colour, linetype,
// lineweight, plot style and transparency, the layers keep their own, and the overrides come back from
// DWG and DXF, where ezdxf finds them too.
TEST_F(LayerStates, RestoringAsViewportOverridesKeepsThemThroughFiles) {
  OdDbObjectId dashed;
  {
    OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    // The name is set before the record goes into the table, which files it by name.
    linetype->setName(u"Dashed");
    dashed = linetypes->add(linetype);
  }
  // Plot styles are restored in named mode alone, so Heavy could not reach the viewport without
  // this.
  setPlotStyleMode(db, 0);
  const OdDbObjectId viewport = enterLayoutWithViewport();
  ASSERT_EQ(SaveLayerState(db, u"Sheet", OdDbObjectId::kNull), 0);
  LayerStateEntryArray entries;
  ASSERT_EQ(ReadLayerStateEntries(db, u"Sheet", entries), 0);
  for (LayerStateEntry& e : entries) {
    if (e.layerId != walls) continue;
    e.colorIndex = 5;
    // The entry takes an sds_name, so the id is converted; idOfName does the reverse below.
    ovdbGetSdsName(e.linetype, dashed);
    e.lineWeight = 50;
    e.plotStyleName = u"Heavy";
    e.transparency = oddbTransparencyValue(OdCmTransparency(OdUInt8(127)));
  }
  ASSERT_EQ(WriteLayerStateEntries(db, u"Sheet", entries, u"0"), 0);  // makes the "Heavy" placeholder
  LayerStateEntryArray again;
  ASSERT_EQ(ReadLayerStateEntries(db, u"Sheet", again), 0);
  ASSERT_EQ(RestoreLayerState(db, again, kLsAll, viewport), 0);

  // What the layer shows in that viewport, then the layer's own: the drawing as built here, then reread.
  auto describe = [](OdDbDatabase* d) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTablePtr(d->getLayerTableId().safeOpenObject())->getAt(u"Walls", OdDb::kForRead);
    OdDbObjectId port;
    OdDbBlockTableRecordPtr paper = d->getPaperSpaceId().safeOpenObject();
    // The loop keeps the last entity of paper space. The floating viewport was appended after the
    // sheet's own, so it is the one found, and going by position works in a reread database too,
    // where the id held by the test means nothing.
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) port = it->objectId();
    std::string text;
    // With a null id in the second round, the same calls give the layer's own values, as in the
    // second line of the expected text.
    for (const OdDbObjectId& vp : {port, OdDbObjectId()}) {
      OdDbLinetypeTableRecordPtr linetype = layer->linetypeObjectId(vp).safeOpenObject();
      text += std::to_string(layer->color(vp).colorIndex()) + " " + win::utf16ToUtf8(linetype->getName().c_str()) + " " +
              std::to_string(int(layer->lineWeight(vp))) + " " + win::utf16ToUtf8(layer->plotStyleName(vp).c_str()) + " " +
              std::to_string(int(layer->transparency(vp).alpha())) + " " + (layer->hasOverrides(vp) ? "over" : "own") +
              "\n";
    }
    return text;
  };
  // The first line holds the values put into the state. The second is Walls as SetUp made it:
  // colour 1, the default lineweight (-3) and alpha 255, which is opaque.
  const std::string expected = "5 Dashed 50 Heavy 127 over\n1 Continuous -3 Normal 255 own\n";
  EXPECT_EQ(describe(db), expected);
  EXPECT_EQ(OdDbLayerTableRecordPtr(bars.safeOpenObject())->color(viewport).colorIndex(), 3) << "as it was saved";
  // Saved with the viewport, a state holds the layers as the viewport shows them, its freezes too.
  {
    OdDbViewportPtr port = viewport.safeOpenObject(OdDb::kForWrite);
    // A freeze set directly in the viewport, to be picked up by the save that follows.
    port->freezeLayersInViewport(OdDbObjectIdArray{bars});
  }
  // Passing the viewport makes the difference: with a null id Walls would be saved with its own
  // colour 1 and not the override 5.
  ASSERT_EQ(SaveLayerState(db, u"Seen", viewport), 0);
  LayerStateEntryArray seen;
  ASSERT_EQ(ReadLayerStateEntries(db, u"Seen", seen), 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].layerId, walls);
  EXPECT_EQ(seen[1].colorIndex, 5);
  EXPECT_EQ(idOfName(seen[1].linetype), dashed);
  EXPECT_EQ(seen[1].lineWeight, 50);
  EXPECT_EQ(seen[1].plotStyleName, OdString(u"Heavy"));
  EXPECT_EQ(seen[1].transparency, again[1].transparency);
  EXPECT_FALSE(seen[1].isFrozenInCurrentViewport);
  EXPECT_TRUE(seen[2].isFrozenInCurrentViewport);
  {
    OdDbViewportPtr port = viewport.safeOpenObject(OdDb::kForWrite);
    // Undoes the freeze, so the files are written with the viewport as the restore left it.
    port->thawLayersInViewport(OdDbObjectIdArray{bars});
  }

  // The process id keeps test runs going on at the same time out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orva-layer-overrides-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  OdDbFileReadOptions strict;
  strict.strict = true;
  for (OdDb::SaveType type : {OdDb::kDwg, OdDb::kDxf}) {
    const std::filesystem::path file = dir / (type == OdDb::kDwg ? "overrides.dwg" : "overrides.dxf");
    SCOPED_TRACE(file.string());
    odDbWriteFile(db, OdString(win::utf8ToUtf16(file.string())), type);
    // Reads into a separate database, so the values compared can come from nowhere but the file.
    OdDbDatabasePtr back = odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(describe(back), expected);
  }
  // ezdxf is optional: where Python or the module is not installed, this part is skipped and the
  // test still counts.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    // The stream is a temporary, closed at the end of the statement, so the script is complete on
    // disk before Python starts.
    std::ofstream(dir / "read.py") << "import ezdxf,sys\n"
                                      "d=ezdxf.readfile(sys.argv[1])\n"
                                      "o=d.layers.get('Walls').get_vp_overrides()\n"
                                      "for v in d.query('VIEWPORT'):\n"
                                      "  h=v.dxf.handle\n"
                                      "  if o.has_overrides(h): print(o.get_color(h),o.get_linetype(h),o.get_lineweight(h),"
                                      "round(o.get_transparency(h),1))\n"
                                      "print(d.rootdict['ACAD_PLOTSTYLENAME']['Heavy'].dxftype())\n";
    // Error output goes to the same file as the results, so a Python traceback appears in the
    // message of the check below.
    const std::string command = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" +
                                (dir / "overrides.dxf").string() + "' > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readText(dir / "ezdxf.txt");
    // ezdxf gives transparency as a fraction with 0 for opaque: 1 - 127/255 is about 0.502, which
    // the script rounds to 0.5. The last line is the type of the Heavy entry in the plot style
    // dictionary.
    EXPECT_EQ(readText(dir / "ezdxf.txt"), "5 Dashed 50 0.5\nACDBPLACEHOLDER\n");
  }
  std::filesystem::remove_all(dir);
}

TEST_F(LayerStates, StatesComeBackFromDwgAndDxfAndEzdxfReadsThem) {
  {
    OdDbLayerTableRecordPtr layer = layerFor(walls);
    layer->setIsOff(true);
    layer->setLineWeight(OdDb::kLnWt035);
    oddbSetLayerTransparency(*layer, OdCmTransparency(OdUInt8(153)));
  }
  db->setCLAYER(bars);
  ASSERT_EQ(SaveLayerState(db, u"Plan", OdDbObjectId::kNull), 0);
  // Saved after Plan, yet expected before it in the lists below, so the order there is that of the
  // names and not of saving.
  ASSERT_EQ(SaveLayerState(db, u"Bars", OdDbObjectId::kNull), 0);
  SetLayerStateDescription(db, u"Plan", u"ground floor");
  // Done before the items are compared, because the mark is a bit in the flags word (group 91) and
  // so belongs to the expected text.
  MarkLastRestoredLayerState(db, u"Plan");
  const std::string golden = readText(std::filesystem::path(LAYER_STATES_DATA) / "plan_items.txt");
  // An ASSERT, since a record that is already wrong here would make the comparisons after the
  // files say nothing about reading or writing them.
  ASSERT_EQ(itemsOf(db, u"Plan"), golden);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orva-layer-states-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  OdDbFileReadOptions strict;
  strict.strict = true;
  for (OdDb::SaveType type : {OdDb::kDwg, OdDb::kDxf}) {
    const std::filesystem::path file = dir / (type == OdDb::kDwg ? "states.dwg" : "states.dxf");
    SCOPED_TRACE(file.string());
    odDbWriteFile(db, OdString(win::utf8ToUtf16(file.string())), type);
    OdDbDatabasePtr back = odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
    ASSERT_FALSE(back.isNull());
    OdStringArray names;
    ASSERT_EQ(ListLayerStateNames(back, names), 0);
    EXPECT_EQ(names, (OdStringArray{OdString(u"Bars"), OdString(u"Plan")}));
    // The same text as before writing: every group, value and referenced name came through the
    // format, in the same order.
    EXPECT_EQ(itemsOf(back, u"Plan"), golden);
    OdString last;
    EXPECT_EQ(GetLastRestoredLayerState(back, last), 0);
    // The mark is stored in the state's own record, so it survives the file as well.
    EXPECT_EQ(last, OdString(u"Plan"));
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    // LAYER_STATES_DATA is joined to the strings beside it by the compiler, so the build has to
    // define it as a string literal.
    const std::string command = "/usr/bin/python3 '" LAYER_STATES_DATA "/read_states.py' '" +
                                (dir / "states.dxf").string() + "' > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readText(dir / "ezdxf.txt");
    EXPECT_EQ(readText(dir / "ezdxf.txt"), readText(std::filesystem::path(LAYER_STATES_DATA) / "ezdxf_states.txt"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
