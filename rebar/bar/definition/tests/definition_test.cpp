// The definition object: construction, accessors, id lists and erase.
#include <cstring>

#include "DbDictionary.h"
#include "TZDataBar.h"
#include "YlTzException.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

// Makes null text comparable and printable, and keeps it distinct from an empty string, which a
// plain OdString would not.
OdString text(const OdChar* t) { return t ? OdString(t) : OdString(u"<none>"); }

TEST(BarDefinition, DefaultsAndRegistration) {
  YlRcBarDefinitionPtr d = YlRcBarDefinition::createObject();
  EXPECT_EQ(d->closeStatus, -1);
  EXPECT_EQ(d->barLengthTest, 7);
  EXPECT_EQ(d->objVersion, 8);
  EXPECT_EQ(text(d->oldNrItem), OdString(u"-1"));
  EXPECT_EQ(text(d->barViewCut), OdString(u"?"));
  // The isoline count comes from the working drawing, not from a constant; the next check pins
  // that drawing's own value, so a change of either one shows.
  EXPECT_EQ(d->nrIsolines, hostDatabase()->getISOLINES());
  EXPECT_EQ(hostDatabase()->getISOLINES(), 4);
  EXPECT_EQ(d->under20, -1.0);
  EXPECT_TRUE(d->visibility2D);
  OdRxClass* cls = YlRcBarDefinition::desc();
  EXPECT_EQ(cls->dxfName(), OdString(u"YLRCBARDEFINITION"));
  EXPECT_EQ(cls->appName(), OdString(u"YlRcBarDefinition | Description: MOBREL+ RC"));
  int maint = 0;
  EXPECT_EQ(cls->getClassVersion(&maint), 31);
  EXPECT_EQ(maint, 8);
  EXPECT_EQ(cls->myParent(), YlRcObject::desc());
}

TEST(BarDefinition, FullConstructorDropsRepeatedPointsAndSplitsTheSteel) {
  // The first two points coincide, so three given points leave two vertices and (1, 0, 0) moves up
  // to index 1.
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  ASSERT_EQ(d->getVertNr(), 2);
  EXPECT_EQ(d->vertices->getAt(1)->point, OdGePoint3d(1, 0, 0));

  struct Case {
    const OdChar* given;
    const OdChar* material;
    const OdChar* name;
  };
  // The steel text is split at the comma, material before it and material name after it. A part
  // that is not given reads back as null, not as an empty string, and text without a comma is all
  // material.
  const Case cases[] = {{u"B500B,Reinforcing steel", u"B500B", u"Reinforcing steel"},
                        {u",Reinforcing steel", nullptr, u"Reinforcing steel"},
                        {u"B500B", u"B500B", nullptr},
                        {nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}});
    YlRcBarDefinition def(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                          nullptr, 0, 0, 0.01, c.given, 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, nullptr, 4, 7);
    EXPECT_EQ(text(def.getBarMaterial()), text(c.material)) << win::utf16ToUtf8(std::u16string(text(c.given).c_str()));
    EXPECT_EQ(text(def.getBarMaterialName()), text(c.name)) << win::utf16ToUtf8(std::u16string(text(c.given).c_str()));
  }
}

TEST(BarDefinition, AnchorsPairTheirLengthsThroughTheDiameter) {
  // -1 marks the length that is not given, so each anchor has one of the pair. With the diameter
  // 0.01 the start anchor's 0.05 becomes 0.05 / 0.01 = 5 diameters, and the end anchor's 12
  // diameters become 12 * 0.01 = 0.12.
  YlRcBarAnchor start(OdGeVector3d(0, 1, 0), 1, 4.0, 1.57, 0.05, -1.0);
  YlRcBarAnchor end(OdGeVector3d(0, 1, 0), 1, 4.0, 1.57, -1.0, 12.0);
  YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}});
  YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                               OdGeVector3d(), &start, &end, 0, 0, 0.01, u"B", 0.01, 0.01, 0.01, u"1",
                                               0, -1, true, -1, 0, u"21", 4, 7),
                         kOdRxObjAttach);
  EXPECT_DOUBLE_EQ(d->anchors[0].straightLengthDiam, 5.0);
  // The derived value goes to the straight lengths; the given pair stays as it was passed, with -1
  // still in its place.
  EXPECT_EQ(d->anchors[0].givenLength, 0.05);
  EXPECT_EQ(d->anchors[0].givenLengthDiam, -1.0);
  EXPECT_DOUBLE_EQ(d->anchors[1].straightLength, 0.12);
}

