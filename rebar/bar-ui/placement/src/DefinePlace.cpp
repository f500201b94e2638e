#include "DefinePlace.h"

#include <string>

#include "BarApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "EndCodeDialog.h"
#include "TzRegistry.h"
#include "ui/bitmap.h"
#include "win/text.h"

namespace {

using CoverOrDropFn = int32_t (*)(int32_t* kind, uint8_t* cover, double* value);
using FieldWidthFn = uint8_t (*)(double width, int32_t layout);

// The controls of the four groups: in the editing dialog a pick button and its value per line, in the
// information window a caption and the same value. Groups 0 and 1 have two lines, 2 and 3 one.
constexpr int kButtons[4][4] = {{1101, 1260, 1102, 1265}, {1104, 1261, 1106, 1268}, {1108, 1270}, {1110, 1271}};
constexpr int kCaptions[4][4] = {{1258, 1260, 1263, 1265}, {1259, 1261, 1267, 1268}, {1272, 1270}, {1273, 1271}};
constexpr int kLines[4] = {2, 2, 1, 1};

constexpr struct {
    int button;
    int32_t code;
} kPicks[] = {{1101, CDefinePlace::kPickAxis1},  {1102, CDefinePlace::kPickCover1}, {1104, CDefinePlace::kPickAxis2},
              {1106, CDefinePlace::kPickCover2}, {1108, CDefinePlace::kPickExtra1}, {1110, CDefinePlace::kPickExtra2},
              {1254, CDefinePlace::kPickWidth}};

// The value text whose number a pick button sends into its pick.
CString* pickedText(CDefinePlace& d, int button)
{
    switch (button) {
    case 1101: return &d.axis1Text;
    case 1102: return &d.cover1Text;
    case 1104: return &d.axis2Text;
    case 1106: return &d.cover2Text;
    case 1108: return &d.extra1Text;
    case 1110: return &d.extra2Text;
    default: return &d.widthText;
    }
}

double numberOf(const CString& text) { return win::toDouble(text.GetString()); }

}  // namespace

UINT CDefinePlace::PictureOf(int32_t layout, int32_t layingType)
{
    // Layout 10 has no picture, and a layout outside the table none either.
    constexpr UINT kPictures[13] = {159, 160, 161, 162, 164, 165, 158, 163, 157, 166, 0, 172, 173};
    if (layout < 0 || layout > 12) return 0;
    if (layout == 2 && layingType != 0) return 167;
    return kPictures[layout];
}

void CDefinePlace::SettingsKey(char16_t* key, int32_t size) { AppendStandardSuffix(u"DefinePlace", key, size); }

CDefinePlace::CDefinePlace(bool modal, InsertToPlaneParams* placement, CWnd* parent)
    : CDialog(IDD, parent), record(placement), modal(modal)
{
    axis1Text = lengthText(record->axis1);
    cover1Text = lengthText(record->cover1);
    axis2Text = lengthText(record->axis2);
    cover2Text = lengthText(record->cover2);
    widthText = lengthText(record->length);
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        initExtraCovers(registry);
    }
    if (const UINT id = PictureOf(record->layout, record->layingType)) {
        BITMAP size{};
        if (picture.LoadBitmap(id) && picture.GetObject(sizeof size, &size)) {
            pictureWidth = size.bmWidth;
            pictureHeight = size.bmHeight;
        }
    }
    if (!modal && Create(IDD, parent)) {
        ModifyStyle(WS_SYSMENU, 0);
        ShowWindow(SW_SHOW);
    }
}

// ---------------------------------------------------------------- remembered covers

void CDefinePlace::initExtraCovers(TzRegistry& registry)
{
    if (record->layingType == 0 || record->layout == 12) {
        record->extraCover1 = record->extraCover2 = GetMinCover(record->diameter);
        loadCovers(registry);
    } else {
        record->extraCover1 = record->extraCover2 = 0.0;
    }
    extra1Text = lengthText(record->extraCover1);
    extra2Text = lengthText(record->extraCover2);
}

