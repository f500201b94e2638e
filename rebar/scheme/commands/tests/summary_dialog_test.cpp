// The scheme dialog run for the scheme command through the tests' dialog library: the element and BAR layer
// tables it is shown, what the user changed written back, the filters made of the choice.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "LayerStandardCopy.h"
#include "ProcAddress.h"
#include "SchemeDialog.h"
#include "YlRcFormwork.h"
#include "definition_env.h"
#include "scheme_record.h"
#include "win/module.h"

namespace {

using Edit = void (*)(void*, void*, void*, void*);

// What the test's user does in the dialog, and what the dialog was shown.
struct User {
  static inline std::vector<std::u16string> shownElements;
  static inline unsigned shownLayers = 0;
  static inline bool selElem = true, selLayer = true;
  static void edit(void* d, void* s, void*, void*) {
    auto& data = *static_cast<SchemeData*>(d);
    shownElements.clear();
    for (char16_t* n : data.ElemNames) shownElements.emplace_back(n);
    shownLayers = data.LayerNames.size();
    // S1: a count changed by less than 0.001 and its flag cleared; S2: a count of 3; S3: a count of 0.
    data.ElemCounts[0] += 0.0005;
    data.ElemWorkOut[0] = 0;
    data.ElemCounts[1] = 3.0;
    data.ElemCounts[2] = 0.0;
    data.SelElem = selElem;
    data.SelLayer = selLayer;
    for (int32_t& chosen : data.LayerSel) chosen = 0;  // no layer chosen
    (void)s;
  }
};

class SchemeDialogRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_NE(StartLayerManager(), nullptr);
  }
  void SetUp() override {
    ASSERT_NE(m_library, nullptr);
    GetProcAs<void (*)(int32_t, Edit)>(m_library, "SummaryDlg_Set")(1, &User::edit);
  }
  void TearDown() override { FreeLibrary(m_library); }
  OdDbObjectId element(const char16_t* name, double count) {
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    if (name) f->setName(name);
    f->setCount(count);
    OdDbBlockTableRecordPtr space = m_drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(f.get());
  }
  ScratchDrawing m_drawing;
  HMODULE m_library = LoadLibraryW(u"PvReoBarSummary.dll");
};

TEST_F(SchemeDialogRun, ChangesWrittenBackAndFiltersMade) {
  const OdDbObjectId s1 = element(u"S1", 1.0), unnamed = element(nullptr, 1.0), s2 = element(u"S2", 2.0),
                     s3 = element(u"S3", 4.0);
  for (bool selElem : {true, false}) {
    SCOPED_TRACE(selElem ? "SelElem on" : "SelElem off");
    User::selElem = selElem;
    SchemeData data;
    data.ElemIds = OdArray<OdDbObjectId>({s1, unnamed, s2, s3});
    SchemeSettings settings;
    settings.ElemFilter.append(unnamed);
    SchemeLineSettings lines;
    ASSERT_EQ(CallSchemeDialog(data, settings, lines, nullptr, "showSummaryDlg"), 1);
    // The unnamed element never reached the dialog; the tables are freed, the named elements kept.
    EXPECT_EQ(User::shownElements, (std::vector<std::u16string>{u"S1", u"S2", u"S3"}));
    EXPECT_GT(User::shownLayers, 0u);
    EXPECT_EQ(data.ElemIds, OdArray<OdDbObjectId>({s1, s2, s3}));
    EXPECT_TRUE(data.ElemNames.isEmpty() && data.LayerNames.isEmpty() && data.ElemCounts.isEmpty() &&
                data.ElemWorkOut.isEmpty() && data.LayerSel.isEmpty());
    // No layer chosen: no layer filter.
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
