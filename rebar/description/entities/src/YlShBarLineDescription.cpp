/*
 * Draws a bar description in the form of a dimension: a bubble, a dimension line with end marks,
 * two extension lines and a dimension text. The whole layout hangs on m_insertPoint: m_paraVec
 * spans the dimension line, m_perpVec times m_perpVecRatio leads to it, and m_descShiftVec leads
 * to the bubble. The row dimension behind m_descObjectId, opened anew when needed, supplies the
 * dimension text and the kind that decides how the bubble is placed and dragged. Grips change
 * these vectors, and the drawing methods work from them. Reading turns records of older levels
 * into the same vectors.
 */
#include "YlShBarLineDescription.h"

#include <cmath>

#include "BarGeometry.h"
#include "DbFiler.h"
#include "Ge/GeLine3d.h"
#include "GiCommonDraw.h"
#include "MeasureTextSize.h"
#include "PvReoBarMessages.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "YlShBarRowDimension.h"

#include "win/text.h"

ODRX_DXF_DEFINE_MEMBERS(YlShBarLineDescription, YlShBarDescription, DBOBJECT_CONSTR, 31, 3, 1,
                        u"YlShBarLINEDESCRIPTION", u"YlShBarLineDescription | Description: MOBREL+ RC")

namespace {

constexpr OdInt32 kLineLevel = 3;
constexpr double kFlank = 2.8797932657906435;  // 165 degrees: each flank 15 degrees off the line
constexpr double kTick = 0.7853981633974483;   // 45 degrees
// Length in char16_t, terminator included, of the buffers that getPoints and drawStrings hand to
// getDimTextParams.
constexpr int kDimTextSize = 500;

// Gives the length a minus unless v points the same way as direction: (0,-3) against (0,1) gives
// -3.
double signedLength(const OdGeVector3d& v, const OdGeVector3d& direction) {
  return v.isCodirectionalTo(direction) ? v.length() : -v.length();
}

OdGeVector3d unit(const OdGeVector3d& v) { return v.isZeroLength() ? v : v.normal(); }

// The row dimension the description describes, open for read; null when it is none.
const YlShBarRowDimension* rowDimension(const OdDbObjectId& id, OdDbObjectPtr& holder) {
  // The returned pointer is good only while the caller's holder keeps the object open. A failed
  // open also gives null, and the description is then treated as one without a row dimension.
  if (id.isNull() || id.openObject(holder, OdDb::kForRead) != eOk) return nullptr;
  return YlShBarRowDimension::cast(holder).get();
}

}  // namespace

YlShBarLineDescription::YlShBarLineDescription() { readSettings(); }

YlShBarLineDescription::YlShBarLineDescription(const OdGePoint3d& insertPoint, const OdGeVector3d& paraVec,
                                               const OdGeVector3d& perpVec, double perpVecRatio,
                                               const OdGeVector3d& descShiftVec, bool showDimText)
    : YlShBarLineDescription() {
  m_insertPoint = insertPoint;
  m_paraVec = paraVec;
  m_perpVec = perpVec;
  m_perpVecRatio = perpVecRatio;
  m_descShiftVec = descShiftVec;
  m_showDimText = showDimText;
  readSettings();
  // A zero shift stands for "none given" and gets a default that puts the bubble just beyond the
  // dimension line. With m_radius 4, m_perpVecRatio 10, m_paraVec (20,0) and m_perpVec (0,1) the
  // shift is (4,14): the line lies at height 10 and a round bubble touches it.
  if (descShiftVec.isEqualTo(OdGeVector3d())) {
    calculate(m_attachLines, false);
    m_descShiftVec = unit(m_paraVec) * m_radius + m_perpVec * (m_radius + m_perpVecRatio);
  }
}

YlShBarLineDescription::~YlShBarLineDescription() = default;

// ---- record

void YlShBarLineDescription::dwgOutFields(OdDbDwgFiler* filer) const {
  // The order and types written here must match dwgInFields read for read; a changed layout needs
  // a higher kLineLevel and a branch there for the present one.
  assertReadEnabled();
  YlShBarDescription::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(kLineLevel);
  filer->wrVector3d(m_paraVec);
  filer->wrVector3d(m_perpVec);
  filer->wrDouble(m_perpVecRatio);
  filer->wrVector3d(m_descShiftVec);
  filer->wrVector3d(m_dimTextShift);
  filer->wrDouble(m_extLineOver);
  filer->wrBool(m_showDimText);
  filer->wrHardPointerId(m_dimLayerId);
  for (OdUInt16 colour : m_dimColors) filer->wrInt32(colour);
}

