#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbMaterial.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbSymbolTable.h"
#include "GiGeometry.h"
#include "render/Brdf.h"
#include "render/SceneCapture.h"

namespace {

// The capture objects of one run, with a grid and a material store, as the render driver makes them.
struct Capture {
  OdDbDatabase* database = nullptr;
  WorldDrawContext context{nullptr};
  WorldDrawVectorizer vectorizer{nullptr, &context};
  std::shared_ptr<PvGrid> grid = std::make_shared<PvGrid>();
  std::shared_ptr<CapturedMaterials> store = std::make_shared<CapturedMaterials>();
  Capture() {
    dumper().setGrid(grid);
    dumper().setMaterialStore(store);
  }
  WorldGeometryDumper& dumper() { return vectorizer.dumper(); }
  const PvSmoothTriangle& triangle(size_t i) const {
    return dynamic_cast<const PvSmoothTriangle&>(*grid->members().at(i));
  }
};

void expectVector(const OdGeVector3d& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

void expectPoint(const OdGePoint3d& p, const OdGePoint3d& q) { EXPECT_TRUE(p.isEqualTo(q)) << p.x << "," << p.y << "," << p.z; }

}  // namespace

TEST(SceneCaptureMesh, AFlatMeshFacesUpAndItsTrianglesShadeDown) {
  // Rows along +Y, columns along +X: 3 rows of 4.
  std::vector<OdGePoint3d> v;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) v.emplace_back(c, r, 0.0);
  Capture capture;
  capture.dumper().mesh(3, 4, v.data(), nullptr, nullptr, nullptr);
  ASSERT_EQ(capture.grid->members().size(), 2u * 2 * 3);
  for (size_t i = 0; i < capture.grid->members().size(); ++i) {
    const PvSmoothTriangle& t = capture.triangle(i);
    for (const OdGeVector3d* n : {&t.N0, &t.N1, &t.N2}) expectVector(*n, 0.0, 0.0, -1.0);
    EXPECT_DOUBLE_EQ(t.uv0.u, 0.0);
    EXPECT_DOUBLE_EQ(t.uv2.v, 0.0);
  }
}

TEST(SceneCaptureMesh, TwoByTwoGivesTwoTrianglesAndThinMeshesNone) {
  const OdGePoint3d p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5}};
  Capture capture;
  capture.dumper().mesh(2, 2, p, nullptr, nullptr, nullptr);
  ASSERT_EQ(capture.grid->members().size(), 2u);
  expectPoint(capture.triangle(0).P0, p[0]);
  expectPoint(capture.triangle(0).P1, p[1]);
  expectPoint(capture.triangle(0).P2, p[2]);
  expectPoint(capture.triangle(1).P0, p[3]);
  expectPoint(capture.triangle(1).P1, p[2]);
  expectPoint(capture.triangle(1).P2, p[1]);
  // One row, one column, no vertex at all: nothing.
  capture.dumper().mesh(1, 4, p, nullptr, nullptr, nullptr);
  capture.dumper().mesh(4, 1, p, nullptr, nullptr, nullptr);
  capture.dumper().mesh(0, 0, p, nullptr, nullptr, nullptr);
  capture.dumper().mesh(-2, -2, p, nullptr, nullptr, nullptr);
  EXPECT_EQ(capture.grid->members().size(), 2u);
}

TEST(SceneCaptureMesh, AClosedTubeHasNormalsAcrossItsSeam) {
  // A square tube around Z: 2 rows (z 0 and 1) of 5 vertices, the last equal to the first (wraps across).
  const double xy[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  std::vector<OdGePoint3d> v;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) v.emplace_back(xy[c][0], xy[c][1], r);
  Capture capture;
  capture.dumper().mesh(2, 5, v.data(), nullptr, nullptr, nullptr);
  ASSERT_EQ(capture.grid->members().size(), 8u);
  // The seam vertex (1, 0) takes both neighbouring quads: its normal points along -x (the negated outward
  // normal of the counter-clockwise tube, as the triangles carry it).
  const PvSmoothTriangle& first = capture.triangle(0);
  EXPECT_NEAR(first.N0.x, -1.0, 1e-12);
  EXPECT_NEAR(first.N0.y, 0.0, 1e-12);
}

