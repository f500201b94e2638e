// The picks of the bar commands, answered by host scripts: the pick box window, the markers of row
// cuts by host release, and the cut-view picks in a plan view with the 2D warning and the sections.
#include <string>

#include "BarCommandState.h"
#include "BarPicks.h"
#include "CallFunctions.h"
#include "PvReoBaseExports.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "definition_env.h"
#include "dialog_user.h"
#include "factory_texts.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

// A row cut drawn as one short line about the origin with selection marker 7; its bars lie at the
// origin and at (0.3, 0).
class TestRowCut : public YlRcBarRowCut {
  ODRX_DECLARE_MEMBERS(TestRowCut);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override {
    const OdGePoint3d line[2] = {OdGePoint3d(-0.2, 0, 0), OdGePoint3d(0.2, 0, 0)};
    draw->subEntityTraits().setSelectionMarker(7);
    draw->geometry().polyline(2, line);
    return true;
  }
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override {
    extents.set(OdGePoint3d(-0.2, 0, 0), OdGePoint3d(0.2, 0, 0));
    return eOk;
  }
};
ODRX_DXF_DEFINE_MEMBERS(TestRowCut, YlRcBarRowCut, DBOBJECT_CONSTR, 1, 0, 0, u"TESTROWCUT", u"TestRowCut")

// A rebar object of no particular kind, shown in one cut view and belonging to one element.
class TestRebar : public YlRcCutView {
  ODRX_DECLARE_MEMBERS(TestRebar);

public:
  void getCutViewId(OdArray<OdDbObjectId>& ids) const override { ids.append(view); }
  void getFormworkId(OdDbObjectId& id) const override { id = element; }
  OdDbObjectId view, element;
};
ODRX_DXF_DEFINE_MEMBERS(TestRebar, YlRcCutView, DBOBJECT_CONSTR, 1, 0, 0, u"TESTREBAR", u"TestRebar")

namespace {

// The cut plug-in's classes, which the test classes derive from.
void loadCutPlugin() { ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx")).isNull()); }

OdDbObjectId appendToModel(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::u16string pickOf(const OdDbObjectId& id, const char16_t* at = u"") {
  return u"#" + std::u16string(id.getHandle().ascii().c_str()) + at + u"\n";
}

void script(const std::u16string& text) {
  ovhost::scriptClear();
  ovhost::scriptAppend(text);
}

void setViewSize(double height) {
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setHeight(height);
  view->setWidth(height);
  ASSERT_EQ(ovedSetCurrentView(view.get(), nullptr), eOk);
}

int shortVar(const char16_t* name) {
  int value = -1;
  GetSysVarValue(name, RTSHORT, &value);
  return value;
}

void setShortVar(const char16_t* name, int16_t value) { SetSysVarValue(name, RTSHORT, &value); }

// Away from what the other tests draw: a vertical line at x + 100 about y = 50.
OdDbObjectId lineAt(double x) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(100 + x, 45, 0));
  line->setEndPoint(OdGePoint3d(100 + x, 55, 0));
  return appendToModel(line.get());
}

}  // namespace

TEST(PickEntityWithMarker, EnterCancelAndTheVariablesComeBack) {
  setShortVar(u"SHORTCUTMENU", 11);
  setShortVar(u"OSMODE", 5);
  struct Case {
    const char16_t* answer;
    int result;
  } cases[] = {{u"\n", 20}, {u"#FFFFFF\n\n", 20}, {u"<ESC>\n", 7}, {u"", 7}};  // a miss asks again
  for (const Case& c : cases) {
    script(c.answer);
    OdDbObjectId id;
    int32_t marker = -1;
    EXPECT_EQ(PickEntityWithMarker(u"Pick:", id, marker, OdDbObjectId(), nullptr, nullptr), c.result);
    EXPECT_EQ(shortVar(u"SHORTCUTMENU"), 11);
    EXPECT_EQ(shortVar(u"OSMODE"), 5);
  }
}

