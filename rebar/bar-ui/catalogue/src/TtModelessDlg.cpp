// The floating shape picture window.
#include "TtModelessDlg.h"

#include "PvReoODBC.h"
#include "ProcAddress.h"
#include "win/module.h"

// Creates and shows the window from the constructor, places it at the view's upper left corner and
// passes the shape to the picture control. Create runs OnInitDialog before it returns, so
// viewWindow has to be set in the initialiser list. The object deletes itself with its window and
// must therefore come from new.
CTtModelessDlg::CTtModelessDlg(HWND view, CWnd* parent) : CDialog(IDD_TT_MODELESS, parent), viewWindow(view) {
    Create(IDD_TT_MODELESS, parent);
    ShowWindow(SW_SHOW);
    state = 0;
    picture.ownerWindow = parent;
}

CTtModelessDlg::~CTtModelessDlg() = default;

void CTtModelessDlg::showShape(int32_t group, int32_t type, int32_t activeIndex) {
    picture.setShapeGroup(group);
    picture.setShapeType(type);
    picture.setActiveDimension(activeIndex);
}

void CTtModelessDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_TT_PICTURE, picture); }

BOOL CTtModelessDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the picture control.
    CDialog::OnInitDialog();
    // The texts of the loaded language, when the text database is there.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(GetSafeHwnd(), 9, IDD_TT_MODELESS);
    picture.dragWindow = this;
    if (viewWindow) {
        RECT view;
        ::GetWindowRect(viewWindow, &view);
        // SWP_NOSIZE makes the zero width and height meaningless.
        SetWindowPos(nullptr, view.left, view.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(CTtModelessDlg, CDialog)
    ON_MESSAGE(WM_TT_MODELESS_STATE, OnAskState)
END_MESSAGE_MAP()

LRESULT CTtModelessDlg::OnAskState(WPARAM, LPARAM) { return state; }

void CTtModelessDlg::PostNcDestroy() { delete this; }
