// The row description style dialog in the test's own process, driven by the scripted user: the two pages of
// pictures, the dimension styles a row dimension allows, the first-and-last options. Pictures in
// build/tests/settings.
#include <gtest/gtest.h>

#include "RowDrawStyle.h"
#include "settings_fixture.h"

namespace {

using namespace settings_test;

class RowStyle : public ScriptedDialogTest {
protected:
    static int selectedPicture(RowDrawStyle& dialog)
    {
        int found = -1;
        for (int k = 0; k < RowDrawStyle::kPictures; ++k)
            if (dialog.picture(k).selected()) {
                EXPECT_EQ(found, -1) << "two pictures selected";
                found = k;
            }
        return found;
    }
};

// How the dialog opens from the stored values: the page of the row style, its picture selected, and the
// dimension styles 2 and 3 locked while a row dimension is drawn with a style other than 6 and 7.
TEST_F(RowStyle, OpensOnThePageOfTheStyleWithTheAllowedDimensionStyles)
{
    struct Case {
        int32_t rowStyle, rowDimValue, rowDimStyle;
        bool secondPage;
        int picture;
        bool locked;
        int checkedRadio;
    } const cases[] = {
        {3, 5, 3, false, 3, true, 1047},   // locked: style 3 falls back to 1
        {3, 0, 3, false, 3, false, 1049},  // no row dimension: all four
        {6, 5, 3, true, 0, false, 1049},
        {7, 5, 2, true, 1, false, 1048},
        {11, 1, 1, true, 5, true, 1047},
        {0, 2, 0, false, 0, true, 1046},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.rowStyle << " value " << c.rowDimValue);
        RowDrawStyle dialog(0, c.rowDimStyle, c.rowStyle, c.rowDimValue, 0, 0, nullptr);
        ASSERT_TRUE(dialog.Create(RowDrawStyle::IDD, nullptr));
        const HWND d = dialog.m_hWnd;
        EXPECT_EQ(enabled(d, 1019), c.secondPage);
        EXPECT_EQ(enabled(d, 1021), !c.secondPage);
        EXPECT_EQ(selectedPicture(dialog), c.picture);
        EXPECT_EQ(dialog.picture(0).style(), c.secondPage ? 6 : 0);
        EXPECT_EQ(enabled(d, 1046), true);
        EXPECT_EQ(enabled(d, 1047), true);
        EXPECT_EQ(enabled(d, 1048), !c.locked);
        EXPECT_EQ(enabled(d, 1049), !c.locked);
        for (const int id : {1046, 1047, 1048, 1049}) EXPECT_EQ(checked(d, id), id == c.checkedRadio) << id;
        // Dimension style 3 always draws the first and last spacing.
        EXPECT_EQ(enabled(d, 1055), c.checkedRadio != 1049);
        EXPECT_EQ(checked(d, 1055), c.checkedRadio == 1049);
        dialog.DestroyWindow();
    }
}

// Picture k shows style k on the first page and k + 6 on the second; a click selects it alone, and a style
// with its row dimension locks the dimension styles 2 and 3 again (a chosen 3 falls back to 1, keeping the
// options the user set meanwhile).
TEST_F(RowStyle, PicturesOfBothPages)
{
    RowDrawStyle dialog(1, 3, 6, 4, 0, 0, nullptr);
    ASSERT_TRUE(dialog.Create(RowDrawStyle::IDD, nullptr));
    const HWND d = dialog.m_hWnd;
    EXPECT_TRUE(checked(d, 1049));
    run(d, u"snapshot row_style_second; check 1056 1; click 1031");
    EXPECT_EQ(dialog.rowStyle(), 9);
    EXPECT_EQ(selectedPicture(dialog), 3);
    EXPECT_FALSE(enabled(d, 1048));
    EXPECT_FALSE(enabled(d, 1049));
    EXPECT_TRUE(checked(d, 1047));
    EXPECT_TRUE(checked(d, 1056));
    // Back on the first page nothing is selected; the second page shows the choice again.
    run(d, u"click 1019");
    EXPECT_EQ(dialog.picture(3).style(), 3);
    EXPECT_EQ(selectedPicture(dialog), -1);
    run(d, u"click 1030");
    EXPECT_EQ(dialog.rowStyle(), 1);
    EXPECT_EQ(selectedPicture(dialog), 1);
    run(d, u"click 1021; dblclick 1027");
    EXPECT_EQ(dialog.rowStyle(), 6);
    EXPECT_EQ(selectedPicture(dialog), 0);
    EXPECT_TRUE(enabled(d, 1048));
    EXPECT_TRUE(enabled(d, 1049));
    dialog.DestroyWindow();
}