// The pick box reaches VIEWSIZE x PICKBOX / SCREENSIZE.Y from the pick point: 0.5 for a view 128 high
// on the host's 768 pixels (as 100 on 600).
TEST(PickEntityWithMarker, PickBoxWindowAndTheEntityLookedFor) {
  const OdDbObjectId inside = lineAt(0.45), outside = lineAt(0.55);
  setShortVar(u"PICKBOX", 3);
  // Both caught, the picked one is reported rather than the first.
  struct Case {
    double viewSize;
    OdDbObjectId picked, lookFor, expected;
  } cases[] = {{128, inside, outside, inside},
               {128, inside, inside, inside},
               {160, inside, outside, outside},
               {160, outside, OdDbObjectId(), outside}};
  for (const Case& c : cases) {
    setViewSize(c.viewSize);
    script(pickOf(c.picked, u" 100,50"));
    OdDbObjectId id;
    int32_t marker = -1;
    OdGePoint3d point;
    OdGeVector3d vector;
    ASSERT_EQ(PickEntityWithMarker(u"Pick:", id, marker, c.lookFor, &point, &vector), 0);
    EXPECT_EQ(id, c.expected) << c.viewSize;
    // A crossing window: its first corner and, as a vector, its second.
    const double d = c.viewSize * 3 / 768;
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(100 - d, 50 - d, 0))) << point.x;
    EXPECT_FALSE(vector.isZeroLength());
  }
  OdDbEntityPtr(inside.safeOpenObject(OdDb::kForWrite))->erase();
  OdDbEntityPtr(outside.safeOpenObject(OdDb::kForWrite))->erase();
  setViewSize(100);
}

// From release 18.2 on, a row cut tells the bar whose plane, seen edge-on, is nearest the pick point; before, the
// marker met stands.
TEST(PickEntityWithMarker, RowCutMarkerByRelease) {
  loadCutPlugin();
  TestRowCut::rxInit();
  OdSmartPtr<TestRowCut> cut(new TestRowCut, kOdRxObjAttach);
  // Both bars stand on edge in the view (their planes x 0 and x 0.3): the pick at x 0.2 is nearer the second.
  const OdGeMatrix3d onEdge = OdGeMatrix3d::rotation(1.5707963267948966, OdGeVector3d::kYAxis);
  cut->setTransMatrixArray({onEdge, OdGeMatrix3d::translation(OdGeVector3d(0.3, 0, 0)) * onEdge}, {true, true});
  const OdDbObjectId id = appendToModel(cut.get());
  cut.release();
  OdDbHostAppServices* services = ovdbHostApplicationServices();
  const int major = services->releaseMajorVersion(), minor = services->releaseMinorVersion();
  struct Case {
    int major, minor;
    int32_t marker;
  } cases[] = {{18, 1, 7}, {18, 2, 2}, {19, 0, 2}, {17, 5, 7}};
  for (const Case& c : cases) {
    services->setReleaseVersion(c.major, c.minor);
    script(pickOf(id, u" 0.2,0"));
    OdDbObjectId picked;
    int32_t marker = -1;
    ASSERT_EQ(PickEntityWithMarker(u"Pick:", picked, marker, OdDbObjectId(), nullptr, nullptr), 0);
    EXPECT_EQ(picked, id);
    EXPECT_EQ(marker, c.marker) << c.major << "." << c.minor;
  }
  services->setReleaseVersion(major, minor);
  OdDbEntityPtr(id.safeOpenObject(OdDb::kForWrite))->erase();
}

