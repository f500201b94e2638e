// The bars a row dimension stands for: which of them it hides in its cuts, what it remembers of that, how
// the memory follows a changed range, and the bars shown again when it goes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "BarGeometry.h"
#include "DimensionSupport.h"
#include "DescSchemes.h"
#include "DroopScheme2Cut.h"
#include "PvReoBarMessages.h"
#include "RxDynamicLinker.h"
#include "SchemeCutParam.h"
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"
#include "win/module.h"

namespace {

// Also returned when a picked bar lies outside the described range or its segment can't be
// claimed, not just when a cut fails to open.
constexpr Orva::ErrorStatus kRefused = 4;
constexpr Orva::ErrorStatus kSingleCuts = 3;
// Besides an empty barIds, this reports that no segment could be worked out in
// setInvisibleInnerBars.
constexpr Orva::ErrorStatus kNoBars = 353;
constexpr OdInt32 kModuleMissingText = 5068;

// The bar cut or row cut of `id` open for write; null with the status otherwise.
template <class T>
T* openCut(const OdDbObjectId& id, OdDbObjectPtr& holder, OdResult& status) {
  // The returned pointer is raw, so the caller's holder has to outlive it: the holder is what
  // keeps the cut open. If the object opens but is of another class, the holder still keeps it
  // open while the result is null.
  status = id.openObject(holder, OdDb::kForWrite);
  if (status != eOk) return nullptr;
  T* cut = T::cast(holder).get();
  if (!cut) status = eNotThatKindOfClass;
  return cut;
}

// An index outside the list is dropped silently. Callers rely on this when they walk a described
// range that may reach past the row's slots.
void setAt(OdArray<OdInt32>& states, OdInt32 j, OdInt32 value) {
  if (j >= 0 && static_cast<unsigned>(j) < states.length()) states[static_cast<unsigned>(j)] = value;
}

// An index outside the list yields `missing`, so each caller decides whether an unknown bar counts
// as hidden (0) or shown (1).
OdInt32 stateAt(const OdArray<OdInt32>& states, OdInt32 j, OdInt32 missing = 0) {
  return j >= 0 && static_cast<unsigned>(j) < states.length() ? states[static_cast<unsigned>(j)] : missing;
}

// Whether the row cut's filed states show what `states` would: the same list, or none (every bar shown)
// against a list that hides nothing. A refresh that would only spell out the same showing leaves the cut as
// it was filed.
bool showsAlike(const OdArray<OdInt32>* filed, const OdArray<OdInt32>& states) {
  if (!filed || filed->isEmpty())
    return std::all_of(states.begin(), states.end(), [](OdInt32 v) { return v != 0; });
  return *filed == states;
}

}  // namespace

// The row cut's visibility, or one entry per slot from its placements when it keeps none.
void YlShBarRowDimension::rowStates(OdArray<OdInt32>& states, const YlRcBarRowCut* row) const {
  const OdArray<OdInt32>* shown = row->getBarVisibility();
  if (shown && !shown->isEmpty())
    states = *shown;
  else
    initVisArray(states, row);
}

// ---- the iterator's picks ----

bool YlShBarRowDimensionIterator::claimSegment(OdInt32 bar, OdInt32& start, OdInt32& end) {
  // Takes the gap between two neighbouring placements for one picked bar and marks it used. With
  // placements 0, 4, 9, bar 6 yields start 4 and end 9, and a later pick of bar 7 is refused
  // because that gap is taken. Bar 4 stands on a border and belongs to no gap.
  const unsigned n = placements.length();
  for (unsigned i = 0; i + 1 < n; ++i) {
    // With just two placements the single gap takes any bar, borders and bars outside included,
    // and may be claimed again and again. The range check is therefore left to the caller.
    if (!(n == 2 || (placements[i] < bar && bar < placements[i + 1]))) continue;
    const bool used = i < gapKinds.length() && gapKinds[i] != 0;
    if (used && n != 2) return false;
    if (i < gapKinds.length()) gapKinds[i] = 1;
    start = placements[i];
    end = placements[i + 1];
    return true;
  }
  return false;
}

// A zero entry is a gap not yet claimed. An iterator without gaps is complete from the start.
bool YlShBarRowDimensionIterator::isComplete() const { return !gapKinds.contains(0); }

// ---- the lists ----

