// Layer states: saved from the layers, restored by mask (with the layers a state does not list turned
// off or frozen on request), renamed, removed and described; records of foreign or damaged items restore
// what they can; a view's layer state; all kept through the drawing file.
#include <gtest/gtest.h>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbLayerState.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"

namespace {

// Checks that layer properties can be stored under a name and put back, in whole or by mask. SetUp
// builds a drawing with two known layers and a spare linetype; tests then save a state, alter the
// layers or the current layer, restore, and read the layers again. Some tests look beneath the
// calls at the stored xrecord, or write one item by item through storeRecord. The last test here
// stands outside the fixture and covers the UCSBASE variable by name, by id and through files.
class LayerStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = OdDbDatabase::create();
    walls = addLayer(u"WALLS", 1);
    doors = addLayer(u"DOORS", 3);
    // DASHED is given to no layer at first. It serves as the linetype that differs from what was
    // saved.
    OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(u"DASHED");
    dashedId = linetypes->add(dashed);
  }
  // Each layer starts as Continuous, so a later comparison with DASHED tells whether its linetype
  // was restored. Returns the id, as the record is closed on return.
  OdDbObjectId addLayer(const char16_t* name, OdInt16 color) {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setColorIndex(color);
    layer->setLinetypeObjectId(db->getLinetypeContinuousId());
    return layers->add(layer);
  }
  // Used as a temporary, the returned pointer closes the layer at the end of the statement. A
  // pointer kept in a variable holds it open until the scope ends.
  OdDbLayerTableRecordPtr layer(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return id.safeOpenObject(mode);
  }
  // Every property of WALLS changed from what was saved.
  void changeWalls() {
    // Sets all nine properties to fixed values, so it can be called again before every case and
    // gives the same start each time.
    OdDbLayerTableRecordPtr w = layer(walls, OdDb::kForWrite);
    w->setIsOff(true);
    w->setIsFrozen(true);
    w->setIsLocked(true);
    w->setIsPlottable(false);
    w->setVPDFLT(true);
    w->setColorIndex(5);
    w->setLinetypeObjectId(dashedId);
    w->setLineWeight(OdDb::kLnWt050);
    w->setPlotStyleName(u"Thick");
  }
  // A state record made of the given items.
  void storeRecord(const OdString& name, OdResBufPtr chain) {
    // Passing true creates the dictionary of states when the drawing has none yet, so a record can
    // be stored without any save before it.
    OdDbDictionaryPtr states = OdDbLayerState::dictionaryId(db, true).safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    states->setAt(name, record);
    record->setFromRbChain(chain, db);
  }

  OdDbDatabasePtr db;
  OdDbObjectId walls, doors, dashedId;
};

TEST_F(LayerStateTest, SavedLayersComeBackByMask) {
  // Asked without the second argument, the dictionary is not created: the id stays null until the
  // first state is saved.
  EXPECT_TRUE(OdDbLayerState::dictionaryId(db).isNull());
  EXPECT_FALSE(OdDbLayerState::has(db, u"Plan"));
  EXPECT_EQ(OdDbLayerState::restore(db, u"Plan"), eKeyNotFound);
  // DOORS is current at the save. The cases below make WALLS current first, so a restored current
  // layer can be seen.
  db->setCLAYER(doors);
  OdDbLayerState::save(db, u"Plan", OdDbLayerState::kAll);
  EXPECT_TRUE(OdDbLayerState::has(db, u"Plan"));
  EXPECT_FALSE(OdDbLayerState::dictionaryId(db).isNull());

  // The items in their order: 91, 301, 290, 302, then per layer 330, 90, 62, 370, 331, 1, 440.
  {
    OdDbDictionaryPtr states = OdDbLayerState::dictionaryId(db).safeOpenObject();
    OdDbXrecordPtr record = states->getAt(u"Plan", OdDb::kForRead);
    std::vector<int> codes;
    for (OdResBufPtr item = record->rbChain(db); !item.isNull(); item = item->next()) codes.push_back(item->restype());
    ASSERT_GE(codes.size(), 4u + 7u);
    // The first eleven codes are the four head items and the seven items of the first layer.
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 11),
              (std::vector<int>{91, 301, 290, 302, 330, 90, 62, 370, 331, 1, 440}));
    // Four head items and seven for each of three layers make 25, so a layer listed twice or left
    // out would show.
    EXPECT_EQ(codes.size(), 4u + 7u * 3u);  // layers 0, WALLS, DOORS
  }

  // Only what the mask names comes back.
  const struct {
    // Each row gives the values expected on WALLS after the restore. Properties in the mask show
    // what was saved, the others what changeWalls set. With kOn and kColor the layer is on again
    // with colour 1, but stays frozen, locked, unplottable and dashed.
    int mask;
    bool off, frozen, locked, plottable, newVpFrozen;
    OdInt16 color;
    bool dashed;
    OdDb::LineWeight weight;
    const char16_t* style;
  } cases[] = {
      {OdDbLayerState::kAll, false, false, false, true, false, 1, false, OdDb::kLnWtByLwDefault, u"Normal"},
      {OdDbLayerState::kOn | OdDbLayerState::kColor, false, true, true, false, true, 1, true, OdDb::kLnWt050, u"Thick"},
      {OdDbLayerState::kFrozen | OdDbLayerState::kLocked | OdDbLayerState::kPlot | OdDbLayerState::kNewViewport,
       true, false, false, true, false, 5, true, OdDb::kLnWt050, u"Thick"},
      {OdDbLayerState::kLineType | OdDbLayerState::kLineWeight | OdDbLayerState::kPlotStyle, true, true, true, false,
       true, 5, false, OdDb::kLnWtByLwDefault, u"Normal"},
      {OdDbLayerState::kNone, true, true, true, false, true, 5, true, OdDb::kLnWt050, u"Thick"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    // Repeated for each case, because the restore before it has put some of the properties back.
    changeWalls();
    db->setCLAYER(walls);
    ASSERT_EQ(OdDbLayerState::restore(db, u"Plan", 0, c.mask), eOk);
    OdDbLayerTableRecordPtr w = layer(walls);
    EXPECT_EQ(w->isOff(), c.off);
    EXPECT_EQ(w->isFrozen(), c.frozen);
    EXPECT_EQ(w->isLocked(), c.locked);
    EXPECT_EQ(w->isPlottable(), c.plottable);
    EXPECT_EQ(w->VPDFLT(), c.newVpFrozen);
    EXPECT_EQ(w->colorIndex(), c.color);
    EXPECT_EQ(w->linetypeObjectId() == dashedId, c.dashed);
    EXPECT_EQ(w->lineWeight(), c.weight);
    EXPECT_EQ(w->plotStyleName(), OdString(c.style));
    // The state's current layer becomes current again.
    EXPECT_EQ(db->getCLAYER(), doors);
  }
}

