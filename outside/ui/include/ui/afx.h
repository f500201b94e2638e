// The class framework that the system's dialogs are written against: text strings, windows with message
// maps, applications with per-module state, dialogs with data exchange, and the control classes.
//
// A class with a message map declares DECLARE_MESSAGE_MAP() and defines its map with BEGIN_MESSAGE_MAP,
// entries (ON_WM_PAINT(), ON_BN_CLICKED(id, OnX), ON_NOTIFY(code, id, OnY), ON_MESSAGE(msg, OnZ), ...)
// and END_MESSAGE_MAP(). Handlers are members of the class with the usual signatures; the map searches the
// class first, then its bases.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "ui/user.h"
#include "win/msgbox.h"

// Declared ahead because signatures further down take pointers to these classes before their
// definitions, as CFont::CreatePointFont does with CDC and CPaintDC with CWnd. A pointer needs no
// full type, but an inline body that reaches into an object does: CWnd::SetFont reads
// CFont::m_hObject and so has to stay below CFont.
class CWnd;
class CWinApp;
class CDC;
class CFont;
class CScrollBar;
class CDataExchange;
class CImageList;
class CMenu;

// ---------------------------------------------------------------- text
class ORVA_UI_API CString {
public:
    CString() = default;
    // A null pointer gives an empty string rather than undefined behaviour, and the assignment,
    // the append and the comparisons with a pointer keep the same rule. The constructor is not
    // explicit, so a literal can be passed where a CString is expected.
    CString(const char16_t* text) : m_str(text ? text : u"") {}
    // Takes exactly `count` units and does not stop at a terminator, so the text must really be
    // that long; zeros inside it are kept. A count of 0 or less gives an empty string. With
    // u"abcdef" and 3 the result is u"abc".
    CString(const char16_t* text, int count) : m_str(text ? std::u16string(text, count > 0 ? count : 0) : u"") {}
    // The parentheses matter: the string is built from a count and a character, where braces would
    // make a list of two characters. A repeat of 0 or less gives an empty string, so a computed
    // padding width may go negative: CString(u' ', 8 - 10) is empty.
    CString(char16_t ch, int repeat = 1) : m_str(repeat > 0 ? repeat : 0, ch) {}
    CString(const std::u16string& text) : m_str(text) {}
    CString(std::u16string&& text) : m_str(std::move(text)) {}
    // Narrow text in the ANSI code page.
    CString(const char* text);

    // Counts UTF-16 units, not visible characters: one outside the basic plane takes two.
    // Positions given to GetAt and SetAt are counted the same way.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // The pointer belongs to this string and is good until the string changes or goes away.
    // Variadic calls such as Format need this call spelled out for a CString argument, because the
    // implicit conversion below is not applied to arguments that match the dots.
    const char16_t* GetString() const { return m_str.c_str(); }
    operator const char16_t*() const { return m_str.c_str(); }
    const std::u16string& str() const { return m_str; }
    // An index outside the text answers 0 instead of failing, so a scan may look one place past
    // the end. A zero stored inside the text reads the same, and GetLength tells the two apart.
    // For u"ab", positions 0 and 1 give the characters, while 2 and -1 give 0.
    char16_t GetAt(int i) const { return i >= 0 && i < GetLength() ? m_str[i] : 0; }
    char16_t operator[](int i) const { return GetAt(i); }
    // Replaces an existing unit and cannot lengthen the text: with an index equal to GetLength
    // nothing happens. Use operator+= or Insert to add one.
    void SetAt(int i, char16_t ch) {
        if (i >= 0 && i < GetLength()) m_str[i] = ch;
    }

    CString& operator=(const char16_t* text) {
        m_str = text ? text : u"";
        return *this;
    }
    CString& operator=(char16_t ch) {
        m_str.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& s) {
        m_str += s.m_str;
        return *this;
    }
    // Null appends nothing, in line with the constructors, so an optional suffix can be passed
    // without a test.
    CString& operator+=(const char16_t* s) {
        if (s) m_str += s;
        return *this;
    }
    CString& operator+=(char16_t ch) {
        m_str += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char16_t* b) { return CString(a.m_str + (b ? b : u"")); }
    // Needed for a literal on the left, as in u"Name: " + text: two raw pointers cannot be added,
    // so one side has to be a CString. In a longer chain the first addition must therefore already
    // include one.
    friend CString operator+(const char16_t* a, const CString& b) { return CString((a ? a : u"") + b.m_str); }
    friend CString operator+(const CString& a, char16_t b) { return CString(a.m_str + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    // Null compares equal to an empty string, so this test does not tell a missing text from an
    // empty one.
    friend bool operator==(const CString& a, const char16_t* b) { return a.m_str == (b ? b : u""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator!=(const CString& a, const char16_t* b) { return a.m_str != (b ? b : u""); }
    // Orders by the numeric value of the units, not by a language's alphabet: u"Z" comes before
    // u"a". It gives a strict order fit for sorted containers, but not the order a user expects in
    // a list.
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

    int Compare(const char16_t* s) const;
    int CompareNoCase(const char16_t* s) const;
    // Left, Right and the two Mid forms are const and return new strings, unlike the trimming and
    // case methods below, which change this string and return it for chaining.
    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    // The search functions answer a zero-based position, or -1 when nothing is found. Test for -1
    // and not for zero, since a match at the very start answers 0.
    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const char16_t* chars) const;
    // The counts returned by the Replace forms and Remove are numbers of changes, not the new
    // length.
    int Replace(char16_t from, char16_t to);
    int Replace(const char16_t* from, const char16_t* to);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* text);
    int Delete(int index, int count = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const char16_t* chars);
    CString& TrimLeft(const char16_t* chars);
    CString& TrimRight(const char16_t* chars);
    // `start` carries the progress between calls: set it to 0 before the first one and hand the
    // same variable back. It becomes -1 when no token is left, and that is the end test, rather
    // than the returned text. A loop takes one token first and then runs while start is not -1.
    CString Tokenize(const char16_t* delimiters, int& start) const;
    // Windows wide printf rules (%s takes wide text).
    void Format(const char16_t* format, ...);
    void FormatV(const char16_t* format, va_list args);
    void AppendFormat(const char16_t* format, ...);
    // A string of the current resource module (AfxGetResourceHandle); false when it has none.
    BOOL LoadString(UINT id);
    // A writable buffer of at least minLength characters (and a terminator); ReleaseBuffer sets the length
    // (-1: up to the first terminator).
    char16_t* GetBuffer(int minLength = 0);
    char16_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    // The length is stored and not found by a terminator, so zeros inside the text survive copying
    // and comparing. They are lost when only the pointer is handed on, since the receiver stops at
    // the first one; CDC::TextOut and CDC::DrawText avoid this by passing GetLength as well.
    std::u16string m_str;
};
using CStringW = CString;

// ---------------------------------------------------------------- geometry
class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int x0, int y0) { x = x0, y = y0; }
    CPoint(POINT p) : POINT(p) {}
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};
class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int w, int h) { cx = w, cy = h; }
};
// Right and bottom lie just outside the rectangle, which is why a width is a plain difference.
// {10, 10, 20, 20} is 10 wide and holds x from 10 to 19. It adds no data to RECT, so
// MapWindowPoints can treat it as a RECT too.
class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    CRect(const RECT& r) : RECT(r) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half: left 10 and right 21 give 15. The division rounds towards
    // zero, so with negative coordinates the half is dropped in the other direction: -21 and -10
    // give -15.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // A reversed rectangle counts as empty too, not just one of zero size. Width and Height can
    // therefore be negative exactly where this answers true.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // The left and top edges belong to the rectangle and the right and bottom ones do not, so of
    // two rectangles that share an edge just one claims a point on it. In an empty or reversed
    // rectangle no point is inside.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    // Moves both opposite edges, so the size changes by twice the amount: {10, 10, 20, 20}
    // inflated by 2 becomes {8, 8, 22, 22}, 14 wide instead of 10. Deflating by more than half the
    // size gives a reversed rectangle, which IsRectEmpty reports.
    void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    // Lets a CRect go straight to calls that fill in a RECT, such as GetClientRect(rect). The call
    // then writes into this object, not into a copy.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// ---------------------------------------------------------------- GDI objects and device contexts
