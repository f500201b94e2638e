// The labelled row of the main road's drawing (place-bar.dwg, made as scripts/run.sh makes it) in
// Orva.exe: exploded, its single bars keep the description; its cut erased and brought back with OOPS, the
// row and its description come back with it; its diameter edited, undone and redone, the description files
// the texts of each step. Each drawing saved is read back strict.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "CBarCutScout.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShRefLine.h"
#include "definition_env.h"
#include "road_drawing.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

OdDbObjectId byHandle(OdDbDatabase* db, const char16_t* handle) { return db->getOdDbObjectId(OdDbHandle(handle)); }
bool present(OdDbDatabase* db, const char16_t* handle) { return !byHandle(db, handle).openObject().isNull(); }

// What the tests work on in the road's drawing, found by what it is: the row reference, its cut in the
// element's view, the row's semi-automatic description, and the single bars' cuts before any step.
struct RoadObjects {
  std::u16string row, rowCut, label;
  std::set<std::u16string> singleCuts;
};

std::u16string handleText(const OdDbObjectId& id) { return std::u16string(id.getHandle().ascii().c_str()); }

RoadObjects FindRoadObjects(OdDbDatabase* db) {
  RoadObjects found;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> rowCuts;  // (cut, its reference)
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (object.isNull()) continue;
    if (object->isKindOf(YlRcBarRowReference::desc())) {
      EXPECT_TRUE(found.row.empty()) << "one row";
      found.row = handleText(it->objectId());
    } else if (YlRcBarRowCut* cut = YlRcBarRowCut::cast(object).get()) {
      rowCuts.emplace_back(it->objectId(), cut->getRefId());
    } else if (object->isA() == YlRcBarCut::desc()) {
      found.singleCuts.insert(handleText(it->objectId()));
    } else if (object->isKindOf(YlShBarDescription::desc())) {
      EXPECT_TRUE(found.label.empty()) << "one description";
      found.label = handleText(it->objectId());
    }
  }
  for (const auto& [cut, reference] : rowCuts)
    if (handleText(reference) == found.row) found.rowCut = handleText(cut);
  return found;
}

// The objects the description's reference lines lead to.
std::vector<OdDbObjectId> ledTo(const YlShBarDescription* description) {
  std::vector<OdDbObjectId> ids;
  for (OdInt32 n = 0; n < description->lengthRefLineNode(); ++n)
    if (const YlShRefLineNode* node = description->refLineNode(n))
      for (OdInt32 i = 0; i < node->length(); ++i) ids.push_back(node->lineAt(i)->objectId());
  return ids;
}

bool lists(const OdDbObjectId& cutId, const OdDbObjectId& description) {
  YlRcBarCutPtr cut = YlRcBarCut::cast(cutId.openObject());
  return !cut.isNull() && cut->getDescIdArr() && cut->getDescIdArr()->contains(description);
}

class RoadDescriptions : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("orva-road-descriptions-" + std::to_string(::getpid()));
    road::MakeRoadDrawing(dir);
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "place-bar.dwg");
    ASSERT_FALSE(db.isNull());
    objects = FindRoadObjects(db.get());
    ASSERT_FALSE(objects.row.empty() || objects.rowCut.empty() || objects.label.empty());
  }
  static void TearDownTestSuite() {
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  }
  static std::string run(const std::string& lines) {
    return runScript("step.scr", "OPEN\nplace-bar.dwg\n" + lines + "QUIT\n");
  }
  // With the tests' description plug-in, whose DESCFILED prints what each description files as it stands.
  static std::string runFiled(const std::string& lines, const std::string& drawing = "place-bar.dwg") {
    const fs::path script = dir / "step.scr";
    std::ofstream(script) << "OPEN\n" << drawing << "\n" << lines << "QUIT\n";
    int status = 0;
    return road::RunIn(dir,
                       road::RoadEnvironment(dir) + road::Host(dir) + "/ld PvReoDescription.orx /ld '" +
                           ORVA_TEST_MODULE + "' /b '" + script.string() + "'",
                       &status);
  }
  // The lines as a script of its own in the folder, whatever drawing they open; with the modules given.
  static std::string runScript(const std::string& name, const std::string& lines, const std::string& modules = {}) {
    const fs::path script = dir / name;
    std::ofstream(script) << lines;
    int status = 0;
    return road::RunIn(dir, road::RoadEnvironment(dir) + road::Host(dir) + modules + "/b '" + script.string() + "'",
                       &status);
  }
  static std::string rowCutPick() { return "#" + win::utf16ToUtf8(objects.rowCut) + "\n"; }
  // The view of the row's cut in the drawing.
  static OdDbObjectId rowCutView(OdDbDatabase* db) {
    YlRcBarCutPtr cut = YlRcBarCut::cast(byHandle(db, objects.rowCut.c_str()).openObject());
    EXPECT_FALSE(cut.isNull());
    return cut.isNull() ? OdDbObjectId() : cut->getCutViewId();
  }
  // The view of the row's cut in the drawing, as a pick.
  static std::string rowCutViewPick(const std::string& drawing = "place-bar.dwg") {
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / drawing);
    EXPECT_FALSE(db.isNull());
    return db.isNull() ? std::string() : "#" + win::utf16ToUtf8(handleText(rowCutView(db.get())));
  }
  // The first 2D image (outline) of the view of the row's cut in the drawing, as a pick.
  static std::string rowCutViewOutline(const std::string& drawing = "place-bar.dwg") {
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / drawing);
    EXPECT_FALSE(db.isNull());
    if (db.isNull()) return {};
    YlRcCutViewPtr view = YlRcCutView::cast(rowCutView(db.get()).openObject());
    EXPECT_FALSE(view.isNull());
    OdArray<OdDbObjectId> images;
    if (!view.isNull()) view->getFormworkCuts2d(images);
    EXPECT_FALSE(images.isEmpty());
    return images.isEmpty() ? std::string() : "#" + win::utf16ToUtf8(handleText(images[0]));
  }
  // staying.dwg: two-views.dwg with the row's description given a line to the row's cut in the section as
  // well, its text far above the element's view. The pick of the element's view; empty on failure.
  static std::string makeStayingDrawing() {
    const std::u16string otherCut = makeSecondView();
    if (otherCut.empty()) return {};
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "two-views.dwg");
    EXPECT_FALSE(db.isNull());
    if (db.isNull()) return {};
    const std::string view = "#" + win::utf16ToUtf8(handleText(rowCutView(db.get())));
    YlShBarDescriptionPtr description =
        YlShBarDescription::cast(byHandle(db.get(), objects.label.c_str()).openObject(OdDb::kForWrite));
    EXPECT_FALSE(description.isNull());
    if (description.isNull()) return {};
    CBarCutScout scout;
    OdGePoint3d onBar;
    const int bar = 0;
    EXPECT_EQ(scout.loadFromId(byHandle(db.get(), otherCut.c_str())), 0);
    if (scout.firstPoint(onBar, &bar) != 0) {
      ADD_FAILURE() << "no point on the section's cut";
      return {};
    }
    const OdGePoint3d text = description->insertPoint() + OdGeVector3d(0, 20000, 0);
    description->setInsertPoint(text);
    YlShRefLine* line = new YlShRefLine(onBar, text, 0);
    if (!description->appendRefLine(0, line)) {
      ADD_FAILURE() << "the line to the section's cut";
      return {};
    }
    line->setObjectId(byHandle(db.get(), otherCut.c_str()));
    line->updateObjectVector();
    YlRcBarCutPtr other = YlRcBarCut::cast(byHandle(db.get(), otherCut.c_str()).openObject(OdDb::kForWrite));
    EXPECT_FALSE(other.isNull());
    if (other.isNull()) return {};
    other->appendBarDescId(description->objectId());
    description.release();
    other.release();
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "staying.dwg").string()).c_str()));
    return view;
  }
  // The section across the row, placed right of the element as the road's cut view is (two-views.dwg): the
  // row's cut in it.
  static std::u16string makeSecondView() {
    const std::string made = run("YlRcMakeCutView\n500,-700\n500,700\n600,0\n3200,0\n0\n3200,-900\n0\n"
                                 "SAVEAS\ntwo-views.dwg\n");
    std::u16string otherCut;
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "two-views.dwg");
    EXPECT_FALSE(db.isNull()) << made;
    if (db.isNull()) return otherCut;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(it->objectId().openObject()))
        if (handleText(cut->getRefId()) == objects.row && handleText(it->objectId()) != objects.rowCut)
          otherCut = handleText(it->objectId());
    EXPECT_FALSE(otherCut.empty()) << "the new view shows the row\n" << made;
    return otherCut;
  }
  static fs::path dir;
  static RoadObjects objects;
};
fs::path RoadDescriptions::dir;
RoadObjects RoadDescriptions::objects;