TEST_F(LayerStateTest, LayersTheStateDoesNotListAndTheCurrentLayer) {
  OdDbLayerState::save(db, u"Before", OdDbLayerState::kAll);
  // Added after the save, so the state has no entry for it and only the flags for unlisted layers
  // can touch it.
  const OdDbObjectId later = addLayer(u"LATER", 2);
  // Left alone, turned off, frozen; never the current one frozen.
  OdDbLayerState::restore(db, u"Before", OdDbLayerState::kUndefDoNothing);
  EXPECT_FALSE(layer(later)->isOff());
  OdDbLayerState::restore(db, u"Before", OdDbLayerState::kUndefTurnOff | OdDbLayerState::kUndefFreeze);
  EXPECT_TRUE(layer(later)->isOff());
  EXPECT_TRUE(layer(later)->isFrozen());
  // WALLS is listed in the state, so turning off unlisted layers must pass it by.
  EXPECT_FALSE(layer(walls)->isOff());

  // A state whose current layer was frozen in it: that layer is current after the restore, so not frozen.
  {
    OdDbLayerTableRecordPtr w = layer(walls, OdDb::kForWrite);
    w->setIsFrozen(true);
  }
  db->setCLAYER(walls);
  OdDbLayerState::save(db, u"FrozenCurrent", OdDbLayerState::kAll);
  // Thawed, and DOORS made current, so that both the current layer and any freezing found
  // afterwards can come only from the restore.
  layer(walls, OdDb::kForWrite)->setIsFrozen(false);
  db->setCLAYER(doors);
  OdDbLayerState::restore(db, u"FrozenCurrent");
  EXPECT_EQ(db->getCLAYER(), walls);
  // The saved entry says frozen and the state names the same layer as current. Being current wins,
  // as a current layer may not be frozen.
  EXPECT_FALSE(layer(walls)->isFrozen());

  // A state whose current layer is a reference's is restored; the current layer stays.
  const OdDbObjectId referenced = addLayer(u"X|WALLS", 3);
  // The bar in the name marks a layer that belongs to an external reference.
  db->setCLAYER(referenced);
  OdDbLayerState::save(db, u"ReferenceCurrent", OdDbLayerState::kAll);
  db->setCLAYER(doors);
  OdDbLayerState::restore(db, u"ReferenceCurrent");
  EXPECT_EQ(db->getCLAYER(), doors);
}