class ORVA_UI_API CGdiObject {
public:
    virtual ~CGdiObject();  // deletes an attached object
    HGDIOBJ m_hObject = nullptr;
    // Null when none is attached. A call on a null pointer is undefined (an optimised build drops a test of
    // this): callers with a pointer that may be null test it.
    HGDIOBJ GetSafeHandle() const;
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // The handle is passed as it is, and `size` must match the structure for this kind of object,
    // as GetLogFont does with LOGFONTW.
    int GetObject(int size, void* out) const { return ::GetObjectW(m_hObject, size, out); }
};
class ORVA_UI_API CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor cannot return CreatePen's answer. Code that must know whether the pen was made
    // uses the default constructor and calls CreatePen itself.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    // Pens with end caps (PS_GEOMETRIC) from a brush's LOGBRUSH.
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr) {
        // The brush supplies the colour and style of a geometric pen, so it has to be valid during
        // this call. The two counts go on as unsigned numbers and must not be negative.
        return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                     static_cast<DWORD>(styleCount), styles));
    }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN pen);
};
class ORVA_UI_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int style, COLORREF color) { return Attach(::CreateHatchBrush(style, color)); }
    // Makes a new solid brush with the colour of this moment. The object may delete it like its
    // other brushes, which would be wrong for a brush shared by the system, but it does not follow
    // a later change of the system colour.
    BOOL CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(::GetSysColor(index))); }
    // Solid brushes only.
    int GetLogBrush(LOGBRUSH* brush) const;
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush);
};
class ORVA_UI_API CRgn : public CGdiObject {
public:
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode) {
        return Attach(::CreatePolygonRgn(points, count, fillMode));
    }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
class ORVA_UI_API CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }
    // Height in tenths of a point at 96 dots per inch.
    BOOL CreatePointFont(int tenthsOfPoint, const char16_t* face, CDC* dc = nullptr);
    // The LOGFONT with its height in tenths of a point, at 96 dots per inch.
    BOOL CreatePointFontIndirect(const LOGFONTW* font, CDC* dc = nullptr);
    // A positive height measures the line cell and a negative one the characters themselves, as in
    // LOGFONT, in logical units. For a size in points use CreatePointFont: 90 tenths are 9 points,
    // which at 96 dots per inch is 12 pixels.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const char16_t* face);
    int GetLogFont(LOGFONTW* font) const { return ::GetObjectW(m_hObject, sizeof(LOGFONTW), font); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font);
};
class ORVA_UI_API CBitmap : public CGdiObject {
public:
    // A bitmap stands for its resource number.
    BOOL LoadBitmap(UINT id);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class ORVA_UI_API CDC {
public:
    CDC() = default;
    virtual ~CDC();  // deletes a memory context it made
    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    // Null when none is attached; callers with a pointer that may be null test it, as for GetSafeHandle.
    HDC GetSafeHdc() const;
    static CDC* FromHandle(HDC dc);
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // The answer identifies the saved state and belongs in RestoreDC. Saving first and restoring
    // at the end puts back the selected objects, colours and modes together, so the caller need
    // not keep each former value.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

    // Returns a wrapper for the pen that was selected before. Keep it and select it again before
    // your own pen is destroyed, because a pen should not be deleted while a context still uses
    // it. The brush and font forms work the same way. Do not store the wrapper for longer:
    // FromHandle may have made it as a temporary one.
    CPen* SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->GetSafeHandle() : nullptr))); }
    CBrush* SelectObject(CBrush* brush) {
        return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->GetSafeHandle() : nullptr)));
    }
    CFont* SelectObject(CFont* font) { return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->GetSafeHandle() : nullptr))); }
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectStockObject(int index);
    // Reads the selected font without replacing it, so nothing has to be selected back afterwards.
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, 6))); }

    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    // The answer is the position before the move, not the new one, so a caller can draw elsewhere
    // and then return to where it was.
    CPoint MoveTo(int x, int y) {
        POINT p;
        ::MoveToEx(m_hDC, x, y, &p);
        return CPoint(p);
    }
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Arc(LPCRECT r, POINT start, POINT end) {
        return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
    }
    int SetArcDirection(int direction) { return ::SetArcDirection(m_hDC, direction); }
    int GetArcDirection() const { return ::GetArcDirection(m_hDC); }
    BOOL DrawFrameControl(LPRECT r, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, r, type, state); }
    // Texts only: DST_TEXT, or DST_PREFIXTEXT when `prefixText`; a length of 0 takes the text up to its end.
    BOOL DrawState(CPoint at, CSize size, const char16_t* text, UINT flags, BOOL prefixText = TRUE, int length = 0,
                   CBrush* brush = nullptr) {
        // The low four bits of `flags` hold the kind of content, so they are cleared before the
        // text kind goes in. A caller that passes 0x21 gets 0x20 plus the text kind, and its state
        // bits stay as they are. The callback is null because texts need none.
        return ::DrawStateW(m_hDC, brush ? static_cast<HBRUSH>(brush->GetSafeHandle()) : nullptr, nullptr,
                            reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(length), at.x, at.y, size.cx, size.cy,
                            (flags & ~0xFu) | (prefixText ? DST_PREFIXTEXT : DST_TEXT));
    }
    // A negative count becomes 0 first. The call takes an unsigned count, where -1 would turn into
    // 4294967295 points read from the array.
    BOOL PolyBezier(const POINT* points, int count) { return ::PolyBezier(m_hDC, points, count < 0 ? 0 : count); }
    BOOL PolyBezierTo(const POINT* points, int count) { return ::PolyBezierTo(m_hDC, points, count < 0 ? 0 : count); }
    // Reads m_hObject directly once the pointer is known not to be null. The brush is passed with
    // the call and is not selected, so the context's current brush stays as it was.
    void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, static_cast<HBRUSH>(brush ? brush->m_hObject : nullptr)); }
    void FillSolidRect(LPCRECT r, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, static_cast<HBRUSH>(brush ? brush->m_hObject : nullptr)); }
    BOOL FillRgn(CRgn* region, CBrush* brush) {
        return ::FillRgn(m_hDC, static_cast<HRGN>(region ? region->m_hObject : nullptr),
                         static_cast<HBRUSH>(brush ? brush->m_hObject : nullptr));
    }
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    BOOL TextOut(int x, int y, const char16_t* text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
    // Passes the stored length, so text after an embedded zero is still handed over, which a call
    // with the bare pointer and a search for the terminator would miss.
    BOOL TextOut(int x, int y, const CString& text) { return ::TextOutW(m_hDC, x, y, text, text.GetLength()); }
    int DrawText(const char16_t* text, int count, LPRECT rect, UINT format) { return ::DrawTextW(m_hDC, text, count, rect, format); }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return ::DrawTextW(m_hDC, text, text.GetLength(), rect, format);
    }
    CSize GetTextExtent(const char16_t* text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
    BOOL GetCharWidth(UINT first, UINT last, int* widths) const { return ::GetCharWidth32W(m_hDC, first, last, widths); }
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* source, int x1, int y1, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, cx, cy, source ? source->GetSafeHdc() : nullptr, x1, y1, rop);  // none for a rop that reads none
    }
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* source, int x1, int y1, int cx1, int cy1, DWORD rop) {
        // Source and destination sizes are separate here, unlike in BitBlt, and the picture is
        // scaled when they differ. A null source is passed on as a null handle, for operations
        // that read no source.
        return ::StretchBlt(m_hDC, x, y, cx, cy, source ? source->GetSafeHdc() : nullptr, x1, y1, cx1, cy1, rop);
    }

protected:
    bool m_ownsDc = false;
};

// The device context of a WM_PAINT handler.
class ORVA_UI_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    // Holds what the paint call reports, above all rcPaint, the area that needs painting. A
    // handler with costly drawing can limit itself to that area.
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

class ORVA_UI_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

// ---------------------------------------------------------------- message maps
#define afx_msg
class CCmdTarget;
using AFX_PMSG = BOOL (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The macros fill these fields by position inside braces. Changing their order or number means
// changing ORVA_AFX_ENTRY and the closing entry of END_MESSAGE_MAP with them.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND and WM_NOTIFY entries match nCode and the id range too
    UINT nCode;
    UINT nID;
    // The last id of the range, itself included: the macros for a single control write the same id
    // in both fields, which matches nothing unless both ends count.
    UINT nLastID;
    AFX_PMSG pfn;  // true when handled
};
// The base map is reached through a function and not a pointer to data. Each map is a local static
// built on first use, so linking to the base needs no particular order of start-up between source
// files or libraries.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Notifications a control handles itself arrive at it as WM_REFLECT_BASE + the parent's message.
#define WM_REFLECT_BASE 0xBC00

// The static function names the map of one particular class, so a derived map can link to it
// without an object. The virtual one finds the map of the object's real class, where a search
// begins. The macro leaves the access at `protected`, so members that follow it need their own
// access word.
#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    virtual const AFX_MSGMAP* GetMessageMap() const;

// The base named here decides where the search goes on. Naming CWnd for a class that derives from
// CDialog would leave CDialog's own entries out. A base without a map of its own is fine, since
// the name then finds the inherited function. The macro opens a function body and an array that
// END_MESSAGE_MAP closes, so just entries may stand between them.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                  \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }          \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                          \
        using ThisClass [[maybe_unused]] = theClass;                                           \
        using TheBaseClass = baseClass;                                                        \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// The entry of zeros with a null function marks the end of the array, as its length is stored
