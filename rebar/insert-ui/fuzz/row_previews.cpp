// The bar previews and the settings of the rows relative to existing bars over arbitrary input. The
// first byte chooses: the section preview loaded with pieces of random points (NaN, infinities, zero
// lengths, repeats) through the tests' bar plug-in, then picked and copied out with random numbers and
// capacities; the bar preview with a random axis, two of them at one scale; or the stored state of the
// row between bars and the indirect row dialogs as random registry values, read and written back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "BarPreviews.h"
#include "CModule.h"
#include "IndirectRow.h"
#include "InsertApp.h"
#include "PlacingDlg.h"
#include "RowBetweenBars.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
struct Reader : FuzzInput {
    Reader(const uint8_t* d, size_t n) : FuzzInput{d, n} {}
    // A coordinate: mostly small numbers, now and then NaN, an infinity or a huge value.
    double coordinate()
    {
        const uint8_t b = byte();
        switch (b % 16) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -1e300;
        default: return double(b) - 128.0;
        }
    }
};

struct Previews {
    HWND parent = nullptr;
    CBarSectionGL section;
    CBarPreviewGL first, second;
    Previews()
    {
        parent = CreateWindowExW(0, u"Static", u"fuzz", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        for (COpenGLBtn* view : {static_cast<COpenGLBtn*>(&section), static_cast<COpenGLBtn*>(&first),
                                 static_cast<COpenGLBtn*>(&second)})
            view->SubclassWindow(CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 200, 150, parent, nullptr,
                                                 nullptr, nullptr));
    }
};

const char16_t* const kBetweenNames[] = {u"ToSpace", u"NumToStart", u"Layer", u"TypeInterposition", u"Seperator",
                                         u"Separation", u"ItemsTo", u"DistSwitch", u"Distance", u"Distance2",
                                         u"CountBar"};
const char16_t* const kIndirectNames[] = {u"ToSpace", u"Layer", u"Style", u"MinDistanceR", u"RowView", u"ItemsTo",
                                          u"NumToSelBar", u"Perpendicular", u"Seperator", u"Separation", u"BoundR",
                                          u"Cut", u"MinDistance", u"CenDistance", u"MaxDistance", u"CountBars",
                                          u"CountBarsM", u"Cover"};

template <size_t N>
void storeValues(FuzzInput& in, const std::u16string& key, const char16_t* const (&names)[N])
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, key.c_str())) return;
    storeFuzzValues(registry, in, names, 240);
    registry.CloseTzKey();
}

void clear(const std::u16string& key)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    registry.deleteTzKey(kInsertAppName, key.c_str());
}

template <class Fn>
Fn pluginFn(const char* name)
{
    HMODULE plugin = GetModuleHandleW(u"PvReoBar.orx");
    return plugin ? reinterpret_cast<Fn>(GetProcAddress(plugin, name)) : nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CInsertApp app;
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-rows-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        AfxSetResourceHandle(LoadLibraryW(win::utf8ToUtf16(INSERT_TZR).c_str()));
        // The tests' bar plug-in first, by its path; the bindings then find it by name.
        LoadLibraryW(win::utf8ToUtf16(BAR_PLUGIN).c_str());
        for (const char16_t* name : {u"PvReoCommon.dll", u"PvReoBase.orx", u"PvReoConcrete.dll"}) LoadLibraryW(name);
        return LoadLibraryW(win::utf8ToUtf16(REG_DLL).c_str()) != nullptr;
    }();
    if (!ready) return 0;
    // Kept for the whole run: the GL contexts are not torn down after the GL library at exit.
    static Previews& previews = *new Previews;
    Reader in{data, size};
    switch (in.byte() % 4) {
    case 0: {
        auto setSection = pluginFn<void (*)(uint8_t, const double*, int32_t, const char16_t*, int32_t)>("RowCb_SetSection");
        if (!setSection) break;
        std::vector<double> pieces;
        const int count = in.byte() % 24;
        for (int i = 0; i < count; ++i) {
            const size_t at = pieces.size();
            for (int k = 0; k < 6; ++k) pieces.push_back(in.coordinate());
            const uint8_t shape = in.byte();
            if (shape % 5 == 0) for (int k = 0; k < 3; ++k) pieces[at + 3 + size_t(k)] = pieces[at + size_t(k)];
            if (shape % 7 == 0 && at >= 8) for (int k = 0; k < 6; ++k) pieces[at + size_t(k)] = pieces[at - 8 + size_t(k)];
            pieces.push_back(double(in.byte() % 2));
            pieces.push_back(double(in.byte() % 2));
        }
        setSection(uint8_t(in.byte() % 4 != 0), pieces.data(), count, u"A;B", 0);
        CBarSectionGL& section = previews.section;
        section.setSelectionMode(int32_t(in.byte() % 4));
        MBarArx bar;
        section.loadSection(int32_t(in.byte() % 3), bar);
        while (!in.done()) {
            const int32_t number = int32_t(in.byte()) - 8;
            section.pickPiece(number, in.byte() % 2 != 0);
        }
        std::vector<int32_t> flags(40, 7);
        section.copyPieceFlags(flags.data(), int32_t(size % 41) - 1);
        section.copyPieceFlags(nullptr, 5);
        break;
    }
    case 1: {
        auto setBar = pluginFn<void (*)(int32_t, const double*, int32_t)>("RowCb_SetBar");
        if (!setBar) break;
        for (int32_t mark : {3, 5}) {
            std::vector<double> points;
            const int count = int(in.byte() % 12) - 1;
            for (int i = 0; i < count * 3; ++i) points.push_back(in.coordinate());
            setBar(mark, points.data(), count);
        }
        MBarArx bar;
        if (!bar.bindAll()) break;
        previews.first.showBar(in.byte() % 2 ? 3 : 0, bar);
        previews.second.showBar(5, bar);
        double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        previews.first.getViewSize(w1, h1);
        previews.second.getViewSize(w2, h2);
        previews.first.setViewSize(std::fmax(w1, w2), std::fmax(h1, h2));
        break;
    }
    case 2: {
        const std::u16string key = PlacingSettingsKey(u"CRowBetweenBars");
        storeValues(in, key, kBetweenNames);
        EditCommandData record;
        record.diameter = 0.012;
        CRowBetweenBars dialog(&record, nullptr);
        dialog.loadSettings();
        dialog.saveSettings();
        clear(key);
        break;
    }
    default: {
        const std::u16string key = PlacingSettingsKey(u"CIndirectRow");
        storeValues(in, key, kIndirectNames);
        EditCommandData record;
        record.diameter = 0.012;
        record.compact = in.byte() % 2;
        CIndirectRow dialog(&record, nullptr);
        dialog.loadSettings();
        dialog.saveSettings();
        clear(key);
        break;
    }
    }
    return 0;
}
