#include "FieldCallbacks.h"

#include "BarBridges.h"
#include "BarCommandState.h"
#include "TZBarLinearM.h"
#include "TZBarRadial.h"
#include "TZBarTangential.h"

namespace {

// The running field command, radial before tangential.
TZBarField* RunningField() {
  if (g_barGlobal.radial) return g_barGlobal.radial;
  return g_barGlobal.tangential;
}

}  // namespace

// With no command running every callback answers as its table says.
extern "C" {

void InsertBarsToPlane() {}

// Only the tangential command checks its rows; the radial one has nothing to check.
int32_t GetRowSetting2(CKladeniData* entered, CKladeniData* solved) {
  if (!g_barGlobal.tangential) return 1;
  return g_barGlobal.tangential->getRowSetting(entered, solved) == 0 ? 1 : 0;
}

int32_t ChangeFieldWidth(double, int32_t) { return 0; }

// Only the tangential field has edges to pick; an edge it does not have is refused without asking.
int32_t GetCoverOrDrop(int32_t* edge, uint8_t* drop, double* value) {
  if (!g_barGlobal.tangential || !edge || !drop || !value) return 0;
  return g_barGlobal.tangential->pickCoverOrDrop(*edge, *drop, *value) ? 1 : 0;
}

int32_t InsertInCover(double cover, uint8_t pick, double* start, double* end, double* axis, double* angle,
                      uint8_t* side, uint8_t depthMode, BarSheetCall* call) {
  TZBarField* field = RunningField();
  if (!field || !start || !end || !axis || !angle || !side) return 0;
  OdGePoint3d first(start[0], start[1], start[2]), last(end[0], end[1], end[2]);
  OdGeVector3d direction(axis[0], axis[1], axis[2]);
  const int32_t placed = field->insertInCover(cover, pick, first, last, direction, *angle, *side, depthMode, call);
  start[0] = first.x, start[1] = first.y, start[2] = first.z;
  end[0] = last.x, end[1] = last.y, end[2] = last.z;
  axis[0] = direction.x, axis[1] = direction.y, axis[2] = direction.z;
  return placed;
}

void GetBarNewAngles(double* first, double* second, double* third) {
  TZBarField* field = RunningField();
  if (field && first && second && third) field->convertBarAngles(*first, *second, *third);
}

// Needs no command: the current element alone.
int32_t GetGlFormwork4(void (*nameCallback)(const char16_t* name, bool flag), void*, void*) {
  OdDbObjectIdArray objects, cuts;
  LoadGlFormworkObjects(OdDbObjectId(), objects, false, nameCallback, cuts, true, 1, false, false);
  return 1;
}

// The running-metre command has its own pick, even were a field command's slot set.
int32_t GetDistFromRefPnt(uint8_t* face, double* distance) {
  if (!face || !distance) return 0;
  if (activeLevelCommand) return activeLevelCommand->getDistFromRefPoint(*face, *distance) ? 1 : 0;
  TZBarField* field = RunningField();
  return field && field->pickDistanceFromFace(*face, *distance) ? 1 : 0;
}

// The level exports: the running field command's levels, else the running-metre command's.
int32_t GetLevelParam(void (*add)(LevelParamRecord*), int32_t* current) {
  if (TZBarField* field = RunningField()) return field->enumLevels(add, current) ? 1 : 0;
  return activeLevelCommand && activeLevelCommand->getLevelParam(add, current) ? 1 : 0;
}

void GetDataLevelParam(LevelParamRecord* level) {
  if (TZBarField* field = RunningField()) {
    if (level) field->appendLevel(level);
    return;
  }
  if (activeLevelCommand) activeLevelCommand->getDataLevelParam(level);
}

int32_t SetLevelParam(int32_t index, int32_t openDialog) {
  if (TZBarField* field = RunningField()) return field->setLevel(index, static_cast<uint8_t>(openDialog)) ? 1 : 0;
  return activeLevelCommand && activeLevelCommand->setLevelParam(index, static_cast<uint8_t>(openDialog)) ? 1 : 0;
}

int32_t CheckNameLevel(char16_t* name) {
  if (TZBarField* field = RunningField()) return name ? field->checkLevelName(name) : -1;
  return activeLevelCommand ? activeLevelCommand->checkNameLevel(name) : -1;
}

void SetRadArcData(BarDialogParams* record) {
  if (g_barGlobal.radial)
    g_barGlobal.radial->applyBarData(record);
  else if (g_barGlobal.tangential)
    g_barGlobal.tangential->setRadArcData(record);
}

}  // extern "C"
