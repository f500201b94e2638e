// The scheme dialog run for the scheme command through the scheme dialog library's scripted user: the
// element table it is shown, what the user changed written back, the filters made of the choice.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "LayerStandardCopy.h"
#include "ProcAddress.h"
#include "SchemeDialog.h"
#include "YlRcFormwork.h"
#include "HostScript.h"
#include "TZDataIteming.h"
#include "definition_env.h"
#include "dialog_user.h"
#include "factory_texts.h"
#include "scheme_record.h"
#include "ui/script.h"
#include "win/module.h"

namespace {

// What the test's user does in the scheme dialog (template 101, shown again after each of its buttons):
// the element and layer table (165) of button 1108, where S1's count is changed by less than 0.001 and its flag cleared, S2 gets a count of 3 and
// S3 one of 0, the elements chosen or not, no layer filter; then OK, and the construction line is picked.
std::u16string userActions(bool selElem) {
  return std::u16string(u"expect 101 { click 1108 }; expect 165 { check 1001 1; ") +
         u"cell 1109 0 2; type focus \"1.0005\"; key focus enter; cell 1109 0 1; " +
         u"cell 1109 1 2; type focus \"3\"; key focus enter; cell 1109 2 2; type focus \"0\"; key focus enter; " +
         (selElem ? u"" : u"check 1001 0; ") + u"check 1005 0; ok }; expect 101 { ok }";
}

class SchemeDialogRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_NE(StartLayerManager(), nullptr);
    ASSERT_TRUE(LoadTextDatabase());  // the table's yes and no
  }
  void TearDown() override {
    ui::script::clear();
    ovhost::scriptClear();
  }
  OdDbObjectId element(const char16_t* name, double count) {
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    if (name) f->setName(name);
    f->setCount(count);
    OdDbBlockTableRecordPtr space = m_drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(f.get());
  }
  ScratchDrawing m_drawing;
  TestHostWindows m_windows;
};

TEST_F(SchemeDialogRun, ChangesWrittenBackAndFiltersMade) {
  const OdDbObjectId s1 = element(u"S1", 1.0), unnamed = element(nullptr, 1.0), s2 = element(u"S2", 2.0),
                     s3 = element(u"S3", 4.0);
  for (bool selElem : {true, false}) {
    SCOPED_TRACE(selElem ? "SelElem on" : "SelElem off");
    ASSERT_TRUE(ui::script::load(userActions(selElem)));
    ovhost::scriptClear();
    ovhost::scriptAppend(u"0,0\n");  // the construction line
    SchemeData data;
    data.ElemIds = OdArray<OdDbObjectId>({s1, unnamed, s2, s3});
    SchemeSettings settings;
    settings.ElemFilter.append(unnamed);
    SchemeLineSettings lines;
    TZDataItemingBar items;
    ASSERT_EQ(CallSchemeDialog(data, settings, lines, &items, "showSummaryDlg"), 1);
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    // The unnamed element never reached the dialog (the three rows were S1, S2, S3); the tables are freed,
    // the named elements kept.
    EXPECT_EQ(data.ElemIds, OdArray<OdDbObjectId>({s1, s2, s3}));
    EXPECT_TRUE(data.ElemNames.isEmpty() && data.LayerNames.isEmpty() && data.ElemCounts.isEmpty() &&
                data.ElemWorkOut.isEmpty() && data.LayerSel.isEmpty());
    // No layers chosen: no layer filter.
    EXPECT_TRUE(settings.LayerFilter.isEmpty());
    YlRcFormworkPtr f1 = YlRcFormwork::cast(s1.openObject()), f2 = YlRcFormwork::cast(s2.openObject()),
                    f3 = YlRcFormwork::cast(s3.openObject());
    if (selElem) {
      EXPECT_DOUBLE_EQ(f1->count(), 1.0);  // less than 0.001
      EXPECT_FALSE(f1->workOut());         // the flag alone
      EXPECT_DOUBLE_EQ(f2->count(), 3.0);
      EXPECT_DOUBLE_EQ(f3->count(), 4.0);  // 0 is not a count
      EXPECT_EQ(settings.ElemFilter, OdArray<OdDbObjectId>({s2, s3}));
    } else {
      EXPECT_TRUE(settings.ElemFilter.isEmpty());
    }
    f1.release();
    f2.release();
    f3.release();
    // Back as they were for the next round.
    YlRcFormwork::cast(s1.openObject(OdDb::kForWrite))->setWorkOut(true);
    YlRcFormwork::cast(s2.openObject(OdDb::kForWrite))->setCount(2.0);
  }
}

TEST_F(SchemeDialogRun, MissingExportRunsNoDialog) {
  SchemeData data;
  data.ElemIds.append(element(u"S1", 1.0));
  SchemeSettings settings;
  SchemeLineSettings lines;
  EXPECT_EQ(CallSchemeDialog(data, settings, lines, nullptr, "noSuchDialog"), 0);
  EXPECT_TRUE(data.ElemNames.isEmpty() && data.LayerNames.isEmpty());
}

}  // namespace
