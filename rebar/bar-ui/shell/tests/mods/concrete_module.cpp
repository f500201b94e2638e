// PvReoConcrete.dll for the tests: the rounding dialog and the rounding combo filler log their calls
// ("CONCRETE RoundingDlg <line> <arc> <overall> <divide> <first> <type>", "CONCRETE SetComboBox ..."); the
// dialog answers as the test sets it (by default Cancel, 2) and writes its values back only on OK. The filler
// puts fixed steps into the two rounding lists (millimetres, four decimals) and selects the given ones, or
// keeps the selected step when none is given. The binding's other names are there to be bound.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "call_log.h"
#include "ui/afx.h"

namespace {
int32_t g_answer = 2;
double g_steps[3] = {};
uint8_t g_flags[2] = {};
int32_t g_type = 0;

const double kSegment[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05};
const double kOverall[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1};

template <size_t N>
void fill(CComboBox* combo, const double (&steps)[N], int32_t* selection, const double* wanted)
{
    if (!combo) return;
    double current = 0;
    const int before = int(combo->SendMessage(CB_GETCURSEL));
    if (!wanted && before >= 0 && before < int(N)) current = steps[before];
    combo->SendMessage(CB_RESETCONTENT);
    for (double s : steps) {
        char16_t text[32] = {};
        char narrow[32];
        std::snprintf(narrow, sizeof narrow, "%.4f", s * 1000.0);
        for (int i = 0; narrow[i]; ++i) text[i] = char16_t(narrow[i]);
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    const double value = wanted ? *wanted : current;
    for (size_t i = 0; i < N; ++i)
        if (std::fabs(steps[i] - value) < 1e-7 && selection) *selection = int32_t(i);
    if (selection) combo->SendMessage(CB_SETCURSEL, WPARAM(*selection));
}
}  // namespace

MODULE_EXPORT void Concrete_SetAnswer(int32_t answer, const double* steps, const uint8_t* flags, int32_t type)
{
    g_answer = answer;
    for (int i = 0; i < 3; ++i) g_steps[i] = steps ? steps[i] : 0.0;
    for (int i = 0; i < 2; ++i) g_flags[i] = flags ? flags[i] : 0;
    g_type = type;
}
MODULE_EXPORT int Concrete_Log(int index, char* buffer, int size) { return call_log::read(index, buffer, size); }

MODULE_EXPORT int32_t RoundingDlg(void* /*parent*/, void* /*units*/, double* lineSeg, double* arcSeg,
                                  double* overall, uint8_t* divideSame, uint8_t* firstLonger, int32_t* type)
{
    if (!lineSeg || !arcSeg || !overall || !divideSame || !firstLonger || !type) return -1;
    call_log::add("CONCRETE RoundingDlg %g %g %g %d %d %d", *lineSeg, *arcSeg, *overall, *divideSame,
                  *firstLonger, *type);
    if (g_answer != 1) return g_answer;
    *lineSeg = g_steps[0];
    *arcSeg = g_steps[1];
    *overall = g_steps[2];
    *divideSame = g_flags[0];
    *firstLonger = g_flags[1];
    *type = g_type;
    return 1;
}

MODULE_EXPORT void SetComboBox(void* /*units*/, CComboBox* comboA, CComboBox* comboB, int32_t* selectionA,
                               int32_t* selectionB, double* lineSeg, double* arcSeg, double* overall)
{
    auto value = [](const double* v) { return v ? *v : -1.0; };
    call_log::add("CONCRETE SetComboBox %d %d %d %d %g %g %g", comboA != nullptr, comboB != nullptr,
                  selectionA ? *selectionA : -1, selectionB ? *selectionB : -1, value(lineSeg), value(arcSeg),
                  value(overall));
    fill(comboA, kSegment, selectionA, lineSeg ? lineSeg : arcSeg);
    fill(comboB, kOverall, selectionB, overall);
}

MODULE_STUB(SettingsBarAndNetEx) MODULE_STUB(SettingsBarAndNetEx1) MODULE_STUB(SettingsBarAndNetEx2)
MODULE_STUB(SelDescriptionMask) MODULE_STUB(BarDrawDlgEx) MODULE_STUB(BarDrawDlgEx1) MODULE_STUB(NetDrawDlgEx)
MODULE_STUB(FormworkSetDlgEx)

// The longest bar of a diameter (millimetres) as the settings library answers without its steel tables:
// 12 m, or 14 m above 12 mm.
MODULE_EXPORT double ReadMaxLength(int32_t /*standard*/, double diameter) { return diameter > 12.0 ? 14.0 : 12.0; }
