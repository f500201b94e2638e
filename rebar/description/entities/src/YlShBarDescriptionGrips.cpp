// The bar description under grips, stretch and the transforming commands; where reference lines meet it,
// how big it is and how it is centred on a point.
#include <algorithm>

#include "BarGeometry.h"
#include "DrawingHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OvEd.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "sds.h"

#include "win/text.h"

namespace {

// Opens for read, or for notify while another has it open for write or undo.
OdResult openAnyway(const OdDbObjectId& id, OdDbObjectPtr& object) {
  const OdResult status = id.openObject(object, OdDb::kForRead);
  if (status != eWasOpenForWrite && status != eWasOpenForUndo) return status;
  return id.openObject(object, OdDb::kForNotify);
}

// The cut views a command carries that show cuts among the described objects, and whether any described object
// stays behind (neither picked nor a cut of such a view).
struct CarriedViews {
  std::vector<OdDbObjectId> views;
  bool othersStay = false;
};
CarriedViews carriedViews(const OdDbObjectIdArray& described, const PickfirstOrPreviousSelection& selection) {
  CarriedViews carried;
  for (const OdDbObjectId& id : described) {
    if (id.isNull() || selection.contains(id)) continue;
    OdDbObjectPtr object;
    const YlRcBarCut* cut = openAnyway(id, object) == eOk ? YlRcBarCut::cast(object).get() : nullptr;
    const OdDbObjectId view = cut ? cut->getCutViewId() : OdDbObjectId();
    if (!CutViewCarriedBy(view, selection)) carried.othersStay = true;
    else if (std::find(carried.views.begin(), carried.views.end(), view) == carried.views.end()) carried.views.push_back(view);
  }
  return carried;
}

// Whether the text at `at` lay in one of the views before they moved.
bool withinAView(const std::vector<OdDbObjectId>& views, const OdGePoint3d& at) {
  return std::any_of(views.begin(), views.end(), [&](const OdDbObjectId& view) { return CutViewHeldBeforeMotion(view, at); });
}

// The row dimension of a description whose lines end on its chain (every line id null), kept open in
// `object`; null for any other description.
const YlShBarRowDimension* chainDimension(const YlShBarDescription& description, const OdDbObjectIdArray& objects,
                                          OdDbObjectPtr& object) {
  if (!std::all_of(objects.begin(), objects.end(), [](const OdDbObjectId& id) { return id.isNull(); })) return nullptr;
  if (openAnyway(description.getDescObjectId(), object) != eOk) return nullptr;
  const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object).get();
  return dimension && dimension->isDescIn(description.objectId()) ? dimension : nullptr;
}

// The views of the described cuts that the command carries, the description itself not picked. A row
// dimension's description, whose lines end on the chain, describes the dimension's cuts.
CarriedViews viewsCarrying(const YlShBarDescription& description, const OdDbObjectIdArray& objects,
                           const PickfirstOrPreviousSelection& selection) {
  if (selection.contains(description.objectId())) return CarriedViews();
  OdDbObjectIdArray described = objects;
  OdDbObjectPtr object;
  if (const YlShBarRowDimension* dimension = chainDimension(description, objects, object))
    dimension->getDescribedBars(described);
  return carriedViews(described, selection);
}

// A description whose text lies outside the carried views and which also describes what stays: it stays
// under any transform of the views, its lines following the cuts at the command's end.
bool staysBehindItsViews(const CarriedViews& carried, const OdGePoint3d& text) {
  return !carried.views.empty() && carried.othersStay && !withinAView(carried.views, text);
}

}  // namespace

OdResult YlShBarDescription::subGetGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  const UnrecordedLayoutScope scope(*this);
  getPoints(points);
  return eOk;
}

OdResult YlShBarDescription::subGetStretchPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  const UnrecordedLayoutScope scope(*this);
  getPoints(points);
  return eOk;
}

OdResult YlShBarDescription::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  if (indices.isEmpty()) return eOk;
  try {
    const int i = indices[0];
    const OdGeVector3d v(offset.x, offset.y, 0.0);
    calculate(m_attachLines, true);
    if (i >= 0 && i <= 3) {
      moveGripPointAt(i, v);
    } else if (i == 4) {
      setInsertPoint(m_insertPoint + v);
    } else if (i >= 5) {
      const int m = m_attachLines.textCount() - m_innerCount;
      if (m > 0 && i - 5 <= m) {
        if (i == 5) m_strings.setBaseVector(m_strings.getBaseVector() + v);
        else m_strings.setShiftVectorAt(m_innerCount + i - 6, m_strings.getShiftVectorAt(m_innerCount + i - 6) + v);
      } else {
        moveGripOnObject(m > 0 ? i - 6 - m : i - 5, offset);
      }
    }
  } catch (...) {
    ovPrintf(u"Exception inmoveGripPointsAt...\n");
  }
  return eOk;
}

