/*
 * Holds what the bar descriptions share: their texts, text direction and size, attach segments,
 * and the leaders that tie texts to bars. Values come from the settings or from a record, and
 * makeTextStyle() turns the current ones into the style used for drawing. Leaders sit in nodes
 * whose index matches the text's index, and each leader knows its object by id and keeps an offset
 * from it. The hardest part is subTransformBy(), which decides from the running command and the
 * selection whether the leaders move with the description or wait for their bars. Cloning prepares
 * for it by marking inserted copies.
 */
#include "YlShDescription.h"

#include <cmath>
#include <utility>
#include <vector>

#include "../../../base/src/FilerBounds.h"
#include "DbFiler.h"
#include "DbIdMapping.h"
#include "DescTextAngle.h"
#include "OdError.h"
#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DescTextHelpers.h"
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "TZDataIteming.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcDocData.h"
#include "YlShBarRowDimension.h"
#include "sds.h"
#include "OvHost.h"

ODRX_NO_CONS_DEFINE_MEMBERS(YlShDescription, YlShEntity)

namespace {

constexpr OdInt32 kLevelMarker = 31;
constexpr OdInt32 kLevelVersion = 4;

bool isFinite(const OdGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The innermost running command's name (empty when none runs).
OdString runningCommand() { return OdString(InnermostCommand().c_str()); }

// Calls `f` with every line of every node that is not none.
template <class F>
void forEachLine(YlShRefLineNodeArray& nodes, F f) {
  for (OdInt32 n = 0; n < nodes.lengthRefLineNode(); ++n) {
    YlShRefLineNode* node = nodes.refLineNode(n);
    for (OdInt32 i = 0; node && i < node->length(); ++i)
      if (YlShRefLine* line = node->lineAt(i)) f(*line);
  }
}

// Each leader's offset from its bar, turned as the bar is.
void transformOffsets(YlShRefLineNodeArray& nodes, const OdGeMatrix3d& xform) {
  forEachLine(nodes, [&](YlShRefLine& line) {
    // A vector takes the matrix's turn, mirroring or scaling but not its shift: a quarter turn
    // makes the offset (5,0) into (0,5).
    OdGeVector3d offset = line.objectVector();
    line.setObjectVector(offset.transformBy(xform));
  });
}

// The offsets of the leaders whose cut the command carries, itself or with its view, turned as that cut is:
// the leaders follow their moved cuts by bar point plus offset, and an offset left as it was led each one to
// another point of its turned bar. A cut that moved before the description told it with the old offsets,
// so the leaders are put on their cuts again; one that moves after tells it then. A cut selected without its
// view takes no scaling.
void transformOffsetsOfCarriedCuts(YlShRefLineNodeArray& nodes, const OdGeMatrix3d& xform,
                                   const PickfirstOrPreviousSelection& sel) {
  // A motion that only moves changes no offset; its leaders are the moving commands' own.
  OdGeMatrix3d turn = xform;
  turn.setTranslation(OdGeVector3d::kIdentity);
  if (turn.isEqualTo(OdGeMatrix3d::kIdentity)) return;
  const bool scaling = std::fabs(xform.scale() - 1.0) > 1e-8;
  std::vector<std::pair<OdDbObjectId, bool>> carried;  // a cut's id and whether it moves, asked once
  auto moves = [&](const OdDbObjectId& id) {
    for (const auto& [cut, moving] : carried)
      if (cut == id) return moving;
    // A cut selected directly counts only when nothing is scaled; failing that, its views decide,
    // so a scaled cut still counts if its view is carried.
    bool moving = !scaling && sel.contains(id);
    OdDbObjectPtr object;
    // Opening for notify also succeeds on an object already open for write, which a cut in the
    // middle of its own change can be.
    if (!moving && id.openObject(object, OdDb::kForNotify) == eOk)
      if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) moving = CutViewCarriedBy(cut->getCutViewId(), sel);
    carried.emplace_back(id, moving);
    return moving;
  };
  forEachLine(nodes, [&](YlShRefLine& line) {
    if (line.objectId().isNull() || !moves(line.objectId())) return;
    OdGeVector3d offset = line.objectVector();
    line.setObjectVector(offset.transformBy(xform));
  });
  // This has to follow the turning of the offsets, because the leaders are placed by them. An id
  // is entered in carried once, so a cut shared by several leaders is told once.
  for (const auto& [id, moving] : carried) {
    OdDbObjectPtr object;
    if (!moving || id.openObject(object, OdDb::kForNotify) != eOk) continue;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) nodes.notifyChangedCut(cut, false);
  }
}

