// The holder's readers over result-buffer lists of any make: group codes and types of the image lists
// and others, any values and texts, read at the position, searched and typed in the order the input says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CResBuf.h"

namespace {

constexpr int kTypes[] = {0,    1,    3,    10,   11,   14,   70,   71,   91,   280,  281,  283,  330,
                          340,  1000, 1005, 1070, 1071, 5001, 5003, 5005, 5010, 5020, -1,   42};

bool isText(int type) { return type == 0 || type == 1 || type == 3 || type == 1000 || type == 1005 || type == 5005 || type == 5020; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    sds_resbuf* head = nullptr;
    sds_resbuf** tail = &head;
    size_t entries = 0;
    // The list: a type byte, then as many value bytes as the type holds (texts: a length byte first).
    while (at + 1 < size && data[at] != 0xFF && entries < 1024) {
        const int type = kTypes[data[at++] % (sizeof kTypes / sizeof kTypes[0])];
        sds_resbuf* rb = sds_newrb(type);
        if (!rb) break;
        if (isText(type)) {
            const size_t wanted = data[at++] / 2;
            const size_t n = std::min(wanted, (size - at) / 2);
            auto* text = static_cast<char16_t*>(std::calloc(n + 1, sizeof(char16_t)));
            if (text) std::memcpy(text, data + at, n * 2);
            at += n * 2;
            rb->resval.rstring = text;
        } else {
            const size_t n = std::min(size - at, sizeof(sds_point));
            std::memcpy(&rb->resval, data + at, n);
            at += n;
        }
        *tail = rb;
        tail = &rb->rbnext;
        ++entries;
    }
    if (at < size) ++at;
    CResBuf list(head);
    // The readers: one byte each.
    for (; at < size; ++at) {
        const uint8_t op = data[at];
        const int code = kTypes[(op >> 3) % (sizeof kTypes / sizeof kTypes[0])];
        uint32_t number = 0;
        char16_t buffer[8];
        std::u16string text;
        uint8_t value[sizeof(sds_point) + 8];
        switch (op & 7) {
            case 0: list.GetUnsigned(number); break;
            case 1: {
                // A text read is cut to the buffer with its terminator.
                const int32_t length = (op >> 3) % 9;
                if (list.GetString(buffer, length) == RTNORM && std::char_traits<char16_t>::length(buffer) >= size_t(length))
                    __builtin_trap();
                break;
            }
            case 2: list.GetString(text); break;
            case 3: list.GetValue(code, value, true); break;
            case 4: list.GetValue(code, value, false); break;
            case 5: list.GetEntityType(); break;
            default: list.Find(code); break;
        }
    }
    return 0;
}
