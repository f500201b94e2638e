// A record image from outside (drawing, registry): the first byte picks the record class, the rest is
// the image. Loading must stay within the image whatever it holds; saving what was loaded must work.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "TZDataConcrete.h"

namespace {
std::unique_ptr<TZData> recordFor(uint8_t kind)
{
    switch (kind % 10) {
    case 0: return std::make_unique<TZDataConcrete>();
    case 1: return std::make_unique<TZDataBar>();
    case 2: return std::make_unique<TZDataNet>();
    case 3: return std::make_unique<TZDataBarDraw>();
    case 4: return std::make_unique<TZDataNetDraw>();
    case 5: return std::make_unique<TZDataItemingBar>();
    case 6: return std::make_unique<TZDataItemingNet>();
    case 7: return std::make_unique<TZDataFormworkDraw>();
    case 8: return std::make_unique<TZDataConcreteDim>();
    default: return std::make_unique<TZDataIteming>();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    auto record = recordFor(data[0]);
    TZMemFiler in;
    if (!in.allocBuffer(uint32_t(size - 1)))
        return 0;
    if (size > 1)
        std::memcpy(in.getBuffer(), data + 1, size - 1);
    record->load(in);

    TZMemFiler out;
    record->save(out);
    auto again = recordFor(data[0]);
    out.seek(0, 0);
    again->load(out);
    return 0;
}
