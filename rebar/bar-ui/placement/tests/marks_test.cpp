// The mark selection dialog: through SelectLMPosNum of the library, and in the test's own process where a
// probe reads the list's cells.
#include <cstdlib>
#include <string>

#include "LMItemsList.h"
#include "SelectLMPos.h"
#include "placement_fixture.h"

using namespace placement_tests;

namespace {

// Marks 3, 7 and 12; the middle entry without its texts.
void fillChain(LMItemsList& first)
{
    first.set(3, 0.012, 2.5, u"B500B", u"Wall 1");
    // Both append calls go through the head entry, and the rows are expected as 3, 7, 12, so each
    // new entry must land at the end of the chain.
    first.append()->set(7, 0.0125, 0, nullptr, nullptr);
    first.append()->set(12, 0.0121, 0.75, u"B500B", u"Slab");
}

class CellProbe : public CSelectLMPos {
public:
    using CSelectLMPos::CSelectLMPos;
    std::vector<std::vector<std::u16string>> cells;

protected:
    void OnOK() override
    {
        // The cells are copied before the base OnOK ends the dialog, because the list window is
        // gone once DoModal returns.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            cells.emplace_back();
            for (int column = 0; column < 5; ++column) cells.back().push_back(list.GetItemText(row, column).str());
        }
        CSelectLMPos::OnOK();
    }
};

class Marks : public PlacementFixture {
protected:
    int32_t selectMark(LMItemsList* chain)
    {
        return call<int32_t (*)(HWND, LMItemsList*)>(library, "SelectLMPosNum")(parent, chain);
    }
};

TEST_F(Marks, LastRowByDefaultAClickChoosesAndOnlyOkEnds)
{
    LMItemsList chain;
    fillChain(chain);
    // In the third case Esc and cancel must leave the dialog open, so the later click on row 0
    // still counts and gives 3. In the last, the down key selects row 1, yet OK answers 3 and not
    // 7.
    const struct {
        const char16_t* actions;
        int32_t mark;
    } cases[] = {
        {u"ok", 12},
        {u"cell 1317 1 0; ok", 7},
        {u"key 1317 esc; cancel; cell 1317 0 2; ok", 3},
        {u"cell 1317 0 0; key 1317 down; ok", 3},  // the keyboard moves the selection, not the mark
    };
    for (const auto& c : cases) {
        // Clearing first keeps one case's leftover actions and errors out of the next case's
        // count.
        ui::script::clear();
        script(c.actions);
        EXPECT_EQ(selectMark(&chain), c.mark) << win::utf16ToUtf8(c.actions);
        EXPECT_EQ(ui::script::errorCount(), 0u) << win::utf16ToUtf8(c.actions);
    }
    // A null chain has no mark to choose, so the answer is 0.
    script(u"ok");
    EXPECT_EQ(selectMark(nullptr), 0);
}

TEST_F(Marks, CellsOfDiameterLengthAndTexts)
{
    LMItemsList chain;
    fillChain(chain);
    ::setenv("ORVA_UI_SNAPSHOTS", ORVA_TEST_DIR, 1);
    script(u"snapshot mark_selection; ok");
    CellProbe dialog(CWnd::FromHandle(parent), &chain);
    EXPECT_EQ(dialog.DoModal(), 12);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    using Row = std::vector<std::u16string>;
    // Diameters are in metres and shown in millimetres: 0.0121 appears as 12, but 0.0125 as 12.5.
    // A length of 0 and null texts give empty cells.
    EXPECT_EQ(dialog.cells, (std::vector<Row>{{u"3", u"12", u"2.500", u"B500B", u"Wall 1"},
                                              {u"7", u"12.5", u"", u"", u""},
                                              {u"12", u"12", u"0.750", u"B500B", u"Slab"}}));
    EXPECT_EQ(CSelectLMPos::diameterText(0.0119), u"11.9");
    EXPECT_TRUE(fs::exists(fs::path(ORVA_TEST_DIR) / "mark_selection.png"));
}

}  // namespace
