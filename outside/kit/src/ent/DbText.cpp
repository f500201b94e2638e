// Single-line and paragraph text, measured with the fixed metric stated in the headers.
#include "DbText.h"

#include "../db/DbInternal.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayerTransparency.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"

using namespace kitent;

namespace {
// DXF names a style rather than pointing at it, so this turns an id into a name and styleByName
// does the reverse. A null id, or one whose object is no symbol table record, gives "Standard", so
// that the writers have a name in each case.
OdString styleName(const OdDbObjectId& id) {
  if (id.isNull()) return OdString(u"Standard");
  OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
  return r.isNull() ? OdString(u"Standard") : r->getName();
}

// Gives a null id when there is no database, the style table does not open or the name is not in
// it. The callers store that null id without an error, and styleName later writes it out as
// "Standard".
OdDbObjectId styleByName(OdDbDatabase* db, const OdString& name) {
  if (!db) return OdDbObjectId();
  OdDbSymbolTablePtr t = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject());
  return (!t.isNull() && t->has(name)) ? t->getAt(name) : OdDbObjectId();
}

// An object being read may not belong to a database yet, so the filer's database stands in. The
// result can still be null, which styleByName accepts.
OdDbDatabase* dbFor(const OdDbObject* o, OdDbFiler* filer) {
  if (o->database()) return o->database();
  return filer ? filer->database() : nullptr;
}

// The text's x direction in the plane of the normal.
OdGeVector3d textDir(const OdGeVector3d& n, double rotation) {
  // The angle counts from the OCS x axis of n, not from the world x axis. With n = (0,0,1), whose
  // OCS x axis is (1,0,0), a rotation of pi/2 gives (0,1,0). Crossing n with the result gives the
  // text's up direction, which is how the callers get their y.
  OdGeVector3d x = ocsXAxis(n);
  return x.rotateBy(rotation, n);
}

// The finite test has to be there beside the comparison: a NaN compares false with everything, so
// "v <= 0.0" alone would let it through. The setters call this before assertWriteEnabled, so a
// refused value changes nothing.
double checkedPositive(double v) {
  if (!isFiniteVal(v) || v <= 0.0) throw OdError(eInvalidInput);
  return v;
}
// Heights: 0 is a text that shows nothing (the format allows it), below 0 none.
double checkedHeight(double v) {
  if (!isFiniteVal(v) || v < 0.0) throw OdError(eInvalidInput);
  return v;
}
}  // namespace

// ---------------------------------------------------------------- text

OdDbText::OdDbText() = default;
OdDbText::~OdDbText() = default;