// EXPLODE of the row's cut: the row becomes its single bars, and the row's description now leads to each
// single cut in the element's view, which lists it.
TEST_F(RoadDescriptions, TheExplodedRowsSingleBarsKeepItsDescription) {
  const std::string output = run("EXPLODE\n" + rowCutPick() + "\nSAVEAS\nexploded.dwg\n");
  OdDbDatabasePtr db = road::ReadRoadStrict(dir / "exploded.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  EXPECT_FALSE(present(db.get(), objects.row.c_str())) << output;
  const OdDbObjectId label = byHandle(db.get(), objects.label.c_str());
  YlShBarDescriptionPtr description = YlShBarDescription::cast(label.openObject());
  ASSERT_FALSE(description.isNull()) << "the row's description went with the row\n" << output;
  std::vector<OdDbObjectId> singles;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (!object.isNull() && object->isA() == YlRcBarCut::desc() && !objects.singleCuts.count(handleText(it->objectId())))
      singles.push_back(it->objectId());
  }
  ASSERT_EQ(singles.size(), 5u) << output;
  const std::vector<OdDbObjectId> led = ledTo(description.get());
  for (const OdDbObjectId& cut : singles) {
    EXPECT_NE(std::find(led.begin(), led.end(), cut), led.end()) << "a single bar left undescribed";
    EXPECT_TRUE(lists(cut, label));
  }
  for (const OdDbObjectId& id : led) EXPECT_NE(std::find(singles.begin(), singles.end(), id), singles.end());
}

// ERASE of the row's cut takes the row and its description along; OOPS, outside any undo, brings all three
// back, the description leading to the cut again.
TEST_F(RoadDescriptions, TheRowsCutErasedAndBroughtBackWithOops) {
  const std::string output = run("ERASE\n" + rowCutPick() + "\nSAVEAS\nerased.dwg\nOOPS\nSAVEAS\noops.dwg\n");
  const char16_t* kRow = objects.row.c_str();
  const char16_t* kRowCut = objects.rowCut.c_str();
  const char16_t* kLabel = objects.label.c_str();
  {
    OdDbDatabasePtr erased = road::ReadRoadStrict(dir / "erased.dwg");
    ASSERT_FALSE(erased.isNull()) << output;
    for (const char16_t* handle : {kRow, kRowCut, kLabel})
      EXPECT_FALSE(present(erased.get(), handle)) << win::utf16ToUtf8(handle) << "\n" << output;
  }
  OdDbDatabasePtr back = road::ReadRoadStrict(dir / "oops.dwg");
  ASSERT_FALSE(back.isNull()) << output;
  for (const char16_t* handle : {kRow, kRowCut, kLabel})
    EXPECT_TRUE(present(back.get(), handle)) << win::utf16ToUtf8(handle) << " did not come back\n" << output;
  YlShBarDescriptionPtr description = YlShBarDescription::cast(byHandle(back.get(), kLabel).openObject());
  ASSERT_FALSE(description.isNull());
  const std::vector<OdDbObjectId> led = ledTo(description.get());
  ASSERT_FALSE(led.empty());
  for (const OdDbObjectId& id : led) EXPECT_EQ(id, byHandle(back.get(), kRowCut));
  EXPECT_TRUE(lists(byHandle(back.get(), kRowCut), byHandle(back.get(), kLabel)));
}

// With the row seen in a second view too, ERASE of that view's row cut takes the row, its cut in the
// element's view and the description there along. OOPS brings the description back with the cut it labels
// (told of that cut while it still stood, it used to take itself off the cut's list), and both row cuts
// draw at once, before any save prepares them.
TEST_F(RoadDescriptions, TheRowsCutInASecondViewErasedAndBroughtBackWithOops) {
  const std::u16string otherCut = makeSecondView();
  if (HasFatalFailure()) return;
  const std::string output = runScript("other-cut.scr", "OPEN\ntwo-views.dwg\nERASE\n#" + win::utf16ToUtf8(otherCut) +
                                                            "\n\nOOPS\nPNGOUT\nother-cut.png\n\n\nSAVEAS\nother-cut.dwg\nQUIT\n");
  EXPECT_EQ(output.find("no drawing of its own"), std::string::npos) << output;
  OdDbDatabasePtr back = road::ReadRoadStrict(dir / "other-cut.dwg");
  ASSERT_FALSE(back.isNull()) << output;
  for (const std::u16string& handle : {objects.row, objects.rowCut, otherCut, objects.label})
    EXPECT_TRUE(present(back.get(), handle.c_str())) << win::utf16ToUtf8(handle) << " did not come back\n" << output;
  if (YlShBarDescriptionPtr description =
          YlShBarDescription::cast(byHandle(back.get(), objects.label.c_str()).openObject())) {
    const std::vector<OdDbObjectId> led = ledTo(description.get());
    EXPECT_FALSE(led.empty());
    for (const OdDbObjectId& id : led) EXPECT_EQ(id, byHandle(back.get(), objects.rowCut.c_str()));
    EXPECT_TRUE(lists(byHandle(back.get(), objects.rowCut.c_str()), byHandle(back.get(), objects.label.c_str())));
  }

  // The other way round: the row dimensioned in the second view, ERASE of the row's cut in the element's
  // view takes the dimension and its description along, and OOPS brings both back.
  const std::string dimensioned =
      runScript("dimension.scr", "OPEN\ntwo-views.dwg\nSETVAR\nPICKBOX\n10\nYlRcRowDesc\n#" + win::utf16ToUtf8(otherCut) +
                                     "\ndrag 3700,-460\n3700,-460\ndrag 3450,-250\n3450,-250\nERASE\n#" +
                                     win::utf16ToUtf8(objects.rowCut) +
                                     "\n\nOOPS\nPNGOUT\ndimension.png\n\n\nSAVEAS\ndimension.dwg\nQUIT\n");
  EXPECT_EQ(dimensioned.find("no drawing of its own"), std::string::npos) << dimensioned;
  OdDbDatabasePtr kept = road::ReadRoadStrict(dir / "dimension.dwg");
  ASSERT_FALSE(kept.isNull()) << dimensioned;
  int dimensions = 0, descriptions = 0;
  OdDbBlockTableRecordPtr space = kept->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    if (object.isNull()) continue;
    if (object->isA()->name() == OdString(u"YlShBarRowDimension")) ++dimensions;
    if (object->isKindOf(YlShBarDescription::desc())) ++descriptions;
  }
  EXPECT_EQ(dimensions, 1) << dimensioned;
  EXPECT_EQ(descriptions, 2) << "the row's label and the dimension's\n" << dimensioned;
}

