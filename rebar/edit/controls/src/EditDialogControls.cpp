/*
 * Implements two self-drawn buttons, a pair of linked size edits, a holder of owned strings and a
 * combo callback. BoundarySign draws its face when erased and its symbol when painted, so a new
 * state needs both. The size edits meet in two shared strings: the text of one edit is parsed into
 * a single stored value, from which both strings are rewritten and shown. CDrawData replaces each
 * of its heap strings through one helper and frees them in its destructor.
 */
#include "EditDialogControls.h"

#include <cmath>
#include <cstring>
#include <new>

#include "CallFunctions.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "UnitsAndInputs.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/text.h"

// ---------------------------------------------------------------- BoundarySign

BEGIN_MESSAGE_MAP(BoundarySign, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
END_MESSAGE_MAP()

void BoundarySign::drawSymbol(CDC& dc, int32_t state, int w, int h)
{
    if (state < 0 || state > 6) return;
    const int q = h / 4, s = h / 6, m = h / 2;
    // With h = 24, q is 6, s 4 and m 12: the base line starts at 18 for state 6, at 30 for the
    // circles, which is their right edge, and at 6 for the others.
    const int x0 = state == 6 ? 3 * q : state >= 4 ? q + 6 * s : q;
    dc.MoveTo(x0, m);
    dc.LineTo(w - q, m);
    switch (state) {
    case 1:
        dc.MoveTo(q, m);
        dc.LineTo(6 * s, m + 3 * s);
        break;
    case 2:
        dc.MoveTo(q, m);
        dc.LineTo(6 * s, m + 3 * s);
        dc.MoveTo(q, m);
        dc.LineTo(6 * s, m - 3 * s);
        break;
    case 3: {
        const POINT triangle[] = {{q, m}, {6 * s, m + 3 * s}, {6 * s, m - 3 * s}};
        CBrush black;
        black.CreateSolidBrush(RGB(0, 0, 0));
        CBrush* old = dc.SelectObject(&black);
        ::Polygon(dc.GetSafeHdc(), triangle, 3);
        dc.SelectObject(old);
        break;
    }
    case 4:
    case 5: {
        // The angle is accumulated, as the circle was always drawn.
        const int r = 3 * s, cx = q + 3 * s;
        // Twenty steps of a tenth of pi make a full turn, so the 21st point falls on the first;
        // Polyline does not close a figure by itself.
        POINT ring[21];
        double angle = 0;
        for (int k = 0; k < 21; ++k) {
            ring[k] = POINT{cx + static_cast<int>(r * std::cos(angle)), m + static_cast<int>(r * std::sin(angle))};
            angle += 0.3141592653589793;
        }
        if (state == 4) {
            ::Polyline(dc.GetSafeHdc(), ring, 21);
        } else {
            CBrush black;
            black.CreateSolidBrush(RGB(0, 0, 0));
            CBrush* old = dc.SelectObject(&black);
            ::Polygon(dc.GetSafeHdc(), ring, 21);
            dc.SelectObject(old);
        }
        break;
    }
    case 6:
        dc.MoveTo(q, m + 2 * s);
        dc.LineTo(4 * q, m - 2 * s);
        break;
    default: break;
    }
}

void BoundarySign::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    drawSymbol(dc, state, client.Width(), client.Height());
}

BOOL BoundarySign::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc->GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    dc->DrawFrameControl(&client, DFC_BUTTON, DFCS_BUTTONPUSH);
    return TRUE;
}

void BoundarySign::step()
{
    // A mixed mark held as -1, or as a value above 6, becomes 0 at the first click.
    state = state > 5 ? 0 : state + 1;
    // The erase is needed: OnPaint adds only the symbol, so the old one would stay visible under
    // the new.
    Invalidate(TRUE);
}

void BoundarySign::OnLButtonDown(UINT, CPoint) { step(); }
// The second press of a fast pair arrives as a double click and would otherwise not count as a
// step.
void BoundarySign::OnLButtonDblClk(UINT, CPoint) { step(); }

// ---------------------------------------------------------------- CButtonNew

