/*
 * Runs one entity through the private drawing pipeline and keeps the module's state. The read
 * entry settles the colour and drops entities on certain layers, then hands over to the facet
 * entry, which derives the deviation from the extents and lets the entity draw itself. Results
 * travel through the shared state: the callbacks must be in it before a run, and the colour
 * changes there as primitives arrive.
 */
#include <cmath>
#include <cstdint>

#include "Db3dSolid.h"
#include "DbBlockReference.h"
#include "DbCurve.h"
#include "DbEntity.h"
#include "DbOleFrame.h"
#include "DbRegion.h"
#include "DbSymbolTable.h"
#include "FacetPipeline.h"
#include "FacetState.h"
#include "Ge/GeExtents3d.h"

namespace facet {
namespace {

// "C-WALL-M" is hidden, "c-wall-M" and the shorter "C-M" are not. The length is tested first so
// that the eighth letter exists.
bool layerRuleHides(const OdString& layer)
{
    // Layers "C??????M..." (the eighth letter M in either case) carry what the 3D preview leaves out.
    return layer.getLength() >= 8 && layer[0] == u'C' && (layer[7] == u'M' || layer[7] == u'm');
}

// The classes whose size scales the deviation.
bool isSized(const OdDbEntity& entity)
{
    return entity.isKindOf(OdDbRegion::desc()) || entity.isKindOf(OdDb3dSolid::desc()) ||
           entity.isKindOf(OdDbCurve::desc()) || entity.isKindOf(OdDbBlockReference::desc());
}

// The pushed index is what a ByBlock colour inside the entity falls back on; facetObject pops it
// after drawing.
template <class Draw>
void start(Draw& draw, const OdDbEntity& entity, double deviation, int32_t colour)
{
    draw.setDeviation(deviation);
    draw.traits().setLayer(entity.layerId());
    draw.traits().setColor(static_cast<OdUInt16>(colour & 0xFFFF));
    draw.traits().pushColor(colour & 0xFFFF);
}

}  // namespace

State& state()
{
    static State s;
    return s;
}

// For example 0.1 and a sum of 100.7: 100 / 3 is 33, 33 / 10 is 3, and the answer is 0.3. A sum
// below 30 changes nothing.
double scaledDeviation(double deviation, double sum)
{
    // Sums beyond the 64-bit range (or not numbers) have no integer part to scale by.
    if (!std::isfinite(sum) || std::fabs(sum) >= 9.2e18) return deviation;
    const int64_t s = static_cast<int64_t>(sum);
    const uint32_t m = static_cast<uint32_t>(s) / 3u;
    return m >= 10 ? deviation * (m / 10) : deviation;
}

void facetObject(const OdDbEntity* entity, FacetFace* record, FacetFaceFunct faceFunct)
{
    State& st = state();
    double deviation = st.deviation;
    // Stored before the early return, so a null pair also clears the face callback of the run
    // before.
    st.faceRecord = record;
    st.faceFunct = faceFunct;
    if ((!faceFunct && !st.callback) || !entity) return;
    OdGeExtents3d extents;
    if (isSized(*entity) && entity->getGeomExtents(extents) == eOk) {
        OdGePoint3d low = extents.minPoint(), high = extents.maxPoint();
        if (low.x > high.x) std::swap(low, high);
        deviation = scaledDeviation(deviation, std::fabs(high.x - low.x) + std::fabs(high.y - low.y) +
                                                   std::fabs(high.z - low.z));
    }
    MyWorldDraw world;
    MyViewportDraw viewport;
    start(world, *entity, deviation, st.colour);
    start(viewport, *entity, deviation, st.colour);
    if (entity->isKindOf(OdDbOleFrame::desc())) return;
    if (!entity->worldDraw(&world)) entity->viewportDraw(&viewport);
    world.traits().popColor();
    viewport.traits().popColor();
}

void readGlObject(const OdDbEntity* entity)
{
    if (!entity) return;
    State& st = state();
    st.colour = entity->colorIndex();
    if (layerRuleHides(entity->layer())) return;
    // If the layer does not open, 256 stays and the traits resolve it during the draw.
    if (st.colour == 256) {
        OdDbObjectPtr object;
        if (entity->layerId().openObject(object, OdDb::kForRead, false) == eOk) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object);
            if (!layer.isNull()) st.colour = layer->colorIndex();
        }
    }
    facetObject(entity, nullptr, nullptr);
}

}  // namespace facet
