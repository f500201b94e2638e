// The edit-any-selection command: the selection sorted into one kind (or a mixed one), the editor it goes
// to with the row flag, the entities on locked layers, and the general property edit of a mixed selection
// in the formwork edit sheet.
#include <cstring>

#include "DbLine.h"
#include "FormworkEditData.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShTable.h"
#include "command_scene.h"
#include "row_env.h"
#include "win/msgbox.h"

namespace {

// The tests share one bar definition, def, from which references and rows are placed. Helpers
// return ids, not open objects, so a command run afterwards can open the entities itself.
class EditAll : public CommandScene {
protected:
  void SetUp() override {
    CommandScene::SetUp();
    def = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  }
  OdDbObjectId rowReference() {
    YlRcBarRowReferencePtr made = makeRow(def, {{0, 0}, {0, 800}}, 0.0, {{4, 200}}, 0.0);
    const OdDbObjectId id = append(made.get());
    made->setLayer(OdString(u"0"));
    return id;
  }
  // T has to be an entity class with createObject. The layer is set by name after append, once the
  // entity belongs to a database that can resolve the name.
  template <class T>
  OdDbObjectId made() {
    OdSmartPtr<T> object = T::createObject();
    const OdDbObjectId id = append(object.get());
    object->setLayer(OdString(u"0"));
    return id;
  }
  // Rebuilds the sheet's record from its logged hex. The size is checked before the copy, as a
  // record of another layout would overrun or half fill this one; on a mismatch the test fails and
  // a default record comes back.
  static FormworkEditData recordOf(const std::string& line) {
    FormworkEditData record;
    const std::vector<unsigned char> bytes = recordBytes(line);
    EXPECT_EQ(bytes.size(), sizeof record);
    if (bytes.size() == sizeof record) std::memcpy(static_cast<void*>(&record), bytes.data(), sizeof record);
    return record;
  }
  static int16_t colorOf(const OdDbObjectId& id) {
    PvReoDbObjectPointer<OdDbEntity> e(id, OdDb::kForRead);
    return static_cast<int16_t>(e.object()->colorIndex());
  }
  static OdString layerOf(const OdDbObjectId& id) {
    PvReoDbObjectPointer<OdDbEntity> e(id, OdDb::kForRead);
    return e.object()->layer();
  }