void YlShBarRowDimension::initVisArray(OdArray<OdInt32>& states, const YlRcBarRowCut* row) const {
  // One entry per slot, with 0 where the slot has no placement, so list indices stay equal to slot
  // indices: three slots with the middle one null give 1 0 1. A null row leaves the list empty.
  states.clear();
  if (!row) return;
  OdArray<const OdGeMatrix3d*> placements;
  row->getTransMatrixArray(placements);
  for (const OdGeMatrix3d* p : placements) states.append(p ? 1 : 0);
}

// Leaves the list untouched; initInvisibleArray passes this status on when the first cut is no row
// cut.
Orva::ErrorStatus YlShBarRowDimension::initInvisibleArrayBars(OdArray<OdInt32>&) const { return kSingleCuts; }

// Builds a list in which the described range is hidden and the other bars keep the state the row
// cut holds. With no filed list, six slots and a range of 2 to 4, the result is 1 1 0 0 0 1.
// mapVisibilityByChanges then turns single bars of the range back on.
Orva::ErrorStatus YlShBarRowDimension::initInvisibleArray(OdArray<OdInt32>& states) const {
  if (barIds.isEmpty()) return kNoBars;
  OdDbObjectPtr object;
  const OdResult status = openForRead(barIds[0], object);
  if (status != eOk) return status;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
  if (!row) return initInvisibleArrayBars(states);
  const OdArray<OdInt32>* shown = row->getBarVisibility();
  states = shown ? *shown : OdArray<OdInt32>();
  OdArray<const OdGeMatrix3d*> placements;
  row->getTransMatrixArray(placements);
  // A filed list shorter than the row is filled up to the slot count, with the added bars outside
  // the range shown.
  for (OdInt32 i = static_cast<OdInt32>(states.length()); i < static_cast<OdInt32>(placements.length()); ++i)
    states.append(i < firstDescribedBar || i > lastDescribedBar ? 1 : 0);
  // The range is cleared even where the filed list had shown bars; entries from the loop above are
  // already 0 there.
  for (OdInt32 i = firstDescribedBar; i <= lastDescribedBar; ++i) setAt(states, i, 0);
  return eOk;
}

// Starts from the row cut's own states and rewrites the range, so bars outside it keep what other
// dimensions or the user set. A bar in the range stays shown when it is both a segment border and
// an outer index. The loop ends before lastDescribedBar, which keeps its state from the row cut.
void YlShBarRowDimension::innerBarsList(const YlRcBarRowCut* row, const OdArray<OdInt32>& segments, bool alternating,
                                        OdArray<OdInt32>& states) const {
  rowStates(states, row);
  for (OdInt32 j = std::max(firstDescribedBar, 0); j < lastDescribedBar && static_cast<unsigned>(j) < states.length(); ++j)
    states[static_cast<unsigned>(j)] = segments.contains(j) && outerIndices.contains(j) ? 1 : 0;
  if (!alternating || !dimIsAlternating()) return;
  // A lone shown bar inside the range takes a neighbour, on the side where the spacing is the wider.
  const RowBars bars(*row);
  // The first shown bar of the whole list is passed over; only later ones can take a neighbour.
  bool firstSeen = false;
  for (OdInt32 j = 0; static_cast<unsigned>(j) < states.length(); ++j) {
    if (states[static_cast<unsigned>(j)] != 1) continue;
    if (!firstSeen) {
      firstSeen = true;
      continue;
    }
    if (j == lastDescribedBar || j == 0 || static_cast<unsigned>(j + 1) >= states.length()) continue;
    // A bar with a shown neighbour is not alone. This also stops a chain reaction: in 1 0 0 1 0 0
    // 1 with range 0 to 6, bar 3 may turn on bar 4, and bar 4 then finds bar 3 shown and adds
    // nothing.
    if (states[static_cast<unsigned>(j - 1)] != 0 || states[static_cast<unsigned>(j + 1)] != 0) continue;
    unsigned k = 0;
    RType kind = kMissing;
    if (segments.find(j, k)) kind = getRType(segments, static_cast<OdInt32>(k), &bars.cut, &bars.placements, false);
    // Anything but kWiderAfter, including a bar that is not in the segments and so stays kMissing,
    // takes the bar before. Both indices are valid because j at the list's ends was skipped above.
    states[static_cast<unsigned>(kind == kWiderAfter ? j + 1 : j - 1)] = 1;
  }
}

