// The bar sheet's view button in Orva.exe through the loader, with the real bar plug-in and view settings
// library, over the cut probe's element of three cuts (P1 current): the sheet ends for the view settings,
// which make the chosen cut current, and shows again; the drawing saved and read back strictly has that cut
// as the element's actual one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LayerStandardCopy.h"
#include "RxDynamicLinker.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "drawing_read.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BarSheetViewHost, ViewButtonMakesTheChosenCutCurrentAndTheSheetShowsAgain)
{
    for (const char16_t* module : {u"PvReoFormwork.orx", u"PvReoBar.orx"})
        odrxDynamicLinker()->loadModule(OdString(module), false);
    const fs::path dir = fs::temp_directory_path() / ("orva-bar-sheet-view-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The sheet's shape type page reads the delivered catalogue and a steel table from the data folders.
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat");
    std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
    const fs::path saved = dir / "after.dwg";
    // Not a plan view: the command asks for no cut view and opens the sheet at once.
    const std::string script = "CUTVIEWELEMENT\nVPOINT\n1,1,1\n"
                               "!dialog\nexpect 135 { click 1006 }\n!end\n"
                               "!dialog\nexpect 129 { select 1023 \"P2\"; ok }\n!end\n"
                               "!dialog\nexpect 135 { cancel }\n!end\n"
                               "YlRcMakeDefBar\nSAVEAS\n" +
                               saved.string() + "\nQUIT\n";
    std::ofstream(dir / "run.scr") << script;
    const fs::path tests = fs::path(ORVA_BIN_DIR).parent_path() / "tests";
    const std::string command = "cd '" + dir.string() + "' && TZRCBIN='" + LayerStandardCopy(dir) + "' TZRCUDAT='" +
                                dir.string() + "' TZRCDAT='" + dir.string() + "' ORVA_REGISTRY='" +
                                (dir / "registry.db").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                                "/Orva.exe' /nologo /ld '" + (tests / "CutViewProbe.orx").string() +
                                "' /ld PvReoConcrete.orx /b run.scr > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = readAll(dir / "out.txt");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
    EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
    EXPECT_EQ(output.find("no actions left"), std::string::npos) << output;
    EXPECT_NE(output.find("ui: dialog PvReoSetView.tzr 129 ended: IDOK"), std::string::npos) << output;
    EXPECT_EQ(countOf(output, "ui: dialog PvReoBar.tzr 135 ended"), 2u) << output;

    const std::string prefix = "CUTVIEWELEMENT formwork=";
    const size_t named = output.find(prefix);
    ASSERT_NE(named, std::string::npos) << output;
    const size_t from = named + prefix.size();
    const std::string handle = output.substr(from, output.find(' ', from) - from);
    OdDbDatabasePtr back = readStrict(saved);
    ASSERT_FALSE(back.isNull()) << output;
    YlRcFormworkPtr element =
        YlRcFormwork::cast(back->getOdDbObjectId(OdDbHandle(std::stoull(handle, nullptr, 16))).openObject());
    ASSERT_FALSE(element.isNull()) << handle << "\n" << output;
    YlRcFormworkCutPtr current = YlRcFormworkCut::cast(element->getActualCut().openObject());
    ASSERT_FALSE(current.isNull()) << output;
    ASSERT_NE(current->getName(), nullptr);
    EXPECT_EQ(std::u16string(current->getName()), u"P2") << output;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
