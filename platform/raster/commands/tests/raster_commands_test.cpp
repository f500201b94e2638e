// The six raster commands on the kit's command stack: their names, flags and refusal to be undefined,
// and each run by the host as a typed command.
#include <gtest/gtest.h>

#include "OdError.h"
#include "OrvaCommon.h"
#include "RasterApplicationFixture.h"
#include "RasterCommands.h"
#include "image_writers.h"
#include "ui/script.h"
#include "ui/transcript.h"

namespace {

class RasterCommandObjects : public RasterApplication {
protected:
    void SetUp() override
    {
        RasterApplication::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(testimg::writePng((dir_ / "plan.png").string(), testimg::pattern(40, 30, 120), testimg::PngOptions()));
        OrvaSharedGlobals::SetImageParameters(0, 0, 0, 0, 1);
        OrvaSharedGlobals::SetImageAttachPath(nullptr);
        ui::script::clear();
    }
    void TearDown() override
    {
        ui::script::clear();
        OrvaSharedGlobals::SetImageAttachPath(nullptr);
        RasterApplication::TearDown();
    }
    std::u16string plan() const { return win::utf8ToUtf16((dir_ / "plan.png").string()); }
    // The host's pending attach request of one file.
    void pend(const std::u16string& path) const
    {
        sds_resbuf rb{};
        rb.restype = RTSTR;
        rb.resval.rstring = const_cast<char16_t*>(path.c_str());
        OrvaSharedGlobals::SetImageAttachPath(&rb);
    }
};

TEST_F(RasterCommandObjects, SixCommandsOfOneGroupInTheirOrder)
{
    struct Row {
        const char* global;
        const char* local;
    } rows[] = {{"_IMAGECLIP", "IMAGECLIP"},         {"_IMAGEABOUT", "IMAGEABOUT"}, {"_-IMAGEATTACH", "-IMAGEATTACH"},
                {"_IMAGEATTACH", "IMAGEATTACH"},     {"_-IMAGE", "-IMAGE"},         {"_IMAGE", "IMAGE"}};
    OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(u"ORVA_COMMAND_MIREN");
    ASSERT_FALSE(it.isNull());
    size_t n = 0;
    for (; !it->done(); it->next(), ++n) {
        OdEdCommandPtr command = OdEdCommand::cast(it->object().get());
        ASSERT_FALSE(command.isNull());
        ASSERT_LT(n, std::size(rows));
        EXPECT_EQ(utf8(command->globalName().c_str()), rows[n].global);
        EXPECT_EQ(utf8(command->localName().c_str()), rows[n].local);
        EXPECT_EQ(utf8(command->groupName().c_str()), "ORVA_COMMAND_MIREN");
        EXPECT_EQ(command->flags(), 0) << rows[n].global;
        EXPECT_EQ(command->module(), nullptr);
        try {
            command->undefine(true);
            ADD_FAILURE() << rows[n].global << " was undefined";
        } catch (const OdError& e) {
            EXPECT_EQ(int(e.code()), 3) << rows[n].global;
        }
    }
    EXPECT_EQ(n, std::size(rows));
    // TRANSPARENCY stays a LISP function only.
    EXPECT_TRUE(odedRegCmds()->lookupCmd(u"TRANSPARENCY").isNull());
}

TEST_F(RasterCommandObjects, TheAttachCommandsTakeThePendingFilesOnce)
{
    // IMAGEATTACH with a pending file: its dialog, no file asked; the request is gone afterwards.
    pend(plan());
    ASSERT_TRUE(ui::script::load(u"ok"));
    ovhost::clearOutput();
    ASSERT_EQ(run(u"IMAGEATTACH\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(utf8(ovhost::output()).find("Image file name"), std::string::npos) << utf8(ovhost::output());
    EXPECT_EQ(attached().size(), 1u);
    EXPECT_TRUE(OrvaSharedGlobals::GetImageAttachPath().empty());
    // The next IMAGEATTACH asks the file (a script runs: on the command line).
    ASSERT_TRUE(ui::script::load(u"cancel"));
    ovhost::clearOutput();
    run(u"IMAGEATTACH\n" + plan() + u"\n");
    EXPECT_NE(utf8(ovhost::output()).find("Image file name"), std::string::npos) << utf8(ovhost::output());
    EXPECT_EQ(attached().size(), 1u);

    // -IMAGEATTACH with a pending file and without one (then it asks the file itself).
    pend(plan());
    ovhost::clearOutput();
    ASSERT_EQ(run(u"-IMAGEATTACH\n7,8\n1\n0\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(utf8(ovhost::output()).find("Image file name"), std::string::npos) << utf8(ovhost::output());
    ASSERT_EQ(attached().size(), 2u);
    EXPECT_TRUE(OrvaSharedGlobals::GetImageAttachPath().empty());
    ASSERT_EQ(run(u"-IMAGEATTACH\n" + plan() + u"\n9,9\n1\n0\n"), 0) << utf8(ovhost::output());
    EXPECT_EQ(attached().size(), 3u);
}

TEST_F(RasterCommandObjects, TheOtherCommandsRunTheirOperations)
{
    // -IMAGE asks the option and the names.
    ovhost::clearOutput();
    ASSERT_EQ(run(u"-IMAGE\nL\n*\n"), 0) << utf8(ovhost::output());
    EXPECT_NE(utf8(ovhost::output()).find("Total image instances: 3"), std::string::npos) << utf8(ovhost::output());
    // IMAGEABOUT shows the information dialog; IMAGECLIP asks for an image.
    ui::transcript::clear();
    ASSERT_TRUE(ui::script::load(u"ok"));
    ASSERT_EQ(run(u"IMAGEABOUT\n"), 0);
    std::string dialogs;
    for (const std::string& line : ui::transcript::lines()) dialogs += line + "\n";
    EXPECT_NE(dialogs.find("dialog MirenRasterRes.dll 110"), std::string::npos) << dialogs;
    // (The clip's closing redraw names REDRAW, which the host does not have: the script counts that line as
    // failed, so only the result is looked at.)
    run(u"IMAGECLIP\n" + handles_[0] + u"\n\nOn\n");
    EXPECT_TRUE(flags(0) & 4) << utf8(ovhost::output());
    // IMAGE: the manager, closed by the user.
    ovhost::clearOutput();
    ui::transcript::clear();
    ASSERT_TRUE(ui::script::load(u"cancel"));
    EXPECT_EQ(run(u"IMAGE\n"), 0) << utf8(ovhost::output());
    std::string manager;
    for (const std::string& line : ui::transcript::lines()) manager += line + "\n";
    EXPECT_NE(manager.find("dialog MirenRasterRes.dll 129 ended: IDCANCEL"), std::string::npos) << manager;

    // Without a drawing window IMAGE only says so.
    ASSERT_EQ(run(u"CLOSE\nCLOSE\n"), 0) << utf8(ovhost::output());
    ovhost::clearOutput();
    ui::transcript::clear();
    run(u"IMAGE\n");
    EXPECT_NE(utf8(ovhost::output()).find("The command needs a drawing window."), std::string::npos)
        << utf8(ovhost::output());
    for (const std::string& line : ui::transcript::lines()) EXPECT_EQ(line.find("129"), std::string::npos) << line;
}

}  // namespace
