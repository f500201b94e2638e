// The key-word picture of the groups dialog.
#include "LayerPicture.h"

#include <initializer_list>
#include <utility>

namespace {

struct DesignRect {
    int x1, x2, y1, y2;
};

// The hit rectangles in design units, in key-word order (runs of kHitCounts).
constexpr DesignRect kHits[kPictureHitRects] = {
    // 1 formwork: the outline's edges and the two openings
    {142, 278, 21, 25}, {140, 144, 23, 76}, {48, 142, 74, 78}, {46, 50, 76, 248}, {48, 142, 246, 250},
    {140, 144, 248, 271}, {142, 278, 269, 273}, {179, 232, 56, 103}, {187, 259, 177, 214},
    // 2 bars
    {160, 251, 42, 51}, {160, 251, 109, 113}, {169, 174, 33, 121}, {236, 241, 33, 121}, {160, 284, 162, 171},
    {160, 284, 218, 228}, {172, 183, 149, 241}, {263, 272, 149, 241}, {147, 295, 125, 135},
    // 3 standard mesh, 4 parametric mesh, 5 bar schema
    {52, 142, 79, 245}, {397, 484, 37, 113}, {159, 286, 321, 331},
    // 6 mesh schemas
    {34, 72, 312, 385}, {102, 140, 343, 385}, {397, 484, 127, 210},
    // 7 bar mark number, 8 bar marks, 9 mesh mark number, 10 mesh mark
    {189, 195, 339, 349}, {336, 354, 219, 241}, {325, 343, 157, 175}, {101, 105, 393, 403}, {29, 43, 391, 405},
    // 11 descriptions
    {208, 241, 341, 346}, {48, 82, 396, 401}, {115, 149, 396, 401},
    // 12 dimensions
    {12, 39, 23, 271}, {48, 276, 275, 303}, {300, 324, 103, 177}, {331, 336, 112, 154},
    // 13 table
    {348, 498, 265, 382},
};
constexpr int kHitCounts[kPictureKeyWords] = {9, 9, 1, 1, 1, 3, 1, 2, 1, 1, 3, 4, 1};

class Strokes {
public:
    Strokes(CDC& dc, const KeyWordPicture& picture) : dc(dc), picture(picture) {}
    void line(int x1, int y1, int x2, int y2)
    {
        const POINT a = picture.map(x1, y1), b = picture.map(x2, y2);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    }
    void polyline(std::initializer_list<std::pair<int, int>> points)
    {
        bool first = true;
        for (const auto& [x, y] : points) {
            const POINT p = picture.map(x, y);
            if (first) dc.MoveTo(p.x, p.y);
            else dc.LineTo(p.x, p.y);
            first = false;
        }
    }
    void frame(int x1, int x2, int y1, int y2) { polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}); }
    void circle(int x, int y, int r)
    {
        const POINT a = picture.map(x - r, y - r), b = picture.map(x + r, y + r);
        dc.Ellipse(a.x, a.y, b.x, b.y);
    }
    // A 45-degree tick through a point of a dimension line.
    void tick(int x, int y) { line(x - 3, y + 3, x + 3, y - 3); }

private:
    CDC& dc;
    const KeyWordPicture& picture;
};

void drawFormwork(Strokes& s)
{
    s.polyline({{278, 23}, {142, 23}, {142, 76}, {48, 76}, {48, 248}, {142, 248}, {142, 271}, {278, 271}});
    s.frame(179, 232, 56, 103);
    s.polyline({{232, 56}, {186, 66}, {179, 103}});
    s.frame(187, 259, 177, 214);
    s.polyline({{259, 177}, {196, 186}, {187, 214}});
}

void drawBars(Strokes& s)
{
    // Each bar is a pair of lines along the long sides of its rectangle.
    for (int i = 0; i < 8; ++i) {
        const DesignRect& r = kHits[9 + i];
        if (r.x2 - r.x1 >= r.y2 - r.y1) {
            s.line(r.x1, r.y1, r.x2, r.y1);
            s.line(r.x1, r.y2, r.x2, r.y2);
        } else {
            s.line(r.x1, r.y1, r.x1, r.y2);
            s.line(r.x2, r.y1, r.x2, r.y2);
        }
    }
    for (int y : {125, 130, 135}) s.line(147, y, 295, y);
}

void drawStandardMesh(Strokes& s)
{
    s.frame(52, 142, 79, 245);
    for (int y = 99; y < 245; y += 20) {
        s.line(52, y, 142, y);
        s.line(52, y + 2, 142, y + 2);
    }
    for (int x = 72; x < 142; x += 20) {
        s.line(x, 79, x, 245);
        s.line(x + 2, 79, x + 2, 245);
    }
    s.line(52, 79, 142, 245);
    s.line(142, 79, 52, 245);
}

void drawParamMesh(Strokes& s)
{
    for (int y : {33, 42}) s.line(397, y, 484, y);
    for (int y = 52; y <= 80; y += 4) s.line(397, y, 484, y);
    for (int y : {93, 102}) s.line(397, y, 484, y);
    s.line(406, 24, 406, 113);
    for (int x = 420; x <= 460; x += 10) s.line(x, 24, x, 113);
    s.line(474, 24, 474, 113);
}

