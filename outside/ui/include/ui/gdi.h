// Device contexts that record what is drawn, GDI objects, and text metrics from one fixed table.
//
// Every device context of a window (GetDC, BeginPaint, the DC of WM_DRAWITEM) records its drawing calls;
// when the context is released the calls are appended to the window's drawing, which tests read with
// ui::drawing. Fonts have no glyphs: a character's width is a fixed share of the font's character height
// (narrow, normal, capital and wide classes; one width for fixed-pitch faces), so text extents are stable.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ui/menu.h"
#include "ui/user.h"
#include "win/text.h"

using HGDIOBJ = void*;
struct HPEN__;
using HPEN = HPEN__*;
struct HRGN__;
using HRGN = HRGN__*;

#define LF_FACESIZE 32
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTW = LOGFONTW*;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_NULL 5
// Pens of ExtCreatePen: the style in the low bits, the end caps, cosmetic (one pixel) or geometric.
#define PS_STYLE_MASK 0x0000000Fu
#define PS_ENDCAP_ROUND 0x00000000u
#define PS_ENDCAP_SQUARE 0x00000100u
#define PS_ENDCAP_FLAT 0x00000200u
#define PS_ENDCAP_MASK 0x00000F00u
#define PS_COSMETIC 0x00000000u
#define PS_GEOMETRIC 0x00010000u
#define BS_SOLID 0u
#define BS_NULL 1u
#define BS_HATCHED 2u
// Hatch styles: lines 8 pixels apart in the brush's colour over the context's background.
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
// Arcs run counter-clockwise on the screen unless the context says otherwise.
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2
// The marks of check boxes and radio buttons.
#define DFC_BUTTON 4u
#define DFCS_BUTTONCHECK 0x0000u
#define DFCS_BUTTONRADIO 0x0004u
#define DFCS_BUTTONPUSH 0x0010u  // a push button's face and raised edge
#define DFCS_INACTIVE 0x0100u
#define DFCS_PUSHED 0x0200u
#define DFCS_CHECKED 0x0400u
// DrawState: a text (with '&' prefixes or without), plain or embossed as disabled controls show it.
#define DST_TEXT 0x0001u
#define DST_PREFIXTEXT 0x0002u
#define DSS_NORMAL 0x0000u
#define DSS_DISABLED 0x0020u
using DRAWSTATEPROC = BOOL (*)(HDC, LPARAM, WPARAM, int, int);
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_LEFT 0u
#define TA_RIGHT 2u
#define TA_CENTER 6u
#define TA_TOP 0u
#define TA_BOTTOM 8u
#define TA_BASELINE 24u
#ifndef GDI_ERROR
#define GDI_ERROR 0xFFFFFFFFu
#endif
#define ALTERNATE 1
#define WINDING 2
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define EASTEUROPE_CHARSET 238
#define FW_DONTCARE 0
#define PROOF_QUALITY 2

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_ACTIVEBORDER 10

#define DT_TOP 0x0u
#define DT_LEFT 0x0u
#define DT_CENTER 0x1u
#define DT_RIGHT 0x2u
#define DT_VCENTER 0x4u
#define DT_BOTTOM 0x8u
#define DT_WORDBREAK 0x10u
#define DT_SINGLELINE 0x20u
#define DT_EXPANDTABS 0x40u
#define DT_NOCLIP 0x100u
#define DT_CALCRECT 0x400u
#define DT_NOPREFIX 0x800u
#define DT_END_ELLIPSIS 0x8000u

extern "C" {
ORVA_UI_API HDC GetDC(HWND window);
ORVA_UI_API int ReleaseDC(HWND window, HDC dc);
ORVA_UI_API HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
ORVA_UI_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
ORVA_UI_API HDC CreateCompatibleDC(HDC dc);
// An information context of the display ("DISPLAY", any case) with the default font, as a memory context
// is; other drivers are the print spooler's and give null here.
ORVA_UI_API HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* settings);
ORVA_UI_API BOOL DeleteDC(HDC dc);
ORVA_UI_API int SaveDC(HDC dc);
ORVA_UI_API BOOL RestoreDC(HDC dc, int saved);