OdResult YlShBarLineDescription::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult res = YlShBarDescription::dwgInFields(filer);
  if (res != eOk) return res;
  filer->rdInt32();  // level marker, not checked
  const OdInt32 version = filer->rdInt32();
  // A record of a higher level is refused before its fields are read, since their layout is not
  // known here; the status asks the database to keep the object as a proxy.
  if (version > kLineLevel) return eMakeMeProxy;
  if (version == kLineLevel) {
    m_paraVec = filer->rdVector3d();
    m_perpVec = filer->rdVector3d();
    m_perpVecRatio = filer->rdDouble();
    m_descShiftVec = filer->rdVector3d();
    m_dimTextShift = filer->rdVector3d();
  } else {
    // The declarators are initialised from left to right, so the three vectors are read in the
    // order s, e, n; reordering them would mix up the record.
    const OdGeVector3d s = filer->rdVector3d(), e = filer->rdVector3d(), n = filer->rdVector3d();
    const double d = filer->rdDouble(), unused = filer->rdDouble();
    calculateNewParamsFromOldOnes(n, d, unused, s, e);
  }
  m_extLineOver = filer->rdDouble();
  m_showDimText = filer->rdBool();
  // Levels up to 1 end here, and the layer and colours keep the values the object already had.
  if (version <= 1) return filer->filerStatus();
  m_dimLayerId = filer->rdHardPointerId();
  for (OdUInt16& colour : m_dimColors) colour = static_cast<OdUInt16>(filer->rdInt32());
  return filer->filerStatus();
}

// The old level placed the bubble at the insertion point.
void YlShBarLineDescription::calculateNewParamsFromOldOnes(const OdGeVector3d& n, double d, double,
                                                           const OdGeVector3d& s, const OdGeVector3d& e) {
  // Needs m_insertPoint as the base class has read it. With that point (0,0), s (-10,-5), e
  // (10,-5), n (0,-1), d 20 and m_radius 4, the new insertion point is (-10,-25), m_paraVec
  // (20,0), m_perpVec (0,1) and m_descShiftVec (10,29). The dimension line still starts at
  // (-10,-5), and the bubble centre comes to (0,4), one radius from the old point.
  m_insertPoint = m_insertPoint + s + n * d;
  m_paraVec = e - s;
  m_perpVec = -n;
  m_perpVecRatio = d;
  m_dimTextShift = OdGeVector3d();
  // Uses m_perpVec as set above, so it has to follow that assignment.
  m_descShiftVec = -s - n * d + m_perpVec * m_radius;
}

// ---- settings, layers and colours

void YlShBarLineDescription::readSettings() {
  YlShBarDescription::readSettings();
  const TZDataBarDraw* bar = getDataBarDraw();
  const TZDataConcrete* concrete = getDataConcrete();
  if (!bar) return;
  m_refLineNodes.setUnitaryMark(bar->BoundaryMarkSide);
  if (!concrete) return;
  UnitsAndInputs units;
  // Copies are converted in place, so the settings themselves stay as they are. Without concrete
  // settings this is not reached, and the overshoot and mark size keep their values.
  double over = concrete->dataConcreteDim.ExtensionLineOver, size = concrete->dataConcreteDim.BoundaryMarkSize;
  units.rozmerTextuProNacteniAcad(&over, nullptr);
  units.rozmerTextuProNacteniAcad(&size, nullptr);
  m_extLineOver = over;
  m_refLineNodes.setMarkSize(size);
}

OdGeVector3d YlShBarLineDescription::getDescShiftVec() const {
  assertReadEnabled();
  return m_descShiftVec;
}

double YlShBarLineDescription::getPerpVecRatio() const {
  assertReadEnabled();
  return m_perpVecRatio;
}

void YlShBarLineDescription::getLayers(OdDbObjectId& own, OdDbObjectId& refLines, OdDbObjectId& innerText,
                                       OdDbObjectId& outerText, OdDbObjectId& dimension) const {
  YlShBarDescription::getLayers(own, refLines, innerText, outerText);
  dimension = m_dimLayerId;
}