bool contains(const OdDbObjectIdArray& ids, const OdDbObjectId& id) {
  for (unsigned i = 0; i < ids.length(); ++i)
    if (ids[i] == id) return true;
  return false;
}

}  // namespace

YlShDescription::YlShDescription() {
  commonInit();
}

YlShDescription::~YlShDescription() = default;

void YlShDescription::commonInit() {
  m_isCloned = false;
  m_textDirection = OdGeVector3d::kXAxis;
  m_textSize.x = 1.0;
  const sds_point from = {1.0, 0.0, 0.0};
  // Preset to the X axis, so a conversion that fails without writing still leaves a usable
  // direction. The last argument of the call has the input converted as a displacement, without
  // the UCS origin.
  sds_point to = {1.0, 0.0, 0.0};
  ovdbUcs2Wcs(from, to, true);
  m_ucsXAxis.set(to[0], to[1], 0.0);
  // With z dropped, a UCS whose X axis points along world Z leaves a zero vector; the world X axis
  // then stands in.
  if (m_ucsXAxis.isZeroLength() || !isFinite(m_ucsXAxis)) m_ucsXAxis = OdGeVector3d::kXAxis;
}

// ---- settings

namespace {

double toDrawing(UnitsAndInputs& units, double value) {
  units.rozmerTextuProNacteniAcad(&value, nullptr);
  return value;
}

}  // namespace

void YlShDescription::readSettings(const TZDataIteming& settings) {
  UnitsAndInputs& units = BoundUnits();
  m_attachLineExists = settings.AttachLine;
  m_attachLen = toDrawing(units, settings.AttachLineLength);
  // The length now comes from the settings, so attachLen() must not fetch it again in place of
  // this one.
  m_attachLenOfDrawing = false;
  m_attachLinePerpToText = settings.AttachLinePerpToText;
  // Set back to the X axis first, because rotateBy() turns the vector it finds: without this a
  // second call would add its angle to the first. A TextAngle of pi/2 gives (0,1,0).
  m_textDirection = OdGeVector3d::kXAxis;
  m_textDirection.rotateBy(settings.TextAngle, OdGeVector3d::kZAxis);
  m_widthFactor = settings.WidthFactorDescItem;
  if (YlShBarRowDimension::rescaling()) {
    // A row dimension renewing its descriptions: they keep the height they had, along their own size.
    const double height = YlShBarRowDimension::rescalingOuterHeight();
    // The length of m_textSize is the text height and its direction is kept: (0,2.5,0) with height
    // 5 becomes (0,5,0). A zero size has no direction to keep and takes the X axis.
    m_textSize = m_textSize.isZeroLength() ? OdGeVector3d::kXAxis * height : m_textSize.normal() * height;
  } else {
    m_textSize.set(toDrawing(units, settings.TextHeightDescItem), 0.0, 0.0);
  }
  m_refLineNodes.applySettings(settings);
  m_distFromEdge = toDrawing(units, settings.DistDescFromEdge);
  GetTextStyleIdByName(settings.getTextStyleDescItem(), m_textStyle);
}

void YlShDescription::makeTextStyle() {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  // Without a record the drawing's current style serves, and the description keeps none.
  const OdDbObjectId style = !m_textStyle.isNull() ? m_textStyle : db ? db->getTEXTSTYLE() : OdDbObjectId();
  // The style is filled before the width factor and height are set, so the description's own
  // values win over those of the style record.
  if (!style.isNull()) GiTextStyleFromId(m_outerTextStyle, style);
  m_outerTextStyle.setXScale(m_widthFactor);
  m_outerTextStyle.setTextSize(m_textSize.length());
  if (db) m_outerTextStyle.loadStyleRec(db);
}

// ---- record

