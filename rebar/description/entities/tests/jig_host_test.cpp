// The description jig and the cut description builder in Orva.exe: the probe plug-in runs each form of
// the jig and the builder while the script answers with drag lines, the keyword, Enter and Escape; the
// stand-in of the dialog library prints its calls (another lacks the row parameters). The picture stays in
// build/tests/description-pictures/.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_run.h"

namespace fs = std::filesystem;

namespace {

// Orva.exe with the cut, bar and description plug-ins and the probe on the script; what it printed.
std::string runScript(const fs::path& dir, const std::string& script) {
  std::ofstream(dir / "run.scr") << script << "QUIT\n";
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "DescJigProbe.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx "
                              "/ld PvReoDescription.orx /ld '" +
                              probe.string() + "' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  return output;
}

fs::path freshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orva-description-jig-" + name + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(DescriptionJigHost, EveryFormAndTheBuilder) {
  const fs::path dir = freshDir("forms-");
  const fs::path picture = dir / "jig.png";
  const std::string output = runScript(
      dir,
      // Before the stand-in dialog library is there, the mask button reaches the real one of bin, which does
      // nothing while no mask dialog is open.
      "NEW\n\nDJONE\nYLRC\n^C\nDJDIALOGS\n"
      // No cuts, then a cut behind an entity that does not open, then cuts.
      "DJREQUIRE\nDJSEAL\nDJREQUIRE\nDJUNSEAL\nDJCUTS\nDJREQUIRE\n"
      // The same point again is no change; the keyword calls the mask button and the drag goes on;
      // Enter in the point drag goes on too; the angle is dragged, then given.
      "DJONE\ndrag 2,2\ndrag 2,2\ndrag 3,3\nYLRC\n\n-800,1500\ndrag 30\n45\n"
      // Enter in the angle drag: the angle 0. Escape in either drag: nothing placed.
      "DJONE\n-800,-600\n\nDJONE\n^C\nDJONE\n3,3\n^C\n"
      // The other prompt until the keyword's call sets the selector; the point slides along X only.
      "DJSELECT\ndrag 3,4\nYLRC\n2000,700\n"
      "DJFREE\n2500,1500\nDJARC\n3300,1500\nDJSEVERAL\n1500,1800\nDJSIDE\ndrag 2500,300\n2500,500\n"
      "DJLINE\n0,2800\nDJWRAP\n3300,-600\n"
      // The row parameters change the row mask: the description shows the new one.
      "DJROWMASK\nYLRC\n3300,700\n"
      // The builder: one description over the three bars of the row cut and the bar cut.
      "DJBUBBLE\ndrag 1000,-300\n1500,-700\n\n"
      "PNGOUT\n" +
          picture.string() + "\n\n\n");
  // The real dialog library shows nothing; then the guard: text 5625 without cuts; 5621 and the walk's
  // end at an entity that does not open. The texts are the text database's, as the probe loads it.
  const std::vector<std::string> guard = LinesStarting(output, {"MessageBox", "REQUIRE"});
  const std::vector<std::string> guardExpected = {
      "MessageBox type=0x00000010 answer=1 caption=\"MOBREL RC\" text=\"The drawing holds no bar cuts to describe.\"",
      "REQUIRE 0",
      "MessageBox type=0x00000010 answer=1 caption=\"MOBREL RC\" text=\"The model space of the drawing cannot be read.\"",
      "MessageBox type=0x00000010 answer=1 caption=\"MOBREL RC\" text=\"The drawing holds no bar cuts to describe.\"",
      "REQUIRE 0", "REQUIRE 1"};
  EXPECT_EQ(guard, guardExpected) << output;

