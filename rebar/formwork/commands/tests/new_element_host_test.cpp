// The element commands end to end in Orva.exe with the loader and the real dialog library (its generators
// scripted): a rectangle becomes an element with its plan, front and side cuts through the new-element
// dialog, the generator's cut view of its plan cut made by the cut view plug-in and listed by the element;
// in the generator's drawing phase the drawing dialog's OK is enabled by the line drawn and pressed at the
// command prompt, and the run resumes; the drawing read back strictly (the cut view plug-in loaded here too).
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbLine.h"
#include "YlRcCutView.h"
#include "drawing_read.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "formwork_env.h"
#include "orva_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The drawing read back strictly; every warning but those naming `passOver` fails the test.
OdDbDatabasePtr readStrictly(const fs::path& file, const char* passOver = nullptr) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  for (const OdString& w : warnings) {
    const std::string text = win::utf16ToUtf8(w.c_str());
    if (!passOver || text.find(passOver) == std::string::npos) ADD_FAILURE() << text;
  }
  return db;
}

// The real dialog library of bin over a fresh folder: only the loader loaded, the layer standard the layer
// manager gives the element layer box in a user folder of its own, the classes of the concrete box in bin.
std::string runWithRealDialogs(const fs::path& dir, const std::string& script, int& status) {
  const std::string environment = freshRunWithUserFolder(dir, FORMWORK_CMD_PICTURES);
  return runOrva(dir, "/ld PvReoConcrete.orx", script, status, environment);
}

// The last element of the drawing's model space, null for none.
YlRcFormworkPtr lastElement(OdDbDatabase* db) {
  YlRcFormworkPtr element;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject()); !f.isNull()) element = f;
  return element;
}

// Element E1 from a rectangle of 2000 by 400 through the new-element dialog: its entities chosen through
// 1010 (the last one), then 1000: the element with its plan named "Plan" and its principal cuts.
const char kElementFromOutline[] =
    "PLINE\n0,0\n2000,0\n2000,400\n0,400\nC\n"
    "YlRcNewElement\n!dialog\ntype 1039 \"E1\"\ntype 1040 \"Plan\"\nclick 1010\n!end\nL\n\n"
    "!dialog\nclick 1000\n!end\n";

// The kinds of an element's first cut: its type button in the new-element dialog, and the answer a front or
// side outline asks for (its turn).
const struct {
  const char* name;
  const char* mode;
  const char* angle;
} kFirstCutKinds[] = {{"plan", "1005", ""}, {"front", "1006", "0\n"}, {"side", "1007", "0\n"}};

}  // namespace

class FormworkCommandsHost : public WithCutViewPlugin {};