OdGePoint3d OdDbText::position() const { assertReadEnabled(); return m_position; }
// Moves only the start of the baseline. The alignment point keeps its old place, so for text with
// another alignment the two can drift apart until adjustAlignment derives the position again.
void OdDbText::setPosition(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
OdGePoint3d OdDbText::alignmentPoint() const { assertReadEnabled(); return m_alignment; }
// The position does not follow by itself. For text that is not left and baseline aligned, call
// adjustAlignment after this, and likewise after a change of the string, height, width factor or a
// mode.
void OdDbText::setAlignmentPoint(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_alignment = p;
}
// True when the position itself is the anchor. The answer decides whether there is a second grip,
// which point the insertion snap gives and whether DXF output must carry group 11.
bool OdDbText::isDefaultAlignment() const {
  assertReadEnabled();
  return m_horz == OdDb::kTextLeft && m_vert == OdDb::kTextBase;
}
OdGeVector3d OdDbText::normal() const { assertReadEnabled(); return m_normal; }
// The rotation keeps its number but is measured from the OCS x axis of the normal, so a new normal
// also turns the text in world space. The position and alignment point stay where they are.
void OdDbText::setNormal(const OdGeVector3d& n) {
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}
double OdDbText::thickness() const { assertReadEnabled(); return m_thickness; }
void OdDbText::setThickness(double t) {
  if (!isFiniteVal(t)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_thickness = t;
}
double OdDbText::oblique() const { assertReadEnabled(); return m_oblique; }
void OdDbText::setOblique(double a) {
  if (!isFiniteVal(a)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_oblique = a;
}
double OdDbText::rotation() const { assertReadEnabled(); return m_rotation; }
void OdDbText::setRotation(double a) {
  double v = normAngle(a);
  assertWriteEnabled();
  m_rotation = v;
}
double OdDbText::height() const { assertReadEnabled(); return m_height; }
void OdDbText::setHeight(double h) {
  checkedHeight(h);
  assertWriteEnabled();
  m_height = h;
}
double OdDbText::widthFactor() const { assertReadEnabled(); return m_widthFactor; }
void OdDbText::setWidthFactor(double f) {
  checkedPositive(f);
  assertWriteEnabled();
  m_widthFactor = f;
}
// Mirroring is kept as bits 2 and 4 of the generation flags, the same number that goes to files.
// The setters touch only their own bit: with flags of 6, mirrorInX(false) leaves 4, and any other
// bit read from a file survives.
bool OdDbText::isMirroredInX() const { assertReadEnabled(); return (m_generation & 2) != 0; }
void OdDbText::mirrorInX(bool m) {
  assertWriteEnabled();
  m_generation = static_cast<OdInt16>(m ? (m_generation | 2) : (m_generation & ~2));
}
bool OdDbText::isMirroredInY() const { assertReadEnabled(); return (m_generation & 4) != 0; }
void OdDbText::mirrorInY(bool m) {
  assertWriteEnabled();
  m_generation = static_cast<OdInt16>(m ? (m_generation | 4) : (m_generation & ~4));
}
OdString OdDbText::textString() const { assertReadEnabled(); return m_text; }
void OdDbText::setTextString(const OdString& t) { assertWriteEnabled(); m_text = t; }
OdDbObjectId OdDbText::textStyle() const { assertReadEnabled(); return m_style; }
void OdDbText::setTextStyle(const OdDbObjectId& id) { assertWriteEnabled(); m_style = id; }
OdDb::TextHorzMode OdDbText::horizontalMode() const { assertReadEnabled(); return m_horz; }
// The range test relies on the enumerators being in order from kTextLeft to kTextFit. It comes
// before the value is stored because the stored mode is later written to files as a plain number.
void OdDbText::setHorizontalMode(OdDb::TextHorzMode m) {
  if (m < OdDb::kTextLeft || m > OdDb::kTextFit) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_horz = m;
}
OdDb::TextVertMode OdDbText::verticalMode() const { assertReadEnabled(); return m_vert; }
void OdDbText::setVerticalMode(OdDb::TextVertMode m) {
  if (m < OdDb::kTextBase || m > OdDb::kTextTop) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vert = m;
}

// Derives the position, which is where drawing and the bounding box start, from the alignment
// point by stepping back along the text's own axes. Left and baseline text returns early, since
// there the position is the given point and the alignment point may never have been set.
void OdDbText::adjustAlignment(OdDbDatabase*) {
  assertWriteEnabled();
  if (m_horz == OdDb::kTextLeft && m_vert == OdDb::kTextBase) return;
  if (m_horz == OdDb::kTextAlign || m_horz == OdDb::kTextFit) return;  // the position is the start
  // Each character counts for the same advance, so the width depends on the length of the string
  // and not on its letters. getBoundingPoints uses the same formula; if one changes alone, aligned
  // text no longer sits centred or flush in its own box.
  double w = m_text.getLength() * kCharAdvance * m_height * m_widthFactor;
  double dx = 0.0, dy = 0.0;
  if (m_horz == OdDb::kTextCenter || m_horz == OdDb::kTextMid) dx = -w / 2;
  else if (m_horz == OdDb::kTextRight) dx = -w;
  // kTextMid centres in both directions, so it takes the half height whatever the vertical mode
  // says. For a height of 2 the baseline then lies 1 below the alignment point, while kTextTop
  // puts it 2 below. A bottom or baseline mode leaves dy at 0.
  if (m_horz == OdDb::kTextMid || m_vert == OdDb::kTextVertMid) dy = -m_height / 2;
  else if (m_vert == OdDb::kTextTop) dy = -m_height;
  OdGeVector3d x = textDir(m_normal, m_rotation), y = m_normal.crossProduct(x);
  m_position = m_alignment + x * dx + y * dy;
}

// Gives the corners in the order start and end of the baseline, then the same two at the top. The
// array is cleared first, unlike in the grip methods, which append. An empty string has width 0,
// so the corners fall together in pairs.
void OdDbText::getBoundingPoints(OdGePoint3dArray& pts) const {
  assertReadEnabled();
  double w = m_text.getLength() * kCharAdvance * m_height * m_widthFactor;
  OdGeVector3d x = textDir(m_normal, m_rotation), y = m_normal.crossProduct(x);
  // The oblique angle shifts the top edge along the baseline: with a height of 2 and a slant of 45
  // degrees the top corners move 2 to the right. The baseline corners do not move.
  OdGeVector3d up = y * m_height + x * (m_height * std::tan(m_oblique));
  pts.clear();
  pts.append(m_position);
  pts.append(m_position + x * w);
  pts.append(m_position + up);
  pts.append(m_position + x * w + up);
}

// The database's current style is taken first and its Standard style when none is set. A text size
// of 0 or less is passed over, so the height the object already has stays.
void OdDbText::subSetDatabaseDefaults(OdDbDatabase* db) {
  if (!db) return;
  OdDbObjectId style = db->getTEXTSTYLE();
  m_style = style.isNull() ? db->getTextStyleStandardId() : style;
  if (db->getTEXTSIZE() > 0.0) m_height = db->getTEXTSIZE();
}

// The text's own x and y directions are mapped, and the new normal is their cross product. A
// mirror therefore turns the normal over: with x going to (-1,0,0) and y staying (0,1,0), the
// normal (0,0,1) becomes (0,0,-1).
OdResult OdDbText::subTransformBy(const OdGeMatrix3d& m) {
  OdGeVector3d x = textDir(m_normal, m_rotation), y = m_normal.crossProduct(x);
  OdGeVector3d x2 = m * x, y2 = m * y;
  OdGeVector3d n = x2.crossProduct(y2);
  // A matrix that flattens either direction, or makes both parallel, leaves no plane for the text.
  // The test stands before the first change to a member, so a refused transform leaves the text as
  // it was.
  if (x2.isZeroLength() || y2.isZeroLength() || n.isZeroLength()) return eInvalidInput;
  n = keepUnit(n);
  m_position.transformBy(m);
  m_alignment.transformBy(m);
  // The height follows the scale along y, and the width factor takes up the difference along x.
  // Scaling by 3 along the text and 2 across it gives a factor 1.5 times and a height 2 times as
  // large, so the width grows by 1.5 * 2 = 3.
  m_widthFactor *= x2.length() / y2.length();
  m_height *= y2.length();
  // This needs both the old normal and the new one, so it must run before m_normal is overwritten
  // in the next step. The rotation is then measured afresh from the OCS x axis of the new normal.
  m_thickness = transformThickness(m, m_normal, m_thickness, n);
  m_normal = n;
  m_rotation = normAngle(ocsXAxis(n).angleTo(x2, n));
  return eOk;
}

OdResult OdDbText::subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(position(), normal().normal());
  planarity = OdDb::kPlanar;
  return eOk;
}

// The extents are started anew, not added to. All four corners are needed, because for rotated or
// slanted text no two of them are sure to span the box along the world axes.
OdResult OdDbText::subGetGeomExtents(OdGeExtents3d& ext) const {
  OdGePoint3dArray pts;
  getBoundingPoints(pts);
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : pts) ext.addPoint(p);
  return eOk;
}
OdResult OdDbText::subGetGripPoints(OdGePoint3dArray& pts) const {
  pts.append(m_position);
  if (!isDefaultAlignment()) pts.append(m_alignment);
  return eOk;
}
// Whichever grip is dragged, the whole text moves: both points get the same offset, so the
// distance between position and alignment point is kept. With no index nothing moves and the call
// still succeeds.
OdResult OdDbText::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (indices.isEmpty()) return eOk;
  m_position += offset;
  m_alignment += offset;
  return eOk;
}
OdResult OdDbText::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbText::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}
// Only the insertion snap gives a point, and it is the anchor: the position for default alignment,
// otherwise the alignment point. For other modes the array stays as it was and the result is still
// eOk.
OdResult OdDbText::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                     const OdGeMatrix3d&, OdGePoint3dArray& points, OdIntArray&) const {
  if (mode == OdDb::kOsModeIns) points.append(isDefaultAlignment() ? m_position : m_alignment);
  return eOk;
}

bool OdDbText::subWorldDraw(OdGiWorldDraw* wd) const {
  wd->geometry().text(m_position, m_normal, textDir(m_normal, m_rotation), m_height, m_widthFactor, m_oblique, m_text);
  return true;
}

// Fields: version 1; position, alignment point, normal, thickness, oblique, rotation, height, width
// factor, generation flags, text, style, horizontal and vertical mode.
OdResult OdDbText::dwgInFields(OdDbDwgFiler* filer) {
  // The fields have no tags, so the reads must follow the order in dwgOutFields exactly. Several
  // reads in one declaration are fine, as declarators are evaluated from left to right. Everything
  // goes into locals first, so a refused record leaves the members of this class untouched.
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d p = filer->rdPoint3d(), a = filer->rdPoint3d();
  OdGeVector3d n = filer->rdVector3d();
  double th = filer->rdDouble(), ob = filer->rdDouble(), rot = filer->rdDouble(), h = filer->rdDouble(),
         wf = filer->rdDouble();
  OdInt16 gen = filer->rdInt16();
  OdString text = filer->rdString();
  OdDbObjectId style = filer->rdHardPointerId();
  OdInt16 hm = filer->rdInt16(), vm = filer->rdInt16();
  // The modes are tested as plain numbers, 0 to 5 and 0 to 3, before they are cast to their
  // enumerations further down. A zero normal is refused here because it could not be brought to
  // unit length.
  if (n.isZeroLength() || hm < 0 || hm > 5 || vm < 0 || vm > 3) return eInvalidInput;
  if (!isFiniteVal(p) || !isFiniteVal(a) || !isFiniteVal(n) || !std::isfinite(rot) || !std::isfinite(ob))
    return eInvalidInput;
  m_position = p;
  m_alignment = a;
  m_normal = keepUnit(n);
  // Numbers the setters refuse keep the defaults, as in DXF.
  m_thickness = takeFileNumber(filer, th, m_thickness, 39);
  m_oblique = ob;
  m_rotation = rot;
  m_height = takeFileNumber(filer, h, m_height, 40, DxfRange::kNotNegative);
  m_widthFactor = takeFileNumber(filer, wf, m_widthFactor, 41, DxfRange::kPositive);
  // The flags are taken whole, without a range test, so bits that mirrorInX and mirrorInY do not
  // use come back unchanged when the text is written again.
  m_generation = gen;
  m_text = text;
  m_style = style;
  m_horz = static_cast<OdDb::TextHorzMode>(hm);
  m_vert = static_cast<OdDb::TextVertMode>(vm);
  return eOk;
}
// The order of these calls is the format, and dwgInFields reads by position alone. A field added
// here needs a new version number and a matching read, or the values after it are taken for the
// wrong members.
void OdDbText::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_position);
  filer->wrPoint3d(m_alignment);
  filer->wrVector3d(m_normal);
  filer->wrDouble(m_thickness);
  filer->wrDouble(m_oblique);
  filer->wrDouble(m_rotation);
  filer->wrDouble(m_height);
  filer->wrDouble(m_widthFactor);
  filer->wrInt16(m_generation);
  filer->wrString(m_text);
  filer->wrHardPointerId(m_style);
  filer->wrInt16(static_cast<OdInt16>(m_horz));
  filer->wrInt16(static_cast<OdInt16>(m_vert));
}

