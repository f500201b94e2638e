// The layout of the bar description: texts built from the masks, bubble size, attach segments and the
// side of the outer texts; the private inner text entities.
#include <algorithm>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DescMaskEval.h"
#include "DescTextAngle.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "MeasureTextSize.h"
#include "YlShBarDescription.h"

#include "win/text.h"

// A private text entity: never in the database, filed inside the description.
OdDbText* YlShBarDescription::newInnerText() {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  const double height = 0.25;
  OdDbTextPtr text = CreateText(OdGePoint3d(1, 1, 0), u"1", db ? db->getTEXTSTYLE() : OdDbObjectId(), &height, 0.0);
  // Without this extra reference the smart pointer would free the entity on return. String and
  // position are placeholders that calculateInnerStrings replaces.
  text->addRef();  // owned by the description's list
  return text.get();
}

namespace {

constexpr double kPi = 3.141592653589793;
// Text directions beyond this angle count as turned: the layout then uses s = -1, which changes
// the row offsets and the end from which outer texts are placed.
constexpr double kTurnThreshold = 2.103121748653167;  // 120.5 degrees
// The sector, measured from the text direction, in which the leader's direction sends the outer
// texts to the left of the bubble.
constexpr double kLeftFrom = 2.0943951023931953;      // 120 degrees
constexpr double kLeftTo = 4.1887902047863905;        // 240 degrees
constexpr double kBoxMargin = 1.1;

double angleOf(const OdGeVector3d& v) { return OdGeVector3d::kXAxis.angleTo(v, OdGeVector3d::kZAxis); }

OdGePoint2d measured(const OdGiTextStyle& style, const char16_t* text) {
  OdGePoint2d size;
  MeasureTextSize(size, style, text, true, static_cast<int>(win::length(text)), false);
  return size;
}

}  // namespace

// The masks are evaluated for the object of the first leader, and for the described object only
// when no leader names one. The extents are scratch here; the lasting results are the store and
// the size, side and direction members.
void YlShBarDescription::calculate(StoreGeomAndText& store, bool refresh) {
  OdDbObjectId object = m_refLineNodes.getFirstObjectId();
  if (object.isNull()) object = m_descObjectId;
  OdGeExtents3d scratch;
  calculateEx(m_insertPoint, m_innerTextStyleObj, m_outerTextStyle, object, store, scratch, refresh);
}

// The order of the steps matters. The inner texts give the bubble its size, the size places the
// attach segments, the chosen segment gives attachAngle, and that angle decides the side of the
// outer texts. Only then is m_flipped known, which the second attach pass needs.
void YlShBarDescription::calculateEx(const OdGePoint3d& insert, const YlTzTextStyle& innerStyle,
                                     const YlTzTextStyle& outerStyle, OdDbObjectId object, StoreGeomAndText& store,
                                     OdGeExtents3d& extents, bool refresh) {
  // Whole turns at once: a huge angle is reduced in one step.
  const double a = ReduceToTurn(angleOf(m_textDirection));
  // Keeps the text from standing upside down by holding its direction below a half turn: 200
  // degrees becomes 20, and exactly 180 becomes 0. The member itself is changed, so the turn
  // outlasts this layout.
  if (a >= kPi) m_textDirection.rotateBy(-kPi, OdGeVector3d::kZAxis);
  const double outerHeight = outerStyle.textSize();
  store.clear();
  const OdGePoint3d at = insert;
  calculateInnerStrings(at, innerStyle, object, store, extents, outerHeight, refresh);
  // Skipped only when the size is fixed and no box width has to follow the text. The outer texts
  // are not in the store yet, so the loop measures inner ones only.
  if (!m_fixedSize || (!m_isCircular && m_boxWidthAlongText)) {
    double widest = 0.0;
    for (int i = 0; i < m_innerCount && i < store.textCount(); ++i) {
      const char16_t* text = store.textAt(i);
      if (!text) continue;
      OdGePoint2d size;
      m_innerTextStyleObj.measureText(size, text, true, static_cast<int>(win::length(text)), false);
      widest = std::max(widest, size.x);
    }
    calculateInnerExtents(extents, widest);
  }
  double attachAngle = 0.0;
  calculateAttachLines(at, store, attachAngle, false);
  calculateOuterStrings(at, outerStyle, object, store, extents, attachAngle, outerHeight, refresh);
  // Where the segments run along the text, a first outer text shares its side with one of them, so
  // the segments are assigned again now that the side is settled.
  if (!m_attachLinePerpToText && length() > m_innerCount) {
    const char16_t* first = (*this)[m_innerCount].getString();
    if (first && *first) calculateAttachLines(at, store, attachAngle, true);
  }
}