TEST(BarDefinition, SettingsConstructorMapsTheAnchorRounding) {
  struct Case {
    bool divideSame, firstLonger;
    int32_t expected;
  };
  // DivideSame outranks FirstLonger: when it is set the type is 0 either way. Without it
  // FirstLonger chooses between 3 and 1.
  for (const Case& c : {Case{true, true, 0}, Case{true, false, 0}, Case{false, true, 3}, Case{false, false, 1}}) {
    TZDataBar settings;
    settings.DivideSame = c.divideSame;
    settings.FirstLonger = c.firstLonger;
    settings.SectionMeasure = true;
    settings.RoundingLineSeg = 0.005;
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}});
    YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                 OdGeVector3d(), nullptr, nullptr, 0, 0, 0.01, u"B", u"1", 0, -1,
                                                 u"21", settings),
                           kOdRxObjAttach);
    EXPECT_EQ(d->roundAnchorType, c.expected) << c.divideSame << c.firstLonger;
    EXPECT_FALSE(d->isBarToAxe());
    EXPECT_EQ(d->rounding[1], 0.005);
    EXPECT_EQ(d->under20, settings.BarTo20Bend);
  }
}

TEST(BarDefinition, CopiesTakeTheNextFreeMark) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  YlRcBarDefinitionPtr source = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  source->setBarViewCut(u"A");
  {
    // While the drawing's mark list is empty a copy gets the mark "0" and counts as temporary.
    YlRcBarDefinition empty(*source);
    EXPECT_EQ(OdString(empty.getNrItem()), OdString(u"0"));
    EXPECT_TRUE(empty.isThisBarTemp());
  }
  ASSERT_EQ(items.appendItem(12), 0);
  YlRcBarDefinitionPtr copy(new YlRcBarDefinition(*source), kOdRxObjAttach);
  // The next mark follows the highest in the list, 12 + 1 = 13, and not the source's own mark,
  // which makeBar sets to "1".
  EXPECT_EQ(OdString(copy->getNrItem()), OdString(u"13"));
  EXPECT_EQ(copy->getVertNr(), 3);
  EXPECT_EQ(text(copy->getBarViewCut()), OdString(u"A"));
  EXPECT_EQ(OdString(copy->getName()), OdString(u"21;x"));

  OdGePoint3dArray two;
  two.append(OdGePoint3d());
  two.append(OdGePoint3d(1, 0, 0));
  // Caught by hand instead of with EXPECT_THROW, because the text id tells the refusals apart. The
  // source has three vertices and the list two points.
  try {
    YlRcBarDefinition wrong(*source, u"5", &two);
    ADD_FAILURE() << "a point list of the wrong length is taken";
  } catch (const YlRcException& e) {
    EXPECT_EQ(e.textId(), 15003);
  }
  try {
    YlRcBarDefinition sub(*source, 0);
    ADD_FAILURE() << "a sub-item of a mark that is not free-length";
  } catch (const YlRcException& e) {
    EXPECT_EQ(e.textId(), 15005);
  }
  // The flag gets the constructor past the free-length check (15005), so that the next check, for
  // sub-item records (15006), is reached.
  source->barFreeLengthItem = true;
  try {
    YlRcBarDefinition sub(*source, 0);
    ADD_FAILURE() << "a sub-item without records";
  } catch (const YlRcException& e) {
    EXPECT_EQ(e.textId(), 15006);
  }
}

TEST(BarDefinition, NamesAndMarkTexts) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  // makeBar names the bar "21;x", which is split at the semicolon. A name without one, such as
  // "33" below, is returned whole as both halves.
  EXPECT_EQ(OdString(d->getNameFirst()), OdString(u"21"));
  EXPECT_EQ(OdString(d->getNameSecond()), OdString(u"x"));
  d->setName(u"33");
  EXPECT_EQ(OdString(d->getNameFirst()), OdString(u"33"));
  EXPECT_EQ(OdString(d->getNameSecond()), OdString(u"33"));
  // A mark holds 19 characters: setting a longer one is refused; a copy may still carry one.
  EXPECT_EQ(d->setNrItemSimple(u"123456789012345678901234"), 5);
  d = YlRcBarDefinitionPtr(new YlRcBarDefinition(*d, u"123456789012345678901234"), kOdRxObjAttach);
  OdChar buffer[32];
  // The pattern shows how far getNrItem writes: 19 characters and the terminator fill indexes 0 to
  // 19, so index 20 must still read 0x5555.
  std::memset(buffer, 0x55, sizeof buffer);
  d->getNrItem(buffer);
  EXPECT_EQ(OdString(buffer), OdString(u"1234567890123456789"));
  EXPECT_EQ(buffer[20], 0x5555);
  d->setNrItemSimple(u"42a");
  // The number is read from the leading digits, so "42a" gives 42; a mark that starts with none
  // gives 0.
  EXPECT_EQ(d->getNrItemInt(), 42);
  d->setNrItemSimple(u"x");
  EXPECT_EQ(d->getNrItemInt(), 0);
}

