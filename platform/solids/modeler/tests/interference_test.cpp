// Interference of two bodies and the entity check with its report file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "md_fixture.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own as "temp", so the files a check leaves behind can be
// counted. The environment belongs to the process, hence the saving and restoring around each
// test.
struct InterferenceTest : ModelerTest {
  fs::path folder;
  std::string savedTemp, savedTmp;
  bool hadTemp = false, hadTmp = false;
  void SetUp() override {
    ModelerTest::SetUp();
    // The flag keeps an unset variable apart from an empty one, since the saved string is empty
    // for both. TearDown uses it to choose between setting and unsetting.
    if (const char* t = std::getenv("temp")) hadTemp = true, savedTemp = t;
    if (const char* t = std::getenv("tmp")) hadTmp = true, savedTmp = t;
    char tmpl[] = "/tmp/modeler-check-XXXXXX";
    // mkdtemp writes the name it chose over the X's, so the template has to be a writable array.
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    folder = tmpl;
    setenv("temp", folder.c_str(), 1);
  }
  void TearDown() override {
    if (hadTemp) setenv("temp", savedTemp.c_str(), 1);
    else unsetenv("temp");
    if (hadTmp) setenv("tmp", savedTmp.c_str(), 1);
    else unsetenv("tmp");
    std::error_code ec;
    // With the error code, a folder that cannot be removed does not throw, and the base TearDown
    // still deletes the modeler.
    fs::remove_all(folder, ec);
    ModelerTest::TearDown();
  }
  static int files(const fs::path& dir) {
    int n = 0;
    // A link to a file answers yes to both questions but counts once, and a link whose target is
    // gone still counts. Subfolders do not.
    for (const auto& e : fs::directory_iterator(dir)) n += (e.is_regular_file() || e.is_symlink()) ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(InterferenceTest, TouchingCubesDoNotInterfere) {
  BODY* a = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  BODY* b = box(SPAposition(1, 0, 0), OdGePoint3d(2, 1, 1));
  // Starts at the opposite of the expected answer, so the call has to write it. Finding no
  // interference still returns 1.
  bool interferes = true;
  BODY* out = nullptr;
  EXPECT_EQ(1, m->checkInterference(a, b, true, 3, interferes, out));
  EXPECT_FALSE(interferes);
  EXPECT_EQ(nullptr, out);
  // Apart: not even touching.
  BODY* c = box(SPAposition(5, 0, 0), OdGePoint3d(6, 1, 1));
  EXPECT_EQ(1, m->checkInterference(a, c, true, 3, interferes, out));
  EXPECT_FALSE(interferes);
  EXPECT_EQ(nullptr, out);
  for (BODY* x : {a, b, c}) api_del_entity(x);
}

TEST_F(InterferenceTest, OverlappingCubesGiveTheirCommonVolumeWhenAsked) {
  BODY* a = box(SPAposition(0, 0, 0), OdGePoint3d(2, 2, 2));
  BODY* b = box(SPAposition(1, 1, 1), OdGePoint3d(3, 3, 3));
  bool interferes = false;
  BODY* out = nullptr;
  // The two cubes share the span from 1 to 2 on each axis, a volume of 1. The fourth argument
  // comes back as the colour of the result's face.
  ASSERT_EQ(1, m->checkInterference(a, b, true, 5, interferes, out));
  EXPECT_TRUE(interferes);
  ASSERT_NE(nullptr, out);
  EXPECT_NEAR(1, volume(out), 1e-9);
  EXPECT_EQ(5, md::getEntityColor(out->lump()->shell()->face(), false));
  EXPECT_NEAR(8, volume(a), 1e-9);  // the inputs stay as they were
  EXPECT_NEAR(8, volume(b), 1e-9);
  api_del_entity(out);
  // Cleared after the delete, so that the null seen below shows that no body was made when none
  // was asked for.
  out = nullptr;
  interferes = false;
  ASSERT_EQ(1, m->checkInterference(a, b, false, 5, interferes, out));
  EXPECT_TRUE(interferes);
  EXPECT_EQ(nullptr, out);
  api_del_entity(a);
  api_del_entity(b);
}

TEST_F(InterferenceTest, TheCheckReportsThroughAFileThatIsGoneAfterwards) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  // Something another user put in the folder before: left alone, never written through.
  fs::path victim = folder / "victim";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // check runs.
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, folder / "ovchk$ov");
  bool problems = true;
  OdString report;
  // The result says that the check ran, and the flag says what it found: the damaged body further
  // down also gives 1.
  ASSERT_EQ(1, m->checkEntity(b, problems, report));
  EXPECT_FALSE(problems);
  std::string text = win::utf16ToUtf8(std::u16string(report.c_str()));
  EXPECT_NE(std::string::npos, text.find("0 problems")) << text;
  EXPECT_EQ(2, files(folder));  // the victim and the link only
  std::string kept;
  std::ifstream(victim) >> kept;
  EXPECT_EQ("keep", kept);
  // A face without its surface is a problem the report names.
  FACE* f = b->lump()->shell()->face();
  SURFACE* s = f->geometry();
  f->set_geometry(nullptr);
  ASSERT_EQ(1, m->checkEntity(b, problems, report));
  // The surface goes back before the expectations, so the body is whole again when it is deleted.
  f->set_geometry(s);
  EXPECT_TRUE(problems);
  text = win::utf16ToUtf8(std::u16string(report.c_str()));
  EXPECT_NE(std::string::npos, text.find("face without surface")) << text;
  EXPECT_EQ(2, files(folder));
  api_del_entity(b);
}

TEST_F(InterferenceTest, NoTemporaryFolderOrNoRoomForTheNameFailsTheCheck) {
  BODY* b = box(SPAposition(0, 0, 0), OdGePoint3d(1, 1, 1));
  unsetenv("temp");
  unsetenv("tmp");
  // Both outputs start at values the failure has to replace: the flag becomes true and the old
  // text is emptied.
  bool problems = false;
  OdString report = OdString("old");
  EXPECT_EQ(0, m->checkEntity(b, problems, report));
  EXPECT_TRUE(problems);
  EXPECT_TRUE(report.isEmpty());
  // "tmp" is the second choice.
  setenv("tmp", folder.c_str(), 1);
  EXPECT_EQ(1, m->checkEntity(b, problems, report));
  EXPECT_FALSE(problems);
  // A folder whose path leaves no room for the name.
  fs::path deep = folder / std::string(250, 'd');
  // A name of 250 characters can still be created, but the path comes to 25 + 1 + 250 = 276. "tmp"
  // still names a usable folder at this point, so the 0 also shows that a "temp" that is set is
  // not passed over for it.
  fs::create_directories(deep);
  setenv("temp", deep.c_str(), 1);
  EXPECT_EQ(0, m->checkEntity(b, problems, report));
  EXPECT_TRUE(report.isEmpty());
  // The failed check leaves no partly written file behind.
  EXPECT_EQ(0, files(deep));
  api_del_entity(b);
}
