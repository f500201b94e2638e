// The explode collector: each primitive drawn becomes a drawing entity with the traits in force.
#include "TZExplodeDraw.h"

#include "DbArc.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLineSeg3d.h"

namespace {

OdDbDatabase* workingDatabase() { return ExplodeWorkingDatabase(); }

double angleAboutZ(const OdGeVector3d& direction) {
  return OdGeVector3d::kXAxis.angleTo(direction, OdGeVector3d::kZAxis);
}

}  // namespace

// ---- traits

TZExplodeSubEntityTraits::TZExplodeSubEntityTraits() : ExplodeCaptureTraits(kOdGiFillNever) {
  m_mapper.setProjection(OdGiMapper::kBox);
  m_mapper.setUTiling(OdGiMapper::kCrop);
  m_mapper.setVTiling(OdGiMapper::kCrop);
  m_mapper.setAutoTransform(OdGiMapper::kNone);
}

TZExplodeSubEntityTraits::~TZExplodeSubEntityTraits() = default;

OdCmEntityColor TZExplodeSubEntityTraits::trueColor() const { return OdCmEntityColor(OdCmEntityColor::kByColor); }

// ---- geometry

TZExplodeGeometry::TZExplodeGeometry(OdRxObjectPtrArray& output, TZExplodeSubEntityTraits& traits)
    : ExplodeCaptureGeometry(output, traits) {}

TZExplodeGeometry::~TZExplodeGeometry() = default;

// The traits are applied once, at the moment of drawing. The output holds its own reference to the
// same object, so the caller's pointer may go out of scope or, as in polyline, go on changing the
// entity.
void TZExplodeGeometry::add(OdDbEntity* entity) {
  m_traits.applyTo(entity, false);
  m_output.append(OdRxObjectPtr(entity));
}

void TZExplodeGeometry::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
  if (m_traits.fillType() == kOdGiFillAlways) {
    // A disc: a closed ring of two half circles whose width is the radius.
    const OdGePoint3d c = OdGeMatrix3d::worldToPlane(normal) * center;
    OdDbPolylinePtr ring = OdDbPolyline::createObject();
    ring->setNormal(normal);
    // Polyline vertices are 2D points in the plane of the normal, so the centre was brought into
    // plane coordinates first and its z becomes the elevation.
    ring->setElevation(c.z);
    // A bulge of 1 is a half circle. With radius 10 the vertices stand 5 to either side of the
    // centre, and the width of 10 covers the distances 0 to 10 from it, which fills the disc.
    ring->addVertexAt(0, OdGePoint2d(c.x - radius / 2.0, c.y), 1.0);
    ring->addVertexAt(1, OdGePoint2d(c.x + radius / 2.0, c.y), 1.0);
    ring->setClosed(true);
    ring->setConstantWidth(radius);
    add(ring.get());
    return;
  }
  OdDbCirclePtr entity = OdDbCircle::createObject();
  entity->setCenter(center);
  entity->setNormal(normal);
  entity->setRadius(radius);
  add(entity.get());
}

void TZExplodeGeometry::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                    const OdGeVector3d& startVector, double sweepAngle, OdGiArcType) {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(center);
  arc->setNormal(normal);
  arc->setRadius(radius);
  const double start = OdGeVector3d::kXAxis.angleTo(startVector, normal);
  arc->setStartAngle(start);
  // Not reduced to one turn: a start of 270 degrees with a sweep of 180 gives an end of 450.
  arc->setEndAngle(start + sweepAngle);
  add(arc.get());
}

void TZExplodeGeometry::circularArc(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint,
                                    const OdGePoint3d& thirdPoint, OdGiArcType) {
  const OdGeCircArc3d through(firstPoint, secondPoint, thirdPoint);
  const OdGeVector3d normal = through.normal();
  // Turns an angle of the curve, counted from its reference vector, into one for the arc entity.
  // With the normal along -Z the entity counts from world -X the other way round, so a world
  // direction at 30 degrees becomes 150.
  auto angleOf = [&](double a) {
    OdGeVector3d direction = through.refVec();
    direction.rotateBy(a, normal);
    const double angle = angleAboutZ(direction);
    return normal.isCodirectionalTo(OdGeVector3d::kZAxis) ? angle : OdaPI - angle;
  };
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(through.center());
  arc->setNormal(normal);
  arc->setRadius(through.radius());
  arc->setStartAngle(angleOf(through.startAng()));
  arc->setEndAngle(angleOf(through.endAng()));
  add(arc.get());
}

// Points (0,0), (1,0), (3,0), (3,2) give two lines: (0,0) to (3,0) and (3,0) to (3,2). A segment
// that doubles back is parallel but not codirectional, so it starts a new entity.
void TZExplodeGeometry::polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d*, OdGsMarker) {
  if (numVertices < 2 || !vertexList) return;
  OdDbLinePtr last;
  OdGeVector3d lastDirection;
  for (OdInt32 i = 1; i < numVertices; ++i) {
    const OdGeVector3d direction = vertexList[i] - vertexList[i - 1];
    // A straight continuation lengthens the line before it.
    if (!last.isNull() && direction.isCodirectionalTo(lastDirection)) {
      // This line is already in the output; its end point is moved there.
      last->setEndPoint(vertexList[i]);
    } else {
      last = OdDbLine::createObject();
      last->setStartPoint(vertexList[i - 1]);
      last->setEndPoint(vertexList[i]);
      add(last.get());
    }
    lastDirection = direction;
  }
}