TEST_F(LayerStateTest, NamesAndDescriptions) {
  OdDbLayerState::save(db, u"A", OdDbLayerState::kAll);
  OdDbLayerState::save(db, u"B", OdDbLayerState::kAll);
  // A state without a description gives an empty string, whereas a state that does not exist
  // throws further down.
  EXPECT_EQ(OdDbLayerState::description(db, u"A"), OdString());
  OdDbLayerState::setDescription(db, u"A", u"Ground floor");
  EXPECT_EQ(OdDbLayerState::description(db, u"A"), OdString(u"Ground floor"));
  // Saving again replaces the state whole.
  OdDbLayerState::save(db, u"A", OdDbLayerState::kAll);
  EXPECT_EQ(OdDbLayerState::description(db, u"A"), OdString());
  EXPECT_THROW(OdDbLayerState::description(db, u"None"), OdError);
  // An empty name is refused by an exception; save has no result code checked here.
  EXPECT_THROW(OdDbLayerState::save(db, u"", OdDbLayerState::kAll), OdError);

  // B exists, so A keeps its name. The rename to C below works only because this one changed
  // nothing.
  EXPECT_EQ(OdDbLayerState::rename(db, u"A", u"B"), eDuplicateKey);
  EXPECT_EQ(OdDbLayerState::rename(db, u"None", u"C"), eKeyNotFound);
  EXPECT_EQ(OdDbLayerState::rename(db, u"A", u"C"), eOk);
  EXPECT_FALSE(OdDbLayerState::has(db, u"A"));
  EXPECT_TRUE(OdDbLayerState::has(db, u"C"));
  EXPECT_EQ(OdDbLayerState::remove(db, u"C"), eOk);
  EXPECT_EQ(OdDbLayerState::remove(db, u"C"), eKeyNotFound);
  EXPECT_FALSE(OdDbLayerState::has(db, u"C"));
  // B has been through a refused rename and the removal of its neighbour and must still be there.
  EXPECT_TRUE(OdDbLayerState::has(db, u"B"));
}

TEST_F(LayerStateTest, ItemsThatNameNothingUsableArePassedOver) {
  OdDbDatabasePtr other = OdDbDatabase::create();
  OdDbObjectId gone = addLayer(u"GONE", 4);
  // Erased while its id is kept, so the record can point at a layer that is no longer in use.
  layer(gone, OdDb::kForWrite)->erase();
  auto item = [](int code, OdInt32 value) { return OdResBuf::newRb(code, value); };
  OdResBufPtr head = OdResBuf::newRb(302, OdString(u"NO SUCH LAYER")), tail = head;
  // Captures tail by reference: each call links the new item behind the last one and moves on,
  // while head keeps the start of the chain.
  auto add = [&tail](OdResBufPtr next) {
    tail->setNext(next);
    tail = next;
  };
  // Items before the first layer; a layer that is erased; a layer of another drawing; a linetype id
  // that is a layer; out-of-range colour and lineweight; then one good entry with its items out of order.
  add(item(90, 0x1));
  // Were this entry taken, the flags item after it would apply to the erased layer, which the
  // check below finds still on.
  add(OdResBuf::newRb(330, gone));
  add(item(90, 0x1));
  add(OdResBuf::newRb(330, other->getLayerZeroId()));
  add(item(90, 0x1));
  add(OdResBuf::newRb(330, doors));
  // A valid id of the wrong kind: it names a layer where a linetype belongs, and DOORS must keep
  // its linetype.
  add(OdResBuf::newRb(331, walls));
  OdResBufPtr color = OdResBuf::newRb(62);
  // Neither 300 as a colour nor 7 as a lineweight is usable. DOORS must stay at colour 3 and the
  // default weight, and the bad items must not stop the entry that follows.
  color->setInt16(300);
  add(color);
  OdResBufPtr weight = OdResBuf::newRb(370);
  weight->setInt16(7);
  add(weight);
  // The good entry gives the colour first and the flags last, unlike a saved state, so items have
  // to be told apart by code and not by place.
  add(OdResBuf::newRb(330, walls));
  OdResBufPtr good = OdResBuf::newRb(62);
  good->setInt16(6);
  add(good);
  add(OdResBuf::newRb(1, OdString(u"")));
  add(item(90, 0x4));
  storeRecord(u"Odd", head);
  const OdDbObjectId current = db->getCLAYER();
  ASSERT_EQ(OdDbLayerState::restore(db, u"Odd"), eOk);
  // The head names a layer the drawing does not have, so the current layer stays as it was.
  EXPECT_EQ(db->getCLAYER(), current);
  // The second argument lets the erased record be opened, since only its unchanged state is of
  // interest.
  EXPECT_FALSE(OdDbLayerTableRecordPtr(gone.openObject(OdDb::kForRead, true))->isOff());
  EXPECT_EQ(layer(doors)->colorIndex(), 3);
  EXPECT_NE(layer(doors)->linetypeObjectId(), walls);
  EXPECT_EQ(layer(doors)->lineWeight(), OdDb::kLnWtByLwDefault);
  EXPECT_EQ(layer(walls)->colorIndex(), 6);
  EXPECT_TRUE(layer(walls)->isLocked());
  // The entry's plot style is an empty string, which leaves the layer's own style in place.
  EXPECT_EQ(layer(walls)->plotStyleName(), OdString(u"Normal"));
  // A key that holds no xrecord is no state.
  OdDbDictionaryPtr states = OdDbLayerState::dictionaryId(db).safeOpenObject(OdDb::kForWrite);
  states->setAt(u"Dictionary", OdDbDictionary::createObject());
  states.release();
  EXPECT_FALSE(OdDbLayerState::has(db, u"Dictionary"));
  EXPECT_EQ(OdDbLayerState::restore(db, u"Dictionary"), eKeyNotFound);
}

