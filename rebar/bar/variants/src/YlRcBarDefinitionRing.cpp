/*
 * Defines a ring bar and, derived from it, a spring bar, mostly by passing the object to the
 * shared templates of ringcore. The stored values are the ring fields and, for a spring, its
 * pitches and heights; the vertices, the grips and the length are worked out from them by
 * solveBar. Setters change only the stored values, so a solve has to follow before the geometry
 * agrees with them. Reading a drawing record ends with such a solve, and a grip drag goes through
 * editVerticesDragg to editByGrips, which solves the definition in place or files a changed copy.
 */
#include "YlRcBarDefinitionRing.h"

#include "DbDxfFiler.h"
#include "RingCore.h"
#include "TZDataBar.h"

// The spring names the ring as its parent class, so a kind test for the ring also accepts a
// spring. Code meant for plain rings has to rule the spring out first, as normalizeDefinition
// does.
ODRX_DXF_DEFINE_MEMBERS(YlRcBarDefinitionRing, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 8, 0, u"YLRCBARDEFINITIONRING",
                        u"YlRcBarDefinitionRing | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarDefinitionSpring, YlRcBarDefinitionRing, DBOBJECT_CONSTR, 31, 8, 0,
                        u"YLRCBARDEFINITIONSPRING", u"YlRcBarDefinitionSpring | Description: MOBREL+ RC")

namespace {

// Not the yard rules: the radius follows the bar-to-axis flag, and the extra length rounding is
// taken into account.
const ringcore::Rules kRing{false};

// A missing settings record gives the record's defaults.
const TZDataBar& settingsOr(const TZDataBar* settings) {
  // Static because a reference to it is returned; it is built at the first call and then shared by
  // all later ones.
  static const TZDataBar defaults;
  return settings ? *settings : defaults;
}

}  // namespace

// ---- construction

YlRcBarDefinitionRing::YlRcBarDefinitionRing() : grips(new YlRcBarVertexArray) {}

YlRcBarDefinitionRing::YlRcBarDefinitionRing(double diameter, const OdGeMatrix3d& matrix, double start, double angle,
                                             TZBar::TzCoverDirType type2, TZBar::TzCoverDirType type1,
                                             const YlRcBarAnchor* anchorStart, const YlRcBarAnchor* anchorEnd,
                                             double cover2, double cover1, double barDiam, const OdChar* material,
                                             double round, const OdChar* mark, TypeShapeId shape,
                                             TZBar::TzOpenTypes close, bool toAxe, TZBar::TzRoundTypes rType,
                                             TZBar::TzRoundAnchorTypes rAnchorType, const OdChar* defName, double u20,
                                             double o20)
    : YlRcBarDefinition(nullptr, matrix, OdGePoint3d::kOrigin, OdGeVector3d(), OdGeVector3d(), anchorStart, anchorEnd,
                        0.0, 0.0, barDiam, material, round, round, round, mark, shape, close, toAxe, rType,
                        rAnchorType, defName, u20, o20),
      grips(new YlRcBarVertexArray) {
  // The arguments run type2 before type1 and cover2 before cover1, as in the constructors. Each
  // pair has one type, so a swap would compile unnoticed.
  ringcore::setRing(*this, diameter, start, angle, type2, type1, cover2, cover1);
}

YlRcBarDefinitionRing::YlRcBarDefinitionRing(double diameter, const OdGeMatrix3d& matrix, double start, double angle,
                                             TZBar::TzCoverDirType type2, TZBar::TzCoverDirType type1, double cover2,
                                             double cover1, double barDiam, const OdChar* material, const OdChar* mark,
                                             TypeShapeId shape, TZBar::TzOpenTypes close, const OdChar* defName,
                                             const TZDataBar* settings)
    : YlRcBarDefinition(nullptr, matrix, OdGePoint3d::kOrigin, OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0,
                        0.0, barDiam, material, mark, shape, close, defName, settingsOr(settings)),
      grips(new YlRcBarVertexArray) {
  // This form takes its settings from the record and passes no anchors to the base.
  ringcore::setRing(*this, diameter, start, angle, type2, type1, cover2, cover1);
}

