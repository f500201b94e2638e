// The scene capture: materials from the drawing, triangles from shells and meshes, the mapping rules.
#include "render/SceneCapture.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbMaterial.h"
#include "DbSymbolTable.h"
#include "Ge/GeGbl.h"
#include "render/Brdf.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Normalised with the kit's zero tolerance; a vector too short for that stays as it is.
OdGeVector3d normalizedOrSame(const OdGeVector3d& v) {
  // A degenerate quad or normals that cancel out give a vector of almost no length, and dividing
  // by that would spread infinities or NaNs into the shading.
  const double length = v.length();
  return length > OdGeContext::gTol.equalVector() ? v / length : v;
}

// Channels go from 0..255 to 0..1, so 51 becomes 0.2. The colour must be resolved beforehand, as a
// by-layer colour has no channels of its own here.
FloatRgb byteColor(const OdCmEntityColor& color) {
  return FloatRgb(color.red() / 255.0f, color.green() / 255.0f, color.blue() / 255.0f);
}

// The ambient and diffuse shares, 0.35 and 0.65, add up to 1.
void setMatte(Matte& m, const FloatRgb& color) {
  m.ambientBrdf->kd = 0.35f;
  m.ambientBrdf->cd = color;
  m.diffuseBrdf->kd = 0.65f;
  m.diffuseBrdf->cd = color;
}

template <class PhongLike>
void setPhongPart(PhongLike& m, const FloatRgb& color, double ks) {
  m.ambientBrdf->kd = 0.25f;
  m.ambientBrdf->cd = color;
  m.diffuseBrdf->kd = 0.25f;
  m.diffuseBrdf->cd = color;
  m.specularBrdf->ks = ks;
  m.specularBrdf->exponent = 10.0;
}

}  // namespace

// ---------------------------------------------------------------- transforms

OdGeMatrix3d WorldGeometryDumper::getModelToWorldTransform() const {
  // The front entry is the product of the whole chain, so it is the complete transform; with
  // nothing pushed the answer is the identity.
  return m_transformStack.empty() ? OdGeMatrix3d() : m_transformStack.front();
}

OdGeMatrix3d WorldGeometryDumper::getWorldToModelTransform() const {
  OdGeMatrix3d m = getModelToWorldTransform();
  return m.invert();
}

void WorldGeometryDumper::pushModelTransform(const OdGeMatrix3d& matrix) {
  // The new matrix is multiplied on the right, so it acts on a point first and the outer ones
  // follow. After pushing A and then B the front is A * B, and dropping it brings back A without
  // any inversion.
  m_transformStack.push_front(m_transformStack.empty() ? matrix : m_transformStack.front() * matrix);
}

void WorldGeometryDumper::pushModelTransform(const OdGeVector3d& normal) {
  pushModelTransform(OdGeMatrix3d::planeToWorld(normal));
}

void WorldGeometryDumper::popModelTransform() {
  // A pop without a matching push is ignored.
  if (!m_transformStack.empty()) m_transformStack.pop_front();
}

// ---------------------------------------------------------------- drawables and materials

void WorldGeometryDumper::draw(const OdGiDrawable* drawable) {
  if (!drawable) return;
  const OdDbObject* object = dynamic_cast<const OdDbObject*>(drawable);
  if (!object) return;
  // The state is set before worldDraw because the entity answers that call by calling shell or
  // mesh on this same object, or draw again for nested drawables, and these read the current
  // material, projection and mapping. The fallback matte carries one entity's colour, so it is
  // dropped as soon as a different entity arrives.
  if (const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object)) {
    if (entity != m_entity.get()) m_entityFallback = nullptr;
    m_entity = const_cast<OdDbEntity*>(entity);
  }
  // A block record drawn by a block reference keeps the reference as the current entity. Without a
  // mapper of its own the mapping inverse stays as it was; so does it when the mapper's transform cannot
  // be inverted (a zero scale), which would end the render.
  if (!m_entity.isNull()) {
    if (const OdGiMapper* mapper = m_entity->materialMapper()) {
      try {
        m_mappingInverse = mapper->transform().inverse();
      } catch (const OdError&) {
      }
    }
    // This also runs for a block record drawn under a reference, and so takes the reference's
    // material again.
    takeMaterial(m_entity.get());
  }
  drawable->setAttributes(m_traits);
  drawable->worldDraw(m_owner);
}

