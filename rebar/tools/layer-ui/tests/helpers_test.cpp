// The helpers of the layer dialogs and the frame of the exports that show one key word's users, in the
// test's own process; the deliverable from bin as the layer manager plug-in loads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "LayerDllApp.h"
#include "ProcAddress.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The text module is loaded once for the whole suite, while the script and TZRCBIN are set anew
// for each test. A test may therefore change or unset the variable without disturbing the next
// one.
class LayerHelpers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        odbc = LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
        ASSERT_NE(odbc, nullptr) << win::moduleLoadError();
        auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        const char16_t* colours[] = {u"red", u"yellow", u"green", u"cyan", u"blue", u"magenta", u"white"};
        // Colour n has text 5704 + n of group 13: i = 0 stores red as 5705 for colour 1, i = 6
        // stores white as 5711 for colour 7.
        for (int i = 0; i < 7; ++i) setText(13, 5705 + i, colours[i]);
        setText(22, 49, u"Layer standard (*.BDT)|*.BDT||");
    }
    void SetUp() override
    {
        ui::script::clear();
        ::setenv("TZRCBIN", "/data/std", 1);
    }
    void TearDown() override
    {
        ui::script::clear();
        ::unsetenv("TZRCBIN");
    }
    // Static because SetUpTestSuite fills it before any test object exists.
    static HMODULE odbc;
};
HMODULE LayerHelpers::odbc = nullptr;

TEST_F(LayerHelpers, TextsOfTheLayerGroupComeFromTheLoadedTextDatabase)
{
    EXPECT_EQ(LoadLayerText(49), u"Layer standard (*.BDT)|*.BDT||");
    // Number 48 was not stored by SetUpTestSuite, and an unknown text comes back empty.
    EXPECT_EQ(LoadLayerText(48), u"");
}

