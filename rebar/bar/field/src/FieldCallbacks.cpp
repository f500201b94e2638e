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

int32_t GetCoverOrDrop(int32_t*, uint8_t*, double*) { return 0; }

int32_t InsertInCover(double, uint8_t, double*, double*, double*, double*, uint8_t*, uint8_t, BarSheetCall*) {
  return 0;
}

void GetBarNewAngles(double*, double*, double*) {}

// Needs no command: the current element alone.
int32_t GetGlFormwork4(void (*nameCallback)(const char16_t* name, bool flag), void*, void*) {
  OdDbObjectIdArray objects, cuts;
  LoadGlFormworkObjects(OdDbObjectId(), objects, false, nameCallback, cuts, true, 1, false, false);
  return 1;
}

// No field command answers yet: the running-metre command is the only candidate.
int32_t GetDistFromRefPnt(uint8_t* face, double* distance) {
  return activeLevelCommand && face && distance && activeLevelCommand->getDistFromRefPoint(*face, *distance) ? 1 : 0;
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
