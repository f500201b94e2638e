// The clip boundary's readers and writers over image lists of any make: the input's groups (points,
// flags, kinds, counts and vertices of any values) are written into one image of a host drawing, which
// the frame, boundary and transparency routines then read and change, with picked points and vertices the
// input gives too; the image manager's item of the image reads it, takes new display values and writes them;
// the drawing's images are collected at the end.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "HostScript.h"
#include "ImageClip.h"
#include "ImageObjects.h"
#include "OvHost.h"
#include "RasterTree.h"
#include "win/registry.h"

namespace {

sds_name g_image = {0, 0};
sds_name g_definition = {0, 0};

constexpr int kGroups[] = {10, 11, 12, 13, 14, 70, 71, 91, 280, 281, 282, 283};

bool isShort(int code) { return code == 70 || code == 71 || code >= 280; }

void start()
{
    win::registrySetPath("/tmp/raster-clip-chains-" + std::to_string(::getpid()) + ".db");
    ovhost::Options o;
    o.nologo = true;
    ovhost::start(o);
    sds_resbuf* def = sds_buildlist(RTDXF0, u"IMAGEDEF", 1, u"C:\\plans\\site.png", 0);
    sds_entmakex(def, g_definition);
    sds_relrb(def);
    const sds_point origin = {0, 0, 0}, u = {1, 0, 0}, v = {0, 1, 0}, size = {40, 20, 0};
    sds_resbuf* image = sds_buildlist(RTDXF0, u"IMAGE", 10, origin, 11, u, 12, v, 13, size, 340, g_definition, 0);
    sds_entmakex(image, g_image);
    sds_relrb(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (start(), true);
    if (!started || g_image[0] == 0) return 0;
    // The image's list with the input's groups after its own: a group byte, then its value.
    sds_resbuf* list = sds_entget(g_image);
    if (!list) return 0;
    sds_resbuf* tail = list;
    while (tail->rbnext) tail = tail->rbnext;
    size_t at = 0;
    for (int entries = 0; at < size && data[at] != 0xFF && entries < 256; ++entries) {
        const int code = kGroups[data[at++] % (sizeof kGroups / sizeof kGroups[0])];
        sds_resbuf* rb = sds_newrb(code == 91 ? 90 : code);
        if (!rb) break;
        rb->restype = int16_t(code);
        if (isShort(code)) {
            rb->resval.rint = at < size ? int16_t(data[at++]) : 0;
        } else if (code == 91) {
            rb->resval.rlong = at < size ? int32_t(data[at++]) : 0;
        } else {
            for (double& c : rb->resval.rpoint) c = real(data, size, at);
        }
        tail->rbnext = rb;
        tail = rb;
    }
    if (at < size) ++at;
    sds_entmod(list);
    sds_relrb(list);

    ImageFrame frame;
    if (GetImageFrame(g_image, frame)) {
        for (int i = 0; i < 4 && at < size; ++i) {
            const double p[3] = {real(data, size, at), real(data, size, at), real(data, size, at)};
            double u = 0, v = 0;
            PixelPosition(frame, p, frame.origin, u, v);
            ClipVertexOf(frame, u, v);
        }
    }
    IsDefaultClipBoundary(g_image);
    std::vector<ClipVertex> vertices;
    while (at < size && vertices.size() < 64) vertices.push_back({real(data, size, at), real(data, size, at), 0});
    if (vertices.size() >= 2) {
        SetClipRectangle(g_image, vertices.data());
        SetClipPolygon(g_image, vertices);
    }
    SetImageTransparency(g_image, int16_t(size & 8));
    {
        // No tree control: the item stands alone.
        CRInstanceItem item(nullptr, u"", 1);
        item.setEntity(g_image);
        item.readFromDrawing();
        ImageProperties values = item.properties();
        values.brightness = int32_t(size % 101);
        values.width = at < size ? real(data, size, at) : 1;
        values.rotation = at < size ? real(data, size, at) : 0;
        item.setProperties(values, true, nullptr);
        item.writeToDrawing();
    }
    ResetClipBoundary(g_image);
    IsDefaultClipBoundary(g_image);
    std::vector<ImageInstanceRecord> records;
    CollectImageInstances(records);
    return 0;
}
