// Building a scheme from its bar definition: the outline taken from the definition and mapped into the
// drawing, its bends rounded and its hooks added, the working lists the texts are made from, the opening,
// the oblique lines and the placing of the texts; the extents, head points and placing of the scheme.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "CallFunctions.h"
#include "FreeItemAverage.h"
#include "FreeLenData.h"
#include "LoadTextById.h"
#include "MeasureTextSize.h"
#include "ObliqueDirections.h"
#include "OdError.h"
#include "SchemeAngles.h"
#include "SchemeOutline.h"
#include "SchemeSubRecords.h"
#include "SegmentTexts.h"
#include "SpatialProjection.h"
#include "StirrupOpening.h"
#include "TZDataBar.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarSummary.h"
#include "YlRcBarVertex.h"
#include "YlTzException.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kFullTurn = 6.28318530718;
// The text step word before it is loaded, and its text.
constexpr int32_t kStepWordText = 5943;

// The angle from a to b counter-clockwise about +Z.
double AngleAboutZ(const OdGeVector3d& a, const OdGeVector3d& b) { return a.angleTo(b, OdGeVector3d::kZAxis); }

// A matrix flat in the drawing plane: no Z in its axes or translation, its scale kept on the Z axis.
void Flatten(OdGeMatrix3d& m) {
  // Read before the entries are cleared, since clearing them can change the scale.
  const double c = m.scale();
  m.entry[0][2] = m.entry[1][2] = m.entry[2][0] = m.entry[2][1] = m.entry[2][3] = 0.0;
  m.entry[2][2] = c;
}

// The inverse, or the matrix itself when its determinant is below 1e-10 in size.
OdGeMatrix3d InverseOrSelf(const OdGeMatrix3d& m) { return std::fabs(m.det()) < 1e-10 ? m : m.inverse(); }