// Points are in the entity's coordinate system.
void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const {
  // The AcDbText marker is written twice on purpose: dxfOutTextFields opens the first section, and
  // the second holds only the vertical mode in group 73. dxfInTextFields looks for this second
  // section when it is called with secondSubclass set.
  OdDbEntity::dxfOutFields(filer);
  dxfOutTextFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbText"));
  if (filer->includesDefaultValues() || m_vert != OdDb::kTextBase) filer->wrInt16(73, static_cast<OdInt16>(m_vert));
}

void OdDbText::dxfOutTextFields(OdDbDxfFiler* filer) const {
  // The members are in world coordinates and groups 10 and 11 in the OCS of the normal, so both
  // points pass through this matrix. The normal itself goes out unconverted at the end, and the
  // reader needs it to undo the conversion.
  OdGeMatrix3d w2o = worldToOcs(m_normal);
  filer->wrSubclassMarker(OdString(u"AcDbText"));
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);  // as other writers: only when there is one
  filer->wrPoint3d(10, w2o * m_position);
  filer->wrDouble(40, m_height);
  filer->wrString(1, m_text);
  // A group at its default value is left out unless the filer asks for defaults, and the reader
  // then keeps the value the object already has. Angles are radians in memory and degrees in DXF.
  if (filer->includesDefaultValues() || m_rotation != 0.0) filer->wrDouble(50, toDegrees(m_rotation));
  if (filer->includesDefaultValues() || m_widthFactor != 1.0) filer->wrDouble(41, m_widthFactor);
  if (filer->includesDefaultValues() || m_oblique != 0.0) filer->wrDouble(51, toDegrees(m_oblique));
  filer->wrString(7, styleName(m_style));
  if (filer->includesDefaultValues() || m_generation != 0) filer->wrInt16(71, m_generation);
  if (filer->includesDefaultValues() || m_horz != OdDb::kTextLeft) filer->wrInt16(72, static_cast<OdInt16>(m_horz));
  // Written also for left-aligned text that has one, so that reading gives the same entity back.
  if (!isDefaultAlignment() || m_alignment != OdGePoint3d::kOrigin) filer->wrPoint3d(11, w2o * m_alignment);
  wrNormal(filer, m_normal);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  return r != eOk ? r : dxfInTextFields(filer, true);
}

// Reads up to two AcDbText sections with one loop. Scalars go straight to the members, while the
// two points wait in locals, because group 210 with the normal may come after them and their
// conversion depends on it.
OdResult OdDbText::dxfInTextFields(OdDbDxfFiler* filer, bool secondSubclass) {
  if (!filer->atSubclassData(OdString(u"AcDbText"))) return eBadDxfSequence;
  OdGePoint3d p, a;
  bool haveAlign = false;
  // The first pass reads the section just opened. The second runs only when the caller expects it
  // and another AcDbText marker follows, so a file with a single section reads just as well.
  for (int pass = 0; pass < 2; ++pass) {
    while (!filer->atEOF()) {
      int code = filer->nextItem();
      switch (code) {
        case 39: m_thickness = rdDxfNumber(filer, m_thickness); break;
        case 10: filer->rdPoint3d(p); break;
        case 11: filer->rdPoint3d(a); haveAlign = true; break;
        case 40: m_height = rdDxfNumber(filer, m_height, DxfRange::kNotNegative); break;
        case 1: m_text = filer->rdString(); break;
        case 50: m_rotation = normAngle(toRadians(filer->rdDouble())); break;
        case 41: m_widthFactor = rdDxfNumber(filer, m_widthFactor, DxfRange::kPositive); break;
        case 51: m_oblique = toRadians(filer->rdDouble()); break;
        case 7: m_style = styleByName(dbFor(this, filer), filer->rdString()); break;
        case 71: m_generation = filer->rdInt16(); break;
        // A mode with no enumerator is skipped: it could not become one.
        case 72: {
          const OdInt16 v = filer->rdInt16();
          if (v >= OdDb::kTextLeft && v <= OdDb::kTextFit) m_horz = static_cast<OdDb::TextHorzMode>(v);
          break;
        }
        case 73: {
          const OdInt16 v = filer->rdInt16();
          if (v >= OdDb::kTextBase && v <= OdDb::kTextTop) m_vert = static_cast<OdDb::TextVertMode>(v);
          break;
        }
        case 210: m_normal = rdNormal(filer, m_normal); break;
        // The first group that does not belong here ends the section. It is handed back so that
        // the next reader, be it the test for the second marker or the caller, still finds it. The
        // goto is needed to leave both the switch and the while loop.
        default: filer->pushBackItem(); goto next;
      }
    }
  next:
    if (pass == 0 && (!secondSubclass || !filer->atSubclassData(OdString(u"AcDbText")))) break;
  }
  // Only now is the normal final. Converting a point as it was read would use the old normal
  // whenever group 210 follows groups 10 and 11, as it does in what dxfOutTextFields writes.
  OdGeMatrix3d o2w = ocsToWorld(m_normal);
  m_position = o2w * p;
  // The writer omits group 11 only for left and baseline text whose alignment point is the origin,
  // so putting the origin here for a missing group gives the same entity back.
  m_alignment = haveAlign ? o2w * a : OdGePoint3d::kOrigin;
  // Written as a negated comparison so that a NaN, for which both comparisons are false, is
  // refused along with the values out of range.
  if (!(m_height >= 0.0) || !(m_widthFactor > 0.0)) return eInvalidInput;
  // Nothing stands in for a place or a turn that is no number.
  if (!isFiniteVal(m_position) || !isFiniteVal(m_alignment) || !std::isfinite(m_rotation) ||
      !std::isfinite(m_oblique))
    return eInvalidInput;
  return eOk;
}

// ---------------------------------------------------------------- mtext

