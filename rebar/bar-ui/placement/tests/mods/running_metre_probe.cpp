// A module of the host program for the running-metre tests: the command YlRcRunningMetreTest runs InsertToBm
// of the bar dialog library over a record of bars of diameter 10 whose parent is a window of its own,
// prints "BM <answer>", then "BMREG" with what the dialog's key holds ("none" for a missing value).
#include <cstdint>
#include <string>

#include "CKladeniBmData.h"
#include "CallFunctions.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "TzRegistry.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/text.h"

namespace {

void printRegistry()
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"CInsertToBm", key, 64);
    TzRegistry registry(0, u"PvReoReg.dll");
    std::u16string cover = u"none", side = u"none";
    if (registry.openTzKey(u"PvReoBar", key)) {
        double value = 0;
        if (registry.GetTzBin(u"Cover", &value, sizeof value)) cover = win::format(u"%.6g", value);
        uint32_t turned = 0;
        if (registry.GetTzDword(u"ChangeCover", &turned)) side = win::intToText(int32_t(turned));
        registry.CloseTzKey();
    }
    ovPrintf(u"BMREG Cover %s ChangeCover %s\n", cover.c_str(), side.c_str());
}

void runningMetreTest(OdEdCommandContext*)
{
    static HWND frame = ::CreateWindowExW(0, u"STATIC", u"Host frame", 0, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                          nullptr);
    HMODULE dialogs = LoadLibraryW(u"PvReoBar.dll");
    auto insert = dialogs ? reinterpret_cast<int32_t (*)(void*)>(GetProcAddress(dialogs, "InsertToBm")) : nullptr;
    if (!insert) {
        ovPrintf(u"BM no library\n");
        return;
    }
    CKladeniBmData record;
    record.mainWindow = frame;
    record.diameter = 10;
    record.endCover = 50;
    record.viewScale = 1.0;
    ovPrintf(u"BM %d\n", insert(&record));
    printRegistry();
}

class RunningMetreProbeModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"BM_TEST", u"YlRcRunningMetreTest", u"YlRcRunningMetreTest", OdEdCommand::kModal,
                                  runningMetreTest);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(u"BM_TEST"); }
};

}  // namespace
ODRX_DEFINE_DYNAMIC_MODULE(RunningMetreProbeModule)
