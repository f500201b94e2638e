// ACISIN and ACISOUT: SAT files through the kit and the modeler, the file named in the dialog or on the
// command line, driven by scripted answers.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbBody.h"
#include "DbLine.h"
#include "OvEdServices.h"
#include "SolidCommandsFixture.h"

namespace fs = std::filesystem;

namespace {

std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }
std::u16string wide(const fs::path& p) { return win::utf8ToUtf16(p.string()); }

std::string firstLine(const fs::path& p) {
  std::ifstream in(p);
  std::string line;
  std::getline(in, line);
  return line;
}

bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

// Modeler.dll is found beside the host's libraries; the files go to a folder of the test's own.
class AcisCommandsTest : public SolidCommandsTest {
protected:
  void SetUp() override {
    SolidCommandsTest::SetUp();
    m_dir = fs::temp_directory_path() / ("orva-acis-" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
    setVar(u"FILEDIA", 0);
  }
  void TearDown() override {
    SolidCommandsTest::TearDown();
    fs::remove_all(m_dir);
  }
  OdDbObjectId addBox() {
    OdDb3dSolidPtr box = OdDb3dSolid::createObject();
    box->createBox(2, 3, 4);
    return ovCommitToDB(box);
  }
  OdDbObjectId addCylinder() {
    OdDb3dSolidPtr c = OdDb3dSolid::createObject();
    c->createFrustum(5, 1, 1, 1);
    c->transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
    return ovCommitToDB(c);
  }
  std::vector<double> volumes() {
    std::vector<double> out;
    for (const OdDbEntityPtr& e : entities())
      if (OdDb3dSolidPtr s = OdDb3dSolid::cast(e); !s.isNull()) out.push_back(volumeOf(s));
    return out;
  }
  fs::path m_dir;
};

}  // namespace

// ACISOUTVER names the version written: 21 gives 201, 70 and a value the table lacks (19) 700; ACISIN
// reads the file back into two solids of the same volumes, and ezdxf reads the 700 file's two bodies.
TEST_F(AcisCommandsTest, OutAndBackInTheVersionAcisoutverNames) {
  const OdDbObjectId box = addBox(), cylinder = addCylinder();
  struct Case {
    int16_t setting;
    const char* header;
  } cases[] = {{21, "201 "}, {70, "700 "}, {19, "700 "}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.setting);
    setVar(u"ACISOUTVER", k.setting);
    const fs::path file = m_dir / ("out" + std::to_string(k.setting) + ".sat");
    ASSERT_TRUE(run(u"ACISOUT", pick(box) + pick(cylinder) + u"\n" + wide(file) + u"\n")) << out();
    EXPECT_EQ(firstLine(file).rfind(k.header, 0), 0u) << firstLine(file);
  }
  EXPECT_EQ(entities().size(), 2u);

  ovhost::clearOutput();
  ASSERT_TRUE(run(u"ACISIN", wide(m_dir / "out21.sat") + u"\n")) << out();
  EXPECT_EQ(out().find("Failed"), std::string::npos) << out();
  const std::vector<double> v = volumes();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[2], 24, 1e-6);
  EXPECT_NEAR(v[3], M_PI * 5, 1e-6);
  expectExtents(lastSolid(), OdGePoint3d(9, -1, -2.5), OdGePoint3d(11, 1, 2.5));

  if (haveEzdxf()) {
    const std::string cmd = "/usr/bin/python3 -c \"import sys; from ezdxf.acis import api; "
                            "print(len(api.load(open(sys.argv[1]).read())))\" '" +
                            (m_dir / "out70.sat").string() + "' > '" + (m_dir / "n.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(firstLine(m_dir / "n.txt"), "2");
  }
}

// The whole table: each setting's version in the file's header.
TEST_F(AcisCommandsTest, TheAcisoutverTable) {
  const OdDbObjectId box = addBox();
  const std::pair<int16_t, const char*> table[] = {{15, "105 "}, {16, "106 "}, {17, "107 "}, {18, "108 "},
                                                   {20, "200 "}, {30, "300 "}, {31, "301 "}, {40, "400 "},
                                                   {50, "500 "}, {60, "600 "}, {0, "700 "}};
  for (const auto& [setting, header] : table) {
    setVar(u"ACISOUTVER", setting);
    const fs::path file = m_dir / ("v" + std::to_string(setting) + ".sat");
    ASSERT_TRUE(run(u"ACISOUT", pick(box) + u"\n" + wide(file) + u"\n")) << out();
    EXPECT_EQ(firstLine(file).rfind(header, 0), 0u) << setting << ": " << firstLine(file);
  }
}