OdDbMText::OdDbMText() = default;
OdDbMText::~OdDbMText() = default;

OdGePoint3d OdDbMText::location() const { assertReadEnabled(); return m_location; }
void OdDbMText::setLocation(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_location = p;
}
OdGeVector3d OdDbMText::normal() const { assertReadEnabled(); return m_normal; }
void OdDbMText::setNormal(const OdGeVector3d& n) {
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  // The direction stays in the plane.
  OdGeVector3d d = m_direction.orthoProject(u);
  // If the old direction runs along the new normal, its projection vanishes and the OCS x axis
  // takes over. A direction of (1,0,0) with a new normal of (1,0,0) is such a case. The direction
  // thus stays a unit vector in the plane, which the layout code relies on.
  m_direction = d.isZeroLength() ? ocsXAxis(u) : d.normal();
  m_normal = u;
}
OdGeVector3d OdDbMText::direction() const { assertReadEnabled(); return m_direction; }
// Only the part lying in the text plane is kept, at unit length: with a normal of (0,0,1), the
// vector (3,0,4) becomes (1,0,0). A vector along the normal has no such part and is refused. Set
// the normal first when both change.
void OdDbMText::setDirection(const OdGeVector3d& d) {
  if (!isFiniteVal(d)) throw OdError(eInvalidInput);
  OdGeVector3d p = d.orthoProject(m_normal);
  if (p.isZeroLength()) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_direction = p.normal();
}
// No angle is stored; it is worked out from the direction and the normal each time. setRotation
// does the reverse, so setting a direction also changes what this returns.
double OdDbMText::rotation() const {
  assertReadEnabled();
  return normAngle(ocsXAxis(m_normal).angleTo(m_direction, m_normal));
}
void OdDbMText::setRotation(double a) {
  OdGeVector3d d = textDir(m_normal, normAngle(a));
  assertWriteEnabled();
  m_direction = d;
}
double OdDbMText::width() const { assertReadEnabled(); return m_width; }
// A width of 0 is allowed and means no wrapping: lines() then breaks only where the contents say
// so.
void OdDbMText::setWidth(double w) {
  if (!isFiniteVal(w) || w < 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_width = w;
}
namespace {
// The one test for columns from the setter, DWG fields, extended data and embedded data. The sizes
// may be 0 but not negative, infinite or NaN. The count and the number of heights are not compared
// with each other.
bool validColumns(const OdDbMText::Columns& c) {
  const auto size = [](double v) { return std::isfinite(v) && v >= 0.0; };
  bool ok = c.type >= OdDbMText::kNoColumns && c.type <= OdDbMText::kDynamicColumns && c.count >= 0 &&
            size(c.width) && size(c.gutter);
  for (double h : c.heights) ok = ok && size(h);
  return ok;
}
// Any bit outside these three makes the flags invalid. Zero passes and stands for no background,
// in which case dxfOutFields writes none of the background groups.
constexpr OdInt32 kBackgroundFlags = OdDbMText::kFillOn | OdDbMText::kWindowColor | OdDbMText::kTextFrame;
bool validBackgroundFlags(OdInt32 flags) { return (flags & ~kBackgroundFlags) == 0; }
bool validBackgroundScale(double scale) { return std::isfinite(scale) && scale > 0.0; }
// The column kind a number of a file names; false for one no kind has (an enumeration cannot hold it).
bool columnTypeOf(double v, OdDbMText::ColumnType& type) {
  // The range test is negated so that a NaN fails it, and comparing with the floor refuses
  // fractions such as 1.5. Both must pass before the cast to the enumeration; on false the
  // caller's type is left as it was.
  if (!(v >= OdDbMText::kNoColumns && v <= OdDbMText::kDynamicColumns) || v != std::floor(v)) return false;
  type = static_cast<OdDbMText::ColumnType>(static_cast<int>(v));
  return true;
}
// A count a file gives as a real: false unless it lies in 0 .. the largest Int32 (outside, no cast is defined).
bool countOf(double v, OdInt32& count) {
  // Within the range a fraction is cut off, so 2.7 counts as 2. The negated form refuses a NaN
  // too.
  if (!(v >= 0.0 && v <= 2147483647.0)) return false;
  count = static_cast<OdInt32>(v);
  return true;
}
}  // namespace

OdDbMText::Columns OdDbMText::columns() const { assertReadEnabled(); return m_columns; }
void OdDbMText::setColumns(const Columns& c) {
  if (!validColumns(c)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_columns = c;
}
OdDbMText::Background OdDbMText::background() const { assertReadEnabled(); return m_background; }
void OdDbMText::setBackground(const Background& b) {
  if (!validBackgroundFlags(b.flags) || !validBackgroundScale(b.scale)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_background = b;
}
double OdDbMText::height() const { assertReadEnabled(); return m_definedHeight; }
// This is the defined height of the frame, not the size of the letters, which is textHeight. It is
// stored, scaled and written to files, but lines() and actualHeight do not use it.
void OdDbMText::setHeight(double h) {
  if (!isFiniteVal(h) || h < 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_definedHeight = h;
}
double OdDbMText::textHeight() const { assertReadEnabled(); return m_height; }
void OdDbMText::setTextHeight(double h) {
  checkedHeight(h);
  assertWriteEnabled();
  m_height = h;
}
OdDbMText::AttachmentPoint OdDbMText::attachment() const { assertReadEnabled(); return m_attachment; }
void OdDbMText::setAttachment(AttachmentPoint a) {
  if (a < kTopLeft || a > kBottomRight) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_attachment = a;
}
OdDbMText::FlowDirection OdDbMText::flowDirection() const { assertReadEnabled(); return m_flow; }
void OdDbMText::setFlowDirection(FlowDirection d) {
  if (d < kLtoR || d > kByStyle) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_flow = d;
}
double OdDbMText::lineSpacingFactor() const { assertReadEnabled(); return m_lineSpacing; }
OdDb::LineSpacingStyle OdDbMText::lineSpacingStyle() const { assertReadEnabled(); return m_lineSpacingStyle; }
void OdDbMText::setLineSpacingStyle(OdDb::LineSpacingStyle style) {
  if (style != OdDb::kAtLeast && style != OdDb::kExactly) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_lineSpacingStyle = style;
}
void OdDbMText::setLineSpacingFactor(double f) {
  checkedPositive(f);
  assertWriteEnabled();
  m_lineSpacing = f;
}
// The raw string with its inline codes, as kept in files. For the text as shown, use lines().
OdString OdDbMText::contents() const { assertReadEnabled(); return m_contents; }
void OdDbMText::setContents(const OdString& t) { assertWriteEnabled(); m_contents = t; }
OdDbObjectId OdDbMText::textStyle() const { assertReadEnabled(); return m_style; }
void OdDbMText::setTextStyle(const OdDbObjectId& id) { assertWriteEnabled(); m_style = id; }

// Works in two stages: the codes are stripped while the contents are split into paragraphs, then
// each paragraph is wrapped by character count. Nothing is cached, so each call parses again. The
// result has at least one entry, which is an empty string for empty contents.
OdArray<OdString> OdDbMText::lines() const {
  assertReadEnabled();
  // The shown text of the paragraphs: the inline codes other programs write (font, colour, height,
  // width, tracking, slant, alignment, paragraph settings up to their ';', underline and the like, the
  // braces of a group) say how the text looks and are not shown; a stack shows as "a/b".
  OdArray<OdString> paragraphs;
  OdString cur;
  const int n = m_contents.getLength();
  // Stops on the end sign and not after it, because the ++i of the main loop takes that last step.
  // A code that is never closed returns n, which swallows the rest of the contents and ends the
  // loop.
  auto skipPast = [&](int from, OdChar end) {
    while (from < n && m_contents.getAt(from) != end) ++from;
    return from;  // at the end sign, or n
  };
  for (int i = 0; i < n; ++i) {
    const OdChar c = m_contents.getAt(i);
    // Bare braces only group, so they vanish; escaped ones are handled further down. Dropping the
    // carriage return makes a CR LF pair count as one break, given by the line feed.
    if (c == u'{' || c == u'}' || c == u'\r') continue;
    if (c == u'\n') {
      paragraphs.append(cur);
      cur = OdString();
      continue;
    }
    // An ordinary character is copied. A backslash that ends the contents has no code letter after
    // it and is copied as well, which also keeps the read of the next character within the string.
    if (c != u'\\' || i + 1 >= n) {
      cur += c;
      continue;
    }
    const OdChar code = m_contents.getAt(++i);
    switch (code) {
      case u'P': case u'X':  // a new paragraph; a dimension's text below the line
        paragraphs.append(cur);
        cur = OdString();
        break;
      case u'~': cur += OdChar(u' '); break;
      case u'f': case u'F': case u'C': case u'c': case u'H': case u'W': case u'Q': case u'T': case u'A':
      case u'p':
        // The argument is dropped together with the code: "\H2.5;Big" leaves i on the semicolon,
        // and the text goes on with "Big".
        i = skipPast(i + 1, u';');
        break;
      // These codes take no argument, so only the letter is consumed and the next character is
      // shown text.
      case u'L': case u'l': case u'O': case u'o': case u'K': case u'k': break;
      case u'S': {
        const int end = skipPast(i + 1, u';');
        // Both "\S1^2;" and "\S1#2;" give "1/2", and a slash is copied as it is. A backslash
        // inside the stack takes the next character literally, so an escaped ^ stays a ^.
        for (int k = i + 1; k < end; ++k) {
          const OdChar s = m_contents.getAt(k);
          if (s == u'\\' && k + 1 < end) cur += m_contents.getAt(++k);
          else cur += s == u'^' || s == u'#' ? OdChar(u'/') : s;
        }
        i = end;
        break;
      }
      default:  // "\\", "\{", "\}" and what the text does not know: the sign itself
        // Here c is still the backslash. For an escaped backslash or brace only the sign is shown,
        // while an unknown code keeps its backslash, so "\Z" appears as "\Z" and no text is lost.
        if (code != u'\\' && code != u'{' && code != u'}') cur += c;
        cur += code;
        break;
    }
  }
  // The last paragraph has no break after it and must be added here. This is also why empty
  // contents, or contents ending in a break, give a final empty line.
  paragraphs.append(cur);
  if (m_width <= 0.0) return paragraphs;
  // Words are moved to the next line when the line would grow wider than the width.
  // A zero or tiny height gives an endless line: the count is bounded before it becomes an int.
  const double chars = m_width / (OdDbText::kCharAdvance * m_height) + 1e-9;
  // The tiny amount added above keeps a quotient that rounding left just under a whole number from
  // losing a character: 9.9999999999 gives 10, not 9. The result is at least 1, however narrow the
  // width.
  const int perLine = chars > 1.0 ? static_cast<int>(std::min(chars, 1e9)) : 1;
  OdArray<OdString> out;
  for (const OdString& para : paragraphs) {
    OdString line;
    int start = 0, len = para.getLength();
    // Running while start equals len gives a last, empty word, so an empty paragraph still yields
    // one line and a trailing space is kept: "ab " is read as "ab" and "". Using "<" here would
    // drop that space.
    while (start <= len) {
      int end = para.find(u' ', start);
      if (end < 0) end = len;
      OdString word = para.mid(start, end - start);
      OdString tried = line.isEmpty() ? word : line + OdString(u" ") + word;
      // With 5 characters a line, "aa bb cc" becomes "aa bb" and "cc". The test needs a line
      // already begun, so a word longer than the limit stands whole on a line of its own and is
      // not cut.
      if (!line.isEmpty() && tried.getLength() > perLine) {
        out.append(line);
        line = word;
      } else {
        line = tried;
      }
      start = end + 1;
    }
    out.append(line);
  }
  return out;
}

// Measured from the wrapped lines, so it is often less than the set width, and it can be more when
// a single word is longer than a line.
double OdDbMText::actualWidth() const {
  int longest = 0;
  for (const OdString& l : lines()) longest = std::max(longest, l.getLength());
  return longest * OdDbText::kCharAdvance * m_height;
}

double OdDbMText::actualHeight() const {
  unsigned int n = lines().size();
  return n == 0 ? 0.0 : m_height + (n - 1) * m_height * m_lineSpacing * 5.0 / 3.0;
}

void OdDbMText::getBoundingPoints(OdGePoint3dArray& pts) const {
  double w = actualWidth(), h = actualHeight();
  // The attachment points run 1 to 9, row by row from the top left. 8 gives column 1 and row 2,
  // bottom centre, so the top left corner lies half a width to the left of the location and a full
  // height above it.
  int col = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
  OdGeVector3d x = m_direction, y = m_normal.crossProduct(x);
  OdGePoint3d topLeft = m_location - x * (w * 0.5 * col) + y * (h * 0.5 * row);
  pts.clear();
  // The top left corner must stay first: subExplode and subWorldDraw take it as box[0] and count
  // the baselines down from it. The single-line text starts its list at the baseline instead.
  pts.append(topLeft);
  pts.append(topLeft + x * w);
  pts.append(topLeft - y * h);
  pts.append(topLeft + x * w - y * h);
}

void OdDbMText::subSetDatabaseDefaults(OdDbDatabase* db) {
  if (!db) return;
  OdDbObjectId style = db->getTEXTSTYLE();
  m_style = style.isNull() ? db->getTextStyleStandardId() : style;
  if (db->getTEXTSIZE() > 0.0) m_height = db->getTEXTSIZE();
}

// A paragraph stores one text height and no width factor, so unequal scales cannot be expressed
// and are refused. Both tests come before the first change to a member.
OdResult OdDbMText::subTransformBy(const OdGeMatrix3d& m) {
  if (!isUniform(m)) return eNotApplicable;
  OdGeVector3d n;
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;
  double s = m.scale();
  m_location.transformBy(m);
  m_direction = (m * m_direction).normal();
  m_normal = n;
  // Each stored length has to be scaled here, the column sizes included, or the wrapping would
  // change with the size: lines() depends on the ratio of width to text height. The line spacing
  // is a factor and stays.
  m_height *= s;
  m_width *= s;
  m_definedHeight *= s;
  m_columns.width *= s;
  m_columns.gutter *= s;
  for (double& h : m_columns.heights) h *= s;
  return eOk;
}

OdResult OdDbMText::subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(m_location, m_normal.normal());
  planarity = OdDb::kPlanar;
  return eOk;
}

OdResult OdDbMText::subGetGeomExtents(OdGeExtents3d& ext) const {
  OdGePoint3dArray pts;
  getBoundingPoints(pts);
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : pts) ext.addPoint(p);
  return eOk;
}

// Gives one single-line text for each wrapped line, empty lines included. The lines come from
// lines(), so the looks set by inline codes do not carry over.
OdResult OdDbMText::subExplode(OdRxObjectPtrArray& set) const {
  OdGePoint3dArray box;
  getBoundingPoints(box);
  OdGeVector3d y = m_normal.crossProduct(m_direction);
  OdArray<OdString> ls = lines();
  for (unsigned int i = 0; i < ls.size(); ++i) {
    OdDbTextPtr t = newLike<OdDbText>(this);
    t->setNormal(m_normal);
    t->setHeight(m_height);
    t->setTextStyle(m_style);
    t->setRotation(rotation());
    t->setTextString(ls[i]);
    // The position is a baseline, so the first line lies one text height under the top and the
    // rest follow by the line step. For height 3 and factor 1 they lie 3, 8 and 13 below the top,
    // the last on the bottom edge that actualHeight gives.
    t->setPosition(box[0] - y * (m_height + i * m_height * m_lineSpacing * 5.0 / 3.0));
    t->setAlignmentPoint(t->position());
    set.append(OdRxObjectPtr(t));
  }
  return eOk;
}

OdResult OdDbMText::subGetGripPoints(OdGePoint3dArray& pts) const {
  pts.append(m_location);
  return eOk;
}
OdResult OdDbMText::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (!indices.isEmpty()) m_location += offset;
  return eOk;
}
OdResult OdDbMText::subGetStretchPoints(OdGePoint3dArray& pts) const { return subGetGripPoints(pts); }
OdResult OdDbMText::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  return subMoveGripPointsAt(indices, offset);
}