ORVA_UI_API HPEN CreatePen(int style, int width, COLORREF color);
// Solid pens from a solid brush; a cosmetic pen is one pixel wide. No user styles.
ORVA_UI_API HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
ORVA_UI_API HBRUSH CreateSolidBrush(COLORREF color);
ORVA_UI_API HBRUSH CreateHatchBrush(int style, COLORREF color);
ORVA_UI_API HFONT CreateFontIndirectW(const LOGFONTW* font);
ORVA_UI_API HGDIOBJ GetStockObject(int index);
ORVA_UI_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
ORVA_UI_API BOOL DeleteObject(HGDIOBJ object);
// A font's LOGFONTW, a brush's LOGBRUSH, a bitmap's BITMAP; returns the bytes written (0 for other objects).
ORVA_UI_API int GetObjectW(HGDIOBJ object, int size, LPVOID out);
ORVA_UI_API HGDIOBJ GetCurrentObject(HDC dc, UINT kind);  // 1 pen, 2 brush, 6 font
ORVA_UI_API DWORD GetSysColor(int index);
ORVA_UI_API HBRUSH GetSysColorBrush(int index);

ORVA_UI_API COLORREF SetTextColor(HDC dc, COLORREF color);
ORVA_UI_API COLORREF SetBkColor(HDC dc, COLORREF color);
ORVA_UI_API int SetBkMode(HDC dc, int mode);
// Where TextOut's point lies on the text's box: TA_LEFT/TA_CENTER/TA_RIGHT across, TA_TOP/TA_BOTTOM/
// TA_BASELINE up and down (the base line a character height below the top). The previous value; GDI_ERROR
// for a context that is not one.
ORVA_UI_API UINT SetTextAlign(HDC dc, UINT align);
ORVA_UI_API UINT GetTextAlign(HDC dc);
ORVA_UI_API BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
ORVA_UI_API BOOL LineTo(HDC dc, int x, int y);
ORVA_UI_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Recorded as one line per segment; the current position does not move.
ORVA_UI_API BOOL Polyline(HDC dc, const POINT* points, int count);
ORVA_UI_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
ORVA_UI_API BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
// A line from the current position to the arc's start, then the arc about (x, y) from the start angle over the
// sweep (degrees, counter-clockwise for a positive sweep); the current position ends at the arc's end.
ORVA_UI_API BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float startAngle, float sweepAngle);
ORVA_UI_API int SetArcDirection(HDC dc, int direction);
ORVA_UI_API int GetArcDirection(HDC dc);
// Recorded with its type and state; pictures draw the mark.
ORVA_UI_API BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);
// Texts only (DST_TEXT, DST_PREFIXTEXT; lParam the text, wParam its length or 0 up to the terminator), at
// (x, y) in the box cx × cy; DSS_DISABLED embosses it. Recorded with the flags.
ORVA_UI_API BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM length, int x, int y, int cx,
                            int cy, UINT flags);
ORVA_UI_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
ORVA_UI_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
ORVA_UI_API BOOL DrawFocusRect(HDC dc, const RECT* rect);
ORVA_UI_API BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// Single-byte characters of the selected font's code page (a Symbol character by its number).
ORVA_UI_API BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
ORVA_UI_API int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
ORVA_UI_API BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// Bytes of the ANSI code page, measured as their characters.
ORVA_UI_API BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);
ORVA_UI_API BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths);
// Single-byte characters (0 to 255), widened as TextOutA widens them.
ORVA_UI_API BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths);
ORVA_UI_API BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths);
ORVA_UI_API BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// Raster operations of blits, recorded with each copy. The ones that ignore the source (BLACKNESS,
// WHITENESS, DSTINVERT, PATCOPY, PATINVERT) carry no pixels; pictures fill BLACKNESS and WHITENESS.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define NOTSRCCOPY 0x00330008u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
ORVA_UI_API BOOL BitBlt(HDC dc, int x, int y, int cx, int cy, HDC source, int x1, int y1, DWORD rop);
// A blit from a source extent of its own, recorded with it; pictures draw the source unscaled, clipped.
ORVA_UI_API BOOL StretchBlt(HDC dc, int x, int y, int cx, int cy, HDC source, int x1, int y1, int cx1, int cy1,
                            DWORD rop);
