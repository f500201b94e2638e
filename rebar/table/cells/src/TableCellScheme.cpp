#include "TableCellScheme.h"

#include <cmath>

#include "CellFiling.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "GiWorldDraw.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "win/module.h"

using namespace cellfiling;

namespace {

// The box the sketch cells share starts empty in the stored form of an empty box.
OdGeExtents3d emptyBox() {
    OdGeExtents3d box;
    box.set(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20));
    return box;
}

OdGeExtents3d g_sharedExtents = emptyBox();

// The scheme plug-in, bound while bar sketches live.
struct SchemeBinding {
    int32_t living = 0;
    HMODULE module = nullptr;
    SchemeExport::DrawBarScheme draw = nullptr;
    SchemeExport::DrawBarScheme saveAs = nullptr;
    SchemeExport::GetSchemeGripPoints grips = nullptr;
    SchemeExport::MoveSchemeGripPointsAt moveGrips = nullptr;
    int32_t freeSegStyle = 0;
};

SchemeBinding g_scheme;

// The draw context's traits that a sketch may change, put back when it is done.
class SavedTraits {
public:
    explicit SavedTraits(OdGiWorldDraw* draw)
        : m_traits(draw->subEntityTraits()), m_layer(m_traits.layer()), m_lineType(m_traits.lineType()),
          m_colour(m_traits.color()), m_lineWeight(m_traits.lineWeight()) {}
    ~SavedTraits() {
        m_traits.setLayer(m_layer);
        m_traits.setLineType(m_lineType);
        m_traits.setColor(m_colour);
        m_traits.setLineWeight(m_lineWeight);
    }
    SavedTraits(const SavedTraits&) = delete;
    SavedTraits& operator=(const SavedTraits&) = delete;

private:
    OdGiSubEntityTraits& m_traits;
    OdDbStub* m_layer;
    OdDbStub* m_lineType;
    OdUInt16 m_colour;
    OdDb::LineWeight m_lineWeight;
};

// A memory filer of the kit holding a sketch's state, rewound.
OdDbDeepCloneFilerPtr stateFiler(OdDbIdMapping& mapping, const std::vector<uint8_t>& state) {
    OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(mapping);
    if (!state.empty()) filer->setData(state.data(), state.size());
    filer->seek(0, OdDb::kSeekFromStart);
    return filer;
}

}  // namespace

// ---- TableCellScheme

TableCellScheme::TableCellScheme(const OdDbObjectId& id) : m_objectId(id) {}
TableCellScheme::TableCellScheme(const TableCellScheme& other) : TableCell(other), m_objectId(other.m_objectId) {}
TableCellScheme::~TableCellScheme() = default;

TableCell* TableCellScheme::plus(const TableCell&) const { return copyByKind(*this); }
TableCell* TableCellScheme::minus(const TableCell&) const { return copyByKind(*this); }
TableCell* TableCellScheme::times(const TableCell&) const { return copyByKind(*this); }
TableCell* TableCellScheme::dividedBy(const TableCell&) const { return copyByKind(*this); }

void TableCellScheme::assign(const TableCell& other) {
    assignBase(other);
    if (auto sketch = dynamic_cast<const TableCellScheme*>(&other)) m_objectId = sketch->m_objectId;
}

bool TableCellScheme::greaterThan(const TableCell&) const { return false; }
bool TableCellScheme::lessThan(const TableCell&) const { return false; }
TableCell& TableCellScheme::addAssign(const TableCell&) { return *this; }
TableCell& TableCellScheme::subtractAssign(const TableCell&) { return *this; }
TableCell& TableCellScheme::multiplyAssign(const TableCell&) { return *this; }
TableCell& TableCellScheme::divideAssign(const TableCell&) { return *this; }

bool TableCellScheme::equalTo(const TableCell& other) const {
    auto sketch = dynamic_cast<const TableCellScheme*>(&other);
    return sketch && sketch->m_objectId == m_objectId;
}

bool TableCellScheme::notEqualTo(const TableCell& other) const { return !equalTo(other); }
bool TableCellScheme::greaterOrEqual(const TableCell&) const { return false; }
bool TableCellScheme::lessOrEqual(const TableCell&) const { return false; }
double TableCellScheme::value() const { return 0.0; }
int32_t TableCellScheme::intValue() const { return 0; }
const char16_t* TableCellScheme::text() const { return nullptr; }
bool TableCellScheme::isSketch() const { return true; }
void TableCellScheme::noOperation() {}
void TableCellScheme::setFreeSegStyle(int32_t) {}

