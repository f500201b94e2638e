// The shape, the geometric tolerance and the paper-space viewport.
#include <algorithm>
#include <cmath>
#include <set>

#include "../db/DbInternal.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFcf.h"
#include "DbLine.h"
#include "DbResBuf.h"
#include "DbShape.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbViewport.h"
#include "EntCommon.h"
#include "Ge/GeExtents3d.h"
#include "GiGeometry.h"
#include "GiWorldDraw.h"

using namespace kitent;

namespace {
// The X axis of an entity plane turned by an angle about its normal.
OdGeVector3d turnedAxis(const OdGeVector3d& normal, double angle) {
  // rotateBy() turns counterclockwise about the normal, which is what angleInPlane() measures, so
  // the two functions undo each other up to full turns.
  return ocsXAxis(normal).rotateBy(angle, normal);
}
// The angle of a direction in the plane of a normal, from the plane's X axis.
double angleInPlane(const OdGeVector3d& normal, const OdGeVector3d& direction) {
  // y is the normal crossed with x, which makes a right-handed frame. With x along (1, 0, 0) and
  // the normal along (0, 0, 1), the direction (0, 1, 0) gives atan2(1, 0), a quarter turn. The
  // length of the direction does not matter, because atan2 looks at the ratio.
  OdGeVector3d x = ocsXAxis(normal), y = normal.crossProduct(x);
  return normAngle(std::atan2(direction.dotProduct(y), direction.dotProduct(x)));
}
// The setters call this before assertWriteEnabled(), so a NaN or an infinite number throws while
// the object is still untouched.
void finiteOrThrow(double v) {
  if (!isFiniteVal(v)) throw OdError(eInvalidInput);
}
}  // namespace

// ---------------------------------------------------------------- shape

OdDbShape::OdDbShape() = default;
OdDbShape::~OdDbShape() = default;

