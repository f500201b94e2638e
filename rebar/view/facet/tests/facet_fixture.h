// What the faceting tests share: a recording callback that reads each request in the faceting convention,
// an entity that draws what a test gives it, and a drawing with layers.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbRegion.h"
#include "DbSymbolTable.h"
#include "FacetState.h"
#include "Ge/GeExtents3d.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "GlRequests.h"
#include "RxObjectImpl.h"

// Turns the untyped requests of the faceting into records that a test can compare, and supplies
// the entities and the drawing that cause them. A Request holds the fields of all kinds at once,
// and those a kind does not carry keep their defaults, such as -1 for colour and mask. The
// callback recordRequest fills one per call and appends it to recorded(), a list shared by the
// whole test program. FacetTest installs that callback, empties the list and creates a new drawing
// before each test.
struct Request {
    int32_t kind = 0;
    int32_t group = 0;
    std::vector<OdGePoint3d> points;  // corners, ends or vertices
    std::vector<int32_t> indices;  // kind 4
    std::vector<OdGeVector3d> normals;  // kinds 4 and 6, empty for null
    bool nullNormals = false;
    int32_t rows = 0, columns = 0;
    int32_t colour = -1;
    int32_t mask = -1;
};

// The static inside an inline function is one vector for all source files that include this. A
// test that draws several times clears it in between, and a reference to an element does not
// survive that.
inline std::vector<Request>& recorded()
{
    static std::vector<Request> r;
    return r;
}

// The arguments carry no types, so each va_arg has to follow the order and the width in which the
// sender passed them; one wrong read shifts all that come after it. Points and arrays arrive as
// pointers and are copied at once, so the record does not depend on the sender's buffers.
inline intptr_t recordRequest(int32_t kind, ...)
{
    va_list a;
    va_start(a, kind);
    Request r;
    r.kind = kind;
    r.group = va_arg(a, int32_t);
    auto point = [&] {
        const double* p = va_arg(a, const double*);
        r.points.emplace_back(p[0], p[1], p[2]);
    };
    // The doubles lie packed as x, y, z: point i starts at 3 * i.
    auto array = [&](int32_t n) {
        const double* p = va_arg(a, const double*);
        for (int32_t i = 0; i < n; ++i) r.points.emplace_back(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    };
    auto normals = [&](int32_t n) {
        const double* p = va_arg(a, const double*);
        // A null pointer is noted apart from the list, so a test can tell a request sent without
        // normals from one where they were never part of the kind.
        r.nullNormals = !p;
        for (int32_t i = 0; p && i < n; ++i) r.normals.emplace_back(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    };
    switch (kind) {
    case kGlLine:
        // The comma operator fixes the order, start before end; both calls advance the same
        // argument list.
        point(), point();
        r.colour = va_arg(a, int32_t);
        break;
    case kGlTriangle:
    case kGlQuad:
        for (int i = 0; i < (kind == kGlTriangle ? 3 : 4); ++i) point();
        r.colour = va_arg(a, int32_t);
        r.mask = va_arg(a, int32_t);
        break;
    case kGlShell: {
        // The count is that of the index entries, not of the faces. The vertex count comes after
        // the indices and serves the points and the normals alike.
        const int32_t n = va_arg(a, int32_t);
        const int32_t* ix = va_arg(a, const int32_t*);
        r.indices.assign(ix, ix + n);
        const int32_t v = va_arg(a, int32_t);
        array(v);
        normals(v);
        r.colour = va_arg(a, int32_t);
        break;
    }
    case kGlMesh:
        r.rows = va_arg(a, int32_t);
        r.columns = va_arg(a, int32_t);
        // A grid of 3 rows and 4 columns brings 12 points and, unless the pointer is null, 12
        // normals.
        array(r.rows * r.columns);
        normals(r.rows * r.columns);
        r.colour = va_arg(a, int32_t);
        break;
    // A request of another kind is still recorded, with its kind and group alone, so it shows up
    // in the counts of a test.
    default: break;
    }
    va_end(a);
    recorded().push_back(r);
    return 0;
}

inline int countOf(int32_t kind)
{
    int n = 0;
    for (const Request& r : recorded()) n += r.kind == kind;
    return n;
}

// An entity that draws what the test gives it; its extents and deviation seen are the test's too.
class Probe : public OdDbEntity {
public:
    std::function<bool(OdGiWorldDraw*)> world;
    std::function<void(OdGiViewportDraw*)> viewport;
    // A probe without a function answers true, so it draws nothing and does not fall through to
    // the viewport draw.
    bool subWorldDraw(OdGiWorldDraw* wd) const override { return world ? world(wd) : true; }
    void subViewportDraw(OdGiViewportDraw* vd) const override
    {
        if (viewport) viewport(vd);
    }
};
using ProbePtr = OdSmartPtr<Probe>;
inline ProbePtr makeProbe(std::function<bool(OdGiWorldDraw*)> world)
{
    ProbePtr p(new Probe, kOdRxObjAttach);
    p->world = std::move(world);
    return p;
}

// A region of given extents (a sized class) that reports the deviation it is asked for.
class SizedProbe : public OdDbRegion {
public:
    OdGeExtents3d box;
    // Mutable because the draw that writes it is const. The -1 stays if the region was never
    // drawn.
    mutable double seen = -1;
    OdResult subGetGeomExtents(OdGeExtents3d& e) const override
    {
        e = box;
        return eOk;
    }
    bool subWorldDraw(OdGiWorldDraw* wd) const override
    {
        seen = wd->deviation(kOdGiMaxDevForCurve, OdGePoint3d());
        const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
        wd->geometry().polyline(2, line);
        return true;
    }
};

inline OdGePoint3d P(double x, double y, double z = 0) { return OdGePoint3d(x, y, z); }

// The limit itself counts as near, and a NaN distance fails because the comparison is then false.
inline ::testing::AssertionResult near(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9)
{
    if (a.distanceTo(b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y
                                         << "," << b.z << ")";
}

class FacetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole state is replaced first; done after the next line, this would wipe the
        // callback again.
        facet::state() = facet::State{};
        facet::state().callback = &recordRequest;
        recorded().clear();
        db = OdDbDatabase::create();
    }
    void TearDown() override { facet::state() = facet::State{}; }

    // Makes a layer in the test's own drawing and returns the id that an entity takes in
    // setLayer(). A layer that is frozen or off is still added like any other.
    OdDbObjectId addLayer(const char16_t* name, OdInt16 colour, bool frozen = false, bool off = false)
    {
        OdDbLayerTablePtr table = db->getLayerTableId().openObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(name);
        layer->setColorIndex(colour);
        layer->setIsFrozen(frozen);
        layer->setIsOff(off);
        return table->add(layer);
    }

    // The ids returned by addLayer() lead into this drawing, so it is kept for the whole test.
    OdDbDatabasePtr db;
};