TEST(SceneCaptureShell, OnlyTrianglesAreTakenAndHolesStepOver) {
  const OdGePoint3d p[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  // A quadrilateral, a hole loop, a triangle, a triangle with a bad index, a record running past the end.
  const OdInt32 faces[] = {4, 0, 1, 2, 3, -3, 0, 1, 2, 3, 1, 4, 5, 3, 0, 9, 1, 3, 0, 1};
  Capture capture;
  capture.dumper().shell(6, p, sizeof faces / sizeof faces[0], faces, nullptr, nullptr, nullptr);
  ASSERT_EQ(capture.grid->members().size(), 1u);
  const PvSmoothTriangle& t = capture.triangle(0);
  expectPoint(t.P0, p[1]);
  expectPoint(t.P1, p[4]);
  expectPoint(t.P2, p[5]);
  // Without vertex normals every vertex gets +z.
  for (const OdGeVector3d* n : {&t.N0, &t.N1, &t.N2}) expectVector(*n, 0.0, 0.0, 1.0);

  const OdGeVector3d normals[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  OdGiVertexData data;
  data.setNormals(normals);
  const OdInt32 one[] = {3, 0, 1, 2};
  capture.dumper().shell(6, p, 4, one, nullptr, nullptr, &data);
  ASSERT_EQ(capture.grid->members().size(), 2u);
  expectVector(capture.triangle(1).N1, 0.0, 1.0, 0.0);
  expectVector(capture.triangle(1).N2, 0.0, 0.0, -1.0);
}

TEST(SceneCaptureMapping, TheFourRules) {
  Capture capture;
  WorldGeometryDumper& d = capture.dumper();
  struct Case {
    const char* rule;
    UvPair uv;
    double u, v;
  };
  const Case cases[] = {
      {"planar", d.planarUv({2, 3, 5}, {0, 0, 1}), 2.0, 3.0},
      {"box, -z", d.boxUv({0.25, 0.5, 0}, {0, 0, -1}), 0.75, 0.5},
      {"box, +z", d.boxUv({0.25, 0.5, 0}, {0, 0, 1}), 0.25, 0.5},
      {"box, -x", d.boxUv({0, 0.25, 0.5}, {-1, 0, 0}), 0.75, 0.5},
      {"box, +y", d.boxUv({0.25, 0, 0.5}, {0, 1, 0}), 0.75, 0.5},
      {"box, tie x and z goes to x", d.boxUv({0, 0.25, 0.5}, {1, 0, 1}), 0.25, 0.5},
      {"cylinder, side at -y", d.cylindricalUv({0, -1, 2}, {0, -1, 0}), 0.75, 2.0},
      {"cylinder, on the axis", d.cylindricalUv({0, 0, 2}, {1, 0, 0}), 0.5, 2.0},
      {"cylinder, cap", d.cylindricalUv({0.5, 0.25, 2}, {0, 0, 1}), 0.5, 0.25},
      {"sphere, north pole", d.sphericalUv({0, 0, 1}, {0, 0, 1}), 0.5, 1.0},
      // +x: atan2(-0, -1) is -pi, so u starts the turn at 0.
      {"sphere, equator at +x", d.sphericalUv({1, 0, 0}, {1, 0, 0}), 0.0, 0.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.uv.u, c.u, 1e-12) << c.rule;
    EXPECT_NEAR(c.uv.v, c.v, 1e-12) << c.rule;
  }
  // The cap takes the mapping inverse twice; the uv transform comes last.
  OdGeMatrix3d shift;
  shift.setToTranslation(OdGeVector3d(-1, 0, 0));
  d.setMappingInverse(shift);
  OdGeMatrix3d scale;
  scale.setToScaling(2.0);
  d.setUvTransform(scale);
  const UvPair cap = d.cylindricalUv({3, 1, 0}, {0, 0, 1});
  EXPECT_NEAR(cap.u, 2.0, 1e-12);
  EXPECT_NEAR(cap.v, 2.0, 1e-12);
  // Shells use the current projection; other values give (0, 0).
  d.setUvTransform(OdGeMatrix3d());
  d.setMappingInverse(OdGeMatrix3d());
  const OdGePoint3d p[3] = {{2, 3, 0}, {4, 3, 0}, {2, 5, 0}};
  const OdInt32 face[] = {3, 0, 1, 2};
  d.setProjection(1);
  d.shell(3, p, 4, face, nullptr, nullptr, nullptr);
  d.setProjection(7);
  d.shell(3, p, 4, face, nullptr, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(capture.triangle(0).uv1.u, 4.0);
  EXPECT_DOUBLE_EQ(capture.triangle(0).uv2.v, 5.0);
  EXPECT_DOUBLE_EQ(capture.triangle(1).uv1.u, 0.0);
}

// ---------------------------------------------------------------- from a drawing

namespace {

// What a test material sets; the rest keeps the material's defaults.
struct MaterialLook {
  double opacity = 1.0, reflectivity = 0.0, refraction = 1.0;
  const char16_t* file = u"";
};

OdDbObjectId addMaterial(OdDbDatabase* db, const char16_t* name, const MaterialLook& look) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId dictId = named->getAt(OdString(u"ACAD_MATERIAL"));
  OdDbDictionaryPtr materials;
  if (dictId.isNull()) {
    materials = OdDbDictionary::createObject();
    named->setAt(OdString(u"ACAD_MATERIAL"), materials);
  } else {
    materials = dictId.safeOpenObject(OdDb::kForWrite);
  }
  OdDbMaterialPtr m = OdDbMaterial::createObject();
  m->setName(OdString(name));
  OdGiMaterialColor color;
  OdGiMaterialMap map;
  map.setSourceFileName(OdString(look.file));
  m->setDiffuse(color, map);
  m->setOpacity(look.opacity, OdGiMaterialMap());
  m->setReflectivity(look.reflectivity);
  m->setRefraction(look.refraction, OdGiMaterialMap());
  return materials->setAt(OdString(name), m);
}

// A 2 x 2 polygon mesh (two triangles) in model space with the colour and material given.
void addMesh(OdDbDatabase* db, const OdCmEntityColor& color, const OdDbObjectId& material, double z = 0.0) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
  mesh->setDatabaseDefaults(db);
  mesh->setMSize(2);
  mesh->setNSize(2);
  ms->appendOdDbEntity(mesh);
  for (int i = 0; i < 4; ++i) {
    OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
    v->setPosition(OdGePoint3d(i % 2, i / 2, z));
    mesh->appendVertex(v);
  }
  OdCmColor c;
  c.setColor(color.color());
  mesh->setColor(c);
  if (!material.isNull()) mesh->setMaterial(material);
}

const Material* materialOf(const std::shared_ptr<PvGrid>& grid, size_t i) {
  return grid->members().at(i)->getMaterial();
}

}  // namespace

TEST(SceneCaptureMaterials, TheMaterialTableFromTheDrawing) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdCmEntityColor orange(255, 128, 0);
  addMesh(db, orange, addMaterial(db, u"Plain", {}));
  addMesh(db, orange, addMaterial(db, u"Glass", {0.5, 0.0, 1.5}));
  addMesh(db, orange, addMaterial(db, u"Chrome", {1.0, 0.5, 1.0}));
  addMesh(db, orange, addMaterial(db, u"Tinted", {0.5, 0.25, 1.2}));
  // A texture whatever the opacity; the file need not load (the texture is then white).
  addMesh(db, orange, addMaterial(db, u"Brick", {0.3, 0.9, 1.0, u"missing-brick.bmp"}));
  // Lines and circles draw nothing that is captured.
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(5, 5, 5));
  ms->appendOdDbEntity(line);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(2.0);
  ms->appendOdDbEntity(circle);
  ms.release();

  auto grid = std::make_shared<PvGrid>();
  auto store = std::make_shared<CapturedMaterials>();
  ASSERT_EQ(captureModelSpace(db, grid, store), 10u);
  EXPECT_EQ(store->materials.size(), 5u);
  EXPECT_EQ(store->textures.size(), 1u);

  const auto* matte = dynamic_cast<const Matte*>(materialOf(grid, 0));
  ASSERT_NE(matte, nullptr);
  EXPECT_EQ(materialOf(grid, 1), matte);  // one material an entity
  EXPECT_FLOAT_EQ(matte->diffuseBrdf->cd.r, 1.0f);
  EXPECT_NEAR(matte->diffuseBrdf->cd.g, 0.50196, 1e-5);
  EXPECT_FLOAT_EQ(matte->diffuseBrdf->cd.b, 0.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(matte->ambientBrdf->kd), 0.35f);
  EXPECT_FLOAT_EQ(static_cast<float>(matte->diffuseBrdf->kd), 0.65f);

  const auto* glass = dynamic_cast<const PvTransparent*>(materialOf(grid, 2));
  ASSERT_NE(glass, nullptr);
  EXPECT_FLOAT_EQ(glass->specularBtdf->kt, 0.45f);
  EXPECT_FLOAT_EQ(glass->specularBtdf->ior, 1.5f);
  EXPECT_DOUBLE_EQ(glass->specularBrdf->ks, 0.0);
  EXPECT_DOUBLE_EQ(glass->reflectiveBrdf->kr, 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(glass->diffuseBrdf->kd), 0.25f);

  const auto* chrome = dynamic_cast<const PvReflective*>(materialOf(grid, 4));
  ASSERT_NE(chrome, nullptr);
  EXPECT_DOUBLE_EQ(chrome->reflectiveBrdf->kr, 0.4);
  EXPECT_DOUBLE_EQ(chrome->specularBrdf->ks, 0.2);
  EXPECT_DOUBLE_EQ(chrome->specularBrdf->exponent, 10.0);
  EXPECT_NEAR(chrome->reflectiveBrdf->cr.g, 0.50196, 1e-5);

  const auto* tinted = dynamic_cast<const PvTransparent*>(materialOf(grid, 6));
  ASSERT_NE(tinted, nullptr);
  EXPECT_DOUBLE_EQ(tinted->specularBrdf->ks, 0.2);
  EXPECT_DOUBLE_EQ(tinted->reflectiveBrdf->kr, 0.2);

  const auto* brick = dynamic_cast<const PvSpaVarMatte*>(materialOf(grid, 8));
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->diffuseBrdf->cd, store->textures[0].get());
  EXPECT_FLOAT_EQ(static_cast<float>(brick->ambientBrdf->kd), 0.7f);
  EXPECT_TRUE(store->textures[0]->tileU);
}

