#include "FieldCallbacks.h"

#include "BarBridges.h"
#include "TZBarLinearM.h"

// No field command runs yet: every callback answers as with none running.
extern "C" {

void InsertBarsToPlane() {}

int32_t GetRowSetting2(CKladeniData*, CKladeniData*) { return 1; }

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

// The level exports land in the running-metre command when it is the one in progress.
int32_t GetLevelParam(void (*add)(LevelParamRecord*), int32_t* current) {
  return activeLevelCommand && activeLevelCommand->getLevelParam(add, current) ? 1 : 0;
}

void GetDataLevelParam(LevelParamRecord* level) {
  if (activeLevelCommand) activeLevelCommand->getDataLevelParam(level);
}

int32_t SetLevelParam(int32_t index, int32_t openDialog) {
  return activeLevelCommand && activeLevelCommand->setLevelParam(index, static_cast<uint8_t>(openDialog)) ? 1 : 0;
}

int32_t CheckNameLevel(char16_t* name) {
  return activeLevelCommand ? activeLevelCommand->checkNameLevel(name) : -1;
}

void SetRadArcData(BarDialogParams*) {}

}  // extern "C"