// nowhere. The entries macro leaves a comma after itself, so this entry follows directly even when
// the map is otherwise empty.
#define END_MESSAGE_MAP()                                                              \
    {0, 0, 0, 0, nullptr}                                                              \
    }                                                                                  \
    ;                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                \
    }

// Turns an entry into a lambda without captures, which converts to a plain function pointer. It
// stands inside a member function of the class, so private and protected handlers can be called.
// The casts let negative notification codes into the unsigned fields, which braces would otherwise
// refuse as narrowing. The body comes last as variadic arguments, so commas in it do not split it.
#define ORVA_AFX_ENTRY(msg, code, id, last, ...)                                                              \
    {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(last),         \
     [](CCmdTarget* _target, UINT _message, WPARAM wParam, LPARAM lParam, LRESULT* _result) -> BOOL {         \
         ThisClass* _this = static_cast<ThisClass*>(_target);                                                 \
         (void)_this, (void)_message, (void)wParam, (void)lParam, (void)_result;                              \
         __VA_ARGS__                                                                                          \
     }},
#define ORVA_AFX_POINT CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))

// The handler's answer becomes the result of the message: -1 stops the creation of the window and
// 0 lets it go on. An override normally calls the base OnCreate first and returns at once when
// that answers -1.
#define ON_WM_CREATE() ORVA_AFX_ENTRY(WM_CREATE, 0, 0, 0, *_result = _this->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;)
#define ON_WM_DESTROY() ORVA_AFX_ENTRY(WM_DESTROY, 0, 0, 0, _this->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() ORVA_AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, _this->OnNcDestroy(); return TRUE;)
#define ON_WM_CLOSE() ORVA_AFX_ENTRY(WM_CLOSE, 0, 0, 0, _this->OnClose(); return TRUE;)
// A position is read as signed and the size in the next macro as unsigned. A low word of 0xFFF6 is
// therefore x = -10 in OnMove, for a window partly left of its parent, while a size cannot be
// negative.
#define ON_WM_MOVE() ORVA_AFX_ENTRY(WM_MOVE, 0, 0, 0, _this->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return TRUE;)
#define ON_WM_SIZE() ORVA_AFX_ENTRY(WM_SIZE, 0, 0, 0, _this->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;)
#define ON_WM_PAINT() ORVA_AFX_ENTRY(WM_PAINT, 0, 0, 0, _this->OnPaint(); return TRUE;)
// The handler's BOOL becomes the result of the message. Nonzero says that the background has been
// dealt with, so a handler that paints the whole area itself returns TRUE to avoid flicker.
#define ON_WM_ERASEBKGND() ORVA_AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, *_result = _this->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return TRUE;)
#define ON_WM_SHOWWINDOW() ORVA_AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, _this->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return TRUE;)
#define ON_WM_ENABLE() ORVA_AFX_ENTRY(WM_ENABLE, 0, 0, 0, _this->OnEnable(static_cast<BOOL>(wParam)); return TRUE;)
// The window passed is the one that loses the focus; in ON_WM_KILLFOCUS it is the one that gains
// it. There may be none, so a handler tests the pointer before using it.
#define ON_WM_SETFOCUS() ORVA_AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, _this->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;)
#define ON_WM_KILLFOCUS() ORVA_AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, _this->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;)
#define ON_WM_TIMER() ORVA_AFX_ENTRY(WM_TIMER, 0, 0, 0, _this->OnTimer(static_cast<UINT_PTR>(wParam)); return TRUE;)
// The system uses the low four bits of the command for itself. A handler compares (id & 0xFFF0)
// with the SC_ values: 0xF012 then reads as 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND() ORVA_AFX_ENTRY(WM_SYSCOMMAND, 0, 0, 0, _this->OnSysCommand(static_cast<UINT>(wParam), lParam); return TRUE;)
#define ON_WM_SETCURSOR() ORVA_AFX_ENTRY(WM_SETCURSOR, 0, 0, 0, *_result = _this->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)); return TRUE;)
#define ON_WM_KEYDOWN() ORVA_AFX_ENTRY(WM_KEYDOWN, 0, 0, 0, _this->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;)
#define ON_WM_KEYUP() ORVA_AFX_ENTRY(WM_KEYUP, 0, 0, 0, _this->OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;)
#define ON_WM_CHAR() ORVA_AFX_ENTRY(WM_CHAR, 0, 0, 0, _this->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;)
#define ON_WM_MOUSEMOVE() ORVA_AFX_ENTRY(WM_MOUSEMOVE, 0, 0, 0, _this->OnMouseMove(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_LBUTTONDOWN() ORVA_AFX_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, _this->OnLButtonDown(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_LBUTTONUP() ORVA_AFX_ENTRY(WM_LBUTTONUP, 0, 0, 0, _this->OnLButtonUp(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_LBUTTONDBLCLK() ORVA_AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, _this->OnLButtonDblClk(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_RBUTTONDOWN() ORVA_AFX_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, _this->OnRButtonDown(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_RBUTTONUP() ORVA_AFX_ENTRY(WM_RBUTTONUP, 0, 0, 0, _this->OnRButtonUp(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_RBUTTONDBLCLK() ORVA_AFX_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, _this->OnRButtonDblClk(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_MBUTTONDOWN() ORVA_AFX_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, _this->OnMButtonDown(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_MBUTTONUP() ORVA_AFX_ENTRY(WM_MBUTTONUP, 0, 0, 0, _this->OnMButtonUp(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
#define ON_WM_MBUTTONDBLCLK() ORVA_AFX_ENTRY(WM_MBUTTONDBLCLK, 0, 0, 0, _this->OnMButtonDblClk(static_cast<UINT>(wParam), ORVA_AFX_POINT); return TRUE;)
// The cast to short keeps the direction of the wheel: one notch towards the user is -120, which
// arrives as 0xFF88 and would read as 65416 without it. The point is in screen coordinates, unlike
// that of the button and move messages, so ScreenToClient comes before a comparison with client
// positions.
#define ON_WM_MOUSEWHEEL() ORVA_AFX_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, *_result = _this->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), ORVA_AFX_POINT); return TRUE;)
// The position has 16 bits in the message, so 70000 would read as 4464; with a larger range, ask
// the scroll bar instead. The bar is for scroll bar controls: the bars in a window's own frame
// send no handle in lParam.
#define ON_WM_HSCROLL() ORVA_AFX_ENTRY(WM_HSCROLL, 0, 0, 0, _this->OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); return TRUE;)
#define ON_WM_VSCROLL() ORVA_AFX_ENTRY(WM_VSCROLL, 0, 0, 0, _this->OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))); return TRUE;)
// OnDrawItem returns nothing, so the entry itself sets the result to TRUE, which tells the sender
// that the item was drawn. ON_WM_MEASUREITEM does the same.
#define ON_WM_DRAWITEM() ORVA_AFX_ENTRY(WM_DRAWITEM, 0, 0, 0, _this->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *_result = TRUE; return TRUE;)
#define ON_WM_MEASUREITEM() ORVA_AFX_ENTRY(WM_MEASUREITEM, 0, 0, 0, _this->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); *_result = TRUE; return TRUE;)
#define ON_WM_CONTEXTMENU() ORVA_AFX_ENTRY(WM_CONTEXTMENU, 0, 0, 0, _this->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), ORVA_AFX_POINT); return TRUE;)