namespace {
// The attach length is not stored: a drawing read takes it from the settings. An undo record keeps it,
// so that what undo brings back lays out as the description it was taken from (a scheme's bubble is read
// anew from the scheme's undo record, with the settings of the moment).
bool keepsUnstoredState(const OdDbDwgFiler* filer) { return filer->filerType() == OdDb::kUndoFiler; }
}  // namespace

void YlShDescription::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::dwgOutFields(filer);
  m_strings.dwgOutFields(filer);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(kLevelVersion);
  filer->wrHardPointerId(m_textStyle);
  filer->wrHardPointerId(m_auxId);
  filer->wrPoint3d(m_insertPoint);
  filer->wrVector3d(m_ucsXAxis);
  filer->wrVector3d(m_textDirection);
  filer->wrVector3d(m_textSize);
  filer->wrDouble(m_widthFactor);
  filer->wrDouble(m_distFromEdge);
  const OdGePoint3dArray segments = attachSegmentPoints();
  // The count is of segments while the array holds two points for each, so 3 segments are filed as
  // the number 3 and 6 points.
  filer->wrInt32(attachSegmentCount());
  for (unsigned i = 0; i < segments.length(); ++i) filer->wrPoint3d(segments[i]);
  filer->wrBool(m_attachLineExists);
  filer->wrBool(m_attachLinePerpToText);
  m_refLineNodes.dwgOutFields(filer);
  // Asks attachLen() and not the field, so a length still waiting for the settings is fetched,
  // where that is possible, before it is filed.
  if (keepsUnstoredState(filer)) filer->wrDouble(attachLen());
}

OdResult YlShDescription::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult res = OdDbEntity::dwgInFields(filer);
  if (res != eOk) return res;
  // Everything is read aside and replaces the fields only when the whole level was read.
  DescStringArray strings;
  res = strings.dwgInFields(filer);
  if (res != eOk) return res;
  filer->rdInt32();  // level marker, not checked
  const OdInt32 version = filer->rdInt32();
  // A record of a higher version is left to a proxy; this class's fields have not been touched at
  // this point.
  if (version > kLevelVersion) return eMakeMeProxy;
  const OdDbObjectId style = filer->rdHardPointerId();
  const OdDbObjectId aux = filer->rdHardPointerId();
  const OdGePoint3d insert = filer->rdPoint3d();
  const OdGeVector3d ucsX = filer->rdVector3d();
  OdGeVector3d direction = filer->rdVector3d();
  const OdGeVector3d size = filer->rdVector3d();
  const double width = filer->rdDouble();
  const double dist = filer->rdDouble();
  // The count comes from the record and drives the loop below, so it is checked first. Widening to
  // 64 bits before doubling keeps a count such as 2,000,000,000 from overflowing.
  const OdInt32 n = filer->rdInt32();
  // Each segment takes two points: a count beyond what is left is a broken record.
  if (n < 0 || static_cast<OdUInt64>(n) * 2u > remainingBytes(filer)) {
    filer->setFilerStatus(eInvalidInput);
    return eInvalidInput;
  }
  OdGePoint3dArray segments;
  for (OdInt32 i = 0; i < 2 * n; ++i) segments.append(filer->rdPoint3d());
  const bool exists = filer->rdBool();
  const bool perp = filer->rdBool();
  YlShRefLineNodeArray nodes;
  res = nodes.dwgInFields(filer);
  if (res != eOk) return res;
  // The extra value must be read under the same condition under which dwgOutFields() writes it, or
  // the reads that follow would be out of step.
  const double attachLength = keepsUnstoredState(filer) ? filer->rdDouble() : m_attachLen;
  // One test after the last read covers the reads before it, whose results until now went only
  // into locals.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // A direction with a NaN or infinite component would spoil each angle worked out from it, so the
  // X axis replaces it.
  if (!isFinite(direction)) direction = OdGeVector3d::kXAxis;
  m_strings = strings;
  m_textStyle = style;
  m_auxId = aux;
  m_insertPoint = insert;
  m_ucsXAxis = ucsX;
  m_textDirection = direction;
  m_textSize = size;
  m_widthFactor = width;
  m_distFromEdge = dist;
  // The segments read are the store's segments: one a later layout added would be filed again.
  for (OdInt32 i = 0; i < n; ++i)
    m_attachLines.setLine(i, new OdGeLineSeg3d(segments[static_cast<unsigned>(2 * i)],
                                               segments[static_cast<unsigned>(2 * i + 1)]));
  m_attachLines.keepLines(n);
  m_attachLineExists = exists;
  m_attachLinePerpToText = perp;
  // After the swap the local holds the former leader nodes and takes them along when it goes out
  // of scope.
  m_refLineNodes.swap(nodes);
  m_attachLen = attachLength;
  // An undo record has brought its own length, so nothing is pending. A drawing file has none, so
  // attachLen() is to fetch it at first use. With other filers both the length and the flag stay
  // as they were.
  if (keepsUnstoredState(filer)) m_attachLenOfDrawing = false;
  else if (filer->filerType() == OdDb::kFileFiler) m_attachLenOfDrawing = true;
  return eOk;
}