// ---- hiding ----

YlShBarRowDimension::HideStart YlShBarRowDimension::beginHiding(OdArray<OdInt32>& segments, OdArray<OdInt32>& states,
                                                                OdDbObjectPtr& holder) {
  // Common start of the hiding methods. For kHideRow the first row cut stays open for write
  // through `holder`, and `states` holds its current list. For kHideSingle only the segments are
  // filled, and the callers report success without hiding a bar. kHideNothing makes them return
  // false.
  if (barIds.isEmpty()) return kHideNothing;
  calculateSegments(segments, nullptr, false, false);
  if (!isARow) return kHideSingle;
  OdResult status;
  const YlRcBarRowCut* row = openCut<YlRcBarRowCut>(barIds[0], holder, status);
  if (!row) return kHideNothing;
  rowStates(states, row);
  return kHideRow;
}

void YlShBarRowDimension::invisibleObjectsAuto() {
  assertWriteEnabled();
  // The destructor clears hidingBars on every way out, an exception included, so the flag can't
  // stay set after the hiding is over.
  struct Hiding {
    bool& flag;
    ~Hiding() { flag = false; }
  } hiding{hidingBars};
  hidingBars = true;
  // The hiding methods append to exceptIndices, so it has to be emptied first or the picks of an
  // earlier run would add up.
  dimPoints.clear();
  insertPoints.clear();
  exceptIndices.clear();
  // Types 6, 11 and 9 keep the segment ends shown along with the middle bars, while 7, 10 and 8
  // keep the middle bars alone. A type not listed hides nothing, yet the points and picks above
  // are cleared all the same.
  switch (descType) {
    case 5: invisibleInnerBars(); break;
    case 6:
    case 11: invisibleBarsBesidesThree(true); break;
    case 7:
    case 10: invisibleBarsBesidesThree(false); break;
    case 8: invisibleBarsBesidesOne(false); break;
    case 9: invisibleBarsBesidesOne(true); break;
    default: break;
  }
}

bool YlShBarRowDimension::invisibleInnerBars() {
  OdArray<OdInt32> segments, states;
  OdDbObjectPtr holder;
  const HideStart start = beginHiding(segments, states, holder);
  if (start != kHideRow) return start == kHideSingle;
  YlRcBarRowCut* row = static_cast<YlRcBarRowCut*>(holder.get());
  // The old states supply only the length here: every slot of the row is rewritten, also outside
  // the described range.
  for (unsigned j = 0; j < states.length(); ++j) states[j] = segments.contains(static_cast<OdInt32>(j)) ? 1 : 0;
  row->setBarVisibility(&states);
  // This hides the row cut as an entity, on top of its bar list. showBars undoes both.
  row->setVisibility(OdDb::kInvisible, true);
  return true;
}

bool YlShBarRowDimension::invisibleBarsBesidesOne(bool withEnds) {
  OdArray<OdInt32> segments, states;
  {
    // The holder lives only in this block, so the first row cut is let go before the loop below
    // opens it for write again.
    OdDbObjectPtr holder;
    const HideStart start = beginHiding(segments, states, holder);
    if (start != kHideRow) return start == kHideSingle;
  }
  for (unsigned i = 0; i + 1 < segments.length(); ++i) {
    // Each neighbouring pair of segment borders is one stretch, and the kept bar stands a third of
    // the way along: 0 to 6 keeps bar 2. In a stretch shorter than three steps the division gives
    // 0, and the kept bar is the start itself, as with 4 to 6.
    const OdInt32 a = segments[i], b = segments[i + 1], mid = a + (b - a) / 3;
    // A border shared by two stretches is written twice and the later stretch decides, so a short
    // stretch can show a border that the one before it had hidden.
    for (OdInt32 j = a; j <= b; ++j) setAt(states, j, j == mid || (withEnds && (j == a || j == b)) ? 1 : 0);
    exceptIndices.append(mid);
  }
  for (const OdDbObjectId& id : barIds) {
    OdDbObjectPtr holder;
    OdResult status;
    YlRcBarRowCut* row = openCut<YlRcBarRowCut>(id, holder, status);
    if (!row) return false;
    row->setBarVisibility(&states);
  }
  return true;
}