namespace {

// An element with two 3D cuts, a cut view holding a 2D image of each, an empty cut view, and a rebar
// object in each view; the element is the current one.
struct PlanFixture {
  PlanFixture() {
    loadCutPlugin();
    if (!odrxClassDictionary()->getAt(OdString(u"TestRebar"))) TestRebar::rxInit();
    element = appendToModel(YlRcFormwork::createObject().get());
    for (int i = 0; i < 2; ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
      cut->setFormworkId(element);
      cut->setCoordSystem(OdGePoint3d(i, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
      cuts[i] = appendToModel(cut.get());
    }
    view = appendToModel(YlRcCutViewPtr(new YlRcCutView(element, cuts[0]), kOdRxObjAttach).get());
    emptyView = appendToModel(YlRcCutViewPtr(new YlRcCutView(element, cuts[1]), kOdRxObjAttach).get());
    for (int i = 0; i < 2; ++i) {
      YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(cuts[i], 1.0), kOdRxObjAttach);
      image->setCutViewId(view);
      images[i] = appendToModel(image.get());
      PvReoDbObjectPointer<YlRcCutView> v(view, OdDb::kForWrite);
      v.object()->appendCutCuts2d(images[i]);
    }
    {
      PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForWrite);
      e.object()->appendCutView(view);
      e.object()->appendCutView(emptyView);
    }
    rebar = appendRebar(view);
    lonely = appendRebar(emptyView);
    SetActualFormwork(element);
  }
  OdDbObjectId appendRebar(const OdDbObjectId& in) {
    OdSmartPtr<TestRebar> r(new TestRebar, kOdRxObjAttach);
    r->view = in;
    r->element = element;
    return appendToModel(r.get());
  }
  int pick(const std::u16string& answers, HMODULE dialogs = nullptr, uint8_t cutViewOnly = 0) {
    script(answers);
    OdDbViewportTableRecordPtr viewport = OdDbViewportTableRecord::createObject();
    OdGeMatrix3d ucs;
    planView = false;
    cutView = cut2d = hostDatabase()->getLayerZeroId();
    return PickCutInPlanView(dialogs, element, viewport.get(), ucs, cutView, cut2d, planView, scale, 4, cutViewOnly,
                             0);
  }
  OdDbObjectId element, cuts[2], images[2], view, emptyView, rebar, lonely;
  OdDbObjectId cutView, cut2d;
  bool planView = false;
  double scale = 0.0;
};

}  // namespace

TEST(PickCutInPlanView, ViewChecksAndTheTwoDWarning) {
  ASSERT_TRUE(LoadTextDatabase());
  PlanFixture f;
  EXPECT_EQ(ElementHasCutViews(f.element), 0);
  EXPECT_EQ(ElementHasCutViews(f.cuts[0]), eNotThatKindOfClass);

  // Not a plan view: 353, and the flag stays as it was.
  ovedSetCurrentUCS(OdGeMatrix3d::rotation(0.5, OdGeVector3d::kXAxis));
  EXPECT_EQ(f.pick(pickOf(f.rebar)), 353);
  EXPECT_FALSE(f.planView);
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);

  // A cut view without 2D cuts: the real warning (template 150 of the bar dialog library) ends the pick with
  // OK, picks again with its other button (Enter then ends it), and declines with Cancel. Flag 4 asks for
  // its second wording.
  HMODULE dialogs = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll").c_str());
  ASSERT_NE(dialogs, nullptr) << win::moduleLoadError();
  OdString wording, okText;
  GetTextById(wording, 5747);
  GetTextById(okText, 5745);
  {
    const TestHostWindows windows;
    struct Button {
      const char16_t* user;
      const char16_t* more;
      int result;
    } buttons[] = {{u"ok", u"", 353}, {u"click 1295", u"\n", 353}, {u"cancel", u"", 5}};
    for (const Button& c : buttons) {
      SCOPED_TRACE(win::utf16ToUtf8(c.user));
      DialogUser warning(150, {c.user}, {1007, IDOK});
      EXPECT_EQ(f.pick(pickOf(f.lonely) + c.more, dialogs), c.result);
      EXPECT_EQ(warning.shown(), 1);
      EXPECT_EQ(warning.text(1007), std::u16string(wording.c_str()));
      EXPECT_EQ(warning.text(IDOK), std::u16string(okText.c_str()));
      EXPECT_TRUE(f.planView);
      EXPECT_TRUE(ovhost::scriptExhausted());
    }
  }
  FreeLibrary(dialogs);
  // Answers no dialog gives decline as Cancel does (a module of another name with the same export).
  dialogs = LoadLibraryW(win::utf8ToUtf16(std::string(BAR_SUPPORT_MODS) + "/warning2d/Warning2DAnswers.dll").c_str());
  ASSERT_NE(dialogs, nullptr);
  auto answer = GetProcAs<void (*)(int32_t)>(dialogs, "Answer_Set");
  auto calls = GetProcAs<int32_t (*)()>(dialogs, "Answer_Calls");
  for (int32_t code : {255, -1}) {
    answer(code);
    EXPECT_EQ(f.pick(pickOf(f.lonely), dialogs), 5) << code;
    EXPECT_EQ(calls(), 1) << code;
    EXPECT_TRUE(ovhost::scriptExhausted()) << code;
  }
  EXPECT_EQ(GetProcAs<int32_t (*)()>(dialogs, "Answer_Flag")(), 4);
  FreeLibrary(dialogs);
  // Without the dialog there is no 2D cut to give.
  EXPECT_EQ(f.pick(pickOf(f.lonely)), 5);
  EXPECT_TRUE(f.cut2d.isNull());
  // Enter at the pick ends it.
  EXPECT_EQ(f.pick(u"\n"), 353);
}