TEST_F(FormworkCommandsHost, NewElementThenADrawingPhaseOfTheGenerator) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-commands-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string script =
      "PLINE\n0,0\n2000,0\n2000,400\n0,400\nC\n"
      "YlRcNewElement\ncutTypes=1 depth=300 count=2 elementName=E1 sourceHandling=0 GetEntities 2\n#last\n\n"
      "YlRcNewFormwork\n3\n"
      "LINE\n0,0\n100,100\n\n"
      "!window 131\nsnapshot drawing_dialog\nclick 1\n!end\n"
      "-1\n"
      "PNGOUT\n" FORMWORK_CMD_PICTURE "\n800\n500\n"
      "SAVE\n" + (dir / "element.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out = runOrva(dir, "/ld PvReoConcrete.orx /ld " FORMWORK_DIALOGS_SCRIPTED "/FormworkDialogsPreload.orx",
                                  script, status, "ORVA_UI_SNAPSHOTS='" FORMWORK_CMD_PICTURES "'");
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("GetEntities 1"), std::string::npos) << out;
  EXPECT_NE(out.find("Command: YlRcAddUndoEntity"), std::string::npos) << out;
  EXPECT_EQ(out.find("no open window"), std::string::npos) << out;
  EXPECT_NE(out.find("131 \"Formwork E1: outline\" opened (modeless)"), std::string::npos) << out;
  EXPECT_EQ(out.find("131: error"), std::string::npos) << "the drawn line enabled OK\n" << out;
  // The OK at the prompt sends the command text: the run resumes, closes the dialog and asks Gb again.
  const size_t ok = out.find("131: click 1");
  ASSERT_NE(ok, std::string::npos) << out;
  EXPECT_NE(out.find("Gb record", ok), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(fs::path(FORMWORK_CMD_PICTURES) / "drawing_dialog.png")) << out;
  EXPECT_NE(out.find("cmdecho=0"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(FORMWORK_CMD_PICTURE)) << out;

  OdDbDatabasePtr db = readStrictly(dir / "element.dwg");
  ASSERT_FALSE(db.isNull()) << out;
  YlRcFormworkPtr element;
  int lines = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (YlRcFormworkPtr f = YlRcFormwork::cast(object); !f.isNull()) element = f;
    if (object->isKindOf(OdDbLine::desc())) ++lines;
  }
  ASSERT_FALSE(element.isNull()) << out;
  EXPECT_EQ(OdString(element->getName()), OdString(u"E1"));
  EXPECT_DOUBLE_EQ(element->count(), 2);
  EXPECT_EQ(lines, 1) << "the line drawn in the drawing phase is kept";
  OdDbObjectIdArray views;
  element->getCutViews(views);
  ASSERT_EQ(views.size(), 1u) << "the generator's view\n" << out;
  YlRcCutViewPtr view = YlRcCutView::cast(views[0].openObject());
  ASSERT_FALSE(view.isNull()) << out;
  EXPECT_EQ(view->getFormworkCutId(), (*element)[0]) << "a view of the plan cut";
  const struct {
    int type;
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    double depth;
  } expected[] = {
      {0, {0, 0, 0}, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 300},
      {1, {0, 200, -300}, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, 200},
      {2, {1000, 0, -300}, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1000},
  };
  ASSERT_EQ(element->lengthCut(), 3u) << out;
  for (unsigned i = 0; i < 3; ++i) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast((*element)[i].openObject());
    ASSERT_FALSE(cut.isNull());
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    cut->getCoordSystem(o, x, y, z);
    EXPECT_EQ(cut->getType(), expected[i].type) << i;
    EXPECT_TRUE(o.isEqualTo(expected[i].origin)) << i << ": " << o.x << "," << o.y << "," << o.z;
    EXPECT_TRUE(x.isEqualTo(expected[i].x) && y.isEqualTo(expected[i].y) && z.isEqualTo(expected[i].z)) << i;
    EXPECT_DOUBLE_EQ(cut->getCutDepth(), expected[i].depth) << i;
    EXPECT_EQ(cut->getFormworkId(), element->objectId()) << i;
  }
  fs::remove_all(dir);
}

