// The rebar settings dialog library as the sheet's rounding controls bind it: SetComboBox fills the two
// rounding lists with fixed steps (millimetres, four decimals) and selects the given steps; RoundingDlg
// answers what the test sets and doubles the straight-segment step on 1. The other exports only exist.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ui/afx.h"

#define EXPORT_FN extern "C" __attribute__((visibility("default")))
#define EXPORT(name) EXPORT_FN void name() {}

namespace {
int32_t g_answer = 2, g_dialogs = 0;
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

EXPORT_FN void ConcreteCb_SetAnswer(int32_t answer) { g_answer = answer; }
EXPORT_FN int32_t ConcreteCb_Dialogs() { return g_dialogs; }

EXPORT_FN void SetComboBox(void*, CComboBox* a, CComboBox* b, int32_t* selA, int32_t* selB, double* lineSeg,
                           double* arcSeg, double* overall)
{
    fill(a, kSegment, selA, lineSeg ? lineSeg : arcSeg);
    fill(b, kOverall, selB, overall);
}
EXPORT_FN int32_t RoundingDlg(HWND, void*, double* lineSeg, double* arcSeg, double* overall, uint8_t*, uint8_t*,
                              int32_t*)
{
    ++g_dialogs;
    if (g_answer == 1) {
        *lineSeg *= 2;
        *arcSeg = *lineSeg;
        *overall = 0.1;
    }
    return g_answer;
}
EXPORT(SettingsBarAndNetEx) EXPORT(SettingsBarAndNetEx1) EXPORT(SettingsBarAndNetEx2) EXPORT(FormworkSetDlgEx)
EXPORT(NetDrawDlgEx) EXPORT(BarDrawDlgEx) EXPORT(BarDrawDlgEx1) EXPORT(SelDescriptionMask)
