// The geometry step over IMAGE entity lists of any make: groups 10 to 14, 70, 71, 91, 280 to 283 and 340
// in any order and number, any values, against a fixed clip box.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "PhotoGeometry.h"

namespace {

constexpr int kCodes[] = {10, 11, 12, 13, 14, 70, 71, 91, 280, 281, 282, 283, 340};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool clamp = data[0] & 1;
    size_t at = 1;
    sds_resbuf* head = nullptr;
    sds_resbuf** tail = &head;
    size_t entries = 0;
    while (at < size && entries < 4096) {
        const int code = kCodes[data[at++] % (sizeof kCodes / sizeof kCodes[0])];
        sds_resbuf* rb = sds_newrb(code);
        if (!rb) break;
        const size_t left = size - at;
        if (code >= 10 && code <= 14) {
            const size_t n = std::min(left, sizeof(double) * 3);
            std::memcpy(rb->resval.rpoint, data + at, n);
            at += n;
        } else if (code == 91) {
            const size_t n = std::min(left, sizeof(int32_t));
            std::memcpy(&rb->resval.rlong, data + at, n);
            at += n;
        } else if (code == 340) {
            rb->resval.rlname[0] = 1;
        } else {
            const size_t n = std::min(left, sizeof(int16_t));
            std::memcpy(&rb->resval.rint, data + at, n);
            at += n;
        }
        *tail = rb;
        tail = &rb->rbnext;
        ++entries;
    }
    RasterDrawRequest request{};
    request.view[0] = request.view[4] = request.view[8] = 1;
    DrawGeometry geometry;
    ClipPolygon clip;
    GeometryFromEntityList(head, nullptr, geometry, request, clip, RectF{0, 0, 1601, 1001}, clamp);
    // A polygon has one point more than the list has vertices at most.
    if (clip.size() > entries + 5) __builtin_trap();
    if (head) sds_relrb(head);
    return 0;
}