TEST(SceneCaptureMaterials, WithoutAMaterialIdAnEntityKeepsTheOneBeforeOrGetsAMatteOfItsColour) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  // Entities of an older drawing, without material ids; one by layer (the layer's colour: white, 7).
  addMesh(db, OdCmEntityColor(0, 0, 255), OdDbObjectId());
  addMesh(db, OdCmEntityColor(OdCmEntityColor::kByLayer), OdDbObjectId());
  addMesh(db, OdCmEntityColor(0, 255, 0), addMaterial(db, u"Plain", {}));
  addMesh(db, OdCmEntityColor(255, 0, 0), OdDbObjectId());
  auto grid = std::make_shared<PvGrid>();
  auto store = std::make_shared<CapturedMaterials>();
  ASSERT_EQ(captureModelSpace(db, grid, store), 8u);
  const auto* blue = dynamic_cast<const Matte*>(materialOf(grid, 0));
  ASSERT_NE(blue, nullptr);
  EXPECT_FLOAT_EQ(blue->diffuseBrdf->cd.b, 1.0f);
  EXPECT_FLOAT_EQ(blue->diffuseBrdf->cd.r, 0.0f);
  EXPECT_EQ(materialOf(grid, 1), blue);
  const auto* byLayer = dynamic_cast<const Matte*>(materialOf(grid, 2));
  ASSERT_NE(byLayer, nullptr);
  EXPECT_NE(byLayer, blue);
  EXPECT_FLOAT_EQ(byLayer->diffuseBrdf->cd.r, 1.0f);
  EXPECT_FLOAT_EQ(byLayer->diffuseBrdf->cd.b, 1.0f);
  // After an entity with a material, one without keeps that material.
  const Material* green = materialOf(grid, 4);
  EXPECT_EQ(materialOf(grid, 6), green);
  EXPECT_FLOAT_EQ(dynamic_cast<const Matte*>(green)->diffuseBrdf->cd.g, 1.0f);
}