// Places the lines by the same formula as subExplode, and both must agree with actualHeight;
// change the line step in all three together, or the drawn text leaves its box and moves when
// exploded.
bool OdDbMText::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGePoint3dArray box;
  getBoundingPoints(box);
  OdGeVector3d y = m_normal.crossProduct(m_direction);
  OdArray<OdString> ls = lines();
  for (unsigned int i = 0; i < ls.size(); ++i) {
    OdGePoint3d p = box[0] - y * (m_height + i * m_height * m_lineSpacing * 5.0 / 3.0);
    wd->geometry().text(p, m_normal, m_direction, m_height, 1.0, 0.0, ls[i]);
  }
  return true;
}

// Fields: version 1; location, normal, direction, width, height, line spacing, attachment, flow
// direction, contents, style. Version 2: the same, then the line spacing style; version 3 then the frame's
// defined height and the columns (kind Int16, count Int32, width, gutter, auto height, flow reversed, the
// heights counted); version 4 then the background (flags Int32, colour, scale, transparency Int32).
OdResult OdDbMText::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  // The version is read by hand because four layouts are accepted. Any other number returns at
  // once, before a field is read whose meaning or position is not known.
  const OdInt16 version = filer->rdInt16();
  if (version < 1 || version > 4) return eMakeMeProxy;
  OdGePoint3d loc = filer->rdPoint3d();
  OdGeVector3d n = filer->rdVector3d(), d = filer->rdVector3d();
  double w = filer->rdDouble(), h = filer->rdDouble(), ls = filer->rdDouble();
  OdInt16 att = filer->rdInt16(), flow = filer->rdInt16();
  OdString text = filer->rdString();
  OdDbObjectId style = filer->rdHardPointerId();
  // Data of an older version lacks these fields, so nothing may be read for them. They get fixed
  // values, at-least spacing, no defined height, no columns, and not whatever the object held
  // before.
  const OdInt16 spacingStyle = version >= 2 ? filer->rdInt16() : OdInt16(OdDb::kAtLeast);
  const double definedHeight = version >= 3 ? filer->rdDouble() : 0.0;
  Columns columns;
  OdInt16 columnType = kNoColumns;
  if (version >= 3) {
    columnType = filer->rdInt16();
    columns.count = filer->rdInt32();
    columns.width = filer->rdDouble();
    columns.gutter = filer->rdDouble();
    columns.autoHeight = filer->rdBool();
    columns.flowReversed = filer->rdBool();
    const OdResult read = readCounted(filer, columns.heights, &OdDbDwgFiler::rdDouble);
    if (read != eOk) return read;
  }
  Background background;
  if (version >= 4) {
    background.flags = filer->rdInt32();
    background.color.dwgIn(filer);
    background.scale = filer->rdDouble();
    background.transparency = oddbTransparencyOf(static_cast<OdUInt32>(filer->rdInt32()));
  }
  // The status is looked at before the values: after a failed read they mean nothing, and the
  // filer's own error tells more than eInvalidInput would.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // columnTypeOf stands first because it also fills in columns.type, which validColumns then
  // tests. The attachment and flow are checked as numbers, 1 to 9 and 1 to 5, before the casts
  // below. Up to here only locals were filled.
  if (!columnTypeOf(columnType, columns.type) || !validColumns(columns) || !(definedHeight >= 0.0) || !std::isfinite(definedHeight) || n.isZeroLength() || d.isZeroLength() || att < 1 || att > 9 || flow < 1 || flow > 5 ||
      (spacingStyle != OdDb::kAtLeast && spacingStyle != OdDb::kExactly))
    return eInvalidInput;
  if (!isFiniteVal(loc) || !isFiniteVal(n) || !isFiniteVal(d)) return eInvalidInput;
  m_location = loc;
  m_normal = keepUnit(n);
  m_direction = keepUnit(d);
  // Numbers the setters refuse keep the defaults, as in DXF.
  m_width = takeFileNumber(filer, w, m_width, 41, DxfRange::kNotNegative);
  m_definedHeight = definedHeight;
  m_columns = columns;
  // A background of flags or a margin the setter refuses keeps the default of each, as in DXF.
  if (!validBackgroundFlags(background.flags)) {
    // Clearing the flags switches the background off, while its colour, scale and transparency are
    // still taken from the file.
    background.flags = 0;
    refuseFileValue(filer, 90);
  }
  // The fallback comes from a fresh Background, since the local one already holds the very number
  // being tested.
  background.scale = takeFileNumber(filer, background.scale, Background().scale, 45, DxfRange::kPositive);
  m_background = background;
  m_height = takeFileNumber(filer, h, m_height, 40, DxfRange::kNotNegative);
  m_lineSpacing = takeFileNumber(filer, ls, m_lineSpacing, 44, DxfRange::kPositive);
  m_lineSpacingStyle = static_cast<OdDb::LineSpacingStyle>(spacingStyle);
  m_attachment = static_cast<AttachmentPoint>(att);
  m_flow = static_cast<FlowDirection>(flow);
  m_contents = text;
  m_style = style;
  return eOk;
}
// The newest layout is written whatever version was read. Each version only adds fields at the
// end, so a new field belongs after the transparency, with a higher number here and in
// dwgInFields.
void OdDbMText::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 4);
  filer->wrPoint3d(m_location);
  filer->wrVector3d(m_normal);
  filer->wrVector3d(m_direction);
  filer->wrDouble(m_width);
  filer->wrDouble(m_height);
  filer->wrDouble(m_lineSpacing);
  filer->wrInt16(static_cast<OdInt16>(m_attachment));
  filer->wrInt16(static_cast<OdInt16>(m_flow));
  filer->wrString(m_contents);
  filer->wrHardPointerId(m_style);
  filer->wrInt16(static_cast<OdInt16>(m_lineSpacingStyle));
  filer->wrDouble(m_definedHeight);
  filer->wrInt16(static_cast<OdInt16>(m_columns.type));
  filer->wrInt32(m_columns.count);
  filer->wrDouble(m_columns.width);
  filer->wrDouble(m_columns.gutter);
  filer->wrBool(m_columns.autoHeight);
  filer->wrBool(m_columns.flowReversed);
  // This writes its own count of heights. It is separate from m_columns.count, which was written
  // above and need not be the same number.
  writeCounted(filer, m_columns.heights, &OdDbDwgFiler::wrDouble);
  filer->wrInt32(m_background.flags);
  m_background.color.dwgOut(filer);
  filer->wrDouble(m_background.scale);
  filer->wrInt32(static_cast<OdInt32>(oddbTransparencyValue(m_background.transparency)));
}