// Needs an entry in m_innerTexts for each of the m_innerCount masks. Every position goes both to
// the store and to the private text entity, so that the two agree.
void YlShBarDescription::calculateInnerStrings(const OdGePoint3d& insert, const OdGiTextStyle& innerStyle,
                                               OdDbObjectId object, StoreGeomAndText& store, OdGeExtents3d& extents,
                                               double, bool) {
  const double a = angleOf(m_textDirection);
  double widest = 0.0, sum = 0.0;
  // A mask without a result adds nothing to the store, so store and mask indices can drift apart.
  // If the first of two masks yields null, the entries are -1 and 0, and the second text is still
  // positioned correctly.
  OdArray<int> entry;  // the store's entry of each inner text, -1 for none
  for (int i = 0; i < m_innerCount; ++i) {
    char16_t* text = nullptr;
    BuildMaskTextForId((*this)[i].getString(), text, object, this, nullptr, false);
    if (!text) {
      entry.append(-1);
      continue;
    }
    const OdGePoint2d size = measured(innerStyle, text);
    sum += size.y;
    widest = std::max(widest, size.x);
    m_innerTexts[static_cast<unsigned>(i)]->setTextString(OdString(text));
    entry.append(store.textCount());
    store.addText(text, OdGePoint3d::kOrigin);
  }
  extents.set(OdGePoint3d(insert.x - widest / 2, insert.y - sum / 2, 0.0),
              OdGePoint3d(insert.x + widest / 2, insert.y + sum / 2, 0.0));
  const double s = a > kTurnThreshold ? -1.0 : 1.0;
  for (int i = 0; i < m_innerCount; ++i) {
    OdGePoint3d p(insert.x, insert.y, 0.0);
    // With an odd count no offset is applied, so a single inner text sits exactly on the insertion
    // point.
    if (m_innerCount % 2 == 0) {
      const int half = m_innerCount / 2;
      if (i + 1 > half) p.y -= sum * half;
      else p.y += sum * (half - 0.5 * s);
    }
    p.rotateBy(a, OdGeVector3d::kZAxis, insert);
    if (entry[static_cast<unsigned>(i)] >= 0) store.setPosition(entry[static_cast<unsigned>(i)], p);
    OdDbText* text = m_innerTexts[static_cast<unsigned>(i)];
    text->setHorizontalMode(OdDb::kTextCenter);
    text->setVerticalMode(OdDb::kTextVertMid);
    text->setAlignmentPoint(p);
  }
}

// A fixed size keeps the radius it has, though a box may still adapt its width. An inner size of
// length 5 with factor 1.2 gives radius 3; a widest text of 10 gives a half width of 5.5, the
// margin included.
void YlShBarDescription::calculateInnerExtents(const OdGeExtents3d&, double maxWidth) {
  if (!m_fixedSize) m_radius = m_innerTextSize.length() * m_sizeFactor / 2.0;
  if (!m_isCircular && m_boxWidthAlongText) m_halfBoxWidth = maxWidth * kBoxMargin / 2.0;
}