// Four corners make a solid whatever the fill type, three only when filling is on. Other counts go
// to polyline and come out as lines.
void TZExplodeGeometry::polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) {
  if (!vertexList) return;
  if (numVertices == 4 || (numVertices == 3 && m_traits.fillType() == kOdGiFillAlways)) {
    // A solid draws its corners 0, 1, 3, 2: the points go in that order, a triangle repeating corner 2.
    OdDbSolidPtr solid = OdDbSolid::createObject();
    solid->setPointAt(0, vertexList[0]);
    solid->setPointAt(1, vertexList[1]);
    solid->setPointAt(2, numVertices == 4 ? vertexList[3] : vertexList[2]);
    solid->setPointAt(3, vertexList[2]);
    add(solid.get());
    return;
  }
  polyline(numVertices, vertexList);
}

void TZExplodeGeometry::pline(const OdGiPolyline& source, OdUInt32, OdUInt32) {
  // The whole polyline, whatever part was asked for.
  OdDbPolylinePtr copy = OdDbPolyline::createObject();
  copy->setNormal(source.normal());
  copy->setElevation(source.elevation());
  copy->setThickness(source.thickness());
  // Bulge and widths belong to the segment that leaves vertex i, so they are copied together with
  // that vertex.
  for (unsigned i = 0; i < source.numVerts(); ++i) {
    OdGePoint2d p;
    source.getPointAt(i, p);
    double startWidth = 0.0, endWidth = 0.0;
    source.getWidthsAt(i, startWidth, endWidth);
    copy->addVertexAt(i, p, source.getBulgeAt(i), startWidth, endWidth);
  }
  copy->setClosed(source.isClosed());
  add(copy.get());
}

// No text style is set in this overload; height, width factor and oblique angle come straight from
// the arguments.
void TZExplodeGeometry::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                             double height, double width, double oblique, const OdString& msg) {
  OdDbTextPtr text = OdDbText::createObject();
  text->setPosition(position);
  text->setHeight(height);
  text->setWidthFactor(width);
  text->setOblique(oblique);
  text->setTextString(msg);
  text->setNormal(normal);
  text->setRotation(angleAboutZ(direction));
  add(text.get());
}

// The length and the flag after it are not used: msg is read up to its terminating zero. A null
// msg gives an empty text, and without a style the entity keeps the height and width factor it was
// created with.
void TZExplodeGeometry::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                             const OdChar* msg, OdInt32, bool, const OdGiTextStyle* pTextStyle) {
  OdDbTextPtr text = OdDbText::createObject();
  text->setPosition(position);
  text->setNormal(normal);
  text->setRotation(angleAboutZ(direction));
  text->setTextString(OdString(msg ? msg : u""));
  if (pTextStyle) {
    OdDbObjectId style;
    FindOrCreateTextStyle(*pTextStyle, style);
    text->setTextStyle(style);
    text->setHeight(pTextStyle->textSize());
    text->setWidthFactor(pTextStyle->xScale());
  }
  add(text.get());
}

// ---- context and draw

TZExplodeDraw::TZExplodeDraw(OdRxObjectPtrArray& output) : ExplodeCaptureDraw(output) {}

TZExplodeDraw::~TZExplodeDraw() = default;

// ---- text styles

namespace {
// The record of that name in the working drawing's text style table, made from the style when missing.
void TextStyleRecord(const OdGiTextStyle& style, const OdString& name, OdDbObjectId& id) {
  // Without a working drawing, or when its style table does not open, id is left as the caller set
  // it.
  OdDbDatabase* db = workingDatabase();
  if (!db) return;
  // A style without any name (a text drawn with the kit's defaults) is the drawing's standard one: a record
  // cannot be made without a name.
  if (name.isEmpty()) {
    id = db->getTextStyleStandardId();
    return;
  }
  OdDbObjectPtr object;
  // Opened for writing from the start, since a missing record is added to this same table.
  if (db->getTextStyleTableId().openObject(object, OdDb::kForWrite) != eOk) return;
  OdDbSymbolTable* table = OdDbSymbolTable::cast(object).get();
  if (!table) return;
  // A record of the drawing serves as it is: other texts use it too.
  const OdDbObjectId existing = table->getAt(name);
  if (!existing.isNull()) {
    id = existing;
    return;
  }
  OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
  record->setFileName(name);
  record->setBigFontFileName(name);
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  style.font(typeface, bold, italic, charset, pitchAndFamily);
  record->setFont(typeface, bold, italic, charset, pitchAndFamily);
  record->setIsVertical(style.isVertical());
  record->setObliquingAngle(style.obliquingAngle());
  record->setTextSize(style.textSize());
  record->setXScale(style.xScale());
  // The table finds records by name, so the name must be set before add; getAt then finds this
  // record for the next text of the same style.
  record->setName(name);
  id = table->add(record.get());
}
}  // namespace

// A style without a name is looked up, and if need be created, under its font file name. Two
// nameless styles with the same file therefore share one record, which keeps the size of the
// first.
void FindOrCreateTextStyle(const OdGiTextStyle& style, OdDbObjectId& id) {
  TextStyleRecord(style, style.styleName().isEmpty() ? style.fileName() : style.styleName(), id);
}

// Differs from FindOrCreateTextStyle in the fallback alone: a nameless style goes by its big font
// file name, and when that is empty too it ends at the drawing's standard style.
void DbTextStyleFromGiTextStyle(const OdGiTextStyle& style, OdDbObjectId& id) {
  TextStyleRecord(style, style.styleName().isEmpty() ? style.bigFontFileName() : style.styleName(), id);
}