// ---- columns in files ---------------------------------------------------------------------------------

namespace {
// These two texts frame the column data inside the ACAD extended data. The writer and the reader
// share them, so a changed spelling would hide the columns of files already written.
const char16_t* const kColumnsBegin = u"ACAD_MTEXT_COLUMN_INFO_BEGIN";
const char16_t* const kColumnsEnd = u"ACAD_MTEXT_COLUMN_INFO_END";

OdResBufPtr int16Buffer(int v) {
  OdResBufPtr rb = OdResBuf::newRb(1070);
  rb->setInt16(static_cast<OdInt16>(v));
  return rb;
}

// The columns of the extended data run (from its first buffer after the begin text); false when a pair
// does not read.
bool columnsOfRun(const OdResBuf* rb, OdDbMText::Columns& c) {
  // The run is a list of pairs, a 1070 buffer with the code and then a buffer with its value: 75
  // followed by 2 sets column type 2. Each turn ends with rb on the last value used, and the loop
  // step moves on to the next code.
  for (; rb && !kitdb::isText(rb, 1000, kColumnsEnd); rb = rb->next().get()) {
    const OdResBuf* value = rb->next().get();
    if (rb->restype() != 1070 || !value) return false;
    bool ok = true;
    const double v = kitdb::numberOf(value, ok);
    if (!ok) return false;
    switch (rb->getInt16()) {
      case 75:
        if (!columnTypeOf(v, c.type)) return false;
        break;
      case 76:
        if (!countOf(v, c.count)) return false;
        break;
      case 78: c.flowReversed = v != 0.0; break;
      case 79: c.autoHeight = v != 0.0; break;
      case 48: c.width = v; break;
      case 49: c.gutter = v; break;
      case 50: {
        // Code 50 gives the number of heights, and the heights follow as single buffers without
        // codes. Moving value along keeps the pairs in step afterwards. A count larger than the
        // list ends in false when the buffers run out.
        OdInt32 n = 0;
        if (!countOf(v, n)) return false;
        for (OdInt32 i = 0; i < n; ++i) {
          value = value->next().get();
          if (!value) return false;
          c.heights.append(kitdb::numberOf(value, ok));
          if (!ok) return false;
        }
        break;
      }
      default: break;  // a pair of no column data is passed over
    }
    rb = value;
  }
  // Null here means the list ended before the end text came, and such a run is refused.
  return rb != nullptr;
}

// The embedded form uses other group codes than the extended data and repeats group 46 for each
// height, with no count before them. On false c may be partly filled, so the caller has to reset
// it.
bool columnsOfEmbedded(OdDbDatabase* db, const OdDbDxfGroup* groups, std::size_t count, OdDbMText::Columns& c) {
  OdDbDxfReaderPtr r = OdDbDxfReader::create(db, groups, count);
  try {
    while (!r->atEOF()) {
      switch (r->nextItem()) {
        case 71:
          if (!columnTypeOf(r->rdInt16(), c.type)) return false;
          break;
        case 72: c.count = r->rdInt16(); break;
        case 44: c.width = r->rdDouble(); break;
        case 45: c.gutter = r->rdDouble(); break;
        case 73: c.autoHeight = r->rdInt16() != 0; break;
        case 74: c.flowReversed = r->rdInt16() != 0; break;
        case 46: c.heights.append(r->rdDouble()); break;
        default: r->rdString(); break;
      }
    }
  } catch (const OdError&) {
    return false;
  }
  return true;
}
}  // namespace