// Both segments are built as if the text were horizontal and then turned about the insertion
// point. With half width 5 and length 3 at the origin they run from 5 to 8 and from -5 to -8; at
// 90 degrees the first one ends at (0, 8).
void YlShBarDescription::calculateAttachLines(const OdGePoint3d& insert, StoreGeomAndText& store,
                                              double& attachAngle, bool secondPass) {
  OdGePoint3d r0 = insert, r1 = insert, l0 = insert, l1 = insert;
  const double length = attachLen();
  if (m_attachLinePerpToText) {
    r0.y += getHalfY();
    r1.y = r0.y + length;
    l0.y -= getHalfY();
    l1.y = l0.y - length;
  } else {
    r0.x += getHalfX();
    r1.x = r0.x + length;
    l0.x -= getHalfX();
    l1.x = l0.x - length;
  }
  const double a = angleOf(m_textDirection);
  for (OdGePoint3d* p : {&r0, &r1, &l0, &l1}) p->rotateBy(a, OdGeVector3d::kZAxis, insert);

  if (secondPass) {
    // Segment 0 goes to the side away from the outer texts: flipped texts stand on the left, so it
    // runs to the right.
    m_attachSide = !m_flipped;
  } else if (m_autoMode) {
    const YlShRefLine* line = m_refLineNodes.firstLine();
    if (!line || line->numPoints() == 0) {
      attachAngle = 0.0;
    } else {
      const OdGePoint3d c = line->pointAt(0);
      if (!m_attachLineExists) {
        // The leader ends where the line from the bar to the centre meets the bubble.
        const OdGeCircArc3d circle(m_insertPoint, OdGeVector3d::kZAxis, m_radius);
        int n = 0;
        OdGePoint3d p1, p2;
        // A bar exactly at the centre gives no direction for the line, so the ends computed above
        // stay.
        if (!c.isEqualTo(m_insertPoint) &&
            circle.intersectWith(OdGeLine3d(c, m_insertPoint), n, p1, p2) && n > 0) {
          r1 = p1;
          if (n > 1) l1 = p2;
        }
      }
      OdGeVector3d v;
      // The end nearer the bar wins, and the angle points from the bar to that end. For a bar at
      // (-20, 0) and ends at 8 and -8, the left end is nearer (12 against 28) and the angle is 0,
      // which puts the outer texts on the right, away from the bar. A bar at (20, 0) gives 180
      // degrees and texts on the left.
      if (r1.distanceTo(c) > l1.distanceTo(c)) {
        m_attachSide = true;
        v = l1 - c;
      } else {
        m_attachSide = false;
        v = r1 - c;
      }
      attachAngle = angleOf(v);
    }
  }
  // The order is a contract: solveIntersections ends the leaders of node 0 on segment 0 and those
  // of node 1 on segment 1.
  store.setLine(0, m_attachSide ? new OdGeLineSeg3d(l0, l1) : new OdGeLineSeg3d(r0, r1));
  store.setLine(1, m_attachSide ? new OdGeLineSeg3d(r0, r1) : new OdGeLineSeg3d(l0, l1));
}

void YlShBarDescription::calculateOuterStrings(const OdGePoint3d& insert, const OdGiTextStyle& outerStyle,
                                               OdDbObjectId object, StoreGeomAndText& store, OdGeExtents3d&,
                                               double attachAngle, double outerTextHeight, bool) {
  const int n = length() - m_innerCount;
  const double a = ReduceToTurn(angleOf(m_textDirection));
  const double s = a > kTurnThreshold ? -1.0 : 1.0;
  const int half = n / 2;
  for (int j = 0; j < n; ++j) {
    char16_t* text = nullptr;
    makeString((*this)[m_innerCount + j].getString(), text, object, j > 0);
    // The row position comes from j, so a missing text leaves its place empty and the others do
    // not move up.
    if (!text) continue;
    const double w = measured(outerStyle, text).x;
    const double d = attachAngle - a;
    OdGePoint3d p(0.0, 0.0, 0.0);
    // Without a leader node there is nothing to turn away from, and the texts go to the right.
    if (d >= kLeftFrom && d <= kLeftTo && m_refLineNodes.lengthRefLineNode() > 0) {
      // With the centre at 0, half width 5, edge distance 1 and a text 4 wide, upright text starts
      // at -10 on the left and at 6 on the right. Turned text is placed by its other end, at -6
      // and 10.
      p.x = insert.x - getHalfX() - m_distFromEdge - (s > 0 ? w : 0.0);
      m_flipped = true;
    } else {
      p.x = insert.x + getHalfX() + m_distFromEdge + (s < 0 ? w : 0.0);
      m_flipped = false;
    }
    const double h = outerTextHeight;
    // One upright text of height 2 starts 1 below the centre, so its middle is level with the
    // bubble. Two such texts start 1 above and 2 below it.
    if (n % 2 == 1) {
      p.y = (j == 0 || j < half) ? insert.y + h * (half + (0.5 - (j + 1)) * s) : insert.y - h * half;
    } else {
      p.y = j + 1 > half ? insert.y - h * half : insert.y + h * (half - 0.5 * s);
    }
    p.rotateBy(a, OdGeVector3d::kZAxis, insert);
    // Added after the rotation, so these offsets are in drawing directions and match the grip
    // moves, which add the drag vector unturned. The base vector moves all outer texts together,
    // the shift vector a single one.
    p += m_strings.getBaseVector() + m_strings.getShiftVectorAt(m_innerCount + j);
    store.addText(text, p);
  }
}