void YlShBarLineDescription::setLayers(const OdDbObjectId* own, const OdDbObjectId* refLines,
                                       const OdDbObjectId* innerText, const OdDbObjectId* outerText,
                                       const OdDbObjectId* dimension) {
  const OdDbObjectId none;
  YlShBarDescription::setLayers(own ? *own : none, refLines ? *refLines : none, innerText ? *innerText : none,
                                outerText ? *outerText : none);
  // A null pointer leaves the dimension layer alone, whereas for the other layers it is passed on
  // as a null id. A layer that is given also becomes the layer of the entity, set after the base
  // class has taken its own.
  if (!dimension) return;
  m_dimLayerId = *dimension;
  if (!dimension->isNull()) setLayer(*dimension, true);
}

// The positions in m_dimColors are fixed: drawStrings and drawLines pick colours by index, and the
// record stores them in this order.
void YlShBarLineDescription::setColors(OdUInt16 text, OdUInt16 line, OdUInt16 marks, OdUInt16 extensionLines) {
  m_dimColors[0] = text;
  m_dimColors[1] = line;
  m_dimColors[2] = marks;
  m_dimColors[3] = extensionLines;
}

bool YlShBarLineDescription::setDimLineOrigin(const OdGePoint3d& point) {
  assertWriteEnabled();
  const OdGeVector3d old = m_perpVec * m_perpVecRatio;
  // Only the part of the point along m_perpVec counts. With the insertion point (0,0), m_perpVec
  // (0,1) and ratio 10, the point (7,15) gives ratio 15 and moves m_descShiftVec by (0,5), so the
  // bubble keeps its distance from the line. The ratio is a true distance only as long as
  // m_perpVec has unit length.
  const OdGeVector3d w = ProjectVectorOnDirection(point - m_insertPoint, m_perpVec);
  m_perpVecRatio = signedLength(w, m_perpVec);
  m_descShiftVec += w - old;
  return true;
}

// ---- layout and grips

OdInt32 YlShBarLineDescription::descKind() const {
  // Gives -1 when there is no row dimension or it cannot be opened; callers compare with
  // particular kinds, so such a description takes the plain course.
  OdDbObjectPtr holder;
  const YlShBarRowDimension* dimension = rowDimension(m_descObjectId, holder);
  return dimension ? dimension->getDescType() : -1;
}

OdGePoint3d YlShBarLineDescription::bubbleCenter() const {
  const OdInt32 kind = descKind();
  OdGePoint3d c = m_insertPoint + m_descShiftVec;
  // For these kinds the shift counts from half way along m_paraVec: with the insertion point
  // (0,0), shift (4,14) and m_paraVec (20,0) the centre is (14,14).
  if (kind == 6 || kind == 7) c += m_paraVec / 2.0;
  return c;
}

void YlShBarLineDescription::calculate(StoreGeomAndText& store, bool refresh) {
  // The first object of the reference lines goes before m_descObjectId, which serves only when the
  // lines give none.
  OdDbObjectId object = m_refLineNodes.getFirstObjectId();
  if (object.isNull()) object = m_descObjectId;
  OdGeExtents3d extents;
  calculateEx(bubbleCenter(), m_innerTextStyleObj, m_outerTextStyle, object, store, extents, refresh);
}

bool YlShBarLineDescription::getDimTextParams(const OdGiTextStyle*& style, OdDbObjectId& layer, char16_t* text,
                                              double& height) const {
  // The defaults are set before anything can fail, because getPoints and drawStrings ignore the
  // result: without a row dimension they go on with the outer text style, an empty text and height
  // 0.
  style = &m_outerTextStyle;
  layer = m_layerIds[3];
  if (text) text[0] = 0;
  height = 0.0;
  OdDbObjectPtr holder;
  const YlShBarRowDimension* dimension = rowDimension(m_descObjectId, holder);
  if (!dimension) return false;
  OdInt32 first = 0, last = 0;
  getFirstLastBar(first, last);
  return dimension->getDimTextParams(objectId(), first, last, style, layer, text, height) == eOk;
}

