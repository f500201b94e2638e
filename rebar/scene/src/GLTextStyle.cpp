/*
 * Turns the glyph outlines that GDI delivers into OpenGL polygons, and converts text between
 * UTF-16 and a code page, with escapes for characters the page lacks. A byte code goes through
 * buildOutline() and parseOutline() to contours, then through GLU tessellation to faces. The
 * results are cached per code in font units, at a cell height of 10000, and requests for shapes
 * copy them and scale the copies to the wanted height. The cache fills on demand, so code that
 * reads an entry has to call buildOutline() or ensureFaces() first.
 */
#include "GLTextStyle.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <deque>
#include <vector>

#include "win/text.h"

GL_IMPLEMENT_CLASS(GLTextStyle, GLObject)

namespace {

constexpr double kFontHeight = 10000.0;

// On little-endian Windows the fraction is the low word and the integer part the high word, so the
// copied bits form a 16.16 number: value 1 with fraction 0x8000 becomes 0x18000, which is 1.5.
int32_t fixedOf(const FIXED& f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// Arithmetic shifts written as arithmetic: shifting a negative value is not defined for us.
int32_t shiftLeft(int32_t v, int s) { return static_cast<int32_t>(static_cast<int64_t>(v) * (int64_t(1) << s)); }
// Division truncates toward zero, so a negative remainder needs one step down: -5 shifted by 1
// gives -2 from the division and -3 after the correction.
int32_t shiftRight(int32_t v, int s) {
    const int64_t d = int64_t(1) << s;
    const int64_t q = v / d;
    return static_cast<int32_t>(q * d > v ? q - 1 : q);  // toward minus infinity
}

MAT2 IdentityGlyphMatrix() {
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = 1;
    return m;
}

void readPoint(const uint8_t* at, POINTFX& p) { std::memcpy(&p, at, sizeof p); }

GLVector pointOf(const POINTFX& p) { return GLVector(FixedToDouble(fixedOf(p.x)), FixedToDouble(fixedOf(p.y)), 0); }

void deleteContours(GLArray<GLContour*>& list) {
    for (uint32_t i = 0; i < list.getCount(); ++i) delete list.at(i);
    list.setCount(0);
}

}  // namespace

// Fixed point

double FixedToDouble(int32_t v) { return v / 65536.0; }
int32_t DoubleToFixed(double v) { return static_cast<int32_t>(v * 65536.0); }
int32_t FixedMidpoint(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t(a) + b) / 2); }

// Adds 2^k points after p0, ending at p2 in whole units, by forward differences: acc is the point
// times 4^k, d its next increment and dd the constant change of d. p0 itself is not added. k must
// be at least 1, or the shift for half would be negative. Coordinates 0, 8, 0 with k = 1 give the
// points 4 and 0.
void FlattenQuadraticSpline(GLContour& contour, const POINTFX& p0, const POINTFX& p1, const POINTFX& p2, int k) {
    struct Axis {
        int32_t acc, d, dd;
    } axis[2];
    const int32_t c0[2] = {fixedOf(p0.x), fixedOf(p0.y)}, c1[2] = {fixedOf(p1.x), fixedOf(p1.y)},
                  c2[2] = {fixedOf(p2.x), fixedOf(p2.y)};
    for (int i = 0; i < 2; ++i) {
        // Dropping 10 of the 16 fraction bits leaves headroom for the factor 4^k in 32 bits; the
        // other 6 go when the point is written out.
        const int32_t a0 = shiftRight(c0[i], 10), a1 = shiftRight(c1[i], 10), a2 = shiftRight(c2[i], 10);
        const int32_t A = a0 - 2 * a1 + a2;
        axis[i] = {shiftLeft(a0, 2 * k), A - shiftLeft(a0 - a1, k + 1), 2 * A};
    }
    const int32_t n = 1 << k, half = 1 << (2 * k - 1);
    for (int32_t step = 0; step < n; ++step) {
        double out[2];
        for (int i = 0; i < 2; ++i) {
            axis[i].acc += axis[i].d;
            axis[i].d += axis[i].dd;
            out[i] = shiftRight(shiftRight(axis[i].acc + half, 2 * k) + 3, 6);
        }
        contour.addPoint(GLVector(out[0], out[1], 0));
    }
}

