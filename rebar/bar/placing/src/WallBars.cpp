/*
 * Prepares a wall for reinforcement and drives the laying of its two layers inside the picked
 * contours. CreateWallBars makes one TZBarWall, and generate works out the frames, converts the
 * units, and sets the axis distances and the net area before it lays the layer of type 2 and then
 * that of type 0; each step reads members the earlier ones filled. The edge records form a linked
 * chain keyed by contour segment, which the wall object copies, while it merely borrows the wall
 * record. GetContours uses the same class just to pick and sort contours.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "BarModelSpace.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "TZBarWall.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcCutView.h"
#include "CKladeniBmData.h"
#include "CallFunctions.h"
#include "BarContourLayout.h"
#include "sds.h"

// Set for the length of a GetContours or CreateWallBars call and null again afterwards. Both
// overwrite it without looking, so one must not run inside the other.
TZBarWall* activeWall = nullptr;

// Deleting the head record frees the whole chain behind it.
CWallEdgeData::~CWallEdgeData() { releaseChain(this); }

namespace {

// Everything but the link.
void CopyFields(CWallEdgeData& to, const CWallEdgeData& from) {
  // A field added to the record must be added here as well, or copied chains will silently carry
  // its default value.
  to.segmentKey = from.segmentKey;
  to.extensionSelector = from.extensionSelector;
  to.endKind = from.endKind;
  to.extensionA = from.extensionA;
  to.legLength0 = from.legLength0;
  to.setBackLegLength0 = from.setBackLegLength0;
  to.setBackDistance0 = from.setBackDistance0;
  to.extensionB = from.extensionB;
  to.legLength2 = from.legLength2;
  to.setBackLegLength2 = from.setBackLegLength2;
  to.setBackDistance2 = from.setBackDistance2;
}

}  // namespace

CWallEdgeData* CWallEdgeData::copyChain(const CWallEdgeData* source) {
  if (!source) return nullptr;
  // Built iteratively, so that a long chain costs no stack; a failed allocation frees the copy so far.
  std::unique_ptr<CWallEdgeData> copy(new CWallEdgeData);
  CopyFields(*copy, *source);
  CWallEdgeData* tail = copy.get();
  for (const CWallEdgeData* from = source->next; from; from = from->next) {
    // The new record is linked in before it is filled, so the head owns it at once.
    tail->next = new CWallEdgeData;
    tail = tail->next;
    CopyFields(*tail, *from);
  }
  return copy.release();
}

// Frees what follows the record, not the record itself, which makes it fit for use from the
// destructor.
void CWallEdgeData::releaseChain(CWallEdgeData* record) {
  if (!record) return;
  CWallEdgeData* item = record->next;
  record->next = nullptr;
  while (item) {
    CWallEdgeData* following = item->next;
    // The link is cut before the delete because the destructor releases its own followers.
    // Otherwise it would free the rest of the chain, and following would point to freed memory.
    item->next = nullptr;
    delete item;
    item = following;
  }
}

// Returns the first match, so with duplicate keys the earlier record wins. Null means that the
// segment has no record.
const CWallEdgeData* CWallEdgeData::findByKey(const CWallEdgeData* first, int32_t key) {
  for (const CWallEdgeData* item = first; item; item = item->next)
    if (item->segmentKey == key) return item;
  return nullptr;
}

void ConvertWallLengthsToDrawing(CWallBarData* wall, UnitsAndInputs& units) {
  if (!wall) return;
  // Converts the record in place, so it must run once per record: a second run would scale the
  // lengths again. The record belongs to the caller of CreateWallBars, who gets it back converted.
  for (double* value : {&wall->cover1, &wall->cover2, &wall->diameter2, &wall->diameter0, &wall->linkDiameter,
                        &wall->spacing2, &wall->spacing0, &wall->extraLength, &wall->edgeDistance2,
                        &wall->edgeDistance0, &wall->barRounding, &wall->lineSegmentRounding})
    units.rozmerProNacteni(value, nullptr, -1, 0);
}

// The edge chain is copied, so the caller may free its own. The wall record is kept as a bare
// pointer and must outlive this object.
TZBarWall::TZBarWall(const CWallEdgeData* edgeChain, CWallBarData* wallRecord)
    : edges(CWallEdgeData::copyChain(edgeChain)), wall(wallRecord) {}

TZBarWall::~TZBarWall() {
  delete edges;
  delete bars2;
  delete bars0;
}

void TZBarWall::computeAxisDistances() {
  if (!wall) return;
  // Depth of each layer's bar axes below the face: the cover, half the bar, and for the inner
  // layer the whole outer bar too. With cover 30, diameter0 10 and diameter2 12, wall types 0 and
  // 3 give 35 for layer 0 and 46 for layer 2; types 1 and 2 give 36 for layer 2 and 47 for layer
  // 0.
  axisDistance2 = axisDistance0 = wall->cover1;
  if (wallType == 0 || wallType == 3) {
    // The layer of cut type 0 lies outside.
    axisDistance0 += wall->diameter0 / 2;
    axisDistance2 += wall->diameter2 / 2 + wall->diameter0;
  } else if (wallType == 1 || wallType == 2) {
    axisDistance2 += wall->diameter2 / 2;
    axisDistance0 += wall->diameter0 / 2 + wall->diameter2;
  }
}

// Numbers the segments through all contours: two closed contours of four vertices start at 0 and
// 4, so key 5 is the second segment of the second one. A contour that is no polyline gets -1. The
// area is added to netArea, which the caller has to reset or restore.
void TZBarWall::measureContours(const OdDbObjectIdArray& contours, OdArray<int32_t>& firstSegments) {
  firstSegments.clear();
  int32_t segments = 0;
  for (unsigned i = 0; i < contours.size(); ++i) {
    OdDbObjectPtr object;
    OdDbPolyline* polyline = nullptr;
    if (contours[i].openObject(object, OdDb::kForRead) == eOk) polyline = OdDbPolyline::cast(object).get();
    if (!polyline) {
      firstSegments.append(-1);
      continue;
    }
    double area = 0.0;
    polyline->getArea(area);
    // An area carries the length factor squared, so the length conversion is applied twice. With a
    // factor of 1000, 6,000,000 becomes 6,000 and then 6.
    units.rozmerProUlozeni(nullptr, &area);
    units.rozmerProUlozeni(nullptr, &area);
    // The first contour is the outline, and those after it are openings to be subtracted.
    netArea += i == 0 ? area : -area;
    firstSegments.append(segments);
    segments += static_cast<int32_t>(polyline->numVerts()) - (polyline->isClosed() ? 0 : 1);
  }
}

// Finds the first cut of the type in the element; prepareGeometry must have set formworkId before.
// Cuts that cannot be opened are passed over, and cutId is left alone when none fits.
bool TZBarWall::findFormworkCut(int32_t type, OdDbObjectId& cutId) const {
  OdDbObjectPtr object;
  if (formworkId.isNull() || formworkId.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcFormwork* element = YlRcFormwork::cast(object).get();
  if (!element) return false;
  for (OdUInt32 i = 0; i < element->lengthCut(); ++i) {
    const OdDbObjectId id = (*element)[i];
    OdDbObjectPtr cutObject;
    if (id.isNull() || id.openObject(cutObject, OdDb::kForRead) != eOk) continue;
    const YlRcFormworkCut* cut = YlRcFormworkCut::cast(cutObject).get();
    if (cut && cut->getType() == type) {
      cutId = id;
      return true;
    }
  }
  return false;
}

int32_t TZBarWall::linkCount() const {
  const double perSquareMetre = wall ? std::trunc(wall->linksPerSquareMetre) : 0.0;
  // Both factors lose their fraction before they are multiplied: 4.7 links per square metre on
  // 12.9 square metres give 4 * 12 = 48.
  return static_cast<int32_t>(perSquareMetre * std::trunc(netArea));
}

int32_t TZBarWall::convertLayerToRunningMetre(int32_t firstFreeMark, double factor) {
  const OdDbObjectIdArray bars = barIds, definitions = barDefIds;
  TZBarLinearM converter;
  converter.lapFactor = factor;
  int32_t mark = 0;
  const int32_t result = converter.convertToRunningMetre(definitions, bars, mark);
  if (result != 0) renumberRunningMetreMark(firstFreeMark, mark, definitions);
  return result;
}

void TZBarWall::renumberRunningMetreMark(int32_t firstFreeMark, int32_t madeMark,
                                         const OdDbObjectIdArray& definitions) {
  // The marks from the first free one on were free before the layer: their definitions are the layer's
  // own.
  takeFirstFreeMark(firstFreeMark, madeMark, definitions, {&barIds, &closureIds});
}

extern "C" int32_t GetContours(OdDbObjectIdArray* contours, uint8_t* picked) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  activeWall = new TZBarWall(nullptr, nullptr);
  if (db) CreateTemporaryLayer(db, activeWall->tempLayerId);
  int32_t wasLocked = 0;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 1, wasLocked);
  activeWall->eraseTemporaries = 0;
  // Stands in when the caller passes no flag, so pickContours has a byte to work on either way.
  uint8_t ignored = 0;
  const bool taken = activeWall->pickContours(picked ? *picked : ignored);
  if (taken) {
    activeWall->sortContours();
    if (contours)
      for (const OdDbObjectId& id : activeWall->contourIds) contours->append(id);
  }
  delete activeWall;
  activeWall = nullptr;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 0, wasLocked);
  return taken ? 1 : 0;
}

namespace {

// The reflection in the plane through the middle of the two corners with its normal along y.
OdGeMatrix3d MirrorThroughMiddle(const OdGePoint3d& a, const OdGePoint3d& b) {
  // With the normal along y only the middle's y counts: for corners at y = 30 and y = 170, a point
  // at 40 goes to 160.
  const OdGePoint3d middle((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
  OdGeMatrix3d m;
  m.setToMirroring(OdGePlane(middle, OdGeVector3d::kYAxis));
  return m;
}

}  // namespace

// Returns 0 when all frames are set, otherwise an error code. The scale is overwritten only if the
// element has a cut view. The caller must have set wallType and contourCutId and checked that wall
// is not null.
int32_t TZBarWall::prepareGeometry(double& scale, const OdDbObjectIdArray& contours) {
  formworkId = CallGetActualFormwork();
  OdDbObjectPtr object;
  if (formworkId.isNull()) return 21;
  if (const OdResult opened = formworkId.openObject(object, OdDb::kForRead); opened != eOk) return opened;
  const YlRcFormwork* element = YlRcFormwork::cast(object).get();
  if (!element) return 21;
  OdArray<OdDbObjectId> views;
  element->getCutViews(views);
  OdGeExtents3d extents;
  if (!element->getElementExtents(extents)) return 353;
  object.release();
  const OdGePoint3d readMax = extents.maxPoint(), readMin = extents.minPoint();
  OdGePoint3d high = readMax, low = readMin;
  const double f = units.getUnitFactor();
  // The wall record still holds stored units here, hence the factor; converting the record
  // beforehand would apply it twice. With a wall from y = 0 to 200 and covers 30 and 20, the
  // middle lies at 105, so a bar of diameter 10 at 35 goes to 175, which leaves a cover of 20.
  low.y += wall->cover1 * f;
  high.y -= wall->cover2 * f;
  if (wallType == 3) high.y -= wall->diameter2 * f;
  if (wallType == 2) high.y -= wall->diameter0 * f;
  mirrorMatrix = MirrorThroughMiddle(low, high);
  // Types 2 and 3 swap the order of the layers on the other face, so each layer needs its own
  // mirror plane. For type 3 with diameters 10 and 12 in the wall above, the planes lie at 99 and
  // 110: layer 0 goes from 35 to 163, and layer 2 from 46 to 174, now the outer one.
  if (wallType == 3) {
    low.y += wall->diameter2 * f;
    high.y += wall->diameter0 * f;
  } else if (wallType == 2) {
    low.y += wall->diameter0 * f;
    high.y += wall->diameter2 * f;
  }
  mirrorMatrixSwapped = MirrorThroughMiddle(low, high);
  extentPoints.clear();
  extentPoints.append(high);
  extentPoints.append(low);

  {
    OdDbObjectPtr cutObject;
    if (const OdResult opened = contourCutId.openObject(cutObject, OdDb::kForRead); opened != eOk) return opened;
    const YlRcFormworkCut* cut = YlRcFormworkCut::cast(cutObject).get();
    if (!cut) return 21;
    cut->getCoordSystem(cutOrigin, cutXAxis, cutYAxis, cutNormal);
    cutType = cut->getType();
    cutPlane = OdGePlane(cutOrigin, cutNormal);
  }
  if (views.isEmpty()) {
    OdGePoint3d minimum, maximum;
    GetContoursExtents(contours, minimum, maximum);
    OdGePoint3d firstLow = minimum, firstHigh = maximum;
    OdDbObjectIdArray first;
    if (!contours.isEmpty()) first.append(contours[0]);
    if (GetContoursExtents(first, firstLow, firstHigh)) minimum.z = firstLow.z;
    viewOrigin = minimum;
    viewXAxis = OdGeVector3d::kXAxis;
    viewYAxis = OdGeVector3d::kYAxis;
    viewNormal = OdGeVector3d::kZAxis;
  } else {
    OdDbObjectPtr viewObject;
    if (const OdResult opened = views[0].openObject(viewObject, OdDb::kForRead); opened != eOk) return opened;
    const YlRcCutView* view = YlRcCutView::cast(viewObject).get();
    if (!view) return 21;
    scale = view->getScaleFactor();
    OdArray<OdDbObjectId> cuts2d;
    view->getFormworkCuts2d(cuts2d);
    if (cuts2d.isEmpty()) return 353;
    cut2dId = cuts2d[0];
    OdDbObjectPtr cut2dObject;
    if (const OdResult opened = cut2dId.openObject(cut2dObject, OdDb::kForRead); opened != eOk) return opened;
    const YlRcFormworkCut2d* cut2d = YlRcFormworkCut2d::cast(cut2dObject).get();
    if (!cut2d) return 21;
    cut2d->getCoordSys(viewOrigin, viewXAxis, viewYAxis, viewNormal);
    // This changes the user's coordinate system, which is why CreateWallBars saves it before the
    // work and restores it afterwards.
    cut2d->setUcs();
  }
  elementDepth = std::fabs(OdGePlane(readMin, cutNormal).signedDistanceTo(readMax));
  OdGeMatrix3d align, scaling;
  align.setToAlignCoordSys(cutOrigin, cutXAxis, cutYAxis, cutNormal, viewOrigin, viewXAxis, viewYAxis, viewNormal);
  scaling.setToScaling(scale, viewOrigin);
  // The right-hand factor acts first: the cut is brought onto the view and then scaled about the
  // view's origin. viewToCut undoes this, so at scale 0.02 a point 4 from the view's origin lands
  // 200 from the cut's.
  cutToView = scaling * align;
  align.setToAlignCoordSys(viewOrigin, viewXAxis, viewYAxis, viewNormal, cutOrigin, cutXAxis, cutYAxis, cutNormal);
  scaling.setToScaling(scale != 0.0 ? 1.0 / scale : 1.0, cutOrigin);
  viewToCut = scaling * align;
  viewPlane = OdGePlane(viewOrigin, viewNormal);
  cutToWorld.setToAlignCoordSys(cutOrigin, cutXAxis, cutYAxis, cutNormal, OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  worldToCut.setToAlignCoordSys(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                OdGeVector3d::kZAxis, cutOrigin, cutXAxis, cutYAxis, cutNormal);
  return 0;
}

int32_t TZBarWall::generate(const OdDbObjectIdArray& contours, OdDbObjectId contourCut, double thickness,
                            int32_t type) {
  if (!wall) return 0;
  contourCutId = contourCut;
  wallType = type;
  if (prepareGeometry(viewScale, contours) != 0) return 0;
  eraseTemporaries = 0;
  hasCut2d = cut2dId.isNull() ? 0 : 1;
  ConvertWallLengthsToDrawing(wall, units);
  delete layingRecord;
  layingRecord = new CKladeniBmData;
  void* window = nullptr;
  sds_getmainhwnd(&window);
  layingRecord->mainWindow = static_cast<HWND>(window);
  layingRecord->cut2dGiven = hasCut2d;
  layingRecord->viewScale = viewScale;
  layingRecord->distributionRule = 4;
  layingRecord->endCover = 0.0;
  layingRecord->wallThickness = thickness;
  std::copy(std::begin(wall->steelGrade), std::end(wall->steelGrade), layingRecord->steelGrade);
  std::copy(std::begin(wall->steelGrade2), std::end(wall->steelGrade2), layingRecord->steelGrade2);
  // The whole arrays were copied whatever they held, so the last character is forced to be a
  // terminator.
  layingRecord->steelGrade[std::size(layingRecord->steelGrade) - 1] = u'\0';
  layingRecord->steelGrade2[std::size(layingRecord->steelGrade2) - 1] = u'\0';
  computeAxisDistances();
  OdArray<int32_t> firstSegments;
  // measureContours adds to the area, so a second run on the same object would otherwise count the
  // wall twice.
  netArea = 0.0;
  measureContours(contours, firstSegments);
  auto firstFree = [] {
    int32_t last = 0;
    return YlRcBarItems().getLastItem(last) != 0 ? 1 : last + 1;
  };
  int32_t free = firstFree();
  int32_t result = generateLayer(2, contours, bars2, wall->layingMode2, wall->diameter2, wall->spacing2,
                                 wall->edgeDistance2, wall->barsPerMetre2, wall->layerName2);
  if (result == 0) return 0;
  // Has to follow its own layer at once: generateLayer empties barIds and barDefIds when it starts
  // on the next one.
  if (wall->runningMetre2 && wall->placeLayer2) convertLayerToRunningMetre(free, wall->runningMetreFactor2);
  // Asked again because the first layer and its conversion may have used up marks.
  free = firstFree();
  result = generateLayer(0, contours, bars0, wall->layingMode0, wall->diameter0, wall->spacing0, wall->edgeDistance0,
                         wall->barsPerMetre0, wall->layerName0);
  if (result != 0 && wall->runningMetre0 && wall->placeLayer0)
    convertLayerToRunningMetre(free, wall->runningMetreFactor0);
  return result;
}

extern "C" int32_t CreateWallBars(const CWallEdgeData* edges, CWallBarData* wall, const OdDbObjectIdArray* contours,
                                  OdDbObjectId contourCut, double thickness, int32_t type) {
  if (!contours) return 0;
  // The laying works in the view's frame; the caller's next points must not land in it.
  const OvSavedUcs callerUcs = ovedSaveUCS();
  activeWall = new TZBarWall(edges, wall);
  const int32_t result = activeWall->generate(*contours, contourCut, thickness, type);
  delete activeWall;
  activeWall = nullptr;
  ovedRestoreUCS(callerUcs);
  return result;
}
