// The raster back end over cairo.
#include "ui/raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "ui/palette.h"
#include "win/text.h"
#include "window_impl.h"

namespace {

// Limit for each side of a rendered picture. At four bytes per pixel a full 16384 x 16384 surface
// already takes 1 GiB.
constexpr int kMaxSide = 16384;

// A COLORREF holds red in its lowest byte, then green, then blue. 0x00FF8000 therefore gives red
// 0, green 128 / 255 = 0.50 and blue 1.
void setColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Must name the same styles that usePen has dash arrays for; strokePen uses it to decide whether
// there are gaps to fill.
bool patterned(int style) { return style == PS_DASH || style == PS_DOT || style == PS_DASHDOT; }

// Sets up the pen; false for the null pen, which draws nothing. Pens wider than one pixel have round ends.
bool usePen(cairo_t* cr, const ui::DrawOp& o) {
    if (o.penStyle == PS_NULL) return false;
    setColor(cr, o.penColor);
    // A pen of width 0 still draws one pixel wide.
    double w = std::max(1, o.penWidth);
    cairo_set_line_width(cr, w);
    if (o.penEndCap == static_cast<int>(PS_ENDCAP_FLAT))
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    else if (o.penEndCap == static_cast<int>(PS_ENDCAP_SQUARE))
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    else
        cairo_set_line_cap(cr, w > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    // Lengths of strokes and gaps in turn, in user units and not multiplied by the pen width: a
    // dash is 6 on and 2 off whatever the width.
    static const double dash[] = {6, 2};
    static const double dot[] = {1, 1};
    static const double dashDot[] = {6, 2, 1, 2};
    if (o.penStyle == PS_DASH)
        cairo_set_dash(cr, dash, 2, 0);
    else if (o.penStyle == PS_DOT)
        cairo_set_dash(cr, dot, 2, 0);
    else if (o.penStyle == PS_DASHDOT)
        cairo_set_dash(cr, dashDot, 4, 0);
    else
        cairo_set_dash(cr, nullptr, 0, 0);
    return true;
}

// Strokes the current path with the pen; in opaque mode the gaps of a patterned pen take the background
// colour first.
void strokePen(cairo_t* cr, const ui::DrawOp& o) {
    // Returns with the path still in place, so callers clear it with cairo_new_path. Otherwise the
    // undrawn path would become part of the next figure.
    if (o.penStyle == PS_NULL) return;
    if (o.bkMode == OPAQUE && patterned(o.penStyle)) {
        setColor(cr, o.bkColor);
        cairo_set_line_width(cr, std::max(1, o.penWidth));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr, nullptr, 0, 0);
        // Keeps the path, because the pen strokes it a second time below. usePen sets colour,
        // width, cap and dash afresh, so nothing of this solid pass carries over.
        cairo_stroke_preserve(cr);
    }
    if (usePen(cr, o)) cairo_stroke(cr);
}

// Pixel centres: a one-pixel line at x covers the pixel column x.
double px(LONG v) { return v + 0.5; }

// Closed figures are filled inside the rectangle and outlined just inside its edges, as GDI does.
void figurePath(cairo_t* cr, const ui::DrawOp& o) {
    // Half a pixel in from each edge, so a one-pixel outline covers the outermost pixels inside
    // the rectangle. A rectangle from 0 to 10 is drawn from 0.5 to 9.5, and an ellipse in it has
    // radius 4.5 around 5.
    double l = o.rect.left + 0.5, t = o.rect.top + 0.5, r = o.rect.right - 0.5, b = o.rect.bottom - 0.5;
    if (o.kind == ui::DrawOp::Rectangle) {
        cairo_rectangle(cr, l, t, r - l, b - t);
        return;
    }
    double rx = (r - l) / 2, ry = (b - t) / 2;
    // Too small for an ellipse: no path is added, and the fill or stroke that follows has nothing
    // to draw.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, l + rx, t + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, as cairo does not keep it in the saved state. Leaving the
    // scaling before the stroke keeps the pen the same width all round instead of stretching it by
    // rx and ry.
    cairo_restore(cr);
}

void drawArc(cairo_t* cr, const ui::DrawOp& o) {
    double cx = (o.rect.left + o.rect.right) / 2.0, cy = (o.rect.top + o.rect.bottom) / 2.0;
    double rx = (o.rect.right - o.rect.left) / 2.0, ry = (o.rect.bottom - o.rect.top) / 2.0;
    // Also keeps the divisions by rx and ry below from dividing by zero.
    if (rx <= 0 || ry <= 0) return;
    // Directions from the centre in the unit circle of the ellipse; the y axis points down, so a
    // counter-clockwise arc on the screen runs towards smaller angles.
    double a1 = std::atan2((o.from.y - cy) / ry, (o.from.x - cx) / rx);
    double a2 = std::atan2((o.to.y - cy) / ry, (o.to.x - cx) / rx);
    // Equal end points mean the whole ellipse. Both angles would otherwise be the same and the arc
    // would have no length.
    if (o.from.x == o.to.x && o.from.y == o.to.y) a2 = o.clockwise ? a1 + 2 * M_PI : a1 - 2 * M_PI;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (o.clockwise)
        cairo_arc(cr, 0, 0, 1, a1, a2);
    else
        cairo_arc_negative(cr, 0, 0, 1, a1, a2);
    // As in figurePath, the scaling ends before the stroke so that the pen width is not distorted.
    cairo_restore(cr);
    strokePen(cr, o);
    cairo_new_path(cr);
}

// The Symbol face's characters by their code (its own encoding, not Unicode): the Greek letters, the
// mathematical signs and the arrows. 198 is the diameter sign of drawings.
char16_t symbolCharacter(char16_t c) {
    static const char16_t greekUpper[] = u"\u0391\u0392\u03A7\u0394\u0395\u03A6\u0393\u0397\u0399\u03D1\u039A\u039B\u039C"
                                         u"\u039D\u039F\u03A0\u0398\u03A1\u03A3\u03A4\u03A5\u03C2\u03A9\u039E\u03A8\u0396";
    static const char16_t greekLower[] = u"\u03B1\u03B2\u03C7\u03B4\u03B5\u03C6\u03B3\u03B7\u03B9\u03D5\u03BA\u03BB\u03BC"
                                         u"\u03BD\u03BF\u03C0\u03B8\u03C1\u03C3\u03C4\u03C5\u03D6\u03C9\u03BE\u03C8\u03B6";
    // 0xA1 to 0xDF.
    static const char16_t upper[] = u"\u03D2\u2032\u2264\u2044\u221E\u0192\u2663\u2666\u2665\u2660\u2194\u2190\u2191\u2192\u2193"
                                    u"\u00B0\u00B1\u2033\u2265\u00D7\u221D\u2202\u2022\u00F7\u2260\u2261\u2248\u2026\u23D0\u23AF\u21B5"
                                    u"\u2135\u2111\u211C\u2118\u2297\u2295\u2300\u2229\u222A\u2283\u2287\u2284\u2282\u2286\u2208\u2209"
                                    u"\u2220\u2207\u00AE\u00A9\u2122\u220F\u221A\u22C5\u00AC\u2227\u2228\u21D4\u21D0\u21D1\u21D2\u21D3";
    // 63 codes from 0xA1 to 0xDF plus the terminating null make 64. A character lost or added in
    // the table would shift the ones after it, and this stops the build.
    static_assert(sizeof upper / sizeof upper[0] == 0xDF - 0xA1 + 2);
    if (c >= u'A' && c <= u'Z') return greekUpper[c - u'A'];
    if (c >= u'a' && c <= u'z') return greekLower[c - u'a'];
    // Code 198 is 0xC6, so its index is 198 - 161 = 37, which holds U+2300, the diameter sign.
    if (c >= 0xA1 && c <= 0xDF) return upper[c - 0xA1];
    switch (c) {
    case u'"': return u'\u2200';
    case u'$': return u'\u2203';
    case u'\'': return u'\u220B';
    case u'*': return u'\u2217';
    case u'-': return u'\u2212';
    case u'@': return u'\u2245';
    case u'\\': return u'\u2234';
    case u'^': return u'\u22A5';
    case u'~': return u'\u223C';
    case 0xE0: return u'\u25CA';
    case 0xE5: return u'\u2211';
    case 0xF2: return u'\u222B';
    // Digits, spaces and other codes without an entry pass through unchanged.
    default: return c;
    }
}

void drawText(cairo_t* cr, const ui::DrawOp& o) {
    // A negative height is the character height itself, a positive one is the cell height, of
    // which 80 % is taken, and 0 falls back to 11. So -12 gives 12, and 20 gives 16.
    int charHeight = o.fontHeight < 0 ? -o.fontHeight : o.fontHeight > 0 ? static_cast<int>(std::lround(o.fontHeight * 0.8)) : 11;
    int cell = static_cast<int>(o.rect.bottom - o.rect.top);
    // Filled before the text and outside its transformation, so the background box is neither
    // squeezed nor rotated with the glyphs.
    if (o.bkMode == OPAQUE) {
        setColor(cr, o.bkColor);
        cairo_rectangle(cr, o.rect.left, o.rect.top, o.rect.right - o.rect.left, cell);
        cairo_fill(cr);
    }
    std::string face = win::utf16ToUtf8(o.face);
    std::u16string text = o.text;
    if (win::compareNoCase(o.face, u"Symbol") == 0) {
        // No system font holds the Symbol encoding: its characters are drawn as what they stand for.
        for (char16_t& c : text) c = ui::symbolFaceCharacter(c);
        face = "sans-serif";
    }
    // These names stand for a dialog font rather than a face to look up, so they go to the generic
    // sans-serif family, as does an empty name.
    if (face.empty() || face == "MS Shell Dlg" || face == "MS Shell Dlg 2") face = "sans-serif";
    cairo_select_font_face(cr, face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           o.fontWeight >= FW_BOLD ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, std::max(1, charHeight) * 1.15);
    setColor(cr, o.textColor);
    std::string utf8 = win::utf16ToUtf8(text);
    // The recorded box is what the fixed metrics give; squeeze the glyphs into it so that neighbouring
    // texts do not overlap.
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    double boxWidth = o.rect.right - o.rect.left;
    // An advance of 80 in a box of 60 gives 0.75. Text that already fits keeps its natural width
    // and is not stretched, and empty text stays at 1.
    double scale = ext.x_advance > boxWidth && ext.x_advance > 0 ? boxWidth / ext.x_advance : 1.0;
    cairo_save(cr);
    cairo_translate(cr, o.rect.left, o.rect.top);
    // The escapement is in tenths of a degree, counter-clockwise, while cairo turns clockwise for
    // positive angles with y pointing down; hence the minus sign. 900 becomes -pi / 2, text that
    // runs upwards.
    if (o.fontEscapement) cairo_rotate(cr, -o.fontEscapement * M_PI / 1800.0);
    // The baseline lies at 80 % of the cell height, measured from the top of the box, which the
    // translation has made the origin.
    cairo_move_to(cr, 0, cell * 0.8);
    cairo_scale(cr, scale, 1.0);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
    // cairo_show_text leaves a current point behind the text; clearing it keeps the next figure
    // from being joined to it.
    cairo_new_path(cr);
}

// The bitmap's or icon's pixels from the blit's origin, clipped to its rectangle, blended by their alpha.
// SRCAND (destination AND source) and MERGEPAINT (destination OR NOT source) pixel by pixel on the
// picture's surface: a mask copied with MERGEPAINT and its image with SRCAND leave the background outside
// the picture as it was. Source pixels without cover are left out. False when the target has no pixels.
bool combineImage(cairo_t* cr, const ui::DrawOp& o) {
    cairo_surface_t* target = cairo_get_target(cr);
    // The pixels are read and written directly below, which needs an image surface with 32-bit
    // pixels. For other targets paintImage falls back to ordinary blending.
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    // Finishes cairo's pending drawing before the pixels are read; the mark_dirty at the end tells
    // cairo that they were changed behind its back.
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    double x0 = o.rect.left, y0 = o.rect.top;
    // Direct pixel access bypasses cairo's transformation, so the origin is converted by hand.
    // Only the origin is: source pixels are copied one to one, without scaling.
    cairo_user_to_device(cr, &x0, &y0);
    const int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
    const ui::Image& im = *o.image;
    const bool merge = o.rop == MERGEPAINT;
    for (int y = 0; y < o.rect.bottom - o.rect.top; ++y) {
        // The source row starts at the image origin and the target row at the converted top. Rows
        // outside either picture are skipped, and the inner loop does the same for columns.
        const int sy = y + o.imageOrigin.y, dy = top + y;
        if (sy < 0 || sy >= im.height || dy < 0 || dy >= height) continue;
        // The stride counts bytes, so the row's address is worked out before the cast to 32-bit
        // pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(dy) * stride);
        for (int x = 0; x < o.rect.right - o.rect.left; ++x) {
            const int sx = x + o.imageOrigin.x, dx = left + x;
            if (sx < 0 || sx >= im.width || dx < 0 || dx >= width) continue;
            const uint32_t source = im.pixels[static_cast<size_t>(sy) * im.width + sx];
            if ((source >> 24) == 0) continue;
            const uint32_t rgb = source & 0xFFFFFFu;
            // For one channel with target 0xF0 and source 0x3C, SRCAND gives 0x30 and MERGEPAINT
            // gives 0xF0 | 0xC3 = 0xF3. The top byte is set so that the result is opaque on an
            // ARGB32 target.
            row[dx] = 0xFF000000u | (merge ? (row[dx] | (~rgb & 0xFFFFFFu)) : (row[dx] & rgb));
        }
    }
    cairo_surface_mark_dirty(target);
    return true;
}

void paintImage(cairo_t* cr, const ui::DrawOp& o) {
    // These two operations need the target's own pixels, which blending cannot express. Other
    // codes, and targets that combineImage turns down, are painted by alpha below.
    if ((o.rop == SRCAND || o.rop == MERGEPAINT) && combineImage(cr, o)) return;
    const ui::Image& im = *o.image;
    // The surface uses the image's memory without copying it, so the pixels must stay in place
    // until the destroy below. The const_cast serves the signature; the surface is only read as a
    // source.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(im.pixels.data())), CAIRO_FORMAT_ARGB32, im.width,
        im.height, im.width * 4);
    cairo_save(cr);
    cairo_rectangle(cr, o.rect.left, o.rect.top, o.rect.right - o.rect.left, o.rect.bottom - o.rect.top);
    cairo_clip(cr);
    // Shifts the image so that its origin pixel lands on the rectangle's corner. With left 50 and
    // an origin of 16 the image starts at 34, and the clip hides its first 16 columns.
    cairo_set_source_surface(cr, s, o.rect.left - o.imageOrigin.x, o.rect.top - o.imageOrigin.y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// A check box or radio button mark: a white box or circle with a grey edge, the tick or dot when checked.
void drawFrameControl(cairo_t* cr, const ui::DrawOp& o) {
    const RECT& r = o.rect;
    const double w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    const bool inactive = (o.controlState & DFCS_INACTIVE) != 0;
    // An earlier operation may have left a patterned pen's dash set, since not every caller saves
    // the state around each operation.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, 1);
    // DFCS_BUTTONPUSH is 0x10, so it needs the five-bit mask and must be tested first: under the
    // four-bit mask used for the radio button it would read as 0, a check box.
    if ((o.controlState & 0x1Fu) == DFCS_BUTTONPUSH) {
        const bool pushed = (o.controlState & DFCS_PUSHED) != 0;
        cairo_rectangle(cr, r.left, r.top, w, h);
        setColor(cr, GetSysColor(COLOR_BTNFACE));
        cairo_fill(cr);
        // Left and top edges are light and bottom and right ones dark, which makes the button look
        // raised. When pushed the light moves to the bottom and right, so it looks sunken.
        setColor(cr, GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        cairo_move_to(cr, r.left + 0.5, r.bottom - 1), cairo_line_to(cr, r.left + 0.5, r.top + 0.5);
        cairo_line_to(cr, r.right - 1, r.top + 0.5);
        cairo_stroke(cr);
        setColor(cr, GetSysColor(pushed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
        cairo_move_to(cr, r.left, r.bottom - 0.5), cairo_line_to(cr, r.right - 0.5, r.bottom - 0.5);
        cairo_line_to(cr, r.right - 0.5, r.top);
        cairo_stroke(cr);
        return;
    }
    // What is neither a push button nor a radio button is drawn as a check box at the end.
    if ((o.controlState & 0xFu) == DFCS_BUTTONRADIO) {
        // The half pixel keeps the outline inside the box: a 13 x 13 button has radius 6, and its
        // dot 6 * 0.4 = 2.4.
        const double cx = r.left + w / 2, cy = r.top + h / 2, radius = std::min(w, h) / 2 - 0.5;
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Keeps the circle so that the same path is then stroked as the edge.
        cairo_fill_preserve(cr);
        setColor(cr, GetSysColor(COLOR_BTNSHADOW));
        cairo_stroke(cr);
        if (o.controlState & DFCS_CHECKED) {
            // Colour 0 is black, the mark of an active control.
            setColor(cr, inactive ? GetSysColor(COLOR_GRAYTEXT) : 0);
            cairo_arc(cr, cx, cy, radius * 0.4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        return;
    }
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, w - 1, h - 1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    setColor(cr, GetSysColor(COLOR_BTNSHADOW));
    cairo_stroke(cr);
    if (o.controlState & DFCS_CHECKED) {
        setColor(cr, inactive ? GetSysColor(COLOR_GRAYTEXT) : 0);
        // The tick grows with the box but stays at least 1.5 wide: 13 / 8 = 1.625 for a 13-pixel
        // box, and 1.5 from 12 pixels down.
        cairo_set_line_width(cr, std::max(1.5, w / 8));
        cairo_move_to(cr, r.left + w * 0.22, r.top + h * 0.5);
        cairo_line_to(cr, r.left + w * 0.42, r.top + h * 0.72);
        cairo_line_to(cr, r.left + w * 0.78, r.top + h * 0.28);
        cairo_stroke(cr);
    }
}

// Draws one recorded operation in the coordinates it holds. Some cases leave colour, line width or
// dash changed in the context, so each case sets what it depends on or relies on what strokePen
// sets.
void drawOp(cairo_t* cr, const ui::DrawOp& o) {
    const RECT& r = o.rect;
    switch (o.kind) {
    case ui::DrawOp::Line:
        cairo_move_to(cr, px(o.from.x), px(o.from.y));
        cairo_line_to(cr, px(o.to.x), px(o.to.y));
        strokePen(cr, o);
        // strokePen draws nothing for the null pen and then leaves the line in the path, so it is
        // dropped here.
        cairo_new_path(cr);
        break;
    case ui::DrawOp::Rectangle:
    case ui::DrawOp::Ellipse:
        if (!o.hollow) {
            figurePath(cr, o);
            setColor(cr, o.brushColor);
            cairo_fill(cr);
        }
        // Built a second time because cairo_fill has used up the path. The outline goes on after
        // the fill so that the brush does not cover it.
        figurePath(cr, o);
        strokePen(cr, o);
        cairo_new_path(cr);
        break;
    case ui::DrawOp::Arc:
        drawArc(cr, o);
        break;
    case ui::DrawOp::Fill:
        if (o.hollow) break;
        // A negative hatch number stands for a solid brush, which is filled further down.
        if (o.brushHatch >= 0) {
            // Hatch lines 8 pixels apart, on the background when the context is opaque.
            cairo_save(cr);
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_clip(cr);
            if (o.bkMode == OPAQUE) {
                setColor(cr, o.bkColor);
                cairo_paint(cr);
            }
            setColor(cr, o.brushColor);
            cairo_set_line_width(cr, 1);
            const int h = o.brushHatch, w = r.right - r.left, ht = r.bottom - r.top;
            // Diagonals run `ht` sideways over the height, so they must start at -ht to reach the
            // lower or upper left corner; the clip cuts off what sticks out. Upright and level
            // lines use the same k within their range: with ht 20 the level ones fall at 4, 12 and
            // 20, the last hidden by the clip.
            for (int k = -ht; k <= w + ht; k += 8) {
                if (h == HS_HORIZONTAL || h == HS_CROSS)
                    if (k >= 0 && k <= ht) { cairo_move_to(cr, r.left, r.top + k + 0.5); cairo_line_to(cr, r.right, r.top + k + 0.5); }
                if (h == HS_VERTICAL || h == HS_CROSS)
                    if (k >= 0 && k <= w) { cairo_move_to(cr, r.left + k + 0.5, r.top); cairo_line_to(cr, r.left + k + 0.5, r.bottom); }
                if (h == HS_FDIAGONAL || h == HS_DIAGCROSS) { cairo_move_to(cr, r.left + k, r.top); cairo_line_to(cr, r.left + k + ht, r.bottom); }
                if (h == HS_BDIAGONAL || h == HS_DIAGCROSS) { cairo_move_to(cr, r.left + k, r.bottom); cairo_line_to(cr, r.left + k + ht, r.top); }
            }
            // The whole hatch is gathered in one path and stroked once.
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        }
        setColor(cr, o.brushColor);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
        break;
    case ui::DrawOp::Frame:
        // A frame is drawn in the brush's colour, not the pen's, so a hollow brush leaves nothing
        // to draw.
        if (o.hollow) break;
        setColor(cr, o.brushColor);
        cairo_set_line_width(cr, 1);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
        cairo_stroke(cr);
        break;
    case ui::DrawOp::FocusRect: {
        static const double dot[] = {1, 1};
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr, dot, 2, 0);
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
        cairo_stroke(cr);
        // Takes the dots off again so that later strokes which set no dash of their own come out
        // solid.
        cairo_set_dash(cr, nullptr, 0, 0);
        break;
    }
    case ui::DrawOp::Text:
        drawText(cr, o);
        break;
    case ui::DrawOp::FrameControl:
        drawFrameControl(cr, o);
        break;
    case ui::DrawOp::StateText: {
        // Worked on as a copy, because drawText reads the colour, mode and position from the
        // operation itself.
        ui::DrawOp t = o;
        t.kind = ui::DrawOp::Text;
        // The text must not fill its background: in the embossed case the second pass would wipe
        // out the highlight of the first.
        t.bkMode = TRANSPARENT;
        if (o.format & DSS_DISABLED) {
            // Embossed: the highlight one pixel down and right, the shadow over it.
            t.textColor = GetSysColor(COLOR_BTNHIGHLIGHT);
            t.rect.left += 1, t.rect.right += 1, t.rect.top += 1, t.rect.bottom += 1;
            drawText(cr, t);
            // Starts again from the recorded operation, which undoes the shift of one pixel.
            t = o;
            t.kind = ui::DrawOp::Text;
            t.bkMode = TRANSPARENT;
            t.textColor = GetSysColor(COLOR_BTNSHADOW);
        }
        drawText(cr, t);
        break;
    }
    case ui::DrawOp::Blit:
        // These two need no source, so they are handled before the image is looked at, whether
        // there is one or not.
        if (o.rop == BLACKNESS || o.rop == WHITENESS) {
            double v = o.rop == WHITENESS ? 1 : 0;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(cr);
            break;
        }
        if (o.image) {
            paintImage(cr, o);
            break;
        }
        // Without pixels (a memory bitmap of its own): a grey box with a cross marks where one was copied.
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
        cairo_move_to(cr, r.left, r.top);
        cairo_line_to(cr, r.right, r.bottom);
        cairo_move_to(cr, r.right, r.top);
        cairo_line_to(cr, r.left, r.bottom);
        cairo_stroke(cr);
        break;
    case ui::DrawOp::Region:
        if (o.hollow || o.points.empty()) break;
        setColor(cr, o.brushColor);
        // For a region `format` carries the polygon fill mode. Where an outline crosses itself, as
        // in a five-pointed star, WINDING fills the middle and the other mode leaves it open.
        cairo_set_fill_rule(cr, o.format == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        // Whole coordinates without the half pixel of px, since this is an area between edges and
        // not a line through pixel centres.
        cairo_move_to(cr, o.points[0].x, o.points[0].y);
        for (const POINT& p : o.points) cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Back to cairo's default, which the other fills count on.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case ui::DrawOp::Bezier:
        if (o.points.size() < 4) break;
        cairo_move_to(cr, px(o.points[0].x), px(o.points[0].y));
        // The first point starts the curve and each further three add a segment, beginning where
        // the last one ended. Seven points give two segments (i = 1 and 4); one or two left over
        // at the end are ignored.
        for (size_t i = 1; i + 2 < o.points.size(); i += 3)
            cairo_curve_to(cr, px(o.points[i].x), px(o.points[i].y), px(o.points[i + 1].x), px(o.points[i + 1].y),
                           px(o.points[i + 2].x), px(o.points[i + 2].y));
        strokePen(cr, o);
        cairo_new_path(cr);
        break;
    }
}

// A window picture and where it goes: before the operation at index `at`.
struct Placed {
    // The number of operations collected before the picture, so it is drawn over those and under
    // the ones that follow.
    size_t at;
    POINT offset;
    ui::WindowPicture picture;
    // In the coordinates of the whole rendered picture, like `offset`, and not relative to the
    // window.
    RECT clip;
};

// What a window draws shows only inside it, and inside every window that holds it.
void clipTo(cairo_t* cr, const RECT& clip) {
    // A negative size would make cairo draw the rectangle to the other side and show a strip
    // there; as 0 it hides everything. The clip narrows the current one, so callers save the
    // context before and restore it after.
    cairo_rectangle(cr, clip.left, clip.top, std::max<LONG>(0, clip.right - clip.left),
                    std::max<LONG>(0, clip.bottom - clip.top));
    cairo_clip(cr);
}

void drawPicture(cairo_t* cr, const Placed& p) {
    const ui::WindowPicture& pic = p.picture;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pic.width, pic.height);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        // Copied row by row because cairo chooses the stride, which may be longer than the
        // picture's row. setWindowPicture has made sure that there are width * height pixels.
        // RGB24 ignores the top byte, so alpha plays no part.
        for (int y = 0; y < pic.height; ++y)
            std::copy_n(pic.pixels.data() + static_cast<size_t>(y) * pic.width, pic.width,
                        reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
        cairo_surface_mark_dirty(s);
        cairo_save(cr);
        clipTo(cr, p.clip);
        cairo_set_source_surface(cr, s, p.offset.x, p.offset.y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Also done when creation failed, as cairo returns an error surface that may be destroyed like
    // any other.
    cairo_surface_destroy(s);
}

// The window's drawing (or the picture that stands for it), then its visible children's, each moved by
// the child's offset and clipped to the window within those that hold it (`clips` has one rectangle per
// operation).
void collect(HWND window, POINT offset, RECT clip, std::vector<ui::DrawOp>& out, std::vector<RECT>& clips,
             std::vector<Placed>& pictures) {
    RECT client{};
    GetClientRect(window, &client);
    // Narrows the clip handed down by the parent to this window's client area. A child 50 wide at
    // offset 80 in a parent 100 wide keeps 80 to 100.
    clip = RECT{std::max<LONG>(clip.left, offset.x), std::max<LONG>(clip.top, offset.y),
                std::min<LONG>(clip.right, offset.x + client.right), std::min<LONG>(clip.bottom, offset.y + client.bottom)};
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;  // nothing of it shows, nor of its children
    std::optional<ui::WindowPicture> picture = ui::windowPicture(window);
    // Recorded at the current end of `out`, which keeps the positions in rising order, as render
    // needs.
    if (picture) pictures.push_back(Placed{out.size(), offset, std::move(*picture), clip});
    // A picture replaces the window's own operations, while its children are still collected
    // below. The optional holds a value even after its content was moved out, so the test still
    // works here.
    for (ui::DrawOp o : picture ? std::vector<ui::DrawOp>{} : ui::paint(window)) {
        auto move = [&](POINT& p) { p.x += offset.x, p.y += offset.y; };
        o.rect.left += offset.x, o.rect.right += offset.x, o.rect.top += offset.y, o.rect.bottom += offset.y;
        move(o.from);
        move(o.to);
        for (POINT& p : o.points) move(p);
        out.push_back(std::move(o));
        // Pushed together with the operation: render finds the clip by the operation's index, so
        // both lists must keep the same length.
        clips.push_back(clip);
    }
    std::vector<HWND> children;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    // Z order lists the topmost first; paint bottom-up.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Skips the children of a hidden window too, as the recursion does not enter it.
        if (!IsWindowVisible(*it)) continue;
        RECT r;
        GetWindowRect(*it, &r);
        POINT p{r.left, r.top};
        // Turns the child's screen position into the parent's client coordinates; adding the
        // parent's offset then gives its place in the whole picture.
        ScreenToClient(window, &p);
        // The clip already narrowed to this window is handed on, so no descendant shows outside
        // its ancestors.
        collect(*it, POINT{offset.x + p.x, offset.y + p.y}, clip, out, clips, pictures);
    }
}

// `clips` is empty (nothing clipped) or holds one rectangle per operation.
bool render(const std::vector<ui::DrawOp>& ops, const std::vector<RECT>& clips, const std::vector<Placed>& pictures,
            int width, int height, const std::string& path, COLORREF background, std::string* error) {
    using namespace ui;
    // Returns false so that each check can report and leave in one statement. The caller may pass
    // no error string.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return fail("picture size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return fail("cannot make a picture of that size");
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Crisp one-pixel edges, as the controls' pictures are made of them.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    setColor(cr, background);
    cairo_paint(cr);
    size_t next = 0;
    // Goes one step past the last operation, so that pictures recorded after it are drawn as well.
    // `next` only moves forward and so relies on the rising order of the positions.
    for (size_t i = 0; i <= ops.size(); ++i) {
        for (; next < pictures.size() && pictures[next].at == i; ++next) drawPicture(cr, pictures[next]);
        if (i >= ops.size()) break;
        if (i < clips.size()) {
            // Saved and restored around each operation because a cairo clip can only get smaller;
            // without this the clips of earlier windows would add up.
            cairo_save(cr);
            clipTo(cr, clips[i]);
            drawOp(cr, ops[i]);
            cairo_restore(cr);
        } else {
            drawOp(cr, ops[i]);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The status was kept from the write, so the surface could be released first on both outcomes.
    if (status != CAIRO_STATUS_SUCCESS) return fail("cannot write " + path + ": " + cairo_status_to_string(status));
    return true;
}

}  // namespace

char16_t ui::symbolFaceCharacter(char16_t c) { return symbolCharacter(c); }

// Draws into a context the caller owns. The save and restore give back its colour, line settings
// and clip; its transformation and antialiasing apply to the operations as they are.
void ui::paintOps(cairo_t* cr, const std::vector<DrawOp>& ops) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const DrawOp& o : ops) drawOp(cr, o);
    cairo_restore(cr);
}

// Draws straight into the canvas's own pixels, over what is there. The vector must hold width *
// height pixels and must not be resized while the surface exists.
void ui::detail::paintIntoCanvas(ui::Image& canvas, const std::vector<ui::DrawOp>& ops) {
    if (ops.empty() || canvas.width <= 0 || canvas.height <= 0) return;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(canvas.pixels.data()), CAIRO_FORMAT_ARGB32,
                                            canvas.width, canvas.height, canvas.width * 4);
    cairo_t* cr = cairo_create(surface);
    // Painted as a window's picture is, so that a blit of the bitmap shows what the window would.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    ui::paintOps(cr, ops);
    cairo_destroy(cr);
    // Makes sure that all drawing has reached the canvas's memory before the surface goes.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

namespace ui {

bool renderPng(const std::vector<DrawOp>& ops, int width, int height, const std::string& path, COLORREF background,
               std::string* error) {
    // Without clip rectangles the operations are drawn unclipped, in the order given.
    return render(ops, {}, {}, width, height, path, background, error);
}

bool renderWindowPng(HWND window, const std::string& path, std::string* error) {
    if (!IsWindow(window)) {
        if (error) *error = "no such window";
        return false;
    }
    RECT client;
    GetClientRect(window, &client);
    std::vector<DrawOp> ops;
    std::vector<RECT> clips;
    std::vector<Placed> pictures;
    // Starts with the window's client area as the outermost clip and its corner as the origin. An
    // empty client area collects nothing, and render then reports the size as out of range.
    collect(window, POINT{0, 0}, client, ops, clips, pictures);
    return render(ops, clips, pictures, client.right - client.left, client.bottom - client.top, path,
                  GetSysColor(COLOR_BTNFACE), error);
}

}  // namespace ui