TEST(PickCutInPlanView, SectionsAreOfferedUntilOneIsTaken) {
  ASSERT_TRUE(LoadTextDatabase());
  PlanFixture f;
  // The keyword of list 51 that passes on to the next section (5291 takes the one shown).
  OdString other;
  GetTextById(other, 5292);
  const std::u16string no = std::u16string(other.c_str()) + u"\n";
  // A 2D cut picked itself, the cut view's first 2D cut on request, or the section accepted.
  EXPECT_EQ(f.pick(pickOf(f.images[1])), 0);
  EXPECT_EQ(f.cut2d, f.images[1]);
  EXPECT_EQ(f.cutView, f.view);
  EXPECT_EQ(f.pick(pickOf(f.rebar), nullptr, 1), 0);
  EXPECT_EQ(f.cut2d, f.images[0]);
  EXPECT_EQ(f.pick(pickOf(f.rebar) + u"\n"), 0);
  EXPECT_EQ(f.cut2d, f.images[0]);
  EXPECT_EQ(f.pick(pickOf(f.rebar) + no + u"\n"), 0);
  EXPECT_EQ(f.cut2d, f.images[1]);
  // The question's keyword list holds both of its answers, and the accepting one typed takes the section.
  OdString keywords, keep;
  GetTextById(keywords, 51);
  GetTextById(keep, 5291);
  auto isKeyword = [&](const OdString& word) {
    const std::u16string list = u" " + std::u16string(keywords.c_str()) + u" ";
    return !word.isEmpty() && list.find(u" " + std::u16string(word.c_str()) + u" ") != std::u16string::npos;
  };
  EXPECT_TRUE(isKeyword(keep)) << win::utf16ToUtf8(keywords.c_str());
  EXPECT_TRUE(isKeyword(other)) << win::utf16ToUtf8(keywords.c_str());
  EXPECT_EQ(f.pick(pickOf(f.rebar) + no + std::u16string(keep.c_str()) + u"\n"), 0);
  EXPECT_EQ(f.cut2d, f.images[1]);
  EXPECT_EQ(f.pick(pickOf(f.rebar) + std::u16string(keep.c_str()) + u"\n"), 0);
  EXPECT_EQ(f.cut2d, f.images[0]);
  // Declining every section picks again, with the same prompt.
  ovhost::clearOutput();
  EXPECT_EQ(f.pick(pickOf(f.rebar) + no + no + u"\n"), 353);
  OdString prompt;
  GetTextById(prompt, 5408);
  const std::string out = win::utf16ToUtf8(ovhost::output()), p = win::utf16ToUtf8(prompt.c_str());
  ASSERT_FALSE(p.empty());
  const size_t first = out.find(p);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(p, first + 1), std::string::npos) << out;
  EXPECT_EQ(f.scale, 1.0);
}

namespace {

// The texts of the message boxes shown since the last clear.
std::vector<std::u16string> messages() {
  std::vector<std::u16string> out;
  for (const win::MsgBoxRecord& m : win::msgBoxLog()) out.push_back(m.text);
  return out;
}

std::u16string text(int32_t id) {
  OdString t;
  GetTextById(t, id);
  return t.c_str();
}

bool acceptAll(const OdGePlanarEnt&) { return true; }
bool refuseAll(const OdGePlanarEnt&) { return false; }

}  // namespace

