#include "TZBarLinearM.h"

#include <algorithm>
#include <string>

#include "BarCommandState.h"
#include "BarDialogLibraries.h"
#include "BarsInNoCut.h"
#include "BarModelSpace.h"
#include "BarSelection.h"
#include "CKladeniBmData.h"
#include "CallFunctions.h"
#include "LevelParamRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZDataConcrete.h"
#include "YardDefinitions.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

TZBarLinearM* activeLinearM = nullptr;
TZBarLinearM* activeLevelCommand = nullptr;

namespace {

constexpr int kNoElementText = 5550;
constexpr int kStatusEmpty = 16;   // SelectByCrossing: Enter at the prompt
constexpr int kStatusNumber = 10;  // a number typed
constexpr int kStatusText = 23;    // a keyword or text typed
constexpr int kNothingOfMark = 5;  // no bar of the chosen mark in the selection

// As the dialog library exports it: the two marks and the two diameters each as a pair.
typedef int32_t (*BarWarning1Function)(HWND window, const uint32_t* marks, const double* diameters,
                                       const char16_t* firstGrade, const char16_t* secondGrade);

void FreeModule(HMODULE& module) {
  if (module) FreeLibrary(module);
  module = nullptr;
}

OdString Text(int id) {
  OdString text;
  GetTextById(text, id);
  return text;
}

std::u16string Upper(const char16_t* text) { return win::toUpper(text ? text : u""); }

// Into a fixed buffer: at most capacity - 1 units, always terminated.
void CopyBounded(char16_t* target, const char16_t* source, size_t capacity) {
  size_t n = 0;
  if (source)
    while (n + 1 < capacity && source[n]) {
      target[n] = source[n];
      ++n;
    }
  target[n] = u'\0';
}

HWND MainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return static_cast<HWND>(window);
}

YlRcBarDefinitionPtr OpenDefinition(OdDbObjectId id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return YlRcBarDefinitionPtr();
  return YlRcBarDefinition::cast(object);
}

// The definition a bar reference (rows included) or a bar cut stands for; null for anything else.
OdDbObjectId DefinitionOf(const OdDbObject* object) {
  if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
    return reference->getBarDefinitionId();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) return cut->getDefId();
  return OdDbObjectId();
}

void SetHighlight(OdDbObjectId id, bool on) {
  OdDbObjectIdArray ids;
  ids.append(id);
  SetEntitiesState(ids, on ? 1 : 0);
}

void AppendUnique(OdDbObjectIdArray& ids, OdDbObjectId id) {
  if (!ids.contains(id)) ids.append(id);
}

}  // namespace

CDataSetLevel::CDataSetLevel(const LevelParamRecord& record)
    : firstFlag(record.side), secondFlag(record.surface), firstValue(record.distance),
      secondValue(record.secondValue) {
  constexpr size_t capacity = sizeof(record.name) / sizeof(record.name[0]);
  size_t length = 0;
  while (length + 1 < capacity && record.name[length]) ++length;
  name = new char16_t[length + 1];
  std::copy(record.name, record.name + length, name);
  name[length] = u'\0';
}

CDataSetLevel::~CDataSetLevel() {
  delete[] name;
  removeAll();
}

void CDataSetLevel::toRecord(LevelParamRecord& record) const {
  if (name) {
    size_t n = 0;
    for (; n + 1 < sizeof(record.name) / sizeof(record.name[0]) && name[n]; ++n) record.name[n] = name[n];
    record.name[n] = u'\0';
  }
  record.side = firstFlag;
  record.surface = secondFlag;
  record.distance = firstValue;
  record.secondValue = secondValue;
}

TZBarLinearM::TZBarLinearM() {
  barDll = LoadDialogLibrary(u"PvReoBar.dll");
  insertDll = LoadDialogLibrary(u"PvReoInsert.dll");
  setViewDll = LoadDialogLibrary(u"PvReoSetView.dll");
  barEditDll = LoadDialogLibrary(u"PvReoBarEdit.dll");
}

