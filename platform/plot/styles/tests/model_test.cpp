// The module and the table model: registration, the table's lists and name index, copies.
#include <dlfcn.h>

#include "RxDictionary.h"
#include "plot_styles_fixture.h"
#include "win/module.h"
#include "win/text.h"

namespace pstest {
namespace {

// Neither suite adds anything to the fixture; the two names keep the tests of loading and
// registration apart from those of the table's lists.
class PlotStyleModule : public PlotStyles {};
class PlotStyleTable : public PlotStyles {};

// Checks what loading the module sets up: its path, the three classes in the dictionary with their
// parents, and the two functions the library exports.
TEST_F(PlotStyleModule, LoadsByFileNameAndRegistersItsClasses) {
  EXPECT_TRUE(services->isKindOf(OdRxModule::desc()));
  const OdString path = services->moduleName();
  EXPECT_EQ(path.right(kModule.getLength()), kModule);
  EXPECT_GT(path.getLength(), kModule.getLength());  // the full path of the file

  struct Row {
    const char16_t* name;
    OdRxClass* parent;
  } rows[] = {{u"OvPsPlotStyleServices", OdRxModule::desc()},
              {u"OvPsPlotStyleTable", OdRxObject::desc()},
              {u"OvPsPlotStyle", OdRxObject::desc()}};
  for (const Row& r : rows) {
    // The lookup goes by name, as other code would find the class, and the cast fails if the entry
    // is no class.
    OdRxClassPtr cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(r.name)).get());
    ASSERT_FALSE(cls.isNull()) << win::utf16ToUtf8(r.name);
    EXPECT_EQ(cls->myParent(), r.parent);
    // The services object is the module itself, so each class points back to it.
    EXPECT_EQ(cls->module(), services.get());
  }
  // Objects come only from the services: the classes' own constructors give nothing.
  EXPECT_TRUE(OvPsPlotStyleTable::createObject().isNull());
  EXPECT_TRUE(OvPsPlotStyle::createObject().isNull());
  try {
    // The classes were registered on loading. FAIL leaves the test if this call returns, so a
    // second registration that passed quietly cannot go unnoticed.
    OvPsPlotStyle::rxInit();
    FAIL() << "a second registration must fail";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }

  // This gives the handle of a library that is already loaded and does not load one, so it depends
  // on the fixture having done so.
  HMODULE lib = GetModuleHandleW(kModule.c_str());
  ASSERT_NE(lib, nullptr);
  auto version = reinterpret_cast<OdRxGetAPIVersionFunc>(reinterpret_cast<void*>(GetProcAddress(lib, "odrxGetAPIVersion")));
  ASSERT_NE(version, nullptr);
  OdInt32 v[4] = {};
  version(v[0], v[1], v[2], v[3]);
  // The version the library reports is fixed here and has to change together with it.
  EXPECT_EQ(std::vector<OdInt32>(v, v + 4), (std::vector<OdInt32>{3, 8, 1, 0}));
  auto create = reinterpret_cast<OdRxCreateModuleObjectFunc>(reinterpret_cast<void*>(GetProcAddress(lib, "odrxCreateModuleObject")));
  HMODULE again = lib;
  // The exported function hands out the object already in use and makes no second one.
  EXPECT_EQ(create(again), services.get());  // one module object
}