OdGePoint3d OdDbShape::position() const { assertReadEnabled(); return m_position; }
void OdDbShape::setPosition(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_position = p;
}
double OdDbShape::size() const { assertReadEnabled(); return m_size; }
// Zero is a valid size, a negative one is not. The readers apply the same limit.
void OdDbShape::setSize(double s) {
  if (!isFiniteVal(s) || s < 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_size = s;
}
OdString OdDbShape::name() const { assertReadEnabled(); return m_name; }
// The name and the shape number are stored side by side and not matched against each other.
// Drawing uses the number.
void OdDbShape::setName(const OdString& n) { assertWriteEnabled(); m_name = n; }
OdInt16 OdDbShape::shapeNumber() const { assertReadEnabled(); return m_number; }
void OdDbShape::setShapeNumber(OdInt16 n) { assertWriteEnabled(); m_number = n; }
double OdDbShape::rotation() const { assertReadEnabled(); return m_rotation; }
void OdDbShape::setRotation(double a) {
  finiteOrThrow(a);
  assertWriteEnabled();
  m_rotation = a;
}
double OdDbShape::widthFactor() const { assertReadEnabled(); return m_widthFactor; }
// The factor must be above zero: it stretches the symbol along its X direction, and zero would
// leave it without width.
void OdDbShape::setWidthFactor(double f) {
  if (!isFiniteVal(f) || f <= 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_widthFactor = f;
}
double OdDbShape::oblique() const { assertReadEnabled(); return m_oblique; }
void OdDbShape::setOblique(double a) {
  finiteOrThrow(a);
  assertWriteEnabled();
  m_oblique = a;
}
double OdDbShape::thickness() const { assertReadEnabled(); return m_thickness; }
void OdDbShape::setThickness(double t) {
  finiteOrThrow(t);
  assertWriteEnabled();
  m_thickness = t;
}
OdGeVector3d OdDbShape::normal() const { assertReadEnabled(); return m_normal; }
// The vector is brought to unit length before write access is taken. The rest of the class relies
// on a unit normal, for instance when it crosses it with the X axis to get Y.
void OdDbShape::setNormal(const OdGeVector3d& n) {
  OdGeVector3d u = unitNormal(n);
  assertWriteEnabled();
  m_normal = u;
}

OdResult OdDbShape::subTransformBy(const OdGeMatrix3d& m) {
  OdGeVector3d n;
  // The new normal is kept in a local, since the steps below still need the old one. All refusals
  // come before the first assignment, so a failed transformation leaves the shape whole.
  if (!tryTransformNormal(m, m_normal, n)) return eInvalidInput;
  // x and y are the symbol's own unit axes carried through the matrix, so their lengths are the
  // scale factors along its width and its height.
  const OdGeVector3d x = m * turnedAxis(m_normal, m_rotation);
  const OdGeVector3d y = m * m_normal.crossProduct(turnedAxis(m_normal, m_rotation));
  if (x.isZeroLength() || y.isZeroLength()) return eInvalidInput;
  m_position.transformBy(m);
  // Thickness is measured along the normal, so this needs both the old and the new one. It must
  // run before m_normal is replaced.
  m_thickness = transformThickness(m, m_normal, m_thickness, n);
  // The height takes the scale of y, and the width factor takes the rest. With scales of 3 along x
  // and 2 along y, a size of 10 becomes 20 and a width factor of 1 becomes 1.5, so the width goes
  // from 10 to 30 = 20 * 1.5.
  m_size *= y.length();
  m_widthFactor *= x.length() / y.length();
  // The angle is measured from the X axis of the new plane, because a new normal can bring another
  // X axis with it.
  m_rotation = angleInPlane(n, x);
  m_normal = n;
  return eOk;
}
// No shape file: the square of the symbol's size, stretched by the width factor.
OdResult OdDbShape::subGetGeomExtents(OdGeExtents3d& ext) const {
  const OdGeVector3d x = turnedAxis(m_normal, m_rotation), y = m_normal.crossProduct(x);
  // w and h are the edges of the square. A size of 10 with a width factor of 1.5 gives a box 15
  // wide and 10 high, turned by the rotation.
  const OdGeVector3d w = x * (m_size * m_widthFactor), h = y * m_size;
  ext = OdGeExtents3d();
  for (const OdGePoint3d& p : {m_position, m_position + w, m_position + h, m_position + w + h}) ext.addPoint(p);
  // The box so far is flat; this step adds the extrusion along the normal.
  addThicknessExtents(m_normal, m_thickness, ext);
  return eOk;
}
OdResult OdDbShape::subGetGripPoints(OdGePoint3dArray& pts) const { pts.append(m_position); return eOk; }
OdResult OdDbShape::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  // There is one grip, the position, so any index moves the shape, and several indices still move
  // it once.
  if (!indices.isEmpty()) m_position += offset;
  return eOk;
}
bool OdDbShape::subWorldDraw(OdGiWorldDraw* wd) const {
  // The direction is handed over as a vector, not as an angle, so the rotation is already
  // included.
  wd->geometry().shape(m_position, m_normal, turnedAxis(m_normal, m_rotation), m_number, nullptr);
  return true;
}

// Fields: version 1; position, size, rotation, width factor, oblique, thickness, normal, name, number.
OdResult OdDbShape::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdGePoint3d p = filer->rdPoint3d();
  // The doubles are declared in stream order, and each declarator finishes before the next begins,
  // so the reads happen from left to right. Angles are in radians here, unlike in DXF.
  double size = filer->rdDouble(), rot = filer->rdDouble(), wf = filer->rdDouble(), obl = filer->rdDouble();
  double th = filer->rdDouble();
  OdGeVector3d n = filer->rdVector3d();
  OdString name = filer->rdString();
  OdInt16 number = filer->rdInt16();
  // Refused as the DXF reader refuses it: nothing stands in for a place, a size or a turn that is no number.
  if (n.isZeroLength() || !isFiniteVal(n) || !isFiniteVal(p) || !(size >= 0.0) || !(wf > 0.0) || !isFiniteVal(size) ||
      !isFiniteVal(wf) || !isFiniteVal(rot) || !isFiniteVal(obl) || !isFiniteVal(th))
    return eInvalidInput;
  // Assignment starts after all the checks. The normal has been found non-zero by now, as it has
  // to be before keepUnit() can treat it as a direction.
  m_position = p;
  m_size = size;
  m_rotation = rot;
  m_widthFactor = wf;
  m_oblique = obl;
  m_thickness = th;
  m_normal = keepUnit(n);
  m_name = name;
  m_number = number;
  return eOk;
}
void OdDbShape::dwgOutFields(OdDbDwgFiler* filer) const {
  // The sequence has to stay the same as the reads in dwgInFields(); the values are told apart by
  // their place alone.
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrPoint3d(m_position);
  filer->wrDouble(m_size);
  filer->wrDouble(m_rotation);
  filer->wrDouble(m_widthFactor);
  filer->wrDouble(m_oblique);
  filer->wrDouble(m_thickness);
  filer->wrVector3d(m_normal);
  filer->wrString(m_name);
  filer->wrInt16(m_number);
}
void OdDbShape::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbShape"));
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);  // as other writers: only when there is one
  filer->wrPoint3d(10, m_position);
  filer->wrDouble(40, m_size);
  filer->wrString(2, m_name);
  // Rotation, width factor and oblique angle are left out when they have their default values,
  // unless the filer asks for defaults. dxfInFields() starts from the same defaults (0, 1 and 0),
  // so leaving them out loses nothing. DXF angles are in degrees: half of pi goes out as 90.
  if (filer->includesDefaultValues() || m_rotation != 0.0) filer->wrDouble(50, toDegrees(m_rotation));
  if (filer->includesDefaultValues() || m_widthFactor != 1.0) filer->wrDouble(41, m_widthFactor);
  if (filer->includesDefaultValues() || m_oblique != 0.0) filer->wrDouble(51, toDegrees(m_oblique));
  wrNormal(filer, m_normal);
}
OdResult OdDbShape::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbShape"))) return eBadDxfSequence;
  OdGePoint3d p;
  // These stand for groups that are absent, which is a normal case: the writer omits 39, 50, 41
  // and 51 when there is nothing to say. They must agree with the conditions in dxfOutFields().
  double th = 0.0, size = 1.0, rot = 0.0, wf = 1.0, obl = 0.0;
  OdString name;
  OdGeVector3d n = m_normal;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 10) filer->rdPoint3d(p);
    else if (code == 39) th = filer->rdDouble();
    else if (code == 40) size = filer->rdDouble();
    else if (code == 2) name = filer->rdString();
    else if (code == 50) rot = toRadians(filer->rdDouble());
    else if (code == 41) wf = filer->rdDouble();
    else if (code == 51) obl = toRadians(filer->rdDouble());
    else if (code == 210) n = rdNormal(filer, n);
    else {
      // The first unknown code ends the shape's own data. It is handed back so that the next
      // reader of the stream sees it.
      filer->pushBackItem();
      break;
    }
  }
  // Writing the tests as !(size >= 0.0) and !(wf > 0.0) also catches NaN, for which every ordering
  // comparison is false.
  if (!isFiniteVal(p) || !(size >= 0.0) || !(wf > 0.0) || !isFiniteVal(size) || !isFiniteVal(wf) || !isFiniteVal(rot) ||
      !isFiniteVal(obl) || !isFiniteVal(th))
    return eInvalidInput;
  m_position = p;
  m_thickness = th;
  m_size = size;
  m_name = name;
  m_rotation = rot;
  m_widthFactor = wf;
  m_oblique = obl;
  m_normal = n;
  return eOk;
}

// ---------------------------------------------------------------- geometric tolerance