void YlShBarLineDescription::calculateDimTextInsertPoint(const char16_t* text, OdGePoint3d& point,
                                                         const OdGiTextStyle& style, double height,
                                                         bool forGrip) const {
  // Starts at the middle of the dimension line, one text height against m_perpVec. m_dimTextShift
  // is left out, so each caller adds it.
  point = dimLineStart() + m_paraVec / 2.0 - m_perpVec * height;
  OdGePoint2d size;
  OdGePoint3d low, high;
  MeasureTextSize(size, style, text ? text : u"", false, -1, false, &low, &high);
  // The grip stays at the middle along the line, while the drawn text is set back by the centre of
  // its measured box: with low.x 1 and high.x 9 it moves back 5, which centres it on the line.
  if (forGrip) point -= m_perpVec * (high.y / 2.0);
  else point -= unit(m_paraVec) * (low.x + (high.x - low.x) / 2.0);
}

void YlShBarLineDescription::getPoints(OdGePoint3dArray& points) const {
  // The order of the points is the numbering subMoveGripPointsAt relies on: 0 to 3 on the bubble's
  // rim, 4 its centre, 5 the dimension text, 6 to 8 the dimension line, and from 9 the outer
  // texts. A point added or moved here needs the same change there.
  const OdGePoint3d c = bubbleCenter();
  points.append(c + OdGeVector3d(m_radius, 0, 0));
  points.append(c + OdGeVector3d(0, m_radius, 0));
  points.append(c - OdGeVector3d(m_radius, 0, 0));
  points.append(c - OdGeVector3d(0, m_radius, 0));
  points.append(c);
  YlShBarLineDescription* self = const_cast<YlShBarLineDescription*>(this);
  self->calculate(self->m_attachLines, false);
  const OdGiTextStyle* style = nullptr;
  OdDbObjectId layer;
  char16_t text[kDimTextSize] = {};
  double height = 0.0;
  getDimTextParams(style, layer, text, height);
  OdGePoint3d middle;
  calculateDimTextInsertPoint(text, middle, style ? *style : m_outerTextStyle, height, true);
  points.append(middle + m_dimTextShift);
  const OdGePoint3d p0 = dimLineStart();
  points.append(p0);
  points.append(p0 + m_paraVec / 2.0);
  points.append(p0 + m_paraVec);
  appendOuterTextGrips(points, true, false);
}

OdResult YlShBarLineDescription::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  // Done first because the branch for the outer texts checks its index against the text counts of
  // the layout.
  calculate(m_attachLines, false);
  if (indices.isEmpty()) return eOk;
  const OdDbObjectId only = PickfirstOrPreviousSelection().single();
  bool alone = false;
  if (!only.isNull()) {
    OdDbObjectPtr object;
    OdResult status = only.openObject(object, OdDb::kForRead);
    // The description being dragged is itself open for write, so a read open of it is refused and
    // notify is the way to look at it.
    if (status == eWasOpenForWrite) status = only.openObject(object, OdDb::kForNotify);
    alone = status == eOk && YlShBarLineDescription::cast(object).get() != nullptr;
  }
  const OdInt32 kind = descKind();
  // Only the first index is acted on; further grips in the same call are ignored.
  const int d = indices[0];
  const OdGeVector3d o(offset.x, offset.y, 0.0);
  if (d >= 0 && d <= 3) {
    moveGripPointAt(d, o);
  } else if (d == 4) {
    // A bubble placed by its row dimension stays, unless the description is dragged on its own.
    const bool blocked = !alone && (kind == 4 || kind == 6 || kind == 7);
    // A kind of -1 fails the first test, so a bubble without a row dimension does not follow this
    // grip.
    if (kind > 0 && !blocked) m_descShiftVec += o;
  } else if (d == 5) {
    m_dimTextShift += o;
  } else if (d >= 6 && d <= 8) {
    // The three grips of the dimension line act alike: the line moves only across itself and takes
    // the bubble along. With m_perpVec (0,1) and ratio 10, an offset of (3,-12) gives w (0,-2) and
    // ratio -2, so the line has crossed to the other side of the insertion point.
    const OdGeVector3d p = ProjectVectorOnDirection(o, m_perpVec);
    const OdGeVector3d w = m_perpVec * m_perpVecRatio + p;
    m_perpVecRatio = signedLength(w, m_perpVec);
    m_descShiftVec += p;
  } else if (d >= 9) {
    // Grip 9 moves the base vector, and each grip after it the shift of one outer text. With 2
    // inner and 3 outer texts, n is 3 and grip 11 gives k 2, hence string 3, counted from 0 with
    // the inner texts first.
    const int k = d - 9, n = m_attachLines.textCount() - m_innerCount;
    if (n > 0 && k <= n) {
      if (k == 0) m_strings.setBaseVector(m_strings.getBaseVector() + o);
      else m_strings.setShiftVectorAt(m_innerCount + k - 1, m_strings.getShiftVectorAt(m_innerCount + k - 1) + o);
    }
  }
  return eOk;
}

