// The bend type, parameters and item dialogs on the library's templates, driven by the scripted user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BarApp.h"
#include "CSeznam.h"
#include "ItemDlg.h"
#include "ProcAddress.h"
#include "TtData.h"
#include "TypOhybyDlg.h"
#include "ZadParam.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

// The library's application object is the tests' own here: its catalogue is the fixture's.
CBarApp& BarApp()
{
    // Built at the first call and shared by all callers, so the catalogue that SetUp puts in it is
    // the one the dialogs and the tests both reach.
    static CBarApp app;
    return app;
}

namespace {

// The static runs the load once and keeps its result, a null from a failed load included. SetUp
// asserts on it before any text is set through it.
HMODULE odbc()
{
    static HMODULE module = LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
    return module;
}

void setText(int32_t id, const char16_t* text)
{
    // Each text goes in under 13 and its id. The tests expect these texts back: 5155 begins the
    // item sample, 5139 and 5140 caption the toggle, and 5152 to 5154 caption the bend type dialog
    // for groups 0 to 2.
    GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc(), "OdbcDouble_SetText")(13, id, text);
}

// Streamed into the assertions after a dialog has run, so a failure shows what the script did up
// to that point.
std::string logText()
{
    std::string all;
    for (auto& l : ui::script::log()) all += l + "\n";
    return all;
}

// Gives each test an empty catalogue, the texts and the library's templates as the current
// resources. The scripted user, the message boxes and the resources are shared by the whole
// process, so TearDown has to put them back.
class BarDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::script::clear();
        win::msgBoxClear();
        ASSERT_NE(odbc(), nullptr) << win::moduleLoadError();
        setText(5155, u"Sample: ");
        setText(5139, u"First group");
        setText(5140, u"Second group");
        setText(5152, u"Bars");
        setText(5153, u"Stirrups");
        setText(5154, u"Special");
        ui::transcript::clear();
        resources = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN) + "/PvReoBar.tzr").c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        // The module state is switched before the resource handle is read, so the handle
        // remembered is the one belonging to this state. The optional lets a scope-bound object
        // live from SetUp to TearDown.
        state.emplace(AfxGetStaticModuleState());
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        BarApp().catalogue = std::make_unique<CSeznam>();
    }
    void TearDown() override
    {
        // Undone in reverse: the handle goes back while the state it was read under is still in
        // force, and the library is unloaded only once it is no longer the resource handle. The
        // null check matters because TearDown also runs after a failed assertion in SetUp.
        BarApp().catalogue.reset();
        AfxSetResourceHandle(previous);
        state.reset();
        if (resources) FreeLibrary(resources);
        ui::script::clear();
        win::msgBoxClear();
    }
    static void script(const char16_t* text)
    {
        // A failed ASSERT leaves only this function. The test is marked as failed but carries on,
        // and its next dialog runs without the actions meant for it.
        std::string error;
        ASSERT_TRUE(ui::script::load(text, &error)) << error;
    }
    // A catalogue entry with the variant masks in order.
    static CTtData& addEntry(int32_t type, int32_t columns, int32_t first, int32_t second, std::vector<uint32_t> masks,
                             int32_t points = 0, int32_t covers = 0, int32_t dimensions = -1)
    {
        // The catalogue gets the pointer and the caller a reference to the same object, so a test
        // can set the variant before an opening and read what the dialog stored after it.
        auto* entry = new CTtData;
        entry->type = type;
        entry->columnCount = columns;
        entry->firstGroupCount = first;
        entry->secondGroupCount = second;
        entry->pointCount = points;
        entry->coverCount = covers;
        // A negative argument means the columns left over: 5 columns with 3 points and 1 cover
        // leave 1 dimension.
        entry->dimensionCount = dimensions < 0 ? columns - points - covers : dimensions;
        // One mask makes one variant, the first group's before the second's. With counts 2 and 2,
        // masks 0 and 1 are variants 0 and 1, and masks 2 and 4 are variants 2 and 3.
        for (uint32_t m : masks) entry->addTail(new CTtBit(m));
        BarApp().catalogue->addTail(entry);
        return *entry;
    }

    HMODULE resources = nullptr;
    std::optional<AFX_MAINTAIN_STATE2> state;
    HINSTANCE previous = nullptr;
};

