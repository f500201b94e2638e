// Sheets from the command line: CTAB and TILEMODE through the layout manager, LAYOUT's options and their
// refusals, MVIEW, the first viewports of a new sheet, and the grid settings of a sheet's viewports.
#include <cmath>
#include <sstream>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"
#include "OvDoc.h"
#include "OvLayoutViews.h"
#include "RxObjectImpl.h"
#include "host_test_util.h"

namespace {

class Heard : public OdDbLayoutManagerReactor {
public:
  std::vector<std::string> lines;
  void layoutCreated(const OdString& n, const OdDbObjectId&) override { say("created ", n); }
  void layoutRemoved(const OdString& n, const OdDbObjectId&) override { say("removed ", n); }
  void layoutRenamed(const OdString& from, const OdString& to, const OdDbObjectId&) override {
    say("renamed ", from + OdString(u">") + to);
  }
  void layoutSwitched(const OdString& n, const OdDbObjectId&) override { say("switched ", n); }
  void say(const char* what, const OdString& n) { lines.push_back(what + win::utf16ToUtf8(n.c_str())); }
};

std::string text(const char16_t* name) {
  sds_resbuf rb{};
  if (sds_getvar(name, &rb) != RTNORM) return "?";
  if (rb.restype == RTSHORT) return std::to_string(rb.resval.rint);
  std::string s = rb.resval.rstring ? win::utf16ToUtf8(rb.resval.rstring) : "";
  std::free(rb.resval.rstring);
  return s;
}

std::vector<OdDbViewportPtr> viewports(OdDbDatabase* db) {
  std::vector<OdDbViewportPtr> found;
  OdDbBlockTableRecordPtr sheet = db->getPaperSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
    if (OdDbViewportPtr vp = OdDbViewport::cast(it->entity()); !vp.isNull()) found.push_back(vp);
  return found;
}

// An entity that keeps no extents of its own (it answers empty ones, as a table not drawn since its drawing
// was opened does) and draws a line from 1000,1000 to 1100,1000.
class UnmeasuredLine : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(UnmeasuredLine);

public:
  bool subWorldDraw(OdGiWorldDraw* wd) const override {
    OdGePoint3d p[2] = {{1000, 1000, 0}, {1100, 1000, 0}};
    wd->geometry().polyline(2, p);
    return true;
  }
  OdResult subGetGeomExtents(OdGeExtents3d&) const override { return eOk; }
};

}  // namespace

ODRX_DXF_DEFINE_MEMBERS(UnmeasuredLine, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_TEST_UNMEASURED_LINE", u"OrvaHostTests")

TEST_F(HostTest, LayoutAndCtabSwitchSheetsThroughTheLayoutManager) {
  startHost();
  OdStaticRxObject<Heard> heard;
  OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
  layouts->addReactor(&heard);
  EXPECT_EQ(text(u"CTAB"), "Model");
  ASSERT_EQ(run(u"LAYOUT\nNew\nSheet2\nLAYOUT\nSet\nsheet2\n"), 0) << out();
  EXPECT_EQ(text(u"CTAB"), "Sheet2");
  EXPECT_EQ(text(u"TILEMODE"), "0");
  ASSERT_EQ(run(u"LAYOUT\nRename\nSheet2\nPlans\nSETVAR\nTILEMODE\n1\nSETVAR\nTILEMODE\n0\n"), 0) << out();
  EXPECT_EQ(text(u"CTAB"), "Plans");  // TILEMODE 0 goes back to the sheet that holds the paper space
  ASSERT_EQ(run(u"LAYOUT\nDelete\nPlans\n"), 0) << out();
  EXPECT_EQ(text(u"CTAB"), "Layout1");
  ASSERT_EQ(run(u"SETVAR\nCTAB\nModel\n"), 0) << out();
  EXPECT_EQ(text(u"TILEMODE"), "1");
  layouts->removeReactor(&heard);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"created Sheet2", "switched Sheet2", "renamed Sheet2>Plans",
                                                   "switched Model", "switched Plans", "removed Plans",
                                                   "switched Layout1", "switched Model"}));

  // Refusals: each fails its command with a reason and changes nothing.
  struct Refused { const char16_t* script; const char* why; };
  for (const Refused& c : {Refused{u"LAYOUT\nNew\nLayout1\n", "already exists"},
                           Refused{u"LAYOUT\nSet\nNowhere\n", "No layout named \"Nowhere\""},
                           Refused{u"LAYOUT\nDelete\nModel\n", "cannot be deleted"},
                           Refused{u"LAYOUT\nDelete\nLayout1\n", "cannot be deleted"},  // the last sheet
                           Refused{u"LAYOUT\nRename\nModel\nPlan\n", "cannot be renamed"},
                           Refused{u"LAYOUT\nRename\nLayout1\nmodel\n", "already exists"}}) {
    ovhost::clearOutput();
    EXPECT_EQ(run(c.script), 1) << win::utf16ToUtf8(c.script);
    EXPECT_NE(out().find(c.why), std::string::npos) << out();
  }
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char16_t*>(u"Nowhere");
  EXPECT_EQ(sds_setvar(u"CTAB", &rb), RTERROR);
  EXPECT_EQ(text(u"CTAB"), "Model");
  EXPECT_EQ(layouts->countLayouts(CastToOrvaDoc(curDoc())->database()), 2);
}

