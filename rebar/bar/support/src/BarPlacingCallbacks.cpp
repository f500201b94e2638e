#include "BarPlacingCallbacks.h"

#include <algorithm>
#include <string>

#include "BarBridges.h"
#include "BarCommandState.h"
#include "BarDefinitionQueries.h"
#include "CKladeniData.h"
#include "RowLaying.h"
#include "TZBarInsert.h"
#include "TZBarRowInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "OvEd.h"
#include "sds.h"

namespace {

// The mark's definition: that of a bar reference (rows included) or of a bar cut; null for others.
OdDbObjectId definitionOf(const OdDbObject* object) {
  if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
    return reference->getBarDefinitionId();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) return cut->getDefId();
  return OdDbObjectId();
}

// One entity prompt with the shortcut menu off: RTNORM with the name, RTERROR for a missed pick, or
// how the prompt ended.
int pickOnce(const char16_t* prompt, sds_name name) {
  int menu = 0;
  const bool haveMenu = GetSysVarValue(u"SHORTCUTMENU", RTSHORT, &menu) == 0;
  const int16_t off = 0;
  if (haveMenu) SetSysVarValue(u"SHORTCUTMENU", RTSHORT, &off);
  sds_initget(0, u" ");
  sds_point point = {0, 0, 0};
  int status = sds_entsel(prompt, name, point);
  if (haveMenu) {
    const int16_t old = static_cast<int16_t>(menu);
    SetSysVarValue(u"SHORTCUTMENU", RTSHORT, &old);
  }
  // This host answers empty input at an entity prompt with an error and ERRNO 52: that is Enter.
  int error = 0;
  if (status == RTERROR && GetSysVarValue(u"ERRNO", RTSHORT, &error) == 0 && error == 52) status = RTNONE;
  return status;
}

void copyMark(char16_t* markText, const char16_t* text) {
  std::u16string mark(text ? text : u"");
  mark.resize(std::min<size_t>(mark.size(), kMarkTextCapacity - 1));
  std::copy(mark.begin(), mark.end(), markText);
  markText[mark.size()] = u'\0';
}

}  // namespace

uint8_t PickBarMark(char16_t* markText, const char16_t* prompt, uint8_t flags) {
  for (;;) {
    sds_name name;
    const int status = pickOnce(prompt, name);
    if (status == RTERROR) continue;
    if (status != RTNORM) return 0;
    OdDbObjectId id;
    OdDbObjectPtr object;
    if (ovdbGetObjectId(id, name) != eOk || id.openObject(object, OdDb::kForRead) != eOk) continue;
    const OdDbObjectId definitionId = definitionOf(object.get());
    if (definitionId.isNull()) continue;
    OdDbObjectPtr opened;
    if (definitionId.openObject(opened, OdDb::kForRead) != eOk) return 0;
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(opened);
    if (definition.isNull()) return 0;
    if (definition->isFreeLengthItem()) {
      OdString refused;
      GetTextById(refused, 5375);
      sds_printf(u"\n-> %s", refused.c_str());
      continue;
    }
    const int32_t mark = definition->getNrItemInt();
    const TypeShapeId shape = definition->getTypeShape();
    if (shape >= 25 && shape <= 27) {
      OdChar* paired = nullptr;
      if (!definition->getPairedMarkText(paired)) return 0;
      copyMark(markText, paired);
      delete[] paired;
    } else {
      const std::string digits = std::to_string(mark);
      copyMark(markText, std::u16string(digits.begin(), digits.end()).c_str());
    }
    if (flags == 1 && MarkHasShapeType37To58(mark)) return 0;
    return 1;
  }
}

extern "C" {

uint8_t SelectBar(char16_t* markText, uint32_t flags) {
  OdString prompt;
  GetTextById(prompt, 5207);
  prompt = OdString(u"\n") + prompt;
  return PickBarMark(markText, prompt.c_str(), static_cast<uint8_t>(flags & 0xFF));
}

int32_t GetRowSetting(CKladeniData* entered, CKladeniData* solved) {
  if (!entered || !solved) return 0;
  TZBarInsert* command = g_currentBarInsert;
  int32_t result = 0;
  if (command) result = command->solveRowSetting(*entered, *solved);
  else if (entered->layingKind == 1) result = entered->solveLaying(*solved, false);
  if (result != 1) return result;
  {
    // The dialog that calls back is open: it holds the diameter in drawing units.
    const StoredDiameter stored(*entered);
    if (!ConfirmSolvedSpacings(*entered, *solved)) return 0;
  }
  // Rows already laid follow the dialog at once.
  if (command && !command->placedReferenceIds.isEmpty()) return command->applyRowSetting(*solved);
  return 1;
}

}  // extern "C"
