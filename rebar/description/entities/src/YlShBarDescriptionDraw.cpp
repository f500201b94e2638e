// The bar description on the drawing: bubble, texts, attach segments and reference lines, each with its
// own selection marker, layer and colour; the grip points and the resizing of the bubble by a grip.
#include <cstdlib>

#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DescMaskEval.h"
#include "GiCommonDraw.h"
#include "GiRecorder.h"
#include "GiViewportDraw.h"
#include "GiWorldDraw.h"
#include "MeasureTextSize.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "TZExplodeDraw.h"
#include "YlShBarDescription.h"
#include "sds.h"

#include "win/text.h"

OdUInt16 LayerColorIndex(const OdDbObjectId& layer) {
  OdDbObjectPtr object;
  if (layer.isNull() || layer.openObject(object, OdDb::kForRead) != eOk) return 256;
  const OdDbLayerTableRecord* record = OdDbLayerTableRecord::cast(object).get();
  return record ? static_cast<OdUInt16>(record->colorIndex()) : 256;
}

namespace {

bool isOneOf(const OdString& name, std::initializer_list<const char16_t*> names) {
  for (const char16_t* n : names)
    if (name.iCompare(OdString(n)) == 0) return true;
  return false;
}

OdString commandNames() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return OdString();
  const OdString name(value.resval.rstring);
  free(value.resval.rstring);
  return name;
}

// While bars are dragged by COPY, MIRROR or ARRAY without any description among them, descriptions stay
// undrawn: they are not copied with the bars.
bool hiddenWhileDragging() {
  if (!isOneOf(commandNames(), {u"MIRROR", u"COPY", u"ARRAY"})) return false;
  // Asked before the selection: every draw of the command outside its drag would walk it otherwise.
  if (ovedIsDragging() == 0) return false;
  // Every description drawn in a drag frame asks the same: the selection is walked once while it stays
  // the same, not once per description.
  static uint64_t keptSerial = 0;
  static bool keptAnswer = false;
  if (keptSerial != 0 && keptSerial == ovedSelectionSerial()) return keptAnswer;
  OdDbObjectIdArray selection;
  GetPickfirstOrPreviousIds(selection);
  bool hidden = !selection.isEmpty();
  for (unsigned i = 0; hidden && i < selection.length(); ++i) {
    OdDbObjectPtr object;
    if (selection[i].openObject(object, OdDb::kForRead) == eOk && YlShDescription::cast(object).get()) hidden = false;
  }
  // Reading the previous set may renew the serial: the one after the reading is the answer's key.
  keptSerial = ovedSelectionSerial();
  keptAnswer = hidden;
  return hidden;
}

OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// The projection of p onto q; p itself when q has no length.
OdGeVector3d projected(const OdGeVector3d& p, const OdGeVector3d& q) {
  const double qq = q.dotProduct(q);
  return qq == 0.0 ? p : q * (q.dotProduct(p) / qq);
}

}  // namespace

bool YlShBarDescription::subWorldDraw(OdGiWorldDraw* wd) const {
  assertReadEnabled();
  // A hidden description (its mark hidden) shows nothing. Drawn all the same, for a selection's markers
  // or a file's graphics, it would lay itself out anew, which changes what it files outside any undo step.
  if (visibility() == OdDb::kInvisible) return true;
  const_cast<YlShBarDescription*>(this)->commonDraw(wd, false);
  return true;
}

OdResult YlShBarDescription::subExplode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  YlShBarDescription* self = const_cast<YlShBarDescription*>(this);
  // The pieces come from a fresh layout, which changes what the description files (a hidden one was not
  // laid out since its mark was hidden). Opened for read (a row dimension explodes its descriptions so),
  // it is opened for write for the layout, which takes its undo record first: else the record of the
  // erase that follows the explode would take the new layout, and U would not give back the old one.
  // Refused (open for notify, a locked layer), the layout changes nothing the description files.
  bool upgraded = false;
  if (!objectId().isNull() && !isWriteEnabled()) {
    try {
      self->upgradeOpen();
      upgraded = true;
    } catch (const OdError&) {
    }
  }
  {
    const UnrecordedLayoutScope scope(*this);
    TZExplodeDraw collector(entitySet);
    self->commonDraw(&collector, true);
  }
  if (upgraded) self->downgradeOpen();
  return eOk;
}

