// The 2D formwork cut end to end in Orva.exe: a test plug-in makes an element with a plan cut, a bar in it
// and a cut view holding the cut's picture at scale 0.02. A grip and a stretch on the picture edit the cut,
// MOVE of the picture takes its view along, COPY copies the view with its picture, ERASE of the view takes
// the picture, U brings both back; PNGOUT draws before and after, SAVE keeps it all. Read back strictly,
// the cut has the edited outline, the bar is in it and the views show their pictures where they were moved.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "Ge/GeExtents3d.h"
#include "RxDynamicLinker.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShPolyline.h"
#include "definition_env.h"
#include "orva_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Orva.exe with the formwork, cut and bar plug-ins and the test plug-in on the script; its output.
std::string runHost(const fs::path& dir, const std::string& script, int& status) {
  return runOrva(dir, std::string("/ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '") +
                          FORMWORK_IMAGE_PLUGIN + "'",
                 script, status);
}

struct P3 {
  double x, y;
};

P3 pointOf(const std::string& x, const std::string& y) { return {std::stod(x), std::stod(y)}; }

OdDbObjectId byHandle(OdDbDatabase* db, const std::string& handle) {
  return db->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(handle).c_str())), false);
}

OdGePoint3d origin2d(const OdDbObjectId& id) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  YlRcFormworkCut2d::cast(id.openObject())->getCoordSys(o, x, y, z);
  return o;
}

}  // namespace