OdResult YlShDescription::dxfInFields(OdDbDxfFiler* filer) { return YlShEntity::dxfInFields(filer); }

void YlShDescription::dxfOutFields(OdDbDxfFiler* filer) const {
  YlShEntity::dxfOutFields(filer);
}

OdResult YlShDescription::audit(OdDbAuditInfo* info) { return OdDbObject::audit(info); }
void YlShDescription::subList() const { OdDbEntity::subList(); }

// ---- accessors

OdGePoint3d YlShDescription::insertPoint() const {
  assertReadEnabled();
  return m_insertPoint;
}

void YlShDescription::setInsertPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  // Flattens the point: (4,7,3) is stored as (4,7,0). A transformation or a record writes the
  // field directly and can still give it a z.
  m_insertPoint.set(point.x, point.y, 0.0);
}

OdDbObjectId YlShDescription::textStyle() const {
  assertReadEnabled();
  return m_textStyle;
}

void YlShDescription::setTextStyle(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_textStyle = id;
}

OdDbObjectId YlShDescription::auxId() const {
  assertReadEnabled();
  return m_auxId;
}

void YlShDescription::setAuxId(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_auxId = id;
}

// Fetches a pending length on demand, and only while this object's database is the working one. If
// that does not hold or the settings give no length, the flag stays set, the present value is
// returned and the next call tries again. Callers should therefore not read m_attachLen directly
// after a drawing was read.
double YlShDescription::attachLen() const {
  if (m_attachLenOfDrawing) {
    OdDbHostAppServices* services = oddbHostAppServices();
    OdDbDatabase* db = database();
    double length = 0.0;
    if (db && services && services->workingDatabase() == db && attachLenOfSettings(length)) {
      m_attachLen = length;
      m_attachLenOfDrawing = false;
    }
  }
  return m_attachLen;
}

// False means no length was supplied, so with this version attachLen() goes on returning the
// stored value.
bool YlShDescription::attachLenOfSettings(double&) const { return false; }
bool YlShDescription::attachLineExists() const { return m_attachLineExists; }
bool YlShDescription::attachLinePerpToText() const { return m_attachLinePerpToText; }
OdGeVector3d YlShDescription::getTextSize() const { return m_textSize; }
OdGeVector3d YlShDescription::ucsXAxis() const { return m_ucsXAxis; }
OdGeVector3d YlShDescription::textDirection() const { return m_textDirection; }
double YlShDescription::widthFactor() const { return m_widthFactor; }
double YlShDescription::distFromEdge() const { return m_distFromEdge; }

void YlShDescription::setAttachLineExists(bool value) {
  assertWriteEnabled();
  m_attachLineExists = value;
}

void YlShDescription::setAttachLinePerpToText(bool value) {
  assertWriteEnabled();
  m_attachLinePerpToText = value;
}

bool YlShDescription::isCloned() const { return m_isCloned; }
// The mark is not filed: dwgOutFields() leaves it out, and a newly constructed description starts
// with false.
void YlShDescription::setIsCloned(bool value) { m_isCloned = value; }

// ---- text angle

void YlShDescription::setAngle(double angle) {
  assertWriteEnabled();
  // Only the direction is stored; getTextAngle() works the angle out from it each time.
  TextDirectionFor(angle, m_textDirection);
}