namespace {
const OdString kAcad(u"ACAD"), kDstyle(u"DSTYLE");
// The group code under which the text height is looked up and stored in the overrides.
constexpr OdInt16 kDimtxtCode = 140;

// The value of a dimension variable in the object's "ACAD" "DSTYLE" overrides; false when none.
bool dstyleOverride(const OdDbObject* o, OdInt16 code, double& value) {
  OdResBufPtr rb = o->xData(kAcad);
  // The search begins after the first node, which names the application. A pair counts from the
  // DSTYLE mark onwards: a 1070 node with the wanted code, then a 1040 node with the value.
  bool inside = false;
  for (rb = rb.isNull() ? rb : rb->next(); !rb.isNull(); rb = rb->next()) {
    if (rb->restype() == 1000 && rb->getString() == kDstyle) inside = true;
    if (!inside || rb->restype() != 1070 || rb->getInt16() != code || rb->next().isNull()) continue;
    OdResBufPtr v = rb->next();
    // The code was found but its value is not a real number, so the search ends with "none" and
    // value is left untouched.
    if (v->restype() != 1040) return false;
    value = v->getDouble();
    return true;
  }
  return false;
}

// The object's "ACAD" data with that override set (added, or replaced where it was).
OdResBufPtr withOverride(const OdDbObject* o, OdInt16 code, double value) {
  // The list is built anew, not edited in place, and starts with the application name because
  // extended data is filed under it. tail follows the last node, so each append takes the same
  // time.
  OdResBufPtr head = OdResBuf::newRb(1001, kAcad), tail = head;
  auto add = [&](OdResBufPtr rb) { tail->setNext(rb.get()); tail = rb; };
  // An override is two nodes, the code and then its value. Both ways of adding it below use this,
  // so they cannot differ in form.
  auto pair = [&]() {
    OdResBufPtr c = OdResBuf::newRb(1070);
    c->setInt16(code);
    add(c);
    add(OdResBuf::newRb(1040, value));
  };
  OdResBufPtr old = o->xData(kAcad);
  bool done = false;
  for (OdResBufPtr rb = old.isNull() ? old : old->next(); !rb.isNull(); rb = rb->next()) {
    // Inside DSTYLE's braces: drop the old pair of this code, add the new one before the closing brace.
    if (!done && rb->restype() == 1000 && rb->getString() == kDstyle && !rb->next().isNull() &&
        rb->next()->restype() == 1002) {
      add(OdResBuf::newRb(1000, kDstyle));
      // rb advances along the old list inside the loop body here. The mark and the opening brace
      // are written as new nodes, and the inner loop then continues from the first node after the
      // brace.
      rb = rb->next();
      add(OdResBuf::newRb(1002, OdString(u"{")));
      for (rb = rb->next(); !rb.isNull() && rb->restype() != 1002; rb = rb->next()) {
        // The first step moves onto the old value and the loop's own step moves past it, so both
        // nodes disappear. Setting code 140 to 5 in { 140 2.5, 71 1 } gives { 71 1, 140 5 }: the
        // pair moves to the end of the block.
        if (rb->restype() == 1070 && rb->getInt16() == code && !rb->next().isNull()) {
          rb = rb->next();
          continue;
        }
        // Nodes are copied because add() links them into the new list. Linking the old ones would
        // change the chain this loop is still walking.
        OdResBufPtr copy = OdResBuf::newRb(rb->restype());
        copy->copyFrom(rb.get());
        add(copy);
      }
      pair();
      // The closing brace is written here whether or not the old data had one. When it had, rb
      // stands on it and the outer loop steps past it, so there are not two.
      add(OdResBuf::newRb(1002, OdString(u"}")));
      done = true;
      // The old list ended inside the braces. The loop's own step would call next() on a null
      // pointer, so it has to stop here.
      if (rb.isNull()) break;
      continue;
    }
    OdResBufPtr copy = OdResBuf::newRb(rb->restype());
    copy->copyFrom(rb.get());
    add(copy);
  }
  // No usable DSTYLE block was met, perhaps because there was no data at all, so a complete one
  // goes at the end. Data of other kinds has already been copied and stays in front.
  if (!done) {
    add(OdResBuf::newRb(1000, kDstyle));
    add(OdResBuf::newRb(1002, OdString(u"{")));
    pair();
    add(OdResBuf::newRb(1002, OdString(u"}")));
  }
  return head;
}

// The frame's lines and, in each, the cells as they are drawn (symbols as their letters).
std::vector<OdString> frameLines(const OdString& text) {
  std::vector<OdString> lines;
  OdString all = text, line;
  // The two characters ^J together separate lines. A caret followed by anything else is ordinary
  // text, and the length test keeps the look ahead inside the string.
  for (int i = 0; i < all.getLength(); ++i) {
    if (all.getAt(i) == u'^' && i + 1 < all.getLength() && all.getAt(i + 1) == u'J') {
      lines.push_back(line);
      // empty() clears the string, while isEmpty() asks about it. Without this each line would
      // begin with the text of the ones before it.
      line.empty();
      ++i;
    } else {
      line += all.getAt(i);
    }
  }
  // The last line has no separator after it, so it is added here. Empty text therefore gives one
  // empty line, which frameBoxes() skips.
  lines.push_back(line);
  // The text {\Fgdt;j}%%v0.1 becomes "j | 0.1": the font switch and the brace go, and the cell
  // separator turns into a bar with spaces. The switch must go before the braces, because its own
  // pattern begins with one.
  for (OdString& l : lines) {
    l.replace(OdString(u"{\\Fgdt;"), OdString());
    l.replace(OdString(u"}"), OdString());
    l.replace(OdString(u"%%v"), OdString(u" | "));
  }
  return lines;
}

// Each line's frame: the text at 0.6 height per character with a gap of half a height round it.
struct FrameBox {
  OdGePoint3d origin;  // lower left
  double width, height;
  OdString text;
};
std::vector<FrameBox> frameBoxes(const OdString& text, const OdGePoint3d& at, const OdGeVector3d& x,
                                 const OdGeVector3d& y, double h) {
  // The boxes hang below the insertion point, one under the other. Extents, drawing and exploding
  // all use this result, so they agree on the layout.
  std::vector<FrameBox> out;
  double down = 0.0;
  for (const OdString& l : frameLines(text)) {
    // An empty line gets no box and takes no room, so the next line moves up into its place.
    if (l.isEmpty()) continue;
    const double height = 2.0 * h;
    down += height;
    // down already includes this line, because the origin is the lower left corner. For a height
    // of 2.5 and 10 characters the box is (6 + 1) * 2.5 = 17.5 wide and 5 high, and the first one
    // starts 5 below the insertion point.
    out.push_back({at - y * down, (0.6 * l.getLength() + 1.0) * h, height, l});
  }
  return out;
}
}  // namespace

OdDbFcf::OdDbFcf() = default;
OdDbFcf::~OdDbFcf() = default;

OdString OdDbFcf::text(int lineNo) const {
  assertReadEnabled();
  if (lineNo < 0) return m_text;
  int line = 0, from = 0;
  for (int i = 0; i + 1 < m_text.getLength(); ++i)
    if (m_text.getAt(i) == u'^' && m_text.getAt(i + 1) == u'J') {
      if (line == lineNo) return m_text.mid(from, i - from);
      ++line;
      // The next line starts behind both characters of the separator.
      from = i + 2;
    }
  // The loop returns at a separator, so the last line, which has none, is dealt with here.
  return line == lineNo ? m_text.mid(from) : OdString();
}
void OdDbFcf::setText(const OdString& t) { assertWriteEnabled(); m_text = t; }
OdGePoint3d OdDbFcf::location() const { assertReadEnabled(); return m_location; }
void OdDbFcf::setLocation(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_location = p;
}
OdGeVector3d OdDbFcf::normal() const { assertReadEnabled(); return m_normal; }
OdGeVector3d OdDbFcf::direction() const { assertReadEnabled(); return m_direction; }
// Both vectors are made unit length before either is stored. They need not be perpendicular, since
// frameAxes() straightens the direction each time it is used.
void OdDbFcf::setOrientation(const OdGeVector3d& normal, const OdGeVector3d& direction) {
  OdGeVector3d n = unitNormal(normal), d = unitNormal(direction);
  assertWriteEnabled();
  m_normal = n;
  m_direction = d;
}
OdDbObjectId OdDbFcf::dimensionStyle() const { assertReadEnabled(); return m_dimStyle; }
void OdDbFcf::setDimensionStyle(const OdDbObjectId& id) { assertWriteEnabled(); m_dimStyle = id; }

