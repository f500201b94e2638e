// The table's drawing: pages side by side along the table's direction, each with the logo, the page label
// and the documentation rows, the inscription on the first page, the head, the page's body rows, the
// foot on the last page, a frame and the corner marks. While the host drags the table no text is written
// and no style is rebuilt.
#include <algorithm>

#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "Ge/GeExtents3d.h"
#include "GiWorldDraw.h"
#include "OvEd.h"
#include "TZDataStore.h"
#include "TableCellScheme.h"
#include "YlShTable.h"
#include "win/text.h"

namespace {

// While this is true, code in this file skips writing text, rebuilding styles and refreshing the
// documentation settings, but still steps its points, so lines and frame land where they will
// after the drag.
bool dragging() { return ovedIsDragging() != 0; }

// The traits' colour and line weight, put back when the scope ends.
class TraitsKeeper {
public:
    // Colour and weight are read once, here, so the keeper must be created before the first
    // setTraits of its scope. Line type and layer are not kept; code that changes those has to set
    // them itself.
    explicit TraitsKeeper(OdGiWorldDraw* wd)
        : m_traits(wd->subEntityTraits()), m_colour(m_traits.color()), m_weight(m_traits.lineWeight()) {}
    ~TraitsKeeper() {
        m_traits.setColor(m_colour);
        m_traits.setLineWeight(m_weight);
    }
    // A copy would put the old traits back a second time, at the end of its own scope, over
    // whatever had been set in between.
    TraitsKeeper(const TraitsKeeper&) = delete;
    TraitsKeeper& operator=(const TraitsKeeper&) = delete;

private:
    // A reference into the draw context, so a keeper may not outlive the wd it was made from. The
    // methods here hold it as a local variable for that reason.
    OdGiSubEntityTraits& m_traits;
    OdUInt16 m_colour;
    OdDb::LineWeight m_weight;
};

// A stored weight the kit does not know (a damaged record) draws by layer; the record keeps it.
OdDb::LineWeight drawnWeight(int32_t stored) {
    static constexpr int32_t kKnown[] = {-3, -2, -1, 0,  5,  9,  13, 15,  18,  20,  25,  30,  35, 40,
                                         50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    for (int32_t known : kKnown)
        if (known == stored) return static_cast<OdDb::LineWeight>(stored);
    return OdDb::kLnWtByLayer;
}

// Nothing is restored here. A caller that must leave the traits as it found them puts a
// TraitsKeeper in front of the call.
void setTraits(OdGiWorldDraw* wd, uint16_t colour, int32_t lineWeight) {
    wd->subEntityTraits().setColor(colour);
    wd->subEntityTraits().setLineWeight(drawnWeight(lineWeight));
}

void line(OdGiWorldDraw* wd, const OdGePoint3d& a, const OdGePoint3d& b) {
    const OdGePoint3d points[2] = {a, b};
    wd->geometry().polyline(2, points);
}

OdGePoint3d middle(const OdGePoint3d& a, const OdGePoint3d& b) { return a + (b - a) / 2.0; }

}  // namespace

// A stored 0 stands for the entity's own colour, so such parts follow the entity when it is
// recoloured; 3 is passed on as 3. The cast assumes that stored values fit in 16 bits.
uint16_t YlShTable::shownColour(int32_t stored) const {
    return stored == 0 ? colorIndex() : static_cast<uint16_t>(stored);
}

// ---- lines and texts

void YlShTable::drawHorizontalLine(OdGiWorldDraw* wd, uint16_t colour, int32_t lineWeight, double length,
                                   bool doubled, double distance, const OdGePoint3d& start, const OdGeVector3d& x,
                                   const OdGeVector3d& y, OdGePoint3dArray* corners, OdGePoint3dArray* mids) const {
    const OdGePoint3d end = start + length * x;
    // The points describe the main line, not its double. Both arrays may be null, which is how the
    // inner lines of a head cell stay out of them.
    if (corners) {
        corners->append(start);
        corners->append(end);
    }
    if (mids) mids->append(middle(start, end));
    TraitsKeeper keep(wd);
    setTraits(wd, colour, lineWeight);
    line(wd, start, end);
    // The second line lies on the +y side, above the first. For a line under a head row that is
    // inside the row just drawn; for a line at the top of a body row it is inside the row before.
    if (doubled) line(wd, start + distance * y, end + distance * y);
}

void YlShTable::drawVerticalLine(OdGiWorldDraw* wd, uint16_t colour, int32_t lineWeight, double length, bool doubled,
                                 double distance, const OdGePoint3d& start, const OdGeVector3d& x,
                                 const OdGeVector3d& y, OdGePoint3dArray* corners, OdGePoint3dArray* mids) const {
    // Rows run against y, so start is the upper end and length counts downwards. The second line
    // of a doubled pair stands to the right, towards +x.
    const OdGePoint3d end = start - length * y;
    if (corners) {
        corners->append(start);
        corners->append(end);
    }
    if (mids) mids->append(middle(start, end));
    TraitsKeeper keep(wd);
    setTraits(wd, colour, lineWeight);
    line(wd, start, end);
    if (doubled) line(wd, start + distance * x, end + distance * x);
}

// Moves point past the lines and also returns the height used. The inscription relies on the moved
// point; worldDrawDoc hands in a copy and subtracts the result instead. Using both on the same
// point would count the height twice.
double YlShTable::drawTextLines(OdGiWorldDraw* wd, const OdGiTextStyle& style, const char16_t* text, double offset,
                                OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y) const {
    if (!text) return 0.0;
    const double t = style.textSize();
    const int32_t lines = TableCell::countLines(text);
    const bool drag = dragging();
    for (int32_t k = 0; k < lines; ++k) {
        // The text position is a line's lower left, so point drops by the text height before
        // writing and by the gap afterwards. Height 2.5 with offset 0.125 takes 2.5 + 0.625 =
        // 3.125 a line, so two lines return 6.25. The steps are taken during a drag too, which
        // keeps everything below in place.
        point -= t * y;
        if (!drag) {
            const std::u16string part = TableCell::getLine(k, text);
            wd->geometry().text(point, OdGeVector3d::kZAxis, x, part.c_str(), -1, false, &style);
        }
        point -= 2.0 * offset * t * y;
    }
    return lines * t * (1.0 + 2.0 * offset);
}

void YlShTable::drawCellText(OdGiWorldDraw* wd, const OdGiTextStyle& style, int32_t alignment, const char16_t* text,
                             double width, double height, double contentWidth, const OdGePoint3d& topLeft,
                             const OdGeVector3d& x, const OdGeVector3d& y) const {
    if (!text) return;
    TraitsKeeper keep(wd);
    const int32_t lines = TableCell::countLines(text);
    const double t = style.textSize();
    const double g = TableCell::verticalTextMargin(style);
    const double m = TableCell::horizontalTextMargin(style);
    // Each line carries a margin g above and below it. In a row 10 high, one line with t = 2.5 and
    // g = 0.5 makes a block of 3.5; r starts 3.25 + 0.5 = 3.75 under the top and drops 2.5 to the
    // baseline, leaving 3.75 beneath. A block taller than the row gives a negative start and
    // sticks out equally above and below.
    const double block = lines * (t + 2.0 * g);
    // The block stands in the middle of the row.
    OdGePoint3d r = topLeft - ((height - block) / 2.0 + g) * y;
    const bool drag = dragging();
    for (int32_t k = 0; k < lines && !wd->regenAbort(); ++k) {
        r -= t * y;
        const std::u16string part = TableCell::getLine(k, text);
        const double e = TableCell::textWidth(part.c_str(), style);
        // The default sets the text one margin from the left edge. For case 3, take width 40,
        // content width 20 and m = 1: a text 12 wide starts at 30 - 13 = 17, one 18 wide at 30 -
        // 19 = 11, and both end at 29.
        double along = m;
        switch (alignment) {
            case 1: along = (width - e) / 2.0; break;
            case 2: along = width - (m + e); break;
            // The texts of a column end on one line, in a block as wide as its widest cell, centred.
            case 3: along = (width + contentWidth) / 2.0 - (m + e); break;
            default: break;
        }
        if (!drag) wd->geometry().text(r + along * x, OdGeVector3d::kZAxis, x, part.c_str(), -1, false, &style);
        r -= 2.0 * g * y;
    }
}

void YlShTable::drawSketch(OdGiWorldDraw* wd, TableCell* cell, const OdGePoint3d& corner, const OdGeVector3d& x,
                           const OdGeVector3d& y, double width, double height) const {
    TraitsKeeper keep(wd);
    setTraits(wd, 256, -1);
    // The cast is unchecked, so callers have to test isSketch() first, as the head and the body
    // do.
    auto* sketch = static_cast<TableCellScheme*>(cell);
    sketch->draw(wd, corner, x, y, width, height, m_schemeText1Height.length(),
                 static_cast<int16_t>(shownColour(m_schemeLineColour)),
                 static_cast<int16_t>(shownColour(m_schemeText1Colour)), m_lineWeights[kSchemeLineWeight],
                 m_lineWeights[kSchemeText1Weight], m_tableText.widthFactor, m_tableText.style,
                 m_schemeText2Height.length(), m_schemeText2Colour, m_text2WidthFactor, m_text2Style,
                 static_cast<int16_t>(m_schemeAuxLineColour), m_lineWeights[kSchemeAuxLineWeight], m_auxLineType,
                 m_schemeRotate, m_saving);
}

// ---- frame and logo

void YlShTable::worldDrawFrame(OdGiWorldDraw* wd, const OdGeVector3d& x, const OdGeVector3d& y,
                               const OdGePoint3d& contentTop, double contentWidth, double contentHeight,
                               const OdGePoint3d& pageTop, double pageWidth, double pageHeight) const {
    // The corners run a top left, b bottom left, c bottom right, d top right. The inner outline
    // and its inward shifts depend on this order.
    const OdGePoint3d a = contentTop;
    const OdGePoint3d b = a - contentHeight * y;
    const OdGePoint3d c = b + contentWidth * x;
    const OdGePoint3d d = a + contentWidth * x;
    for (const OdGePoint3d& p : {a, b, c, d}) m_cornerPoints.append(p);
    m_midPoints.append(middle(a, b));
    m_midPoints.append(middle(b, c));
    m_midPoints.append(middle(c, d));
    m_midPoints.append(middle(d, a));
    TraitsKeeper keep(wd);
    setTraits(wd, shownColour(m_frameLine.colour), m_lineWeights[kFrameLineWeight]);
    const OdGePoint3d outline[5] = {a, b, c, d, a};
    wd->geometry().polyline(5, outline);
    if (m_frameLine.doubled) {
        // The inner frame is moved in by a quarter of the table text height on both axes, 0.625
        // for a height of 2.5. The shift has to point inwards at each corner, hence the differing
        // signs.
        const double t = 0.25 * m_tableText.height.length();
        const OdGePoint3d first = a + t * x - t * y;
        const OdGePoint3d inner[5] = {first, b + t * x + t * y, c - t * x + t * y, d - t * x - t * y, first};
        wd->geometry().polyline(5, inner);
    }
    // The keeper restores the traits on this way out as well. Without the marks, the page's own
    // corners are not added to m_cornerPoints.
    if (!m_drawBorderSign) return;
    const double s = m_cornerSignSize.length();
    const OdGePoint3d q = pageTop;
    const OdGePoint3d r = q - pageHeight * y;
    const OdGePoint3d sc = r + pageWidth * x;
    const OdGePoint3d u = q + pageWidth * x;
    for (const OdGePoint3d& p : {q, r, sc, u}) m_cornerPoints.append(p);
    setTraits(wd, shownColour(m_horzLine.colour), m_lineWeights[kHorzLineWeight]);
    // Each mark is an open polyline of three points with the page corner in the middle, its two
    // arms of length s running inwards along the page edges. They take the horizontal line's
    // colour and weight.
    const OdGePoint3d marks[4][3] = {{q - s * y, q, q + s * x},
                                     {r + s * y, r, r + s * x},
                                     {sc + s * y, sc, sc - s * x},
                                     {u - s * y, u, u - s * x}};
    for (const auto& mark : marks) wd->geometry().polyline(3, mark);
}

OdGeMatrix3d YlShTable::fitLogoTransform(const OdDbBlockTableRecord* logo, double pageWidth, double logoHeight,
                                         const OdGePoint3d& point, const OdGeVector3d& x,
                                         const OdGeVector3d& y) const {
    // The box is gathered entity by entity; entities that cannot be opened or report no extents
    // are passed over, so one such entity does not stop the logo from being placed.
    OdGeExtents3d box;
    for (OdDbObjectIteratorPtr it = logo->newIterator(true, true); !it->done(); it->step(true, true)) {
        OdDbEntityPtr entity = it->entity();
        OdGeExtents3d extents;
        if (!entity.isNull() && entity->getGeomExtents(extents) == eOk) box.addExt(extents);
    }
    OdGePoint3d low = box.minPoint(), high = box.maxPoint();
    // A block with no usable extents is placed by its origin and at scale 1, since both sizes
    // below then come out as zero.
    if (!box.isValidExtents()) low = high = OdGePoint3d::kOrigin;
    const double w = std::fabs(high.x - low.x);
    const double h = std::fabs(high.y - low.y);
    double scale = 1.0;
    if (h > 0.0) scale = logoHeight / h;
    // Height decides the scale unless the logo would then be wider than the page. A logo 200 by 50
    // with logoHeight 25 gets 0.5, which makes it 100 wide; on a page 80 wide the scale becomes
    // 0.4 and the logo is 20 high. The zero tests keep flat or empty blocks from dividing by zero.
    if (w > 0.0 && scale * w > pageWidth) scale = pageWidth / w;
    const OdGePoint3d anchor(low.x, high.y, low.z);
    // The right factor acts first: it carries the block's top left corner to point and turns it to
    // the table's axes. Scaling about that same point then leaves the corner where it is.
    return OdGeMatrix3d::scaling(scale, point) *
           OdGeMatrix3d::alignCoordSys(anchor, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, point,
                                       x, y, x.crossProduct(y));
}

// ---- page label and documentation

void YlShTable::worldDrawDoc(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                             double pageWidth, double contentWidth, int32_t page, int32_t pageCount) const {
    // The settings are fetched anew at each normal drawing; a drag goes on with those already
    // held.
    if (!dragging() && m_docSettings) CallGetDocumentationSettings(*m_docSettings);
    OdGiSubEntityTraits& traits = wd->subEntityTraits();
    traits.setLineType(linetypeId());
    traits.setLineWeight(lineWeight());
    traits.setLayer(layerId());
    setTraits(wd, shownColour(m_docText.colour), m_lineWeights[kInscrTextWeight]);
    const YlTzTextStyle& style = m_styles[kDocStyle];
    const double offset = m_frameLine.offset;
    const OdGePoint3d start = point;
    if (m_drawPageCount) {
        const char16_t* prefix = m_pageLabel.get() ? m_pageLabel.get() : u"";
        std::u16string label = win::format(u"%s %d/%d", prefix, page + 1, pageCount);
        OdGePoint2d size;
        style.measureText(size, label.c_str(), true, 0, false);
        // The label ends at the content's right edge, so its width has to be measured before it
        // can be placed. drawTextLines moves this separate point, and point itself drops by the
        // returned height.
        OdGePoint3d at = point + (contentWidth - size.x) * x;
        point -= drawTextLines(wd, style, label.c_str(), offset, at, x, y) * y;
    }
    // Later pages leave here with point below the label, if one was drawn, so the head moves up
    // into the space the documentation takes on the first page.
    if (!m_documentationOnAllPages && page > 0) return;
    std::vector<CellText> left, right;
    GetDocRows(left, right);
    // The rows begin level with the label, not beneath it, so its height is given back. With no
    // rows the label's height stays counted.
    if (!left.empty()) point = start;
    // The right column starts halfway across the page less its borders: a page of 210 with borders
    // 20 and 10 gives 90.
    const double half = 0.5 * (pageWidth - m_leftBorder.length() - m_rightBorder.length());
    // right is read with left's index, so GetDocRows must fill both lists to the same length. A
    // pair with both texts empty takes no height.
    for (size_t j = 0; j < left.size(); ++j) {
        double height = 0.0;
        if (!left[j].empty()) {
            OdGePoint3d at = point;
            height = drawTextLines(wd, style, left[j].get(), offset, at, x, y);
        }
        if (!right[j].empty()) {
            OdGePoint3d at = point + half * x;
            height = drawTextLines(wd, style, right[j].get(), offset, at, x, y);
        }
        point -= height * y;
    }
}

// ---- head

void YlShTable::worldDrawHeadCell(OdGiWorldDraw* wd, TableCell* cell, const OdGePoint3d& topLeft,
                                  const OdGeVector3d& x, const OdGeVector3d& y, double rowHeight, uint32_t units,
                                  uint32_t bandUnits) const {
    const double w = cell->width();
    double band = rowHeight;
    double tree = rowHeight;
    TableCellStr* text = cell->isText() ? static_cast<TableCellStr*>(cell) : nullptr;
    if (text) {
        // Zero marks the root of a heading. Its tree's line count becomes the common unit and is
        // passed down unchanged, so cells at any depth divide the same rowHeight by the same
        // number.
        if (units == 0) units = static_cast<uint32_t>(text->treeLineCount());
        // A cell with cells under it takes just its own lines. One without them fills the band
        // handed in. With rowHeight 30, 3 tree lines and 1 own line, the heading's band is 30 / 3
        // * 1 = 10.
        if (bandUnits == 0 || text->subCellCount() > 0) bandUnits = static_cast<uint32_t>(text->ownLineCount());
        band = rowHeight / units * bandUnits;
        tree = rowHeight / units * text->treeLineCount();
    }
    drawCellText(wd, m_styles[kHeadStyle], cell->alignment(), cell->displayText(), w, band, cell->contentWidth(),
                 topLeft, x, y);
    if (!text) return;
    const OdGePoint3d below = topLeft - band * y;
    const uint16_t horz = shownColour(m_horzLine.colour);
    const uint16_t vert = shownColour(m_vertLine.colour);
    for (int32_t i = 0; i < text->subCellCount(); ++i) {
        TableCellStr* sub = text->subCell(i);
        drawHorizontalLine(wd, horz, m_lineWeights[kHorzLineWeight], w, false, 0.0, below, x, y, nullptr, nullptr);
        worldDrawHeadCell(wd, sub, below, x, y, rowHeight, units, 0);
        // The count grows by the lines of the sub cells so that the neighbours to the right can
        // span them. 1 own line and a sub tree of 2 give 3, and a next cell without sub cells then
        // gets the full 30 of the example above.
        bandUnits += static_cast<uint32_t>(sub->treeLineCount());
    }
    OdGePoint3d q = topLeft;
    double step = w;
    for (int32_t i = 0; i < text->nextCellCount(); ++i) {
        TableCellStr* next = text->nextCell(i);
        q += step * x;
        drawVerticalLine(wd, vert, m_lineWeights[kVertLineWeight], tree, false, 0.0, q, x, y, nullptr, nullptr);
        worldDrawHeadCell(wd, next, q, x, y, rowHeight, units, bandUnits);
        // The next step is the width of the cell just drawn, since q stands at that cell's left
        // edge.
        step = next->width();
    }
}

void YlShTable::worldDrawHeader(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                                double& contentWidth) const {
    // Set before the rows because the sketch and the lines under the head use it. The caller gets
    // it back for the frame, and it is set even when there is no head.
    contentWidth = GetWidthTable();
    const uint16_t headColour = shownColour(m_headText.colour);
    const int32_t headWeight = m_lineWeights[kHeadTextWeight];
    setTraits(wd, headColour, headWeight);
    const uint16_t vert = shownColour(m_vertLine.colour);
    const uint16_t headLine = shownColour(m_headLine.colour);
    const double headGap = 0.25 * m_headText.height.length();
    const double tableGap = 0.25 * m_tableText.height.length();
    const int32_t positions = static_cast<int32_t>(m_columnOrder.size());
    // The last head row holds the column headings and is drawn separately below; the rows before
    // it are walked here. h goes along with the row, as rowHeight numbers head, body and foot rows
    // in one sequence.
    const TableRow* heading = m_head.lastRow();
    int32_t h = 0;
    for (const TableRow* row = m_head.firstRow(); row && row != heading; row = row->next(), ++h) {
        const double height = rowHeight(h);
        OdGePoint3d q = point;
        const int32_t count = std::min(positions, row->cellCount());
        for (int32_t j = 0; j < count; ++j) {
            TableCell* cell = row->cellAt(m_columnOrder[j]);
            if (!cell) continue;
            double w = 0.0;
            if (cell->isSketch()) {
                // A sketch over the head spans the whole content.
                w = contentWidth;
                static_cast<TableCellScheme*>(cell)->setFreeSegStyle(m_freeSegStyle);
                drawSketch(wd, cell, q, x, y, w, height);
                setTraits(wd, headColour, headWeight);
            } else {
                w = cell->width();
                worldDrawHeadCell(wd, cell, q, x, y, height, 0, 0);
            }
            if (j > 0)
                drawVerticalLine(wd, vert, m_lineWeights[kVertLineWeight], height, false, 0.0, q, x, y,
                                 &m_cornerPoints, &m_midPoints);
            q += w * x;
        }
        point -= height * y;
        drawHorizontalLine(wd, headLine, m_lineWeights[kHeadLineWeight], contentWidth, m_headLine.doubled, headGap,
                           point, x, y, &m_cornerPoints, &m_midPoints);
    }
    // Without head rows point stays where it was, and the body starts right at the content's top.
    if (!heading) return;
    const double height = rowHeight(m_head.rowCount() - 1);
    OdGePoint3d q = point;
    for (int32_t k = 0; k < positions; ++k) {
        TableCell* cell = GetHeadCell(m_columnOrder[k]);
        if (!cell) continue;
        const double w = cell->width();
        worldDrawHeadCell(wd, cell, q, x, y, height, 0, 0);
        // The first position gets no line, because its left edge belongs to the frame. Unlike the
        // rows above, the heading row honours the doubled setting of the vertical lines.
        if (k > 0)
            drawVerticalLine(wd, vert, m_lineWeights[kVertLineWeight], height, m_vertLine.doubled, tableGap, q, x, y,
                             &m_cornerPoints, &m_midPoints);
        q += w * x;
    }
    point -= height * y;
    drawHorizontalLine(wd, headLine, m_lineWeights[kHeadLineWeight], contentWidth, m_headLine.doubled, headGap, point,
                       x, y, &m_cornerPoints, &m_midPoints);
}

// ---- body

void YlShTable::worldDrawTable(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x, const OdGeVector3d& y,
                               int32_t firstRow, int32_t endRow) const {
    const double width = GetWidthTable();
    // The bottoms are collected in row endRow - 1. If a page's count reached past the table that
    // row would never come, bottoms would stay empty and the column lines would be missing.
    endRow = std::min(endRow, m_table.rowCount());
    const int32_t headRows = m_head.rowCount();
    const int32_t positions = static_cast<int32_t>(m_columnOrder.size());
    const uint16_t horz = shownColour(m_horzLine.colour);
    const uint16_t vert = shownColour(m_vertLine.colour);
    const double gap = 0.25 * m_tableText.height.length();
    // The heading cells' leaves and first body cells, found once for the page.
    std::vector<OdArray<TableCell*>> leaves(static_cast<size_t>(std::max(positions, 0)));
    std::vector<int32_t> firsts(leaves.size(), 0);
    for (int32_t j = 0; j < positions; ++j) {
        TableCell* heading = GetHeadCell(m_columnOrder[j]);
        if (!heading) continue;
        // A heading may split into several leaves, and each leaf is one cell in the body rows. A
        // position without a heading keeps an empty list, so nothing is drawn for it and it takes
        // no width.
        heading->collectLeaves(leaves[j]);
        firsts[j] = static_cast<int32_t>(ColumnInTable(m_columnOrder[j]));
    }
    std::vector<OdGePoint3d> tops, bottoms;
    OdGiSubEntityTraits& traits = wd->subEntityTraits();
    // A negative firstRow or one without a row draws nothing. The row is looked up once and then
    // followed through next().
    const TableRow* row = firstRow >= 0 ? m_table.rowAt(firstRow) : nullptr;
    for (int32_t i = firstRow; row && i < endRow; ++i, row = row->next()) {
        const double h = rowHeight(headRows + i);
        OdGePoint3d q = point;
        for (int32_t j = 0; j < positions; ++j) {
            for (unsigned l = 0; l < leaves[j].size(); ++l) {
                TableCell* cell = row->cellAt(firsts[j] + static_cast<int32_t>(l));
                if (!cell) continue;
                // tops and bottoms are matched by index: entry k is the upper left corner of a
                // cell in the page's first row and the lower left of the one in its last row. On a
                // page with a single row both come from that row.
                if (i == firstRow) tops.push_back(q);
                if (i == endRow - 1) bottoms.push_back(q - h * y);
                const TableCell* leaf = leaves[j][l];
                const double cw = leaf->width();
                // TraitsKeeper does not cover line type and layer, so they are set again for each
                // cell, whatever the cell before it did.
                traits.setLineType(linetypeId());
                traits.setLineWeight(lineWeight());
                traits.setLayer(layerId());
                if (cell->isSketch()) {
                    drawSketch(wd, cell, q, x, y, cw, h);
                } else {
                    // The test is on the shown position, not on the column number. With the order
                    // 2, 0, 1 it is column 2 that gets the column text's colour, weight and style.
                    const TextBlock& kind = j == 0 ? m_columnText : m_tableText;
                    setTraits(wd, shownColour(kind.colour),
                              m_lineWeights[j == 0 ? kColumnTextWeight : kTableTextWeight]);
                    drawCellText(wd, m_styles[j == 0 ? kColumnStyle : kTableStyle], cell->alignment(),
                                 cell->displayText(), cw, h, leaf->contentWidth(), q, x, y);
                }
                q += cw * x;
            }
        }
        // The first row of the table has the head line over it.
        if (i > 0)
            drawHorizontalLine(wd, horz, m_lineWeights[kHorzLineWeight], width, m_horzLine.doubled, gap, point, x, y,
                               &m_cornerPoints, &m_midPoints);
        // The line over a row is drawn before this step, so it lies at the row's upper edge; the
        // lower edge of the last row is left to the foot or the frame.
        point -= h * y;
    }
    // The column lines; the frame stands at the left edge of the first cell.
    const size_t pairs = std::min(tops.size(), bottoms.size());
    for (size_t k = 1; k < pairs; ++k)
        drawVerticalLine(wd, vert, m_lineWeights[kVertLineWeight], tops[k].distanceTo(bottoms[k]), m_vertLine.doubled,
                         gap, tops[k], x, y, &m_cornerPoints, &m_midPoints);
}

// ---- foot

void YlShTable::worldDrawFoot(OdGiWorldDraw* wd, OdGePoint3d& point, const OdGeVector3d& x,
                              const OdGeVector3d& y) const {
    const int32_t footRows = m_foot.rowCount();
    if (footRows == 0) return;
    const double width = GetWidthTable();
    // Foot heights follow those of the head and the body: with 2 head rows and 10 body rows the
    // first foot row is number 12.
    const int32_t firstHeight = m_head.rowCount() + m_table.rowCount();
    const int32_t positions = static_cast<int32_t>(m_columnOrder.size());
    const YlTzTextStyle& style = m_styles[kFootStyle];
    const uint16_t vert = shownColour(m_vertLine.colour);
    const uint16_t horz = shownColour(m_horzLine.colour);
    const uint16_t sumRow = shownColour(m_sumRowLine.colour);
    const uint16_t text = shownColour(m_footText.colour);
    int32_t i = 0;
    for (const TableRow* row = m_foot.firstRow(); row; row = row->next(), ++i) {
        const double h = rowHeight(firstHeight + i);
        OdGePoint3d q = point;
        // A merged cell hands its width on to the next cell, also across a column: the cells after it
        // keep their places.
        double merged = 0.0;
        for (int32_t k = 0; k < positions; ++k) {
            const int32_t column = m_columnOrder[k];
            OdArray<TableCell*> leaves;
            if (TableCell* heading = GetHeadCell(column)) heading->collectLeaves(leaves);
            for (unsigned l = 0; l < leaves.size(); ++l) {
                const int32_t index = column + static_cast<int32_t>(l);
                TableCell* cell = row->cellAt(index);
                if (!cell) continue;
                // q is not moved here, so the wider cell starts at the left edge of the first one
                // merged. With leaves of 20 and 30, a merging first cell leaves merged at 20 and
                // the second is drawn 50 wide from the row's start.
                if (cell->mergeWithNext()) {
                    merged += leaves[l]->width();
                    continue;
                }
                const double cw = leaves[l]->width() + merged;
                merged = 0.0;
                // An empty cell after the first position gets neither text nor a line at its left,
                // but still moves q on, so the space before it appears to continue through it.
                if (k == 0 || cell->displayText()) {
                    if (k > 0)
                        drawVerticalLine(wd, vert, m_lineWeights[kVertLineWeight], h, false, 0.0, q, x, y,
                                         &m_cornerPoints, &m_midPoints);
                    // A formula cell is measured against the body rows just before its text is
                    // drawn, so that the result goes with the table's present contents.
                    if (cell->isFormula()) cell->measure(true, style, &m_units, &m_table, index, 0);
                    setTraits(wd, text, m_lineWeights[kFootTextWeight]);
                    drawCellText(wd, style, cell->alignment(), cell->displayText(), cw, h, leaves[l]->contentWidth(),
                                 q, x, y);
                }
                q += cw * x;
            }
        }
        // The lines lie over the rows. With three foot rows the first two have the ordinary
        // horizontal line and the third the sum row line; a single foot row has just the sum row
        // line.
        if (i + 1 < footRows)
            drawHorizontalLine(wd, horz, m_lineWeights[kHorzLineWeight], width, m_horzLine.doubled,
                               0.25 * m_tableText.height.length(), point, x, y, &m_cornerPoints, &m_midPoints);
        else
            drawHorizontalLine(wd, sumRow, m_lineWeights[kSumRowLineWeight], width, m_sumRowLine.doubled,
                               0.25 * m_footText.height.length(), point, x, y, &m_cornerPoints, &m_midPoints);
        point -= h * y;
    }
}

// ---- the pass

bool YlShTable::subWorldDraw(OdGiWorldDraw* wd) const {
    OdArray<int32_t> pages;
    OdGePoint3d first;
    OdGeVector3d x, y;
    // This fills in the number of body rows for each page, the first page's top left corner and
    // the two directions. All that follows is placed from these, so it comes first.
    alignTopLeftPage(pages, first, x, y);
    // The rebuild has to come before the drawing methods, which read m_styles. A drag uses the
    // styles as they are.
    if (!dragging()) makeTxtStyles();
    wd->subEntityTraits().setSelectionMarker(1);
    double contentWidth = GetWidthTable();
    const double pw = pageWidth();
    const double ph = pageHeight();
    // The frame, the head, the body and the foot append to these two arrays while drawing. Without
    // the clearing, points from the previous pass would pile up.
    m_cornerPoints.clear();
    m_midPoints.clear();
    // The margin factors belong to the TableCell class, not to one cell, so a pass must set its
    // own before it draws. The row factor changes again below for the head, the body and the foot.
    TableCell::setColumnMarginFactor(m_vertLine.offset);
    const double left = m_leftBorder.length();
    const double top = m_topBorder.length();
    const int32_t pageCount = static_cast<int32_t>(pages.size());
    // These starting values count when the loop draws no page: the foot and the frame after it are
    // then placed as on the first page.
    OdGePoint3d origin = first;
    OdGePoint3d p = first + left * x - top * y;
    OdGePoint3d contentTop = p;
    int32_t firstRow = 0;
    for (int32_t i = 0; i < pageCount && !wd->regenAbort(); ++i) {
        origin = first + i * pw * x;
        p = origin;
        // On every second page of a zig-zag frame the content stands against the page's right side.
        const double offset = m_zigZagFrame && i % 2 == 1 ? pw - (contentWidth + left) : left;
        // With a page 210 wide, content 185 and a left border of 20, the second page gets 210 -
        // 205 = 5. Its content ends at 190, leaving the 20 on the right instead.
        p += offset * x;
        p -= top * y;
        if (m_drawLogo && !m_logoId.isNull()) {
            OdDbObjectPtr opened = m_logoId.openObject(OdDb::kForRead);
            if (const OdDbBlockTableRecord* logo = OdDbBlockTableRecord::cast(opened).get()) {
                // The logo is placed with the present p, before p is lowered. The transform must
                // be popped right after the draw, or the head and the rows would be moved and
                // scaled with it.
                wd->geometry().pushModelTransform(fitLogoTransform(logo, pw, m_logoHeight.length(), p, x, y));
                wd->geometry().draw(logo);
                wd->geometry().popModelTransform();
            }
            // The full set height plus a quarter is left free even if the block did not open or
            // the logo was scaled down to the page width, so the rows keep their places.
            p -= 1.25 * m_logoHeight.length() * y;
        }
        if (m_drawDocumentation) worldDrawDoc(wd, p, x, y, pw, contentWidth, i, pageCount);
        if (m_drawInscription && m_inscription.get() && i == 0) {
            setTraits(wd, shownColour(m_inscrText.colour), m_lineWeights[kInscrTextWeight]);
            drawTextLines(wd, m_styles[kInscrStyle], m_inscription.get(), 0.125, p, x, y);
        }
        // Taken after the logo, the documentation and the inscription, so the frame encloses just
        // the head, the body and the foot.
        contentTop = p;
        TableCell::setRowMarginFactor(m_headLine.offset);
        worldDrawHeader(wd, p, x, y, contentWidth);
        TableCell::setRowMarginFactor(m_horzLine.offset);
        worldDrawTable(wd, p, x, y, firstRow, firstRow + pages[i]);
        // Pages of 10 and 8 rows draw rows 0 to 9 and then 10 to 17; the next page depends on this
        // sum.
        firstRow += pages[i];
        // The content height is the drop from contentTop to p measured along y, which also holds
        // for a turned table. The last page is left out because its height is not known until the
        // foot is drawn.
        if (i + 1 < pageCount) worldDrawFrame(wd, x, y, contentTop, contentWidth, y.dotProduct(contentTop - p), origin, pw, ph);
    }
    // The foot continues the last page drawn, which gets its frame after it.
    TableCell::setRowMarginFactor(m_sumRowLine.offset);
    // p still stands below the last body row drawn, and the foot lowers it further. The frame must
    // come after this, as its height is taken from p.
    worldDrawFoot(wd, p, x, y);
    worldDrawFrame(wd, x, y, contentTop, contentWidth, y.dotProduct(contentTop - p), origin, pw, ph);
    return true;
}
