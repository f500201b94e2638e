// The private drawing context of the faceting: an entity draws itself into a MyWorldDraw (or, when that
// answers false, a MyViewportDraw) and every primitive goes to the conversions of GlObjectMaker.h. The
// objects live on the stack or inside their draw: reference counting is off (numRefs answers 0).
#pragma once

#include "DbCmColor.h"
#include "Ge/GeMatrix3d.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "OdArray.h"

// A smart pointer taken on one of these objects neither keeps it alive nor deletes it, so the
// object has to outlive whatever pointer the kit holds during a draw.
#define FACET_NO_REFS                  \
    void addRef() override {}          \
    void release() override {}         \
    long numRefs() const override { return 0; }

// The drawing state of the entity being drawn. Reading a colour back is not symmetrical with
// setting it: after setColor(256), color() answers the index of the stored layer, and
// storedColor() still answers 256. The properties with empty setters answer fixed values, whatever
// an entity sets.
class MySubEntityTraits : public OdGiSubEntityTraits {
public:
    FACET_NO_REFS

    void setColor(OdUInt16 color) override { m_colour = color > 256 ? 256 : color; }
    // Takes over a colour given by index and leaves the stored one alone for the other colour
    // methods.
    void setTrueColor(const OdCmEntityColor& color) override;
    void setLayer(OdDbStub* layerId) override { m_layer = layerId; }
    void setLineType(OdDbStub* lineTypeId) override { m_lineType = lineTypeId; }
    void setSelectionMarker(OdGsMarker marker) override { m_marker = marker; }
    void setFillType(OdGiFillType fillType) override { m_fillType = fillType; }
    void setLineWeight(OdDb::LineWeight) override {}
    void setLineTypeScale(double) override {}
    void setThickness(double) override {}
    void setPlotStyleName(OdDb::PlotStyleNameType, OdDbStub*) override {}
    void setMaterial(OdDbStub*) override {}
    void setMapper(const OdGiMapper*) override {}
    void setTransparency(const OdCmTransparency&) override {}

    // The resolved colour index: ByLayer through the stored layer, ByBlock through the colour stack.
    OdUInt16 color() const override;
    OdCmEntityColor trueColor() const override;
    // Answers null whatever setLayer stored; code that needs the layer of the current entity asks
    // storedLayer().
    OdDbStub* layer() const override { return nullptr; }
    OdDbStub* lineType() const override { return nullptr; }
    OdGiFillType fillType() const override { return m_fillType; }
    OdDb::LineWeight lineWeight() const override { return static_cast<OdDb::LineWeight>(5); }
    double lineTypeScale() const override { return 1.0; }
    double thickness() const override { return 1.0; }
    OdDb::PlotStyleNameType plotStyleNameType() const override { return static_cast<OdDb::PlotStyleNameType>(3); }
    OdDbStub* plotStyleNameId() const override { return nullptr; }
    OdDbStub* material() const override { return nullptr; }
    const OdGiMapper* mapper() const override { return nullptr; }

    // The colour as stored (before resolution), the stored layer, and the colour stack (one index per
    // entity being drawn, innermost last).
    OdUInt16 storedColor() const { return m_colour; }
    OdDbStub* storedLayer() const { return m_layer; }
    // Takes the index unresolved, so 0 (ByBlock) and 256 (ByLayer) may lie on the stack; color()
    // interprets them when it walks it. Each push needs its popColor once that entity is drawn, or
    // later ByBlock colours resolve to the wrong entity.
    void pushColor(OdInt32 colour) { m_stack.append(colour); }
    // Leaves an empty stack as it is.
    void popColor()
    {
        if (!m_stack.isEmpty()) m_stack.removeLast();
    }
    const OdArray<OdInt32>& colorStack() const { return m_stack; }

private:
    // 0 is ByBlock, 1 to 255 an index and 256 ByLayer. setColor clamps to this range: 300 is
    // stored as 256 and from then on follows the layer.
    OdUInt16 m_colour = 256;
    // Consulted when a colour resolves ByLayer; null resolves to the fallback index of color().
    OdDbStub* m_layer = nullptr;
    OdDbStub* m_lineType = nullptr;
    OdInt64 m_marker = 1;
    OdGiFillType m_fillType = kOdGiFillAlways;
    OdArray<OdInt32> m_stack;
};

