// Conversions of rotated and aligned dimensions (size-arrow dimensions of two points) and of leaders
// (notes of one point per vertex, with a cell holding their multiline text), their text, parts and
// symbology taken from the DGN counterpart of their dimension style.
#include <cmath>

#include "DbAlignedDimension.h"
#include "DbDimension.h"
#include "DbLeader.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "DgnConversions.h"
#include "DgnSymbology.h"
#include "Ge/GePlane.h"

namespace OV_DGN_EXPORT {

namespace {
// Turns rotated dimensions, aligned dimensions and leaders into DGN dimension elements. The two
// dimension kinds meet in exportLinearDimension, which appends the element, links its block, adds
// two points and then applies text, geometry and symbology. Leaders build a note with one point
// per vertex in their own exportEntity, but share the helpers for text format, text info and
// geometry. Those helpers find the DGN style through the context, so the dimension styles have to
// be exported and recorded beforehand. Coordinates and lengths pass through the context's scale,
// which has to be set by then too.
constexpr OdUInt16 kDimensionBlockApp = 10004;
// Height, in drawing units, at which the fixed proportions in dimensionGeometry hold as written;
// other text heights and arrow sizes are related to it by division.
constexpr double kReferenceTextHeight = 0.18;
// The kit's text alignment codes the points take.
constexpr OdUInt32 kFirstPointJustification = 3, kOtherPointJustification = 2;
// A style color with this value counts as not given: applyDimensionStyleSymbology then leaves the
// element the color it already has.
constexpr OdUInt32 kUnsetColor = OdUInt32(-2);

// The style the entity is drawn by: its own, else the drawing's current one (as the kit reads it).
OdDbObjectId styleIdOf(const OdDbObjectId& own, const OdDbEntity& entity) {
  // An entity in no drawing keeps its null id. The context never records a null id, so dgnStyleOf
  // then fails on it instead of picking some other style.
  if (own.isNull() && entity.database()) return entity.database()->getDIMSTYLE();
  return own;
}

// The DGN counterpart of the dimension style, which the dimension-style step made; the kit error when
// there is none.
OdDgDimStyleTableRecordPtr dgnStyleOf(const OdDbObjectId& dwgStyle, DgnExportContext* context) {
  // dgnIdOf answers a null id for a style that was not exported, and safeOpenObject throws on it.
  // Past this line e is therefore not null, and e->isA() in the error below can be called.
  OdDgElementPtr e = context->dgnIdOf(dwgStyle).safeOpenObject();
  OdDgDimStyleTableRecordPtr style = odDgKindOf<OdDgDimStyleTableRecord>(e.get());
  if (style.isNull()) throw OdError_NotThatKindOfClass(e->isA(), OdDgDimStyleTableRecord::desc());
  return style;
}

// The accuracies are copied as the DGN style holds them, so they must already be DGN accuracy
// codes there, not counts of decimal places.
void dimensionTextFormat(const OdDbObjectId& dwgStyle, OdDgDimension* element, DgnExportContext* context) {
  OdDgDimStyleTableRecordPtr style = dgnStyleOf(dwgStyle, context);
  OdDgDimTextFormat format;
  format.primaryAccuracy = style->getPrimaryAccuracy();
  format.secondaryAccuracy = style->getSecondaryAccuracy();
  format.angleMeasure = true;
  element->setDimTextFormat(format);
}

void dimensionTextInfo(const OdDbObjectId& dwgStyle, OdDbEntity* entity, OdDgDimension* element, DgnExportContext* context) {
  OdDgDimStyleTableRecordPtr style = dgnStyleOf(dwgStyle, context);
  OdDgDimTextInfo info;
  // The color comes from the entity itself, while font, size and weight come from the style. Two
  // dimensions of one style can thus differ in text color but not in text size.
  info.colorIndex = dgnColorIndexOf(entity->color());
  info.useColor = true;
  info.fontEntryId = style->getTextFontId();
  info.width = info.height = style->getTextHeight();
  info.weight = style->getDimensionLineWeight();
  element->setDimTextInfo(info);
}

// Reads two styles: text height and extension line distances from the DGN counterpart, arrow size
// and center mark size from the drawing's own record. dwgStyle must therefore still open as a
// dimension style of the drawing.
void dimensionGeometry(const OdDbObjectId& dwgStyle, OdDgDimension* element, DgnExportContext* context) {
  OdDgDimStyleTableRecordPtr style = dgnStyleOf(dwgStyle, context);
  OdDbDimStyleTableRecordPtr dwg = dwgStyle.safeOpenObject();
  // Since this height is scaled already, it goes into textMargin as it is; passing it through
  // scaleLength would apply the scale twice.
  const double t = style->getTextHeight();  // UORs already
  // Both sides of the division are in UORs, so k is a plain ratio: a text height of 0.36 drawing
  // units gives k = 2 at whatever scale. The margin then becomes scaleLength(1.26) and the stack
  // offset scaleLength(0.9).
  const double k = t / context->scaleLength(kReferenceTextHeight);
  OdDgDimGeometry g;
  g.textLift = context->scaleLength(0.09);
  g.witnessLineOffset = context->scaleLength(style->getExtensionLineOffset());
  g.witnessLineExtend = context->scaleLength(style->getExtensionLineExtension());
  g.textMargin = t;
  g.terminatorWidth = context->scaleLength(dwg->dimasz());
  // The height works out at a third of the arrow size: a dimasz of 0.18 gives 0.06 and one of 0.36
  // gives 0.12, before scaling.
  g.terminatorHeight = context->scaleLength(0.06 * dwg->dimasz() / kReferenceTextHeight);
  g.margin = context->scaleLength(0.63 * k);
  g.stackOffset = context->scaleLength(0.45 * k);
  g.centerSize = context->scaleLength(dwg->dimcen());
  element->setDimGeometry(g);
}

void applyDimensionStyleSymbology(OdDbDimension* dimension, OdDgDimension* element, OdDgElement* owner,
                                  DgnExportContext* context) {
  OdDgDimStyleTableRecordPtr style = dgnStyleOf(styleIdOf(dimension->dimensionStyle(), *dimension), context);
  if (style->getDimensionColor() != kUnsetColor) element->setColorIndex(style->getDimensionColor());
  if (style->getExtensionLineColor() != kUnsetColor) element->setAltColorIndex(style->getExtensionLineColor());
  // Starts at 0 so that the fallback below has a defined value when the entity's linetype has no
  // entry.
  OdInt32 found = 0;
  if (lineStyleEntryOf(context, dimension->database(), owner->database(), dimension->linetypeId(), found))
    element->setAltLineStyleEntryId(found);
  // A style entry of 0 counts as no line style of its own, and the entity's linetype takes over.
  // The alternate line style above comes from the entity alone.
  element->setLineStyleEntryId(style->getDimensionLineStyle() != 0 ? style->getDimensionLineStyle() : found);
  element->setAltLineWeight(style->getExtensionLineWeight());
}

// The link to the shared cell definition of the dimension's block. The kit's own dimensions have no
// block (they draw their pieces): they get no link.
void linkDimensionBlock(const OdDbDimension& dimension, OdDgElement* element, DgnExportContext* context) {
  // A null block is a normal case and returns quietly. A block that is set but has no shared cell
  // definition recorded for it is an error, so block definitions must be recorded before the
  // dimensions that use them.
  const OdDbObjectId block = dimension.dimBlockId();
  if (block.isNull()) return;
  OdDgElementPtr e = context->dgnIdOf(block).safeOpenObject();
  if (odDgKindOf<OdDgSharedCellDefinition>(e.get()).isNull())
    throw OdError_NotThatKindOfClass(e->isA(), OdDgSharedCellDefinition::desc());
  OdDgDepLinkageElementId linkage;
  linkage.add(e->elementId().getHandle());
  linkage.appId = kDimensionBlockApp;
  linkage.appValue = 1;
  element->addLinkage(linkage.toLinkage());
}

// The offset of the first extension point from the dimension line, across it: in the dimension's own
// frame (its plane's axes turned by -angle) unless the angle is 0.
double offsetToDimensionLine(const OdDbDimension& dimension, double angle, OdGePoint3d p1, OdGePoint3d pd) {
  // Both points are taken by value, so turning them here leaves the caller's coordinates
  // untouched. Worked case in the XY plane with an angle of 90 degrees: u becomes (0, -1) and v
  // (1, 0), so p1 (2, 5) turns into (5, -2) and pd (7, 1) into (1, -7). The result is -2 + 7 = 5,
  // the distance across a vertical dimension line at x = 7. At angle 0 it is simply p1.y - pd.y.
  OdGePlane plane;
  OdDb::Planarity planarity;
  if (std::fabs(angle) > 1e-8 && dimension.getPlane(plane, planarity) == eOk) {
    OdGePoint3d origin;
    OdGeVector3d u, v, n = dimension.normal();
    plane.get(origin, u, v);
    u.rotateBy(-angle, n);
    v.rotateBy(-angle, n);
    u.normalize(), v.normalize(), n.normalize();
    OdGeMatrix3d frame;
    frame.setCoordSystem(OdGePoint3d::kOrigin, u, v, n);
    p1.transformBy(frame);
    pd.transformBy(frame);
  }
  return p1.y - pd.y;
}

// What rotated and aligned dimensions share; Dimension is the class whose points are read.
template <class Dimension>
OdDgElementPtr exportLinearDimension(Dimension* dimension, OdDgDimSizeArrow* element, double angle, OdDgElement* owner,
                                     DgnExportContext* context) {
  // The defaults come from the owner's database, and the element joins its owner before rotation,
  // link and points are set.
  element->setDatabaseDefaults(owner->database(), false);
  appendToOwner(owner, element);
  OdGeQuaternion q;
  // When rotationOf answers false no rotation is set, and the element keeps the one it was created
  // with.
  if (rotationOf(*dimension, dimension->normal(), angle + M_PI, q)) element->setRotation(q);
  linkDimensionBlock(*dimension, element, context);

  const OdGePoint3d p1 = dimension->xLine1Point(), p2 = dimension->xLine2Point(), pd = dimension->dimLinePoint();
  OdDgDimPoint point;
  point.point = context->scalePoint3d(p1);
  // The offset is measured on unscaled drawing coordinates and scaled once, here.
  point.offsetToDimLine = context->scaleLength(offsetToDimensionLine(*dimension, angle, p1, pd));
  point.justification = kFirstPointJustification;
  point.witnessControlLocal = true;
  point.useAltSymbology = true;
  element->addPoint(point);
  // The same point object is used again, so the local witness control and the alternate symbology
  // set for the first point hold for the second as well. The offset has to be reset because it
  // would carry over too.
  point.point = context->scalePoint3d(p2);
  point.offsetToDimLine = 0.0;
  point.justification = kOtherPointJustification;
  element->addPoint(point);

  for (OdDgDimension::Flag f : {OdDgDimension::kEmbed, OdDgDimension::kHorizontal, OdDgDimension::kJoiner,
                                OdDgDimension::kLeadingZero2, OdDgDimension::kLeadingZeros, OdDgDimension::kNoAutoTextLift,
                                OdDgDimension::kStackFraction, OdDgDimension::kTrailingZeros, OdDgDimension::kTrailingZeros2})
    element->setFlag(f, true);
  // The clearing pass comes second, so both settings end up off; swapping the two values would
  // leave them on.
  for (bool on : {true, false}) element->setToolSetting(0, on), element->setToolSetting(1, on);

  element->setAltLineWeight(dgnWeightOf(dimension->lineWeight()));
  element->setAltColorIndex(dgnColorIndexOf(dimension->color()));
  copySymbology(dimension, element, context);

  // Resolved once, so that text format, text info and geometry all read the same style even when
  // the dimension names none and the drawing's current style steps in.
  const OdDbObjectId style = styleIdOf(dimension->dimensionStyle(), *dimension);
  dimensionTextFormat(style, element, context);
  dimensionTextInfo(style, dimension, element, context);
  dimensionGeometry(style, element, context);
  // Has to follow the entity's own symbology: the style's colors, where given, and its weights
  // replace what was set above. Called earlier, it would be overwritten by the entity's values.
  applyDimensionStyleSymbology(dimension, element, owner, context);
  return OdDgElementPtr(element);
}

// Serves leaders as well as dimensions. The pointer returned holds no reference of its own and is
// valid while the caller keeps the entity open. A null entity ends in the same error as one of the
// wrong class.
template <class Dimension>
Dimension* dimensionOf(OdDbEntity* entity) {
  Dimension* d = Dimension::cast(entity).get();
  if (!d) throw OdError_NotThatKindOfClass(entity ? entity->isA() : nullptr, Dimension::desc());
  return d;
}

// Lets the conversions use owner->database() without checking it again. It runs before anything is
// appended, so a bad owner leaves no element behind.
OdDgElement* checkedOwner(OdDgElement* owner) {
  if (!owner || !owner->database()) throw OdError(eNotInDatabase);
  return owner;
}
}  // namespace

OdDgElementPtr OdDbRotatedDimensionPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbRotatedDimension* dimension = dimensionOf<OdDbRotatedDimension>(entity);
  OdDgDimSizeArrowPtr element = OdDgDimSizeArrow::createObject();
  // The rotation stored in the dimension is passed on as it is, in radians; the shared function
  // uses it for both the element's rotation and the offset of the first point.
  return exportLinearDimension(dimension, element.get(), dimension->rotation(), checkedOwner(owner), context);
}

