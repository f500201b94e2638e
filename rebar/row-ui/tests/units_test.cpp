// The parts of the row dialog library that need no open editor: opening a dialog that cannot be had,
// messages by text id, the refill of a run of spacings, where a drop lands and the kept place.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "DialogSlots.h"
#include "EditDist.h"
#include "RowDistList.h"
#include "TzRegistry.h"
#include "ui/hooks.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

class NoTemplate : public CRowDialog {
public:
    NoTemplate(CResourceTzr* loader, bool* deleted) : CRowDialog(loader, 999, 0, false), deleted(deleted) {}
    ~NoTemplate() override { *deleted = true; }
    bool* deleted;
};

TEST(RowDialogSlots, NothingIsLeftWhenADialogCannotBeHad)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HINSTANCE resources = AfxGetResourceHandle();
    NoTemplate* slot = nullptr;
    bool made = false, deleted = false;
    auto make = [&](CResourceTzr* loader) {
        made = true;
        return new NoTemplate(loader, &deleted);
    };
    // With the resource library absent the maker must not even run, and the resource handle must
    // be back as it was.
    EXPECT_EQ(OpenDialogInto(slot, nullptr, u"Missing.tzr", make), -1);
    EXPECT_FALSE(made);
    EXPECT_EQ(AfxGetResourceHandle(), resources);

    const std::u16string library = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoBarEdit.tzr");
    const size_t windows = ui::windowCount();
    // Here the library is found, so the dialog object is made and creating its window fails. The
    // object must then be deleted, the slot left null, the resource handle restored and no window
    // left over.
    EXPECT_EQ(OpenDialogInto(slot, nullptr, library.c_str(), make), -1);
    EXPECT_TRUE(made && deleted);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), resources);
    EXPECT_EQ(ui::windowCount(), windows);
    // Closing an empty slot is allowed and gives the same 5100 as closing the editor.
    EXPECT_EQ(CloseDialogSlot(slot), 5100);
}

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string mods = ROW_UI_MODS;
        base = LoadLibraryW(win::utf8ToUtf16(mods + "/base/PvReoBase.orx").c_str());
        ASSERT_TRUE(base) << win::moduleLoadError();
        odbc = LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
        ASSERT_TRUE(odbc) << win::moduleLoadError();
    }
    HMODULE base = nullptr, odbc = nullptr;
};

TEST_F(Messages, OnlyOneTextArgumentIsFilledIn)
{
    auto setText = reinterpret_cast<void (*)(int32_t, int32_t, const char16_t*)>(GetProcAddress(odbc, "OdbcDouble_SetText"));
    ASSERT_TRUE(setText);
    // Just one text argument is passed, so a pattern is filled in only if a single %s is all it
    // asks for. A second %s or a %d would read an argument that was never passed, and %n would
    // write through one; such patterns are shown as they stand.
    const struct {
        const char16_t* pattern;
        std::u16string shown;
    } cases[] = {
        {u"%s was not found.", u"X.tzr was not found."},
        {u"%s in %s", u"%s in %s"},
        {u"%d bars, %s", u"%d bars, %s"},
        {u"%n%s", u"%n%s"},
    };
    for (const auto& c : cases) {
        // The log is shared by the whole process; clearing it makes the count of one hold for each
        // case.
        win::msgBoxClear();
        setText(13, 5102, c.pattern);
        msgBoxById(nullptr, 5102, 16, u"X.tzr");
        ASSERT_EQ(win::msgBoxLog().size(), 1u);
        EXPECT_EQ(win::msgBoxLog()[0].text, c.shown);
    }
}

