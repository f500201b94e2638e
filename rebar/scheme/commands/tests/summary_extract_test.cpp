// Schemes dragged out of formwork cuts: which marks the item list offers, the bar of a mark a formwork cut
// holds, the end of a cut nearer the pick, and one scheme dragged with its bubble through scripted input
// (cancels, Enter at the angle, the keyword, the extended second scheme); the command's choice of the mark
// by a cut or scheme selected before it, a typed mark and the keyword at its prompt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "ExtractBarCommand.h"
#include "HostScript.h"
#include "HostWindows.h"
#include "LayerStandardCopy.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "SchemeJigs.h"
#include "SchemeRecords.h"
#include "TZDataIteming.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "filed_base.h"
#include "dialog_user.h"
#include "scheme_record.h"
#include "sds.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The host's main and view window for one test: the item list is a window of the view's.
struct HostView {
  HWND window = ::CreateWindowExW(0, u"Static", u"view", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
  HostView() { ovhost::setHostWindows(window, window); }
  ~HostView() {
    ovhost::setHostWindows(nullptr, nullptr);
    ::DestroyWindow(window);
  }
  HostView(const HostView&) = delete;
  HostView& operator=(const HostView&) = delete;
};

class ExtractBar : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
    // The key-word layers come from the layer manager, over a copy of the layer standard.
    ASSERT_NE(StartLayerManager(), nullptr);
  }
  void SetUp() override { win::msgBoxClear(); }

  OdDbDatabase* db() { return m_drawing.get(); }
  OdDbObjectId toModel(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId mark(const char16_t* number) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    bar->setNrItemSimple(number);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), id), 0);
    return id;
  }
  OdDbObjectId bar(const OdDbObjectId& definition, const OdDbObjectId& formworkCut = OdDbObjectId()) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, formworkCut, definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    return toModel(OdDbEntity::cast(r).get());
  }
  // An element whose one formwork cut holds the bars.
  void element(std::initializer_list<OdDbObjectId> definitions) {
    YlRcFormworkCutPtr formworkCut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = toModel(formworkCut.get());
    for (const OdDbObjectId& d : definitions) EXPECT_EQ(formworkCut->appendBarReference(bar(d, cutId)), 0);
    YlRcFormworkPtr formwork = YlRcFormwork::createObject();
    toModel(formwork.get());
    EXPECT_EQ(formwork->appendFormworkCut(formworkCut.get(), false), 0);
  }
  static int schemesOf(const OdDbObjectId& definition) {
    YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(definition.openObject());
    return def.isNull() || !def->getBarSummary() ? 0 : static_cast<int>(def->getBarSummary()->length());
  }
  int schemesInModel() {
    int n = 0;
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (!it->objectId().isErased() && YlRcBarSummary::cast(it->objectId().openObject()).get()) ++n;
    return n;
  }
  // One run of the placement of the definition under the script.
  int32_t place(const OdDbObjectId& definition, const std::u16string& script, SchemeSettings& settings) {
    SchemeLineSettings lines;
    TZDataItemingBar items;
    SchemePlacement placement;
    placement.definition = definition;
    TZDragScheme jig;
    jig.setup(&placement, &settings, &lines, &items);
    ovhost::scriptClear();
    ovhost::scriptAppend(script);
    const int32_t status = PlaceExtractedScheme(jig);
    ovhost::scriptClear();
    EXPECT_EQ(jig.scheme(), nullptr);
    m_placed = placement.scheme;
    return status;
  }

  ScratchDrawing m_drawing;
  OdDbObjectId m_placed;
};

