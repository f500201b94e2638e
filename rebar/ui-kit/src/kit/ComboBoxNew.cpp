// The combo box with a registry history, typed-character filters and private messages.
#include <cstring>
#include <string>

#include "ComboControls.h"
#include "EditControls.h"
#include "ProcAddress.h"
#include "PvReoReg.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(CComboBoxNew, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDown)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kDropDownBit = 2;

// "%s%s" or "%s%d" of the prefix; false when the name would not fit its buffer.
bool historyName(const char16_t* prefix, const std::u16string& suffix, std::u16string& name)
{
    name = std::u16string(prefix ? prefix : u"") + suffix;
    return name.size() < static_cast<size_t>(kHistoryNameCapacity);
}

bool entryName(const char16_t* prefix, int32_t index, std::u16string& name)
{
    return historyName(prefix, win::intToText(index), name);
}

}  // namespace

CComboBoxNew::CComboBoxNew(int32_t comboFlags, int32_t kind) : flags(comboFlags), inputKind(kind) {}

bool CComboBoxNew::meantForCombo(HWND window) const
{
    if (window == m_hWnd) return true;
    return (GetStyle() & kDropDownBit) && window == ::GetWindow(m_hWnd, GW_CHILD);
}

BOOL CComboBoxNew::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_RETURN && meantForCombo(msg->hwnd)) {
            msg->hwnd = m_hWnd;
            msg->message = kMsgComboEnter;
            return FALSE;
        }
        if (msg->wParam == VK_INSERT && msg->hwnd == m_hWnd && (flags & 2)) {
            char16_t text[99] = {};
            GetWindowText(text, 99);
            AddString(text);
        } else if (msg->wParam == VK_DELETE && dropped && (flags & 1) && meantForCombo(msg->hwnd)) {
            msg->hwnd = m_hWnd;
            const int selected = GetCurSel();
            if (selected >= 0) {
                msg->message = kMsgComboDelete;
                msg->lParam = selected;
                return FALSE;
            }
        }
    } else if (msg->message == WM_CHAR && meantForCombo(msg->hwnd) && inputKind >= 1 && inputKind <= 4 &&
               !InputKindAccepts(inputKind, static_cast<char16_t>(msg->wParam))) {
        MessageBeep(0xFFFFFFFF);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(msg);
}

BOOL CComboBoxNew::OnDropDown()
{
    dropped = true;
    return FALSE;
}

BOOL CComboBoxNew::OnCloseUp()
{
    if (CWnd* parent = GetParent()) {
        MSG note{};
        note.hwnd = m_hWnd;
        note.message = kMsgComboClosed;
        parent->PreTranslateMessage(&note);
    }
    dropped = false;
    if (GetCount() == 0) SetCurSel(-1);
    return FALSE;
}

int32_t CComboBoxNew::historyCount(TzRegistry& registry, const char16_t* prefix, bool boundByValues)
{
    std::u16string name;
    uint32_t count = 0;
    if (!registry.GetTzDword || !historyName(prefix, u"Count", name) || !registry.GetTzDword(name.c_str(), &count))
        return 0;
    // A damaged count must not make the dialog walk billions of missing entries: the key cannot hold
    // more entries than it holds values.
    if (boundByValues && registry.module) {
        auto valueCount = GetProcAs<decltype(&GetTzValueCount)>(registry.module, "GetTzValueCount");
        uint32_t values = 0;
        if (valueCount && valueCount(&values) && values < count) count = values;
    }
    return count > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(count);
}

bool CComboBoxNew::loadHistory(TzRegistry& registry, const char16_t* prefix)
{
    const int32_t count = historyCount(registry, prefix, false);
    std::u16string name;
    for (int32_t i = 0; i < count; ++i) {
        char16_t text[501] = {};
        if (!entryName(prefix, i, name) || !registry.GetTzString || !registry.GetTzString(name.c_str(), text, 501))
            break;
        AddString(text);
    }
    return true;
}

