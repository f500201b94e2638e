// A test plug-in for the host program: UNIFYSCENE files two bent marks of one segment count, 1 and 2 (the
// second one's last leg longer), in a formwork cut; UNIFYRUN calls the edit library's hole and unification
// entry points with a record and prints what comes back, then compares marks 1 and 2 side by side in the
// tests' library of the comparison dialog over the real bar plug-in and prints what the dialog showed.
// LEVELRUN runs the level dialog of that library with a record through levels one (whose rows the real bar
// plug-in gives as none) and two (whose lengths it gives as zeros) and prints the record, then level one on
// its own with the count of its rows.
#include <string>

#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "HoleCreationData.h"
#include "ItemUnificationData.h"
#include "LevelDlgParams.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"LEVELS_PROBE";

OdDbDatabase* database() { return curDoc() ? curDoc()->database() : nullptr; }

void fileMark(OdDbDatabase* db, const char16_t* mark, double lastLeg, const OdDbObjectId& formworkCut) {
  YlRcBarVertexArray v;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(1, lastLeg, 0)})
    v.append(new YlRcBarVertex(p, OdGeVector3d(), 0.0, false, false, 0.03));
  YlRcBarDefinitionPtr definition(
      new YlRcBarDefinition(&v, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(), nullptr,
                            nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, mark, 0, -1, true, -1, 0, u"21",
                            -1.0, -1.0),
      kOdRxObjAttach);
  definition->setNrItemSimple(mark);
  definition->appendFormworkCut(formworkCut);
  OdDbObjectId id;
  YlRcBarItems(db).mergeDef(definition.get(), id);
}

void scene(OdEdCommandContext*) {
  OdDbDatabase* db = database();
  if (!db) return;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  formwork->setConcreteClass(u"C30/37");
  const OdDbObjectId formworkId = space->appendOdDbEntity(formwork.get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setFormworkId(formworkId);
  const OdDbObjectId cutId = space->appendOdDbEntity(cut.get());
  cut.release();
  fileMark(db, u"1", 0.5, cutId);
  fileMark(db, u"2", 0.75, cutId);
  ovPrintf(u"SCENE marks 1 2\n");
}

template <class Fn>
Fn entry(HMODULE library, const char* name) {
  return library ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

void run(OdEdCommandContext*) {
  HMODULE edit = LoadLibraryW(u"PvReoEdit.dll");
  const HWND parent = GetActiveWindow();

  HoleCreationData hole;
  hole.parent = parent;
  hole.mark = 7;
  hole.buttonFlags = 1;
  hole.viewGiven = 1;
  hole.cover = 25;
  hole.Surftab = 4;
  if (auto holeDlg = entry<int32_t (*)(void*)>(edit, "HoleCreationDlg")) {
    const int32_t code = holeDlg(&hole);
    ovPrintf(u"HOLE %d mark=%d cover=%g Surftab=%d\n", code, hole.mark, hole.cover, hole.Surftab);
  }

  ItemUnificationData options;
  options.parent = parent;
  options.diameter = -1;
  if (auto optionsDlg = entry<int32_t (*)(void*)>(edit, "ItemUnificationDlg")) {
    const int32_t code = optionsDlg(&options);
    ovPrintf(u"OPTIONS %d scope=%d length1=%g length2=%g mode=%d off=%d diameter=%g\n", code, options.scope,
             options.length1, options.length2, options.lengthMode, int(options.diameterOff), options.diameter);
  }

  HMODULE comparison = LoadLibraryW(win::utf8ToUtf16(LEVELS_APP).c_str());
  auto compare = entry<int32_t (*)(HWND, const char16_t*, const char16_t*, uint8_t*)>(
      comparison, "LevelsTest_ItemUnificationParam");
  auto seen = entry<const char16_t* (*)()>(comparison, "LevelsTest_Seen");
  if (!compare || !seen) {
    ovPrintf(u"COMPARE no library: %s\n", win::utf8ToUtf16(win::moduleLoadError()).c_str());
    return;
  }
  uint8_t kept = 7;
  const int32_t code = compare(parent, u"1", u"2", &kept);
  ovPrintf(u"COMPARE %d kept=%d\n", code, int(kept));
  std::u16string lines = seen();
  for (size_t at = 0, end; (end = lines.find(u'\n', at)) != std::u16string::npos; at = end + 1)
    ovPrintf(u"SHOWN %s\n", lines.substr(at, end - at).c_str());
}

void levels(OdEdCommandContext*) {
  HMODULE library = LoadLibraryW(win::utf8ToUtf16(LEVELS_APP).c_str());
  auto levelDlg = entry<int32_t (*)(LevelDlgParams*)>(library, "LevelsTest_LevelDlg");
  if (!levelDlg) {
    ovPrintf(u"LEVELS no library\n");
    return;
  }
  LevelDlgParams record;
  record.hwndOwner = GetActiveWindow();
  record.levelsOn = 1;
  record.diameter = 0.012;
  const int32_t code = levelDlg(&record);
  ovPrintf(u"LEVELS %d levelsOn=%d level1=%d level2=%d level3=%d diameter=%g\n", code, record.levelsOn,
           record.level1, record.level2, int(record.level3), record.diameter);
  // Level one on its own: the rows the real bar plug-in gave, one "row ..." line each.
  auto levelOne = entry<int32_t (*)(LevelDlgParams*)>(library, "LevelsTest_LevelOne");
  auto seen = entry<const char16_t* (*)()>(library, "LevelsTest_Seen");
  if (!levelOne || !seen) return;
  const int32_t ended = levelOne(&record);
  const std::u16string lines = seen();
  size_t rows = 0;
  for (size_t at = 0; (at = lines.find(u"row ", at)) != std::u16string::npos; at += 4) ++rows;
  ovPrintf(u"LEVELONE %d rows=%d\n", ended, int(rows));
}

class LevelsProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"UNIFYSCENE", u"UNIFYSCENE", OdEdCommand::kModal, scene);
    odedRegCmds()->addCommand(kGroup, u"UNIFYRUN", u"UNIFYRUN", OdEdCommand::kModal, run);
    odedRegCmds()->addCommand(kGroup, u"LEVELRUN", u"LEVELRUN", OdEdCommand::kModal, levels);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(LevelsProbe)