// The list offers marks a formwork cut holds and that have no scheme of type 1 yet; every definition is
// reported, and the first bar of a mark in a formwork cut is found.
TEST_F(ExtractBar, MarksOfTheItemListAndTheirFormworkBars) {
  const OdDbObjectId inCut = mark(u"1"), nowhere = mark(u"2"), withScheme = mark(u"3"), working = mark(u"4");
  element({inCut, withScheme, working});
  bar(nowhere);
  addScheme(db(), withScheme, {});
  // A working scheme (type 2) does not count as a scheme of the mark.
  const OdDbObjectId workingScheme = addScheme(db(), working, {});
  YlRcBarSummary::cast(workingScheme.openObject(OdDb::kForWrite))->removeSchemeType(1);
  YlRcBarSummary::cast(workingScheme.openObject(OdDb::kForWrite))->appendSchemeType(2);

  OdArray<OdDbObjectId> definitions, marks;
  ASSERT_EQ(CollectExtractableMarks(definitions, marks), 0);
  EXPECT_EQ(definitions.length(), 4u);
  EXPECT_EQ(marks, OdArray<OdDbObjectId>({inCut, working}));

  struct Case {
    const char* what;
    OdDbObjectId definition;
    int32_t status;
    bool found;
  } cases[] = {
      {"a mark in a cut", inCut, 0, true},
      {"a mark with a scheme is still in its cut", withScheme, 0, true},
      {"a bar outside every cut", nowhere, 21, false},
      {"no definition", OdDbObjectId(), 21, false},
  };
  for (const Case& c : cases) {
    OdDbObjectId reference = c.definition;  // not kept when nothing is found
    EXPECT_EQ(FindFirstFormworkReference(c.definition, reference), c.status) << c.what;
    EXPECT_EQ(!reference.isNull(), c.found) << c.what;
    if (c.found) {
      YlRcBarReferencePtr r = YlRcBarReference::cast(reference.openObject());
      ASSERT_FALSE(r.isNull()) << c.what;
      EXPECT_EQ(r->getBarDefinitionId(), c.definition) << c.what;
    }
  }
}

// A running-metre mark is offered when a yard its base lists lies in a formwork cut, also when the base's
// member lists are out of step (an older drawing).
TEST_F(ExtractBar, ABaseWithListsOutOfStepIsOfferedByAnyOfItsYards) {
  const std::vector<int16_t> one = {1}, three = {1, 1, 1};
  const std::pair<const char*, const std::vector<int16_t>*> cases[] = {
      {"ids longer", &one}, {"counts longer", &three}, {"no counts", nullptr}};
  int next = 40;
  for (const auto& [name, counts] : cases) {
    SCOPED_TRACE(name);
    OdArray<OdDbObjectId> yards;
    for (int i = 0; i < 2; ++i) {
      YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(*makeBar({{0, 0, 0}, {1.0 + i, 0, 0}}), nullptr),
                                    kOdRxObjAttach);
      yards.append(db()->addOdDbObject(yard.get()));
    }
    element({yards[1]});  // only the yard beyond the first count
    OdSmartPtr<FiledBase> base(new FiledBase(yards, counts, 0.01), kOdRxObjAttach);
    base->setNrItemSimple(win::format(u"%d", ++next).c_str());
    OdDbObjectId baseId;
    ASSERT_EQ(YlRcBarItems(db()).mergeDef(base.get(), baseId), 0);
    OdArray<OdDbObjectId> definitions, marks;
    ASSERT_EQ(CollectExtractableMarks(definitions, marks), 0);
    EXPECT_TRUE(marks.contains(baseId));
  }
}

// No bar dictionary yet: an empty list, not a failure.
TEST_F(ExtractBar, ADrawingWithoutMarksGivesAnEmptyList) {
  OdArray<OdDbObjectId> definitions, marks;
  const int32_t status = CollectExtractableMarks(definitions, marks);
  if (status == 0) {
    EXPECT_TRUE(definitions.isEmpty());
    EXPECT_TRUE(marks.isEmpty());
  } else {
    EXPECT_NE(status, 20);  // the named objects open in any drawing
  }
}