void YlShBarDescription::followBars() {
  assertWriteEnabled();
  if (isErased()) return;
  // Drawn where nobody sees it: the draw files more than the layout (the inner text entities' look and
  // alignment, the leaders' offsets from their bars), and all of it belongs to the step.
  OdGiRecorder unseen;
  unseen.draw(this);
}

YlShBarDescription::UnrecordedLayoutScope::UnrecordedLayoutScope(const YlShBarDescription& description) {
  if (description.objectId().isNull() || description.isWriteEnabled()) return;
  YlShBarDescription* d = const_cast<YlShBarDescription*>(&description);
  m_description = d;
  m_textDirection = d->m_textDirection;
  m_radius = d->m_radius;
  m_halfBoxWidth = d->m_halfBoxWidth;
  m_attachSide = d->m_attachSide;
  m_flipped = d->m_flipped;
  m_segments = d->attachSegmentPoints();
  m_innerTexts = d->m_innerTexts;
  for (unsigned i = 0; i < d->m_innerTexts.length(); ++i) {
    OdDbTextPtr copy = OdDbText::cast(m_innerTexts[i]->clone());
    copy->addRef();  // owned by the description's list until the scope ends
    d->m_innerTexts[i] = copy.get();
  }
}

YlShBarDescription::UnrecordedLayoutScope::~UnrecordedLayoutScope() {
  YlShBarDescription* d = m_description;
  if (!d) return;
  d->m_textDirection = m_textDirection;
  d->m_radius = m_radius;
  d->m_halfBoxWidth = m_halfBoxWidth;
  d->m_attachSide = m_attachSide;
  d->m_flipped = m_flipped;
  const int n = static_cast<int>(m_segments.length() / 2);
  for (int i = 0; i < n; ++i)
    d->m_attachLines.setLine(i, new OdGeLineSeg3d(m_segments[static_cast<unsigned>(2 * i)],
                                                  m_segments[static_cast<unsigned>(2 * i + 1)]));
  d->m_attachLines.keepLines(n);
  d->clearInnerTexts();
  d->m_innerTexts = m_innerTexts;
}

void YlShBarDescription::commonDraw(OdGiCommonDraw* draw, bool ownLayer) {
  if (!draw || draw->regenAbort()) return;
  if (hiddenWhileDragging()) return;
  const FindingsNotNoted saving(draw->regenType() == kOdGiSaveWorldDrawForProxy);
  try {
    makeTextStyle();
    calculate(m_attachLines, !draw->isDragging());
    const OdUInt16 own = colorIndex();
    OdGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setLayer(ownLayer ? layerId() : m_layerIds[0]);
    traits.setColor(own == 256 ? LayerColorIndex(m_layerIds[0]) : own);
    int marker = 0;
    drawItem(draw, marker);
    traits.setColor(own);
    drawStrings(draw, marker);
    if (!m_suppressFlag) {
      traits.setColor(own);
      drawLines(draw, marker);
    }
  } catch (...) {
    sds_alert(u"Unhandled exception in YlShBarDescription::worldDraw");
  }
}

void YlShBarDescription::drawItem(OdGiCommonDraw* draw, int& marker) {
  draw->subEntityTraits().setSelectionMarker(++marker);
  OdGiGeometry& geometry = draw->rawGeometry();
  if (m_isCircular) {
    geometry.circle(m_insertPoint, m_radius, OdGeVector3d::kZAxis);
    return;
  }
  const OdGeVector3d along = m_textDirection.isZeroLength() ? OdGeVector3d::kXAxis : m_textDirection.normal();
  OdGeVector3d up = along;
  up.rotateBy(OdaPI2, OdGeVector3d::kZAxis);
  const OdGeVector3d e1 = along * m_halfBoxWidth, e2 = up * m_radius;
  const OdGePoint3d& c = m_insertPoint;
  const OdGePoint3d corners[4] = {c - e1 - e2, c + e1 - e2, c + e1 + e2, c - e1 + e2};
  geometry.polygon(4, corners);
}