// The row dimensioned in the section with the description dialog's layout as the road leaves it (the
// dimension following the bars' direction): the bars stand end on there and their own Y axis runs with the
// row. The extension lines stand square to the row, and the dimension goes where it is dragged, below the
// bars; they used to run along the row, which kept the dimension on the bars wherever it was dragged.
TEST_F(RoadDescriptions, ARowDimensionOfBarsSeenEndOnGoesWhereItIsDragged) {
  const std::u16string otherCut = makeSecondView();
  if (HasFatalFailure()) return;
  std::vector<double> lows;
  for (const char* y : {"-460", "-900"}) {
    SCOPED_TRACE(y);
    const std::string name = std::string("dragged") + y;
    const std::string output = runScript(name + ".scr", "OPEN\ntwo-views.dwg\nSETVAR\nPICKBOX\n10\nYlRcRowDesc\n#" +
                                                            win::utf16ToUtf8(otherCut) + "\ndrag 3700," + y + "\n3700," +
                                                            y + "\ndrag 3450,-250\n3450,-250\nSAVEAS\n" + name +
                                                            ".dwg\nQUIT\n");
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / (name + ".dwg"));
    ASSERT_FALSE(db.isNull()) << output;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlShBarRowDimensionPtr dimension = YlShBarRowDimension::cast(it->objectId().openObject());
      if (dimension.isNull()) continue;
      EXPECT_NEAR(std::fabs(dimension->getExtLineVec().y), 1.0, 1e-6) << output;
      OdGeExtents3d box;
      ASSERT_EQ(dimension->getGeomExtents(box), eOk);
      lows.push_back(box.minPoint().y);
    }
  }
  // Dragged 440 lower, the dimension lies so much lower.
  ASSERT_EQ(lows.size(), 2u);
  EXPECT_NEAR(lows[0] - lows[1], 440.0, 100.0);
}

// A second view of the road's element erased, something moved, and the view brought back with OOPS: the
// drawing files what the same move made with the view standing files (the probe's snapshot of that), and
// every cut draws, also once saved and opened again. Moved with its element, a bar keeps its cut's image in
// place as the live view keeps it; moved alone, its cut follows it.
TEST_F(RoadDescriptions, AViewErasedWhileItsElementOrBarsMovedComesBackAsIfItHadStood) {
  const std::string made = run("YlRcMakeCutView\n500,-700\n500,700\n600,0\n3200,0\n0\n3200,-900\n0\n"
                               "SAVEAS\nsection.dwg\n");
  std::u16string view, element, single, elementView;
  {
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "section.dwg");
    ASSERT_FALSE(db.isNull()) << made;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(it->objectId().openObject()))
        (handleText(it->objectId()) != objects.rowCut ? view : elementView) = handleText(cut->getCutViewId());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      if (object.isNull()) continue;
      if (object->isA()->name() == OdString(u"YlRcFormwork")) element = handleText(it->objectId());
      if (object->isA() == YlRcBarCut::desc() && handleText(YlRcBarCut::cast(object)->getCutViewId()) == view)
        single = handleText(YlRcBarCut::cast(object)->getRefId());
    }
  }
  ASSERT_FALSE(view.empty() || element.empty() || single.empty() || elementView.empty() || view == elementView) << made;
  const struct {
    const char* name;
    std::u16string moved;
    const char* to;
    std::u16string erased;
  } cases[] = {{"the element", element, "30,-20", view},
               {"a single bar alone", single, "0,15", view},
               {"the row alone", objects.row, "0,15", view},
               {"the element, its own view erased", element, "30,-20", elementView}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string move = "MOVE\n#" + win::utf16ToUtf8(c.moved) + "\n\n0,0\n" + c.to + "\n";
    const std::string output =
        runScript("moved.scr", "OPEN\nsection.dwg\n" + move + "MKSNAP2\nU\nERASE\n#" + win::utf16ToUtf8(c.erased) + "\n\n" +
                                   move + "OOPS\nMKCOMPARE2\nPNGOUT\nmoved.png\n\n\nSAVEAS\nmoved.dwg\nOPEN\nmoved.dwg\n"
                                   "PNGOUT\nreopened.png\n\n\nQUIT\n",
                  "/ld '" MONKEY_PROBE "' ");
    // What differs from the live move, the element's own view too: the live move was taken back before.
    std::istringstream lines(output);
    int compared = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("Command: MKCOMPARE2", 0) == 0) ++compared;
      if (line.rfind("MK-DIFF ", 0) == 0 && line.rfind("MK-DIFF-BYTES", 0) != 0) ADD_FAILURE() << line << "\n" << output;
    }
    EXPECT_EQ(compared, 1) << output;
    EXPECT_EQ(output.find("no drawing of its own"), std::string::npos) << output;
  }

  // The element's first view erased and brought back: the element's views, each bar's cuts and the marks
  // of the cut lines stand in their order again, as the file had them.
  const std::string output = runScript("first.scr", "OPEN\nsection.dwg\nMKSNAP2\nERASE\n#" + win::utf16ToUtf8(elementView) +
                                                        "\n\nOOPS\nMKCOMPARE2\nQUIT\n",
                                       "/ld '" MONKEY_PROBE "' ");
  EXPECT_NE(output.find("MK-EQUAL"), std::string::npos) << output;
  EXPECT_EQ(output.find("MK-COMPARE-FAIL"), std::string::npos) << output;
}

// The example drawing's rows lie in their element's cut as the commands leave them: the semi-automatic
// description picks a bar of the row 22 by a point on it, and the drawing saved holds a description
// leading to that row cut.
TEST_F(RoadDescriptions, APickByPointInTheExampleDrawingFindsABar) {
  fs::copy_file(fs::path(ORVA_SOURCE_DIR) / "examples" / "row-dimensions.dwg", dir / "row-dimensions.dwg",
                fs::copy_options::overwrite_existing);
  const std::string output = runScript("pick.scr", "OPEN\nrow-dimensions.dwg\nSETVAR\nPICKBOX\n10\nYlRcSemiAutoDesc\n100,100\n\n"
                                                   "drag 300,-600\n300,-600\n15\n^C\nSAVEAS\npicked.dwg\nQUIT\n");
  EXPECT_NE(output.find("Specify the position of the description"), std::string::npos) << output;
  OdDbDatabasePtr db = road::ReadRoadStrict(dir / "picked.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  const OdDbObjectId row = byHandle(db.get(), u"22");
  int describing = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlShBarDescriptionPtr description = YlShBarDescription::cast(it->objectId().openObject());
    if (description.isNull()) continue;
    const std::vector<OdDbObjectId> led = ledTo(description.get());
    if (!led.empty() && std::find(led.begin(), led.end(), row) != led.end()) ++describing;
  }
  EXPECT_EQ(describing, 1) << output;
  EXPECT_GT(YlRcBarCut::cast(row.openObject())->getDescIdArr()->length(), 0u) << output;
}

// A bar's ends in the drawing: its definition's vertices placed by its frame (drawing units).
std::vector<OdGePoint3d> endsOf(OdDbDatabase* db, const char16_t* handle, OdGeVector3d* normal = nullptr) {
  YlRcBarReferencePtr bar = YlRcBarReference::cast(byHandle(db, handle).openObject());
  if (bar.isNull()) return {};
  OdGeMatrix3d frame;
  bar->getMatrix(0, frame);
  if (normal) *normal = (frame * OdGeVector3d::kZAxis).normal();
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
  if (definition.isNull()) return {};
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<OdGePoint3d> ends;
  for (int i = 0; i < vertices.length(); ++i) ends.push_back(frame * (vertices.getAt(i)->point * 1000.0));
  return ends;
}

