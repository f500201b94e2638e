// The commands in Orva.exe with the loader, by their names, over the library's own sheets and scheme
// editor driven by the script's dialog blocks: the double-click edit of one reference through the property
// sheet, the general edit of a reference and a line, the row distances of a row cut cancelled, a scheme
// edit and the drawing explode; the same edits with their pictures; EXPLODE and the automation's Explode of
// inserts holding rebar objects, placed as they take and as they do not; the drawing explode again on the
// main road's own drawing. The drawings saved read back strictly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "YlShBarDescription.h"
#include "drawing_read.h"
#include "host_run.h"
#include "win/text.h"
#include "road_drawing.h"

namespace fs = std::filesystem;

namespace {

std::string field(const std::string& output, const std::string& name) {
  std::smatch m;
  return std::regex_search(output, m, std::regex(name + "=([0-9A-F]+)")) ? m[1].str() : std::string();
}

OdDbObjectPtr objectOf(OdDbDatabase* db, const std::string& handle) {
  OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(std::stoull(handle, nullptr, 16)));
  return id.isNull() ? OdDbObjectPtr() : id.openObject();
}

std::string hostModules() { return "/ld PvReoConcrete.orx /ld PvReoEdit.orx /ld '" + std::string(EDIT_PROBE) + "' "; }

// The host run with the library's dialogs: the sheet's steel lists from the design code's steel table of the
// run's folder, which is the working folder and both data folders of the run; pictures of the dialogs go
// to the tests' picture folder.
std::string runWithTheLibrary(const fs::path& dir, const std::string& script) {
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  const fs::path was = fs::current_path();
  fs::current_path(dir);
  fs::create_directories(PICTURE_DIR);
  std::vector<std::pair<const char*, std::string>> before;
  for (const char* name : {"TZRCDAT", "TZRCUDAT", "ORVA_UI_SNAPSHOTS"}) {
    if (const char* value = std::getenv(name)) before.emplace_back(name, value);
    ::setenv(name, std::string(name) == "ORVA_UI_SNAPSHOTS" ? PICTURE_DIR : dir.c_str(), 1);
  }
  const std::string output = runHost(dir, script, hostModules());
  for (const char* name : {"TZRCDAT", "TZRCUDAT", "ORVA_UI_SNAPSHOTS"}) ::unsetenv(name);
  for (const auto& [name, value] : before) ::setenv(name, value.c_str(), 1);
  fs::current_path(was);
  return output;
}

// A fresh folder named for the test with the probe's scene saved in it (scene.dwg); answers what the host
// printed, the scene's handles among it.
std::string sceneIn(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  return runHost(dir, "CMDSCENE\nQSAVE\n" + (dir / "scene.dwg").string() + "\nQUIT\n", hostModules());
}

bool HasEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

// The model space's entity types as ezdxf reads them from the DXF file, counted.
std::map<std::string, int> DxfTypes(const fs::path& dxf, const fs::path& listed) {
  const std::string command = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                              "print('\\n'.join(sorted(e.dxftype() for e in d.modelspace())))\" '" +
                              dxf.string() + "' > '" + listed.string() + "' 2>&1";
  std::map<std::string, int> types;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(listed);
  for (std::string line; std::getline(in, line);) ++types[line];
  return types;
}

void ExpectNoCutTypes(const std::map<std::string, int>& types) {
  for (const auto& [type, count] : types) {
    std::string upper = type;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(upper.find("CUTVIEW"), std::string::npos) << type;
    EXPECT_EQ(upper.find("CUT2D"), std::string::npos) << type;
  }
}

