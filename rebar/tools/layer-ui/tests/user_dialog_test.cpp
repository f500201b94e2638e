// The user layer sets dialog driven by the scripted user on a manager of the real layer manager plug-in
// (users of key word 2), with the built text database: making a user current, the new user's name, the
// deletion of users, the group's checks, OK and Cancel, choose mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LayerDllApp.h"
#include "help_log.h"
#include "LayerUserDialog.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "YlRcLayerManager.h"
#include "layer_env.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Each test starts with two key words made in memory: the first without listed users, the second
// with P1, P2 and USER1 in that order. The call record is a member, so a test can read the chosen
// user and the group after the dialog has closed.
class UserDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.tzr").c_str()), nullptr);
        registry = std::filesystem::temp_directory_path() / ("orva-layer-ui-" + std::to_string(::getpid()) + ".db");
        win::registrySetPath(registry.string());
        ui::script::clear();
        win::msgBoxClear();
        // Users are written as name, colour number and linetype, divided by colons, with a bar
        // between two users. The order matters, as the first user of a key word is its current
        // one.
        manager = MakeManager({{u"FORMWORK", u"Formwork", u"F_"}, {u"BAR", u"Bars", u"<BAR group>"}},
                              {u"", u"P1:1:CONTINUOUS|P2:3:DASHED|USER1:7:CONTINUOUS"});
    }
    void TearDown() override
    {
        ui::script::clear();
        win::registrySetPath("");
        std::filesystem::remove(registry);
    }
    // Runs the dialog on key word 2 with the script; its result.
    int32_t run(const char16_t* script, int32_t chooseMode = 0, const char16_t* preselected = u"")
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        LayerResources resources;
        // Starts from an empty record, so no answer of an earlier run can pass for the result of
        // this one.
        call = LayerUserCall{};
        call.manager = manager.get();
        call.keyWord = 2;
        call.chooseMode = chooseMode;
        call.hidePick = 1;
        call.prompt = u"Bars";
        // The group is set afresh for each run, even when an earlier run of the same test stored
        // another one in the manager.
        call.group = u"<BAR group>";
        call.preselectedUser = preselected;
        return RunLayerUserDialog(call);
    }
    // The users of key word 2 in order, with colour and linetype.
    std::u16string users()
    {
        std::u16string all;
        // Follows the linked list from its head, so the text shows the order as well:
        // P1:1:CONTINUOUS;P2:3:DASHED; means that P1 is current. Sets are numbered from 1.
        for (TZkeyUser* user = YlRcLayerManager::userSetAt(manager->userSets(), 2)->users; user; user = user->next)
            all += std::u16string(user->name()) + u":" + win::intToText(user->color()) + u":" + user->ltype() + u";";
        return all;
    }
    // Returns the texts in the order the boxes appeared. The log grows over several runs, so a
    // test with more than one run clears it in between.
    std::vector<std::u16string> boxes()
    {
        std::vector<std::u16string> texts;
        for (const auto& box : win::msgBoxLog()) texts.push_back(box.text);
        return texts;
    }
    StandardFolder folder;
    YlRcLayerManagerPtr manager;
    LayerUserCall call;
    std::filesystem::path registry;
};

}  // namespace

// The script selects row 1, which is P2, and makes it current with 1012. P2 moves to the head of
// the list, the others keep their order behind it, and the change reaches the manager with OK.
TEST_F(UserDialog, TheChosenRowBecomesTheCurrentUserOnOk)
{
    EXPECT_EQ(run(u"cell 1001 1 0\nclick 1012\nok\n"), IDOK);
    EXPECT_EQ(users(), u"P2:3:DASHED;P1:1:CONTINUOUS;USER1:7:CONTINUOUS;");
    EXPECT_EQ(call.chosenUser, u"P2");
    EXPECT_EQ(call.group, u"<BAR group>");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UserDialog, TwoSelectedRowsCannotBothBeCurrent)
{
    // The ctrl click adds row 1 to the selection instead of replacing it. The answer to the
    // message box is queued before the click that raises it.
    EXPECT_EQ(run(u"cell 1001 0 0\ncell 1001 1 0 ctrl\nanswer ok\nclick 1012\nok\n"), IDOK);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{LayerText(51)});
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;P2:3:DASHED;USER1:7:CONTINUOUS;");
}

TEST_F(UserDialog, ANewUserTakesTheFirstFreeNumberRegardlessOfCase)
{
    // USER1 exists: the new user is USER2, with the colour and linetype of the template row.
    EXPECT_EQ(run(u"cell 1001 1 0\nclick 1013\nkey focus enter\nok\n"), IDOK);
    // The selected row 1 is the template, so the new user takes colour 3 and DASHED from P2. It is
    // appended at the end and does not become current.
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;P2:3:DASHED;USER1:7:CONTINUOUS;USER2:3:DASHED;");
    // Number 1 is taken by user1 in spite of its lower case and 3 by USER3, so the gap at 2 is
    // used. The new user still goes to the end of the list, behind USER3.
    manager = MakeManager({{u"FORMWORK", u"Formwork", u"F_"}, {u"BAR", u"Bars", u"<BAR group>"}},
                          {u"", u"P1:1:CONTINUOUS|user1:2:DASHED|USER3:2:DASHED"});
    EXPECT_EQ(run(u"cell 1001 0 0\nclick 1013\nkey focus enter\nok\n"), IDOK);
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;user1:2:DASHED;USER3:2:DASHED;USER2:1:CONTINUOUS;");
}

