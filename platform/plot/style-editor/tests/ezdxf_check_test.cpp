// The outside check: tables the wizard and the editor write are read by ezdxf's plot-style reader with
// the values we read back ourselves.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "OvPlUtils.h"
#include "PenSettings.h"
#include "editor_fixture.h"
#include "ezdxf_lines.h"

using namespace psetest;

namespace {

class EditorEzdxf : public EditorTest {
protected:
  void SetUp() override {
    if (std::system("/usr/bin/python3 -c 'import ezdxf.addons.acadctb' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
    EditorTest::SetUp();
  }
  void script(const std::u16string& text) {
    std::string error;
    ASSERT_TRUE(ui::script::load(text, &error)) << error;
  }
  // The wizard's new table of the kind under the name.
  void addTable(bool named, const char16_t* name) {
    OdArray<PenSettings> pens;
    context = OrvaEdCommandContext::createObject(nullptr, nullptr);
    setString(u"fileName", u"");
    setString(u"path", OdString(win::windowsPath(dir.string()).c_str()));
    setBool(u"bRegSettingsInches", false);
    setInt64(u"pPensArray", static_cast<OdInt64>(reinterpret_cast<intptr_t>(&pens)));
    script(u"click 0x3024\n" + std::u16string(named ? u"click 1016\n" : u"") + u"click 0x3024\ntype 210 " + quoted(name) +
           u"\nclick 0x3024\nclick 0x3025\n");
    run(u"_PSEADD");
  }
  void edit(const char* file, const std::u16string& actions) {
    context = OrvaEdCommandContext::createObject(nullptr, nullptr);
    setString(u"fileName", path(file));
    setInt64(u"pWnd", 0);
    script(actions);
    run(u"_PSEEDIT");
  }
  // What ezdxf reads from each file, by file name.
  std::map<std::string, std::vector<std::string>> ezdxfReads(const std::vector<std::string>& files) {
    std::string cmd = "/usr/bin/python3 '" + (pstest::ezdxfScriptFolder() / "ezdxf_tables.py").string() + "' read";
    for (const std::string& f : files) cmd += " '" + (dir / f).string() + "'";
    cmd += " > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << readAll(dir / "ezdxf.txt");
    return pstest::linesPerFile(dir / "ezdxf.txt");
  }
  // Every line of ours is among ezdxf's (it fills a colour table's missing styles, lists named ones by
  // name).
  static void expectSame(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
    ASSERT_FALSE(theirs.empty());
    for (const std::string& line : ours) EXPECT_NE(std::find(theirs.begin(), theirs.end(), line), theirs.end()) << line;
  }
};

TEST_F(EditorEzdxf, TablesOfTheWizardAndTheEditorReadTheSameThere) {
  addTable(false, u"new");
  addTable(false, u"edited");
  addTable(true, u"named");
  // A style changed in every property but its colour, which a colour table keeps by style.
  edit("edited.ctb", u"tab 1\ncell 1207 2 0\nselect 1223 2\nselect 1234 5\ntype 1240 \"40\"\ntype 1242 \"7\"\n"
                     u"type 1014 \"9\"\nselect 1233 3\nselect 1235 1\nselect 1236 2\nselect 1237 4\nok\n");
  edit("named.stb", u"tab 1\nexpect 106 { type 1245 \"Walls\"; ok }\nclick 1226\ntype 1240 \"60\"\nok\n");
  // Save As writes the copy even though the sheet is then cancelled.
  edit("new.ctb", u"tab 1\ncell 1207 4 0\ntype 1240 \"70\"\nfile " + quoted(path("copy.ctb").c_str()) +
                      u"\nclick 1227\ncancel\n");

  const std::vector<std::string> files{"new.ctb", "edited.ctb", "named.stb", "copy.ctb"};
  auto theirs = ezdxfReads(files);
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    OvPsPlotStyleTablePtr ours = OvPlUtils::readTable(path(f));
    ASSERT_FALSE(ours.isNull());
    expectSame(pstest::linesOf(ours), theirs[f]);
  }
  // The new colour table as ezdxf sees it: 255 styles without pens or width, and 27 widths.
  const std::vector<std::string>& fresh = theirs["new.ctb"];
  EXPECT_EQ(std::count_if(fresh.begin(), fresh.end(), [](const std::string& l) { return l.rfind("style ", 0) == 0; }),
            255);
  EXPECT_NE(std::find(fresh.begin(), fresh.end(),
                      "style Color 1 color=none lw=0 screen=100 ppen=0 vpen=0 lt=31 fill=73 end=4 join=5"),
            fresh.end())
      << (fresh.size() > 2 ? fresh[2] : std::string());
  const std::string weights = fresh[1];
  EXPECT_EQ(std::count(weights.begin(), weights.end(), ',') + 1, 27) << weights;
  // The edits are there, not only agreed on.
  OvPsPlotStyleData d;
  OvPlUtils::readTable(path("edited.ctb"))->getPlotStyleAt(2)->getData(d);
  EXPECT_EQ(d.screen, 40);
  EXPECT_EQ(d.physicalPenNumber, 7);
  const auto named = theirs["named.stb"];
  EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const std::string& l) { return l.rfind("style Walls ", 0) == 0; }));
  OvPlUtils::readTable(path("copy.ctb"))->getPlotStyleAt(4)->getData(d);
  EXPECT_EQ(d.screen, 70);
}

}  // namespace