// ---- item dialog

TEST_F(BarDialogs, ItemSampleShowsTheFirstSubNumber)
{
    struct Case {
        int32_t mark, style, separator;
        const char16_t* sample;
    };
    // Style 0 counts in digits, 1 in small letters and 2 in capitals; separators 0, 5 and 7 give a
    // point, a slash and a backslash. So mark 12 with style 2 and separator 5 reads 12/A.
    const Case cases[] = {
        {12, 0, 0, u"Sample: 12.1"},
        {12, 2, 5, u"Sample: 12/A"},
        {7, 1, 7, u"Sample: 7\\a"},
    };
    for (const Case& c : cases) {
        // As the dialog opens with the values.
        CItemDlg opened(c.mark, c.style, c.separator, nullptr);
        // Loaded before DoModal, which returns only when the dialog has been ended, here by the
        // scripted OK.
        script(u"ok");
        ASSERT_EQ(opened.DoModal(), IDOK) << logText();
        EXPECT_EQ(std::u16string(opened.sampleText.GetString()), c.sample);
        // As the user chooses them in the boxes.
        int32_t style = 1, separator = 3;
        // The start values, style 1 with separator 3, match none of the cases, so the expected
        // sample can come only from the selections. The second case runs "select 1199 2; select
        // 1198 5; ok".
        std::u16string actions = u"select 1199 " + win::utf8ToUtf16(std::to_string(c.style)) + u"; select 1198 " +
                                 win::utf8ToUtf16(std::to_string(c.separator));
        CItemDlg chosen(c.mark, style, separator, nullptr);
        script((actions + u"; ok").c_str());
        ASSERT_EQ(chosen.DoModal(), IDOK) << logText();
        EXPECT_EQ(std::u16string(chosen.sampleText.GetString()), c.sample);
        EXPECT_EQ(chosen.numberingStyle, c.style);
        EXPECT_EQ(chosen.separatorIndex, c.separator);
    }
}

TEST_F(BarDialogs, ItemCancelKeepsTheCallersValues)
{
    int32_t style = 1, separator = 3;
    // The same selections run twice and only the last action differs, so the changed values after
    // the second run are due to OK alone.
    script(u"select 1199 2; select 1198 6; cancel");
    EXPECT_FALSE(ChooseItemStyle(nullptr, 4, style, separator));
    EXPECT_EQ(style, 1);
    EXPECT_EQ(separator, 3);
    script(u"select 1199 2; select 1198 6; ok");
    EXPECT_TRUE(ChooseItemStyle(nullptr, 4, style, separator)) << logText();
    EXPECT_EQ(style, 2);
    EXPECT_EQ(separator, 6);
}

// ---- bend type dialog

int pictureAt(const CTypOhybyDlg& dlg, int control)
{
    // kPictureIds and the dialog's pictures run in parallel, so the index found for a control also
    // picks its picture. The caller uses the result as an index directly, so a control listed in a
    // case must be one of kPictureIds.
    for (int i = 0; i < CTypOhybyDlg::kPictures; ++i)
        if (CTypOhybyDlg::kPictureIds[i] == control) return i;
    return -1;
}

