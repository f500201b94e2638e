/*
 * Turns sorted bar placements into scheme entities and lays them out in rows without overlap.
 * CreateAndPlaceSchemes prepares layers, styles and row directions in a Run, then hands the
 * placements one by one to Place. Place builds the scheme, adds it to the drawing, links it to its
 * definition, measures it with its bubble and asks FindRowGap for a free stretch, which it then
 * records as occupied. Each scheme is fitted around those laid before it, so the order of the
 * lists shapes the result. Definitions whose schemes have a zero segment are collected in the Run
 * for a message.
 */
#include "SchemeCreation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "PlacementCollection.h"
#include "PvReoDbObjectPointer.h"
#include "SchemeTables.h"
#include "TZConcreteLayer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "YlRcBarVertex.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kShort = 1e-6;
constexpr int32_t kNoLayer = 167, kNotADefinition = 39, kNoMemory = 9, kRefused = 5;

// Drops the height, as rows are laid out in the XY plane.
OdGeVector3d Flat(OdGeVector3d v) {
  v.z = 0.0;
  return v;
}

// A zero vector has no direction to normalise, so it is handed back as it is.
OdGeVector3d UnitOrZero(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// What one run shares: the rows, the styles and layers, the occupancy and the refused marks.
struct Run {
  // Borrowed from the caller's arguments; they must outlive the run.
  const SchemeData* data = nullptr;
  const SchemeSettings* settings = nullptr;
  const SchemeLineSettings* lines = nullptr;
  TZDataItemingBar* itemSettings = nullptr;
  OdGeVector3d d1, d2;
  OdGePoint3d p1, p2;
  // Both rows start empty, so only schemes placed in this run are kept clear of each other.
  RowOccupancy primary, secondary;
  OdArray<OdDbObjectId> skipped;
  OdDbObjectId textStyle, linetype, obliqueTextStyle, obliqueLinetype;
  OdDbObjectId schemeLayer, numLayer, posLayer, descLayer;
};

// Gives the row direction and its perpendicular from an angle in radians: 0 gives X and Y, pi/2
// gives Y and -X, before the current UCS turns them.
void RowDirections(double primDir, OdGeVector3d& d1, OdGeVector3d& d2) {
  const OdGeVector3d a(std::cos(primDir), std::sin(primDir), 0.0), b(-std::sin(primDir), std::cos(primDir), 0.0);
  d1 = a;
  d2 = b;
  OdGeMatrix3d ucs;
  if (ovedGetCurrentUCS(ucs)) {
    d1 = Flat(OdGeVector3d(a).transformBy(ucs));
    d2 = Flat(OdGeVector3d(b).transformBy(ucs));
    // If either axis stands upright in the UCS, nothing is left of it once flattened. Both then
    // fall back to the unturned pair, so that they stay perpendicular.
    if (d1.length() < kShort || d2.length() < kShort) {
      d1 = a;
      d2 = b;
    }
  }
  d1 = UnitOrZero(d1);
  d2 = UnitOrZero(d2);
}

// One placement made into a scheme and laid into its row; fromCut: beside its bar, else on the row line.
int32_t Place(SchemePlacement& p, Run& run, int index, bool fromCut) {
  OdGeMatrix3d m = p.placement;
  OdGePoint3d o;
  // The bar's position is taken out into o and the matrix keeps only the rest, so the scheme is
  // built around the origin and moved by the offset v at the end.
  if (fromCut) {
    o = OdGePoint3d(m.entry[0][3], m.entry[1][3], 0.0);
    m.entry[0][3] = m.entry[1][3] = m.entry[2][3] = 0.0;
  }
  // The definition is let go before the scheme registers with it.
  OdGeVector3d d;
  YlRcBarSummaryPtr scheme;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(p.definition, OdDb::kForRead);
    if (definition.openStatus() != eOk)
      return definition.openStatus() == eNotThatKindOfClass ? kNotADefinition : definition.openStatus();
    d = GetSchemeDirection(definition.object(), m, index);
    scheme.attach(NewSchemeForDefinition(definition.object(), *run.settings, *run.lines, p, m, run.textStyle,
                                         run.linetype, run.obliqueTextStyle, run.obliqueLinetype, index));
  }
  if (scheme.isNull()) return kNoMemory;
  scheme->createScheme();
  // Checked before the scheme joins the drawing, so a refused one leaves nothing behind. Its
  // definition is noted once, however many placements share it.
  if (scheme->getSchemeType() & YlRcBarSummary::kZeroSegment) {
    if (!run.skipped.contains(p.definition)) run.skipped.append(p.definition);
    return kRefused;
  }
  scheme->setLayer(run.schemeLayer);
  OdDbObjectId id;
  if (const int appended = AppendEntityToSpace(scheme.get(), id, nullptr, 0)) return appended;
  p.scheme = id;
  // Linking comes after the append, when the scheme has an id. If it fails, the scheme is erased
  // again so that no unlinked one stays in the drawing.
  if (const OdResult linked = scheme->appendToDefinition(true)) {
    scheme->erase();
    return linked;
  }
  const OdGeVector3d& d1 = run.d1;
  const OdGeVector3d& d2 = run.d2;
  OdGePoint2d e;
  OdGeVector3d b, h;
  OdGePoint3d reference;
  scheme->computeExtents(d1, d2, e, b, reference, false);
  scheme->getHeadVector(h);
  // A bar has no sense of direction here, so the angle is folded into 0 to pi/2: 170 degrees
  // counts as 10. A zero direction counts as parallel to the primary row.
  double deviation = d.isZeroLength() ? 0.0 : d1.angleTo(d);
  if (deviation > kPi / 2) deviation = kPi - deviation;
  // The secondary row takes bars within SecDir of the primary direction, and only from the
  // elevation and other lists; plan bars (index 0) stay in the primary row.
  const bool second = run.data->TwoDir && deviation <= run.data->SecDir && (index == 1 || index == 2);
  const OdGeVector3d u = second ? d2 : d1, w = second ? d1 : d2;
  const OdGePoint3d start = second ? run.p2 : run.p1;
  RowOccupancy& row = second ? run.secondary : run.primary;
  OdGePoint2d bubble;
  scheme->addBubble(run.settings, run.itemSettings, OdGeVector3d::kXAxis.angleTo(u, OdGeVector3d::kZAxis), bubble,
                    run.numLayer, run.posLayer, run.descLayer);
  scheme->bubbleExtents(d1, d2, bubble, b, e);
  // The row holds each scheme with its bubble: measured before the bubble widens the box, the bubbles of
  // neighbouring schemes would overlap.
  const double along = second ? e.y : e.x, across = second ? e.x : e.y;
  const OdGeVector3d c0 = fromCut ? b - h : b;
  OdGePoint3d q = fromCut ? o + c0 : start;
  // Slides the search origin along the row to the level of its start point; across the row it
  // stays beside the bar.
  if (fromCut) q += u * (start - q).dotProduct(u);
  // s makes up for a box that reaches back behind its own origin: if the first corner found there
  // projects to -30, the scheme is pushed 30 forward and its box begins at the gap.
  double s = 0.0;
  for (const OdGeVector3d& corner : {c0, c0 + d1 * e.x, c0 + d1 * e.x + d2 * e.y, c0 + d2 * e.y}) {
    const double projection = corner.dotProduct(u);
    if (projection < 0.0) {
      s = -projection;
      break;
    }
  }
  const double g = FindRowGap(row, q, u, w, across, along);
  // For a cut, the part of v along the row is counted from the row start and the part across it
  // from the bar. Otherwise the reference point is carried to the row start.
  const OdGeVector3d v = fromCut ? (o - OdGePoint3d::kOrigin - h) + u * ((start - o).dotProduct(u) + g + s)
                                 : (start - reference) + u * (g + s);
  OdGePoint3d corner = OdGePoint3d::kOrigin + b + v;
  corner.z = 0.0;
  // Recorded with the final corner, in the same terms FindRowGap reads, so the next scheme sees
  // this one where it really ends up.
  AddRowOccupant(row, corner, across, along);
  scheme->setBubbleOffset(v);
  scheme->nullInvalidFlag();
  scheme->setOffset(v);
  scheme->upgradeInvalidParts();
  return 0;
}

}  // namespace

