/*
 * Handles typing, focus loss, deletion and clicks in the small controls of the scheme dialogs. The
 * number edits put typed text through the units formatter. The text-size edit and the bitmap
 * button then post a message to the parent, whose parameters tell it which control spoke. The
 * combo hands Delete to a function of the host together with the selected index.
 */
#include "SchemeControls.h"

#include <algorithm>

#include "BarDllApp.h"
#include "TZEdit.h"
#include "UnitsAndInputs.h"
#include "ui/bitmap.h"
#include "win/text.h"

namespace {

// The edits read at most this many characters.
constexpr int kTextChars = 400;
constexpr int kTextSizeDecimals = 2;

using DeleteComboLayerFn = uint8_t (*)(uint16_t keyWord, CComboBox* combo, int32_t index);

std::u16string ReadText(const CWnd& edit)
{
    char16_t buffer[kTextChars + 1] = {};
    ::GetWindowTextW(edit.GetSafeHwnd(), buffer, kTextChars + 1);
    return buffer;
}

// The formatter's text of the value, or nothing without the base plug-in's formatting.
bool Format(UnitsAndInputs* units, double value, int32_t precision, std::u16string& text)
{
    // On false the text stays untouched, so an edit without a formatter writes back what was
    // typed.
    if (!units) return false;
    units->bindFormatFunctions();
    if (!units->FormatujDouble) return false;
    char16_t buffer[kTextChars + 1] = {};
    units->formatujDouble(buffer, value, precision);
    text = buffer;
    return true;
}

void WriteBack(CEdit& edit, const std::u16string& text, bool select)
{
    edit.SetWindowText(text.c_str());
    if (select) edit.SetSel(0, -1);
    edit.SendMessage(EM_SCROLLCARET);
    edit.Invalidate();
}

// Posted and not sent, so the parent acts after the control has finished its own message.
void PostToParent(const CWnd& control, WPARAM first, LPARAM second)
{
    if (HWND parent = ::GetParent(control.GetSafeHwnd()))
        ::PostMessageW(parent, SchemeDialogs::kParentMessage, first, second);
}

bool IsEnter(const MSG& msg) { return msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN; }

}  // namespace

BOOL CEditAbsDouble::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd) return CEdit::PreTranslateMessage(msg);
    if (IsEnter(*msg)) {
        std::u16string text = ReadText(*this);
        double value = win::toDouble(text.c_str());
        // With bounds 1 and 5, a typed 7 becomes 5 and a typed 0 becomes 1.
        if (bounded) value = std::min(std::max(value, lowerBound), upperBound);
        Format(units, value, precision, text);
        WriteBack(*this, text, true);
        return TRUE;  // Enter never reaches the default button
    }
    if (RefuseNonNumericChar(*msg)) return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

BEGIN_MESSAGE_MAP(CEditTextSize, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CEditTextSize::reformat(bool select)
{
    std::u16string text = ReadText(*this);
    // An empty edit stays empty and does not turn into a formatted zero; the parent is told all
    // the same.
    if (!text.empty()) Format(units, win::toDouble(text.c_str()), kTextSizeDecimals, text);
    WriteBack(*this, text, select);
    PostToParent(*this, kind, tag);
}

BOOL CEditTextSize::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || msg->hwnd != m_hWnd) return CEdit::PreTranslateMessage(msg);
    if (IsEnter(*msg)) {
        reformat(true);
        return TRUE;
    }
    if (RefuseNonNumericChar(*msg)) return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

void CEditTextSize::OnKillFocus(CWnd*)
{
    // The edit does its own focus handling before the text is replaced. Nothing gets selected, as
    // the focus is leaving.
    Default();
    reformat(false);
}

BEGIN_MESSAGE_MAP(LayerCombo, CComboBox)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void LayerCombo::OnKeyDown(UINT key, UINT, UINT)
{
    if (key != VK_DELETE) {
        Default();
        return;
    }
    const int selection = GetCurSel();
    CBarDllApp* app = BarDllApp();
    // With no selection or no such function in the host, Delete is swallowed without effect.
    if (!layers || selection == CB_ERR || !app || !app->DeleteComboLayer) return;
    reinterpret_cast<DeleteComboLayerFn>(app->DeleteComboLayer)(keyWord, this, selection);
}

BEGIN_MESSAGE_MAP(MyBitmapBtn, CButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

MyBitmapBtn::MyBitmapBtn(UINT bitmapId) { bitmap.LoadBitmap(bitmapId); }

void MyBitmapBtn::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    BITMAP size{};
    // If the bitmap did not load, just the frame is drawn.
    if (bitmap.GetSafeHandle() && bitmap.GetObject(sizeof size, &size)) {
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* previous = memory.SelectObject(&bitmap);
        dc.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        // The bitmap has to leave the memory context before that context is destroyed at the end
        // of the block.
        memory.SelectObject(previous);
    }
    CBrush frame(selected ? RGB(255, 0, 0) : RGB(0, 0, 0));
    dc.FrameRect(&client, &frame);
}

void MyBitmapBtn::notifyParent() { PostToParent(*this, static_cast<WPARAM>(notificationId), 0); }

// The standard handling is not called, so the parent hears of the press itself, and a double click
// reports twice.
void MyBitmapBtn::OnLButtonDown(UINT, CPoint) { notifyParent(); }

void MyBitmapBtn::OnLButtonDblClk(UINT, CPoint) { notifyParent(); }

// Consumed: no click notification, never the pressed look.
void MyBitmapBtn::OnLButtonUp(UINT, CPoint) {}
