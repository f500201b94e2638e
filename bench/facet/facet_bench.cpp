// Faceting 10,000 entities of the main road's kinds (bar-like entities drawing what a bar reference draws,
// lines, circles, solids) through ReadGLObject into a counting callback, against the kit's own recording
// of the same entities' world draw (OdGiRecorder), the peer. The figure is the ratio of BM_Facet to
// BM_KitRecording.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbSolid.h"
#include "FacetState.h"
#include "GiRecorder.h"
#include "GiWorldDraw.h"

namespace {

// Split evenly by i % 4 in entities(): 2,500 each of bars, lines, circles and solids.
constexpr int kEntities = 10000;

// What a bar reference draws: its legs, two bends as arcs, the mark's circle.
class BenchBar : public OdDbEntity {
public:
    double x = 0.0;
    bool subWorldDraw(OdGiWorldDraw* wd) const override
    {
        OdGiGeometry& g = wd->geometry();
        // Three separate legs, taken in pairs by p, p + 2 and p + 4; the gaps between pairs are
        // the bends. With x = 0 the first arc starts at (0, 100), turns a quarter clockwise about
        // (2, 100) and ends at (2, 102), where the second leg begins.
        OdGePoint3d p[6] = {{x, 0, 0}, {x, 100, 0}, {x + 2, 102, 0}, {x + 30, 102, 0}, {x + 32, 100, 0}, {x + 32, 0, 0}};
        g.polyline(2, p);
        g.circularArc(OdGePoint3d(x + 2, 100, 0), 2, OdGeVector3d::kZAxis, -OdGeVector3d::kXAxis, -M_PI / 2);
        g.polyline(2, p + 2);
        g.circularArc(OdGePoint3d(x + 30, 100, 0), 2, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, -M_PI / 2);
        g.polyline(2, p + 4);
        // Applies to what is drawn after it, so only the circle gets colour 1 and the legs and
        // bends keep the entity's own.
        wd->subEntityTraits().setColor(1);
        g.circle(OdGePoint3d(x + 16, 120, 0), 5, OdGeVector3d::kZAxis);
        // Tells the kit that the world draw is complete and no viewport draw is needed.
        return true;
    }
    void subViewportDraw(OdGiViewportDraw*) const override {}
};

// Built once and shared by both benchmarks, so they draw the very same objects. The entities are
// in no database; the pointers in this list keep them alive.
std::vector<OdDbEntityPtr>& entities()
{
    static std::vector<OdDbEntityPtr> list = [] {
        std::vector<OdDbEntityPtr> l;
        for (int i = 0; i < kEntities; ++i) {
            const double x = i * 40.0;
            switch (i % 4) {
            case 0: {
                // kOdRxObjAttach takes over the reference the new object is born with. The pointer
                // put in the list adds its own, so the bar outlives this block.
                OdSmartPtr<BenchBar> bar(new BenchBar, kOdRxObjAttach);
                bar->x = x;
                l.push_back(OdDbEntityPtr(bar.get()));
                break;
            }
            case 1: {
                OdDbLinePtr line = OdDbLine::createObject();
                line->setStartPoint(OdGePoint3d(x, 0, 0));
                line->setEndPoint(OdGePoint3d(x + 30, 50, 0));
                l.push_back(OdDbEntityPtr(line.get()));
                break;
            }
            case 2: {
                OdDbCirclePtr circle = OdDbCircle::createObject();
                circle->setCenter(OdGePoint3d(x, 10, 0));
                circle->setRadius(8);
                l.push_back(OdDbEntityPtr(circle.get()));
                break;
            }
            default: {
                OdDbSolidPtr solid = OdDbSolid::createObject();
                solid->setPointAt(0, OdGePoint3d(x, 0, 0));
                solid->setPointAt(1, OdGePoint3d(x + 10, 0, 0));
                // A solid's third point lies opposite its first, so the outline runs 0, 1, 3, 2.
                // In this order the points give a square; listed around the edge they would give a
                // bow tie.
                solid->setPointAt(2, OdGePoint3d(x, 10, 0));
                solid->setPointAt(3, OdGePoint3d(x + 10, 10, 0));
                l.push_back(OdDbEntityPtr(solid.get()));
                break;
            }
            }
            l.back()->setColorIndex(static_cast<OdUInt16>(1 + i % 7));
        }
        return l;
    }();
    return list;
}

// A global because the callback is a plain function pointer with no place for a context.
size_t g_requests = 0;
intptr_t countRequest(int32_t, ...)
{
    ++g_requests;
    return 0;
}

void BM_Facet(benchmark::State& state)
{
    const auto& list = entities();
    facet::state().callback = &countRequest;
    for (auto _ : state) {
        // Reset each round, so the counter reports one round's requests and not the sum of all.
        g_requests = 0;
        for (const OdDbEntityPtr& e : list) facet::readGlObject(e.get());
        benchmark::DoNotOptimize(g_requests);
    }
    state.counters["requests"] = static_cast<double>(g_requests);
    state.SetItemsProcessed(state.iterations() * kEntities);
    state.SetLabel("peer BM_KitRecording");
}
BENCHMARK(BM_Facet)->Unit(benchmark::kMillisecond);

void BM_KitRecording(benchmark::State& state)
{
    const auto& list = entities();
    OdGiRecorder recorder;
    size_t records = 0;
    for (auto _ : state) {
        // Emptied each round for the same reason. The counts of records and requests are different
        // units; only the times are compared.
        recorder.clear();
        for (const OdDbEntityPtr& e : list) recorder.draw(e.get());
        records = recorder.records().size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_KitRecording)->Unit(benchmark::kMillisecond);

}  // namespace