// Cubic Bézier curves: PolyBezier takes a start point and three points per curve; PolyBezierTo starts at
// the current position and moves it to the last point.
ORVA_UI_API BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
ORVA_UI_API BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);
// Polygon regions (ALTERNATE or WINDING fill); FillRgn records the polygon with the brush's colour.
ORVA_UI_API HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
ORVA_UI_API BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
// An elliptic region is kept as a 36-sided polygon of the ellipse inside the box.
ORVA_UI_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
ORVA_UI_API BOOL PtInRegion(HRGN region, int x, int y);
// A bitmap resource of the module (a number, or "#123"): the handle stands for its number; null when the
// module has no such bitmap.
ORVA_UI_API HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
ORVA_UI_API HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
// A bitmap resource with each listed colour replaced (exact matches of opaque pixels); a bitmap of its
// own, deleted with DeleteObject. Null when the module has no such bitmap.
struct COLORMAP {
    COLORREF from;
    COLORREF to;
};
ORVA_UI_API HBITMAP CreateMappedBitmap(HINSTANCE instance, INT_PTR id, UINT flags, COLORMAP* map, int count);
// Bitmaps only (IMAGE_BITMAP), a bitmap of its own deleted with DeleteObject. A null instance gives the
// system's bitmaps: OBM_COMBO, the combo box arrow (16 x 16, black on the button face). Otherwise the
// module's bitmap by number; LR_LOADTRANSPARENT gives the pixels of its first pixel's colour the window
// colour. Null for anything else.
#define IMAGE_BITMAP 0u
#define LR_DEFAULTCOLOR 0x0u
#define LR_LOADTRANSPARENT 0x20u
#define LR_DEFAULTSIZE 0x40u
#define OBM_COMBO 32738
ORVA_UI_API HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// Filled with the brush (recorded as a region of the points, ALTERNATE) and outlined with the pen.
ORVA_UI_API BOOL Polygon(HDC dc, const POINT* points, int count);
// A bitmap of its own with pixels (black at first, at most 16384 each way): drawing into a memory context
// it is selected into paints its pixels, so blits from that context carry what was drawn.
ORVA_UI_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// The mix of pens with the screen: kept per context (R2_COPYPEN at first); the previous one, 0 for a
// context that is not one. Pictures draw with the pen's colour whatever the mix.
#define R2_BLACK 1
#define R2_NOTCOPYPEN 4
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_COPYPEN 13
#define R2_WHITE 16
ORVA_UI_API int SetROP2(HDC dc, int mode);
ORVA_UI_API int GetROP2(HDC dc);
// The extent of a single-byte text whose tabs go to the given stops (pixels; none: every 8 average
// characters; one: every that many pixels): width in the low word, height in the high word.
ORVA_UI_API DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int count, int tabCount, const int* tabStops);
}

// ---- The installed fonts (fontconfig), their families by character set and their tables (FreeType).
//
// EnumFontFamiliesExW lists the fonts of the system: with an empty face name one entry per family and
// character set, with a face name each style of that family; lfCharSet DEFAULT_CHARSET takes every
// character set a font covers, any other only fonts that cover it. A character set is covered when the
// font has the characters that tell its code page. TrueType outline fonts are TRUETYPE_FONTTYPE. The face
// name is the font's English family name (name 1 of its name table), the full name its name 4.
// GetFontData reads the tables of the installed font that the selected font's face names (the nearest in
// weight and slant, a substitute for a face that is not installed). The font registry of the system
// ("SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts" of HKEY_LOCAL_MACHINE) is filled from the
// same list when it is first opened and missing: "<full name> (TrueType)" (the faces of a collection
// joined by " & ") and the file's name.
#define ANSI_CHARSET 0
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define OEM_CHARSET 255
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

struct ENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[64];
    WCHAR elfStyle[32];
    WCHAR elfScript[32];
};
using LPENUMLOGFONTEXW = ENUMLOGFONTEXW*;
static_assert(sizeof(LOGFONTW) == 92 && sizeof(ENUMLOGFONTEXW) == 348);

struct NEWTEXTMETRICW {
    TEXTMETRICW tm;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
struct NEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
};
// The callback gets an ENUMLOGFONTEXW and a NEWTEXTMETRICEXW behind the two pointers; nonzero goes on.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM param);

extern "C" {
// The last callback's result (1 when there was none).
ORVA_UI_API int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param, DWORD flags);
// Table (a tag with its first letter in the low byte, 0 for the whole file) of the selected font from
// offset: with no buffer or size 0 the bytes there are, else the bytes copied; GDI_ERROR when there is no
// such table or offset.
ORVA_UI_API DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);
}

namespace ui {
// How many enumerations EnumFontFamiliesExW has run in this process.
ORVA_UI_API size_t fontEnumerations();
}  // namespace ui