TEST_F(LayerStateTest, StatesAndAViewsStateGoThroughTheFile) {
  OdDbLayerState::save(db, u"Plan", OdDbLayerState::kAll);
  OdDbLayerState::setDescription(db, u"Plan", u"Kept");
  OdDbViewTablePtr views = db->getViewTableId().safeOpenObject(OdDb::kForWrite);
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setName(u"North");
  const OdDbObjectId viewId = views->add(view);
  EXPECT_EQ(oddbViewLayerState(view), OdString());
  oddbSetViewLayerState(view, u"Plan");
  EXPECT_EQ(oddbViewLayerState(view), OdString(u"Plan"));
  // View and table are closed before the drawing is saved.
  view.release();
  views.release();

  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr copy = odDbLoadDrawing(image.data(), image.size(), strict);
  EXPECT_TRUE(OdDbLayerState::has(copy, u"Plan"));
  EXPECT_EQ(OdDbLayerState::description(copy, u"Plan"), OdString(u"Kept"));
  OdDbViewTablePtr copiedViews = copy->getViewTableId().safeOpenObject();
  // Opened for write because the view's state is taken away again below.
  OdDbViewTableRecordPtr north = copiedViews->getAt(u"North", OdDb::kForWrite);
  EXPECT_EQ(oddbViewLayerState(north), OdString(u"Plan"));
  // An empty name removes the link, and the view then reads as it did before one was set.
  oddbSetViewLayerState(north, u"");
  EXPECT_EQ(oddbViewLayerState(north), OdString());
  (void)viewId;
}

}  // namespace

namespace {

// UCSBASE, reached by name: a coordinate system of the drawing or the world; through the file, DXF and
// undo; a record erased or a foreign id is the world.
TEST(UcsBase, NamesACoordinateSystemOfTheDrawing) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId north;
  {
    OdDbUCSTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
    ucs->setName(u"North");
    north = table->add(ucs);
  }
  // Reads the variable as a string on each call, so every check sees the value as it stands then.
  auto base = [](OdDbDatabase* d) { return d->getSysVar(u"UCSBASE")->getString(); };
  EXPECT_EQ(base(db), OdString());
  // The name is found without regard to case, and reading it back gives the record's own spelling,
  // North.
  db->setSysVar(u"UCSBASE", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"north")));
  EXPECT_EQ(base(db), OdString(u"North"));
  EXPECT_THROW(db->setSysVar(u"UCSBASE", OdResBuf::newRb(OdResBufType::kRtString, OdString(u"South"))), OdError);
  EXPECT_THROW(db->setSysVar(u"UCSBASE", OdResBuf::newRb(331, db->getLayerZeroId())), OdError);
  // Three refusals in a row: a name not in the table, the id of a layer, and a number. None of
  // them may disturb the value already set.
  EXPECT_THROW(db->setSysVar(u"UCSBASE", OdResBuf::newRb(70, OdInt32(1))), OdError);
  EXPECT_EQ(base(db), OdString(u"North"));

  OdDbFileReadOptions strict;
  strict.strict = true;
  const std::vector<OdUInt8> image = odDbSaveDrawing(db);
  EXPECT_EQ(base(odDbLoadDrawing(image.data(), image.size(), strict)), OdString(u"North"));
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_NE(dxf.find("$UCSBASE"), std::string::npos);
  EXPECT_EQ(base(odDbLoadDxf(dxf.data(), dxf.size())), OdString(u"North"));

  // A null id stands for the world system. It reads as an empty name, and the DXF header then
  // leaves the variable out.
  db->setSysVar(u"UCSBASE", OdResBuf::newRb(331, OdDbObjectId()));
  EXPECT_EQ(base(db), OdString());
  EXPECT_EQ(odDbSaveDxf(db).find("$UCSBASE"), std::string::npos);
  // Set by id this time, then the record is erased. The variable must read as the world and not
  // give the name of the erased record.
  db->setSysVar(u"UCSBASE", OdResBuf::newRb(331, north));
  OdDbUCSTableRecordPtr(north.safeOpenObject(OdDb::kForWrite))->erase();
  EXPECT_EQ(base(db), OdString());
}

}  // namespace
