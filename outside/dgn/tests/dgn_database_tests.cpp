// The DGN database: default content, ids and open modes, tables, units.
#include <cmath>

#include "DgnTestSupport.h"

using DgnDatabaseTest = DgnKitTest;

TEST_F(DgnDatabaseTest, ANewDatabaseHasADefaultModelViewGroupLevelAndEmptyTables) {
  ASSERT_TRUE(db->getDefaultModelId().isValid());
  EXPECT_EQ(db->getActiveModelId(), db->getDefaultModelId());
  EXPECT_TRUE(db->getActiveViewGroupId().isValid());
  OdDgLevelTablePtr levels = db->getLevelTable();
  ASSERT_EQ(levels->recordIds().size(), 1u);
  // The lookup uses lower case while the record is named "Default", so finding it shows that table
  // names match without regard to case.
  OdDgLevelTableRecordPtr level = OdDgLevelTableRecord::cast(levels->getAt(u"default").openObject().get());
  ASSERT_FALSE(level.isNull());
  EXPECT_EQ(level->getName(), u"Default");
  EXPECT_EQ(level->getEntryId(), OdDg::kDefaultLevelEntryId);
  EXPECT_TRUE(db->getTextStyleTable()->recordIds().empty());
  EXPECT_TRUE(db->getLineStyleTable()->recordIds().empty());
  EXPECT_TRUE(db->getLineStyleDefTable()->recordIds().empty());
  EXPECT_TRUE(db->getFontTable()->recordIds().empty());
  EXPECT_TRUE(db->getRegAppTable()->recordIds().empty());
  EXPECT_TRUE(db->getSharedCellDefinitionTable()->recordIds().empty());
  EXPECT_EQ(db->getColorTable()->palette().size(), 256u);
  EXPECT_TRUE(model()->elementIds().empty());

  // Without default content there is no model and no level table either, so callers of
  // createDatabase(false) must expect null from both getters.
  OdDgDatabasePtr bare = services->createDatabase(false);
  EXPECT_TRUE(bare->getDefaultModelId().isNull());
  EXPECT_TRUE(bare->getLevelTable().isNull());
}

TEST_F(DgnDatabaseTest, IdsOpenTheirElementAndSafeOpeningRefusesNullAndErasedIds) {
  OdDgLine3dPtr line = OdDgLine3d::createObject();
  line->setDatabaseDefaults(db.get());
  OdDgElementId id = model()->addElement(line.get());
  EXPECT_EQ(id.database(), db.get());
  EXPECT_EQ(db->getElementId(id.getHandle()), id);
  EXPECT_EQ(line->ownerId(), db->getDefaultModelId());
  // Opening an id gives the very object that was added, not a copy, so changes made through either
  // pointer are seen through the other.
  EXPECT_EQ(id.safeOpenObject(OdDg::kForWrite).get(), line.get());
  EXPECT_EQ(line->getLevelEntryId(), OdDg::kDefaultLevelEntryId);

  // An element belongs to one place only.
  EXPECT_THROW(model()->addElement(line.get()), OdError);
  EXPECT_THROW(model()->addElement(nullptr), OdError);

  try {
    OdDgElementId().safeOpenObject();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNullObjectId);
  }
  EXPECT_TRUE(OdDgElementId().openObject().isNull());
  // Erasing leaves the id with its holders but makes it invalid: a plain open then answers null,
  // where a safe open throws.
  line->erase();
  EXPECT_FALSE(id.isValid());
  EXPECT_TRUE(id.openObject().isNull());
  EXPECT_THROW(id.safeOpenObject(), OdError);
  // Handle 0 and a handle far past those given out both answer a null id instead of throwing.
  EXPECT_TRUE(db->getElementId(0).isNull());
  EXPECT_TRUE(db->getElementId(1u << 30).isNull());
}