TEST_F(LayerHelpers, ColoursByNameAndNumber)
{
    EXPECT_EQ(GetColorName(1), u"red");
    EXPECT_EQ(GetColorName(7), u"white");
    EXPECT_EQ(GetColorIndex(GetColorName(7).c_str()), 7);
    // Only 1 to 7 have names; a number on either side of that range, negative ones included, is
    // written out in digits.
    EXPECT_EQ(GetColorName(0), u"0");
    EXPECT_EQ(GetColorName(8), u"8");
    EXPECT_EQ(GetColorName(-3), u"-3");
    // Names match in exact case, so Red is no colour and, having no digits, gives 0. Other text is
    // read as a number: leading blanks are skipped and reading stops at the first other character,
    // so " 12x" gives 12. The result is cut to 16 bits, so 65537 - 65536 leaves 1.
    const struct {
        const char16_t* name;
        uint16_t colour;
    } cases[] = {{u"red", 1}, {u"magenta", 6}, {u"Red", 0}, {u"256", 256}, {u" 12x", 12}, {u"abc", 0}, {u"", 0},
                 {u"65537", 1}, {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetColorIndex(c.name), c.colour) << (c.name ? win::utf16ToUtf8(c.name) : "null");
}

TEST_F(LayerHelpers, PathsInTheSettingsFolder)
{
    // Slashes become backslashes, and a separator is added only when the folder does not already
    // end in one. An empty variable is treated like an unset one.
    const struct {
        const char* folder;  // null: unset
        const char16_t* file;
        bool made;
        const char16_t* path;
    } cases[] = {
        {"C:/STD/BIN", u"BLAYUSER.BIN", true, u"C:\\STD\\BIN\\BLAYUSER.BIN"},
        {"C:\\STD\\", u"BLAYUSER.BIN", true, u"C:\\STD\\BLAYUSER.BIN"},
        {"C:/STD/", u"X.BDT", true, u"C:\\STD\\X.BDT"},
        {"", u"X.BDT", false, u"untouched"},
        {nullptr, u"X.BDT", false, u"untouched"},
    };
    for (const auto& c : cases) {
        if (c.folder) ::setenv("TZRCBIN", c.folder, 1);
        else ::unsetenv("TZRCBIN");
        // The preset text shows whether a refused call wrote to the buffer.
        char16_t path[kLayerPathCapacity] = u"untouched";
        EXPECT_EQ(MakeBinFilePath("TZRCBIN", c.file, path), c.made) << (c.folder ? c.folder : "unset");
        EXPECT_EQ(std::u16string(path), c.path);
    }
    // A path that does not fit the callers' buffers is refused, the buffer left as it was.
    ::setenv("TZRCBIN", std::string(kLayerPathCapacity - 1 - 5, 'a').c_str(), 1);
    char16_t path[kLayerPathCapacity] = u"untouched";
    // The folder has capacity - 6 letters; a separator and the four characters of A.BD make
    // capacity - 1, which with the terminator fills the buffer exactly. AB.BD is one character too
    // long.
    EXPECT_TRUE(MakeBinFilePath("TZRCBIN", u"A.BD", path));
    EXPECT_FALSE(MakeBinFilePath("TZRCBIN", u"AB.BD", path));
    // Still the length of the first path, so the refused call left the buffer alone.
    EXPECT_EQ(std::u16string(path).size(), kLayerPathCapacity - 1);
}

TEST_F(LayerHelpers, TheProposedFileOfASaveAs)
{
    // SetUp put /data/std in TZRCBIN; the proposal joins that folder with the name in upper case.
    EXPECT_EQ(ProposedStandardFile(u"MINE.BDT"), u"\\data\\std\\MINE.BDT");
    EXPECT_EQ(ProposedStandardFile(u"mine.bdt"), u"\\data\\std\\MINE.BDT");
    // A drawing cannot serve as the name of a standard file, so the proposal falls back to
    // BLAYKEY.BDT, as it does for an empty reference.
    EXPECT_EQ(ProposedStandardFile(u"C:\\PLANS\\HOUSE.DWG"), u"\\data\\std\\BLAYKEY.BDT");
    EXPECT_EQ(ProposedStandardFile(u""), u"\\data\\std\\BLAYKEY.BDT");
    ::unsetenv("TZRCBIN");
    EXPECT_EQ(ProposedStandardFile(u"MINE.BDT"), u"");
}

TEST_F(LayerHelpers, SavingTheStandardAsAnotherFile)
{
    std::vector<std::u16string> saved;
    // Each call adds two entries, the name and then the path, so a size of 2 means exactly one
    // save.
    auto save = [&](const char16_t* name, const char16_t* path) {
        saved.push_back(name);
        saved.push_back(path);
    };
    ASSERT_TRUE(ui::script::load(u"file \"/elsewhere/OTHER.BDT\""));
    EXPECT_EQ(SaveStandardFileAs(u"house.dwg", save), IDOK);
    // Nothing left in the script proves that the file dialog was shown and took the answer.
    EXPECT_EQ(ui::script::pendingCount(), 0u);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], u"OTHER.BDT");
    EXPECT_NE(saved[1].find(u"OTHER.BDT"), std::u16string::npos);

    saved.clear();
    ASSERT_TRUE(ui::script::load(u"file cancel"));
    EXPECT_EQ(SaveStandardFileAs(u"MINE.BDT", save), IDCANCEL);
    EXPECT_TRUE(saved.empty());

    // Without a settings folder nothing is shown.
    ::unsetenv("TZRCBIN");
    ui::script::clear();
    // 0 is neither IDOK nor IDCANCEL, so a caller can tell that no dialog was shown.
    EXPECT_EQ(SaveStandardFileAs(u"MINE.BDT", save), 0);
    EXPECT_TRUE(saved.empty());
}