void TableCellScheme::formatText(std::u16string& out, UnitsAndInputs*, const TableRowArray*, int32_t, int32_t) {
    out.clear();
}

void TableCellScheme::measure(bool makeDisplayText, const OdGiTextStyle&, UnitsAndInputs*, const TableRowArray*,
                              int32_t, int32_t) {
    if (makeDisplayText) setDisplayText(u"");
}

OdGeExtents3d TableCellScheme::sharedExtents() { return g_sharedExtents; }
void TableCellScheme::setSharedExtents(const OdGeExtents3d& extents) { g_sharedExtents = extents; }

void TableCellScheme::dwgOut(OdDbDwgFiler* filer) const {
    writeBase(filer);
    filer->wrInt32(1);
    filer->wrInt32(0);
    filer->wrSoftPointerId(m_objectId);
    filer->wrPoint3d(g_sharedExtents.minPoint());
    filer->wrPoint3d(g_sharedExtents.maxPoint());
}

OdResult TableCellScheme::readScheme(OdDbDwgFiler* filer, SchemeFields& fields) {
    const OdResult r = readBase(filer, fields.base);
    if (r != eOk) return r;
    filer->rdInt32();
    filer->rdInt32();
    fields.objectId = filer->rdSoftPointerId();
    fields.minPoint = filer->rdPoint3d();
    fields.maxPoint = filer->rdPoint3d();
    return eOk;
}

void TableCellScheme::takeScheme(SchemeFields&& fields) {
    takeBase(std::move(fields.base));
    m_objectId = fields.objectId;
    g_sharedExtents.set(fields.minPoint, fields.maxPoint);
}

// ---- TableCellSchemeByBar

void TableCellSchemeByBar::bind() {
    if (g_scheme.living++ > 0) return;
    g_scheme.module = LoadLibraryW(u"PvReoBarSummary.orx");
    if (!g_scheme.module) return;
    g_scheme.draw = GetProcAs<SchemeExport::DrawBarScheme>(g_scheme.module, "drawBarScheme03");
    g_scheme.saveAs = GetProcAs<SchemeExport::DrawBarScheme>(g_scheme.module, "saveAsBarScheme03");
    g_scheme.grips = GetProcAs<SchemeExport::GetSchemeGripPoints>(g_scheme.module, "getSchemeGripPoints");
    g_scheme.moveGrips = GetProcAs<SchemeExport::MoveSchemeGripPointsAt>(g_scheme.module, "moveSchemeGripPointsAt");
}

void TableCellSchemeByBar::unbind() {
    if (--g_scheme.living > 0) return;
    if (g_scheme.module) FreeLibrary(g_scheme.module);
    g_scheme.module = nullptr;
    g_scheme.draw = g_scheme.saveAs = nullptr;
    g_scheme.grips = nullptr;
    g_scheme.moveGrips = nullptr;
}

int32_t TableCellSchemeByBar::livingCount() { return g_scheme.living; }
HMODULE TableCellSchemeByBar::schemeModule() { return g_scheme.module; }
int32_t TableCellSchemeByBar::freeSegStyle() { return g_scheme.freeSegStyle; }

TableCellSchemeByBar::TableCellSchemeByBar(const OdDbObjectId& barDefinition) : TableCellScheme(barDefinition) {
    bind();
}

TableCellSchemeByBar::TableCellSchemeByBar(const TableCellSchemeByBar& other)
    : TableCellScheme(other), m_schemeData(other.m_schemeData) {
    bind();
}

TableCellSchemeByBar::~TableCellSchemeByBar() { unbind(); }

void TableCellSchemeByBar::assign(const TableCell& other) { TableCellScheme::assign(other); }
int32_t TableCellSchemeByBar::kind() const { return kSchemeByBar; }

void TableCellSchemeByBar::measure(bool makeDisplayText, const OdGiTextStyle& style, UnitsAndInputs* units,
                                   const TableRowArray* rows, int32_t column, int32_t row) {
    TableCellScheme::measure(makeDisplayText, style, units, rows, column, row);
    // The column's width comes from its header.
    m_width = 0.0;
}

void TableCellSchemeByBar::setFreeSegStyle(int32_t style) { g_scheme.freeSegStyle = style; }
void TableCellSchemeByBar::freeSchemeData() {
    m_schemeData.clear();
    m_drawnState.clear();
}

