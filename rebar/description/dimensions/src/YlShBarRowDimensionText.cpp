// What a row dimension answers to description masks: the texts of its bars as a whole and over a range of
// them, the count of the identical rows it measures, and the checks the descriptions make of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "BarGeometry.h"
#include "DescMaskEval.h"
#include "DimensionSupport.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlShBarRowDimension.h"
#include "win/text.h"

namespace {

// Callers get these as plain statuses: kNoPlacement when one bar of a requested pair is not
// placed, kNoSegments when fewer than two bars can be measured, kNothingToWorkOn when a range does
// not run upwards.
constexpr Orva::ErrorStatus kNoPlacement = 5;
constexpr Orva::ErrorStatus kNoSegments = 147;
constexpr Orva::ErrorStatus kNothingToWorkOn = 353;

// The statuses of a failed open that mean the object is gone: null id, another class, erased, erased for good.
bool meansGone(OdResult status) { return status == 21 || status == 63 || status == 88 || status == 89; }

// The target must have room for kDescTextSize characters, because lstrcpynW cuts the text there
// and terminates it. A format with a single placeholder ignores the surplus argument b, so one
// helper serves both forms.
void writeNumber(char16_t* text, const char* format, double a, double b = 0.0) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  lstrcpynW(text, win::utf8ToUtf16(buffer).c_str(), Mobrel::kDescTextSize);
}

// "%f" of the one value, or "%f - %f" of the smaller and the larger.
void writeRange(char16_t* text, double low, double high) {
  if (low == high)
    writeNumber(text, "%f", low);
  else
    writeNumber(text, "%f - %f", low, high);
}

}  // namespace

bool YlShBarRowDimension::isSchemeOrBCutInSs(const OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  for (const OdDbObjectId& id : ids)
    if (schemeIds.contains(id) || barIds.contains(id)) return true;
  return false;
}

// The same asked of the selection about the dimension's few ids.
bool YlShBarRowDimension::isSchemeOrBCutInSs(const PickfirstOrPreviousSelection& selection) const {
  assertReadEnabled();
  for (const OdDbObjectIdArray* ids : {&schemeIds, &barIds})
    for (const OdDbObjectId& id : *ids)
      if (selection.contains(id)) return true;
  return false;
}

// Only barIds[0] is examined. The result is eOk when that cut opens and, for a row cut, when its
// reference is not gone and at least two bars are placed. eraseDimension separates a dimension
// that has lost its subject (true) from a cut that merely cannot be opened now (false, with
// eInvalidInput), so callers must not read every failure as a reason to erase.
Orva::ErrorStatus YlShBarRowDimension::barCutIsValid(bool& eraseDimension) const {
  eraseDimension = false;
  if (barIds.isEmpty()) {
    eraseDimension = true;
    return eNullObjectId;
  }
  OdDbObjectPtr object;
  OdResult status = openForRead(barIds[0], object);
  // An object of another class is turned into a failed status here, so the branch below treats it
  // like a missing one.
  if (status == eOk && !YlRcBarCut::cast(object).get()) status = eNotThatKindOfClass;
  if (status != eOk) {
    eraseDimension = meansGone(status);
    return eraseDimension ? eWasErased : eInvalidInput;
  }
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get()) {
    OdDbObjectPtr reference;
    status = row->getRefId().openObject(reference, OdDb::kForNotify);
    if (status == eOk && !YlRcBarReference::cast(reference).get()) status = eNotThatKindOfClass;
    // A reference that fails to open for some other reason is let through, and the count of placed
    // bars then decides.
    if (status != eOk && meansGone(status)) {
      eraseDimension = true;
      return eWasErased;
    }
    OdArray<const OdGeMatrix3d*> placements;
    row->getTransMatrixArray(placements);
    int bars = 0;
    // Null entries are positions without a bar, so the array length is not the number of bars:
    // five entries with four nulls count as one bar, which has no spacing to dimension.
    for (const OdGeMatrix3d* p : placements) bars += p ? 1 : 0;
    if (bars <= 1) {
      eraseDimension = true;
      return kNoSegments;
    }
  }
  return eOk;
}

