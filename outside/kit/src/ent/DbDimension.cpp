// The dimension base: the common state, the variables with their overrides, the pieces' drawing helpers,
// the filing; and the arrow blocks.
#include "DbDimension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../db/DbInternal.h"
#include "../db/DimVarValue.h"
#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "DimensionPieces.h"
#include "EntCommon.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeScale3d.h"
#include "GiWorldDraw.h"

using kitent::readVersion;
using kitent::toDegrees;
using kitent::toRadians;

// Holds the state shared by the dimension kinds, turns it into drawable pieces, and carries it
// through DWG and DXF; it also makes the standard arrow blocks. The kinds supply their points,
// measurement and geometry through calls such as toDxf(), computeMeasurement() and buildPieces(),
// while the common state sits in m_common. A block of ready-made pieces is used for drawing and
// exploding while a digest of the defining state still matches the one stored with it; otherwise
// pieces() builds the lines, arcs, arrows and text anew. Variables are looked up in the overrides,
// then the style, then the defaults. In DXF the overrides travel as a list in the extended data,
// so they are put in and taken out by separate functions at the end.
OdDbDimension::OdDbDimension() = default;
OdDbDimension::~OdDbDimension() = default;

// An empty text stands for the measured value, and "<>" inside a text marks where that value goes;
// shownText() does the substitution.
OdString OdDbDimension::dimensionText() const { assertReadEnabled(); return m_common.text; }
void OdDbDimension::setDimensionText(const OdString& t) { assertWriteEnabled(); m_common.text = t; }
OdGePoint3d OdDbDimension::textPosition() const { assertReadEnabled(); return m_common.textPosition; }
// Placing the text by hand also turns the default placement off, otherwise pieces() would ignore
// the point given here. useDefaultTextPosition() turns it back on and leaves the stored point as
// it was.
void OdDbDimension::setTextPosition(const OdGePoint3d& p) {
  assertWriteEnabled();
  m_common.textPosition = p;
  m_common.defaultTextPosition = false;
}
void OdDbDimension::useDefaultTextPosition() { assertWriteEnabled(); m_common.defaultTextPosition = true; }
bool OdDbDimension::isUsingDefaultTextPosition() const { assertReadEnabled(); return m_common.defaultTextPosition; }
double OdDbDimension::textRotation() const { assertReadEnabled(); return m_common.textRotation; }
// The angle is in radians; the DXF code converts to and from degrees. Infinite and NaN values are
// refused before anything is changed, and dwgInFields() holds the same rule for filed values.
// Exactly 0 means that no rotation of its own is set, see Pieces::text().
void OdDbDimension::setTextRotation(double a) {
  if (!std::isfinite(a)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_common.textRotation = a;
}
double OdDbDimension::horizontalRotation() const { assertReadEnabled(); return m_common.horizontalRotation; }
void OdDbDimension::setHorizontalRotation(double a) {
  if (!std::isfinite(a)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_common.horizontalRotation = a;
}
OdGeVector3d OdDbDimension::normal() const { assertReadEnabled(); return m_common.normal; }
// The normal is kept at unit length, so (0, 0, 5) is stored as (0, 0, 1). A zero or non-finite
// vector has no direction to keep and throws, with the old normal left in place.
void OdDbDimension::setNormal(const OdGeVector3d& n) {
  if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || n.isZeroLength())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_common.normal = n.normal();
}
OdDbObjectId OdDbDimension::dimensionStyle() const { assertReadEnabled(); return m_common.style; }
void OdDbDimension::setDimensionStyle(const OdDbObjectId& id) { assertWriteEnabled(); m_common.style = id; }

// ---- the block of the pieces --------------------------------------------------------------------------

namespace {
// FNV-1a over the bytes of plain values.
struct Digest {
  OdUInt64 h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  }
  void add(double v) { bytes(&v, sizeof v); }
  void add(OdInt64 v) { bytes(&v, sizeof v); }
  void add(const OdGePoint3d& p) { add(p.x), add(p.y), add(p.z); }
  void add(const OdGeVector3d& v) { add(v.x), add(v.y), add(v.z); }
  void add(const OdString& s) {
    // The length goes in before the characters, so that the end of one string cannot pass for the
    // start of the field after it.
    add(static_cast<OdInt64>(s.getLength()));
    bytes(s.c_str(), sizeof(char16_t) * static_cast<std::size_t>(s.getLength()));
  }
  // An id counts by the address of its stub. That makes a digest meaningful only within the
  // running process: it must not be filed, and the readers work it out again after loading.
  void add(const OdDbObjectId& id) { add(static_cast<OdInt64>(reinterpret_cast<std::uintptr_t>(id.stub()))); }
};
}  // namespace

// Digests what the pieces depend on within the dimension: the kind, its points and values, the
// common state and the overrides. A new field that changes the drawing has to be added here, or an
// outdated block would go on being shown. The contents of the style are not part of it, only the
// style's id, and m_block itself is left out.
OdUInt64 OdDbDimension::definingState() const {
  DxfPoints p;
  toDxf(p);
  Digest d;
  d.add(static_cast<OdInt64>(dxfKind()));
  for (const OdGePoint3d* q : {&p.p10, &p.p13, &p.p14, &p.p15, &p.p16}) d.add(*q);
  d.add(p.g40), d.add(p.g50), d.add(static_cast<OdInt64>(p.flags));
  d.add(m_common.textPosition), d.add(static_cast<OdInt64>(m_common.defaultTextPosition));
  d.add(m_common.text), d.add(m_common.textRotation), d.add(m_common.horizontalRotation);
  d.add(m_common.normal), d.add(m_common.style);
  // The overrides are kept sorted by variable, so the same set gives the same digest whatever
  // order it was set in.
  for (const auto& [var, value] : m_common.overrides) {
    d.add(static_cast<OdInt64>(var));
    d.add(value.real), d.add(static_cast<OdInt64>(value.integer)), d.add(value.text), d.add(value.id);
  }
  return d.h;
}

OdDbObjectId OdDbDimension::currentBlock() const {
  // The setters need not drop the block themselves, since a changed value makes the digests
  // differ. With a block set while the text is "A", changing the text to "B" makes this return
  // null, and going back to "A" makes the block current again.
  return !m_block.isNull() && m_blockState == definingState() ? m_block : OdDbObjectId();
}

OdDbObjectId OdDbDimension::dimBlockId() const {
  assertReadEnabled();
  return currentBlock();
}

// Declares that the block shows the dimension as it is at this moment. Call it after the last
// change to the defining state, because a later change makes the block outdated.
void OdDbDimension::setDimBlockId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_block = id;
  m_blockState = definingState();
}