YlRcBarDefinitionRing::YlRcBarDefinitionRing(double diameter, const OdGeMatrix3d& matrix, double start, double angle,
                                             TZBar::TzCoverDirType type2, TZBar::TzCoverDirType type1,
                                             const OdGeVector3d& cvStart, const OdGeVector3d& cvEnd, double cover2,
                                             double cover1, double cStart, double cEnd, double barDiam,
                                             const OdChar* material, double round, const OdChar* mark,
                                             TypeShapeId shape, TZBar::TzOpenTypes close, bool toAxe,
                                             TZBar::TzRoundTypes rType, const OdChar* defName, double u20, double o20)
    : YlRcBarDefinition(nullptr, matrix, OdGePoint3d::kOrigin, cvStart, cvEnd, nullptr, nullptr, cStart, cEnd, barDiam,
                        material, round, round, round, mark, shape, close, toAxe, rType, 0, defName, u20, o20),
      grips(new YlRcBarVertexArray) {
  // The single rounding value fills all three rounding arguments of the base, and the anchor
  // rounding type is 0.
  ringcore::setRing(*this, diameter, start, angle, type2, type1, cover2, cover1);
}

YlRcBarDefinitionRing::YlRcBarDefinitionRing(double diameter, const OdGeMatrix3d& matrix, double start, double angle,
                                             TZBar::TzCoverDirType type2, TZBar::TzCoverDirType type1,
                                             const OdGeVector3d& cvStart, const OdGeVector3d& cvEnd, double cover2,
                                             double cover1, double cStart, double cEnd, double barDiam,
                                             const OdChar* material, const OdChar* mark, TypeShapeId shape,
                                             TZBar::TzOpenTypes close, const OdChar* defName,
                                             const TZDataBar* settings)
    : YlRcBarDefinition(nullptr, matrix, OdGePoint3d::kOrigin, cvStart, cvEnd, nullptr, nullptr, cStart, cEnd, barDiam,
                        material, mark, shape, close, defName, settingsOr(settings)),
      grips(new YlRcBarVertexArray) {
  ringcore::setRing(*this, diameter, start, angle, type2, type1, cover2, cover1);
}

YlRcBarDefinitionRing::YlRcBarDefinitionRing(const YlRcBarDefinitionRing& source, const OdChar* mark,
                                             const OdGePoint3dArray* points, const OdArray<double>* values,
                                             const double* cStart, const double* cEnd)
    : YlRcBarDefinition(source, mark, points, values, cStart, cEnd), grips(new YlRcBarVertexArray) {
  // The base copies its own part only, so the ring fields are carried over here. The grips are not
  // copied: the new definition starts with an empty array of its own, which its first solve fills.
  ringcore::copyRing(*this, source);
}

YlRcBarDefinitionRing::~YlRcBarDefinitionRing() {
  // The array belongs to this object, so a pointer got from the second getGrips form ends with it.
  delete grips;
  grips = nullptr;
}

// ---- filing: the definition part without vertices, then the ring's seven fields

void YlRcBarDefinitionRing::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  // The order is the record format: dwgInFields reads the same parts in the same sequence, and a
  // spring's pairs follow the ring fields.
  writeDwg(filer, false);
  ringcore::writeRing(*this, filer);
}

OdResult YlRcBarDefinitionRing::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  // A failure here or in the ring fields returns before the vertices are cleared, so nothing is
  // solved from a partly read record.
  OdResult res = readDwg(filer, false);
  if (res != eOk) return res;
  res = ringcore::readRing(*this, filer);
  if (res != eOk) return res;
  ringcore::clearVertices(*this);
  // Has to precede the solve: roundRing rounds by rounding[1] when this value is not 0 and
  // afterwards puts it back into rounding[0]. With roundings 5 and 10 the length is rounded to
  // steps of 10, and rounding[0] is 5 again at the end.
  extraLengthRounding = rounding[0];
  // The solve's result is not used here, so the length checks, which ask the settings libraries and
  // change no member, are left out.
  solveBar(false, false);
  return eOk;
}

