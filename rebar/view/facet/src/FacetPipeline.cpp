/*
 * Turns the calls an entity makes while drawing itself into calls of the conversions. Each
 * primitive first resolves the traits' colour into the shared state, where the conversions read
 * it, and picks the transform to apply. Nested drawables come back through the geometries' draw(),
 * which swaps the entity's layer and colour into the traits and restores the outer ones
 * afterwards. A nested drawable that does not finish in a world draw gets a viewport draw started
 * from the world draw's traits and transforms.
 */
#include "FacetPipeline.h"

#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "FacetState.h"
#include "GlObjectMaker.h"

namespace {

constexpr OdUInt16 kByBlock = 0;
constexpr OdUInt16 kByLayer = 256;
// What a colour answers when its layer cannot say: white.
constexpr OdUInt16 kUnresolved = 7;

// Answers a null pointer for a null layer, for an id that does not open and for an object that is
// not a layer record, so callers need a single test.
OdDbLayerTableRecordPtr openLayer(OdDbStub* layer)
{
    OdDbObjectPtr object;
    if (!layer || OdDbObjectId(layer).openObject(object, OdDb::kForRead, false) != eOk) return OdDbLayerTableRecordPtr();
    return OdDbLayerTableRecord::cast(object);
}

OdUInt16 layerColour(OdDbStub* layer)
{
    OdDbLayerTableRecordPtr record = openLayer(layer);
    return record.isNull() ? kUnresolved : static_cast<OdUInt16>(record->colorIndex());
}

// The nested entity's layer and colour take over the traits; its colour goes on the stack.
void enter(MySubEntityTraits& traits, const OdDbEntity& entity)
{
    traits.setLayer(entity.layerId());
    traits.setColor(entity.colorIndex());
    // Pushed unresolved: a ByBlock entity pushes 0, which color() passes over to reach the entity
    // around it.
    traits.pushColor(entity.colorIndex());
}

// Whether a nested entity's layer hides it (frozen or off); a layer that does not open hides nothing.
bool hiddenByLayer(const OdDbEntity& entity)
{
    OdDbLayerTableRecordPtr record = openLayer(entity.layerId());
    return !record.isNull() && (record->isFrozen() || record->isOff());
}

}  // namespace

void MySubEntityTraits::setTrueColor(const OdCmEntityColor& color)
{
    if (color.colorMethod() == OdCmEntityColor::kByACI) setColor(static_cast<OdUInt16>(color.colorIndex()));
}

// Resolves in the order ByLayer, plain index, ByBlock. With 0 stored and the stack [3, 0], the
// innermost entry 0 is itself ByBlock and is skipped, so the answer is 3.
OdUInt16 MySubEntityTraits::color() const
{
    if (m_colour == kByLayer) return layerColour(m_layer);
    if (m_colour != kByBlock) return m_colour;
    // The test comes before the decrement, so the unsigned index runs from the last entry to 0 and
    // an empty stack skips the loop.
    for (unsigned i = m_stack.length(); i-- > 0;) {
        const OdUInt16 entry = static_cast<OdUInt16>(m_stack[i] & 0xFFFF);
        if (entry == kByBlock) continue;
        return entry == kByLayer ? layerColour(m_layer) : entry;
    }
    // Reached when the stack is empty or holds nothing but ByBlock.
    return kUnresolved;
}

OdCmEntityColor MySubEntityTraits::trueColor() const
{
    OdCmEntityColor colour(0, 0, 0);
    colour.setColorMethod(OdCmEntityColor::kByColor);
    return colour;
}

OdDbDatabase* MyGiContext::database() const
{
    OdDbHostAppServices* services = oddbHostAppServices();
    return services ? services->workingDatabase() : nullptr;
}

// ---------------------------------------------------------------- geometry

template <class Base>
const OdGeMatrix3d* FacetGeometry<Base>::prepare()
{
    // Has to happen before the conversion runs, because the conversions take the colour from the
    // state and not as an argument.
    facet::state().colour = m_traits.color();
    // Points at the member itself, so it holds good only until the next push or pop; each
    // primitive uses it at once.
    return m_stack.isEmpty() ? nullptr : &m_current;
}

template <class Base>
void FacetGeometry<Base>::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
    const OdGeMatrix3d* xform = prepare();
    facet::circleByCentre(center, radius, normal, xform);
}

template <class Base>
void FacetGeometry<Base>::circle(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third)
{
    const OdGeMatrix3d* xform = prepare();
    facet::circleThrough(first, second, third, xform);
}

template <class Base>
void FacetGeometry<Base>::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                      const OdGeVector3d& startVector, double sweepAngle, OdGiArcType)
{
    const OdGeMatrix3d* xform = prepare();
    facet::arcByCentre(center, radius, normal, startVector, sweepAngle, xform);
}

template <class Base>
void FacetGeometry<Base>::circularArc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                                      OdGiArcType)
{
    const OdGeMatrix3d* xform = prepare();
    facet::arcThrough(first, second, third, xform);
}

template <class Base>
void FacetGeometry<Base>::polyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*, OdGsMarker)
{
    const OdGeMatrix3d* xform = prepare();
    facet::polyline(count, points, xform);
}

template <class Base>
void FacetGeometry<Base>::polygon(OdInt32 count, const OdGePoint3d* points)
{
    const OdGeMatrix3d* xform = prepare();
    facet::polygon(count, points, xform);
}

