// The entity properties of edited bars and the spacing of their rows: whole marks against the selection, a
// mixed value left alone, a layer that cannot be made, and the new bar spacing dialog of the tests'
// PvReoEdit.dll with the record it receives, its factor applied once per row.
#include <cstring>
#include <string>
#include <vector>

#include "NewBarsDistData.h"
#include "OvHost.h"
#include "YlRcBarCut.h"
#include "edit_scene.h"
#include "module_log.h"
#include "row_env.h"
#include "win/text.h"

namespace {

class EditProperties : public EditScene {
protected:
  void SetUp() override {
    EditScene::SetUp();
    dialogs = LoadLibraryW(win::utf8ToUtf16(std::string(EDIT_TEST_MODS) + "/full/PvReoEdit.dll").c_str());
    ASSERT_NE(dialogs, nullptr);
    procOf<void (*)()>(dialogs, "EditDlg_Clear")();
    std::memcpy(work.untouched.layer, u"0", sizeof u"0");
    work.untouched.colorIndex = -1;
    work.untouched.linetypeScale = 1.0;
    work.untouched.barDiameter = 12.0;
    std::memcpy(work.untouched.steelGrade, u"B500B", sizeof u"B500B");
    edited = work.untouched;
  }
  void TearDown() override {
    if (dialogs) FreeLibrary(dialogs);
  }
  void dialogAnswers(int32_t answer, double factor) {
    procOf<void (*)(int32_t)>(dialogs, "EditDlg_SetAnswer")(answer);
    procOf<void (*)(double)>(dialogs, "EditDlg_SetFactor")(factor);
  }
  std::vector<std::string> dialogLog() { return takeModuleLog(dialogs, "EditDlg_Log", "EditDlg_Clear"); }
  static YlRcBarReferencePtr bar(const OdDbObjectId& id) { return YlRcBarReference::cast(id.safeOpenObject()); }
  OdDbObjectId row(const OdDbObjectId& definition) {
    YlRcBarRowReferencePtr made = makeRow(definition, {{0, 0}, {0, 2000}}, 0.0, {{5, 200}}, 0.0);
    const OdDbObjectId id = append(made.get());
    made.release();
    return id;
  }
  OdDbObjectId rowCut(const OdDbObjectId& rowId) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
    cut->setRefId(rowId);
    const OdDbObjectId id = append(cut.get());
    cut.release();
    return id;
  }

  HMODULE dialogs = nullptr;
  BarEditParams edited;
};

TEST_F(EditProperties, WholeMarksAndSelectedBars) {
  const OdDbObjectId five = mark(u"5", {{0, 0, 0}, {1, 0, 0}}), six = mark(u"6", {{0, 0, 0}, {2, 0, 0}});
  const OdDbObjectId a = reference(five, home), b = reference(five, home), c = reference(five);
  const OdDbObjectId other = reference(six, home);
  const OdDbObjectId cutOfA = barCut(a, home);

  // A whole-mark edit picked through a bar cut: every bar of the mark, however it was found, once.
  edited.colorIndex = 3;
  edited.linetypeScale = 2.5;
  ChangeRefProperties(edited, work, list({cutOfA}), true);
  for (const OdDbObjectId& id : {a, b, c}) {
    EXPECT_EQ(bar(id)->colorIndex(), 3);
    EXPECT_EQ(bar(id)->linetypeScale(), 2.5);
  }
  EXPECT_EQ(bar(other)->colorIndex(), 256);
  OdArray<OdDbObjectId> entities;
  CollectDefinitionEntities(list({five, six, five}), entities);
  EXPECT_EQ(entities, list({a, b, c, cutOfA, other}));

  // Part of a mark: the selection alone; the mixed colour left mixed writes no colour.
  work.untouched.colorIndex = -1;
  edited.colorIndex = -1;
  work.untouched.linetypeScale = 2.5;
  edited.linetypeScale = 0.5;
  ChangeRefProperties(edited, work, list({b}), false);
  EXPECT_EQ(bar(b)->linetypeScale(), 0.5);
  EXPECT_EQ(bar(b)->colorIndex(), 3);
  EXPECT_EQ(bar(a)->linetypeScale(), 2.5);
}

