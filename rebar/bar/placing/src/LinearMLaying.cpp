// Running-metre bars laid in closed contours: the laying computation with its spacing check, the
// contour input and the export through which a placing dialog has a laying computed and previewed.
#include <memory>
#include <utility>

#include "BarContourLayout.h"
#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPlacingCallbacks.h"
#include "CKladeniBmData.h"
#include "CallFunctions.h"
#include "DbPolyline.h"
#include "TZBarLinearM.h"
#include "TZBarRowInsert.h"
#include "UnitsAndInputs.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/msgbox.h"

namespace {

constexpr int kLayingFailedText = 5561;

OdString Prompt(int id) {
  OdString text;
  GetTextById(text, id);
  return OdString(u"\n") + text;
}

// The area of a contour that opens as a lightweight polyline, closed first when it is open; false for
// anything else.
bool ContourArea(OdDbObjectId id, double& area) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk) return false;
  OdDbPolyline* polyline = OdDbPolyline::cast(object).get();
  if (!polyline) return false;
  // Only an open polyline is upgraded for writing. Closing it changes the drawing object itself,
  // not a copy.
  if (!polyline->isClosed()) {
    polyline->upgradeOpen();
    polyline->setClosed(true);
  }
  return polyline->getArea(area) == eOk;
}

}  // namespace

// Only lengths are scaled; count, angle and diameter stay as they are. computeLaying calls this
// with viewScale and later with its reciprocal: for a viewScale of 2, an edgeDistance of 30
// becomes 60 and returns to 30.
void TZBarLinearM::scaleLayingRecord(CKladeniBmData* record, double factor) {
  record->spacing *= factor;
  record->edgeDistance *= factor;
  record->extraLength *= factor;
  record->endCover *= factor;
  record->endSpacing *= factor;
  record->laidWidth *= factor;
}

bool TZBarLinearM::computeLaying(const OdDbObjectIdArray& contours, CKladeniBmData* record, CKladeniBmData* warnings,
                                 OdGePoint3dArray& points, int32_t draw) {
  if (!record) return false;
  // This test comes before the scaling, so the early return leaves the record in the caller's
  // units. Written as a negation, it also rejects NaN.
  if (record->layingMode == 2 && !(record->barsPerMetre > 0.0)) {
    // A count per metre of 0 gives no spacing to lay by.
    CallMsgBoxById(kLayingFailedText, 16);
    return false;
  }
  scaleLayingRecord(record, viewScale);
  double count = record->countBars;
  if (record->layingMode == 2) {
    UnitsAndInputs units;
    record->spacing = units.getUnitFactor() / record->barsPerMetre;
  }
  // Modes other than 0 and 2 use rule 3. In those two, the record's 1 becomes 2, 4 becomes 1 and
  // other values pass unchanged; the record itself keeps its number.
  int rule = 3;
  if (record->layingMode == 0 || record->layingMode == 2) {
    rule = record->distributionRule;
    if (rule == 1)
      rule = 2;
    else if (rule == 4)
      rule = 1;
  }
  const OdDbObjectIdArray copy = contours;
  double totalLength = 0.0;
  const int laid = LayBarsInContours(record->edgeDistance, record->endCover, record->spacing, count, record->angle,
                                     rule, copy, points, record->endSpacing, totalLength, tempIds, barLayerId,
                                     record->diameter, draw);
  // From three bars on, the first and last gaps are endSpacing and the rest are spacing. Six bars
  // with edgeDistance 30, endSpacing 100 and spacing 200 give 60 + 200 + 600 = 860. Below two bars
  // no width is computed.
  const int n = static_cast<int>(count + 0.5);
  if (n == 2)
    record->laidWidth = 2 * record->edgeDistance + record->endSpacing;
  else if (n == 3)
    record->laidWidth = 2 * record->edgeDistance + 2 * record->endSpacing;
  else if (n > 3)
    record->laidWidth = 2 * record->edgeDistance + 2 * record->endSpacing + (n - 3) * record->spacing;
  bool result;
  if (laid != kLayoutDone) {
    CallMsgBoxById(kLayingFailedText, 16);
    result = false;
  } else {
    result = checkSpacing(record->spacing, warnings) == 0;
  }
  // This runs after success and failure alike; a return placed between the two scaling calls would
  // hand back a scaled record.
  scaleLayingRecord(record, 1.0 / viewScale);
  return result;
}