// Outlines

void GLTextStyle::parseOutline(GLArray<GLContour*>& list, const uint8_t* buffer, uint32_t size) {
    constexpr uint32_t kHeader = sizeof(TTPOLYGONHEADER), kPoint = sizeof(POINTFX);
    uint32_t at = 0;
    while (buffer && size - at >= kHeader && at < size) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, buffer + at, kHeader);
        // A length of 0 would never advance, one below the header size would make end - r wrap,
        // and one beyond the rest would run past the buffer. Contours already appended are kept.
        if (header.cb < kHeader || header.cb > size - at) return;
        const uint32_t end = at + header.cb;
        if (header.dwType == TT_POLYGON_TYPE) {
            auto* contour = new GLContour;
            // previous tracks the pen. The start point is not added here but after the last
            // primitive, where it closes the contour.
            POINTFX previous = header.pfxStart;
            uint32_t r = at + kHeader;
            while (end - r >= 4) {
                WORD head[2];
                std::memcpy(head, buffer + r, 4);
                const uint32_t count = head[1];
                if (uint64_t(count) * kPoint > end - r - 4) break;
                const uint8_t* pts = buffer + r + 4;
                if (head[0] == TT_PRIM_LINE) {
                    for (uint32_t i = 0; i < count; ++i) {
                        readPoint(pts + i * kPoint, previous);
                        contour->addPoint(pointOf(previous));
                    }
                } else if (head[0] == TT_PRIM_QSPLINE) {
                    // A spline run lists control points and ends on a curve point; between
                    // neighbouring controls a curve point is implied at their midpoint. A run B,
                    // C, D gives the segments previous, B, mid(B, C) and then mid(B, C), C, D.
                    for (uint32_t i = 0; i + 1 < count; ++i) {
                        POINTFX p1, next, p2;
                        readPoint(pts + i * kPoint, p1);
                        readPoint(pts + (i + 1) * kPoint, next);
                        if (i + 2 == count) {
                            p2 = next;
                            ++i;
                        } else {
                            p2.x = FIXED{}, p2.y = FIXED{};
                            const int32_t mx = FixedMidpoint(fixedOf(p1.x), fixedOf(next.x)),
                                          my = FixedMidpoint(fixedOf(p1.y), fixedOf(next.y));
                            std::memcpy(&p2.x, &mx, 4), std::memcpy(&p2.y, &my, 4);
                        }
                        FlattenQuadraticSpline(*contour, previous, p1, p2, 1);
                        previous = p2;
                    }
                    // Also covers a run of one point, for which the loop makes no segment.
                    if (count) readPoint(pts + (count - 1) * kPoint, previous);
                } else if (count) {
                    readPoint(pts + (count - 1) * kPoint, previous);
                }
                r += 4 + count * kPoint;
            }
            contour->addPoint(pointOf(header.pfxStart));
            list.append(contour);
        }
        at = end;
    }
}

void GLTextStyle::buildOutline(uint8_t c) {
    const MAT2 matrix = IdentityGlyphMatrix();
    // Both entries exist from here on even if GDI fails, so callers can read them without a null
    // test and the outline is not requested again.
    if (!charMetrics[c]) charMetrics[c] = new GLYPHMETRICS{};
    if (!charContours[c]) charContours[c] = new GLArray<GLContour*>(0, 10);
    HGDIOBJ previous = SelectObject(dc, font);
    // Without a buffer the call returns the number of bytes needed. A glyph with no outline, such
    // as a space, returns 0: it gets no contours, yet its metrics keep the advance.
    const DWORD size = GetGlyphOutlineA(dc, c, GGO_NATIVE, charMetrics[c], 0, nullptr, &matrix);
    std::vector<uint8_t> buffer(size == GDI_ERROR ? 0 : size);
    const DWORD got = size == GDI_ERROR ? GDI_ERROR
                                        : GetGlyphOutlineA(dc, c, GGO_NATIVE, charMetrics[c], size,
                                                           buffer.empty() ? nullptr : buffer.data(), &matrix);
    SelectObject(dc, previous);
    if (size == GDI_ERROR || got != size) {
        *charMetrics[c] = GLYPHMETRICS{};  // draws nothing, steps nothing
        return;
    }
    parseOutline(*charContours[c], buffer.data(), size);
}