// The real dialog library of bin: the new-element dialog makes the element from the outline (its entities
// chosen through 1010, then 1000: the element with its principal cuts), and the element generator takes a
// section line through its point pick (code 128) and shows itself again; the drawing read back strictly.
TEST_F(FormworkCommandsHost, TheRealDialogsMakeTheElementAndPickASectionLine) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-dialogs-" + std::to_string(::getpid()));
  const std::string script = std::string(kElementFromOutline) +
      "YlRcNewFormwork\n!dialog\nclick 1008\n!end\n500,-100\n500,500\n\n\n"
      "!dialog\nsnapshot generator_after_points\ncancel\n!end\n"
      "SAVE\n" + (dir / "element.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out = runWithRealDialogs(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("129 ended: 122"), std::string::npos) << out;
  EXPECT_NE(out.find("129 ended: 13"), std::string::npos) << out;
  EXPECT_NE(out.find("130 \"Element generator: E1\" opened"), std::string::npos) << out;
  const size_t picked = out.find("130 ended: 128");
  ASSERT_NE(picked, std::string::npos) << out;
  EXPECT_NE(out.find("130 \"Element generator: E1\" opened", picked), std::string::npos) << "shown again\n" << out;
  EXPECT_EQ(out.find("MessageBox"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(fs::path(FORMWORK_CMD_PICTURES) / "generator_after_points.png")) << out;

  // The layer manager's own records (its class is not loaded here) stay proxies; nothing else may.
  OdDbDatabasePtr db = readStrictly(dir / "element.dwg", "YlRcLayerManager");
  ASSERT_FALSE(db.isNull()) << out;
  YlRcFormworkPtr element = lastElement(db);
  ASSERT_FALSE(element.isNull()) << out;
  EXPECT_EQ(OdString(element->getName()), OdString(u"E1"));
  EXPECT_EQ(element->lengthCut(), 3u) << "the plan and its principal cuts\n" << out;
  ASSERT_GE(element->lengthCut(), 1u);
  YlRcFormworkCutPtr plan = YlRcFormworkCut::cast((*element)[0].openObject());
  ASSERT_FALSE(plan.isNull());
  EXPECT_EQ(OdString(plan->getName()), OdString(u"Plan"));
  EXPECT_EQ(plan->getType(), 0);
  fs::remove_all(dir);
}

// The element generator's OK end to end with the real dialog library: after the element is made from its
// outline, a section line (code 128) and copies of a second outline laid into the temporary cut (code 122,
// which opens the drawing phase) give the generator's OK a new cut with its cut view; the drawing read
// back strictly holds the element, its four cuts and both views.
TEST_F(FormworkCommandsHost, TheGeneratorsOkMakesACutFromTheSectionLine) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-generator-" + std::to_string(::getpid()));
  const std::string script = std::string(kElementFromOutline) +
      // The section's outline: 400 wide and 300 high, drawn beside the element.
      "PLINE\n3000,0\n3400,0\n3400,300\n3000,300\nC\n"
      "YlRcNewFormwork\n!dialog\nclick 1008\n!end\n500,-100\n500,500\n\n\n"
      // The outline selected, no angle, its base point, dragged onto the section line's start.
      "!dialog\ntype 1040 \"S1\"\nclick 1010\n!end\nW 2990,-10 3410,310\n\n\n3000,0\n500,-100\n"
      "!window 131\nsnapshot generator_drawing\nclick 1\n!end\n"
      "!dialog\nsnapshot generator_before_ok\nok\n!end\n"
      "!dialog\ncancel\n!end\n"
      "PNGOUT\n" + (fs::path(FORMWORK_CMD_PICTURES) / "generator_ok.png").string() + "\n800\n500\n"
      "SAVE\n" + (dir / "element.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out = runWithRealDialogs(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("130 ended: 128"), std::string::npos) << out;
  EXPECT_NE(out.find("130 ended: 122"), std::string::npos) << out;
  EXPECT_NE(out.find("130 ended: IDOK"), std::string::npos) << out;
  EXPECT_EQ(out.find("MessageBox"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(fs::path(FORMWORK_CMD_PICTURES) / "generator_ok.png")) << out;

  OdDbDatabasePtr db = readStrictly(dir / "element.dwg", "YlRcLayerManager");
  ASSERT_FALSE(db.isNull()) << out;
  YlRcFormworkPtr element = lastElement(db);
  ASSERT_FALSE(element.isNull()) << out;
  ASSERT_EQ(element->lengthCut(), 4u) << "the plan, its principal cuts and the generator's\n" << out;
  YlRcFormworkCutPtr made = YlRcFormworkCut::cast((*element)[3].openObject());
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(OdString(made->getName()), OdString(u"S1"));
  EXPECT_EQ(made->getFormworkId(), element->objectId());
  // The section line runs along Y at x 500: the new cut's plane holds it.
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  made->getCoordSystem(o, x, y, z);
  EXPECT_NEAR(o.x, 500, 1e-6) << o.x << "," << o.y << "," << o.z;
  EXPECT_TRUE(z.isParallelTo(OdGeVector3d::kXAxis)) << z.x << "," << z.y << "," << z.z;
  OdDbObjectIdArray views;
  element->getCutViews(views);
  EXPECT_EQ(views.size(), 2u) << "the plan's view and the new cut's\n" << out;
  fs::remove_all(dir);
}

// An element made in the running drawing, erased whole and brought back by U: the saved drawing holds it
// with its cuts, as the same steps do after the drawing has been saved and opened again.
TEST_F(FormworkCommandsHost, UBringsBackAnErasedElement) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-undo-" + std::to_string(::getpid()));
  const std::string script = std::string(kElementFromOutline) + "ERASE\nALL\n\nU\nERASE\nALL\n\nU\n"
      "SAVE\n" + (dir / "element.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out = runWithRealDialogs(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // The second ERASE finds as much as the first: U brought every entity back, not only some.
  const size_t first = out.find("Select objects: ALL\n6 found");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("Select objects: ALL\n6 found", first + 1), std::string::npos) << out;
  OdDbDatabasePtr db = readStrictly(dir / "element.dwg", "YlRcLayerManager");
  ASSERT_FALSE(db.isNull()) << out;
  YlRcFormworkPtr element = lastElement(db);
  ASSERT_FALSE(element.isNull()) << "U brought the element back\n" << out;
  EXPECT_EQ(element->lengthCut(), 3u) << out;
  fs::remove_all(dir);
}

// An element made away from the origin with its cut view and its other principal cuts, as plan, front or
// side: U takes back all the run made and gives the outline back, REDO brings it all again.
TEST_F(FormworkCommandsHost, UTakesBackTheWholeNewElementAndRedoBringsItBack) {
  const auto& cases = kFirstCutKinds;
  for (const auto& c : cases) {
    const fs::path dir = fs::temp_directory_path() / ("orva-formwork-u-" + std::string(c.name) + "-" +
                                                      std::to_string(::getpid()));
    const std::string list = "LIST\nALL\n\n";
    const std::string script = std::string("PLINE\n200000,-300000\n206000,-300000\n206000,-299400\n200000,-299400\nC\n") +
        "YlRcNewElement\n!dialog\nclick " + c.mode + "\ntype 1039 \"E1\"\ntype 1040 \"First\"\nclick 1013\n"
        "type 1012 \"300\"\nclick 1010\n!end\nL\n\n!dialog\nclick 1000\n!end\n" + c.angle +
        list + "U\n" + list + "REDO\n" + list + "SAVE\n" + (dir / "element.dwg").string() + "\nQUIT\n";
    int status = 0;
    const std::string out = runWithRealDialogs(dir, script, status);
    ASSERT_TRUE(WIFEXITED(status)) << c.name << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << "\n" << out;
    // The element, its three cuts, the cut view and its 2D cut; after U the outline alone.
    std::vector<std::string> counts;
    for (size_t at = out.find("Select objects: ALL\n"); at != std::string::npos; at = out.find("Select objects: ALL\n", at + 1))
      counts.push_back(out.substr(at + 20, out.find('\n', at + 20) - at - 20));
    EXPECT_EQ(counts, (std::vector<std::string>{"6 found", "1 found", "6 found"})) << c.name << "\n" << out;
    OdDbDatabasePtr db = readStrictly(dir / "element.dwg", "YlRcLayerManager");
    ASSERT_FALSE(db.isNull()) << c.name << "\n" << out;
    YlRcFormworkPtr element = lastElement(db);
    ASSERT_FALSE(element.isNull()) << c.name << "\n" << out;
    EXPECT_EQ(element->lengthCut(), 3u) << c.name;
    OdDbObjectIdArray views;
    element->getCutViews(views);
    EXPECT_EQ(views.size(), 1u) << c.name;
    fs::remove_all(dir);
  }
}

namespace {

std::string pointText(const OdGePoint3d& p) {
  char text[100];
  std::snprintf(text, sizeof text, "%.10f,%.10f,%.10f", p.x, p.y, p.z);
  return text;
}

// The UCS set as a user does: 3point from the world, by its origin, a point on its X and one in its XY.
std::string ucsScript(const OdGeMatrix3d& ucs) {
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  ucs.getCoordSystem(o, x, y, z);
  return "UCS\nW\nUCS\n3\n" + pointText(o) + "\n" + pointText(o + x * 1000) + "\n" + pointText(o + y * 1000) + "\n";
}

OdGeExtents3d extentsOf(const OdArray<OdDbObjectId>& ids) {
  OdGeExtents3d all;
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGeExtents3d e;
    if (!entity.isNull() && entity->getGeomExtents(e) == eOk) all.addExt(e);
  }
  return all;
}

// The entities by which two drawings differ, as "+class handle" (only in `now`) and "-class handle".
template <class Contents>
std::string differences(const Contents& now, const Contents& was) {
  std::string text;
  const auto note = [&](char sign, OdUInt64 handle, const OdString& name) {
    char hex[24];
    std::snprintf(hex, sizeof hex, " %llX", static_cast<unsigned long long>(handle));
    text += std::string(" ") + sign + win::utf16ToUtf8(name.c_str()) + hex;
  };
  for (const auto& [handle, entity] : now) {
    const auto other = was.find(handle);
    if (other == was.end()) note('+', handle, entity.first);
    else if (other->second != entity) note('~', handle, entity.first);
  }
  for (const auto& [handle, entity] : was)
    if (!now.count(handle)) note('-', handle, entity.first);
  return text;
}

}  // namespace

