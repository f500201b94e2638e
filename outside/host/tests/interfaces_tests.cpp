// The host's internal interfaces (menu commands, system variables, ribbon), the COMMANDS list and the
// exit-code file.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "DbDatabase.h"
#include "EdCommandStack.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvHostInterfaces.h"
#include "RxObjectImpl.h"
#include "win/text.h"
#include "host_test_util.h"

namespace {

// Stands in as the handler for commands that are registered only to be listed; nothing in these
// tests runs it.
void noop(OdEdCommandContext*) {}

}  // namespace

// The path argument is set once and stays in force for the calls that follow, so both menu
// commands report the same path.
TEST_F(HostTest, MenuCommandsAreRecordedWithTheirPath) {
  startHost();
  // Emptied after the start, so the count of three below covers just the calls made here.
  ovhost::clearHostCommandLog();
  IOrvaMainInternal* main = getMainInternalInterface(nullptr);
  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  main->setPathArgument(u"C:\\Menu\\BASE");
  EXPECT_EQ(io->executeHostCommand(4081, 0), RTNORM);
  EXPECT_EQ(io->executeHostCommand(4070, 0), RTNORM);
  // A command number the host does not know is refused but still logged, which makes three entries
  // from two successes and one failure.
  EXPECT_EQ(io->executeHostCommand(1234, 0), RTERROR);
  auto log = ovhost::hostCommandLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].command, 4070);
  EXPECT_EQ(log[1].path, u"C:\\Menu\\BASE");
  EXPECT_NE(out().find("Menu 4081: C:\\Menu\\BASE"), std::string::npos);

  sds_resbuf value{};
  ASSERT_EQ(getSysvarManagerInterface(nullptr)->getVar(u"UCSICON", &value), RTNORM);
  EXPECT_EQ(value.resval.rint, 3);
  EXPECT_EQ(getSysvarManagerInterface(nullptr)->getVar(u"NOSUCHVAR", &value), RTERROR);
}

// Runs without startHost(): the ribbon and the section path do not depend on a started host.
TEST_F(HostTest, RibbonBarOnlyWhenGivenAndSectionPathsBelowTheUserKey) {
  EXPECT_EQ(ovedGetRibbonBar(), nullptr);
  ovhost::setRibbonBar(59398);
  ASSERT_NE(ovedGetRibbonBar(), nullptr);
  EXPECT_EQ(ovedGetRibbonBar()->dialogControlId(), 59398);
  ovedGetRibbonBar()->resetCommands();
  EXPECT_EQ(ovhost::ribbonResetCount(), 1);
  // Zero takes the ribbon away again, so the accessor goes back to null and the bar set here does
  // not outlast the test.
  ovhost::setRibbonBar(0);
  EXPECT_EQ(ovedGetRibbonBar(), nullptr);
  char16_t path[64] = {};
  ovedGetRegSectionPath(u"Profiles\\P", path, 64);
  EXPECT_EQ(std::u16string(path), ovhost::hostUserKey() + u"\\Profiles\\P");
  // A buffer of 8 holds 7 characters and the terminator, so the longer path is cut to fit and
  // still ends properly.
  char16_t small[8] = {};
  ovedGetRegSectionPath(u"Profiles\\P", small, 8);
  EXPECT_EQ(std::u16string(small).size(), 7u);
}

TEST_F(HostTest, CommandsListsPlugInCommandsByGroup) {
  startHost();
  odedRegCmds()->addCommand(u"GRP_A", u"FIRST", u"PRVNI", 2, noop);
  odedRegCmds()->addCommand(u"GRP_B", u"SECOND", u"SECOND", 0, noop);
  // The first COMMANDS is answered with a group name and lists that group alone (1 command); the
  // second gets an empty line, which lists both groups (2 commands).
  EXPECT_EQ(run(u"COMMANDS\nGRP_A\nCOMMANDS\n\n"), 0);
  std::string o = out();
  EXPECT_NE(o.find("GRP_A FIRST PRVNI 2\n1 commands"), std::string::npos) << o;
  EXPECT_NE(o.find("GRP_B SECOND SECOND 0\n"), std::string::npos);
  EXPECT_NE(o.find("2 commands"), std::string::npos);  // the host's own are left out
  odedRegCmds()->removeGroup(u"GRP_A");
  odedRegCmds()->removeGroup(u"GRP_B");
}

TEST_F(HostTest, ExitCodeIsLeftInTheExitFile) {
  // Each stream is a temporary that closes at the end of its statement, so the script is fully
  // written before the host reads it.
  std::ofstream(dir / "ok.scr") << "LINE\n0,0\n1,1\n\n";
  std::ofstream(dir / "bad.scr") << "NOSUCHCOMMAND\n";
  // Both rounds use the same exit file, so reading exactly "1\n" in the second also shows that the
  // "0\n" of the first was replaced, not appended to.
  for (const auto& [script, code] : {std::pair{"ok.scr", "0\n"}, std::pair{"bad.scr", "1\n"}}) {
    setenv("ORVA_HOST_EXIT_FILE", (dir / "exit").c_str(), 1);
    ovhost::Options o;
    o.nologo = true;
    o.script = path(script);
    ovhost::runHost(o);
    unsetenv("ORVA_HOST_EXIT_FILE");
    std::ifstream in(dir / "exit");
    // Reads the whole file, line end included; a file that was never written gives an empty string
    // and fails the comparison.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), code) << script;
  }
}

