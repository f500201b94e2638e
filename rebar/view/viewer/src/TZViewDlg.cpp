/*
 * Runs the viewer's dialog: it loads the stored settings, places the camera from the caller's
 * record, keeps the controls at the edges and turns button presses into calls on the view. A
 * second thread, LoaderThreadProc, reads the drawing through the bridge module one call at a time
 * and reports by posted messages. It announces itself with kStartReading, the dialog answers with
 * the WM_USER that starts the reading, and the view's threadId tells whether the thread still
 * runs. Closing takes two passes while it does: stop the thread, then, on its answer, save the
 * settings and end the dialog.
 */
#include "TZViewDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "ViewerFactory.h"
#include "ui/commctl.h"
#include "win/module.h"
#include "win/thread.h"

namespace {

constexpr int32_t kTextGroup = 26;
constexpr int kView = 1001, kRotate = 1010, kToDrawing = 1011, kPerspectiveBox = 1024;
constexpr int kShow2D = 1022, kShow3D = 1023, kDrawMode = 1056, kNavigation = 1060;

// A null module gives a null function, so callers need to test just the result.
template <class Fn>
Fn procOf(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// GetModuleHandleW adds no reference and gives null while the module is not loaded; procOf passes
// that on as a null function.
HMODULE bridge() { return GetModuleHandleW(u"PvReoViewEx.orx"); }

struct Direction {
    int id;
    GLVector to;
};
const Direction kDirections[] = {{1002, {0, -1, 0}}, {1003, {0, 1, 0}},  {1004, {0, 0, -1}}, {1005, {0, 0, 1}},
                                 {1006, {-1, 0, 0}}, {1007, {1, 0, 0}},  {1008, {-1, 1, 1}}, {1009, {1, 1, 1}},
                                 {1012, {-1, -1, 1}}, {1013, {1, -1, 1}}};

// Button and the text of its tip.
constexpr std::pair<int, int> kTips[] = {{1002, 100}, {1003, 101}, {1004, 102}, {1005, 103}, {1006, 104},
                                         {1007, 105}, {1008, 106}, {1009, 107}, {1012, 108}, {1013, 109},
                                         {1010, 110}, {1060, 111}, {1061, 112}, {1017, 113}, {1024, 114}};

// Packs its arguments into the va_list that ViewerObjectFromArgs expects. For a kind it accepts,
// that function first takes an int32_t group off the list, so a call must pass one even where the
// group goes unused.
void sendRequest(int32_t kind, ...) {
    va_list args;
    va_start(args, kind);
    ViewerObjectFromArgs(kind, args);
    va_end(args);
}

}  // namespace

BEGIN_MESSAGE_MAP(TZViewDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 1002, 1009, OnDirection)
    ON_CONTROL_RANGE(BN_CLICKED, 1012, 1013, OnDirection)
    ON_BN_CLICKED(1017, OnZoomExtents)
    ON_BN_CLICKED(kToDrawing, OnToDrawing)
    ON_CONTROL_RANGE(BN_CLICKED, kShow2D, kShow3D, OnLayers)
    ON_BN_CLICKED(kPerspectiveBox, OnPerspectiveBox)
    ON_CONTROL_RANGE(BN_CLICKED, 1056, 1059, OnDrawModeRadio)
    ON_CONTROL_RANGE(BN_CLICKED, 1060, 1061, OnNavigation)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

TZViewDlg::TZViewDlg(ViewCameraRecord* cameraRecord, CWnd* parent) : CDialog(IDD, parent), record(cameraRecord) {
    // Icon id n lands in icons[n - 110], so 126 becomes icons[16]. Id 124 is left out, and
    // icons[14] is not used by the buttons below.
    for (UINT id = 110; id <= 126; ++id)
        if (id != 124) icons[id - 110] = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<uint16_t>(id)));
    settings = LoadViewerSettings();
    show2D = settings.show2D, show3D = settings.show3D;
    // Both values are indexes for DDX_Radio: four draw modes and two navigation modes. A stored
    // number outside the range would match no button of its group.
    drawMode = std::clamp(settings.drawMode, 0, 3);
    navigationMode = settings.panOrZoom != 0 ? 1 : 0;
    lineSmoothing = settings.lineSmoothing, blending = settings.blending, displayLists = settings.displayLists;
    readFromAcad = settings.readFromAcad;
    backColor = 0x808000;
    // With readFromAcad set, the colour comes from the bridge; the value above stays when the
    // bridge is not loaded or its function reports failure. The mask keeps the three colour bytes
    // of a COLORREF.
    if (readFromAcad != 0) {
        int32_t colour = static_cast<int32_t>(backColor);
        if (auto get = procOf<uint8_t (*)(int32_t*)>(bridge(), "GetAcadBackground"); get && get(&colour))
            backColor = static_cast<COLORREF>(colour) & 0xFFFFFF;
    } else {
        backColor = static_cast<COLORREF>(settings.backColor) & 0xFFFFFF;
    }
    view.degradation = settings.degradation != 0;
    view.density = settings.density;
    view.frameRate = settings.frameRate;
    // Bit 0 stands for the 2D layer and bit 1 for the 3D layer, so both boxes checked give 3.
    // setLayers builds the same value after a click.
    view.layers = static_cast<uint8_t>((show2D == 1 ? 1 : 0) | (show3D == 1 ? 2 : 0));
    view.setOwner(this);
    if (record && record->perspective) perspective = 1;
}