OdCmEntityColor WorldGeometryDumper::entityColor(const OdDbEntity* entity) const {
  OdCmColor color = entity->color();
  // By-layer is the one method resolved here; other colours pass through unchanged. An entity
  // outside a database is looked up in the captured database, and if the layer's name is not found
  // the by-layer colour itself is returned.
  if (color.colorMethod() == OdCmEntityColor::kByLayer) {
    OdDbDatabase* db = entity->database() ? entity->database() : m_database;
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject();
    OdDbObjectId layerId = layers->getAt(entity->layer());
    if (!layerId.isNull()) {
      OdDbLayerTableRecordPtr layer = layerId.safeOpenObject();
      color = layer->color();
    }
  }
  return color.entityColor();
}

void WorldGeometryDumper::takeMaterial(const OdDbEntity* entity) {
  const OdDbObjectId materialId = entity->materialId();
  // With no material, or one that cannot be opened as such, the method leaves early and the
  // material, projection and uv transform of the previous entity stay in force.
  if (materialId.isNull()) return;
  OdDbMaterialPtr material = OdDbMaterial::cast(materialId.openObject());
  if (material.isNull()) return;
  OdGiMaterialColor diffuseColor;
  OdGiMaterialMap diffuseMap;
  material->diffuse(diffuseColor, diffuseMap);
  const OdGiMapper& mapper = diffuseMap.mapper();
  // The mapper's projections in their filed numbering: 1 planar, 2 box, 3 cylinder, 4 sphere.
  m_projection = static_cast<int32_t>(mapper.projection()) + 1;
  m_uvTransform = mapper.transform();
  // Of the tiling modes only kTile repeats the image; the others all count as not tiled.
  const bool tileU = mapper.uTiling() == OdGiMapper::kTile, tileV = mapper.vTiling() == OdGiMapper::kTile;
  const FloatRgb color = byteColor(entityColor(entity));
  double opacity = 1.0, refraction = 1.0;
  // The maps of opacity and refraction are read because the calls demand them; the plain values
  // alone are used.
  OdGiMaterialMap unused;
  material->opacity(opacity, unused);
  material->refraction(refraction, unused);
  const double reflectivity = material->reflectivity();

  // The order of the tests matters: a diffuse image wins over opacity and reflectivity. Without
  // one, a fully opaque material becomes matte, or reflective if it has reflectivity, and an
  // opacity below 1 makes it transparent.
  if (!diffuseMap.sourceFileName().isEmpty()) {
    auto texture = std::make_unique<PvImageTexture>();
    texture->load(win::utf16ToUtf8(diffuseMap.sourceFileName().c_str()));
    texture->tileU = tileU;
    texture->tileV = tileV;
    auto textured = std::make_unique<PvSpaVarMatte>();
    // The raw pointer is taken before the texture moves into the store. The move passes on
    // ownership and leaves the object where it is, so the pointer holds for as long as the store
    // does.
    textured->ambientBrdf->cd = texture.get();
    textured->ambientBrdf->kd = 0.7f;
    textured->diffuseBrdf->cd = texture.get();
    textured->diffuseBrdf->kd = 0.65f;
    m_store->textures.push_back(std::move(texture));
    m_material = keep(std::move(textured));
  } else if (opacity == 1.0 && reflectivity == 0.0) {
    auto matte = std::make_unique<Matte>();
    setMatte(*matte, color);
    m_material = keep(std::move(matte));
  } else if (opacity == 1.0) {
    auto reflective = std::make_unique<PvReflective>();
    setPhongPart(*reflective, color, 0.2);
    // A reflectivity of 0.5 gives a mirror share of 0.4.
    reflective->setKr(reflectivity * 0.8);
    reflective->setCr(color);
    m_material = keep(std::move(reflective));
  } else {
    auto transparent = std::make_unique<PvTransparent>();
    setPhongPart(*transparent, color, reflectivity != 0.0 ? 0.2 : 0.0);
    // An opacity of 0.25 lets through 0.75 * 0.9 = 0.675 of the light. Highlight and mirror share
    // stay 0 when the material has no reflectivity.
    transparent->setKt(static_cast<float>((1.0 - opacity) * 0.9));
    transparent->setIor(static_cast<float>(refraction));
    transparent->setKr(reflectivity != 0.0 ? reflectivity * 0.8 : 0.0);
    m_material = keep(std::move(transparent));
  }
}