// The plane passes through the kind's point 10 with the common normal.
OdResult OdDbDimension::subGetPlane(OdGePlane& plane, OdDb::Planarity& planarity) const {
  assertReadEnabled();
  DxfPoints p;
  toDxf(p);
  plane.set(p.p10, m_common.normal);
  planarity = OdDb::kPlanar;
  return eOk;
}

// The raw measurement: an angle is in radians, and a length is not multiplied by dimlfac(). Both
// conversions belong to shownText().
double OdDbDimension::getMeasurement() const {
  assertReadEnabled();
  return computeMeasurement();
}

void OdDbDimension::subSetDatabaseDefaults(OdDbDatabase* database) {
  OdDbEntity::subSetDatabaseDefaults(database);
  // A style chosen earlier is kept; the drawing's current style fills in only for a null one.
  if (database && m_common.style.isNull()) m_common.style = database->getDIMSTYLE();
}

// ---- variables -------------------------------------------------------------------------------------------

const OdDbDimVarValue* OdDbDimension::overrideOf(OdDbDimVar var) const {
  for (const auto& o : m_common.overrides)
    if (o.first == var) return &o.second;
  return nullptr;
}

// The override, else the style's value (the drawing's current style while none is set), else the default.
const OdDbDimVarValue& OdDbDimension::dimVar(OdDbDimVar var) const {
  assertReadEnabled();
  // The reference points into the override list itself, so it must not be held across setDimVar()
  // or removeDimOverrides(), which can move or destroy the value.
  if (const OdDbDimVarValue* o = overrideOf(var)) return *o;
  OdDbObjectId style = m_common.style;
  if (style.isNull() && database()) style = database()->getDIMSTYLE();
  if (!style.isNull()) {
    OdDbDimStyleTableRecordPtr record = OdDbDimStyleTableRecord::cast(style.openObject(OdDb::kForRead, true));
    // The record stays in its database after this pointer goes, so the value it hands out does too.
    if (!record.isNull()) return record->dimVar(var);
  }
  // Reached without a usable style: no style and no database to ask for one, or a style id that
  // does not open as a dimension style record.
  return oddbDimVarDefault(var);
}

// Keeps the overrides sorted by variable with one entry for each. With variables 3 and 9
// overridden, setting 5 inserts between them and setting 9 again replaces its value. dwgInFields()
// refuses a list that breaks this order, so nothing may append to the list unsorted.
void OdDbDimension::setDimVar(OdDbDimVar var, const OdDbDimVarValue& value) {
  // kCount is the number of variables and not a variable, so it is refused together with anything
  // above it.
  if (static_cast<int>(var) >= static_cast<int>(OdDbDimVar::kCount)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  auto& list = m_common.overrides;
  auto at = std::lower_bound(list.begin(), list.end(), var,
                             [](const std::pair<OdDbDimVar, OdDbDimVarValue>& o, OdDbDimVar v) { return o.first < v; });
  if (at != list.end() && at->first == var) at->second = value;
  else list.insert(at, {var, value});
}

std::vector<std::pair<OdDbDimVar, OdDbDimVarValue>> OdDbDimension::dimOverrides() const {
  assertReadEnabled();
  return m_common.overrides;
}

void OdDbDimension::removeDimOverrides() {
  assertWriteEnabled();
  m_common.overrides.clear();
}

// Makes a typed getter and setter for each entry of the variable list. The getters go through
// dimVar() and so see override, style and default in that order; the setters write an override and
// never touch the style. The last two macro parameters are unused here but have to be accepted,
// since the list passes them.
#define KITDIM_DIMENSION_ACCESSORS(stem, T, P, code, def)                               \
  T OdDbDimension::dim##stem() const { return kitdim::Conv<T>::get(dimVar(OdDbDimVar::stem)); } \
  void OdDbDimension::setDim##stem(P value) { setDimVar(OdDbDimVar::stem, kitdim::Conv<T>::make(value)); }
ODDB_DIM_VARIABLES(KITDIM_DIMENSION_ACCESSORS)
#undef KITDIM_DIMENSION_ACCESSORS

void OdDbDimension::setDimstyleData(const OdDbDimStyleTableRecord* record) {
  // Copies the record's whole set of variables into overrides. Afterwards no variable is looked up
  // in the dimension's style any more, so later edits of that style do not show until
  // removeDimOverrides() is called. The style id stays as it is, and a null record changes
  // nothing.
  assertWriteEnabled();
  if (!record) return;
  for (int i = 0; i < static_cast<int>(OdDbDimVar::kCount); ++i)
    setDimVar(static_cast<OdDbDimVar>(i), record->dimVar(static_cast<OdDbDimVar>(i)));
}

void OdDbDimension::setDimstyleData(const OdDbObjectId& styleId) {
  OdDbDimStyleTableRecordPtr record = styleId.safeOpenObject();
  setDimstyleData(record.get());
}

void OdDbDimension::getDimstyleData(OdDbDimStyleTableRecord* record) const {
  // The opposite direction: the record receives the values in effect, whether they come from an
  // override, the style or the default.
  if (!record) throw OdError(eNullObjectPointer);
  for (int i = 0; i < static_cast<int>(OdDbDimVar::kCount); ++i)
    record->setDimVar(static_cast<OdDbDimVar>(i), dimVar(static_cast<OdDbDimVar>(i)));
}

// ---- text and pieces -----------------------------------------------------------------------------------

OdString OdDbDimension::shownText() const {
  // Builds the text in three steps: the number, the affixes of dimpost(), then the user's text. A
  // measurement of 12.5 with two decimals gives "12.50"; a dimpost() of "<> mm" makes it "12.50
  // mm"; a user text of "L = <>" ends as "L = 12.50 mm".
  OdString value;
  if (measuresAngle()) {
    // The number of decimals is held to 0 through 8, so a negative or huge value from a file
    // cannot reach the format. Angles have their own precision variable and are not scaled by
    // dimlfac().
    value.format(u"%.*f\u00B0", static_cast<int>(std::clamp<OdInt16>(dimadec(), 0, 8)),
                 toDegrees(computeMeasurement()));
  } else {
    value.format(u"%.*f", static_cast<int>(std::clamp<OdInt16>(dimdec(), 0, 8)), computeMeasurement() * dimlfac());
  }
  const OdString post = dimpost();
  if (!post.isEmpty()) {
    OdString affixed = post;
    // With "<>" the affix can surround the value; without it the whole string is a suffix, so "mm"
    // gives "12.50mm".
    if (affixed.find(u"<>") >= 0) affixed.replace(u"<>", value.c_str());
    else affixed = value + post;
    value = affixed;
  }
  // An empty user text shows the value alone. A text without "<>" replaces it completely.
  if (m_common.text.isEmpty()) return value;
  OdString text = m_common.text;
  text.replace(u"<>", value.c_str());
  return text;
}

void OdDbDimension::pieces(OdRxObjectPtrArray& out, OdGePoint3d& textAt) const {
  // Off the world XY plane (a front or side view): built in the dimension's plane, then carried back.
  if (!m_common.normal.isEqualTo(OdGeVector3d::kZAxis)) {
    // buildPieces() and the Pieces helpers work in x and y with Z as the normal, so a tilted
    // dimension is turned flat first. The work is done on a clone, which leaves this object
    // unchanged although the method is const.
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(m_common.normal);
    OdDbDimensionPtr flat = OdDbDimension::cast(clone());
    if (!flat.isNull()) {
      // The style in effect is written into the clone, so that its dimVar() does not depend on the
      // clone having a database to ask.
      if (flat->m_common.style.isNull() && database()) flat->m_common.style = database()->getDIMSTYLE();
      flat->transformPoints(toPlane);
      // With the normal now on Z the call to pieces() below takes the plain path, which ends the
      // recursion after one step. The text position is carried over separately because
      // transformPoints() stands for the kind's points alone, as in subTransformBy().
      flat->m_common.normal = OdGeVector3d::kZAxis;
      flat->m_common.textPosition.transformBy(toPlane);
      flat->pieces(out, textAt);
      const OdGeMatrix3d back = OdGeMatrix3d::planeToWorld(m_common.normal);
      // Every entity in the array is moved back, not just those added here, so callers have to
      // pass an empty array.
      for (const OdRxObjectPtr& piece : out)
        if (OdDbEntity* e = OdDbEntity::cast(piece).get()) e->transformBy(back);
      textAt.transformBy(back);
      return;
    }
  }
  Pieces p(*this, out);
  OdGePoint3d at;
  // Runs before the text is made: it yields the default text position and also sets the text
  // direction that Pieces::text() reads.
  buildPieces(p, at);
  // A position placed by the user wins over the one that the geometry suggests. The caller gets
  // back the position really used.
  textAt = m_common.defaultTextPosition ? at : m_common.textPosition;
  p.text(textAt);
}

// Only the resulting text position is kept; the pieces are thrown away and built again when
// needed. The position is part of definingState(), so if it moves here, a block held until now is
// no longer current.
void OdDbDimension::recomputeDimBlock(bool) {
  assertWriteEnabled();
  OdRxObjectPtrArray out;
  OdGePoint3d at;
  pieces(out, at);
  m_common.textPosition = at;
}

namespace {
// The entities of the dimension's block; false when the block does not open (erased, or no block).
bool blockEntities(const OdDbObjectId& block, OdRxObjectPtrArray& out) {
  // The entities returned are the block's own and not copies, so a caller that wants to change
  // them has to clone them first. A block that opens but is empty still returns true, and then
  // nothing is drawn instead of the pieces being built.
  if (block.isNull()) return false;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject());
  if (record.isNull()) return false;
  for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
    if (OdDbEntityPtr e = it->entity(); !e.isNull()) out.append(e);
  return true;
}
}  // namespace

