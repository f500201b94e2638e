// The formwork end to end in Orva.exe: a test plug-in makes two formworks with cuts; ERASE and U, COPY,
// MOVE with and without the cuts and SCALE act on them, PNGOUT draws their boxes, SAVE keeps them; the
// drawing read back strictly has the names, lists and boxes the commands left.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "TZStringArray.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "orva_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The handles FWTWO's objects get in a new drawing: the formworks and their cuts.
#define W1 "20"
#define C1 "1E"
#define W2 "22"
#define C2 "21"

// Orva.exe in the folder with the formwork plug-ins and the script; its output.
std::string runHost(const fs::path& dir, const std::string& script, int& status) {
  return runOrva(dir, std::string("/ld PvReoBase.orx /ld PvReoFormwork.orx /ld '") + FORMWORK_TWO_PLUGIN + "'", script,
                 status);
}

// The drawing file read back strictly, every warning a failure.
OdDbDatabasePtr readStrictly(const fs::path& file) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  return db;
}

// The drawing's name list, in order.
std::vector<std::u16string> listedNames(OdDbDatabase* db) {
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
  TZStringArrayPtr names = TZStringArray::cast(nod->getAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDb::kForRead));
  std::vector<std::u16string> listed;
  for (int i = 0; !names.isNull() && i < names->numStrings(); ++i)
    listed.emplace_back(names->stringAt(static_cast<unsigned>(i)));
  return listed;
}

struct Seen {
  OdGePoint3d low, high;
  unsigned cuts = 0;
  bool cutNamesIt = false;
};

TEST(FormworkHost, CommandsCarryTheCutsAndTheNamesSurviveTheFile) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int status = 0;
  // The plug-in's handles in a new drawing, for the picks.
  const std::string made = runHost(dir, "FWTWO\nQUIT\n", status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << made;
  ASSERT_NE(made.find("FWTWO W1=" W1 " cut=" C1 " W2=" W2 " cut=" C2), std::string::npos) << made;

  const std::string script = std::string("FWTWO\n") +
                             // ERASE takes W1's cut along; U brings both back and the name with them.
                             "ERASE\n#" W1 "\n\nU\n"
                             // The copy of W1 takes the next free name, W3, and its own cut, moved with it.
                             "COPY\n#" W1 "\n\n0,0\n0,1000\n"
                             // W2 alone: its cut follows; W2 with its cut: the cut moves once.
                             "MOVE\n#" W2 "\n\n0,0\n100,0\n"
                             "MOVE\n#" W2 "\n#" C2 "\n\n0,0\n0,100\n"
                             // SCALE takes a formwork's cuts along unless they are selected: W1 alone doubles,
                             // with its cut it doubles again.
                             "SCALE\n#" W1 "\n\n0,0\n2\n"
                             "SCALE\n#" W1 "\n#" C1 "\n\n0,0\n2\n"
                             "PNGOUT\n" + (dir / "boxes.png").string() + "\n800\n500\n"
                             "SAVE\n" + (dir / "formworks.dwg").string() + "\nQUIT\n";
  const std::string out = runHost(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("boxes.png written (800 x 500)"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir / "boxes.png"));

  OdDbDatabasePtr db = readStrictly(dir / "formworks.dwg");
  ASSERT_FALSE(db.isNull()) << out;

  std::map<std::u16string, Seen> seen;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject(OdDb::kForWrite));
    if (f.isNull()) continue;
    Seen& s = seen[f->getName() ? f->getName() : u"?"];
    OdGePoint3d corners[8];
    f->getQuad(corners);
    s.low = corners[6];
    s.high = corners[0];
    s.cuts = f->lengthCut();
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast((*f)[0ul].openObject());
    s.cutNamesIt = !cut.isNull() && cut->getFormworkId() == f->objectId();
  }
  ASSERT_EQ(seen.size(), 3u) << out;
  const struct {
    const char16_t* name;
    OdGePoint3d low, high;
  } expected[] = {
      {u"W1", {0, 0, -300}, {4000, 1600, 0}},
      {u"W2", {2100, 100, -300}, {3100, 500, 0}},
      {u"W3", {0, 1000, -300}, {1000, 1400, 0}},
  };
  for (const auto& e : expected) {
    const Seen& s = seen[e.name];
    EXPECT_EQ(s.cuts, 1u) << win::utf16ToUtf8(e.name);
    EXPECT_TRUE(s.cutNamesIt) << win::utf16ToUtf8(e.name);
    EXPECT_TRUE(s.low.isEqualTo(e.low)) << win::utf16ToUtf8(e.name) << " " << s.low.x << "," << s.low.y << "," << s.low.z;
    EXPECT_TRUE(s.high.isEqualTo(e.high)) << win::utf16ToUtf8(e.name) << " " << s.high.x << "," << s.high.y;
  }
  std::vector<std::u16string> listed = listedNames(db.get());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"W1", u"W2", u"W3"}));
  if (!HasFailure()) fs::remove_all(dir);
}

// Two drawings with the same elements; W1 of the first erased by automation while the second is current.
// The first drawing's list gives up W1; the second keeps its own W1, so its copy of W1 is W3.
TEST(FormworkHost, AnElementErasedInAnotherDrawingLeavesTheCurrentListAlone) {
  const fs::path dir = fs::temp_directory_path() / ("orva-formwork-two-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string script = std::string("FWTWO\nNEW\nFWTWO\n") +
                             "!auto\n"
                             "first = App.Documents.Item(0)\n"
                             "first.HandleToObject(\"" W1 "\").Erase\n"
                             "first.SaveAs(\"" + (dir / "first.dwg").string() + "\")\n"
                             "!end\n"
                             "COPY\n#" W1 "\n\n0,0\n0,1000\n"
                             "LIST\nALL\n\n"
                             "SAVEAS\n" + (dir / "second.dwg").string() + "\nQUIT\n";
  int status = 0;
  const std::string out = runHost(dir, script, status);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("Name:\t\t\tW3"), std::string::npos) << out;
  OdDbDatabasePtr first = readStrictly(dir / "first.dwg");
  OdDbDatabasePtr second = readStrictly(dir / "second.dwg");
  ASSERT_FALSE(first.isNull() || second.isNull()) << out;
  EXPECT_EQ(listedNames(first.get()), (std::vector<std::u16string>{u"W2"}));
  EXPECT_EQ(listedNames(second.get()), (std::vector<std::u16string>{u"W1", u"W2", u"W3"}));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
