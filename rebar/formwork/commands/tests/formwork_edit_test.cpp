// The formwork edit commands with the edit sheet of PvReoEdit.dll driven by the scripted user: the values
// merged into the record, what is written back, the cut views that follow a new depth, and the record.
#include <cfloat>
#include <string>

#include "DbLine.h"
#include "FormworkEdit.h"
#include "HostScript.h"
#include "OvHost.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut2d.h"
#include "commands_env.h"
#include "hex_bytes.h"
#include "ui/script.h"
#include "ui/hooks.h"
#include "win/msgbox.h"

using namespace Formwork;

namespace {

class FormworkEditTest : public WithCutViewPlugin {
protected:
  HostMainWindow main;
  // The concrete classes the sheet lists come from the delivered tables.
  FormworkEditTest() { ::setenv("TZRCDAT", (std::string(ORVA_BIN_DIR) + "/DAT").c_str(), 1); }
  ~FormworkEditTest() override { ::unsetenv("TZRCDAT"); }
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();

  // The export run on the ids, the edit sheet (template 146 of PvReoEdit.dll) driven by `actions` and the
  // command line answering what they ask (the colour); what the sheet showed before the first action.
  std::string run(int32_t (*fn)(const IdList*), const IdList& ids, const std::u16string& actions,
                  const std::string& answers = "") {
    ui::script::clear();
    EXPECT_TRUE(ui::script::load(actions));
    ovhost::scriptClear();
    ovhost::scriptAppend(win::utf8ToUtf16(answers), u"test");
    win::msgBoxClear();
    g_shown.clear();
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &readShown, nullptr, 0);
    fn(&ids);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
    return g_shown;
  }
  // The fields of the sheet as its user first sees them.
  static inline std::string g_shown;
  static HWND control(HWND parent, int id) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (GetDlgCtrlID(c) == id) return c;
      if (HWND inner = control(c, id)) return inner;
    }
    return nullptr;
  }
  static LRESULT readShown(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    HWND root = message ? message->hwnd : nullptr;
    while (root && (GetWindowLongW(root, GWL_STYLE) & WS_CHILD)) root = GetParent(root);
    if (g_shown.empty() && root && ui::dialogTemplateId(root) == 146) {
      const std::pair<const char*, int> fields[] = {{"element", 1145}, {"class", 1146}, {"count", 1062},
                                                    {"cut", 1147},     {"depth", 1149}, {"layer", 1050},
                                                    {"linetype", 1052}, {"scale", 1053}};
      for (const auto& [name, id] : fields) {
        HWND c = control(root, id);
        char16_t text[200] = {};
        if (c) GetWindowTextW(c, text, 200);
        g_shown += std::string(g_shown.empty() ? "" : " ") + name + "=" + win::utf16ToUtf8(text);
      }
      HWND pick = control(root, 1148);
      g_shown += std::string(" editable=") + (pick && IsWindowEnabled(pick) ? "1" : "0");
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static bool shows(const std::string& shown, const std::string& part) {
    return (" " + shown + " ").find(" " + part + " ") != std::string::npos;
  }
  void set(const OdDbObjectId& id, double count, int color, const char16_t* concrete = nullptr) {
    YlRcFormworkPtr f = openAs<YlRcFormwork>(id, OdDb::kForWrite);
    f->setCount(count);
    f->setColorIndex(static_cast<OdUInt16>(color));
    if (concrete) f->setConcreteClass(concrete);
  }
  double depthOf(const OdDbObjectId& cut) { return openAs<YlRcFormworkCut>(cut)->getCutDepth(); }
  std::u16string nameOf(const OdDbObjectId& element) { return openAs<YlRcFormwork>(element)->getName(); }
  OdGeVector3d viewDepth(const OdDbObjectId& view) {
    return openAs<YlRcCutView>(view)->getCutDepthView();
  }
};

}  // namespace

TEST(FormworkEditRecord, ANewRecord) {
  alignas(FormworkEditData) unsigned char bytes[sizeof(FormworkEditData)];
  std::memset(bytes, 0xAB, sizeof bytes);
  new (bytes) FormworkEditData();
  EXPECT_EQ(hex(bytes, sizeof bytes), std::string(840 * 2, '0') + "ffffffff01000000");
}