TZBarLinearM::~TZBarLinearM() {
  FreeModule(barDll);
  FreeModule(insertDll);
  FreeModule(setViewDll);
  FreeModule(barEditDll);
  delete layingRecord;
  delete levelList;
  if (eraseTemporaries) {
    EraseObjects(contourIds, true);
    EraseObjects(tempIds, true);
  }
  EraseObjectById(guideLineIds[0], true);
  EraseObjectById(guideLineIds[1], true);
  EraseObjectById(tempLayerId, true);
}

OdGeVector3d& TZBarLinearM::getPickXAxis(OdGeVector3d& axis) const {
  axis = inCut2d == 1 ? cut2dXAxis : elementXAxis;
  return axis;
}

OdGeVector3d& TZBarLinearM::getPickYAxis(OdGeVector3d& axis) const {
  axis = inCut2d == 1 ? cut2dYAxis : elementYAxis;
  return axis;
}

OdGeVector3d& TZBarLinearM::getPickNormal(OdGeVector3d& normal) const {
  normal = inCut2d == 1 ? cut2dNormal : elementNormal;
  return normal;
}

OdGeVector3d& TZBarLinearM::getViewNormal(OdGeVector3d& normal) const {
  normal = hasCut2d == 1 ? viewNormal : cutNormal;
  return normal;
}

void TZBarLinearM::makeFromSelection() {
  if (!barDll) return;
  if (CallGetActualFormwork().isNull()) {
    CallMsgBoxById(kNoElementText, 16);
    return;
  }
  if (!chooseMarks()) return;
  SetEntitiesState(referenceIds, 0);
  SetEntitiesState(cutIds, 0);
  int32_t mark = 0;
  convertToRunningMetre(markIds, referenceIds, mark);
}

int32_t TZBarLinearM::editLapFactor() {
  for (;;) {
    const std::u16string prompt = u"\n" + win::format(Text(5510).c_str(), lapFactor);
    sds_initget(RSG_NOZERO | RSG_NONEG, nullptr);
    double value = lapFactor;
    const int status = sds_getreal(prompt.c_str(), &value);
    if (status == RTNONE) {
      value = lapFactor;
    } else if (status != RTNORM) {
      return 1;
    } else if (value < 1.0 || value >= 2.0) {
      // Second button (No) is the default.
      if (CallMsgBoxById(value < 1.0 ? 5511 : 5512, 4 | 32 | 256) != IDYES) continue;
    }
    lapFactor = value;
    TZDataConcrete settings;
    CallGetConcreteSettings(settings);
    settings.spareValue = lapFactor;
    CallSetConcreteSettings(settings);
    return 0;
  }
}

bool TZBarLinearM::chooseMarks() {
  {
    TZDataConcrete settings;
    CallGetConcreteSettings(settings);
    lapFactor = settings.spareValue;
  }
  sds_printf(u"\n%s", win::format(Text(5508).c_str(), lapFactor).c_str());
  OdString prompt = OdString(u"\n") + Text(5509);
  OdString keywords = Text(5530);
  for (;;) {
    OdDbObjectIdArray picked;
    OdDbObjectId definitionId;
    OdArray<OdRxClass*> cutClasses;
    cutClasses.append(YlRcBarCut::desc());
    OdArray<int32_t> markers;
    char16_t typed[512] = {};
    int32_t number = 0;
    int32_t status = CallSelectByCrossing(prompt.c_str(), &picked, nullptr, &TZBarLinearM::RejectRunningMetreBars,
                                          nullptr, 1, YlRcBarReference::desc(), 0, 1, &cutClasses,
                                          keywords.isEmpty() ? nullptr : keywords.c_str(), typed, &markers, 1,
                                          &number, 0);
    if (status == kStatusText) {
      if (keywords.isEmpty() || Upper(typed) != Upper(keywords.c_str())) return false;
      if (editLapFactor() != 0) return false;
      status = 0;
    } else if (status == kStatusNumber) {
      if (number <= 0) return false;
      const std::string digits = std::to_string(number);
      const std::u16string text(digits.begin(), digits.end());
      if (!selectMarkByNumber(text.c_str(), definitionId)) continue;
      CopyBounded(markText, text.c_str(), kLinearMarkText);
      status = 0;
    } else if (status == 0 && !picked.isEmpty()) {
      OdDbObjectPtr object;
      if (picked[0].openObject(object, OdDb::kForRead) != eOk) return false;
      definitionId = DefinitionOf(object.get());
      YlRcBarDefinitionPtr definition = OpenDefinition(definitionId);
      if (definition.isNull()) return false;
      CopyBounded(markText, definition->getNrItem(), kLinearMarkText);
    } else if (status == kStatusEmpty) {
      return true;
    } else {
      return false;
    }
    if (!definitionId.isNull() && checkSameBarData(definitionId)) {
      selectMarkReferences(definitionId, status);
      if (status == kNothingOfMark) continue;
    }
    // A member of the selection that could not be read ends the command.
    if (status != 0) return false;
    if (firstMarkId.isNull()) firstMarkId = definitionId;
    prompt = OdString(u"\n") + Text(5513);
    keywords = OdString();
  }
}

