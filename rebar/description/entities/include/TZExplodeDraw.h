// The explode collector: a world-draw context that turns what an entity draws into plain drawing
// entities (lines, arcs, circles, light polylines, solids, texts) carrying the colour, layer, line type
// and line type scale in force, appended to the caller's array. The four objects live in the caller's
// frame: reference counting does nothing.
#pragma once

#include "DbObjectId.h"
#include "GiContext.h"
#include "GiWorldDraw.h"
#include "PvReoDescriptionApi.h"

class OdDbDatabase;
class OdDbEntity;

class PVREODESCRIPTION_API TZExplodeSubEntityTraits : public OdGiSubEntityTraits {
public:
  TZExplodeSubEntityTraits();
  ~TZExplodeSubEntityTraits() override;
  OdRxObject* queryX(const OdRxClass* protocolClass) const override;
  OdRxClass* isA() const override;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  void setColor(OdUInt16 color) override { m_color = color; }
  // Keeps the colour's index only.
  void setTrueColor(const OdCmEntityColor& color) override;
  void setLayer(OdDbStub* layerId) override { m_layer = layerId; }
  void setLineType(OdDbStub* lineTypeId) override { m_lineType = lineTypeId; }
  void setSelectionMarker(OdGsMarker) override {}
  void setFillType(OdGiFillType fillType) override { m_fillType = fillType; }
  void setLineWeight(OdDb::LineWeight lineWeight) override { m_lineWeight = lineWeight; }
  void setLineTypeScale(double lineTypeScale = 1.0) override { m_lineTypeScale = lineTypeScale; }
  void setThickness(double thickness) override { m_thickness = thickness; }
  void setPlotStyleName(OdDb::PlotStyleNameType type, OdDbStub* plotStyleNameId = nullptr) override;
  void setMaterial(OdDbStub* materialId) override { m_material = materialId; }
  void setMapper(const OdGiMapper* mapper) override;

  OdUInt16 color() const override { return m_color; }
  // Always the by-colour default, whatever was set.
  OdCmEntityColor trueColor() const override;
  OdDbStub* layer() const override { return m_layer; }
  OdDbStub* lineType() const override { return m_lineType; }
  OdGiFillType fillType() const override { return m_fillType; }
  OdDb::LineWeight lineWeight() const override { return m_lineWeight; }
  double lineTypeScale() const override { return m_lineTypeScale; }
  double thickness() const override { return m_thickness; }
  OdDb::PlotStyleNameType plotStyleNameType() const override { return m_plotStyleNameType; }
  OdDbStub* plotStyleNameId() const override { return m_plotStyleNameId; }
  OdDbStub* material() const override { return m_material; }
  const OdGiMapper* mapper() const override { return m_hasMapper ? &m_mapper : nullptr; }

private:
  OdInt16 m_color = 256;
  OdDbStub* m_layer = nullptr;
  OdDbStub* m_lineType = nullptr;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
  double m_lineTypeScale = 1.0;
  double m_thickness = 1.0;
  OdGiFillType m_fillType = kOdGiFillNever;
  OdDb::PlotStyleNameType m_plotStyleNameType = OdDb::PlotStyleNameType(0);
  OdDbStub* m_plotStyleNameId = nullptr;
  OdDbStub* m_material = nullptr;
  bool m_hasMapper = false;
  OdGiMapper m_mapper;
};

class PVREODESCRIPTION_API TZExplodeGeometry : public OdGiWorldGeometry {
public:
  TZExplodeGeometry(OdRxObjectPtrArray& output, const TZExplodeSubEntityTraits& traits);
  ~TZExplodeGeometry() override;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  // World coordinates only: model transforms are not followed.
  OdGeMatrix3d getModelToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getWorldToModelTransform() const override { return OdGeMatrix3d::kIdentity; }
  void pushModelTransform(const OdGeMatrix3d&) override {}
  void pushModelTransform(const OdGeVector3d&) override {}
  void popModelTransform() override {}

  void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circle(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
  void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                   const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType = kOdGiArcSimple) override;
  void circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint, const OdGePoint3d& thirdPoint,
                   OdGiArcType arcType = kOdGiArcSimple) override;
  void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal = nullptr,
                OdGsMarker baseSubEntMarker = -1) override;
  void polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
  void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex = 0, OdUInt32 numSegs = 0) override;
  void shape(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, int, const OdGiTextStyle*) override {}
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
            double width, double oblique, const OdString& msg) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, const OdChar* msg,
            OdInt32 length, bool raw, const OdGiTextStyle* pTextStyle) override;
  void xline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void ray(const OdGePoint3d&, const OdGePoint3d&) override {}
  void nurbs(const OdGeNurbCurve3d&) override {}
  void ellipArc(const OdGeEllipArc3d&, const OdGePoint3d* = nullptr, OdGiArcType = kOdGiArcSimple) override {}
  void mesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData* = nullptr, const OdGiFaceData* = nullptr,
            const OdGiVertexData* = nullptr) override {}
  void shell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData* = nullptr,
             const OdGiFaceData* = nullptr, const OdGiVertexData* = nullptr) override {}
  void worldLine(const OdGePoint3d[2]) override {}
  bool pushClipBoundary(OdGiClipBoundary*) override { return false; }
  void popClipBoundary() override {}
  void draw(const OdGiDrawable*) override {}
  void setExtents(const OdGePoint3d*) override {}

private:
  // Gives the entity the traits' colour, layer, line type and scale and appends it.
  void add(OdDbEntity* entity);

  OdRxObjectPtrArray& m_output;
  const TZExplodeSubEntityTraits& m_traits;
};

class PVREODESCRIPTION_API TZExplodeContext : public OdGiContext {
public:
  ~TZExplodeContext() override;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }
  // The host's working drawing.
  OdDbDatabase* database() const override;
  OdGiDrawablePtr openDrawable(OdDbStub*) override { return OdGiDrawablePtr(); }
  bool isPlotGeneration() const override { return false; }
  virtual bool isExtentsQuery() const { return false; }
  virtual bool isSelection() const { return false; }
};

class PVREODESCRIPTION_API TZExplodeDraw : public OdGiWorldDraw {
public:
  explicit TZExplodeDraw(OdRxObjectPtrArray& output);
  ~TZExplodeDraw() override;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  OdGiRegenType regenType() const override { return kOdGiStandardDisplay; }
  bool regenAbort() const override { return false; }
  OdGiSubEntityTraits& subEntityTraits() const override;
  OdGiGeometry& rawGeometry() const override;
  bool isDragging() const override { return false; }
  double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return 1.0; }
  OdUInt32 numberOfIsolines() const override { return 15; }
  OdGiContext* context() const override;
  OdGiWorldGeometry& geometry() const override;
  void setContext(OdGiContext*) {}

private:
  mutable TZExplodeSubEntityTraits m_traits;
  mutable TZExplodeGeometry m_geometry;
  mutable TZExplodeContext m_context;
};

// The text style record of the working drawing named as the kit style (its font file when it has no
// name); a missing record is made from the style; a style without either is the drawing's standard one.
// Null without a working drawing.
PVREODESCRIPTION_API void FindOrCreateTextStyle(const OdGiTextStyle& style, OdDbObjectId& id);
// The same for a text style of the graphics interface as the schemes explode their texts: the name is the
// style's name, or its big-font file name when it has none (the standard style without either); the id is
// left as given without a working drawing or when its text style table does not open.
PVREODESCRIPTION_API void DbTextStyleFromGiTextStyle(const OdGiTextStyle& style, OdDbObjectId& id);