// Stricter than a comparison by value: 0.0 and -0.0 count as different. That costs at most a
// needless rebuild of the frame and can never return a wrong one.
bool SameBits(const OdGeVector3d& a, const OdGeVector3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What the hooks take of the placing: its rotation part (its axes, each of unit length, about the world
// origin), that part's inverse or the part itself when singular, and whether each turns the sense.
struct HookFrame {
  OdGeMatrix3d rotation, inverse;
  bool rotationTurns = false, inverseTurns = false;
};

// Both hooks of a build ask for the frame of the same axes, and so do the schemes placed along one
// direction: the last frame is kept by the axes it was made from, compared bit for bit.
HookFrame HookFrameOf(const OdGeMatrix3d& m) {
  // One frame is kept per thread, so no lock is needed, and the caller gets a copy that a later
  // call cannot change.
  struct Kept {
    bool made = false;
    OdGeVector3d x, y, z;
    HookFrame frame;
  };
  thread_local Kept kept;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  m.getCoordSystem(origin, x, y, z);
  // The origin is left out of the comparison because the frame is built about the world origin:
  // moving a scheme does not change it.
  if (!kept.made || !SameBits(x, kept.x) || !SameBits(y, kept.y) || !SameBits(z, kept.z)) {
    HookFrame& f = kept.frame;
    // Unit axes take the scale out of the rotation. The hook methods pass the scale to the hook
    // shape separately, so leaving it in here would apply it twice.
    f.rotation.setCoordSystem(OdGePoint3d::kOrigin, UnitOrZero(x), UnitOrZero(y), UnitOrZero(z));
    f.inverse = InverseOrSelf(f.rotation);
    // A negative determinant means a mirroring, which turns the sense of an arc; the hook methods
    // then change the sign of the bulge.
    f.rotationTurns = f.rotation.det() < 0.0;
    f.inverseTurns = f.inverse.det() < 0.0;
    kept.x = x;
    kept.y = y;
    kept.z = z;
    kept.made = true;
  }
  return kept.frame;
}

// Builds the definition of one item of a free-length bar. The exceptions caught here become null,
// so callers must test the result and go on without that item.
std::unique_ptr<YlRcBarDefinition> SubItemDefinition(const YlRcBarDefinition& definition, int32_t item) {
  try {
    return std::make_unique<YlRcBarDefinition>(definition, item);
  } catch (const YlTzException&) {
  } catch (const OdError&) {
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}
}  // namespace

// ---- the fill from the definition

Orva::ErrorStatus YlRcBarSummary::fillFromDef(YlRcBarDefinition* definition, YlRcBarAnchor (&hooks)[2],
                                              OdArray<double>& lengths, OdArray<double>& arcRadii,
                                              OdArray<double>& bendRadii, OdArray<double>& bendAngles,
                                              const YlRcBarVertexArray* read) {
  // The outline comes either from vertices the caller has already solved, with lengths filled
  // along with them, or from the averaging methods here. The points are scaled by the unit factor,
  // while lengths and radii stay in the definition's units. Results are appended to the vertex
  // lists, so these must be empty on entry.
  YlRcBarVertexArray copied;
  if (!read) {
    if ((schemeType & 0xF) == 2)
      averageFreeItemEx(definition, copied, lengths);
    else
      averageFreeItem(definition, copied, lengths);
  }
  const YlRcBarVertexArray& solved = read ? *read : copied;
  const int nv = solved.length();
  OdGePoint3dArray points;
  points.reserve(nv);
  for (int i = 0; i < nv; ++i) points.append(solved[i]->axisPoint);
  // The end hook turns to the side the bar's last bend lies on (the space point for a straight bar).
  endTurn = false;
  if (nv > 1) {
    // Only the sign matters, so this can run before the points are scaled. With a = (10, 0), b =
    // (0, 0) and c = (0, 5) the product is -50 and endTurn is set; addEndAnchor then reverses the
    // hook's direction.
    const OdGePoint3d& a = points[nv - 1];
    const OdGePoint3d& b = points[nv - 2];
    const OdGePoint3d c = nv > 2 ? points[nv - 3] : definition->getSpacePoint();
    endTurn = OdGeVector3d::kZAxis.crossProduct(b - a).dotProduct(c - a) < 0.0;
  }
  barDiameter = definition->getBarDiameter();
  if (definition->isFreeLengthItem()) {
    // A free-length bar takes its hooks from its first item; if that item cannot be built, hooks
    // stays as the caller passed it.
    std::unique_ptr<YlRcBarDefinition> first = SubItemDefinition(*definition, 0);
    if (first) first->getAnchors(hooks);
  } else {
    definition->getAnchors(hooks);
  }
  UnitsAndInputs units;
  const double u = units.getUnitFactor();
  if (u != 0.0)
    for (OdGePoint3d& p : points) p = OdGePoint3d::kOrigin + p.asVector() * u;
  for (int i = 0; i < nv; ++i) {
    const OdGePoint3d& p = points[i];
    // One radius and one angle are stored for each inner vertex that is kept. The middle point of
    // an arc is skipped by the loop and gets none, so both lists are two shorter than the
    // vertices, as computeRound demands.
    if (i > 0 && i < nv - 1) {
      bendRadii.append(solved[i]->fillet);
      bendAngles.append(AngleAboutZ(points[i - 1] - p, points[i + 1] - p));
    }
    // An arc start on one of the last two vertices has no room for its middle and end: a plain vertex.
    if (solved[i]->arcStart && i + 2 < nv) {
      const OdGePoint3d& p1 = points[i + 1];
      const OdGePoint3d& p2 = points[i + 2];
      fillFromDefArc(p, p1, p2);
      const OdGeVector3d a = p1 - p, b = p2 - p;
      // Positive when the middle point lies to the right of the chord from start to end, which is
      // an arc running counter-clockwise and so a positive bulge.
      const double sense = a.crossProduct(b).dotProduct(OdGeVector3d::kZAxis);
      // The two angles at the ends of the chord add up to half the arc's opening, and the bulge is
      // the tangent of a quarter of it. For (0, 0), (5, -5), (10, 0) both are 45 degrees, giving a
      // bulge of 1 and a radius of 7.071 / (2 * 0.7071) = 5.
      const double alpha0 = a.angleTo(b);
      const double alpha2 = (p1 - p2).angleTo(p - p2);
      double bulge = std::tan((alpha0 + alpha2) / 2.0);
      if (sense < 0.0) bulge = -bulge;
      double radius = alpha0 > 1e-6 ? p1.distanceTo(p2) / (2.0 * std::sin(alpha0))
                                    : p1.distanceTo(p) / (2.0 * std::sin(alpha2));
      // The points were scaled above, so the radius is brought back to the definition's units like
      // the other radii.
      if (u != 0.0) radius /= u;
      vertices.append(p);
      vertexFlags.append(kArc);
      bulges.append(bulge);
      arcRadii.append(radius);
      ++i;  // the middle; the arc's end is the next vertex handled
      continue;
    }
    vertices.append(p);
    vertexFlags.append(kStraight);
    bulges.append(0.0);
  }
  return 0;
}

const YlRcBarVertexArray* YlRcBarSummary::ownSolvedVertices(YlRcBarDefinition& definition,
                                                             OdArray<double>& lengths) const {
  // Null sends fillFromDef to the averaging methods. That happens for objects of a derived class
  // and for scheme type 2, where the averaging differs; the solved vertices are read directly for
  // exactly this class.
  if (isA() != desc() || (schemeType & 0xF) == 2) return nullptr;
  return SolvedVertices(definition, lengths);
}

void YlRcBarSummary::fillFromDefArc(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) {}

void YlRcBarSummary::averageFreeItem(YlRcBarDefinition* definition, YlRcBarVertexArray& solved,
                                     OdArray<double>& lengths) {
  // The solved outline and the length ranges of a free-length bar are made together here;
  // averageFreeItemEx makes the outline alone and leaves the ranges untouched.
  AverageFreeItem(*definition, solved, lengths);
  makeFreeLenData(*definition);
}

void YlRcBarSummary::averageFreeItemEx(YlRcBarDefinition* definition, YlRcBarVertexArray& solved,
                                       OdArray<double>& lengths) const {
  MiddleFreeItem(*definition, solved, &lengths);
}

// Describes a bar whose items differ in length: the range of the whole bar, the range of each free
// segment group and, if the lengths grow evenly, their step. A bar of fixed length leaves
// freeLengthData as it is.
void YlRcBarSummary::makeFreeLenData(YlRcBarDefinition& definition) {
  if (!definition.isFreeLengthItem()) return;
  OdArray<int32_t> groups;
  definition.markFreeSegments(groups);
  int32_t delimiter = 0, naming = 0;
  const int32_t items = std::max<int32_t>(0, definition.getNrFreeItems(delimiter, naming));
  // The straight one-segment items give the segment ranges and the step; the first and the last item the
  // range of the whole bar.
  OdArray<double> single;
  double first = 0.0, last = 0.0;
  for (int32_t i = 0; i < items; ++i) {
    std::unique_ptr<YlRcBarDefinition> item = SubItemDefinition(definition, i);
    if (!item) continue;
    if (definition.getNrSubIncl(i) == 1 && item->getSegNr() == 1) single.append(item->getSegLength(0, true, -1));
    const double total = item->getLength(true, true, false, 0);
    if (i == 0) first = total;
    if (i == items - 1) last = total;
  }
  // Stays -1 when there are fewer than two single lengths or when they do not change evenly.
  double step = -1.0;
  if (single.size() >= 2) {
    const int m = static_cast<int>(single.size()) - 1;
    // The mean step, negative for falling lengths. 1000, 1100, 1200, 1300 give 100 and pass. 1000,
    // 1250, 1300 give 150, and the middle one, expected at 1150, is 100 off and fails a smaller
    // tolerance. The last length needs no test because the step was computed from it.
    const double s = (single[m] - single[0]) / m;
    const TZDataBar* bar = CallGetDataBar();
    const double tolerance = bar ? 2.0 * bar->Rounding : 1e-6;
    const double stepRounding = bar ? bar->RoundingLineSeg : 1e-6;
    bool regular = true;
    double e = single[0];
    for (int j = 1; j < m && regular; ++j) {
      e += s;
      regular = std::fabs(single[j] - e) < tolerance;
    }
    // The size alone is stored, so falling and rising lengths give the same step.
    if (regular) step = RoundToStep(std::fabs(s), stepRounding);
  }
  auto data = std::make_unique<freeLenData>();
  data->setStep(step);
  char16_t word[300] = {};
  if (LoadTextById(kStepWordText, word, 300) > 0) data->setWord(word);
  // Group 0 carries the range of the whole bar; min and max put it in order when the items run
  // from long to short.
  data->addItem(std::min(first, last), std::max(first, last), 0);
  const double low = single.isEmpty() ? 0.0 : std::min(single[0], single[single.size() - 1]);
  const double high = single.isEmpty() ? 0.0 : std::max(single[0], single[single.size() - 1]);
  for (int32_t group : groups) data->addItem(low, high, group);
  // The former data is freed only once the new is complete, so an exception while building leaves
  // the old pointer valid. release then makes the scheme the owner.
  delete freeLengthData;
  freeLengthData = data.release();
}

void YlRcBarSummary::transform2Scheme() {
  for (OdGePoint3d& p : vertices) p.transformBy(def2Scheme);
  // For a flat matrix the determinant is the Z entry times that of the plane part, so this product
  // has the sign of the plane part alone. A mirroring such as (x, y) to (-x, y) makes it negative,
  // and the arcs must then bulge the other way.
  if (def2Scheme.entry[2][2] * def2Scheme.det() < 0.0)
    for (double& b : bulges) b = -b;
}

void YlRcBarSummary::setDef2SchemeAs2D() { Flatten(def2Scheme); }

// Lets the scheme follow a change of its definition's base matrix while keeping its own placing. A
// temporary definition takes precedence over the one in the drawing.
void YlRcBarSummary::changeDef2Scheme() {
  OdGeMatrix3d base;
  if (tempDefinition) {
    base = tempDefinition->getBaseMatrix();
  } else {
    OdDbObjectPtr object;
    if (!definitionId.isNull() && definitionId.openObject(object, OdDb::kForRead) == eOk)
      if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get()) base = definition->getBaseMatrix();
  }
  if (base.isEqualTo(definitionBase)) return;
  // The old base is taken out and the new one put in on the definition's side. With a scheme shift
  // of 100 in X, an old base shift of 2 and a new one of 5, the result is 100 - 2 + 5 = 103.
  def2Scheme = def2Scheme * InverseOrSelf(definitionBase) * base;
  definitionBase = base;
  // Clears the tilt but, unlike Flatten, keeps the Z translation.
  def2Scheme.entry[2][1] = def2Scheme.entry[2][0] = def2Scheme.entry[1][2] = def2Scheme.entry[0][2] = 0.0;
  def2Scheme.entry[2][2] = std::fabs(def2Scheme.scale());
}

// Records the base matrix together with the id, so that the next changeDef2Scheme sees only later
// changes and does not move the scheme for the new link. If the definition cannot be opened, the
// id is still set and the former base stays.
void YlRcBarSummary::setBarDefIdProtect(const OdDbObjectId& id) {
  definitionId = id;
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return;
  if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get())
    definitionBase = definition->getBaseMatrix();
}