OdResult YlShBarDescription::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  bool insertion = false;
  for (unsigned i = 0; i < indices.length(); ++i) insertion = insertion || indices[i] == 4;
  if (!insertion) return eNotApplicable;
  OdIntArray only;
  only.append(4);
  return moveGripPointsAt(only, offset);
}

OdResult YlShBarDescription::subGetOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                                               const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                                               OdGePoint3dArray& snapPoints, OdIntArray& geomIds) const {
  assertReadEnabled();
  if (mode != OdDb::kOsModeCen)
    return YlShDescription::subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, snapPoints, geomIds);
  if (m_isCircular) snapPoints.append(m_insertPoint);
  return eOk;
}

OdResult YlShBarDescription::subGetGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  return getGeomExtents(extents, true);
}

OdResult YlShBarDescription::subTransformBy(const OdGeMatrix3d& xform) {
  if (placedByInsert()) return YlShDescription::subTransformBy(xform);
  const OdString command(InnermostCommand().c_str());
  if (command.iCompare(u"MOVE") != 0) {
    // Outside a command (the automation's calls) a view moving now carries its cuts as a selected one does.
    if (command.isEmpty() || command.iCompare(u"ROTATE") == 0 || command.iCompare(u"SCALE") == 0 ||
        command.iCompare(u"MIRROR") == 0) {
      OdDbObjectIdArray objects;
      getDescObjects(objects, true);
      const PickfirstOrPreviousSelection selection = selectionNow(command);
      if (staysBehindItsViews(viewsCarrying(*this, objects, selection), m_insertPoint)) {
        // Its text stays; the leaders to the turned or scaled cuts follow them to the points they led to.
        if (command.iCompare(u"MIRROR") != 0) turnOffsetsOfCarriedCuts(xform);
        return eOk;
      }
    }
    return YlShDescription::subTransformBy(xform);
  }
  OdDbObjectIdArray objects;
  getDescObjects(objects, true);
  PickfirstOrPreviousSelection selection;
  // Picked, a row dimension's description whose lines end on its chain moves with the motion, as one
  // without lines does: its lines lead to no object to slide on.
  bool slide = true;
  if (selection.contains(objectId())) {
    OdDbObjectPtr dimension;
    slide = !chainDimension(*this, objects, dimension);
  }
  bool withItsCuts = false;  // a described cut, or its view, moves in the same command
  OdDbObjectId cutView;
  const OdArray<OdDbObjectId>* dimensions = nullptr;
  OdArray<OdDbObjectId> dimensionIds;
  for (unsigned i = 0; i < objects.length() && slide; ++i) {
    if (selection.contains(objects[i])) {
      slide = false;
      // A row dimension's description without lines has its dimension's descriptions for objects, itself
      // among them: only a cut moves its lines and has the command's end lay it out.
      OdDbObjectPtr object;
      withItsCuts = openAnyway(objects[i], object) == eOk && YlRcBarCut::cast(object).get();
      break;
    }
    OdDbObjectPtr object;
    const OdResult status = objects[i].openObject(object, OdDb::kForRead);
    if (status != eOk) {
      if ((status != eWasOpenForWrite && status != eWasOpenForUndo) ||
          objects[i].openObject(object, OdDb::kForNotify) != eOk)
        continue;
    } else if (!YlRcBarCut::cast(object).get()) {
      slide = false;
      break;
    }
    if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
      cutView = cut->getCutViewId();
      dimensions = cut->getDimIdArr();
      dimensionIds = dimensions ? *dimensions : OdArray<OdDbObjectId>();
    }
    if (CutViewCarriedBy(cutView, selection)) {
      slide = false;
      withItsCuts = true;
    }
  }

  OdGeMatrix3d matrix = xform;
  for (unsigned i = 0; slide && i < dimensionIds.length(); ++i) {
    OdDbObjectPtr object;
    if (openAnyway(dimensionIds[i], object) != eOk) continue;
    const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object).get();
    if (!dimension) continue;
    if (selection.contains(dimensionIds[i]) && dimension->isDescIn(objectId())) {
      // Along the extension lines only, unless the dimension's own cut or scheme moves as well.
      if (!dimension->isSchemeOrBCutInSs(selection))
        matrix = OdGeMatrix3d::translation(
            ProjectVectorOnDirection(xform.translation(), dimension->getExtLineVec()));
      slide = false;
      break;
    }
    OdDbObjectIdArray schemes, described;
    dimension->getSchemeIdArray(schemes);
    dimension->getDescObjects(described);
    if (!schemes.isEmpty() && described.length() > 1) slide = false;
  }
  // Its cuts' views moving, it goes with them unless it stays behind them.
  const CarriedViews carried = viewsCarrying(*this, objects, selection);
  if (staysBehindItsViews(carried, m_insertPoint)) return eOk;
  if (!carried.views.empty() && slide) {
    slide = false;
    withItsCuts = true;
    matrix = xform;
  }
  OdResult result = eOk;
  if (slide) {
    OdIntArray lines;
    lines.append(0);
    moveOnBar(lines, xform.translation());
  } else {
    result = YlShDescription::subTransformBy(matrix);
  }
  // Laid out in the command's step: left to the next draw, which records nothing, a save before it wrote
  // the old attach segments and U kept the new ones. Moved with its cuts, it is laid out at the command's
  // end, once they have moved.
  if (result == eOk && !withItsCuts && !objectId().isNull() && isWriteEnabled()) followBars();
  return result;
}

