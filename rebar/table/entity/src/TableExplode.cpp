// The explode of a table: its drawing captured into plain entities.
#include "TableExplode.h"

#include "ClassByName.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "OdError.h"
#include "YlShTable.h"

namespace {

// Turns a table into plain entities by letting it draw itself into a geometry that records instead
// of showing. subExplode takes the table's own layer, colour and line properties as the starting
// traits and runs worldDraw against an ExplodeWorldDraw; lines, polylines, texts and block
// references land in the caller's array in drawing order. The geometry keeps one current model
// transform and a stack of saved ones, so pushes and pops must pair up. Text styles are looked up
// or created in the working database. An OdError thrown while drawing takes back what the capture
// added.
OdDbDatabase* workingDatabase() { return ExplodeWorkingDatabase(); }

// Rotation from the X axis, counter-clockwise about Z in radians: a direction of (0, 1, 0) gives
// pi/2 and (0, -1, 0) gives 3*pi/2.
double angleAboutZ(const OdGeVector3d& direction) {
    return OdGeVector3d::kXAxis.angleTo(direction, OdGeVector3d::kZAxis);
}

}  // namespace

// ---- traits

ExplodeSubEntityTraits::ExplodeSubEntityTraits() = default;
ExplodeSubEntityTraits::~ExplodeSubEntityTraits() = default;

// ---- geometry

ExplodeWorldGeometry::ExplodeWorldGeometry(OdRxObjectPtrArray& output, ExplodeSubEntityTraits& traits)
    : ExplodeCaptureGeometry(output, traits) {}

ExplodeWorldGeometry::~ExplodeWorldGeometry() = default;

OdGeMatrix3d ExplodeWorldGeometry::getWorldToModelTransform() const { return m_transform.inverse(); }

void ExplodeWorldGeometry::pushModelTransform(const OdGeMatrix3d& xfm) {
    m_saved.push_back(m_transform);
    // The new transform goes on the right, so it acts on points first and the outer ones after it:
    // a scale of 2 pushed inside a shift of 10 along X takes x = 1 to 12.
    m_transform = m_transform * xfm;
}

void ExplodeWorldGeometry::pushModelTransform(const OdGeVector3d& offset) {
    m_saved.push_back(m_transform);
    m_transform = m_transform * OdGeMatrix3d::translation(offset);
}

void ExplodeWorldGeometry::popModelTransform() {
    // A pop without a matching push leaves the current transform as it is.
    if (m_saved.empty()) return;
    m_transform = m_saved.back();
    m_saved.pop_back();
}

void ExplodeWorldGeometry::add(OdDbEntity* entity, bool transform) {
    traits().applyTo(entity);
    // Callers that have already placed the entity in world coordinates pass false, or the
    // transform would count twice.
    if (transform) entity->transformBy(m_transform);
    m_output.append(OdRxObjectPtr(entity));
}

void ExplodeWorldGeometry::polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d*,
                                    OdGsMarker) {
    // Fewer than two points draw nothing; n points give n - 1 separate lines, so a closed outline
    // must repeat its first point.
    if (numVertices < 2 || !vertexList) return;
    for (OdInt32 i = 1; i < numVertices; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(m_transform * vertexList[i - 1]);
        line->setEndPoint(m_transform * vertexList[i]);
        add(line.get(), false);
    }
}

void ExplodeWorldGeometry::worldLine(const OdGePoint3d points[2]) {
    // polyline applies the model transform, so the world points are first taken back through its
    // inverse and come out where they were given.
    const OdGeMatrix3d toModel = getWorldToModelTransform();
    const OdGePoint3d model[2] = {toModel * points[0], toModel * points[1]};
    polyline(2, model);
}

void ExplodeWorldGeometry::pline(const OdGiPolyline& polyline, OdUInt32, OdUInt32) {
    const OdRxObjectPtr behind = polyline.getDbPolyline();
    // The copy is made from the database polyline; without one, this error travels up to
    // subExplode and ends the whole explode.
    if (behind.isNull()) throw OdError(eNotThatKindOfClass);
    const OdDbPolylinePtr source = behind;  // the kit's error for a wrong class
    // Created from the source's runtime class, so a derived polyline keeps its class.
    OdDbPolylinePtr copy = OdDbPolyline::cast(source->isA()->create());
    if (copy.isNull()) throw OdError(eNotThatKindOfClass);
    OdDbIdMapping idMap;
    OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
    filer->setFilerType(OdDb::kDeepCloneFiler);
    source->dwgOutFields(filer.get());
    // Writing leaves the filer at its end; reading must start again from the first field.
    filer->rewind();
    copy->dwgInFields(filer.get());
    add(copy.get(), true);
}