TEST_F(PlotStyleModule, StaysLoadedWhileATableLives) {
  OvPsPlotStyleTablePtr table = services->createPlotStyleTable();
  OvPsPlotStylePtr style = table->addNewPlotStyle(OdString(u"Kept"));
  // The fixture's own reference must go first; otherwise it would hold the module and the test
  // would say nothing about the table.
  services.release();
  // The call succeeds although the table still needs the module; the module stays until nothing
  // refers to it, as the checks below show.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(kModule));
  odrxDynamicLinker()->unloadUnreferenced();
  EXPECT_FALSE(odrxDynamicLinker()->getModule(kModule).isNull());
  EXPECT_NE(OvPsPlotStyleTable::desc(), nullptr);

  table.release();
  // The style is still held at this point, yet the module goes: a table keeps it loaded, a style
  // does not.
  odrxDynamicLinker()->unloadUnreferenced();
  EXPECT_TRUE(odrxDynamicLinker()->getModule(kModule).isNull());
  EXPECT_EQ(OvPsPlotStyleTable::desc(), nullptr);  // uninitApp unregistered the classes
  try {
    OvPsPlotStyle::rxUninit();
    FAIL() << "unregistering twice must fail";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  EXPECT_EQ(style->name(), OdString(u"Kept"));  // a style outlives its table

  // Loaded again, a new module object serves.
  services = OvPsPlotStyleServices::cast(odrxDynamicLinker()->loadModule(kModule, false).get());
  ASSERT_FALSE(services.isNull());
  EXPECT_FALSE(services->createPlotStyleTable().isNull());
}

// Pins the starting values of tables and styles, and the names given to styles that are added
// without one.
TEST_F(PlotStyleTable, StartsEmptyAndNamesUnnamedStylesByCount) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  EXPECT_TRUE(t->description().isEmpty());
  EXPECT_EQ(t->scaleFactor(), 0.0);
  EXPECT_FALSE(t->isApplyFactor());
  EXPECT_FALSE(t->isDisplayCustomLineweightUnits());
  EXPECT_FALSE(t->isAciTableAvailable());
  EXPECT_EQ(t->plotStyleSize(), 0u);
  EXPECT_EQ(t->lineweightSize(), 0u);

  t->setAciTableAvailable(true);
  t->setApplyFactor(true);
  EXPECT_TRUE(t->isAciTableAvailable() && t->isApplyFactor() && !t->isDisplayCustomLineweightUnits());
  t->setAciTableAvailable(false);
  // Clearing one flag must leave the others as they are.
  EXPECT_TRUE(!t->isAciTableAvailable() && t->isApplyFactor());

  // The number is the count of styles before the new one is added, so the first gets 0 and the
  // second 1. The made-up name goes into the localized name as well.
  EXPECT_EQ(t->addNewPlotStyle(OdString())->name(), OdString(u"Style 0"));
  OvPsPlotStylePtr second = t->addNewPlotStyle(OdString());
  EXPECT_EQ(second->name(), OdString(u"Style 1"));
  EXPECT_EQ(second->localizedName(), OdString(u"Style 1"));
  EXPECT_EQ(t->getPlotStyleAt(1), second);

  const OvPsPlotStyleData d = dataOf(second);
  const OvPsPlotStyleData defaults;
  // This shows that a new style equals a new data struct; the three checks after it pin actual
  // values, since both sides would follow a changed default.
  EXPECT_EQ(std::memcmp(&d, &defaults, sizeof d), 0);
  EXPECT_EQ(d.color, 0xC2FFFFFFu);
  EXPECT_EQ(d.lineweight, -1.0);
  EXPECT_EQ(d.fillStyle, 73);

  // A style made by the services belongs to no table and stays unnamed, unlike one added to a
  // table with an empty name.
  OvPsPlotStylePtr s = services->createPlotStyle();
  EXPECT_TRUE(s->name().isEmpty() && s->localizedName().isEmpty() && s->description().isEmpty());
  s->setName(OdString(u"Beton"));
  s->setLocalizedName(OdString(u"Concrete"));
  EXPECT_EQ(s->name(), OdString(u"Beton"));
  EXPECT_EQ(s->localizedName(), OdString(u"Concrete"));
}

// Two names that differ in case alone both enter the list, but they share one entry in the name
// index. A lookup needs the whole name: a missing letter or an extra blank finds nothing.
TEST_F(PlotStyleTable, FindsNamesWithoutRegardToCase) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  OvPsPlotStylePtr normal = t->addNewPlotStyle(OdString(u"Normal"));
  OvPsPlotStylePtr shout = t->addNewPlotStyle(OdString(u"NORMAL"));
  EXPECT_EQ(t->plotStyleSize(), 2u);
  EXPECT_EQ(t->findPlotStyle(OdString(u"normal")), normal);  // the first one added keeps the name
  EXPECT_TRUE(t->findPlotStyle(OdString(u"Norma")).isNull());
  EXPECT_TRUE(t->findPlotStyle(OdString(u"Normal ")).isNull());
}

