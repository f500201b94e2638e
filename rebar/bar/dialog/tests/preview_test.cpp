// The bar dialog's preview: the cuts handed to the viewer bridge, the frame, the points and the arrows.
#include <string>
#include <vector>

#include "BarPreview.h"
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

TEST(BarPreview, WithoutTheBridge) {
  Element e;
  BarDialogParams r;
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
