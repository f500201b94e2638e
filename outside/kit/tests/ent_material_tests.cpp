#include <gtest/gtest.h>

#include <string>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbLight.h"
#include "DbMaterial.h"

namespace {

// A material with every filed property away from its default, entered under "ACAD_MATERIAL".
OdDbObjectId addMaterial(OdDbDatabase* db) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr materials = OdDbDictionary::createObject();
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
  OdGeMatrix3d m;
  m.entry[0][0] = 0.5;
  m.entry[1][1] = 0.25;
  m.entry[0][3] = -2.0;
  map.mapper().setTransform(m);
  material->setDiffuse(color, map);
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
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  expectMaterial(back);
  const std::string dxf = odDbSaveDxf(db);
  // The groups outside readers know: the subclass, the name, the cylinder projection (3) and the tiling.
  EXPECT_NE(dxf.find("AcDbMaterial"), std::string::npos);
  EXPECT_NE(dxf.find("\r\n  1\r\nBrick\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("\r\n 73\r\n3\r\n"), std::string::npos);
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  expectMaterial(fromDxf);
}

TEST(EntMaterial, AMapperCodeOutOfRangeIsNotHalfRead) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  addMaterial(db);
  std::string dxf = odDbSaveDxf(db);
  const size_t at = dxf.find("\r\n 73\r\n3\r\n");
  ASSERT_NE(at, std::string::npos);
  dxf.replace(at, 10, "\r\n 73\r\n9\r\n");
  OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
  ASSERT_FALSE(fromDxf.isNull());
  OdDbDictionaryPtr named = fromDxf->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr materials = named->getAt(OdString(u"ACAD_MATERIAL")).safeOpenObject();
  OdDbObjectPtr object = materials->getAt(OdString(u"Brick")).openObject();
  OdDbMaterialPtr material = OdDbMaterial::cast(object);
  // The drawing opens; the damaged record never comes in as a half-read material.
  EXPECT_TRUE(material.isNull());
}

TEST(EntLight, EveryPropertySurvivesTheDrawingFileAndDxf) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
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
