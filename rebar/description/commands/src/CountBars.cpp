/*
 * Counts the bars that stand in one place of a cut view, for a single bar and for a whole
 * description. CountDescribedBars walks the described cuts and asks CountCoincidentBars about
 * each. That function reduces the chosen bar to a Frame, counts the bars of its own row sharing
 * that frame, then adds matching bars from other cuts of the same definition in the same view. The
 * ids of those other cuts travel back to CountDescribedBars, which uses them to recognise a later
 * cut whose bars are already included.
 */
#include "CountBars.h"

#include <algorithm>

#include "Ge/GeTol.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"

namespace {

// A bar's frame in the cut view: where it stands (elevation 0) and its two axes.
struct Frame {
  OdGePoint3d at;
  OdGeVector3d x, y;
};

// Dropping z makes bars at different depths of the view compare as one place: origins (100, 50, 0)
// and (100, 50, 300) both give (100, 50, 0).
Frame frameOf(const OdGeMatrix3d& m) {
  OdGePoint3d at = m.getCsOrigin();
  at.z = 0.0;
  return {at, m.getCsXAxis(), m.getCsYAxis()};
}

// A null pointer in a row's placement array marks an absent bar; it has no frame and so can't be
// matched by place.
OdUInt32 absentBars(const OdArray<const OdGeMatrix3d*>& transforms) {
  return static_cast<OdUInt32>(std::count(transforms.begin(), transforms.end(), nullptr));
}

// The bars of another cut of the same definition standing in the frame's place and direction.
int32_t barsOfOtherCut(const YlRcBarCut& cut, const Frame& own) {
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(&cut).get()) {
    OdArray<const OdGeMatrix3d*> transforms;
    row->getTransMatrixArray(transforms);
    const OdGeMatrix3d cutMatrix = row->getCutMatrix();
    int32_t n = 0;
    for (const OdGeMatrix3d* m : transforms) {
      if (!m) continue;
      const Frame f = frameOf(cutMatrix * *m);
      // Parallel axes are enough here, so a bar whose axis points the opposite way still matches.
      // The single cut below is stricter about X.
      if (f.at.isEqualTo(own.at) && f.x.isParallelTo(own.x) && f.y.isParallelTo(own.y)) ++n;
    }
    // Absent bars join the total only once a present bar has matched. With 2 matching, 1 elsewhere
    // and 3 null entries the result is 5; with no match it is 0.
    return n > 0 ? n + static_cast<int32_t>(absentBars(transforms)) : 0;
  }
  // A single cut turned over (its Y axis reversed) still lies on the bar.
  const Frame f = frameOf(cut.getTransMatrix());
  const bool same = f.at.isEqualTo(own.at) && f.x.isEqualTo(own.x) && (f.y.isEqualTo(own.y) || f.y.isEqualTo(-own.y));
  return same ? 1 : 0;
}

}  // namespace

// Leaves index untouched when it returns false, which includes an empty array.
bool FirstPresentBar(const OdArray<const OdGeMatrix3d*>& transforms, int32_t& index) {
  for (unsigned i = 0; i < transforms.length(); ++i)
    if (transforms[i]) {
      index = static_cast<int32_t>(i);
      return true;
    }
  return false;
}

// An index that names no present bar falls back to the row's first present one. Ids are appended
// to counted without clearing it. On an error position is not written, while count and counted may
// already hold partial results.
Orva::ErrorStatus CountCoincidentBars(int32_t& count, const OdDbObjectId& cutId, int32_t barIndex,
                                      OdDbObjectIdArray& counted, OdGePoint3d& position) {
  PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return cut.openStatus();
  const OdDbObjectId definition = cut.object()->getDefId();
  // Bars of the own row closer than most of a diameter stand in one place.
  const double tolerance = 0.8 * UnitsAndInputs().getUnitFactor() * cut.object()->getBarDiameter();
  // With a diameter of 10 and a unit factor of 1 the tolerance is 8, so bars whose origins are 6
  // apart share a place and bars 10 apart don't.
  const OdGeTol near(tolerance, tolerance);

  Frame own{OdGePoint3d::kOrigin, OdGeVector3d(), OdGeVector3d()};
  bool standing = true;  // false for a row without any bar in the cut: nothing to compare with
  // This 1 stands for a single cut, and stays for a row without any present bar.
  count = 1;
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut.object()).get()) {
    OdArray<const OdGeMatrix3d*> transforms;
    row->getTransMatrixArray(transforms);
    if (barIndex < 0 || static_cast<unsigned>(barIndex) >= transforms.length() ||
        !transforms[static_cast<unsigned>(barIndex)])
      standing = FirstPresentBar(transforms, barIndex);
    if (standing) {
      const OdGeMatrix3d cutMatrix = row->getCutMatrix();
      own = frameOf(cutMatrix * *transforms[static_cast<unsigned>(barIndex)]);
      // Restarts at 0 because the loop meets the chosen bar itself as well.
      count = 0;
      for (const OdGeMatrix3d* m : transforms) {
        if (!m) continue;
        const Frame f = frameOf(cutMatrix * *m);
        if (f.at.isEqualTo(own.at, near) && f.x.isEqualTo(own.x, near) && f.y.isEqualTo(own.y, near)) ++count;
      }
      if (count > 0) count += static_cast<int32_t>(absentBars(transforms));
    }
  } else {
    own = frameOf(cut.object()->getTransMatrix());
  }

  OdDbObjectIdArray views;
  cut.object()->getCutViewId(views);
  // One call removes one null id, so it is repeated until none is left; otherwise nulls would
  // distort the length test below.
  while (views.remove(OdDbObjectId::kNull)) {
  }
  // The other cuts are looked up through the view, so a cut belonging to no view or to several
  // gives an error instead of a count.
  if (views.length() != 1) return eNotThatKindOfClass;
  OdDbObjectIdArray cuts;
  {
    PvReoDbObjectPointer<YlRcCutView> view(views[0], OdDb::kForRead);
    if (view.openStatus() != eOk) return view.openStatus();
    view.object()->getBarCutsId(cuts);
  }
  if (!standing) cuts.clear();
  for (const OdDbObjectId& id : cuts) {
    if (id == cutId || id.isNull()) continue;
    PvReoDbObjectPointer<YlRcBarCut> other(id, OdDb::kForRead);
    // An erased cut still listed in the view is passed over, but another open failure ends the
    // count.
    if (other.openStatus() == eWasErased) continue;
    if (other.openStatus() != eOk) return other.openStatus();
    if (other.object()->getDefId() != definition) continue;
    const int32_t n = barsOfOtherCut(*other.object(), own);
    if (n == 0) continue;
    count += n;
    counted.append(id);
  }
  position = own.at;
  return eOk;
}