// Returns 0 to go on, or 367 or 368 when the user declines a warning. An accepted warning sets its
// own bit, 1 or 2, in spacingConfirmed and is not asked again for that record. The addition works
// as a bit set only because the bit was just found clear.
int32_t TZBarLinearM::checkSpacing(double spacing, CKladeniBmData* warnings) {
  if (spacing == 0.0 || !warnings) return 0;
  const int check = CheckBarSpacing(spacing, warnings->diameter);
  if (check == 1 && !(warnings->spacingConfirmed & 1)) {
    if (CallMsgBoxById(5174, 36) != IDYES) return 367;
    warnings->spacingConfirmed += 1;
  } else if (check == 2 && !(warnings->spacingConfirmed & 2)) {
    if (CallMsgBoxById(5175, 36) != IDYES) return 368;
    warnings->spacingConfirmed += 2;
  }
  return 0;
}

bool TZBarLinearM::getRowSetting(CKladeniBmData* dialogRecord, CKladeniBmData* output) {
  if (!dialogRecord || !output) return false;
  // Erasing has to come before clear(), which drops the ids that the erasing needs.
  EraseObjects(tempIds, true);
  tempIds.clear();
  output->edgeDistance = dialogRecord->edgeDistance;
  output->endCover = dialogRecord->endCover;
  output->spacing = dialogRecord->spacing;
  output->countBars = dialogRecord->countBars;
  output->barsPerMetre = dialogRecord->barsPerMetre;
  output->distributionRule = dialogRecord->distributionRule;
  OdGePoint3dArray points;
  // dialogRecord doubles as the warnings record: its diameter is checked and it keeps the
  // confirmations between calls, while computed values go to output.
  return computeLaying(contourIds, output, dialogRecord, points, 1);
}

bool TZBarLinearM::pickContours(uint8_t& picked) {
  contourIds.clear();
  OdString intro;
  GetTextById(intro, 5523);
  sds_printf(u"\n%s", intro.c_str());
  OdString numbered, keywords;
  GetTextById(numbered, 5524);
  GetTextById(keywords, 5527);
  OdString firstPrompt = Prompt(5525);
  const OdString curvePrompt = Prompt(5526);
  OdGeVector3d normal;
  CurrentUcsNormal(normal);
  int32_t number = 1;
  for (;;) {
    sds_printf(u"\n%s %d", numbered.c_str(), number);
    std::unique_ptr<TZBarRowInsert> row(new TZBarRowInsert);
    OdDbObjectId contour;
    OdGePoint3dArray points;
    OdArray<double> bulges;
    double angle = 0.0;
    // No keywords are offered for the first contour, because a keyword ends the input successfully
    // and at least one contour is needed.
    const int status =
        row->inputRowPath(firstPrompt.c_str(), curvePrompt.c_str(), number == 1 ? nullptr : keywords.c_str(), normal,
                          contour, points, bulges, picked, angle, 1, eraseTemporaries ? 0 : 1);
    if (status == RTNORM) {
      contourIds.append(contour);
      firstPrompt = Prompt(5528);
      ++number;
      continue;
    }
    if (status == RTKWORD) return true;
    // When input is broken off, this pass's contour is erased in any case, the earlier ones only
    // if eraseTemporaries is set.
    EraseObjectById(contour, true);
    if (eraseTemporaries) EraseObjects(contourIds, true);
    return false;
  }
}

// Only the largest area is brought to the front: a later contour larger than the first moves one place
// up and the walk starts over.
void TZBarLinearM::sortContours() {
  const int32_t count = static_cast<int32_t>(contourIds.size());
  bool again = true;
  while (again) {
    again = false;
    // Areas 4, 6, 9 become 6, 4, 9, then 6, 9, 4 and finally 9, 6, 4. Equal areas are not swapped,
    // so the walk ends. If the first contour yields no area, nothing moves.
    double reference = 0.0;
    bool haveReference = false;
    for (int32_t i = 0; i < count; ++i) {
      double area = 0.0;
      if (!ContourArea(contourIds[i], area)) continue;
      if (i == 0) {
        reference = area;
        haveReference = true;
      } else if (haveReference && area > reference) {
        std::swap(contourIds[i - 1], contourIds[i]);
        again = true;
        break;
      }
    }
  }
}

extern "C" int32_t GetRowSetting3(CKladeniBmData* entered, CKladeniBmData* solved) {
  return activeLinearM ? activeLinearM->getRowSetting(entered, solved) : 0;
}