#define ON_WM_GETDLGCODE() ORVA_AFX_ENTRY(WM_GETDLGCODE, 0, 0, 0, *_result = _this->OnGetDlgCode(); return TRUE;)
// The brush returned by OnCtlColor becomes the result and paints the background. It has to outlive
// the call, so a handler returns a brush kept in a member and not one local to the function.
#define ORVA_AFX_CTLCOLOR(msg, kind) ORVA_AFX_ENTRY(msg, 0, 0, 0, *_result = reinterpret_cast<LRESULT>(_this->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), kind)); return TRUE;)
// Five messages lead to one handler, which tells them apart by the last argument. This macro has
// no entry for CTLCOLOR_MSGBOX or CTLCOLOR_SCROLLBAR, so a handler does not receive those two
// kinds through it.
#define ON_WM_CTLCOLOR()                                   \
    ORVA_AFX_CTLCOLOR(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)       \
    ORVA_AFX_CTLCOLOR(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX) \
    ORVA_AFX_CTLCOLOR(WM_CTLCOLORBTN, CTLCOLOR_BTN)         \
    ORVA_AFX_CTLCOLOR(WM_CTLCOLORDLG, CTLCOLOR_DLG)         \
    ORVA_AFX_CTLCOLOR(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// Hands over both parameters unread and takes the LRESULT as the answer, so the handler does its
// own casts. It suits messages without a macro of their own, such as a program's private ones.
#define ON_MESSAGE(message, memberFxn) ORVA_AFX_ENTRY(message, 0, 0, 0, *_result = _this->memberFxn(wParam, lParam); return TRUE;)
// The code 0 is also BN_CLICKED, so a menu command and a button with the same id can share this
// handler. For the other notifications of a control use ON_CONTROL.
#define ON_COMMAND(id, memberFxn) ORVA_AFX_ENTRY(WM_COMMAND, 0, id, id, _this->memberFxn(); return TRUE;)
// One handler serves the whole range and gets the id that was used, taken from the low word of
// wParam. The ids have to be consecutive in the resource header, or foreign commands that lie
// between them land here too.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) ORVA_AFX_ENTRY(WM_COMMAND, 0, id, idLast, _this->memberFxn(LOWORD(wParam)); return TRUE;)
#define ON_CONTROL(code, id, memberFxn) ORVA_AFX_ENTRY(WM_COMMAND, code, id, id, _this->memberFxn(); return TRUE;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) ORVA_AFX_ENTRY(WM_COMMAND, code, id, idLast, _this->memberFxn(LOWORD(wParam)); return TRUE;)
// The handler gets the pointer to the result and writes the answer there itself, since the entry
// reports the message as handled in either case. The NMHDR is often the first part of a larger
// structure, which the handler casts to according to the code.
#define ON_NOTIFY(code, id, memberFxn) ORVA_AFX_ENTRY(WM_NOTIFY, code, id, id, _this->memberFxn(reinterpret_cast<NMHDR*>(lParam), _result); return TRUE;)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) ORVA_AFX_ENTRY(WM_NOTIFY, code, id, idLast, _this->memberFxn(static_cast<UINT>(reinterpret_cast<NMHDR*>(lParam)->idFrom), reinterpret_cast<NMHDR*>(lParam), _result); return TRUE;)
// Scrolling of a scroll bar, reflected to the bar itself: HScroll/VScroll(code, position).
#define ON_WM_HSCROLL_REFLECT() ORVA_AFX_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, _this->HScroll(LOWORD(wParam), HIWORD(wParam)); return TRUE;)
// The handler gets no bar pointer, unlike OnVScroll, because the object it runs on is the bar
// itself.
#define ON_WM_VSCROLL_REFLECT() ORVA_AFX_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, _this->VScroll(LOWORD(wParam), HIWORD(wParam)); return TRUE;)
// Lets a control class answer its own notification, in its own map and not in that of the parent.
// The id fields stay 0, as the control needs no id to know itself. With WM_COMMAND as 0x0111 the
// reflected number is 0xBD11, so it cannot be mistaken for a command from the control's own
// children.
#define ON_CONTROL_REFLECT(code, memberFxn) ORVA_AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, _this->memberFxn(); return TRUE;)
// Here the handler's own BOOL says whether the notification was handled. With FALSE the entry does
// not claim it, while the form without _EX claims it whatever the handler did.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) ORVA_AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return _this->memberFxn();)
#define ON_NOTIFY_REFLECT(code, memberFxn) ORVA_AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, _this->memberFxn(reinterpret_cast<NMHDR*>(lParam), _result); return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) ORVA_AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, return _this->memberFxn(reinterpret_cast<NMHDR*>(lParam), _result);)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// ---------------------------------------------------------------- objects, run-time classes, command targets
class CObject;
// Describes a class at run time and links to its base by a function, as the message maps do.
// ORVA_IMPLEMENT_RUNTIMECLASS fills the fields by position, so their order must match that macro.
struct ORVA_UI_API CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();  // null: not dynamically creatable
    CRuntimeClass* (*m_pfnGetBaseClass)();
    // A new object of the class; null when the class cannot be created dynamically.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class ORVA_UI_API CObject {
public:
    virtual ~CObject() = default;
    static CRuntimeClass* GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Starts from the virtual GetRuntimeClass, so the answer follows the real class of the object
    // and not the type of the pointer. A class without DECLARE_DYNAMIC answers as its nearest base
    // that has it: a CScrollBar reports CWnd and cannot be told from a plain window this way.
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

#define RUNTIME_CLASS(theClass) (theClass::GetThisClass())
// Belongs in the class and needs IMPLEMENT_DYNAMIC in exactly one source file, or the program does
// not link. It leaves the access at `public`.
#define DECLARE_DYNAMIC(theClass)                 \
public:                                           \
    static CRuntimeClass* GetThisClass();         \
    CRuntimeClass* GetRuntimeClass() const override;
// Adds a static function that makes an object with plain `new`. The class therefore needs a
// default constructor, and whoever asks for the object has to see to its deletion.
#define DECLARE_DYNCREATE(theClass) \
    DECLARE_DYNAMIC(theClass)       \
    static CObject* CreateObject();
// The description is a local static, made on first use, so further calls give the same address.
// The size is taken from the class itself, and a null `create` marks a class that cannot be made
// by name or description.
#define ORVA_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, create)                                        \
    CRuntimeClass* theClass::GetThisClass() {                                                         \
        static CRuntimeClass rc{#theClass, static_cast<int>(sizeof(theClass)), 0xFFFF, create,        \
                                &baseClass::GetThisClass};                                            \
        return &rc;                                                                                   \
    }                                                                                                 \
    CRuntimeClass* theClass::GetRuntimeClass() const { return GetThisClass(); }
#define IMPLEMENT_DYNAMIC(theClass, baseClass) ORVA_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)
#define IMPLEMENT_DYNCREATE(theClass, baseClass)                        \
    CObject* theClass::CreateObject() { return new theClass; }          \
    ORVA_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)

class ORVA_UI_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Searches the map chain for an entry; true when a handler took the message.
    BOOL DispatchMapEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// Carries no data: the type itself is the message to whoever catches it.
class ORVA_UI_API CUserException {};

// ---------------------------------------------------------------- module state and applications
struct ORVA_UI_API AFX_MODULE_STATE {
    // Any address inside the module that owns the state. The module's own static state (moduleState) of
    // the program becomes the base state of every thread.
    explicit AFX_MODULE_STATE(const void* addressInModule, bool moduleState = false);
    CWinApp* m_pCurrentWinApp = nullptr;
    // The instance and the resource handle are kept apart, so a library can run its own code while
    // its texts and dialogs come from another module, such as one with a translation.
    // AfxGetResourceHandle is the one that LoadString goes by.
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    // A plain pointer: the text it points to has to live as long as the state does.
    const char16_t* m_lpszCurrentAppName = nullptr;
};

// The state of the calling module: one per module, as each module compiles its own copy.
ORVA_UI_LOCAL inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
    // The function passes its own address to say which module the state belongs to. This works
    // because the function is local to each module: shared between them, the program and its
    // libraries would end up with one state and look for resources in the wrong place.
    static AFX_MODULE_STATE state(reinterpret_cast<const void*>(&AfxGetStaticModuleState), true);
    return &state;
}

// The current module state of the thread: the innermost AFX_MANAGE_STATE, else the program's.
ORVA_UI_API AFX_MODULE_STATE* AfxGetModuleState();

// Makes a module state current for a scope. Scopes must nest strictly; a scope that ends out of order
// is reported on stderr and counted (ui::moduleStateErrors).
class ORVA_UI_API AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    // Copying is forbidden because a copy would end the same scope a second time and upset the
    // strict nesting.
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_state;
};
// Belongs at the top of a function that a library exports, usually with AfxGetStaticModuleState().
// Without it the caller's state stays current, and dialogs and strings are looked up in the
// caller's module. The variable has a fixed name, so a block can hold just one, and it lasts to
// the end of that block.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _afxManageState(p)

ORVA_UI_API HINSTANCE AfxGetResourceHandle();
// Changes where later lookups of resources go, not those already done. Code that switches for a
// short time keeps the value of AfxGetResourceHandle first and sets it back afterwards.
ORVA_UI_API void AfxSetResourceHandle(HINSTANCE resources);
ORVA_UI_API HINSTANCE AfxGetInstanceHandle();
ORVA_UI_API CWinApp* AfxGetApp();
ORVA_UI_API CWnd* AfxGetMainWnd();
ORVA_UI_API const char16_t* AfxGetAppName();
ORVA_UI_API int AfxMessageBox(const char16_t* text, UINT type = MB_OK, UINT helpId = 0);
ORVA_UI_API int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = 0);