// A dialog that answers `result`, renames the group to `group` (when set) and chooses `user`, keeping
// what it was shown with.
struct FakeDialog {
    explicit FakeDialog(int32_t result, std::u16string group = {}, std::u16string user = {})
        : result(result), group(std::move(group)), user(std::move(user))
    {
    }
    int32_t result;
    std::u16string group, user;
    int shown = 0, saveAs = 0;
    // A copy of the call as it arrived, taken before the runner changes the group. It keeps its
    // default values when the dialog was not shown.
    LayerUserCall seen;
    // The returned function holds a pointer to this object, so the FakeDialog has to outlive each
    // call made through it. The same goes for offer().
    LayerUserRunner runner()
    {
        return [this](LayerUserCall& call) {
            ++shown;
            seen = call;
            // An empty group stands for a user who left the group as it was.
            if (!group.empty()) call.group = group;
            call.chosenUser = user;
            return result;
        };
    }
    LayerSaveAs offer()
    {
        return [this] { ++saveAs; };
    }
};

LayerUserCall callOf(const char16_t* group, int32_t chooseMode = 1)
{
    LayerUserCall call;
    call.keyWord = 2;
    call.group = group;
    call.chooseMode = chooseMode;
    return call;
}

TEST_F(LayerHelpers, TheChosenLayerNameComesBackInTheBuffer)
{
    // The length counts the terminator: with 6 the five characters "<BAR " fit, and with 1 only
    // the terminator does. Cancel leaves the earlier text in place.
    const struct {
        const char* what;
        bool userOnly;
        int32_t length;
        int32_t result;
        const char16_t* out;
    } cases[] = {
        {"group and user", false, 100, IDOK, u"<BAR group>P1"},
        {"user only", true, 100, IDOK, u"P1"},
        {"cut to the buffer", false, 6, IDOK, u"<BAR "},
        {"a buffer of one", false, 1, IDOK, u""},
        {"cancel", false, 100, IDCANCEL, u"before"},
    };
    for (const auto& c : cases) {
        FakeDialog dialog(c.result, u"", u"P1");
        // Choose mode is off, so the text "before" in the buffer is not taken for a layer name to
        // preselect from.
        LayerUserCall call = callOf(u"<BAR group>", 0);
        std::u16string buffer(100, u'#');
        // Seven characters are copied so that the terminator comes along; without it the string
        // would run on into the # filling.
        buffer.replace(0, 7, u"before", 7);
        EXPECT_EQ(RunExtentGroup(call, c.userOnly, buffer.data(), c.length, dialog.runner(), dialog.offer()), c.result)
            << c.what;
        EXPECT_EQ(std::u16string(buffer.c_str()), c.out) << c.what;
        EXPECT_EQ(dialog.saveAs, 0) << c.what;
    }
}

TEST_F(LayerHelpers, TheUserOfAFullNameIsPreselectedInChooseMode)
{
    // The group <BAR group> has 11 characters, and what follows them in the buffer is the user;
    // the characters themselves are not compared, so eleven x before P2 work as well. A buffer
    // that is not empty but shorter than the group, such as <BAR with 4, ends the call with 0
    // before any dialog. With user only, neither the split nor this length check applies.
    const struct {
        const char* what;
        const char16_t* buffer;
        bool userOnly;
        int32_t chooseMode;
        int shown;
        const char16_t* preselected;
    } cases[] = {
        {"full name", u"<BAR group>P2", false, 1, 1, u"P2"},
        {"only the lengths count", u"xxxxxxxxxxxP2", false, 1, 1, u"P2"},
        {"the group alone", u"<BAR group>", false, 1, 1, u""},
        {"empty buffer", u"", false, 1, 1, u""},
        {"user only", u"P2", true, 1, 1, u""},
        {"not choose mode", u"P2", false, 0, 1, u""},
        {"shorter than the group", u"<BAR", false, 1, 0, u""},
    };
    for (const auto& c : cases) {
        FakeDialog dialog(IDCANCEL);
        LayerUserCall call = callOf(u"<BAR group>", c.chooseMode);
        std::u16string buffer = c.buffer;
        // Pads with zeros up to the length of 100 that is passed on, so the function has all the
        // room it is told of.
        buffer.resize(100);
        const int32_t result = RunExtentGroup(call, c.userOnly, buffer.data(), 100, dialog.runner(), dialog.offer());
        EXPECT_EQ(dialog.shown, c.shown) << c.what;
        EXPECT_EQ(result, c.shown ? IDCANCEL : 0) << c.what;
        EXPECT_EQ(dialog.seen.preselectedUser, c.preselected) << c.what;
        EXPECT_EQ(std::u16string(buffer.c_str()), c.buffer) << c.what;
    }
}