TEST(EditCommandsHost, EditsRowDistancesSchemeAndExplode) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-commands-" + std::to_string(::getpid()));
  const std::string made = sceneIn(dir);
  const std::string ref = field(made, "ref"), ref2 = field(made, "ref2"), line = field(made, "line"),
                    rowCut = field(made, "rowcut"), scheme = field(made, "scheme");
  ASSERT_FALSE(scheme.empty()) << made;

  // The sheet gives the whole mark diameter 16 (the double-click); the general sheet's colour button asks
  // the host's colour (3); the scheme editor, after the reference pick, shortens the first leg to 800.
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "!dialog\nselect 1021 \"16.0\"\nclick 1009\n!end\n" +
                             "CMDFIRST\n#" + ref + "\n\n_YlRcEdit\n" +
                             "!dialog\nclick 1047\nok\n!end\n" +
                             "CMDFIRST\n#" + ref2 + "\n#" + line + "\n\nYlRcEdit\n3\n" +
                             "CMDFIRST\n#" + line + "\n\nYlRcRowDist\n^C\n" +              // no row: told, asked
                             "YlRcSecLenChanBar\n#" + line + "\n^C\n" +                      // no bar: told, asked
                             "CMDFIRST\n#" + rowCut + "\n\nYlRcRowDist\n^C\n" +            // the editor cancelled
                             "CMDROW\n#" + rowCut + "\n" +
                             "!dialog\nclick 1260\n!end\n" +
                             "!dialog\ncell 1259 0 1\ncell 1259 0 1\nwait 500\ntype focus \"800\"\nkey focus enter\n"
                             "click 1255\nok\n!end\n" +
                             "CMDSCHEMEDLG\n#" + scheme + "\n\n0,0\n\n" +
                             "SAVEAS\n" + (dir / "edited.dwg").string() + "\n" +
                             "!msgbox YES\nYlRcDrawingExplode\n" +
                             "SAVEAS\n" + (dir / "exploded.dwg").string() + "\n" +
                             "DXFOUT\n" + (dir / "exploded.dxf").string() + "\nQUIT\n";
  const std::string output = runWithTheLibrary(dir, script);
  for (const char* ended : {"dialog PvReoEdit.tzr 129 ended: 37", "Select color: 3", "dialog PvReoEdit.tzr 164 ended: 147"})
    EXPECT_NE(output.find(ended), std::string::npos) << ended << "\n" << output;
  EXPECT_EQ(LinesStarting(output, {"ROWSHOWN "}), std::vector<std::string>{"ROWSHOWN 10111"}) << output;
  // A refused pick says why, and the prompt names what the command does.
  for (const char* told : {"That is no row of bars: pick a row or one of its cuts.",
                           "That is no bar: pick a bar or one of its cuts.", "Select the segment of the bar to change:",
                           "Select the row (or its cut) whose bar distances to change:"})
    EXPECT_NE(output.find(told), std::string::npos) << told << "\n" << output;
  EXPECT_EQ(output.find("to trim:"), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"SCHEMEEDIT "}), std::vector<std::string>{"SCHEMEEDIT accepted=1 erased=1 scheme=1"})
      << output;
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;

  {
    OdDbDatabasePtr db = readStrict(dir / "edited.dwg");
    ASSERT_FALSE(db.isNull());
    // The sheet's diameter went to the whole mark.
    YlRcBarReferencePtr first = YlRcBarReference::cast(objectOf(db.get(), ref));
    ASSERT_FALSE(first.isNull());
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(first->getBarDefinitionId().openObject());
    ASSERT_FALSE(definition.isNull());
    EXPECT_DOUBLE_EQ(definition->getBarDiameter(), 0.016);
    // The reference and the line took colour 3.
    YlRcBarReferencePtr second = YlRcBarReference::cast(objectOf(db.get(), ref2));
    OdDbEntityPtr plain = OdDbEntity::cast(objectOf(db.get(), line));
    ASSERT_FALSE(second.isNull());
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(second->colorIndex(), 3);
    EXPECT_EQ(plain->colorIndex(), 3);
    // The scheme's first leg is 800 long, and no temporary reference is left: only the two of the scene and
    // the row are bars.
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(objectOf(db.get(), scheme));
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(s->getTempDef(), nullptr);
    YlRcBarDefinitionPtr shown = YlRcBarDefinition::cast(s->getBarDefId().openObject());
    ASSERT_FALSE(shown.isNull());
    YlRcBarVertexArray vertices;
    shown->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(vertices.length(), 3);
    EXPECT_NEAR(vertices[0]->point.distanceTo(vertices[1]->point), 0.8, 1e-6);
    // The mark's bars went with it.
    EXPECT_EQ(first->getBarDefinitionId(), s->getBarDefId());
    EXPECT_EQ(second->getBarDefinitionId(), s->getBarDefId());
    int references = 0;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      references += YlRcBarReference::cast(it->objectId().openObject()).isNull() ? 0 : 1;
    EXPECT_EQ(references, 3);
  }
  OdDbDatabasePtr db = readStrict(dir / "exploded.dwg");
  ASSERT_FALSE(db.isNull());
  int views = 0, cuts2d = 0, descriptions = 0, references = 0, schemes = 0, plainPieces = 0, formworks = 0,
      hiddenFormworks = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    views += object->isKindOf(YlRcCutView::desc()) ? 1 : 0;
    cuts2d += object->isKindOf(YlRcFormworkCut2d::desc()) ? 1 : 0;
    references += object->isKindOf(YlRcBarReference::desc()) ? 1 : 0;
    schemes += object->isKindOf(YlRcBarSummary::desc()) ? 1 : 0;
    descriptions += object->isKindOf(YlShBarDescription::desc()) ? 1 : 0;
    if (object->isKindOf(YlRcFormwork::desc())) {
      ++formworks;
      hiddenFormworks += OdDbEntity::cast(object)->visibility() == OdDb::kInvisible ? 1 : 0;
    }
    const OdString name = object->isA()->name();
    plainPieces += name == u"OdDbLine" || name == u"OdDbPolyline" || name == u"OdDbText" || name == u"OdDbCircle" ||
                           name == u"OdDbArc" || name == u"OdDbMText"
                       ? 1
                       : 0;
  }
  EXPECT_EQ(views, 0);
  EXPECT_EQ(cuts2d, 0);
  EXPECT_EQ(descriptions, 0);
  // The scheme, made without a text style, a text height or a width factor, explodes too.
  EXPECT_EQ(schemes, 0);
  EXPECT_EQ(references, 3);
  EXPECT_EQ(formworks, 1);
  EXPECT_EQ(hiddenFormworks, 1);
  EXPECT_GE(plainPieces, 5);  // the line of the scene and the description's bubble, texts and leader

  // Read from outside: ezdxf sees the plain pieces as the entities they are and no cut view or 2D cut.
  if (HasEzdxf()) {
    std::map<std::string, int> types = DxfTypes(dir / "exploded.dxf", dir / "types.txt");
    ExpectNoCutTypes(types);
    EXPECT_GE(types["LINE"], 2);    // the scene's line and the description's leader
    EXPECT_GE(types["CIRCLE"], 1);  // the description's bubble
    EXPECT_GE(types["TEXT"], 2);
  }
  fs::remove_all(dir);
}