// What a program's command line asks for: the framework's standard reading of it.
class ORVA_UI_API CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
    virtual ~CCommandLineInfo() = default;
    // One argument: a flag (after '/' or '-', without it) or a parameter; `last` for the final one.
    virtual void ParseParam(const char16_t* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    // Starts as FileNew, so a command line without arguments asks for a new document. A program
    // that wants to begin with none sets FileNothing before ParseCommandLine. A derived class
    // handles its own switches in ParseParam and passes the rest to this class.
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

// Controls of other servers in dialogs: nothing to set up here.
inline void AfxEnableControlContainer() {}

class ORVA_UI_API CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application of the calling module (its own module state).
    explicit CWinApp(const char16_t* appName = nullptr) : CWinApp(appName, AfxGetStaticModuleState()) {}
    // The public constructor above is inline for a reason: AfxGetStaticModuleState is then
    // evaluated in the module that defines the application. Called from inside the framework's
    // library, it would give the library's own state.
    CWinApp(const char16_t* appName, AFX_MODULE_STATE* state);
    ~CWinApp() override;

    // The answer decides what follows. In a program, Run starts when it is true; in a library,
    // false makes the load fail. An override therefore returns FALSE when its set-up failed, or
    // when a dialog-based program has already done its work here.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Hands each argument of the program's command line (not the program's name) to the info.
    void ParseCommandLine(CCommandLineInfo& info);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // The program's message loop, until WM_QUIT (or nothing is left to wait for).
    virtual int Run();

    HICON LoadIcon(UINT id) const;
    // Has no standard icons to give: the answer is null whatever is asked for, so the caller must
    // be ready for that.
    HICON LoadStandardIcon(const char16_t*) const { return nullptr; }

    CWnd* m_pMainWnd = nullptr;
    const char16_t* m_pszAppName = nullptr;
    const char16_t* m_pszExeName = nullptr;
    const char16_t* m_pszRegistryKey = nullptr;
    const char16_t* m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    AFX_MODULE_STATE* m_pModuleState = nullptr;

private:
    std::u16string m_appName;
};

// The attach hook of a library with an application object: runs InitInstance on load (a false result
// refuses the load) and ExitInstance on unload.
ORVA_UI_API int32_t AfxDllMain(AFX_MODULE_STATE* state, uint32_t reason);
// Written once in a library, beside its application object, since it defines a function with a
// fixed name. The macro expands inside the library, so AfxGetStaticModuleState gives the library's
// state and not the program's. C linkage and default visibility keep the name findable from
// outside.
#define ORVA_UI_DLL_ENTRY()                                                                                 \
    extern "C" __attribute__((visibility("default"))) int32_t OrvaDllMain(void*, uint32_t reason, void*) { \
        return AfxDllMain(AfxGetStaticModuleState(), reason);                                              \
    }
// The start of a program with an application object: InitInstance, then Run when it returned true.
ORVA_UI_API int AfxWinMain();

// ---------------------------------------------------------------- windows
class ORVA_UI_API CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // The places of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    // The window, null when none is made (or it is gone). A call on a null object is undefined whatever
    // the body tests (compilers drop a test of `this`): a caller that may hold no object uses SafeHwndOf.
    operator HWND() const;
    HWND GetSafeHwnd() const;
    // The window of an object that may be null (null then: the screen or the desktop, as the calls take it).
    static HWND SafeHwndOf(const CWnd* window) { return window ? window->m_hWnd : nullptr; }
    // Compares the windows and not the objects, so a temporary wrapper equals the permanent object
    // of the same window. Two objects without a window are equal as well.
    bool operator==(const CWnd& o) const { return m_hWnd == o.m_hWnd; }

    // May give a temporary wrapper made for this call when no object is attached to the window.
    // Use the pointer at once and store the HWND instead. A wrapper is a plain CWnd, so a cast to
    // a control class is good for sending that control's messages and does not give access to a
    // program's own data members.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    BOOL Attach(HWND window);
    HWND Detach();
    // Puts this object in front of a window that exists already, for instance a control from a
    // dialog template. Its message map then sees the messages first, and m_pfnSuper keeps the
    // former procedure for the rest.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    virtual BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Message handling
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The BOOL says whether the message was taken, and the answer to the sender goes through
    // `result`. An override that returns TRUE therefore has to set *result where the sender looks
    // at it. OnCommand, OnNotify and OnChildNotify split the two in a similar way: TRUE ends the
    // search for a handler.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PreSubclassWindow();
    virtual void PostNcDestroy();
    virtual void DoDataExchange(CDataExchange* dx);
    // The direction is easy to mix up: TRUE reads the controls into the members and checks them,
    // FALSE shows the members in the controls. Both run the same DoDataExchange. The answer is
    // false when a check failed, and the members may then be partly updated, so stop there.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // The message being handled, passed on to the default handling.
    LRESULT Default();
    // Walks the window and its parents up to `stop`, calling PreTranslateMessage of each that has an object.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // The message goes through the window's procedure and not directly to a method. Whatever has
    // been put in front of the window sees it too, which is why CCheckListBox can follow the
    // inline AddString and DeleteString of its base.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }

    // Tree
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    // Gives the bare handle, without an object for it. This suits loops and tests that need no
    // methods of CWnd.
    void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Returns the former id, the value that was replaced. Message map entries are matched by id,
    // so a changed one no longer reaches the entries written for the old number.
    int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, SafeHwndOf(parent))); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
    CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const {
        return FromHandle(::GetNextDlgTabItem(m_hWnd, SafeHwndOf(control), previous));
    }
    BOOL IsChild(const CWnd* w) const { return ::IsChild(m_hWnd, SafeHwndOf(w)); }

    // Text
    void SetWindowText(const char16_t* text) { ::SetWindowTextW(m_hWnd, text); }
    // `maxCount` includes the terminator: a buffer of 10 holds 9 characters, and longer text is
    // cut. The CString form below has no such limit to choose.
    int GetWindowText(char16_t* buffer, int maxCount) const { return ::GetWindowTextW(m_hWnd, buffer, maxCount); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetDlgItemText(int id, const char16_t* text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    int GetDlgItemText(int id, char16_t* buffer, int maxCount) const {
        return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buffer, maxCount));
    }
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    // Answers 0 both for the text "0" and for one that is no number; just `translated` tells them
    // apart. The result is unsigned even when a sign was allowed, so -5 arrives as 4294967291 and
    // has to be cast back to int.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    // Checks one button and clears the others with ids from `first` to `last`. The ids of the
    // group must be consecutive, with no other control between them.
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    int GetCheckedRadioButton(int first, int last) const;

    // State and geometry
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    // FALSE for every window, so the branch in which a paint handler draws the icon of a minimised
    // window is not taken.
    BOOL IsIconic() const { return FALSE; }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    // Turns corners into position and size: {10, 20, 110, 70} becomes x 10, y 20, width 100 and
    // height 50. For a child window the rectangle is in the client coordinates of its parent, so
    // the result of GetWindowRect has to go through the parent's ScreenToClient first.
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const { return ::GetWindowPlacement(m_hWnd, placement); }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement) { return ::SetWindowPlacement(m_hWnd, placement); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
        ::MapWindowPoints(m_hWnd, SafeHwndOf(to), points, count);
    }
    // Treats the rectangle as two points, which works because left, top and right, bottom lie in
    // memory as two pairs of x and y. Both corners are moved by one call.
    void MapWindowPoints(CWnd* to, LPRECT rect) const {
        ::MapWindowPoints(m_hWnd, SafeHwndOf(to), reinterpret_cast<LPPOINT>(rect), 2);
    }
    void CenterWindow(CWnd* alternateOwner = nullptr);
    // Marks the whole client area and does not paint yet. Several calls in a row therefore lead to
    // one painting; UpdateWindow after them asks for it at once.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // The arguments are not used and nothing is marked or painted: the answer says whether the
    // window exists. A change that has to be shown goes through Invalidate or InvalidateRect.
    BOOL RedrawWindow(LPCRECT = nullptr, void* = nullptr, UINT = 0) { return IsWindow(m_hWnd); }
    // Switched off before many lines are added to a list and on again afterwards, it saves a
    // repaint for each one. Follow it with Invalidate, as changes made in between were not drawn.
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw, 0); }
    // The window uses the font and does not take it over: the CFont has to live as long as the
    // window shows it, so it is usually a member beside the control.
    void SetFont(CFont* font, BOOL redraw = TRUE) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
    }
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    // Goes with GetDC, on the same window. The wrapper that GetDC returned goes away with its
    // context, so the pointer must not be used after this. Inside a paint handler take CPaintDC
    // instead.
    int ReleaseDC(CDC* dc) { return ::ReleaseDC(m_hWnd, dc ? dc->GetSafeHdc() : nullptr); }
    CFont* GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }
    HICON SetIcon(HICON icon, BOOL big) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big, reinterpret_cast<LPARAM>(icon)));
    }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    // A window that disabled its pop-ups for a modal loop of another window (a frame while its modeless
    // window runs) takes them back with EndModalState; here both are only counted (ui::modalStateEnds).
    virtual void BeginModalState();
    virtual void EndModalState();

    // Focus, capture, timers, boxes
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void (*proc)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
    BOOL KillTimer(UINT_PTR id);
    int MessageBox(const char16_t* text, const char16_t* caption = nullptr, UINT type = MB_OK);

    // Default handlers: each passes the message on to the default handling.
    int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnNcDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnMove(int, int) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    void OnEnable(BOOL) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnRButtonDblClk(UINT, CPoint) { Default(); }
    void OnMButtonDown(UINT, CPoint) { Default(); }
    void OnMButtonUp(UINT, CPoint) { Default(); }
    void OnMButtonDblClk(UINT, CPoint) { Default(); }
    BOOL OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
    void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

    // A modal loop over this window (made modeless): the scripted user drives it, and it is told and
    // snapshotted as a modal dialog is; it runs until EndModalLoop and returns its result. The flags
    // (MLF_NOIDLEMSG, ...) are taken: there are no idle messages here.
    int RunModalLoop(DWORD flags = 0);
    BOOL ContinueModal();
    void EndModalLoop(int result);