// Returns a flattened unit direction. For listIndex 0 or 2 it is the first segment of the bar;
// otherwise, or if that segment is upright or too short, it is the matrix's X axis, then its Y
// axis when X is seen end on.
OdGeVector3d GetSchemeDirection(const YlRcBarDefinition* definition, const OdGeMatrix3d& matrix, int listIndex) {
  OdGeVector3d d;
  const OdRxClass* cls = definition ? definition->isA() : nullptr;
  if ((listIndex == 0 || listIndex == 2) && cls &&
      (cls == YlRcBarDefinition::desc() || cls == YlRcBarDefinitionBinder::desc() ||
       cls == YlRcBarDefinitionSpatial::desc())) {
    const YlRcBarVertexArray* vertices = nullptr;
    const_cast<YlRcBarDefinition*>(definition)->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (vertices && vertices->length() >= 2) {
      const OdGeVector3d along = Flat((vertices->getAt(1)->point - vertices->getAt(0)->point).transformBy(matrix));
      if (along.length() > kShort) d = along;
    }
  }
  if (d.isZeroLength()) {
    d = Flat(OdGeVector3d(OdGeVector3d::kXAxis).transformBy(matrix));
    if (d.length() < kShort) d = Flat(OdGeVector3d(OdGeVector3d::kYAxis).transformBy(matrix));
  }
  return UnitOrZero(d);
}

