// The visibility command in Orva.exe through the rebar loader with the real view settings library: over the
// cut probe's element of three cuts, the sheet's cut visibility hides one cut in its list and ends with OK;
// the drawing saved and read again strictly has that cut hidden and the others as they were, and the run's
// registry holds the page's tools and the preview's camera.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "LayerStandardCopy.h"
#include "PageSettings.h"
#include "RxDynamicLinker.h"
#include "YlRcFormworkCut.h"
#include "drawing_read.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

TEST(SetViewHost, VisibilityCommandHidesTheCutChosenInTheListAndRemembersThePage)
{
    for (const char16_t* module : {u"PvReoFormwork.orx", u"PvReoBar.orx"})
        odrxDynamicLinker()->loadModule(OdString(module), false);
    const fs::path dir = fs::temp_directory_path() / ("orva-setview-host-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path tests = fs::path(ORVA_BIN_DIR).parent_path() / "tests";
    fs::create_directories(tests / "setview");
    const fs::path saved = dir / "after.dwg";
    // Rows as the list shows them: the last made cut first; the actual cut P1 is the last row.
    const std::string script = "CUTVIEWELEMENT\n"
                               "!dialog\ncell 1024 0 1\nsnapshot host-cut-visibility\nok\n!end\n"
                               "YlRcControlVisibility\nSAVEAS\n" +
                               saved.string() + "\nQUIT\n";
    std::ofstream(dir / "run.scr") << script;
    // The layer standard a copy of the delivered one, as the layer manager wants it writable.
    const std::string command = "cd '" + dir.string() + "' && TZRCBIN='" + LayerStandardCopy(dir) +
                                "' ORVA_REGISTRY='" + (dir / "registry.db").string() + "' ORVA_UI_SNAPSHOTS='" +
                                (tests / "setview").string() + "' timeout 120 '" + ORVA_BIN_DIR +
                                "/Orva.exe' /nologo /ld '" + (tests / "CutViewProbe.orx").string() +
                                "' /ld PvReoConcrete.orx /b run.scr > out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.txt");
    const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
    EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
    EXPECT_NE(output.find("ui: dialog PvReoSetView.tzr 129 ended: IDOK"), std::string::npos) << output;

    OdDbDatabasePtr back = readStrict(saved);
    ASSERT_FALSE(back.isNull()) << output;
    std::map<std::u16string, bool> visible;
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(it->objectId().openObject());
        if (cut.isNull() || !cut->getName()) continue;
        visible[cut->getName()] = cut->visibility() == OdDb::kVisible;
    }
    EXPECT_EQ(visible, (std::map<std::u16string, bool>{{u"P1", true}, {u"P2", true}, {u"S1", false}})) << output;

    win::registrySetPath((dir / "registry.db").string());
    const std::optional<PageSettings> page = LoadPageSettings();
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->formwork.has_value());
    EXPECT_TRUE(page->type.has_value());
    EXPECT_TRUE(page->camera.has_value()) << "the preview's camera was not stored";
    fs::remove_all(dir);
}

}  // namespace