double YlShDescription::getTextAngle() const {
  assertReadEnabled();
  return TextAngleOf(m_textDirection);
}

// Tells whether the text's axis, carried by the matrix, ends up opposite to the angle the
// transformed direction would be given. If the axis lands on (-1,0) and TextAngleOf() answers 0,
// whose direction is (1,0), the result is true.
bool YlShDescription::getTextAngleFlip(const OdGeMatrix3d& xform) const {
  const double t = getTextAngle();
  OdGeVector3d u(std::cos(t), std::sin(t), 0.0);
  OdGeVector3d v = m_textDirection;
  u.transformBy(xform);
  v.transformBy(xform);
  const double t2 = TextAngleOf(v);
  v.set(std::cos(t2), std::sin(t2), 0.0);
  // A matrix that flattens the axis to nothing leaves no direction to compare or normalise.
  if (u.isZeroLength()) return false;
  u.normalize();
  v.normalize();
  return u.isEqualTo(-v);
}

// ---- texts

void YlShDescription::appendString(const DescString& s) {
  assertWriteEnabled();
  m_strings.appendCopy(s);
}

bool YlShDescription::InsertString(int index, const DescString& s) {
  assertWriteEnabled();
  return m_strings.insertAt(index, s);
}

DescString& YlShDescription::operator[](int index) {
  // Both forms throw for an index outside 0 to length - 1, so an empty description throws for any
  // index.
  if (index < 0 || index >= m_strings.length()) throw OdError_InvalidIndex();
  return m_strings.partAt(index);
}

const DescString& YlShDescription::operator[](int index) const {
  if (index < 0 || index >= m_strings.length()) throw OdError_InvalidIndex();
  return m_strings.partAt(index);
}

OdGeVector3d YlShDescription::getShiftVectorAt(int index) const {
  return m_strings.getShiftVectorAt(index);
}

void YlShDescription::setShiftVectorAt(int index, const OdGeVector3d& shift) {
  assertWriteEnabled();
  m_strings.setShiftVectorAt(index, shift);
}

void YlShDescription::setString(int index, const DescString& s) {
  assertWriteEnabled();
  if (index < 0 || index >= m_strings.length()) throw OdError_InvalidIndex();
  m_strings.setAt(index, s);
  // A text of kind 0 carries no leaders. Its node becomes none instead of being removed, so the
  // later nodes keep the indices of their texts.
  if (s.getKind() == 0) m_refLineNodes.setAt(index, nullptr, true);
}

void YlShDescription::removeString(int index) {
  assertWriteEnabled();
  if (index < 0 || index >= m_strings.length()) throw OdError_InvalidIndex();
  m_strings.removeAt(index);
  // Text and node go together: after removing 1 of 0 to 2, the former text 2 and node 2 are both
  // at 1. Dropping only one would give later texts the wrong leaders.
  m_refLineNodes.removeAt(index);
}

// ---- attach segments

void YlShDescription::setAttachSegment(int index, const OdGePoint3d& start, const OdGePoint3d& end) {
  assertWriteEnabled();
  // An index equal to the count is allowed and adds a segment: with 2 segments, 2 adds the third
  // and 3 throws.
  if (index < 0 || index > attachSegmentCount()) throw OdError_InvalidIndex();
  m_attachLines.setLine(index, new OdGeLineSeg3d(start, end));
}

void YlShDescription::getAttachSegment(int index, OdGePoint3d& start, OdGePoint3d& end) const {
  // A segment that is not there gives the origin for both ends, so attachSegmentPoints() keeps two
  // points per segment and the record stays in step with its count.
  const OdGeLineSeg3d* segment = m_attachLines.lineAt(index);
  start = segment ? segment->startPoint() : OdGePoint3d::kOrigin;
  end = segment ? segment->endPoint() : OdGePoint3d::kOrigin;
}

OdGePoint3dArray YlShDescription::attachSegmentPoints() const {
  OdGePoint3dArray points;
  for (int i = 0; i < attachSegmentCount(); ++i) {
    OdGePoint3d start, end;
    getAttachSegment(i, start, end);
    points.append(start);
    points.append(end);
  }
  return points;
}

// ---- reference lines