// The library's own dialogs (bin/PvReoEdit.dll, found by name as a user's run finds it): the double-click
// on a reference opens the bar properties sheet, whose diameter 16 goes to the whole mark; the general
// edit of a reference and a line opens the formwork sheet's drawing page, whose colour button asks the
// host's colour dialog (the script's "3"); the scheme editor, after a reference pick, takes 800 for the
// first leg and, in a second Apply, 400 for the second, keeping the first; opened again, 600 applied and
// then cancelled leaves the drawing as it was.
TEST(EditCommandsHost, TheLibrarysSheetsAndSchemeEditor) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-library-" + std::to_string(::getpid()));
  const std::string made = sceneIn(dir);
  const std::string ref = field(made, "ref"), ref2 = field(made, "ref2"), line = field(made, "line"),
                    scheme = field(made, "scheme");
  ASSERT_FALSE(scheme.empty()) << made;
  const std::string script =
      "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
      "!dialog\nselect 1021 \"16.0\"\nsnapshot command_bar_sheet\nclick 1009\n!end\n" +
      "CMDFIRST\n#" + ref + "\n\n_YlRcEdit\n" +
      "!dialog\nclick 1047\nsnapshot command_general_sheet\nok\n!end\n" +
      "CMDFIRST\n#" + ref2 + "\n#" + line + "\n\nYlRcEdit\n3\n" +
      // The reference pick ends the editor for the point (the scheme's origin) and the angle (the last one),
      // then it opens again with the segments.
      "!dialog\nclick 1260\n!end\n" +
      // The second leg's 400 goes in a second Apply alone: the list shows the working copy's 800 for the
      // first, so nothing sends it back.
      "!dialog\ncell 1259 0 1\ncell 1259 0 1\nwait 500\ntype focus \"800\"\nkey focus enter\nclick 1255\n"
      "snapshot command_scheme_editor\n"
      "cell 1259 1 1\ncell 1259 1 1\nwait 500\ntype focus \"400\"\nkey focus enter\nclick 1255\nok\n!end\n" +
      "CMDSCHEMEDLG\n#" + scheme + "\n\n0,0\n\n" +
      "SAVEAS\n" + (dir / "edited.dwg").string() + "\n" +
      // Again, after the reference pick: 600 for the first leg applied, then Cancel.
      "!dialog\nclick 1260\n!end\n"
      "!dialog\ncell 1259 0 1\ncell 1259 0 1\nwait 500\ntype focus \"600\"\nkey focus enter\nclick 1255\n"
      "snapshot command_scheme_cancel\ncancel\n!end\n" +
      "CMDSCHEMEDLG\n#" + scheme + "\n\n0,0\n\n" +
      "SAVEAS\n" + (dir / "cancelled.dwg").string() + "\nQUIT\n";
  const std::string output = runWithTheLibrary(dir, script);
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  for (const char* ended : {"dialog PvReoEdit.tzr 129 ended: 37", "Select color: 3", "dialog PvReoEdit.tzr 164 ended: 147",
                            "dialog PvReoEdit.tzr 164 ended: 37"})
    EXPECT_NE(output.find(ended), std::string::npos) << ended << "\n" << output;
  EXPECT_EQ(LinesStarting(output, {"SCHEMEEDIT "}),
            (std::vector<std::string>{"SCHEMEEDIT accepted=1 erased=1 scheme=1", "SCHEMEEDIT accepted=0 erased=1 scheme=1"}))
      << output;
  for (const char* picture : {"command_bar_sheet.png", "command_general_sheet.png", "command_scheme_editor.png"})
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / picture)) << picture;

  OdDbDatabasePtr db = readStrict(dir / "edited.dwg");
  ASSERT_FALSE(db.isNull()) << output;
  YlRcBarReferencePtr first = YlRcBarReference::cast(objectOf(db.get(), ref));
  YlRcBarReferencePtr second = YlRcBarReference::cast(objectOf(db.get(), ref2));
  OdDbEntityPtr plain = OdDbEntity::cast(objectOf(db.get(), line));
  YlRcBarSummaryPtr s = YlRcBarSummary::cast(objectOf(db.get(), scheme));
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  ASSERT_FALSE(plain.isNull());
  ASSERT_FALSE(s.isNull());
  // Both bars of mark 1 took the diameter and then the scheme's leg; the first kept its colour.
  EXPECT_EQ(first->getBarDefinitionId(), s->getBarDefId());
  EXPECT_EQ(second->getBarDefinitionId(), s->getBarDefId());
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(s->getBarDefId().openObject());
  ASSERT_FALSE(definition.isNull());
  EXPECT_NEAR(definition->getBarDiameter(), 0.016, 1e-9);
  EXPECT_EQ(std::u16string(definition->getNrItem() ? definition->getNrItem() : u""), u"1");
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(vertices.length(), 3);
  EXPECT_NEAR(vertices[0]->point.distanceTo(vertices[1]->point), 0.8, 1e-6);
  EXPECT_NEAR(vertices[1]->point.distanceTo(vertices[2]->point), 0.4, 1e-6);
  EXPECT_EQ(s->getTempDef(), nullptr);
  EXPECT_EQ(second->colorIndex(), 3);
  EXPECT_EQ(plain->colorIndex(), 3);
  EXPECT_NE(first->colorIndex(), 3);
  // No temporary reference is left: the two of the scene and the row are the drawing's bars.
  int references = 0;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    references += YlRcBarReference::cast(it->objectId().openObject()).isNull() ? 0 : 1;
  EXPECT_EQ(references, 3);

  // Applied and cancelled: the drawing as the first edit left it, no mark more, the bars on the mark.
  OdDbDatabasePtr back = readStrict(dir / "cancelled.dwg");
  ASSERT_FALSE(back.isNull()) << output;
  const OdArray<int32_t> marksBack = YlRcBarItems(back.get()).items(), marks = YlRcBarItems(db.get()).items();
  EXPECT_EQ(std::vector<int32_t>(marksBack.begin(), marksBack.end()), std::vector<int32_t>(marks.begin(), marks.end()));
  YlRcBarSummaryPtr again = YlRcBarSummary::cast(objectOf(back.get(), scheme));
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(again->getTempDef(), nullptr);
  for (const std::string& bar : {ref, ref2}) {
    YlRcBarReferencePtr placed = YlRcBarReference::cast(objectOf(back.get(), bar));
    ASSERT_FALSE(placed.isNull()) << bar;
    EXPECT_EQ(placed->getBarDefinitionId(), again->getBarDefId()) << bar;
  }
  YlRcBarDefinitionPtr kept = YlRcBarDefinition::cast(again->getBarDefId().openObject());
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(std::u16string(kept->getNrItem() ? kept->getNrItem() : u""), u"1");
  YlRcBarVertexArray keptVertices;
  kept->getVertices(keptVertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(keptVertices.length(), 3);
  EXPECT_NEAR(keptVertices[0]->point.distanceTo(keptVertices[1]->point), 0.8, 1e-6);
  EXPECT_NEAR(keptVertices[1]->point.distanceTo(keptVertices[2]->point), 0.4, 1e-6);
  references = 0;
  OdDbBlockTableRecordPtr backSpace = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = backSpace->newIterator(); !it->done(); it->step())
    references += YlRcBarReference::cast(it->objectId().openObject()).isNull() ? 0 : 1;
  EXPECT_EQ(references, 3);
  fs::remove_all(dir);
}