void YlRcBarDefinitionRing::dxfOutFields(OdDbDxfFiler*) const { assertReadEnabled(); }

OdResult YlRcBarDefinitionRing::dxfInFields(OdDbDxfFiler*) {
  assertWriteEnabled();
  return eOk;
}

// ---- grips

Orva::ErrorStatus YlRcBarDefinitionRing::getGrips(YlRcBarVertexArray& out, OdGeVector3d* cvStart, OdGeVector3d* cvEnd,
                                                  double* cStart, double* cEnd, TZBar::TzOpenTypes* closing) {
  // The copies are appended, so whatever the caller's array held before stays in front of them.
  ringcore::copyGrips(*grips, out);
  ringcore::fillGripOutputs(*this, cvStart, cvEnd, cStart, cEnd, closing);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinitionRing::getGrips(const YlRcBarVertexArray** out, OdGeVector3d* cvStart,
                                                  OdGeVector3d* cvEnd, double* cStart, double* cEnd,
                                                  TZBar::TzOpenTypes* closing) {
  // Hands out the definition's own array, not a copy; the next solve rewrites it and the caller
  // must not delete it.
  if (out) *out = grips;
  ringcore::fillGripOutputs(*this, cvStart, cvEnd, cStart, cEnd, closing);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinitionRing::solveGrips() {
  // The two grips face each other across the centre, so their distance is the diameter, which is
  // how a drag reads it back. A diameter of 800 gives grips at x = -400 and x = 400; pulling one
  // to x = 600 asks for a diameter of 1000.
  ringcore::setGrips(*grips, {OdGePoint3d(-ringDiameter / 2.0, 0, 0), OdGePoint3d(ringDiameter / 2.0, 0, 0)});
  return 0;
}

// ---- length, solve, rounding and checks

double YlRcBarDefinitionRing::getLength(bool rounded, bool withAnchors, bool, int32_t) const {
  // The length is radius times angle in radians, plus the anchors if wanted. For a full circle of
  // diameter 1000 and a bar of 20 the radius is 510 and the length about 3204.4; with the
  // bar-to-axis flag it is 500 and about 3141.6.
  return ringcore::ringLength(*this, rounded, withAnchors, kRing);
}

Orva::ErrorStatus YlRcBarDefinitionRing::solveBar(bool check, bool quick) {
  // A failed length check does not stop the solve: the vertices are still laid and the check's
  // status is returned at the end. A failure to lay the vertices or build the sections takes its
  // place. With quick set, the anchors and sections are left out.
  return ringcore::solveRing(*this, check, quick);
}

// Can change the diameter as well as the length. With zero cover vectors, coverDirType1 of 1 and a
// step of 10, a length of 3141.59 becomes 3150 and a diameter of 1000 becomes about 1002.68. With
// coverDirType1 of 0 only the length changes.
Orva::ErrorStatus YlRcBarDefinitionRing::roundBar(bool) { return ringcore::roundRing(*this, kRing); }

Orva::ErrorStatus YlRcBarDefinitionRing::checkLengths() {
  // Tests the stored ringLength, which solveBar sets and rounds beforehand, so a call without a
  // solve judges an old length. The last argument is the bend factor switch in millimetres, where
  // the yard rules have 20.
  return ringcore::checkRing(*this, ringLength, ringDiameter, 16.0);
}

// The shared solve calls the ringcore function directly, so a change made only in this method
// would not reach solveBar.
Orva::ErrorStatus YlRcBarDefinitionRing::solveSurfPoints() { return ringcore::solveSurfPoints(*this); }

Orva::ErrorStatus YlRcBarDefinitionRing::testGeometry(int32_t* spanOut, int32_t* vertexOut) {
  return ringcore::testShape(*this, spanOut, vertexOut, 1);
}

void YlRcBarDefinitionRing::normalizeDefinition(OdGeVector3d*) {
  // A spring keeps its matrix. Its constructors pass a start angle of 0, so the line below would
  // replace the placement with the identity.
  if (isKindOf(YlRcBarDefinitionSpring::desc())) return;
  // The circle is laid from angle 0, so the start angle reaches the geometry through this matrix
  // alone. It replaces the former matrix: a start angle of pi/2 takes the point (500, 0, 0) to (0,
  // 500, 0).
  baseMatrix = OdGeMatrix3d::rotation(startAngle, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin);
}

// ---- accessors

void YlRcBarDefinitionRing::getRingCover(TZBar::TzCoverDirType* type1, TZBar::TzCoverDirType* type2, double* cover1,
                                         double* cover2) const {
  ringcore::getRingCover(*this, type1, type2, cover1, cover2);
}

void YlRcBarDefinitionRing::setRingCover(const TZBar::TzCoverDirType* type1, const TZBar::TzCoverDirType* type2,
                                         const double* cover1, const double* cover2) {
  // A null argument leaves its field as it is, so a caller can change one cover without knowing
  // the others.
  ringcore::setRingCover(*this, type1, type2, cover1, cover2);
}

void YlRcBarDefinitionRing::setRingDiameter(double diameter) {
  // Zero and negative values are dropped without a status and the old diameter stays. The grip
  // edits rely on this when two grips are dragged onto one point and the distance is 0.
  if (diameter > 0.0) ringDiameter = diameter;
}

void YlRcBarDefinitionRing::setBarStartAngle(double angle) {
  assertWriteEnabled();
  // In radians. The base matrix turns with it only when normalizeDefinition is next called.
  startAngle = angle;
}

void YlRcBarDefinitionRing::setBarAngle(double angle) {
  assertWriteEnabled();
  // In radians, since the length is radius times this angle. An angle that needs too many 10
  // degree steps shows up as 371 from the next solve.
  ringAngle = angle;
}

bool YlRcBarDefinitionRing::isEqualTo(const YlRcBarDefinitionRing* other) const {
  // Length, bar diameter and ring diameter are compared to within 1e-10. Start angle and covers do
  // not count, so rings that differ only in these are equal; null is never equal.
  return ringcore::ringEqual(*this, other);
}

// ---- grip edits

Orva::ErrorStatus YlRcBarDefinitionRing::editVerticesDragg(const YlRcBarVertexArray* given, OdDbObjectId,
                                                           TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                           OdGeMatrix3d* matrix) {
  // Gives 30 when the drag changes nothing, that is when the new grip distance matches the present
  // one or the diameter, and 5 for a missing or too short list. The unnamed object id is not used.
  return ringcore::ringDragVertices(*this, given, makeType, newId, matrix);
}

Orva::ErrorStatus YlRcBarDefinitionRing::editVerticesDragg(const OdGePoint3dArray* points, OdDbObjectId,
                                                           TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                           OdGeMatrix3d* matrix) {
  // The first point that differs from its grip starts the edit, and the new diameter is the
  // distance between points 0 and 1 whichever of them moved.
  return ringcore::ringDragPoints(*this, points, makeType, newId, matrix);
}

Orva::ErrorStatus YlRcBarDefinitionRing::editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                     double newDiameter, OdGeMatrix3d* matrix) {
  // An edit in place that fails a length check asks the user; a refusal restores the old diameter,
  // solves again and gives 353. An edit that files a copy gives 118 and the copy's id in newId,
  // and leaves this definition as it was.
  return ringcore::ringEdit(*this, makeType, newId, newDiameter, matrix);
}

// ---- the spring

YlRcBarDefinitionSpring::YlRcBarDefinitionSpring()
    : pitches(new OdArray<double>), dists(new OdArray<double>) {}

// The ring part gets start angle, ring angle, second cover type and second cover as 0, because a
// spring's shape comes from its pitches and heights. Both arrays are copied, so the caller keeps
// its own; null gives an empty array, never a null member.
YlRcBarDefinitionSpring::YlRcBarDefinitionSpring(const OdArray<double>* p, const OdArray<double>* h,
                                                 const OdGeMatrix3d& matrix, double diameter,
                                                 TZBar::TzCoverDirType type1, const OdGeVector3d& cvStart,
                                                 const OdGeVector3d& cvEnd, double cover1, double cStart, double cEnd,
                                                 double barDiam, const OdChar* material, double round,
                                                 const OdChar* mark, TypeShapeId shape, TZBar::TzOpenTypes close,
                                                 bool toAxe, TZBar::TzRoundTypes rType, const OdChar* defName,
                                                 double u20, double o20)
    : YlRcBarDefinitionRing(diameter, matrix, 0.0, 0.0, 0, type1, cvStart, cvEnd, 0.0, cover1, cStart, cEnd, barDiam,
                            material, round, mark, shape, close, toAxe, rType, defName, u20, o20),
      pitches(p ? new OdArray<double>(*p) : new OdArray<double>),
      dists(h ? new OdArray<double>(*h) : new OdArray<double>) {}

// Null settings may be passed on as they are, since the ring constructor puts the defaults in
// their place.
YlRcBarDefinitionSpring::YlRcBarDefinitionSpring(const OdArray<double>* p, const OdArray<double>* h,
                                                 const OdGeMatrix3d& matrix, double diameter,
                                                 TZBar::TzCoverDirType type1, const OdGeVector3d& cvStart,
                                                 const OdGeVector3d& cvEnd, double cover1, double cStart, double cEnd,
                                                 double barDiam, const OdChar* material, const OdChar* mark,
                                                 TypeShapeId shape, TZBar::TzOpenTypes close, const OdChar* defName,
                                                 const TZDataBar* settings)
    : YlRcBarDefinitionRing(diameter, matrix, 0.0, 0.0, 0, type1, cvStart, cvEnd, 0.0, cover1, cStart, cEnd, barDiam,
                            material, mark, shape, close, defName, settings),
      pitches(p ? new OdArray<double>(*p) : new OdArray<double>),
      dists(h ? new OdArray<double>(*h) : new OdArray<double>) {}

// The arrays are copied in depth. A grip edit scales the heights of the copy it makes, and with
// shared arrays that would alter the source too.
YlRcBarDefinitionSpring::YlRcBarDefinitionSpring(const YlRcBarDefinitionSpring& source, const OdChar* mark,
                                                 const OdGePoint3dArray* points, const OdArray<double>* values,
                                                 const double* cStart, const double* cEnd)
    : YlRcBarDefinitionRing(source, mark, points, values, cStart, cEnd),
      pitches(new OdArray<double>(*source.pitches)),
      dists(new OdArray<double>(*source.dists)) {}

YlRcBarDefinitionSpring::~YlRcBarDefinitionSpring() {
  delete pitches;
  delete dists;
  pitches = dists = nullptr;
}

void YlRcBarDefinitionSpring::dwgOutFields(OdDbDwgFiler* filer) const {
  YlRcBarDefinitionRing::dwgOutFields(filer);
  // Follows the ring fields, so the ring part of a spring's record has the same layout as a plain
  // ring's.
  ringcore::writePairs(filer, *pitches, *dists, false);
}

OdResult YlRcBarDefinitionSpring::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = YlRcBarDefinitionRing::dwgInFields(filer);
  if (res != eOk) return res;
  res = ringcore::readPairs(filer, *pitches, *dists, false);
  if (res != eOk) return res;
  // The ring reader has already solved once, before the pairs were known. The vertices are
  // therefore dropped and the solve repeated with the pitches and heights in place.
  ringcore::clearVertices(*this);
  // The solve's result is not used here, so the length checks, which ask the settings libraries and
  // change no member, are left out.
  solveBar(false, false);
  return eOk;
}

