// The rounding step lists of the settings dialogs and of the bar dialogs (through the settings library's
// SetComboBox): filled here, selected by their callers.
#include <algorithm>
#include <cmath>
#include <optional>

#include "UnitsAndInputs.h"
#include "ui/afx.h"

namespace {

constexpr double kSegmentSteps[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05};
constexpr double kTotalSteps[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1};
constexpr int kSegmentCount = 6, kTotalCount = 7;

bool isStep(double value, double step) { return std::fabs(value - step) <= 0.0001; }

// The segment step an index stands for; none outside the table.
std::optional<double> segmentStep(int32_t index)
{
    if (index < 0 || index >= kSegmentCount) return std::nullopt;
    return kSegmentSteps[index];
}

}  // namespace

void UnitsAndInputs::fillRoundingStepLists(CComboBox& first, CComboBox& second, CComboBox& third,
                                           int32_t& firstIndex, int32_t& secondIndex, int32_t& thirdIndex,
                                           double* firstValue, double* secondValue, double* thirdValue)
{
    const bool secondShown = second.GetSafeHwnd() != nullptr;
    double read[3] = {};
    if (!firstValue || !secondValue || !thirdValue) {
        // The entry at the list's index in storage units; without the conversion the value counts as not
        // given, so the index stays as the caller had it.
        bindSizeFunctions();
        auto entry = [this](CComboBox& list, int32_t index, double& value) -> double* {
            if (!RozmerProUlozeni) return nullptr;
            CString text;
            if (index >= 0 && index < list.GetCount()) list.GetLBText(index, text);
            value = 0;
            RozmerProUlozeni(text.GetString(), &value);
            return &value;
        };
        firstValue = entry(first, firstIndex, read[0]);
        if (secondShown) secondValue = entry(second, secondIndex, read[1]);
        thirdValue = entry(third, thirdIndex, read[2]);
    }

    first.ResetContent();
    if (secondShown) second.ResetContent();
    bindSizeFunctions();
    auto stepText = [this](double step, char16_t (&text)[400]) {
        text[0] = u'\0';
        if (RozmerProNacteni) RozmerProNacteni(&step, text, 4, 0);
    };
    for (int i = 0; i < kSegmentCount; ++i) {
        if (firstValue && isStep(*firstValue, kSegmentSteps[i])) firstIndex = i;
        if (secondValue && isStep(*secondValue, kSegmentSteps[i])) secondIndex = i;
        char16_t text[400];
        stepText(kSegmentSteps[i], text);
        first.AddString(text);
        if (secondShown) second.AddString(text);
    }

    // An index that is no segment step takes part in no rule; with neither, the finest step is the limit.
    const std::optional<double> firstStep = segmentStep(firstIndex), secondStep = segmentStep(secondIndex);
    double limit = kSegmentSteps[0];
    if (firstStep) limit = std::max(limit, *firstStep);
    if (secondStep) limit = std::max(limit, *secondStep);
    const bool besideTenth = firstStep == 0.01 || secondStep == 0.01;
    const bool bothQuarter = (!firstStep || *firstStep == 0.0025) && (!secondStep || *secondStep == 0.0025);

    for (int i = 0; i < kTotalCount; ++i)
        if (thirdValue && isStep(*thirdValue, kTotalSteps[i])) thirdIndex = i;
    const int32_t found = thirdIndex;
    third.ResetContent();
    for (int i = 0; i < kTotalCount; ++i) {
        const double step = kTotalSteps[i];
        const bool leftOut = (step == 0.025 && besideTenth) || (step == 0.0025 && !bothQuarter) || step < limit;
        if (leftOut) {
            // The index keeps pointing at the same step in the shortened list.
            if (thirdValue && i < found) --thirdIndex;
            continue;
        }
        char16_t text[400];
        stepText(step, text);
        third.AddString(text);
    }
}
