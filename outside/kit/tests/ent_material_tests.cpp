/*
 * Builds drawings in memory, saves them as a drawing file and as DXF, loads them again and checks
 * that materials, a light, the current material and the standard material dictionary come back.
 * Small helpers fill a database and read it back, so the same expectations run on both formats.
 * Other tests edit the DXF text between saving and loading, to imitate older or damaged files, and
 * expect the drawing to open without the affected part. The last ones follow a material or mapper
 * through copying and undo. Each test makes its own databases; nothing is shared between them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbIdMapping.h"
#include "DbLight.h"
#include "DbLine.h"
#include "DbMaterial.h"
#include "DbResBuf.h"
#include "GiMapper.h"

namespace {

// A material with every filed property away from its default, entered under "ACAD_MATERIAL".
OdDbObjectId addMaterial(OdDbDatabase* db) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr materials = OdDbDictionary::createObject();
  // The dictionary is entered in the drawing before the material is entered in it, so the material
  // joins a container that already belongs to the database.
  named->setAt(OdString(u"ACAD_MATERIAL"), materials);
  OdDbMaterialPtr material = OdDbMaterial::createObject();
  material->setName(OdString(u"Brick"));
  material->setDescription(OdString(u"red brick"));
  OdGiMaterialColor color;
  color.setMethod(OdGiMaterialColor::kOverride);
  color.setFactor(0.75);
  color.setColor(OdCmEntityColor(200, 60, 20));
  OdGiMaterialMap map;
  map.setSourceFileName(OdString(u"C:\\textures\\brick.bmp"));
  map.setBlendFactor(0.5);
  map.mapper().setProjection(OdGiMapper::kCylinder);
  map.mapper().setUTiling(OdGiMapper::kTile);
  map.mapper().setVTiling(OdGiMapper::kTile);
  map.mapper().setAutoTransform(OdGiMapper::kNone);
  // Starts as the identity. The x scale 0.5, y scale 0.25 and x shift -2 all differ, so swapped
  // axes or a transposed matrix would show after loading.
  OdGeMatrix3d m;
  m.entry[0][0] = 0.5;
  m.entry[1][1] = 0.25;
  m.entry[0][3] = -2.0;
  map.mapper().setTransform(m);
  material->setDiffuse(color, map);
  // Opacity and refraction take a map along with their number; this default one stands for no
  // texture.
  OdGiMaterialMap none;
  material->setOpacity(0.4, none);
  material->setReflectivity(0.3);
  material->setRefraction(1.5, none);
  return materials->setAt(OdString(u"Brick"), material);
}

void expectMaterial(OdDbDatabase* db) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr materials = named->getAt(OdString(u"ACAD_MATERIAL")).safeOpenObject();
  OdDbMaterialPtr material = OdDbMaterial::cast(materials->getAt(OdString(u"Brick")).safeOpenObject());
  // ASSERT leaves just this helper, so a calling test carries on after a failure here.
  ASSERT_FALSE(material.isNull());
  EXPECT_TRUE(material->name() == OdString(u"Brick"));
  EXPECT_TRUE(material->description() == OdString(u"red brick"));
  OdGiMaterialColor color;
  OdGiMaterialMap map;
  material->diffuse(color, map);
  EXPECT_EQ(color.method(), OdGiMaterialColor::kOverride);
  EXPECT_DOUBLE_EQ(color.factor(), 0.75);
  EXPECT_EQ(color.color().red(), 200);
  EXPECT_EQ(color.color().green(), 60);
  EXPECT_EQ(color.color().blue(), 20);
  EXPECT_TRUE(map.sourceFileName() == OdString(u"C:\\textures\\brick.bmp"));
  EXPECT_DOUBLE_EQ(map.blendFactor(), 0.5);
  EXPECT_EQ(map.mapper().projection(), OdGiMapper::kCylinder);
  EXPECT_EQ(map.mapper().uTiling(), OdGiMapper::kTile);
  EXPECT_EQ(map.mapper().vTiling(), OdGiMapper::kTile);
  EXPECT_EQ(map.mapper().autoTransform(), OdGiMapper::kNone);
  EXPECT_DOUBLE_EQ(map.mapper().transform().entry[0][0], 0.5);
  EXPECT_DOUBLE_EQ(map.mapper().transform().entry[1][1], 0.25);
  EXPECT_DOUBLE_EQ(map.mapper().transform().entry[0][3], -2.0);
  double opacity = 0.0, refraction = 0.0;
  // Overwrites the map read from the diffuse channel, so the diffuse checks have to come before
  // this call.
  material->opacity(opacity, map);
  material->refraction(refraction, map);
  EXPECT_DOUBLE_EQ(opacity, 0.4);
  EXPECT_DOUBLE_EQ(material->reflectivity(), 0.3);
  EXPECT_DOUBLE_EQ(refraction, 1.5);
}

}  // namespace

TEST(EntMaterial, EveryPropertySurvivesTheDrawingFileAndDxf) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  addMaterial(db);
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  // Strict reading with no list for keptAsStored, so a record the reader objects to is not passed
  // over quietly.
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  expectMaterial(back);
  const std::string dxf = odDbSaveDxf(db);
  // The groups outside readers know: the subclass, the name, the cylinder projection (3) and the tiling.
  EXPECT_NE(dxf.find("AcDbMaterial"), std::string::npos);
  EXPECT_NE(dxf.find("\r\n  1\r\nBrick\r\n"), std::string::npos);
  // The line breaks at both ends are part of the match, so a longer value such as 30 under code 73
  // does not count.
  EXPECT_NE(dxf.find("\r\n 73\r\n3\r\n"), std::string::npos);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  expectMaterial(fromDxf);
}

TEST(EntMaterial, AMapperCodeOutOfRangeIsNotHalfRead) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  addMaterial(db);
  std::string dxf = odDbSaveDxf(db);
  // Takes the first group 73 with value 3 in the whole file, so addMaterial has to keep the
  // cylinder projection for this test to find its target.
  const size_t at = dxf.find("\r\n 73\r\n3\r\n");
  ASSERT_NE(at, std::string::npos);
  // Old and new text are both 10 characters (2 + 3 + 2 + 1 + 2); just the digit changes, from 3 to
  // 9, and the rest of the file keeps its layout.
  dxf.replace(at, 10, "\r\n 73\r\n9\r\n");
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  ASSERT_FALSE(fromDxf.isNull());
  OdDbDictionaryPtr named = fromDxf->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr materials = named->getAt(OdString(u"ACAD_MATERIAL")).safeOpenObject();
  // Uses openObject because a missing object is an accepted outcome here; safeOpenObject would
  // throw. The cast then gives null for an absent entry as well as for an object of some other
  // class.
  OdDbObjectPtr object = materials->getAt(OdString(u"Brick")).openObject();
  OdDbMaterialPtr material = OdDbMaterial::cast(object);
  // The drawing opens; the damaged record never comes in as a half-read material.
  EXPECT_TRUE(material.isNull());
}

TEST(EntLight, EveryPropertySurvivesTheDrawingFileAndDxf) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    // The enclosing block lets go of the model space and the light before the drawing is saved.
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLightPtr light = OdDbLight::createObject();
    light->setName(OdString(u"Spot1"));
    light->setLightType(OdDbLight::kSpotLight);
    light->setOn(false);
    light->setPosition(OdGePoint3d(1, 2, 3));
    light->setTargetLocation(OdGePoint3d(4, 5, -6));
    light->setIntensity(2.5);
    light->setHotspotAngle(0.5);
    light->setFalloffAngle(0.75);
    light->setCastShadows(false);
    ms->appendOdDbEntity(light);
    // Tried on the finished light, so the kSpotLight check after loading also proves that the
    // refused type 9 changed nothing.
    EXPECT_THROW(light->setLightType(static_cast<OdDbLight::LightType>(9)), OdError);
  }
  std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_NE(dxf.find("AcDbLight"), std::string::npos);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  for (OdDbDatabase* d : {back.get(), fromDxf.get()}) {
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = ms->newIterator();
    ASSERT_FALSE(it->done());
    // The light is the one entity in model space, so the iterator's first position is enough.
    OdDbLightPtr light = OdDbLight::cast(it->entity());
    ASSERT_FALSE(light.isNull());
    EXPECT_TRUE(light->name() == OdString(u"Spot1"));
    EXPECT_EQ(light->lightType(), OdDbLight::kSpotLight);
    EXPECT_FALSE(light->isOn());
    EXPECT_TRUE(light->position().isEqualTo(OdGePoint3d(1, 2, 3)));
    EXPECT_TRUE(light->targetLocation().isEqualTo(OdGePoint3d(4, 5, -6)));
    EXPECT_DOUBLE_EQ(light->intensity(), 2.5);
    EXPECT_NEAR(light->hotspotAngle(), 0.5, 1e-12);
    EXPECT_NEAR(light->falloffAngle(), 0.75, 1e-12);
    EXPECT_FALSE(light->castShadows());
  }
}

namespace {
// Needs a drawing that has a material dictionary; safeOpenObject throws on the null id that a
// database made without defaults returns. The id belongs to that drawing, so compare it with ids
// from the same one.
OdDbObjectId materialNamed(OdDbDatabase* db, const char16_t* name) {
  OdDbDictionaryPtr materials = db->getMaterialDictionaryId().safeOpenObject();
  return materials->getAt(OdString(name));
}
// Plain materials of those names in the drawing's material dictionary.
void addMaterials(OdDbDatabase* db, std::initializer_list<const char16_t*> names) {
  OdDbDictionaryPtr materials = db->getMaterialDictionaryId().safeOpenObject(OdDb::kForWrite);
  for (const char16_t* name : names) {
    OdDbMaterialPtr material = OdDbMaterial::createObject();
    material->setName(OdString(name));
    materials->setAt(OdString(name), material);
  }
}
// Reads the variable as a name, though DXF files it as a handle in group 347. An empty string
// means no current material.
OdString currentMaterialName(OdDbDatabase* db) { return db->getSysVar(OdString(u"CMATERIAL"))->getString(); }
// Throws OdError when the drawing has no material of that name, so the material has to be entered
// first.
void setCurrentMaterial(OdDbDatabase* db, const char16_t* name) {
  db->setSysVar(OdString(u"CMATERIAL"), OdResBuf::newRb(OdResBufType::kRtString, OdString(name)));
}
// Sets no material by hand, so what materialOf() reports for the new line comes from the drawing's
// settings at the time of the call.
OdDbObjectId addLine(OdDbDatabase* db) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(db);
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return ms->appendOdDbEntity(line);
}
OdDbObjectId materialOf(const OdDbObjectId& entity) {
  return OdDbEntityPtr(entity.safeOpenObject())->materialId();
}
}  // namespace

// A new drawing has no current material (its entities none) and default lighting on. Once CMATERIAL
// names a material, new entities take it; CMATERIAL and DEFAULTLIGHTING survive the drawing file and
// DXF; what names no material, or is no 0 or 1, is refused and changes nothing.
TEST(EntMaterial, NewEntitiesTakeTheCurrentMaterial) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  EXPECT_TRUE(currentMaterialName(db).isEmpty());
  EXPECT_TRUE(materialOf(addLine(db)).isNull());
  EXPECT_EQ(db->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(), 1);

  // Needs no addMaterials() call, because a new drawing already holds "Global".
  setCurrentMaterial(db, u"Global");
  db->setSysVar(OdString(u"DEFAULTLIGHTING"), OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(0)));
  EXPECT_EQ(materialOf(addLine(db)), materialNamed(db, u"Global"));
  EXPECT_THROW(setCurrentMaterial(db, u"Nothing"), OdError);
  EXPECT_THROW(db->setSysVar(OdString(u"DEFAULTLIGHTING"), OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(2))),
               OdError);
  // Both variables still have the values from before the two refused calls, which is why "Global"
  // and 0 are set ahead of them.
  EXPECT_TRUE(currentMaterialName(db) == OdString(u"Global"));
  EXPECT_EQ(db->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(), 0);

  // Adds a fresh line to the loaded drawing, so it tests that the variable still works there and
  // not merely that its text came back. Both ids compared come from the loaded drawing.
  auto expectKept = [&](OdDbDatabase* back) {
    EXPECT_TRUE(currentMaterialName(back) == OdString(u"Global"));
    EXPECT_EQ(back->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(), 0);
    EXPECT_EQ(materialOf(addLine(back)), materialNamed(back, u"Global"));
  };
  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  // The loaded database is a temporary that lives until the call returns, long enough for the raw
  // pointer the lambda takes.
  expectKept(odDbLoadDrawing(bytes.data(), bytes.size(), strict));
  const std::string dxf = odDbSaveDxf(db);
  expectKept(odDbLoadDxf(dxf.data(), dxf.size()));
}

// A DXF without the two variables (an older file) opens with default lighting on and no current material;
// a CMATERIAL handle that names no material is none. New entities then keep no material, as before.
TEST(EntMaterial, OlderOrDamagedFilesOpenWithoutACurrentMaterial) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  // A new drawing already has a "ByLayer" material, so this enters a fresh one under a name in
  // use.
  addMaterials(db, {u"ByLayer"});
  setCurrentMaterial(db, u"ByLayer");
  db->setSysVar(OdString(u"DEFAULTLIGHTING"), OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(0)));
  const std::string dxf = odDbSaveDxf(db);
  // These offsets hold for the unedited text; both edits below build on them.
  const size_t cm = dxf.find("$CMATERIAL\r\n");
  const size_t dl = dxf.find("$DEFAULTLIGHTING\r\n");
  ASSERT_NE(cm, std::string::npos);
  ASSERT_NE(dl, std::string::npos);
  // Each variable is its name line, then a code line and a value line after "  9\r\n".
  auto without = [](std::string text, size_t at) {
    // Steps back from the name to its own "  9" code line, so that line goes too. The loop then
    // passes the ends of the name, code and value lines: for CMATERIAL the four lines "  9",
    // "$CMATERIAL", "347" and the handle are removed together, and the next variable follows
    // directly.
    const size_t start = text.rfind("  9\r\n", at);
    size_t end = at;
    for (int lines = 0; lines < 3; ++lines) end = text.find("\r\n", end) + 2;
    return text.erase(start, end - start);
  };
  // DEFAULTLIGHTING goes first because it stands after CMATERIAL in the text; cutting it leaves
  // the offset cm valid. In the other order dl would point too far along.
  std::string older = without(without(dxf, dl), cm);
  ASSERT_EQ(older.find("$CMATERIAL"), std::string::npos);
  OdDbDatabasePtr back = odDbLoadDxf(older.data(), older.size());
  // The saved drawing had 0, so a 1 here can come just from the reader's default.
  EXPECT_EQ(back->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(), 1);
  EXPECT_TRUE(currentMaterialName(back).isEmpty());
  EXPECT_TRUE(materialOf(addLine(back)).isNull());

  // The handle of the layer table in place of the material's.
  std::string damaged = dxf;
  // The code and its line break are five characters, so adding 5 lands on the first digit of the
  // handle.
  const size_t value = damaged.find("347\r\n", cm) + 5;
  char hex[32];
  // DXF writes handles as hexadecimal text. The layer table's handle exists in this file, so the
  // reader finds an object, but one that is no material; that differs from a handle leading
  // nowhere.
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(db->getLayerTableId().getHandle().value()));
  damaged.replace(value, damaged.find("\r\n", value) - value, hex);
  OdDbDatabasePtr bad = odDbLoadDxf(damaged.data(), damaged.size());
  EXPECT_TRUE(currentMaterialName(bad).isEmpty());
  EXPECT_TRUE(materialOf(addLine(bad)).isNull());
}

// An entity copied into another drawing takes that drawing's material of the same name, none without one.
TEST(EntMaterial, ACopyIntoAnotherDrawingTakesItsMaterialOfTheSameName) {
  OdDbDatabasePtr source = OdDbDatabase::create();
  addMaterials(source, {u"Brick"});
  setCurrentMaterial(source, u"Brick");
  const OdDbObjectId line = addLine(source);
  OdDbObjectIdArray ids;
  ids.push_back(line);
  for (bool has : {true, false}) {
    OdDbDatabasePtr target = OdDbDatabase::create();
    // "Glass" stands beside "Brick" so that the right id has to be found by name and not by being
    // the one added material.
    if (has) addMaterials(target, {u"Glass", u"Brick"});
    OdDbIdMapping map(OdDb::kDcWblkObjects);
    target->wblockCloneObjects(ids, target->getModelSpaceId(), map, OdDb::kDrcIgnore);
    OdDbIdPair pair(line);
    // Looks up the copy by the source line's id and fills in the pair's value; false would mean
    // that the line was not copied.
    ASSERT_TRUE(map.compute(pair));
    // Without a "Brick" the copy gets a null id, even though the target has its three standard
    // materials to fall back on.
    EXPECT_EQ(materialOf(pair.value()), has ? materialNamed(target, u"Brick") : OdDbObjectId());
  }
}

// Every new drawing holds "ByBlock", "ByLayer" and "Global" in its material dictionary, in that order, as
// plain materials of those names, right after the dictionary itself; they come back from the drawing file
// and DXF. A drawing made without defaults has none.
TEST(EntMaterial, ANewDrawingHasTheThreeStandardMaterials) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  auto expectStandard = [](OdDbDatabase* d, const char* how) {
    // Opens without throwing, so a missing dictionary fails the assertion below with the label of
    // the database being checked.
    OdDbDictionaryPtr materials = OdDbDictionary::cast(d->getMaterialDictionaryId().openObject());
    ASSERT_FALSE(materials.isNull()) << how;
    std::vector<OdString> names;
    for (OdDbDictionaryIteratorPtr it = materials->newIterator(); !it->done(); it->next()) {
      OdDbMaterialPtr material = OdDbMaterial::cast(it->objectId().openObject());
      ASSERT_FALSE(material.isNull()) << how;
      EXPECT_TRUE(material->name() == it->name()) << how;
      names.push_back(it->name());
    }
    // Compares the whole list in iteration order, so an extra material or a changed order fails as
    // well as a missing name.
    EXPECT_TRUE(names == (std::vector<OdString>{OdString(u"ByBlock"), OdString(u"ByLayer"), OdString(u"Global")}))
        << how;
  };
  expectStandard(db, "new");
  // With the dictionary at handle D, "ByBlock" has to be D + 1 and "Global" D + 3, which leaves D
  // + 2 for "ByLayer". Creating any other object between these in a new database would shift the
  // numbers and fail here.
  const OdUInt64 dictionary = db->getMaterialDictionaryId().getHandle().value();
  EXPECT_EQ(materialNamed(db, u"ByBlock").getHandle().value(), dictionary + 1);
  EXPECT_EQ(materialNamed(db, u"Global").getHandle().value(), dictionary + 3);
  OdDbMaterialPtr global = materialNamed(db, u"Global").safeOpenObject();
  double opacity = 0.0, refraction = 0.0;
  OdGiMaterialMap map;
  global->opacity(opacity, map);
  global->refraction(refraction, map);
  // Exact comparison is fine, as these values were not saved and read back.
  EXPECT_EQ(opacity, 1.0);
  EXPECT_EQ(global->reflectivity(), 0.0);
  EXPECT_EQ(refraction, 1.0);
  // Lets go of the material before the drawing is saved.
  global.release();

  const std::vector<OdUInt8> bytes = odDbSaveDrawing(db);
  OdDbFileReadOptions strict;
  strict.strict = true;
  expectStandard(odDbLoadDrawing(bytes.data(), bytes.size(), strict), "drawing file");
  const std::string dxf = odDbSaveDxf(db);
  expectStandard(odDbLoadDxf(dxf.data(), dxf.size()), "DXF");

  OdDbDatabasePtr bare = OdDbDatabase::create(false);
  EXPECT_TRUE(bare->getMaterialDictionaryId().isNull());
}

// An entity's own mapper: none at first, a copy of what is set (null removes it); it goes with copies
// (clone, deep clone) and comes back with undo.
TEST(EntMaterial, AnEntitysOwnMapperGoesWithCopiesAndUndo) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId line = addLine(db);
  OdGiMapper mapper;
  mapper.setProjection(OdGiMapper::kCylinder);
  mapper.setUTiling(OdGiMapper::kMirror);
  mapper.setAutoTransform(OdGiMapper::kModel);
  OdGeMatrix3d m;
  m.setToTranslation(OdGeVector3d(2, -3, 0.5));
  mapper.setTransform(m);
  // The vertical tiling is never set on the mapper, so kTile checks that an untouched default is
  // copied along with the values that were set.
  auto expectMapper = [&](const OdDbEntity* e, const char* how) {
    const OdGiMapper* kept = e->materialMapper();
    ASSERT_NE(kept, nullptr) << how;
    EXPECT_EQ(kept->projection(), OdGiMapper::kCylinder) << how;
    EXPECT_EQ(kept->uTiling(), OdGiMapper::kMirror) << how;
    EXPECT_EQ(kept->vTiling(), OdGiMapper::kTile) << how;
    EXPECT_EQ(kept->autoTransform(), OdGiMapper::kModel) << how;
    EXPECT_TRUE(kept->transform() == m) << how;
  };
  {
    // Open for write just within this block; it is released before the deep clone opens the line
    // itself.
    OdDbEntityPtr e = line.safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(e->materialMapper(), nullptr);
    e->setMaterialMapper(&mapper);
    mapper.setProjection(OdGiMapper::kBox);  // the entity keeps its own copy
    expectMapper(e, "set");
    // The clone belongs to no database, so its mapper has to come from the copied object alone.
    expectMapper(OdDbEntity::cast(e->clone()), "clone");
  }
  OdDbIdMapping map(OdDb::kDcCopy);
  OdDbObjectIdArray ids;
  ids.push_back(line);
  db->deepCloneObjects(ids, db->getModelSpaceId(), map);
  OdDbIdPair pair(line);
  ASSERT_TRUE(map.compute(pair));
  expectMapper(OdDbEntityPtr(pair.value().safeOpenObject()), "deep clone");

  // Marks the point that undo() returns to; it has to come before the removal, or the removal
  // would not be in the record being undone.
  db->startUndoRecord();
  // The temporary pointer is released at the end of the statement, so the line can be opened for
  // read on the next one.
  OdDbEntityPtr(line.safeOpenObject(OdDb::kForWrite))->setMaterialMapper(nullptr);
  EXPECT_EQ(OdDbEntityPtr(line.safeOpenObject())->materialMapper(), nullptr);
  db->undo();
  expectMapper(OdDbEntityPtr(line.safeOpenObject()), "undo");
}