TEST_F(FormworkEditTest, ElementsNameCountClassAndColour) {
  PlanElement a(db, u"A"), b(db, u"B", {2000, 0}, {3000, 400});
  // A class of the current standard's list (the Czech one, the base plug-in's default).
  set(a.id, 2, 1, u"B20");
  set(b.id, 3, 5, u"B20");

  // One element: its name offered and changed.
  std::string shown = run(EditFormworkMono, IdList{a.id}, u"expect 146 { tab 0; type 1145 \"A2\"; ok }");
  EXPECT_TRUE(shows(shown, "element=A") && shows(shown, "count=2.000") && shows(shown, "class=B20") &&
              shows(shown, "editable=0"))
      << shown;
  EXPECT_EQ(nameOf(a.id), u"A2");
  EXPECT_EQ(openAs<YlRcFormwork>(a.id)->colorIndex(), 1);

  // Two: no name, counts 2 and 3 and colours 1 and 5 not common (OK leaves each its own); the class is.
  shown = run(EditFormworkMulti, IdList{a.id, b.id}, u"expect 146 { ok }");
  EXPECT_TRUE(shows(shown, "element=") && shows(shown, "count=") && shows(shown, "class=B20")) << shown;
  EXPECT_EQ(nameOf(a.id), u"A2");
  EXPECT_EQ(nameOf(b.id), u"B");
  EXPECT_DOUBLE_EQ(openAs<YlRcFormwork>(a.id)->count(), 2);
  EXPECT_DOUBLE_EQ(openAs<YlRcFormwork>(b.id)->count(), 3);
  EXPECT_EQ(openAs<YlRcFormwork>(a.id)->colorIndex(), 1);
  EXPECT_EQ(openAs<YlRcFormwork>(b.id)->colorIndex(), 5);

  run(EditFormworkMulti, IdList{a.id, b.id}, u"expect 146 { tab 0; type 1062 \"4\"; tab 1; click 1047; ok }", "3\n");
  for (const OdDbObjectId& id : {a.id, b.id}) {
    EXPECT_DOUBLE_EQ(openAs<YlRcFormwork>(id)->count(), 4);
    EXPECT_EQ(openAs<YlRcFormwork>(id)->colorIndex(), 3);
  }
  // Cancel writes nothing.
  run(EditFormworkMulti, IdList{a.id, b.id}, u"expect 146 { tab 0; type 1062 \"9\"; cancel }");
  EXPECT_DOUBLE_EQ(openAs<YlRcFormwork>(a.id)->count(), 4);
}

TEST_F(FormworkEditTest, ARefusedNameStopsTheWriteBack) {
  PlanElement a(db, u"A"), b(db, u"B", {2000, 0}, {3000, 400});
  spoilNameList(db);
  run(EditFormworkMono, IdList{a.id}, u"expect 146 { tab 0; type 1145 \"A2\"; type 1062 \"7\"; ok }");
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(nameOf(a.id), u"A");
  EXPECT_DOUBLE_EQ(openAs<YlRcFormwork>(a.id)->count(), 1) << "nothing after the refused name";
  // The cut routine stops at the element's name as well: its cut keeps its depth.
  openAs<YlRcFormworkCut>(b.cut, OdDb::kForWrite)->setCutDepth(300);
  run(EditFormworkCutMono, IdList{b.cut}, u"expect 146 { tab 0; type 1145 \"B2\"; type 1149 \"100\"; ok }");
  EXPECT_EQ(nameOf(b.id), u"B");
  EXPECT_DOUBLE_EQ(depthOf(b.cut), 300);
}

TEST_F(FormworkEditTest, CutsOfDifferentElementsUneditedAndAnUnboundedDepth) {
  ImageInView a(db), b(db, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, u"B", {2000, 0}, {3000, 400});
  for (const OdDbObjectId& cut : {a.element.cut, b.element.cut})
    openAs<YlRcFormworkCut>(cut, OdDb::kForWrite)->setCutDepth(300);
  std::string shown = run(EditFormworkCutMulti, IdList{a.element.cut, b.element.cut}, u"expect 146 { ok }");
  EXPECT_TRUE(shows(shown, "editable=1") && shows(shown, "element=B") && shows(shown, "depth=300") &&
              shows(shown, "cut="))
      << shown;
  EXPECT_EQ(nameOf(a.element.id), u"W1");
  EXPECT_EQ(nameOf(b.element.id), u"B");
  EXPECT_TRUE(win::msgBoxLog().empty());

  openAs<YlRcFormworkCut>(a.element.cut, OdDb::kForWrite)->setCutDepth(DBL_MAX);
  shown = run(EditFormworkCutMono, IdList{a.element.cut}, u"expect 146 { cancel }");
  EXPECT_TRUE(shows(shown, "depth=1000")) << shown;
}