BEGIN_MESSAGE_MAP(CButtonNew, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, onClicked)
END_MESSAGE_MAP()

CButtonNew::~CButtonNew()
{
    if (bitmap) ::DeleteObject(bitmap);
}

bool CButtonNew::createWithBitmap(CWnd* parent, UINT bitmapId, const RECT& rect, UINT controlId)
{
    HANDLE image = ::LoadImageW(nullptr, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
    if (!image) image = ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0,
                                     LR_LOADTRANSPARENT);
    if (!image) return false;
    BITMAP info{};
    // On either failure the new image is freed and the bitmap member stays as it was. The old
    // bitmap is released only after success, when the object takes over the new one.
    if (::GetObjectW(image, sizeof info, &info) != static_cast<int>(sizeof info) ||
        !Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, parent, controlId)) {
        ::DeleteObject(image);
        return false;
    }
    if (bitmap) ::DeleteObject(bitmap);
    bitmap = static_cast<HBITMAP>(image);
    bitmapWidth = info.bmWidth;
    bitmapHeight = info.bmHeight;
    return true;
}

void CButtonNew::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || item->CtlType != ODT_BUTTON) return;
    const RECT& r = item->rcItem;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const int p = pressed ? 1 : 0;
    if (bitmap) {
        // A bitmap 16 wide on a button from 0 to 40 starts at (40 - 16 + 1) >> 1 = 12, or at 13
        // while pressed. It is deselected before the memory DC is deleted.
        HDC memory = ::CreateCompatibleDC(item->hDC);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(item->hDC, p + ((r.left + r.right - bitmapWidth + 1) >> 1), p + ((r.top + r.bottom - bitmapHeight + 1) >> 1),
                 r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_3DDKSHADOW);
    dc->Draw3dRect(&r, pressed ? dark : light, pressed ? light : dark);
}

void CButtonNew::onClicked()
{
    CWnd* parent = GetParent();
    if (!parent) return;
    // The reflected click ends in this handler, so the parent gets it as a new command with code
    // 0, which is BN_CLICKED. The parent's own handle as lParam keeps the command from being
    // reflected to this button again. Posting lets this handler return before the parent acts.
    parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(parent->GetSafeHwnd()));
}

// ---------------------------------------------------------------- CEditAcadUnit

BEGIN_MESSAGE_MAP(CEditAcadUnit, CEditNew)
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {
CString sizeText(void (UnitsAndInputs::*convert)(double*, char16_t*), double value)
{
    UnitsAndInputs units;
    char16_t buffer[100] = {};
    (units.*convert)(&value, buffer);
    return CString(buffer);
}
}  // namespace

void CEditAcadUnit::attach(CEditAcadUnit* other, CString* drawing, CString* paper)
{
    partner = other;
    drawingText = drawing;
    paperText = paper;
}

double CEditAcadUnit::value() const
{
    // This reads the shared string, not the window, so newly typed text counts only after
    // synchronise().
    const CString* own = drawingSize ? drawingText : paperText;
    return own ? win::toDouble(own->GetString()) : 0.0;
}

void CEditAcadUnit::showTexts()
{
    // Both strings are dereferenced below without a check; the callers have already ruled out
    // null.
    CString* own = drawingSize ? drawingText : paperText;
    CString* other = drawingSize ? paperText : drawingText;
    if (GetSafeHwnd()) SetWindowText(*own);
    if (partner && partner->GetSafeHwnd()) partner->SetWindowText(*other);
}

void CEditAcadUnit::setDrawingValue(double size)
{
    if (!drawingSize || !drawingText || !paperText) return;
    UnitsAndInputs units;
    // The number takes the same text route as typed input. Ten significant digits drop binary
    // noise: 0.1 + 0.2 is passed on as 0.3.
    const CString given(win::format(u"%.10g", size).c_str());
    double stored = 0;
    units.rozmerTextuProUlozeniAcad(given.GetString(), &stored);
    *paperText = sizeText(&UnitsAndInputs::rozmerTextuProNacteni, stored);
    *drawingText = sizeText(&UnitsAndInputs::rozmerTextuProNacteniAcad, stored);
    showTexts();
}