// ---- the build

namespace {
// Asks for the lines an array's header and elements lie on.
template <class T>
void PrefetchArray(const OdArray<T>& a) {
  // The array's header lies directly before its first element, so the walk starts there and goes
  // on in steps of 64 bytes. These are hints to the processor and no result depends on them.
  const char* end = reinterpret_cast<const char*>(a.getPtr() + a.size());
  for (const char* p = reinterpret_cast<const char*>(a.getPtr()) - sizeof(OdArrayBuffer); p < end; p += 64)
    __builtin_prefetch(p);
}
// The line of each array's header, with its first elements.
template <class... Arrays>
void PrefetchHeads(const Arrays&... arrays) {
  (__builtin_prefetch(reinterpret_cast<const char*>(arrays.getPtr()) - sizeof(OdArrayBuffer)), ...);
}
// And each element each pointer of the array points to.
template <class T>
void PrefetchPointees(const OdArray<T*>& a) {
  // The pointers themselves must be read to ask for what they point to, so this waits for the
  // array if it has not arrived yet.
  PrefetchArray(a);
  for (T* const* p = a.getPtr(), *const* end = p + a.size(); p != end; ++p) __builtin_prefetch(*p);
}
}  // namespace

void YlRcBarSummary::prefetchWorkingHeads() const {
  // Not the description masks, which a build does not read.
  const char* skipFrom = reinterpret_cast<const char*>(mask);
  const char* skipTo = reinterpret_cast<const char*>(maskEx + kSchemeMaskChars);
  // A block of 64 bytes that touches the masks even partly is passed over.
  for (const char* p = reinterpret_cast<const char*>(this), *end = p + sizeof(*this); p < end; p += 64)
    if (p + 64 <= skipFrom || p >= skipTo) __builtin_prefetch(p);
  PrefetchHeads(vertices, textPositions, textDirections, bulges, vertexFlags, textFlags, textColours, textStyles,
                textOffsets, texts, arcMarks, bendMarks, obliqueDirections, obliqueLines, arcDiameterMarks);
}

// Reads each array's size from its header, so it pays only after prefetchWorkingHeads has had time
// to bring the headers in; createScheme solves the vertices in between.
void YlRcBarSummary::prefetchWorkingState() const {
  PrefetchArray(vertices);
  PrefetchArray(textPositions);
  PrefetchArray(textDirections);
  PrefetchArray(bulges);
  PrefetchArray(vertexFlags);
  PrefetchArray(textFlags);
  PrefetchArray(textColours);
  PrefetchArray(textStyles);
  PrefetchArray(textOffsets);
  PrefetchPointees(texts);
  PrefetchPointees(arcMarks);
  PrefetchPointees(bendMarks);
  PrefetchPointees(obliqueDirections);
  PrefetchPointees(obliqueLines);
  PrefetchArray(arcDiameterMarks);
}

