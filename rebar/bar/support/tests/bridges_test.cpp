// The element warning and the 3D preview bridges: the real view settings library's warning driven by the
// scripted user, a module answering what no dialog gives, and a stand-in of the viewer bridge loaded by path.
#include <string>
#include <vector>

#include "BarBridges.h"
#include "CallFunctions.h"
#include "PvReoBaseExports.h"
#include "DbBlockTableRecord.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "definition_env.h"
#include "dialog_user.h"
#include "formwork_element.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace {

HMODULE loadMod(const char* relative) {
  return LoadLibraryW(win::utf8ToUtf16(std::string(BAR_SUPPORT_MODS) + relative).c_str());
}

std::vector<std::pair<int, bool>> g_names;  // (cut index by name order, flag)
void recordName(const char16_t*, bool flag) { g_names.emplace_back(static_cast<int>(g_names.size()), flag); }
std::vector<bool> flags() {
  std::vector<bool> out;
  for (const auto& n : g_names) out.push_back(n.second);
  return out;
}

// The last call of the stand-in viewer bridge.
struct Viewer {
  HMODULE module;
  int32_t calls() const { return GetProcAs<int32_t (*)()>(module, "ReadObjects_Calls")(); }
  int32_t type() const { return GetProcAs<int32_t (*)()>(module, "ReadObjects_ViewerType")(); }
  std::vector<int32_t> kinds() const {
    const OdArray<int32_t>* k = GetProcAs<const OdArray<int32_t>* (*)()>(module, "ReadObjects_Kinds")();
    return std::vector<int32_t>(k->begin(), k->end());
  }
  std::vector<bool> named() const {
    const OdArray<bool>* k = GetProcAs<const OdArray<bool>* (*)()>(module, "ReadObjects_Named")();
    return std::vector<bool>(k->begin(), k->end());
  }
  OdGeVector3d z() const { return *GetProcAs<const OdGeVector3d* (*)()>(module, "ReadObjects_Z")(); }
};

}  // namespace

TEST(ElementBridge, WarningAnswers) {
  FormworkElement f(hostDatabase());
  // The real warning: OK shows the element, the third button (offered by flag 3) picks, Cancel declines.
  HMODULE setView = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoSetView.dll").c_str());
  ASSERT_NE(setView, nullptr) << win::moduleLoadError();
  // The warning is owned by the host's main window: a window of the test's own.
  const TestHostWindows windows;
  const struct {
    const char16_t* user;
    int result;
    OdDb::Visibility after;
  } buttons[] = {{u"expect 166 { ok }", 0, OdDb::kVisible},
                 {u"expect 166 { click 1050 }", 353, OdDb::kInvisible},
                 {u"expect 166 { cancel }", 5, OdDb::kInvisible}};
  for (const auto& c : buttons) {
    SCOPED_TRACE(win::utf16ToUtf8(c.user));
    {
      PvReoDbObjectPointer<YlRcFormwork> e(f.id, OdDb::kForWrite);
      e.object()->setVisibility(OdDb::kInvisible);
    }
    ui::script::clear();
    ASSERT_TRUE(ui::script::load(c.user));
    EXPECT_EQ(EnsureElementVisible(setView, f.id, 3), c.result);
    EXPECT_EQ(ui::script::pendingCount(), 0u) << "the warning was not shown";
    EXPECT_EQ(ui::script::errorCount(), 0u);
    PvReoDbObjectPointer<YlRcFormwork> e(f.id, OdDb::kForRead);
    EXPECT_EQ(e.object()->visibility(), c.after);
  }
  ui::script::clear();
  FreeLibrary(setView);

  // Answers no dialog gives decline as Cancel does.
  HMODULE dialogs = loadMod("/setview/ElementWarningAnswers.dll");
  ASSERT_NE(dialogs, nullptr);
  auto answer = GetProcAs<void (*)(int32_t)>(dialogs, "Answer_Set");
  auto calls = GetProcAs<int32_t (*)()>(dialogs, "Answer_Calls");
  struct Case {
    int32_t answer;
    int result;
    OdDb::Visibility after;
  } cases[] = {{1, 0, OdDb::kVisible}, {255, 5, OdDb::kInvisible}, {-1, 5, OdDb::kInvisible}};
  for (const Case& c : cases) {
    {
      PvReoDbObjectPointer<YlRcFormwork> e(f.id, OdDb::kForWrite);
      e.object()->setVisibility(OdDb::kInvisible);
    }
    answer(c.answer);
    EXPECT_EQ(EnsureElementVisible(dialogs, f.id, 3), c.result) << c.answer;
    EXPECT_EQ(calls(), 1);
    PvReoDbObjectPointer<YlRcFormwork> e(f.id, OdDb::kForRead);
    EXPECT_EQ(e.object()->visibility(), c.after) << c.answer;
  }
  // Visible already, or no dialog to ask: nothing is asked.
  {
    PvReoDbObjectPointer<YlRcFormwork> e(f.id, OdDb::kForWrite);
    e.object()->setVisibility(OdDb::kVisible);
  }
  answer(28);
  EXPECT_EQ(EnsureElementVisible(dialogs, f.id, 3), 0);
  EXPECT_EQ(calls(), 0);
  FreeLibrary(dialogs);
  {
    PvReoDbObjectPointer<YlRcFormwork> e(f.id, OdDb::kForWrite);
    e.object()->setVisibility(OdDb::kInvisible);
  }
  EXPECT_EQ(EnsureElementVisible(nullptr, f.id, 3), 0);
  EXPECT_EQ(EnsureElementVisible(nullptr, f.cuts[0], 3), 5);
}