TEST(RefillRun, RunsOfSpacings)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // In "fill the trail" the run of 100 and the trail of 400 make 500: four spacings of 100 leave
    // 100, while a fifth would leave nothing, less than the minimum of 10. The zero and negative
    // cases use a minimum below the value, so the minimum alone cannot be what rejects them.
    const struct {
        const char* name;
        std::vector<double> old;
        size_t start, count;
        double v, trail, minimum;
        std::vector<double> out;
    } cases[] = {
        {"split", {300}, 0, 1, 100, 40, 10, {100, 100, 100}},
        {"fill the trail", {100}, 0, 1, 100, 400, 10, {100, 100, 100, 100}},
        {"larger stays one", {300}, 0, 1, 350, 40, 10, {350}},
        {"values before the run are kept", {7, 8, 300, 9}, 2, 1, 100, 40, 10, {7, 8, 100, 100, 100}},
        {"a run of two", {100, 100, 5}, 0, 2, 50, 40, 10, {50, 50, 50, 50}},
        {"zero keeps the run", {300}, 0, 1, 0, 40, -1, {300}},
        {"negative keeps the run", {300}, 0, 1, -5, 40, -10, {300}},
        {"infinite keeps the run", {300}, 0, 1, inf, 40, 10, {300}},
        {"not a number keeps the run", {300}, 0, 1, nan, 40, 10, {300}},
        {"at the minimum keeps the run", {300}, 0, 1, 10, 40, 10, {300}},
        {"too many spacings keep the run", {300}, 0, 1, 1e-9, 40, 0, {300}},
        {"an infinite trail keeps the run", {300}, 0, 1, 100, inf, 10, {300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> out;
        size_t p = 0;
        baredit::refillRun(c.old, p, c.start, c.count, c.v, c.trail, c.minimum, out);
        EXPECT_EQ(out, c.out);
        // The position ends just behind the run, and values after it are not copied: with 7, 8,
        // 300, 9 and a run at 2, p is 3 and the 9 is left to the caller.
        EXPECT_EQ(p, std::min(c.start + c.count, c.old.size()));
    }
}

TEST(DropIndex, FromTheTopItemToTheEnd)
{
    // A drop at or above the top edge gives the top item; below it, y / h is rounded up and added
    // to top, with count as the limit. So y 20 with height 16 gives 2, and y 200 gives 3 of 3
    // instead of 13. A height of 0 gives the end of the list.
    const struct {
        int top, y, h, count, index;
    } cases[] = {
        {0, 0, 16, 3, 0},   {0, -15, 16, 3, 0}, {0, -16, 16, 3, 0}, {0, -400, 16, 3, 0}, {2, -40, 16, 9, 2},
        {0, 1, 16, 3, 1},   {0, 20, 16, 3, 2},  {0, 200, 16, 3, 3}, {0, 10, 0, 3, 3},    {0, 5, 16, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(baredit::dropIndex(c.top, c.y, c.h, c.count), c.index) << c.top << " " << c.y;
}

TEST(EditorPlacement, KeptOnlyAtTheSameResolutionAndWhenUsable)
{
    win::registrySetPath((std::filesystem::path(ORVA_TEST_DIR_PARENT) / "row_ui_registry" / "units.db").string());
    std::filesystem::remove(std::filesystem::path(ORVA_TEST_DIR_PARENT) / "row_ui_registry" / "units.db");
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(u"PvReoBarEdit", nullptr));
    const EditDistPlacement start{7, 9, RECT{0, 0, 225, 334}};
    EditDistPlacement place = start;
    LoadEditDistPlacement(registry, 96, place);  // nothing kept
    EXPECT_EQ(place.x, 7);

    SaveEditDistPlacement(registry, 96, EditDistPlacement{300, 200, RECT{0, 0, 225, 400}});
    // The place was saved at 96, so a load at 120 must leave the caller's values alone.
    LoadEditDistPlacement(registry, 120, place);
    EXPECT_EQ(place.x, 7);
    LoadEditDistPlacement(registry, 96, place);
    EXPECT_EQ(place.x, 300);
    EXPECT_EQ(place.y, 200);
    EXPECT_EQ(place.rect.bottom, 400);

    // An inverted rectangle is not taken.
    SaveEditDistPlacement(registry, 96, EditDistPlacement{1, 2, RECT{0, 400, 225, 0}});
    // Back to the start values, since place still holds the 300 loaded above and a refused load
    // changes nothing.
    place = start;
    LoadEditDistPlacement(registry, 96, place);
    EXPECT_EQ(place.x, 7);
    EXPECT_EQ(place.rect.bottom, 334);
    registry.CloseTzKey();
}

}  // namespace