bool OdDbDimension::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  OdRxObjectPtrArray out;
  // Captures the array by reference, so the one lambda serves both ways of filling it further
  // down.
  const auto draw = [&] {
    for (const OdRxObjectPtr& p : out)
      if (const OdDbEntity* e = OdDbEntity::cast(p).get()) worldDraw->geometry().draw(e);
  };
  // A file's block can hold a dimension whose block is that block again: the block is entered as an
  // insert's is, so that such a cycle draws nothing inside itself.
  const OdDbObjectId block = currentBlock();
  if (blockEntities(block, out)) {
    kitent::withinBlock(block, draw);
    return true;
  }
  OdGePoint3d at;
  pieces(out, at);
  draw();
  return true;
}

OdResult OdDbDimension::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  OdRxObjectPtrArray out;
  OdGePoint3d at;
  // The same choice as in drawing: the entities of the current block if it opens, else freshly
  // built pieces. Exploding therefore gives what is shown.
  if (!blockEntities(currentBlock(), out)) pieces(out, at);
  for (const OdRxObjectPtr& p : out) {
    OdDbEntityPtr copy = OdDbEntity::cast(p->clone());
    if (copy.isNull()) continue;
    // Taken before setPropertiesFrom(), which gives the copy the dimension's colour along with its
    // other properties. A piece of colour 1 gets its 1 back, and one of colour 0 keeps the
    // dimension's.
    const OdUInt16 colour = copy->colorIndex();
    copy->setPropertiesFrom(this);
    // By block: the dimension's own colour.
    if (colour != 0) copy->setColorIndex(colour);
    entitySet.append(copy);
  }
  return eOk;
}

// The text position counts in definingState(), so moving the dimension makes a block held from
// before outdated, and the pieces are built at the new place.
OdResult OdDbDimension::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  transformPoints(xform);
  m_common.textPosition.transformBy(xform);
  OdGeVector3d n = m_common.normal;
  n.transformBy(xform);
  // Scaling changes the length of the normal: by 2, (0, 0, 1) becomes (0, 0, 2) and is brought
  // back to unit length. If the matrix flattens it to nothing, the old normal stays.
  if (!n.isZeroLength()) m_common.normal = n.normal();
  return eOk;
}

OdDbDimension::Pieces::Pieces(const OdDbDimension& dimension, OdRxObjectPtrArray& pieces)
    : d(dimension), out(pieces), s(dimension.dimscale() > 0.0 ? dimension.dimscale() : 1.0) {}

void OdDbDimension::Pieces::line(const OdGePoint3d& a, const OdGePoint3d& b, const OdCmColor& colour) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  l->setColorIndex(static_cast<OdUInt16>(colour.colorIndex()));
  out.append(l);
}

void OdDbDimension::Pieces::arc(const OdGePoint3d& center, double radius, double start, double end) {
  // Written as a negation so that a NaN radius is turned away as well, which "radius <= 0.0" would
  // let through.
  if (!(radius > 0.0)) return;
  OdDbArcPtr a = OdDbArc::createObject();
  a->setCenter(center);
  a->setRadius(radius);
  a->setStartAngle(start);
  a->setEndAngle(end);
  a->setColorIndex(static_cast<OdUInt16>(d.dimclrd().colorIndex()));
  out.append(a);
}

