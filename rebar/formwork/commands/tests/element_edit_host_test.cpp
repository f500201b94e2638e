// The element queries and edits end to end in Orva.exe with the loader: two elements made by the
// new-element command, the current element picked through a cut of the first, two of its cuts edited by
// the edit export looked up by name (a new depth, its cut view following on Yes), the plan cut's outline
// replaced; the drawing read back strictly. Each new element has the generator's view of its plan cut.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "FormworkCommands.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShDrawingSetting.h"
#include "definition_env.h"
#include "formwork_env.h"
#include "orva_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string element(const char* name, int y) {
  const std::string y0 = std::to_string(y), y1 = std::to_string(y + 400);
  return "PLINE\n0," + y0 + "\n2000," + y0 + "\n2000," + y1 + "\n0," + y1 + "\nC\n" +
         "YlRcNewElement\ncutTypes=1 depth=300 count=1 elementName=" + name +
         " sourceHandling=0 GetEntities 2\n#last\n\n";
}

}  // namespace

TEST_F(WithCutViewPlugin, FormworkEditHostPickEditReplaceAndReopen) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-edit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The edit sheet is the module folder's PvReoEdit.dll (its concrete classes from the design-code tables
  // of bin); the dialog library with its generators scripted is loaded by the preloading plug-in.
  const std::string picture = std::string(FORMWORK_CMD_PICTURES) + "/";
  const std::string script =
      element("E1", 0) + element("E2", 1000) +
      "FWCUTVIEW\nE1\n"
      "PNGOUT\n" + picture + "edit-before.png\n800\n500\n"
      // The last entity is the plan cut's 2D image in the new view: its pick makes the first element
      // current again.
      "YlRcSetActualElement\n#last\n"
      "!msgbox yes\n"
      "FWEDITCUTS\nE1\n!dialog\nexpect 146 { type 1149 \"250\"; ok }\n!end\n"
      "PLINE\n10000,0\n12500,0\n12500,500\n10000,500\nC\n"
      // The pick on the plan cut meets the generator's view of that cut too: Yes takes the first offered.
      "YlRcReplaceFormwork\n#last\n\n10000,0\n1500,0\nYes\n100,50\n"
      "PNGOUT\n" + picture + "edit-after.png\n800\n500\n"
      "SAVE\n" + (dir / "edit.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out = runOrva(dir, "/ld PvReoConcrete.orx /ld " FORMWORK_DIALOGS_SCRIPTED "/FormworkDialogsPreload.orx /ld " FORMWORK_CMD_MODS
                                  "/FormworkEditProbe.orx", script,
                                  status, "TZRCDAT='" ORVA_BIN_DIR "/DAT'");
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("FWCUTVIEW view"), std::string::npos) << out;
  EXPECT_NE(out.find("FWEDITCUTS 2 cuts result 0"), std::string::npos) << out;
  EXPECT_NE(out.find("dialog PvReoEdit.tzr 146 ended: IDOK"), std::string::npos) << out;
  EXPECT_NE(out.find("MessageBox type=0x00000124 answer=6"), std::string::npos) << "asked once, Yes\n" << out;
  for (const char* name : {"edit-before.png", "edit-after.png"}) EXPECT_TRUE(fs::exists(picture + name)) << name;

  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "edit.dwg").string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << out;
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  std::map<std::u16string, YlRcFormworkPtr> elements;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject()); !f.isNull() && f->getName())
      elements[f->getName()] = f;
  ASSERT_EQ(elements.size(), 2u) << out;
  const YlRcFormworkPtr e1 = elements[u"E1"];
  ASSERT_FALSE(e1.isNull()) << out;

  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
  YlShDrawingSettingPtr setting = YlShDrawingSetting::cast(nod->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY), OdDb::kForRead));
  ASSERT_FALSE(setting.isNull()) << out;
  EXPECT_EQ(setting->getActualFormwork(), e1->objectId()) << "the pick made the first element current\n" << out;

  ASSERT_EQ(e1->lengthCut(), 3u) << out;
  YlRcFormworkCutPtr plan = YlRcFormworkCut::cast((*e1)[0].openObject());
  YlRcFormworkCutPtr front = YlRcFormworkCut::cast((*e1)[1].openObject());
  YlRcFormworkCutPtr side = YlRcFormworkCut::cast((*e1)[2].openObject());
  EXPECT_DOUBLE_EQ(plan->getCutDepth(), 250);
  EXPECT_DOUBLE_EQ(front->getCutDepth(), 250);
  EXPECT_DOUBLE_EQ(side->getCutDepth(), 1000) << "the third cut was not handed over";

  // The new outline 100..2600 x 50..550, the origin at its lower corner.
  const OdGeExtents3d shapes = Formwork::ShapeExtents(plan.get(), OdGeMatrix3d());
  EXPECT_TRUE(shapes.minPoint().isEqualTo({100, 50, 0}) && shapes.maxPoint().isEqualTo({2600, 550, 0}))
      << shapes.minPoint().x << "," << shapes.minPoint().y << " " << shapes.maxPoint().x << "," << shapes.maxPoint().y;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  plan->getCoordSystem(origin, x, y, z);
  EXPECT_TRUE(origin.isEqualTo({100, 50, 0})) << origin.x << "," << origin.y;

  // The generator's view of the plan cut and the one FWCUTVIEW made, both following the new depth.
  OdDbObjectIdArray views;
  e1->getCutViews(views);
  ASSERT_EQ(views.size(), 2u) << out;
  const size_t named = out.find("FWCUTVIEW view ");
  ASSERT_NE(named, std::string::npos) << out;
  const std::string made = out.substr(named + 15, out.find(' ', named + 15) - named - 15);
  EXPECT_EQ(win::utf16ToUtf8(views[1].getHandle().ascii().c_str()), made) << "listed after the generator's";
  for (const OdDbObjectId& id : views) {
    YlRcCutViewPtr view = YlRcCutView::cast(id.openObject());
    ASSERT_FALSE(view.isNull());
    EXPECT_NEAR(view->getCutDepthView().length(), 250, 1e-6) << "the view followed the new depth";
  }
  YlRcCutViewPtr view = YlRcCutView::cast(views[1].openObject());
  OdDbObjectIdArray images;
  view->getFormworkCuts2d(images);
  ASSERT_EQ(images.size(), 1u);
  OdGePoint3d g;
  YlRcFormworkCut2d::cast(images[0].openObject())->getCoordSys(g, x, y, z);
  EXPECT_FALSE(g.isEqualTo({5000, 0, 0})) << "the image moved with the cut's origin";
  fs::remove_all(dir);
}