TEST_F(BarDialogs, BendTypeOffersTheGroupsTypesAndMarksThePreselectedOne)
{
    struct Case {
        int32_t group, kind, preselected, selected;
        int marked;  // the control marked
        std::vector<std::pair<int, int32_t>> shown;  // control, type
    };
    // Laying kind 6 leaves out type 16: the preselection falls back to type 1 on the first
    // picture, and the later types move up, so 1086 shows 17 instead of 16 and 1112 is empty
    // instead of showing 20. Kind 9 does the same to stirrup type 67, which falls back to 50,
    // while kind 3 keeps it. In group 2, a preselection of 0 gives the first type, 100.
    const Case cases[] = {
        {0, 6, 16, 1, 1062, {{1077, 21}, {1076, 9}, {1078, 10}, {1086, 17}, {1087, 18}, {1089, 19}, {1091, 20}, {1112, 0}}},
        {0, 0, 16, 16, 1086, {{1086, 16}, {1112, 20}, {1117, 0}}},
        {1, 9, 67, 50, 1062, {{1086, 68}, {1087, 69}, {1089, 0}, {1091, 0}}},
        {1, 3, 67, 67, 1087, {{1086, 66}, {1087, 67}, {1091, 69}, {1112, 0}}},
        {2, 0, 0, 100, 1062, {{1095, 123}, {1097, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << ", laying kind " << c.kind);
        CTypOhybyDlg dlg(c.kind, nullptr);
        dlg.setGroupAndType(c.group, c.preselected);
        script(u"ok");
        ASSERT_EQ(dlg.DoModal(), IDOK) << logText();
        EXPECT_EQ(dlg.selectedType(), c.selected);
        // Every picture is compared, so a second mark left on another one fails as well.
        for (int i = 0; i < CTypOhybyDlg::kPictures; ++i)
            EXPECT_EQ(dlg.pictures[i].displayFlag, CTypOhybyDlg::kPictureIds[i] == c.marked) << CTypOhybyDlg::kPictureIds[i];
        const std::string opened = "dialog PvReoBar.tzr 140 \"" + std::string(c.group == 0 ? "Bars" : c.group == 1 ? "Stirrups" : "Special") + "\" opened";
        bool captioned = false;
        for (const std::string& line : ui::transcript::lines()) captioned |= line.find(opened) != std::string::npos;
        EXPECT_TRUE(captioned) << opened;
        // The first two cases both open under "Bars". Without this the second could be satisfied
        // by the line the first one left.
        ui::transcript::clear();
        for (auto [control, type] : c.shown) EXPECT_EQ(dlg.pictures[pictureAt(dlg, control)].getShapeType(), type) << control;
        if (c.group == 0 && c.kind == 6)
            for (const CTtObr& p : dlg.pictures) EXPECT_NE(p.getShapeType(), 16);
        // Group 2 fills all the pictures but one, and the list above places that one at 1097.
        if (c.group == 2) {
            int empty = 0;
            for (const CTtObr& p : dlg.pictures) empty += p.getShapeType() == 0;
            EXPECT_EQ(empty, 1);
        }
    }
}

TEST_F(BarDialogs, BendTypeClicksAndDoubleClicks)
{
    // A double click on 1077 confirms type 21.
    int32_t type = 5;
    // No OK follows: the double click has to select the type and end the dialog by itself.
    script(u"dblclick 1077");
    EXPECT_TRUE(ChooseShapeType(nullptr, 0, 0, type)) << logText();
    EXPECT_EQ(type, 21);

    // One click, then Cancel: the opener keeps its type.
    type = 5;
    script(u"click 1072; click 1080; cancel");
    EXPECT_FALSE(ChooseShapeType(nullptr, 0, 0, type));
    EXPECT_EQ(type, 5);

    // A click moves the mark; a click on an empty picture changes nothing.
    CTypOhybyDlg dlg(0, nullptr);
    dlg.setGroupAndType(0, 3);
    // For group 0 and laying kind 0, 1080 holds type 11 and 1117 is empty, so the second click
    // must leave both the type and the mark with 1080.
    script(u"click 1080; click 1117; ok");
    ASSERT_EQ(dlg.DoModal(), IDOK) << logText();
    EXPECT_EQ(dlg.selectedType(), 11);
    for (int i = 0; i < CTypOhybyDlg::kPictures; ++i)
        EXPECT_EQ(dlg.pictures[i].displayFlag, CTypOhybyDlg::kPictureIds[i] == 1080) << CTypOhybyDlg::kPictureIds[i];

    // A group outside 0..2 offers nothing.
    CTypOhybyDlg none(0, nullptr);
    none.setGroupAndType(3, 0);
    // 1062 is the first picture and holds a type in each of groups 0 to 2, so a selected type of 0
    // after clicking it shows that this group is empty.
    script(u"click 1062; ok");
    ASSERT_EQ(none.DoModal(), IDOK);
    EXPECT_EQ(none.selectedType(), 0);
    for (const CTtObr& p : none.pictures) EXPECT_EQ(p.getShapeType(), 0);
}

// ---- parameters dialog

// The dialog's grid looked at just before OK ends it.
class ProbedParams : public CZadParam {
public:
    using CZadParam::CZadParam;
    std::function<void(ProbedParams&)> probe;
    // Lets runProbed tell that the checks really ran; a dialog that ended without OnOK would
    // otherwise pass without a single one.
    int probes = 0;
    std::u16string textOf(CWnd* w) const
    {
        // A missing control gives a marker instead of an empty string, so it can't be mistaken for
        // a control with no text.
        if (!w || !w->GetSafeHwnd()) return u"<none>";
        CString t;
        w->GetWindowText(t);
        return t.GetString();
    }
    std::vector<std::u16string> rowLabels(int row) const
    {
        std::vector<std::u16string> out;
        for (int c = 0; c < columns(); ++c) out.push_back(textOf(cell(row, c)));
        return out;
    }
    std::vector<std::u16string> headings() const
    {
        // The first heading is read from control 1036 and only the others through heading(), hence
        // the loop from 1. The list therefore has one entry even when the grid has no columns.
        std::vector<std::u16string> out{textOf(GetDlgItem(1036))};
        for (int c = 1; c < columns(); ++c) out.push_back(textOf(heading(c)));
        return out;
    }
    int checkedRow() const
    {
        // Gives -1 when no row is checked, which includes a grid without rows.
        for (int r = 0; r < rows(); ++r)
            if (radio(r) && radio(r)->GetCheck() == BST_CHECKED) return r;
        return -1;
    }
    bool toggleEnabled() const { return GetDlgItem(1105)->IsWindowEnabled(); }

protected:
    void OnOK() override
    {
        // The probe needs the grid's windows, so it runs before the base class ends the dialog. An
        // ASSERT that fails inside a probe leaves only the probe, and the dialog still closes.
        if (probe) probe(*this);
        ++probes;
        CZadParam::OnOK();
    }
};

// Runs the dialog for the type with the actions; the probe sees it just before OK ends it.
void runProbed(ProbedParams& dlg, int32_t group, int32_t type, int32_t row, const char16_t* actions,
               std::function<void(ProbedParams&)> probe)
{
    // The input has to be set before DoModal builds the grid from it. Each call needs a new
    // dialog, because the probe count runs on over the object's life and must be exactly 1.
    dlg.setInput(group, type, row);
    dlg.probe = std::move(probe);
    std::string error;
    ASSERT_TRUE(ui::script::load(actions, &error)) << error;
    ASSERT_EQ(dlg.DoModal(), IDOK) << logText();
    EXPECT_EQ(dlg.probes, 1) << "the probe did not run";
}

TEST_F(BarDialogs, ParametersGreyTheCellsTheVariantHides)
{
    // A set bit greys a cell, and the highest of the column bits belongs to column 0. With 4
    // columns, 0b1010 greys columns 0 and 2, and 0b0001 in the next row greys column 3. The third
    // mask is the second group's, so only two rows show.
    addEntry(7, 4, 2, 1, {0b1010, 0b0001, 0});
    ProbedParams dlg(nullptr);
    runProbed(dlg, 0, 7, 0, u"ok", [](ProbedParams& d) {
        ASSERT_EQ(d.rows(), 2);
        ASSERT_EQ(d.columns(), 4);
        std::vector<bool> enabled;
        for (int c = 0; c < 4; ++c) enabled.push_back(d.cell(0, c)->IsWindowEnabled());
        EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
        EXPECT_FALSE(d.cell(1, 3)->IsWindowEnabled());
        EXPECT_TRUE(d.cell(1, 0)->IsWindowEnabled());
        // Radios 5000 + row; each row's cells share the next ids; the headings follow.
        EXPECT_EQ(d.radio(1)->GetDlgCtrlID(), 5001);
        // With two rows the radios take 5000 and 5001, the cells 5002 for row 0 and 5003 for row
        // 1, and the headings 5004.
        EXPECT_EQ(d.cell(0, 2)->GetDlgCtrlID(), 5002);
        EXPECT_EQ(d.cell(1, 0)->GetDlgCtrlID(), 5003);
        EXPECT_EQ(d.heading(1)->GetDlgCtrlID(), 5004);
        // Cells and headings line up one cell to the right of the radios.
        CRect radio, cell, heading;
        d.radio(0)->GetWindowRect(&radio);
        d.cell(0, 0)->GetWindowRect(&cell);
        d.heading(1)->GetWindowRect(&heading);
        EXPECT_EQ(cell.left - radio.left, radio.Width());
        EXPECT_EQ(heading.left, cell.left + cell.Width());
        EXPECT_EQ(d.checkedRow(), 0);
    });
}

TEST_F(BarDialogs, ParametersLabelTheColumns)
{
    struct Case {
        int32_t type, columns, points, covers;
        std::vector<std::u16string> cells, headings;
    };
    // The letters follow the type, not the position: column 1 is B for type 21 but D for type 5.
    // Cell and heading can differ too: type 100 labels its three point cells P, under the headings
    // P, P2 and P3. Types 103 and 104 leave gaps in the point numbers.
    const Case cases[] = {
        {21, 11, 0, 0, {u"A", u"B", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"R", u"Q"},
         {u"P1", u"B", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"R", u"Q"}},
        {5, 4, 0, 0, {u"A", u"D", u"E", u"F"}, {u"P1", u"D", u"E", u"F"}},
        {100, 5, 3, 1, {u"P", u"P", u"P", u"K1", u"A"}, {u"P", u"P2", u"P3", u"K1", u"A"}},
        {103, 6, 5, 0, {u"P1", u"P2", u"P3", u"P5", u"P6", u"A"}, {u"P1", u"P2", u"P3", u"P5", u"P6", u"A"}},
        {104, 5, 3, 0, {u"P1", u"P2", u"P4", u"A", u"C1"}, {u"P1", u"P2", u"P4", u"A", u"C1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BarApp().catalogue->removeAll();
        // A single variant with mask 0 greys nothing, and a second group of 0 is what disables the
        // toggle.
        addEntry(c.type, c.columns, 1, 0, {0}, c.points, c.covers);
        ProbedParams dlg(nullptr);
        runProbed(dlg, 0, c.type, 0, u"ok", [&](ProbedParams& d) {
            EXPECT_EQ(d.rowLabels(0), c.cells);
            EXPECT_EQ(d.headings(), c.headings);
            EXPECT_FALSE(d.toggleEnabled()) << "no second group";
        });
    }
}

TEST_F(BarDialogs, ParametersToggleAndChooseRows)
{
    // Two variants per group, so a row of the second group is variant 2 + row. The dialog reads
    // the entry's variant when it opens and writes it back, so each part below sets or relies on
    // the value left in it.
    CTtData& entry = addEntry(7, 3, 2, 2, {0, 1, 2, 4});

    // Opened on the first variant of the second group: that group is shown with row 0 checked; the picture
    // shows the opener's row.
    entry.variant = 2;
    ProbedParams second(nullptr);
    runProbed(second, 1, 7, 1, u"ok", [](ProbedParams& d) {
        EXPECT_TRUE(d.secondGroupShown());
        EXPECT_EQ(d.checkedRow(), 0);
        EXPECT_TRUE(d.toggleEnabled());
        // The button is captioned with the group it would switch to, not the one shown.
        EXPECT_EQ(d.textOf(d.GetDlgItem(1105)), u"First group");
        EXPECT_EQ(d.picture.activeDimension, 1);
        EXPECT_EQ(d.picture.shapeType, 7);
        EXPECT_EQ(d.picture.shapeGroup, 1);
    });
    EXPECT_EQ(second.getVariant(), 2);

    // Toggling twice comes back to the first group with row 0 checked and variant 0 stored.
    entry.variant = 1;
    // Starts on row 1 of the first group, so ending on row 0 shows that toggling resets the row
    // and does not return to the earlier one.
    ProbedParams twice(nullptr);
    runProbed(twice, 0, 7, 1, u"click 1105; click 1105; ok", [](ProbedParams& d) {
        EXPECT_FALSE(d.secondGroupShown());
        EXPECT_TRUE(d.groupToggled());
        EXPECT_EQ(d.checkedRow(), 0);
        EXPECT_EQ(d.textOf(d.GetDlgItem(1105)), u"Second group");
        EXPECT_EQ(d.picture.activeDimension, 0);
    });
    EXPECT_EQ(entry.variant, 0);
    EXPECT_EQ(twice.getVariant(), 0);

    // A row of the second group reaches the picture and the entry.
    entry.variant = 2;
    ProbedParams chosen(nullptr);
    // Row 1 of the second group is variant 2 + 1 = 3. The picture gets this number, not the row
    // within the group.
    runProbed(chosen, 0, 7, 0, u"click 5001; ok", [](ProbedParams& d) { EXPECT_EQ(d.picture.activeDimension, 3); });
    EXPECT_EQ(chosen.getVariant(), 3);
    EXPECT_EQ(entry.variant, 3);

    // Through the page's function: a toggle to the second group and its row 1.
    entry.variant = 0;
    // A value no variant has, so an untouched result can be told from a variant of 0.
    int32_t variant = -7;
    script(u"click 1105; click 5001; ok");
    EXPECT_TRUE(ChooseShapeVariant(nullptr, 0, 7, 0, variant)) << logText();
    EXPECT_EQ(variant, 3);

    // Cancel after choosing a row: the opener keeps its variant, the next opening checks that row.
    variant = -7;
    // The entry still holds variant 3 from the OK above, so this opens on the second group: the
    // toggle goes back to the first, and 5001 picks its row 1, variant 1. The entry takes that as
    // the row is chosen, before Cancel, while the caller's variable is written only on OK.
    script(u"click 1105; click 5001; cancel");
    EXPECT_FALSE(ChooseShapeVariant(nullptr, 0, 7, 0, variant));
    EXPECT_EQ(variant, -7);
    EXPECT_EQ(entry.variant, 1);
    ProbedParams again(nullptr);
    runProbed(again, 0, 7, 0, u"ok", [](ProbedParams& d) { EXPECT_EQ(d.checkedRow(), 1); });
    EXPECT_EQ(again.getVariant(), 1);
}

// Counts beyond what the entry holds: no more columns than a mask has bits, no more rows than variants.
TEST_F(BarDialogs, ParametersBoundTheGridToTheEntry)
{
    // The million rows are cut to the 2 variants present and the 40 columns to 32. In the first
    // mask the highest and the lowest bit are set, which greys columns 0 and 31.
    CTtData& entry = addEntry(7, 40, 1000000, 5, {0x80000001u, 0});
    entry.dimensionCount = 40;
    ProbedParams dlg(nullptr);
    runProbed(dlg, 0, 7, 0, u"ok", [](ProbedParams& d) {
        EXPECT_EQ(d.rows(), 2);
        EXPECT_EQ(d.columns(), 32);
        EXPECT_FALSE(d.cell(0, 0)->IsWindowEnabled());
        EXPECT_FALSE(d.cell(0, 31)->IsWindowEnabled());
        EXPECT_TRUE(d.cell(0, 1)->IsWindowEnabled());
        // One past the last row or column gives null rather than a neighbouring window.
        EXPECT_EQ(d.cell(2, 0), nullptr);
        EXPECT_EQ(d.heading(32), nullptr);
    });

    // Toggled to a second group the entry has no variants for: an empty grid.
    ProbedParams toggled(nullptr);
    // The second group would begin after the first group's million variants, far beyond the two
    // the entry has, so none of its 5 rows exists.
    runProbed(toggled, 0, 7, 0, u"click 1105; ok", [](ProbedParams& d) {
        EXPECT_TRUE(d.secondGroupShown());
        EXPECT_EQ(d.rows(), 0);
    });

    // No entry for the type: no grid, variant 0.
    ProbedParams missing(nullptr);
    runProbed(missing, 0, 99, 3, u"ok", [](ProbedParams& d) {
        EXPECT_EQ(d.rows(), 0);
        EXPECT_EQ(d.radio(0), nullptr);
    });
    EXPECT_EQ(missing.getVariant(), 0);
}

// The help buttons open the dialogs' topics.
TEST_F(BarDialogs, HelpTopics)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    // Forgets topics asked for earlier in the process, since the whole list is compared below.
    GetProcAs<void (*)()>(control, "HtmlHelp_Clear")();
    SetEnvironmentVariableW(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN).c_str());
    for (int32_t group : {0, 1, 2}) {
        CTypOhybyDlg bend(0, nullptr);
        bend.setGroupAndType(group, 0);
        script(u"click 1003; ok");
        // EXPECT goes on after a failure, so the variable set above is still removed at the end;
        // an ASSERT here would leave it set for later tests.
        EXPECT_EQ(bend.DoModal(), IDOK) << logText();
    }
    addEntry(7, 3, 1, 0, {0});
    CZadParam params(nullptr);
    params.setInput(0, 7, 0);
    script(u"click 1003; ok");
    EXPECT_EQ(params.DoModal(), IDOK) << logText();
    CItemDlg item(1, 0, 0, nullptr);
    script(u"click 1003; ok");
    EXPECT_EQ(item.DoModal(), IDOK) << logText();
    SetEnvironmentVariableW(u"TZRCHLP", nullptr);

    std::vector<std::u16string> topics;
    const size_t count = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
    for (size_t i = 0; i < count; ++i) {
        std::u16string file = GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(i);
        // Keeps what follows the "::/" between the help file and its page, so the comparison does
        // not depend on the folder.
        topics.push_back(file.substr(file.find(u"::/") + 3));
    }
    EXPECT_EQ(topics, (std::vector<std::u16string>{u"bars/bend_type_bars.htm", u"bars/bend_type_stirrups.htm",
                                                    u"bars/bend_type_other.htm", u"bars/parameters.htm",
                                                    u"bars/items.htm"}));
}

// The three dialogs as pictures in the tests' folder, for a person to look at.
TEST_F(BarDialogs, Pictures)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ORVA_TEST_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", folder.c_str(), 1);
    CTypOhybyDlg bend(0, nullptr);
    bend.setGroupAndType(0, 21);
    script(u"snapshot bend_type_dialog; ok");
    EXPECT_EQ(bend.DoModal(), IDOK) << logText();
    // With 11 columns, bit 10 is column 0. The first row greys columns 8 and 9, J and R, and the
    // second greys A and Q. The third mask, which would grey D and E, belongs to the second group.
    addEntry(21, 11, 2, 1, {0b00000000110, 0b10000000001, 0b00110000000});
    CZadParam params(nullptr);
    params.setInput(0, 21, 0);
    script(u"snapshot parameters_dialog; ok");
    EXPECT_EQ(params.DoModal(), IDOK) << logText();
    CItemDlg item(12, 2, 5, nullptr);
    script(u"snapshot item_dialog; ok");
    EXPECT_EQ(item.DoModal(), IDOK) << logText();
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    // The names given to snapshot in the scripts, with .png added.
    for (const char* name : {"bend_type_dialog.png", "parameters_dialog.png", "item_dialog.png"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

}  // namespace