// The height is looked for in three places, the nearest first: the override on this object, then
// the dimension style, then a freshly made style record with its built-in default. A style that
// cannot be opened, or is of another class, falls through to the default.
double OdDbFcf::dimtxt() const {
  assertReadEnabled();
  double h = 0.0;
  if (dstyleOverride(this, kDimtxtCode, h)) return h;
  OdDbObjectPtr style;
  if (!m_dimStyle.isNull() && m_dimStyle.openObject(style) == eOk)
    if (OdDbDimStyleTableRecordPtr r = OdDbDimStyleTableRecord::cast(style); !r.isNull()) return r->dimtxt();
  return OdDbDimStyleTableRecord::createObject()->dimtxt();
}
// The height is not a field of the class; it is kept as an override in the extended data. The
// dimension style itself is not changed, so other objects that use it keep their height.
void OdDbFcf::setDimtxt(double h) {
  if (!isFiniteVal(h) || h < 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  setXData(withOverride(this, kDimtxtCode, h).get());
}

namespace {
// The frame's axes: the direction made perpendicular to the normal (the plane's X axis when they are
// parallel).
void frameAxes(const OdGeVector3d& n, const OdGeVector3d& d, OdGeVector3d& x, OdGeVector3d& y) {
  // The part of the direction along the normal is taken away. A direction of (1, 0, 1) with the
  // normal (0, 0, 1) leaves (1, 0, 0), and y becomes (0, 1, 0). A direction parallel to the normal
  // leaves nothing, and normalizing that would fail.
  x = d - n * d.dotProduct(n);
  x = x.isZeroLength() ? ocsXAxis(n) : x.normal();
  y = n.crossProduct(x);
}
}  // namespace

OdResult OdDbFcf::subTransformBy(const OdGeMatrix3d& m) {
  OdGeVector3d n, d = m * m_direction;
  // Both tests come before any change, as the height is written first below and would otherwise be
  // scaled on an object that did not move.
  if (!tryTransformNormal(m, m_normal, n) || d.isZeroLength()) return eInvalidInput;
  const double scale = m.scale();
  // A move or a turn has scale 1 and writes no override, so the height goes on following the
  // dimension style. After a real scaling the height is fixed on the object: 2.5 taken from the
  // style and scaled by 2 is stored as an override of 5.
  if (scale != 1.0) setDimtxt(dimtxt() * scale);
  m_location.transformBy(m);
  m_normal = n;
  // The matrix may have stretched the direction, and the class keeps it at unit length.
  m_direction = d.normal();
  return eOk;
}
OdResult OdDbFcf::subGetGeomExtents(OdGeExtents3d& ext) const {
  OdGeVector3d x, y;
  frameAxes(m_normal, m_direction, x, y);
  ext = OdGeExtents3d();
  // The insertion point is added first, so that a tolerance without text still has extents, namely
  // that one point.
  ext.addPoint(m_location);
  for (const FrameBox& b : frameBoxes(m_text, m_location, x, y, dimtxt()))
    for (const OdGePoint3d& p : {b.origin, b.origin + x * b.width, b.origin + y * b.height,
                                 b.origin + x * b.width + y * b.height})
      ext.addPoint(p);
  return eOk;
}
OdResult OdDbFcf::subGetGripPoints(OdGePoint3dArray& pts) const { pts.append(m_location); return eOk; }
OdResult OdDbFcf::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (!indices.isEmpty()) m_location += offset;
  return eOk;
}
// Each line of text gives its four border lines and one text entity. Two filled lines of text
// therefore make ten objects, all appended to the set after whatever it already holds.
OdResult OdDbFcf::subExplode(OdRxObjectPtrArray& set) const {
  OdGeVector3d x, y;
  frameAxes(m_normal, m_direction, x, y);
  const double h = dimtxt();
  for (const FrameBox& b : frameBoxes(m_text, m_location, x, y, h)) {
    const OdGePoint3d c[4] = {b.origin, b.origin + x * b.width, b.origin + x * b.width + y * b.height,
                              b.origin + y * b.height};
    for (int i = 0; i < 4; ++i) {
      OdDbLinePtr l = newLike<OdDbLine>(this);
      l->setStartPoint(c[i]);
      // The remainder joins the last corner to the first: for i = 3 the end is corner 0.
      l->setEndPoint(c[(i + 1) % 4]);
      set.append(OdRxObjectPtr(l));
    }
    // With no height there is nothing to write, but the border lines above have been added all the
    // same.
    if (h <= 0.0) continue;
    OdDbTextPtr t = newLike<OdDbText>(this);
    t->setNormal(m_normal);
    // The offset of half a height on both axes is the margin that frameBoxes() counted in. With
    // boxes two heights high it also leaves half a height above the text.
    t->setPosition(b.origin + x * (0.5 * h) + y * (0.5 * h));
    // The text stores an angle, not a vector, so the frame's X axis is converted back to an angle
    // in the same plane.
    t->setRotation(angleInPlane(m_normal, x));
    t->setHeight(h);
    t->setTextString(b.text);
    set.append(OdRxObjectPtr(t));
  }
  return eOk;
}
bool OdDbFcf::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGeVector3d x, y;
  frameAxes(m_normal, m_direction, x, y);
  const double h = dimtxt();
  for (const FrameBox& b : frameBoxes(m_text, m_location, x, y, h)) {
    OdGePoint3d c[5] = {b.origin, b.origin + x * b.width, b.origin + x * b.width + y * b.height,
                        b.origin + y * b.height, b.origin};
    // Five points close the rectangle. The normal goes along because the frame need not lie in the
    // world XY plane.
    wd->geometry().polyline(5, c, &m_normal);
    if (h > 0.0) wd->geometry().text(b.origin + x * (0.5 * h) + y * (0.5 * h), m_normal, x, h, 1.0, 0.0, b.text);
  }
  return true;
}