void YlShBarDescription::drawStrings(OdGiCommonDraw* draw, int& marker) {
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  OdGiWorldDraw* world = dynamic_cast<OdGiWorldDraw*>(draw);
  OdGiViewportDraw* viewport = world ? nullptr : dynamic_cast<OdGiViewportDraw*>(draw);
  const int n = m_attachLines.textCount();
  const double angle = getTextAngle();
  const OdDbObjectId current(traits.layer());
  OdDbObjectId byLayer;
  for (int i = 0; i < n; ++i) {
    if (i == 0) byLayer = m_layerIds[2].isNull() ? current : m_layerIds[2];
    if (i == m_innerCount) byLayer = m_layerIds[3].isNull() ? current : m_layerIds[3];
    OdUInt16 colour = colorIndex();
    if (colour == 256) colour = LayerColorIndex(byLayer);
    traits.setSelectionMarker(++marker);
    if (i < m_innerCount) {
      if (static_cast<unsigned>(i) >= m_innerTexts.length()) continue;
      OdDbText* text = m_innerTexts[static_cast<unsigned>(i)];
      text->setColorIndex(colour, true);
      text->setTextStyle(m_innerTextStyle);
      text->setRotation(angle);
      text->adjustAlignment(workingDatabase());
      traits.setColor(colour);
      if (world) text->worldDraw(world);
      else if (viewport) text->viewportDraw(viewport);
    } else if (!m_suppressFlag) {
      traits.setColor(colour);
      OdGeVector3d direction = OdGeVector3d::kXAxis;
      direction.rotateBy(angle, OdGeVector3d::kZAxis);
      draw->rawGeometry().text(getStringInsertPoint(i), OdGeVector3d::kZAxis, direction, m_attachLines.textAt(i), -1,
                               false, &m_outerTextStyle);
    }
  }
}

void YlShBarDescription::drawLines(OdGiCommonDraw* draw, int& marker) {
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  OdGiWorldDraw* world = dynamic_cast<OdGiWorldDraw*>(draw);
  OdUInt16 colour = colorIndex();
  if (colour == 256) colour = LayerColorIndex(m_layerIds[1].isNull() ? OdDbObjectId(traits.layer()) : m_layerIds[1]);
  const bool diff = m_refLineNodes.diffTypes();
  const OdInt32 onObject = diff ? m_refLineNodes.objectMark() : m_refLineNodes.unitaryMark();
  const OdInt32 loose = diff ? m_refLineNodes.looseMark() : m_refLineNodes.unitaryMark();
  for (OdInt32 i = 0; i < 2 && i < m_refLineNodes.lengthRefLineNode(); ++i) {
    const YlShRefLineNode* node = m_refLineNodes.refLineNode(i);
    if (!node) continue;
    const OdGeLineSeg3d* segment = i < m_attachLines.lineCount() ? m_attachLines.lineAt(i) : nullptr;
    if (m_attachLineExists && segment) {
      traits.setSelectionMarker(++marker);
      traits.setColor(colour);
      const OdGePoint3d ends[2] = {segment->startPoint(), segment->endPoint()};
      draw->rawGeometry().polyline(2, ends);
    }
    traits.setColor(colour);
    const CAttachParam end =
        m_attachLineExists && segment ? CAttachParam(segment->endPoint()) : getAttachParam();
    OdInt32 counter = marker;
    if (world) node->draw(world, onObject, loose, m_refLineNodes.markSize(), end, counter);
    marker = counter;
  }
}