// The main DXF groups of a paragraph hold no columns, so they travel in this extended data, built
// afresh from the entity each time. An object that is no paragraph, or has no columns, gets its
// own data back as it is.
OdResBufPtr kitdb::mtextXDataForFile(const OdDbObject* object) {
  const OdDbMText* t = OdDbMText::cast(object).get();
  OdResBufPtr all = object->xData();
  if (!t) return all;
  const OdDbMText::Columns c = t->columns();
  if (c.type == OdDbMText::kNoColumns) return all;
  OdResBufPtr head, tail;
  append(head, tail, OdResBuf::newRb(1000, OdString(kColumnsBegin)));
  for (auto [code, value] : {std::pair{75, int(c.type)}, {79, int(c.autoHeight)}, {76, int(c.count)},
                             {78, int(c.flowReversed)}}) {
    append(head, tail, int16Buffer(code));
    append(head, tail, int16Buffer(value));
  }
  for (auto [code, value] : {std::pair{48, c.width}, {49, c.gutter}}) {
    append(head, tail, int16Buffer(code));
    append(head, tail, OdResBuf::newRb(1040, value));
  }
  // Heights of 10 and 12 give the buffers 50, 2, 10.0, 12.0. The number written is the length of
  // the list and not c.count, because columnsOfRun reads exactly that many values after it.
  if (!c.heights.isEmpty()) {
    append(head, tail, int16Buffer(50));
    append(head, tail, int16Buffer(static_cast<int>(c.heights.size())));
    for (double h : c.heights) append(head, tail, OdResBuf::newRb(1040, h));
  }
  append(head, tail, OdResBuf::newRb(1000, OdString(kColumnsEnd)));
  return withAcadList(all.get(), head, tail);
}

