// A module of the host program for the placement definition tests: the command YlRcPlaceTest runs
// DefinePlace of the bar dialog library, modal, over a record of layout 0 and laying type 0 (diameter 0.01,
// width 1, edge covers 0.03 and 0.04) whose parent is a window of its own, and prints "PLACE <answer>" with
// the record's covers, axes and width.
#include <cstdint>
#include <string>

#include "BarSheetRecords.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/text.h"

namespace {

std::u16string number(double value) { return win::format(u"%.6g", value); }

void placeTest(OdEdCommandContext*)
{
    static HWND frame = ::CreateWindowExW(0, u"STATIC", u"Host frame", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                          nullptr);
    HMODULE dialogs = LoadLibraryW(u"PvReoBar.dll");
    auto define = dialogs ? reinterpret_cast<int32_t (*)(InsertToPlaneParams*, uint8_t)>(
                                GetProcAddress(dialogs, "DefinePlace"))
                          : nullptr;
    if (!define) {
        ovPrintf(u"PLACE no library\n");
        return;
    }
    InsertToPlaneParams record;
    record.mainWindow = frame;
    record.diameter = 0.01;
    record.length = 1;
    record.cover1 = 0.03, record.axis1 = 0.035, record.cover2 = 0.04, record.axis2 = 0.045;
    record.pickScale = 1.0;
    const int32_t answer = define(&record, 1);
    ovPrintf(u"PLACE %d cover1 %s axis1 %s cover2 %s axis2 %s extra1 %s extra2 %s length %s\n", answer,
             number(record.cover1).c_str(), number(record.axis1).c_str(), number(record.cover2).c_str(),
             number(record.axis2).c_str(), number(record.extraCover1).c_str(), number(record.extraCover2).c_str(),
             number(record.length).c_str());
}

class PlaceProbeModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"PLACE_TEST", u"YlRcPlaceTest", u"YlRcPlaceTest", OdEdCommand::kModal, placeTest);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(u"PLACE_TEST"); }
};

}  // namespace
ODRX_DEFINE_DYNAMIC_MODULE(PlaceProbeModule)