protected:
    WNDPROC m_pfnSuper = nullptr;  // the window's procedure before the object took it
    friend struct AfxAccess;
};
#define MLF_NOIDLEMSG 0x0001u
#define MLF_NOKICKIDLE 0x0002u
#define MLF_SHOWONIDLE 0x0004u

ORVA_UI_API LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------- data exchange
class ORVA_UI_API CDataExchange {
public:
    // Lives for one UpdateData and goes through the DDX and DDV calls in DoDataExchange.
    // m_bSaveAndValidate tells each of them the direction, so a function of your own must look at
    // it before it writes to either side.
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    // The control of the next exchange; a missing control fails the exchange.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange: the last control gets the focus (an edit with its text selected) and UpdateData
    // returns false.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // Despite its name this holds a window handle and not an id. Fail uses it to send the focus to
    // the control at fault, with m_bEditLastControl telling whether there is text to select.
    HWND m_idLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// The overload is chosen by the type of the member, so changing a member from int to double
// changes how the text is read without a change to this call.
ORVA_UI_API void DDX_Text(CDataExchange* dx, int id, CString& value);
ORVA_UI_API void DDX_Text(CDataExchange* dx, int id, int& value);
ORVA_UI_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
ORVA_UI_API void DDX_Text(CDataExchange* dx, int id, double& value);
ORVA_UI_API void DDX_Text(CDataExchange* dx, int id, float& value);
// For a plain array: the length guards the buffer and has to leave room for the terminator, so it
// must not be larger than the array.
ORVA_UI_API void DDX_Text(CDataExchange* dx, int id, char16_t* value, int maxLength);
ORVA_UI_API void DDX_Check(CDataExchange* dx, int id, int& value);
// The value is the position in the group, not an id: 0 is the first button and -1 means none is
// checked. `id` names the first button of the group, and the order of the buttons in the dialog
// decides the numbers.
ORVA_UI_API void DDX_Radio(CDataExchange* dx, int id, int& value);
ORVA_UI_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
ORVA_UI_API void DDX_CBString(CDataExchange* dx, int id, CString& value);
ORVA_UI_API void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
ORVA_UI_API void DDX_LBIndex(CDataExchange* dx, int id, int& index);
ORVA_UI_API void DDX_LBString(CDataExchange* dx, int id, CString& value);
ORVA_UI_API void DDX_Slider(CDataExchange* dx, int id, int& value);
// Ties a member object to a control of the template. It stands before the exchanges that use the
// object in DoDataExchange, so that its methods have a window to work on.
ORVA_UI_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// The check has to follow directly after the DDX call of the same value. It takes no control id,
// so a failure puts the focus on the control that was exchanged last; with another exchange in
// between, the user is sent to the wrong field.
ORVA_UI_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
ORVA_UI_API void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
ORVA_UI_API void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);
ORVA_UI_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);

// ---------------------------------------------------------------- dialogs
class ORVA_UI_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    // Records which template to use and makes no window yet: m_hWnd stays null until DoModal or
    // Create. Controls cannot be filled from a derived constructor, so that belongs in
    // OnInitDialog.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(const char16_t* templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modal: -1 when the template cannot be found or the dialog cannot be created.
    virtual INT_PTR DoModal();
    // Modeless, from the template of the current resource module.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL Create(const char16_t* templateName, CWnd* parent = nullptr);
    // Runs when the controls exist and before the user sees them. Return TRUE to let the dialog
    // choose the first focus, and FALSE when the override has set it itself. An override calls the
    // base first, since that shows the members in the controls.
    virtual BOOL OnInitDialog();
    // OK and Enter both lead here, so an override that does not call the base keeps the dialog
    // open. That is the way to refuse input after a check of its own.
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;
    // The number becomes the answer of DoModal. It asks the modal loop to end, and the calling
    // function goes on, so return right after it. Avoid -1, which DoModal uses for a dialog that
    // could not be made.
    void EndDialog(int result);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
    // The low word is the id and the high word a mark that there is a default button, so the
    // answer is not an id yet: 0x534B0001 stands for id 1. Use LOWORD on it.
    DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

    UINT m_nIDHelp = 0;
    const char16_t* m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    BOOL CreateFromTemplate(bool modal, HWND parent, HWND* created);
    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------- controls
class ORVA_UI_API CScrollBar : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_SCROLLBAR, u"", style, rect, parent, id);
    }
    // SB_CTL says that the window is itself the scroll bar; the bars in a window's frame are
    // reached with other codes. The other methods of this class use the same one.
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw); }
    void GetScrollRange(int* minimum, int* maximum) const { ::GetScrollRange(m_hWnd, SB_CTL, minimum, maximum); }
    int SetScrollPos(int position, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw); }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, arrows); }
};

class ORVA_UI_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(const char16_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
    }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    // The low half of the window style belongs to the button class and the high half to windows in
    // general. A style of 0x50010003 gives 3, an automatic check box. Compare the type after
    // masking off the flags above it.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Sets the picture on the face of the button and answers the one before. It hides the
    // two-argument SetIcon of CWnd, which sets the icon of a window's frame.
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, 1)); }
    // Does nothing here. A derived class overrides it to draw a button with the owner-drawn style,
    // which reaches it through OnChildNotify; without that style it is not called for painting.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class ORVA_UI_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_EDIT, u"", style, rect, parent, id);
    }
    // Receives both ends through pointers, so positions above 65535 come back whole. The form
    // without arguments packs them into two words of 16 bits and suits short text. Equal ends mean
    // a caret without a selection.
    void GetSel(int& start, int& end) const {
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s), end = static_cast<int>(e);
    }
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void SetSel(int start, int end, BOOL = FALSE) { SendMessage(EM_SETSEL, start, end); }
    // Reads the packed form, with the start in the low word and the end in the high one. The end
    // is taken as signed so that 0xFFFF becomes -1, which means up to the end of the text:
    // 0xFFFF0000 selects everything. Use the form with two numbers for long text.
    void SetSel(DWORD selection, BOOL = FALSE) { SendMessage(EM_SETSEL, LOWORD(selection), static_cast<SHORT>(HIWORD(selection))); }
    // Replaces the selection, or inserts at the caret when nothing is selected. The second
    // argument is not used: the message goes out with 0, which asks for no undo.
    void ReplaceSel(const char16_t* text, BOOL = FALSE) { SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
    // A limit of 0 asks for the control's own largest size and does not forbid input. The limit
    // concerns what the user types; text set by the program may be longer.
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, max); }
    void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
};