// Fills segments with the indices of the bars where the spacing changes, closed by the last kept
// bar. Bars 0 to 4 at 0, 100, 200, 350 and 500 along the direction give {0, 2, 4}: two spacings of
// 100, then two of 150. True can come with an empty list, when fewer than two distinct positions
// remain, so callers test the list itself.
bool YlShBarRowDimension::calculateSegments(OdArray<OdInt32>& segments) const {
  segments.clear();
  if (barIds.isEmpty()) return false;
  // The kept bars in order with their points in the drawing.
  OdArray<OdInt32> bars;
  OdGePoint3dArray points;
  OdGeVector3d along = realDirVec;
  OdDbObjectPtr first;
  if (isARow) {
    if (openForRead(barIds[0], first) != eOk) return false;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(first).get();
    if (!row) return false;
    const RowBars r(*row);
    along = r.along(firstDescribedBar, lastDescribedBar);
    for (OdInt32 i = std::max(firstDescribedBar, 0);
         i <= lastDescribedBar && static_cast<unsigned>(i) < r.placements.length(); ++i) {
      // Skipped bars keep their number: indices in the result refer to the row, not to the
      // shortened list, and the next distance spans the hole.
      if (!r.has(i)) continue;
      bars.append(i);
      points.append(r.position(i));
    }
  } else {
    for (OdInt32 i = std::max(firstDescribedBar, 0);
         i <= lastDescribedBar && static_cast<unsigned>(i) < barIds.length(); ++i) {
      OdDbObjectPtr object;
      if (openForRead(barIds[i], object) != eOk) continue;
      const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
      if (!cut) continue;
      bars.append(i);
      points.append(cut->getTransMatrix() * OdGePoint3d::kOrigin);
    }
  }
  along.z = 0.0;
  // A zero vector cannot be normalised, so a direction that vanishes once Z is dropped becomes the
  // X axis.
  along = along.isZeroLength() ? OdGeVector3d::kXAxis : along.normal();
  const double tolerance = 1e-6;
  double previous = 0.0;
  OdInt32 j = -1;
  OdGePoint3d q;
  for (unsigned k = 0; k < points.length(); ++k) {
    if (j < 0) {
      q = points[k];
      j = bars[k];
      continue;
    }
    const OdGeVector3d step = points[k] - q;
    // A regular dimension measures the true distance from bar to bar; otherwise only the part
    // along the dimension counts, whichever way the bars run.
    const double d = isRegular ? step.length() : std::fabs(step.dotProduct(along));
    // Bars that coincide in the measured direction are passed over without moving q and j, so the
    // next distance still starts from the first of them.
    if (d < tolerance) continue;
    if (segments.isEmpty())
      segments.append(j);
    else if (std::fabs(d - previous) >= tolerance && !segments.contains(j))
      segments.append(j);
    previous = d;
    q = points[k];
    j = bars[k];
  }
  // Closes the last segment. With one kept bar nothing was appended, and the list stays empty.
  if (!segments.isEmpty()) segments.append(j);
  return true;
}

Orva::ErrorStatus YlShBarRowDimension::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  assertReadEnabled();
  bool erase = false;
  // This check also guarantees that barIds[0] exists and is a YlRcBarCut, which the lines below
  // rely on. The erase flag is not acted on here.
  if (barCutIsValid(erase) != eOk) return eNotApplicable;
  OdDbObjectPtr object;
  const OdResult status = openForRead(barIds[0], object);
  if (status != eOk) return status;
  YlTzEntity* entity = YlTzEntity::cast(object).get();
  if (code == Mobrel::TextSymbol(1)) return GetCutMark(YlRcBarCut::cast(object).get(), text);
  return entity ? entity->getDescString(code, text) : eNotApplicable;
}

Orva::ErrorStatus YlShBarRowDimension::getDescString(Mobrel::TextSymbol code, const OdDbObjectId& description,
                                                     int first, int last, char16_t*& text, int*, int*, int*,
                                                     bool* notFormatted, bool perSegment) {
  assertReadEnabled();
  bool erase = false;
  if (barCutIsValid(erase) != eOk) return eNotApplicable;
  OdArray<OdInt32> segments;
  calculateSegments(segments);
  if (segments.isEmpty()) return kNoSegments;
  // The range onto the ends of segments.
  if (first < firstDescribedBar)
    first = firstDescribedBar;
  else if (!segments.contains(first))
    first = segments.contains(first + 1) ? first + 1 : first - 1;
  if (last > lastDescribedBar)
    last = lastDescribedBar;
  else if (!segments.contains(last))
    last = segments.contains(last - 1) ? last - 1 : last + 1;
  if (first == last) {
    first = segments.first();
    last = segments.last();
  }
  if (notFormatted) *notFormatted = false;
  // Codes 9, 3 and 4 ask for the number of bars, their spacing and the bars per unit of length
  // over the range. Any other code ignores the range and is answered by the first bar.
  switch (static_cast<int>(code)) {
    case 9:
      return getNumBarsBeside(description, first, last, text);
    case 3:
      return getDistAmongBars(description, first, last, text, perSegment);
    case 4:
      return getNumBarsInM(description, first, last, text, perSegment);
    default:
      return getDescString(code, text);
  }
}

// Both end bars count, so 2 to 6 gives 5. The number comes from the indices alone, without looking
// at placements.
Orva::ErrorStatus YlShBarRowDimension::getNumBarsBeside(const OdDbObjectId&, int first, int last, char16_t* text) {
  if (first >= last) return kNothingToWorkOn;
  lstrcpynW(text, win::utf8ToUtf16(std::to_string(last - first + 1)).c_str(), Mobrel::kDescTextSize);
  return eOk;
}