// A grip of the end of one of the road's straight bars turned a quarter about its start, in the bar's
// plane: the bar lies in its new direction, its start where it was, and is still of its mark.
TEST_F(RoadDescriptions, AGripTurnOfAStraightBarKeepsItsDirection) {
  const auto definitionOf = [](OdDbDatabase* db) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(byHandle(db, u"3C").openObject());
    return bar.isNull() ? OdDbHandle() : bar->getBarDefinitionId().getHandle();
  };
  std::vector<OdGePoint3d> before;
  OdGeVector3d normal;
  OdDbHandle mark;
  {
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "place-bar.dwg");
    ASSERT_FALSE(db.isNull());
    before = endsOf(db.get(), u"3C", &normal);
    mark = definitionOf(db.get());
  }
  ASSERT_EQ(before.size(), 2u);
  const OdGeVector3d along = before[1] - before[0];
  const OdGeVector3d turned = OdGeVector3d(along).rotateBy(OdaPI / 2, normal);
  const OdGeVector3d offset = turned - along;
  const std::string grip = win::utf16ToUtf8(win::format(u"grip #3C 1 %.9g,%.9g,%.9g\n", offset.x, offset.y, offset.z));
  const std::string output = run(grip + "SAVEAS\nturned.dwg\n");
  OdDbDatabasePtr db = road::ReadRoadStrict(dir / "turned.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  const std::vector<OdGePoint3d> after = endsOf(db.get(), u"3C");
  ASSERT_EQ(after.size(), 2u) << output;
  EXPECT_TRUE(after[0].isEqualTo(before[0], OdGeTol(1e-6))) << output;
  EXPECT_EQ(definitionOf(db.get()), mark) << "the turned bar left its mark\n" << output;
  EXPECT_TRUE((after[1] - after[0]).isEqualTo(turned, OdGeTol(1e-6)))
      << (after[1] - after[0]).x << ", " << (after[1] - after[0]).y << ", " << (after[1] - after[0]).z << " for "
      << turned.x << ", " << turned.y << ", " << turned.z << "\n" << output;
}

// What DESCFILED printed each time it ran, leaving out the lines of the description `skipped` (the road's own,
// whose outer texts, not filed, come with the first draw).
std::vector<std::vector<std::string>> FiledEachTime(const std::string& output, const std::string& skipped) {
  std::vector<std::vector<std::string>> filed;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Command: DESCFILED", 0) == 0) filed.emplace_back();
    else if (!filed.empty() && line.rfind("DESCFILED ", 0) == 0 && line.rfind("DESCFILED " + skipped + " ", 0) != 0)
      filed.back().push_back(line);
  }
  return filed;
}

// A description placed by a command is laid out in the command's step: the jig appended it unlaid (no
// attach segments, radius 0, no outer texts), so a save before a draw wrote it so, and the draw's layout was
// recorded by no step. `output` is a run that places one description and runs DESCFILED after it, after a draw,
// after U and after REDO: the new one files after the command what it files after the draw, REDO gives that back.
void ExpectLaidOutInItsStep(const std::string& output, const std::string& skipped) {
  const std::vector<std::vector<std::string>> filed = FiledEachTime(output, skipped);
  ASSERT_EQ(filed.size(), 4u) << output;
  const auto has = [](const std::vector<std::string>& step, const std::string& part) {
    return std::any_of(step.begin(), step.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has(filed[0], " segment 0 ")) << output;
  EXPECT_TRUE(has(filed[0], " outer ")) << output;
  EXPECT_EQ(filed[1], filed[0]) << "a draw laid it out anew\n" << output;
  EXPECT_TRUE(filed[2].empty()) << "undone\n" << output;
  EXPECT_EQ(filed[3], filed[0]) << "redone\n" << output;
}

const char kDrawUndoRedo[] = "DESCFILED\nPNGOUT\nshown.png\n64\n64\nDESCFILED\nU\nDESCFILED\nREDO\nDESCFILED\n";

// Placed as the road places its own (whose description is erased first).
TEST_F(RoadDescriptions, ASemiAutomaticDescriptionIsLaidOutInItsCommandsStep) {
  const std::string label = win::utf16ToUtf8(objects.label);
  ExpectLaidOutInItsStep(runFiled("ERASE\n#" + label +
                                  "\n\nSETVAR\nPICKBOX\n10\nYlRcSemiAutoDesc\n410,-400\n\ndrag 1400,-600\n"
                                  "1500,-600\n15\n^C\n" + kDrawUndoRedo),
                         label);
}

// The row's cut dimensioned and described below the element: the row description's jig appended it unlaid too.
TEST_F(RoadDescriptions, ARowDescriptionIsLaidOutInItsCommandsStep) {
  ExpectLaidOutInItsStep(runFiled("SETVAR\nPICKBOX\n10\nYlRcRowDesc\n" + rowCutPick() +
                                  "drag 400,-900\n400,-900\ndrag 400,-1100\n400,-1100\n" + kDrawUndoRedo),
                         win::utf16ToUtf8(objects.label));
}

// Where DESCONBAR found each reference line of the description `label` each time it ran: the first point of
// the line's bar and the line's distance from it, by line.
struct OnBar {
  std::string to;  // the cut's handle
  double x, y, off;
};
std::vector<std::map<std::string, OnBar>> OnBarsEachTime(const std::string& output, const std::string& label) {
  std::vector<std::map<std::string, OnBar>> found;
  std::istringstream lines(output);
  const std::string prefix = "DESCONBAR " + label + " line ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Command: DESCONBAR", 0) == 0) found.emplace_back();
    if (found.empty() || line.rfind(prefix, 0) != 0) continue;
    char which[32] = {}, to[32] = {};
    OnBar at{"", 0, 0, -1};
    if (std::sscanf(line.c_str() + prefix.size(), "%31s to %31s first %lf,%lf off %lf", which, to, &at.x, &at.y,
                    &at.off) == 5) {
      at.to = to;
      found.back()[which] = at;
    }
  }
  return found;
}

// The description's bubble sized anew in its edit dialog (the numbering settings' multiplier of the number
// height) is laid out in the edit's step: left to the next draw, which records nothing, it filed its old
// radius and attach segments, and REDO gave them back under the new settings. Drawn first, so that its
// outer texts are filed before the edit too.
TEST_F(RoadDescriptions, ADescriptionSizedAnewInItsEditDialogIsLaidOutInTheEditsStep) {
  const std::string picture = "PNGOUT\nshown.png\n64\n64\n";
  const std::string output = runFiled(picture + "DESCFILED\n!dialog\nclick 1186\n!end\n!dialog\ntype 1016 \"2.5\"\nok\n!end\n"
                                      "!dialog\nok\n!end\n_YlRcEdit\n#" + win::utf16ToUtf8(objects.label) + "\n\n" +
                                      kDrawUndoRedo);
  const std::vector<std::vector<std::string>> filed = FiledEachTime(output, "");
  ASSERT_EQ(filed.size(), 5u) << output;
  const auto radius = [](const std::vector<std::string>& step) {
    const auto line = std::find_if(step.begin(), step.end(), [](const std::string& l) { return l.find(" radius ") != std::string::npos; });
    return line == step.end() ? std::string() : *line;
  };
  EXPECT_NE(radius(filed[1]), radius(filed[0])) << "the edit kept the old bubble\n" << output;
  EXPECT_EQ(filed[2], filed[1]) << "a draw laid it out anew\n" << output;
  EXPECT_EQ(filed[3], filed[0]) << "undone\n" << output;
  EXPECT_EQ(filed[4], filed[1]) << "redone\n" << output;
}