class ORVA_UI_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id is the common one for labels that nobody looks up. A label whose text changes
    // needs an id of its own, as GetDlgItem cannot tell several with the same number apart.
    BOOL Create(const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
    }
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class ORVA_UI_API CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_COMBOBOX, u"", style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int i) { return static_cast<int>(SendMessage(CB_SETCURSEL, i)); }
    // Answers the position at which the text landed, or a negative number on failure. In a sorted
    // list that need not be the end, so use this answer for SetItemData and not GetCount() - 1.
    int AddString(const char16_t* t) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t))); }
    int InsertString(int i, const char16_t* t) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(t)));
    }
    // The lines behind the deleted one move up by one. A loop that deletes several runs from the
    // last to the first, or it skips the neighbour of each deleted line.
    int DeleteString(UINT i) { return static_cast<int>(SendMessage(CB_DELETESTRING, i)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // Matches texts that begin with `t`, without regard to case, and starts after the line
    // `start`; -1 searches from the first. FindStringExact compares the whole text, so with the
    // lines "10" and "1" a search for "1" finds the first here and the second there.
    int FindString(int start, const char16_t* t) const {
        return static_cast<int>(SendMessage(CB_FINDSTRING, start, reinterpret_cast<LPARAM>(t)));
    }
    int FindStringExact(int start, const char16_t* t) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, start, reinterpret_cast<LPARAM>(t)));
    }
    int SelectString(int start, const char16_t* t) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, start, reinterpret_cast<LPARAM>(t)));
    }
    // The control is not told the size of the buffer. It must hold GetLBTextLen(i) + 1 units, the
    // last for the terminator; the CString form avoids the arithmetic.
    int GetLBText(int i, char16_t* buffer) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer)));
    }
    void GetLBText(int i, CString& text) const;
    int GetLBTextLen(int i) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, i)); }
    DWORD_PTR GetItemData(int i) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, i)); }
    int SetItemData(int i, DWORD_PTR d) { return static_cast<int>(SendMessage(CB_SETITEMDATA, i, static_cast<LPARAM>(d))); }
    // An invalid line gives -1 cast to a pointer, which is not null, so a null test does not
    // detect it. Check the result of GetCurSel before it is used as `i`.
    void* GetItemDataPtr(int i) const { return reinterpret_cast<void*>(SendMessage(CB_GETITEMDATA, i)); }
    int SetItemDataPtr(int i, void* p) { return static_cast<int>(SendMessage(CB_SETITEMDATA, i, reinterpret_cast<LPARAM>(p))); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, max)); }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    BOOL SetEditSel(int start, int end) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end))); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class ORVA_UI_API CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTBOX, u"", style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int i) { return static_cast<int>(SendMessage(LB_SETCURSEL, i)); }
    int GetSel(int i) const { return static_cast<int>(SendMessage(LB_GETSEL, i)); }
    // For lists with multiple selection; the others use SetCurSel. The message has the flag first
    // and the line second, the reverse of this method's order. A line of -1 applies the flag to
    // the whole list.
    int SetSel(int i, BOOL select = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, select, i)); }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // Writes at most `max` line numbers into the array and answers how many it wrote. GetSelCount
    // gives the size to reserve.
    int GetSelItems(int max, int* items) const {
        return static_cast<int>(SendMessage(LB_GETSELITEMS, max, reinterpret_cast<LPARAM>(items)));
    }
    int AddString(const char16_t* t) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t))); }
    int InsertString(int i, const char16_t* t) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(t)));
    }
    int DeleteString(UINT i) { return static_cast<int>(SendMessage(LB_DELETESTRING, i)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int FindString(int start, const char16_t* t) const {
        return static_cast<int>(SendMessage(LB_FINDSTRING, start, reinterpret_cast<LPARAM>(t)));
    }
    int FindStringExact(int start, const char16_t* t) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, start, reinterpret_cast<LPARAM>(t)));
    }
    int SelectString(int start, const char16_t* t) {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, start, reinterpret_cast<LPARAM>(t)));
    }
    // As with the combo box, no size is passed: the buffer needs GetTextLen(i) + 1 units.
    int GetText(int i, char16_t* buffer) const {
        return static_cast<int>(SendMessage(LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer)));
    }
    void GetText(int i, CString& text) const;
    int GetTextLen(int i) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, i)); }
    DWORD_PTR GetItemData(int i) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, i)); }
    int SetItemData(int i, DWORD_PTR d) { return static_cast<int>(SendMessage(LB_SETITEMDATA, i, static_cast<LPARAM>(d))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int i) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, i)); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A list box whose lines carry a check box in their first 14 pixels: a press there toggles the mark of
// an enabled line and tells the parent CLBN_CHKCHANGE. Marks and enabled states follow their lines
// through inserts and deletes.
#define CLBN_CHKCHANGE 40
class ORVA_UI_API CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    void SetCheck(int i, int check);
    int GetCheck(int i) const;
    void Enable(int i, BOOL enabled = TRUE);
    BOOL IsEnabled(int i) const;
    // Overridden because the inline methods of CListBox send messages and are not virtual. Here
    // inserts, deletes and mouse presses pass by, whoever sent them, so m_lines can follow the
    // list.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paintChecks();
    // A new line starts unchecked and enabled.
    struct Line {
        int check = 0;
        bool enabled = true;
    };
    // Runs parallel to the lines of the list, by position. Code that changes one without the other
    // would attach marks to the wrong lines.
    std::vector<Line> m_lines;
};

struct __POSITION {};
using POSITION = __POSITION*;

class ORVA_UI_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTVIEW, u"", style, rect, parent, id);
    }
    int InsertColumn(int col, const LVCOLUMNW* column) {
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, col, reinterpret_cast<LPARAM>(column)));
    }
    int InsertColumn(int col, const char16_t* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    // The editor of the item's label (its first column); null when the parent refused. The object is a
    // temporary one, valid until the next call.
    CEdit* EditLabel(int item);
    CEdit* GetEditControl() const;
    BOOL DeleteColumn(int col) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, col)); }
    BOOL GetColumn(int col, LVCOLUMNW* column) const {
        return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, col, reinterpret_cast<LPARAM>(column)));
    }
    BOOL SetColumn(int col, const LVCOLUMNW* column) {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNW, col, reinterpret_cast<LPARAM>(column)));
    }
    int GetColumnWidth(int col) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, col)); }
    // The width travels in 16 bits, so a special value such as -1 arrives as 0xFFFF and larger
    // widths would be cut.
    BOOL SetColumnWidth(int col, int width) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, col, MAKELPARAM(width, 0))); }
    // The wanted position is in item->iItem, which is why the first parameter is 0. The answer is
    // the real position and can differ in a sorted list, so use it for the SetItemText calls that
    // fill the other columns.
    int InsertItem(const LVITEMW* item) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int index, const char16_t* text);
    int InsertItem(int index, const char16_t* text, int image);
    // The caller sets the mask, the item and the column before the call. For the text it also
    // supplies a buffer and its size, as the structure has no room for text itself.
    BOOL GetItem(LVITEMW* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const LVITEMW* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItemText(int item, int subItem, const char16_t* text);
    CString GetItemText(int item, int subItem) const;
    int GetItemText(int item, int subItem, char16_t* buffer, int maxLength) const;
    // `mask` says which bits to change and `state` their new values. To clear the selection pass 0
    // with LVIS_SELECTED as the mask; with a mask of 0 nothing changes.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, item, mask)); }
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    // Looks after `start` and does not test that item itself, so -1 begins with the first one.
    // Feed the answer back in to walk through the matches until it is -1.
    int GetNextItem(int start, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0))); }
    int FindItem(LVFINDINFOW* find, int start = -1) const {
        return static_cast<int>(SendMessage(LVM_FINDITEMW, start, reinterpret_cast<LPARAM>(find)));
    }
    // Null when nothing is selected. The value is meant just for GetNextSelectedItem, which
    // returns an item and moves the position on; it is null after the last one. Deleting items
    // during the walk shifts the others, so collect the numbers first.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, item)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // Sends a mask of 0, which replaces the whole set of extended styles. To add one, combine it
    // with GetExtendedStyle() first; otherwise the ones set before are lost.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info) { return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int item, int subItem, int code, CRect& rect) const;
    BOOL EnsureVisible(int item, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, item, partialOk)); }
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int item) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, item)); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL RedrawItems(int first, int last) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, first, last)); }
    BOOL Update(int item) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, item)); }
    // Null for every list, so a caller tests the answer before using it.
    CWnd* GetHeaderCtrl() const { return nullptr; }
    // The list of the kind (LVSIL_*); answers the object set before through this one (null when none was).
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // One place for each kind of list, which serves as the index. They are plain pointers:
    // SetImageList can answer the object set before, and the image lists have to outlive their use
    // here.
    CImageList* m_imageLists[3] = {};
};

class ORVA_UI_API CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_TABCONTROL, u"", style, rect, parent, id);
    }
    LONG InsertItem(int index, const char16_t* text);
    LONG InsertItem(int index, TCITEMW* item) {
        return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItem(int index, TCITEMW* item) const {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, TCITEMW* item) {
        return static_cast<BOOL>(SendMessage(TCM_SETITEMW, index, reinterpret_cast<LPARAM>(item)));
    }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, index)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, index)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    // Changes the rectangle in place. FALSE turns the area of the tab control into the part left
    // for a page, and TRUE goes from a page's area to the size the control needs around it.
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
    BOOL GetItemRect(int index, LPRECT rect) const {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
};