void CEditAcadUnit::synchronise()
{
    if (!drawingText || !paperText) return;
    UnitsAndInputs units;
    CString* own = drawingSize ? drawingText : paperText;
    if (GetSafeHwnd()) GetWindowText(*own);
    // An empty pair stands for sizes that differ: it stays empty rather than becoming 0.
    if (own->IsEmpty()) {
        *drawingText = CString();
        *paperText = CString();
        showTexts();
        return;
    }
    double stored = 0;
    if (drawingSize)
        units.rozmerTextuProUlozeniAcad(own->GetString(), &stored);
    else
        units.rozmerTextuProUlozeni(own->GetString(), &stored);
    *drawingText = sizeText(&UnitsAndInputs::rozmerTextuProNacteniAcad, stored);
    *paperText = sizeText(&UnitsAndInputs::rozmerTextuProNacteni, stored);
    showTexts();
}

BOOL CEditAcadUnit::PreTranslateMessage(MSG* msg)
{
    // Enter is consumed here, before the dialog can take it for its default button; the rewritten
    // text is then selected whole.
    if (msg->hwnd == m_hWnd && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        synchronise();
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
        return TRUE;
    }
    return CEditNew::PreTranslateMessage(msg);
}

void CEditAcadUnit::OnKillFocus(CWnd* next)
{
    CEditNew::OnKillFocus(next);
    // Coming after the base class, this reads the text as that handler left it.
    synchronise();
}

void CEditAcadUnit::keepFixedDisabled()
{
    // The bool compares as 1 or 0: a setting of 1 disables the drawing-size edit, 0 the paper-size
    // one.
    if (GetSizeTextScale() == drawingSize) EnableWindow(FALSE);
}

void CEditAcadUnit::PreSubclassWindow()
{
    CEditNew::PreSubclassWindow();
    keepFixedDisabled();
}

void CEditAcadUnit::OnEnable(BOOL enable)
{
    Default();
    // An attempt to enable the fixed edit is undone at once. EnableWindow(FALSE) leads back here
    // with enable false, which ends the recursion.
    if (enable) keepFixedDisabled();
}

// ---------------------------------------------------------------- CDrawData

namespace {
bool replaceText(char16_t*& field, const char16_t* text)
{
    const size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
    // The copy is made before the old text is freed, so text may point into the field itself, and
    // a failed allocation leaves the field unchanged. Null gives a string of just the terminator.
    auto* copy = new (std::nothrow) char16_t[length + 1];
    if (!copy) return false;
    if (length) std::memcpy(copy, text, length * sizeof(char16_t));
    copy[length] = 0;
    delete[] field;
    field = copy;
    return true;
}
}  // namespace

CDrawData::~CDrawData()
{
    delete[] layer;
    delete[] linetypeText;
    delete[] defaultLayerText;
}

bool CDrawData::loadDefaultLayerText()
{
    char16_t buffer[100] = {};
    // GetModuleHandleW finds the library only if it is already loaded. Without it or its function
    // the zeroed buffer is stored as an empty default, and the result is still true unless the
    // allocation fails.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto text = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW")) text(13, 6013, buffer, 100, 0, nullptr, 0);
    buffer[99] = 0;
    return setDefaultLayerText(buffer);
}

bool CDrawData::setLayer(const char16_t* text) { return replaceText(layer, text); }
bool CDrawData::setLinetype(const char16_t* text) { return replaceText(linetypeText, text); }
bool CDrawData::setDefaultLayerText(const char16_t* text) { return replaceText(defaultLayerText, text); }

const char16_t* CDrawData::layerOrDefault() const
{
    // The result is null when the layer is null or empty and no default text has been stored yet.
    return layer && layer[0] ? layer : defaultLayerText;
}

// ---------------------------------------------------------------- AddToFillCombo

CComboBox* fillComboTarget = nullptr;

// The callback receives nothing but the text, so the list to fill has to reach it through the
// global.
void AddToFillCombo(const char16_t* text)
{
    if (fillComboTarget && text) fillComboTarget->AddString(text);
}