// Empties what a build fills anew and frees the records the scheme owns. Text flags and offsets,
// arc and bend marks and the oblique directions are not cleared here, so they last from one build
// into the next.
void YlRcBarSummary::cleanUp() {
  vertices.clear();
  textPositions.clear();
  textDirections.clear();
  textColours.clear();
  textStyles.clear();
  bulges.clear();
  vertexFlags.clear();
  FreeSchemeTexts(texts);
  for (ObliqueTextRecord* line : obliqueLines) delete line;
  obliqueLines.clear();
  for (arcDiamData* mark : arcDiameterMarks) delete mark;
  arcDiameterMarks.clear();
  delete freeLengthData;
  freeLengthData = nullptr;
}

// Rebuilds the scheme from its definition. The order matters: the outline is filled and mapped
// into the drawing, then opened, and the oblique texts are made while there is still one length
// per segment. Rounding and hooks then add vertices, and the description comes last, from the
// finished lists.
Orva::ErrorStatus YlRcBarSummary::createScheme() {
  prefetchWorkingHeads();
  OdDbObjectPtr held;
  YlRcBarDefinition* definition = tempDefinition;
  if (!definition) {
    // Both early returns come before cleanUp, so a definition that cannot be opened leaves the
    // former scheme whole. An object of another class returns 0 and also changes nothing.
    const OdResult opened = definitionId.openObject(held, OdDb::kForRead);
    if (opened != eOk) return opened;
    definition = YlRcBarDefinition::cast(held).get();
    if (!definition) return 0;
  }
  // The definition's own vertices are read first where the scheme may: rounding them touches nothing of
  // the scheme, so the heads asked for arrive meanwhile and the rest is asked for without waiting on them.
  OdArray<double> lengths;
  const YlRcBarVertexArray* solved = ownSolvedVertices(*definition, lengths);
  prefetchWorkingState();
  // The description measures each of its texts: one drawing context for them all, and the two styles,
  // which nothing in a build changes, looked up once.
  TextMeasuringPass measuring;
  measuring.holdStyle(textStyle);
  measuring.holdStyle(obliqueTextStyle);
  // Its many numbers: the settings looked up once.
  const UnitsAndInputs::SettingsPass settingsOnce;
  // Its texts mostly those of the build before: copied into their buffers.
  const SchemeTextReuse reused(texts);
  // Must follow the construction of reused, which needs the old texts while they still exist.
  cleanUp();
  double totalStep = 0.0, rounding = 0.0, arcStep = 0.0;
  definition->getBarRounding(totalStep, rounding, arcStep);
  YlRcBarAnchor hooks[2];
  OdArray<double> arcRadii, bendRadii, bendAngles;
  const Orva::ErrorStatus result = fillFromDef(definition, hooks, lengths, arcRadii, bendRadii, bendAngles, solved);
  // A base definition is as long as its bars in the counted elements (on the filtered layers); while no
  // elements were chosen, or outside a drawing, the length stays as it was.
  // Told by the class alone: a cast asks the registry, under its lock, for an extension a plain definition
  // never has.
  const YlRcBarBaseDefinition* base = definition->isKindOf(YlRcBarBaseDefinition::desc())
                                          ? static_cast<const YlRcBarBaseDefinition*>(definition)
                                          : nullptr;
  fromBaseDefinition = base != nullptr;
  // A null object id means the scheme is not in a drawing, so there are no elements to count.
  if (base && !objectId().isNull()) {
    OdArray<OdDbObjectId> elements;
    if (getSelectedOrAllElems(elements))
      baseDefinitionLength = elementLayerIds.isEmpty() ? base->getLength(elements, true, true, false, 0)
                                                       : base->getLength(elements, elementLayerIds);
  }
  // From here on the vertices are in drawing coordinates; the lengths and radii remain those of
  // the definition.
  transform2Scheme();
  // 2 stands for no sense determined: the closing value is not zero or there are fewer than three
  // vertices. Otherwise it becomes 1 for counter-clockwise and 0 for clockwise or a sum of zero.
  windingSense = 2;
  if (definition->getBarClosing() == 0 && vertices.size() > 2) {
    OdGeVector3d d1 = vertices[1] - vertices[0];
    double sum = 0.0;
    for (unsigned i = 2; i < vertices.size(); ++i) {
      const OdGeVector3d d2 = vertices[i] - vertices[i - 1];
      // A zero leg has no direction. Skipping it keeps d1 at the last real leg, so the turn across
      // it is still counted.
      if (d2.isZeroLength()) continue;
      double a = AngleAboutZ(d1, d2);
      // Turns the angle into a signed one: 270 degrees becomes -90, a turn to the right. The path
      // (0, 0), (10, 0), (10, 10), (0, 10) adds 90 twice, and the sense is 1.
      if (a > kPi) a -= kFullTurn;
      sum += a;
      d1 = d2;
    }
    windingSense = sum > 0.0 ? 1 : 0;
  }
  // Taken before the opening and the start hook can put another point at the head of the list.
  if (!vertices.isEmpty()) headBasePoint = vertices[0];
  obliquePrepare();
  if (open)
    ApplyOpening(vertices, openStartCount, openStartAbsolute, openStartAngle, openEndCount, openEndAbsolute,
                 openEndAngle);
  UnitsAndInputs units;
  BuildObliqueTexts(units, lengths, vertices, obliqueDirections, obliqueLines, readingDirection, obliqueTextStyle,
                    obliqueTextGap, obliqueTextColour, texts, textPositions, textDirections, textColours, textStyles,
                    definition->isBarToAxe(), barDiameter, nullptr, freeLengthData);
  const bool bends = barDiameter > minDiameter;
  const bool roundArcs = bends && describeArcs;
  hasStartAnchor = hooks[0].type != 0;
  hasEndAnchor = hooks[1].type != 0;
  // Must come before the hooks: it checks that lengths and bend lists match the vertices one for
  // one, and the entries a hook adds would make it return without rounding.
  computeRound(bends, lengths, bendRadii, bendAngles, rounding, nullptr);
  if (hasStartAnchor) addStartAnchor(hooks[0], lengths, false);
  if (hasEndAnchor) addEndAnchor(hooks[1], lengths, false);
  arcRoundPrepare(roundArcs);
  computeDescription(roundArcs, bends, lengths, arcRadii, bendRadii, rounding);
  restoreSegParam();
  return result;
}