bool TZBarLinearM::selectMarkByNumber(const char16_t* text, OdDbObjectId& definitionId) {
  const Orva::ErrorStatus found = GetBarDefinitionIdByName(text, definitionId);
  const std::u16string warning = win::format(Text(5514).c_str(), text);
  if (found == 26) CallMsgBox(warning.c_str(), 48);
  if (found != 0) return false;
  OdDbObjectIdArray references;
  if (collectMarkReferences(definitionId, references) == 0) {
    CallMsgBox(warning.c_str(), 48);
    return false;
  }
  for (const OdDbObjectId& id : references) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    SetHighlight(id, true);
    if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get())
      for (const OdDbObjectId& cut : reference->getBarCutArray()) {
        OdDbObjectPtr cutObject;
        if (cut.openObject(cutObject, OdDb::kForRead) == eOk && YlRcBarCut::cast(cutObject).get())
          SetHighlight(cut, true);
      }
  }
  return true;
}

int32_t TZBarLinearM::collectMarkReferences(OdDbObjectId definitionId, OdDbObjectIdArray& referenceIdsOut) {
  OdDbObjectPtr object;
  if (definitionId.openObject(object, OdDb::kForWrite) != eOk) return 0;
  YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get();
  if (!definition) return 0;
  OdArray<OdDbObjectId> cuts;
  if (definition->getFormworkCut(&cuts) != 0 || cuts.isEmpty()) return 0;
  object.release();
  int32_t count = 0;
  for (const OdDbObjectId& cutId : cuts) {
    OdDbObjectPtr cutObject;
    if (cutId.openObject(cutObject, OdDb::kForRead) != eOk) continue;
    const YlRcFormworkCut* cut = YlRcFormworkCut::cast(cutObject).get();
    if (!cut) continue;
    OdArray<OdDbObjectId> found;
    cut->getReferences(definitionId, found);
    for (const OdDbObjectId& id : found) referenceIdsOut.append(id);
    count += static_cast<int32_t>(found.size());
  }
  return count;
}

bool TZBarLinearM::checkSameBarData(OdDbObjectId definitionId) {
  if (firstMarkId.isNull() || firstMarkId == definitionId) return true;
  YlRcBarDefinitionPtr first = OpenDefinition(firstMarkId), other = OpenDefinition(definitionId);
  if (first.isNull() || other.isNull()) return false;
  const double firstDiameter = first->getBarDiameter(), otherDiameter = other->getBarDiameter();
  const std::u16string firstGrade = first->getBarMaterial() ? first->getBarMaterial() : u"";
  const std::u16string otherGrade = other->getBarMaterial() ? other->getBarMaterial() : u"";
  if (firstDiameter == otherDiameter && Upper(firstGrade.c_str()) == Upper(otherGrade.c_str())) return true;
  if (BarWarning1Function warn = barDll ? GetProcAs<BarWarning1Function>(barDll, "BarWarning1") : nullptr) {
    const uint32_t marks[2] = {uint32_t(first->getNrItemInt()), uint32_t(other->getNrItemInt())};
    const double diameters[2] = {firstDiameter, otherDiameter};
    warn(MainWindow(), marks, diameters, firstGrade.c_str(), otherGrade.c_str());
  }
  return false;
}

