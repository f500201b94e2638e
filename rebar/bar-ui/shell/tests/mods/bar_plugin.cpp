// A bar plug-in for the dialog library's tests: every export the library binds; the gap walk runs over a
// list the test sets (the cursor starts before the first gap), the view callbacks count their calls, and
// TypeForms answers from a list the test sets (result, mark count, first mark) and keeps what it got; the view
// and preview callbacks are in view_callbacks.cpp.
// Built with HOST_COMMANDS it is a module of the host program: the callbacks print "BARCB <name> <record in
// hex>", TypeForms answers 1 with the mark it was given, and the command YlRcMakeDefBar runs StartBar
// (YlRcMakeDefBarPlaced with a placement record of the sheet mode and laying kind the script gives);
// GetShapePoints reads the shape's points from the script (Enter ends them, Escape gives false) and
// CoverBarSelection a distance.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BarDialogDims.h"
#include "BarDialogParams.h"
#include "DbObjectId.h"
#include "call_log.h"

#define EXPORT(name) extern "C" __attribute__((visibility("default"))) void name() {}
#define EXPORT_FN extern "C" __attribute__((visibility("default")))

#if defined(HOST_COMMANDS)
#include <string>

#include "BarSheetRecords.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "sds.h"
#include "ui/user.h"
#include "win/module.h"

namespace {
void printCallback(const char16_t* name, const void* record, size_t size)
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string hex;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = static_cast<const uint8_t*>(record)[i];
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    ovPrintf(u"BARCB %s %s\n", name, hex.c_str());
}

// The bar command's call of the bar dialog library: the host's windows, scale 1, proposed mark 1, and the
// placement record when there is one. The host program's main window is no window of the UI framework: the
// sheet then has no parent.
void runStartBar(BarPlacementData* placement)
{
    HMODULE dialogs = LoadLibraryW(u"PvReoBar.dll");
    auto start = dialogs ? reinterpret_cast<int32_t (*)(BarSheetCall*, BarPlacementData*)>(
                               GetProcAddress(dialogs, "StartBar"))
                         : nullptr;
    if (!start) {
        ovPrintf(u"MAKEDEFBAR no library\n");
        return;
    }
    BarSheetCall call;
    void* mainWindow = nullptr;
    sds_getmainhwnd(&mainWindow);
    call.mainWindow = ::IsWindow(static_cast<HWND>(mainWindow)) ? mainWindow : nullptr;
    call.scale = 1.0;
    call.marks[0] = 1;
    const int32_t answer = start(&call, placement);
    ovPrintf(u"MAKEDEFBAR %d marks %d %d %d %d %d count %d\n", answer, call.marks[0], call.marks[1], call.marks[2],
             call.marks[3], call.marks[4], call.markCount);
}

void makeDefBar(OdEdCommandContext*) { runStartBar(nullptr); }
}  // namespace

// The placement in a section's command (section_callbacks.cpp).
void RegisterSectionCommands();

namespace {

// The sheet for a placement: the script gives the sheet mode and the laying kind; a bar of 12 in B500B.
void makeDefBarPlaced(OdEdCommandContext*)
{
    BarPlacementData placement;
    if (sds_getint(u"\nSheet mode: ", &placement.layingType) != RTNORM ||
        sds_getint(u"\nLaying kind: ", &placement.layout) != RTNORM)
        return;
    placement.diameter = 12;
    std::u16string(u"B500B").copy(placement.steelClass, 5);
    runStartBar(&placement);
}

class BarTestModule : public OdRxModule {
public:
    void initApp() override
    {
        odedRegCmds()->addCommand(u"BAR_UI_TEST", u"YlRcMakeDefBar", u"YlRcMakeDefBar", OdEdCommand::kModal,
                                  makeDefBar);
        odedRegCmds()->addCommand(u"BAR_UI_TEST", u"YlRcMakeDefBarPlaced", u"YlRcMakeDefBarPlaced",
                                  OdEdCommand::kModal, makeDefBarPlaced);
        RegisterSectionCommands();
    }
    void uninitApp() override { odedRegCmds()->removeGroup(u"BAR_UI_TEST"); }
};
}  // namespace
ODRX_DEFINE_DYNAMIC_MODULE(BarTestModule)
#define PRINT_CALLBACK(name, record, size) printCallback(name, record, size)
#else
#define PRINT_CALLBACK(name, record, size) ((void)0)
#endif

namespace {
std::vector<std::pair<int32_t, int32_t>> g_gaps;
int g_cursor = -1;
int32_t g_saved = 0;
int32_t g_cancelled = 0;

bool report(int index, int32_t* first, int32_t* last, bool* more, bool forward)
{
    if (index < 0 || index >= static_cast<int>(g_gaps.size())) {
        *first = -1;  // the plug-in's answer for no such gap; last is left
        return false;
    }
    g_cursor = index;
    *first = g_gaps[index].first;
    *last = g_gaps[index].second;
    *more = forward ? index + 1 < static_cast<int>(g_gaps.size()) : index > 0;
    return true;
}
}  // namespace