TEST_F(HostTest, MviewAddsANumberedViewportShowingTheModel) {
  startHost();
  OdDbDatabase* db = CastToOrvaDoc(curDoc())->database();
  ovhost::clearOutput();
  EXPECT_EQ(run(u"MVIEW\n"), 1);  // model space: refused before any corner
  EXPECT_NE(out().find("set TILEMODE to 0"), std::string::npos) << out();
  ASSERT_EQ(run(u"LINE\n0,0\n100,50\n\nSETVAR\nTILEMODE\n0\nMVIEW\n10,10\n110,60\nMVIEW\n200,0\n150,30\n"), 0) << out();
  std::vector<OdDbViewportPtr> vps = viewports(db);
  // The sheet had none: its own viewport came first, so that the kit does not take the new one for it.
  ASSERT_EQ(vps.size(), 3u);
  EXPECT_EQ(vps[0]->number(), 1);
  OdDbLayoutPtr layout = OdDbLayout::cast(OdDbBlockTableRecordPtr(db->getPaperSpaceId().safeOpenObject())->getLayoutId().openObject());
  ASSERT_FALSE(layout.isNull());
  EXPECT_EQ(layout->overallVportId(), vps[0]->objectId());
  vps.erase(vps.begin());
  EXPECT_EQ(vps[0]->number(), 2);
  EXPECT_EQ(vps[1]->number(), 3);
  EXPECT_EQ(vps[0]->centerPoint(), OdGePoint3d(60, 35, 0));
  EXPECT_DOUBLE_EQ(vps[0]->width(), 100);
  EXPECT_DOUBLE_EQ(vps[0]->height(), 50);
  EXPECT_EQ(vps[0]->viewCenter(), OdGePoint2d(50, 25));
  EXPECT_NEAR(vps[0]->viewHeight(), 50 / 0.94, 1e-9);
  // Narrower than the model: the width decides.
  EXPECT_NEAR(vps[1]->viewHeight(), 100 / (50.0 / 30.0) / 0.94, 1e-9);
  EXPECT_EQ(run(u"MVIEW\n5,5\n5,40\n"), 1);
  EXPECT_EQ(viewports(db).size(), 3u);
}