// Builds the bare outline with its bends and hooks, without texts or opening, and always from the
// definition in the drawing. It does not call cleanUp, and fillFromDef appends, so the vertex
// lists must be empty beforehand.
Orva::ErrorStatus YlRcBarSummary::createSchemeEx() {
  OdDbObjectPtr held;
  const OdResult opened = definitionId.openObject(held, OdDb::kForRead);
  if (opened != eOk) return opened;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(held).get();
  if (!definition) return 0;
  double totalStep = 0.0, rounding = 0.0, arcStep = 0.0;
  definition->getBarRounding(totalStep, rounding, arcStep);
  YlRcBarAnchor hooks[2];
  OdArray<double> lengths, arcRadii, bendRadii, bendAngles;
  const Orva::ErrorStatus result = fillFromDef(definition, hooks, lengths, arcRadii, bendRadii, bendAngles);
  hasStartAnchor = hooks[0].type != 0;
  hasEndAnchor = hooks[1].type != 0;
  transform2Scheme();
  // With bends false the corners are still drawn round, but the lengths stay whole and no entries
  // are put in for the bends.
  computeRound(false, lengths, bendRadii, bendAngles, rounding, nullptr);
  if (hasStartAnchor) addStartAnchor(hooks[0], lengths, false);
  if (hasEndAnchor) addEndAnchor(hooks[1], lengths, false);
  return result;
}

// Replaces each corner outside an arc by two tangent points with a bulge between them. With bends
// set, the lengths are divided the same way, so there is again one per segment. fixedBends may
// supply ready points for some corners; its entries must be in rising order of vertex, since only
// the next unused one is compared.
void YlRcBarSummary::computeRound(bool bends, OdArray<double>& lengths, const OdArray<double>& bendRadii,
                                  const OdArray<double>& bendAngles, const double& rounding,
                                  const OdArray<void*>* fixedBends) {
  UnitsAndInputs units;
  const double u = units.getUnitFactor();
  const OdGeTol zero(1e-6 * u, 1e-6 * u);
  const unsigned n = vertices.size();
  if (n <= 2) return;
  const unsigned m = n - 1;
  // All three lists are indexed by vertex below; if the sizes disagree the outline stays with its
  // sharp corners.
  if (bendRadii.size() != m - 1 || bendAngles.size() != m - 1 || lengths.size() != m) return;
  const double scale = def2Scheme.scale();
  OdArray<double> newLengths;
  OdGePoint3dArray newVertices;
  OdArray<double> newBulges;
  OdArray<OdInt32> newFlags;
  // Each bend outside an arc becomes two vertices, and each hook put on next adds two more.
  newLengths.reserve(2 * m + 4);
  newVertices.reserve(2 * n + 4);
  newBulges.reserve(2 * n + 4);
  newFlags.reserve(2 * n + 4);
  // Read through const views: the lists are only read here.
  const OdGePoint3dArray& vertices = this->vertices;
  const OdArray<OdInt32>& vertexFlags = this->vertexFlags;
  const OdArray<double>& bulges = this->bulges;
  const OdArray<double>& given = lengths;
  newLengths.append(given[0]);
  newVertices.append(vertices[0]);
  newBulges.append(bulges[0]);
  newFlags.append(vertexFlags[0]);
  bool inArc = vertexFlags[0] == kArc;
  unsigned nextFixed = 0;
  for (unsigned j = 1; j < m; ++j) {
    const unsigned k = j - 1;
    const FilletItem* fixed = nullptr;
    if (fixedBends && nextFixed < fixedBends->size()) {
      const auto* candidate = static_cast<const FilletItem*>((*fixedBends)[nextFixed]);
      if (candidate && candidate->vertex == static_cast<int32_t>(j)) {
        fixed = candidate;
        ++nextFixed;
      }
    }
    // The flag stays on through the vertex that ends the arc, so both ends of an arc are copied as
    // they are and never rounded.
    if (vertexFlags[j] == kArc) inArc = true;
    if (inArc) {
      newLengths.append(given[j]);
      newVertices.append(vertices[j]);
      newFlags.append(vertexFlags[j]);
      newBulges.append(bulges[j]);
    } else {
      const double radius = bendRadii[k];
      // The tangent length for a radius of 1: a right angle gives 1. The limit of 5 takes hold at
      // corners sharper than about 22.6 degrees, where the tangent would grow without bound.
      const double f = std::min(5.0, std::fabs(std::tan(0.5 * (kPi - bendAngles[k]))));
      double rounded = f * radius;
      // Goes to the nearest multiple: 40 with a rounding of 25 gives 40 / 25 + 0.5 = 2.1, cut to
      // 2, so 50. A rounding of zero is passed over, which also avoids the division.
      if (rounding > 1e-6) rounded = static_cast<long long>(rounded / rounding + 0.5) * rounding;
      const double drawn = radius * scale * u;
      const OdGeVector3d back = vertices[j - 1] - vertices[j];
      const OdGeVector3d forward = vertices[j + 1] - vertices[j];
      double tangent = drawn, bulge = 0.0;
      // Legs in one line have no bend. Their vertex still becomes two points, with bulge 0 and the
      // drawn radius as distance, so that the count of vertices and lengths does not depend on the
      // angle.
      if (!back.crossProduct(forward).isZeroLength(zero)) {
        // Positive for a left turn. Going along +X and then +Y, the angle from back to forward is
        // 270 degrees, so t is 90, the tangent equals the drawn radius and the bulge is tan(22.5)
        // = 0.414.
        const double t = AngleAboutZ(back, forward) - kPi;
        tangent = drawn * std::tan(std::fabs(t) / 2.0);
        bulge = std::tan(t / 4.0);
      }
      // The bend's share is taken from both legs, so the total is unchanged: legs of 500 and 300
      // with 50 rounded become 450, 100 and 250.
      if (bends) newLengths.last() -= rounded;
      // Each leg's length taken once, for the kit's zero test, its unit vector and the tangent's bound.
      const double backLength = back.length(), forwardLength = forward.length();
      OdGePoint3d backPoint = vertices[j];
      // The distance is held to the length of the leg, so the tangent point cannot pass the
      // neighbouring vertex; a zero leg leaves the point at the corner.
      if (!(backLength <= zero.equalVector()))
        backPoint += UnitOfLength(back, backLength) * std::min(backLength, tangent);
      if (fixed) {
        backPoint = fixed->start;
        // The size of the bulge comes from the given bend but its sign from the turn computed
        // here, so the arc goes round the corner the right way.
        bulge = std::copysign(std::fabs(fixed->bulge), bulge);
      }
      newVertices.append(backPoint);
      newFlags.append(kBend);
      newBulges.append(bulge);
      if (bends) newLengths.append(2.0 * rounded);
      OdGePoint3d forwardPoint = vertices[j];
      if (!(forwardLength <= zero.equalVector()))
        forwardPoint += UnitOfLength(forward, forwardLength) * std::min(forwardLength, tangent);
      if (fixed) forwardPoint = fixed->end;
      newVertices.append(forwardPoint);
      newFlags.append(kStraight);
      newBulges.append(0.0);
      newLengths.append(given[j]);
      if (bends) newLengths.last() -= rounded;
    }
    if (vertexFlags[j] != kArc) inArc = false;
  }
  newVertices.append(vertices[m]);
  newFlags.append(kLast);
  newBulges.append(bulges[m]);
  // The names without this-> are the const views declared above, so the members must be named in
  // full. They are replaced only after the loop because those views, and given, refer to them.
  this->vertices = std::move(newVertices);
  this->vertexFlags = std::move(newFlags);
  this->bulges = std::move(newBulges);
  lengths = std::move(newLengths);
}