// The general edit of a description opens the library's mark bubble sheet through the description
// plug-in; its mask button asks the settings library's mask dialog, whose empty mask the bar field's
// description takes in place of its "1". The layer page works over a copy of the delivered layer standard,
// and the layer manager's object the drawing then holds is read with its class.
TEST(EditCommandsHost, TheBubbleSheetThroughTheEditCommand) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoLayerManager.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-bubbles-" + std::to_string(::getpid()));
  const std::string made = sceneIn(dir), description = field(made, "desc");
  ASSERT_FALSE(description.empty()) << made;
  fs::create_directories(dir / "BIN");
  for (const char* file : {"BLAYKEY.BDT", "BLAYUSER.BIN"})
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "BIN" / file, dir / "BIN" / file, fs::copy_options::overwrite_existing);
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" +
                             "!dialog\nclick 1189\n!end\n!dialog\nselect 1087 \"(no text)\"\nok\n!end\n"
                             "!dialog\nsnapshot command_bubble_sheet\nok\n!end\n" +
                             "CMDFIRST\n#" + description + "\n\nYlRcEdit\n" +
                             "SAVEAS\n" + (dir / "edited.dwg").string() + "\nQUIT\n";
  const char* standard = std::getenv("TZRCBIN");
  const std::string kept = standard ? standard : "";
  ::setenv("TZRCBIN", (dir / "BIN").c_str(), 1);
  const std::string output = runHost(dir, script, hostModules());
  if (standard)
    ::setenv("TZRCBIN", kept.c_str(), 1);
  else
    ::unsetenv("TZRCBIN");
  EXPECT_EQ(output.find("exit status"), std::string::npos) << output;
  for (const char* ended : {"dialog PvReoEdit.tzr 152 ended: 139", "dialog PvReoConcrete.tzr 130 ended: IDOK",
                            "dialog PvReoEdit.tzr 152 ended: IDOK"})
    EXPECT_NE(output.find(ended), std::string::npos) << ended << "\n" << output;
  OdDbDatabasePtr before = readStrict(dir / "scene.dwg"), after = readStrict(dir / "edited.dwg");
  ASSERT_FALSE(before.isNull());
  ASSERT_FALSE(after.isNull()) << output;
  auto mask = [&](OdDbDatabase* db) {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(objectOf(db, description));
    char16_t text[200] = {};
    if (d.isNull() || d->getDescriptionMask(text, 200) != eOk) return std::u16string(u"(none)");
    return std::u16string(text);
  };
  const std::u16string was = mask(before.get()), now = mask(after.get());
  EXPECT_EQ(was, u"1");
  EXPECT_EQ(now, u"") << win::utf16ToUtf8(now);
  fs::remove_all(dir);
}

