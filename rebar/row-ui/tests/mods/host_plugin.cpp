// A module of the host program standing in for the bar plug-in's row-distance command: ROWDISTTEST opens
// the row distance editor over a stretch of one spacing of 300 (lead 50, trail 40), prompts for the next
// pair (a number: the same stretch with that trail), and closes the editor when the prompt is cancelled.
// The editor's callbacks print "ROWCB ..." lines.
#include <cstdint>
#include <string>
#include <vector>

#include "EdCommandStack.h"
#include "OvHost.h"
#include "RowDistRecord.h"
#include "RxModule.h"
#include "sds.h"
#include "win/module.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::vector<double> g_collected;
void collect(double* value) { g_collected.push_back(*value); }

std::u16string number(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

void rowDistance(OdEdCommandContext*)
{
    HMODULE dialogs = LoadLibraryW(u"PvReoBarEdit.dll");
    auto change = dialogs ? reinterpret_cast<int32_t (*)(RowDistRecord*)>(GetProcAddress(dialogs, "ChangeDistance"))
                          : nullptr;
    if (!change) {
        ovPrintf(u"ROWDIST no library\n");
        return;
    }
    RowDistRecord record;
    sds_getmainhwnd(&record.mainWindow);
    record.viewWindow = sds_getviewhwnd();
    record.perpBefore = record.pathBefore = 50;
    record.perpAfter = record.pathAfter = 40;
    record.perpTotal = record.pathTotal = 390;
    record.barCount = 2;
    record.minDistance = 10;
    ovPrintf(u"ROWDIST opened %d\n", change(&record));
    for (int32_t trail = 0; sds_getint(u"\nNext pair: ", &trail) == RTNORM;) {
        record.perpAfter = record.pathAfter = trail;
        record.perpTotal = record.pathTotal = 350 + trail;
        ovPrintf(u"ROWDIST replaced %d\n", change(&record));
    }
    ovPrintf(u"ROWDIST closed %d\n", change(nullptr));
    FreeLibrary(dialogs);
}

class RowTestModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"ROW_UI_TEST", u"ROWDISTTEST", u"ROWDISTTEST", OdEdCommand::kModal, rowDistance);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(u"ROW_UI_TEST"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(RowTestModule)

EXPORT int32_t GetDistArray(void (*sink)(double), int32_t set)
{
    ovPrintf(u"ROWCB get %d\n", set);
    sink(300);
    return 1;
}

EXPORT bool ModifyRowDist(RowDistRecord* record, int32_t mode, int32_t set)
{
    std::u16string line = u"ROWCB modify " + number(mode) + u" " + number(set);
    if (mode == 0) {
        g_collected.clear();
        auto handOver = reinterpret_cast<SetDistArrayFn>(GetProcAddress(GetModuleHandleW(u"PvReoBarEdit.dll"), "SetDistArray"));
        if (handOver) handOver(&collect);
        for (double v : g_collected) line += u" " + number(v);
        line += u" lead " + number(set ? record->pathBefore : record->perpBefore) + u" trail " +
                number(set ? record->pathAfter : record->perpAfter);
    }
    ovPrintf(u"%s\n", line.c_str());
    return true;
}

EXPORT bool UndoRowDist(RowDistRecord*, int32_t*, double*, int32_t set)
{
    ovPrintf(u"ROWCB undo %d\n", set);
    return true;
}