// Bends the hook at the bar's start. The first two vertices are taken into the frame without
// rotation, the shape is made there, and its points are turned back. The lists change only when
// three points were made.
void YlRcBarSummary::addStartAnchor(YlRcBarAnchor hook, OdArray<double>& lengths, bool mirrored) {
  if (vertices.size() < 2) return;
  const HookFrame frame = HookFrameOf(def2Scheme);
  double bulge = bulges[0];
  // The vertices are mapped through the inverse, so the bulge of the first segment has to follow
  // if that mapping mirrors.
  if (frame.inverseTurns) bulge = -bulge;
  UnitsAndInputs units;
  const double scale = units.getUnitFactor() * def2Scheme.scale();
  OdGePoint3dArray points;
  double hookBulge = 0.0;
  HookShape(hook).buildPoints(frame.inverse * vertices[0], frame.inverse * vertices[1], bulge, barDiameter, scale,
                              mirrored, points, hookBulge);
  if (points.size() < 3) return;
  for (OdGePoint3d& p : points) p.transformBy(frame.rotation);
  if (frame.rotationTurns) hookBulge = -hookBulge;
  insertStartHook(points, hookBulge, hook.length, lengths);
}

// Each insertion goes to the front, so the points enter in reverse and the bar then reads
// points[2], points[1], points[0]: the straight leg, the bend, the old outline. points needs at
// least three entries and the vertex list at least one.
void YlRcBarSummary::insertStartHook(const OdGePoint3dArray& points, double bendBulge, double length,
                                     OdArray<double>& lengths) {
  vertices[0] = points[0];
  vertices.insertAt(0, points[1]);
  vertexFlags.insertAt(0, kHookBend);
  bulges.insertAt(0, bendBulge);
  // The bend itself gets length 0; the hook's whole length stands on its leg.
  lengths.insertAt(0, 0.0);
  vertices.insertAt(0, points[2]);
  vertexFlags.insertAt(0, kHookLeg);
  bulges.insertAt(0, 0.0);
  lengths.insertAt(0, length);
}

void YlRcBarSummary::appendEndHook(const OdGePoint3dArray& points, double bendBulge, double length,
                                   OdArray<double>& lengths) {
  const unsigned n = vertices.size();
  vertices[n - 1] = points[0];
  // The former last vertex now begins the bend, so its bulge slot is used for it. The sign is
  // reversed because the bar runs into the bend here, from points[0] to points[1], and the
  // opposite way at the start.
  bulges[n - 1] = -bendBulge;
  vertexFlags[n - 1] = kHookBend;
  vertices.append(points[1]);
  vertexFlags.append(kHookLeg);
  bulges.append(0.0);
  lengths.append(0.0);
  vertices.append(points[2]);
  vertexFlags.append(kLast);
  bulges.append(0.0);
  lengths.append(length);
}

void YlRcBarSummary::addEndAnchor(YlRcBarAnchor hook, OdArray<double>& lengths, bool mirrored) {
  const unsigned n = vertices.size();
  if (n < 2) return;
  const HookFrame frame = HookFrameOf(def2Scheme);
  // The last segment's bulge stands at its first vertex, n - 2. The hook shape sees the bar from
  // its end backwards, and an arc walked the other way has the opposite sign.
  double bulge = -bulges[n - 2];
  if (frame.inverseTurns) bulge = -bulge;
  UnitsAndInputs units;
  const double scale = units.getUnitFactor() * def2Scheme.scale();
  // hook is passed by value, so the caller's anchor keeps its direction.
  if (endTurn) hook.direction = -hook.direction;
  OdGePoint3dArray points;
  double hookBulge = 0.0;
  HookShape(hook).buildPoints(frame.inverse * vertices[n - 1], frame.inverse * vertices[n - 2], bulge, barDiameter,
                              scale, mirrored, points, hookBulge);
  if (points.size() < 3) return;
  for (OdGePoint3d& p : points) p.transformBy(frame.rotation);
  if (frame.rotationTurns) hookBulge = -hookBulge;
  appendEndHook(points, hookBulge, hook.length, lengths);
}