bool YlShBarRowDimension::invisibleBarsBesidesThree(bool withEnds) {
  OdArray<OdInt32> segments, states;
  OdDbObjectPtr holder;
  const HideStart start = beginHiding(segments, states, holder);
  if (start != kHideRow) return start == kHideSingle;
  YlRcBarRowCut* row = static_cast<YlRcBarRowCut*>(holder.get());
  // The borders are read here as separate pairs, hence the step of two, unlike the running chain
  // in invisibleBarsBesidesOne. A last border without a partner is ignored.
  for (unsigned k = 0; k + 1 < segments.length(); k += 2) {
    // For 0 to 8 the middle is 4, so bars 3, 4 and 5 stay, plus 0 and 8 with ends. For 3 to 4 the
    // middle is 3 itself: `left` is false and only 3 and 4 stay, which keeps the picks inside the
    // pair.
    const OdInt32 a = segments[k], b = segments[k + 1], mid = a + (b - a) / 2;
    const bool left = a < mid, right = mid < b;
    for (OdInt32 j = a; j <= b; ++j)
      setAt(states, j,
            j == mid || (left && j == mid - 1) || (right && j == mid + 1) || (withEnds && (j == a || j == b)) ? 1 : 0);
    exceptIndices.append(mid);
    if (left) exceptIndices.append(mid - 1);
    if (right) exceptIndices.append(mid + 1);
  }
  row->setBarVisibility(&states);
  return true;
}

// Changes no cut, but does replace the remembered visibilityArray. With several row cuts the list
// handed back is that of the last one, while the remembered one comes from the first.
Orva::ErrorStatus YlShBarRowDimension::getArrayForInvisibleInnerBars(OdArray<OdInt32>& list) {
  if (barIds.isEmpty()) return kNoBars;
  OdArray<OdInt32> segments;
  calculateSegments(segments, nullptr, false, false);
  if (isARow) {
    for (unsigned i = 0; i < barIds.length(); ++i) {
      OdDbObjectPtr object;
      const OdResult status = openForRead(barIds[i], object);
      if (status != eOk) return status;
      const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
      if (!row) continue;
      innerBarsList(row, segments, true, list);
      if (i == 0) visibilityArray = list;
    }
    return eOk;
  }
  list.clear();
  // Entries before the range keep list indices equal to positions in barIds, and no entries follow
  // lastDescribedBar. A range of 2 to 5 with borders 2 and 5 gives 0 0 1 0 0 1.
  for (OdInt32 k = 0; k < firstDescribedBar; ++k) list.append(0);
  for (OdInt32 k = firstDescribedBar; k <= lastDescribedBar; ++k) list.append(segments.contains(k) ? 1 : 0);
  visibilityArray = list;
  return eOk;
}

Orva::ErrorStatus YlShBarRowDimension::setInvisibleInnerBars() {
  assertWriteEnabled();
  if (barIds.isEmpty()) return kNoBars;
  OdArray<OdInt32> segments;
  // Without its points (a row cut whose row reference is gone), or with bars that all stand at one spot
  // along the chain, the dimension knows no segment: hiding then would hide every bar it stands for, and
  // the bubbles with them.
  if (!calculateSegments(segments, nullptr, false, false) || segments.isEmpty()) return kNoBars;
  if (isARow) {
    for (unsigned i = 0; i < barIds.length(); ++i) {
      OdDbObjectPtr holder;
      OdResult status;
      YlRcBarRowCut* row = openCut<YlRcBarRowCut>(barIds[i], holder, status);
      if (!row) return status;
      // The list is built anew for each row cut from that cut's own states, since bars outside the
      // range may differ between cuts. Only the first cut's list is remembered.
      OdArray<OdInt32> states;
      innerBarsList(row, segments, !dimAllBars, states);
      row->setBarVisibility(&states);
      if (i == 0) visibilityArray = states;
    }
    return eOk;
  }
  for (OdInt32 k = std::max(firstDescribedBar, 0); k <= lastDescribedBar && static_cast<unsigned>(k) < barIds.length();
       ++k) {
    if (segments.contains(k)) continue;
    OdDbObjectPtr holder;
    OdResult status;
    if (YlRcBarCut* cut = openCut<YlRcBarCut>(barIds[static_cast<unsigned>(k)], holder, status))
      cut->setVisibility(OdDb::kInvisible, true);
  }
  // The memory is read back from the cuts instead of being derived from the segments, so it also
  // reflects bars outside the range and cuts that could not be opened for write. A cut that can't
  // be read counts as shown.
  visibilityArray.clear();
  for (const OdDbObjectId& id : barIds) {
    OdDbObjectPtr object;
    const YlRcBarCut* cut = openForRead(id, object) == eOk ? YlRcBarCut::cast(object).get() : nullptr;
    visibilityArray.append(cut && cut->visibility() == OdDb::kInvisible ? 0 : 1);
  }
  return eOk;
}

