// newGLObj's work with random kinds and consistent arguments: each input is a run of requests (a kind byte,
// then the bytes its arguments are drawn from) and bar points, into the vertex or the anchor preview as the
// first byte chooses, or into none. A request adds at most one entity, and nothing without a preview.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "EditPreviews.h"
#include "GLScene.h"
#include "fuzz_input.h"
#include "ui/afx.h"

namespace {

struct Targets {
    HWND parent = nullptr;
    CChangeVertexGL vertex;
    CAnchorGL anchor;
    HWND button()
    {
        return CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 200, 150, parent, nullptr, nullptr, nullptr);
    }
    Targets()
    {
        parent = CreateWindowExW(0, u"Static", u"fuzz", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        vertex.SubclassWindow(button());
        anchor.SubclassWindow(button());
    }
};

// Twelve points: every point, vertex or normal argument points into it.
double g_points[36];

uint32_t count(COpenGLBtn& preview) { return preview.getScene() ? preview.getScene()->getEntityCount() : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Targets targets;
    FuzzInput in{data, size};
    for (double& value : g_points) value = double(in.byte()) - 128.0;
    const uint8_t target = in.byte() % 3;
    if (target == 1) currentVertexPreview = &targets.vertex;
    if (target == 2) currentAnchorPreview = &targets.anchor;
    auto point = [&]() -> const double* {
        const uint8_t b = in.byte();
        return b ? &g_points[3 * (b % 12)] : nullptr;
    };
    std::vector<int32_t> indices;
    while (!in.done()) {
        const uint32_t before = count(targets.vertex) + count(targets.anchor);
        const int32_t kind = int32_t(in.byte() % 12) - 3;
        const int32_t material = in.byte() % 7;
        switch (kind) {
        case -2: AddPreviewObjects(kind, point(), point(), point()); break;
        case -1: AddPreviewObjects(kind, static_cast<void*>(nullptr), int32_t(in.byte()), 0); break;
        case 1: AddPreviewObjects(kind, point(), point(), material); break;
        case 2: AddPreviewObjects(kind, point(), point(), point(), material, int(in.byte())); break;
        case 3: AddPreviewObjects(kind, point(), point(), point(), point(), material, int(in.byte())); break;
        case 4:
        case 5: {
            // Counts within the pool (or negative), indexes within the vertices or past them.
            const int32_t vertices = int32_t(in.byte() % 14) - 1;
            indices.resize(in.byte() % 8);
            for (int32_t& index : indices) index = int32_t(in.byte() % 14) - 1;
            const int32_t indexCount = in.byte() % 5 ? int32_t(indices.size()) : -1;
            const double* vertexArray = vertices > 0 && vertices <= 12 && in.byte() % 4 ? g_points : nullptr;
            AddPreviewObjects(kind, indexCount, indices.empty() ? nullptr : indices.data(), vertices > 12 ? 12 : vertices,
                    vertexArray, in.byte() % 2 ? g_points : nullptr, material);
            break;
        }
        case 6: {
            const int32_t rows = int32_t(in.byte() % 5) - 1;
            const int32_t columns = rows > 0 ? int32_t(in.byte() % (12 / rows + 1)) : int32_t(in.byte() % 3);
            AddPreviewObjects(kind, rows, columns, in.byte() % 4 ? g_points : nullptr, in.byte() % 2 ? g_points : nullptr,
                    material);
            break;
        }
        case 7:
            VertexPreviewPoint(point(), in.byte() % 2);
            break;
        case 8:
            AnchorPreviewPoint(point(), 0);
            break;
        default: AddPreviewObjects(kind); break;
        }
        const uint32_t after = count(targets.vertex) + count(targets.anchor);
        if (after < before || after - before > 1 || (target == 0 && after != before)) {
            std::fprintf(stderr, "edit preview factory: kind %d added %u entities\n", kind, after - before);
            std::abort();
        }
    }
    currentVertexPreview = nullptr;
    currentAnchorPreview = nullptr;
    for (COpenGLBtn* preview : {static_cast<COpenGLBtn*>(&targets.vertex), static_cast<COpenGLBtn*>(&targets.anchor)})
        preview->resetScene();
    return 0;
}