OdResult YlShBarLineDescription::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker,
                                                   const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                                   const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                                                   OdIntArray& geomIds) const {
  YlShBarLineDescription* self = const_cast<YlShBarLineDescription*>(this);
  const OdGePoint3d kept = m_insertPoint;
  // The base class is to see the shifted point as the insertion point. The change is only for the
  // length of the call, and exceptions are caught so that the kept point is put back in every
  // case.
  self->m_insertPoint = kept + m_descShiftVec;
  try {
    YlShBarDescription::subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  } catch (...) {
  }
  self->m_insertPoint = kept;
  return eOk;
}

// ---- drawing

void YlShBarLineDescription::drawItem(OdGiCommonDraw* draw, int& marker) {
  // The marker is counted on through the caller's variable, so each piece drawn gets a number of
  // its own.
  draw->subEntityTraits().setSelectionMarker(++marker);
  const OdGePoint3d c = bubbleCenter();
  if (m_isCircular) {
    draw->rawGeometry().circle(c, m_radius, OdGeVector3d::kZAxis);
    return;
  }
  const OdGeVector3d u = unit(m_textDirection);
  OdGeVector3d v = u;
  v.rotateBy(OdaPI2, OdGeVector3d::kZAxis);
  // The box reaches m_halfBoxWidth along the text and m_radius across it: 6 and 4 around (0,0)
  // with text along X give corners from (-6,-4) to (6,4).
  const OdGeVector3d a = u * m_halfBoxWidth, b = v * m_radius;
  const OdGePoint3d corners[4] = {c - a - b, c + a - b, c + a + b, c - a + b};
  draw->rawGeometry().polygon(4, corners);
}

void YlShBarLineDescription::drawStrings(OdGiCommonDraw* draw, int& marker) {
  try {
    YlShBarDescription::drawStrings(draw, marker);
    const OdInt32 kind = descKind();
    // Kinds 6 and 7 get no dimension text, whatever m_showDimText says.
    if (!m_showDimText || kind == 6 || kind == 7) return;
    const OdGiTextStyle* style = nullptr;
    OdDbObjectId layer;
    char16_t text[kDimTextSize] = {};
    double height = 0.0;
    getDimTextParams(style, layer, text, height);
    if (!style) style = &m_outerTextStyle;
    OdGePoint3d at;
    calculateDimTextInsertPoint(text, at, *style, height, false);
    OdGeVector3d direction = OdGeVector3d::kXAxis;
    // The angle is taken about Z from the X axis, so the text runs the way m_paraVec points.
    direction.rotateBy(OdGeVector3d::kXAxis.angleTo(m_paraVec, OdGeVector3d::kZAxis), OdGeVector3d::kZAxis);
    OdGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setSelectionMarker(++marker);
    traits.setLayer(layer);
    const OdUInt16 colour = traits.color();
    traits.setColor(m_dimColors[0]);
    draw->rawGeometry().text(at + m_dimTextShift, OdGeVector3d::kZAxis, direction, text, -1, false, style);
    traits.setColor(colour);
  } catch (...) {
    ShowMessageText(u"Exception in drawStrings", 16);
  }
}

