// The parts an explode shares: a world-draw context that an entity draws itself into once, as it would on
// screen, so that its primitives become plain drawing entities with the traits in force, appended to the
// caller's array. Each explode gives the geometry its own primitives; the rest draws nothing. The four
// objects live in the caller's frame: their reference counting does nothing.
#pragma once

#include "DbObjectId.h"
#include "GiContext.h"
#include "GiWorldDraw.h"

class OdDbDatabase;
class OdDbEntity;

class ExplodeCaptureTraits : public OdGiSubEntityTraits {
public:
  explicit ExplodeCaptureTraits(OdGiFillType fillType = kOdGiFillAlways) : m_fillType(fillType) {}
  ~ExplodeCaptureTraits() override = default;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  void setColor(OdUInt16 color) override { m_color = color; }
  // Keeps the colour index the colour reports.
  void setTrueColor(const OdCmEntityColor& color) override { m_color = color.colorIndex(); }
  void setLayer(OdDbStub* layerId) override { m_layer = layerId; }
  void setLineType(OdDbStub* lineTypeId) override { m_lineType = lineTypeId; }
  void setSelectionMarker(OdGsMarker) override {}
  void setFillType(OdGiFillType fillType) override { m_fillType = fillType; }
  void setLineWeight(OdDb::LineWeight lineWeight) override { m_lineWeight = lineWeight; }
  void setLineTypeScale(double lineTypeScale = 1.0) override { m_lineTypeScale = lineTypeScale; }
  void setThickness(double thickness) override { m_thickness = thickness; }
  void setPlotStyleName(OdDb::PlotStyleNameType type, OdDbStub* plotStyleNameId = nullptr) override
  {
    m_plotStyleNameType = type;
    m_plotStyleNameId = plotStyleNameId;
  }
  void setMaterial(OdDbStub* materialId) override { m_material = materialId; }
  void setMapper(const OdGiMapper* mapper) override
  {
    m_hasMapper = mapper != nullptr;
    if (mapper) m_mapper = *mapper;
  }

  OdUInt16 color() const override { return m_color; }
  // A colour by index, of the stored index.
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

  // Colour, layer, line type and line type scale onto the entity and its parts, and the line weight when
  // asked. The kit refuses null ids: without a layer or line type the entity keeps its own.
  void applyTo(OdDbEntity* entity, bool lineWeight) const;

protected:
  OdUInt16 m_color = 256;
  OdDbStub* m_layer = nullptr;
  OdDbStub* m_lineType = nullptr;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
  double m_lineTypeScale = 1.0;
  double m_thickness = 1.0;
  OdGiFillType m_fillType;
  OdDbStub* m_material = nullptr;
  OdDb::PlotStyleNameType m_plotStyleNameType = OdDb::kPlotStyleNameByLayer;
  OdDbStub* m_plotStyleNameId = nullptr;
  bool m_hasMapper = false;
  OdGiMapper m_mapper;
};

// The geometry's primitives that an explode leaves out draw nothing here.
class ExplodeCaptureGeometry : public OdGiWorldGeometry {
public:
  ExplodeCaptureGeometry(OdRxObjectPtrArray& output, ExplodeCaptureTraits& traits)
      : m_output(output), m_traits(traits) {}
  ~ExplodeCaptureGeometry() override = default;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  void circle(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
  void shape(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, int, const OdGiTextStyle*) override {}
  void xline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void ray(const OdGePoint3d&, const OdGePoint3d&) override {}
  void nurbs(const OdGeNurbCurve3d&) override {}
  void ellipArc(const OdGeEllipArc3d&, const OdGePoint3d* = nullptr, OdGiArcType = kOdGiArcSimple) override {}
  void mesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData* = nullptr, const OdGiFaceData* = nullptr,
            const OdGiVertexData* = nullptr) override {}
  void shell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData* = nullptr,
             const OdGiFaceData* = nullptr, const OdGiVertexData* = nullptr) override {}
  bool pushClipBoundary(OdGiClipBoundary*) override { return false; }
  void popClipBoundary() override {}
  void setExtents(const OdGePoint3d*) override {}

protected:
  OdRxObjectPtrArray& m_output;
  ExplodeCaptureTraits& m_traits;
};

class ExplodeCaptureContext : public OdGiContext {
public:
  ~ExplodeCaptureContext() override = default;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }
  // The host's working drawing.
  OdDbDatabase* database() const override;
  OdGiDrawablePtr openDrawable(OdDbStub*) override { return OdGiDrawablePtr(); }
  bool isPlotGeneration() const override { return false; }
  bool regenAbort() const override { return false; }
  virtual bool isExtentsQuery() const { return false; }
  virtual bool isSelection() const { return false; }
};

// The world draw over an explode's own traits and geometry.
template <class Traits, class Geometry>
class ExplodeCaptureDraw : public OdGiWorldDraw {
public:
  explicit ExplodeCaptureDraw(OdRxObjectPtrArray& output) : m_geometry(output, m_traits) {}
  ~ExplodeCaptureDraw() override = default;
  ExplodeCaptureDraw(const ExplodeCaptureDraw&) = delete;
  ExplodeCaptureDraw& operator=(const ExplodeCaptureDraw&) = delete;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  OdGiRegenType regenType() const override { return kOdGiStandardDisplay; }
  bool regenAbort() const override { return false; }
  OdGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
  OdGiGeometry& rawGeometry() const override { return m_geometry; }
  bool isDragging() const override { return false; }
  double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return 1.0; }
  OdUInt32 numberOfIsolines() const override { return 15; }
  OdGiContext* context() const override { return &m_context; }
  OdGiWorldGeometry& geometry() const override { return m_geometry; }
  virtual void setContext(OdGiContext*) {}

  Traits& traits() const { return m_traits; }
  Geometry& capture() const { return m_geometry; }

protected:
  mutable Traits m_traits;
  mutable Geometry m_geometry;
  mutable ExplodeCaptureContext m_context;
};

// The host's working drawing; null without one.
OdDbDatabase* ExplodeWorkingDatabase();