EXPORT_FN void BarUi_SetGaps(const int32_t* bounds, int32_t count)
{
    g_gaps.clear();
    for (int32_t i = 0; i < count; ++i) g_gaps.emplace_back(bounds[2 * i], bounds[2 * i + 1]);
    g_cursor = -1;
}
EXPORT_FN int32_t BarUi_Saved() { return g_saved; }

namespace {
std::vector<int32_t> g_answers;  // triples
std::vector<BarDialogParams> g_defined;
}  // namespace
EXPORT_FN void BarUi_SetDefinitions(const int32_t* triples, int32_t count)
{
    g_answers.assign(triples, triples + 3 * count);
    g_defined.clear();
}
EXPORT_FN int32_t BarUi_Defined(int32_t index, BarDialogParams* out)
{
    if (index < 0 || index >= static_cast<int32_t>(g_defined.size())) return int32_t(g_defined.size());
    std::memcpy(static_cast<void*>(out), &g_defined[index], sizeof *out);
    return int32_t(g_defined.size());
}
// Kept like TypeForms' records, with a shape type of 9999 to tell them apart; its answer is not read.
EXPORT_FN int32_t SetRadArcData(BarDialogParams* record)
{
    PRINT_CALLBACK(u"SetRadArcData", record, sizeof *record);
    g_defined.push_back(*record);
    g_defined.back().shapeType = 9999;
    return 0;
}
namespace {
// A definition callback: kept, and answered from the triples.
int32_t define(const char16_t* name, BarDialogParams* record)
{
    PRINT_CALLBACK(name, record, sizeof *record);
    (void)name;
    g_defined.push_back(*record);
#if defined(HOST_COMMANDS)
    if (g_answers.empty()) {
        record->markSlot = 1;
        return 1;
    }
#endif
    if (g_answers.empty()) return -1;
    const int32_t result = g_answers[0], count = g_answers[1], mark = g_answers[2];
    g_answers.erase(g_answers.begin(), g_answers.begin() + 3);
    record->markSlot = count;
    for (int i = 0; i < 5; ++i) record->marks[i] = mark + i;
    record->insertPoint[0] = 2.5;
    return result;
}
}  // namespace
EXPORT_FN int32_t TypeForms(BarDialogParams* record) { return define(u"TypeForms", record); }
// The point input page's definition, kept with TypeForms' records and answered from the same triples.
EXPORT_FN int32_t CreateDef(BarDialogParams* record) { return define(u"CreateDef", record); }
// The curve selection page's definition, kept and answered the same way.
EXPORT_FN int32_t DefineFromCurve(BarDialogParams* record) { return define(u"DefineFromCurve", record); }

#if defined(HOST_COMMANDS)
namespace {
// Vertices from the script, each printed after the label (Enter ends them, Escape gives false): two make a
// line, three have a bend, which the has-bends byte reports.
uint8_t verticesFromScript(const char16_t* label, BarDialogParams& record)
{
    int count = 0;
    for (;;) {
        sds_point point;
        const int32_t answer = sds_getpoint(nullptr, u"\nVertex: ", point);
        if (answer == RTNONE) break;
        if (answer != RTNORM) return 0;
        ovPrintf(u"%s %g,%g,%g\n", label, point[0], point[1], point[2]);
        ++count;
    }
    record.bentFlag = count >= 3;
    return count >= 2;
}
}  // namespace
#endif

// The point input page's picks: the outline and the covers per segment answer as the test sets them (in the
// host the outline's vertices come from the script).
namespace {
uint8_t g_pointsAnswer = 1, g_pointsBends = 0, g_coveringAnswer = 1;
std::vector<BarDialogParams> g_pointCalls;
}  // namespace
EXPORT_FN void PointsCb_Set(uint8_t points, uint8_t bends, uint8_t covering)
{
    g_pointsAnswer = points;
    g_pointsBends = bends;
    g_coveringAnswer = covering;
    g_pointCalls.clear();
}
namespace {
// A kept record into out when there is one at the index; the count.
int32_t copyCall(const std::vector<BarDialogParams>& calls, int32_t index, BarDialogParams* out)
{
    if (out && index >= 0 && index < static_cast<int32_t>(calls.size()))
        std::memcpy(static_cast<void*>(out), &calls[index], sizeof *out);
    return int32_t(calls.size());
}
}  // namespace
// The records of Points (kind 0) and GetCovering (kind 1) in call order; the count when out is null.
EXPORT_FN int32_t PointsCb_Calls(int32_t index, BarDialogParams* out) { return copyCall(g_pointCalls, index, out); }
EXPORT_FN uint8_t Points(BarDialogParams* record)
{
    PRINT_CALLBACK(u"Points", record, sizeof *record);
    g_pointCalls.push_back(*record);
#if defined(HOST_COMMANDS)
    return verticesFromScript(u"POINT", *record);
#else
    record->bentFlag = g_pointsBends != 0;
    return g_pointsAnswer;
#endif
}
EXPORT_FN uint8_t GetCovering(BarDialogParams* record)
{
    PRINT_CALLBACK(u"GetCovering", record, sizeof *record);
    g_pointCalls.push_back(*record);
    return g_coveringAnswer;
}