// Tessellation

struct FacesTessWork {
    std::deque<GLVector> combined;  // never moves what it handed out
    GLFaces* current = nullptr;
};

namespace {

void GLAPIENTRY FacesTessBegin(GLenum type, void* data) {
    auto* array = static_cast<GLFacesArray*>(data);
    array->work->current = new GLFaces;
    array->work->current->setType(int32_t(type));
}

void GLAPIENTRY FacesTessVertex(void* vertex, void* data) {
    auto* array = static_cast<GLFacesArray*>(data);
    if (array->work->current) array->work->current->getPoints().append(*static_cast<GLVector*>(vertex));
}

// Hands the finished primitive to the array, whose deleteAll() frees it. Clearing current keeps
// tessellate() from deleting it a second time.
void GLAPIENTRY FacesTessEnd(void* data) {
    auto* array = static_cast<GLFacesArray*>(data);
    if (array->work->current) array->append(array->work->current);
    array->work->current = nullptr;
}

// GLU calls this where contours cross or points merge. The new vertex takes the computed position;
// neighbours and weights are ignored because a vertex carries nothing but its position.
void GLAPIENTRY FacesTessCombine(double coords[3], void*[4], float[4], void** out, void* data) {
    auto* array = static_cast<GLFacesArray*>(data);
    array->work->combined.emplace_back(coords[0], coords[1], coords[2]);
    *out = &array->work->combined.back();
}

}  // namespace

void GLFacesArray::tessellate(const GLArray<GLContour*>& contours) {
    FacesTessWork record;
    work = &record;
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&FacesTessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&FacesTessVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&FacesTessEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&FacesTessCombine));
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, this);
    gluTessBeginContour(tess);
    for (uint32_t i = 0; i < contours.getCount(); ++i) {
        GLContour* contour = contours.at(i);
        if (!contour) continue;
        // Ends the open contour and begins the next, so the one opened before the loop stays
        // empty. Under GLU's default odd winding rule, a contour inside another cuts a hole.
        gluNextContour(tess, GLU_UNKNOWN);
        GLVectorArray& points = contour->getPoints();
        // The data pointer comes back in FacesTessVertex, so the points must stay in place until
        // gluTessEndPolygon.
        for (uint32_t k = 0; k < points.getCount(); ++k) gluTessVertex(tess, &points.at(k)->x, points.at(k));
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    delete record.current;  // a primitive GLU began and never ended
    work = nullptr;
}

void GLFacesArray::deleteAll() {
    for (uint32_t i = 0; i < getCount(); ++i) delete at(i);
    setCount(0);
}

void GLFaces::transform(const GLMatrix& m) {
    for (uint32_t i = 0; i < points.getCount(); ++i) points.at(i)->transformPoint(m);
}

// The style

GLTextStyle::GLTextStyle() {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont);
    // A positive height asks for the cell height, so scaling by h / 10000 makes a cell h high.
    // Width 0 lets GDI keep the font's proportions.
    logFont.lfHeight = LONG(kFontHeight);
    logFont.lfWidth = 0;
    logFont.lfWeight = FW_DONTCARE;
    logFont.lfQuality = PROOF_QUALITY;
    makeFont();
}

GLTextStyle::~GLTextStyle() {
    DeleteDC(dc);
    DeleteObject(font);
    for (int c = 0; c < 256; ++c) {
        if (charContours[c]) deleteContours(*charContours[c]);
        delete charContours[c];
        if (charFaces[c]) charFaces[c]->deleteAll();
        delete charFaces[c];
        delete charMetrics[c];
    }
}

void GLTextStyle::makeFont() {
    font = CreateFontIndirectW(&logFont);
    // The font is selected just for measuring. Putting the old one back lets the font be deleted
    // later, which GDI does not allow while it is selected into a device context.
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextMetricsW(dc, &textMetrics);
    SelectObject(dc, previous);
}