TZViewDlg::~TZViewDlg() {
    for (HICON& icon : icons)
        if (icon) DestroyIcon(icon);
}

void TZViewDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kView, view);
    DDX_Control(dx, kRotate, rotate);
    DDX_Radio(dx, kDrawMode, drawMode);
    DDX_Check(dx, kShow2D, show2D);
    DDX_Check(dx, kShow3D, show3D);
    DDX_Check(dx, kPerspectiveBox, perspective);
    DDX_Radio(dx, kNavigation, navigationMode);
}

void TZViewDlg::setButtonIcon(int id, HICON icon) {
    if (CWnd* button = GetDlgItem(id)) button->SendMessage(BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(icon));
}

BOOL TZViewDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches view and rotate to their windows. The
    // calls on them further down need those windows, so it has to come first.
    CDialog::OnInitDialog();
    if (HMODULE texts = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = procOf<void (*)(HWND, int32_t, int32_t)>(texts, "tzODBCDialog"))
            translate(m_hWnd, kTextGroup, IDD);
    SetIcon(icons[10], TRUE);
    SetIcon(icons[10], FALSE);
    for (int id = 1002; id <= 1009; ++id) setButtonIcon(id, icons[id - 1002]);
    setButtonIcon(1012, icons[8]);
    setButtonIcon(1013, icons[9]);
    setButtonIcon(1017, icons[11]);
    setButtonIcon(1061, icons[12]);
    setButtonIcon(1060, icons[13]);
    setButtonIcon(kPerspectiveBox, icons[perspective == 1 ? 16 : 15]);
    rotate.setBitmaps(130, 129);

    view.setRenderMode(drawMode);
    view.setBackgroundColor(backColor);

    if (tips.Create(this)) {
        using StringFn = int32_t (*)(int32_t, int32_t, char16_t*, int32_t, int32_t, HMODULE, int32_t);
        // Without the text module or its function the buffer stays empty, and the tool is still
        // added with an empty tip.
        auto text = procOf<StringFn>(GetModuleHandleW(u"PvReoODBC.dll"), "tzODBCStringW");
        for (auto [id, textId] : kTips) {
            CWnd* button = GetDlgItem(id);
            if (!button) continue;
            char16_t buffer[500] = {};
            if (text) text(kTextGroup, textId, buffer, 500, 0, nullptr, 0);
            CRect r;
            button->GetClientRect(&r);
            tips.AddTool(button, buffer, &r, static_cast<UINT_PTR>(id));
        }
        tips.Activate(TRUE);
    }

    // The distances layout() keeps are taken here, while the controls still stand as the dialog
    // template placed them. This must come before the stored placement is applied: that resizes
    // the window, and OnSize would then lay out from margins not yet known.
    CRect dialog, close, viewRect;
    GetWindowRect(&dialog);
    if (CWnd* c = GetDlgItem(IDCANCEL)) c->GetWindowRect(&close);
    view.GetWindowRect(&viewRect);
    rightMargin = dialog.right - close.right;
    bottomMargin = dialog.bottom - close.bottom;
    gap = close.left - viewRect.right;
    measured = true;

    if (settings.hasPlacement) ::SetWindowPlacement(m_hWnd, &settings.placement);

    if (record) {
        // A perspective record looks at its target from the length of its view direction. A
        // parallel one looks at the view centre, and the distance is that from the centre to the
        // target. The lens gives the opening angle: 50 makes 2 * atan(0.36), about 0.69 radians.
        const ViewCameraRecord& r = *record;
        if (r.perspective) {
            view.setPerspective(true);
            view.setCameraTarget(GLVector(r.target[0], r.target[1], r.target[2]));
            view.setCameraDistance(GLVector(r.viewDirection[0], r.viewDirection[1], r.viewDirection[2]).length());
        } else {
            view.setPerspective(false);
            const GLVector centre(r.viewCentre[0], r.viewCentre[1], r.viewCentre[2]);
            view.setCameraTarget(centre);
            view.setCameraDistance((centre - GLVector(r.target[0], r.target[1], r.target[2])).length());
        }
        view.setCameraAxes(GLVector(r.xAxis[0], r.xAxis[1], r.xAxis[2]), GLVector(r.yAxis[0], r.yAxis[1], r.yAxis[2]),
                           GLVector(r.zAxis[0], r.zAxis[1], r.zAxis[2]));
        // A lens of 0 or less would give no field of view: the camera's own stays.
        if (r.lensLength > 0) view.setFieldOfView(2.0 * std::atan(18.0 / r.lensLength));
        // The view gets a square of the smaller side: a record 400 wide and 300 high gives 300 by
        // 300.
        const double size = std::min(r.height, r.width);
        view.setViewSize(size, size);
        view.updateCamera();
    }
    UpdateData(FALSE);
    layout();
    return TRUE;
}