// common receives the count shared by the counted cuts, 0 when they differ, or 1 when none was
// counted. The first cut that can't be counted ends the call with false and leaves the outputs
// partly filled.
bool CountDescribedBars(const OdDbObject*, uint32_t& common, const OdDbObjectIdArray& cutIds,
                        const OdArray<OdInt32>& barIndexes, OdArray<int32_t>* counts, bool countEachPart,
                        int32_t pointCount) {
  common = 1;
  if (counts) counts->clear();
  const unsigned described = std::min(cutIds.length(), barIndexes.length());
  OdDbObjectIdArray already;  // cuts counted under an earlier bar
  OdGePoint3d previous;
  bool first = true, differ = false;
  int32_t firstCount = 0;
  for (unsigned i = 0; i < described; ++i) {
    const OdDbObjectId& id = cutIds[i];
    if (id.isNull()) continue;
    const bool seen = already.contains(id);
    if (seen && !countEachPart) continue;
    int32_t count = 0;
    OdDbObjectIdArray counted;
    OdGePoint3d at;
    if (CountCoincidentBars(count, id, barIndexes[i], counted, at) != eOk) return false;
    // A bar counted before is new again where it stands apart from the bar before it.
    const bool isNew = !seen || (!first && !at.isEqualTo(previous));
    previous = at;
    // CountCoincidentBars doesn't report the cut it was asked about, so one cut listed with
    // several bar indexes isn't marked as seen by its own entries.
    for (const OdDbObjectId& c : counted)
      if (!already.contains(c)) already.append(c);
    if (counts && isNew) counts->append(count);
    if (first) {
      firstCount = count;
      first = false;
    } else if (count != firstCount) {
      differ = true;
    }
    // Counts 2, 2, 2 give 2, while 2, 2, 3 give 0. A count left out of counts as not new still
    // takes part in this comparison.
    common = differ ? 0u : static_cast<uint32_t>(firstCount);
  }
  if (!counts || pointCount <= 0 || pointCount == static_cast<int32_t>(counts->length()) || barIndexes.isEmpty())
    return true;
  // The empty case has returned above, so max_element has an element to point at.
  const OdInt32 largest = std::max<OdInt32>(0, *std::max_element(barIndexes.begin(), barIndexes.end()));
  if (static_cast<OdInt64>(counts->length()) == static_cast<OdInt64>(largest) + 1) return true;
  // The counts of a description whose lines do not match its places: bars per index of the row.
  OdArray<int32_t> regrouped;
  // Bar indexes {0, 0, 1} regroup to {2, 1}: two entries for index 0 and one for index 1.
  for (unsigned j = 0; j < described; ++j) {
    const auto n = std::count(barIndexes.begin(), barIndexes.begin() + described, static_cast<OdInt32>(j));
    if (n > 0) regrouped.append(static_cast<int32_t>(n));
  }
  // Entries of -1 merge everything into one number: {0, 0, 1, -1} gives 1 + 2 + 1 = 4 as the only
  // count.
  const auto whole = std::count(barIndexes.begin(), barIndexes.begin() + described, static_cast<OdInt32>(-1));
  if (whole > 0) {
    int32_t sum = static_cast<int32_t>(whole);
    for (int32_t n : regrouped) sum += n;
    regrouped.clear();
    regrouped.append(sum);
  }
  *counts = regrouped;
  return true;
}