// What the road's drawing holds by kind: each bar reference's record by handle (taken as if visible), the
// other entities that are neither plain nor references by class and whether they show.
struct RoadCounts {
  int views = 0, cuts2d = 0, plain = 0, hiddenReferences = 0;
  std::map<OdUInt64, std::vector<OdUInt8>> references;
  std::map<std::string, int> others, othersShown;
};

RoadCounts CountRoad(OdDbDatabase* db) {
  RoadCounts c;
  for (const auto& [handle, entity] : contents(db)) {
    const OdString& name = entity.first;
    OdDbEntityPtr object = OdDbEntity::cast(db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForWrite));
    if (object.isNull()) continue;
    c.views += object->isKindOf(YlRcCutView::desc()) ? 1 : 0;
    c.cuts2d += object->isKindOf(YlRcFormworkCut2d::desc()) ? 1 : 0;
    const bool plain = name == u"OdDbLine" || name == u"OdDbPolyline" || name == u"OdDbText" ||
                       name == u"OdDbCircle" || name == u"OdDbArc" || name == u"OdDbMText" || name == u"OdDbHatch";
    c.plain += plain ? 1 : 0;
    if (object->isKindOf(YlRcBarReference::desc())) {
      // A hidden reference is otherwise the same record.
      if (object->visibility() == OdDb::kInvisible) {
        ++c.hiddenReferences;
        object->setVisibility(OdDb::kVisible, false);
      }
      OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
      f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
      object->dwgOutFields(f.get());
      c.references[handle] = f->data();
    } else if (!plain) {
      const std::string cls = win::utf16ToUtf8(name.c_str());
      ++c.others[cls];
      c.othersShown[cls] += object->visibility() == OdDb::kVisible ? 1 : 0;
    }
  }
  return c;
}