  const std::vector<std::string> expected = {
      "ONE placed=0 null=1 added=0 updates=0 at=- angle=-",
      "DIALOGS 1",
      "CUTS 1",
      "DIALOG OnModelessMaskButton",
      // The second sample at 2,2 was no change: five redraws for six values; the angle was given.
      "ONE placed=1 null=0 added=1 updates=5 at=-800.00,1500.00 angle=45.0",
      "ONE placed=1 null=0 added=1 updates=1 at=-800.00,-600.00 angle=0.0",
      "ONE placed=0 null=1 added=0 updates=0 at=- angle=-",
      "ONE placed=0 null=1 added=0 updates=1 at=- angle=-",
      "CALLBACK",
      "SELECT placed=1 null=0 added=1 updates=2 at=2000.00,300.00 angle=0.0",
      "FREE placed=1 null=0 added=1 updates=1 at=2500.00,1500.00 angle=0.0 class=YlShBarDescription",
      "ARC placed=1 null=0 added=1 updates=1 at=3300.00,1500.00 angle=0.0 class=YlShBarArcDescription",
      "SEVERAL placed=1 null=0 added=1 updates=1 at=1500.00,1800.00 angle=0.0 nodes=1 lines=4 object=1",
      // The side description slides along its legs.
      "SIDE placed=1 null=0 added=1 updates=2 at=2500.00,500.00 angle=0.0",
      "LINE placed=1 null=0 added=1 updates=1 at=0.00,2500.00 angle=0.0 layers=5 colours=1234",
      "WRAP placed=1 null=0 added=1 updates=1 at=3300.00,-600.00 angle=0.0",
      "DIALOG OnRowDescParams",
      "ROWMASK placed=1 null=0 added=1 updates=1 at=3300.00,700.00 angle=0.0 upper=[&N&D1 edited] lower=[&A1]",
      // The bar picked first and the three chosen (one of them the same bar again): four lines, drawn
      // suppressed as the dialog asked, and both cuts list the description.
      "BUBBLE placed=1 null=0 added=1 updates=0 at=1500.00,-700.00 angle=0.0 entries=4 lines=4 suppress=1 "
      "listed=2 same=1 upper=[&N] lower=[&D1]",
  };
  EXPECT_EQ(LinesStarting(output, {"DIALOG", "CUTS", "ONE ", "CALLBACK", "SELECT ", "FREE ", "ARC ", "SEVERAL ",
                                   "SIDE ", "LINE ", "WRAP ", "ROWMASK ", "BUBBLE "}),
            expected)
      << output;

  // The other prompt until the keyword's call switched the selector back; the second prompt never.
  const size_t other = output.find("Other prompt: "), callback = output.find("CALLBACK"),
               main = output.find("Main prompt: ");
  EXPECT_LT(other, callback) << output;
  EXPECT_LT(callback, main) << output;
  EXPECT_EQ(output.find("Main prompt: "), output.rfind("Main prompt: ")) << output;
  EXPECT_EQ(output.find("never shown"), std::string::npos) << output;

  // For a person to look at.
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "description-pictures";
  fs::create_directories(pictures);
  ASSERT_TRUE(fs::exists(picture)) << output;
  fs::copy_file(picture, pictures / "jig.png", fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}

TEST(DescriptionJigHost, RowParametersMissingFromTheDialogLibrary) {
  const fs::path dir = freshDir("lacking-");
  // Text 5024; the drag goes on and the description keeps the row mask it had.
  const std::string output = runScript(dir, "NEW\n\nDJLACKING\nDJCUTS\nDJROWMASK\nYLRC\n3300,700\n");
  const std::vector<std::string> lines = LinesStarting(output, {"MessageBox", "ROWMASK", "DIALOG"});
  const std::vector<std::string> expected = {
      "DIALOGS 1",
      "MessageBox type=0x00000010 answer=1 caption=\"MOBREL RC\" text=\"A function of a rebar plug-in module cannot be "
      "found.\"",
      "ROWMASK placed=1 null=0 added=1 updates=1 at=3300.00,700.00 angle=0.0 upper=[&N&D1] lower=[]"};
  EXPECT_EQ(lines, expected) << output;
  fs::remove_all(dir);
}

}  // namespace