// Fields: version 1; text, location, normal, direction, dimension style. The height override travels in
// the extended data.
OdResult OdDbFcf::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk || (r = readVersion(filer, 1)) != eOk) return r;
  OdString t = filer->rdString();
  OdGePoint3d p = filer->rdPoint3d();
  OdGeVector3d n = filer->rdVector3d(), d = filer->rdVector3d();
  // The style is a hard pointer, so it must be read by the counterpart of the call that wrote it.
  // It is the last field, in the same order as in dwgOutFields().
  OdDbObjectId style = filer->rdHardPointerId();
  // A vector of zero length gives no plane or no direction, so the record is refused before any
  // member changes.
  if (!isFiniteVal(p) || n.isZeroLength() || d.isZeroLength() || !isFiniteVal(n) || !isFiniteVal(d))
    return eInvalidInput;
  m_text = t;
  m_location = p;
  m_normal = keepUnit(n);
  m_direction = keepUnit(d);
  m_dimStyle = style;
  return eOk;
}
void OdDbFcf::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  writeVersion(filer, 1);
  filer->wrString(m_text);
  filer->wrPoint3d(m_location);
  filer->wrVector3d(m_normal);
  filer->wrVector3d(m_direction);
  filer->wrHardPointerId(m_dimStyle);
}
void OdDbFcf::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbFcf"));
  // DXF refers to the style by its name. "Standard" goes out when there is no style or its record
  // cannot be opened, so group 3 is present in each case.
  OdString style(u"Standard");
  OdDbObjectPtr record;
  if (!m_dimStyle.isNull() && m_dimStyle.openObject(record) == eOk)
    if (OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(record); !r.isNull()) style = r->getName();
  filer->wrString(3, style);
  filer->wrPoint3d(10, m_location);
  filer->wrString(1, m_text);
  wrNormal(filer, m_normal);
  filer->wrVector3d(11, m_direction);
}
OdResult OdDbFcf::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbFcf"))) return eBadDxfSequence;
  OdString t, style;
  OdGePoint3d p;
  // The two vectors start from the object's current values, which then stand if groups 210 or 11
  // are missing.
  OdGeVector3d n = m_normal, d = m_direction;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 3) style = filer->rdString();
    else if (code == 10) filer->rdPoint3d(p);
    else if (code == 1) t = filer->rdString();
    else if (code == 210) n = rdNormal(filer, n);
    else if (code == 11) d = rdNormal(filer, d);
    else {
      filer->pushBackItem();
      break;
    }
  }
  if (!isFiniteVal(p)) return eInvalidInput;
  // The name is turned into an id after the loop, through the drawing's table of dimension styles.
  // Without a database, a name or a table the id stays null, and dimtxt() then uses its default.
  OdDbObjectId styleId;
  if (OdDbDatabase* db = filer->database(); db && !style.isEmpty())
    if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getDimStyleTableId().openObject()); !table.isNull())
      styleId = table->getAt(style);
  m_text = t;
  m_location = p;
  m_normal = n;
  m_direction = d;
  m_dimStyle = styleId;
  return eOk;
}

// ---------------------------------------------------------------- viewport

OdDbViewport::OdDbViewport() = default;
OdDbViewport::~OdDbViewport() = default;

// The three macros write the plain accessors of the viewport. They keep the access check in each
// one, which would be easy to forget when adding a field by hand. All of them work on m_data, the
// single structure that the readers replace as a whole.
#define KITENT_VP_GET(Type, Name, field) \
  Type OdDbViewport::Name() const {       \
    assertReadEnabled();                  \
    return m_data.field;                  \
  }
// The number is checked before write access is taken, so the setters made here throw on NaN and
// infinity. They set no limit on the sign or the size.
#define KITENT_VP_SET_REAL(Name, field) \
  void OdDbViewport::Name(double v) {   \
    finiteOrThrow(v);                   \
    assertWriteEnabled();               \
    m_data.field = v;                   \
  }
// One field serves three methods: a question and two commands that set it true or false.
#define KITENT_VP_FLAG(Is, On, Off, field)                  \
  bool OdDbViewport::Is() const {                            \
    assertReadEnabled();                                     \
    return m_data.field;                                     \
  }                                                          \
  void OdDbViewport::On() { assertWriteEnabled(); m_data.field = true; } \
  void OdDbViewport::Off() { assertWriteEnabled(); m_data.field = false; }

// The accessors that test more than one number, or have a further effect, are written out between
// the macro lines.
KITENT_VP_GET(OdGePoint3d, centerPoint, center)
void OdDbViewport::setCenterPoint(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_data.center = p;
}
KITENT_VP_GET(double, width, width)
KITENT_VP_SET_REAL(setWidth, width)
KITENT_VP_GET(double, height, height)
KITENT_VP_SET_REAL(setHeight, height)
KITENT_VP_GET(OdGePoint2d, viewCenter, viewCenter)
void OdDbViewport::setViewCenter(const OdGePoint2d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_data.viewCenter = p;
}
KITENT_VP_GET(double, viewHeight, viewHeight)
KITENT_VP_SET_REAL(setViewHeight, viewHeight)
KITENT_VP_GET(OdGePoint3d, viewTarget, target)
void OdDbViewport::setViewTarget(const OdGePoint3d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_data.target = p;
}
KITENT_VP_GET(OdGeVector3d, viewDirection, direction)
void OdDbViewport::setViewDirection(const OdGeVector3d& d) {
  // The zero vector is refused because it points nowhere; finiteData() holds the same rule for
  // files. The length is otherwise kept as given and not brought to 1.
  if (!isFiniteVal(d) || d.isZeroLength()) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_data.direction = d;
}
KITENT_VP_GET(double, lensLength, lens)
KITENT_VP_SET_REAL(setLensLength, lens)
KITENT_VP_GET(double, twistAngle, twist)
KITENT_VP_SET_REAL(setTwistAngle, twist)
KITENT_VP_GET(OdInt16, number, number)
void OdDbViewport::setNumber(OdInt16 n) {
  assertWriteEnabled();
  // A stack place a file gave belongs to the number it came with: a new number is written as its own.
  if (n != m_data.number) m_data.stack = 0;
  m_data.number = n;
}