// ---------------------------------------------------------------- messages and closing

BOOL TZViewDlg::PreTranslateMessage(MSG* msg) {
    switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (tips.GetSafeHwnd()) tips.RelayEvent(msg);
        break;
    case WM_MOUSEWHEEL:
        // The wheel always reaches the view, whatever it turns over.
        if (view.GetSafeHwnd()) ::PostMessageW(view.GetSafeHwnd(), msg->message, msg->wParam, msg->lParam);
        return TRUE;
    case WM_USER:
        // WM_USER is also DM_GETDEFID for a dialog, so the loader's messages carry the dialog's
        // own handle in lParam to be told apart. They must be posted: a sent message goes straight
        // to the window procedure and does not pass through here.
        if (reinterpret_cast<HWND>(msg->lParam) != m_hWnd || msg->hwnd != m_hWnd) break;
        if (msg->wParam == kPerspectiveOn) {
            perspective = 1;
            setButtonIcon(kPerspectiveBox, icons[16]);
            UpdateData(FALSE);
            return TRUE;
        }
        if (msg->wParam == kStartReading) {
            // The loader waits for its id to be stored before it asks to start, so the id is
            // normally there. This first WM_USER sets the reading going; after it the thread posts
            // the next ones to itself.
            if (DWORD id = view.threadId.load()) PostThreadMessageW(id, WM_USER, 0, 0);
            return TRUE;
        }
        if (msg->wParam == kReaderStopped) {
            closeSequence();
            return TRUE;
        }
        break;
    default: break;
    }
    return CDialog::PreTranslateMessage(msg);
}

// CDialog::OnCancel is not called, because it would end the dialog at once, with the loader still
// running and the settings unsaved.
void TZViewDlg::OnCancel() { closeSequence(); }

void TZViewDlg::OnClose() { closeSequence(); }