Orva::ErrorStatus YlShBarRowDimension::setInvisibleExcept(const OdDbObjectIdArray& keepIds,
                                                         const OdArray<OdInt32>& keepIndices, bool keepInner) {
  OdArray<OdInt32> states;
  // With keepInner the inner bars' list is the base and visibilityArray is refreshed on the way.
  // Otherwise everything in the range, or every single cut, starts hidden and only the given bars
  // are added back.
  if (keepInner) {
    const Orva::ErrorStatus status = getArrayForInvisibleInnerBars(states);
    if (status != eOk) return status;
  } else if (isARow) {
    const Orva::ErrorStatus status = initInvisibleArray(states);
    if (status != eOk) return status;
  } else {
    for (unsigned i = 0; i < barIds.length(); ++i) states.append(0);
  }
  if (isARow) {
    for (OdInt32 v : keepIndices) setAt(states, v, 1);
    // All row cuts get the same list. A cut that fails to open ends the loop with its status, and
    // the cuts before it keep their new states.
    for (const OdDbObjectId& id : barIds) {
      OdDbObjectPtr holder;
      OdResult status;
      YlRcBarRowCut* row = openCut<YlRcBarRowCut>(id, holder, status);
      if (!row) return status;
      row->setBarVisibility(&states);
    }
    return eOk;
  }
  // The loop also stops at the end of `states`, so single cuts after lastDescribedBar stay as they
  // are when the list came from the inner bars.
  for (unsigned i = 0; i < barIds.length() && i < states.length(); ++i) {
    OdDbObjectPtr holder;
    OdResult status;
    YlRcBarCut* cut = openCut<YlRcBarCut>(barIds[i], holder, status);
    if (!cut) return status;
    cut->setVisibility(keepIds.contains(barIds[i]) || states[i] != 0 ? OdDb::kVisible : OdDb::kInvisible, true);
  }
  return eOk;
}

// Handles one pick of a series: each call rewrites only the segment around the picked bar, so the
// results of earlier picks in other segments stay. The iterator carries the claims from call to
// call.
Orva::ErrorStatus YlShBarRowDimension::setInvisibleExcept(const OdDbObjectId& bar, OdInt32 index,
                                                         YlShBarRowDimensionIterator& iterator, bool keepInner) {
  assertWriteEnabled();
  if (barIds.isEmpty()) return kNoBars;
  OdArray<OdInt32> inner;
  const Orva::ErrorStatus innerStatus = getArrayForInvisibleInnerBars(inner);
  if (innerStatus != eOk) return innerStatus;
  const auto kept = [&](OdInt32 j) { return keepInner && stateAt(inner, j) != 0; };
  OdInt32 start = 0, end = -1;
  if (isARow) {
    for (unsigned i = 0; i < barIds.length(); ++i) {
      if (index < firstDescribedBar || index > lastDescribedBar) return kRefused;
      // The segment is claimed once, with the first row cut, and start and end serve the others
      // too. A second claim for the same pick would normally be refused as taken.
      if (i == 0) {
        if (!iterator.claimSegment(index, start, end)) return kRefused;
        exceptIndices.append(index);
      }
      OdDbObjectPtr holder;
      OdResult status;
      YlRcBarRowCut* row = openCut<YlRcBarRowCut>(barIds[i], holder, status);
      if (!row) return status;
      OdArray<OdInt32> states;
      rowStates(states, row);
      // For a segment 4 to 9 and a pick of 6, bars 5, 7 and 8 are hidden. Bars 4 and 9 stay shown
      // only if keepInner is set and the inner list has them.
      for (OdInt32 j = start; j <= end; ++j) setAt(states, j, j == index || kept(j) ? 1 : 0);
      row->setBarVisibility(&states);
      if (i == 0) visibilityArray = states;
    }
    return eOk;
  }
  // For single cuts the position of `bar` in barIds replaces the given index. A bar that is not
  // listed, or lies outside the range, is passed over without an error.
  unsigned position = 0;
  if (!barIds.find(bar, position)) return eOk;
  index = static_cast<OdInt32>(position);
  if (index < firstDescribedBar || index > lastDescribedBar) return eOk;
  if (!iterator.claimSegment(index, start, end)) return kRefused;
  visibilityArray.clear();
  for (OdInt32 k = 0; k < start; ++k) visibilityArray.append(0);
  for (OdInt32 k = start; k <= end && static_cast<unsigned>(k) < barIds.length(); ++k) {
    OdDbObjectPtr holder;
    OdResult status;
    YlRcBarCut* cut = openCut<YlRcBarCut>(barIds[static_cast<unsigned>(k)], holder, status);
    if (!cut) return status;
    if (k == index || kept(k)) {
      cut->setVisibility(OdDb::kVisible, true);
      visibilityArray.append(1);
      exceptIndices.append(index);
    } else {
      cut->setVisibility(OdDb::kInvisible, true);
      visibilityArray.append(0);
    }
  }
  return eOk;
}