class ORVA_UI_API CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    // The upper limit goes in the low word and the lower in the high one, the reverse of the
    // progress bar: 1 to 10 is sent as 0x0001000A. A lower limit above the upper one is allowed
    // and makes the up arrow count down.
    void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, lower, upper); }
    // Uses the 32-bit message although the name has no number in it, so limits set with SetRange32
    // come back uncut.
    void GetRange(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper)); }
    void GetRange32(int& lower, int& upper) const { GetRange(lower, upper); }
    // The position is sent in 16 bits, and the former one is read back as signed: 0xFFFB is -5 and
    // not 65531. Beyond the range of a short use SetPos32.
    int SetPos(int pos) { return static_cast<int>(static_cast<short>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0)))); }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
    int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    int GetPos32(BOOL* error = nullptr) const { return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error))); }
    // The buddy is the control, usually an edit, that shows the number. The answer is the one
    // before. Passing null sends a null handle.
    CWnd* SetBuddy(CWnd* buddy) { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(CWnd::SafeHwndOf(buddy))))); }
    CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class ORVA_UI_API CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    // Two messages set the limits, and the first goes without a redraw, so that the slider is not
    // painted with a new minimum and an old maximum. The redraw, when wanted, comes with the
    // second.
    void SetRange(int minPos, int maxPos, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMIN, FALSE, minPos);
        SendMessage(TBM_SETRANGEMAX, redraw, maxPos);
    }
    void GetRange(int& minPos, int& maxPos) const { minPos = GetRangeMin(), maxPos = GetRangeMax(); }
    void SetRangeMin(int minPos, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, minPos); }
    void SetRangeMax(int maxPos, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, maxPos); }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    void SetTicFreq(int freq) { SendMessage(TBM_SETTICFREQ, freq); }
    int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class ORVA_UI_API CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    // Here the lower limit is in the low word, unlike in the spin button: 0 to 100 is sent as
    // 0x00640000. Limits that do not fit a short need SetRange32.
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, lower, upper); }
    void GetRange(int& lower, int& upper) const {
        // TRUE asks for the lower limit and FALSE for the upper one, so the two calls must not be
        // swapped.
        lower = static_cast<int>(SendMessage(PBM_GETRANGE, TRUE));
        upper = static_cast<int>(SendMessage(PBM_GETRANGE, FALSE));
    }
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, pos)); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, delta)); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, step)); }
    // Moves on by the amount given to SetStep and answers the position before the move, not the
    // new one.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

// ---------------------------------------------------------------- menus
class ORVA_UI_API CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;  // destroys an attached menu
    HMENU m_hMenu = nullptr;
    operator HMENU() const;
    HMENU GetSafeHmenu() const;
    static CMenu* FromHandle(HMENU menu);

    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // From the current resource module.
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(const char16_t* name);
    BOOL Attach(HMENU menu);
    // Needed when a menu passes to a window with SetMenu and the CMenu is local: otherwise the
    // destructor destroys the menu that the window is showing.
    HMENU Detach();
    BOOL DestroyMenu();

    // The submenu still belongs to this menu and goes with it. The object is a wrapper to use at
    // once, not one to keep or destroy.
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    // An entry that opens a submenu has no command and answers -1, which as a UINT is 4294967295.
    // A separator answers 0.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    int GetMenuString(UINT item, char16_t* buffer, int maxCount, UINT flags) const {
        return ::GetMenuStringW(m_hMenu, item, buffer, maxCount, flags);
    }
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
    // `enable` combines the new state with the way `item` is read: a command id, unless
    // MF_BYPOSITION is added. The answer is the former state, or 4294967295 when there is no such
    // item.
    UINT EnableMenuItem(UINT item, UINT enable) { return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable)); }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char16_t* text = nullptr) { return ::AppendMenuW(m_hMenu, flags, id, text); }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, const char16_t* text = nullptr) {
        return ::InsertMenuW(m_hMenu, position, flags, id, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, const char16_t* text = nullptr) {
        return ::ModifyMenuW(m_hMenu, position, flags, id, text);
    }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    // Takes the entry out and leaves its submenu alive, so the caller has to keep and later
    // destroy that one. DeleteMenu destroys the submenu together with the entry.
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFOW info, BOOL byPosition = FALSE) const {
        // The arguments stand in another order than in the system call, where byPosition comes
        // before the structure. The caller fills in the structure's size and mask first.
        return ::GetMenuItemInfoW(m_hMenu, item, byPosition, info);
    }
    BOOL SetMenuItemInfo(UINT item, const MENUITEMINFOW* info, BOOL byPosition = FALSE) {
        return ::SetMenuItemInfoW(m_hMenu, item, byPosition, info);
    }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) const {
        // The point is in screen coordinates, so a client position goes through ClientToScreen
        // first. The owner receives the chosen command. With TPM_RETURNCMD the answer is the
        // command's id instead of a success flag, and 0 means that nothing was chosen.
        return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, CWnd::SafeHwndOf(owner), rect);
    }
};

// ---------------------------------------------------------------- property sheets
class CPropertySheet;

// A page: a child dialog of a sheet (or of any dialog that hosts it in a tab control).
class ORVA_UI_API CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(const char16_t* templateName, UINT captionId = 0);

    // Called when the page comes to the front, possibly many times, whereas OnInitDialog runs once
    // per created page. Data that other pages may have changed is refreshed here, and a wizard
    // page sets its buttons here.
    virtual BOOL OnSetActive();
    // Exchanges the data out; false keeps the page.
    virtual BOOL OnKillActive();
    // Applies the settings and keeps the sheet open if it answers false. Pages are created when
    // first shown, so a page the user did not visit has no window and does not take part; its
    // members keep the values set by the program.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL changed = TRUE);
    void CancelToClose();
    // Wizard pages: 0 goes to the next (previous) page, -1 stays, a template id goes to that page.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // Exchanges the data out; false keeps the wizard open.
    virtual BOOL OnWizardFinish();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    UINT m_captionId = 0;
    // Not owned, and null as long as no sheet has taken the page. Since a page can also live in an
    // ordinary dialog, code that uses the sheet tests this first.
    CPropertySheet* m_pSheet = nullptr;
};

struct ORVA_UI_API PROPSHEETHEADER_MIN {
    DWORD dwFlags = 0;
};

// A sheet of pages behind a tab control, with OK, Cancel and Apply buttons. Pages are created when first
// shown. Its template id for the scripted user is 0.
class ORVA_UI_API CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(const char16_t* caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    // Counts the pages added, whether or not their windows have been created. Valid indexes run
    // from 0 to one less than this.
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_active); }
    int GetActiveIndex() const { return m_active; }
    BOOL SetActivePage(int index);
    // Works through the page's index, so the page must have been added to this sheet. The answer
    // is false when the change did not happen, for instance because the current page refused to
    // let go.
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CTabCtrl* GetTabControl() const;
    void SetTitle(const char16_t* title, UINT style = 0);
    // A wizard: DoModal returns ID_WIZFINISH when finished.
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    // Reads the flag that SetWizardMode sets in m_psh. Set it before the sheet's window is built,
    // since a wizard has Back and Next buttons where the other kind has tabs.
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    // Sent at once to the sheet's window, so that has to exist already. The usual place is a
    // page's OnSetActive: the flags name the buttons to enable, and the first page leaves out
    // Back.
    void SetWizardButtons(DWORD flags) { SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags)); }
    void SetFinishText(const char16_t* text) { SendMessage(PSM_SETFINISHTEXTW, 0, reinterpret_cast<LPARAM>(text)); }

    virtual INT_PTR DoModal();
    // The default style is a mark and not a real set of bits: -1 as a DWORD is 0xFFFFFFFF and
    // stands for the sheet's normal style.
    virtual BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void EndDialog(int result);
    // OK: the active page lets go and every created page applies; false when a page refused.
    BOOL PressOk();

    PROPSHEETHEADER_MIN m_psh;
    CWnd* m_pParentWnd = nullptr;

private:
    BOOL BuildWindow(bool modal, HWND parent);
    BOOL ShowPage(int index);
    // Back or Next: the page's answer, then the change of page; false when it stays.
    BOOL WizardStep(bool next);
    BOOL WizardFinish();
    LRESULT NotifyPage(CPropertyPage* page, UINT code);
    // Plain pointers in the order of the tabs. The pages are usually members or locals of the
    // caller and have to live as long as the sheet uses them.
    std::vector<CPropertyPage*> m_pages;
    // An index into m_pages and not a pointer, so removing a page in front of the active one
    // shifts what it means.
    int m_active = 0;
    std::u16string m_caption;
    UINT m_captionId = 0;
    CTabCtrl* m_tab = nullptr;
};

namespace ui {
// Scopes of AFX_MANAGE_STATE that ended out of order so far.
ORVA_UI_API size_t moduleStateErrors();
// How often the window's BeginModalState and EndModalState were called.
ORVA_UI_API int modalStateBegins(HWND window);
ORVA_UI_API int modalStateEnds(HWND window);
// Temporary wrappers that FromHandle made and that are still kept: those of released or deleted contexts
// and of deleted objects are gone (a test checks that painting leaves none behind).
ORVA_UI_API size_t temporaryWrappers();
}  // namespace ui

// Image lists, tree, bars, frames, views and splitters; the common dialogs.
#include "ui/afxext.h"
#include "ui/afxdlgs.h"