// A move of a described cut carries its bars and the description's reference lines once, whatever else the
// command moves and in whichever order: the row's cut moved its row, then took the moved row's placements
// again (the cut stood twice as far as the row), and a selected description's lines, placed on the moved
// bars as the bar told its cut (a row's or a single one), were moved once more by the description; so too
// when the command moved the bar itself, before or after the cut. Turned with its cut, or with everything, a
// description turns its bubble only and left its lines where they were, off the turned bars: the cut told
// none it saw selected. Each case is undone before the next; the single cut is the last of the exploded row's.
TEST_F(RoadDescriptions, AMovedCutCarriesItsDescriptionsLinesOnce) {
  const std::string label = win::utf16ToUtf8(objects.label);
  const std::string explode = "EXPLODE\n" + rowCutPick() + "\n";
  // The single cut and its bar, as the same explode names them: a run's handles are those of the next.
  std::string single, singleBar;
  {
    const std::string output = run(explode + "SAVEAS\nexploded.dwg\n");
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "exploded.dwg");
    ASSERT_FALSE(db.isNull()) << output;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr cut = YlRcBarCut::cast(it->objectId().openObject());
      if (cut.isNull() || cut->isA() != YlRcBarCut::desc() || objects.singleCuts.count(handleText(it->objectId())))
        continue;
      single = win::utf16ToUtf8(handleText(it->objectId()));
      singleBar = win::utf16ToUtf8(handleText(cut->getRefId()));
    }
    ASSERT_FALSE(single.empty() || singleBar.empty()) << output;
  }
  const struct {
    const char* what;
    std::string before;  // the script before the moves
    std::string cut, bar;
    bool all;  // everything moved too
  } cuts[] = {
      {"the row's cut", "", "#" + win::utf16ToUtf8(objects.rowCut), "#" + win::utf16ToUtf8(objects.row), true},
      {"a single cut", explode, "#" + single, "#" + singleBar, false},
  };
  const struct {
    const char* what;
    std::string command;
    OdGeMatrix3d motion;
    bool rotates;
  } motions[] = {
      {"moved near the origin", "MOVE", OdGeMatrix3d::translation({100, 50, 0}), false},
      {"moved far from it", "MOVE", OdGeMatrix3d::translation({2000000, 1000000, 0}), false},
      {"turned about the origin", "ROTATE", OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis), true},
      {"turned far from it", "ROTATE",
       OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis, OdGePoint3d(2000000, 1000000, 0)), true},
  };
  // The base point and second point, or the base point and the angle.
  const auto answers = [](const OdGeMatrix3d& motion, bool rotates) {
    if (!rotates) return win::utf16ToUtf8(win::format(u"0,0\n%.9g,%.9g\n", motion(0, 3), motion(1, 3)));
    return std::string(motion(0, 3) == 0 ? "0,0\n30\n" : "2000000,1000000\n30\n");
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.what);
    const struct {
      const char* what;
      std::string selection;
    } orders[] = {
        {"the cut alone", c.cut + "\n"},
        {"the cut, then the description", c.cut + "\n#" + label + "\n"},
        {"the description, then the cut", "#" + label + "\n" + c.cut + "\n"},
        {"the bar, the cut, the description", c.bar + "\n" + c.cut + "\n#" + label + "\n"},
        {"the cut, the bar, the description", c.cut + "\n" + c.bar + "\n#" + label + "\n"},
        {"the description, the bar, the cut", "#" + label + "\n" + c.bar + "\n" + c.cut + "\n"},
        {"everything", c.all ? "ALL\n" : ""},
    };
    std::vector<std::pair<std::string, OdGeMatrix3d>> cases;
    std::string script = c.before + "DESCONBAR\n";
    for (const auto& o : orders)
      for (const auto& m : motions) {
        if (o.selection.empty()) continue;
        cases.emplace_back(std::string(o.what) + ", " + m.what, m.motion);
        script += m.command + "\n" + o.selection + "\n" + answers(m.motion, m.rotates) + "DESCONBAR\nU\n";
      }
    const std::string output = runFiled(script);
    const std::vector<std::map<std::string, OnBar>> found = OnBarsEachTime(output, label);
    ASSERT_EQ(found.size(), cases.size() + 1) << output;
    const std::map<std::string, OnBar>& before = found[0];
    ASSERT_EQ(before.size(), 5u) << output;
    const std::string moved = c.cut.substr(1);
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [&](const auto& line) { return line.second.to == moved; }))
        << moved << "\n" << output;
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].first);
      ASSERT_EQ(found[i + 1].size(), before.size()) << output;
      for (const auto& [line, was] : before) {
        ASSERT_GE(was.off, 0.0) << "line " << line << " meets no bar\n" << output;
        const OnBar& now = found[i + 1].at(line);
        const OdGePoint3d expected =
            (was.to == moved ? cases[i].second : OdGeMatrix3d()) * OdGePoint3d(was.x, was.y, 0);
        // The bar stands where the motion puts it, and the line still meets it.
        EXPECT_NEAR(now.x, expected.x, 1e-3) << "line " << line;
        EXPECT_NEAR(now.y, expected.y, 1e-3) << "line " << line;
        EXPECT_NEAR(now.off, was.off, 1e-3) << "line " << line;
      }
    }
  }
}

// Where DESCFILED found each reference line of the description `label` each time it ran, by line.
std::vector<std::map<std::string, OdGePoint3d>> LinePointsEachTime(const std::string& output, const std::string& label) {
  std::vector<std::map<std::string, OdGePoint3d>> found;
  std::istringstream lines(output);
  const std::string prefix = "DESCFILED " + label + " line ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Command: DESCFILED", 0) == 0) found.emplace_back();
    if (found.empty() || line.rfind(prefix, 0) != 0) continue;
    char which[32] = {}, to[32] = {};
    int bar = 0;
    double x = 0, y = 0;
    if (std::sscanf(line.c_str() + prefix.size(), "%31s to %31s bar %d at %lf,%lf", which, to, &bar, &x, &y) == 5)
      found.back()[which] = OdGePoint3d(x, y, 0);
  }
  return found;
}

// Each line of `now` where the motion took its point of `before`.
void ExpectLinesMoved(const std::map<std::string, OdGePoint3d>& before, const std::map<std::string, OdGePoint3d>& now,
                      const OdGeMatrix3d& motion, const std::string& output) {
  ASSERT_EQ(now.size(), before.size()) << output;
  for (const auto& [line, was] : before) {
    const OdGePoint3d expected = motion * was;
    EXPECT_TRUE(now.at(line).isEqualTo(expected, OdGeTol(1e-3)))
        << "line " << line << " at " << now.at(line).x << "," << now.at(line).y << ", not " << expected.x << ","
        << expected.y;
  }
}

// The description `label` filed in `file` with each of its five lines where the motion took it from `before`.
void ExpectLinesFiled(const fs::path& file, const std::u16string& label, const std::map<std::string, OdGePoint3d>& before,
                      const OdGeMatrix3d& motion, const std::string& output) {
  OdDbDatabasePtr db = road::ReadRoadStrict(file);
  ASSERT_FALSE(db.isNull()) << output;
  YlShBarDescriptionPtr description = YlShBarDescription::cast(byHandle(db.get(), label.c_str()).openObject());
  ASSERT_FALSE(description.isNull());
  const YlShRefLineNode* node = description->refLineNode(0);
  ASSERT_TRUE(node && node->length() == 5);
  for (OdInt32 i = 0; i < node->length(); ++i) {
    const OdGePoint3d expected = motion * before.at("0." + std::to_string(i));
    EXPECT_TRUE(node->lineAt(i)->pointAt(0).isEqualTo(expected, OdGeTol(1e-3))) << "filed line " << i;
  }
}