// Arrow 1 or 2: the separate blocks when DIMSAH is on, else DIMBLK.
void OdDbDimension::Pieces::arrow(const OdGePoint3d& tip, const OdGeVector3d& outward, int which) {
  // outward points from the dimension line towards the tip and beyond it. It need not have unit
  // length, but without a direction no arrow is drawn, nor with a size of zero.
  const double asz = d.dimasz() * s;
  if (!(asz > 0.0) || outward.isZeroLength()) return;
  const OdGeVector3d dir = outward.normal();
  // Besides 1 and 2, which may be 0, and then the leader's own arrow block is taken whatever
  // dimsah() says. A null block means the built-in filled triangle below.
  const OdDbObjectId block = which == 0 ? d.dimldrblk() : !d.dimsah() ? d.dimblk() : which == 1 ? d.dimblk1() : d.dimblk2();
  const OdUInt16 colour = static_cast<OdUInt16>(d.dimclrd().colorIndex());
  if (!block.isNull()) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    ref->setPosition(tip);
    // The standard arrow shapes are one unit long with the tip at the origin and point along +X,
    // so the size serves directly as the scale, and the angle of the direction as the rotation.
    ref->setScaleFactors(OdGeScale3d(asz, asz, asz));
    ref->setRotation(std::atan2(dir.y, dir.x));
    ref->setColorIndex(colour);
    out.append(ref);
    return;
  }
  // Half the width at the back, so the triangle is a third as wide as it is long: with size 3 the
  // back lies 3 behind the tip and reaches 0.5 to each side.
  const OdGeVector3d side = OdGeVector3d::kZAxis.crossProduct(dir) * (asz / 6.0);
  const OdGePoint3d back = tip - dir * asz;
  OdDbSolidPtr head = OdDbSolid::createObject();
  head->setPointAt(0, tip);
  head->setPointAt(1, back + side);
  head->setPointAt(2, back - side);
  // A solid has four corners; repeating the third one makes it a triangle.
  head->setPointAt(3, back - side);
  head->setColorIndex(colour);
  out.append(head);
}

void OdDbDimension::Pieces::text(const OdGePoint3d& at) {
  // Needs to come after the geometry helpers, since textDirection holds what linear() or angular()
  // left in it.
  const OdString shown = d.shownText();
  // A text of no height is not shown (its position still counts).
  if (shown.isEmpty() || !(d.dimtxt() * s > 0.0)) return;
  OdDbMTextPtr t = OdDbMText::createObject();
  t->setLocation(at);
  t->setAttachment(OdDbMText::kMiddleCenter);
  t->setTextHeight(d.dimtxt() * s);
  OdGeVector3d dir = textDirection;
  // A rotation set by the user replaces the direction along the dimension line.
  if (d.m_common.textRotation != 0.0) dir = OdGeVector3d(std::cos(d.m_common.textRotation), std::sin(d.m_common.textRotation), 0);
  // With dimtih() on, the text keeps the MText's own direction, unless the user gave a rotation,
  // which counts in either case.
  if (!dir.isZeroLength() && (!d.dimtih() || d.m_common.textRotation != 0.0)) t->setDirection(dir.normal());
  const OdDbObjectId style = d.dimtxsty();
  if (!style.isNull()) t->setTextStyle(style);
  t->setContents(shown);
  t->setColorIndex(static_cast<OdUInt16>(d.dimclrt().colorIndex()));
  out.append(t);
}

// Two extension lines from their points (DIMEXO off them, DIMEXE past the line; none when the line
// passes through the point), the dimension line a-b with arrows pointing out, the text at its middle.
void OdDbDimension::Pieces::linear(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& a,
                                   const OdGePoint3d& b, OdGePoint3d& textAt) {
  const double exo = d.dimexo() * s, exe = d.dimexe() * s;
  const OdCmColor clre = d.dimclre();
  const OdGeVector3d n1 = a - p1, n2 = b - p2;
  // For a point (0, 0) and a line end (0, 10), with an offset of 1 and an overshoot of 2, the
  // extension line runs from (0, 1) to (0, 12). Each of the two can be switched off on its own.
  if (!n1.isZeroLength() && !d.dimse1()) line(p1 + n1.normal() * exo, a + n1.normal() * exe, clre);
  if (!n2.isZeroLength() && !d.dimse2()) line(p2 + n2.normal() * exo, b + n2.normal() * exe, clre);
  const OdGeVector3d dir = b - a;
  line(a, b, d.dimclrd());
  // When both ends coincide there is no direction for the arrows, and textDirection stays as it
  // was. The line and the text position are still produced.
  if (!dir.isZeroLength()) {
    arrow(a, -dir, 1);
    arrow(b, dir, 2);
    textDirection = dir;
  }
  textAt = a + (b - a) / 2.0;
}

// An arc about center from ray 1 to ray 2 (the smaller angle between them) at the radius, with extension
// lines from the rays' ends out to it and arrows along it; the text at its middle.
void OdDbDimension::Pieces::angular(const OdGePoint3d& center, const OdGeVector3d& ray1, double length1,
                                    const OdGeVector3d& ray2, double length2, double radius, OdGePoint3d& textAt) {
  // Set first, so that the caller has a valid position even when a ray has no direction and
  // nothing else is made.
  textAt = center;
  if (ray1.isZeroLength() || ray2.isZeroLength()) return;
  const OdGeVector3d u1 = ray1.normal(), u2 = ray2.normal();
  double a1 = std::atan2(u1.y, u1.x), a2 = std::atan2(u2.y, u2.x);
  double sweep = kitent::normAngle(a2 - a1);
  // Beyond half a turn the other way round is shorter, so the ends change places. Rays at 10 and
  // 350 degrees give a sweep of 340; after the swap the arc starts at 350 with a sweep of 20,
  // ending at 370, which is 10 again.
  if (sweep > kitent::kPi) {
    std::swap(a1, a2);
    sweep = 2 * kitent::kPi - sweep;
  }
  const double exo = d.dimexo() * s, exe = d.dimexe() * s;
  const OdCmColor clre = d.dimclre();
  // An extension line is needed only when the arc lies outside the ray's end. It uses the ray's
  // own direction together with its own length, so the swap of the angles above does not mix the
  // two rays up.
  if (radius > length1 && !d.dimse1()) line(center + u1 * (length1 + exo), center + u1 * (radius + exe), clre);
  if (radius > length2 && !d.dimse2()) line(center + u2 * (length2 + exo), center + u2 * (radius + exe), clre);
  arc(center, radius, a1, a1 + sweep);
  // Tangents in the direction of growing angle. The first is negated where it is used, so that
  // both arrows point out of the arc.
  const OdGeVector3d t1(-std::sin(a1), std::cos(a1), 0), t2(-std::sin(a1 + sweep), std::cos(a1 + sweep), 0);
  arrow(center + OdGeVector3d(std::cos(a1), std::sin(a1), 0) * radius, -t1, 1);
  arrow(center + OdGeVector3d(std::cos(a1 + sweep), std::sin(a1 + sweep), 0) * radius, t2, 2);
  const double mid = a1 + sweep / 2.0;
  // In the example of 350 degrees and a sweep of 20 the middle is at 360, so with a radius of 5
  // the text sits 5 to the right of the centre. Working from the start angle and the sweep avoids
  // averaging two angles across the zero direction.
  textAt = center + OdGeVector3d(std::cos(mid), std::sin(mid), 0) * radius;
  textDirection = OdGeVector3d(-std::sin(mid), std::cos(mid), 0);
}

