// The bar dialog's preview: the cuts handed to the viewer bridge, the frame, the points and the arrows.
#include <string>
#include <vector>

#include "BarCutServices.h"
#include "BarPreview.h"
#include "DbSymbolTable.h"
#include "GlobalStruct.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeHub.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "mod_viewex/recorded.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<OdGePoint3d> sent;
void collect(double* p) { sent.emplace_back(p[0], p[1], p[2]); }

// The recording bridge loaded by path, so that the plug-in finds it by name.
struct Bridge {
  Bridge() {
    module = LoadLibraryW(win::utf8ToUtf16(std::string(BAR_VIEWEX_MODS) + "/PvReoViewEx.orx").c_str());
    EXPECT_NE(module, nullptr);
  }
  ~Bridge() {
    fail(false);
    FreeLibrary(module);
  }
  const RecordedReadObjectsCall& last() const {
    return *static_cast<const RecordedReadObjectsCall*>(
        reinterpret_cast<const void* (*)()>(GetProcAddress(module, "RecordedReadObjects"))());
  }
  void fail(bool on) { reinterpret_cast<void (*)(bool)>(GetProcAddress(module, "FailReadObjects"))(on); }
  HMODULE module = nullptr;
};

struct Element : ScratchDrawing, FormworkElement {
  Element() : FormworkElement(get()) {
    remember(1, -1, -1, 0);
    SetActualFormwork(id);
  }
  ~Element() { SetActualFormwork(nullptr); }
};

struct Call {
  bool result;
  double x[3] = {}, y[3] = {}, z[3] = {};
  double start = -7, end = -7;
};
Call preview(int32_t kind, BarDialogParams& r) {
  sent.clear();
  Call c;
  c.result = BarPreview(kind, &collect, c.x, c.y, c.z, &r, &c.start, &c.end);
  return c;
}

}  // namespace

// A bridge without ReadObjects (loaded first, so that the load by name finds it).
struct UnusableBridge {
  UnusableBridge() : module(LoadLibraryW(win::utf8ToUtf16(UNUSABLE_VIEWEX).c_str())) { EXPECT_NE(module, nullptr); }
  ~UnusableBridge() { FreeLibrary(module); }
  HMODULE module;
};

TEST(BarPreview, WithoutTheBridge) {
  Element e;
  BarDialogParams r;
  UnusableBridge unusable;
  EXPECT_FALSE(preview(-1, r).result);
}

TEST(BarPreview, CutsFramesAndPoints) {
  Bridge bridge;
  Element e;
  BarDialogParams r;
  // The element's actual cut under a copy of "Cut"; nothing drawn without a shape.
  Call c = preview(-1, r);
  EXPECT_TRUE(c.result);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(c.start, -7);
  ASSERT_EQ(bridge.last().ids.size(), 1u);
  EXPECT_EQ(bridge.last().ids[0], e.cuts[0]);
  EXPECT_EQ(bridge.last().names[0], u"Cut");
  EXPECT_EQ(bridge.last().values[0], 6);
  EXPECT_EQ(bridge.last().target, 2);
  EXPECT_EQ(std::vector<double>(c.z, c.z + 3), (std::vector<double>{1, 0, 0}));  // cut 0's normal

  // The bend cut by kind; a kind without a cut fails.
  EXPECT_TRUE(preview(0, r).result);
  EXPECT_EQ(bridge.last().ids[0], e.cuts[1]);
  EXPECT_FALSE(preview(3, r).result);
  EXPECT_FALSE(preview(1, r).result);

  // A formwork cut named by the record: "***" with its type, in its frame.
  {
    PvReoDbObjectPointer<YlRcFormworkCut>(e.cuts[2], OdDb::kForWrite).object()->setType(CutType::kSide);
  }
  r.formworkCutId = e.cuts[2];
  c = preview(1, r);
  EXPECT_TRUE(c.result);
  EXPECT_EQ(bridge.last().ids[0], e.cuts[2]);
  EXPECT_EQ(bridge.last().names[0], u"***");
  EXPECT_EQ(bridge.last().types[0], CutType::kSide);
  EXPECT_EQ(std::vector<double>(c.z, c.z + 3), (std::vector<double>{0, 0, 1}));
  r.formworkCutId = OdDbObjectId();

  // An entered straight bar: its two points and its arrows.
  ClearDialogWorkArrays();
  TheGlobalStruct().barPoints = {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0)};
  r.shapeDefined = true;
  r.inputMethod = 2;
  c = preview(-1, r);
  EXPECT_TRUE(c.result);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NEAR(c.start, kPi / 2, 1e-12);
  EXPECT_NEAR(c.end, 3 * kPi / 2, 1e-12);
  ClearDialogWorkArrays();
}