void ExplodeWorldGeometry::text(const OdGePoint3d& position, const OdGeVector3d& normal,
                                const OdGeVector3d& direction, const OdChar* msg, OdInt32, bool,
                                const OdGiTextStyle* pTextStyle) {
    OdDbTextPtr text = OdDbText::createObject();
    // Position, normal and rotation are set in model coordinates; add then moves the finished text
    // to world.
    text->setPosition(position);
    text->setNormal(normal);
    text->setRotation(angleAboutZ(direction));
    text->setTextString(OdString(msg ? msg : u""));
    if (pTextStyle) {
        const OdDbObjectId style = ExplodeTextStyleRecord(*pTextStyle);
        if (!style.isNull()) text->setTextStyle(style);
        // The kit takes only positive heights and width factors: a text of none keeps the defaults.
        if (pTextStyle->textSize() > 0.0) text->setHeight(pTextStyle->textSize());
        if (pTextStyle->xScale() > 0.0) text->setWidthFactor(pTextStyle->xScale());
    }
    add(text.get(), true);
}

void ExplodeWorldGeometry::text(const OdGePoint3d& position, const OdGeVector3d& normal,
                                const OdGeVector3d& direction, double height, double width, double oblique,
                                const OdString& msg) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(position);
    if (height > 0.0) text->setHeight(height);
    if (width > 0.0) text->setWidthFactor(width);
    text->setOblique(oblique);
    text->setTextString(msg);
    text->setNormal(normal);
    text->setRotation(angleAboutZ(direction));
    add(text.get(), true);
}

void ExplodeWorldGeometry::draw(const OdGiDrawable* drawable) {
    if (!drawable) return;
    if (OdRxClass* attribute = ClassNamed(u"OdDbAttributeDefinition"))
        if (drawable->isKindOf(attribute)) return;
    if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(drawable).get()) {
        // A block with an object id becomes one reference under the current transform; a block
        // without one is drawn piece by piece below.
        if (!block->objectId().isNull()) {
            OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
            traits().applyTo(reference.get());
            reference->setBlockTransform(m_transform);
            reference->setBlockTableRecord(block->objectId());
            m_output.append(OdRxObjectPtr(reference.get()));
            return;
        }
    }
    if (m_owner) drawable->worldDraw(m_owner);
}

// ---- context and draw

ExplodeWorldDraw::ExplodeWorldDraw(OdRxObjectPtrArray& output) : ExplodeCaptureDraw(output) {
    // draw hands this owner to nested drawables, so their output reaches the same array; without
    // an owner they would be skipped.
    m_geometry.setOwner(this);
}

ExplodeWorldDraw::~ExplodeWorldDraw() = default;


// ---- text style records

OdDbObjectId ExplodeTextStyleRecord(const OdGiTextStyle& style) {
    OdDbDatabase* db = workingDatabase();
    if (!db) return OdDbObjectId();
    // A style without a name is filed under its big font file.
    const OdString name = style.styleName().isEmpty() ? style.bigFontFileName() : style.styleName();
    // A style of no name makes no record: the text keeps the drawing's default.
    if (name.isEmpty()) return OdDbObjectId();
    OdDbObjectPtr object;
    if (db->getTextStyleTableId().openObject(object, OdDb::kForWrite) != eOk) return OdDbObjectId();
    OdDbSymbolTable* table = OdDbSymbolTable::cast(object).get();
    if (!table) return OdDbObjectId();
    // Other texts of the drawing use a record it has: it serves as it stands.
    const OdDbObjectId existing = table->getAt(name);
    if (!existing.isNull()) return existing;
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
    OdString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    style.font(typeface, bold, italic, charset, pitchAndFamily);
    record->setFont(typeface, bold, italic, charset, pitchAndFamily);
    record->setFileName(style.fileName());
    record->setBigFontFileName(style.bigFontFileName());
    record->setIsVertical(style.isVertical());
    record->setObliquingAngle(style.obliquingAngle());
    record->setTextSize(style.textSize());
    record->setXScale(style.xScale());
    // The name must be in place before add, since the symbol table files its records by name.
    record->setName(name);
    return table->add(record.get());
}

// ---- the table's explode

OdResult YlShTable::subExplode(OdRxObjectPtrArray& entitySet) const {
    // Count of entities the caller already had: with 3 before and 40 captured, a failure shrinks
    // the array to 3 again.
    const unsigned before = entitySet.size();
    ExplodeWorldDraw capture(entitySet);
    OdGiSubEntityTraits& traits = capture.subEntityTraits();
    traits.setLayer(layerId());
    traits.setColor(colorIndex());
    traits.setLineType(linetypeId());
    traits.setLineTypeScale(linetypeScale());
    traits.setLineWeight(lineWeight());
    try {
        worldDraw(&capture);
    } catch (const OdError& e) {
        // A light polyline of no database polyline, or a place the kit refuses (a damaged table's
        // lengths): nothing of the table is handed back, and the host is told why.
        entitySet.resize(before);
        return e.code();
    }
    return eOk;
}
