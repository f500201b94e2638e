// The stored state of the variable distances list and of the running-metre, radial and tangential bar
// dialogs over arbitrary registry values. The first byte chooses the key; then each value is a name from
// that key's table, a type (REG_DWORD, binary or text) and bytes of any length. The list is read by its
// reader and by its dialog (which writes it back); a dialog's settings are read into the dialog object,
// the tangential one builds its summary and store from the list, and each writes them back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "InsRadArc.h"
#include "InsTRadArc.h"
#include "InsertApp.h"
#include "InsertBM.h"
#include "PlacingDlg.h"
#include "TzRegistry.h"
#include "VarDistDlg.h"
#include "VarDistances.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_registry_values.h"

namespace {
const char16_t* const kListNames[] = {u"Set", u"Last", u"Count", u"0", u"1", u"2", u"3", u"4", u"5"};
const char16_t* const kBmNames[] = {u"Style", u"Box", u"ToSpace", u"Diameter", u"Class", u"Distance",
                                    u"CountBars", u"CountBarsM", u"Angle", u"Cover", u"EndCover"};
const char16_t* const kRadialNames[] = {u"Diameter", u"Class", u"Orto", u"MinDist", u"StDist",
                                        u"MaxDist", u"MinOver", u"MidCover", u"EdgeCover"};
const char16_t* const kTangentialNames[] = {u"Diameter", u"Class", u"Create", u"Unlimited", u"Style", u"MinCount",
                                            u"Box1", u"Box2", u"Box3", u"SameLength", u"MinOver", u"MinCover",
                                            u"MaxCover", u"CountBars", u"CountBarsM"};

template <size_t N>
void storeValues(FuzzInput& in, const std::u16string& key, const char16_t* const (&names)[N])
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, key.c_str())) return;
    storeFuzzValues(registry, in, names, 24);
    registry.CloseTzKey();
}

void clear(const std::u16string& key)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    registry.deleteTzKey(kInsertAppName, key.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CInsertApp app;
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-placing-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        AfxSetResourceHandle(LoadLibraryW(win::utf8ToUtf16(INSERT_TZR).c_str()));
        // The modules the dialogs bind by name stay loaded: one unloaded between inputs would take its
        // coverage counters with it.
        for (const char16_t* name : {u"PvReoCommon.dll", u"PvReoBar.orx", u"PvReoBase.orx", u"PvReoConcrete.dll"})
            LoadLibraryW(name);
        return LoadLibraryW(win::utf8ToUtf16(REG_DLL).c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    const std::u16string listKey = VarDistanceKey();
    switch (in.byte() % 4) {
    case 0: {
        storeValues(in, listKey, kListNames);
        VarDistanceSettings settings;
        ReadVarDistances(settings);
        UnitsAndInputs units;
        CVarDistDlg dialog(units, nullptr);
        if (dialog.Create(CVarDistDlg::IDD, nullptr)) {
            dialog.saveSettings();
            dialog.DestroyWindow();
        }
        break;
    }
    case 1: {
        const std::u16string key = PlacingSettingsKey(u"CInsertBM");
        storeValues(in, key, kBmNames);
        CKladeniBmData record;
        CInsertBM dialog(&record, nullptr);
        dialog.loadSettings();
        dialog.saveSettings();
        clear(key);
        break;
    }
    case 2: {
        const std::u16string key = PlacingSettingsKey(u"CInsRadArc");
        storeValues(in, key, kRadialNames);
        RadialLayingData record;
        CInsRadArc dialog(&record, nullptr);
        dialog.loadSettings();
        dialog.saveSettings();
        clear(key);
        break;
    }
    default: {
        const std::u16string key = PlacingSettingsKey(u"CInsTRadArc");
        storeValues(in, key, kTangentialNames);
        storeValues(in, listKey, kListNames);
        TangentialLayingData record;
        CInsTRadArc dialog(&record, nullptr);
        dialog.loadSettings();
        dialog.updateDistanceText(1);
        dialog.saveSettings();
        clear(key);
        break;
    }
    }
    clear(listKey);
    return 0;
}