TEST_F(FormworkEditTest, ANewDepthAsksOnceAndTheViewsFollowOnYes) {
  ImageInView a(db);
  openAs<YlRcFormworkCut>(a.element.cut, OdDb::kForWrite)->setCutDepth(300);
  // A second view of the cut, and a third one owned by a mark.
  OdDbObjectId second, owned;
  for (OdDbObjectId* id : {&second, &owned}) {
    YlRcCutViewPtr v(new YlRcCutView(a.element.id, a.element.cut), kOdRxObjAttach);
    *id = appendToModelSpace(db, v.get());
    v.release();
    openAs<YlRcFormwork>(a.element.id, OdDb::kForWrite)->appendCutView(*id);
  }
  const OdDbObjectId mark = addLine(db, {0, 0, 0}, {1, 0, 0});
  openAs<YlRcCutView>(owned, OdDb::kForWrite)->appendOwnerLine(mark);
  for (const OdDbObjectId& v : {a.view, second, owned}) {
    YlRcCutViewPtr view = openAs<YlRcCutView>(v, OdDb::kForWrite);
    view->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -300), true);
  }
  const OdGeVector3d before = viewDepth(a.view);

  run(EditFormworkCutMono, IdList{a.element.cut}, u"expect 146 { tab 0; type 1149 \"300.000000001\"; ok }");
  EXPECT_TRUE(win::msgBoxLog().empty());

  run(EditFormworkCutMono, IdList{a.element.cut}, u"expect 146 { tab 0; type 1149 \"250\"; ok }");
  EXPECT_DOUBLE_EQ(depthOf(a.element.cut), 250);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].type, 292u);
  for (const OdDbObjectId& v : {a.view, second, owned}) EXPECT_TRUE(viewDepth(v).isEqualTo(before));

  ui::script::clear();
  ASSERT_TRUE(ui::script::load(u"expect 146 { tab 0; type 1149 \"200\"; ok }"));
  win::msgBoxClear();
  win::msgBoxPushAnswer(IDYES);
  const IdList cut{a.element.cut};
  EditFormworkCutMono(&cut);
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  for (const OdDbObjectId& v : {a.view, second})
    EXPECT_NEAR(viewDepth(v).length(), 200, 1e-6) << viewDepth(v).z;
  EXPECT_TRUE(viewDepth(owned).isEqualTo(before)) << "a view with an owner mark is not refitted";
}

TEST_F(FormworkEditTest, TwoDCutsShowTheDepthOnlyWhenCommon) {
  ImageInView a(db), b(db, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, u"B", {2000, 0}, {3000, 400});
  openAs<YlRcFormworkCut>(a.element.cut, OdDb::kForWrite)->setCutDepth(200);
  openAs<YlRcFormworkCut>(b.element.cut, OdDb::kForWrite)->setCutDepth(250);
  std::string shown =
      run(EditFormworkCut2DMulti, IdList{a.image, b.image}, u"expect 146 { tab 1; click 1047; ok }", "4\n");
  EXPECT_TRUE(shows(shown, "editable=0") && shows(shown, "depth=")) << shown;
  EXPECT_DOUBLE_EQ(depthOf(a.element.cut), 200);
  EXPECT_DOUBLE_EQ(depthOf(b.element.cut), 250);
  EXPECT_EQ(openAs<YlRcFormworkCut2d>(a.image)->colorIndex(), 4);
  EXPECT_EQ(openAs<YlRcFormworkCut2d>(b.image)->colorIndex(), 4);

  openAs<YlRcFormworkCut>(b.element.cut, OdDb::kForWrite)->setCutDepth(200);
  shown = run(EditFormworkCut2DMulti, IdList{a.image, b.image}, u"expect 146 { cancel }");
  EXPECT_TRUE(shows(shown, "depth=200")) << shown;
}

TEST_F(FormworkEditTest, AViewFollowsTheDepthOfItsCut) {
  // The cut's origin at z = 0, its depth 300 downwards (z axis up, depth vector -z).
  PlanElement e(db, u"E");
  openAs<YlRcFormworkCut>(e.cut, OdDb::kForWrite)->setCutDepth(300);
  YlRcCutViewPtr v(new YlRcCutView(e.id, e.cut), kOdRxObjAttach);
  const OdDbObjectId view = appendToModelSpace(db, v.get());
  v.release();
  struct Case {
    double planeZ, depthZ;  // the view's cut plane and depth plane
    double expectedDepth, expectedPlaneZ;
  } cases[] = {
      {0, -100, 300, 0},      // the origin on the cut plane: depth as the cut's, the plane stays
      {-50, -400, 350, 0},    // both planes below the origin, the depth plane farther: grown by 50, the plane
                              // moved onto the origin
      {50, -400, 350, 50},    // the origin between the planes: grown by 50, the plane stays
  };
  for (const Case& c : cases) {
    {
      YlRcCutViewPtr w = openAs<YlRcCutView>(view, OdDb::kForWrite);
      w->setCut(OdGePlane(OdGePoint3d(0, 0, c.planeZ), OdGeVector3d::kZAxis),
                OdGeVector3d(0, 0, c.depthZ - c.planeZ), true);
    }
    {
      YlRcCutViewPtr r = openAs<YlRcCutView>(view);
      FollowCutDepthInCutView(e.cut, r.get());
    }
    YlRcCutViewPtr r = openAs<YlRcCutView>(view);
    EXPECT_NEAR(r->getCutPlane().signedDistanceTo(OdGePoint3d::kOrigin), -c.expectedPlaneZ, 1e-9) << c.planeZ;
    EXPECT_NEAR(viewDepth(view).length(), c.expectedDepth, 1e-9) << c.planeZ;
  }
}