// A number names one viewport of its sheet: COPY gives each copy the next free one (the DXF's 69, and its
// 68 as well), U takes the copies back; a copied layout keeps its viewports' numbers.
TEST_F(HostTest, ACopiedViewportGetsANumberOfItsOwn) {
  startHost();
  OdDbDatabase* db = CastToOrvaDoc(curDoc())->database();
  ASSERT_EQ(run(u"LINE\n0,0\n100,50\n\nSETVAR\nTILEMODE\n0\nMVIEW\n10,10\n110,60\n"), 0) << out();
  ASSERT_EQ(viewports(db).size(), 2u);
  const std::u16string pick = u"#" + std::u16string(viewports(db)[1]->handle().ascii().c_str());
  const auto numbers = [&] {
    std::vector<int> n;
    for (const OdDbViewportPtr& vp : viewports(db)) n.push_back(vp->number());
    return n;
  };
  ASSERT_EQ(run(u"COPY\n" + pick + u"\n\n0,0\n0,100\n"), 0) << out();
  ASSERT_EQ(run(u"COPY\n" + pick + u"\n\n0,0\n0,200\n"), 0) << out();
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4}));
  // The file: each viewport's 68 and 69 once.
  std::istringstream dxf(odDbSaveDxf(db));
  std::vector<std::string> stack, id;
  bool inViewport = false;
  for (std::string code, value; std::getline(dxf, code) && std::getline(dxf, value);) {
    const auto trim = [](std::string t) {
      t.erase(0, t.find_first_not_of(" \r"));
      return t.erase(t.find_last_not_of(" \r") + 1);
    };
    code = trim(code), value = trim(value);
    if (code == "0") inViewport = false;
    if (code == "100") inViewport = value == "AcDbViewport";
    if (inViewport && code == "68") stack.push_back(value);
    if (inViewport && code == "69") id.push_back(value);
  }
  EXPECT_EQ(stack, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(id, (std::vector<std::string>{"1", "2", "3", "4"}));
  ASSERT_EQ(run(u"U\n"), 0) << out();
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3}));

  OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
  OdDbLayoutPtr layout = OdDbLayout::cast(
      OdDbBlockTableRecordPtr(db->getPaperSpaceId().safeOpenObject())->getLayoutId().openObject());
  ASSERT_FALSE(layout.isNull());
  OdDbObjectId copyId;
  ASSERT_EQ(layouts->cloneLayout(db, layout.get(), OdString(u"Copied"), 0, &copyId), eOk);
  OdDbLayoutPtr copy = copyId.safeOpenObject();
  OdDbBlockTableRecordPtr sheet = copy->getBlockTableRecordId().safeOpenObject();
  std::vector<int> copied;
  for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step())
    if (OdDbViewportPtr vp = OdDbViewport::cast(it->entity()); !vp.isNull()) copied.push_back(vp->number());
  EXPECT_EQ(copied, (std::vector<int>{1, 2, 3}));
}

// What keeps no extents of its own still counts where it draws: the viewport shows it beside the line.
TEST_F(HostTest, MviewShowsWhatTheModelDrawsWithoutExtentsOfItsOwn) {
  startHost();
  UnmeasuredLine::rxInit();
  OdDbDatabase* db = CastToOrvaDoc(curDoc())->database();
  {
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<UnmeasuredLine> e = UnmeasuredLine::createObject();
    e->setDatabaseDefaults(db);
    model->appendOdDbEntity(e);
  }
  ASSERT_EQ(run(u"LINE\n0,0\n100,50\n\nSETVAR\nTILEMODE\n0\nMVIEW\n10,10\n110,60\n"), 0) << out();
  std::vector<OdDbViewportPtr> vps = viewports(db);
  ASSERT_EQ(vps.size(), 2u);
  EXPECT_EQ(vps[1]->viewCenter(), OdGePoint2d(550, 500));
  EXPECT_NEAR(vps[1]->viewHeight(), 1000 / 0.94, 1e-9);
}