void YlShBarDescription::getPoints(OdGePoint3dArray& points) const {
  const OdGePoint3d& c = m_insertPoint;
  if (m_isCircular) {
    const double r = m_radius;
    points.append(c + OdGeVector3d(r, 0, 0));
    points.append(c + OdGeVector3d(0, r, 0));
    points.append(c - OdGeVector3d(r, 0, 0));
    points.append(c - OdGeVector3d(0, r, 0));
  } else {
    const OdGeVector3d along = m_textDirection.isZeroLength() ? OdGeVector3d::kXAxis : m_textDirection.normal();
    OdGeVector3d up = along;
    up.rotateBy(OdaPI2, OdGeVector3d::kZAxis);
    const OdGeVector3d e1 = along * m_halfBoxWidth, e2 = up * m_radius;
    for (const OdGePoint3d& p : {c - e1 - e2, c + e1 - e2, c + e1 + e2, c - e1 + e2}) points.append(p);
  }
  points.append(c);
  if (m_suppressFlag) return;

  YlShBarDescription* self = const_cast<YlShBarDescription*>(this);
  self->calculate(self->m_attachLines, false);
  appendOuterTextGrips(points, false, true);

  // One grip in the middle of every reference line, from its bar to where it meets the description.
  for (OdInt32 i = 0; i < m_refLineNodes.lengthRefLineNode(); ++i) {
    const YlShRefLineNode* node = m_refLineNodes.refLineNode(i);
    if (!node) continue;
    OdGePoint3d attachEnd;
    if (i < m_attachLines.lineCount() && m_attachLines.lineAt(i)) attachEnd = m_attachLines.lineAt(i)->endPoint();
    for (OdInt32 j = 0; j < node->length(); ++j) {
      const YlShRefLine* line = node->lineAt(j);
      if (!line || line->numPoints() == 0) continue;
      const OdGePoint3d first = line->pointAt(0);
      OdGePoint3d second;
      if (line->numPoints() > 1) second = line->pointAt(1);
      else if (m_attachLineExists) second = attachEnd;
      else getSecondPoint(first, second);
      points.append(first + (second - first) / 2.0);
    }
  }
}

void YlShBarDescription::appendOuterTextGrips(OdGePoint3dArray& points, bool keepBlanks, bool raw,
                                              bool fromBoxCorner) const {
  if (m_attachLines.textCount() <= m_innerCount) return;
  const double turn = getTextAngle();
  OdGeExtents3d box;
  OdGePoint3dArray middles;
  for (int i = m_innerCount; i < m_attachLines.textCount(); ++i) {
    const OdChar* text = m_attachLines.textAt(i);
    OdGePoint2d size;
    const int length = text ? static_cast<int>(win::length(text)) : 0;
    OdGePoint3d lower;
    if (fromBoxCorner) {
      OdGePoint3d upper;
      if (text) MeasureTextSize(size, m_outerTextStyle, text, keepBlanks, length, raw, &lower, &upper);
    } else {
      m_outerTextStyle.measureText(size, text, keepBlanks, length, raw);
    }
    OdGeVector3d half(lower.x + size.x / 2.0, size.y / 2.0, 0.0);
    half.rotateBy(turn, OdGeVector3d::kZAxis);
    OdGePoint3d p;
    m_attachLines.pointAt(i, p);
    const OdGePoint3d middle = p + half;
    box.addPoint(middle + half);
    box.addPoint(middle - half);
    middles.append(middle);
  }
  points.append(box.minPoint() + (box.maxPoint() - box.minPoint()) / 2.0);
  points.append(middles);
}

int YlShBarDescription::moveGripPointAt(int index, const OdGeVector3d& offset) {
  OdGePoint3dArray pts;
  getPoints(pts);
  m_fixedSize = true;
  m_boxWidthAlongText = false;
  if (m_isCircular) {
    if (index < 0 || static_cast<unsigned>(index) >= pts.length()) return 0;
    OdGeVector3d v = pts.length() > 4 && index <= 4 ? pts[static_cast<unsigned>(index)] - pts[4]
                                                    : pts[static_cast<unsigned>(index)] - m_insertPoint;
    v += projected(offset, v);
    m_radius = v.length();
    return 0;
  }
  // Whatever the grip, the box grows by the offset's parts along its own axes.
  const OdGeVector3d h = (pts[1] - pts[0]) / 2.0, w = (pts[2] - pts[1]) / 2.0;
  const double a = projected(h + offset, h).length();
  if (a > 0.0) m_halfBoxWidth = a;
  const double b = projected(w + offset, w).length();
  if (b > 0.0) m_radius = b;
  return 0;
}
