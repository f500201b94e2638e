// The cut view commands through the host program with the real dialog library of the module folder: the drawing
// dialog chooses a formwork cut of the element in its list, its OK makes a view placed by the drag
// samples (the layer standard a copy of the delivered one; the probe's element has no plan to go back to); the bar cut visibility command's dialog, beside the
// command, hides, shows, restyles and undoes through the plug-in and ends with OK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LayerStandardCopy.h"
#include "host_run.h"

namespace fs = std::filesystem;

namespace {

const char* const kModules =
    "/ld PvReoBase.orx /ld PvReoLayerManager.orx /ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx ";

struct HostRun {
  fs::path dir;
  explicit HostRun(const char* name) : dir(fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~HostRun() { fs::remove_all(dir); }
  // The host's output for the script; the dialogs' pictures into build/tests/cut.
  std::string host(const std::string& script, const char* modules = kModules) const {
    std::ofstream(dir / "run.scr") << script;
    const fs::path tests = fs::path(ORVA_BIN_DIR).parent_path() / "tests";
    fs::create_directories(tests / "cut");
    const std::string command = "cd '" + dir.string() + "' && TZRCBIN='" + LayerStandardCopy(dir) + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' ORVA_UI_SNAPSHOTS='" + (tests / "cut").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                                "/Orva.exe' /nologo /ld '" + (tests / "CutViewProbe.orx").string() + "' " + modules +
                                "/b run.scr > out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.txt");
    std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
    return output;
  }
};

TEST(CutViewDialogsHost, TheDrawingDialogsChosenCutMakesAView) {
  const HostRun run("orva-cut-dialogs-draw-");
  const std::string output = run.host(
      "CUTVIEWELEMENT\n"
      "!dialog\nselect 1001 1\nsnapshot host-drawing-dialog\nok\n!end\n"
      "CUTVIEWCMD\ndrag 0,-1800\n0,-2000\n0\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_NE(output.find("ui: dialog PvReoCutView.tzr 140 ended: IDOK"), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"CUTVIEWCMD "}), (std::vector<std::string>{"CUTVIEWCMD views=1 barcuts=1 images=1"}))
      << output;
}

// An answer that is neither the view's point nor its angle is refused with the host's words and asked again;
// the view is still placed.
TEST(CutViewDialogsHost, AnUnreadableAnswerIsAskedAgainNotTheViewDropped) {
  const HostRun run("orva-cut-dialogs-again-");
  const std::string output = run.host(
      "CUTVIEWELEMENT\n"
      "!dialog\nselect 1001 1\nok\n!end\n"
      "CUTVIEWCMD\ndrag 0,-1800\nabc\n0,-2000\nxyz\n0\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_NE(output.find("Invalid point."), std::string::npos) << output;
  EXPECT_NE(output.find("Requires valid numeric angle or second point."), std::string::npos) << output;
  EXPECT_EQ(LinesStarting(output, {"CUTVIEWCMD "}), (std::vector<std::string>{"CUTVIEWCMD views=1 barcuts=1 images=1"}))
      << output;
}

// The same through the loader plug-in, which loads the rebar plug-ins and forwards its command by name.
TEST(CutViewDialogsHost, TheLoadersMakeCutViewCommandGoesThroughTheDrawingDialog) {
  const HostRun run("orva-cut-dialogs-loader-");
  const std::string output = run.host(
      "CUTVIEWELEMENT\n"
      "!dialog\nselect 1001 1\nok\n!end\n"
      "YlRcMakeCutView\ndrag 0,-1800\n0,-2000\n0\nCUTVIEWBARS\nQUIT\n",
      "/ld PvReoConcrete.orx ");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_NE(output.find("ui: dialog PvReoCutView.tzr 140 ended: IDOK"), std::string::npos) << output;
  EXPECT_NE(output.find("Insertion point of the cut view:"), std::string::npos) << output;
  // The element's bar cut seen in the new view.
  EXPECT_EQ(LinesStarting(output, {"CUTVIEWBAR "}).size(), 1u) << output;
}

// The loader's texts command over the pre-selected views: the modal sheet of the descriptions, its text
// written into every view; Cancel leaves them as they are.
TEST(CutViewDialogsHost, TheLoadersTextsCommandChangesTheSelectedViewsDescriptions) {
  const HostRun run("orva-cut-dialogs-texts-");
  const std::string output = run.host(
      "CUTVIEWMAKE\nat\nCUTVIEWMAKE\nat double\nCUTVIEWPICKFIRST\n"
      "!dialog\ntype 1012 \"Loader\"\nok\n!end\nYlRcChangeDescCutview\nCUTVIEWPICKFIRST\n"
      "!dialog\ntype 1012 \"Cancelled\"\ncancel\n!end\nYlRcChangeDescCutview\nCUTVIEWPICKFIRST\n"
      "!dialog\ncancel\n!end\nCUTVIEWDESC\nQUIT\n",
      "/ld PvReoConcrete.orx ");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
  const std::vector<std::string> views = LinesStarting(output, {"CUTVIEWDESC "});
  ASSERT_EQ(views.size(), 2u) << output;
  for (const std::string& view : views) EXPECT_NE(view.find(" description=Loader "), std::string::npos) << output;
}

TEST(CutViewDialogsHost, TheVisibilityDialogHidesShowsRestylesUndoesAndEnds) {
  const HostRun run("orva-cut-dialogs-visibility-");
  const std::string output = run.host(
      "CUTVIEWMAKE\nat\nCUTVIEWMAKE\nat\nCUTVIEWPICKBAR\nCUTVIEWMODIF\n\n"
      "!window 143\nclick 1060\nclick 1061\nclick 1060\nclick 1071\nclick 1072\nclick 1070\nclick 1072\nclick 2\n"
      "ok\n!end\n"
      "CUTVIEWBARS\nQUIT\n");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_NE(output.find("ui: dialog PvReoCutView.tzr 143 closed"), std::string::npos) << output;
  // Hidden, shown, hidden again; drawn as type 2, then as type 1, which the undo takes back; the other
  // view's bar cut untouched.
  EXPECT_EQ(LinesStarting(output, {"CUTVIEWBAR "}),
            (std::vector<std::string>{"CUTVIEWBAR 26 mark=4 visible=0 type=2", "CUTVIEWBAR 33 mark=4 visible=1 type=0"}))
      << output;
}

}  // namespace