void YlShBarLineDescription::drawLines(OdGiCommonDraw* draw, int& marker) {
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  OdGiGeometry& geometry = draw->rawGeometry();
  // Layer and colour are remembered here and put back at the end, so that what is drawn next does
  // not inherit those of the dimension.
  OdDbStub* const layer = traits.layer();
  const OdUInt16 colour = traits.color();
  const OdGePoint3d p0 = dimLineStart(), p1 = p0 + m_paraVec;

  traits.setLayer(m_dimLayerId.isNull() ? layer : static_cast<OdDbStub*>(m_dimLayerId));
  traits.setColor(m_dimColors[1]);
  traits.setSelectionMarker(++marker);
  const OdGePoint3d line[2] = {p0, p1};
  geometry.polyline(2, line);

  traits.setColor(m_dimColors[2]);
  const OdInt32 kind = m_refLineNodes.unitaryMark();
  const double size = m_refLineNodes.markSize();
  traits.setSelectionMarker(++marker);
  // Both marks point outwards, away from the middle of the line, hence the reversed vector at the
  // start.
  drawMark(draw, p0, -m_paraVec, kind, size);
  traits.setSelectionMarker(++marker);
  drawMark(draw, p1, m_paraVec, kind, size);

  traits.setLayer(m_layerIds[1].isNull() ? layer : static_cast<OdDbStub*>(m_layerIds[1]));
  traits.setColor(m_dimColors[3]);
  // The extension lines start at the insertion point's level and, for a positive ratio, pass the
  // dimension line by m_extLineOver: ratio 10 and overshoot 2 give a length of 12 when m_perpVec
  // is a unit vector.
  const OdGePoint3d e0 = m_insertPoint, e1 = m_insertPoint + m_perpVec * (m_perpVecRatio + m_extLineOver);
  traits.setSelectionMarker(++marker);
  const OdGePoint3d first[2] = {e0, e1};
  geometry.polyline(2, first);
  traits.setSelectionMarker(++marker);
  const OdGePoint3d second[2] = {e0 + m_paraVec, e1 + m_paraVec};
  geometry.polyline(2, second);

  traits.setColor(colour);
  traits.setLayer(layer);
}

void YlShBarLineDescription::drawMark(OdGiCommonDraw* draw, const OdGePoint3d& tip, const OdGeVector3d& direction,
                                      OdInt32 kind, double size) {
  const OdGeVector3d d = unit(direction);
  OdGiGeometry& geometry = draw->rawGeometry();
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  // The flanks end on the line across the mark, `size` back from the tip.
  OdGeVector3d f1 = d, f2 = d * size;
  // Only the directions of f1 and f2 matter, as both are extended until they meet the line across.
  // For tip (0,0), direction (1,0) and size 3 that line is x = -3, and q1 and q2 come to about
  // (-3,0.8) and (-3,-0.8).
  f1.rotateBy(kFlank, OdGeVector3d::kZAxis);
  f2.rotateBy(-kFlank, OdGeVector3d::kZAxis);
  const OdGeVector3d back = unit(ProjectVectorOnDirection(f1, d));
  const OdGeLine3d across(tip + back * size, d.isZeroLength() ? OdGeVector3d::kYAxis : d.perpVector());
  OdGePoint3d q1 = tip, q2 = tip;
  // A zero vector gives no line to intersect, so its end stays at the tip.
  if (!f1.isZeroLength()) OdGeLine3d(tip, f1).intersectWith(across, q1);
  if (!f2.isZeroLength()) OdGeLine3d(tip, f2).intersectWith(across, q2);
  const auto filled = [&](auto drawIt) {
    // The fill type would hold for the geometry drawn afterwards, so it is restored straight after
    // the shape.
    const OdGiFillType fill = traits.fillType();
    traits.setFillType(kOdGiFillAlways);
    drawIt();
    traits.setFillType(fill);
  };
  switch (kind) {
    case 1: {
      const OdGePoint3d stroke[2] = {tip, q1};
      geometry.polyline(2, stroke);
      break;
    }
    case 2: {
      const OdGePoint3d arrow[3] = {q1, tip, q2};
      geometry.polyline(3, arrow);
      break;
    }
    case 3: {
      const OdGePoint3d arrow[3] = {q1, tip, q2};
      filled([&] { geometry.polygon(3, arrow); });
      break;
    }
    case 4:
      geometry.circle(tip, size / 2.0, OdGeVector3d::kZAxis);
      break;
    case 5:
      filled([&] { geometry.circle(tip, size / 2.0, OdGeVector3d::kZAxis); });
      break;
    case 6: {
      // Half the tick is size / 2 along the direction and as much across it: size 4 along X gives
      // t (2,2), a stroke from (-2,-2) to (2,2) about the tip.
      OdGeVector3d t = d * (std::sqrt(2.0) * size / 2.0);
      t.rotateBy(kTick, OdGeVector3d::kZAxis);
      const OdGePoint3d tick[2] = {tip - t, tip + t};
      geometry.polyline(2, tick);
      break;
    }
    // Any other kind leaves the end of the line without a mark.
    default:
      break;
  }
}