// A fixed view for entities that draw per viewport. Its four transforms are the identity, so
// model, world and eye coordinates coincide, and the points an entity computes through them do not
// depend on the viewer's real camera.
class MyViewport : public OdGiViewport {
public:
    FACET_NO_REFS
    OdGeMatrix3d getModelToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
    OdGeMatrix3d getEyeToModelTransform() const override { return OdGeMatrix3d::kIdentity; }
    OdGeMatrix3d getWorldToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
    OdGeMatrix3d getEyeToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
    bool isPerspective() const override { return false; }
    bool doPerspective(OdGePoint3d&) const override { return false; }
    bool doInversePerspective(OdGePoint3d&) const override { return false; }
    void getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d&, bool) const override {}
    OdGePoint3d getCameraLocation() const override { return OdGePoint3d(1, 1, 1); }
    OdGePoint3d getCameraTarget() const override { return OdGePoint3d(0, 0, 0); }
    OdGeVector3d getCameraUpVector() const override { return OdGeVector3d(1, 1, 1); }
    OdGeVector3d viewDir() const override { return OdGeVector3d(1, 1, 1); }
    OdUInt32 viewportId() const override { return 0; }
    OdInt16 acadWindowId() const override { return 0; }
    void getViewportDcCorners(OdGePoint2d&, OdGePoint2d&) const override {}
    bool getFrontAndBackClipValues(bool&, bool&, double&, double&) const override { return false; }
    double linetypeScaleMultiplier() const override { return 1.0; }
    double linetypeGenerationCriteria() const override { return 1.0; }
    // Hides nothing here: frozen and off layers are sorted out before a nested entity draws, in
    // the geometries' draw().
    bool layerVisible(OdDbStub*) const override { return true; }
};

class MyGiContext : public OdGiContext {
public:
    FACET_NO_REFS
    OdDbDatabase* database() const override;
    // Answers a null pointer, so nothing can be opened by id through this context.
    OdGiDrawablePtr openDrawable(OdDbStub*) override { return OdGiDrawablePtr(); }
    bool isPlotGeneration() const override { return false; }
};

// The primitives both geometries share: each sets the current colour index from the owning draw's traits,
// then converts with the current transform.
template <class Base>
class FacetGeometry : public Base {
public:
    FACET_NO_REFS
    explicit FacetGeometry(MySubEntityTraits& traits) : m_traits(traits) {}

    // Stays the identity even while transforms are pushed. Those are applied to the points by the
    // conversions, so an entity must not be told of them here as well.
    OdGeMatrix3d getModelToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
    OdGeMatrix3d getWorldToModelTransform() const override { return OdGeMatrix3d::kIdentity; }

    void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
    void circle(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) override;
    void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                     const OdGeVector3d& startVector, double sweepAngle, OdGiArcType) override;
    void circularArc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                     OdGiArcType) override;
    // The normal and the marker are dropped; the points alone make the lines.
    void polyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*, OdGsMarker) override;
    void polygon(OdInt32 count, const OdGePoint3d* points) override;
    void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) override;
    // From here to ellipArc the empty bodies accept the primitive and send no request for it.
    void shape(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, int, const OdGiTextStyle*) override {}
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString&) override {}
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*, OdInt32, bool,
              const OdGiTextStyle*) override {}
    void xline(const OdGePoint3d&, const OdGePoint3d&) override {}
    void ray(const OdGePoint3d&, const OdGePoint3d&) override {}
    void nurbs(const OdGeNurbCurve3d&) override {}
    void ellipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType) override {}
    // The edge data matters for a mesh of 2 by 2 points alone, where it decides the visible edges;
    // the face data is dropped.
    void mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData* edges,
              const OdGiFaceData*, const OdGiVertexData* vertices) override;
    // Vertex data, even without normals, changes the form of the result: triangles and
    // quadrilaterals are then gathered into one indexed request.
    void shell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize, const OdInt32* faceList,
               const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData* vertices) override;
    void worldLine(const OdGePoint3d[2]) override {}

    // Composes `xfm` inside the transform in force: it is applied to a point first, and the outer
    // one after it.
    void pushModelTransform(const OdGeMatrix3d& xfm) override;
    // The vector is taken as a translation.
    void pushModelTransform(const OdGeVector3d& offset) override;
    void popModelTransform() override;
    // Answers that no clipping took place, so there is nothing for popClipBoundary to undo.
    bool pushClipBoundary(OdGiClipBoundary*) override { return false; }
    void popClipBoundary() override {}

    const OdGeMatrix3d& currentTransform() const { return m_current; }
    const OdArray<OdGeMatrix3d>& transformStack() const { return m_stack; }
    // Copies both parts, so pushes and pops made here later do not reach the geometry they came
    // from. They belong together: with an empty stack prepare() would ignore `current`.
    void startFrom(const OdGeMatrix3d& current, const OdArray<OdGeMatrix3d>& stack)
    {
        m_current = current;
        m_stack = stack;
    }