namespace {

// Logs the header notices a drawing's reactor hears.
class HeaderNotices : public OdDbDatabaseReactor {
public:
  std::vector<std::string> heard;
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override {
    heard.push_back("will " + win::utf16ToUtf8(name.c_str()));
  }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override {
    heard.push_back("changed " + win::utf16ToUtf8(name.c_str()));
  }
};

}  // namespace

// The display variables the drawing does not keep reach its graphics reactors as header notices, once
// each; the drawing's own (ELEVATION) notify themselves; others and refused values tell nobody.
TEST_F(HostTest, SetvarOfADisplayVariableTellsTheDrawingsReactors) {
  startHost();
  OdDbDatabase* db = CastToOrvaDoc(curDoc())->database();
  // The smart pointer keeps the reactor alive while the services hold its plain address; it is
  // removed below before the pointer goes.
  OdSmartPtr<HeaderNotices> reactor = OdRxObjectImpl<HeaderNotices>::createObject();
  HeaderNotices& notices = *reactor;
  IOrvaReactorServices* services = getOrvaInterfaces()->getReactorServicesInterface();
  services->addDatabaseReactor(db, &notices);
  ASSERT_EQ(run(u"SETVAR\nGRIDMODE\n1\nSETVAR\nSNAPANG\n15\nSETVAR\nELEVATION\n2\nSETVAR\nORTHOMODE\n1\n"), 0);
  // Comparing the whole list checks order and count too: four SETVARs succeed, but ORTHOMODE adds
  // nothing, which leaves three pairs.
  EXPECT_EQ(notices.heard, (std::vector<std::string>{"will GRIDMODE", "changed GRIDMODE", "will SNAPANG", "changed SNAPANG",
                                                     "will ELEVATION", "changed ELEVATION"}));
  notices.heard.clear();
  services->removeDatabaseReactor(db, &notices);
  ASSERT_EQ(run(u"SETVAR\nGRIDMODE\n0\n"), 0);
  EXPECT_TRUE(notices.heard.empty());
}

// A number that is infinite or NaN is refused for a real or point variable, whoever sets it (a LISP setvar,
// an application), and the value stays.
TEST_F(HostTest, SetvarRefusesANumberThatIsNotFinite) {
  startHost();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  sds_resbuf kept{};
  ASSERT_EQ(sds_getvar(u"INSBASE", &kept), RTNORM);
  // Each row spoils a different coordinate, so checking x alone would let the second and third
  // through.
  const double bads[][3] = {{inf, 0, 0}, {0, nan, 0}, {0, 0, -inf}};
  for (const auto& bad : bads) {
    sds_resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = bad[0], rb.resval.rpoint[1] = bad[1], rb.resval.rpoint[2] = bad[2];
    EXPECT_EQ(sds_setvar(u"INSBASE", &rb), RTERROR);
    sds_resbuf now{};
    ASSERT_EQ(sds_getvar(u"INSBASE", &now), RTNORM);
    // A stored NaN would fail here as well, since NaN equals nothing, not even itself.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(now.resval.rpoint[i], kept.resval.rpoint[i]);
  }
  sds_resbuf real{};
  real.restype = RTREAL;
  real.resval.rreal = nan;
  EXPECT_EQ(sds_setvar(u"ELEVATION", &real), RTERROR);
}

// The text prompt tells Enter from a typed empty text, stops at the first blank and drops the keywords
// set up for it.
TEST_F(HostTest, TextPromptAnswersNormalNoneAndCancel) {
  startHost();
  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  // Five answers, one per line: "white" is dropped with the rest of its line, or the second prompt
  // would return it instead of RTNONE.
  ovhost::scriptAppend(u"cool white\n\n\"\"\nFlux\n\x1b\n", u"test");
  struct Case {
    int32_t status;
    std::u16string text;
  } const cases[] = {{RTNORM, u"cool"}, {RTNONE, u""}, {RTNORM, u""}, {RTNORM, u"Flux"}, {RTCAN, u""}};
  // Set once, before the first prompt. "Flux" is among the keywords, yet the fourth prompt returns
  // it as ordinary text with RTNORM.
  io->initGet(0, u"Flux Illuminance");
  for (const Case& c : cases) {
    // Filled beforehand so that a prompt which leaves the answer untouched is caught: none and
    // cancel must empty it too.
    std::u16string answer = u"left over";
    EXPECT_EQ(io->getText(u"\nEnter: ", answer), c.status) << win::utf16ToUtf8(c.text);
    EXPECT_EQ(answer, c.text);
  }
}