void YlShBarDescription::makeString(const char16_t* mask, char16_t*& result, const OdDbObjectId& object,
                                    bool following) {
  // Walks up the class chain, so classes derived from the named one also take their text from the
  // scheme list; object and following play no part for them.
  for (OdRxClass* c = isA(); c; c = c->myParent())
    if (c->name() == OdString(u"YlShBarDescriptionPlain")) {
      const OdDbObjectIdArray schemes = m_schemeIds;
      MakeCutListText(mask, result, schemes, this);
      return;
    }
  BuildMaskTextForId(mask, result, object, this, nullptr, following);
}

CAttachParam YlShBarDescription::getAttachParam() const { return CAttachParam(m_insertPoint, m_radius); }

// Adds to whatever the extents already hold. A box reaches m_halfBoxWidth along the text and
// m_radius across it: with 5 and 2 and vertical text it covers 2 to each side and 5 up and down. A
// zero direction cannot be normalised, so the X axis stands in.
void YlShBarDescription::getInnerExtents(OdGeExtents3d& extents) const {
  const OdGePoint3d& c = m_insertPoint;
  if (m_isCircular) {
    extents.addPoint(OdGePoint3d(c.x - m_radius, c.y - m_radius, 0.0));
    extents.addPoint(OdGePoint3d(c.x + m_radius, c.y + m_radius, 0.0));
    return;
  }
  const OdGeVector3d along = m_textDirection.isZeroLength() ? OdGeVector3d::kXAxis : m_textDirection.normal();
  const OdGeVector3d e1 = along * m_halfBoxWidth;
  const OdGeVector3d e2 = along.perpVector() * m_radius;
  for (const OdGePoint3d& p : {c - e1 - e2, c + e1 - e2, c + e1 + e2, c - e1 + e2}) extents.addPoint(p);
}

// Reads the stored layout without renewing it, so the result is as current as the last
// calculate(). Each outer text adds its start and the end of its turned diagonal: a size of (4, 1)
// at 90 degrees reaches (-1, 4) from the start.
OdResult YlShBarDescription::getGeomExtents(OdGeExtents3d& extents, bool) const {
  getInnerExtents(extents);
  const double turn = getTextAngle();
  for (int i = m_innerCount; i < m_attachLines.textCount(); ++i) {
    const char16_t* text = m_attachLines.textAt(i);
    if (!text) continue;
    OdGePoint2d size;
    m_outerTextStyle.measureText(size, text, true, static_cast<int>(win::length(text)), false);
    OdGePoint3d p;
    m_attachLines.pointAt(i, p);
    OdGeVector3d diagonal(size.x, size.y, 0.0);
    diagonal.rotateBy(turn, OdGeVector3d::kZAxis);
    extents.addPoint(p);
    extents.addPoint(p + diagonal);
  }
  return eOk;
}