// DIMCEN: a mark of its size at the centre (a positive value), with centre lines past the circle (negative).
void OdDbDimension::Pieces::centerMark(const OdGePoint3d& center, double circleRadius) {
  const double cen = d.dimcen() * s;
  if (cen == 0.0) return;
  const double m = std::fabs(cen);
  const OdCmColor c = d.dimclrd();
  line(center - OdGeVector3d(m, 0, 0), center + OdGeVector3d(m, 0, 0), c);
  line(center - OdGeVector3d(0, m, 0), center + OdGeVector3d(0, m, 0), c);
  // With a size of -2 and a radius of 10 the mark reaches 2 from the centre and the centre lines
  // run from 4 to 12, a gap of 2 after the mark and 2 past the circle. With a radius of 4 or less
  // there is no room for them and only the mark is drawn.
  if (cen < 0.0 && circleRadius > 2 * m) {
    for (const OdGeVector3d& v : {OdGeVector3d(1, 0, 0), OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(0, -1, 0)})
      line(center + v * (2 * m), center + v * (circleRadius + m), c);
  }
}

// ---- filing --------------------------------------------------------------------------------------------

OdResult OdDbDimension::dwgInLegacy(OdDbDwgFiler*) { return eMakeMeProxy; }

// Fields: the version (Int16 4); the text position and whether it is the default one, the text, the text
// and horizontal rotations, the normal, the dimension style; the overrides (Int16 count, then each as its
// Int16 position in the variable table and its value); the block of the pieces while it is current
// (hard pointer; version 3 on); then the kind's own fields. Versions 2 and 3 override only the variables
// before DIMLWD, version 2 is without the block, version 1 the aligned kind's first stream.
OdResult OdDbDimension::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbEntity::dwgInFields(filer);
  if (r != eOk) return r;
  const OdInt16 version = filer->rdInt16();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (version == 1) return dwgInLegacy(filer);
  // A version outside the known range is left to a proxy and not guessed at, because the layout of
  // the fields depends on it.
  if (version < 2 || version > 4) return eMakeMeProxy;
  const OdInt16 known = static_cast<OdInt16>(version >= 4 ? OdDbDimVar::kCount : OdDbDimVar::kCountOfOlderRecords);
  // The common fields are read into a local and moved into m_common at the very end, so a stream
  // that fails part of the way leaves m_common as it was. The order of the reads has to match
  // dwgOutFields().
  Common c;
  c.textPosition = filer->rdPoint3d();
  c.defaultTextPosition = filer->rdBool();
  c.text = filer->rdString();
  c.textRotation = filer->rdDouble();
  c.horizontalRotation = filer->rdDouble();
  c.normal = filer->rdVector3d();
  c.style = filer->rdHardPointerId();
  const OdInt16 count = filer->rdInt16();
  // The count is checked against the variables this version knows before the loop trusts it.
  if (count < 0 || count > known) return eInvalidInput;
  for (OdInt16 i = 0; i < count && filer->filerStatus() == eOk; ++i) {
    const OdInt16 index = filer->rdInt16();
    if (index < 0 || index >= known) return eInvalidInput;
    const OdDbDimVar var = static_cast<OdDbDimVar>(index);
    // The variables have to rise strictly, as setDimVar() relies on a sorted list without repeats.
    // The sequence 3, 7, 7 is refused at the second 7.
    if (!c.overrides.empty() && c.overrides.back().first >= var) return eInvalidInput;
    c.overrides.emplace_back(var, kitdim::readValue(filer, var));
  }
  const OdDbObjectId block = version >= 3 ? filer->rdHardPointerId() : OdDbObjectId();
  // The loop above stops when the filer fails, so its status is asked here before the values read
  // are judged or used.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  if (!std::isfinite(c.textRotation) || !std::isfinite(c.horizontalRotation) || c.normal.isZeroLength())
    return eInvalidInput;
  if ((r = dwgInKind(filer)) != eOk) return r;
  m_common = std::move(c);
  // Written only while current: it shows the dimension as read.
  m_block = block;
  // Comes last because the digest covers the kind's fields as well as the common ones; taken
  // before either was in place, the block would never count as current.
  m_blockState = definingState();
  return eOk;
}

void OdDbDimension::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbEntity::dwgOutFields(filer);
  // The newest version is written, so the layout below has to stay the one dwgInFields() reads for
  // version 4. A change in the fields needs a new number here and a branch there.
  filer->wrInt16(4);
  filer->wrPoint3d(m_common.textPosition);
  filer->wrBool(m_common.defaultTextPosition);
  filer->wrString(m_common.text);
  filer->wrDouble(m_common.textRotation);
  filer->wrDouble(m_common.horizontalRotation);
  filer->wrVector3d(m_common.normal);
  filer->wrHardPointerId(m_common.style);
  filer->wrInt16(static_cast<OdInt16>(m_common.overrides.size()));
  for (const auto& [var, value] : m_common.overrides) {
    filer->wrInt16(static_cast<OdInt16>(var));
    kitdim::writeValue(filer, var, value);
  }
  // An outdated block is written as null. The dimension then has no block after reading, and its
  // pieces are built from the fields.
  filer->wrHardPointerId(currentBlock());
  dwgOutKind(filer);
}