// The transverse bars page: SelectBars answers from a list the test sets (its last answer repeated; 1 at
// first) and keeps its records; the definition is kept with TypeForms' records and answered from the same
// triples.
namespace {
std::vector<uint8_t> g_selectBarsAnswers{1};
std::vector<BarDialogParams> g_selectBarsCalls;
}  // namespace
EXPORT_FN void SelectBarsCb_Set(const uint8_t* answers, int32_t count)
{
    g_selectBarsAnswers.assign(answers, answers + count);
    if (g_selectBarsAnswers.empty()) g_selectBarsAnswers.push_back(1);
    g_selectBarsCalls.clear();
}
// The records of SelectBars in call order; the count when out is null.
EXPORT_FN int32_t SelectBarsCb_Calls(int32_t index, BarDialogParams* out)
{
    return copyCall(g_selectBarsCalls, index, out);
}
EXPORT_FN uint8_t SelectBars(BarDialogParams* record)
{
    PRINT_CALLBACK(u"SelectBars", record, sizeof *record);
    g_selectBarsCalls.push_back(*record);
    const size_t turn = std::min(g_selectBarsCalls.size(), g_selectBarsAnswers.size()) - 1;
    return g_selectBarsAnswers[turn];
}
EXPORT_FN int32_t DefineFromSelected(BarDialogParams* record) { return define(u"DefineFromSelected", record); }
EXPORT_FN int32_t BarUi_Cancelled() { return g_cancelled; }

// The curve selection page's picks of a polyline and of a bar. In the host the polyline's vertices come
// from the script (Enter ends them, Escape gives false; at least two make a curve, three have a bend);
// otherwise each pick takes the next of the answers the test set (the last one repeats): the result and
// whether the geometry has bends. Each writes the has-bends byte and keeps its record.
namespace {
std::vector<std::pair<uint8_t, uint8_t>> g_curveAnswers{{1, 1}};
std::vector<BarDialogParams> g_curveCalls;
int32_t g_barForDefCalls = 0;

uint8_t selectGeometry(const char16_t* name, BarDialogParams* record)
{
    PRINT_CALLBACK(name, record, sizeof *record);
    (void)name;
    g_curveCalls.push_back(*record);
#if defined(HOST_COMMANDS)
    return verticesFromScript(u"CURVEPOINT", *record);
#else
    const auto [answer, bends] = g_curveAnswers[std::min(g_curveCalls.size(), g_curveAnswers.size()) - 1];
    record->bentFlag = bends != 0;
    return answer;
#endif
}
}  // namespace
// Pairs of answer and has-bends byte, at least one.
EXPORT_FN void CurveCb_Set(const uint8_t* pairs, int32_t count)
{
    g_curveAnswers.clear();
    for (int32_t i = 0; i < count; ++i) g_curveAnswers.emplace_back(pairs[2 * i], pairs[2 * i + 1]);
    if (g_curveAnswers.empty()) g_curveAnswers.emplace_back(1, 1);
    g_curveCalls.clear();
    g_barForDefCalls = 0;
}
// The records of SelectCurve and SelectBarForDef in call order; the count when out is null.
EXPORT_FN int32_t CurveCb_Calls(int32_t index, BarDialogParams* out) { return copyCall(g_curveCalls, index, out); }
EXPORT_FN int32_t CurveCb_BarPicks() { return g_barForDefCalls; }
EXPORT_FN uint8_t SelectCurve(BarDialogParams* record) { return selectGeometry(u"SelectCurve", record); }
EXPORT_FN uint8_t SelectBarForDef(BarDialogParams* record)
{
    ++g_barForDefCalls;
    return selectGeometry(u"SelectBarForDef", record);
}

// The picks of the shape type page. In the host the user answers; otherwise the test sets the answers
// (no points until it does; a cover below 0 measures nothing) and reads how often each was asked.
namespace {
bool g_pickAnswer = false;
double g_coverAnswer = 0.0;
int32_t g_shapePointCalls = 0, g_coverBarCalls = 0;

struct ShapePointsArgs {
    int32_t shapeType, variant, group, pad;
    int64_t cutView, secondId;
};
struct CoverBarsArgs {
    int32_t mask, pad;
    double diameter;
    int64_t cutView, secondId;
    BarDialogDims shape;
};
}  // namespace