// UpdateData first brings the state of the controls into the members that are saved below. With a
// loader running, the call ends after the stop request, and kReaderStopped brings a second call,
// which finds threadId at 0 and goes through to EndDialog.
void TZViewDlg::closeSequence() {
    UpdateData(TRUE);
    if (DWORD id = view.threadId.load()) {
        // The thread answers with kReaderStopped once it has left its loop; the dialog closes then.
        PostThreadMessageW(id, kMsgLoaderStop, 0, 0);
        return;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (::GetWindowPlacement(m_hWnd, &placement)) {
        settings.placement = placement;
        settings.hasPlacement = true;
    }
    settings.show2D = show2D, settings.show3D = show3D;
    settings.drawMode = drawMode, settings.panOrZoom = navigationMode;
    // Without a scene these three keep the values that were loaded.
    if (GLScene2D_3D* scene = view.getScene()) {
        settings.lineSmoothing = scene->isLineSmooth() ? 1 : 0;
        settings.blending = scene->isBlend() ? 1 : 0;
        settings.displayLists = scene->getUseDisplayList() ? 1 : 0;
    }
    settings.readFromAcad = readFromAcad;
    // A background that came from the bridge is not the user's own choice, so it does not replace
    // the stored colour.
    if (readFromAcad == 0) settings.backColor = static_cast<int32_t>(view.getBackgroundColor());
    settings.degradation = view.degradation ? 1 : 0;
    settings.density = view.density;
    settings.frameRate = view.frameRate;
    StoreViewerSettings(settings);
    EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------- commands

void TZViewDlg::OnDirection(UINT id) {
    for (const Direction& d : kDirections)
        if (d.id == static_cast<int>(id)) {
            view.lookAlong(d.to);
            view.fitView();
            view.repaint();
        }
}

void TZViewDlg::OnZoomExtents() { view.zoomExtents(); }

void TZViewDlg::OnToDrawing() {
    // LoadLibraryW, unlike bridge(), takes a reference, which holds the module in memory during
    // the call; FreeLibrary gives it back.
    HMODULE module = LoadLibraryW(u"PvReoViewEx.orx");
    if (!module) return;
    if (auto set = procOf<void (*)(const ViewCameraRecord*)>(module, "SetCameraToAcad")) {
        ViewCameraRecord r{};
        view.fillCameraRecord(r);
        set(&r);
    }
    FreeLibrary(module);
}

void TZViewDlg::setLayers() {
    view.layers = static_cast<uint8_t>((show2D == 1 ? 1 : 0) | (show3D == 1 ? 2 : 0));
}

void TZViewDlg::OnLayers(UINT) {
    UpdateData(TRUE);
    setLayers();
    view.repaint();
}

void TZViewDlg::OnPerspectiveBox() { onPerspective(); }

void TZViewDlg::onPerspective() {
    // The old value is kept because UpdateData overwrites the member with the state of the box. If
    // they agree there is nothing to switch, and the zoom of the view is left alone.
    const int32_t before = perspective;
    UpdateData(TRUE);
    if (perspective == before) return;
    setButtonIcon(kPerspectiveBox, icons[perspective == 1 ? 16 : 15]);
    view.setPerspective(perspective == 1);
    view.zoomExtents();
    view.adjustClipping();
    view.repaint();
}

// Sets the box and puts the opposite value in the member. For on = true the member becomes 0 and
// the box is checked; onPerspective then reads 1, sees 0 before it and applies the projection.
// CheckDlgButton sends no BN_CLICKED, so onPerspective has to be called separately.
void TZViewDlg::setPerspectiveBox(bool on) {
    // The handler then sees a change even when the projection was already the asked one.
    perspective = on ? 0 : 1;
    ::CheckDlgButton(m_hWnd, kPerspectiveBox, on ? BST_CHECKED : BST_UNCHECKED);
}

void TZViewDlg::OnDrawModeRadio(UINT id) { onDrawMode(id); }

void TZViewDlg::onDrawMode(UINT) {
    UpdateData(TRUE);
    view.setRenderMode(drawMode);
    view.repaint();
}

// Changes the buttons but not drawMode, which follows at the next UpdateData(TRUE), for instance
// in onDrawMode. A mode outside 0 to 3 leaves all four unchecked.
void TZViewDlg::setDrawModeRadio(int32_t mode) {
    for (int i = 0; i < 4; ++i) ::CheckDlgButton(m_hWnd, kDrawMode + i, i == mode ? BST_CHECKED : BST_UNCHECKED);
}

void TZViewDlg::OnNavigation(UINT) { UpdateData(TRUE); }

void TZViewDlg::setNavigationMode(int32_t mode) {
    // Reads the controls first, since UpdateData(FALSE) writes back every exchanged member.
    // Without it, a button changed by setDrawModeRadio alone would jump back to the old drawMode.
    UpdateData(TRUE);
    navigationMode = mode;
    UpdateData(FALSE);
}

void TZViewDlg::endDragStep() {
    view.updateCamera();
    view.repaint();
}

// ---------------------------------------------------------------- layout

void TZViewDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    layout();
}

void TZViewDlg::layout() {
    // WM_SIZE can arrive while the dialog is being created, before there are controls to move or
    // margins to keep.
    if (!measured || !::GetWindow(m_hWnd, GW_CHILD)) return;
    CWnd* close = GetDlgItem(IDCANCEL);
    CWnd* toDrawing = GetDlgItem(kToDrawing);
    if (!close || !toDrawing || !view.GetSafeHwnd()) return;
    auto clientRect = [this](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    };
    CRect dialog;
    GetWindowRect(&dialog);
    ScreenToClient(&dialog);
    const CRect closeRect = clientRect(close);
    // The way the right-hand column must move to regain its margin. With rightMargin 10, a right
    // edge now at 900 and the close button ending at 790, shift is 100. Laying out again at the
    // same size gives 0, so repeated calls do not drift.
    const int shift = dialog.right - rightMargin - closeRect.right;
    const int bottomLine = dialog.bottom - bottomMargin;
    // The view takes what the column leaves. If the button's left edge was 715 and gap is 10, the
    // width is 715 + 100 - 10 - 10 = 795: the view runs from 10 to 805 and the button starts at
    // 815. The lower limit of 0 covers a window too small for it.
    view.MoveWindow(rightMargin, bottomMargin, std::max(0, closeRect.left + shift - gap - rightMargin),
                    std::max(0, bottomLine - bottomMargin));
    const int down = bottomLine - closeRect.bottom;
    // These two follow the bottom edge and move down before the loop below, which needs the final
    // top of toDrawing to decide what is hidden.
    for (CWnd* w : {close, toDrawing}) {
        const CRect r = clientRect(w);
        w->MoveWindow(r.left, r.top + down, r.Width(), r.Height());
    }
    const int top = clientRect(toDrawing).top;
    // The view has its place already; the other children move sideways by the same shift and keep
    // their height. One that reaches below the top of toDrawing is hidden rather than overlapped,
    // and shown again when the dialog grows.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == view.GetSafeHwnd()) continue;
        CWnd* w = CWnd::FromHandle(child);
        CRect r = clientRect(w);
        w->MoveWindow(r.left + shift, r.top, r.Width(), r.Height());
        const bool always = child == close->GetSafeHwnd() || child == toDrawing->GetSafeHwnd();
        ::ShowWindow(child, always || r.bottom <= top ? SW_SHOW : SW_HIDE);
        w->Invalidate();
    }
}