// Gives copied viewports numbers that do not clash with those already on the sheet. It runs after
// the copying, since it looks the copies up in the id map.
void kitdb::renumberCopiedViewports(const OdDbObjectIdArray& sources, const OdDbObjectId& owner,
                                    OdDbIdMapping& idMap) {
  std::vector<OdDbObjectId> copies;
  for (const OdDbObjectId& id : sources) {
    OdDbIdPair pair(id);
    // Just the sources that were really cloned and whose copy is a viewport are collected; the
    // list may hold entities of any kind.
    if (idMap.compute(pair) && pair.isCloned() && !pair.value().isNull() &&
        !OdDbViewport::cast(pair.value().openObject()).isNull())
      copies.push_back(pair.value());
  }
  if (copies.empty()) return;
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(owner.openObject());
  // Viewport numbers matter within one layout. A copy placed in an ordinary block keeps the number
  // it came with.
  if (sheet.isNull() || !sheet->isLayout()) return;
  const std::set<OdDbObjectId> copied(copies.begin(), copies.end());
  std::set<int> used;
  // The numbers in use are gathered from the viewports that were there before. The copies are on
  // the sheet by now and have to be left out, or each of them would clash with itself.
  for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
    if (!copied.count(it->objectId()))
      if (OdDbViewportPtr vp = OdDbViewport::cast(it->entity()); !vp.isNull() && vp->number() >= 1)
        used.insert(vp->number());
  for (const OdDbObjectId& id : copies) {
    OdDbViewportPtr vp = OdDbViewport::cast(id.openObject(OdDb::kForWrite));
    // A number below 1 marks no place to compete for, so it is left as it is and not entered as
    // used.
    if (vp.isNull() || vp->number() < 1) continue;
    // A number that is still free is kept. With 1, 2 and 5 in use, a copy numbered 2 becomes 6 and
    // a second copy numbered 2 becomes 7. The set cannot be empty here, since it has just been
    // found to hold this number, so taking its last element is allowed.
    if (used.count(vp->number())) {
      // After the highest, as a new viewport gets; the first gap once that runs out.
      int next = std::max(2, *used.rbegin() + 1);
      // The loop does nothing unless the highest number has reached the 16-bit limit. It then
      // takes the first gap from 2 upwards and stops there, because next is back in range.
      for (int n = 2; next > INT16_MAX && n <= INT16_MAX; ++n)
        if (!used.count(n)) next = n;
      // If no gap was found either, the copy gets -1. Going through setNumber() also drops the
      // stack place that came with the old number.
      vp->setNumber(next <= INT16_MAX ? OdInt16(next) : OdInt16(-1));
    }
    // The number is entered at once, whether kept or new, so that the following copies avoid it
    // too.
    used.insert(vp->number());
  }
}
// Each of these flags except isOn's maps to a status bit of the same sense; for isOn the bit says
// "off".
KITENT_VP_FLAG(isOn, setOn, setOff, on)
KITENT_VP_FLAG(isGridOn, setGridOn, setGridOff, grid)
KITENT_VP_FLAG(isSnapOn, setSnapOn, setSnapOff, snap)
KITENT_VP_FLAG(hiddenLinesRemoved, removeHiddenLines, showHiddenLines, hidden)
KITENT_VP_FLAG(isUcsIconVisible, setUcsIconVisible, setUcsIconInvisible, iconVisible)
KITENT_VP_FLAG(isUcsIconAtOrigin, setUcsIconAtOrigin, setUcsIconAtCorner, iconAtOrigin)
KITENT_VP_GET(OdGePoint2d, snapBasePoint, snapBase)
void OdDbViewport::setSnapBasePoint(const OdGePoint2d& p) {
  if (!isFiniteVal(p)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_data.snapBase = p;
}
KITENT_VP_GET(double, snapAngle, snapAngle)
KITENT_VP_SET_REAL(setSnapAngle, snapAngle)
KITENT_VP_GET(OdGeVector2d, snapIncrement, snapIncrement)
void OdDbViewport::setSnapIncrement(const OdGeVector2d& v) {
  // Both steps are tested, and one bad number refuses the pair. The old increment then stays
  // complete.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_data.snapIncrement = v;
}
KITENT_VP_GET(OdGeVector2d, gridIncrement, gridIncrement)
void OdDbViewport::setGridIncrement(const OdGeVector2d& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_data.gridIncrement = v;
}
#undef KITENT_VP_GET
#undef KITENT_VP_SET_REAL
#undef KITENT_VP_FLAG

bool OdDbViewport::isLayerFrozenInViewport(const OdDbObjectId& layer) const {
  assertReadEnabled();
  // A null id is answered with false without looking at the list.
  return !layer.isNull() && m_data.frozenLayers.contains(layer);
}
void OdDbViewport::getFrozenLayerList(OdDbObjectIdArray& layers) const {
  assertReadEnabled();
  layers = m_data.frozenLayers;
}
// Null ids and layers already listed are skipped, so each layer appears once and thawing needs a
// single removal. The layers stay in the order in which they were frozen.
void OdDbViewport::freezeLayersInViewport(const OdDbObjectIdArray& layers) {
  assertWriteEnabled();
  for (const OdDbObjectId& id : layers)
    if (!id.isNull() && !m_data.frozenLayers.contains(id)) m_data.frozenLayers.append(id);
}
void OdDbViewport::thawLayersInViewport(const OdDbObjectIdArray& layers) {
  assertWriteEnabled();
  for (const OdDbObjectId& id : layers) m_data.frozenLayers.remove(id);
}
void OdDbViewport::thawAllLayersInViewport() {
  assertWriteEnabled();
  m_data.frozenLayers.clear();
}

namespace {
void borderOf(const OdDbViewport::Data& d, OdGePoint3d (&c)[5]) {
  // Half the size goes to each side of the centre. A centre of (10, 5) with width 8 and height 4
  // gives (6, 3), (14, 3), (14, 7) and (6, 7), then (6, 3) again to close the line. The grip
  // indices follow this order.
  const OdGeVector3d w(d.width / 2.0, 0.0, 0.0), h(0.0, d.height / 2.0, 0.0);
  c[0] = d.center - w - h;
  c[1] = d.center + w - h;
  c[2] = d.center + w + h;
  c[3] = d.center - w + h;
  c[4] = c[0];
}
}  // namespace

// A viewport stays parallel to its layout: moves and uniform scalings in the XY plane only.
OdResult OdDbViewport::subTransformBy(const OdGeMatrix3d& m) {
  const OdGeVector3d x = m * OdGeVector3d::kXAxis, y = m * OdGeVector3d::kYAxis;
  const double s = x.length();
  // The tolerance grows with the scale, so large and small scalings are judged alike. Doubling
  // gives x = (2, 0, 0) and y = (0, 2, 0) and passes. A quarter turn gives x = (0, 1, 0) and fails
  // on x.y, and a mirror image fails because x.x is negative.
  if (s <= 0.0 || std::fabs(y.length() - s) > 1e-9 * s || std::fabs(x.y) > 1e-9 * s || std::fabs(y.x) > 1e-9 * s ||
      x.x <= 0.0 || y.y <= 0.0)
    return eNotApplicable;
  // The border alone follows the matrix. The view's centre, height, target and direction describe
  // what is seen in it and stay as they are.
  m_data.center.transformBy(m);
  m_data.width *= s;
  m_data.height *= s;
  return eOk;
}
OdResult OdDbViewport::subGetGeomExtents(OdGeExtents3d& ext) const {
  OdGePoint3d c[5];
  borderOf(m_data, c);
  ext = OdGeExtents3d();
  // Four points suffice, as the fifth repeats the first.
  for (int i = 0; i < 4; ++i) ext.addPoint(c[i]);
  return eOk;
}
OdResult OdDbViewport::subGetGripPoints(OdGePoint3dArray& pts) const {
  OdGePoint3d c[5];
  borderOf(m_data, c);
  for (int i = 0; i < 4; ++i) pts.append(c[i]);
  return eOk;
}
// A corner moves with its neighbours so that the border stays a rectangle; the opposite corner stays.
OdResult OdDbViewport::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  for (int i : indices) {
    if (i < 0 || i > 3) return eInvalidIndex;
    // The signs say on which side the corner lies: 1 and 2 are on the right, 2 and 3 on top.
    // Moving corner 2 by (4, 2) makes the border 4 wider and 2 higher, and half the offset on the
    // centre holds corner 0 in place. Moving corner 0 by the same amount makes it smaller.
    const double sx = (i == 1 || i == 2) ? 1.0 : -1.0, sy = (i >= 2) ? 1.0 : -1.0;
    m_data.width += sx * offset.x;
    m_data.height += sy * offset.y;
    m_data.center += OdGeVector3d(offset.x / 2.0, offset.y / 2.0, 0.0);
  }
  return eOk;
}
bool OdDbViewport::subWorldDraw(OdGiWorldDraw* wd) const {
  OdGePoint3d c[5];
  borderOf(m_data, c);
  wd->geometry().polyline(5, c);
  return true;
}