// The store holds each material in its own allocation, so the returned pointer stays valid while
// the vector grows. Triangles keep these bare pointers, and the store must therefore outlive the
// grid's use of them.
Material* WorldGeometryDumper::keep(std::unique_ptr<Material> material) {
  if (!m_store) m_store = std::make_shared<CapturedMaterials>();
  m_store->materials.push_back(std::move(material));
  return m_store->materials.back().get();
}

void WorldGeometryDumper::addTriangle(const OdGePoint3d* p, const OdGeVector3d* n, const UvPair* uv) {
  if (!m_grid) return;
  Material* material = m_material;
  // This happens until the first material of the capture has been taken. The matte is made once
  // and shared by the entity's further triangles; without a current entity it is white.
  if (!material) {
    // Older drawings carry no material ids: such a triangle would have none to shade with.
    if (!m_entityFallback) {
      auto matte = std::make_unique<Matte>();
      setMatte(*matte, m_entity.isNull() ? FloatRgb(1.0f, 1.0f, 1.0f) : byteColor(entityColor(m_entity.get())));
      m_entityFallback = keep(std::move(matte));
    }
    material = m_entityFallback;
  }
  auto triangle = std::make_shared<PvSmoothTriangle>(p[0], p[1], p[2], n[0], n[1], n[2], TexCoord{uv[0].u, uv[0].v},
                                                     TexCoord{uv[1].u, uv[1].v}, TexCoord{uv[2].u, uv[2].v});
  triangle->setMaterial(material);
  m_grid->addObject(std::move(triangle));
}

// ---------------------------------------------------------------- shells and meshes

void WorldGeometryDumper::shell(OdInt32 vertexCount, const OdGePoint3d* vertices, OdInt32 faceListSize,
                                const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*,
                                const OdGiVertexData* vertexData) {
  if (!vertices || !faceList || vertexCount <= 0 || faceListSize <= 0) return;
  const OdGeVector3d* normals = vertexData ? vertexData->normals() : nullptr;
  // The face list is a run of records, each a count followed by that many vertex indices; a
  // negative count marks a hole. The list 3,0,1,2,4,0,1,2,3 has records at 0 and 4. Positions are
  // 64-bit so that a huge count in a damaged list cannot overflow the sum.
  int64_t at = 0;
  while (at < faceListSize) {
    const int64_t count = std::llabs(static_cast<int64_t>(faceList[at]));
    // A record that runs past the list ends the walk.
    if (at + count >= faceListSize) break;
    // Triangles alone are taken. Larger faces and holes are stepped over by their count, and a
    // count of 0 still moves the walk on by one.
    if (faceList[at] == 3) {
      const OdInt32* index = faceList + at + 1;
      bool valid = true;
      // An index outside the vertices drops this face, and the walk goes on with the next.
      for (int k = 0; k < 3; ++k) valid = valid && index[k] >= 0 && index[k] < vertexCount;
      if (valid) {
        OdGePoint3d p[3];
        OdGeVector3d n[3];
        UvPair uv[3];
        for (int k = 0; k < 3; ++k) {
          p[k] = vertices[index[k]];
          // Without vertex normals the shading normal is +Z, which also steers the choice of side
          // in the box and cylinder mappings.
          n[k] = normals ? normals[index[k]] : OdGeVector3d(0.0, 0.0, 1.0);
          uv[k] = mapped(p[k], n[k]);
        }
        addTriangle(p, n, uv);
      }
    }
    at += count + 1;
  }
}