void GLTextStyle::setFaceName(const char16_t* name) {
    // At most 31 units are copied, so the zeroed 32-unit field keeps its terminator.
    size_t n = 0;
    while (name && name[n] && n < 31) ++n;
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    if (n) std::memcpy(logFont.lfFaceName, name, n * sizeof(char16_t));
    DeleteObject(font);
    makeFont();
}

void GLTextStyle::ensureFaces(uint8_t c) {
    if (!charContours[c]) buildOutline(c);
    if (!charFaces[c]) {
        charFaces[c] = new GLFacesArray;
        charFaces[c]->tessellate(*charContours[c]);
    }
}

// Scales the glyph first, then moves it to the pen, then applies m; scaling later would shrink the
// pen position as well.
GLMatrix GLTextStyle::placement(const GLMatrix& m, const GLVector& p, double h) const {
    GLMatrix s, t;
    s.setScaleX(h / kFontHeight);
    s.setScaleY(h / kFontHeight);
    t.setTranslation(p);
    s.multiply(t);
    s.multiply(m);
    return s;
}

void GLTextStyle::makeCharFaces(GLFacesArray& out, uint8_t c, double& step, const GLMatrix& m, const GLVector& p,
                                double h) {
    ensureFaces(c);
    // A cell advance of 6000 at height 2.5 gives 6000 / (10000 / 2.5) = 1.5.
    step = charMetrics[c]->gmCellIncX / (kFontHeight / h);
    const GLMatrix s = placement(m, p, h);
    for (uint32_t i = 0; i < charFaces[c]->getCount(); ++i) {
        auto* copy = new GLFaces(*charFaces[c]->at(i));
        copy->transform(s);
        out.append(copy);
    }
}

void GLTextStyle::makeCharContours(GLArray<GLContour*>& out, uint8_t c, double& step, const GLMatrix& m,
                                   const GLVector& p, double h) {
    ensureFaces(c);
    step = charMetrics[c]->gmCellIncX / (kFontHeight / h);
    const GLMatrix s = placement(m, p, h);
    for (uint32_t i = 0; i < charContours[c]->getCount(); ++i) {
        if (!charContours[c]->at(i)) continue;
        auto* copy = new GLContour(*charContours[c]->at(i));
        copy->transform(s);
        out.append(copy);
    }
}

void GLTextStyle::addCharPoints(uint8_t c, GLExtents& box) {
    if (!charContours[c]) buildOutline(c);
    const GLArray<GLContour*>& list = *charContours[c];
    for (uint32_t i = 0; i < list.getCount(); ++i)
        if (const GLContour* contour = list.at(i))
            for (uint32_t k = 0; k < contour->getPoints().getCount(); ++k) box.addPoint(*contour->getPoints().at(k));
}

void GLTextStyle::getCharExtents(double h, uint8_t c, GLExtents& box) {
    addCharPoints(c, box);
    GLMatrix scale;
    scale.setScale(h / kFontHeight);
    box.transform(scale);
}

void GLTextStyle::getTextExtents(double h, const char* text, GLExtents& box) {
    GLExtents outlines;
    bool first = true;
    double step = 0;
    for (const char* t = text; t && *t; ++t) {
        const auto c = static_cast<uint8_t>(*t);
        addCharPoints(c, outlines);
        if (!outlines.isValid()) continue;
        if (charMetrics[c]) step = charMetrics[c]->gmCellIncX;
        GLVector a, b;
        outlines.getMin(a), outlines.getMax(b);
        // Horizontally the cell advance counts, not the ink: advances of 5000 and 3000 cover 0 to
        // 5000, then 5000 to 8000. These are font units, scaled once after the loop.
        a.x = 0, b.x = step;
        if (first) {
            box.reset();
            first = false;
        } else {
            GLVector max;
            box.getMax(max);
            a.x += max.x, b.x += max.x;
        }
        box.addPoint(a), box.addPoint(b);
    }
    GLMatrix scale;
    scale.setScale(h / kFontHeight);
    box.transform(scale);
}