TEST(FormworkImageHost, PictureEditsTheCutAndFollowsItsView) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-image-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int status = 0;
  // The handles in a new drawing and the picture's grips, for the picks.
  const std::string made = runHost(dir, "FWIMAGE\nQUIT\n", status);
  std::smatch m;
  const std::regex handles("FWIMAGE W=(\\w+) CUT=(\\w+) BAR=(\\w+) VIEW=(\\w+) IMAGE=(\\w+)");
  ASSERT_TRUE(std::regex_search(made, m, handles)) << made;
  const std::string W = m[1], CUT = m[2], BAR = m[3], VIEW = m[4], IMAGE = m[5];
  const std::string probe = runHost(dir, "FWIMAGE\nFWGRIPS\n" + IMAGE + "\nQUIT\n", status);
  // The grip of the picture at the outline's first corner, (5000, 0).
  std::string corner;
  const std::regex grip("FWGRIPS (\\d+) ([-0-9.]+),([-0-9.]+)");
  for (std::sregex_iterator it(probe.begin(), probe.end(), grip), end; it != end; ++it) {
    const P3 p = pointOf((*it)[2], (*it)[3]);
    if (std::fabs(p.x - 5000) < 1e-6 && std::fabs(p.y) < 1e-6 && corner.empty()) corner = (*it)[1];
  }
  ASSERT_FALSE(corner.empty()) << probe;

  const std::string script = std::string("FWIMAGE\n") + "PNGOUT\n" + (dir / "before.png").string() + "\n800\n500\n" +
                             // The host shows the grips, then the first corner is dragged 0.2 along X: the
                             // cut's corner moves 10.
                             "FWGRIPS\n" + IMAGE + "\n" + "grip #" + IMAGE + " " + corner + " 0.2,0\n" +
                             // The picture's far corner stretched 0.2 up: the cut's corner moves 10.
                             "STRETCH\n5019,7\n5021,9\n0,0\n0,0.2\n"
                             // The picture moved alone takes its view along.
                             "MOVE\n#" + IMAGE + "\n\n0,0\n0,-100\n"
                             // The view copied with its picture: each copy moves once.
                             "COPY\n#" + VIEW + "\n#" + IMAGE + "\n\n0,0\n0,-500\n"
                             // ERASE of the view takes the picture along; U brings both back.
                             "ERASE\n#" + VIEW + "\n\nU\n" +
                             "PNGOUT\n" + (dir / "after.png").string() + "\n800\n500\n" + "SAVE\n" +
                             (dir / "image.dwg").string() + "\nQUIT\n";
  const std::string out = runHost(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("before.png written (800 x 500)"), std::string::npos) << out;
  EXPECT_NE(out.find("after.png written (800 x 500)"), std::string::npos) << out;
  EXPECT_EQ(out.find("not transformed"), std::string::npos) << out;
  EXPECT_EQ(out.find("not stretched"), std::string::npos) << out;

  // The cut view classes for reading the views back.
  const OdString cutViews(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str());
  const bool loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoCutView.orx")).isNull();
  if (loadedHere) ASSERT_FALSE(odrxDynamicLinker()->loadModule(cutViews, false).isNull());
  {
    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "image.dwg").string()).c_str()), strict);
    ASSERT_FALSE(db.isNull()) << out;
    for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());

    // The outline as the grip and the stretch left it.
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(byHandle(db, CUT).openObject());
    ASSERT_FALSE(cut.isNull());
    ASSERT_EQ(cut->length(), 1u);
    const YlShPolyline* outline = YlShPolyline::cast((*cut.get())[0u]).get();
    ASSERT_NE(outline, nullptr);
    OdGePoint3d v0, v2;
    outline->getPointAt(0, v0);
    outline->getPointAt(2, v2);
    EXPECT_TRUE(v0.isEqualTo(OdGePoint3d(10, 0, 0), OdGeTol(1e-6))) << v0.x << "," << v0.y;
    EXPECT_TRUE(v2.isEqualTo(OdGePoint3d(1000, 410, 0), OdGeTol(1e-6))) << v2.x << "," << v2.y;
    // The bar is still the cut's.
    ASSERT_EQ(cut->lengthReference(), 1u);
    EXPECT_EQ((*cut)(0u), byHandle(db, BAR));
    YlRcBarReferencePtr bar = YlRcBarReference::cast(byHandle(db, BAR).openObject());
    ASSERT_FALSE(bar.isNull());
    EXPECT_FALSE(bar->isErased());
    EXPECT_EQ(bar->getFormworkCutId(), cut->objectId());

    // Two views, each with its picture: the first moved 100 down, its copy 500 further.
    std::map<double, std::pair<OdDbObjectId, OdDbObjectId>> views;  // by the view's y
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
      if (view.isNull()) continue;
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      view->getCoordSystem(o, x, y, z);
      EXPECT_DOUBLE_EQ(o.x, 5000) << o.y;
      OdArray<OdDbObjectId> images;
      view->getFormworkCuts2d(images);
      ASSERT_EQ(images.size(), 1u) << o.y;
      views[o.y] = std::make_pair(it->objectId(), images[0]);
    }
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views.begin()->first, -600.0);
    EXPECT_EQ(views.rbegin()->first, -100.0);
    EXPECT_EQ(views.rbegin()->second.first, byHandle(db, VIEW));
    EXPECT_EQ(views.rbegin()->second.second, byHandle(db, IMAGE));
    for (const auto& v : views) EXPECT_EQ(origin2d(v.second.second), OdGePoint3d(5000, v.first, 0));
    // The picture shows the edited cut.
    YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(byHandle(db, IMAGE).openObject());
    OdGeExtents3d box;
    ASSERT_EQ(image->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(5000, -100, 0), OdGeTol(1e-6)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(OdGePoint3d(5020, -91.8, 0), OdGeTol(1e-6)))
        << box.maxPoint().x << "," << box.maxPoint().y;
    // The element lists both views.
    OdArray<OdDbObjectId> listed;
    YlRcFormwork::cast(byHandle(db, W).openObject())->getCutViews(listed);
    EXPECT_EQ(listed.size(), 2u);
  }
  if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoCutView.orx"));
  // The pictures stay in the test folder; the rest goes once all is well.
  if (!HasFailure())
    for (const char* scratch : {"run.scr", "out.txt", "registry.db", "image.dwg"}) fs::remove(dir / scratch);
}
