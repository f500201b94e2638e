// GDI object and device context classes over the recording device contexts.
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ui/afx.h"
#include "window_impl.h"

namespace {
// Temporary wrappers of handles that no object owns; they never delete what they wrap. A wrapper lasts
// until its handle goes (the context released or deleted, the object deleted): the kit never hands out a
// handle twice, so no later handle can meet a wrapper of a gone one, and a caller's pointer stays good for
// as long as the handle it wraps.
template <class T, class H>
struct Temporaries {
    std::mutex mutex;
    std::unordered_map<H, std::unique_ptr<T>> map;
};
template <class T, class H>
Temporaries<T, H>& temporaries() {
    static auto* temps = new Temporaries<T, H>;
    return *temps;
}
template <class T, class H>
T* temporary(H handle) {
    if (!handle) return nullptr;
    auto& temps = temporaries<T, H>();
    std::lock_guard lock(temps.mutex);
    auto& t = temps.map[handle];
    if (!t) {
        t = std::make_unique<T>();
        t->Attach(handle);
    }
    return t.get();
}
template <class T, class H>
void forget(H handle) {
    auto& temps = temporaries<T, H>();
    std::lock_guard lock(temps.mutex);
    temps.map.erase(handle);
}
template <class T, class H>
size_t kept() {
    auto& temps = temporaries<T, H>();
    std::lock_guard lock(temps.mutex);
    return temps.map.size();
}
struct TempPen : CPen {
    ~TempPen() override { m_hObject = nullptr; }
};
struct TempBrush : CBrush {
    ~TempBrush() override { m_hObject = nullptr; }
};
struct TempFont : CFont {
    ~TempFont() override { m_hObject = nullptr; }
};
struct TempGdi : CGdiObject {
    ~TempGdi() override { m_hObject = nullptr; }
};
struct TempDc : CDC {};
}  // namespace

namespace ui::detail {
void forgetTemporaryDc(HDC dc) { forget<TempDc>(dc); }
void forgetTemporaryObject(HGDIOBJ object) {
    forget<TempPen>(static_cast<HPEN>(object));
    forget<TempBrush>(static_cast<HBRUSH>(object));
    forget<TempFont>(static_cast<HFONT>(object));
    forget<TempGdi>(object);
}
}  // namespace ui::detail

size_t ui::temporaryWrappers() {
    return kept<TempDc, HDC>() + kept<TempPen, HPEN>() + kept<TempBrush, HBRUSH>() + kept<TempFont, HFONT>() +
           kept<TempGdi, HGDIOBJ>();
}

CGdiObject::~CGdiObject() { DeleteObject(); }
HGDIOBJ CGdiObject::GetSafeHandle() const { return m_hObject; }
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object || m_hObject) return FALSE;
    m_hObject = object;
    return TRUE;
}
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}
BOOL CGdiObject::DeleteObject() {
    // A temporary wrapper goes with its handle: nothing of it is touched once the handle is deleted.
    HGDIOBJ h = Detach();
    return h ? ::DeleteObject(h) : FALSE;
}

CPen* CPen::FromHandle(HPEN pen) { return temporary<TempPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return temporary<TempBrush>(brush); }
int CBrush::GetLogBrush(LOGBRUSH* brush) const { return ::GetObjectW(m_hObject, sizeof(LOGBRUSH), brush); }
CFont* CFont::FromHandle(HFONT font) { return temporary<TempFont>(font); }

BOOL CFont::CreatePointFont(int tenthsOfPoint, const char16_t* face, CDC*) {
    LOGFONTW f{};
    f.lfHeight = -static_cast<LONG>(std::lround(tenthsOfPoint * 96.0 / 720.0));
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = DEFAULT_CHARSET;
    if (face) std::memcpy(f.lfFaceName, face, sizeof(char16_t) * std::min<size_t>(31, std::char_traits<char16_t>::length(face)));
    return CreateFontIndirect(&f);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC*) {
    if (!font) return FALSE;
    LOGFONTW f = *font;
    f.lfHeight = -std::abs(static_cast<LONG>(std::lround(font->lfHeight * 96.0 / 720.0)));
    return CreateFontIndirect(&f);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const char16_t* face) {
    LOGFONTW f{height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
               clipPrecision, quality, pitchAndFamily, {}};
    if (face) std::memcpy(f.lfFaceName, face, sizeof(char16_t) * std::min<size_t>(31, std::char_traits<char16_t>::length(face)));
    return CreateFontIndirect(&f);
}

BOOL CBitmap::LoadBitmap(UINT id) {
    // The resource number stands for the bitmap; found in the resource module, its pixels go with it.
    ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    return Attach(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(id)));
}

CDC::~CDC() {
    if (m_ownsDc && m_hDC) ::DeleteDC(m_hDC);
}
HDC CDC::GetSafeHdc() const { return m_hDC; }
CDC* CDC::FromHandle(HDC dc) { return temporary<TempDc>(dc); }
BOOL CDC::Attach(HDC dc) {
    if (!dc || m_hDC) return FALSE;
    m_hDC = dc;
    return TRUE;
}
HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = nullptr;
    m_ownsDc = false;
    return h;
}
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC) return FALSE;
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);  // none: one like the screen's
    m_ownsDc = m_hDC != nullptr;
    return m_ownsDc;
}
BOOL CDC::DeleteDC() {
    // As for DeleteObject: a temporary wrapper goes with its context.
    HDC h = Detach();
    return h ? ::DeleteDC(h) : FALSE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    HGDIOBJ old = ::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr);
    (void)old;
    return nullptr;  // bitmaps have no pixels; nothing to give back
}

CGdiObject* CDC::SelectStockObject(int index) {
    return temporary<TempGdi>(::SelectObject(m_hDC, ::GetStockObject(index)));
}

void CDC::FillSolidRect(LPCRECT r, COLORREF color) {
    HBRUSH b = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, r, b);
    ::DeleteObject(b);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(r->left, r->top, r->right - r->left - 1, 1, topLeft);
    FillSolidRect(r->left, r->top, 1, r->bottom - r->top - 1, topLeft);
    FillSolidRect(r->right - 1, r->top, 1, r->bottom - r->top, bottomRight);
    FillSolidRect(r->left, r->bottom - 1, r->right - r->left, 1, bottomRight);
}

CSize CDC::GetTextExtent(const char16_t* text, int count) const {
    SIZE s;
    ::GetTextExtentPoint32W(m_hDC, text, count, &s);
    return CSize(s.cx, s.cy);
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(CWnd::SafeHwndOf(window)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}
// No window: the screen's context, as GetDC(nullptr) gives it.
CClientDC::CClientDC(CWnd* window) : m_hWnd(CWnd::SafeHwndOf(window)) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}
