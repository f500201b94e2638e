// Shells (face lists of any counts and indices, with and without vertex data, to the object or the face
// callback), meshes, light polylines and extents of arbitrary values through the faceting's conversions.
// Errors of the kit (an OdError for a point that is not finite) are what the exports drop; anything else
// is a fault.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../tests/pline_adaptor.h"
#include "FacetPipeline.h"
#include "FacetState.h"
#include "OdError.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    uint8_t byte() { return size ? (--size, *data++) : 0; }
    template <class T>
    T raw()
    {
        T v{};
        const size_t n = size < sizeof v ? size : sizeof v;
        std::memcpy(&v, data, n);
        data += n, size -= n;
        return v;
    }
    // Mostly small coordinates, now and then any double at all.
    double coordinate()
    {
        const uint8_t b = byte();
        return b == 255 ? raw<double>() : (static_cast<int>(b) - 128) / 8.0;
    }
    OdGePoint3d point() { return OdGePoint3d(coordinate(), coordinate(), coordinate()); }
    // Mostly small counts and indices, now and then any 32-bit value.
    int32_t small()
    {
        const uint8_t b = byte();
        return b == 127 ? raw<int32_t>() : static_cast<int8_t>(b) / 4;
    }
};

size_t g_sent = 0;
intptr_t count(int32_t, ...)
{
    ++g_sent;
    return 0;
}
FacetFace g_record;
void face(FacetFace* f) { g_sent += static_cast<size_t>(f->corners); }

void shell(Reader& in, OdGiWorldGeometry& g)
{
    std::vector<OdGePoint3d> points(in.byte() % 24);
    for (OdGePoint3d& p : points) p = in.point();
    std::vector<int32_t> faces(in.byte() % 48);
    for (int32_t& f : faces) f = in.small();
    const uint8_t flags = in.byte();
    std::vector<OdGeVector3d> normals(points.size(), OdGeVector3d::kZAxis);
    OdGiVertexData data;
    if (flags & 2) data.setNormals(normals.data());
    if (flags & 4) {
        facet::state().faceRecord = &g_record;
        facet::state().faceFunct = &face;
    }
    g.shell(static_cast<OdInt32>(points.size()), points.data(), static_cast<OdInt32>(faces.size()), faces.data(),
            nullptr, nullptr, flags & 1 ? &data : nullptr);
    facet::state().faceRecord = nullptr;
    facet::state().faceFunct = nullptr;
}

void mesh(Reader& in, OdGiWorldGeometry& g)
{
    const int32_t rows = in.byte() % 6, columns = in.byte() % 6;
    std::vector<OdGePoint3d> points(static_cast<size_t>(rows) * columns);
    for (OdGePoint3d& p : points) p = in.point();
    const uint8_t flags = in.byte();
    const OdUInt8 visible[4] = {in.byte(), in.byte(), in.byte(), in.byte()};
    OdGiEdgeData edges;
    if (flags & 2) edges.setVisibility(visible);
    std::vector<OdGeVector3d> normals(points.size(), OdGeVector3d::kXAxis);
    OdGiVertexData data;
    data.setNormals(normals.data());
    g.mesh(rows, columns, points.data(), flags & 1 ? &edges : nullptr, nullptr, flags & 4 ? &data : nullptr);
}

void pline(Reader& in, OdGiWorldGeometry& g)
{
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    const unsigned n = in.byte() % 8;
    for (unsigned i = 0; i < n; ++i) p->addVertexAt(i, OdGePoint2d(in.coordinate(), in.coordinate()), in.coordinate());
    p->setClosed(in.byte() & 1);
    const uint32_t from = in.byte() % 10, segments = in.byte() % 10;
    g.pline(PlineAdaptor(*p), from, segments);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    facet::state() = facet::State{};
    facet::state().callback = &count;
    MyWorldDraw draw;
    draw.traits().setColor(static_cast<OdUInt16>(in.byte()));
    OdGiWorldGeometry& g = draw.geometry();
    if (in.byte() & 1) g.pushModelTransform(OdGeVector3d(in.coordinate(), in.coordinate(), in.coordinate()));
    while (in.size) {
        try {
            switch (in.byte() % 4) {
            case 0: shell(in, g); break;
            case 1: mesh(in, g); break;
            case 2: pline(in, g); break;
            default: {
                double sum = 0;
                for (int i = 0; i < 3; ++i) sum += in.raw<double>();
                facet::scaledDeviation(0.1, sum);
                break;
            }
            }
        } catch (const OdError&) {
        }
    }
    facet::state() = facet::State{};
    return 0;
}