// The caller takes over the returned object; Place attaches it to a smart pointer. A null
// definition gives null.
YlRcBarSummary* NewSchemeForDefinition(const YlRcBarDefinition* definition, const SchemeSettings& settings,
                                       const SchemeLineSettings& lines, const SchemePlacement& placement,
                                       const OdGeMatrix3d& matrix, const OdDbObjectId& textStyle,
                                       const OdDbObjectId& linetype, const OdDbObjectId& obliqueTextStyle,
                                       const OdDbObjectId& obliqueLinetype, int listIndex) {
  if (!definition) return nullptr;
  // Ring and spring schemes get the scale alone, so rotation and position in the matrix don't
  // reach them.
  const OdGeMatrix3d scaled = OdGeMatrix3d::scaling(matrix.scale());
  const OdRxClass* cls = definition->isA();
  YlRcBarSummary* made = nullptr;
  // A failed allocation throws (the schemes' own operator new): nothing is made.
  try {
  if (cls == YlRcBarDefinitionRing::desc())
    made = new YlRcBarSummaryRing(&settings, &lines, &placement, scaled, textStyle, linetype,
                                                 obliqueTextStyle, obliqueLinetype);
  else if (cls == YlRcBarDefinitionSpring::desc())
    made = new YlRcBarSummarySpring(&settings, &lines, &placement, scaled, textStyle, linetype,
                                                   obliqueTextStyle, obliqueLinetype);
  else if (cls == YlRcBarDefinitionSpatial::desc())
    made = new YlRcBarSummarySpatial(&settings, &lines, &placement, matrix, textStyle, linetype,
                                                    obliqueTextStyle, obliqueLinetype);
  else {
    made = new YlRcBarSummary(&settings, &lines, &placement, matrix, textStyle, linetype,
                                             obliqueTextStyle, obliqueLinetype);
    if (made) made->computeTransMatrix(listIndex);
  }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Index 256 is ByLayer, so the scheme shows the colour of the layer it is put on.
  if (made) made->setColorIndex(256);
  return made;
}

// Returns how far along u from q a box of the given size can start. With occupants at 0 to 4 and
// 10 to 12, a length of 5 fits between them and gives 4, while a length of 6 doesn't, as the space
// must be strictly larger, and gives 12.
double FindRowGap(const RowOccupancy& row, const OdGePoint3d& q, const OdGeVector3d& u, const OdGeVector3d& w,
                  double across, double along) {
  std::vector<double> starts, ends;
  for (const RowOccupant& c : row) {
    const double x = (c.corner - q).dotProduct(w);
    // Keeps occupants whose band across the row overlaps the new one. For across 10 and an
    // occupant 4 wide, x = -3 counts, but -4 and 10 merely touch and don't.
    if (!(-c.across < x && x < across)) continue;
    const double start = (c.corner - q).dotProduct(u);
    starts.push_back(start);
    ends.push_back(start + c.along);
  }
  if (starts.empty()) return 0.0;
  std::sort(starts.begin(), starts.end());
  // Starts and ends may be sorted apart: where the next start lies beyond the end of the same
  // rank, every earlier box has ended, even if some overlap.
  std::sort(ends.begin(), ends.end());
  if (along < starts.front()) return 0.0;
  for (size_t i = 0; i + 1 < starts.size(); ++i)
    if (starts[i + 1] - ends[i] > along) return ends[i];
  return ends.back();
}

int AddRowOccupant(RowOccupancy& row, const OdGePoint3d& corner, double across, double along) {
  try {
    row.push_back(RowOccupant{corner, across, along});
  } catch (const std::bad_alloc&) {
    return 9;
  }
  return 0;
}

// Each mark is followed by a space, as in "3 7 ". Definitions that can't be opened or have no mark
// are left out.
std::u16string JoinMarkNames(const OdArray<OdDbObjectId>& definitions) {
  std::u16string marks;
  for (const OdDbObjectId& id : definitions) {
    PvReoDbObjectPointer<YlRcBarDefinition> d(id, OdDb::kForRead);
    if (d.openStatus() != eOk || !d.object()->getNrItem()) continue;
    marks += d.object()->getNrItem();
    marks += u' ';
  }
  return marks;
}

std::u16string RefusedMarksMessage(const std::u16string& pattern, const std::u16string& marks) {
  const std::u16string filled = FormatDbText(pattern.c_str(), DbTextArgument::text(marks.c_str()));
  // Text unchanged by formatting had no place for the marks, so they are added at its end.
  return filled != pattern ? filled : pattern + marks;
}

int32_t CreateAndPlaceSchemes(PlacementList& plan, PlacementList& elevation, PlacementList& other,
                              PlacementList& elements, const SchemeData& data, const SchemeSettings& settings,
                              const SchemeLineSettings& lines, TZDataItemingBar* itemSettings) {
  Run run;
  run.data = &data;
  run.settings = &settings;
  run.lines = &lines;
  run.itemSettings = itemSettings;
  {
    TZConcreteLayer manager;
    run.schemeLayer = manager.makeConcreteLayer(settings.SchemeLayer, 5, 0, nullptr);
    run.numLayer = manager.makeConcreteLayer(settings.NumLayer, 7, 0, nullptr);
    run.posLayer = manager.makeConcreteLayer(settings.PosLayer, 8, 0, nullptr);
    run.descLayer = manager.makeConcreteLayer(settings.DescLayer, 11, 0, nullptr);
  }
  // Stops before any scheme is made if one of the four layers is lacking.
  if (run.schemeLayer.isNull() || run.numLayer.isNull() || run.posLayer.isNull() || run.descLayer.isNull())
    return kNoLayer;
  FindTextStyleOrStandard(settings.SegTStyle, &run.textStyle);
  FindTextStyleOrStandard(lines.SegTStyle, &run.obliqueTextStyle);
  FindOrLoadLinetype(u"DASHED", &run.linetype);
  FindOrLoadLinetype(u"DASHED", &run.obliqueLinetype);
  RowDirections(data.PrimDir, run.d1, run.d2);
  run.p1 = OdGePoint3d(data.PrimPoint[0], data.PrimPoint[1], 0.0);
  run.p2 = OdGePoint3d(data.SecPoint[0], data.SecPoint[1], 0.0);
  bool fromCuts = false;
  for (SchemePlacement* p : plan.placements()) {
    // The result of Place is not looked at: a placement that fails is passed over and the rest go
    // on. The second last argument is the list index, 0 for plan, 1 for elevation and 2 for other.
    Place(*p, run, 0, true);
    fromCuts = true;
  }
  // With BarsFrom 2 and Parallel set, only plan placements are drawn.
  if (!(data.BarsFrom == 2 && data.Parallel != 0)) {
    for (SchemePlacement* p : elevation.placements()) {
      Place(*p, run, 1, true);
      fromCuts = true;
    }
    for (SchemePlacement* p : other.placements()) {
      Place(*p, run, 2, true);
      fromCuts = true;
    }
  }
  if (!run.skipped.isEmpty()) {
    const std::u16string marks = JoinMarkNames(run.skipped);
    if (!marks.empty()) CallMsgBoxEx(nullptr, RefusedMarksMessage(LoadDbText(5933), marks).c_str(), 64);
  }
  if (data.BarsFrom != 2)
    for (SchemePlacement* p : elements.placements()) {
      // Once there were cut placements, the elements are moved to the primary point before they
      // are laid; their height stays.
      if (fromCuts) {
        p->placement.entry[0][3] = run.p1.x;
        p->placement.entry[1][3] = run.p1.y;
      }
      Place(*p, run, 2, false);
    }
  return 0;
}
