// The edit export through the scheme dialog library's scripted user: what the edit dialog is shown of the
// selected schemes (the fields in which they differ, the elements and BAR layers with the filters marked)
// and what OK writes.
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
#include "dialog_user.h"
#include "factory_texts.h"
#include "scheme_record.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

// The user of the edit dialog (template 125), which ends for each of its buttons and is shown again: the
// segment texts (1018, template 108) confirmed as shown, with the plotted height typed when one is given;
// then OK or Cancel.
std::u16string editActions(bool ok, const char16_t* height = nullptr) {
  std::u16string texts = u"expect 125 { click 1018 }; expect 108 { ";
  if (height) texts += u"type 1014 \"" + std::u16string(height) + u"\"; key 1014 enter; ";
  return texts + u"ok }; expect 125 { " + (ok ? u"ok" : u"cancel") + u" }";
}
// The element and layer table (1108, template 165) confirmed after the given clicks, then OK.
std::u16string tableActions(const std::u16string& clicks) {
  return u"expect 125 { click 1108 }; expect 165 { check 1001 1; check 1005 1; " + clicks +
         u"ok }; expect 125 { ok }";
}

class EditSummaryRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_NE(StartLayerManager(), nullptr);
    ASSERT_TRUE(LoadTextDatabase());  // the table's yes and no
  }
  void SetUp() override {
    m_user.answer({u"ok"});
    win::msgBoxClear();
  }
  void answer(const std::u16string& actions) { m_user.answer({actions}); }
  int calls() const { return m_user.shown(); }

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
  TestHostWindows m_windows;
  DialogUser m_user{125};
};

// The flags of the first scheme are cleared: later schemes mark exactly where they differ. A height the
// schemes share is shown and written back; differing heights show none, and OK keeps each scheme's.
TEST_F(EditSummaryRun, DiffersFlagsMarkWhatLaterSchemesHoldOtherwise) {
  const OdDbObjectId a = scheme(u"1", 0.002), b = scheme(u"2", 0.002), c = scheme(u"3", 0.004);
  const OdDbObjectId notAScheme = element(u"E");
  answer(u"cancel");  // the schemes stay as made
  const OdArray<OdDbObjectId> first({a, notAScheme});
  EditSummary(&first);
  ASSERT_EQ(calls(), 1);

  const OdArray<OdDbObjectId> equal({a, b}), differing({a, b, c});
  answer(editActions(true));
  EditSummary(&equal);
  EXPECT_DOUBLE_EQ(settingsOf(a).Height, 0.002);
  EXPECT_DOUBLE_EQ(settingsOf(b).Height, 0.002);
  EditSummary(&differing);
  EXPECT_DOUBLE_EQ(settingsOf(a).Height, 0.002);
  EXPECT_DOUBLE_EQ(settingsOf(b).Height, 0.002);
  EXPECT_DOUBLE_EQ(settingsOf(c).Height, 0.004);
  EXPECT_EQ(calls(), 2);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// OK writes what the dialog left into every listed scheme; any other answer changes none. Nothing listed:
// no dialog.
TEST_F(EditSummaryRun, OkWritesEverySchemeOtherAnswersNone) {
  const OdDbObjectId a = scheme(u"1", 0.002), b = scheme(u"2", 0.004);
  const OdArray<OdDbObjectId> both({a, b}), none;
  answer(editActions(false, u"5"));
  EditSummary(&both);
  EXPECT_DOUBLE_EQ(settingsOf(a).Height, 0.002);
  EXPECT_DOUBLE_EQ(settingsOf(b).Height, 0.004);
  answer(editActions(true, u"5"));
  EditSummary(&both);
  EXPECT_DOUBLE_EQ(settingsOf(a).Height, 0.005);
  EXPECT_DOUBLE_EQ(settingsOf(b).Height, 0.005);
  EXPECT_EQ(calls(), 1);
  EditSummary(&none);
  EditSummary(nullptr);
  EXPECT_EQ(calls(), 1);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// Without filters every named element and every BAR key word is offered as chosen and the filters stay
// empty, also through the table; a scheme's layer filter of two layers marks exactly their key words (the
// rows of the table in the order of the key words), and OK keeps them.
TEST_F(EditSummaryRun, ElementsAndKeyWordsWithTheFiltersMarked) {
  const OdDbObjectId e1 = element(u"E1"), unnamed = element(nullptr), e2 = element(u"E2");
  (void)unnamed;
  SummaryDocReactor()->updateSchemes(curDoc());  // the document's elements listed
  const OdDbObjectId s = scheme(u"1");
  const OdArray<OdDbObjectId> one({s});
  answer(tableActions(u""));
  EditSummary(&one);
  ASSERT_EQ(calls(), 1);
  EXPECT_TRUE(settingsOf(s).ElemFilter.isEmpty());
  EXPECT_TRUE(settingsOf(s).LayerFilter.isEmpty());

  // The scheme's filters: the second element, the first and third key word's layers.
  static std::vector<std::u16string> keyWords;
  keyWords.clear();
  TZConcreteLayer manager;
  ASSERT_TRUE(manager.GetKeyWordLayers);
  manager.GetKeyWordLayers([](const char16_t* name) { keyWords.emplace_back(name ? name : u""); }, 2);
  ASSERT_GE(keyWords.size(), 3u);
  {
    SchemeSettings f = settingsOf(s);
    f.DiffFlags = ~(SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter);
    f.ElemFilter = OdArray<OdDbObjectId>({e2});
    f.LayerFilter = OdArray<OdDbObjectId>({manager.makeConcreteLayer(keyWords[0].c_str(), 2, 0, nullptr),
                                           manager.makeConcreteLayer(keyWords[2].c_str(), 2, 0, nullptr)});
    ASSERT_TRUE(f.LayerFilter[0].isValid() && f.LayerFilter[1].isValid());
    YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))->setSchParams(&f);
  }
  const OdArray<OdDbObjectId> layersBefore = settingsOf(s).LayerFilter;
  // The dialog's OK alone leaves the filter bits set: the filters are the scheme's as they were.
  answer(u"ok");
  EditSummary(&one);
  EXPECT_EQ(settingsOf(s).ElemFilter, OdArray<OdDbObjectId>({e2}));
  EXPECT_EQ(settingsOf(s).LayerFilter, layersBefore);
  // The table confirmed as shown makes the filters again of what it marked: the same ones.
  answer(tableActions(u""));
  EditSummary(&one);
  EXPECT_EQ(settingsOf(s).ElemFilter, OdArray<OdDbObjectId>({e2}));
  EXPECT_EQ(settingsOf(s).LayerFilter, layersBefore);
  // The first element marked and the second not, the third key word's layer no longer.
  answer(tableActions(u"cell 1109 0 1; cell 1109 1 1; cell 1133 2 1; "));
  EditSummary(&one);
  EXPECT_EQ(settingsOf(s).ElemFilter, OdArray<OdDbObjectId>({e1}));
  EXPECT_EQ(settingsOf(s).LayerFilter, OdArray<OdDbObjectId>({layersBefore[0]}));
}

}  // namespace
