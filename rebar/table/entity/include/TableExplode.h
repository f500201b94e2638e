// The capturing draw context of a table's explode: the table draws itself once, as it would on screen,
// and each polyline becomes lines, each text a single-line text, a light polyline a copy, a drawn block a
// block reference, all with the traits in force and placed by the model transform in force. The four
// objects live for one explode, in the caller's frame: their reference counting does nothing.
#pragma once

#include <vector>

#include "DbObjectId.h"
#include "GiContext.h"
#include "GiWorldDraw.h"
#include "PvReoBarTableApi.h"

class OdDbDatabase;
class OdDbEntity;
class ExplodeWorldDraw;

class PVREOBARTABLE_API ExplodeSubEntityTraits : public OdGiSubEntityTraits {
public:
    ExplodeSubEntityTraits();
    ~ExplodeSubEntityTraits() override;
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 0; }

    void setColor(OdUInt16 color) override { m_color = color; }
    // Keeps the colour index the colour reports.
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

    // Colour, layer, line type, line type scale and line weight, onto the entity and its parts.
    void applyTo(OdDbEntity* entity) const;

private:
    OdUInt16 m_color = 256;
    OdDbStub* m_layer = nullptr;
    OdDbStub* m_lineType = nullptr;
    OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLayer;
    double m_lineTypeScale = 1.0;
    double m_thickness = 1.0;
    OdGiFillType m_fillType = kOdGiFillAlways;
    OdDbStub* m_material = nullptr;
    OdDb::PlotStyleNameType m_plotStyleNameType = OdDb::kPlotStyleNameByLayer;
    OdDbStub* m_plotStyleNameId = nullptr;
    bool m_hasMapper = false;
    OdGiMapper m_mapper;
};

class PVREOBARTABLE_API ExplodeWorldGeometry : public OdGiWorldGeometry {
public:
    ExplodeWorldGeometry(OdRxObjectPtrArray& output, ExplodeSubEntityTraits& traits);
    ~ExplodeWorldGeometry() override;
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 0; }
    void setOwner(ExplodeWorldDraw* owner) { m_owner = owner; }

    OdGeMatrix3d getModelToWorldTransform() const override { return m_transform; }
    OdGeMatrix3d getWorldToModelTransform() const override;
    void pushModelTransform(const OdGeMatrix3d& xfm) override;
    void pushModelTransform(const OdGeVector3d& offset) override;
    // A pop without a push does nothing.
    void popModelTransform() override;

    void circle(const OdGePoint3d&, double, const OdGeVector3d&) override {}
    void circle(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
    void circularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                     OdGiArcType = kOdGiArcSimple) override {}
    void circularArc(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType = kOdGiArcSimple) override {}
    // A line between each two consecutive points.
    void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* pNormal = nullptr,
                  OdGsMarker baseSubEntMarker = -1) override;
    void polygon(OdInt32, const OdGePoint3d*) override {}
    // A copy of the whole database polyline behind it; one of another class throws the kit's error for a
    // wrong class.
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
    // A line between two world points.
    void worldLine(const OdGePoint3d points[2]) override;
    bool pushClipBoundary(OdGiClipBoundary*) override { return false; }
    void popClipBoundary() override {}
    // A block record becomes a block reference; another drawable draws itself into this capture.
    void draw(const OdGiDrawable* pDrawable) override;
    void setExtents(const OdGePoint3d*) override {}

private:
    // The traits, then the place, then the output.
    void add(OdDbEntity* entity, bool transform);

    OdRxObjectPtrArray& m_output;
    ExplodeSubEntityTraits& m_traits;
    OdGeMatrix3d m_transform;
    std::vector<OdGeMatrix3d> m_saved;
    ExplodeWorldDraw* m_owner = nullptr;
};

class PVREOBARTABLE_API ExplodeContext : public OdGiContext {
public:
    ~ExplodeContext() override;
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

class PVREOBARTABLE_API ExplodeWorldDraw : public OdGiWorldDraw {
public:
    explicit ExplodeWorldDraw(OdRxObjectPtrArray& output);
    ~ExplodeWorldDraw() override;
    ExplodeWorldDraw(const ExplodeWorldDraw&) = delete;
    ExplodeWorldDraw& operator=(const ExplodeWorldDraw&) = delete;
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
    virtual void setContext(OdGiContext*) {}

    ExplodeSubEntityTraits& traits() const { return m_traits; }
    ExplodeWorldGeometry& capture() const { return m_geometry; }

private:
    mutable ExplodeSubEntityTraits m_traits;
    mutable ExplodeWorldGeometry m_geometry;
    mutable ExplodeContext m_context;
};

// The text style record of the working drawing for a style (by its name, else its big font's file
// name): a record the drawing has serves as it stands; a missing one is made from the style. Null
// without a working drawing.
PVREOBARTABLE_API OdDbObjectId ExplodeTextStyleRecord(const OdGiTextStyle& style);