namespace {
// The status bits of the format (group 90) this entity keeps.
constexpr OdInt32 kIconVisible = 32, kIconAtOrigin = 64, kSnap = 256, kGrid = 512, kHidden = 2048, kOff = 131072;

// A viewport that is on and shows its grid gives 512. One that is off and shows its icon gives
// 131072 + 32 = 131104.
OdInt32 statusBits(const OdDbViewport::Data& d) {
  return (d.iconVisible ? kIconVisible : 0) | (d.iconAtOrigin ? kIconAtOrigin : 0) | (d.snap ? kSnap : 0) |
         (d.grid ? kGrid : 0) | (d.hidden ? kHidden : 0) | (d.on ? 0 : kOff);
}
// The six flags are replaced together, and bits outside the list are dropped. The "off" bit is
// inverted, so a status of 0 means that the viewport is on.
void setStatus(OdDbViewport::Data& d, OdInt32 s) {
  d.iconVisible = (s & kIconVisible) != 0;
  d.iconAtOrigin = (s & kIconAtOrigin) != 0;
  d.snap = (s & kSnap) != 0;
  d.grid = (s & kGrid) != 0;
  d.hidden = (s & kHidden) != 0;
  d.on = (s & kOff) == 0;
}
bool finiteData(const OdDbViewport::Data& d) {
  // Both readers pass through this check before they touch m_data, which stands in for the setters
  // they bypass. The flags, the number and the layer list need no test here.
  for (double v : {d.width, d.height, d.viewHeight, d.lens, d.twist, d.snapAngle, d.snapIncrement.x,
                   d.snapIncrement.y, d.gridIncrement.x, d.gridIncrement.y})
    if (!std::isfinite(v)) return false;
  return isFiniteVal(d.center) && isFiniteVal(d.viewCenter) && isFiniteVal(d.target) && isFiniteVal(d.direction) &&
         isFiniteVal(d.snapBase) && !d.direction.isZeroLength();
}
}  // namespace