// A polyhedron that ezdxf writes comes in as a solid; a file that is missing or no SAT prints the
// failure and adds nothing.
TEST_F(AcisCommandsTest, InFromEzdxfAndFailedReads) {
  if (haveEzdxf()) {
    const fs::path cube = m_dir / "cube.sat";
    const std::string cmd = "/usr/bin/python3 -c \"import sys; from ezdxf.acis import api; "
                            "from ezdxf.render import forms; "
                            "open(sys.argv[1], 'w').write(chr(10).join(api.export_sat([api.body_from_mesh("
                            "forms.cube().scale_uniform(2))])))\" '" +
                            cube.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(run(u"ACISIN", wide(cube) + u"\n")) << out();
    ASSERT_EQ(volumes().size(), 1u);
    EXPECT_NEAR(volumes()[0], 8, 1e-6);
  }
  const size_t before = entities().size();
  std::ofstream(m_dir / "junk.sat") << "this is no SAT text\n";
  for (const fs::path& file : {m_dir / "none.sat", m_dir / "junk.sat"}) {
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"ACISIN", wide(file) + u"\n")) << out();
    EXPECT_NE(out().find("ERROR: Failed to load the file."), std::string::npos) << out();
    EXPECT_EQ(entities().size(), before);
  }
}

// The file dialog (its title echoed where the scripted user answers it) or the command line: FILEDIA 1
// with nothing waiting; "~" on the command line; FILEDIA 0, LISPCOMMANDHASMORE 1 or a line waiting ahead
// of the script ask on the command line.
TEST_F(AcisCommandsTest, DialogOrCommandLine) {
  const OdDbObjectId box = addBox();
  setVar(u"ACISOUTVER", 70);
  ASSERT_TRUE(run(u"ACISOUT", pick(box) + u"\n" + wide(m_dir / "box.sat") + u"\n")) << out();
  const std::u16string file = wide(m_dir / "box.sat");
  struct Case {
    int16_t fileDia, lispHasMore;
    bool queuedAhead;
    std::u16string answers;
    bool dialog, commandLine;
  } cases[] = {
      {1, 0, false, file + u"\n", true, false},
      {0, 0, false, file + u"\n", false, true},
      {0, 0, false, u"~\n" + file + u"\n", true, true},
      {1, 1, false, file + u"\n", false, true},
      {1, 0, true, u"", false, true},
  };
  size_t solids = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(solids);
    setVar(u"FILEDIA", k.fileDia);
    setVar(u"LISPCOMMANDHASMORE", k.lispHasMore);
    ovhost::clearOutput();
    if (k.queuedAhead) ovhost::scriptPushFront({file});
    ASSERT_TRUE(run(u"ACISIN", k.answers)) << out();
    EXPECT_EQ(out().find("Open a SAT file") != std::string::npos, k.dialog) << out();
    EXPECT_EQ(out().find("ACIS SAT file to load: ") != std::string::npos, k.commandLine) << out();
    EXPECT_EQ(volumes().size(), ++solids) << out();
  }
  setVar(u"LISPCOMMANDHASMORE", 0);

  // ACISOUT's dialog; cancelled there, no file.
  setVar(u"FILEDIA", 1);
  ovhost::clearOutput();
  ASSERT_TRUE(run(u"ACISOUT", pick(box) + u"\n" + wide(m_dir / "dialog.sat") + u"\n")) << out();
  EXPECT_NE(out().find("Create a SAT file"), std::string::npos) << out();
  EXPECT_TRUE(fs::exists(m_dir / "dialog.sat"));
  run(u"ACISOUT", pick(box) + u"\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
}

// After ACISOUT the selected entities are shown plain, whether the file was written or not.
TEST_F(AcisCommandsTest, HighlightingOffAlsoOnFailure) {
  const OdDbObjectId box = addBox(), cylinder = addCylinder();
  for (const fs::path& file : {m_dir / "ok.sat", m_dir / "no folder" / "x.sat"}) {
    for (const OdDbObjectId& id : {box, cylinder}) OdDbEntity::cast(id.openObject())->highlight();
    ovhost::clearOutput();
    ASSERT_TRUE(run(u"ACISOUT", pick(box) + pick(cylinder) + u"\n" + wide(file) + u"\n")) << out();
    EXPECT_EQ(out().find("ERROR: Failed to save the file.") != std::string::npos, !fs::exists(file)) << out();
    for (const OdDbObjectId& id : {box, cylinder}) EXPECT_FALSE(OdDbEntity::cast(id.openObject())->isHighlighted());
  }
  EXPECT_TRUE(fs::exists(m_dir / "ok.sat"));
}