bool CComboBoxNew::loadNumberHistory(TzRegistry& registry, const char16_t* prefix, bool keepZeros)
{
    const int32_t count = historyCount(registry, prefix, true);
    std::u16string name;
    UnitsAndInputs units;
    for (int32_t i = 0; i < count; ++i) {
        double value = 0;
        const bool read =
            entryName(prefix, i, name) && registry.GetTzBin && registry.GetTzBin(name.c_str(), &value, 8);
        if (!read && keepZeros) continue;
        if (value == 0 && !keepZeros) continue;
        char16_t text[400] = {};
        units.rozmerProNacteni(&value, text, -1, 0);
        AddString(text);
    }
    return true;
}

int32_t CComboBoxNew::saveCount(TzRegistry& registry, const char16_t* prefix, int32_t limit)
{
    int32_t n = GetCount();
    if (limit != -1 && limit < n) n = limit;
    std::u16string name;
    const uint32_t count = static_cast<uint32_t>(n);
    if (historyName(prefix, u"Count", name) && registry.SetTzDword) registry.SetTzDword(name.c_str(), &count);
    return n;
}

bool CComboBoxNew::saveHistory(TzRegistry& registry, const char16_t* prefix, int32_t limit)
{
    const int32_t n = saveCount(registry, prefix, limit);
    std::u16string name;
    for (int32_t i = 0; i < n; ++i) {
        CString text;
        GetLBText(i, text);
        if (entryName(prefix, i, name) && registry.SetTzString) registry.SetTzString(name.c_str(), text);
    }
    return true;
}

bool CComboBoxNew::saveNumberHistory(TzRegistry& registry, const char16_t* prefix, int32_t limit)
{
    const int32_t n = saveCount(registry, prefix, limit);
    std::u16string name;
    UnitsAndInputs units;
    for (int32_t i = 0; i < n; ++i) {
        CString text;
        GetLBText(i, text);
        double value = 0;
        units.rozmerProUlozeni(text, &value);
        if (entryName(prefix, i, name) && registry.SetTzBin) registry.SetTzBin(name.c_str(), &value, 8);
    }
    return true;
}

bool CComboBoxNew::insertUnique(const char16_t* text)
{
    if (!text || !*text || FindStringExact(-1, text) != CB_ERR) return false;
    InsertString(0, text);
    return true;
}

bool CComboBoxNew::addUniqueAndSelect(const char16_t* text)
{
    if (!text || !*text || FindStringExact(-1, text) != CB_ERR) return false;
    SetCurSel(AddString(text));
    return true;
}

void CComboBoxNew::saveItems()
{
    items.clear();
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        GetLBText(i, text);
        if (text.GetLength() > 0) items.emplace_back(static_cast<const char16_t*>(text));
    }
}

void CComboBoxNew::fillFromArray()
{
    for (const auto& text : items) AddString(text.c_str());
}

BEGIN_MESSAGE_MAP(CColorBtn, CButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
END_MESSAGE_MAP()

void CColorBtn::setRgb(uint8_t r, uint8_t g, uint8_t b)
{
    red = r, green = g, blue = b;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CColorBtn::setColor(COLORREF color)
{
    setRgb(static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>(color >> 8 & 0xFF),
           static_cast<uint8_t>(color >> 16 & 0xFF));
}

void CColorBtn::getRgb(uint8_t& r, uint8_t& g, uint8_t& b) const
{
    r = red, g = green, b = blue;
}

COLORREF CColorBtn::getColor(COLORREF& color) const
{
    color = static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
    return color;
}

void CColorBtn::OnPaint()
{
    CPaintDC dc(this);
    RECT area;
    GetClientRect(&area);
    CBrush brush(static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16);
    dc.FillRect(&area, &brush);
}

void CColorBtn::OnLButtonUp(UINT, CPoint)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}