// A plan outline drawn in any UCS, far from the origin: its element's cut view shows the plan where the
// element lies, as it does for an outline drawn in the world, however the UCS was turned or tilted.
TEST_F(FormworkCommandsHost, APlansCutViewLiesOnItsElementWhateverTheUcs) {
  const OdGeVector3d far(2e6, -1e6, 0);
  const OdGeMatrix3d moved = OdGeMatrix3d::translation(far);
  const OdGeVector3d skew = OdGeVector3d(1, 2, 0).normal();
  const auto about = [](double degrees, const OdGeVector3d& axis) {
    return OdGeMatrix3d::rotation(degrees * OdaPI / 180, axis);
  };
  const struct {
    const char* name;
    OdGeMatrix3d ucs;
  } ucses[] = {
      {"world", OdGeMatrix3d::kIdentity},
      {"moved", moved},
      {"turned 30 about Z", moved * about(30, OdGeVector3d::kZAxis)},
      {"tilted 10 about X", moved * about(10, OdGeVector3d::kXAxis)},
      {"tilted 30 about X", moved * about(30, OdGeVector3d::kXAxis)},
      {"tilted -30 about X", moved * about(-30, OdGeVector3d::kXAxis)},
      {"tilted 60 about X", moved * about(60, OdGeVector3d::kXAxis)},
      {"tilted 10 about a skew axis", moved * about(10, skew)},
      {"tilted 30 about a skew axis", moved * about(30, skew)},
      {"tilted -30 about a skew axis", moved * about(-30, skew)},
      {"tilted 60 about a skew axis", moved * about(60, skew)},
      {"turned 30 about Z, tilted 30 about its X", moved * about(30, OdGeVector3d::kZAxis) * about(30, OdGeVector3d::kXAxis)},
      {"upright", moved * about(90, OdGeVector3d::kXAxis)},
      {"Z down", moved * about(180, OdGeVector3d::kXAxis)},
      {"Z down, tilted 10", moved * about(170, OdGeVector3d::kXAxis)},
  };
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-ucs-view-" + std::to_string(::getpid()));
  // First a front element of 500 whose outline is erased, all three remembered by the dialog; the first plan
  // sets a plan, kept outlines and 300 over them, and the others take those as remembered.
  std::string script = "PLINE\n0,-50000\n4000,-50000\n4000,-49600\n0,-49600\nC\n"
                       "YlRcNewElement\n!dialog\nclick 1006\ntype 1039 \"E0\"\ntype 1040 \"F0\"\nclick 1014\n"
                       "type 1012 \"500\"\nclick 1010\n!end\nL\n\n!dialog\nclick 1000\n!end\n0\n";
  int n = 0;
  for (const auto& u : ucses) {
    const std::string name = std::to_string(++n);
    const std::string settings = n == 1 ? "click 1005\nclick 1013\ntype 1012 \"300\"\n" : "";
    script += ucsScript(u.ucs) + "PLINE\n0,0\n6000,0\n6000,600\n0,600\nC\nYlRcNewElement\n!dialog\n" + settings +
              "type 1039 \"E" + name + "\"\ntype 1040 \"P" + name +
              "\"\nclick 1010\n!end\nL\n\n!dialog\nclick 1000\n!end\nUCS\nW\n";
  }
  script += "SAVE\n" + (dir / "element.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out = runWithRealDialogs(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  OdDbDatabasePtr db = readStrictly(dir / "element.dwg", "YlRcLayerManager");
  ASSERT_FALSE(db.isNull()) << out;
  std::vector<YlRcFormworkPtr> elements;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject()); !f.isNull()) elements.push_back(f);
  ASSERT_EQ(elements.size(), std::size(ucses) + 1) << out;
  for (size_t i = 0; i < std::size(ucses); ++i) {
    const char* what = ucses[i].name;
    const YlRcFormworkPtr& element = elements[i + 1];
    EXPECT_DOUBLE_EQ(element->getDepth(), 300) << what;
    YlRcFormworkCutPtr plan = YlRcFormworkCut::cast((*element)[0].openObject());
    ASSERT_FALSE(plan.isNull()) << what;
    EXPECT_EQ(plan->getType(), 0) << what;
    OdGeExtents3d laid;
    ASSERT_EQ(plan->getGeomExtents(laid), eOk) << what;
    OdDbObjectIdArray views;
    element->getCutViews(views);
    ASSERT_EQ(views.size(), 1u) << what;
    YlRcCutViewPtr view = YlRcCutView::cast(views[0].openObject());
    ASSERT_FALSE(view.isNull()) << what;
    const OdGeExtents3d shown = extentsOf(view->getFormworkCuts2d());
    ASSERT_TRUE(shown.isValidExtents()) << what;
    // Seen from above the view's picture of the plan covers the plan itself.
    const OdGeVector3d low = shown.minPoint() - laid.minPoint(), high = shown.maxPoint() - laid.maxPoint();
    EXPECT_TRUE(std::hypot(low.x, low.y) < 1e-4 && std::hypot(high.x, high.y) < 1e-4)
        << what << ": the view " << pointText(shown.minPoint()) << " .. " << pointText(shown.maxPoint())
        << ", the plan " << pointText(laid.minPoint()) << " .. " << pointText(laid.maxPoint());
    // Neither turned nor mirrored: the plan's X and Y are the view's, whichever way the UCS was tilted.
    OdGeMatrix3d toView;
    ASSERT_EQ(view->getCutMatrix(toView), 0) << what;
    EXPECT_TRUE(toView.getCsXAxis().isCodirectionalTo(OdGeVector3d::kXAxis) &&
                toView.getCsYAxis().isCodirectionalTo(OdGeVector3d::kYAxis))
        << what << ": X " << pointText(OdGePoint3d::kOrigin + toView.getCsXAxis()) << ", Y "
        << pointText(OdGePoint3d::kOrigin + toView.getCsYAxis());
  }
  fs::remove_all(dir);
}