// The element's view turned or scaled with the row's description, in any order or by a crossing over the
// whole element, keeps each leader on the point of its bar it led to: the bar and that point go as the
// command takes them. The leaders followed the turned bars by their offsets as they were, each to the point
// of its bar nearest an unturned offset (all of them to the bars' ends). U gives back the lines as they
// were; the drawing saved after a turn files them where they lead.
TEST_F(RoadDescriptions, ADescriptionTurnedOrScaledWithItsViewKeepsEachLeaderOnItsPoint) {
  const std::string label = win::utf16ToUtf8(objects.label);
  std::string view;
  {
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "place-bar.dwg");
    ASSERT_FALSE(db.isNull());
    view = "#" + win::utf16ToUtf8(handleText(rowCutView(db.get())));
  }
  const struct {
    const char* what;
    std::string selection;
  } selections[] = {
      {"the view alone", view + "\n"},
      {"the view, then the description", view + "\n#" + label + "\n"},
      {"the description, then the view", "#" + label + "\n" + view + "\n"},
      {"a crossing over the element", "C -1000,-1000 2500,1000\n"},
      {"the row's cut with the description", rowCutPick() + "#" + label + "\n"},
  };
  // Selected without its view, the row's cut takes no scaling: the bars and the leaders stay.
  const auto alone = [&](const std::string& selection) { return selection == selections[4].selection; };
  const OdGePoint3d corner(-500, -700, 0), far(2000000, 1000000, 0);
  const struct {
    const char* what;
    std::string command;
    OdGeMatrix3d motion;
  } motions[] = {
      {"turned a quarter about a corner", "ROTATE\n%s\n-500,-700\n90\n",
       OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis, corner)},
      {"turned far from the origin", "ROTATE\n%s\n2000000,1000000\n30\n",
       OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis, far)},
      {"scaled twice about a corner", "SCALE\n%s\n-500,-700\n2\n", OdGeMatrix3d::scaling(2.0, corner)},
  };
  std::vector<std::pair<std::string, OdGeMatrix3d>> cases;
  std::string script = "DESCFILED\n";
  for (const auto& s : selections)
    for (const auto& m : motions) {
      const bool staying = alone(s.selection) && std::fabs(m.motion.scale() - 1.0) > 1e-8;
      cases.emplace_back(std::string(s.what) + ", " + m.what, staying ? OdGeMatrix3d() : m.motion);
      const std::string command = m.command;
      script += command.substr(0, command.find("%s")) + s.selection + command.substr(command.find("%s") + 2) +
                "DESCFILED\nU\nDESCFILED\n";
    }
  script += std::string("ROTATE\n") + view + "\n#" + label + "\n\n-500,-700\n90\nSAVEAS\nturned-with-view.dwg\n";
  const std::string output = runFiled(script);
  const std::vector<std::map<std::string, OdGePoint3d>> found = LinePointsEachTime(output, label);
  ASSERT_EQ(found.size(), 2 * cases.size() + 1) << output;
  const std::map<std::string, OdGePoint3d>& before = found[0];
  ASSERT_EQ(before.size(), 5u) << output;
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    ExpectLinesMoved(before, found[2 * i + 1], cases[i].second, output);
    EXPECT_EQ(found[2 * i + 2], before) << "undone";
  }
  ExpectLinesFiled(dir / "turned-with-view.dwg", objects.label, before, motions[0].motion, output);
}

// Where DESCFILED found the bubble of the description `label` each time it ran.
std::vector<OdGePoint3d> BubbleEachTime(const std::string& output, const std::string& label) {
  std::vector<OdGePoint3d> found;
  std::istringstream lines(output);
  const std::string prefix = "DESCFILED " + label + " at ";
  for (std::string line; std::getline(lines, line);) {
    double x = 0, y = 0;
    if (line.rfind(prefix, 0) == 0 && std::sscanf(line.c_str() + prefix.size(), "%lf,%lf", &x, &y) == 2)
      found.emplace_back(x, y, 0);
  }
  return found;
}

// The row's cut turned alone, its description staying: the bubble stays, and each leader goes with its bar
// to the point of it that it led to, about a point of the row as about a corner or a point far away. The
// leaders followed the turned bars by their offsets as they were, each to another point of its bar, and
// fanned out. U gives back the lines as they were; the drawing saved after a turn files them where they lead.
TEST_F(RoadDescriptions, ARowCutTurnedAloneTakesItsDescriptionsLeadersToTheirPoints) {
  const std::string label = win::utf16ToUtf8(objects.label);
  OdGePoint3d onRow;
  {
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "place-bar.dwg");
    ASSERT_FALSE(db.isNull());
    YlShBarDescriptionPtr description = YlShBarDescription::cast(byHandle(db.get(), objects.label.c_str()).openObject());
    ASSERT_FALSE(description.isNull());
    const YlShRefLineNode* node = description->refLineNode(0);
    ASSERT_TRUE(node && node->length() > 0 && node->lineAt(0)->numPoints() > 0);
    onRow = node->lineAt(0)->pointAt(0);
  }
  const OdGePoint3d corner(-500, -700, 0), far(2000000, 1000000, 0);
  const struct {
    const char* what;
    OdGePoint3d base;
    double degrees;
  } turns[] = {{"about a point of the row", onRow, 30}, {"about a corner", corner, 90}, {"far away", far, -30}};
  std::string script = "DESCFILED\n";
  for (const auto& t : turns)
    script += "ROTATE\n" + rowCutPick() + "\n" +
              win::utf16ToUtf8(win::format(u"%.9g,%.9g\n%.9g\n", t.base.x, t.base.y, t.degrees)) +
              "DESCFILED\nU\nDESCFILED\n";
  script += "ROTATE\n" + rowCutPick() + "\n" + win::utf16ToUtf8(win::format(u"%.9g,%.9g\n30\n", onRow.x, onRow.y)) +
            "SAVEAS\nturned-cut.dwg\n";
  const std::string output = runFiled(script);
  const std::vector<std::map<std::string, OdGePoint3d>> found = LinePointsEachTime(output, label);
  const std::vector<OdGePoint3d> bubbles = BubbleEachTime(output, label);
  ASSERT_EQ(found.size(), 2 * std::size(turns) + 1) << output;
  ASSERT_EQ(bubbles.size(), found.size()) << output;
  const std::map<std::string, OdGePoint3d>& before = found[0];
  ASSERT_EQ(before.size(), 5u) << output;
  const auto turned = [](const OdGePoint3d& base, double degrees) {
    return OdGeMatrix3d::rotation(degrees * OdaPI / 180.0, OdGeVector3d::kZAxis, base);
  };
  for (size_t i = 0; i < std::size(turns); ++i) {
    SCOPED_TRACE(turns[i].what);
    ExpectLinesMoved(before, found[2 * i + 1], turned(turns[i].base, turns[i].degrees), output);
    EXPECT_TRUE(bubbles[2 * i + 1].isEqualTo(bubbles[0], OdGeTol(1e-6))) << "the bubble moved";
    EXPECT_EQ(found[2 * i + 2], before) << "undone";
  }
  ExpectLinesFiled(dir / "turned-cut.dwg", objects.label, before, turned(onRow, 30), output);
}


// A transforming command as the script gives it, and the matrix it moves by.
struct Motion {
  const char* what;
  std::string script;
  OdGeMatrix3d motion;
};

// What DESCFILED found of the description `label` in `drawing`, before the motions and after each and its
// U: entry 0 before, 2i + 1 after motion i, 2i + 2 after its U; each time `lines` of the description.
struct FiledEachMotion {
  std::vector<std::map<std::string, OdGePoint3d>> lines;
  std::vector<OdGePoint3d> bubbles;
  std::string output;
};
template <class Run>
void RunEachMotion(Run run, const std::vector<Motion>& motions, const std::string& label, size_t lines,
                   FiledEachMotion& filed) {
  std::string script = "DESCFILED\n";
  for (const Motion& m : motions) script += m.script + "DESCFILED\nU\nDESCFILED\n";
  filed.output = run(script);
  filed.lines = LinePointsEachTime(filed.output, label);
  filed.bubbles = BubbleEachTime(filed.output, label);
  ASSERT_EQ(filed.lines.size(), 2 * motions.size() + 1) << filed.output;
  ASSERT_EQ(filed.bubbles.size(), filed.lines.size()) << filed.output;
  ASSERT_EQ(filed.lines[0].size(), lines) << filed.output;
  for (size_t i = 0; i < motions.size(); ++i) {
    ASSERT_EQ(filed.lines[2 * i + 1].size(), lines) << motions[i].what << "\n" << filed.output;
    EXPECT_EQ(filed.lines[2 * i + 2], filed.lines[0]) << motions[i].what << " undone";
  }
}

