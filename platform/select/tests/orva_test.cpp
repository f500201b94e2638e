// Orva.exe end to end with /ld PvQuickSelect.orx: a drawing of lines, circles and texts on three layers;
// QSELECT picks the lines on Walls, ERASE takes the previous set, a pick and Exclude, then Append; the
// drawing saved and read back strictly holds exactly the other entities.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "DbFile.h"
#include "Fixture.h"

namespace fs = std::filesystem;

namespace {
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs Orva.exe with the module over a drawing (none: a new one) and a script in the folder; its output.
std::string runOrva(const fs::path& dir, const std::string& drawing, const std::string& script) {
  std::ofstream(dir / "run.scr") << script;
  const std::string snapshots = (fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "quick-select").string();
  fs::create_directories(snapshots);
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_UI_SNAPSHOTS='" + snapshots + "' timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld PvQuickSelect.orx /b run.scr " + drawing + " > out.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::string out = readFile(dir / "out.txt");
  EXPECT_EQ(status, 0) << out;
  return out;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::set<std::u16string> savedHandles(const fs::path& file) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr saved = odDbReadFile(OdString(win::utf8ToUtf16(file.string())), strict);
  std::set<std::u16string> found;
  if (saved.isNull()) return found;
  OdDbBlockTableRecordPtr space = saved->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    found.insert(it->objectId().getHandle().ascii().c_str());
  return found;
}
}  // namespace

// Cancel changes neither selection and prints nothing; of two picks the second replaces the first; a
// filter that matches nothing prints 0; an empty drawing only says so.
TEST_F(QuickSelectTest, OrvaCancelPicksAndNoMatch) {
  startHost();
  const OdDbObjectId l1 = line(), l2 = line(), l3 = line(), l4 = line();
  const OdDbObjectId ring = circle();
  ovhost::scriptAppend(u"SAVE\n" + win::utf8ToUtf16((dir / "start.dwg").string()) + u"\n", u"test");
  ovhost::runCommands();
  auto h = [&](const OdDbObjectId& id) { return "#" + win::utf16ToUtf8(handle(id)); };
  const std::string out = runOrva(
      dir, "start.dwg",
      "LIST\n" + h(l1) + "\n\n"
      "!dialog\nexpect 4000 { cancel }\n!end\n"
      "QSELECT\nERASE\nP\n\n"
      "!dialog\nexpect 4000 { click 4020 }\n!end\n"
      "!dialog\nexpect 4000 { click 4020 }\n!end\n"
      "!dialog\nexpect 4000 { snapshot qs_after_two_picks; select 4004 4; ok }\n!end\n"
      "QSELECT\n" + h(l2) + "\n\n" + h(l3) + "\n\n"
      "ERASE\nP\n\n"
      "!dialog\nexpect 4000 { select 4001 0; select 4004 2; ok }\n!end\n"
      "QSELECT\nSAVE\n" + (dir / "end.dwg").string() + "\n");
  EXPECT_EQ(count(out, "entities were selected"), 2u) << out;
  const size_t one = out.find("\n1 entities were selected"), none = out.find("\n0 entities were selected");
  EXPECT_NE(one, std::string::npos) << out;
  EXPECT_NE(none, std::string::npos) << out;
  EXPECT_LT(one, none);
  // The cancelled run left LIST's previous set (l1) for ERASE; the picks' run left l3 alone.
  EXPECT_EQ(savedHandles(dir / "end.dwg"), (std::set<std::u16string>{handle(l2), handle(l4), handle(ring)}));

  const std::string empty = runOrva(dir, "", "!msgbox ok\nQSELECT\n");
  EXPECT_NE(empty.find("There are no entities to select"), std::string::npos) << empty;
  EXPECT_EQ(empty.find("Quick Select"), std::string::npos) << empty;
}

TEST_F(QuickSelectTest, OrvaSelectsErasesAndKeepsTheRest) {
  startHost();
  std::vector<OdDbObjectId> walls = {line(u"Walls"), line(u"Walls"), line(u"Walls")};
  const OdDbObjectId doorA = line(u"Doors"), doorB = line(u"Doors");
  const OdDbObjectId wallRing = circle(u"Walls"), axisA = circle(u"Axes"), axisB = circle(u"Axes");
  const OdDbObjectId noteA = text(u"door 1", u"Doors"), noteB = text(u"door 2", u"Doors"), noteC = text(u"axis", u"Axes");
  std::set<std::u16string> kept;
  for (const OdDbObjectId& id : {doorA, doorB, wallRing, axisA, axisB, noteA, noteB, noteC}) kept.insert(handle(id));
  const std::u16string start = win::utf8ToUtf16((dir / "start.dwg").string());
  ovhost::scriptAppend(u"SAVE\n" + start + u"\n", u"test");
  ovhost::runCommands();
  ASSERT_TRUE(fs::exists(dir / "start.dwg"));

  const std::string snapshots = (fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "quick-select").string();
  fs::create_directories(snapshots);
  std::ofstream(dir / "run.scr")
      << "!dialog\nexpect 4000 { select 4002 \"Line (5)\"; select 4003 \"Layer\"; select 4016 \"Walls\"; "
         "snapshot qs_e2e_walls; ok }\n!end\n"
      << "QSELECT\nERASE\nP\n\n"
      // A pick, then Exclude over the picked entities.
      << "!dialog\nexpect 4000 { click 4020 }\n!end\n"
      // (Append's handler reads the flags and builds the value control again, so it goes first.)
      << "!dialog\nexpect 4000 { snapshot qs_e2e_after_pick; check 4008 1; check 4006 1; check 4006 0; "
         "select 4003 \"Layer\"; select 4016 \"Doors\"; ok }\n!end\n"
      << "QSELECT\n#" << win::utf16ToUtf8(handle(wallRing)) << " #" << win::utf16ToUtf8(handle(noteA)) << " #"
      << win::utf16ToUtf8(handle(noteB)) << "\n\n"
      // Include the circles on Axes and append the current selection (the circle on Walls).
      << "!dialog\nexpect 4000 { check 4007 1; check 4006 1; select 4001 0; select 4002 \"Circle (3)\"; "
         "select 4003 \"Layer\"; select 4016 \"Axes\"; ok }\n!end\n"
      << "QSELECT\n"
      << "SAVE\n" << (dir / "end.dwg").string() << "\n";
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_UI_SNAPSHOTS='" + snapshots + "' timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld PvQuickSelect.orx /b run.scr start.dwg > out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readFile(dir / "out.txt");
  const std::string out = readFile(dir / "out.txt");
  size_t at = 0;
  for (const char* line : {"3 entities were selected", "1 entities were selected", "3 entities were selected"}) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << ":\n" << out;
    at = found + 1;
  }

  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr saved = odDbReadFile(OdString(win::utf8ToUtf16((dir / "end.dwg").string())), strict);
  ASSERT_FALSE(saved.isNull());
  OdDbBlockTableRecordPtr space = saved->getModelSpaceId().safeOpenObject();
  std::set<std::u16string> found;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    found.insert(it->objectId().getHandle().ascii().c_str());
  EXPECT_EQ(found, kept);
}
