/*
 * Exercises OvPlUtils on real files in a temporary folder: writing and reading plot-style tables,
 * running the plot-style editor, and the plot-style variables. The fixture registers its folder as
 * the place where tables are searched, so a test can write with a full path and read back by bare
 * name. Tables therefore pass through the disk before their contents are checked. The last two
 * tests also change process-wide state (a loaded module, the dialog script, the running host) and
 * undo it before they end.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "OvPlPageRender.h"
#include "OvPlUtils.h"
#include "OvPlotTools.h"
#include "RxObjectImpl.h"
#include "plot_fixture.h"
#include "OvHost.h"
#include "sds.h"
#include "win/registry.h"
#include "win/path.h"
#include "RxDynamicLinker.h"
#include "ui/script.h"

using namespace plottest;

namespace {

// A table whose writing fails inside the services: it cannot tell its description.
class FailingTable : public OvPsPlotStyleTable {
public:
  // Must be set before the table is used, since the forwarding methods call straight through it.
  // The smart pointer keeps the wrapped table alive as long as the wrapper.
  OvPsPlotStyleTablePtr real;
  bool isApplyFactor() const override { return real->isApplyFactor(); }
  // The one method that does not forward. The error comes up while the table is being written, so
  // writeTable has to turn it into false and leave the target file alone.
  OdString description() const override { throw OdError(eNotApplicable); }
  double scaleFactor() const override { return real->scaleFactor(); }
  bool isDisplayCustomLineweightUnits() const override { return real->isDisplayCustomLineweightUnits(); }
  double getLineweightAt(OdUInt32 i) const override { return real->getLineweightAt(i); }
  OvPsPlotStylePtr getPlotStyleAt(OdUInt32 i) const override { return real->getPlotStyleAt(i); }
  OvPsPlotStylePtr findPlotStyle(const OdString& n) const override { return real->findPlotStyle(n); }
  OdUInt32 plotStyleSize() const override { return real->plotStyleSize(); }
  OdUInt32 lineweightSize() const override { return real->lineweightSize(); }
  bool isAciTableAvailable() const override { return real->isAciTableAvailable(); }
  OvPsPlotStylePtr addNewPlotStyle(const OdString& n) override { return real->addNewPlotStyle(n); }
  OvPsPlotStylePtr delPlotStyle(OvPsPlotStyle* s) override { return real->delPlotStyle(s); }
  void setDescription(const OdString& d) override { real->setDescription(d); }
  void setScaleFactor(double f) override { real->setScaleFactor(f); }
  void setApplyFactor(bool a) override { real->setApplyFactor(a); }
  void setDisplayCustomLineweightUnits(bool d) override { real->setDisplayCustomLineweightUnits(d); }
  void setLineweightAt(double w, OdUInt32 i) override { real->setLineweightAt(w, i); }
  void setLineweights(const OdArray<double>& w) override { real->setLineweights(w); }
  void setAciTableAvailable(bool a) override { real->setAciTableAvailable(a); }
  void setPlotStyles(const OvPsPlotStyleArray& s) override { real->setPlotStyles(s); }
  void setPlotStyleIndex(const OvPsPlotStyleIndex& i) override { real->setPlotStyleIndex(i); }
  void addPlotStyle(OvPsPlotStyle* s) override { real->addPlotStyle(s); }
  void setAciTable(const OdArray<OdString>& n) override { real->setAciTable(n); }
};

// Binary mode keeps the bytes as they are on disk, so two results are equal only when the contents
// are identical. A file that cannot be opened gives an empty string.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class UtilsTest : public PlotTest {
protected:
  void SetUp() override {
    PlotTest::SetUp();
    // The process id keeps test processes that run side by side out of one another's folder. Tests
    // within one process share the name, which works because TearDown deletes the folder before
    // the next SetUp.
    dir = std::filesystem::temp_directory_path() / ("plot_utils_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // From here on a bare file name is looked up in dir, which is how readTableByFileName finds
    // what a test wrote through path().
    ovhost::setPlotStyleFolders({win::windowsPath(dir.string())});
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    PlotTest::TearDown();
  }
  OdString path(const char* name) const { return OdString(win::windowsPath((dir / name).string())); }
  std::filesystem::path dir;
};

TEST_F(UtilsTest, TablesAreWrittenWholeAndReadBack) {
  OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
  ASSERT_FALSE(table.isNull());
  table->setDescription(u"Mine");
  table->addNewPlotStyle(u"Red");
  ASSERT_FALSE(OvPlUtils::createNewStyle().isNull());

  // Over a longer file: only the new table is left.
  std::ofstream(dir / "mine.stb") << std::string(100000, 'x');
  // The file already holds 100000 bytes. A write that only replaced its beginning would leave that
  // size unchanged, so the smaller size checked next shows that the old tail is gone.
  ASSERT_TRUE(OvPlUtils::writeTable(path("mine.stb"), table));
  EXPECT_LT(std::filesystem::file_size(dir / "mine.stb"), 100000u);
  EXPECT_FALSE(std::filesystem::exists(dir / "mine.stb.~tmp"));
  // Written as mine.stb and asked for as MINE.stb: the search by name must ignore case, and so
  // must the style lookup of "red" for "Red" below.
  OvPsPlotStyleTablePtr back = OvPlUtils::readTableByFileName(u"MINE.stb");
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->description(), u"Mine");
  EXPECT_FALSE(back->findPlotStyle(u"red").isNull());
  EXPECT_TRUE(OvPlUtils::readTable(path("none.stb")).isNull());
  EXPECT_TRUE(OvPlUtils::readTableByFileName(u"none.stb").isNull());

  // A failure inside the services keeps the user's table as it was.
  std::string before = readAll(dir / "mine.stb");
  // A new OdRxObjectImpl starts with one reference. kOdRxObjAttach hands that reference to the
  // pointer instead of adding a second one, which would leak the object.
  OdSmartPtr<FailingTable> failing(new OdRxObjectImpl<FailingTable>, kOdRxObjAttach);
  failing->real = table;
  EXPECT_FALSE(OvPlUtils::writeTable(path("mine.stb"), OvPsPlotStyleTablePtr(failing.get())));
  EXPECT_EQ(readAll(dir / "mine.stb"), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "mine.stb.~tmp"));
  EXPECT_FALSE(OvPlUtils::writeTable(path("mine.stb"), OvPsPlotStyleTablePtr()));
}

// The plot goes by colour index only through a colour-dependent table; a named table's styles, read back
// from its file, recolour no colour index.
TEST_F(UtilsTest, OnlyAColourDependentTableColoursByIndex) {
  // Both rounds build the same styles and weights; they differ in the colour-index flag and the
  // file they go through.
  for (const bool colourDependent : {true, false}) {
    SCOPED_TRACE(colourDependent ? "ctb" : "stb");
    OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
    ASSERT_FALSE(table.isNull());
    table->setAciTableAvailable(colourDependent);
    OdArray<double> weights;
    for (double w : {0.0, 0.13, 0.25, 0.5}) weights.append(w);
    table->setLineweights(weights);
    for (const char16_t* name : {u"Normal", u"Blue"}) {
      OvPsPlotStylePtr style = table->addNewPlotStyle(name);
      OvPsPlotStyleData data;
      style->getData(data);
      // The low 24 bits, 0x0000FF, are the value expected back in rgb.
      data.color = 0xC20000FFu;
      // An index into the weights above, not a width: entry 3 of 0.0, 0.13, 0.25, 0.5 is the 0.5
      // mm checked below.
      data.lineweight = 3;
      style->setData(data);
    }
    const char* file = colourDependent ? "two.ctb" : "two.stb";
    ASSERT_TRUE(OvPlUtils::writeTable(path(file), table));
    OvPsPlotStyleTablePtr back = OvPlUtils::readTableByFileName(OdString(win::utf8ToUtf16(file)));
    ASSERT_FALSE(back.isNull());
    const OvPlStyleColours c = OvPlStyleColours::fromTable(back.get());
    // Indexes 1 and 2 must take colour and weight from the colour-dependent table. With the named
    // table they stay at -1 and -1.0, meaning nothing is set for the index, as index 3 does in
    // both rounds.
    for (int aci : {1, 2}) {
      EXPECT_EQ(c.rgb[aci], colourDependent ? 0x0000FF : -1) << aci;
      EXPECT_EQ(c.weightMm[aci], colourDependent ? 0.5 : -1.0) << aci;
    }
    EXPECT_EQ(c.rgb[3], -1);
  }
}

TEST_F(UtilsTest, EditorRunsWithNamedArguments) {
  OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
  table->setDescription(u"Mine");
  ASSERT_TRUE(OvPlUtils::writeTable(path("ok.stb"), table));
  ui::script::clear();
  EXPECT_FALSE(OvPlUtils::editPStyleTable(path("ok.stb"), nullptr));  // no editor yet

  // The plot-style editor answers whether the user confirmed and the file was written.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(u"OrvaPlotStyleEditor.orx", false).isNull());
  // The script plays the user: "ok" must make the next call return true, "cancel" false. It is
  // loaded anew before each of these two runs.
  ASSERT_TRUE(ui::script::load(u"ok\n"));
  EXPECT_TRUE(OvPlUtils::editPStyleTable(path("ok.stb"), nullptr));
  ASSERT_TRUE(ui::script::load(u"cancel\n"));
  EXPECT_FALSE(OvPlUtils::editPStyleTable(path("ok.stb"), nullptr));
  // No other.stb was written to the folder, so there is no table to edit.
  EXPECT_FALSE(OvPlUtils::editPStyleTable(path("other.stb"), nullptr));
  ui::script::clear();
  odrxDynamicLinker()->unloadModule(u"OrvaPlotStyleEditor.orx");
  EXPECT_FALSE(OvPlUtils::editPStyleTable(path("ok.stb"), nullptr));  // an old result does not answer
}

TEST_F(UtilsTest, PlotStyleVariablesAndThePrintStylePath) {
  // Set before the host starts, so the variables changed below are kept in a file that TearDown
  // deletes with the folder.
  win::registrySetPath((dir / "registry.db").string());
  ovhost::Options options;
  options.nologo = true;
  ASSERT_TRUE(ovhost::start(options));
  EXPECT_EQ(OvPlUtils::getCPLOTSTYLE(), u"ByLayer");
  EXPECT_EQ(OvPlUtils::setCPLOTSTYLE(u"Style 1"), RTNORM);
  EXPECT_EQ(OvPlUtils::getCPLOTSTYLE(), u"Style 1");
  OvPlUtils::setCPLOTSTYLE(u"ByLayer");

  // The path becomes the folders the host searches for tables.
  std::filesystem::create_directories(dir / "other");
  // The content is no real table. That is enough here, because the search at the end goes by file
  // name and does not read the file.
  std::ofstream(dir / "other" / "found.ctb") << "x";
  EXPECT_TRUE(OvPlUtils::readTableByFileName(u"found.ctb").isNull());
  OdString path = OdString(win::windowsPath((dir / "other").string()));
  EXPECT_EQ(OvPlUtils::setPRINTSTYLEPATH(path), RTNORM);
  EXPECT_EQ(OvPlUtils::getPRINTSTYLEPATH(), path);
  OdString found;
  EXPECT_TRUE(LocalSearch::SearchPlotStyleTable(u"FOUND.ctb", found));
  // The result carries the name as it is on disk, found.ctb, not the FOUND.ctb that was asked for,
  // and joins it to the folder with a forward slash.
  EXPECT_EQ(found, path + u"/found.ctb");
  OvPlUtils::setPRINTSTYLEPATH(u"");
  ovhost::stop();
}

}  // namespace