const uint8_t* TableCellSchemeByBar::schemeData(uint32_t& length) const {
    length = static_cast<uint32_t>(m_schemeData.size());
    return m_schemeData.empty() ? nullptr : m_schemeData.data();
}

void TableCellSchemeByBar::setSchemeData(const uint8_t* data, uint32_t length) {
    if (!data || length == 0) m_schemeData.clear();
    else m_schemeData.assign(data, data + length);
    m_drawnState.clear();
}

void TableCellSchemeByBar::takeDrawnState() {
    if (m_drawnState.empty()) return;
    m_schemeData = std::move(m_drawnState);
    m_drawnState.clear();
}

std::vector<uint8_t> TableCellSchemeByBar::filerContent(OdDbMemoryFiler* filer) {
    filer->seek(0, OdDb::kSeekFromEnd);
    const OdUInt64 length = filer->tell();
    return std::vector<uint8_t>(filer->data().begin(), filer->data().begin() + static_cast<std::ptrdiff_t>(length));
}

void TableCellSchemeByBar::draw(OdGiWorldDraw* draw, const OdGePoint3d& corner, const OdGeVector3d& alongRow,
                                const OdGeVector3d& upward, double width, double height, double text1Height,
                                int16_t lineColour, int16_t text1Colour, int32_t lineWeight, int32_t text1LineWeight,
                                double text1WidthFactor, const OdDbObjectId& text1Style, double text2Height,
                                uint16_t text2Colour, double text2WidthFactor, const OdDbObjectId& text2Style,
                                int16_t auxLineColour, int32_t auxLineWeight, const OdDbObjectId& auxLineType,
                                bool rotate, bool forSaving) {
    // The sketch box leaves a twentieth of the cell free on every side.
    m_origin = corner + alongRow * (0.05 * width) - upward * (0.95 * height);
    m_xExtent = alongRow * (0.9 * width);
    m_yExtent = upward * (0.9 * height);
    SchemeExport::DrawBarScheme fn = forSaving ? g_scheme.saveAs : g_scheme.draw;
    if (!draw || !fn) return;
    SavedTraits saved(draw);
    OdDbIdMapping mapping;
    OdDbDeepCloneFilerPtr filer = stateFiler(mapping, m_schemeData);
    int16_t lineColourCopy = lineColour, text1ColourCopy = text1Colour, auxColour = auxLineColour;
    uint16_t text2ColourCopy = text2Colour;
    double height1 = text1Height, factor1 = text1WidthFactor, height2 = text2Height, factor2 = text2WidthFactor;
    int32_t auxWeight = auxLineWeight;
    OdDbObjectId style1 = text1Style, style2 = text2Style, auxType = auxLineType;
    const int32_t answer = fn(draw, objectId(), m_origin, m_xExtent, m_yExtent, &lineColourCopy, &text1ColourCopy,
                              &height1, filer.get(), g_scheme.freeSegStyle, rotate ? 1 : 0, &factor1, &style1,
                              text1LineWeight, lineWeight, &height2, &text2ColourCopy, &factor2, &style2, &auxColour,
                              &auxWeight, &auxType);
    // A drawing that reports a new state keeps it unfiled (a drawing for saving never does); drawn again
    // from the filed state, the cell makes it again.
    if (forSaving) return;
    if (answer == 1) m_drawnState = filerContent(filer.get());
    else m_drawnState.clear();
}

int32_t TableCellSchemeByBar::getGripPoints(OdGePoint3dArray& points) {
    if (shownState().empty() || !g_scheme.grips) return 0;
    OdDbIdMapping mapping;
    OdDbDeepCloneFilerPtr filer = stateFiler(mapping, shownState());
    return g_scheme.grips(filer.get(), m_origin, m_xExtent, m_yExtent, &points);
}

int32_t TableCellSchemeByBar::moveGripPointsAt(const OdArray<int32_t>& indices, const OdGeVector3d& offset) {
    if (shownState().empty() || !g_scheme.moveGrips) return 0;
    OdDbIdMapping mapping;
    OdDbDeepCloneFilerPtr filer = stateFiler(mapping, shownState());
    const int32_t answer = g_scheme.moveGrips(filer.get(), m_xExtent, m_yExtent, &indices, offset);
    if (answer != 0) return answer;
    m_schemeData = filerContent(filer.get());
    m_drawnState.clear();
    return 0;
}

void TableCellSchemeByBar::dwgOut(OdDbDwgFiler* filer) const {
    TableCellScheme::dwgOut(filer);
    filer->wrInt32(1);
    filer->wrInt32(0);
    filer->wrInt32(static_cast<int32_t>(m_schemeData.size()));
    if (!m_schemeData.empty()) filer->wrBytes(m_schemeData.data(), static_cast<OdUInt32>(m_schemeData.size()));
}