void CDefinePlace::loadCovers(TzRegistry& registry)
{
    char16_t key[64] = {};
    SettingsKey(key, 64);
    if (registry.openTzKey(kBarAppName, key)) {
        registry.GetTzBin(u"Cover1", &record->extraCover1, sizeof(double));
        registry.GetTzBin(u"Cover2", &record->extraCover2, sizeof(double));
        registry.CloseTzKey();
    }
    // The minimum cover is a storage value as much as a remembered one: converted with or without the
    // registry library.
    units.rozmerProNacteni(&record->extraCover1, nullptr, -1, 0);
    units.rozmerProNacteni(&record->extraCover2, nullptr, -1, 0);
}

void CDefinePlace::saveCovers()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    char16_t key[64] = {};
    SettingsKey(key, 64);
    if (!registry.openTzKey(kBarAppName, key)) return;
    double first = record->extraCover1, second = record->extraCover2;
    units.rozmerProUlozeni(nullptr, &first);
    units.rozmerProUlozeni(nullptr, &second);
    registry.SetTzBin(u"Cover1", &first, sizeof first);
    registry.SetTzBin(u"Cover2", &second, sizeof second);
    registry.CloseTzKey();
}

CString CDefinePlace::lengthText(double value)
{
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

// ---------------------------------------------------------------- opening

void CDefinePlace::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1255, widthEdit);
    DDX_Text(dx, 1255, widthText);
    DDX_Text(dx, 1260, axis1Text);
    DDX_Text(dx, 1265, cover1Text);
    DDX_Text(dx, 1261, axis2Text);
    DDX_Text(dx, 1268, cover2Text);
    DDX_Text(dx, 1270, extra1Text);
    DDX_Text(dx, 1271, extra2Text);
}

BEGIN_MESSAGE_MAP(CDefinePlace, CDialog)
    ON_WM_PAINT()
    ON_EN_KILLFOCUS(1255, OnWidthLeft)
END_MESSAGE_MAP()

