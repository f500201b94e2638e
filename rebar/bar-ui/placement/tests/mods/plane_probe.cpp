// A module of the host program for the insert-to-plane tests: the command YlRcPlaneTest runs InsertToPlane of
// the bar dialog library over a fresh record whose parent is a window of its own, prints "PLANE <answer>" with
// the record's fields, then "PLANEREG" with what the dialog's key holds ("none" for a missing value).
#include <cstdint>
#include <string>

#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "TzRegistry.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/text.h"

namespace {

std::u16string number(double value) { return win::format(u"%.6g", value); }

void printRegistry()
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"InsertToPlane", key, 64);
    TzRegistry registry(0, u"PvReoReg.dll");
    std::u16string type = u"none", data = u"none";
    if (registry.openTzKey(u"PvReoBar", key)) {
        uint32_t value = 0;
        if (registry.GetTzDword(u"Type", &value)) type = win::intToText(int32_t(value));
        uint8_t image[208];
        if (registry.GetTzBin(u"CInsertToPlaneData", image, sizeof image)) data = u"208";
        registry.CloseTzKey();
    }
    ovPrintf(u"PLANEREG Type %s data %s\n", type.c_str(), data.c_str());
}

void planeTest(OdEdCommandContext*)
{
    static HWND frame = ::CreateWindowExW(0, u"STATIC", u"Host frame", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                          nullptr);
    LoadLibraryW(win::utf8ToUtf16(std::string(PLANE_MODS) + "/PvReoFormwork.orx").c_str());
    HMODULE dialogs = LoadLibraryW(u"PvReoBar.dll");
    auto insert = dialogs ? reinterpret_cast<int32_t (*)(InsertToPlaneParams*)>(GetProcAddress(dialogs, "InsertToPlane"))
                          : nullptr;
    if (!insert) {
        ovPrintf(u"PLANE no library\n");
        return;
    }
    InsertToPlaneParams record;
    record.mainWindow = frame;
    record.pickScale = 1.0;
    const int32_t answer = insert(&record);
    ovPrintf(u"PLANE %d layout %d choice %d distances %s %s %s axis1 %s cover1 %s axis2 %s cover2 %s length %s "
             u"angle %s diameter %s layer %s\n",
             answer, record.layout, record.distanceChoice, number(record.distances[0]).c_str(),
             number(record.distances[1]).c_str(), number(record.distances[2]).c_str(), number(record.axis1).c_str(),
             number(record.cover1).c_str(), number(record.axis2).c_str(), number(record.cover2).c_str(),
             number(record.length).c_str(), number(record.angle).c_str(), number(record.diameter).c_str(),
             record.layerName);
    printRegistry();
}

class PlaneProbeModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"PLANE_TEST", u"YlRcPlaneTest", u"YlRcPlaneTest", OdEdCommand::kModal, planeTest);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(u"PLANE_TEST"); }
};

}  // namespace
ODRX_DEFINE_DYNAMIC_MODULE(PlaneProbeModule)
