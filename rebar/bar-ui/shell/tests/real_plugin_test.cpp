// The last step of the sheet's end to end, with the real bar plug-in: the definition record the sheet gave
// the tests' plug-in, after the same shape points, goes to the real plug-in's TypeForms; the drawing saved
// and reopened strictly holds the definition of the mark.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "DbFile.h"
#include "YlRcBarItems.h"
#include "definition_env.h"
#include "host_run.h"
#include "win/text.h"

using namespace bar_host;

TEST(BarLibraryRealPlugin, TheSheetsDefinitionBecomesOneTheDrawingKeeps)
{
    // The real input asks the catalogue shape's three points; the tests' plug-in reads until an empty answer.
    const std::string points = "0,0\n1000,0\n1000,500\n";
    std::vector<uint8_t> bytes;
    {
        const HostRun sheet("real_sheet",
                            "!dialog\nexpect 135 { click 1015 }\n!end\n!dialog\nexpect 135 { ok }\n!end\n"
                            "YlRcMakeDefBar\n" +
                                points + "\nQUIT\n",
                            "");
        ASSERT_TRUE(WIFEXITED(sheet.status)) << sheet.output;
        const std::vector<std::string> defined = linesStarting(sheet.output, "BARCB TypeForms");
        ASSERT_EQ(defined.size(), 1u) << sheet.output;
        const BarDialogParams record = recordOf(defined[0]);
        ASSERT_EQ(record.marks[0], 1);
        const auto* begin = reinterpret_cast<const uint8_t*>(&record);
        bytes.assign(begin, begin + sizeof record);
    }

    const fs::path dir = fs::temp_directory_path() / ("bar_ui_real_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "record.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
    const fs::path saved = dir / "sheet.dwg";
    // The catalogue's type 1, row 0: the points the sheet's pick took, then the record under its mark.
    std::ofstream(dir / "run.scr") << "IPSHAPE\n1\n0\n" << points << "IPFORMSFILE\n" << (dir / "record.bin").string()
                                   << "\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "InputProbe.orx";
    std::string output;
    const int status =
        runOrva("", "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" + probe.string() + "'", dir,
                output);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    ASSERT_EQ(linesStarting(output, "SHAPE ").size(), 1u) << output;
    EXPECT_EQ(linesStarting(output, "SHAPE ")[0].rfind("SHAPE 1 ", 0), 0u) << output;
    EXPECT_EQ(linesStarting(output, "FORMS"), std::vector<std::string>{"FORMS 1 1"}) << output;

    OdDbFileReadOptions strict;
    strict.strict = true;
    std::vector<OdString> warnings;
    strict.warnings = &warnings;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(saved.string()).c_str()), strict);
    ASSERT_FALSE(db.isNull()) << output;
    EXPECT_TRUE(warnings.empty());
    OdDbObjectId id;
    ASSERT_EQ(GetBarDefinitionIdInDatabase(u"1", id, db.get()), 0) << output;
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(id.openObject());
    ASSERT_FALSE(definition.isNull());
    YlRcBarVertexArray vertices;
    definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_GE(vertices.length(), 2);
    fs::remove_all(dir);
}
