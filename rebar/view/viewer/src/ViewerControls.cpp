/*
 * Holds the viewer's small input controls and the button that turns the view by dragging. The
 * entry controls report a finished entry by posting kMsgEntryDone to their parent, with a code for
 * text or colour and their own handle. BitmapBtn draws a masked picture and, while the mouse is
 * captured, passes each movement to a parent that is a ViewTurner. WrapCursorAtDesktop lets such a
 * drag go on past the edge of the desktop by shifting the cursor and the last position together.
 */
#include "ViewerControls.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/palette.h"
#include "win/resource.h"

namespace {

bool isEnter(const MSG* msg, UINT message) { return msg->message == message && msg->wParam == VK_RETURN; }

// Posted, not sent, so the parent acts after the control's own handler has returned. A control
// without a parent reports nothing.
void notify(CWnd* control, WPARAM code) {
    CWnd* parent = control->GetParent();
    if (parent) parent->PostMessage(kMsgEntryDone, code, reinterpret_cast<LPARAM>(control->m_hWnd));
}

// Values outside 0 to 1 are clamped first, and the fraction is cut off: 0.5 gives 127.5 and so
// 127.
BYTE channel(float v) { return static_cast<BYTE>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// Edit

BEGIN_MESSAGE_MAP(Edit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL Edit::PreTranslateMessage(MSG* msg) {
    // Enter is consumed on press and release, so it does not reach the dialog's default button.
    // The press alone reports the entry.
    if (isEnter(msg, WM_KEYDOWN) || isEnter(msg, WM_KEYUP)) {
        if (msg->message == WM_KEYDOWN) notify(this, kEntryDoneText);
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

// Leaving the field reports too, so text confirmed with Enter is reported again here; the parent
// must accept the same value twice.
void Edit::OnKillFocus(CWnd* newWnd) {
    CEdit::OnKillFocus(newWnd);
    notify(this, kEntryDoneText);
}

// Roletka

BEGIN_MESSAGE_MAP(Roletka, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnLeave)
END_MESSAGE_MAP()

BOOL Roletka::PreTranslateMessage(MSG* msg) {
    if (isEnter(msg, WM_KEYDOWN)) {
        notify(this, kEntryDoneText);
        SetEditSel(0, -1);
        return TRUE;
    }
    if (isEnter(msg, WM_KEYUP)) return TRUE;
    return CComboBox::PreTranslateMessage(msg);
}

// CBN_SELCHANGE comes before the edit field shows the new choice. As the report is posted, the
// parent reads the field after it has changed.
void Roletka::OnSelChange() { notify(this, kEntryDoneText); }

void Roletka::OnLeave() { notify(this, kEntryDoneText); }

// ColorButton

BEGIN_MESSAGE_MAP(ColorButton, CButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void ColorButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    SetWindowText(u"");
}

void ColorButton::setColorFromFloats(float r, float g, float b) { color = RGB(channel(r), channel(g), channel(b)); }

// Red is the lowest byte of a COLORREF. The fourth element is not written, so the caller sets it.
void ColorButton::getColorAsFloats(float rgba[4]) const {
    rgba[0] = (color & 0xFF) / 255.0f;
    rgba[1] = ((color >> 8) & 0xFF) / 255.0f;
    rgba[2] = ((color >> 16) & 0xFF) / 255.0f;
}

void ColorButton::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, color);
}

void ColorButton::OnLButtonDown(UINT, CPoint) {
    CColorDialog dialog(color, CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK) return;
    color = dialog.GetColor();
    Invalidate();
    notify(this, kEntryDoneColour);
}

// Drags at the desktop's edges

bool WrapCursorAtDesktop(POINT& cursor, POINT& last) {
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    bool jumped = false;
    // Both branches keep the distance between cursor and last position, so the drag sees no jump.
    // At the low edge, c = 0 and l = 5 with high = 1920 become 1918 and 1923. At the high edge,
    // 1919 and 1909 become 10 and 0. The target high - 2 lies just short of the pixel that would
    // wrap straight back.
    auto wrap = [&](LONG& c, LONG& l, LONG low, LONG high) {
        if (c == low) {
            const LONG to = high - 2;
            l += to - c;
            c = to;
            jumped = true;
        } else if (c == high - 1) {
            const LONG step = l - c;
            c = low + (step < 0 ? -step : step);
            l = low;
            jumped = true;
        }
    };
    wrap(cursor.x, last.x, desktop.left, desktop.right);
    wrap(cursor.y, last.y, desktop.top, desktop.bottom);
    if (jumped) ::SetCursorPos(cursor.x, cursor.y);
    return jumped;
}

// BitmapBtn

namespace {

// The bitmap resource's header: its size and, up to 8 bits a pixel, a palette of its colour table. False
// for a resource that is missing or too short for what its header says.
bool readDibHeader(UINT id, int& width, int& height, HPALETTE& palette) {
    HMODULE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
    if (!found) return false;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    size_t size = SizeofResource(module, found);
    if (!bytes) return false;
    if (size >= 14 && bytes[0] == 'B' && bytes[1] == 'M') bytes += 14, size -= 14;  // the file's header
    if (size < 40) return false;
    auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
    const uint32_t headerSize = u32(0);
    width = int32_t(u32(4));
    height = int32_t(u32(8));
    if (height < 0) height = -height;
    const unsigned bits = bytes[14] | bytes[15] << 8;
    // Above 8 bits there is no palette to build, and the caller's handle stays as it was.
    if (bits == 0 || bits > 8) return true;
    const size_t entries = size_t(1) << bits;
    // Dividing what follows the header avoids an overflow in the test: 8 bits a pixel need 256
    // entries of 4 bytes.
    if (headerSize < 40 || headerSize > size || (size - headerSize) / 4 < entries) return false;
    std::vector<uint8_t> record(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(record.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(entries);
    for (size_t i = 0; i < entries; ++i) {
        // The colour table stores blue, green, red; a palette entry wants red first.
        const uint8_t* quad = bytes + headerSize + 4 * i;
        logical->palPalEntry[i] = PALETTEENTRY{quad[2], quad[1], quad[0], 0};
    }
    palette = CreatePalette(logical);
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(BitmapBtn, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BitmapBtn::~BitmapBtn() { freeBitmaps(); }

void BitmapBtn::freeBitmaps() {
    picture.DeleteObject();
    mask.DeleteObject();
    if (palette) ::DeleteObject(palette);
    palette = nullptr;
}

void BitmapBtn::setBitmaps(UINT image, UINT maskId) {
    if (image == 0 || maskId == 0) return;
    // The old pictures go before the new header is read. If that fails, OnPaint finds no picture
    // and shows the plain button face.
    freeBitmaps();
    int w = 0, h = 0;
    HPALETTE made = nullptr;
    if (!readDibHeader(image, w, h, made)) return;
    width = w, height = h, palette = made;
    if (palette) {
        HDC screen = ::GetDC(nullptr);
        ::SelectPalette(screen, palette, FALSE);
        ::RealizePalette(screen);
        ::ReleaseDC(nullptr, screen);
    }
    picture.LoadBitmap(image);
    mask.LoadBitmap(maskId);
    HINSTANCE resources = AfxGetResourceHandle();
    idleCursor = ::LoadCursorW(resources, MAKEINTRESOURCEW(127));
    pressedCursor = ::LoadCursorW(resources, MAKEINTRESOURCEW(128));
    if (m_hWnd) Invalidate();
}

// The face where the mask is white and the image black, the image elsewhere, over the whole button.
void BitmapBtn::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    if (!picture.m_hObject || !mask.m_hObject || width <= 0 || height <= 0) return;
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* old = source.SelectObject(&mask);
    // The AND keeps the face under white mask pixels and blackens the rest; the OR then adds the
    // image. In the other order the mask would wipe out the image.
    dc.StretchBlt(0, 0, r.Width(), r.Height(), &source, 0, 0, width, height, SRCAND);
    source.SelectObject(&picture);
    dc.StretchBlt(0, 0, r.Width(), r.Height(), &source, 0, 0, width, height, SRCPAINT);
    source.SelectObject(old);
}

BOOL BitmapBtn::OnSetCursor(CWnd*, UINT, UINT) {
    if (idleCursor) ::SetCursor(idleCursor);
    // TRUE stops the default handling, which would set another cursor. During a drag the capture
    // keeps this message away, so the pressed cursor stays.
    return TRUE;
}

ViewTurner* BitmapBtn::turner() { return dynamic_cast<ViewTurner*>(GetParent()); }

// Positions are the messages' points on the screen: where the cursor was when the message was made.
void BitmapBtn::OnLButtonDown(UINT, CPoint point) {
    dragging = true;
    pressPosition = point;
    ::ClientToScreen(m_hWnd, &pressPosition);
    if (pressedCursor) ::SetCursor(pressedCursor);
    previousCapture = ::SetCapture(m_hWnd);
    lastPosition = pressPosition;
    if (ViewTurner* t = turner()) t->setInteracting(true);
}

void BitmapBtn::OnMouseMove(UINT, CPoint point) {
    if (!dragging) return;
    POINT cursor = point;
    ::ClientToScreen(m_hWnd, &cursor);
    WrapCursorAtDesktop(cursor, lastPosition);
    if (ViewTurner* t = turner()) {
        // Each pixel counts as one degree: 10 pixels to the right give -10 degrees. The last
        // position moves on with every message, so these are steps and not the total.
        t->rotateAboutWorldZ((lastPosition.x - cursor.x) / kDegreesPerRadian);
        t->rotateAboutViewX((lastPosition.y - cursor.y) / kDegreesPerRadian);
        t->endDragStep();
    }
    lastPosition = cursor;
}

void BitmapBtn::OnLButtonUp(UINT, CPoint) {
    if (!dragging) return;
    // Cleared before the cursor is put back where the drag began; the mouse move that causes must
    // not turn the view.
    dragging = false;
    ::ReleaseCapture();
    if (previousCapture) ::SetCapture(previousCapture);
    ::SetCursorPos(pressPosition.x, pressPosition.y);
    if (ViewTurner* t = turner()) {
        t->setInteracting(false);
        t->endDragStep();
    }
}
