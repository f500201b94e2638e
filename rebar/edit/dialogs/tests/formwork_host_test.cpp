// The formwork edit sheet in Orva.exe over the real formwork plug-in and this library: an element made by
// the new-element command (its generator dialogs scripted), then its cuts edited through the plug-in's
// edit export with the sheet driven by the script's dialog blocks: a taken name refused, a new one and a
// piece count kept; the drawing read back strictly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "RxDynamicLinker.h"
#include "YlRcFormwork.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string element(const char* name, int y)
{
    const std::string y0 = std::to_string(y), y1 = std::to_string(y + 400);
    return "PLINE\n0," + y0 + "\n2000," + y0 + "\n2000," + y1 + "\n0," + y1 + "\nC\n" +
           "YlRcNewElement\ncutTypes=1 depth=300 count=1 elementName=" + name +
           " sourceHandling=0 GetEntities 2\n#last\n\n";
}

TEST(FormworkEditHost, CutsEditedRenameTheirElement)
{
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
    const fs::path dir = fs::temp_directory_path() / ("orva-formwork-sheet-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The edit probe's cut command hands the first two cuts of the named element to the plug-in, which
    // opens this library's sheet (found in the module folder).
    const std::string script = element("E1", 0) + element("E2", 1000) +
                               "!dialog\ntype 1145 \"E2\"\nclick 1062\ntype 1145 \"E7\"\ntype 1062 \"4\"\n"
                               "snapshot formwork_host\nok\n!end\n"
                               "FWEDITCUTS\nE1\n"
                               "SAVE\n" + (dir / "edit.dwg").string() + "\nQUIT\n";
    const fs::path was = fs::current_path();
    fs::current_path(dir);
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    // The concrete classes of the delivered tables.
    ::setenv("TZRCDAT", (std::string(ORVA_BIN_DIR) + "/DAT").c_str(), 1);
    const std::string out = runHost(dir, script,
                                    "/ld PvReoConcrete.orx /ld '" FORMWORK_DIALOGS_SCRIPTED
                                    "/FormworkDialogsPreload.orx' /ld '" FORMWORK_CMD_MODS "/FormworkEditProbe.orx' ");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    ::unsetenv("TZRCDAT");
    fs::current_path(was);
    EXPECT_EQ(out.find("exit status"), std::string::npos) << out;
    EXPECT_NE(out.find("FWEDITCUTS 2 cuts result"), std::string::npos) << out;
    EXPECT_NE(out.find("dialog PvReoEdit.tzr 146"), std::string::npos) << out;
    EXPECT_NE(out.find("An element of this name exists already."), std::string::npos) << "E2 refused\n" << out;
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "formwork_host.png"));

    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "edit.dwg").string()).c_str()), strict);
    ASSERT_FALSE(db.isNull()) << out;
    for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
    std::map<std::u16string, double> counts;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        if (YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject()); !f.isNull() && f->getName())
            counts[f->getName()] = f->count();
    EXPECT_EQ(counts, (std::map<std::u16string, double>{{u"E2", 1}, {u"E7", 4}})) << out;
    fs::remove_all(dir);
}

}  // namespace