TEST_F(DgnDatabaseTest, TablesNumberTheirRecordsAndRefuseTakenNames) {
  OdDgElementId first = db->newRegApp(u"ORVA");
  // Registering an application name twice answers the first record's id, unlike a level table,
  // which throws on a taken name.
  EXPECT_EQ(db->newRegApp(u"ORVA"), first);
  db->newRegApp(u"ACAD");
  EXPECT_EQ(db->getRegAppTable()->recordIds().size(), 2u);

  OdDgElementId walls = addLevel(u"Walls", 3);
  OdDgElementId slabs = addLevel(u"Slabs", 4);
  // The default level holds the first entry id, so Walls gets the next one and Slabs the one after
  // that.
  EXPECT_EQ(OdDgTableRecord::cast(walls.openObject().get())->getEntryId(), OdDg::kDefaultLevelEntryId + 1);
  EXPECT_EQ(OdDgTableRecord::cast(slabs.openObject().get())->getEntryId(), OdDg::kDefaultLevelEntryId + 2);
  EXPECT_EQ(db->getLevelTable()->getAtEntryId(OdDg::kDefaultLevelEntryId + 2), slabs);
  // "WALLS" clashes with the "Walls" added above, because names are compared without case. An
  // empty name is refused too.
  EXPECT_THROW(addLevel(u"WALLS"), OdError);
  EXPECT_THROW(addLevel(u""), OdError);

  // Line styles number from 8 (1-7 are built in), fonts from 0.
  OdDgLineStyleTableRecordPtr style = OdDgLineStyleTableRecord::createObject();
  style->setName(u"DASHED");
  db->getLineStyleTable(OdDg::kForWrite)->add(style.get());
  EXPECT_EQ(style->getEntryId(), 8u);
  OdDgFontTableRecordPtr font = OdDgFontTableRecord::createObject();
  font->setName(u"Arial");
  db->getFontTable(OdDg::kForWrite)->add(font.get());
  EXPECT_EQ(font->getEntryId(), 0u);
  OdDgFontTableRecordPtr other = OdDgFontTableRecord::createObject();
  other->setName(u"Txt");
  // Entry id 0 already belongs to Arial, so add() does not keep the requested number and gives
  // this font the next free one, 1.
  other->setEntryId(0);
  db->getFontTable(OdDg::kForWrite)->add(other.get());
  EXPECT_EQ(other->getEntryId(), 1u);

  // Line-style definitions with their strokes come from "AcDgnLS".
  OdDgLineStyleDefTableRecordPtr def = OdDgLineStyleDefTableRecord::createObject();
  def->setName(u"DASHED");
  // A definition has no resource until setType() gives it one, so the type must be set before
  // strokes can be added.
  EXPECT_TRUE(def->getResource().isNull());
  def->setType(OdDgLineStyleDefTableRecord::kTypeLineCode);
  OdDgLineCodeResourcePtr code = OdDgLineCodeResource::cast(def->getResource().get());
  ASSERT_FALSE(code.isNull());
  code->addStroke({500.0, true, 0.0, 0.0, 3, true, true});
  code->addStroke({250.0, false});
  // The style points at its definition by id, so the definition has to join its table first; add()
  // supplies that id.
  style->setRefersToId(db->getLineStyleDefTable(OdDg::kForWrite)->add(def.get()));
  OdDgLineStyleDefTableRecordPtr back =
      OdDgLineStyleDefTableRecord::cast(style->getRefersToId().openObject().get());
  EXPECT_EQ(OdDgLineCodeResource::cast(back->getResource().get())->strokes().size(), 2u);
  // Changing the type drops the line code with its two strokes, and the compound type supplies no
  // resource in its place.
  def->setType(OdDgLineStyleDefTableRecord::kTypeCompound);
  EXPECT_TRUE(def->getResource().isNull());
}

TEST_F(DgnDatabaseTest, UnitCodesGiveTheirDescriptions) {
  struct Case {
    OdInt32 code;
    const char16_t* name;
    double perMetre;
  } cases[] = {
      {OdDgModel::kMeters, u"m", 1.0},
      {OdDgModel::kMillimeters, u"mm", 1000.0},
      {OdDgModel::kFeet, u"ft", 1.0 / 0.3048},
      {OdDgModel::kInches, u"in", 1.0 / 0.0254},
      {OdDgModel::kSurveyFeet, u"ft", 39370.0 / 12000.0},
      {OdDgModel::kSurveyInches, u"in", 39.37},
      {OdDgModel::kKilometers, u"km", 0.001},
  };
  for (const Case& c : cases) {
    OdDgUnitDescription d;
    OdDgModel::fillUnitDescriptor(c.code, d);
    EXPECT_EQ(d.name, c.name) << c.code;
    // The tolerance scales with the expected value, so 1000 millimetres and 0.001 kilometres to
    // the metre are checked to the same relative precision.
    EXPECT_NEAR(d.numerator / d.denominator, c.perMetre, 1e-9 * c.perMetre) << c.code;
    EXPECT_EQ(d.baseUnit, 1u);
  }
  OdDgUnitDescription d;
  // A code that is not a known unit throws, so a bad code cannot leave a descriptor that looks
  // usable.
  EXPECT_THROW(OdDgModel::fillUnitDescriptor(99, d), OdError);

  // A new model: metres over millimetres, a micrometre per UOR.
  OdDgModelPtr m = model();
  EXPECT_EQ(m->getMasterUnit().name, u"m");
  EXPECT_EQ(m->getSubUnit().name, u"mm");
  EXPECT_DOUBLE_EQ(m->uorPerMasterUnit(), 1e6);
  OdDgStorageUnitDescription storage;
  OdDgModel::fillUnitDescriptor(OdDgModel::kSurveyFeet, d);
  m->setMasterUnit(d);
  storage.numerator = d.numerator, storage.denominator = d.denominator;
  // This keeps a UOR at one micrometre while the storage unit becomes a survey foot: 1e6 UORs to
  // the metre, divided by 39370/12000 feet to the metre, is 304800.6096 UORs to the foot.
  storage.uorPerStorageUnit = 1e6 / d.numerator * d.denominator;
  m->setStorageUnit(storage);
  EXPECT_NEAR(m->uorPerMasterUnit(), 304800.6096, 1e-4);
}