// The groups dxfOutFields writes (others passed over); the overrides come with the "ACAD" "DSTYLE"
// extended data, which the file reader hands over (kitdb::takeDimensionOverrides).
OdResult OdDbDimension::dxfInFields(OdDbDxfFiler* filer) {
  OdResult r = OdDbEntity::dxfInFields(filer);
  if (r != eOk) return r;
  DxfPoints p;
  // Starts from the present values, so a group missing from the file leaves its field unchanged.
  toDxf(p);
  Common c = m_common;
  OdString styleName, blockName;
  bool userText = !c.defaultTextPosition;
  OdInt16 type = static_cast<OdInt16>(dxfKind());
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 1: c.text = filer->rdString(); break;
      case 2: blockName = filer->rdString(); break;
      case 3: styleName = filer->rdString(); break;
      case 10: filer->rdPoint3d(p.p10); break;
      case 11: filer->rdPoint3d(c.textPosition); userText = true; break;
      case 13: filer->rdPoint3d(p.p13); break;
      case 14: filer->rdPoint3d(p.p14); break;
      case 15: filer->rdPoint3d(p.p15); break;
      case 16: filer->rdPoint3d(p.p16); break;
      case 40: p.g40 = filer->rdDouble(); break;
      case 50: p.g50 = toRadians(filer->rdDouble()); break;
      case 51: c.horizontalRotation = toRadians(filer->rdDouble()); break;
      case 53: c.textRotation = toRadians(filer->rdDouble()); break;
      case 70: type = filer->rdInt16(); break;
      case 210: c.normal = kitent::rdNormal(filer, c.normal); break;
      default: break;
    }
  }
  if (!std::isfinite(p.g40) || !std::isfinite(p.g50) || !std::isfinite(c.horizontalRotation) ||
      !std::isfinite(c.textRotation))
    return eInvalidInput;
  // Without the user-placed flag (128) the text position is where the pieces put it.
  c.defaultTextPosition = (type & 128) == 0;
  (void)userText;
  // Strips the kind and hands the other bits to the kind through fromDxf(): 161 becomes 160.
  p.flags = static_cast<OdInt16>(type & ~7);
  if (!styleName.isEmpty() && filer->database()) {
    OdDbDimStyleTablePtr table = OdDbDimStyleTable::cast(filer->database()->getDimStyleTableId().openObject());
    if (!table.isNull()) {
      const OdDbObjectId id = table->getAt(styleName);
      // A style name the drawing does not know leaves the former style in place.
      if (!id.isNull()) c.style = id;
    }
  }
  // The block of the pieces (the reader leaves out the one this kit's writer made of them).
  OdDbObjectId block;
  if (!blockName.isEmpty() && filer->database()) {
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(filer->database()->getBlockTableId().openObject());
    if (!blocks.isNull() && blocks->has(blockName)) block = blocks->getAt(blockName);
  }
  // The kind's points and the common state both go in before the digest is taken, for the same
  // reason as in dwgInFields().
  fromDxf(p);
  m_common = std::move(c);
  m_block = block;
  m_blockState = definingState();
  return eOk;
}

// The handle makes the name unique within the drawing: a dimension with handle 2A gets "*D2A".
OdString kitdb::dimensionBlockName(const OdDbObject* dimension) {
  return OdString(u"*D") + dimension->objectId().getHandle().ascii();
}

// AcDbDimension (its block "*D" and the handle, the kind's point 10, the text position, the kind in 70
// with 32 (its block is its own) and 128 (a text placed by the user), the text, the measurement, the
// rotations, the normal and the dimension style's name), then the kind's subclasses. The pieces are the
// block the writer makes for it (other programs draw a dimension from its block), unless the dimension
// has a current block of its own, which is named instead.
void OdDbDimension::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbEntity::dxfOutFields(filer);
  DxfPoints p;
  toDxf(p);
  filer->wrSubclassMarker(OdString(u"AcDbDimension"));
  // Without a current block the name is the one derived from the handle, and a dimension that has
  // no id yet gets no group 2 at all.
  if (OdDbSymbolTableRecordPtr block = OdDbSymbolTableRecord::cast(currentBlock().openObject()); !block.isNull())
    filer->wrString(2, block->getName());
  else if (!objectId().isNull())
    filer->wrString(2, kitdb::dimensionBlockName(this));
  filer->wrPoint3d(10, p.p10);
  filer->wrPoint3d(11, m_common.textPosition);
  // A kind of 1 with a text placed by the user and no flags of its own gives 1 + 32 + 128 = 161.
  filer->wrInt16(70, static_cast<OdInt16>(dxfKind() | 32 | p.flags | (m_common.defaultTextPosition ? 0 : 128)));
  filer->wrString(1, m_common.text);
  // The raw measurement, without the scaling and rounding of shownText(). dxfInFields() does not
  // read it back, since it follows from the points.
  filer->wrDouble(42, computeMeasurement());
  if (m_common.textRotation != 0.0) filer->wrDouble(53, toDegrees(m_common.textRotation));
  if (m_common.horizontalRotation != 0.0) filer->wrDouble(51, toDegrees(m_common.horizontalRotation));
  kitent::wrNormal(filer, m_common.normal);
  // The same fallback to the drawing's current style as in dimVar(), so the name written is that
  // of the style in effect. If that does not open either, "Standard" is named.
  OdDbObjectId style = m_common.style;
  if (style.isNull() && database()) style = database()->getDIMSTYLE();
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(style.openObject());
  filer->wrString(3, record.isNull() ? OdString(u"Standard") : record->getName());
  dxfOutKind(filer);
}

// ---- arrow blocks ----------------------------------------------------------------------------------------

const std::vector<OdString>& OdDmUtil::standardArrowNames() {
  // Names without the leading underscore that the blocks carry; getArrowId() adds it. A name added
  // here also needs a branch in addArrowShape(), otherwise its block stays empty as that of "None"
  // does.
  static const std::vector<OdString> names = {
      u"Dot",         u"DotSmall",    u"DotBlank",    u"Origin",      u"Origin2",   u"Open",    u"Open90",
      u"Open30",      u"Closed",      u"Small",       u"None",        u"Oblique",   u"BoxFilled", u"BoxBlank",
      u"ClosedBlank", u"DatumFilled", u"DatumBlank",  u"Integral",    u"ArchTick"};
  return names;
}

// Gives the block's name as it stands, underscore included, which getArrowId() accepts in that
// form. A null id or one that does not open gives an empty string.
OdString OdDmUtil::arrowName(const OdDbObjectId& id) {
  if (id.isNull()) return OdString();
  OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
  return record.isNull() ? OdString() : record->getName();
}

