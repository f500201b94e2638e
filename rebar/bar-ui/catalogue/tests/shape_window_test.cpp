// The floating shape picture window over a main window of the tests' own: placed on the view's top-left
// corner, showing the shape it is given, answering 28929 with 0, dragged by its picture and deleting itself.
#include <gtest/gtest.h>

#include <optional>

#include "TtModelessDlg.h"
#include "win/module.h"

namespace {

class Watched : public CTtModelessDlg {
public:
    Watched(HWND view, CWnd* parent, bool* deleted) : CTtModelessDlg(view, parent), m_deleted(deleted) {}
    ~Watched() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

TEST(ShapeWindow, FloatsAtTheViewAndDeletesItself) {
    HMODULE resources = LoadLibraryW(u"ShapeWindowTest.tzr");
    ASSERT_NE(resources, nullptr) << win::moduleLoadError();
    std::optional<AFX_MAINTAIN_STATE2> state(AfxGetStaticModuleState());
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));

    CWnd main, view;
    main.CreateEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 100, 80, 800, 600, nullptr, nullptr);
    view.Create(u"Static", u"", WS_CHILD | WS_VISIBLE, CRect(40, 30, 700, 500), &main, 59648);
    CRect viewRect;
    view.GetWindowRect(&viewRect);

    bool deleted = false;
    auto* dlg = new Watched(view.GetSafeHwnd(), &main, &deleted);
    ASSERT_NE(dlg->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    CRect at;
    dlg->GetWindowRect(&at);
    EXPECT_EQ(at.TopLeft(), viewRect.TopLeft());
    EXPECT_EQ(dlg->SendMessage(WM_TT_MODELESS_STATE), 0);
    EXPECT_EQ(dlg->picture.ownerWindow, &main);
    EXPECT_EQ(dlg->picture.dragWindow, dlg);
    EXPECT_EQ(dlg->picture.GetDlgCtrlID(), IDC_TT_PICTURE);
    EXPECT_FALSE(dlg->picture.cycleOnClick || dlg->picture.notifyParent);

    dlg->showShape(1, 55, 2);
    EXPECT_EQ(dlg->picture.shapeGroup, 1);
    EXPECT_EQ(dlg->picture.shapeType, 55);
    EXPECT_EQ(dlg->picture.activeDimension, 2);

    // The cursor over the picture at (10, 10), then moved with the left button held to (30, 25).
    dlg->picture.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    dlg->picture.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 25));
    CRect moved;
    dlg->GetWindowRect(&moved);
    EXPECT_EQ(moved.left - at.left, 20);
    EXPECT_EQ(moved.top - at.top, 15);
    EXPECT_EQ(moved.Width(), at.Width());

    dlg->DestroyWindow();
    EXPECT_TRUE(deleted);
    main.DestroyWindow();
    AfxSetResourceHandle(previous);
    state.reset();
    FreeLibrary(resources);
}

}  // namespace