// U right after a new element that went on to the generator gives the drawing back as it stood before the
// command, entity by entity, far from the origin, whether the generator was chosen in the new-element
// dialog or run right after it, and with a dialog that remembers another type, depth and source handling
// from an element made before. Run right after, the generator is a command of its own: U takes back one
// command at a time.
TEST_F(FormworkCommandsHost, UAfterANewElementAndItsGeneratorGivesTheDrawingBack) {
  const std::string outline = "PLINE\n2000000,-1000000\n2006000,-1000000\n2006000,-999400\n2000000,-999400\nC\n";
  // A front element of 500 whose outline is erased: the dialog remembers all three for the next run.
  const std::string earlier = "PLINE\n2000000,-990000\n2004000,-990000\n2004000,-989600\n2000000,-989600\nC\n"
                              "YlRcNewElement\n!dialog\nclick 1006\ntype 1039 \"E0\"\ntype 1040 \"F0\"\nclick 1014\n"
                              "type 1012 \"500\"\nclick 1010\n!end\nL\n\n!dialog\nclick 1000\n!end\n0\n";
  const std::string plan = "YlRcNewElement\n!dialog\nclick 1005\ntype 1039 \"E1\"\ntype 1040 \"Plan\"\nclick 1013\n"
                           "type 1012 \"300\"\nclick 1010\n!end\nL\n\n";
  const std::string remembered = "YlRcNewElement\n!dialog\ntype 1039 \"E1\"\ntype 1040 \"Front\"\nclick 1010\n!end\nL\n\n";
  const std::string generatorCancelled = "!dialog\ncancel\n!end\n";
  const struct {
    const char* name;
    std::string before, command, angle, after;
    int steps;  // the commands U takes back one by one
  } cases[] = {
      {"plan, generator from the dialog", "", plan + "!dialog\nok\n!end\n", "", generatorCancelled, 1},
      {"plan, the generator's own command", "",
       plan + "!dialog\nclick 1000\n!end\n", "", "YlRcNewFormwork\n" + generatorCancelled, 2},
      {"remembered front, generator from the dialog", earlier, remembered + "!dialog\nok\n!end\n", "0\n",
       generatorCancelled, 1},
  };
  for (const auto& c : cases) {
    const fs::path dir = fs::temp_directory_path() / ("orva-formwork-u-generator-" + std::to_string(::getpid()));
    const auto file = [&](const std::string& name) { return (dir / name).string(); };
    std::string script = c.before + outline + "SAVEAS\n" + file("before.dwg") + "\n" + c.command + c.angle;
    if (c.steps == 2) script += "SAVEAS\n" + file("element.dwg") + "\n";
    script += c.after + "SAVEAS\n" + file("made.dwg") + "\n";
    for (int i = c.steps; i > 0; --i) script += "U\nSAVEAS\n" + file("undone" + std::to_string(i) + ".dwg") + "\n";
    script += "QUIT\n";
    int status = 0;
    const std::string out = runWithRealDialogs(dir, script, status);
    ASSERT_TRUE(WIFEXITED(status)) << c.name << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << "\n" << out;
    EXPECT_NE(out.find("130 \"Element generator: E1\" opened"), std::string::npos) << c.name << "\n" << out;
    const auto saved = [&](const std::string& name) {
      OdDbDatabasePtr db = readStrictly(dir / name, "YlRcLayerManager");
      EXPECT_FALSE(db.isNull()) << c.name << ": " << name << "\n" << out;
      return db.isNull() ? decltype(contents(db.get())){} : contents(db.get());
    };
    const auto before = saved("before.dwg"), made = saved("made.dwg");
    YlRcFormworkPtr element = lastElement(readStrictly(dir / "made.dwg", "YlRcLayerManager"));
    ASSERT_FALSE(element.isNull()) << c.name << "\n" << out;
    EXPECT_EQ(element->lengthCut(), 3u) << c.name << ": the generator completed the principal cuts";
    EXPECT_NE(made, before) << c.name;
    EXPECT_EQ(differences(saved("undone1.dwg"), before), "") << c.name << ": U gave back another drawing\n" << out;
    if (c.steps == 2) {
      EXPECT_EQ(differences(saved("undone2.dwg"), saved("element.dwg")), "") << c.name << ": U took back the generator's run";
    }
    fs::remove_all(dir);
  }
}