namespace {
// The shape of a standard arrow, one unit long, its tip at the origin, pointing along +X.
void addArrowShape(OdDbBlockTableRecord* block, const OdString& name) {
  auto line = [&](double x1, double y1, double x2, double y2) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x1, y1, 0));
    l->setEndPoint(OdGePoint3d(x2, y2, 0));
    // The parts have colour 0, by block, so that an arrow takes the colour which Pieces::arrow()
    // sets on its reference.
    l->setColorIndex(0);
    block->appendOdDbEntity(l);
  };
  auto circle = [&](double x, double r) {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(x, 0, 0));
    c->setRadius(r);
    c->setColorIndex(0);
    block->appendOdDbEntity(c);
  };
  auto solid = [&](std::initializer_list<OdGePoint3d> corners) {
    OdDbSolidPtr s = OdDbSolid::createObject();
    int i = 0;
    OdGePoint3d last;
    // Missing corners repeat the last one given, so three corners make a triangle. At most four
    // may be passed.
    for (const OdGePoint3d& p : corners) s->setPointAt(i++, last = p);
    while (i < 4) s->setPointAt(i++, last);
    s->setColorIndex(0);
    block->appendOdDbEntity(s);
  };
  const std::u16string n(name.c_str());
  if (n == u"Dot" || n == u"DotSmall") {
    const double r = n == u"Dot" ? 0.25 : 0.0625;
    solid({{0, -r, 0}, {0, r, 0}, {-2 * r, -r, 0}, {-2 * r, r, 0}});
    circle(-r, r);
  } else if (n == u"DotBlank") {
    circle(-0.25, 0.25);
    line(-0.5, 0, -1, 0);
  } else if (n == u"Origin") {
    circle(0, 0.5);
    line(0, 0, -1, 0);
  } else if (n == u"Origin2") {
    circle(0, 0.5);
    circle(0, 0.25);
  } else if (n == u"Open" || n == u"Open90" || n == u"Open30") {
    // h is half the opening at the distance x from the tip. For "Open90" 0.5 over 0.5 is 45
    // degrees to each side, so 90 in all; for "Open30" 0.2679 over 1 is 15 to each side; for
    // "Open" 1/6 gives about 9.5 to each side.
    const double h = n == u"Open" ? 1.0 / 6.0 : n == u"Open90" ? 0.5 : 0.2679;
    const double x = n == u"Open90" ? -0.5 : -1.0;
    line(0, 0, x, h);
    line(0, 0, x, -h);
    line(0, 0, -1, 0);
  } else if (n == u"Closed" || n == u"ClosedBlank") {
    line(0, 0, -1, 1.0 / 6.0);
    line(-1, 1.0 / 6.0, -1, -1.0 / 6.0);
    line(-1, -1.0 / 6.0, 0, 0);
    if (n == u"Closed") line(-1, 0, -1.5, 0);
  } else if (n == u"Small") {
    solid({{0, 0, 0}, {-0.5, 1.0 / 12.0, 0}, {-0.5, -1.0 / 12.0, 0}});
  } else if (n == u"Oblique" || n == u"ArchTick") {
    line(-0.5, -0.5, 0.5, 0.5);
  } else if (n == u"BoxFilled") {
    // A solid joins its corners in the order 1, 2, 4, 3, so they are listed row by row. Listed
    // around the outline they would draw a bow tie.
    solid({{-0.25, -0.25, 0}, {0.25, -0.25, 0}, {-0.25, 0.25, 0}, {0.25, 0.25, 0}});
  } else if (n == u"BoxBlank") {
    line(-0.25, -0.25, 0.25, -0.25);
    line(0.25, -0.25, 0.25, 0.25);
    line(0.25, 0.25, -0.25, 0.25);
    line(-0.25, 0.25, -0.25, -0.25);
  } else if (n == u"DatumFilled") {
    solid({{0, 0.5, 0}, {0, -0.5, 0}, {-1, 0, 0}});
  } else if (n == u"DatumBlank") {
    line(0, 0.5, 0, -0.5);
    line(0, -0.5, -1, 0);
    line(-1, 0, 0, 0.5);
  } else if (n == u"Integral") {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setCenter(OdGePoint3d(0.4454, -0.4454, 0));
    a->setRadius(0.4454);
    a->setStartAngle(kitent::kPi / 2);
    a->setEndAngle(kitent::kPi);
    a->setColorIndex(0);
    block->appendOdDbEntity(a);
  }
  // "None" draws nothing.
}
}  // namespace

OdDbObjectId OdDmUtil::getArrowId(const OdString& arrowName, OdDbDatabase* database) {
  if (arrowName.isEmpty() || !database) return OdDbObjectId();
  OdString bare = arrowName;
  // The name is accepted with or without the underscore and in any case: "_DOT" becomes "DOT",
  // matches "Dot" and leads to the block "_Dot".
  if (bare.getAt(0) == u'_') bare = bare.mid(1);
  OdString standard;
  for (const OdString& s : standardArrowNames())
    if (s.iCompare(bare.c_str()) == 0) standard = s;
  OdDbBlockTablePtr blocks = database->getBlockTableId().safeOpenObject();
  // Any other name is looked up as it was given, underscore included, and nothing is created for
  // it; an unknown one gives a null id.
  if (standard.isEmpty()) return blocks->getAt(arrowName);
  const OdString blockName = OdString(u"_") + standard;
  OdDbObjectId id = blocks->getAt(blockName);
  if (!id.isNull()) return id;
  // The table is opened for writing only once a block really has to be added, so a lookup of an
  // existing arrow leaves it untouched.
  blocks->upgradeOpen();
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(blockName);
  // The record joins the table before it gets its shape, so it already belongs to the database
  // when the entities are appended to it.
  id = blocks->add(record);
  addArrowShape(record.get(), standard);
  return id;
}

// ---- the "DSTYLE" list of files ----------------------------------------------------------------------------

namespace {
// Writes a value under the extended data code that fits its kind: 1040 for reals, 1000 for text,
// 1005 for handles, 1070 for colours and the remaining integers. takeDimensionOverrides() reads
// these back, so the two have to change together. A colour goes out as its index alone.
OdResBufPtr valueBuffer(OdDbDimVar var, const OdDbDimVarValue& v) {
  switch (oddbDimVarInfo(var).kind) {
    case OdDbDimVarKind::kReal: return OdResBuf::newRb(1040, v.real);
    case OdDbDimVarKind::kText: return OdResBuf::newRb(1000, v.text);
    case OdDbDimVarKind::kId: {
      OdResBufPtr rb = OdResBuf::newRb(1005);
      rb->setHandle(v.id.getHandle());
      return rb;
    }
    case OdDbDimVarKind::kColor: {
      OdResBufPtr rb = OdResBuf::newRb(1070);
      rb->setInt16(kitdim::Conv<OdCmColor>::get(v).colorIndex());
      return rb;
    }
    default: {
      OdResBufPtr rb = OdResBuf::newRb(1070);
      rb->setInt16(static_cast<OdInt16>(v.integer));
      return rb;
    }
  }
}

}  // namespace

// A null buffer simply does not match, so callers can pass the next link of a chain without
// testing it first.
bool kitdb::isText(const OdResBuf* rb, int code, const char16_t* text) {
  return rb && rb->restype() == code && rb->getString().iCompare(text) == 0;
}

// Takes reals and both integer widths alike, so a file that stores a real variable as an integer
// is still understood. Any other type clears ok and returns 0. The buffer must not be null.
double kitdb::numberOf(const OdResBuf* rb, bool& ok) {
  ok = true;
  const int t = rb->restype();
  if (t >= 1040 && t <= 1042) return rb->getDouble();
  if (t == 1070) return rb->getInt16();
  if (t == 1071) return rb->getInt32();
  ok = false;
  return 0.0;
}