TEST_F(PlotStyleTable, OrdersByColourNamesOrKeepsTheOrderOfAdding) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  OvPsPlotStylePtr a = t->addNewPlotStyle(OdString(u"A"));
  OvPsPlotStylePtr b = t->addNewPlotStyle(OdString(u"B"));
  OvPsPlotStylePtr c = t->addNewPlotStyle(OdString(u"C"));
  // With every name found, ignoring case, the list takes the order of the names and holds just
  // those styles, so B drops out and the size goes from 3 to 2.
  t->setAciTable(OdArray<OdString>{OdString(u"c"), OdString(u"A")});
  ASSERT_EQ(t->plotStyleSize(), 2u);
  EXPECT_EQ(t->getPlotStyleAt(0), c);
  EXPECT_EQ(t->getPlotStyleAt(1), a);

  // One unknown name voids the whole ordering: the list returns to the order of adding, with all
  // three styles, and B does not move to the front.
  t->setAciTable(OdArray<OdString>{OdString(u"B"), OdString(u"Missing")});
  ASSERT_EQ(t->plotStyleSize(), 3u);
  EXPECT_EQ(t->getPlotStyleAt(0), a);
  EXPECT_EQ(t->getPlotStyleAt(2), c);
  // The index equal to the size is already out of range.
  EXPECT_THROW(t->getPlotStyleAt(3), OdError_InvalidIndex);
}

TEST_F(PlotStyleTable, CustomLineweights) {
  const OvPsCustomLineweightTable standard;
  ASSERT_EQ(standard.lineweights().size(), 27u);
  EXPECT_EQ(standard.lineweights()[0], 0.0);
  EXPECT_EQ(standard.lineweights()[21], 1.06);
  EXPECT_EQ(standard.lineweights()[26], 2.11);
  OvPsCustomLineweightTable copy = standard;
  EXPECT_EQ(copy.lineweights(), standard.lineweights());

  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->setLineweights(standard.lineweights());
  EXPECT_EQ(t->lineweightSize(), 27u);
  // The value comes first and the index second.
  t->setLineweightAt(0.33, 3);
  EXPECT_EQ(t->getLineweightAt(3), 0.33);
  // The table got its list from this object, so a shared buffer would show the 0.33 here.
  EXPECT_EQ(standard.lineweights()[3], 0.10);  // the given array is not changed by the table
  try {
    t->getLineweightAt(t->lineweightSize());
    FAIL() << "an index at the end must fail";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
  EXPECT_THROW(t->setLineweightAt(1.0, 27), OdError_InvalidIndex);
}

// A clone has its own list and shares the style objects in it; the order of adding stays behind
// with the source.
TEST_F(PlotStyleTable, CloneSharesStylesButNotTheOrderOfAdding) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->setDescription(OdString(u"Plan"));
  t->setScaleFactor(2.5);
  t->setDisplayCustomLineweightUnits(true);
  t->setLineweights(OdArray<double>{0.1, 0.2});
  t->addNewPlotStyle(OdString(u"Normal"));
  t->addNewPlotStyle(OdString(u"Heavy"));

  OvPsPlotStyleTablePtr c = OvPsPlotStyleTable::cast(t->clone().get());
  ASSERT_FALSE(c.isNull());
  EXPECT_EQ(c->description(), OdString(u"Plan"));
  EXPECT_EQ(c->scaleFactor(), 2.5);
  EXPECT_TRUE(c->isDisplayCustomLineweightUnits());
  EXPECT_EQ(c->lineweightSize(), 2u);
  // The same object on both sides, not an equal copy.
  EXPECT_EQ(c->findPlotStyle(OdString(u"heavy")), t->findPlotStyle(OdString(u"Heavy")));

  // The data is a copy, so the change takes effect with setData; it then shows through the other
  // table too.
  OvPsPlotStyleData d = dataOf(c->getPlotStyleAt(1));
  d.screen = 40;
  c->getPlotStyleAt(1)->setData(d);
  EXPECT_EQ(dataOf(t->getPlotStyleAt(1)).screen, 40);

  // An empty list of names falls back on the order of adding. That is empty in the clone, so its
  // list is emptied while the source keeps its two styles.
  c->setAciTable(OdArray<OdString>());  // the clone has added nothing itself
  EXPECT_EQ(c->plotStyleSize(), 0u);
  EXPECT_EQ(t->plotStyleSize(), 2u);

  OvPsPlotStyleTablePtr into = services->createPlotStyleTable();
  into->addNewPlotStyle(OdString(u"Own"));
  // The copy replaces the visible list, so Own gives way to the two styles of the source.
  into->copyFrom(t.get());
  EXPECT_EQ(into->description(), OdString(u"Plan"));
  EXPECT_EQ(into->plotStyleSize(), 2u);
  into->setAciTable(OdArray<OdString>());  // its own order of adding is kept
  ASSERT_EQ(into->plotStyleSize(), 1u);
  EXPECT_EQ(into->getPlotStyleAt(0)->name(), OdString(u"Own"));
  // A style is no table, and the copy refuses it with an exception.
  EXPECT_THROW(into->copyFrom(services->createPlotStyle().get()), OdError_NotThatKindOfClass);
}