TEST_F(EditProperties, ALayerThatCannotBeMadeKeepsTheBarsLayer) {
  const OdDbObjectId five = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId a = reference(five, home, u"BARS");
  const OdDbObjectId before = bar(a)->layerId();
  std::memcpy(edited.layer, u"NEW", sizeof u"NEW");
  // Without a layer manager to answer the formwork plug-in makes no layer: the bar stays where it was.
  const OdDbObjectId made = LayerIdByName(u"NEW");
  ChangeRefProperties(edited, work, list({a}), false);
  EXPECT_EQ(bar(a)->layerId(), made.isNull() ? before : made);
}

TEST_F(EditProperties, RowSpacingFollowsTheDialogsFactor) {
  const OdDbObjectId five = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId rowId = row(five), cutId = rowCut(rowId), plain = reference(five, home);
  edited.keepRowSpacing = 0;
  edited.barDiameter = 16.0;
  std::memcpy(edited.steelGrade, u"B550", sizeof u"B550");
  std::memcpy(edited.concreteClass, u"C30/37", sizeof u"C30/37");

  // The row with its own cut: spaced once. The dialog gets the diameters, the texts and the spacing range.
  dialogAnswers(1, 2.0);
  ChangeRefProperties(edited, work, list({rowId, cutId}), false);
  EXPECT_EQ(groupsOf(YlRcBarRowReference::cast(rowId.safeOpenObject()).get()),
            (std::vector<std::pair<double, double>>{{10, 100}}));
  const std::vector<std::string> calls = dialogLog();
  ASSERT_EQ(calls.size(), 1u);
  NewBarsDistData expected;
  expected.oldDiameter = 12.0;
  expected.newDiameter = 16.0;
  expected.minSpacing = expected.maxSpacing = 200.0;
  const std::string hex = calls[0].substr(std::strlen("NewBarsDist "));
  // The owner and the text pointers differ from run to run: the numbers are compared.
  EXPECT_EQ(hex.substr(16, 64), hexOf(&expected.oldDiameter, 32));
  EXPECT_EQ(hex.substr(128, 16), hexOf(&expected.coefficient, 8));

  // A factor of 1 changes nothing; a first entry that is no row still lets the row follow the factor.
  dialogAnswers(1, 1.0);
  ChangeRefProperties(edited, work, list({cutId}), false);
  dialogAnswers(1, 0.5);
  ChangeRefProperties(edited, work, list({plain, rowId}), false);
  EXPECT_EQ(groupsOf(YlRcBarRowReference::cast(rowId.safeOpenObject()).get()),
            (std::vector<std::pair<double, double>>{{5, 200}}));
  // Cancelled: the rows keep their spacing, the rest of the edit goes on, and the user is told so.
  const size_t was = ovhost::output().size();
  dialogAnswers(2, 2.0);
  ChangeRefProperties(edited, work, list({rowId}), false);
  EXPECT_EQ(groupsOf(YlRcBarRowReference::cast(rowId.safeOpenObject()).get()),
            (std::vector<std::pair<double, double>>{{5, 200}}));
  // (The line's text comes from the text database, which this process has not; the host run reads it.)
  EXPECT_GT(ovhost::output().size(), was);
  // Confirmed, the same dialog says nothing of the kind.
  const size_t confirmed = ovhost::output().size();
  dialogAnswers(1, 1.0);
  ChangeRefProperties(edited, work, list({rowId}), false);
  EXPECT_EQ(ovhost::output().size(), confirmed);
  // With the spacing kept, no dialog at all.
  edited.keepRowSpacing = 1;
  dialogLog();
  ChangeRefProperties(edited, work, list({rowId}), false);
  EXPECT_TRUE(dialogLog().empty());
}

}  // namespace