// ---- following a changed range ----

void YlShBarRowDimension::mapVisibilityByChanges(OdArray<OdInt32>& states, OdInt32 oldFirst, OdInt32 oldLast) {
  // Carries shown bars from the old range to the new one in proportion, expecting `states` to come
  // in with the new range hidden. From 0 to 4 onto 0 to 8, bar 1 lands on 2 and bar 3 on 6. When
  // the range shrinks, several old bars may fall on one new bar.
  const OdInt32 first = firstDescribedBar, last = lastDescribedBar;
  const auto map = [&](OdInt32 v) {
    // A range of one bar has no length to divide by, so its bar goes to the new start.
    if (oldFirst == oldLast) return first;
    // The product in 64 bits: ranges from a damaged drawing must not overflow it.
    const double product = static_cast<double>(static_cast<OdInt64>(last - first) * (static_cast<OdInt64>(v) - oldFirst));
    const double mapped = std::trunc(first + product / (static_cast<double>(oldLast) - oldFirst));
    // Clamping happens on the double, before the conversion, so an index far outside the old range
    // can't overflow the integer.
    return static_cast<OdInt32>(std::min(std::max(mapped, static_cast<double>(first)), static_cast<double>(last)));
  };
  bool someHidden = false;
  for (OdInt32 i = std::max(oldFirst, 0); i <= oldLast && static_cast<unsigned>(i) < visibilityArray.length(); ++i) {
    if (visibilityArray[static_cast<unsigned>(i)] != 0)
      setAt(states, map(i), 1);
    else
      someHidden = true;
  }
  // If nothing was hidden before, nothing may be hidden now. Mapping alone would leave holes: a
  // fully shown 0 to 2 stretched to 0 to 6 would show only 0, 3 and 6.
  if (!someHidden)
    for (OdInt32 i = first; i <= last; ++i) setAt(states, i, 1);
  // The picks move by the same rule, so they still name bars of the new range when hangSchemes
  // marks them.
  for (OdInt32& v : exceptIndices) v = map(v);
}

void YlShBarRowDimension::rearrangeVisibilityBars(OdInt32, OdInt32) {}

void YlShBarRowDimension::rearrangeVisibility(OdInt32 oldFirst, OdInt32 oldLast) {
  if (visibilityArray.isEmpty() || barIds.isEmpty()) return;
  OdArray<OdInt32> states;
  if (oldFirst == firstDescribedBar && oldLast == lastDescribedBar) {
    // With the range unchanged the remembered list is simply put back on the cuts.
    states = visibilityArray;
  } else {
    initInvisibleArray(states);
    mapVisibilityByChanges(states, oldFirst, oldLast);
  }
  for (const OdDbObjectId& id : barIds) {
    if (id.isNull()) continue;
    OdDbObjectPtr holder;
    if (id.openObject(holder, OdDb::kForWrite) != eOk) continue;
    YlRcBarRowCut* row = YlRcBarRowCut::cast(holder).get();
    if (!row) {
      // Single cuts leave here, before the schemes are hung or the remembered list is replaced.
      rearrangeVisibilityBars(oldFirst, oldLast);
      return;
    }
    if (!showsAlike(row->getBarVisibility(), states)) row->setBarVisibility(&states);
  }
  // The new list is remembered only once the schemes are hung. If that fails, visibilityArray
  // keeps the old list although the row cuts already have the new one.
  if (!schemeIds.isEmpty() && !hangSchemes(states)) return;
  visibilityArray = states;
}