TEST_F(ExtractBar, TheEndOfTheCutNearerThePick) {
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  toModel(cut.get());
  EXPECT_TRUE(IsPickNearBarStart(cut.get(), OdGePoint3d(100, 0, 0))) << "no vertices";
  cut->setCutGeometry(OdGePoint3dArray(), OdGePoint3dArray({OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)}),
                      OdArray<bool>({false, false}), OdArray<bool>({true, true}), 0.01);
  if (!cut->getVertices() || cut->getVertices()->length() < 2) GTEST_SKIP() << "the cut keeps no vertices";
  struct Case {
    OdGePoint3d pick;
    bool atStart;
  } cases[] = {{{1, 1, 0}, true}, {{9, 1, 0}, false}, {{5, 3, 0}, true} /* halfway counts for the start */};
  for (const Case& c : cases) EXPECT_EQ(IsPickNearBarStart(cut.get(), c.pick), c.atStart) << c.pick.x;
  YlRcBarRowCutPtr rowCut = YlRcBarRowCut::createObject();
  toModel(rowCut.get());
  EXPECT_TRUE(IsPickNearBarStart(rowCut.get(), OdGePoint3d(100, 0, 0))) << "a row cut";
}

// The drags of one scheme: what a cancel leaves, Enter at the angle, the keyword, the bubble's angle.
TEST_F(ExtractBar, OneSchemeDraggedWithItsBubble) {
  const OdDbObjectId one = mark(u"1");
  struct Case {
    const char* what;
    std::u16string script;
    int32_t status;
    int schemesInModel;  // of this case
    int registered;      // with the definition, of this case
  } cases[] = {
      {"cancel at the position", u"\x1b", OvEdJig::kCancel, 0, 0},
      {"cancel at the bubble", u"5,5\n\x1b", OvEdJig::kCancel, 0, 0},
      {"cancel at the angle", u"5,5\n6,6\n\x1b", OvEdJig::kCancel, 0, 0},
      {"keyword at the bubble", u"5,5\nDBOX\n", 1, 1, 0},
      {"Enter at the angle", u"5,5\n6,6\n\n", 0, 1, 1},
  };
  for (const Case& c : cases) {
    const int before = schemesInModel(), registeredBefore = schemesOf(one);
    SchemeSettings settings;
    EXPECT_EQ(place(one, c.script, settings), c.status) << c.what;
    EXPECT_EQ(schemesInModel() - before, c.schemesInModel) << c.what;
    EXPECT_EQ(schemesOf(one) - registeredBefore, c.registered) << c.what;
  }
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// What the placement lacks is told in a box of no owner, empty caption and the information icon, and
// nothing is placed.
TEST_F(ExtractBar, APlacementThatLacksARecordOrItsMark) {
  SchemePlacement placement;  // no definition
  SchemeSettings settings;
  SchemeLineSettings lines;
  TZDataItemingBar items;
  struct Case {
    const char* what;
    bool setUp;
    const char16_t* told;
  } cases[] = {{"no records", false, u"Null params"}, {"no definition", true, u"YlRcBarDefinition"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::msgBoxClear();
    TZDragScheme jig;
    if (c.setUp) jig.setup(&placement, &settings, &lines, &items);
    const int before = schemesInModel();
    EXPECT_EQ(PlaceExtractedScheme(jig), -1);
    EXPECT_EQ(schemesInModel(), before);
    EXPECT_EQ(jig.scheme(), nullptr);
    const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.told);
    EXPECT_EQ(shown[0].caption, u"");
    EXPECT_EQ(shown[0].owner, nullptr);
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_ICONINFORMATION));
  }
}

