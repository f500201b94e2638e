// The scene capture: a world draw into which the model-space block draws itself, turning the shells and
// meshes of its entities into smooth triangles in one grid, each with a tracer material made from the
// entity's drawing material and colour. Everything else that is drawn is ignored.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "GiContext.h"
#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "GiWorldDraw.h"
#include "DbEntity.h"
#include "RxObjectImpl.h"
#include "render/Geometry.h"
#include "render/Material.h"

class OdDbDatabase;
class WorldDrawVectorizer;

// What the captured triangles point at: it must live as long as the scene that holds them.
struct CapturedMaterials {
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<PvImageTexture>> textures;
};

class WorldDrawContext : public OdStaticRxObject<OdGiContext> {
public:
  explicit WorldDrawContext(OdDbDatabase* database) : m_database(database) {}
  OdDbDatabase* database() const override { return m_database; }
  OdGiDrawablePtr openDrawable(OdDbStub*) override { return OdGiDrawablePtr(); }

private:
  OdDbDatabase* m_database;
};

class SubEntityTraitsDumper : public OdStaticRxObject<OdGiSubEntityTraits> {
public:
  SubEntityTraitsDumper(WorldDrawVectorizer* owner, OdDbDatabase* database) : m_owner(owner), m_database(database) {}

  void setColor(OdUInt16 color) override { m_color.setColorIndex(static_cast<OdInt16>(color)); }
  void setTrueColor(const OdCmEntityColor& color) override { m_color = color; }
  void setLayer(OdDbStub* layerId) override { m_layer = layerId; }
  void setLineType(OdDbStub*) override {}
  void setSelectionMarker(OdGsMarker) override {}
  void setFillType(OdGiFillType) override {}
  void setLineWeight(OdDb::LineWeight) override {}
  void setLineTypeScale(double) override {}
  void setThickness(double) override {}
  OdUInt16 color() const override { return static_cast<OdUInt16>(m_color.colorIndex()); }
  OdCmEntityColor trueColor() const override { return m_color; }
  OdDbStub* layer() const override { return m_layer; }
  OdDbStub* lineType() const override { return nullptr; }
  OdGiFillType fillType() const override { return static_cast<OdGiFillType>(0); }
  OdDb::LineWeight lineWeight() const override { return static_cast<OdDb::LineWeight>(0); }
  double lineTypeScale() const override { return 0.0; }
  double thickness() const override { return 0.0; }

private:
  WorldDrawVectorizer* m_owner;
  OdDbDatabase* m_database;
  OdCmEntityColor m_color{OdCmEntityColor::kByColor};  // value 0
  OdDbStub* m_layer = nullptr;
};

// Texture coordinates of the four mapping rules.
struct UvPair {
  double u = 0.0, v = 0.0;
};

class WorldGeometryDumper : public OdStaticRxObject<OdGiWorldGeometry> {
public:
  WorldGeometryDumper(WorldDrawVectorizer* owner, OdDbDatabase* database, SubEntityTraitsDumper* traits)
      : m_owner(owner), m_database(database), m_traits(traits) {}

  // Where the triangles go, and who keeps the materials they are given.
  void setGrid(std::shared_ptr<PvGrid> grid) { m_grid = std::move(grid); }
  void setMaterialStore(std::shared_ptr<CapturedMaterials> store) { m_store = std::move(store); }

  OdGeMatrix3d getModelToWorldTransform() const override;
  OdGeMatrix3d getWorldToModelTransform() const override;
  void pushModelTransform(const OdGeMatrix3d& matrix) override;
  void pushModelTransform(const OdGeVector3d& normal) override;
  void popModelTransform() override;