bool TZBarLinearM::selectMarkReferences(OdDbObjectId definitionId, int32_t& status) {
  sds_printf(u"\n%s", win::format(Text(5515).c_str(), markText).c_str());
  sds_resbuf* filter = sds_buildlist(
      RTDXF0, u"YLRCBARCUT,YLRCBARROWCUT,YLRCBARREFERENCE,YLRCBARROWREFERENCE,YLRCBARROWVARREFERENCE", 0);
  const OdString select = OdString(u"\n") + Text(5516), remove = OdString(u"\n") + Text(5517);
  const OdString second = Text(5518);
  const char16_t* prompts[2] = {select.c_str(), remove.c_str()};
  sds_name set;
  int result = sds_ssget(u"_:L:$", prompts, second.c_str(), filter, set);
  if (result == RTNONE) result = sds_ssget(u"_X", nullptr, nullptr, filter, set);
  sds_relrb(filter);
  if (result != RTNORM) return true;
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbObjectIdArray found;
  int64_t length = 0;
  sds_sslength(set, &length);
  for (int64_t i = 0; i < length; ++i) {
    sds_name member;
    OdDbObjectId id;
    sds_ssname(set, i, member);
    const OdResult got = ovdbGetObjectId(id, member);
    status = got;
    if (got != eOk) {
      sds_printf(u"Failed: OdDbObjectId::ovdbGetObjectId(%s).\n", OdError(got).description().c_str());
      continue;
    }
    OdDbObjectPtr object;
    const OdResult opened = id.openObject(object, OdDb::kForRead);
    status = opened;
    if (opened != eOk) {
      sds_printf(u"Failed: OdDbEntity::ovdbOpenObject(%s).\n", OdError(opened).description().c_str());
      continue;
    }
    OdDbEntity* entity = OdDbEntity::cast(object).get();
    if (!entity || IsEntityOnLockedLayer(db, entity)) continue;
    OdDbObjectId definition, reference;
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    if (cut) {
      definition = cut->getDefId();
      reference = cut->getRefId();
    } else if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
      definition = bar->getBarDefinitionId();
      reference = id;
    }
    if (definition.isNull() || definition != definitionId) continue;
    object.release();
    SetHighlight(id, true);
    AppendUnique(found, reference);
    if (cut) cutIds.append(id);
  }
  if (found.isEmpty()) {
    CallMsgBox(win::format(Text(5519).c_str(), markText).c_str(), 48);
    status = kNothingOfMark;
  } else {
    addReferences(found, definitionId);
  }
  sds_ssfree(set);
  return true;
}

bool TZBarLinearM::RejectRunningMetreBars(OdDbEntity* entity, void*) {
  YlRcBarDefinitionPtr definition = OpenDefinition(DefinitionOf(entity));
  if (definition.isNull()) return false;
  if (YlRcBarYardDefinition::cast(definition).get()) {
    CallMsgBoxById(5560, 16);
    return false;
  }
  return true;
}

void TZBarLinearM::addReferences(const OdDbObjectIdArray& references, OdDbObjectId definitionId) {
  for (const OdDbObjectId& id : references) AppendUnique(referenceIds, id);
  AppendUnique(markIds, definitionId);
}