// Adds a single buffer at the end. rb becomes the new tail, so it must not bring a chain of its
// own; withAcadList() links a whole list by hand for that reason.
void kitdb::append(OdResBufPtr& head, OdResBufPtr& tail, const OdResBufPtr& rb) {
  if (head.isNull()) head = rb;
  else tail->setNext(rb);
  tail = rb;
}

// Returns a new chain with the list at the end of the "ACAD" group. Groups ACAD, x, APP, y become
// ACAD, x, list, APP, y. The buffers of the input are copied, so the object's own data stays
// unchanged; those of the list are linked in as they are.
OdResBufPtr kitdb::withAcadList(const OdResBuf* all, const OdResBufPtr& listHead, const OdResBufPtr& listTail) {
  // Into the "ACAD" group when there is one, else as a group of its own at the end.
  OdResBufPtr head, tail;
  bool placed = false, inAcad = false;
  for (const OdResBuf* rb = all; rb; rb = rb->next().get()) {
    if (rb->restype() == 1001) {
      // The next 1001 marks the end of the "ACAD" group, so the list has to go in before this
      // buffer is copied.
      if (inAcad && !placed) {
        tail->setNext(listHead);
        tail = listTail;
        placed = true;
      }
      inAcad = isText(rb, 1001, u"ACAD");
    }
    OdResBufPtr copy = OdResBuf::newRb(rb->restype());
    copy->copyFrom(rb);
    // Cuts any link to the old chain, since append() needs a lone buffer.
    copy->setNext(nullptr);
    append(head, tail, copy);
  }
  // Still open when "ACAD" is the last group or there is none. In the first case the list just
  // follows the last buffer; in the second, which includes a null input, the group name is written
  // first.
  if (!placed) {
    if (!inAcad) append(head, tail, OdResBuf::newRb(1001, OdString(u"ACAD")));
    tail->setNext(listHead);
  }
  return head;
}

// Leaves the object as it is and returns the data to write. One override makes five buffers:
// "DSTYLE", "{", the variable's DXF code, its value and "}". Objects other than dimensions, and
// dimensions without overrides, give their own extended data back.
OdResBufPtr kitdb::dimensionXDataForFile(const OdDbObject* object) {
  const OdDbDimension* d = OdDbDimension::cast(object).get();
  OdResBufPtr all = object->xData();
  if (!d) return all;
  const auto overrides = d->dimOverrides();
  if (overrides.empty()) return all;
  OdResBufPtr listHead, listTail;
  append(listHead, listTail, OdResBuf::newRb(1000, OdString(u"DSTYLE")));
  append(listHead, listTail, OdResBuf::newRb(1002, OdString(u"{")));
  for (const auto& [var, value] : overrides) {
    OdResBufPtr code = OdResBuf::newRb(1070);
    code->setInt16(static_cast<OdInt16>(oddbDimVarInfo(var).dxfCode));
    append(listHead, listTail, code);
    append(listHead, listTail, valueBuffer(var, value));
  }
  append(listHead, listTail, OdResBuf::newRb(1002, OdString(u"}")));
  return withAcadList(all.get(), listHead, listTail);
}

// The counterpart of dimensionXDataForFile(). It is all or nothing: the values are gathered first,
// and any pair that does not make sense ends the function with both the overrides and the extended
// data untouched.
void kitdb::takeDimensionOverrides(OdDbObject* object) {
  OdDbDimension* d = OdDbDimension::cast(object).get();
  if (!d) return;
  OdResBufPtr acad = object->xData(OdString(u"ACAD"));
  if (acad.isNull()) return;
  // The list: from "DSTYLE" through its closing brace, with every pair understood.
  std::vector<std::pair<OdDbDimVar, OdDbDimVarValue>> found;
  OdResBufPtr before, after;  // the buffer before "DSTYLE" and the one after "}"
  bool complete = false;
  for (OdResBufPtr rb = acad, prev; !rb.isNull(); prev = rb, rb = rb->next()) {
    if (!isText(rb.get(), 1000, u"DSTYLE") || !isText(rb->next().get(), 1002, u"{")) continue;
    before = prev;
    OdResBufPtr at = rb->next()->next();
    while (!at.isNull() && !isText(at.get(), 1002, u"}")) {
      OdResBufPtr value = at->next();
      if (at->restype() != 1070 || value.isNull()) return;
      const OdDbDimVar var = oddbDimVarOfCode(at->getInt16());
      // A code that belongs to no known variable is passed over together with its value, and the
      // pairs after it are still read.
      if (var != OdDbDimVar::kCount) {
        OdDbDimVarValue v;
        bool ok = true;
        switch (oddbDimVarInfo(var).kind) {
          case OdDbDimVarKind::kReal: v.real = numberOf(value.get(), ok); break;
          case OdDbDimVarKind::kText: ok = value->restype() == 1000; if (ok) v.text = value->getString(); break;
          case OdDbDimVarKind::kId:
            ok = value->restype() == 1005 && d->database();
            if (ok) v.id = d->database()->getOdDbObjectId(value->getHandle(), true);
            break;
          case OdDbDimVarKind::kColor: v = kitdim::colorOfIndex(static_cast<int>(numberOf(value.get(), ok))); break;
          default: {
            const double n = numberOf(value.get(), ok);
            v.integer = static_cast<OdInt32>(n);
            // A flag is reduced to 0 or 1, so a file's 5 is stored as 1.
            if (oddbDimVarInfo(var).kind == OdDbDimVarKind::kFlag) v.integer = n != 0.0 ? 1 : 0;
            break;
          }
        }
        if (!ok || !std::isfinite(v.real)) return;
        found.emplace_back(var, v);
      }
      at = value->next();
    }
    // The chain ended before the closing brace, so the list is cut short and none of it is used.
    if (at.isNull()) return;
    after = at->next();
    complete = true;
    break;
  }
  if (!complete) return;
  // The overrides are part of the dimension as read: a block read with it stays current.
  const OdDbObjectId block = d->dimBlockId();
  for (const auto& [var, value] : found) d->setDimVar(var, value);
  if (!block.isNull()) d->setDimBlockId(block);
  // The "ACAD" data without the list (only its name left: the group goes).
  if (before.isNull()) return;  // cannot be: the group starts with its 1001 name
  // Takes the list out of the chain by linking around it. The values now live in the overrides,
  // and dimensionXDataForFile() would otherwise write them a second time.
  before->setNext(after.get());
  object->setXData(acad);
}