OdResult TableCellSchemeByBar::dwgIn(OdDbDwgFiler* filer) {
    SchemeFields fields;
    const OdResult r = readScheme(filer, fields);
    if (r != eOk) return r;
    filer->rdInt32();
    filer->rdInt32();
    const int32_t length = filer->rdInt32();
    if (!countFits(filer, length)) return kDamaged;
    std::vector<uint8_t> data(static_cast<size_t>(length));
    if (length > 0) filer->rdBytes(data.data(), static_cast<OdUInt32>(length));
    takeScheme(std::move(fields));
    m_schemeData = std::move(data);
    m_drawnState.clear();
    return eOk;
}

// ---- TableCellSchemeByBlock

TableCellSchemeByBlock::TableCellSchemeByBlock(const OdDbObjectId& block) : TableCellScheme(block), m_extents(emptyBox()) {}

TableCellSchemeByBlock::TableCellSchemeByBlock(const TableCellSchemeByBlock& other)
    : TableCellScheme(other), m_extents(other.m_extents) {}

void TableCellSchemeByBlock::assign(const TableCell& other) { TableCellScheme::assign(other); }
int32_t TableCellSchemeByBlock::kind() const { return kSchemeByBlock; }
int32_t TableCellSchemeByBlock::getGripPoints(OdGePoint3dArray&) { return 0; }
int32_t TableCellSchemeByBlock::moveGripPointsAt(const OdArray<int32_t>&, const OdGeVector3d&) { return 0; }

void TableCellSchemeByBlock::draw(OdGiWorldDraw* draw, const OdGePoint3d& corner, const OdGeVector3d& alongRow,
                                  const OdGeVector3d& upward, double width, double height, double, int16_t, int16_t,
                                  int32_t, int32_t, double, const OdDbObjectId&, double, uint16_t, double,
                                  const OdDbObjectId&, int16_t, int32_t, const OdDbObjectId&, bool, bool) {
    if (!draw || ovedIsDragging()) return;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(objectId().openObject(OdDb::kForRead));
    if (block.isNull()) return;
    const double w0 = std::fabs(m_extents.maxPoint().x - m_extents.minPoint().x);
    const double h0 = std::fabs(m_extents.maxPoint().y - m_extents.minPoint().y);
    // The block's extents, its origin included, give the scale that fits its height into the box.
    OdGeExtents3d blockExtents;
    blockExtents.addPoint(OdGePoint3d::kOrigin);
    std::vector<OdDbEntityPtr> entities;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = it->entity();
        if (entity.isNull()) continue;
        OdGeExtents3d extents;
        if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) blockExtents.addExt(extents);
        entities.push_back(entity);
    }
    const double blockHeight = blockExtents.maxPoint().y - blockExtents.minPoint().y;
    const double scale = blockHeight > 1e-6 ? h0 / blockHeight : 1.0;
    const OdGePoint3d insertion =
        corner - upward * height + alongRow * (0.5 * (width - w0)) + upward * (0.5 * (height - h0));
    const OdGeVector3d xAxis = alongRow * scale, yAxis = upward * scale;
    OdGeMatrix3d transform;
    transform.setCoordSystem(insertion, xAxis, yAxis, xAxis.crossProduct(yAxis));
    SavedTraits saved(draw);
    draw->geometry().pushModelTransform(transform);
    for (const OdDbEntityPtr& entity : entities) draw->geometry().draw(entity.get());
    draw->geometry().popModelTransform();
}

void TableCellSchemeByBlock::dwgOut(OdDbDwgFiler* filer) const {
    TableCellScheme::dwgOut(filer);
    filer->wrInt32(1);
    filer->wrInt32(1);
    filer->wrPoint3d(m_extents.minPoint());
    filer->wrPoint3d(m_extents.maxPoint());
}

OdResult TableCellSchemeByBlock::dwgIn(OdDbDwgFiler* filer) {
    SchemeFields fields;
    const OdResult r = readScheme(filer, fields);
    if (r != eOk) return r;
    filer->rdInt32();
    filer->rdInt32();
    const OdGePoint3d minPoint = filer->rdPoint3d();
    const OdGePoint3d maxPoint = filer->rdPoint3d();
    takeScheme(std::move(fields));
    m_extents.set(minPoint, maxPoint);
    return eOk;
}
