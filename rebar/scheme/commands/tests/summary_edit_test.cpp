// The edit export through the tests' dialog library: what the edit dialog is shown of the selected schemes
// (the fields in which they differ, the elements and BAR layers with the filters marked) and what OK writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "LayerStandardCopy.h"
#include "ProcAddress.h"
#include "SchemeDialog.h"
#include "OvEd.h"
#include "SummaryReactors.h"
#include "TZConcreteLayer.h"
#include "TZDataIteming.h"
#include "YlRcBarItems.h"
#include "YlRcFormwork.h"
#include "definition_env.h"
#include "scheme_record.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

using EditFn = void (*)(void*, void*, void*, void*, uint32_t*);

// What the dialog was shown, and what the test's user changes.
struct Shown {
  static inline int calls = 0;
  static inline uint32_t schemeFlags = 0, lineFlags = 0, itemFlags = 0;
  static inline double height = 0.0;
  static inline std::vector<std::u16string> elements, layers;
  static inline std::vector<int32_t> elementFlags, layerFlags;
  static inline bool viewWindow = false;
  static inline double newHeight = 0.0;  // 0 leaves the height
  // The user applies the filters, marking the first element and the first key word only.
  static inline bool clearFilters = false;
  static void edit(void* d, void* s, void* l, void*, uint32_t* items) {
    ++calls;
    auto& data = *static_cast<SchemeData*>(d);
    auto& settings = *static_cast<SchemeSettings*>(s);
    schemeFlags = settings.DiffFlags;
    lineFlags = static_cast<SchemeLineSettings*>(l)->DiffFlags;
    itemFlags = items ? *items : ~0u;
    height = settings.Height;
    elements.clear();
    layers.clear();
    for (char16_t* n : data.ElemNames) elements.emplace_back(n);
    for (char16_t* n : data.LayerNames) layers.emplace_back(n);
    elementFlags.assign(data.ElemWorkOut.begin(), data.ElemWorkOut.end());
    layerFlags.assign(data.LayerSel.begin(), data.LayerSel.end());
    viewWindow = data.ViewWnd != nullptr;
    if (clearFilters) {
      settings.DiffFlags &= ~(SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter);
      for (unsigned i = 0; i < data.ElemWorkOut.size(); ++i) data.ElemWorkOut[i] = i == 0;
      for (unsigned i = 0; i < data.LayerSel.size(); ++i) data.LayerSel[i] = i == 0;
    }
    if (newHeight > 0.0) {
      settings.Height = newHeight;
      settings.DiffFlags &= ~SchemeSettings::kDiffHeight;
    }
  }
};

class EditSummaryRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_NE(StartLayerManager(), nullptr);
  }
  void SetUp() override {
    ASSERT_NE(m_library, nullptr);
    answer(1);
    Shown::calls = 0;
    Shown::newHeight = 0.0;
    win::msgBoxClear();
  }
  void TearDown() override { FreeLibrary(m_library); }
  void answer(int32_t code) { GetProcAs<void (*)(int32_t, EditFn)>(m_library, "EditDlg_Set")(code, &Shown::edit); }

  OdDbDatabase* db() { return m_document.get(); }
  OdDbObjectId scheme(const char16_t* mark, double height = 0.0) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    bar->setNrItemSimple(mark);
    OdDbObjectId definition;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), definition), 0);
    const OdDbObjectId id = addScheme(db(), definition, OdArray<OdDbObjectId>());
    if (height > 0.0) setHeight(id, height);
    return id;
  }
  static void setHeight(const OdDbObjectId& id, double height) {
    SchemeSettings s;
    YlRcBarSummary::cast(id.openObject())->getSchParams(&s);
    s.DiffFlags = ~(SchemeSettings::kDiffHeight | SchemeSettings::kDiffGapFactor);  // the gap keeps its ratio
    s.Height = height;
    YlRcBarSummary::cast(id.openObject(OdDb::kForWrite))->setSchParams(&s);
  }
  static SchemeSettings settingsOf(const OdDbObjectId& id) {
    SchemeSettings s;
    YlRcBarSummary::cast(id.openObject())->getSchParams(&s);
    return s;
  }
  OdDbObjectId element(const char16_t* name) {
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    if (name) f->setName(name);
    f->setCount(2.0);
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(f.get());
  }

  ScratchDocument m_document;
  HMODULE m_library = LoadLibraryW(u"PvReoBarSummary.dll");
};

