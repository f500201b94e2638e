// The save-name dialog driven by the scripted user: the extension added to a proposal, names refused with
// a warning, blanks ignored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "OrvaPC3EditorApp.h"
#include "OvChangeCfgDlg.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Script, transcript and message box log are shared by the process, so they are cleared before
// each test; otherwise one test could find the lines or boxes of another.
class SaveNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::script::clear();
        ui::transcript::clear();
        win::msgBoxClear();
        std::filesystem::create_directories(PC3_SNAPSHOT_DIR);
        setenv("ORVA_UI_SNAPSHOTS", PC3_SNAPSHOT_DIR, 1);
    }
    void TearDown() override
    {
        ui::script::clear();
        win::msgBoxClear();
    }
    // The script has to be loaded before DoModal, which returns only when the dialog has closed.
    // An action that failed shows up as a log line with "error" in it and fails the test, while
    // the dialog's code is still returned.
    INT_PTR run(OvChangeCfgDlg& dialog, const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        const INT_PTR code = dialog.DoModal();
        for (const std::string& line : ui::script::log()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
        return code;
    }
    static bool logged(const std::string& part)
    {
        for (const std::string& line : ui::transcript::lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // As a member it exists before the test body builds a dialog and is destroyed only after
    // TearDown.
    PC3ResourceSentry resources;
};

}  // namespace

TEST_F(SaveNameTest, ProposalWithoutExtensionGetsItAndSaysSo)
{
    OvChangeCfgDlg dialog(CString(u"C:\\Cfg\\Plotter"));
    EXPECT_TRUE(dialog.extensionAdded());
    // A picture left by an earlier run is deleted first, so that finding it afterwards proves this
    // run drew it.
    std::filesystem::remove(PC3_SNAPSHOT_DIR "/pc3_save_name.png");
    EXPECT_EQ(run(dialog, u"snapshot pc3_save_name\nok"), IDOK);
    EXPECT_TRUE(std::filesystem::exists(PC3_SNAPSHOT_DIR "/pc3_save_name.png"));
    EXPECT_EQ(dialog.path().str(), u"C:\\Cfg\\Plotter.pc3");
    EXPECT_TRUE(logged("static 531 \"The extension .pc3 was added"));

    // The extension is compared without regard to case, and the spelling given is kept.
    OvChangeCfgDlg kept(CString(u"C:\\Cfg\\Plotter.PC3"));
    EXPECT_FALSE(kept.extensionAdded());
    EXPECT_EQ(run(kept, u"ok"), IDOK);
    EXPECT_EQ(kept.path().str(), u"C:\\Cfg\\Plotter.PC3");
}

TEST_F(SaveNameTest, NamesThatAreNoConfigurationAreRefused)
{
    // path is read for accepted names only, so the refused ones carry a null pointer.
    struct Case {
        const char16_t* typed;
        bool accepted;
        const char16_t* path;
    };
    const Case cases[] = {
        {u"C:\\Cfg\\Plotter.txt", false, nullptr},
        {u"C:\\Cfg\\.pc3", false, nullptr},
        {u"C:\\Cfg\\", false, nullptr},
        {u"C:\\Cfg\\Plotter", false, nullptr},
        {u"C:\\Cfg\\Plotter.pc3x", false, nullptr},
        {u"  D:\\x\\Name.Pc3  ", true, u"D:\\x\\Name.Pc3"},
        {u"Plain.pc3", true, u"Plain.pc3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        // The log is emptied for each case, since the count of exactly one warning below would
        // otherwise include earlier cases.
        win::msgBoxClear();
        OvChangeCfgDlg dialog(CString(u"C:\\Cfg\\Old.pc3"));
        std::u16string quoted;
        for (const char16_t* p = c.typed; *p; ++p) {
            if (*p == u'\\') quoted += u'\\';
            quoted += *p;
        }
        const std::u16string actions = u"type 900 \"" + quoted + u"\"\nok";
        const INT_PTR code = run(dialog, actions.c_str());
        const auto boxes = win::msgBoxLog();
        if (c.accepted) {
            EXPECT_EQ(code, IDOK);
            // The padded case comes back without its outer blanks, while the case of the extension
            // stays as typed.
            EXPECT_EQ(dialog.path().str(), c.path);
            EXPECT_TRUE(boxes.empty());
        } else {
            // The warning names the text; the dialog stays open until its actions run out.
            EXPECT_EQ(code, IDCANCEL);
            // An assertion that ends the test here, because boxes[0] is read next.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(c.typed), std::u16string::npos);
            EXPECT_EQ(boxes[0].caption, u"Save Plotter Configuration");
            // The type also holds the button flags, so the mask leaves just the icon to compare.
            EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
            // A refused name is not taken over: the path is still the one the dialog was built
            // with.
            EXPECT_EQ(dialog.path().str(), u"C:\\Cfg\\Old.pc3");
        }
    }
}

TEST_F(SaveNameTest, BlanksOnlyKeepTheDialogOpenWithoutAWord)
{
    OvChangeCfgDlg dialog(CString(u"C:\\Cfg\\Old.pc3"));
    // The first ok meets blanks and must leave the dialog open; only then can the second type and
    // ok run and give New.pc3.
    EXPECT_EQ(run(dialog, u"type 900 \"   \"\nok\ntype 900 \"C:\\\\Cfg\\\\New.pc3\"\nok"), IDOK);
    EXPECT_TRUE(win::msgBoxLog().empty());
    EXPECT_EQ(dialog.path().str(), u"C:\\Cfg\\New.pc3");
}