// An element made away from the origin as plan, front or side, inserted into a new drawing away from where
// it was: LIST gives its reference point where the insert put it, as the drawing saved then files it. It
// gave the point where the element stood in its own drawing until the drawing was saved and opened again.
TEST_F(FormworkCommandsHost, AnInsertedElementListsItsReferencePointWhereTheInsertPutIt) {
  const auto& cases = kFirstCutKinds;
  // The reference point each LIST of an element printed, in order.
  const auto listed = [](const std::string& out) {
    std::vector<OdGePoint3d> points;
    const std::string banner = "--- YlRcFormwork ---", label = "Reference point: ";
    for (size_t at = out.find(banner); at != std::string::npos; at = out.find(banner, at + 1)) {
      const size_t point = out.find(label, at);
      double x = 0, y = 0, z = 0;
      if (point != std::string::npos &&
          std::sscanf(out.c_str() + point + label.size(), "%lf, %lf, %lf", &x, &y, &z) == 3)
        points.emplace_back(x, y, z);
    }
    return points;
  };
  const OdGeVector3d offset(-20000, 7000, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("orva-formwork-insert-" + std::string(c.name) + "-" +
                                                      std::to_string(::getpid()));
    const std::string script =
        std::string("PLINE\n500000,-300000\n506000,-300000\n506000,-299400\n500000,-299400\nC\n") +
        "YlRcNewElement\n!dialog\nclick " + c.mode + "\ntype 1039 \"E1\"\ntype 1040 \"First\"\nclick 1013\n"
        "type 1012 \"300\"\nclick 1010\n!end\nL\n\n!dialog\nclick 1000\n!end\n" + c.angle + "SAVE\n" +
        (dir / "element.dwg").string() + "\nNEW\nINSERT\n" + (dir / "element.dwg").string() + "\n" +
        win::utf16ToUtf8(win::format(u"%.9g,%.9g\n", offset.x, offset.y)) + "LIST\nALL\n\nSAVEAS\n" +
        (dir / "inserted.dwg").string() + "\nQUIT\n";
    int status = 0;
    const std::string out = runWithRealDialogs(dir, script, status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    OdDbDatabasePtr source = readStrictly(dir / "element.dwg", "YlRcLayerManager");
    OdDbDatabasePtr inserted = readStrictly(dir / "inserted.dwg", "YlRcLayerManager");
    ASSERT_FALSE(source.isNull() || inserted.isNull()) << out;
    YlRcFormworkPtr was = lastElement(source), now = lastElement(inserted);
    ASSERT_FALSE(was.isNull() || now.isNull()) << out;
    OdGePoint3d wasCorners[8], nowCorners[8];
    was->getQuad(wasCorners);
    now->getQuad(nowCorners);
    ASSERT_TRUE(nowCorners[0].isEqualTo(wasCorners[0] + offset, OdGeTol(1e-6))) << out;
    const std::vector<OdGePoint3d> points = listed(out);
    ASSERT_EQ(points.size(), 1u) << out;
    EXPECT_TRUE(points[0].isEqualTo(nowCorners[0], OdGeTol(1e-3)))
        << "listed at " << points[0].x << "," << points[0].y << "," << points[0].z << ", filed at " << nowCorners[0].x
        << "," << nowCorners[0].y << "," << nowCorners[0].z;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  }
}
