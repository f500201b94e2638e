#include <filesystem>
#include <fstream>
#include <sstream>

#include "OvPlUtils.h"
#include "OvPlotTools.h"
#include "RxObjectImpl.h"
#include "plot_fixture.h"
#include "OvHost.h"
#include "sds.h"
#include "win/registry.h"
#include "win/path.h"

using namespace plottest;

namespace {

// A table whose writing fails inside the services: it cannot tell its description.
class FailingTable : public OvPsPlotStyleTable {
public:
  OvPsPlotStyleTablePtr real;
  bool isApplyFactor() const override { return real->isApplyFactor(); }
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
    dir = std::filesystem::temp_directory_path() / ("plot_utils_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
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
  ASSERT_TRUE(OvPlUtils::writeTable(path("mine.stb"), table));
  EXPECT_LT(std::filesystem::file_size(dir / "mine.stb"), 100000u);
  EXPECT_FALSE(std::filesystem::exists(dir / "mine.stb.~tmp"));
  OvPsPlotStyleTablePtr back = OvPlUtils::readTableByFileName(u"MINE.stb");
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->description(), u"Mine");
  EXPECT_FALSE(back->findPlotStyle(u"red").isNull());
  EXPECT_TRUE(OvPlUtils::readTable(path("none.stb")).isNull());
  EXPECT_TRUE(OvPlUtils::readTableByFileName(u"none.stb").isNull());

  // A failure inside the services keeps the user's table as it was.
  std::string before = readAll(dir / "mine.stb");
  OdSmartPtr<FailingTable> failing(new OdRxObjectImpl<FailingTable>, kOdRxObjAttach);
  failing->real = table;
  EXPECT_FALSE(OvPlUtils::writeTable(path("mine.stb"), OvPsPlotStyleTablePtr(failing.get())));
  EXPECT_EQ(readAll(dir / "mine.stb"), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "mine.stb.~tmp"));
  EXPECT_FALSE(OvPlUtils::writeTable(path("mine.stb"), OvPsPlotStyleTablePtr()));
}

int& editRuns() {
  static int n = 0;
  return n;
}

void pseEdit(OdEdCommandContext* context) {
  ++editRuns();
  OdResBufPtr file = OdResBuf::cast(context->arbitraryData(u"fileName").get());
  OdResBufPtr window = OdResBuf::cast(context->arbitraryData(u"pWnd").get());
  OdResBufPtr result = OdResBuf::newRb(290);
  result->setBool(!file.isNull() && file->getString() == u"ok.ctb" && !window.isNull() && window->getInt64() == 0x1234);
  context->setArbitraryData(u"result", result.get());
}

TEST_F(UtilsTest, EditorRunsWithNamedArguments) {
  const int runs = editRuns();
  EXPECT_FALSE(OvPlUtils::editPStyleTable(u"ok.ctb", reinterpret_cast<CWnd*>(0x1234)));  // no editor yet
  odedRegCmds()->addCommand(u"PLOT_TESTS_EDIT", u"PSEEDIT", u"PSEEDIT", 0, pseEdit);
  EXPECT_TRUE(OvPlUtils::editPStyleTable(u"ok.ctb", reinterpret_cast<CWnd*>(0x1234)));
  EXPECT_FALSE(OvPlUtils::editPStyleTable(u"other.ctb", reinterpret_cast<CWnd*>(0x1234)));
  EXPECT_EQ(editRuns(), runs + 2);
  odedRegCmds()->removeGroup(u"PLOT_TESTS_EDIT");
  EXPECT_FALSE(OvPlUtils::editPStyleTable(u"ok.ctb", reinterpret_cast<CWnd*>(0x1234)));  // an old result does not answer
}

TEST_F(UtilsTest, PlotStyleVariablesAndThePrintStylePath) {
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
  std::ofstream(dir / "other" / "found.ctb") << "x";
  EXPECT_TRUE(OvPlUtils::readTableByFileName(u"found.ctb").isNull());
  OdString path = OdString(win::windowsPath((dir / "other").string()));
  EXPECT_EQ(OvPlUtils::setPRINTSTYLEPATH(path), RTNORM);
  EXPECT_EQ(OvPlUtils::getPRINTSTYLEPATH(), path);
  OdString found;
  EXPECT_TRUE(LocalSearch::SearchPlotStyleTable(u"FOUND.ctb", found));
  EXPECT_EQ(found, path + u"/found.ctb");
  OvPlUtils::setPRINTSTYLEPATH(u"");
  ovhost::stop();
}

}  // namespace