// ---------------------------------------------------------------- the loader thread

DWORD LoaderThreadProc(void* parameter) {
    auto* view = static_cast<OGLButton*>(parameter);
    // The creator stores the id after CreateThread returned; the thread's end must not clear it before.
    for (int i = 0; i < 5000 && view->threadId.load() == 0; ++i) Sleep(1);
    const DWORD self = GetCurrentThreadId();
    auto read = procOf<uint8_t (*)(int32_t)>(bridge(), "ReadNextObject");
    auto terminate = procOf<void (*)()>(bridge(), "ReadTerminate");
    // The handles are copied now, because the messages at the end are posted after the thread has
    // stopped using the view.
    HWND viewWindow = view->GetSafeHwnd();
    HWND dialog = view->getOwner() ? view->getOwner()->GetSafeHwnd() : nullptr;
    if (!read || !terminate) {
        view->threadId = 0;
        return 0;
    }
    // Objects the factory makes while the bridge reads are handed to this target, so it must be
    // set before the first read.
    SetFactoryTarget(view);
    PostMessageW(dialog, WM_USER, TZViewDlg::kStartReading, reinterpret_cast<LPARAM>(dialog));
    int32_t calls = 0;
    bool finished = false, stopped = false;
    MSG m;
    while (!finished && GetMessageW(&m, nullptr, 0, 0)) {
        if (m.message == WM_USER) {
            // One read for each WM_USER. The thread posts itself the next one instead of looping,
            // so that a stop request in the queue gets its turn between two reads.
            const uint8_t more = read(view->density);
            ++calls;
            WPARAM what = 0;
            // A first read that already returns 0 ends the reading at once; the view is then told
            // to fit the placeholder.
            if (calls == 1 && more == 0) {
                sendRequest(0, 3);
                what |= kLoaderFitPlaceholder;
            }
            // The view is updated at every fiftieth call and at the last. A reading of 120 calls
            // posts at 50, 100 and 120, the last one together with kLoaderEnd.
            if (calls % 50 == 0 || more == 0) what |= kLoaderClipAndCentre;
            if (more == 0) what |= kLoaderEnd;
            if (what) PostMessageW(viewWindow, kMsgLoaderView, what, calls);
            if (more == 0) {
                finished = true;
                PostThreadMessageW(self, WM_QUIT, 0, 0);
            } else {
                PostThreadMessageW(self, WM_USER, 0, 0);
            }
        } else if (m.message == kMsgLoaderStop) {
            stopped = true;
            PostThreadMessageW(self, WM_QUIT, 0, 0);
        }
    }
    // Read before threadId is cleared. Once the id is 0, closeSequence no longer waits for this
    // thread and may end the dialog, so from there on the code works with its local copies and not
    // with the view.
    const bool quietly = view->restarting.load();
    view->threadId = 0;
    if (stopped) {
        // The reading had not finished, so the bridge has not ended it.
        terminate();
        if (!quietly) PostMessageW(dialog, WM_USER, TZViewDlg::kReaderStopped, reinterpret_cast<LPARAM>(dialog));
    }
    return 0;
}