// Dimension style 3 checks and locks "first and last" but leaves their distance; the others free it again
// with its state; the distance is open only while "first and last" is checked.
TEST_F(RowStyle, FirstAndLastOptions)
{
    RowDrawStyle dialog(0, 0, 6, 0, 0, 0, nullptr);
    ASSERT_TRUE(dialog.Create(RowDrawStyle::IDD, nullptr));
    const HWND d = dialog.m_hWnd;
    EXPECT_TRUE(enabled(d, 1055));
    EXPECT_FALSE(enabled(d, 1056));
    run(d, u"click 1049");
    EXPECT_TRUE(checked(d, 1055));
    EXPECT_FALSE(enabled(d, 1055));
    EXPECT_FALSE(enabled(d, 1056));  // the first-and-last rule runs only on its own check box
    EXPECT_FALSE(checked(d, 1056));
    run(d, u"click 1046");
    EXPECT_TRUE(enabled(d, 1055));
    EXPECT_TRUE(checked(d, 1055));
    run(d, u"click 1055");
    EXPECT_FALSE(checked(d, 1055));
    EXPECT_FALSE(enabled(d, 1056));
    run(d, u"click 1055; click 1056; click 1048");
    EXPECT_TRUE(enabled(d, 1055));
    EXPECT_TRUE(enabled(d, 1056));
    EXPECT_TRUE(checked(d, 1056));
    dialog.DestroyWindow();

    // Stored flags are normalised; OK gives what the controls show, Cancel the dialog's result only.
    RowDrawStyle stored(0, 1, 2, 0, 7, 9, nullptr);
    EXPECT_EQ(stored.firstAndLast(), 1);
    EXPECT_EQ(stored.firstAndLastDist(), 1);
    ASSERT_TRUE(ui::script::load(u"snapshot row_style; click 1049; click 1032; ok"));
    EXPECT_EQ(stored.DoModal(), IDOK);
    EXPECT_EQ(stored.rowStyle(), 5);
    EXPECT_EQ(stored.rowDimStyle(), 3);
    EXPECT_EQ(stored.firstAndLast(), 1);
    EXPECT_EQ(stored.firstAndLastDist(), 1);
    RowDrawStyle cancelled(0, 1, 2, 0, 0, 0, nullptr);
    ASSERT_TRUE(ui::script::load(u"click 1049; cancel"));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

// Enter takes the default button, a picture clicked just before it counted; Help opens the dialog's own
// topic, not the item manager's.
TEST_F(RowStyle, EnterTakesTheDefaultButtonAndHelpItsOwnTopic)
{
    RowDrawStyle dialog(0, 0, 2, 0, 0, 0, nullptr);
    ASSERT_TRUE(ui::script::load(u"click 1030; key 1055 enter"));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.rowStyle(), 1);
    RowDrawStyle asked(0, 0, 2, 0, 0, 0, nullptr);
    ASSERT_TRUE(asked.Create(RowDrawStyle::IDD, nullptr));
    EXPECT_EQ(::SendMessageW(asked.m_hWnd, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_EQ(asked.rowStyle(), 2);

    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    win::setEnv(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR));
    run(asked.m_hWnd, u"click 1001");
    const size_t count = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
    ASSERT_GT(count, 0u);
    const std::u16string file = GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(count - 1);
    EXPECT_NE(file.find(u"::/settings/row_style.htm"), std::u16string::npos) << win::utf16ToUtf8(file);
    asked.DestroyWindow();
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

}  // namespace
