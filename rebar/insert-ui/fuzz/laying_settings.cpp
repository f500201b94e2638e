// The laying sheets' settings readers over arbitrary registry values: the input gives each value of the
// laying page, the arc modification page, the row sheet's rectangle and the plug-in's plane record (each
// of any size, the plane record mostly near its 208 bytes); every choice read must lie in its group.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "InsertApp.h"
#include "LayingSettings.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_input.h"

namespace {
// Aborting makes the fuzzer keep the input as a crash, and unlike assert it also works in builds
// with NDEBUG.
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "laying settings: %s\n", what);
    std::abort();
}

// Each name takes one length byte and then its value, from empty up to the longest size: with a
// longest of 6, a length byte of 13 gives 13 % 7 = 6 bytes. The order of the names and the longest
// size decide how input maps to values, so changing either gives saved inputs another meaning.
void storeAll(TzRegistry& registry, FuzzInput& in, std::initializer_list<const char16_t*> names, size_t longest)
{
    for (const char16_t* name : names) {
        const std::string value = in.bytes(in.byte() % (longest + 1));
        registry.SetTzBin(name, value.data(), static_cast<uint32_t>(value.size()));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-laying-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    TzRegistry registry(0, regDll.c_str());
    const std::u16string pageKey = LayingKey(u"CInsPage"), planeKey = LayingKey(u"InsertToPlane");
    if (!registry.openTzKey(kInsertAppName, pageKey.c_str())) return 0;
    storeAll(registry, in, {u"Style", u"DistanceR", u"FirstR", u"LastR", u"AngleR"}, 6);
    storeAll(registry, in, {u"MinDistance", u"CenDistance", u"MaxDistance", u"CountBars", u"CountBarsM", u"Angle",
                            u"FirstCover", u"LastCover"}, 10);
    const std::string cut = in.bytes(in.byte());
    // The parity of the length chooses the stored type: an odd length is filed as binary, an even
    // one, zero included, as text.
    if (cut.size() % 2) {
        registry.SetTzBin(u"Cut", cut.data(), static_cast<uint32_t>(cut.size()));
    } else {
        std::u16string text(cut.size() / 2, u'\0');
        // Each pair is one UTF-16 unit, low byte first: 41 01 becomes 0x0141. The casts to uint8_t
        // keep a byte above 7F from being sign-extended over the high half. A zero unit ends the
        // text early, since it is passed as a C string.
        for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(uint8_t(cut[2 * i]) | uint8_t(cut[2 * i + 1]) << 8);
        registry.SetTzString(u"Cut", text.c_str());
    }
    registry.CloseTzKey();
    if (!registry.openTzKey(kInsertAppName, u"CInsPageCurveModify")) return 0;
    storeAll(registry, in, {u"Modify", u"Measure", u"VynechatFlag", u"Vynechat"}, 10);
    registry.CloseTzKey();
    if (!registry.openTzKey(u"PvReoBar", planeKey.c_str())) return 0;
    storeAll(registry, in, {u"Type"}, 6);
    // An odd byte gives exactly 208; an even one draws a second byte for a size from 200 to 215,
    // so 17 gives 201. Sizes just under and just over the full record are thus both tried.
    const size_t planeSize = in.byte() % 2 ? 208 : 200 + in.byte() % 16;
    const std::string plane = in.bytes(planeSize);
    registry.SetTzBin(u"CInsertToPlaneData", plane.data(), static_cast<uint32_t>(plane.size()));
    registry.CloseTzKey();

    // If the key does not open, the checks below run on the defaults of the structure, so these
    // must lie in the ranges as well.
    LayingPageStored page;
    if (registry.openTzKey(kInsertAppName, pageKey.c_str())) {
        ReadLayingPageSettings(registry, page);
        int32_t rect[4] = {};
        ReadExactBin(registry, u"Rect", rect, sizeof rect);
        registry.CloseTzKey();
    }
    check(page.style >= 0 && page.style <= 3 && page.distanceR >= 0 && page.distanceR <= 2, "page choice");
    check(page.firstR >= 0 && page.firstR <= 1 && page.lastR >= 0 && page.lastR <= 1, "end choice");
    // A length byte of 254 stores up to 127 characters of text, so the limit of 99 can be exceeded
    // by the input and has to be kept by the reader.
    check(page.angleR >= 0 && page.angleR <= 1 && page.cut.size() < 100, "angle choice or cut");
    // Written as "greater than zero", the test also fails for a NaN, which random bytes can form
    // in a floating-point value.
    check(page.minDistance > 0 && page.cenDistance > 0 && page.maxDistance > 0, "spacing");
    check(page.countBars >= 2 && page.countBarsM >= 1, "count");

    CurveModifyStored curve;
    if (registry.openTzKey(kInsertAppName, u"CInsPageCurveModify")) {
        ReadCurveModifySettings(registry, curve);
        registry.CloseTzKey();
    }
    check(curve.modify >= 0 && curve.modify <= 6 && curve.measure >= 0 && curve.measure <= 1, "modification");
    check(curve.skip == 0 || curve.skip == 1, "skip flag");

    int32_t firstR = 0, lastR = 0;
    ReadPlaneEndChoices(registry, firstR, lastR);
    // Here -1 is an allowed result, unlike in the page's own end choices, which start at 0.
    check(firstR >= -1 && firstR <= 2 && lastR >= -1 && lastR <= 2, "plane choice");
    // The test uses the size actually stored, not the size asked for. With any size but 208
    // neither choice may be positive, so a 1 or 2 would show that the record was used all the
    // same.
    if (plane.size() != 208) check(firstR <= 0 && lastR <= 0, "a short plane record was read");

    // The store outlives the call, so the three keys are removed to keep this input's values out
    // of the next run; otherwise a failure might not repeat from its input alone.
    registry.deleteTzKey(kInsertAppName, pageKey.c_str());
    registry.deleteTzKey(kInsertAppName, u"CInsPageCurveModify");
    registry.deleteTzKey(u"PvReoBar", planeKey.c_str());
    return 0;
}
