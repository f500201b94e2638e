// The level list of the running-metre command, exchanged with the level dialogs through the level exports.
#include <algorithm>

#include "LevelParamRecord.h"
#include "ProcAddress.h"
#include "TZBarLinearM.h"
#include "YlRcFormwork.h"
#include "win/text.h"
#include "win/module.h"

namespace {

typedef int32_t (*GetLevelParamDlgFunction)(void (*callback)(void*));

// The object whose list a reload fills: the dialog's callback carries no context of its own.
TZBarLinearM* g_reloading = nullptr;

void TakeLevel(void* record) {
  if (g_reloading && record) g_reloading->getDataLevelParam(static_cast<const LevelParamRecord*>(record));
}

}  // namespace

bool TZBarLinearM::getLevelParam(void (*callback)(LevelParamRecord*), int32_t* current) {
  if (!levelList) return true;
  for (CSeznam* item = levelList->getHead(); item; item = CSeznam::getNext(item)) {
    const CDataSetLevel* level = static_cast<const CDataSetLevel*>(item);
    LevelParamRecord record;
    level->toRecord(record);
    if (callback) callback(&record);
  }
  if (current) *current = currentLevel;
  return true;
}

void TZBarLinearM::getDataLevelParam(const LevelParamRecord* record) {
  if (!record) return;
  // Reached by name before any reload made the list: the list starts here.
  if (!levelList) levelList = new CDataSetLevel;
  levelList->addTail(new CDataSetLevel(*record));
}

bool TZBarLinearM::setLevelParam(int32_t current, uint8_t reload) {
  GetLevelParamDlgFunction dialog = barDll ? GetProcAs<GetLevelParamDlgFunction>(barDll, "GetLevelParamDlg") : nullptr;
  if (!dialog) return false;
  if (reload == 1) {
    delete levelList;
    levelList = new CDataSetLevel;
    TZBarLinearM* const outer = g_reloading;
    g_reloading = this;
    dialog(&TakeLevel);
    g_reloading = outer;
  }
  currentLevel = current;
  return true;
}

int32_t TZBarLinearM::checkNameLevel(char16_t* name) {
  // The levels of the other cut types; a type outside 0 to 2 has no pair: all three are compared.
  int32_t others[3] = {0, 1, 2};
  int32_t count = 3;
  if (cutType >= 0 && cutType <= 2) {
    count = 0;
    for (int32_t type = 0; type < 3; ++type)
      if (type != cutType) others[count++] = type;
  }
  OdDbObjectPtr object;
  if (formworkId.isNull() || formworkId.openObject(object, OdDb::kForRead) != eOk) return -1;
  const YlRcFormwork* element = YlRcFormwork::cast(object).get();
  if (!element || !name) return -1;
  for (char16_t* c = name; *c; ++c) *c = win::toUpper(*c);
  const std::u16string wanted(name);
  for (int32_t i = 0; i < count; ++i) {
    YlRcFormworkLevelSet levels;
    element->getLevel(others[i], levels);
    for (const YlRcFormworkLevel& level : levels)
      if (level.getName() && win::toUpper(std::u16string_view(level.getName())) == wanted) return 0;
  }
  return 1;
}