TEST_F(LayerHelpers, ANewGroupOffersToSaveTheStandard)
{
    // Saving is offered only when both hold: the dialog ended with OK and the group differs from
    // the one it was shown with.
    const struct {
        const char* what;
        int32_t result;
        const char16_t* group;
        int saveAs;
    } cases[] = {
        {"OK, group changed", IDOK, u"<BARS>", 1},
        {"OK, group kept", IDOK, u"", 0},
        {"Cancel, group changed", IDCANCEL, u"<BARS>", 0},
    };
    for (const auto& c : cases) {
        FakeDialog group(c.result, c.group, u"P1");
        LayerUserCall call = callOf(u"<BAR group>", 0);
        EXPECT_EQ(RunParamsGroup(call, group.runner(), group.offer()), c.result) << c.what;
        EXPECT_EQ(group.saveAs, c.saveAs) << c.what;

        // A second fake, so that its count of offers starts from 0 again.
        FakeDialog extent(c.result, c.group, u"P1");
        call = callOf(u"<BAR group>");
        char16_t buffer[100] = {};
        EXPECT_EQ(RunExtentGroup(call, false, buffer, 100, extent.runner(), extent.offer()), c.result) << c.what;
        EXPECT_EQ(extent.saveAs, c.saveAs) << c.what;
        if (c.result == IDOK && c.saveAs) {
            // The name is built from the group as renamed in the dialog, not from the one passed
            // in.
            EXPECT_EQ(std::u16string(buffer), u"<BARS>P1") << c.what;
        }
    }
}

TEST(LayerExports, TheLibraryAnswersWithoutADialogWhatItCannotShow)
{
    HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.dll").c_str());
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    // The cast is not checked by the compiler: these signatures have to be kept equal to those of
    // the exports by hand.
    auto keyWords = GetProcAs<int32_t (*)(YlRcLayerManager*, int32_t)>(library, "SetParamsKeyWordsDll");
    auto group = GetProcAs<int32_t (*)(YlRcLayerManager*, uint16_t, int32_t, int32_t)>(library, "SetParamsGroupDll");
    auto extent = GetProcAs<int32_t (*)(YlRcLayerManager*, uint16_t, uint8_t, char16_t*, int32_t, int32_t, int32_t)>(
        library, "GetExtentGroup");
    ASSERT_TRUE(keyWords && group && extent);
    EXPECT_EQ(keyWords(nullptr, 1), 0);
    // Without a manager no dialog is shown, with or without the plug-in beside it, and the buffer stays.
    win::msgBoxClear();
    char16_t buffer[100] = u"<BAR group>P1";
    EXPECT_EQ(extent(nullptr, 2, 0, buffer, 100, 0, 1), 0);
    EXPECT_EQ(std::u16string(buffer), u"<BAR group>P1");
    EXPECT_EQ(group(nullptr, 2, 0, 0), 0);
    // Passes with no box at all; a box that does appear has to name the plug-in.
    for (const auto& box : win::msgBoxLog()) EXPECT_NE(box.text.find(u"PvReoLayerManager.orx"), std::u16string::npos);
    // The three function pointers must not be called after this.
    FreeLibrary(library);
}

}  // namespace