OdInt32 YlShDescription::appendNode(YlShRefLineNode* node) {
  assertWriteEnabled();
  return m_refLineNodes.appendNode(node);
}

bool YlShDescription::appendRefLine(OdInt32 nodeIndex, YlShRefLine* line) {
  assertWriteEnabled();
  return m_refLineNodes.appendRefLine(nodeIndex, line);
}

bool YlShDescription::appendRefLine(YlShRefLine* line) {
  assertWriteEnabled();
  // Makes sure node 0 can be asked for below. When it exists but is none, the line goes to node 1
  // if there is one; otherwise a new node takes place 0.
  if (m_refLineNodes.lengthRefLineNode() == 0) m_refLineNodes.appendNode(new YlShRefLineNode());
  if (!m_refLineNodes.refLineNode(0)) {
    if (m_refLineNodes.lengthRefLineNode() > 1) {
      m_refLineNodes.appendRefLine(1, line);
      return true;
    }
    m_refLineNodes.setAt(0, new YlShRefLineNode(), true);
  }
  m_refLineNodes.refLineNode(0)->append(line);
  return true;
}

YlShRefLine* YlShDescription::refLineAt(OdInt32 nodeIndex, OdInt32 lineIndex) const {
  return m_refLineNodes.refLineAt(nodeIndex, lineIndex);
}

bool YlShDescription::removeLine(OdInt32 index) {
  assertWriteEnabled();
  if (index < 0) return false;
  const OdInt32 nodes = m_refLineNodes.lengthRefLineNode();
  for (OdInt32 n = 0; n < 2 && n < nodes; ++n) {
    YlShRefLineNode* node = m_refLineNodes.refLineNode(n);
    const OdInt32 count = node ? node->length() : 0;
    if (index < count) return node->removeAt(index);
    index -= count;
  }
  return false;
}

OdInt32 YlShDescription::refLineCount() const {
  OdInt32 count = 0;
  for (OdInt32 n = 0; n < m_refLineNodes.lengthRefLineNode(); ++n) {
    const YlShRefLineNode* node = m_refLineNodes.refLineNode(n);
    if (node) count += node->length();
  }
  return count;
}

bool YlShDescription::changeDescriptionObjectId(const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  bool changed = false;
  forEachLine(m_refLineNodes, [&](YlShRefLine& line) {
    if (line.objectId() != oldId) return;
    line.setObjectId(newId);
    changed = true;
  });
  return changed;
}

void YlShDescription::xlateCopyAll(OdDbIdMapping& idMap) {
  assertWriteEnabled();
  forEachLine(m_refLineNodes, [&](YlShRefLine& line) {
    OdDbIdPair pair(line.objectId());
    // Only objects cloned in this copy get a new id; a leader to a bar that was not copied goes on
    // pointing at the original.
    if (idMap.compute(pair) && pair.isCloned()) line.setObjectId(pair.value());
  });
}

OdDbObjectId YlShDescription::getFirstObjectId() const {
  return m_refLineNodes.getFirstObjectId();
}

Orva::ErrorStatus YlShDescription::getDescString(Mobrel::TextSymbol, char16_t*&) { return 3; }
int YlShDescription::getDescriptionMask(char*, int) const { return 4; }

// ---- described objects, transformation, copying

void YlShDescription::getCutViewId(OdDbObjectIdArray& ids) const {
  ids.clear();
  OdDbObjectPtr object;
  const OdDbObjectId first = getFirstObjectId();
  if (first.isNull() || first.openObject(object, OdDb::kForRead) != eOk || !YlRcEntity::cast(object).get()) {
    // A null id stands for "no view known", so the caller has to test the first entry and not only
    // the length. The list can also be empty, when the described object names no views.
    ids.append(OdDbObjectId());
    return;
  }
  OdArray<OdDbObjectId> views;
  YlRcEntity::cast(object)->getCutViewId(views);
  for (unsigned i = 0; i < views.length(); ++i) ids.append(views[i]);
}