// A straight bar of 1 m filed in the drawing under mark 4.
OdDbObjectId fileMarkFour(YlRcBarItems& items) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
  bar->setNrItemSimple(u"4");
  OdDbObjectId id;
  // mergeDef reports success with 0 and sets id to the definition as filed in the drawing. Tests
  // check the id again, since this expectation does not stop them.
  EXPECT_EQ(items.mergeDef(bar.get(), id), 0);
  return id;
}

TEST(BarDefinition, ANameChangeInADrawingIsAnEditUndoTakesBack) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  const OdDbObjectId id = fileMarkFour(items);
  ASSERT_FALSE(id.isNull());
  {
    // Open for read the name cannot change behind the drawing's back.
    OdSmartPtr<YlRcBarDefinition> read = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
    EXPECT_THROW(read->setName(u"33"), OdError);
    EXPECT_EQ(OdString(read->getName()), OdString(u"21;x"));
  }
  // The record has to start before the edit, or undo would have no mark to go back to. The inner
  // scope closes the object before undo restores it.
  drawing.get()->startUndoRecord();
  {
    OdSmartPtr<YlRcBarDefinition> written = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
    written->setName(u"33");
    EXPECT_TRUE(written->isModified());
  }
  drawing.get()->undo();
  EXPECT_EQ(OdString(YlRcBarDefinition::cast(id.openObject(OdDb::kForRead))->getName()), OdString(u"21;x"));
}

TEST(BarDefinition, IdListsSkipNullsAndRefuseDuplicates) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  // Two different ids that are not null are enough here, whatever they point to.
  OdDbObjectId a = drawing.get()->getLayerZeroId(), b = drawing.get()->getModelSpaceId();
  d->formworkCutIds->append(OdDbObjectId::kNull);
  d->formworkCutIds->append(OdDbObjectId::kNull);
  d->formworkCutIds->append(a);
  d->formworkCutIds->append(OdDbObjectId::kNull);
  d->formworkCutIds->append(b);
  OdDbObjectId out;
  // The array holds null, null, a, null, b, but the index counts the ids that are not null: 0 is
  // a, 1 is b, and 2 is past the end and answers 145.
  EXPECT_EQ(d->getFormworkCut(0, &out), 0);
  EXPECT_EQ(out, a);
  EXPECT_EQ(d->getFormworkCut(1, &out), 0);
  EXPECT_EQ(out, b);
  EXPECT_EQ(d->getFormworkCut(2, &out), 145);
  d->appendFormworkCut(a);
  // Five entries have come down to two: the nulls are gone from the array itself and the second a
  // was not added.
  EXPECT_EQ(d->formworkCutIds->size(), 2u);

  EXPECT_EQ(d->appendBarSummary(a), 0);
  // A repeated id is refused with 369 and the list keeps its one entry; removing an id that is not
  // in the list answers 370.
  EXPECT_EQ(d->appendBarSummary(a), 369);
  EXPECT_EQ(d->getBarSummary()->size(), 1u);
  EXPECT_EQ(d->removeBarSummary(b), 370);
  EXPECT_EQ(d->removeBarSummary(a), 0);
}

TEST(BarDefinition, ErasingTakesTheMarkOutOfTheListAndUnerasingPutsItBack) {
  ScratchDrawing drawing;
  YlRcBarItems items(drawing.get());
  const OdDbObjectId id = fileMarkFour(items);
  ASSERT_FALSE(id.isNull());
  EXPECT_TRUE(items.isItem(4));
  {
    OdDbObjectPtr o = id.openObject(OdDb::kForWrite);
    // The object is closed at the end of this scope, so the list is asked after the erase is
    // complete.
    ASSERT_EQ(o->erase(true), eOk);
  }
  EXPECT_FALSE(items.isItem(4));
  {
    // The second argument allows an erased object to be opened; without it the definition could
    // not be reached to be unerased.
    OdDbObjectPtr o = id.openObject(OdDb::kForWrite, true);
    ASSERT_EQ(o->erase(false), eOk);
  }
  EXPECT_TRUE(items.isItem(4));
}

}  // namespace
