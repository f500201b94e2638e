// A module of the host program standing in for the bar plug-in's row commands: ROWDISTTEST opens the row
// distance editor over a stretch of one spacing of 300 (lead 50, trail 40), prompts for the next pair (a
// number: the same stretch with that trail), and closes the editor when the prompt is cancelled;
// MULTIROWTEST keeps the multiple rows dialog and BINDTEST the binding cover dialog over their prompts;
// BINDWARNTEST works through a number of items behind the binding progress window. The dialogs' callbacks
// print "ROWCB ..." lines.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "EdCommandStack.h"
#include "OvHost.h"
#include "PvReoCommon.h"
#include "RowDistRecord.h"
#include "RxModule.h"
#include "sds.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/user.h"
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

template <class Fn>
Fn bound(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Fn>(GetProcAddress(module, name)) : nullptr;
}

// The multiple rows dialog over a prompt for the number of rows: Enter takes the dialog's values.
void multipleRows(OdEdCommandContext*)
{
    HMODULE dialogs = LoadLibraryW(u"PvReoBarEdit.dll");
    auto open = bound<int32_t (*)(void*, void*, double*, double*, AnchorLengthData*, bool)>(dialogs, "MultiRowsDlg");
    auto values = bound<int32_t (*)(double*, double*, double*)>(dialogs, "GetDataMultiRowsDlg");
    if (!open || !values) return;
    void* main = nullptr;
    sds_getmainhwnd(&main);
    void* view = sds_getviewhwnd();
    double distance = 200, maxOffset = 500;
    // A bar the anchorage table of the test knows: B500B of 6 mm in C25/30.
    AnchorLengthData record{};
    record.anchorValue = 100;
    record.diameter = 6;
    const std::u16string steel = u"B500B", concrete = u"C25/30";
    std::copy(steel.begin(), steel.end(), record.steelGrade);
    std::copy(concrete.begin(), concrete.end(), record.concreteClass);
    ovPrintf(u"MULTIROW opened %d\n", open(main, view, &distance, &maxOffset, &record, true));
    int32_t rows = 0, status = RTNORM;
    while ((status = sds_getint(u"\nNumber of rows: ", &rows)) == RTNORM) {}
    if (status == RTNONE) {
        double minOffset = 0;
        values(&distance, &maxOffset, &minOffset);
        ovPrintf(u"MULTIROW values %s %s %s\n", number(distance).c_str(), number(maxOffset).c_str(),
                 number(minOffset).c_str());
    } else {
        ovPrintf(u"MULTIROW cancelled\n");
    }
    ovPrintf(u"MULTIROW closed %d\n", open(main, view, nullptr, nullptr, nullptr, false));
    FreeLibrary(dialogs);
}

// The binding cover dialog over a prompt: Enter from its settings button is read as a settings request.
void bindingCover(OdEdCommandContext*)
{
    HMODULE dialogs = LoadLibraryW(u"PvReoBarEdit.dll");
    auto open = bound<int32_t (*)(void*, void*, double*, bool, bool)>(dialogs, "MakeBinding");
    auto requested = bound<bool (*)()>(dialogs, "IsActiveSettingView");
    auto reset = bound<void (*)(bool)>(dialogs, "SetSettingView");
    if (!open || !requested || !reset) return;
    void* main = nullptr;
    sds_getmainhwnd(&main);
    void* view = sds_getviewhwnd();
    double cover = 25;
    ovPrintf(u"BIND opened %d\n", open(main, view, &cover, false, true));
    char16_t answer[64];
    while (sds_getstring(0, u"\nCover: ", answer, 64) == RTNORM) {
        ovPrintf(u"BIND settings %d\n", requested() ? 1 : 0);
        reset(false);
    }
    ovPrintf(u"BIND closed %d\n", open(main, view, nullptr, false, false));
    FreeLibrary(dialogs);
}

// A long run as the bar plug-in's callers make it: the window opens at 0, the bar moves only when the percent
// has grown by the step (2) since the last one sent, and the window closes at the end. Each move is checked
// on the bar; a prompt at the end keeps the window open for the script.
void bindingProgress(OdEdCommandContext*)
{
    HMODULE dialogs = LoadLibraryW(u"PvReoBarEdit.dll");
    auto warn = bound<int32_t (*)(void*, void*, int32_t, bool)>(dialogs, "BindingWarning");
    if (!warn) return;
    void* main = nullptr;
    sds_getmainhwnd(&main);
    void* view = sds_getviewhwnd();
    int32_t items = 0;
    if (sds_getint(u"\nItems: ", &items) != RTNORM || items <= 0) return;
    ovPrintf(u"BINDWARN opened %d\n", warn(main, view, 0, true));
    HWND window = nullptr;
    for (HWND h : ui::ownedWindows(static_cast<HWND>(main)))
        if (ui::dialogTemplateId(h) == 141) window = h;
    HWND bar = window ? GetDlgItem(window, 1019) : nullptr;
    int32_t last = 0, sent = 0, wrong = 0;
    for (int32_t i = 1; i <= items; ++i) {
        const int32_t percent = static_cast<int32_t>(100LL * i / items);
        if (percent - last < 2) continue;
        warn(main, view, percent, true);
        last = percent;
        ++sent;
        if (SendMessageW(bar, PBM_GETPOS, 0, 0) != percent) ++wrong;
    }
    ovPrintf(u"BINDWARN moved %d off %d bar %d windows %d\n", sent, wrong,
             static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)),
             static_cast<int>(ui::ownedWindows(static_cast<HWND>(main)).size()));
    char16_t answer[64];
    sds_getstring(0, u"\nDone: ", answer, 64);
    const int32_t closed = warn(main, view, 0, false);
    ovPrintf(u"BINDWARN closed %d window %d\n", closed, IsWindow(window) ? 1 : 0);
    FreeLibrary(dialogs);
}

class RowTestModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"ROW_UI_TEST", u"ROWDISTTEST", u"ROWDISTTEST", OdEdCommand::kModal, rowDistance);
        odedRegCmds()->addCommand(u"ROW_UI_TEST", u"MULTIROWTEST", u"MULTIROWTEST", OdEdCommand::kModal, multipleRows);
        odedRegCmds()->addCommand(u"ROW_UI_TEST", u"BINDTEST", u"BINDTEST", OdEdCommand::kModal, bindingCover);
        odedRegCmds()->addCommand(u"ROW_UI_TEST", u"BINDWARNTEST", u"BINDWARNTEST", OdEdCommand::kModal,
                                  bindingProgress);
    }
    void uninitApp() override
    {
        odedRegCmds()->removeGroup(u"ROW_UI_TEST");
    }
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

EXPORT int32_t SettingMultiRow(double* rowDistance, double* maxOffset, double* minOffset, int32_t)
{
    ovPrintf(u"ROWCB multirow %s %s %s\n", number(*rowDistance).c_str(), number(*maxOffset).c_str(),
             number(*minOffset).c_str());
    return 1;
}

EXPORT void SettingCover(double* cover) { ovPrintf(u"ROWCB cover %s\n", number(*cover).c_str()); }