Orva::ErrorStatus YlShBarRowDimension::getDistAmongBars(const OdDbObjectId& description, int first, int last,
                                                        char16_t* text, bool perSegment) {
  // Only a range that belongs to a description is checked and clamped; with a null id first and
  // last are used as passed.
  if (!description.isNull()) {
    if (first >= last) return kNothingToWorkOn;
    first = std::max(first, static_cast<int>(firstDescribedBar));
    last = std::min(last, static_cast<int>(lastDescribedBar));
  }
  if (barIds.isEmpty()) return eNullObjectId;
  OdDbObjectPtr object;
  if (isARow) {
    const OdResult status = openForRead(barIds[0], object);
    if (status != eOk) return status;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
    if (!row) return eNotApplicable;
    const RowBars r(*row);
    // The whole row, or a per-segment request in a style above 1, is answered by the smallest and
    // largest spacing; a partial range gets the one spacing after its first bar.
    if ((dimTextStyle > 1 && perSegment) || (first == firstDescribedBar && last == lastDescribedBar)) {
      OdArray<OdInt32> segments;
      calculateSegments(segments);
      double low = std::numeric_limits<double>::max(), high = 0.0;
      // Spacing is constant within a segment, so the gap after its first bar stands for all of it.
      // The last entry only closes the list and starts no gap.
      for (unsigned i = 0; i + 1 < segments.length(); ++i) {
        const int a = segments[i];
        if (!r.has(a) || !r.has(a + 1)) continue;
        const double d = r.spacing(a, a + 1, firstDescribedBar, lastDescribedBar, isRegular);
        low = std::min(low, d);
        high = std::max(high, d);
      }
      if (low > high) low = high = 0.0;  // no pair of neighbours to measure
      writeRange(text, storageValue(low), storageValue(high));
    } else {
      // The spacing after bar first: both bars within the row and placed.
      if (first < 0 || static_cast<unsigned>(first) + 1 >= r.placements.length()) return eNullObjectId;
      if (!r.has(first) || !r.has(first + 1)) return kNoPlacement;
      writeNumber(text, "%f", storageValue(r.spacing(first, first + 1, first, first + 1, true)));
    }
    return eOk;
  }
  // Without a row each entry of barIds is a bar of its own, and the text is the straight distance
  // from bar first to the one after it; last plays no part.
  if (first < 0 || static_cast<unsigned>(first) >= barIds.length()) return eNullObjectId;
  OdResult status = openForRead(barIds[first], object);
  if (status != eOk) return status;
  if (static_cast<unsigned>(first + 1) > barIds.length() - 1) return eNullObjectId;
  OdDbObjectPtr next;
  if ((status = openForRead(barIds[first + 1], next)) != eOk) return status;
  const YlRcBarCut* a = YlRcBarCut::cast(object).get();
  const YlRcBarCut* b = YlRcBarCut::cast(next).get();
  if (!a || !b) return eNotApplicable;
  const double d = (b->getTransMatrix() * OdGePoint3d::kOrigin).distanceTo(a->getTransMatrix() * OdGePoint3d::kOrigin);
  writeNumber(text, "%f", storageValue(d * metricFactor));
  return eOk;
}

// The row branch reads barIds[0] unchecked, so the ids must have been validated first, as the
// range form of getDescString does through barCutIsValid.
Orva::ErrorStatus YlShBarRowDimension::getNumBarsInM(const OdDbObjectId&, int first, int last, char16_t* text,
                                                     bool perSegment) {
  if (!isARow) {
    char16_t* out = text;
    return getDescString(Mobrel::TextSymbol(4), out);
  }
  OdDbObjectPtr object;
  const OdResult status = openForRead(barIds[0], object);
  if (status != eOk) return status;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
  if (!row) return eNotApplicable;
  const RowBars r(*row);
  OdArray<OdInt32> list;
  // For a partial range the list is just its two ends, so only the spacing right after first is
  // measured.
  if ((dimTextStyle > 1 && perSegment) || (first == firstDescribedBar && last == lastDescribedBar))
    calculateSegments(list);
  else
    list = OdArray<OdInt32>({first, last});
  double low = std::numeric_limits<double>::max(), high = 0.0;
  for (unsigned i = 0; i + 1 < list.length(); ++i) {
    const int a = list[i];
    if (list[i + 1] - a <= 0 || !r.has(a) || !r.has(a + 1)) continue;
    const double d = r.spacing(a, a + 1, firstDescribedBar, lastDescribedBar, false);
    low = std::min(low, d);
    high = std::max(high, d);
  }
  if (low > high) low = high = 0.0;
  low = storageValue(low);
  high = storageValue(high);
  // No measurable spacing stays 0 instead of dividing by zero.
  auto perMetre = [](double d) { return d == 0.0 ? 0.0 : 1.0 / d; };
  // The reciprocal reverses the order: stored spacings of 0.1 and 0.2 give 10 and 5, so the larger
  // spacing must go first for the text to read from 5 to 10.
  writeRange(text, perMetre(high), perMetre(low));
  return eOk;
}