TEST(BarPreview, BridgeErrorsEndAsFailure) {
  Bridge bridge;
  Element e;
  BarDialogParams r;
  bridge.fail(true);
  EXPECT_FALSE(preview(-1, r).result);
}

namespace {

bool PairOutline(BarDialogParams&) {
  TheGlobalStruct().vertices = {OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(2, 1, 0),
                                OdGePoint3d(2, 0, 0)};
  return true;
}
bool NoPoints(BarDialogParams&) { return false; }
bool InsertionAt78(BarDialogParams&) {
  TheGlobalStruct().vertices = {OdGePoint3d(7, 8, 0), OdGePoint3d(9, 8, 0)};
  return true;
}

}  // namespace

TEST(BarPreview, PairInACutViewTakesItsInsertionOnlyFromASolvedRun) {
  Bridge bridge;
  Element e;
  const ShapeGenerator pair = SetShapeGenerator(56, PairOutline);
  BarDialogParams r;
  r.shapeDefined = true;
  r.shapeType = 56;
  r.formworkCut2dId = e.cut2d;
  for (ShapeGenerator first : {&NoPoints, &InsertionAt78}) {
    const ShapeGenerator previous = SetShapeGenerator(1001, first);
    TheGlobalStruct().insertPointUcs = OdGePoint3d(-1, -1, -1);
    const Call c = preview(0, r);
    SetShapeGenerator(1001, previous);
    EXPECT_TRUE(c.result);
    EXPECT_EQ(r.shapeType, 56);
    EXPECT_EQ(sent.size(), 5u);  // the pair's outline, closed
    for (const OdGePoint3d& p : sent) EXPECT_EQ(p.z, 0.0);
    // The insertion matrices then take the point into the 2D cut's frame (origin (100, 0, 0), axes Y, Z):
    // a failed run leaves the previous point.
    EXPECT_EQ(TheGlobalStruct().insertPointUcs,
              first == &NoPoints ? OdGePoint3d(100, -1, -1) : OdGePoint3d(100, 7, 8));
  }
  SetShapeGenerator(56, pair);
  ClearDialogWorkArrays();
}

namespace {

// The element with cuts "A", "B" and a third as named; "B" hidden on a locked layer with the element.
struct ViewerElement : Element {
  explicit ViewerElement(const char16_t* third) {
    const char16_t* names[3] = {u"A", u"B", third};
    for (int i = 0; i < 3; ++i)
      PvReoDbObjectPointer<YlRcFormworkCut>(cuts[i], OdDb::kForWrite).object()->setName(names[i]);
    PvReoDbObjectPointer<YlRcFormworkCut>(cuts[1], OdDb::kForWrite).object()->setVisibility(OdDb::kInvisible);
    OdDbSymbolTablePtr layers = get()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Locked");
    locked = layers->add(layer.get());
    for (OdDbObjectId entity : {id, cuts[1]}) OdDbEntityPtr(entity.safeOpenObject(OdDb::kForWrite))->setLayer(locked);
    layer->setIsLocked(true);
  }
  bool hiddenAndLocked() const {
    return OdDbEntityPtr(cuts[1].safeOpenObject())->visibility() == OdDb::kInvisible && IsLayerLocked(locked);
  }
  OdDbObjectId locked;
};

}  // namespace