void WorldGeometryDumper::mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertices, const OdGiEdgeData*,
                               const OdGiFaceData*, const OdGiVertexData*) {
  if (!vertices || rows < 1 || columns < 1) return;
  if (rows < 2 || columns < 2) return;  // no quad
  const int64_t cols = columns;
  auto at = [&](int64_t r, int64_t c) { return r * cols + c; };
  // The mesh closes on itself when its first and last columns, or rows, coincide at every point
  // within the kit's tolerance, as around a tube. Normals are then averaged across the seam, so
  // that no edge shows there.
  bool wrapsAcross = true, wrapsAlong = true;
  for (int64_t r = 0; r < rows && wrapsAcross; ++r)
    wrapsAcross = vertices[at(r, 0)].isEqualTo(vertices[at(r, cols - 1)]);
  for (int64_t c = 0; c < cols && wrapsAlong; ++c)
    wrapsAlong = vertices[at(0, c)].isEqualTo(vertices[at(rows - 1, c)]);

  // Four corner slots a vertex: as corner a, b, d and e of a quad.
  std::vector<std::array<OdGeVector3d, 4>> slots(static_cast<size_t>(rows) * cols);
  const OdGeVector3d zero;
  for (int64_t r = 0; r + 1 < rows; ++r) {
    for (int64_t c = 0; c + 1 < cols; ++c) {
      const OdGePoint3d& a = vertices[at(r, c)];
      const OdGePoint3d& b = vertices[at(r, c + 1)];
      const OdGePoint3d& d = vertices[at(r + 1, c)];
      const OdGePoint3d& e = vertices[at(r + 1, c + 1)];
      // The quad is split along b-d, and f and g are the normals of its halves, turned the same
      // way. For a flat unit square with b along X and d along Y both are (0, 0, 1), and so is
      // their mean q.
      const OdGeVector3d f = normalizedOrSame((b - a).crossProduct(d - a));
      const OdGeVector3d g = normalizedOrSame((d - e).crossProduct(b - e));
      const OdGeVector3d q = normalizedOrSame(f + g);
      slots[at(r, c)][0] = q;
      slots[at(r, c + 1)][1] = q;
      slots[at(r + 1, c)][2] = q;
      slots[at(r + 1, c + 1)][3] = q;
      // The quads of the first column also lie beyond the last one when the mesh closes, so they
      // fill the slots the last column has no quad for. The three blocks below do the same for the
      // other borders; an open border gets zero, which adds nothing to the sum.
      if (c == 0) {
        slots[at(r, cols - 1)][0] = wrapsAcross ? q : zero;
        slots[at(r + 1, cols - 1)][2] = wrapsAcross ? q : zero;
      }
      if (c == cols - 2) {
        slots[at(r, 0)][1] = wrapsAcross ? q : zero;
        slots[at(r + 1, 0)][3] = wrapsAcross ? q : zero;
      }
      if (r == 0) {
        slots[at(rows - 1, c)][0] = wrapsAlong ? q : zero;
        slots[at(rows - 1, c + 1)][1] = wrapsAlong ? q : zero;
      }
      if (r == rows - 2) {
        slots[at(0, c)][2] = wrapsAlong ? q : zero;
        slots[at(0, c + 1)][3] = wrapsAlong ? q : zero;
      }
    }
  }
  // The slot diagonally across each corner of the grid stays empty, so a corner vertex sums three
  // quads at most, even when the mesh closes both ways.
  slots[at(0, 0)][3] = zero;
  slots[at(rows - 1, 0)][1] = zero;
  slots[at(0, cols - 1)][2] = zero;
  slots[at(rows - 1, cols - 1)][0] = zero;
  // The quad normals have unit length, so each counts equally whatever the quad's area. A border
  // vertex of an open mesh averages the fewer quads it has.
  std::vector<OdGeVector3d> normal(slots.size());
  for (size_t i = 0; i < slots.size(); ++i)
    normal[i] = normalizedOrSame(slots[i][0] + slots[i][1] + slots[i][2] + slots[i][3]);

  // Mesh triangles skip the mapping rules, and all their texture coordinates are 0.
  const UvPair none[3];
  for (int64_t r = 0; r + 1 < rows; ++r) {
    for (int64_t c = 0; c + 1 < cols; ++c) {
      const int64_t i = at(r, c);
      // With 3 columns and i = 0 the triangles are 0,1,3 and 4,3,1, the same halves and the same
      // turn as in the normals above.
      const int64_t first[3] = {i, i + 1, i + cols};
      const int64_t second[3] = {i + cols + 1, i + cols, i + 1};
      for (const int64_t* corner : {first, second}) {
        OdGePoint3d p[3];
        OdGeVector3d n[3];
        for (int k = 0; k < 3; ++k) {
          p[k] = vertices[corner[k]];
          // The normals are reversed against the corner order: the flat square above is shaded
          // with (0, 0, -1).
          n[k] = -normal[corner[k]];
        }
        addTriangle(p, n, none);
      }
    }
  }
}

// ---------------------------------------------------------------- mapping rules

UvPair WorldGeometryDumper::mapped(OdGePoint3d p, OdGeVector3d n) const {
  // The projection stays 0 until a material is taken, and the coordinates are then 0.
  switch (m_projection) {
    case 1: return planarUv(p, n);
    case 2: return boxUv(p, n);
    case 3: return cylindricalUv(p, n);
    case 4: return sphericalUv(p, n);
    default: return UvPair{};
  }
}