// An automation block calling the member on the object of the pick ("#handle"), at the command prompt.
std::string Automated(const std::string& pick, const std::string& call) {
  return "!auto\nd = App.ActiveDocument\no = d.HandleToObject(\"" + pick.substr(1) + "\")\no." + call + "\n!end\n";
}

// Each motion took every line and the bubble along, and its U gave them back.
void ExpectCarriedAlong(const FiledEachMotion& filed, const std::vector<Motion>& motions) {
  for (size_t i = 0; i < motions.size(); ++i) {
    SCOPED_TRACE(motions[i].what);
    ExpectLinesMoved(filed.lines[0], filed.lines[2 * i + 1], motions[i].motion, filed.output);
    EXPECT_TRUE(filed.bubbles[2 * i + 1].isEqualTo(motions[i].motion * filed.bubbles[0], OdGeTol(1e-3)))
        << "the bubble at " << filed.bubbles[2 * i + 1].x << "," << filed.bubbles[2 * i + 1].y;
    EXPECT_TRUE(filed.bubbles[2 * i + 2].isEqualTo(filed.bubbles[0], OdGeTol(1e-6))) << "undone";
  }
}

// The description of staying.dwg stayed under each motion: its text and its sixth line, to the section's cut,
// where they were, each other line taken along with its bar.
void ExpectStayedBehind(const FiledEachMotion& filed, const std::vector<Motion>& motions) {
  for (size_t i = 0; i < motions.size(); ++i) {
    SCOPED_TRACE(motions[i].what);
    for (const auto& [line, was] : filed.lines[0]) {
      const OdGePoint3d expected = line == "0.5" ? was : motions[i].motion * was;
      const OdGePoint3d& now = filed.lines[2 * i + 1].at(line);
      EXPECT_TRUE(now.isEqualTo(expected, OdGeTol(1e-3)))
          << "line " << line << " at " << now.x << "," << now.y << ", not " << expected.x << "," << expected.y;
    }
    EXPECT_TRUE(filed.bubbles[2 * i + 1].isEqualTo(filed.bubbles[0], OdGeTol(1e-6)))
        << "the text at " << filed.bubbles[2 * i + 1].x << "," << filed.bubbles[2 * i + 1].y;
  }
}

// The element's view moved or turned through its 2D outline alone, the view itself not picked: the view
// takes its bars and the row's description along as when it is picked itself, each leader staying on the
// point of its bar it led to and the bubble going with the view. Moved, the description slid along its
// bar instead (nothing of what it describes was picked), the bubble left behind; turned, its leaders
// followed the turned bars by their unturned offsets, off their points. U gives everything back. The
// automation's Rotate and Move of the view or its outline, nothing gripped, do the same; turned, the
// leaders went off their points, since no selection named the view and the description did not count
// it carried. With the view left as the previous set by a MOVE, the outline turned away from its view.
TEST_F(RoadDescriptions, AViewMovedThroughItsOutlineTakesItsDescriptionAlong) {
  const std::string label = win::utf16ToUtf8(objects.label);
  const std::string outline = rowCutViewOutline();
  ASSERT_FALSE(outline.empty());
  const std::string view = rowCutViewPick();
  const OdGePoint3d far(2000000, 1000000, 0);
  const OdGeMatrix3d quarter = OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis, OdGePoint3d(-500, -700, 0));
  const std::vector<Motion> motions = {
      {"moved", "MOVE\n" + outline + "\n\n0,0\n700,400\n", OdGeMatrix3d::translation({700, 400, 0})},
      {"turned about a corner", "ROTATE\n" + outline + "\n\n-500,-700\n90\n",
       OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis, OdGePoint3d(-500, -700, 0))},
      {"turned far from the origin", "ROTATE\n" + outline + "\n\n2000000,1000000\n30\n",
       OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis, far)},
      {"the automation's Rotate of the outline", Automated(outline, "Rotate([-500, -700, 0], 1.5707963267948966)"),
       quarter},
      {"the automation's Rotate of the view", Automated(view, "Rotate([-500, -700, 0], 1.5707963267948966)"), quarter},
      {"the automation's Move of the outline", Automated(outline, "Move([0, 0, 0], [700, 400, 0])"),
       OdGeMatrix3d::translation({700, 400, 0})},
      {"the automation's Rotate of the outline after a MOVE of the view",
       "MOVE\n" + view + "\n\n0,0\n0,0\n" + Automated(outline, "Rotate([-500, -700, 0], 1.5707963267948966)"), quarter},
  };
  FiledEachMotion filed;
  ASSERT_NO_FATAL_FAILURE(RunEachMotion([](const std::string& script) { return runFiled(script); }, motions, label, 5, filed));
  ExpectCarriedAlong(filed, motions);
}
// The row's description given a line to the row's cut in a section across it as well, its text far above
// the element's view: turned or scaled with that view alone, the description stays, its text where the
// user left it and its line to the section's cut where it was, while each line to the turned cut goes with
// its bar to the point of it that it led to. Its leaders followed the turned bars by their offsets as they
// were, each to another point of its bar. So under the automation's Rotate of the view or its outline, where
// the text turned with the view as well.
TEST_F(RoadDescriptions, ADescriptionStayingBehindItsTurnedViewKeepsEachLeaderOnItsPoint) {
  const std::string label = win::utf16ToUtf8(objects.label);
  const std::string view = makeStayingDrawing();
  ASSERT_FALSE(view.empty());
  const std::string outline = rowCutViewOutline("staying.dwg");
  ASSERT_FALSE(outline.empty());
  const OdGePoint3d far(2000000, 1000000, 0);
  const std::vector<Motion> motions = {
      {"turned a quarter about a corner", "ROTATE\n" + view + "\n\n-500,-700\n90\n",
       OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis, OdGePoint3d(-500, -700, 0))},
      {"turned far from the origin", "ROTATE\n" + view + "\n\n2000000,1000000\n-30\n",
       OdGeMatrix3d::rotation(-OdaPI / 6, OdGeVector3d::kZAxis, far)},
      {"scaled twice about a corner", "SCALE\n" + view + "\n\n-500,-700\n2\n", OdGeMatrix3d::scaling(2.0, OdGePoint3d(-500, -700, 0))},
      {"the automation's Rotate of the view", Automated(view, "Rotate([-500, -700, 0], 1.5707963267948966)"),
       OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis, OdGePoint3d(-500, -700, 0))},
      {"the automation's Rotate of the outline", Automated(outline, "Rotate([-500, -700, 0], 1.5707963267948966)"),
       OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis, OdGePoint3d(-500, -700, 0))},
  };
  FiledEachMotion filed;
  ASSERT_NO_FATAL_FAILURE(RunEachMotion([](const std::string& script) { return runFiled(script, "staying.dwg"); },
                                        motions, label, 6, filed));
  ExpectStayedBehind(filed, motions);
}

// The row's description turned by the automation on its own after a MOVE of its view or of the view's
// outline by nothing: its bars stay, and so does each leader on its bar. The MOVE's set, left as the
// previous set, counted the view as carried, and the leaders followed offsets turned as if the bars had
// turned, off their bars.
TEST_F(RoadDescriptions, ADescriptionTheAutomationTurnsAloneIgnoresTheSetAnEarlierCommandLeft) {
  const std::string label = win::utf16ToUtf8(objects.label);
  const std::string outline = rowCutViewOutline();
  ASSERT_FALSE(outline.empty());
  const std::string view = rowCutViewPick();
  const std::string turn = Automated("#" + label, "Rotate([-500, -700, 0], 1.5707963267948966)");
  const std::vector<Motion> motions = {
      {"after the outline's MOVE", "MOVE\n" + outline + "\n\n0,0\n0,0\n" + turn, OdGeMatrix3d::kIdentity},
      {"after the view's MOVE", "MOVE\n" + view + "\n\n0,0\n0,0\n" + turn, OdGeMatrix3d::kIdentity},
  };
  FiledEachMotion filed;
  ASSERT_NO_FATAL_FAILURE(RunEachMotion([](const std::string& script) { return runFiled(script); }, motions, label, 5, filed));
  for (size_t i = 0; i < motions.size(); ++i) {
    SCOPED_TRACE(motions[i].what);
    ExpectLinesMoved(filed.lines[0], filed.lines[2 * i + 1], motions[i].motion, filed.output);
  }
}