// Needs a non-empty barIds, since the address of its first entry is handed over;
// rearrangeVisibility checks that beforehand.
bool YlShBarRowDimension::hangSchemes(const OdArray<OdInt32>& states) {
  // The linker's module keeps the plug-in initialised; the library handle is only for the export.
  const OdRxModulePtr module = StartSchemeModule();
  HMODULE library = LoadLibraryW(u"PvReoBarSummary.orx");
  if (!library) {
    ShowMessageById(kModuleMissingText, 0);
    return false;
  }
  const auto droop = reinterpret_cast<DroopScheme2CutFn>(GetProcAddress(library, "droopScheme2Cut"));
  if (!droop) {
    FreeLibrary(library);
    return false;
  }
  // The picks are marked in a copy, so they count as shown for the schemes without changing the
  // list the caller remembers.
  OdArray<OdInt32> shown = states;
  for (OdInt32 v : exceptIndices) setAt(shown, v, 1);
  const SchemeCutParam params;
  const OdGePoint3d p1 = (insertPoints.isEmpty() ? OdGePoint3d::kOrigin : insertPoints[0]) + extLineVec * extLineRatio;
  const OdGePoint3d p2 = p1 + realDirVec;
  const OdDbObjectId self = objectId();
  OdInt32 from = 0;
  // Schemes take the shown bars in order, one each. With 0 1 0 1 and three schemes they get bars
  // 1, 3 and -1, the last because no shown bar is left.
  for (unsigned s = 0; s < schemeIds.length(); ++s) {
    OdInt32 bar = -1;
    for (OdInt32 k = from; static_cast<unsigned>(k) < shown.length(); ++k)
      if (shown[static_cast<unsigned>(k)] == 1) {
        bar = k;
        from = k + 1;
        break;
      }
    // The export receives the address of a local id, and whatever it leaves there is stored back
    // in schemeIds.
    OdDbObjectId scheme = schemeIds[s];
    droop(&barIds[0], &p1, &p2, bar, &params, &self, &scheme);
    schemeIds[s] = scheme;
  }
  FreeLibrary(library);
  return true;
}

// ---- showing again ----

void YlShBarRowDimension::showBars(OdInt32 from, OdInt32 to) {
  const PickfirstOrPreviousSelection selected = selectionNow();
  if (isARow) {
    for (const OdDbObjectId& id : barIds) {
      // Cuts in the current selection are left as they are, both here and in the loop for single
      // cuts.
      if (selected.contains(id)) continue;
      OdDbObjectPtr holder;
      OdResult status;
      YlRcBarRowCut* row = openCut<YlRcBarRowCut>(id, holder, status);
      if (!row) continue;
      OdArray<OdInt32> states = *row->getBarVisibility();
      // An empty list already means that every bar is shown, so only the cut's own visibility is
      // set then. In a filled list the bars outside the range keep their states.
      if (!states.isEmpty()) {
        for (OdInt32 j = std::max(from, 0); j <= to && static_cast<unsigned>(j) < states.length(); ++j)
          states[static_cast<unsigned>(j)] = 1;
        row->setBarVisibility(&states);
      }
      row->setVisibility(OdDb::kVisible, true);
    }
    return;
  }
  for (OdInt32 i = std::max(from, 0); i <= to && static_cast<unsigned>(i) < barIds.length(); ++i) {
    const OdDbObjectId& id = barIds[static_cast<unsigned>(i)];
    if (selected.contains(id)) continue;
    OdDbObjectPtr holder;
    OdResult status;
    if (YlRcBarCut* cut = openCut<YlRcBarCut>(id, holder, status)) cut->setVisibility(OdDb::kVisible, true);
  }
}

void YlShBarRowDimension::showAllBars() { showBars(firstDescribedBar, lastDescribedBar); }

