// Orva.exe end to end: a plug-in command hands PC3EDIT a printer, the scripted user edits the Device tab
// (raster, TrueType, the driver's copies), saves with Save As and confirms the name; PC3GETDEVMODE then
// answers the printer and the edited copies of the file written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "OvPlotCfg3.h"
#include "print/winspool.h"
#include "win/path.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Reads the bytes unaltered. A file that cannot be opened gives an empty string, so a host that
// never wrote its log shows as failed searches and not as an exception.
std::string readText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Pc3Orva, PrinterEditedAndSavedInTheHost)
{
    // mkdtemp overwrites the X characters in place, so this has to be a writable array, and it
    // names the folder only after the call. Each run gets its own folder and cannot pick up files
    // of an earlier one.
    char pattern[] = "/tmp/orva-pc3-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "plotters");
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before the host is started. The script below is written the same way.
    std::ofstream(dir / "printers.txt") << "printer=Laser A4\nport=LPT1:\noutput=pdf\ndpi=100\npaper=9,2100,2970,A4\n";
    const std::string target = (dir / "plotters" / "Office.pc3").string();
    // The dialog blocks stand before the command that opens the dialogs. Three edits are followed
    // to the end of the test: "select 505 3" returns as ism_max 3, the TrueType choice as
    // truetype_as_text false, and the typed "2" as the number of copies.
    std::ofstream(dir / "edit.scr")
        << "!dialog\nexpect 0 { tab 2; select 508 \"Raster Graphics <Raster: 50> <Shaded viewports: 6> <OLE: 6>\"; "
           "select 505 3; select 508 \"TrueType Text <Text>\"; check 604 1; select 508 \"Custom Properties\"; expect 2000 { type 2001 \"2\"; ok } click 517; "
           "answer no; click 532; file \""
        << target << "\"; click 506; snapshot pc3_orva_device; ok }\n!end\n"
        << "!dialog\nexpect 106 { ok }\n!end\n"
        << "PC3EDITRUN\nLaser A4\n";
    const std::string log = (dir / "orva.txt").string();
    // The configuration files are packed through temporary files, here as in the host.
    fs::create_directories(dir / "tmp");
    setenv("TMP", (dir / "tmp").c_str(), 1);
    // Paths are in single quotes for the shell. The timeout ends a host that still waits for a
    // dialog after 120 seconds with a nonzero status, so a script that no longer fits the dialogs
    // fails the test instead of hanging it. Errors go into the same log, which the checks print
    // when they fail.
    const std::string command = "TMP='" + (dir / "tmp").string() + "' ORVA_PRINTERS='" + (dir / "printers.txt").string() + "' ORVA_PLOTTERS='" +
                                (dir / "plotters").string() + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                                "' ORVA_UI_SNAPSHOTS='" PC3_SNAPSHOT_DIR "' timeout 120 '" ORVA_BIN_DIR
                                "/Orva.exe' /nologo /ld OrvaPC3Editor.orx /ld '" PC3_TEST_DIR "/Pc3EditRun.orx' /b '" +
                                (dir / "edit.scr").string() + "' > '" + log + "' 2>&1";
    fs::create_directories(PC3_SNAPSHOT_DIR);
    EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
    const std::string out = readText(log);
    EXPECT_NE(out.find("fileName=Office.pc3 result=1"), std::string::npos) << out;
    EXPECT_NE(out.find("printerName=Laser A4 copies=2"), std::string::npos) << out;

    bool changed = false;
    // The saved file is read by the model in this process too, so the result does not rest on what
    // the host printed about it.
    OdSharedPtr<OvPlotCfg3> saved = OvPlotCfg3::read(OdString(std::u16string_view(win::utf8ToUtf16(target))), changed);
    ASSERT_FALSE(saved.isNull()) << out;
    EXPECT_EQ(saved->res_color_mem.ism_max, 3);
    EXPECT_FALSE(saved->meta.truetype_as_text);
    EXPECT_EQ(saved->media.number_of_copies, 2);
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing. A fatal assertion returns
    // before this line, which leaves the folder and its log in place.
    fs::remove_all(dir, ec);
}

// PC3EDIT typed at the prompt asks for the file or printer and opens the editor on it; an empty answer
// says that nothing was edited.
TEST(Pc3Orva, TypedAtThePromptItAsksWhatToEdit)
{
    char pattern[] = "/tmp/orva-pc3-typed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "plotters");
    fs::create_directories(dir / "tmp");
    std::ofstream(dir / "printers.txt") << "printer=Laser A4\nport=LPT1:\noutput=pdf\ndpi=100\npaper=9,2100,2970,A4\n";
    // Editor dialogs are scripted once although PC3EDIT is typed twice: the second answer is an
    // empty line, which must end the command without opening the editor.
    std::ofstream(dir / "edit.scr") << "!dialog\nexpect 0 { tab 2; select 508 \"Raster Graphics <Raster: 50> <Shaded viewports: 6> "
                                       "<OLE: 6>\"; select 505 3; ok }\n!end\n"
                                    << "!dialog\nexpect 106 { ok }\n!end\n"
                                    << "PC3EDIT\nLaser A4\nPC3EDIT\n\n";
    const std::string log = (dir / "orva.txt").string();
    // Loads the editor module alone, without the helper plug-in of the test above, since here the
    // command itself asks for the printer.
    const std::string command = "TMP='" + (dir / "tmp").string() + "' ORVA_PRINTERS='" + (dir / "printers.txt").string() +
                                "' ORVA_PLOTTERS='" + (dir / "plotters").string() + "' ORVA_REGISTRY='" +
                                (dir / "registry.db").string() + "' timeout 120 '" ORVA_BIN_DIR
                                "/Orva.exe' /nologo /ld OrvaPC3Editor.orx /b '" + (dir / "edit.scr").string() + "' > '" + log +
                                "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
    const std::string out = readText(log);
    EXPECT_NE(out.find("Enter a plotter configuration file (.pc3) or a printer name: Laser A4"), std::string::npos) << out;
    EXPECT_NE(out.find("PC3EDIT: no plotter configuration or printer was named; nothing was edited."), std::string::npos) << out;
    bool changed = false;
    // The script names no file, so "Laser A4.pc3" in the plotters folder must come from the
    // printer name typed at the prompt.
    OdSharedPtr<OvPlotCfg3> saved =
        OvPlotCfg3::read(OdString(std::u16string_view(win::utf8ToUtf16((dir / "plotters" / "Laser A4.pc3").string()))), changed);
    ASSERT_FALSE(saved.isNull()) << out;
    EXPECT_EQ(saved->res_color_mem.ism_max, 3);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