// A bar lying in the XY plane in the element's third cut: the first two cuts stand across its plane,
// the third along it; the first is the element's current cut.
TEST(PreviewBridge, ObjectsKindsAndNames) {
  FormworkElement f(hostDatabase());
  f.remember(-1, -1, -1, 0);
  SetActualFormwork(f.id);
  YlRcBarReferencePtr bar(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, f.cuts[2], OdDbObjectId(), YlRcCoverArray(),
                                               1.0),
                          kOdRxObjAttach);
  const OdDbObjectId barId = appendToModel(hostDatabase(), bar.get());
  bar.release();
  OdDbObjectIdArray perpendicular;

  // With a viewer bridge that has no ReadObjects every loader answers false.
  HMODULE unusable = LoadLibraryW(win::utf8ToUtf16(UNUSABLE_VIEWEX).c_str());
  ASSERT_NE(unusable, nullptr);
  EXPECT_FALSE(LoadGlFormworkObjects(barId, {barId}, true, nullptr, perpendicular, true, 2, false, false));
  EXPECT_FALSE(LoadGlCutAndObject(barId, f.cuts[0]));
  EXPECT_FALSE(ListGlElementCuts(barId, f.cuts[0], recordName));
  FreeLibrary(unusable);

  Viewer viewer{loadMod("/viewex/PvReoViewEx.orx")};
  ASSERT_NE(viewer.module, nullptr);
  perpendicular.clear();
  g_names.clear();
  ASSERT_TRUE(LoadGlFormworkObjects(barId, {barId}, true, recordName, perpendicular, true, 2, false, false));
  EXPECT_EQ(viewer.kinds(), (std::vector<int32_t>{3, 6, 6, 1, 2}));
  EXPECT_EQ(viewer.named(), (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(viewer.type(), 2);
  EXPECT_EQ(perpendicular, (OdDbObjectIdArray{f.cuts[0], f.cuts[1]}));
  EXPECT_TRUE(g_names.empty());

  // Not collecting: only the frame, and the crossing cuts' names, the current one with true.
  g_names.clear();
  ASSERT_TRUE(LoadGlFormworkObjects(barId, {barId}, false, recordName, perpendicular, false, 1, false, false));
  EXPECT_TRUE(viewer.kinds().empty());
  EXPECT_EQ(flags(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(viewer.z().isEqualTo(OdGeVector3d::kZAxis));

  g_names.clear();
  ASSERT_TRUE(ListGlElementCuts(barId, f.cuts[1], recordName));
  EXPECT_EQ(flags(), (std::vector<bool>{false, true}));
  EXPECT_EQ(viewer.type(), 1);
  EXPECT_FALSE(ListGlElementCuts(barId, f.cuts[1], nullptr));

  ASSERT_TRUE(LoadGlCutAndObject(barId, f.cuts[0]));
  EXPECT_EQ(viewer.kinds(), (std::vector<int32_t>{6, 2}));
  EXPECT_EQ(viewer.named(), (std::vector<bool>{true, true}));
  EXPECT_EQ(viewer.type(), 2);
  EXPECT_TRUE(viewer.z().isEqualTo(OdGeVector3d::kXAxis));  // the cut's own axes
  EXPECT_EQ(viewer.calls(), 4);
  FreeLibrary(viewer.module);
}