  OdDbObjectId def;
};

// The first object that counts sets the kind, later ones of that kind raise the count, and any
// other makes the plan mixed. So two references and a line give kBars, mixed, 2, while a line
// ahead of a reference gives kNone, mixed, 0.
TEST_F(EditAll, KindsOfASelection) {
  const OdDbObjectId ref = reference(def), ref2 = reference(def), row = rowReference(), row2 = rowReference();
  const OdDbObjectId cut = barCut(ref, home), rows = rowCut(row, 3, 200.0), other = line();
  {
    // The loop below expects lockedSkipped to be false in each case, so the row cut goes to layer
    // 0 like the other objects. The block closes it again before the selection is classified.
    PvReoDbObjectPointer<OdDbEntity> e(rows, OdDb::kForWrite);
    e.object()->setLayer(OdString(u"0"));
  }
  const OdDbObjectId formwork = made<YlRcFormwork>(), formworkCut = made<YlRcFormworkCut>();
  const OdDbObjectId cut2d = made<YlRcFormworkCut2d>(), view = made<YlRcCutView>(), scheme = made<YlRcBarSummary>();
  const OdDbObjectId table = made<YlShTable>(), table2 = made<YlShTable>();
  // Attaching hands the reference that new created to the smart pointer without adding a second
  // one.
  YlShBarDescriptionPtr description(
      new YlShBarDescription(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A", nullptr, true),
      kOdRxObjAttach);
  const OdDbObjectId descriptionId = append(description.get());
  description->setLayer(OdString(u"0"));
  const OdDbObjectId dimension = made<YlShBarRowDimension>();
  using K = EditKind;
  const struct {
    const char* what;
    OdArray<OdDbObjectId> selection;
    EditKind kind;
    bool mixed;
    int32_t counted;
    // True for a row or a row cut selected alone; a second object of the same kind turns it off,
    // though the kind stays.
    bool singleRow;
  } cases[] = {
      {"one bar reference", list({ref}), K::kBars, false, 1, false},
      {"one row reference: the row flag", list({row}), K::kBars, false, 1, true},
      {"two row references: no row flag", list({row, row2}), K::kBars, false, 2, false},
      {"a reference and a row are one kind", list({ref, row}), K::kBars, false, 2, false},
      {"one row cut: the row flag", list({rows}), K::kBarCuts, false, 1, true},
      {"a bar cut and a row cut", list({cut, rows}), K::kBarCuts, false, 2, false},
      {"a reference and a bar cut", list({ref, cut}), K::kBars, true, 1, false},
      {"references and a line", list({ref, ref2, other}), K::kBars, true, 2, false},
      {"a line first", list({other, ref}), K::kNone, true, 0, false},
      {"a formwork element", list({formwork}), K::kFormwork, false, 1, false},
      {"a formwork cut", list({formworkCut}), K::kFormworkCut, false, 1, false},
      {"a 2D formwork cut", list({cut2d}), K::kFormworkCut2d, false, 1, false},
      {"a cut view", list({view}), K::kCutView, false, 1, false},
      {"a description", list({descriptionId}), K::kDescription, false, 1, false},
      {"a row dimension", list({dimension}), K::kRowDimension, false, 1, false},
      {"a scheme", list({scheme}), K::kScheme, false, 1, false},
      {"two tables", list({table, table2}), K::kTable, false, 2, false},
      {"a null id is passed over", list({OdDbObjectId(), ref}), K::kBars, false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EditSelectionPlan plan = ClassifyEditSelection(c.selection);
    EXPECT_EQ(plan.kind, c.kind);
    EXPECT_EQ(plan.mixed, c.mixed);
    EXPECT_EQ(plan.counted, c.counted);
    EXPECT_EQ(plan.singleRow, c.singleRow);
    EXPECT_FALSE(plan.lockedSkipped);
  }
  // Each kind's editor; tables take no arguments and are one call however many are selected.
  EXPECT_STREQ(EditExportOf(K::kFormworkCut2d, true), "EditFormworkCut2DMono");
  // The flag picks between the Mono and the Multi export of a kind; for tables it is passed but
  // the name has no such pair.
  EXPECT_STREQ(EditExportOf(K::kFormworkCut2d, false), "EditFormworkCut2DMulti");
  EXPECT_STREQ(EditExportOf(K::kTable, false), "BarTableEdit_cmd");
  EXPECT_EQ(std::u16string(EditModuleOf(K::kTable)), u"PvReoBarTable.orx");
  // Bars have no module name, so the pointer itself is compared: building a string from null, as
  // done for the table above, would be undefined.
  EXPECT_EQ(EditModuleOf(K::kBars), nullptr);
}

TEST_F(EditAll, LockedLayersAndTheMessage) {
  layer(u"LOCKED", true);
  // line() asks for its layer as well, and LOCKED has to stay locked through that call; otherwise
  // b would remain in the plan beside the free reference and make it mixed.
  const OdDbObjectId a = reference(def, OdDbObjectId(), u"LOCKED"), b = line(u"LOCKED");
  const OdDbObjectId free = reference(def);
  EditSelectionPlan plan = ClassifyEditSelection(list({a, free, b}));
  EXPECT_TRUE(plan.lockedSkipped);
  // Fatal on purpose, since the next check indexes the first id.
  ASSERT_EQ(plan.ids.size(), 1u);
  EXPECT_EQ(plan.ids[0], free);
  EXPECT_FALSE(plan.mixed);  // the line lies on the locked layer: what is left is bars alone
  // All on locked layers: text 6052 once and nothing else.
  pickFirst({a, b});
  EditAll_cmd();
  const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find(u"6052"), std::u16string::npos);
  EXPECT_TRUE(dialogCalls().empty());
}

TEST_F(EditAll, DoubleClickOnAReferenceOpensThePropertySheet) {
  const OdDbObjectId ref = reference(def);
  pickFirst({ref});
  EditAll_cmd();
  std::vector<std::string> calls = dialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  // rfind from position 0 tests for a prefix only, and the space in it keeps out entries whose
  // names merely begin with BarEdit.
  EXPECT_EQ(calls[0].rfind("BarEdit ", 0), 0u);
  // No pick-first selection and nothing selected at the prompt: the command ends.
  pickFirst({});
  // Taking the log above emptied it, so an empty log after this run means that no further dialog
  // was opened.
  EditAll_cmd();
  EXPECT_TRUE(dialogCalls().empty());
}

TEST_F(EditAll, MixedSelectionGetsTheGeneralPropertyEdit) {
  layer(u"A", false, 1);
  layer(u"B", false, 2);
  const OdDbObjectId ref = reference(def, OdDbObjectId(), u"A", 5, 2.0), other = line(u"B", 5);
  {
    // The reference was made with scale 2.0, so the line gets the same and the sheet has a shared
    // scale to show. The block closes the line before the command opens it.
    PvReoDbObjectPointer<OdDbEntity> e(other, OdDb::kForWrite);
    e.object()->setLinetypeScale(2.0);
  }
  // Shown: the shared colour and scale, no layer (they differ); cancelled nothing changes.
  pickFirst({ref, other});
  EditAll_cmd();
  std::vector<std::string> calls = dialogCalls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].rfind("FormworkEdit ", 0), 0u);
  FormworkEditData shown = recordOf(calls[0]);
  EXPECT_EQ(shown.kind, 0);
  EXPECT_EQ(shown.noElementPage, 1);
  EXPECT_EQ(shown.colorIndex, 5);
  // An empty string stands for layers that differ, here A and B.
  EXPECT_EQ(shown.layer[0], 0);
  EXPECT_EQ(shown.linetypeScale, 2.0);
  // No answer has been set since SetUp reset the library, so this first run counts as cancelled
  // and the colour stays 5.
  EXPECT_EQ(colorOf(ref), 5);
  // Accepted with colour 3 and the layer left empty: both take the colour, each keeps its layer.
  answer(1);
  // The patch is laid over the record as raw bytes, so the constant has the 4 bytes of an int32_t,
  // not the int16_t that colorOf returns.
  const int32_t three = 3;
  patch(offsetof(FormworkEditData, colorIndex), &three, sizeof three);
  pickFirst({ref, other});
  EditAll_cmd();
  EXPECT_EQ(dialogCalls().size(), 1u);
  EXPECT_EQ(colorOf(ref), 3);
  EXPECT_EQ(colorOf(other), 3);
  EXPECT_EQ(layerOf(ref), OdString(u"A"));
  EXPECT_EQ(layerOf(other), OdString(u"B"));
  // A layer chosen goes to all of them; one the drawing lacks leaves every layer as it was.
  const char16_t b[] = u"B";
  // sizeof takes in the closing zero, so "B" is 4 bytes and the name ends there whatever the field
  // held before.
  patch(offsetof(FormworkEditData, layer), b, sizeof b);
  pickFirst({ref, other});
  EditAll_cmd();
  // Only the reference can show the change, as the line was on B already.
  EXPECT_EQ(layerOf(ref), OdString(u"B"));
  const char16_t missing[] = u"NOSUCH";
  patch(offsetof(FormworkEditData, layer), missing, sizeof missing);
  pickFirst({ref, other});
  EditAll_cmd();
  // Both were on B before this run, so B here means that the unknown name was not applied.
  EXPECT_EQ(layerOf(ref), OdString(u"B"));
  EXPECT_EQ(layerOf(other), OdString(u"B"));
}