TEST(BarPreview, CutsInTheViewer) {
  enum Call { kGL, kVisibility };
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  // Cut normals are X, -Y and Z; -1 stands for the element.
  struct Case {
    Call call;
    bool includeFormwork;
    const OdGeVector3d* direction;
    const char16_t* third;
    std::vector<int> entries;
    std::vector<int32_t> values;
  } cases[] = {
      {kGL, true, nullptr, u"C", {-1, 0, 1, 2}, {3, 6, 6, 6}},
      {kGL, true, &z, u"C", {-1, 0, 1}, {3, 6, 6}},
      {kGL, false, &z, u"C", {0, 1}, {6, 6}},
      {kGL, true, nullptr, u"tmpCUT7", {-1, 0, 1}, {3, 6, 6}},
      {kVisibility, true, nullptr, u"C", {-1, 0, 1, 2}, {3, 2, 6, 2}},
      {kVisibility, false, nullptr, u"tmpCUT7", {0, 1, 2}, {2, 6, 2}},
  };
  Bridge bridge;
  for (const Case& c : cases) {
    ViewerElement e(c.third);
    const bool shown =
        c.call == kGL ? GetGLCutsNew(c.includeFormwork, c.direction) : VisibilityForGLNew(c.includeFormwork, 2, 6);
    EXPECT_TRUE(shown);
    const RecordedReadObjectsCall& last = bridge.last();
    std::vector<int> entries;
    for (const OdDbObjectId& id : last.ids)
      entries.push_back(id == e.id ? -1 : id == e.cuts[0] ? 0 : id == e.cuts[1] ? 1 : id == e.cuts[2] ? 2 : 9);
    EXPECT_EQ(entries, c.entries) << c.call << " " << c.includeFormwork;
    EXPECT_EQ(last.values, c.values) << c.call << " " << c.includeFormwork;
    EXPECT_EQ(last.names[0], c.includeFormwork ? u"***" : u"A");
    EXPECT_EQ(last.target, 4);
    EXPECT_TRUE(e.hiddenAndLocked());
  }

  // A bridge that fails still leaves the cut hidden and its layer locked.
  ViewerElement e(u"C");
  bridge.fail(true);
  EXPECT_FALSE(GetGLCutsNew(true, nullptr));
  EXPECT_FALSE(VisibilityForGLNew(true, 2, 6));
  EXPECT_TRUE(e.hiddenAndLocked());
  bridge.fail(false);
  e.erase();
  EXPECT_FALSE(GetGLCutsNew(true, nullptr));
  EXPECT_FALSE(VisibilityForGLNew(true, 2, 6));
}

TEST(BarPreview, VisibilityOfOneCut) {
  Element e;
  for (int i = 0; i < 3; ++i)
    PvReoDbObjectPointer<YlRcFormworkCut>(e.cuts[i], OdDb::kForWrite).object()->setName(i == 0 ? u"A" : u"B");
  const auto visible = [&](int i) { return OdDbEntityPtr(e.cuts[i].safeOpenObject())->visibility() == OdDb::kVisible; };
  EXPECT_FALSE(SetVisibleCut(u"b", false));  // names match case-sensitively
  EXPECT_TRUE(visible(1));
  EXPECT_TRUE(SetVisibleCut(u"B", false));
  EXPECT_FALSE(visible(1));
  EXPECT_TRUE(visible(2));  // only the first of the name
  EXPECT_TRUE(SetVisibleCut(u"B", true));
  EXPECT_TRUE(visible(1));

  // The actual cut (cut 0) alone, in its own frame, shown for good.
  EXPECT_TRUE(SetVisibleCut(u"A", false));
  {
    UnusableBridge unusable;
    EXPECT_FALSE(ShowCurrentCut());
  }
  Bridge bridge;
  EXPECT_TRUE(ShowCurrentCut());
  EXPECT_TRUE(visible(0));
  const RecordedReadObjectsCall& last = bridge.last();
  ASSERT_EQ(last.ids.size(), 1u);
  EXPECT_EQ(last.ids[0], e.cuts[0]);
  EXPECT_EQ(last.names[0], u"***");
  EXPECT_EQ(last.values[0], 6);
  EXPECT_EQ(last.types[0], -1);
  EXPECT_EQ(last.target, 3);
  EXPECT_EQ(std::vector<double>(last.z, last.z + 3), (std::vector<double>{1, 0, 0}));
  e.erase();
  EXPECT_FALSE(ShowCurrentCut());
  EXPECT_FALSE(SetVisibleCut(u"A", true));
}