// A material erased while entities still name it (deleted from the dictionary) counts as none: the entity
// keeps the material before it, or gets a matte of its colour, and the capture goes on; a render after
// the erase captures as many triangles as before it.
TEST(SceneCaptureMaterials, AnErasedMaterialCountsAsNone) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId glass = addMaterial(db, u"Glass", {0.5, 0.0, 1.5});
  addMesh(db, OdCmEntityColor(0, 0, 255), glass);
  addMesh(db, OdCmEntityColor(0, 255, 0), addMaterial(db, u"Plain", {}));
  addMesh(db, OdCmEntityColor(255, 0, 0), glass);
  {
    OdDbObjectPtr erased = glass.openObject(OdDb::kForWrite);
    ASSERT_FALSE(erased.isNull());
    ASSERT_EQ(erased->erase(), eOk);
  }
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    auto grid = std::make_shared<PvGrid>();
    auto store = std::make_shared<CapturedMaterials>();
    ASSERT_EQ(captureModelSpace(db, grid, store), 6u);
    // The first: no material before it, a matte of its blue.
    const auto* blue = dynamic_cast<const Matte*>(materialOf(grid, 0));
    ASSERT_NE(blue, nullptr);
    EXPECT_FLOAT_EQ(blue->diffuseBrdf->cd.b, 1.0f);
    EXPECT_FLOAT_EQ(blue->diffuseBrdf->cd.r, 0.0f);
    // The last keeps the plain material of the one before it; no transparent material anywhere.
    const Material* green = materialOf(grid, 2);
    EXPECT_EQ(materialOf(grid, 4), green);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(dynamic_cast<const PvTransparent*>(materialOf(grid, i)), nullptr) << i;
  }
}