// Goes the long way round: from the described objects to the bar cuts among them, on to the row
// dimensions each cut lists, and back to the descriptions those hold. Objects that do not open or
// are of another class are passed over.
bool YlShDescription::isThisDescForDim() const {
  const OdDbObjectId self = objectId();
  OdDbObjectIdArray objects;
  getDescObjects(objects, true);
  for (unsigned i = 0; i < objects.length(); ++i) {
    OdDbObjectPtr object;
    if (objects[i].openObject(object, OdDb::kForRead) != eOk) continue;
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    const OdArray<OdDbObjectId>* dims = cut ? cut->getDimIdArr() : nullptr;
    for (unsigned j = 0; dims && j < dims->length(); ++j) {
      OdDbObjectPtr dim;
      if ((*dims)[j].openObject(dim, OdDb::kForRead) != eOk) continue;
      const YlShBarRowDimension* rowDim = YlShBarRowDimension::cast(dim).get();
      if (!rowDim) continue;
      OdDbObjectIdArray descs;
      rowDim->getDescIdArray(descs);
      if (contains(descs, self)) return true;
    }
  }
  return false;
}

OdResult YlShDescription::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  // The angle is measured about Z, so a direction that vanishes or comes to stand along Z gives
  // none and the old one is kept. Mirrored about the Y axis, (1,0,0) becomes (-1,0,0), an angle of
  // pi.
  OdGeVector3d v = m_textDirection;
  v.transformBy(xform);
  if (!v.isZeroLength() && !v.isParallelTo(OdGeVector3d::kZAxis))
    setAngle(OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis));
  m_insertPoint.transformBy(xform);
  if (m_placedByInsert) {
    // Brought in by an insert: its bars move by the same matrix, so its leaders go with them whatever
    // the command.
    m_placedByInsert = false;
    m_refLineNodes.transformBy(xform, true);
    transformOffsets(m_refLineNodes, xform);
    return eOk;
  }

  const OdString cmd = runningCommand();
  const PickfirstOrPreviousSelection sel = selectionNow(cmd);
  OdDbObjectIdArray views;
  getCutViewId(views);

  const bool copyLike = cmd.iCompare(OdString(u"COPY")) == 0 || cmd.iCompare(OdString(u"MIRROR")) == 0 ||
                        cmd.iCompare(OdString(u"ARRAY")) == 0;
  // getCutViewId() can answer with an empty list or a null first id, so both are tested before the
  // view is opened.
  if (copyLike && !views.isEmpty() && !views[0].isNull()) {
    OdDbObjectPtr view;
    if (views[0].openObject(view, OdDb::kForRead) == eOk) m_refLineNodes.transformBy(xform, true);
  }

  // A description without an id is not in a database, so no command's selection can include it and
  // its leaders simply go along.
  if (objectId().isNull()) {
    m_refLineNodes.transformBy(xform, false);
  } else if (cmd == OdString(u"MOVE")) {
    // The leaders stay when the cut's view moves with the description: the bars move under them.
    bool cutMovesToo = false;
    // Only a description that is itself selected can share the move with its cuts; the search ends
    // at the first cut whose view is carried.
    if (sel.contains(objectId())) {
      OdDbObjectIdArray objects;
      getDescObjects(objects, true);
      for (unsigned i = 0; i < objects.length() && !cutMovesToo; ++i) {
        OdDbObjectPtr object;
        if (objects[i].openObject(object, OdDb::kForRead) != eOk) continue;
        const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
        if (!cut) continue;
        OdArray<OdDbObjectId> cutViews;
        cut->getCutViewId(cutViews);
        for (unsigned j = 0; j < cutViews.length() && !cutMovesToo; ++j)
          cutMovesToo = CutViewCarriedBy(cutViews[j], sel);
      }
    }
    // The leaders of a row dimension's description are moved here even when the cut's view moves
    // as well.
    if (!cutMovesToo || isThisDescForDim()) m_refLineNodes.transformBy(xform, false);
  } else if (cmd == OdString(u"COPY") || cmd == OdString(u"MIRROR") || cmd == OdString(u"ARRAY") ||
             cmd == OdString(u"GRIP_STRETCH")) {
    // For COPY, MIRROR and ARRAY this comes on top of the call made above for a description whose
    // view opened; GRIP_STRETCH gets only this one.
    if (isThisDescForDim()) m_refLineNodes.transformBy(xform, false);
  }

  // A mirrored leader keeps its offset from its bar mirrored too.
  if (cmd == OdString(u"MIRROR")) transformOffsets(m_refLineNodes, xform);
  else if (!copyLike) transformOffsetsOfCarriedCuts(m_refLineNodes, xform, sel);
  // COPY and ARRAY get here with the leader offsets unchanged. Commands such as ROTATE have only
  // had the offsets of carried cuts turned.
  return eOk;
}

