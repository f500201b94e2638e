// The change length dialog's pop-up menu of the section preview: before it opens the item of the mouse
// mode carries the check mark, the others none; zoom extents never has it.
#include <gtest/gtest.h>

#include "ChangeLength.h"
#include "ui/afx.h"
#include "ui/menu.h"
#include "win/module.h"
#include "win/text.h"

namespace {

TEST(ChangeLengthMenu, CheckMarkFollowsTheMouseMode)
{
    // The base plug-in's double, as the program's other tests have it: without it the dialog's look-up by
    // name had the module cache keep the real one for every later test.
    ASSERT_TRUE(LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx").c_str()));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (UINT id : {32771u, 32772u, 32773u, 32774u}) AppendMenuW(menu.m_hMenu, MF_STRING, id, u"item");
    CChangeLength dialog(0, 1, 1, 1, nullptr);
    const struct {
        int32_t mode;
        UINT checked;
    } cases[] = {{0, 32773}, {1, 32771}, {2, 32772}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A mode outside the three leaves the marks of the last opening.
        dialog.preview.setMouseMode(c.mode);
        MSG message{};
        message.message = WM_OPENGLBTN_POPUPMENU;
        message.lParam = reinterpret_cast<LPARAM>(&menu);
        EXPECT_TRUE(static_cast<CWnd&>(dialog).PreTranslateMessage(&message));
        const UINT expected = c.checked ? c.checked : 32772;
        for (UINT id : {32771u, 32772u, 32773u, 32774u})
            EXPECT_EQ((GetMenuState(menu.m_hMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == expected) << id;
    }
}

}  // namespace