// Entities that take the drawing's current material (here a plain one named ByLayer): each gets a matte of
// its own colour.
TEST(SceneCaptureMaterials, EntitiesOfThePlainCurrentMaterialGetAMatteOfTheirColour) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId byLayer = addMaterial(db, u"ByLayer", {});
  addMesh(db, OdCmEntityColor(0, 0, 255), byLayer);
  addMesh(db, OdCmEntityColor(255, 0, 0), byLayer);
  auto grid = std::make_shared<PvGrid>();
  auto store = std::make_shared<CapturedMaterials>();
  ASSERT_EQ(captureModelSpace(db, grid, store), 4u);
  EXPECT_EQ(store->materials.size(), 2u);
  const auto* blue = dynamic_cast<const Matte*>(materialOf(grid, 0));
  const auto* red = dynamic_cast<const Matte*>(materialOf(grid, 2));
  ASSERT_NE(blue, nullptr);
  ASSERT_NE(red, nullptr);
  EXPECT_FLOAT_EQ(blue->diffuseBrdf->cd.b, 1.0f);
  EXPECT_FLOAT_EQ(red->diffuseBrdf->cd.r, 1.0f);
  EXPECT_FLOAT_EQ(red->diffuseBrdf->cd.b, 0.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(red->ambientBrdf->kd), 0.35f);
}