void YlShBarDescription::getSecondPoint(const OdGePoint3d& from, OdGePoint3d& out) const {
  out = m_insertPoint;
  if (from.isEqualTo(m_insertPoint)) return;
  const OdGeCircArc3d circle(m_insertPoint, OdGeVector3d::kZAxis, m_radius);
  int n = 0;
  OdGePoint3d p1, p2;
  if (!circle.intersectWith(OdGeLine3d(from, m_insertPoint), n, p1, p2) || n == 0) return;
  out = n > 1 && p2.distanceTo(from) < p1.distanceTo(from) ? p2 : p1;
}

void YlShBarDescription::getLastRefLinePoint(const OdGePoint3d& from, OdGePoint3d& out, int index) const {
  out = from;
  if (m_attachLineExists) {
    if (index >= 0 && index < m_attachLines.lineCount() && m_attachLines.lineAt(index))
      out = m_attachLines.lineAt(index)->endPoint();
    return;
  }
  if (from.isEqualTo(m_insertPoint)) return;
  const OdGeCircArc3d circle(m_insertPoint, OdGeVector3d::kZAxis, m_radius);
  int n = 0;
  OdGePoint3d p1, p2;
  if (circle.intersectWith(OdGeLineSeg3d(from, m_insertPoint), n, p1, p2) && n > 0) out = p1;
}

bool YlShBarDescription::wouldFlip() const {
  assertReadEnabled();
  const UnrecordedLayoutScope scope(*this);
  YlShBarDescription* self = const_cast<YlShBarDescription*>(this);
  self->makeTextStyle();
  self->calculate(self->m_attachLines, true);
  return m_flipped;
}

void YlShBarDescription::getDescExtents(double& width, double& height) const {
  assertReadEnabled();
  const UnrecordedLayoutScope scope(*this);
  YlShBarDescription* self = const_cast<YlShBarDescription*>(this);
  self->makeTextStyle();
  self->calculate(self->m_attachLines, true);
  OdGeExtents3d extents;
  getInnerExtents(extents);
  for (int i = m_innerCount; i < m_attachLines.textCount(); ++i) {
    const OdChar* text = m_attachLines.textAt(i);
    OdGePoint2d size, sample;
    m_outerTextStyle.measureText(size, text, true, text ? static_cast<int>(win::length(text)) : 0, false);
    m_outerTextStyle.measureText(sample, u"ABCDjqgp", true, 8, false);
    OdGePoint3d p;
    m_attachLines.pointAt(i, p);
    extents.addPoint(p);
    extents.addPoint(p + OdGeVector3d(size.x, sample.y, 0.0));
  }
  width = extents.maxPoint().x - extents.minPoint().x;
  height = extents.maxPoint().y - extents.minPoint().y;
}

void YlShBarDescription::centerOnPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  const double r = m_isCircular ? m_radius : m_halfBoxWidth;
  double w = 0.0, h = 0.0;
  getDescExtents(w, h);
  setInsertPoint(OdGePoint3d(point.x - (w / 2.0 - r), point.y, 0.0));
  if (wouldFlip()) setInsertPoint(OdGePoint3d(point.x + (w / 2.0 - r), point.y, 0.0));
}

void YlShBarDescription::solveIntersections() {
  assertWriteEnabled();
  calculate(m_attachLines, true);
  for (OdInt32 i = 0; i < m_refLineNodes.lengthRefLineNode(); ++i) {
    YlShRefLineNode* node = m_refLineNodes.refLineNode(i);
    if (!node) continue;
    OdGePoint3d target = m_insertPoint;
    if (m_attachLineExists && i < m_attachLines.lineCount() && m_attachLines.lineAt(i))
      target = m_attachLines.lineAt(i)->endPoint();
    for (OdInt32 j = 0; j < node->length(); ++j)
      if (YlShRefLine* line = node->lineAt(j)) line->solveIntersections(target);
  }
}

bool YlShBarDescription::setLastPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  return m_refLineNodes.setLastPoint(point);
}