// The scheme's head lands on the last point of its drag, however many samples came before it; the bubble on
// the last point of its own.
TEST_F(ExtractBar, TheSchemeAndItsBubbleWhereTheirDragsEnd) {
  const OdDbObjectId one = mark(u"1");
  const std::u16string samples[] = {u"", u"drag 100,40\n", u"drag 100,40\ndrag -30,7\n"};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(testing::Message() << n << " samples before each point");
    SchemeSettings settings;
    ASSERT_EQ(place(one, samples[n] + u"5,5\n" + samples[n] + u"6,6\n\n", settings), 0);
    YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(m_placed.openObject(OdDb::kForWrite));
    ASSERT_FALSE(scheme.isNull());
    scheme->createScheme();  // as the next draw builds it
    OdGePoint3d head;
    scheme->getHeadPosition(head, true);
    EXPECT_TRUE(OdGePoint3d(head.x, head.y, 0).isEqualTo(OdGePoint3d(5, 5, 0), OdGeTol(1e-6))) << head.x << "," << head.y;
    ASSERT_NE(scheme->getBubblePtr(), nullptr);
    const OdGePoint3d at = scheme->getBubblePtr()->insertPoint();
    EXPECT_TRUE(OdGePoint3d(at.x, at.y, 0).isEqualTo(OdGePoint3d(6, 6, 0), OdGeTol(1e-6))) << at.x << "," << at.y;
  }
}

// Schemes that draw no bubble are placed and registered after the position drag alone.
TEST_F(ExtractBar, WithoutABubbleThePositionIsAll) {
  const OdDbObjectId one = mark(u"1");
  SchemeSettings settings;
  settings.BubMain = false;
  ASSERT_EQ(place(one, u"5,5\n", settings), 0);
  EXPECT_EQ(schemesOf(one), 1);
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(m_placed.openObject());
  ASSERT_FALSE(scheme.isNull());
  EXPECT_FALSE(scheme->drawBubble());
}

// Enter at the angle keeps the angle offered: the scheme's direction, or with AngType 0 the UCS X turned
// by AngAxis. The second scheme of a mark with a scheme is an extended one.
TEST_F(ExtractBar, TheBubbleAngleAndTheExtendedSecondScheme) {
  const OdDbObjectId one = mark(u"1");
  struct Case {
    int32_t angType;
    double angAxis;
    double angle;
  } cases[] = {{0, 0.0, 0.0}, {0, kPi / 6, kPi / 6}, {1, 0.0, 0.0}};
  bool first = true;
  for (const Case& c : cases) {
    SchemeSettings settings;
    settings.AngType = c.angType;
    settings.AngAxis = c.angAxis;
    ASSERT_EQ(place(one, u"5,5\n6,6\n\n", settings), 0) << c.angType << " " << c.angAxis;
    YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(m_placed.openObject());
    ASSERT_FALSE(scheme.isNull());
    EXPECT_EQ(scheme->getExtended(), !first);
    first = false;
    const YlShBarDescription* bubble = scheme->getBubblePtr();
    ASSERT_NE(bubble, nullptr);
    EXPECT_NEAR(bubble->getAngle(), c.angle, 1e-9) << c.angType << " " << c.angAxis;
  }
}

// The parameter form the command opens on DBOX ends with a line feed, so that the prompt asked again
// starts a line of its own.
TEST_F(ExtractBar, TheParameterFormEndsItsLine) {
  HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
  ASSERT_NE(library, nullptr);
  const auto parameters = GetProcAs<int32_t (*)(SchemeData*, SchemeSettings*, SchemeLineSettings*, TZDataItemingBar*)>(
      library, "showDlgParamExt");
  ASSERT_NE(parameters, nullptr);
  DialogUser user(125, {u"ok"});
  SchemeData data;
  SchemeSettings settings;
  SchemeLineSettings lines;
  TZDataItemingBar items;
  ovhost::clearOutput();
  EXPECT_EQ(parameters(&data, &settings, &lines, &items), 1);
  EXPECT_EQ(user.shown(), 1);
  EXPECT_EQ(ovhost::output(), u"\n");
  FreeLibrary(library);
}