// The runs build on one another: three users, then two after USER1 is deleted, then one after P2
// is deleted.
TEST_F(UserDialog, DeletingKeepsTheCurrentUser)
{
    // Rows 0 and 2 are selected. The first box asks for the deletion, the second appears because
    // the current user is among the rows: P1 stays and only USER1 goes.
    EXPECT_EQ(run(u"cell 1001 0 0\ncell 1001 2 0 ctrl\nanswer yes\nanswer ok\nclick 1014\nok\n"), IDOK);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0], LayerText(36));
    EXPECT_EQ(boxes()[1], LayerText(52));
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;P2:3:DASHED;");

    win::msgBoxClear();
    // The first row starts selected; toggled off, nothing is selected.
    EXPECT_EQ(run(u"cell 1001 0 0 ctrl\nanswer ok\nclick 1014\nok\n", 0), IDOK);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{LayerText(67)});
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;P2:3:DASHED;");

    // Deleting the second row: the first becomes current again.
    win::msgBoxClear();
    EXPECT_EQ(run(u"cell 1001 1 0\nanswer yes\nclick 1014\nok\n", 0), IDOK);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{LayerText(36)});
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;");

    // No answers Yes: nothing goes.
    win::msgBoxClear();
    EXPECT_EQ(run(u"answer no\nclick 1014\nok\n", 0), IDOK);
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;");
}

TEST_F(UserDialog, TheGroupIsCheckedOnEnterAndTheDialogStaysOpen)
{
    // 31 - 5 (USER1): a group of 26 characters fits, 27 do not.
    const std::u16string fits(26, u'G'), tooLong(27, u'G');
    // Both texts are entered in one run. The second can only be typed if the dialog is still open
    // after the first was refused, and the single box shows that the 26 characters raised no
    // message.
    EXPECT_EQ(run((u"type 1016 \"" + tooLong + u"\"\nanswer ok\nkey 1016 enter\ntype 1016 \"" + fits +
                   u"\"\nkey 1016 enter\nok\n").c_str()),
              IDOK);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{LayerText(39)});
    EXPECT_EQ(call.group, fits);
    // The accepted group has to reach the manager's key word as well as the call record.
    EXPECT_EQ(std::u16string(YlRcLayerManager::keyWordAt(manager->keyWords(), 2)->group()), fits);

    win::msgBoxClear();
    EXPECT_EQ(run(u"type 1016 \"A*B\"\nanswer ok\nkey 1016 enter\nok\n"), IDOK);
    EXPECT_EQ(boxes(), std::vector<std::u16string>{LayerText(38)});
    // The refused text leaves the group that run() passed in, which is why the result is not the
    // 26 characters of the run before.
    EXPECT_EQ(call.group, u"<BAR group>");
}

TEST_F(UserDialog, CancelWritesTheColumnWidthsOnly)
{
    // P2 is made current inside the dialog and then dropped by Cancel, so the order in the manager
    // stays as it was.
    EXPECT_EQ(run(u"cell 1001 1 0\nclick 1012\ncancel\n"), IDCANCEL);
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;P2:3:DASHED;USER1:7:CONTINUOUS;");
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(u"YlRcLayerManager", u"CLayerUser"));
    uint32_t width = 0;
    EXPECT_TRUE(reg.GetTzDword(u"UserColor", &width));
    // The second column was not resized, so its stored width is the default one.
    EXPECT_EQ(width, static_cast<uint32_t>(layerUserWidths[1]));
    reg.CloseTzKey();
}

// Choose mode returns a row without making it current, so the chosen user and the unchanged order
// are checked together.
TEST_F(UserDialog, ChooseModeAnswersTheChosenRow)
{
    EXPECT_EQ(run(u"ok\n", 1, u"P2"), IDOK);
    EXPECT_EQ(call.chosenUser, u"P2");
    EXPECT_EQ(users(), u"P1:1:CONTINUOUS;P2:3:DASHED;USER1:7:CONTINUOUS;") << "the order stays";
    // The preselection is compared with case: p2 does not match P2, so row 0 with P1 stays
    // selected.
    EXPECT_EQ(run(u"ok\n", 1, u"p2"), IDOK);
    EXPECT_EQ(call.chosenUser, u"P1") << "an unknown preselection leaves row 0";
    // A picture of the dialog for a person to look at.
    std::filesystem::create_directories(LAYER_UI_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", LAYER_UI_PICTURES, 1);
    // A click on row 2 overrides the preselected P2, which gives USER1.
    EXPECT_EQ(run(u"snapshot layer-user-1024\ncell 1001 2 0\nok\n", 1, u"P2"), IDOK);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(LAYER_UI_PICTURES) / "layer-user-1024.png"));
    EXPECT_EQ(call.chosenUser, u"USER1");
}