// Collects the columns from the two places a DXF file may have them, with the embedded object
// taking precedence. A false result says that one of the forms did not read; columns found in the
// other are set all the same.
bool kitdb::takeMTextColumns(OdDbObject* object, const OdDbDxfGroup* embedded, std::size_t count) {
  OdDbMText* t = OdDbMText::cast(object).get();
  if (!t) return true;
  OdDbMText::Columns c;
  bool found = false, read = true;
  if (count > 0) {
    found = columnsOfEmbedded(t->database(), embedded, count, c) && validColumns(c);
    read = found;
    if (!found) c = OdDbMText::Columns();
  }
  // The run of the extended data goes whichever form gives the columns, and one that does not read goes
  // too: the writer gives the columns a run of their own. A run without its end runs to the end of the list.
  OdResBufPtr acad = object->xData(OdString(u"ACAD"));
  // The run is cut out through the buffer before it, so prev trails one step behind, and the first
  // buffer of the list is never taken as a begin text.
  for (OdResBufPtr rb = acad, prev; !rb.isNull(); prev = rb, rb = rb->next()) {
    if (prev.isNull() || !isText(rb.get(), 1000, kColumnsBegin)) continue;
    OdDbMText::Columns x;
    // The run is parsed even when the embedded form already gave the columns: its values are then
    // ignored, but one that does not read still makes the result false.
    if (columnsOfRun(rb->next().get(), x) && validColumns(x)) {
      if (!found) c = x;
      found = true;
    } else {
      read = false;
    }
    OdResBufPtr end = rb;
    while (!end.isNull() && !isText(end.get(), 1000, kColumnsEnd)) end = end->next();
    // Unlinks everything from the begin text up to and including the end text, then stores the
    // shortened list. Parsing has to come before this, as it walks the same buffers. Only the
    // first run is handled.
    prev->setNext(end.isNull() ? nullptr : end->next().get());
    object->setXData(acad);
    break;
  }
  // setColumns throws on bad values, but both paths set found only after validColumns agreed, so
  // it cannot refuse these.
  if (found) t->setColumns(c);
  return read;
}

// Unlike single-line text, the location and direction go out in world coordinates, without an OCS
// conversion. Columns are not written here; mtextXDataForFile supplies them.
void OdDbMText::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbMText"));
  filer->wrPoint3d(10, m_location);
  filer->wrDouble(40, m_height);
  filer->wrDouble(41, m_width);
  if (m_definedHeight != 0.0) filer->wrDouble(46, m_definedHeight);
  filer->wrInt16(71, static_cast<OdInt16>(m_attachment));
  filer->wrInt16(72, static_cast<OdInt16>(m_flow));
  // Long contents go in chunks of 250 characters, the last one in group 1.
  int n = m_contents.getLength(), pos = 0;
  // 600 characters give two chunks of 250 in group 3 and 100 in group 1. Exactly 250 go into group
  // 1 alone, and empty contents still write an empty group 1.
  while (n - pos > 250) {
    filer->wrString(3, m_contents.mid(pos, 250));
    pos += 250;
  }
  filer->wrString(1, m_contents.mid(pos));
  filer->wrString(7, styleName(m_style));
  wrNormal(filer, m_normal);
  filer->wrVector3d(11, m_direction);
  filer->wrInt16(73, static_cast<OdInt16>(m_lineSpacingStyle));
  filer->wrDouble(44, m_lineSpacing);
  // The background as other writers give it: only when there is one, its index colour always (63).
  if (m_background.flags != 0) {
    filer->wrDouble(45, m_background.scale);
    filer->wrInt32(90, m_background.flags);
    const OdCmColor& c = m_background.color;
    filer->wrInt16(63, c.colorIndex());
    if (c.isByColor()) filer->wrInt32(421, static_cast<OdInt32>(c.color() & 0xFFFFFF));
    if (!c.colorName().isEmpty()) filer->wrString(431, c.colorName());
    if (!m_background.transparency.isByLayer())
      filer->wrInt32(441, static_cast<OdInt32>(oddbTransparencyValue(m_background.transparency)));
  }
}

OdResult OdDbMText::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbMText"))) return eBadDxfSequence;
  OdString text;
  bool haveDir = false;
  // The direction can come as a vector in group 11 or as an angle in group 50. The angle is kept
  // aside until the loop ends, so the vector wins in whatever order the two appear.
  double rot = 0.0;
  int attachment = m_attachment;  // checked before it becomes an AttachmentPoint
  m_columns = Columns();  // the columns come with the file's extended data or embedded object
  double definedHeight = m_definedHeight;
  Background background;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 10: filer->rdPoint3d(m_location); break;
      case 40: m_height = rdDxfNumber(filer, m_height, DxfRange::kNotNegative); break;
      case 41: m_width = rdDxfNumber(filer, m_width, DxfRange::kNotNegative); break;
      case 46: definedHeight = rdDxfNumber(filer, m_definedHeight, DxfRange::kNotNegative); break;
      case 71: attachment = filer->rdInt16(); break;
      case 72: {
        const OdInt16 v = filer->rdInt16();
        if (v >= kLtoR && v <= kByStyle) m_flow = static_cast<FlowDirection>(v);  // no enumerator: skipped
        break;
      }
      // Groups 3 and 1 are joined in the order they arrive, which undoes the chunking of
      // dxfOutFields.
      case 3: text += filer->rdString(); break;
      case 1: text += filer->rdString(); break;
      case 7: m_style = styleByName(dbFor(this, filer), filer->rdString()); break;
      case 210: {
        OdGeVector3d v;
        filer->rdVector3d(v);
        // A zero vector has no direction, so it is passed over and the normal the object already
        // has stays.
        if (!v.isZeroLength()) m_normal = v.normal();
        break;
      }
      case 11: {
        OdGeVector3d v;
        filer->rdVector3d(v);
        if (!v.isZeroLength()) {
          m_direction = v.normal();
          haveDir = true;
        }
        break;
      }
      case 50: rot = toRadians(filer->rdDouble()); break;
      case 44: m_lineSpacing = rdDxfNumber(filer, m_lineSpacing, DxfRange::kPositive); break;
      case 73: {
        const OdInt16 v = filer->rdInt16();
        if (v == OdDb::kAtLeast || v == OdDb::kExactly) m_lineSpacingStyle = static_cast<OdDb::LineSpacingStyle>(v);
        break;
      }
      case 90: {
        const OdInt32 v = filer->rdInt32();
        if (validBackgroundFlags(v)) background.flags = v;
        else refuseDxfValue(filer);
        break;
      }
      case 45: background.scale = rdDxfNumber(filer, background.scale, DxfRange::kPositive); break;
      // The colour by index first, then its true colour and name (as for an entity's own colour).
      case 63: background.color.setColorIndex(filer->rdInt16()); break;
      case 421: {
        const OdUInt32 rgb = static_cast<OdUInt32>(filer->rdInt32());
        // The number packs red, green and blue from the high byte down, and each cast keeps the
        // lowest 8 bits: 0xFF8000 gives 255, 128 and 0.
        background.color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
        break;
      }
      case 431: background.color.setNames(filer->rdString()); break;
      case 441: background.transparency = oddbTransparencyOf(static_cast<OdUInt32>(filer->rdInt32())); break;
      // The first foreign group ends the paragraph's data and is handed back for whoever reads
      // next.
      default: filer->pushBackItem(); goto done;
    }
  }
done:
  // Assigned even when no text group came, so the contents then become empty and old ones do not
  // linger.
  m_contents = text;
  // This has to wait for the end of the loop, because the angle counts from the OCS x axis of the
  // normal and group 210 may come late. With neither group present rot is 0 and the text runs
  // along that axis.
  if (!haveDir) m_direction = textDir(m_normal, rot);
  if (attachment < kTopLeft || attachment > kBottomRight || !(m_height >= 0.0)) return eInvalidInput;
  // Nothing stands in for a place or a direction that is no number.
  if (!isFiniteVal(m_location) || !isFiniteVal(m_normal) || !isFiniteVal(m_direction)) return eInvalidInput;
  m_attachment = static_cast<AttachmentPoint>(attachment);
  m_definedHeight = definedHeight;
  m_background = background;
  return eOk;
}