// The row's cut scaled with a line (not with its view or description): the bars refuse the scaling and
// stay, and so do the leaders to them (they were moved by the scaling as if the bars had followed it).
TEST_F(RoadDescriptions, ARowCutScaledWithALineLeavesItsDescriptionsLeaders) {
  const std::string label = win::utf16ToUtf8(objects.label);
  const std::string output = runFiled("LINE\n5000,5000\n5100,5100\n\nDESCFILED\nSCALE\n" + rowCutPick() +
                                      "L\n\n-500,-700\n2\nDESCFILED\nU\nDESCFILED\n");
  const std::vector<std::map<std::string, OdGePoint3d>> found = LinePointsEachTime(output, label);
  ASSERT_EQ(found.size(), 3u) << output;
  ASSERT_FALSE(found[0].empty()) << output;
  EXPECT_EQ(found[1], found[0]) << "the leaders moved under SCALE while the bars stayed\n" << output;
  EXPECT_EQ(found[2], found[0]) << "undone\n" << output;
}

// The row's diameter changed in the bar sheet gives its bars another mark: the description shows the new
// mark and diameter once drawn. U gives back the description it filed before, with the bars; REDO the one
// of the edit. The edit lays it out in its own step: laid out by the picture's draw instead, nothing
// recorded the new texts, and U left them filed over the old bars (REDO the old texts over the new).
TEST_F(RoadDescriptions, AnEditOfTheRowsDiameterIsUndoneAndRedoneWithItsDescription) {
  const std::string picture = "PNGOUT\nshown.png\n64\n64\n";
  const std::string output = runFiled(picture + "DESCFILED\n!dialog\nselect 1021 \"16.0\"\nkey 1012 enter\n!end\n_YlRcEdit\n" +
                                      rowCutPick() + "\n" + picture + "DESCFILED\nU\nDESCFILED\n" + picture +
                                      "REDO\nDESCFILED\n");
  // What DESCFILED printed of the description each time (the outer texts are those of its last layout).
  std::vector<std::vector<std::string>> filed;
  const std::string label = "DESCFILED " + win::utf16ToUtf8(objects.label) + " ";
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Command: DESCFILED", 0) == 0) filed.emplace_back();
    else if (!filed.empty() && line.rfind(label, 0) == 0 &&
             (line.find(" inner ") != std::string::npos || line.find(" outer ") != std::string::npos))
      filed.back().push_back(line.substr(label.size()));
  }
  ASSERT_EQ(filed.size(), 4u) << output;
  EXPECT_EQ(filed[0], (std::vector<std::string>{"inner 0 [1]", "outer 1 [5%%cB8]"})) << output;
  EXPECT_EQ(filed[1], (std::vector<std::string>{"inner 0 [2]", "outer 1 [5%%cB16]"})) << output;
  EXPECT_EQ(filed[2], filed[0]) << "undone\n" << output;
  EXPECT_EQ(filed[3], filed[1]) << "redone\n" << output;
}

}  // namespace

namespace {

// What DIMFILED and DESCFILED printed each time they ran: by handle, the dimension's texts and the
// description's inner and outer texts and box.
using FiledByHandle = std::map<std::string, std::vector<std::string>>;
std::vector<FiledByHandle> FiledTextsEachTime(const std::string& output) {
  std::vector<FiledByHandle> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Command: DIMFILED", 0) == 0) found.emplace_back();
    if (found.empty()) continue;
    const bool dimension = line.rfind("DIMFILED ", 0) == 0;
    const bool description = line.rfind("DESCFILED ", 0) == 0 &&
                             (line.find(" inner ") != line.npos || line.find(" outer ") != line.npos ||
                              line.find(" box ") != line.npos);
    if (!dimension && !description) continue;
    std::istringstream words(line);
    std::string command, handle;
    words >> command >> handle;
    found.back()[handle].push_back(line.substr(command.size() + handle.size() + 2));
  }
  return found;
}

}  // namespace

namespace {

// The dimension units switched to centimetres in the project settings: the row's dimension chain and its
// description, made before in millimetres, file and show what the same made after the switch does (they kept
// the millimetres until an edit of their row built them again, and the view kept painting them so). They
// follow in the command's step: U after the next command takes them back, and the command, as one U. On the
// road's element where it lies, and moved far from the origin.
TEST_F(RoadDescriptions, TheRowsChainAndDescriptionFollowTheDimensionUnitsTheSettingsChoose) {
  for (const double dx : {0.0, 250000.0}) {
    SCOPED_TRACE(dx);
    const double dy = dx / 2;
    const auto at = [&](double x, double y) {
      return std::to_string(x + dx) + "," + std::to_string(y + dy) + "\n";
    };
    const auto describeRow = [&](double y) {
      return "YlRcRowDesc\n" + rowCutPick() + "drag " + at(400, y) + at(400, y) + "drag " + at(400, y - 200) +
             at(400, y - 200);
    };
    const std::string filed = "DIMFILED\nDESCFILED\n";
    const std::string moved = dx == 0.0 ? std::string() : "MOVE\nALL\n\n0,0\n" + at(0, 0);
    const std::string output =
        runFiled(moved + "SETVAR\nPICKBOX\n10\n" + describeRow(-900) + "PNGOUT\nshown.png\n64\n64\n" + filed +
                 "!dialog\nexpect 132 { select 1071 1; ok }\n!end\nYlRcUnitsDlg\n" + filed + describeRow(-1500) +
                 filed + "U\nU\n" + filed);
    const std::vector<FiledByHandle> runs = FiledTextsEachTime(output);
    const auto of = [](const FiledByHandle& run, const std::string& handle) {
      const auto found = run.find(handle);
      return found == run.end() ? std::vector<std::string>() : found->second;
    };
    ASSERT_EQ(runs.size(), 4u) << output;
    // The handles the first row description made: the ones the first listing has and the drawing had not.
    std::vector<std::string> made, fresh;
    for (const auto& [handle, texts] : runs[0])
      if (handle != win::utf16ToUtf8(objects.label)) made.push_back(handle);
    for (const auto& [handle, texts] : runs[2])
      if (!runs[0].count(handle)) fresh.push_back(handle);
    ASSERT_EQ(made.size(), 2u) << "a chain and its description\n" << output;
    ASSERT_EQ(fresh.size(), 2u) << output;
    // The chain first, then its description: a chain's lines begin with the text's index.
    const auto chainFirst = [](const FiledByHandle& run, std::vector<std::string>& pair) {
      if (!std::isdigit(static_cast<unsigned char>(run.at(pair[0]).front().front()))) std::swap(pair[0], pair[1]);
    };
    chainFirst(runs[0], made);
    chainFirst(runs[2], fresh);
    bool changed = false;
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(of(runs[1], made[i]), of(runs[2], fresh[i])) << made[i] << " after the switch\n" << output;
      EXPECT_EQ(of(runs[2], made[i]), of(runs[2], fresh[i])) << output;
      EXPECT_EQ(of(runs[3], made[i]), of(runs[0], made[i])) << made[i] << " after U\n" << output;
      changed = changed || of(runs[0], made[i]) != of(runs[1], made[i]);
    }
    EXPECT_TRUE(changed) << "the switch changed no text\n" << output;
  }
}

}  // namespace