void YlShBarRowDimension::showBarsOnErase() {
  if (barIds.isEmpty()) return;
  OdInt32 from = firstDescribedBar, to = lastDescribedBar;
  bool all = true, some = true;
  if (isARow) {
    OdDbObjectPtr object;
    const OdResult status = openForRead(barIds[0], object);
    // When the row cut itself is erased there is nothing left to show. Any other failure to open
    // leaves `dimensions` null, and the whole range goes to showAllBars.
    if (status == eWasErased) return;
    const YlRcBarRowCut* row = status == eOk ? YlRcBarRowCut::cast(object).get() : nullptr;
    const OdArray<OdDbObjectId>* dimensions = row ? row->getDimIdArr() : nullptr;
    // Another dimension of the row that covers part of the range still stands for those bars.
    for (unsigned i = 0; dimensions && some && i < dimensions->length(); ++i) {
      const OdDbObjectId& id = (*dimensions)[i];
      if (id.isNull() || id == objectId()) continue;
      OdDbObjectPtr other;
      if (openForRead(id, other) != eOk) continue;
      const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(other).get();
      if (!dimension) continue;
      const OdInt32 f = dimension->firstDescribedBar, l = dimension->lastDescribedBar;
      // A dimension that covers the whole range keeps all its bars hidden, and clearing `some`
      // ends the search.
      if (firstDescribedBar >= f && l >= lastDescribedBar) {
        all = some = false;
      } else if (firstDescribedBar >= f && l >= firstDescribedBar) {
        // For a range of 2 to 8, another dimension over 0 to 4 leaves 4 to 8 to show, and one over
        // 6 to 12 leaves 2 to 6. The bar where the ranges meet is shown.
        from = l;
        all = false;
      } else if (l >= lastDescribedBar && lastDescribedBar >= f) {
        to = f;
        all = false;
      }
    }
  }
  if (all)
    showAllBars();
  else if (some)
    showBars(from, to);
}

bool YlShBarRowDimension::isBarVisible(OdInt32 index) const {
  if (barIds.isEmpty()) return false;
  if (isARow) {
    OdDbObjectPtr object;
    if (openForRead(barIds[0], object) != eOk) return false;
    const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
    if (!row) return false;
    const OdArray<OdInt32>& states = *row->getBarVisibility();
    // An empty list means all bars are shown, whatever the index. In a filled list an index past
    // the end counts as hidden.
    if (states.isEmpty()) return true;
    return stateAt(states, index) != 0;
  }
  if (index < 0 || static_cast<unsigned>(index) >= barIds.length()) return false;
  OdDbObjectPtr object;
  if (openForRead(barIds[static_cast<unsigned>(index)], object) != eOk) return false;
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  return cut && cut->visibility() == OdDb::kVisible;
}

Orva::ErrorStatus YlShBarRowDimension::getVisibilities(OdArray<OdInt32>& states) const {
  if (!isARow) return kSingleCuts;
  if (barIds.isEmpty()) return kNoBars;
  OdDbObjectPtr object;
  const OdResult status = openForRead(barIds[0], object);
  if (status != eOk) return status;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
  if (!row) return eNotThatKindOfClass;
  states.clear();
  states = *row->getBarVisibility();
  return eOk;
}

void YlShBarRowDimension::resetVisibilyArray(const OdArray<OdInt32>* states) {
  // The remembered length stays and the entries become plain 0 or 1: four entries reset from 0 2
  // give 0 1 1 1. A null list marks all of them shown.
  const unsigned n = visibilityArray.length();
  visibilityArray.clear();
  // A list shorter than the remembered one counts its missing entries as shown.
  for (unsigned i = 0; i < n; ++i) visibilityArray.append(!states || stateAt(*states, static_cast<OdInt32>(i), 1) != 0 ? 1 : 0);
}

OdResult YlShBarRowDimension::subSetVisibility(OdDb::Visibility visibility, bool doSubents) {
  const OdResult status = OdDbEntity::subSetVisibility(visibility, doSubents);
  if (status != eOk) return status;
  // The descriptions and schemes are entities of their own, so they have to be switched along with
  // the dimension. One that can't be opened is skipped and doesn't affect the result.
  for (const OdDbObjectIdArray* ids : {&descIds, &schemeIds})
    for (const OdDbObjectId& id : *ids) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      if (OdDbEntity* entity = OdDbEntity::cast(object).get()) entity->setVisibility(visibility, true);
    }
  return eOk;
}