OdDgElementPtr OdDbAlignedDimensionPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbAlignedDimension* dimension = dimensionOf<OdDbAlignedDimension>(entity);
  OdDgDimSizeArrowPtr element = OdDgDimSizeArrow::createObject();
  const double angle = (dimension->xLine2Point() - dimension->dimLinePoint()).angleTo(OdGeVector3d::kXAxis) - M_PI / 2;
  return exportLinearDimension(dimension, element.get(), angle, checkedOwner(owner), context);
}

// Builds the note first and then, for a leader with multiline text, a cell beside it in the same
// owner. The cell holds the text and, where there is one, the hook line.
OdDgElementPtr OdDbLeaderPE::exportEntity(OdDbEntity* entity, OdDgElement* owner, DgnExportContext* context) const {
  OdDbLeader* leader = dimensionOf<OdDbLeader>(entity);
  OdDgDatabase* db = checkedOwner(owner)->database();
  OdDgDimNotePtr note = newDgnElement<OdDgDimNote>(db);
  appendToOwner(owner, note.get());
  for (OdDgDimension::Flag f : {OdDgDimension::kEmbed, OdDgDimension::kJoiner, OdDgDimension::kLeadingZeros,
                                OdDgDimension::kNoAutoTextLift, OdDgDimension::kStackFraction})
    note->setFlag(f, true);

  // The hook line carries the last point on by one arrow size along the annotation (or against it).
  OdGePoint3d b;
  // b outlives the loop on purpose: afterwards it holds the last point with the hook shift
  // applied, which becomes the cell's origin and the start of the hook line.
  const int n = leader->numVertices();
  for (int i = 0; i < n; ++i) {
    b = leader->vertexAt(i);
    if (leader->hasHookLine() && i == n - 1) {
      OdGeVector3d a = leader->annotationXDir();
      // A zero direction cannot be normalized. It is left as it is, which makes the shift zero and
      // keeps the last point on its vertex.
      if (!a.isZeroLength()) a.normalize();
      // With the last vertex at (10, 5), direction (1, 0) and an arrow size of 0.18, the point
      // moves to (10.18, 5) when the hook runs along the direction and to (9.82, 5) when it runs
      // against it.
      const double d = leader->isHookLineOnXDir() ? leader->dimasz() : -leader->dimasz();
      b += a * d;
    }
    OdDgDimPoint point;
    point.point = context->scalePoint3d(b);
    point.witnessControlLocal = true;
    point.useAltSymbology = true;
    point.justification = i == 0 ? kFirstPointJustification : kOtherPointJustification;
    // The first point alone keeps its witness line.
    point.noWitnessLine = i != 0;
    note->addPoint(point);
  }

  copySymbology(leader, note.get(), context);
  const OdDbObjectId style = styleIdOf(leader->dimensionStyle(), *leader);
  dimensionTextInfo(style, leader, note.get(), context);
  dimensionTextFormat(style, note.get(), context);
  dimensionGeometry(style, note.get(), context);
  OdInt32 lineStyle = 0;
  if (lineStyleEntryOf(context, leader->database(), db, leader->linetypeId(), lineStyle)) note->setAltLineStyleEntryId(lineStyle);

  if (leader->annoType() != OdDbLeader::kMText) return OdDgElementPtr();
  // openObject answers null for an erased annotation where safeOpenObject would throw, so a leader
  // that has lost its text still comes out as a plain note.
  OdDbObjectPtr annotation = leader->annotationObjId().openObject();
  if (annotation.isNull()) return OdDgElementPtr(note.get());  // no text left to carry
  OdDbMTextPtr mtext = OdDbMText::cast(annotation);
  if (mtext.isNull()) throw OdError_NotThatKindOfClass(annotation->isA(), OdDbMText::desc());

  OdDgCellHeader3dPtr cell = newDgnElement<OdDgCellHeader3d>(db);
  appendToOwner(owner, cell.get());
  cell->setOrigin(context->scalePoint3d(b));
  cell->setAnnotationFlag(true);
  copySymbology(mtext.get(), cell.get(), context);
  // The cell is passed as the owner, so the text lands inside the cell and not beside it in the
  // model.
  m_annotation.exportEntity(mtext.get(), cell.get(), context);
  // The count is checked because vertexAt(n - 1) below needs at least one vertex.
  if (leader->hasHookLine() && n > 0) {
    OdDgLine3dPtr hook = newDgnElement<OdDgLine3d>(db);
    hook->setStartPoint(context->scalePoint3d(b));
    // Read from the leader again because b has already been moved; the line spans the gap between
    // the true last vertex and the shifted point.
    hook->setEndPoint(context->scalePoint3d(leader->vertexAt(n - 1)));
    hook->addLinkage(OdDgAttributeLinkage::lineStyleModification(false, 1.0));
    appendToOwner(cell.get(), hook.get());
    copySymbology(leader, hook.get(), context);
  }
  // The leader's element is its note (the hook line took the leader's symbology, not its place).
  context->setDgnIdOf(leader->objectId(), note->elementId());
  return OdDgElementPtr(note.get());
}

}  // namespace OV_DGN_EXPORT
