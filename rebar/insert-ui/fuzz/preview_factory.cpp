// newGLObj1 with random codes and consistent arguments: each input is a run of calls (a code byte, then
// the bytes its arguments are drawn from) into a preview and a cut list registered as the laying page's
// and, by the first byte, the indirect row or the change length dialog's.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "COpenGLBtn.h"
#include "GLScene.h"
#include "GlObjectFactory.h"
#include "InsertExports.h"
#include "ui/afx.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
};

struct Targets {
    HWND parent = nullptr;
    COpenGLBtn view{false, false};
    CComboBox cuts;
    Targets()
    {
        parent = CreateWindowExW(0, u"Static", u"fuzz", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        view.SubclassWindow(CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 200, 150, parent, nullptr, nullptr,
                                            nullptr));
        cuts.Attach(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent,
                                    nullptr, nullptr, nullptr));
    }
};

// Twelve points: every point, vertex or normal argument points into it.
double g_points[36];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Targets targets;
    Reader in{data, size};
    for (double& value : g_points) value = double(in.byte()) - 128.0;
    const uint8_t second = in.byte() % 3;
    RegisterPreview(PreviewSlot::LayingPage, &targets.view, &targets.cuts);
    if (second == 1) RegisterPreview(PreviewSlot::IndirectRow, &targets.view, &targets.cuts);
    if (second == 2) RegisterPreview(PreviewSlot::ChangeLength, &targets.view, nullptr);
    PreviewGroupNumber() = 0;
    // A point of the pool, or null for a zero byte.
    auto point = [&]() -> const double* {
        const uint8_t b = in.byte();
        return b ? &g_points[3 * (b % 12)] : nullptr;
    };
    std::vector<int32_t> indices;
    while (!in.done()) {
        const int32_t code = int32_t(in.byte() % 10) - 2;
        const int32_t material = in.byte() % 7;
        switch (code) {
        case -2: newGLObj1(code, point(), point(), point()); break;
        case -1: newGLObj1(code, in.byte() % 2 ? u"A-A" : nullptr, int32_t(in.byte() % 8), 0); break;
        case 1: newGLObj1(code, point(), point(), material); break;
        case 2: newGLObj1(code, point(), point(), point(), material, int(in.byte())); break;
        case 3: newGLObj1(code, point(), point(), point(), point(), material, int(in.byte())); break;
        case 4:
        case 5: {
            // Counts within the pool (or negative), indexes within the vertices or past them.
            const int32_t vertices = int32_t(in.byte() % 14) - 1;
            indices.resize(in.byte() % 8);
            for (int32_t& index : indices) index = int32_t(in.byte() % 14) - 1;
            const int32_t count = in.byte() % 5 ? int32_t(indices.size()) : -1;
            const double* vertexArray = vertices > 0 && vertices <= 12 && in.byte() % 4 ? g_points : nullptr;
            newGLObj1(code, count, indices.empty() ? nullptr : indices.data(), vertices > 12 ? 12 : vertices,
                      vertexArray, in.byte() % 2 ? g_points : nullptr, material);
            break;
        }
        case 6: {
            const int32_t rows = int32_t(in.byte() % 5) - 1;
            const int32_t columns = rows > 0 ? int32_t(in.byte() % (12 / rows + 1)) : int32_t(in.byte() % 3);
            newGLObj1(code, rows, columns, in.byte() % 4 ? g_points : nullptr, in.byte() % 2 ? g_points : nullptr,
                      material);
            break;
        }
        default: newGLObj1(code); break;
        }
    }
    for (PreviewSlot s : {PreviewSlot::LayingPage, PreviewSlot::IndirectRow, PreviewSlot::ChangeLength})
        RegisterPreview(s, nullptr, nullptr);
    if (GLScene* scene = targets.view.getScene()) scene->deleteAllEntities();
    targets.cuts.ResetContent();
    return 0;
}