template <class Base>
void FacetGeometry<Base>::pline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs)
{
    const OdGeMatrix3d* xform = prepare();
    facet::pline(polyline, fromIndex, numSegs, xform);
}

template <class Base>
void FacetGeometry<Base>::mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData* edges,
                               const OdGiFaceData*, const OdGiVertexData* vertices)
{
    const OdGeMatrix3d* xform = prepare();
    facet::mesh(rows, columns, points, edges, vertices, xform);
}

template <class Base>
void FacetGeometry<Base>::shell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                                const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*,
                                const OdGiVertexData* vertices)
{
    const OdGeMatrix3d* xform = prepare();
    facet::shell(count, points, faceListSize, faceList, vertices, xform);
}

template <class Base>
void FacetGeometry<Base>::pushModelTransform(const OdGeMatrix3d& xfm)
{
    m_stack.append(m_current);
    // The new transform stands on the right and so acts first. With a translation by (10, 0, 0) in
    // force and a scaling by 2 pushed, the point (1, 0, 0) becomes (2, 0, 0) and then (12, 0, 0).
    m_current = m_current * xfm;
}

template <class Base>
void FacetGeometry<Base>::pushModelTransform(const OdGeVector3d& offset)
{
    m_stack.append(m_current);
    m_current = m_current * OdGeMatrix3d::translation(offset);
}

template <class Base>
void FacetGeometry<Base>::popModelTransform()
{
    // A pop without a push leaves the transform as it is.
    if (m_stack.isEmpty()) return;
    m_current = m_stack.last();
    m_stack.removeLast();
}

// The template's bodies are in this source file, so the two geometries are instantiated here for
// users of the header; another base class would need its own line.
template class FacetGeometry<OdGiWorldGeometry>;
template class FacetGeometry<OdGiViewportGeometry>;

// Runs while the draw is still being built, so it may only bind references and take the traits,
// which are already there.
MyWorldGeometry::MyWorldGeometry(MyWorldDraw& draw) : FacetGeometry(draw.traits()), m_draw(draw) {}

namespace {

// A nested drawable drawn by `draw`: left out when its entity lies on a frozen or off layer, else drawn
// with the entity's layer and colour (pushed on the stack) and the outer layer and resolved colour back
// afterwards. Answers what `draw` answered, true when left out.
template <class Draw>
bool drawNested(MySubEntityTraits& traits, const OdDbEntity* entity, Draw&& draw)
{
    // Read before enter() changes the traits, since it is put back below as a plain index. A layer
    // change inside the nested drawable thus cannot alter the outer colour.
    const OdUInt16 colour = traits.color();
    OdDbStub* layer = traits.storedLayer();
    if (entity) {
        // Leaves before anything is changed, so there is nothing to restore. Answering true keeps
        // the caller from trying the viewport draw for a hidden entity.
        if (hiddenByLayer(*entity)) return true;
        enter(traits, *entity);
    }
    const bool done = draw();
    // Only an entity pushed a colour; another kind of drawable draws with the outer layer and
    // colour and must not pop.
    if (entity) traits.popColor();
    traits.setLayer(layer);
    traits.setColor(colour);
    return done;
}

}  // namespace

void MyWorldGeometry::draw(const OdGiDrawable* drawable)
{
    if (!drawable) return;
    const OdDbEntity* entity = OdDbEntity::cast(drawable).get();
    // A nested drawable that fails is left out; the outer drawing goes on.
    try {
        if (drawNested(m_draw.traits(), entity, [&] { return drawable->worldDraw(&m_draw); })) return;
        // By now drawNested has restored the outer traits, so the copy starts from those, and the
        // entity has to be entered again on it.
        MyViewportDraw viewport(m_draw);
        if (entity) enter(viewport.traits(), *entity);
        drawable->viewportDraw(&viewport);
        if (entity) viewport.traits().popColor();
    } catch (...) {
    }
}

MyViewportGeometry::MyViewportGeometry(MyViewportDraw& draw) : FacetGeometry(draw.traits()), m_draw(draw) {}

void MyViewportGeometry::draw(const OdGiDrawable* drawable)
{
    if (!drawable) return;
    const OdDbEntity* entity = OdDbEntity::cast(drawable).get();
    try {
        // The lambda answers true because viewportDraw has no result to pass on, and the answer is
        // not used here.
        drawNested(m_draw.traits(), entity, [&] {
            drawable->viewportDraw(&m_draw);
            return true;
        });
    } catch (...) {
    }
}

// ---------------------------------------------------------------- draws

MyWorldDraw::MyWorldDraw() : m_geometry(*this) {}

// The traits have to be created before the geometry, whose constructor reaches them through this
// draw. The members' order of declaration ensures it.
MyViewportDraw::MyViewportDraw()
    : m_traits(new MySubEntityTraits), m_geometry(new MyViewportGeometry(*this)), m_viewport(new MyViewport),
      m_context(new MyGiContext)
{
}

// The delegated constructor builds the parts first. The traits are then assigned in place, not
// replaced, so the geometry's reference to them stays good.
MyViewportDraw::MyViewportDraw(const MyWorldDraw& world) : MyViewportDraw()
{
    *m_traits = world.traits();
    m_geometry->startFrom(world.geometry().currentTransform(), world.geometry().transformStack());
}

// The geometry goes before the traits it refers to.
MyViewportDraw::~MyViewportDraw()
{
    delete m_context;
    delete m_viewport;
    delete m_geometry;
    delete m_traits;
}
