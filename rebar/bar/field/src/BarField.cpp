// The field object: its libraries, its lifetime, the data of one outline edge, the active and display
// axes, and the records the field dialogs start from.
#include "TZBarField.h"

#include <cmath>

#include "BarDialogLibraries.h"
#include "BarModelSpace.h"
#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "DbArc.h"
#include "TZBarLinearM.h"
#include "win/module.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes the handle by reference and nulls it, so a library that never loaded or was already freed
// is skipped.
void freeLibrary(HMODULE& module) {
  if (module) FreeLibrary(module);
  module = nullptr;
}

}  // namespace

TZBarField::TZBarField() {
  barDll = LoadDialogLibrary(u"PvReoBar.dll");
  insertDll = LoadDialogLibrary(u"PvReoInsert.dll");
  setViewDll = LoadDialogLibrary(u"PvReoSetView.dll");
  barEditDll = LoadDialogLibrary(u"PvReoBarEdit.dll");
  savedView = OdDbViewportTableRecord::createObject();
}

// The placing record is freed here and not in releaseWorkData, so it outlives a release between
// dialog passes and getEdgeData and placingMode can still read it.
TZBarField::~TZBarField() {
  freeLibrary(barDll);
  freeLibrary(insertDll);
  freeLibrary(setViewDll);
  freeLibrary(barEditDll);
  delete placeRecord;
  placeRecord = nullptr;
  releaseWorkData();
  EraseObjectById(tempLayerId, true);
}

// Each pointer is nulled after its delete because the destructor calls this again, whether or not
// a command already has.
void TZBarField::releaseWorkData() {
  delete layingRecord;
  layingRecord = nullptr;
  delete layingRecord2;
  layingRecord2 = nullptr;
  delete levels;
  levels = nullptr;
  EraseObjectById(limitLineId1, true);
  EraseObjectById(limitLineId2, true);
  // Erased once: a second release finds nothing to do.
  limitLineId1 = limitLineId2 = OdDbObjectId();
}

bool TZBarField::getEdgeData(int32_t edge, OdDbObjectId& id, OdGePoint3d& point, OdGeVector3d& direction,
                             double& cover, OdGeVector3d& normal, double& diameter) const {
  // The four arrays grow together; an index any of them lacks answers nothing.
  if (edge < 0 || static_cast<unsigned>(edge) >= outlineIds.size() ||
      static_cast<unsigned>(edge) >= edgeMidpoints.size() || static_cast<unsigned>(edge) >= edgeInwardDirs.size() ||
      static_cast<unsigned>(edge) >= edgeCovers.size())
    return false;
  // The outputs are written only past the index check, so a caller that gets false keeps its old
  // values.
  id = outlineIds[edge];
  point = edgeMidpoints[edge];
  direction = edgeInwardDirs[edge];
  // Stored covers carry the length factor; dividing takes it out again: 2.5 stored at a factor of
  // 50 gives 0.05.
  cover = edgeCovers[edge] / lengthFactor;
  normal = activeNormal();
  diameter = placeRecord ? placeRecord->diameter : 0.0;
  return true;
}

double TZBarField::getReadableAngle() const {
  const FieldFrame& display = viewPicked == 1 ? pickedViewFrame : shownCutFrame;
  OdGeVector3d normal = cutFrame.z;
  normal.transformBy(cutToPickedView);
  double angle = std::atan2(normal.dotProduct(display.y), normal.dotProduct(display.x));
  if (angle < 0.0) angle += 2.0 * kPi;
  // Directions in the left half get a half turn: 120 degrees becomes 300, and 270 becomes 450,
  // which the modulo below brings to 90. Exactly 90 stays, so both vertical directions read the
  // same way.
  if (angle > kPi / 2.0 && angle <= 1.5 * kPi) angle += kPi;
  angle = std::fmod(angle, 2.0 * kPi);
  return angle < 0.0 ? angle + 2.0 * kPi : angle;
}

// The four active getters test the same flag and must keep doing so, or plane, axes and normal
// would come from different frames.
OdGePlane TZBarField::activePlane() const { return cutMode == 1 ? startViewPlane : cutPlane; }
OdGeVector3d TZBarField::activeXAxis() const { return cutMode == 1 ? startViewFrame.x : cutFrame.x; }
OdGeVector3d TZBarField::activeYAxis() const { return cutMode == 1 ? startViewFrame.y : cutFrame.y; }
OdGeVector3d TZBarField::activeNormal() const { return cutMode == 1 ? startViewFrame.z : cutFrame.z; }
// The display axes follow viewPicked, not cutMode, so they can differ from the active ones.
OdGeVector3d TZBarField::displayXAxis() const { return viewPicked == 1 ? pickedViewFrame.x : shownCutFrame.x; }
OdGeVector3d TZBarField::displayYAxis() const { return viewPicked == 1 ? pickedViewFrame.y : shownCutFrame.y; }
OdGeVector3d TZBarField::displayNormal() const { return viewPicked == 1 ? pickedViewFrame.z : shownCutFrame.z; }

int32_t TZBarField::placingMode() const { return placeRecord ? placeRecord->layout : 0; }

void InitFieldPlaceData(FieldPlaceData& record) {
  record = FieldPlaceData();
  record.barCount = 1.0;
  record.barsPerLength = 1.0;
  record.pickScale = 1.0;
}

void InitBarStartData(BarSheetCall& call) {
  // Saved first, since the assignment below resets the whole record, the count included.
  const int32_t count = call.markCount;
  call = BarSheetCall();
  call.markCount = count;
}

// Angles are in radians, counter-clockwise about the normal.
OdSmartPtr<OdDbArc> CreateArc(const OdGePoint3d& centre, const OdGeVector3d& normal, double radius, double startAngle,
                              double endAngle) {
  OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
  arc->setCenter(centre);
  arc->setNormal(normal);
  arc->setRadius(radius);
  arc->setStartAngle(startAngle);
  arc->setEndAngle(endAngle);
  return arc;
}

// Scales in place, so calls accumulate: 0.2 by 50 gives 10, and only a call with 1/50 brings it
// back. A length missing from this list keeps its old unit.
void CKladeniData::scaleLengths(double factor) {
  for (double* value : {&minDistance, &cenDistance, &maxDistance, &firstDistance, &firstCover, &lastDistance,
                        &lastCover, &length, &firstSpacing, &lastSpacing})
    *value *= factor;
}

extern "C" void HoleCreation() {}