void drawDimensions(Strokes& s)
{
    // Vertical chain along the formwork's left side.
    s.line(27, 23, 27, 271);
    s.line(12, 23, 39, 23);
    s.line(12, 271, 39, 271);
    s.tick(27, 23);
    s.tick(27, 271);
    // Horizontal chain below the formwork, with its two texts.
    s.line(48, 294, 276, 294);
    s.line(48, 278, 48, 303);
    s.line(276, 278, 276, 303);
    s.tick(48, 294);
    s.tick(276, 294);
    s.frame(90, 120, 283, 291);
    s.frame(200, 230, 283, 291);
    // The bars' chain at the right.
    for (int y : {125, 130, 135}) s.line(300, y, 328, y);
    s.line(300, 103, 324, 103);
    s.line(300, 177, 324, 177);
    s.line(319, 103, 319, 177);
    s.tick(319, 103);
    s.tick(319, 177);
    s.frame(331, 336, 112, 154);
}

void drawTable(Strokes& s)
{
    s.frame(348, 498, 265, 382);
    for (int i = 0; i <= 9; ++i) s.line(348, 284 + 9 * i, 498, 284 + 9 * i);
    s.line(418, 275, 498, 275);
    for (int x : {368, 393, 418}) s.line(x, 265, x, 348);
    for (int x : {440, 469}) s.line(x, 275, x, 357);
}

void drawElement(Strokes& s, int keyWord)
{
    switch (keyWord) {
    case 1: drawFormwork(s); break;
    case 2: drawBars(s); break;
    case 3: drawStandardMesh(s); break;
    case 4: drawParamMesh(s); break;
    case 5:
        s.line(159, 331, 286, 331);
        s.frame(205, 239, 321, 326);
        break;
    case 6:
        for (const DesignRect& r : {DesignRect{34, 72, 312, 385}, DesignRect{102, 140, 343, 385}, DesignRect{397, 484, 127, 210}}) {
            s.frame(r.x1, r.x2, r.y1, r.y2);
            s.line(r.x1, r.y2, r.x2, r.y1);
        }
        break;
    case 7: s.frame(189, 193, 339, 349); break;
    case 8:
        s.circle(345, 230, 9);
        s.circle(334, 166, 9);
        // The mark of the bar schema has no rectangle of its own.
        s.circle(191, 344, 11);
        s.line(264, 187, 338, 227);
        s.line(274, 209, 338, 228);
        break;
    case 9: s.frame(101, 105, 393, 402); break;
    case 10:
        s.frame(29, 43, 391, 405);
        s.frame(96, 110, 391, 405);
        break;
    case 11:
        for (int i = 0; i < 3; ++i) {
            const DesignRect& r = kHits[PictureFirstHit(11) + i];
            s.frame(r.x1, r.x2, r.y1, r.y2);
        }
        break;
    case 12: drawDimensions(s); break;
    case 13: drawTable(s); break;
    default: break;
    }
}

}  // namespace

POINT KeyWordPicture::map(int x, int y) const
{
    return POINT{static_cast<LONG>(scaleX * x) + offsetX, static_cast<LONG>(scaleY * y) + offsetY};
}

int PictureFirstHit(int keyWord)
{
    int first = 0;
    for (int k = 1; k < keyWord && k <= kPictureKeyWords; ++k) first += kHitCounts[k - 1];
    return first;
}

int PictureHitCount(int keyWord)
{
    return keyWord >= 1 && keyWord <= kPictureKeyWords ? kHitCounts[keyWord - 1] : 0;
}

void DrawKeyWordPicture(CDC& dc, KeyWordPicture& picture, const std::function<COLORREF(int keyWord)>& colour)
{
    dc.SetBkMode(TRANSPARENT);
    // Circles are outlines only.
    const HGDIOBJ previousBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(NULL_BRUSH));
    Strokes strokes(dc, picture);
    for (int k = 1; k <= kPictureKeyWords; ++k) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, colour ? colour(k) : RGB(0, 0, 0));
        CPen* previous = dc.SelectObject(&pen);
        drawElement(strokes, k);
        dc.SelectObject(previous);
    }
    if (previousBrush) ::SelectObject(dc.m_hDC, previousBrush);
    PlaceKeyWordPicture(picture);
}

void PlaceKeyWordPicture(KeyWordPicture& picture)
{
    for (int i = 0; i < kPictureHitRects; ++i) {
        const POINT a = picture.map(kHits[i].x1, kHits[i].y1), b = picture.map(kHits[i].x2, kHits[i].y2);
        picture.hits[i] = RECT{a.x, a.y, b.x, b.y};
    }
}

int HitKeyWordPicture(const KeyWordPicture& picture, POINT point)
{
    for (int k = 1; k <= kPictureKeyWords; ++k) {
        const int first = PictureFirstHit(k);
        for (int i = first; i < first + kHitCounts[k - 1]; ++i) {
            const RECT& r = picture.hits[i];
            if (r.left < point.x && point.x < r.right && r.top < point.y && point.y < r.bottom) return k;
        }
    }
    return 0;
}