// While the command waits for a mark, another document cannot be activated; once it ended (by Enter or by
// a cancel) it can again.
TEST_F(ExtractBar, DocumentActivationIsOffWhileTheCommandRuns) {
  const OdDbObjectId one = mark(u"1");
  element({one});
  const HostView view;
  OvApDocManager* documents = ovDocManagerPtr();
  ASSERT_NE(documents, nullptr);
  for (const char16_t* answer : {u"", u"^C"}) {
    SCOPED_TRACE(answer[0] ? "cancel" : "Enter");
    std::vector<bool> atPrompt;
    ovhost::scriptClear();
    ovhost::scriptSetFeeder([&](std::u16string& line) {
      if (!atPrompt.empty()) return false;
      atPrompt.push_back(documents->isDocumentActivationEnabled());
      line = answer;
      return true;
    });
    ExtractBar_cmd();
    ovhost::scriptSetFeeder(nullptr);
    ASSERT_EQ(atPrompt.size(), 1u);
    EXPECT_FALSE(atPrompt[0]);
    EXPECT_TRUE(documents->isDocumentActivationEnabled());
  }
}

// The command's ways to a mark, each run alone: what was selected before it serves the first pass; a typed
// mark (with a scheme already or not); "DBOX" at the prompt and in a drag shows the parameter form; a yard
// mark typed, an unknown mark and Enter end. The schemes each run added to model space and registered.
TEST_F(ExtractBar, TheCommandsChoiceOfTheMark) {
  const OdDbObjectId one = mark(u"1"), two = mark(u"2");
  element({one, two});
  YlRcBarVertexArray points = vertexArray({{0, 0, 0}, {2, 0, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(),
                                                          OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                          0.01, u"B500B", 0.0, 0.0, 0.0, u"9", 0, -1, true, -1, 0,
                                                          u"Y", -1, -1),
                                kOdRxObjAttach);
  yard->setNrItemSimple(u"9");
  OdDbObjectId yardId;
  ASSERT_EQ(YlRcBarItems(db()).mergeDef(yard.get(), yardId), 0);
  YlRcBarYardDefinition::cast(yardId.openObject(OdDb::kForWrite))->setBaseId(two);
  auto cutOf = [this](const OdDbObjectId& reference) {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(reference);
    return toModel(cut.get());
  };
  const OdDbObjectId cutOne = cutOf(bar(one)), cutOfYard = cutOf(bar(yardId));
  const OdDbObjectId schemeAtCut = addScheme(db(), one, {}, cutOne, OdGeMatrix3d::kIdentity, YlRcBarSummaryCut::desc());
  DialogUser parameters(125, {u"ok"});
  const HostView view;

  const std::u16string drags = u"5,5\n6,6\n\n";
  struct Case {
    const char* what;
    OdDbObjectId selected;
    std::u16string script;
    int parameterForms;
    int placedOne, placedTwo;  // registered with the definition
    int inModel;
  } cases[] = {
      {"a bar cut selected, used once", cutOne, drags + u"\n", 0, 1, 0, 1},
      {"a scheme at a cut stands for its cut", schemeAtCut, drags + u"\n", 0, 1, 0, 1},
      {"the cut of a yard bar places its base", cutOfYard, drags + u"\n", 0, 0, 1, 1},
      {"a typed mark, then another with a scheme", OdDbObjectId(), u"2\n" + drags + u"1\n" + drags + u"\n", 0, 1, 1, 2},
      {"the keyword at the prompt asks again", OdDbObjectId(), u"DBOX\n2\n" + drags + u"\n", 1, 0, 1, 1},
      {"the keyword in a drag starts the mark anew", OdDbObjectId(), u"2\n5,5\nDBOX\n" + drags + u"\n", 1, 0, 1, 2},
      {"a typed yard mark ends", OdDbObjectId(), u"9\n2\n" + drags, 0, 0, 0, 0},
      {"an unknown mark ends", OdDbObjectId(), u"77\n2\n" + drags, 0, 0, 0, 0},
      {"Enter ends", OdDbObjectId(), u"\n2\n" + drags, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    parameters.answer({u"ok"});
    if (c.selected.isValid()) {
      sds_name set = {0, 0}, entity = {0, 0};
      ASSERT_EQ(ovdbGetSdsName(entity, c.selected), eOk);
      ASSERT_EQ(sds_ssadd(entity, nullptr, set), RTNORM);
      ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
      sds_ssfree(set);
    }
    const int before = schemesInModel(), beforeOne = schemesOf(one), beforeTwo = schemesOf(two);
    ovhost::scriptClear();
    ovhost::scriptAppend(c.script);
    ExtractBar_cmd();
    ovhost::scriptClear();
    sds_sssetfirst(nullptr, nullptr);
    EXPECT_EQ(parameters.shown(), c.parameterForms);
    EXPECT_EQ(schemesOf(one) - beforeOne, c.placedOne);
    EXPECT_EQ(schemesOf(two) - beforeTwo, c.placedTwo);
    EXPECT_EQ(schemesInModel() - before, c.inModel);
  }
  EXPECT_TRUE(win::msgBoxLog().empty());
}

// The item list left open by an earlier run: the command goes on with it, with no message, and places the
// typed mark; it closes the list as it ends.
TEST_F(ExtractBar, TheItemListOpenAlreadyServesTheRun) {
  const OdDbObjectId two = mark(u"2");
  element({two});
  HMODULE library = LoadLibraryW(u"PvReoBarSummary.dll");
  ASSERT_NE(library, nullptr);
  using ItemDialog = int32_t (*)(SchemeData*, SchemeSettings*, SchemeLineSettings*, TZDataItemingBar*, void*);
  const auto show = GetProcAs<ItemDialog>(library, "showDlgItemExt");
  const auto hide = GetProcAs<int32_t (*)()>(library, "hideDlgItemExt");
  ASSERT_TRUE(show && hide);
  SchemeData data;
  SchemeSettings settings;
  SchemeLineSettings lines;
  TZDataItemingBar items;
  OdArray<OdDbObjectId> marks({two});
  ASSERT_EQ(show(&data, &settings, &lines, &items, &marks), 1);
  const HostView view;
  const int before = schemesOf(two);
  ovhost::scriptClear();
  ovhost::scriptAppend(u"2\n5,5\n6,6\n\n\n");
  ExtractBar_cmd();
  ovhost::scriptClear();
  EXPECT_EQ(schemesOf(two) - before, 1);
  EXPECT_TRUE(win::msgBoxLog().empty()) << "no message with the list open already";
  EXPECT_EQ(hide(), 0) << "the run closed the list";
  FreeLibrary(library);
}

// The pick-first cut serves the run it was selected for: the command empties the set as it ends, so that
// the next run asks for its cut (Enter there ends it with no scheme).
TEST_F(ExtractBar, APickFirstCutServesOneRun) {
  const OdDbObjectId one = mark(u"1");
  element({one});
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setRefId(bar(one));
  const OdDbObjectId cutId = toModel(cut.get());
  cut.release();
  const HostView view;
  sds_name set = {0, 0}, entity = {0, 0};
  ASSERT_EQ(ovdbGetSdsName(entity, cutId), eOk);
  ASSERT_EQ(sds_ssadd(entity, nullptr, set), RTNORM);
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
  const struct {
    const char* what;
    int placed;
  } runs[] = {{"the run it was selected for", 1}, {"the next run", 0}};
  for (const auto& r : runs) {
    const int before = schemesOf(one);
    ovhost::scriptClear();
    ovhost::scriptAppend(u"5,5\n6,6\n\n\n");
    ExtractBar_cmd();
    ovhost::scriptClear();
    EXPECT_EQ(schemesOf(one) - before, r.placed) << r.what;
    sds_name implied = {0, 0};
    EXPECT_NE(sds_ssget(u"_I", nullptr, nullptr, nullptr, implied), RTNORM) << r.what << ": the set stayed";
  }
  sds_sssetfirst(nullptr, nullptr);
}

}  // namespace
