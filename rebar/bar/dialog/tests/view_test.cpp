// Turning to an element's remembered cuts, recording the cuts a bar made in a cut view leaves, giving the
// user's view back, and the catalogue scale from the cut view.
#include "BarGeometry.h"
#include "BarDialogExports.h"
#include "BarViewServices.h"
#include "RxDynamicLinker.h"
#include "Ge/GeMatrix3d.h"
#include "GlobalStruct.h"
#include "OvEd.h"
#include "OvView.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "ucs_states.h"
#include "win/text.h"

namespace {

// The element in a drawing of its own, made the working one, and the current element.
struct Element : ScratchDrawing, FormworkElement {
  explicit Element(std::vector<int> stored = {-1, -1, -1, -1}) : FormworkElement(get(), stored) {
    SetActualFormwork(id);
  }
};

// A view along none of the cuts' normals, and the world UCS moved to (1, 2, 3).
void resetUcsAndView() {
  ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)));
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setViewDirection(OdGeVector3d(1, 1, 1));
  view->setHeight(50);
  ovedSetCurrentView(view.get(), nullptr);
}

OdGePoint3d ucsOrigin() {
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(origin, x, y, z);
  return origin;
}

}  // namespace

TEST(ViewServices, RestoreWithoutASaveChangesNothing) {
  TheGlobalStruct().viewSaved = false;
  ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(5, 6, 0)));
  const int views = ovhost::currentViewState().count;
  RestoreSavedUcsAndView();
  EXPECT_EQ(ucsOrigin(), OdGePoint3d(5, 6, 0));
  EXPECT_EQ(ovhost::currentViewState().count, views);
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

// The bar sheet's cancel gives back the whole UCS its start saved, whatever the sheet turned to meanwhile:
// the name, the orthographic kind and UCS P.
TEST(ViewServices, ACancelledSheetGivesBackTheWholeUcs) {
  Element e;
  for (const ucsstates::Case& c : ucsstates::kCases) {
    const ucsstates::Found found = ucsstates::Enter(c.kind);
    ASSERT_TRUE(SaveViewUcs());
    ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(-2e6, 3e6, 40)));
    ASSERT_TRUE(CancelDialog());
    ucsstates::ExpectGivenBack(found, c.name);
  }
}

TEST(ViewServices, RestoreCurrentViewByKind) {
  struct Case {
    int32_t kind;
    int bend, loop, cut3d, actual;  // the element's remembered cuts (-1 none)
    bool result;
    int turnedTo;  // the cut whose UCS is current afterwards, -1 unchanged
  };
  const Case cases[] = {
      {0, 0, 1, -1, -1, true, 0},  {1, 0, 1, -1, -1, true, 1},  {2, 0, 1, 2, 0, true, 2},
      {2, 0, 1, -1, -1, false, -1},  // no 3D cut: nothing turns
      {5, 0, 1, -1, 2, true, 2},   {-1, 1, -1, -1, -1, true, 1},  // other kinds use the actual cut
      {0, -1, 1, -1, -1, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " actual " << c.actual);
    Element e;
    e.remember(c.bend, c.loop, c.cut3d, c.actual);
    resetUcsAndView();
    const int views = ovhost::currentViewState().count;
    ClearDebugTrace();
    EXPECT_EQ(RestoreCurrentView(c.kind), c.result);
    if (c.turnedTo < 0) {
      EXPECT_EQ(ucsOrigin(), OdGePoint3d(1, 2, 3));
      EXPECT_EQ(ovhost::currentViewState().count, views);
      EXPECT_EQ(std::u16string(LastDebugTrace()), u"Error in setActualCut");
    } else {
      EXPECT_EQ(ucsOrigin(), e.origins[c.turnedTo]);
      EXPECT_EQ(ovhost::currentViewState().count, views + 1);
      EXPECT_TRUE(ovhost::currentViewState().direction.isParallelTo(
          e.origins[c.turnedTo].asVector()));  // each cut's normal runs along its origin here
      EXPECT_EQ(e.remembered()[3], c.turnedTo);
    }
  }
  // Already looking along the cut: the UCS is set, the view stays.
  Element e;
  e.remember(2, -1, -1, -1);
  ASSERT_TRUE(RestoreCurrentView(0));
  const int views = ovhost::currentViewState().count;
  ASSERT_TRUE(RestoreCurrentView(0));
  EXPECT_EQ(ovhost::currentViewState().count, views);
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

TEST(ViewServices, RestoreCurrentViewWithoutElement) {
  ScratchDrawing drawing;
  SetActualFormwork(nullptr);
  ClearDebugTrace();
  EXPECT_FALSE(RestoreCurrentView(0));
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Cannot open object");
}

TEST(ViewServices, RecordActualCutFillsOnlyNullCuts) {
  // The 2D cut shows cut 0. Cuts as indexes: bend, loop, 3D, actual; -1 none.
  struct Case {
    int32_t kind;
    std::vector<int> before, after;
  };
  const Case cases[] = {
      {5, {-1, -1, -1, -1}, {0, -1, -1, 0}},  // other kinds fill the bend cut
      {0, {-1, -1, -1, -1}, {0, -1, -1, 0}},
      {1, {-1, -1, -1, -1}, {-1, 0, -1, 0}},
      {2, {-1, -1, -1, -1}, {-1, -1, 0, 0}},
      {1, {-1, 2, -1, -1}, {-1, 2, -1, 0}},  // the loop cut stays; the null actual cut is filled
      {1, {-1, 2, -1, 2}, {-1, 2, -1, 2}},
      {0, {1, -1, -1, 2}, {1, -1, -1, 2}},   // nothing null to fill
      {2, {1, 1, -1, 1}, {1, 1, 0, 0}},      // the 3D setter makes its cut the actual one too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " loop " << c.before[1]);
    Element e(c.before);
    ASSERT_EQ(e.remembered(), c.before);
    RecordActualCut(e.cut2d, c.kind);
    EXPECT_EQ(e.remembered(), c.after);
  }
  // A 2D cut that does not open changes nothing.
  Element e({1, -1, -1, -1});
  RecordActualCut(OdDbObjectId(), 0);
  RecordActualCut(e.id, 0);
  EXPECT_EQ(e.remembered(), (std::vector<int>{1, -1, -1, -1}));
}

TEST(ViewServices, LoadCutViewScale) {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  ScratchDrawing drawing;
  const OdDbObjectId notAView = appendToModel(drawing.get(), YlRcFormwork::createObject().get());
  struct Case {
    double scale;  // of the cut view; 0 for none
    bool withView;
    double before, expected;
  };
  const Case cases[] = {{2.5, true, 7, 2.5}, {0.0, true, 7, 1.0}, {-3.0, true, 7, 1.0}, {0.0, false, 7, 1.0}};
  for (const Case& c : cases) {
    BarDialogParams params;
    if (c.withView) {
      YlRcCutViewPtr view = YlRcCutView::createObject();
      view->setScaleFactor(c.scale);
      params.cutViewId = appendToModel(drawing.get(), view.get());
    }
    TheGlobalStruct().scaleFactor = c.before;
    LoadCutViewScale(params);
    EXPECT_EQ(TheGlobalStruct().scaleFactor, c.expected) << c.scale;
  }
  // Not a cut view: the factor stays.
  BarDialogParams params;
  params.cutViewId = notAView;
  TheGlobalStruct().scaleFactor = 7;
  ClearDebugTrace();
  LoadCutViewScale(params);
  EXPECT_EQ(TheGlobalStruct().scaleFactor, 7);
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Cannot open a pCutView");
  TheGlobalStruct().scaleFactor = 1.0;
}