// The flags of the first scheme are cleared: later schemes mark exactly where they differ. The filters are
// the dialog's to leave alone (bits 26 and 27 set whatever the schemes hold).
TEST_F(EditSummaryRun, DiffersFlagsMarkWhatLaterSchemesHoldOtherwise) {
  const OdDbObjectId a = scheme(u"1", 0.002), b = scheme(u"2", 0.002), c = scheme(u"3", 0.004);
  const OdDbObjectId notAScheme = element(u"E");
  const uint32_t filters = SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter;
  answer(2);  // the schemes stay as made
  const OdArray<OdDbObjectId> first({a, notAScheme});
  EditSummary(&first);
  ASSERT_EQ(Shown::calls, 1);
  EXPECT_EQ(Shown::schemeFlags, filters);
  EXPECT_EQ(Shown::lineFlags, 0u);
  EXPECT_EQ(Shown::itemFlags, 0u);
  EXPECT_TRUE(Shown::viewWindow);

  const OdArray<OdDbObjectId> equal({a, b}), differing({a, b, c});
  EditSummary(&equal);
  const uint32_t equalFlags = Shown::schemeFlags;
  EXPECT_EQ(equalFlags & SchemeSettings::kDiffHeight, 0u);
  EXPECT_EQ(Shown::lineFlags, 0u);
  EXPECT_EQ(Shown::itemFlags, 0u);
  EditSummary(&differing);
  EXPECT_EQ(Shown::schemeFlags, equalFlags | SchemeSettings::kDiffHeight);
  EXPECT_EQ(Shown::lineFlags, 0u);
  EXPECT_EQ(Shown::calls, 3);
}

// OK writes what the dialog left into every listed scheme; any other answer changes none. Nothing listed:
// no dialog.
TEST_F(EditSummaryRun, OkWritesEverySchemeOtherAnswersNone) {
  const OdDbObjectId a = scheme(u"1", 0.002), b = scheme(u"2", 0.004);
  const OdArray<OdDbObjectId> both({a, b}), none;
  Shown::newHeight = 0.005;
  answer(2);
  EditSummary(&both);
  EXPECT_DOUBLE_EQ(settingsOf(a).Height, 0.002);
  EXPECT_DOUBLE_EQ(settingsOf(b).Height, 0.004);
  answer(1);
  EditSummary(&both);
  EXPECT_DOUBLE_EQ(settingsOf(a).Height, 0.005);
  EXPECT_DOUBLE_EQ(settingsOf(b).Height, 0.005);
  EXPECT_EQ(Shown::calls, 2);
  EditSummary(&none);
  EditSummary(nullptr);
  EXPECT_EQ(Shown::calls, 2);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// Without filters every named element and every BAR key word is offered as chosen and the filters stay
// empty; a scheme's layer filter of two layers marks exactly their key words, and OK keeps them.
TEST_F(EditSummaryRun, ElementsAndKeyWordsWithTheFiltersMarked) {
  const OdDbObjectId e1 = element(u"E1"), unnamed = element(nullptr), e2 = element(u"E2");
  (void)unnamed;
  SummaryDocReactor()->updateSchemes(curDoc());  // the document's elements listed
  const OdDbObjectId s = scheme(u"1");
  const OdArray<OdDbObjectId> one({s});
  EditSummary(&one);
  ASSERT_EQ(Shown::calls, 1);
  EXPECT_EQ(Shown::elements, (std::vector<std::u16string>{u"E1", u"E2"}));
  EXPECT_EQ(Shown::elementFlags, (std::vector<int32_t>{1, 1}));
  ASSERT_GE(Shown::layers.size(), 3u);
  EXPECT_EQ(Shown::layerFlags, std::vector<int32_t>(Shown::layers.size(), 1));
  EXPECT_TRUE(settingsOf(s).ElemFilter.isEmpty());
  EXPECT_TRUE(settingsOf(s).LayerFilter.isEmpty());

  // The scheme's filters: the second element, the first and third key word's layers.
  const std::vector<std::u16string> keyWords = Shown::layers;
  {
    TZConcreteLayer manager;
    SchemeSettings f = settingsOf(s);
    f.DiffFlags = ~(SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter);
    f.ElemFilter = OdArray<OdDbObjectId>({e2});
    f.LayerFilter = OdArray<OdDbObjectId>({manager.makeConcreteLayer(keyWords[0].c_str(), 2, 0, nullptr),
                                           manager.makeConcreteLayer(keyWords[2].c_str(), 2, 0, nullptr)});
    ASSERT_TRUE(f.LayerFilter[0].isValid() && f.LayerFilter[1].isValid());
    YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))->setSchParams(&f);
  }
  const OdArray<OdDbObjectId> layersBefore = settingsOf(s).LayerFilter;
  EditSummary(&one);
  EXPECT_EQ(Shown::elementFlags, (std::vector<int32_t>{0, 1}));
  std::vector<int32_t> want(keyWords.size(), 0);
  want[0] = want[2] = 1;
  EXPECT_EQ(Shown::layerFlags, want);
  // The dialog left the filter bits set: the filters are the scheme's as they were.
  EXPECT_EQ(settingsOf(s).ElemFilter, OdArray<OdDbObjectId>({e2}));
  EXPECT_EQ(settingsOf(s).LayerFilter, layersBefore);
  // A dialog that clears both bits has the filters made again of what stays marked.
  Shown::clearFilters = true;
  EditSummary(&one);
  Shown::clearFilters = false;
  EXPECT_EQ(settingsOf(s).ElemFilter, OdArray<OdDbObjectId>({e1}));
  EXPECT_EQ(settingsOf(s).LayerFilter, OdArray<OdDbObjectId>({layersBefore[0]}));
}

}  // namespace