protected:
    // The transform in force, null while none is pushed. Sets the current colour index first.
    const OdGeMatrix3d* prepare();

    // Refers to the traits of the owning draw, which therefore must exist before this geometry and
    // outlive it.
    MySubEntityTraits& m_traits;
    // The product of the pushed transforms, identity at the start.
    OdGeMatrix3d m_current;
    // The outer transforms, not the one in force: after the first push it holds the identity, and
    // m_current holds the pushed transform. Its being empty is what tells prepare() that there is
    // nothing to apply.
    OdArray<OdGeMatrix3d> m_stack;
};

// The geometries refer to their draws and the draws hold their geometries, so one side has to be
// declared ahead.
class MyWorldDraw;
class MyViewportDraw;

// The geometry of a world draw. It adds nested drawables to the shared primitives, falling back to
// a viewport draw of its own when a nested one asks for it.
class MyWorldGeometry : public FacetGeometry<OdGiWorldGeometry> {
public:
    explicit MyWorldGeometry(MyWorldDraw& draw);
    void draw(const OdGiDrawable* drawable) override;
    void setExtents(const OdGePoint3d*) override {}

private:
    MyWorldDraw& m_draw;
};

// The geometry of a viewport draw. Primitives given in eye or device coordinates produce nothing.
class MyViewportGeometry : public FacetGeometry<OdGiViewportGeometry> {
public:
    explicit MyViewportGeometry(MyViewportDraw& draw);
    void draw(const OdGiDrawable* drawable) override;
    void polylineEye(OdUInt32, const OdGePoint3d*) override {}
    void polygonEye(OdUInt32, const OdGePoint3d*) override {}
    void polylineDc(OdUInt32, const OdGePoint3d*) override {}
    void polygonDc(OdUInt32, const OdGePoint3d*) override {}

private:
    MyViewportDraw& m_draw;
};

// The draw an entity meets first. The kit's accessors are const although drawing changes the
// traits and the geometry, hence the const_casts, which need the object itself to be non-const.
class MyWorldDraw : public OdGiWorldDraw {
public:
    FACET_NO_REFS
    MyWorldDraw();

    OdGiRegenType regenType() const override { return kOdGiRenderCommand; }
    bool regenAbort() const override { return false; }
    OdGiSubEntityTraits& subEntityTraits() const override { return traits(); }
    OdGiGeometry& rawGeometry() const override { return geometry(); }
    bool isDragging() const override { return false; }
    // One tolerance for the whole run, whatever the kind of deviation and wherever the point lies.
    double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return m_deviation; }
    OdUInt32 numberOfIsolines() const override { return 1; }
    OdGiContext* context() const override { return const_cast<MyGiContext*>(&m_context); }
    MyWorldGeometry& geometry() const override { return const_cast<MyWorldGeometry&>(m_geometry); }

    MySubEntityTraits& traits() const { return const_cast<MySubEntityTraits&>(m_traits); }
    void setDeviation(double deviation) { m_deviation = deviation; }

private:
    // Declared before m_geometry because members are built in this order and the geometry's
    // constructor binds to these traits.
    MySubEntityTraits m_traits;
    MyWorldGeometry m_geometry;
    MyGiContext m_context;
    double m_deviation = 0.1;
};

// The fallback for drawables whose worldDraw answers false. It owns its four parts through plain
// pointers, so copying is ruled out: two copies would delete the same parts.
class MyViewportDraw : public OdGiViewportDraw {
public:
    FACET_NO_REFS
    MyViewportDraw();
    // For a nested drawable of a world draw: its traits (colour stack too), its transform and stack.
    explicit MyViewportDraw(const MyWorldDraw& world);
    ~MyViewportDraw() override;
    MyViewportDraw(const MyViewportDraw&) = delete;
    MyViewportDraw& operator=(const MyViewportDraw&) = delete;

    OdGiRegenType regenType() const override { return kOdGiRenderCommand; }
    bool regenAbort() const override { return false; }
    OdGiSubEntityTraits& subEntityTraits() const override { return *m_traits; }
    OdGiGeometry& rawGeometry() const override { return *m_geometry; }
    bool isDragging() const override { return false; }
    double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return m_deviation; }
    OdUInt32 numberOfIsolines() const override { return 1; }
    OdGiContext* context() const override { return m_context; }
    OdGiViewport& viewport() const override { return *m_viewport; }
    MyViewportGeometry& geometry() const override { return *m_geometry; }
    OdUInt32 sequenceNumber() const override { return 0; }
    bool isValidId(const OdUInt32) const override { return false; }
    OdDbStub* viewportObjectId() const override { return nullptr; }

    MySubEntityTraits& traits() const { return *m_traits; }
    void setDeviation(double deviation) { m_deviation = deviation; }

private:
    // Its own object even when it starts as a copy of a world draw's traits, so changes made here
    // do not show in the world draw.
    MySubEntityTraits* m_traits;
    MyViewportGeometry* m_geometry;
    MyViewport* m_viewport;
    MyGiContext* m_context;
    double m_deviation = 0.1;
};