EXPORT_FN void BarUi_SetPickAnswers(uint8_t answer, double cover)
{
    g_pickAnswer = answer != 0;
    g_coverAnswer = cover;
}
EXPORT_FN int32_t BarUi_ShapePointCalls() { return g_shapePointCalls; }
EXPORT_FN int32_t BarUi_CoverBarCalls() { return g_coverBarCalls; }

EXPORT_FN bool GetShapePoints(int32_t shapeType, int32_t variant, int32_t group, int64_t cutView, OdDbObjectId second)
{
    ++g_shapePointCalls;
    ShapePointsArgs args{shapeType, variant, group, 0, cutView, 0};
    std::memcpy(&args.secondId, &second, sizeof args.secondId);
    PRINT_CALLBACK(u"GetShapePoints", &args, sizeof args);
#if defined(HOST_COMMANDS)
    int count = 0;
    for (;;) {
        sds_point point;
        const int32_t answer = sds_getpoint(nullptr, u"\nShape point: ", point);
        if (answer == RTNONE) break;
        if (answer != RTNORM) return false;
        ovPrintf(u"SHAPEPOINT %g,%g,%g\n", point[0], point[1], point[2]);
        ++count;
    }
    return count > 0;
#else
    return g_pickAnswer;
#endif
}

EXPORT_FN bool CoverBarSelection(int32_t mask, BarDialogDims* shape, double* value, double diameter, int64_t cutView,
                                 OdDbObjectId second)
{
    ++g_coverBarCalls;
    CoverBarsArgs args{mask, 0, diameter, cutView, 0, *shape};
    std::memcpy(&args.secondId, &second, sizeof args.secondId);
    PRINT_CALLBACK(u"CoverBarSelection", &args, sizeof args);
#if defined(HOST_COMMANDS)
    return sds_getdist(nullptr, u"\nCover: ", value) == RTNORM;
#else
    if (g_coverAnswer < 0) return false;
    *value = g_coverAnswer;
    return true;
#endif
}

// The marks of a drawing with marks 3, 5 (with a second number 1) and 8; a null text in between. The
// planar-only flag leaves out mark 8. A test may set other marks ("a;b;..." with "" for none; null for these).
namespace {
bool g_ownNumbers = false;
std::vector<std::u16string> g_numbers;
}  // namespace
EXPORT_FN void BarUi_SetBarNumbers(const char16_t* numbers)
{
    g_ownNumbers = numbers != nullptr;
    g_numbers = call_log::splitList(numbers);
}
EXPORT_FN uint8_t GetBarNumbers(void (*add)(const char16_t*), uint8_t planarOnly)
{
    if (g_ownNumbers) {
        for (const std::u16string& number : g_numbers) add(number.c_str());
        return 1;
    }
    add(u"3");
    add(u"5,1");
    add(nullptr);
    if (!planarOnly) add(u"8");
    return 1;
}

EXPORT_FN bool FirstSpace(int32_t* first, int32_t* last, bool* more)
{
    return report(0, first, last, more, true);
}
EXPORT_FN bool NextSpace(int32_t* first, int32_t* last, bool* more)
{
    return report(g_cursor + 1, first, last, more, true);
}
EXPORT_FN bool PrevSpace(int32_t* first, int32_t* last, bool* more)
{
    return report(g_cursor - 1, first, last, more, false);
}

EXPORT_FN uint8_t SaveViewUcs()
{
    PRINT_CALLBACK(u"SaveViewUcs", nullptr, 0);
    return ++g_saved, 1;
}
EXPORT_FN uint8_t CancelDialog()
{
    PRINT_CALLBACK(u"CancelDialog", nullptr, 0);
    return ++g_cancelled, 1;
}

// The position points the adjust panel reported, oldest first.
std::vector<int32_t> g_positions;
EXPORT_FN void SetPositionAdjust(int32_t point) { g_positions.push_back(point); }
EXPORT_FN int32_t PositionCb_Take(int32_t* out, int32_t capacity)
{
    const int32_t n = static_cast<int32_t>(g_positions.size());
    for (int32_t i = 0; i < n && i < capacity; ++i) out[i] = g_positions[size_t(i)];
    g_positions.clear();
    return n;
}

EXPORT(VisButtonEnabled) EXPORT(Pudorys) EXPORT(CutsWithVectors)
EXPORT(SetVisibleCut) EXPORT(GetGLCutsNew) EXPORT(VisibilityForGLNew)
EXPORT(ChangeRowDist) EXPORT(SetDataLevel1) EXPORT(GetSegments)
EXPORT(GetSegments2) EXPORT(GetDataLevel2) EXPORT(SetDataLevel2) EXPORT(FirstFreeItem)
EXPORT(ChangeCover)
