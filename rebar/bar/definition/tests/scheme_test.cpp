// A definition and the bar schemes of its mark: erasing tells them, and their erasing keeps the list.
#include "DbDictionary.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

// A scheme that counts what its definition tells it.
class CountingScheme : public YlRcBarSummary {
  ODRX_DECLARE_MEMBERS(CountingScheme);

public:
  void notifyChange(const OdDbObject* changed, const OdArray<void*>*) override {
    if (changed) ++changes;
  }
  void notifyErase(const OdDbObject* erased, bool erasing) override {
    if (erased) told.push_back(erasing);
  }
  std::vector<bool> told;
  int changes = 0;
};
ODRX_DXF_DEFINE_MEMBERS(CountingScheme, YlRcBarSummary, DBOBJECT_CONSTR, 31, 0, 0, u"COUNTINGSCHEME", u"test")

// The scheme plug-in started and the counting scheme registered, before any definition looks the scheme
// class up.
void registerSchemeClass() {
  static bool done = false;
  if (!done) {
    ASSERT_TRUE(startSchemePlugin());
    CountingScheme::rxInit();
  }
  done = true;
}

TEST(BarDefinitionSchemes, ErasingTellsEverySchemeAndTheSchemesKeepTheList) {
  registerSchemeClass();
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  OdDbObjectId schemes[2];
  for (OdDbObjectId& id : schemes) id = drawing.get()->addOdDbObject(CountingScheme::createObject().get());
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
  bar->setNrItemSimple(u"3");
  OdDbObjectId id;
  ASSERT_EQ(items.mergeDef(bar.get(), id), 0);
  for (const OdDbObjectId& s : schemes) EXPECT_EQ(bar->appendBarSummary(s), 0);

  // A scheme erased drops out of the list; un-erased, it comes back.
  {
    OdDbObjectPtr scheme = schemes[0].openObject();
    bar->notifyErase(scheme.get(), true);
    EXPECT_EQ(bar->getBarSummary()->size(), 1u);
    bar->notifyErase(scheme.get(), false);
    EXPECT_EQ(bar->getBarSummary()->size(), 2u);
    // A changed reference or definition is passed on to the schemes.
    bar->notifyChange(bar.get(), nullptr);
  }
  bar.release();
  for (const OdDbObjectId& s : schemes) {
    OdSmartPtr<CountingScheme> scheme = CountingScheme::cast(s.openObject());
    EXPECT_EQ(scheme->changes, 1);
  }
  {
    OdDbObjectPtr o = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(o->erase(true), eOk);
  }
  EXPECT_FALSE(items.isItem(3));
  for (const OdDbObjectId& s : schemes) {
    OdSmartPtr<CountingScheme> scheme = CountingScheme::cast(s.openObject());
    EXPECT_EQ(scheme->told, std::vector<bool>{true});
  }
}

}  // namespace