// Taking a style out keeps the lists in agreement: the first style, and one the plot-styles list does not
// hold, stay where they are; a style under a name another style holds leaves that style's entry alone.
TEST_F(PlotStyleTable, DeletesStylesKeepingTheListsInAgreement) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  OvPsPlotStylePtr normal = t->addNewPlotStyle(OdString(u"Normal"));
  OvPsPlotStylePtr a = t->addNewPlotStyle(OdString(u"A"));
  OvPsPlotStylePtr b = t->addNewPlotStyle(OdString(u"B"));
  OvPsPlotStylePtr twin = t->addNewPlotStyle(OdString(u"b"));

  // The return value is the style that stood before the removed one in the current list, here
  // Normal before A.
  EXPECT_EQ(t->delPlotStyle(a.get()), normal);
  EXPECT_EQ(t->plotStyleSize(), 3u);
  EXPECT_TRUE(t->findPlotStyle(OdString(u"A")).isNull());

  // The first style has none before it: the result is null, and the style stays in the list and in
  // the name index.
  EXPECT_TRUE(t->delPlotStyle(normal.get()).isNull());
  EXPECT_EQ(t->plotStyleSize(), 3u);
  EXPECT_EQ(t->getPlotStyleAt(0), normal);
  EXPECT_EQ(t->findPlotStyle(OdString(u"normal")), normal);

  // The name b differs from B in case alone, and the index entry belongs to the style added first.
  // Removing the twin must not take that entry away.
  EXPECT_EQ(t->delPlotStyle(twin.get()), b);
  EXPECT_EQ(t->findPlotStyle(OdString(u"B")), b);
  EXPECT_EQ(t->plotStyleSize(), 2u);

  // Left out of the plot-styles list by an ordering: the list stays as it is.
  t->setAciTable(OdArray<OdString>{OdString(u"B")});
  // Null again, but for another reason: Normal is not in the current list. It still leaves the
  // name index and the order of adding, as the checks below show.
  EXPECT_TRUE(t->delPlotStyle(normal.get()).isNull());
  ASSERT_EQ(t->plotStyleSize(), 1u);
  EXPECT_EQ(t->getPlotStyleAt(0), b);
  EXPECT_TRUE(t->findPlotStyle(OdString(u"Normal")).isNull());
  // A style that was never part of this table changes nothing.
  EXPECT_TRUE(t->delPlotStyle(services->createPlotStyle().get()).isNull());
  EXPECT_EQ(t->plotStyleSize(), 1u);
  t->setAciTable(OdArray<OdString>());  // the order of adding lost Normal with B kept
  ASSERT_EQ(t->plotStyleSize(), 1u);
  EXPECT_EQ(t->getPlotStyleAt(0), b);
}

// A style taken out while the table stands in another order than that of adding does not come back when an
// ordering falls back on the order of adding.
TEST_F(PlotStyleTable, DeletedStylesStayDeletedAfterReordering) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  OvPsPlotStylePtr a = t->addNewPlotStyle(OdString(u"A"));
  OvPsPlotStylePtr b = t->addNewPlotStyle(OdString(u"B"));
  OvPsPlotStylePtr c = t->addNewPlotStyle(OdString(u"C"));
  t->setAciTable(OdArray<OdString>{OdString(u"C"), OdString(u"A"), OdString(u"B")});
  // In the order C, A, B the style before A is C; in the order of adding A would be the first and
  // would stay.
  EXPECT_EQ(t->delPlotStyle(a.get()), c);
  // The name A is gone from the index, so the ordering fails and the list is rebuilt from the
  // order of adding. A removal that touched the current list alone would bring A back here, with a
  // size of 3.
  t->setAciTable(OdArray<OdString>{OdString(u"A")});  // not found: back to the order of adding
  ASSERT_EQ(t->plotStyleSize(), 2u);
  EXPECT_EQ(t->getPlotStyleAt(0), b);
  EXPECT_EQ(t->getPlotStyleAt(1), c);
}

}  // namespace
}  // namespace pstest