// Does the offset step of subTransformBy() alone, leaving the insert point and the text direction
// as they are.
void YlShDescription::turnOffsetsOfCarriedCuts(const OdGeMatrix3d& xform) {
  transformOffsetsOfCarriedCuts(m_refLineNodes, xform, selectionNow(runningCommand()));
}

PickfirstOrPreviousSelection YlShDescription::selectionNow(const OdString& command) {
  PickfirstOrPreviousSelection selection;
  // With no command running, a previous selection says nothing about what is being moved now, so
  // only the pickfirst set is kept.
  if (command.isEmpty()) selection.keepPickfirstOnly();
  return selection;
}

OdDbObjectPtr YlShDescription::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  PickfirstOrPreviousSelection sel;
  // The complete copy clones a row dimension's descriptions with it, whatever an earlier command left selected.
  if (runningCommand().iCompare(OdString(u"YLRCCOPYALL")) == 0) sel.clear();
  OdDbObjectIdArray objects;
  getDescObjects(objects, true);
  bool found = false;
  for (unsigned i = 0; i < objects.length() && !found; ++i) found = sel.contains(objects[i]);
  if (!found) {
    // The schemes of a row dimension the leaders lead to count as the dimension.
    OdDbObjectIdArray schemes, leadsTo;
    // Asks with false here, unlike the call above, to get the row dimension itself, whose schemes
    // are then looked up in the selection.
    getDescObjects(leadsTo, false);
    for (unsigned i = 0; i < leadsTo.length(); ++i) {
      OdDbObjectPtr object;
      if (leadsTo[i].openObject(object, OdDb::kForNotify) != eOk) continue;
      if (const YlShBarRowDimension* dim = YlShBarRowDimension::cast(object).get()) dim->getSchemeIdArray(schemes);
    }
    for (unsigned i = 0; i < schemes.length() && !found; ++i) found = sel.contains(schemes[i]);
  }
  const OdDbObjectId id = objectId();
  // No clone is made when four things hold together: the description has an id, it is selected,
  // none of its objects or schemes is, and it belongs to a row dimension. Copying such a
  // description by itself therefore yields null, which callers must expect.
  if (!(id.isNull() || !sel.contains(id) || found || !isThisDescForDim())) return OdDbObjectPtr();
  OdDbObjectPtr clone = OdDbEntity::subDeepClone(idMap, owner, isPrimary);
  if (YlShDescription* copy = YlShDescription::cast(clone).get()) copy->m_isCloned = true;
  return clone;
}

OdDbObjectPtr YlShDescription::subWblockClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
  OdDbObjectPtr clone = OdDbEntity::subWblockClone(idMap, owner, isPrimary);
  // Only a copy inserted straight into model space is marked; subTransformBy() uses the mark to
  // move the leaders along with the insertion. The owner and its database are tested before their
  // ids are compared, as either may be null.
  YlShDescription* copy = YlShDescription::cast(clone).get();
  // Into a block nothing moves the copy.
  if (copy && idMap.deepCloneContext() == OdDb::kDcInsert && owner && owner->database() &&
      owner->objectId() == owner->database()->getModelSpaceId())
    copy->m_placedByInsert = true;
  return clone;
}

OdResult YlShDescription::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&,
                                            const OdGePoint3d&, const OdGeMatrix3d&,
                                            OdGePoint3dArray& snapPoints, OdIntArray&) const {
  assertReadEnabled();
  if (mode != OdDb::kOsModeEnd) return eOk;
  // Goes by the texts laid out in m_attachLines and not by m_strings, so the snap points follow
  // the last layout.
  for (int i = 0; i < m_attachLines.textCount(); ++i) snapPoints.append(getStringInsertPoint(i));
  return eOk;
}