void YlRcBarDefinitionSpring::dxfOutFields(OdDbDxfFiler* filer) const { YlRcBarDefinitionRing::dxfOutFields(filer); }

OdResult YlRcBarDefinitionSpring::dxfInFields(OdDbDxfFiler*) { return eOk; }

double YlRcBarDefinitionSpring::getLength(bool rounded, bool withAnchors, bool, int32_t) const {
  // Gives 0, without even the anchors, when either array is empty or their sizes differ.
  return ringcore::springLength(*this, rounded, withAnchors);
}

Orva::ErrorStatus YlRcBarDefinitionSpring::solveBar(bool check, bool quick) {
  // Same sequence as the ring, with a helix laid in place of the circle. Rounding that rescales
  // the diameter leaves pitches and heights alone, and a length of 0 keeps the diameter.
  return ringcore::solveSpring(*this, check, quick);
}

Orva::ErrorStatus YlRcBarDefinitionSpring::testGeometry(int32_t* spanOut, int32_t* vertexOut) {
  // A spring is marked with closing -2 where a ring gets 1.
  return ringcore::testShape(*this, spanOut, vertexOut, -2);
}

Orva::ErrorStatus YlRcBarDefinitionSpring::solveGrips() {
  // A drag reads the radius between grips 0 and 1 and the height between grips 1 and 2, so their
  // order matters. Diameter 600 with heights 200 and 300 gives (300, 0, 0), the origin and (0, 0,
  // 500).
  ringcore::setGrips(*grips, {OdGePoint3d(ringDiameter / 2.0, 0, 0), OdGePoint3d::kOrigin,
                              OdGePoint3d(0, 0, getSpringHeight())});
  return 0;
}