// ---- text placing

OdGePoint2d YlRcBarSummary::measureText(const char16_t* text, bool raw) const {
  OdGePoint2d size;
  MeasureTextSize(size, textStyle, text, true, -1, raw);
  return size;
}

// The lists of texts, positions, directions, colours and styles run in parallel, and one entry
// goes to each. If the copy cannot be made nothing is added, so that index i means the same text
// in all five. A null text is handled as one of length 0.
void YlRcBarSummary::appendText(const char16_t* text, const OdGePoint3d& position, const OdGeVector3d& direction) {
  size_t n = 0;
  while (text && text[n]) ++n;
  char16_t* copy = CopySchemeText(text, n);
  if (!copy) return;
  texts.append(copy);
  textPositions.append(position);
  textDirections.append(direction);
  textColours.append(textColour);
  // The address of the scheme's own style is stored, not a copy: a later change of the style
  // reaches these texts, and the pointer is valid only as long as the scheme.
  textStyles.append(&textStyle);
}

namespace {
// The direction of p1 to p2; a zero segment marks the scheme and reads along X.
OdGeVector3d SegmentDirection(const OdGePoint3d& p1, const OdGePoint3d& p2, OdUInt32& schemeType) {
  const OdGeVector3d d = p2 - p1;
  const double length = d.length();
  // Dividing by such a length would give a meaningless direction; X lets the text still be placed,
  // and the mark on the scheme records the case.
  if (length < 1e-6) {
    schemeType |= YlRcBarSummary::kZeroSegment;
    return OdGeVector3d::kXAxis;
  }
  return UnitOfLength(d, length);
}
OdGePoint3d FlatMiddle(const OdGePoint3d& p1, const OdGePoint3d& p2) {
  return OdGePoint3d((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0, 0.0);
}
}  // namespace

void YlRcBarSummary::linearPosition(const OdGePoint3d& p1, const OdGePoint3d& p2, const char16_t* text,
                                    const OdGeVector3d* side) {
  const OdGePoint2d size = measureText(text);
  const OdGeVector3d d = SegmentDirection(p1, p2, schemeType);
  const OdGeVector3d direction = ReadsBackwardFrom(readingDirection, d) ? -d : d;
  OdGeVector3d n = OdGeVector3d::kZAxis.crossProduct(direction);
  double distance = textGap;
  // The position is the lower left corner of the text, so below the line the text's own height
  // must be added. With a gap of 2 and a height of 5 the corner lies 7 below and the text fills 2
  // to 7.
  if (side && n.dotProduct(*side) < 0.0) {
    n = -n;
    distance += size.y;
  }
  appendText(text, FlatMiddle(p1, p2) + n * distance - direction * (size.x / 2.0), direction);
}

void YlRcBarSummary::arcPosition(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius,
                                 const char16_t* text, bool inside) {
  // The bulge is the tangent of a quarter of the opening, so twice its arc tangent is half the
  // opening.
  arcPosition(p1, p2, bulge, radius, text, inside, std::cos(2.0 * std::atan(bulge)));
}

void YlRcBarSummary::arcPosition(const OdGePoint3d& p1, const OdGePoint3d& p2, double bulge, double radius,
                                 const char16_t* text, bool inside, double halfAngleCosine) {
  const OdGePoint2d size = measureText(text);
  const OdGeVector3d d = SegmentDirection(p1, p2, schemeType);
  const bool backward = ReadsBackwardFrom(readingDirection, d);
  const OdGeVector3d direction = backward ? -d : d;
  double distance = textGap;
  // These are the cases where the text's upward direction points back towards the arc, so its
  // height must fit between the arc and its base line.
  if (backward ? bulge < 0.0 : bulge >= 0.0) distance += textHeight;
  // Adds the rise of the arc over its chord, because the distance is measured from the middle of
  // the chord. A half circle of radius 50 has a cosine of 0 and adds the full 50. The radius must
  // therefore be in the units of the points.
  distance += radius * (1.0 - halfAngleCosine);
  OdGeVector3d n = d.crossProduct(OdGeVector3d::kZAxis);
  if (bulge < 0.0) n = -n;
  // Draws the text back from the crown into the arc, deeper for wide texts and strong curves:
  // width 20, bulge 0.5, height 3 and gap 1 take off 10 + 3 + 1 = 14.
  if (inside) distance -= size.x * std::fabs(bulge) + textHeight + textGap;
  appendText(text, FlatMiddle(p1, p2) + n * distance - direction * (size.x / 2.0), direction);
}

OdGePoint2d YlRcBarSummary::radiusPosition(const OdGePoint3d& tip, const OdGePoint3d& base, const OdGePoint3d& other,
                                           const char16_t* text) {
  const OdGePoint2d size = measureText(text);
  const OdGeVector3d q = UnitOrZero(tip - base);
  const OdGeVector3d r = other - base;
  // Tells on which side of the line the other point lies; v is then chosen to point away from it,
  // so the text stands on the free side.
  const double turn = r.crossProduct(q).dotProduct(OdGeVector3d::kZAxis);
  OdGeVector3d v = OdGeVector3d::kZAxis.crossProduct(q);
  OdGeVector3d direction = q;
  double along = textGap, sideways = textGap;
  if (ReadsBackwardFrom(readingDirection, q)) {
    direction = -q;
    // A text read backwards starts at its far end and runs towards the base: with width 20 and gap
    // 2 it starts 22 from the base and ends 2 from it.
    along = size.x + textGap;
    if (turn < 0.0) v = -v;
    else sideways = textGap + textHeight;
  } else if (turn < 0.0) {
    sideways = textGap + textHeight;
    v = -v;
  }
  appendText(text, base + v * sideways + q * along, direction);
  return size;
}

// ---- extents, head points and placing

void YlRcBarSummary::computeExtents(const OdGeVector3d& dirX, const OdGeVector3d& dirY, OdGePoint2d& size,
                                    OdGeVector3d& corner, OdGePoint3d& start, bool withoutTexts) const {
  // Measures the scheme along two given directions, which should be perpendicular unit vectors.
  // Without vertices size, corner and start are left as the caller set them.
  assertReadEnabled();
  if (vertices.isEmpty()) return;
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  bool any = false;
  auto widen = [&](const OdGePoint3d& p) {
    const double x = p.asVector().dotProduct(dirX), y = p.asVector().dotProduct(dirY);
    // The first point sets all four limits; beginning from zero would pull the origin into the
    // box.
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (const OdGePoint3d& p : vertices) widen(p);
  // Taken before the oblique lines and texts widen the limits, so start is the corner of the
  // outline alone.
  start = OdGePoint3d::kOrigin + dirX * minX + dirY * minY;
  start.z = 0.0;
  for (const ObliqueTextRecord* line : obliqueLines)
    if (line) widen(line->cornerPoint);
  if (!withoutTexts) {
    for (unsigned i = 0; i < texts.size() && i < textPositions.size() && i < textDirections.size(); ++i) {
      // The position is the lower left corner and the text may be turned, so all four corners have
      // to be measured.
      const OdGePoint2d box = measureText(texts[i], false);
      const OdGePoint3d& p = textPositions[i];
      const OdGeVector3d& d = textDirections[i];
      const OdGeVector3d up = OdGeVector3d::kZAxis.crossProduct(d);
      for (const OdGePoint3d& q : {p, p + d * box.x, p + d * box.x + up * box.y, p + up * box.y}) widen(q);
    }
  }
  // One text height is added at each end along dirX and nothing along dirY. An outline from 0 to
  // 100 with text height 3 gives a width of 106 and a corner at -3.
  size.set(maxX - minX + 2.0 * textHeight, maxY - minY);
  corner = dirX * (minX - textHeight) + dirY * minY;
  corner.z = 0.0;
}

// The identity of a vector is the zero vector, so callers get no direction here.
void YlRcBarSummary::getHeadVector(OdGeVector3d& vector) const { vector = OdGeVector3d::kIdentity; }

// Once hooks are added, the first and last vertices are the free ends of the hooks. An empty
// scheme leaves point unchanged.
void YlRcBarSummary::getHeadPosition(OdGePoint3d& point, bool first) const {
  assertReadEnabled();
  if (vertices.isEmpty()) return;
  point = first ? vertices.first() : vertices.last();
}

// Turns the definition into the view before it is flattened. Kind 1 tips it a quarter turn about
// its horizontal axis, so what stood upright lies in the drawing plane; kind 2 turns its Z axis
// onto the drawing's. Other kinds are flattened as they stand.
void YlRcBarSummary::computeTransMatrix(int viewKind) {
  if (viewKind == 1) {
    OdGeVector3d u = OdGeVector3d::kXAxis;
    u.transformBy(def2Scheme);
    u.z = 0.0;
    // The X axis stands upright and has no image in the plane, so the Y axis serves instead.
    if (u.length() < 1e-6) {
      u = OdGeVector3d::kYAxis;
      u.transformBy(def2Scheme);
      u.z = 0.0;
    }
    u = UnitOrZero(u);
    // The sign of u decides which way the quarter turn goes, so it is settled by the reading sense
    // before the rotation is made.
    if (ReadsBackward(AngleAboutZ(OdGeVector3d::kXAxis, u))) u = -u;
    if (!u.isZeroLength()) def2Scheme = OdGeMatrix3d::rotation(-1.5707963267948966, u) * def2Scheme;
  } else if (viewKind == 2) {
    OdGeVector3d w = OdGeVector3d::kZAxis;
    w.transformBy(def2Scheme);
    const OdGeVector3d u = UnitOrZero(w.crossProduct(OdGeVector3d::kZAxis));
    // The axis is perpendicular to both Z directions. It is zero when they are already parallel,
    // also when opposite, and the matrix then stays as it is.
    if (!u.isZeroLength()) def2Scheme = OdGeMatrix3d::rotation(w.angleTo(OdGeVector3d::kZAxis, u), u) * def2Scheme;
  }
  Flatten(def2Scheme);
}

void YlRcBarSummary::getSchemeDir(OdGeVector3d& direction) const {
  direction = OdGeVector3d::kIdentity;
  OdDbObjectPtr object;
  if (!definitionId.isNull() && definitionId.openObject(object, OdDb::kForRead) == eOk)
    if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get())
      if (definition->getTypeShape() == 37) direction = readingDirection;
  // An axis is tried only while the direction is still practically zero: first X, then Y if X has
  // no image in the plane. If both vanish the result is the zero vector.
  for (const OdGeVector3d& axis : {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis}) {
    if (direction.length() >= 1e-6) break;
    direction = axis;
    direction.transformBy(def2Scheme);
    direction.z = 0.0;
  }
  direction = UnitOrZero(direction);
}

// Places the scheme exactly as the definition lies, dropping any placing of its own. Unlike
// Flatten it puts 1 on the Z axis instead of the scale and leaves the Z translation in.
void YlRcBarSummary::setDef2SchemeFromDef() {
  assertWriteEnabled();
  OdDbObjectPtr object;
  if (definitionId.isNull() || definitionId.openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return;
  def2Scheme = definition->getBaseMatrix();
  def2Scheme.entry[2][0] = def2Scheme.entry[2][1] = 0.0;
  def2Scheme.entry[2][2] = 1.0;
}