BOOL CDefinePlace::OnInitDialog()
{
    CDialog::OnInitDialog();
    guard = false;
    TranslateBarDialog(*this, IDD);
    SetIcon(BarApp().dialogIcon, FALSE);
    const int32_t layout = record->layout;
    const bool flagged = record->layingType != 0;
    if (modal) {
        if (layout != 12) {
            showGroup(0, false, true);
            showGroup(1, false, true);
        }
        if (!flagged || layout == 12) {
            showGroup(2, false, true);
            showGroup(3, false, true);
        }
        layoutEditing();
    } else {
        SetWindowText(LoadDbText(5721).substr(0, 100).c_str());
        for (int id : {IDOK, IDCANCEL, 1003, 1256, 1254, 1255}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        showGroup(0, true, true);
        showGroup(1, true, true);
        if (!flagged) {
            showGroup(2, true, true);
            showGroup(3, true, true);
        }
        layoutInformation();
    }
    if (layout >= 0 && layout <= 9) {
        const bool width = layout == 0 || layout == 4 || layout == 5 || layout == 7 || layout == 8;
        for (int id : {1254, 1255}) ::EnableWindow(::GetDlgItem(m_hWnd, id), width ? TRUE : FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDefinePlace::showGroup(int group, bool captions, bool on)
{
    const int(&ids)[4] = captions ? kCaptions[group] : kButtons[group];
    for (int i = 0; i < 2 * kLines[group]; ++i) ::ShowWindow(::GetDlgItem(m_hWnd, ids[i]), on ? SW_SHOW : SW_HIDE);
}

CSize CDefinePlace::sizeOf(int id) const
{
    RECT r{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
    return CSize(r.right - r.left, r.bottom - r.top);
}

void CDefinePlace::place(int id, int x, int y)
{
    ::SetWindowPos(::GetDlgItem(m_hWnd, id), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDefinePlace::placeButtonGroup(int group, int x, int y)
{
    const int(&ids)[4] = kButtons[group];
    const CSize button = sizeOf(group < 2 ? 1101 : 1108);
    place(ids[0], x, y);
    place(ids[1], x + button.cx + 2, y + 2);
    if (kLines[group] < 2) return;
    place(ids[2], x, y + button.cy + 2);
    place(ids[3], x + button.cx + 2, y + button.cy + 4);
}

void CDefinePlace::placeCaptionGroup(int group, int x, int y)
{
    const int(&ids)[4] = kCaptions[group];
    const CSize caption = sizeOf(group < 2 ? 1258 : 1272);
    place(ids[0], x, y);
    place(ids[1], x + caption.cx, y);
    if (kLines[group] < 2) return;
    place(ids[2], x, y + caption.cy + 2);
    place(ids[3], x + caption.cx, y + caption.cy + 2);
}

void CDefinePlace::layoutEditing()
{
    const int32_t layout = record->layout;
    if (layout < 0 || layout > 12 || layout == 10 || layout == 11) return;
    RECT client{};
    GetClientRect(&client);
    const int m = margin, W = pictureWidth, H = pictureHeight;
    const int cw = client.right, ch = client.bottom, cx = cw / 2;
    const CSize b = sizeOf(1101), b2 = sizeOf(1108);
    const int vw = sizeOf(1260).cx;
    const int cy0 = (ch - sizeOf(1254).cy) / 2;
    int& px = pictureX;
    int& py = pictureY;
    switch (layout) {
    case 2:
        px = cx - W / 2, py = cy0 - H / 2;
        showGroup(0, false, false);
        showGroup(1, false, false);
        placeButtonGroup(2, m, 2 * m);
        placeButtonGroup(3, cx - 3 * m, cy0 - 5);
        break;
    case 3:
        px = cx - W / 2, py = 2 * m;
        placeButtonGroup(0, 2 * m, 2 * m);
        placeButtonGroup(1, cx, py + H + 2);
        placeButtonGroup(2, cx + W / 2 + 2, py + H / 2);
        placeButtonGroup(3, m + vw, cy0);
        break;
    case 4:
        px = cx - W / 2, py = 2 * m;
        placeButtonGroup(0, px - b.cx - vw, 2 * m);
        placeButtonGroup(1, px - b.cx, py + H / 2 + m + b.cy + 2);
        placeButtonGroup(2, cx + W / 2 + 4, py + H / 2);
        placeButtonGroup(3, px - b2.cx, py + H / 2 + m);
        break;
    case 7:
    case 8:
    case 9:
        px = cx - W / 2, py = cy0 - H / 2 - b.cy;
        placeButtonGroup(0, px - b.cx - vw, m);
        placeButtonGroup(1, cx, py + H + 2);
        placeButtonGroup(2, px + W + 2, cy0 - 2 * b2.cy);
        placeButtonGroup(3, m, cy0 + 2 * m);
        break;
    case 12: {
        px = cx - W / 2, py = 2 * m;
        placeButtonGroup(2, 2 * m, 2 * m);
        placeButtonGroup(3, cx, py + H + 2);
        for (int id : {1254, 1255, 1256}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
        // OK keeps its row; its right edge goes where that of the define-again button was.
        RECT again{}, ok{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, 1256), &again);
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &ok);
        POINT corner{again.right - (ok.right - ok.left), ok.top};
        ScreenToClient(&corner);
        place(IDOK, corner.x, corner.y);
        break;
    }
    default:  // 0, 1, 5 and 6
        px = cx - W / 2, py = cy0 - H / 2;
        placeButtonGroup(0, m, cy0 - b.cy);
        placeButtonGroup(1, cw - m - b.cx - vw, cy0 - b.cy);
        placeButtonGroup(2, cx - 3 * m, py - b2.cy - 2);
        placeButtonGroup(3, cx - 3 * m, py + H + 2);
        break;
    }
}

void CDefinePlace::layoutInformation()
{
    const int32_t layout = record->layout;
    const bool flag = record->layingType != 0;
    if (layout == 2 || layout == 11 || layout == 12) {
        showGroup(0, true, false);
        showGroup(1, true, false);
    }
    if (layout < 0 || layout > 12 || layout == 10) return;
    const CSize t = sizeOf(1258), t2 = sizeOf(1272), v = sizeOf(1260);
    const int tw = t.cx, th = t.cy, tw2 = t2.cx, th2 = t2.cy, vw = v.cx, vh = v.cy;
    const int W = pictureWidth, H = pictureHeight;
    margin = th / 2;
    const int m = margin;
    RECT window{}, client{};
    GetWindowRect(&window);
    GetClientRect(&client);
    const int nch = (window.bottom - window.top) - client.bottom;

    int width = 0, height = 0;
    switch (layout) {
    case 2:
    case 11:
        width = flag ? W + 2 * m : W + vw + tw2 + 3 * m;
        height = flag ? H + 2 * m : H + vh + th2 + 2 * m;
        break;
    case 3:
        width = flag ? W + vw + tw + 3 * m : W + tw2 + tw + 2 * vw + 4 * m;
        height = H + 2 * th + 3 * m;
        break;
    case 4:
        width = flag ? W + vw + tw + 3 * m : W + 2 * vw + 2 * tw2 + 5 * m;
        height = H + 3 * m;
        break;
    case 7:
    case 8:
    case 9:
        width = flag ? W + vw + tw + 4 * m : W + 2 * vw + 2 * tw2 + 5 * m;
        height = H + 4 * th + 4 * m;
        break;
    case 12:
        width = W + 3 * m;
        height = H + 3 * m;
        break;
    default:  // 0, 1, 5 and 6
        width = W + 2 * (vw + tw) + 4 * m;
        height = flag ? H + 2 * m : H + vh + th2 + 4 * m;
        break;
    }
    MoveWindow(0, 0, width, nch + height);
    GetClientRect(&client);
    const int cw = client.right, ch = client.bottom, cx = cw / 2, cy = ch / 2;
    int& px = pictureX;
    int& py = pictureY;
    switch (layout) {
    case 2:
    case 11:
        if (flag) px = m, py = m;
        else px = cw - 3 * m - W, py = cy - H / 2;
        placeCaptionGroup(2, m, m);
        placeCaptionGroup(3, cw - tw2 - vw - m, cy - th2);
        break;
    case 3:
        if (flag) px = cw - m - W, py = m;
        else px = cx - W / 2, py = m;
        placeCaptionGroup(0, m, 2 * m);
        placeCaptionGroup(1, flag ? cw - m - tw - vw : cx, ch - 2 * th - 2 - m);
        placeCaptionGroup(2, cw - m - tw2 - vw, cy - th2);
        placeCaptionGroup(3, m, cy + m);
        break;
    case 4:
        if (flag) px = cw - m - W, py = m;
        else px = cx - W / 2, py = m;
        placeCaptionGroup(0, m, m);
        placeCaptionGroup(1, px - tw, ch - 2 * th - 2 - m);
        placeCaptionGroup(2, cw - m - tw2 - vw, cy - th2);
        placeCaptionGroup(3, m, ch - 3 * th - 8 - 2 * m);
        break;
    case 7:
    case 8:
    case 9:
        px = cx - W / 2, py = cy - H / 2;
        if (flag) placeCaptionGroup(0, m, m);
        else placeCaptionGroup(0, 3 * m, 2 * m);
        placeCaptionGroup(1, flag ? cw - m - tw - vw : cx + m, ch - 2 * th - 2 - m);
        placeCaptionGroup(2, cw - m - tw2 - vw, cy - th2);
        placeCaptionGroup(3, m, cy + 3 * m);
        break;
    case 12: px = py = 0; break;
    default:
        px = cx - W / 2, py = cy - H / 2;
        placeCaptionGroup(0, m, cy - th);
        placeCaptionGroup(1, cw - m - tw - vw, cy - th);
        placeCaptionGroup(2, cx - 3 * m, m);
        placeCaptionGroup(3, cx - 3 * m, ch - m - th);
        break;
    }
}

void CDefinePlace::OnPaint()
{
    CPaintDC dc(this);
    if (!picture.GetSafeHandle() || pictureWidth <= 0) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* old = memory.SelectObject(&picture);
    dc.BitBlt(pictureX, pictureY, pictureWidth, pictureHeight, &memory, 0, 0, SRCAND);
    memory.SelectObject(old);
}

// ---------------------------------------------------------------- buttons and keys

BOOL CDefinePlace::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && modal) {
        for (const auto& pick : kPicks)
            if (pick.button == id) {
                if (UpdateData(TRUE)) {
                    pickValue = numberOf(*pickedText(*this, id));
                    end(pick.code);
                }
                return TRUE;
            }
        if (id == 1256) {
            if (UpdateData(TRUE)) {
                if (record->layingType == 0) saveCovers();
                end(kDefineAgain);
            }
            return TRUE;
        }
        if (id == 1003) {
            // Layouts 10 to 12 have no topic of their own: the viewer gets an empty path.
            if (record->layout >= 0 && record->layout <= 9) ShowHelpTopic(m_hWnd, 21 + record->layout);
            else ShowHelpFile(m_hWnd, u"");
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDefinePlace::OnOK()
{
    if (!modal) return;  // Enter does not close the information window
    if (record->layingType == 0) saveCovers();
    if (UpdateData(TRUE)) end(IDOK);
}

void CDefinePlace::OnCancel()
{
    if (modal) end(IDCANCEL);
}

void CDefinePlace::end(int32_t code)
{
    // The edit loses the focus while the window goes: no width check then.
    guard = true;
    EndDialog(code);
}

BOOL CDefinePlace::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter && ::GetParent(msg->hwnd) == m_hWnd && ::GetDlgCtrlID(msg->hwnd) == 1255) {
        validateFieldWidth();
        ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
        ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDefinePlace::refuseWidth(int textId)
{
    guard = true;
    ShowDbText(m_hWnd, textId, MB_ICONEXCLAMATION);
    SendMessage(WM_NEXTDLGCTL, WPARAM(::GetDlgItem(m_hWnd, 1255)), TRUE);
    guard = false;
}

void CDefinePlace::validateFieldWidth()
{
    if (guard || !UpdateData(TRUE)) return;
    const double width = numberOf(widthText);
    if (!(width > 0)) return refuseWidth(5120);
    auto change = CModule::slotAs<FieldWidthFn>(BarApp().bar.ChangeFieldWidth);
    if (change && !change(width, record->layout)) return refuseWidth(5176);
    widthText = lengthText(width);
    record->length = width;
    UpdateData(FALSE);
}

// ---------------------------------------------------------------- picks between two showings

void CDefinePlace::pickDistance(int32_t kind, bool cover)
{
    int32_t sent = record->layout == 2 && kind == 2 ? 1 : kind;
    uint8_t flag = cover ? 1 : 0;
    double value = pickValue;
    auto ask = CModule::slotAs<CoverOrDropFn>(BarApp().bar.GetCoverOrDrop);
    if (!ask || !ask(&sent, &flag, &value)) return;
    const double half = record->diameter / 2;
    switch (kind) {
    case 3:
    case 1: {
        // The edges take no cover below 0.
        if (value < 0) value = 0;
        const bool first = kind == 3;
        (first ? record->cover1 : record->cover2) = value;
        (first ? record->axis1 : record->axis2) = value + half;
        (first ? cover1Text : cover2Text) = lengthText(value);
        (first ? axis1Text : axis2Text) = lengthText(value + half);
        break;
    }
    case 2:
        record->extraCover1 = value;
        extra1Text = lengthText(value);
        break;
    case 0:
        record->extraCover2 = value;
        extra2Text = lengthText(value);
        break;
    default: break;
    }
}

void CDefinePlace::pickCoverDirect(int32_t kind)
{
    int32_t sent = kind;
    uint8_t flag = 1;
    double value = pickValue;
    auto ask = CModule::slotAs<CoverOrDropFn>(BarApp().bar.GetCoverOrDrop);
    if (!ask || !ask(&sent, &flag, &value)) return;
    if (kind == 1) {
        record->extraCover2 = value;
        extra2Text = lengthText(value);
    } else if (kind == 3) {
        record->extraCover1 = value;
        extra1Text = lengthText(value);
    }
}

bool CDefinePlace::pickFieldWidth()
{
    double width = pickValue;
    CBarApp::PromptDistanceForText(units, widthText, &width, 5172, record->pickScale);
    if (!(width > 0)) {
        width = pickValue;
        widthText = lengthText(width);
    }
    auto change = CModule::slotAs<FieldWidthFn>(BarApp().bar.ChangeFieldWidth);
    if (change && !change(width, record->layout)) {
        ShowDbText(static_cast<HWND>(record->mainWindow), 5176, MB_ICONEXCLAMATION);
        width = pickValue;
        widthText = lengthText(width);
    }
    record->length = width;
    return true;
}