void YlRcBarDefinitionSpring::setBaseMatrix(OdGeMatrix3d matrix) { baseMatrix = matrix; }

Orva::ErrorStatus YlRcBarDefinitionSpring::getPitch(int32_t i, double& v) const {
  return ringcore::getEntry(*pitches, i, v);
}
Orva::ErrorStatus YlRcBarDefinitionSpring::getDist(int32_t i, double& v) const { return ringcore::getEntry(*dists, i, v); }
int32_t YlRcBarDefinitionSpring::setPitch(int32_t i, double v) { return ringcore::setEntry(*pitches, i, v); }
int32_t YlRcBarDefinitionSpring::setDist(int32_t i, double v) { return ringcore::setEntry(*dists, i, v); }
// Pitches and heights are extended one at a time. Until the other array has its matching entry the
// sizes differ, the length is 0 and isEqualTo is false, so both calls belong before the next
// solve.
int32_t YlRcBarDefinitionSpring::addPitch(int32_t i, double v) { return ringcore::addEntry(*pitches, i, v); }
int32_t YlRcBarDefinitionSpring::addDist(int32_t i, double v) { return ringcore::addEntry(*dists, i, v); }
double YlRcBarDefinitionSpring::getSpringHeight() const { return ringcore::sumOf(*dists); }
// The heights keep their proportions and the pitches stay: heights 100 and 300 set to 800 become
// 200 and 600.
void YlRcBarDefinitionSpring::setSpringHeight(double height) { ringcore::scaleHeights(*dists, height); }