// Fields: version 1; centre, width, height, view centre and height, target, direction, lens, twist, snap
// angle, snap base, snap and grid increments, number, status bits. Version 2 adds the count of frozen
// layers and their hard pointers (a layer frozen in a viewport is in use: purge keeps it, a copy of the
// viewport takes it along); erased layers are not written. Version 3 adds the stack place and the circle
// zoom a file gave (Int16 each).
OdResult OdDbViewport::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  // The version is read directly because three layouts are accepted. For an unknown one the result
  // asks the caller to keep the object as a proxy, so the fields are not misread.
  const OdInt16 version = filer->rdInt16();
  if (version < 1 || version > 3) return eMakeMeProxy;
  // The data is collected in a fresh structure, whose defaults cover what older versions lack:
  // version 1 brings no frozen layers, and versions 1 and 2 no stack place or circle zoom. The
  // viewport itself changes in one assignment at the end.
  Data d;
  d.center = filer->rdPoint3d();
  d.width = filer->rdDouble();
  d.height = filer->rdDouble();
  d.viewCenter = filer->rdPoint2d();
  d.viewHeight = filer->rdDouble();
  d.target = filer->rdPoint3d();
  d.direction = filer->rdVector3d();
  d.lens = filer->rdDouble();
  d.twist = filer->rdDouble();
  d.snapAngle = filer->rdDouble();
  d.snapBase = filer->rdPoint2d();
  d.snapIncrement = filer->rdVector2d();
  d.gridIncrement = filer->rdVector2d();
  d.number = filer->rdInt16();
  setStatus(d, filer->rdInt32());
  if (version >= 2) {
    const OdInt32 n = filer->rdInt32();
    // A negative count would skip the loop and pass unnoticed, so it is refused by name.
    if (n < 0) return eInvalidInput;
    // Each id takes bytes of the data, so a count larger than the data ends in the filer's error.
    std::set<OdDbObjectId> seen;
    for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
      const OdDbObjectId id = filer->rdHardPointerId();
      // The set finds repeats quickly however long the list is, while the array keeps the order of
      // the file. This gives the same result as freezeLayersInViewport(): no null ids and no layer
      // twice.
      if (!id.isNull() && seen.insert(id).second) d.frozenLayers.append(id);
    }
    if (filer->filerStatus() != eOk) return filer->filerStatus();
  }
  if (version >= 3) {
    d.stack = filer->rdInt16();
    d.circleSides = filer->rdInt16();
    if (filer->filerStatus() != eOk) return filer->filerStatus();
  }
  if (!finiteData(d)) return eInvalidInput;
  m_data = d;
  return eOk;
}
void OdDbViewport::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  // The newest layout is written each time, whichever version the viewport was read from.
  writeVersion(filer, 3);
  const Data& d = m_data;
  filer->wrPoint3d(d.center);
  filer->wrDouble(d.width);
  filer->wrDouble(d.height);
  filer->wrPoint2d(d.viewCenter);
  filer->wrDouble(d.viewHeight);
  filer->wrPoint3d(d.target);
  filer->wrVector3d(d.direction);
  filer->wrDouble(d.lens);
  filer->wrDouble(d.twist);
  filer->wrDouble(d.snapAngle);
  filer->wrPoint2d(d.snapBase);
  filer->wrVector2d(d.snapIncrement);
  filer->wrVector2d(d.gridIncrement);
  filer->wrInt16(d.number);
  filer->wrInt32(statusBits(d));
  // The list is filtered before it is written because the count comes first. Counting the erased
  // layers as well would make the reader take the following fields for ids.
  OdDbObjectIdArray frozen;
  for (const OdDbObjectId& id : d.frozenLayers)
    if (!id.isErased()) frozen.append(id);
  filer->wrInt32(OdInt32(frozen.size()));
  for (const OdDbObjectId& id : frozen) filer->wrHardPointerId(id);
  filer->wrInt16(d.stack);
  filer->wrInt16(d.circleSides);
}
void OdDbViewport::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbViewport"));
  const Data& d = m_data;
  filer->wrPoint3d(10, d.center);
  filer->wrDouble(40, d.width);
  filer->wrDouble(41, d.height);
  // Group 68: 0 off, else the viewport's place in the stack of those that are on (-1: on, off screen).
  const OdInt16 stack = d.stack != 0 ? d.stack : std::max<OdInt16>(d.number, 1);
  filer->wrInt16(68, d.on ? stack : OdInt16(0));
  filer->wrInt16(69, d.number);
  filer->wrPoint2d(12, d.viewCenter);
  filer->wrPoint2d(13, d.snapBase);
  filer->wrPoint2d(14, OdGePoint2d(d.snapIncrement.x, d.snapIncrement.y));
  filer->wrPoint2d(15, OdGePoint2d(d.gridIncrement.x, d.gridIncrement.y));
  filer->wrVector3d(16, d.direction);
  filer->wrPoint3d(17, d.target);
  filer->wrDouble(42, d.lens);
  // No fields are kept for groups 43 and 44, so both go out as zero, and the reader passes over
  // them.
  filer->wrDouble(43, 0.0);
  filer->wrDouble(44, 0.0);
  filer->wrDouble(45, d.viewHeight);
  filer->wrDouble(50, toDegrees(d.snapAngle));
  filer->wrDouble(51, toDegrees(d.twist));
  filer->wrInt16(72, d.circleSides);
  for (const OdDbObjectId& id : d.frozenLayers)
    if (!id.isErased()) filer->wrObjectId(331, id);
  // On and off are stated twice, here and in group 68. When the reader finds both, this one
  // decides.
  filer->wrInt32(90, statusBits(d));
}
OdResult OdDbViewport::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  if (!filer->atSubclassData(OdString(u"AcDbViewport"))) return eBadDxfSequence;
  Data d;
  // The increments are vectors in the data but points in DXF. They start from the defaults, so a
  // missing group 14 or 15 changes nothing.
  OdGePoint2d snap(d.snapIncrement.x, d.snapIncrement.y), grid(d.gridIncrement.x, d.gridIncrement.y);
  // These record which of the two sources for on and off appeared. Values alone would not tell,
  // since 0 is also what a missing group can leave behind.
  bool status = false, stackGiven = false;
  std::set<OdDbObjectId> frozen;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 10: filer->rdPoint3d(d.center); break;
      case 40: d.width = filer->rdDouble(); break;
      case 41: d.height = filer->rdDouble(); break;
      // A 0 is stored too. If the viewport is switched on later, dxfOutFields() finds no stack
      // place and uses the number.
      case 68: d.stack = filer->rdInt16(); stackGiven = true; break;
      case 72: d.circleSides = filer->rdInt16(); break;
      case 69: d.number = filer->rdInt16(); break;
      case 12: filer->rdPoint2d(d.viewCenter); break;
      case 13: filer->rdPoint2d(d.snapBase); break;
      case 14: filer->rdPoint2d(snap); break;
      case 15: filer->rdPoint2d(grid); break;
      case 16: filer->rdVector3d(d.direction); break;
      case 17: filer->rdPoint3d(d.target); break;
      case 42: d.lens = filer->rdDouble(); break;
      case 45: d.viewHeight = filer->rdDouble(); break;
      case 50: d.snapAngle = toRadians(filer->rdDouble()); break;
      case 51: d.twist = toRadians(filer->rdDouble()); break;
      case 90: setStatus(d, filer->rdInt32()); status = true; break;
      case 331: {
        const OdDbObjectId id = filer->rdObjectId();
        if (!id.isNull() && frozen.insert(id).second) d.frozenLayers.append(id);
        break;
      }
      default:
        // The groups this entity does not keep (clipping, render, coordinate system, plot style).
        if (code == 100 || code == 1001 || code == 0) {
          filer->pushBackItem();
          goto done;
        }
        // The value is read and thrown away, whatever it means, and the loop goes on. The known
        // groups can thus be mixed with unknown ones in any order.
        filer->rdString();
        break;
    }
  }
done:
  // Group 90 has already set the flag if it was there. If not, group 68 decides, with 0 for off
  // and any other number, -1 included, for on. With neither group the viewport is on.
  if (!status) d.on = !stackGiven || d.stack != 0;
  d.snapIncrement = OdGeVector2d(snap.x, snap.y);
  d.gridIncrement = OdGeVector2d(grid.x, grid.y);
  // The check comes after the increments have been put back, so it sees the complete data. A
  // refused record leaves m_data as it was.
  if (!finiteData(d)) return eInvalidInput;
  m_data = d;
  return eOk;
}