int32_t TZBarLinearM::convertToRunningMetre(const OdDbObjectIdArray&, const OdDbObjectIdArray& references,
                                            int32_t& mark) {
  int32_t last = 0;
  const Orva::ErrorStatus listed = YlRcBarItems().getLastItem(last);
  if (listed == 145 || listed == 21) return 0;
  mark = last + 1;
  int32_t result = 1;
  bool converted = false;
  // Schemes of every converted definition: each loses references to the running-metre item.
  OdDbObjectIdArray schemes;
  bool first = true;
  for (const OdDbObjectId& referenceId : references) {
    OdDbObjectPtr object;
    if (referenceId.openObject(object, OdDb::kForRead) != eOk) continue;
    YlRcBarReference* reference = YlRcBarReference::cast(object).get();
    if (!reference) continue;
    YlRcBarDefinitionPtr definition = OpenDefinition(reference->getBarDefinitionId());
    if (definition.isNull()) continue;
    // A bar of a running-metre item already is one, counted in its base when it was placed: telling its
    // yard again would count it twice.
    if (YlRcBarYardDefinition::cast(definition).get()) continue;
    const OdGeMatrix3d base = definition->getBaseMatrix();
    const OdDbObjectId leftId = definition->objectId();
    OdDbObjectId yardId, baseId;
    result = AppendYardDefinition(definition, &mark, &yardId, &baseId, first, lapFactor, 1);
    first = false;
    if (!yardId.isNull()) {
      object.release();
      OdDbObjectPtr writable;
      if (referenceId.openObject(writable, OdDb::kForWrite) == eOk)
        if (YlRcBarReference* bar = YlRcBarReference::cast(writable).get()) {
          PointBarAtYard(bar, yardId, leftId);
          bar->alignRefByMatrix(base, nullptr, &OdGeMatrix3d::kIdentity);
          converted = true;
        }
      if (const OdArray<OdDbObjectId>* list = definition->getBarSummary())
        for (const OdDbObjectId& id : *list) AppendUnique(schemes, id);
    }
    if (result == 0) break;
  }
  for (const OdDbObjectId& id : schemes) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get();
    if (!scheme) continue;
    if ((scheme->getSchemeType() & 0xF) == 1) scheme->referenceModify();
    bool flag = false;
    if (scheme->shouldBeErased(flag) && !flag) scheme->erase();
  }
  // Nothing converted (every bar already of a yard mark, or none could be filed) is no item made.
  return converted ? result : 0;
}

void TZBarLinearM::takeFirstFreeMark(int32_t firstFreeMark, int32_t madeMark, const OdDbObjectIdArray& own,
                                     const OdArray<const OdDbObjectIdArray*>& references) {
  const std::string made = std::to_string(madeMark), wanted = std::to_string(firstFreeMark);
  OdDbObjectId id;
  if (GetBarDefinitionIdByName(OdString(std::u16string(made.begin(), made.end()).c_str()), id) != 0) return;
  OdDbObjectIdArray ids;
  OdArray<int32_t> marks;
  for (const OdDbObjectId& definitionId : own) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk || definitionId == id || ids.contains(definitionId)) continue;
    const int32_t mark = definition.object()->getNrItemInt();
    if (mark < firstFreeMark) continue;
    ids.append(definitionId);
    marks.append(mark);
  }
  eraseUnusedDefinitions(ids, marks, references);
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForWrite) != eOk) return;
  if (YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get())
    definition->setNrItem(std::u16string(wanted.begin(), wanted.end()).c_str(), false);
}

void TZBarLinearM::eraseUnusedDefinitions(const OdDbObjectIdArray& ids, const OdArray<int32_t>& marks,
                                          const OdArray<const OdDbObjectIdArray*>& references) {
  for (unsigned i = 0; i < ids.size() && i < marks.size(); ++i) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(ids[i], OdDb::kForWrite);
    if (definition.openStatus() != eOk) continue;
    OdArray<OdDbObjectId> users;
    definition.object()->getRefIdArray(users);
    BarsInNoCut(ids[i], users);
    bool used = false;
    for (const OdDbObjectId& id : users) used = used || (!id.isNull() && !id.isErased());
    for (const OdDbObjectIdArray* list : references)
      for (const OdDbObjectId& id : *list) {
        PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
        used = used || (reference.openStatus() == eOk && reference.object()->getBarDefinitionId() == ids[i]);
      }
    if (used) continue;
    definition.object()->erase(true);
    YlRcBarItems().removeItem(marks[i]);
  }
}

extern "C" {

void MakeLMIFromSel_cmd() {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  activeLinearM = new TZBarLinearM;
  if (db) CreateTemporaryLayer(db, activeLinearM->tempLayerId);
  int32_t wasLocked = 0;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 1, wasLocked);
  activeLevelCommand = activeLinearM;
  activeLinearM->makeFromSelection();
  delete activeLinearM;
  activeLinearM = nullptr;
  activeLevelCommand = nullptr;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 0, wasLocked);
}

void InsertLMI() {}

}  // extern "C"