// Names are turned into their number, while text that is a number already and empty text come back
// unchanged.
TEST_F(UserDialog, ColourNamesBecomeTheirNumber)
{
    EXPECT_EQ(ColorNameToNumberText(GetColorName(1)), u"1");
    EXPECT_EQ(ColorNameToNumberText(GetColorName(7)), u"7");
    EXPECT_EQ(ColorNameToNumberText(u"12"), u"12");
    EXPECT_EQ(ColorNameToNumberText(u""), u"");
}

// The deliverable from bin, as the plug-in calls it: the dialog in choose mode hands the chosen user back.
TEST_F(UserDialog, TheExportHandsTheChosenLayerBack)
{
    HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.dll").c_str());
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    auto extent = GetProcAs<int32_t (*)(YlRcLayerManager*, uint16_t, uint8_t, char16_t*, int32_t, int32_t, int32_t)>(
        library, "GetExtentGroup");
    ASSERT_NE(extent, nullptr);
    const struct {
        const char16_t* script;
        // With 1 only the user's name comes back, with 0 the group and the user together.
        uint8_t userOnly;
        // The size of the caller's buffer with the terminator included: with 6 only the five
        // characters "<BAR " come back.
        int32_t length;
        // What the buffer holds at the call, used to preselect a user. With an empty buffer row 0
        // is taken, which gives P1.
        const char16_t* start;
        int32_t result;
        // The expected buffer afterwards. After Cancel it still has to hold the text it started
        // with.
        const char16_t* back;
    } cases[] = {
        {u"ok\n", 0, 100, u"<BAR group>P2", 1, u"<BAR group>P2"},
        {u"cell 1001 0 0\nok\n", 1, 100, u"<BAR group>P2", 1, u"P1"},
        {u"ok\n", 0, 6, u"<BAR group>P2", 1, u"<BAR "},
        {u"ok\n", 0, 100, u"", 1, u"<BAR group>P1"},
        {u"cancel\n", 0, 100, u"<BAR group>P2", 2, u"<BAR group>P2"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ui::script::load(c.script));
        char16_t buffer[100] = {};
        // The extra character is the terminator, which the length does not count.
        std::char_traits<char16_t>::copy(buffer, c.start, std::char_traits<char16_t>::length(c.start) + 1);
        EXPECT_EQ(extent(manager.get(), 2, c.userOnly, buffer, c.length, 1, 1), c.result) << win::utf16ToUtf8(c.script);
        EXPECT_EQ(std::u16string(buffer), c.back) << win::utf16ToUtf8(c.script) << c.length;
        // Leaves no script lines over for the next case.
        ui::script::clear();
    }
    // The pointer to the export is not used after this.
    FreeLibrary(library);
}

namespace {
// Notes the tooltip's one tool when it closes.
class TipDialog : public CLayerUser {
public:
    std::u16string tip;
    bool wholeList = false;

protected:
    // Reads the tooltip before the base class closes the dialog, while the control can still be
    // asked.
    void OnOK() override
    {
        char16_t text[256] = {};
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        // The text is copied into the caller's buffer, so lpszText has to point to one before the
        // call.
        info.lpszText = text;
        if (tooltip.EnumTools(0, &info)) {
            tip = info.lpszText ? info.lpszText : u"";
            // With TTF_IDISHWND the id is a window handle, so the tool covers the whole list
            // window and not a rectangle inside it.
            wholeList = (info.uFlags & TTF_IDISHWND) && info.uId == reinterpret_cast<UINT_PTR>(users.m_hWnd);
        }
        char16_t more[256] = {};
        TOOLINFOW second{};
        second.cbSize = sizeof(second);
        second.lpszText = more;
        // A second tool would lengthen the text, so the plain comparison in the test also proves
        // that there is just one.
        if (tooltip.EnumTools(1, &second)) tip += u" and more";
        CLayerUser::OnOK();
    }
};
}  // namespace

TEST_F(UserDialog, TheUserListHasItsTooltip)
{
    // The dialog is run directly, since run() offers no place for a derived class.
    ASSERT_TRUE(ui::script::load(u"ok\n"));
    LayerResources resources;
    TipDialog dialog;
    dialog.manager = manager.get();
    dialog.keyWord = 2;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.tip, LayerText(58));
    EXPECT_TRUE(dialog.wholeList);
}

TEST_F(UserDialog, HelpShowsTheDialogsTopic)
{
    // The dialog runs inside the callback, so the help calls it makes are collected, and its
    // result is checked there too.
    const std::vector<std::u16string> files = HelpShownBy([&] {
        EXPECT_EQ(run(u"click 9\ncancel\n"), IDCANCEL);
    });
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].ends_with(u"::/layers/layer_sets.htm")) << win::utf16ToUtf8(files[0]);
}