void GLTextStyle::getTextMetrics(double h, GLTextMetrics& out) const {
    // per is the number of font units in one unit of the requested size: at h = 5 it is 2000, so
    // an ascent of 8000 becomes 4.
    const double per = kFontHeight / h;
    const TEXTMETRICW& m = textMetrics;
    out = GLTextMetrics{m.tmHeight / per, m.tmAscent / per, m.tmDescent / per, m.tmInternalLeading / per,
                        m.tmExternalLeading / per, m.tmAveCharWidth / per, m.tmMaxCharWidth / per, m.tmWeight / per,
                        m.tmItalic != 0, m.tmUnderlined != 0, m.tmStruckOut != 0, m.tmFirstChar, m.tmLastChar,
                        m.tmDefaultChar, m.tmBreakChar, m.tmPitchAndFamily, m.tmCharSet};
}

double GLTextStyle::getLineGap(double h, double& gap) const {
    const double per = kFontHeight / h;
    gap = textMetrics.tmExternalLeading / per;
    return per;
}

// Text codes

int32_t ToNarrowEscaped(char* out, const char16_t* text, int32_t n, uint32_t codePage) {
    static const char* digits = "0123456789abcdef";
    int32_t written = 0;
    for (int32_t i = 0; i < n; ++i) {
        char byte = 0;
        BOOL lacked = FALSE;
        // Conversion goes one UTF-16 unit at a time, so a surrogate pair becomes two escapes. The
        // flag makes a character without an exact match count as lacking instead of turning into a
        // similar letter.
        const int32_t got = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWSTR>(text + i), 1,
                                                &byte, 1, nullptr, &lacked);
        if (got == 1 && !lacked) {
            out[written++] = byte;
            continue;
        }
        const char16_t c = text[i];
        const char escape[7] = {'\\', 'U', '+', digits[(c >> 12) & 15], digits[(c >> 8) & 15], digits[(c >> 4) & 15],
                                digits[c & 15]};
        // An escape takes 7 bytes and gets no terminator, so out needs room for 7 * n bytes.
        std::memcpy(out + written, escape, 7);
        written += 7;
    }
    return written;
}

namespace {

const int8_t* InitHexTable() {
    static const auto table = [] {
        static int8_t t[256];
        std::memset(t, -1, sizeof t);
        for (int i = 0; i < 10; ++i) t['0' + i] = int8_t(i);
        for (int i = 0; i < 6; ++i) t['A' + i] = t['a' + i] = int8_t(10 + i);
        return t;
    }();
    return table;
}

// The position of the next escape at or after `from`, or `bytes`; its code in `code`.
int32_t FindEscape(const char* text, int32_t from, int32_t bytes, char16_t& code) {
    const int8_t* hex = InitHexTable();
    // The bound leaves a full 7 bytes to inspect, so an escape cut off at the end stays plain
    // text, as does one with a bad digit.
    for (int32_t i = from; i + 7 <= bytes; ++i) {
        if (text[i] != '\\' || text[i + 1] != 'U' || text[i + 2] != '+') continue;
        int32_t v = 0;
        bool ok = true;
        for (int k = 3; k < 7 && ok; ++k) {
            const int8_t d = hex[static_cast<uint8_t>(text[i + k])];
            ok = d >= 0;
            v = v * 16 + d;
        }
        if (ok) {
            code = static_cast<char16_t>(v);
            return i;
        }
    }
    return bytes;
}

}  // namespace

// out must hold as many units as there are input bytes, since no byte yields more than one. The 9
// bytes A\U+4e2dB become 3 units. No terminator is added beyond what the input contains.
int32_t FromNarrowEscaped(char16_t* out, const char* text, int32_t bytes, uint32_t codePage) {
    int32_t written = 0, at = 0;
    while (text && at < bytes) {
        char16_t code = 0;
        const int32_t escape = FindEscape(text, at, bytes, code);
        if (escape > at) {
            const int32_t run = escape - at;
            // Text between escapes is converted in one call, so multi-byte characters stay whole;
            // if that fails, each byte becomes a question mark.
            const int32_t got = MultiByteToWideChar(codePage, 0, text + at, run, reinterpret_cast<LPWSTR>(out + written),
                                                    bytes - written);
            if (got > 0) {
                written += got;
            } else {
                for (int32_t i = 0; i < run && written < bytes; ++i) out[written++] = u'?';
            }
        }
        if (escape < bytes) out[written++] = code;  // 7 bytes became one character: room is certain
        at = escape < bytes ? escape + 7 : bytes;
    }
    return written;
}