bool YlRcBarDefinitionSpring::isEqualTo(const YlRcBarDefinitionSpring* other) const {
  // Asks for what makes two rings equal and then compares pitches and heights pair by pair, so the
  // same pairs in another order are not equal.
  return ringcore::springEqual(*this, other);
}

Orva::ErrorStatus YlRcBarDefinitionSpring::editVerticesDragg(const YlRcBarVertexArray* given, OdDbObjectId,
                                                             TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                             OdGeMatrix3d* matrix) {
  // Needs three grips. The result is 30 only when both radius and height are unchanged; a change
  // in one passes both on.
  return ringcore::springDragVertices(*this, given, makeType, newId, matrix);
}

Orva::ErrorStatus YlRcBarDefinitionSpring::editVerticesDragg(const OdGePoint3dArray* points, OdDbObjectId,
                                                             TZBar::TzMakeTypes makeType, OdDbObjectId* newId,
                                                             OdGeMatrix3d* matrix) {
  return ringcore::springDragPoints(*this, points, makeType, newId, matrix);
}

Orva::ErrorStatus YlRcBarDefinitionSpring::editByGrips(TZBar::TzMakeTypes makeType, OdDbObjectId* newId, double radius,
                                                       double height, OdGeMatrix3d* matrix) {
  // The radius is doubled into the ring diameter and the heights are scaled to the new total.
  // After a refused check both the old diameter and the old height are put back.
  return ringcore::springEdit(*this, makeType, newId, radius, height, matrix);
}