// Glyph outlines. Fonts have no glyphs: a visible character's outline is its cell from the fixed table
// (the character's width, the font's ascent high, one unit in from each side) with a rounded top of two
// quadratic pieces, so that outline readers meet both kinds of record. Characters up to the space have
// no outline (size 0) but their metrics.
struct FIXED {
    WORD fract;
    short value;
};
struct MAT2 {
    FIXED eM11, eM12, eM21, eM22;
};
struct POINTFX {
    FIXED x, y;
};
struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
};
struct TTPOLYGONHEADER {
    DWORD cb;  // bytes of the contour, this header included
    DWORD dwType;
    POINTFX pfxStart;
};
struct TTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
};
// Outline buffers are read record by record at these byte offsets.
static_assert(sizeof(FIXED) == 4 && sizeof(POINTFX) == 8);
static_assert(sizeof(TTPOLYGONHEADER) == 16 && offsetof(TTPOLYGONHEADER, pfxStart) == 8);
static_assert(sizeof(TTPOLYCURVE) == 12 && offsetof(TTPOLYCURVE, apfx) == 4);
#define GGO_METRICS 0u
#define GGO_BITMAP 1u
#define GGO_NATIVE 2u
#define GGO_BEZIER 3u
#define TT_POLYGON_TYPE 24u
#define TT_PRIM_LINE 1u
#define TT_PRIM_QSPLINE 2u
#define TT_PRIM_CSPLINE 3u
#define GDI_ERROR 0xFFFFFFFFu

extern "C" {
// GGO_METRICS fills the metrics only; GGO_NATIVE with no buffer (or size 0) gives the size needed, with a
// buffer the outline in it, transformed by the matrix. GDI_ERROR for a missing matrix or metrics, another
// format, or a buffer that is too small.
ORVA_UI_API DWORD GetGlyphOutlineW(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                                   const MAT2* matrix);
// A single-byte character, widened as TextOutA widens it.
ORVA_UI_API DWORD GetGlyphOutlineA(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                                   const MAT2* matrix);
}

namespace ui {
// The pixels of a bitmap or icon of a resource library: premultiplied 0xAARRGGBB, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
struct DrawOp {
    enum Kind { Line, Rectangle, Ellipse, Arc, Fill, Frame, FocusRect, Text, Blit, Bezier, Region, FrameControl,
                StateText } kind = Line;
    RECT rect;               // the figure's bounds; a line's ends are from and to; a text's box
    POINT from, to;          // lines; arcs: start and end points
    std::vector<POINT> points;  // Béziers: the start point, then three points per curve; regions: the polygon
    std::u16string text;     // texts (single-byte texts widened byte by byte)
    UINT format = 0;         // DrawText flags; regions: the fill mode; frame controls: the type; DrawState: flags
    UINT controlState = 0;   // frame controls: the DFCS_ state
    COLORREF penColor = 0;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    int penEndCap = -1;      // a geometric pen's PS_ENDCAP_; -1 for the other pens
    bool clockwise = false;  // arcs
    COLORREF brushColor = 0;
    bool hollow = false;     // null brush
    int brushHatch = -1;     // a hatched brush's HS_ style; -1 for the other brushes
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    std::u16string face;     // the selected font
    LONG fontHeight = 0;
    LONG fontWeight = 0;
    LONG fontEscapement = 0;  // tenths of a degree, counter-clockwise: a text turned about its box's top left
    std::shared_ptr<const Image> image;  // blits of a bitmap or icon with pixels: drawn from imageOrigin
    POINT imageOrigin{0, 0};
    DWORD rop = SRCCOPY;     // blits: the raster operation
    SIZE sourceExtent{0, 0};  // stretched blits: the extent read from the source (else 0, 0)
};
// What was drawn into the window since it was last cleared.
ORVA_UI_API std::vector<DrawOp> drawing(HWND window);
ORVA_UI_API void clearDrawing(HWND window);
// Clears the window's drawing and has it paint itself (WM_ERASEBKGND and WM_PAINT); returns the drawing.
ORVA_UI_API std::vector<DrawOp> paint(HWND window);
// What the owner drew for the owner-drawn items of the pop-up menu at that place of ui::popupLog().
ORVA_UI_API std::vector<DrawOp> popupDrawing(size_t index);
// The width of one character in a font, as the fixed table gives it.
ORVA_UI_API int charWidth(const LOGFONTW& font, char16_t c);
ORVA_UI_API LOGFONTW defaultFont();
// Pens, brushes and fonts made and not yet deleted (stock objects and system colour brushes not counted).
struct GdiCounts {
    size_t pens = 0, brushes = 0, fonts = 0;
    bool operator==(const GdiCounts& o) const { return pens == o.pens && brushes == o.brushes && fonts == o.fonts; }
};
ORVA_UI_API GdiCounts liveGdiObjects();
// What was drawn into a context since it was made or last taken; the context stays (a printer context
// hands each page's drawing to the spooler this way).
ORVA_UI_API std::vector<DrawOp> takeOps(HDC dc);
}  // namespace ui