// The first linetype scale that is not zero is the one compared; two that differ give 0 for good.
TEST_F(EditAll, SharedScaleOfTheGeneralEdit) {
  // Zero is both the start value and the answer for scales that differ, and the two must not be
  // confused. With 1, 3, 3 the second scale gives 0, and the third must not start afresh and show
  // 3; with 2, 1, 2 it must not bring back 2.
  const struct {
    const char* what;
    std::vector<double> scales;
    double shown;
  } cases[] = {
      {"all the same", {2.0, 2.0, 2.0}, 2.0},
      {"the first two differ", {1.0, 3.0, 3.0}, 0.0},
      {"two differ, a third like the first", {2.0, 1.0, 2.0}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdArray<OdDbObjectId> ids;
    for (double s : c.scales) {
      const OdDbObjectId id = line();
      // Opened anew for each line and closed at the end of the pass, so no line is still open for
      // writing when the edit runs.
      PvReoDbObjectPointer<OdDbEntity> e(id, OdDb::kForWrite);
      e.object()->setLinetypeScale(s);
      ids.append(id);
    }
    // The ids go straight to the edit, without a pick-first selection or the sorting into kinds.
    // With no answer set the sheet is cancelled and the result is false, but the record it was
    // shown is logged all the same.
    EXPECT_FALSE(RunGeneralPropertyEdit(ids));
    std::vector<std::string> calls = dialogCalls();
    // The log is taken in each pass, so the count is one per case and not a running total.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(recordOf(calls[0]).linetypeScale, c.shown);
  }
}

}  // namespace