// An entity's own mapper places the texture: the planar rule sees the triangle through its inverse. An
// entity without one keeps the inverse before it, as does one whose mapper cannot be inverted.
TEST(SceneCaptureMaterials, AnEntitysOwnMapperMovesItsTextureCoordinates) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const OdDbObjectId brick = addMaterial(db, u"Brick", {1.0, 0.0, 1.0, u"missing-brick.bmp"});
  auto translation = [](double x) {
    OdGeMatrix3d m;
    m.setToTranslation(OdGeVector3d(x, 0, 0));
    return m;
  };
  OdGeMatrix3d flat;
  flat.setToScaling(0.0);
  struct Case {
    const char* entity;
    bool hasMapper;
    OdGeMatrix3d transform;
    double u;  // of the corner at x = 2
  } cases[] = {
      {"moved by 1", true, translation(1.0), 1.0},
      {"no mapper: the inverse before", false, OdGeMatrix3d(), 1.0},
      {"a mapper of zero scale: the inverse before", true, flat, 1.0},
      {"moved by -0.5", true, translation(-0.5), 2.5},
  };
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (const Case& c : cases) {
    OdDbPolyFaceMeshPtr face = OdDbPolyFaceMesh::createObject();
    face->setDatabaseDefaults(db);
    ms->appendOdDbEntity(face);
    for (const OdGePoint3d& p : {OdGePoint3d(2, 3, 0), OdGePoint3d(4, 3, 0), OdGePoint3d(2, 5, 0)}) {
      OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
      v->setPosition(p);
      face->appendVertex(v);
    }
    OdDbFaceRecordPtr record = OdDbFaceRecord::createObject();
    for (OdInt16 i = 0; i < 3; ++i) record->setVertexAt(static_cast<OdUInt16>(i), static_cast<OdInt16>(i + 1));
    face->appendFaceRecord(record);
    face->setMaterial(brick);
    if (c.hasMapper) {
      OdGiMapper mapper;
      mapper.setTransform(c.transform);
      face->setMaterialMapper(&mapper);
    }
  }
  ms.release();
  auto grid = std::make_shared<PvGrid>();
  auto store = std::make_shared<CapturedMaterials>();
  ASSERT_EQ(captureModelSpace(db, grid, store), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto& t = dynamic_cast<const PvSmoothTriangle&>(*grid->members().at(i));
    EXPECT_DOUBLE_EQ(t.uv0.u, cases[i].u) << cases[i].entity;
    EXPECT_DOUBLE_EQ(t.uv0.v, 3.0) << cases[i].entity;
  }
}

// RENDER asks first whether there is anything to trace: curves and an empty model space give no
// triangle; the question is answered at the first entity that gives one, the rest not drawn.
TEST(SceneCaptureMaterials, WhetherTheModelSpaceGivesATriangle) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  EXPECT_FALSE(modelSpaceHasTriangles(db));
  {
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(5, 5, 5));
    ms->appendOdDbEntity(line);
  }
  EXPECT_FALSE(modelSpaceHasTriangles(db));
  for (int i = 0; i < 3; ++i) addMesh(db, OdCmEntityColor(255, 0, 0), OdDbObjectId(), i);
  EXPECT_TRUE(modelSpaceHasTriangles(db));

  Capture capture;
  capture.vectorizer.stopAtFirstTriangle(capture.grid.get());
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  ms->worldDraw(&capture.vectorizer);
  EXPECT_EQ(capture.grid->members().size(), 2u);  // the first mesh alone
}