// The entities of model space (or of the named block) by handle, each with its class.
std::map<std::string, std::string> ModelSpaceOf(OdDbDatabase* db, const char16_t* block = nullptr) {
  std::map<std::string, std::string> found;
  OdDbObjectId id = db->getModelSpaceId();
  if (block) id = OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject())->getAt(OdString(block));
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(id.openObject());
  if (space.isNull()) return found;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    found[win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())] =
        win::utf16ToUtf8(it->objectId().openObject()->isA()->name().c_str());
  return found;
}

int CountOf(const std::map<std::string, std::string>& entities, const std::string& cls) {
  return static_cast<int>(std::count_if(entities.begin(), entities.end(), [&](const auto& e) { return e.second == cls; }));
}

// An insert of the scene's bar, row with its cut and element with its cut and cut view (put into a block
// by BLOCK) and one of a line and a circle, both placed alike, in a table of placings. EXPLODE of the pair
// explodes both where the rebar objects take the insert's matrix; where they do not (a scaling, uniform
// or not) the rebar insert stays as it is, nothing of it reaches model space and the message counts it
// apart, while the plain insert still explodes. U gives model space back; the automation's Explode of
// the kept insert answers E_FAIL and adds nothing. The drawing explode leaves the inserts and their blocks.
TEST(EditCommandsHost, AnInsertWhosePiecesCannotTakeItsScalingStays) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-insert-explode-" + std::to_string(::getpid()));
  const std::string made = sceneIn(dir);
  std::string held;
  for (const char* name : {"ref", "row", "rowcut", "element", "formworkcut", "view"}) {
    const std::string handle = field(made, name);
    ASSERT_FALSE(handle.empty()) << name << "\n" << made;
    held += "#" + handle + "\n";
  }
  const struct {
    const char* name;
    const char *at, *scales;  // InsertBlock's point, and its scales and rotation
    bool explodes;
  } cases[] = {
      {"as drawn", "[0, 0, 0]", "1, 1, 1, 0", true},
      {"mirrored", "[0, 0, 0]", "-1, 1, 1, 0", true},
      {"turned, far out", "[50000, 30000, 0]", "1, 1, 1, 0.6", true},
      {"scaled", "[0, 0, 0]", "2, 2, 2, 0", false},
      {"unequal", "[0, 0, 0]", "2, 3, 1, 0", false},
      {"unequal, turned, far out", "[50000, 30000, 0]", "2, 3, 1, 0.6", false},
  };
  std::string script = "!auto\nd = App.ActiveDocument\nms = d.ModelSpace\nb = d.Blocks.Add([0, 0, 0], \"PLAIN\")\n"
                       "b.AddLine([0, 0, 0], [100, 0, 0])\nb.AddCircle([0, 50, 0], 25)\n";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i), at = cases[i].at, scales = cases[i].scales;
    script += "r" + n + " = ms.InsertBlock(" + at + ", \"HELD\", " + scales + ")\n? r" + n + ".Handle\n";
    script += "p" + n + " = ms.InsertBlock(" + at + ", \"PLAIN\", " + scales + ")\n? p" + n + ".Handle\n";
  }
  const fs::path prep = dir / "placed.dwg";
  const std::string placing = runHost(dir, "OPEN\n" + (dir / "scene.dwg").string() + "\nBLOCK\nHELD\n0,0\n" + held +
                                               "\n" + script + "!end\nSAVEAS\n" + prep.string() + "\nQUIT\n",
                                      hostModules());
  ASSERT_EQ(placing.find("error"), std::string::npos) << placing;
  std::map<std::string, std::string> before, block;
  {
    OdDbDatabasePtr db = readStrict(prep);
    ASSERT_FALSE(db.isNull()) << placing;
    before = ModelSpaceOf(db.get());
    block = ModelSpaceOf(db.get(), u"HELD");
  }
  ASSERT_EQ(CountOf(block, "YlRcBarReference"), 1) << placing;
  ASSERT_EQ(CountOf(block, "YlRcBarRowReference"), 1) << placing;
  ASSERT_EQ(CountOf(block, "YlRcFormwork"), 1) << placing;
  ASSERT_EQ(CountOf(before, "OdDbBlockReference"), 2 * static_cast<int>(std::size(cases))) << placing;
  const int bars = CountOf(before, "YlRcBarReference"), rows = CountOf(before, "YlRcBarRowReference");

  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string n = std::to_string(i);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(placing, m, std::regex("r" + n + "\\.Handle = \"([0-9A-F]+)\""))) << placing;
    const std::string rebar = m[1].str();
    ASSERT_TRUE(std::regex_search(placing, m, std::regex("p" + n + "\\.Handle = \"([0-9A-F]+)\""))) << placing;
    const std::string plain = m[1].str();
    const fs::path exploded = dir / (std::string(c.name) + ".dwg"), undone = dir / (std::string(c.name) + ", undone.dwg");
    const std::string output = runHost(
        dir,
        "OPEN\n" + prep.string() + "\nEXPLODE\n#" + rebar + "\n#" + plain + "\n\nSAVEAS\n" + exploded.string() +
            "\nU\nSAVEAS\n" + undone.string() + "\n!auto\nms = App.ActiveDocument.ModelSpace\nr = ms.InsertBlock(" +
            c.at + ", \"HELD\", " + c.scales + ")\n? ms.Count\ns = r.Explode()\n? s.Count\n? ms.Count\n!end\nQUIT\n",
        hostModules());
    EXPECT_NE(output.find(c.explodes ? "2 exploded." : "1 exploded, 1 could not be exploded."), std::string::npos)
        << output;
    EXPECT_EQ(output.find("cannot be exploded") != std::string::npos, !c.explodes) << output;
    OdDbDatabasePtr db = readStrict(exploded);
    ASSERT_FALSE(db.isNull()) << output;
    const std::map<std::string, std::string> after = ModelSpaceOf(db.get());
    EXPECT_EQ(after.count(rebar), c.explodes ? 0u : 1u) << output;
    if (!c.explodes) {
      // What the kept insert shows has its extents.
      OdGeExtents3d shown;
      OdDbEntityPtr insert = OdDbEntity::cast(objectOf(db.get(), rebar));
      ASSERT_FALSE(insert.isNull());
      EXPECT_EQ(insert->getGeomExtents(shown), eOk);
    }
    EXPECT_EQ(after.count(plain), 0u) << output;
    EXPECT_EQ(CountOf(after, "YlRcBarReference"), bars + (c.explodes ? 1 : 0)) << output;
    EXPECT_EQ(CountOf(after, "YlRcBarRowReference"), rows + (c.explodes ? 1 : 0)) << output;
    EXPECT_EQ(CountOf(after, "OdDbLine"), CountOf(before, "OdDbLine") + 1) << output;
    OdDbDatabasePtr back = readStrict(undone);
    ASSERT_FALSE(back.isNull()) << output;
    EXPECT_TRUE(ModelSpaceOf(back.get()) == before) << output;
    // The automation's Explode of a new insert placed alike, after U: where EXPLODE keeps the insert it
    // answers E_FAIL and model space keeps its count.
    std::vector<int> counts;
    const std::regex count("ms\\.Count = ([0-9]+)");
    for (std::sregex_iterator it(output.begin(), output.end(), count), end; it != end; ++it)
      counts.push_back(std::stoi((*it)[1].str()));
    ASSERT_EQ(counts.size(), 2u) << output;
    EXPECT_EQ(counts[0], static_cast<int>(before.size()) + 1) << output;
    EXPECT_EQ(output.find("s = r.Explode() = error 0x80004005") != std::string::npos, !c.explodes) << output;
    EXPECT_EQ(counts[1] == counts[0], !c.explodes) << output;
  }

  // The drawing explode takes no insert apart: every one stays, and the block keeps its bar.
  const fs::path whole = dir / "drawing exploded.dwg";
  const std::string output =
      runHost(dir, "OPEN\n" + prep.string() + "\n!msgbox YES\nYlRcDrawingExplode\nSAVEAS\n" + whole.string() + "\nQUIT\n",
              hostModules());
  OdDbDatabasePtr db = readStrict(whole);
  ASSERT_FALSE(db.isNull()) << output;
  const std::map<std::string, std::string> after = ModelSpaceOf(db.get());
  for (const auto& [handle, cls] : before) {
    if (cls == "OdDbBlockReference") {
      EXPECT_EQ(after.count(handle), 1u) << handle << "\n" << output;
    }
  }
  EXPECT_TRUE(ModelSpaceOf(db.get(), u"HELD") == block) << output;
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The drawing explode on the main road's own drawing (made as scripts/run.sh makes it): confirmed, it
// leaves no cut view and no 2D cut, keeps every bar reference as it was (shown, though the element's
// cuts that hold it are hidden), hides the element and its cuts, erases the other rebar objects and adds
// plain pieces; the saved drawing reads back strictly and ezdxf reads its DXF without a cut type.
TEST(EditCommandsHost, ExplodesTheMainRoadsDrawing) {
  const fs::path dir = fs::temp_directory_path() / ("orva-edit-road-" + std::to_string(::getpid()));
  road::MakeRoadDrawing(dir);
  if (::testing::Test::HasFatalFailure()) return;
  RoadCounts before;
  {
    OdDbDatabasePtr db = road::ReadRoadStrict(dir / "place-bar.dwg");
    ASSERT_FALSE(db.isNull());
    before = CountRoad(db.get());
  }
  ASSERT_GE(before.views, 1);
  ASSERT_GE(before.cuts2d, 1);
  ASSERT_FALSE(before.references.empty());

  std::ofstream(dir / "explode.scr") << "OPEN\nplace-bar.dwg\n!msgbox YES\nYlRcDrawingExplode\n"
                                        "SAVE\nroad-exploded.dwg\nDXFOUT\nroad-exploded.dxf\nQUIT\n";
  int status = 0;
  const std::string output =
      road::RunIn(dir, road::RoadEnvironment(dir) + road::Host(dir) + "/ld PvReoEdit.orx /b explode.scr", &status);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
  EXPECT_EQ(output.find("failed"), std::string::npos) << output;

  OdDbDatabasePtr db = road::ReadRoadStrict(dir / "road-exploded.dwg");
  ASSERT_FALSE(db.isNull());
  RoadCounts after = CountRoad(db.get());
  EXPECT_EQ(after.views, 0);
  EXPECT_EQ(after.cuts2d, 0);
  EXPECT_EQ(after.references, before.references);
  EXPECT_EQ(before.hiddenReferences, 0);
  EXPECT_EQ(after.hiddenReferences, 0);
  EXPECT_GT(after.plain, before.plain);
  // What is left of the road's rebar objects is the element and its cuts, hidden.
  EXPECT_EQ(after.others.size(), 2u);
  EXPECT_EQ(after.others["YlRcFormwork"], 1);
  EXPECT_EQ(after.others["YlRcFormworkCut"], before.others["YlRcFormworkCut"]);
  EXPECT_GE(after.others["YlRcFormworkCut"], 1);
  for (const auto& [cls, shown] : after.othersShown) EXPECT_EQ(shown, 0) << cls;

  if (HasEzdxf()) {
    std::map<std::string, int> types = DxfTypes(dir / "road-exploded.dxf", dir / "road-types.txt");
    ExpectNoCutTypes(types);
    EXPECT_GE(types["LINE"] + types["LWPOLYLINE"] + types["POLYLINE"], 1);
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