TEST_F(HostTest, ANewSheetGetsItsOwnViewportAndOneOnThePaperOnce) {
  startHost();
  OdDbDatabase* db = CastToOrvaDoc(curDoc())->database();
  ASSERT_EQ(run(u"LINE\n-50,0\n150,40\n\n"), 0);
  db->setLIMMIN(OdGePoint2d(0, 0));
  db->setLIMMAX(OdGePoint2d(420, 297));
  OdDbLayoutManager* layouts = oddbHostAppServices()->layoutManager();
  layouts->ensureLayouts(db);
  EXPECT_FALSE(DefaultLayoutMViewCreator(db->getModelSpaceId(), db));
  EXPECT_FALSE(DefaultLayoutMViewCreator(OdDbObjectId(), db));
  ASSERT_TRUE(DefaultLayoutMViewCreator(db->getPaperSpaceId(), db));
  EXPECT_FALSE(DefaultLayoutMViewCreator(db->getPaperSpaceId(), db));  // it has viewports now
  std::vector<OdDbViewportPtr> vps = viewports(db);
  ASSERT_EQ(vps.size(), 2u);
  // A sheet without a paper size stands on the drawing's limits.
  EXPECT_EQ(vps[0]->number(), 1);
  EXPECT_EQ(vps[0]->centerPoint(), OdGePoint3d(210, 148.5, 0));
  EXPECT_DOUBLE_EQ(vps[0]->width(), 420);
  EXPECT_DOUBLE_EQ(vps[0]->height(), 297);
  EXPECT_EQ(vps[1]->number(), 2);
  EXPECT_DOUBLE_EQ(vps[1]->width(), 420);
  EXPECT_EQ(vps[1]->viewCenter(), OdGePoint2d(50, 20));
  EXPECT_NEAR(vps[1]->viewHeight(), 200 / (420.0 / 297.0) / 0.94, 1e-9);
  OdDbLayoutPtr sheet = layouts->findLayoutNamed(db, u"Layout1").safeOpenObject();
  EXPECT_EQ(sheet->overallVportId(), vps[0]->objectId());
  EXPECT_EQ(sheet->activeViewportId(), vps[0]->objectId());
}

// The grid settings on a sheet are its active viewport's (the one the grid is drawn in): the model's
// "*Active" record keeps its own, and model space reads those again. A refused value changes neither.
TEST_F(HostTest, GridSettingsOnASheetAreItsActiveViewports) {
  startHost();
  OdDbDatabase* db = CastToOrvaDoc(curDoc())->database();
  auto record = [db] {
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    return OdDbViewportTableRecordPtr(table->getAt(OdString(u"*Active")).safeOpenObject());
  };
  auto unit = [] {
    sds_resbuf rb{};
    EXPECT_EQ(sds_getvar(u"GRIDUNIT", &rb), RTNORM);
    return OdGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]);
  };
  ASSERT_EQ(run(u"LINE\n0,0\n100,50\n\nSETVAR\nTILEMODE\n0\nMVIEW\n10,10\n110,60\nMVIEW\n120,10\n200,60\n"
                u"SETVAR\nCVPORT\n3\nSETVAR\nGRIDMODE\n1\nSETVAR\nGRIDUNIT\n5,2.5\n"),
            0)
      << out();
  EXPECT_EQ(text(u"GRIDMODE"), "1");
  EXPECT_EQ(unit(), OdGePoint2d(5, 2.5));
  ovhost::clearOutput();
  EXPECT_EQ(run(u"SETVAR\nGRIDMODE\n2\n"), 1) << out();
  EXPECT_EQ(run(u"SETVAR\nGRIDUNIT\n-1,1\n"), 1) << out();
  std::vector<OdDbViewportPtr> vps = viewports(db);
  ASSERT_EQ(vps.size(), 3u);
  EXPECT_EQ(vps[0]->number(), 1);  // the sheet's own, made by the first MVIEW
  vps.erase(vps.begin());
  EXPECT_FALSE(vps[0]->isGridOn());
  EXPECT_EQ(vps[0]->gridIncrement(), OdGeVector2d(10, 10));
  EXPECT_TRUE(vps[1]->isGridOn());
  EXPECT_EQ(vps[1]->gridIncrement(), OdGeVector2d(5, 2.5));
  EXPECT_FALSE(record()->gridEnabled());
  EXPECT_EQ(record()->gridIncrements(), OdGeVector2d(10, 10));

  // Another viewport made active shows its own; model space the record's.
  ASSERT_EQ(run(u"SETVAR\nCVPORT\n2\n"), 0) << out();
  EXPECT_EQ(text(u"GRIDMODE"), "0");
  ASSERT_EQ(run(u"SETVAR\nTILEMODE\n1\n"), 0) << out();
  EXPECT_EQ(text(u"GRIDMODE"), "0");
  EXPECT_EQ(unit(), OdGePoint2d(10, 10));
  ASSERT_EQ(run(u"SETVAR\nGRIDMODE\n1\n"), 0) << out();
  EXPECT_TRUE(record()->gridEnabled());
  EXPECT_FALSE(viewports(db)[1]->isGridOn());
}