// Both cuts of the fixture lie in planes normal to Z: their Z axes lie in any vertical plane, their X
// axes in the plane y = 0 and in the XY plane.
TEST(PickBarInPlane, SectionsAcrossThePlane) {
  ASSERT_TRUE(LoadTextDatabase());
  PlanFixture f;
  const OdGePlane vertical(OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis);
  const OdGePlane flat(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis);
  struct Element {
    const OdGePlane* plane;
    PlaneTestFunction test;
    uint8_t useXAxis;
    bool expected;
  } elementCases[] = {{&vertical, nullptr, 0, true},   {&flat, nullptr, 0, false}, {&flat, nullptr, 1, false},
                      {&flat, acceptAll, 1, true},     {&flat, refuseAll, 1, false}};
  for (const Element& c : elementCases)
    EXPECT_EQ(HasElementCutParallelToPlane(f.element, *c.plane, c.test, c.useXAxis), c.expected)
        << c.useXAxis << (c.test == acceptAll);

  struct Pick {
    std::u16string answers;
    const OdGePlane* plane;
    PlaneTestFunction test;
    uint8_t mode;
    int result;
    OdDbObjectId cut2d;
    std::vector<int32_t> shown;
  } cases[] = {
      {pickOf(f.images[1]), &vertical, nullptr, 0, 0, f.images[1], {}},
      {pickOf(f.images[1]) + u"\n", &flat, nullptr, 0, 353, OdDbObjectId(), {5421}},
      {pickOf(f.rebar) + u"\n", &vertical, nullptr, 0, 0, f.images[0], {}},  // both suit: the first taken
      {pickOf(f.rebar) + u"\n", &flat, nullptr, 1, 353, OdDbObjectId(), {5426}},
      {pickOf(f.rebar) + u"\n", &flat, acceptAll, 1, 0, f.images[0], {}},
      {pickOf(f.lonely) + u"\n", &vertical, nullptr, 0, 353, OdDbObjectId(), {5421}},
  };
  for (const Pick& c : cases) {
    script(c.answers);
    win::msgBoxClear();
    OdDbObjectId cutView, cut2d;
    double scale = 0.0;
    EXPECT_EQ(PickBarInPlane(*c.plane, cutView, cut2d, c.test, scale, c.mode), c.result);
    if (c.result == 0) {
      EXPECT_EQ(cut2d, c.cut2d);
      EXPECT_EQ(cutView, f.view);
      EXPECT_EQ(scale, 1.0);
    }
    std::vector<std::u16string> expected;
    for (int32_t id : c.shown) expected.push_back(text(id));
    EXPECT_EQ(messages(), expected) << c.mode;
  }
}

// An object of another element: PickBarInPlane refuses it (5420), PickCutInPlanView asks (5410) and a
// No picks again.
TEST(PickBarInPlane, ObjectsOfAnotherElement) {
  ASSERT_TRUE(LoadTextDatabase());
  PlanFixture f;
  OdSmartPtr<TestRebar> stranger(new TestRebar, kOdRxObjAttach);
  stranger->view = f.view;
  stranger->element = appendToModel(YlRcFormwork::createObject().get());
  const OdDbObjectId strangerId = appendToModel(stranger.get());
  stranger.release();
  script(pickOf(strangerId) + u"\n");
  win::msgBoxClear();
  OdDbObjectId cutView, cut2d;
  double scale = 0.0;
  EXPECT_EQ(PickBarInPlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kYAxis), cutView, cut2d, nullptr, scale, 0), 353);
  EXPECT_EQ(messages(), std::vector<std::u16string>{text(5420)});

  win::msgBoxClear();
  win::msgBoxPushAnswer(7);
  EXPECT_EQ(f.pick(pickOf(strangerId) + u"\n"), 353);
  ASSERT_FALSE(win::msgBoxLog().empty());
  const win::MsgBoxRecord question = win::msgBoxLog().back();
  EXPECT_EQ(question.type, 36u);
  EXPECT_EQ(question.answer, 7);
  EXPECT_NE(question.text.find(u"\n"), std::u16string::npos);
}
