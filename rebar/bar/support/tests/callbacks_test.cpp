// The module answers every name the dialog libraries bind, and with no command running each callback
// gives its fixed answer.
#include <dlfcn.h>

#include <string>

#include "BarPlacingCallbacks.h"
#include "FieldCallbacks.h"
#include "RowPreviewCallbacks.h"
#include "definition_env.h"

namespace {

// The names of the dialogs' binding of the bar plug-in, all bound at once.
const char* const kBoundNames[] = {
    "CutNames", "VisButtonEnabled", "SetCurrentView", "Pudorys", "CutsWithVectors", "GetCurrentCutName",
    "SetVisibleCut", "GetGLCutsNew", "VisibilityForGLNew", "GetDiameter", "ChangeRowDist", "CurrentViewExists",
    "SetDataLevel1", "GetSegments", "GetSegments2", "GetDataLevel2", "SetDataLevel2", "SetPositionAdjust",
    "FirstFreeItem", "FirstSpace", "NextSpace", "PrevSpace", "GetGlFormwork1", "GetGlFormwork2",
    "GetGlFormwork3", "GetGlFormwork4", "ChangeCover", "BarForGL", "GetBarDiameter", "GetRowSetting",
    "GetRowSetting2", "GetRowSetting3", "SetLevelParam", "GetDistFromRefPnt", "GetLevelParam", "CheckNameLevel",
    "GetCoverOrDrop", "ChangeFieldWidth", "BarPreview", "GetBarNumbers", "GetGlFormwork5", "GetBarPoints",
    "SaveViewUcs", "CancelDialog", "InsertInCover", "CoverBarSelection", "InsertInCoverBM", "GetEndPoints",
    "RestoreCurrentView", "GetSteel", "SetRadArcData", "CreateDef", "TypeForms", "DefineFromCurve",
    "DefineFromSelected", "GetShapePoints", "SetBarInsertPoint", "GetBarInsertPoint", "SetBarCut", "GetBarCut",
    "ReverseCamera", "SelectBar", "SelectCurve", "SelectBars", "Points", "GetCovering", "SelectBarForDef",
    "IsItemDef", "GetBarNewAngles"};
// The count is fixed at compile time, so a name lost or added by accident while the table is
// edited stops the build instead of quietly changing what the export test covers.
static_assert(sizeof kBoundNames / sizeof kBoundNames[0] == 69);

// Counts the calls of countName. The test of the answers expects it to stay 0, so a callback that
// reports even one name shows up.
int g_names = 0;
void countName(const char16_t*, bool) { ++g_names; }

}  // namespace

TEST(DialogCallbacks, EveryBoundNameIsExported) {
  // RTLD_NOLOAD gives a handle only when the module is already mapped, so this looks at the copy
  // the host loaded and never brings in one of its own. The handle still adds a reference, which
  // the dlclose below gives back.
  void* module = dlopen((std::string(ORVA_BIN_DIR) + "/PvReoBar.orx").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  for (const char* name : kBoundNames) EXPECT_NE(dlsym(module, name), nullptr) << name;
  // These two are exported as well but stand outside the table, so they do not count towards its
  // 69 names.
  for (const char* name : {"InsertBarsToPlane", "GetDataLevelParam"})
    EXPECT_NE(dlsym(module, name), nullptr) << name;
  dlclose(module);
}

TEST(DialogCallbacks, AnswersWithNoCommandRunning) {
  ScratchDrawing drawing;
  // The start values are non-zero and differ from one another, so a callback that stores a result
  // or clears an output is caught by the checks at the end.
  double a = 1.5, b = 2.5, c = 3.5;
  uint8_t side = 7;
  int32_t edge = 2, level = 9;
  char16_t name[] = u"level";
  // The callbacks run while this array is being initialised, in the order written; the loop after
  // it only compares the stored answers.
  struct Case {
    const char* name;
    int32_t answer, expected;
  } cases[] = {
      {"GetRowSetting", GetRowSetting(nullptr, nullptr), 0},
      {"GetRowSetting2", GetRowSetting2(nullptr, nullptr), 1},
      {"GetRowSetting3", GetRowSetting3(nullptr, nullptr), 0},
      {"InsertInCoverBM", InsertInCoverBM(0.1, 1, &side, 0, nullptr), 0},
      {"GetEndPoints", GetEndPoints(&a, &b), 0},
      {"GetGlFormwork5", GetGlFormwork5(), 0},
      {"ChangeRowDist", ChangeRowDist(OdDbObjectId()), 0},
      {"ChangeFieldWidth", ChangeFieldWidth(2.0, 1), 0},
      {"GetCoverOrDrop", GetCoverOrDrop(&edge, &side, &a), 0},
      {"InsertInCover", InsertInCover(0.1, 1, &a, &b, &c, &a, &side, 0, nullptr), 0},
      {"GetDistFromRefPnt", GetDistFromRefPnt(&side, &a), 0},
      {"GetLevelParam", GetLevelParam(nullptr, &level), 0},
      {"SetLevelParam", SetLevelParam(1, 1), 0},
      {"CheckNameLevel", CheckNameLevel(name), -1},
      {"GetGlFormwork1", GetGlFormwork1(), 0},  // a null bar: nothing to show
      {"GetGlFormwork2", GetGlFormwork2(), 0},
      {"GetGlFormwork3", GetGlFormwork3(countName, nullptr, 0), 1},
      {"GetGlFormwork4", GetGlFormwork4(countName, nullptr, nullptr), 1},
  };
  for (const Case& k : cases) EXPECT_EQ(k.answer, k.expected) << k.name;
  // These four have no answer to compare. What counts is that they return, two of them after a
  // null argument, and that a, b and c keep their values.
  GetBarNewAngles(&a, &b, &c);
  GetDataLevelParam(nullptr);
  SetRadArcData(nullptr);
  InsertBarsToPlane();
  // Nothing the dialog handed over was touched.
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, 3.5);
  EXPECT_EQ(side, 7);
  EXPECT_EQ(edge, 2);
  EXPECT_EQ(level, 9);
  EXPECT_EQ(std::u16string(name), u"level");
  // GetGlFormwork3 and GetGlFormwork4 were given countName and answered 1, yet neither reported a
  // name through it.
  EXPECT_EQ(g_names, 0);
}
