/*
 * Checks a bar spacing against the limits for the bar's diameter and asks the user about one
 * outside them, noting a yes in the record so that the same question is not repeated.
 */
#include "TZBarRowInsert.h"

#include <cmath>

#include "CKladeniData.h"
#include "CallFunctions.h"
#include "UnitsAndInputs.h"

namespace {
constexpr int kTextBelowMinimum = 5174;
constexpr int kTextAboveMaximum = 5175;
constexpr int kQuestionYesNo = 36;
constexpr int kAnswerYes = 6;
constexpr int32_t kRefusedBelow = 367;
constexpr int32_t kRefusedAbove = 368;
}  // namespace

int32_t TZBarRowInsert::confirmBarSpacing(double spacing, CKladeniData& record, bool alongBars) {
  if (spacing == 0.0) return 0;
  if (record.flags == 3 && alongBars) {
    CKladeniData copy = record;
    // Reduces the spacing by the angle: 200 at 30 degrees counts as 100. The copy keeps the
    // record's own angle untouched.
    spacing *= std::fabs(std::sin(SetRelativeAngle(&copy.angle, copy.baseAngle, copy.getAbsoluteAngle())));
  }
  double diameter = record.diameter;
  UnitsAndInputs units;
  units.bindSizeFunctions();
  units.rozmerProNacteni(&diameter, nullptr, -1, 0);
  const int verdict = CheckBarSpacing(spacing, diameter);
  // Bits 1 and 2 are separate, so accepting a small spacing does not accept a large one.
  if (verdict == 1 && !(record.spacingConfirmed & 1)) {
    if (CallMsgBoxById(kTextBelowMinimum, kQuestionYesNo) != kAnswerYes) return kRefusedBelow;
    record.spacingConfirmed |= 1;
  } else if (verdict == 2 && !(record.spacingConfirmed & 2)) {
    if (CallMsgBoxById(kTextAboveMaximum, kQuestionYesNo) != kAnswerYes) return kRefusedAbove;
    record.spacingConfirmed |= 2;
  }
  return 0;
}