UvPair WorldGeometryDumper::finishUv(double u, double v) const {
  // The pair is transformed as a point, so the material's offset applies as well as its scale and
  // rotation; the resulting z is dropped.
  const OdGePoint3d t = m_uvTransform * OdGePoint3d(u, v, 0.0);
  return UvPair{t.x, t.y};
}

UvPair WorldGeometryDumper::planarUv(OdGePoint3d p, OdGeVector3d n) const {
  p = m_mappingInverse * p;
  n = m_mappingInverse * n;
  return finishUv(p.x, p.y);
}

namespace {
// The angle around Z as a fraction of a turn, counted from +X towards +Y: (1, 0) gives 0, (0, 1)
// gives 0.25 and (-1, 0) gives 0.5. On the axis there is no angle, so the middle value is used.
double aroundZ(const OdGePoint3d& p) {
  if (std::fabs(p.x) <= 1e-10 && std::fabs(p.y) <= 1e-10) return 0.5;
  return (std::atan2(-p.y, -p.x) + kPi) / (2.0 * kPi);
}
}  // namespace

UvPair WorldGeometryDumper::cylindricalUv(OdGePoint3d p, OdGeVector3d n) const {
  p = m_mappingInverse * p;
  n = m_mappingInverse * n;
  // A cap: the planar rule, which applies the mapping inverse once more.
  if (std::fabs(n.x) <= 1e-10 && std::fabs(n.y) <= 1e-10) return planarUv(p, n);
  // The height goes in unscaled, so the image repeats or ends per unit of mapping space.
  return finishUv(aroundZ(p), p.z);
}

UvPair WorldGeometryDumper::sphericalUv(OdGePoint3d p, OdGeVector3d n) const {
  p = m_mappingInverse * p;
  n = m_mappingInverse * n;
  // The angle from +Z, turned around so that v rises with height: 1 at the upper pole, 0.5 at the
  // equator, 0 at the lower pole.
  const double v = (kPi - std::atan2(std::sqrt(p.x * p.x + p.y * p.y), p.z)) / kPi;
  return finishUv(aroundZ(p), v);
}

UvPair WorldGeometryDumper::boxUv(OdGePoint3d p, OdGeVector3d n) const {
  p = m_mappingInverse * p;
  n = m_mappingInverse * n;
  // The longest component of the normal picks the side of the box, with ties going to X, then Y.
  // Opposite sides count u in opposite directions, so the image is not mirrored when seen from
  // outside: p.y = 0.25 gives u = 0.25 on +X and 0.75 on -X.
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ax >= ay && ax >= az) return finishUv(n.x >= 0.0 ? p.y : 1.0 - p.y, p.z);
  if (ay >= az) return finishUv(n.y >= 0.0 ? 1.0 - p.x : p.x, p.z);
  return finishUv(n.z >= 0.0 ? p.x : 1.0 - p.x, p.y);
}

// ---------------------------------------------------------------- the capture of one render

namespace {
size_t capture(OdDbDatabase* database, const std::shared_ptr<PvGrid>& grid,
               const std::shared_ptr<CapturedMaterials>& store, bool firstOnly) {
  WorldDrawContext context(database);
  WorldDrawVectorizer vectorizer(database, &context);
  // Grid and store have to be set before the drawing starts. The context and the vectorizer live
  // for this call alone; what remains is in the grid and the store.
  vectorizer.dumper().setGrid(grid);
  vectorizer.dumper().setMaterialStore(store);
  if (firstOnly) vectorizer.stopAtFirstTriangle(grid.get());
  OdDbBlockTableRecordPtr modelSpace = database->getModelSpaceId().safeOpenObject();
  modelSpace->setAttributes(&vectorizer.traits());
  modelSpace->worldDraw(&vectorizer);
  // This counts all the grid holds, including what it held before the call.
  return grid->members().size();
}
}  // namespace

size_t captureModelSpace(OdDbDatabase* database, const std::shared_ptr<PvGrid>& grid,
                         const std::shared_ptr<CapturedMaterials>& store) {
  return capture(database, grid, store, false);
}

bool modelSpaceHasTriangles(OdDbDatabase* database) {
  // The probe takes the same path as the real capture, with a grid and store of its own that are
  // thrown away, so both agree on what counts as a triangle.
  return capture(database, std::make_shared<PvGrid>(), std::make_shared<CapturedMaterials>(), true) > 0;
}