  void circle(const OdGePoint3d&, double, const OdGeVector3d&) override {}
  void circle(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
  void circularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double, OdGiArcType) override {}
  void circularArc(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType) override {}
  void polyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, OdGsMarker) override {}
  void polygon(OdInt32, const OdGePoint3d*) override {}
  void pline(const OdGiPolyline&, OdUInt32, OdUInt32) override {}
  void mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertices, const OdGiEdgeData* edges,
            const OdGiFaceData* faces, const OdGiVertexData* vertexData) override;
  void shell(OdInt32 vertexCount, const OdGePoint3d* vertices, OdInt32 faceListSize, const OdInt32* faceList,
             const OdGiEdgeData* edges, const OdGiFaceData* faces, const OdGiVertexData* vertexData) override;
  void shape(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, int, const OdGiTextStyle*) override {}
  void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
            const OdString&) override {}
  void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*, OdInt32, bool,
            const OdGiTextStyle*) override {}
  void xline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void ray(const OdGePoint3d&, const OdGePoint3d&) override {}
  void nurbs(const OdGeNurbCurve3d&) override {}
  void ellipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType) override {}
  void draw(const OdGiDrawable* drawable) override;
  bool pushClipBoundary(OdGiClipBoundary*) override { return false; }
  void popClipBoundary() override {}
  void worldLine(const OdGePoint3d[2]) override {}
  void setExtents(const OdGePoint3d*) override {}

  // The mapping rules, with the current mapping inverse and uv transform.
  UvPair planarUv(OdGePoint3d p, OdGeVector3d n) const;
  UvPair boxUv(OdGePoint3d p, OdGeVector3d n) const;
  UvPair cylindricalUv(OdGePoint3d p, OdGeVector3d n) const;
  UvPair sphericalUv(OdGePoint3d p, OdGeVector3d n) const;

  // The current state, as the next triangle takes it.
  Material* currentMaterial() const { return m_material; }
  int32_t projection() const { return m_projection; }
  void setProjection(int32_t projection) { m_projection = projection; }
  void setMappingInverse(const OdGeMatrix3d& m) { m_mappingInverse = m; }
  void setUvTransform(const OdGeMatrix3d& m) { m_uvTransform = m; }

private:
  void takeMaterial(const OdDbEntity* entity);
  OdCmEntityColor entityColor(const OdDbEntity* entity) const;
  UvPair mapped(OdGePoint3d p, OdGeVector3d n) const;
  UvPair finishUv(double u, double v) const;
  void addTriangle(const OdGePoint3d* p, const OdGeVector3d* n, const UvPair* uv);
  Material* keep(std::unique_ptr<Material> material);

  WorldDrawVectorizer* m_owner;
  OdDbDatabase* m_database;
  OdDbEntityPtr m_entity;
  OdGeMatrix3d m_mappingInverse;
  OdGeMatrix3d m_uvTransform;
  int32_t m_projection = 0;
  std::shared_ptr<PvGrid> m_grid;
  Material* m_material = nullptr;
  SubEntityTraitsDumper* m_traits;
  std::list<OdGeMatrix3d> m_transformStack;

  // Triangles of an entity drawn before any material get a matte of that entity's colour.
  Material* m_entityFallback = nullptr;
  std::shared_ptr<CapturedMaterials> m_store;
};

class WorldDrawVectorizer : public OdStaticRxObject<OdGiWorldDraw> {
public:
  WorldDrawVectorizer(OdDbDatabase* database, WorldDrawContext* context)
      : m_geometry(this, database, &m_traits), m_traits(this, database), m_context(context) {}

  OdGiRegenType regenType() const override { return kOdGiRenderCommand; }
  bool regenAbort() const override { return m_stopWhenHolding && !m_stopWhenHolding->members().empty(); }
  // The drawing stops at the next entity once the grid holds a triangle.
  void stopAtFirstTriangle(const PvGrid* grid) { m_stopWhenHolding = grid; }
  OdGiSubEntityTraits& subEntityTraits() const override { return const_cast<SubEntityTraitsDumper&>(m_traits); }
  OdGiGeometry& rawGeometry() const override { return const_cast<WorldGeometryDumper&>(m_geometry); }
  bool isDragging() const override { return false; }
  double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  OdUInt32 numberOfIsolines() const override { return 1; }
  OdGiContext* context() const override { return m_context; }
  OdGiWorldGeometry& geometry() const override { return const_cast<WorldGeometryDumper&>(m_geometry); }

  WorldGeometryDumper& dumper() { return m_geometry; }
  SubEntityTraitsDumper& traits() { return m_traits; }

private:
  WorldGeometryDumper m_geometry;
  SubEntityTraitsDumper m_traits;
  WorldDrawContext* m_context;
  const PvGrid* m_stopWhenHolding = nullptr;
};

// The capture of one render: the model-space block of the database drawn into the grid; the materials
// the triangles use go into the store. Answers the number of triangles the grid holds.
size_t captureModelSpace(OdDbDatabase* database, const std::shared_ptr<PvGrid>& grid,
                         const std::shared_ptr<CapturedMaterials>& store);

// Whether the capture would find any triangle in the model space, drawn only up to the first entity that
// gives one.
bool modelSpaceHasTriangles(OdDbDatabase* database);
