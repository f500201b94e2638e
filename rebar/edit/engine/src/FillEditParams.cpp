// Filling the edit record with what the selected bars, cuts, schemes or definitions have in common.
#include <cmath>

#include "DbCmColor.h"
#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "EditGeometry.h"
#include "EditEngine.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "sds.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The overloads take the size from the array type, so copying into a field of another length does
// not compile until an overload for it is added.
int32_t countOf(const char16_t (&)[50]) { return 50; }
int32_t countOf(const char16_t (&)[100]) { return 100; }
template <class Field>
void copyText(Field& field, const char16_t* text) {
  CopyFieldText(field, countOf(field), text);
}

// The steel grade up to its first comma.
std::u16string gradeOf(const YlRcBarDefinition* definition) {
  // Text without a comma is kept whole and a null text reads as empty, so two definitions without
  // a material agree with each other.
  const char16_t* text = definition->getBarMaterial();
  std::u16string grade = text ? text : u"";
  const size_t comma = grade.find(u',');
  if (comma != std::u16string::npos) grade.resize(comma);
  return grade;
}

// The conversion works in place through the pointer; the local copy keeps the caller's stored
// value as it was.
double toDrawing(UnitsAndInputs& units, double value) {
  units.rozmerProNacteni(&value, nullptr, -1, 0);
  return value;
}

// The host palette gives red in the low byte, as the dialogs take it.
uint32_t paletteColor(int32_t index) { return ovedGetRGB(index); }

// Packs red lowest and blue highest: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
uint32_t windowsRgb(const OdCmColor& color) {
  return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
         (static_cast<uint32_t>(color.blue()) << 16);
}

// The same-value trackers of one filling: true while every object so far agreed.
struct Trackers {
  // Each tracker starts true and can only fall to false; the fields of a fallen one are blanked
  // after the loop over the selection.
  bool mark = true, diameter = true, grade = true, concrete = true, kind = true, name = true, axis = true;
  bool rounding = true, colour = true, layer = true, linetype = true, linetypeScale = true;
  // A definition or scheme has no reference to read these from, so one of them in the selection
  // makes them unknown for the whole selection.
  void entityPropertiesUnknown() { concrete = colour = layer = linetype = linetypeScale = false; }
};

int32_t definitionKind(const YlRcBarDefinition* definition) {
  // A spring is a ring, so it is a kind 1 as the ring is.
  if (definition->isKindOf(YlRcBarDefinitionBinder::desc()) || definition->isKindOf(YlRcBarDefinitionRing::desc()))
    return 1;
  if (definition->isKindOf(YlRcBarDefinitionSpatial::desc())) return 2;
  return 0;
}

}  // namespace

// Answers a null id for an object of any other class; callers open the result and let the open
// status tell them.
OdDbObjectId DefinitionShownBy(const OdDbObject* object) {
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) return cut->getDefId();
  if (const YlRcBarReference* ref = YlRcBarReference::cast(object).get()) return ref->getBarDefinitionId();
  if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) return scheme->getBarDefId();
  if (YlRcBarDefinition::cast(object).get()) return object->objectId();
  return OdDbObjectId();
}

// The size counts the terminator: a field of 5 takes "abcd" from "abcdef". A null text empties the
// field, and longer text is cut without notice.
void CopyFieldText(char16_t* field, int32_t size, const char16_t* text) {
  if (!field || size <= 0) return;
  int32_t i = 0;
  if (text)
    for (; i < size - 1 && text[i]; ++i) field[i] = text[i];
  field[i] = 0;
}

uint32_t EntityTrueColor(const OdDbEntity* entity) {
  if (!entity) return paletteColor(7);
  const int32_t index = entity->colorIndex();
  // Index 256 is the colour by layer, so the true colour has to be looked up in the entity's
  // layer.
  if (index == 256) {
    PvReoDbObjectPointer<OdDbLayerTableRecord> layer(entity->layerId(), OdDb::kForRead);
    if (layer.openStatus() != eOk) return paletteColor(7);
    const OdCmColor color = layer.object()->color();
    if (color.colorMethod() == OdCmEntityColor::kByColor) return windowsRgb(color);
    if (color.colorMethod() == OdCmEntityColor::kByACI && color.colorIndex() >= 0 && color.colorIndex() < 256)
      return paletteColor(color.colorIndex());
    // A layer colour given in neither way, or out of the palette's range, falls back to the same
    // index 7 as a layer that cannot be opened.
    return paletteColor(7);
  }
  if (index >= 0 && index < 256) return paletteColor(index);
  return paletteColor(7);
}

int32_t GetCurrentColors(uint32_t colors[2]) {
  if (!colors) return 0;
  const char16_t* names[2] = {u"BKGCOLOR", u"PSPACEPCOLOR"};
  for (int i = 0; i < 2; ++i) {
    sds_resbuf value{};
    colors[i] = 0;  // a variable the host cannot give reads as black
    if (sds_getvar(names[i], &value) != RTNORM) continue;
    // The host may hand the variable over as a short or as a long; reading the wrong member of the
    // union would give a false colour.
    const int32_t packed = value.restype == RTSHORT ? value.resval.rint : value.resval.rlong;
    OdCmColor color;
    color.setColor(static_cast<OdUInt32>(packed));
    colors[i] = windowsRgb(color);
  }
  return 1;
}

// On false the matrix is left as it was, so a caller that ignores the answer goes on with its
// earlier view.
bool CutViewMatrix(const OdDbObjectId& cutId, OdGeMatrix3d& matrix) {
  PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut.object()).get();
  if (!row) {
    matrix = cut.object()->getTransMatrix();
    return true;
  }
  OdArray<const OdGeMatrix3d*> bars;
  row->getTransMatrixArray(bars);
  // The first bar that has a matrix stands for the row. The product applies the bar's own matrix
  // first and the cut's after it.
  for (const OdGeMatrix3d* bar : bars) {
    if (!bar) continue;
    matrix = row->getCutMatrix() * *bar;
    return true;
  }
  return false;
}

// Looks at where the bar's z axis, the normal of its plane, ends up in the view: parallel to the
// view's z, in either sense, means that the bar is seen in its true shape.
bool IsCutInBarPlane(const OdDbObjectId& cutId) {
  PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  const OdGeTol tol(1e-4, 1e-4);
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut.object()).get();
  if (!row) return (cut.object()->getTransMatrix() * OdGeVector3d::kZAxis).isParallelTo(OdGeVector3d::kZAxis, tol);
  OdArray<const OdGeMatrix3d*> bars;
  row->getTransMatrixArray(bars);
  // One bar out of the plane is enough to refuse the row; bars without a matrix are passed over.
  for (const OdGeMatrix3d* bar : bars)
    if (bar && !((row->getCutMatrix() * *bar) * OdGeVector3d::kZAxis).isParallelTo(OdGeVector3d::kZAxis, tol))
      return false;
  return true;
}

// The counterpart of IsCutInBarPlane for rows: the bar's normal must lie across the view's z, so
// that each bar shows as a line and the distances between bars can be seen. The row's scale matrix
// is part of the product here.
bool IsRowCutEdgeOn(const OdDbObjectId& rowCutId) {
  PvReoDbObjectPointer<YlRcBarRowCut> row(rowCutId, OdDb::kForRead);
  if (row.openStatus() != eOk) return false;
  OdArray<const OdGeMatrix3d*> bars;
  row.object()->getTransMatrixArray(bars);
  const OdGeMatrix3d cutScale = row.object()->getCutMatrix() * row.object()->getScaleMatrix();
  for (const OdGeMatrix3d* bar : bars)
    if (bar && !((cutScale * *bar) * OdGeVector3d::kZAxis).isPerpendicularTo(OdGeVector3d::kZAxis)) return false;
  return true;
}

bool IsReferenceFacingView(const OdDbObjectId& referenceId) {
  PvReoDbObjectPointer<YlRcBarReference> ref(referenceId, OdDb::kForRead);
  if (ref.openStatus() != eOk) return false;
  // The view falls back to straight down the z axis when the host does not give a direction.
  OdGeVector3d view = OdGeVector3d::kZAxis;
  sds_resbuf value{};
  if (sds_getvar(u"VIEWDIR", &value) == RTNORM && value.restype == RT3DPOINT)
    view.set(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
  const bool isRow = YlRcBarRowReference::cast(ref.object()).get() != nullptr;
  // Only a row is asked for its bar count; another reference is tested by its single matrix at
  // index 0. Both senses of the normal pass, as the test is for parallel vectors.
  const int32_t bars = isRow ? ref.object()->getNrBar(false) : 1;
  for (int32_t i = 0; i < bars; ++i) {
    OdGeMatrix3d matrix;
    if (ref.object()->getMatrix(i, matrix) != eOk) return false;
    if (!(matrix * OdGeVector3d::kZAxis).isParallelTo(view)) return false;
  }
  return true;
}

// The index for the dialog's choice; 4 takes any type not listed, type 0 of an end without an
// anchor included.
int32_t AnchorKindIndex(int32_t anchorType) {
  switch (anchorType) {
    case 1: return 0;
    case 2: return 1;
    case 6: return 2;
    case 7: return 3;
    default: return 4;
  }
}

// The list is emptied before anything can fail, so a null or unreadable definition leaves no old
// values. The cast is needed because getVertices is not const.
void ReadMandrelDiameters(OdArray<double>& diameters, const YlRcBarDefinition* definition) {
  diameters.clear();
  if (!definition) return;
  YlRcBarVertexArray vertices;
  if (const_cast<YlRcBarDefinition*>(definition)->getVertices(vertices, nullptr, nullptr, nullptr, nullptr,
                                                               nullptr) != 0)
    return;
  MandrelDiametersOf(diameters, vertices, definition->getBarDiameter());
}

// One value for each inner vertex, so entry 0 belongs to vertex 1. The fillet counts as the radius
// of the bar's axis: fillet 0.05 and bar diameter 0.02 give 2 * 0.05 - 0.02 = 0.08, before the
// conversion to drawing units.
void MandrelDiametersOf(OdArray<double>& diameters, const YlRcBarVertexArray& vertices, double barDiameter) {
  diameters.clear();
  if (vertices.length() < 3) return;  // no inner vertex
  UnitsAndInputs units;
  for (int i = 1; i < vertices.length() - 1; ++i)
    diameters.append(toDrawing(units, 2.0 * vertices[i]->fillet - barDiameter));
}

void AnchorAngles(const YlRcBarDefinition* definition, const OdGeVector3d& startDirection,
                  const OdGeVector3d& endDirection, double& startAngle, double& endAngle) {
  // Set before the checks, so a null, unreadable or too short definition gives two zero angles.
  startAngle = endAngle = 0.0;
  if (!definition) return;
  YlRcBarVertexArray vertices;
  if (const_cast<YlRcBarDefinition*>(definition)->getVertices(vertices, nullptr, nullptr, nullptr, nullptr,
                                                               nullptr) != 0)
    return;
  if (vertices.length() < 2) return;
  OdArray<OdGePoint3d> points;
  OdArray<bool> arcs;
  for (int i = 0; i < vertices.length(); ++i) {
    points.append(vertices[i]->point);
    arcs.append(vertices[i]->arcStart);
  }
  OdGeVector3d start = startDirection, end = endDirection;
  AnchorDirectionsToWorld(start, end, points, arcs, definition->getSpacePoint());
  // Angles are measured about Z from the X axis, after the directions have been turned out of the
  // frames of the bar's ends.
  startAngle = OdGeVector3d::kXAxis.angleTo(start, OdGeVector3d::kZAxis);
  endAngle = OdGeVector3d::kXAxis.angleTo(end, OdGeVector3d::kZAxis);
}

// The directions come in relative to each bar end and go out in the axes of the points. Both are
// changed in place, and with fewer than two points they stay as given.
void AnchorDirectionsToWorld(OdGeVector3d& startDirection, OdGeVector3d& endDirection,
                             const OdArray<OdGePoint3d>& points, const OdArray<bool>& arcFlags,
                             const OdGePoint3d& spacePoint) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return;  // no end segment to carry the directions out of
  auto arcAt = [&](int i) { return i >= 0 && i < static_cast<int>(arcFlags.size()) && arcFlags[i]; };
  OdGeVector3d t0 = points[1] - points[0];
  // Both tangents run from an end into the bar, so the end is treated as the mirror image of the
  // start.
  OdGeVector3d t1 = points[n - 2] - points[n - 1];
  if (n > 2) {
    if (arcAt(0)) t0 = editgeo::ProjectOnArcTangent(t0, points[0], points[1], points[2]);
    // The last segment is an arc when the flag stands at vertex n - 3, the arc then being n-3,
    // n-2, n-1; with 5 points that is vertex 2.
    if (arcAt(n - 3)) t1 = editgeo::ProjectOnArcTangent(t1, points[n - 1], points[n - 2], points[n - 3]);
  }
  // The side tells EndFrame which way the bar turns. A straight bar of two points has no third
  // vertex to show it, so the space point takes that part.
  const OdGeVector3d startSide = n > 2 ? points[2] - points[1] : spacePoint - points[1];
  const OdGeVector3d endSide = n > 2 ? points[n - 3] - points[n - 2] : spacePoint - points[n - 2];
  startDirection = editgeo::EndFrame(t0, startSide) * startDirection;
  endDirection = editgeo::EndFrame(t1, endSide) * endDirection;
}

// Only takes permissions away, so it must run after they have been worked out. A ring ends the
// search at once with true; other kinds add their limits and the search goes on.
bool ApplyDefinitionKindLimits(const OdArray<OdDbObjectId>& selection, BarEditParams& params) {
  for (const OdDbObjectId& id : selection) {
    if (id.isNull()) continue;
    PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
    if (object.openStatus() != eOk) continue;
    PvReoDbObjectPointer<YlRcBarDefinition> definition(DefinitionShownBy(object.object()), OdDb::kForRead);
    if (definition.openStatus() != eOk) continue;
    const YlRcBarDefinition* def = definition.object();
    if (def->isKindOf(YlRcBarDefinitionRing::desc())) {
      params.canEditBends = 0;
      params.canKeepCover = 0;
      params.canChangeMandrel = 0;
      params.mandrelDiameter = 0.0;
      // The name of a ring is shown up to its first semicolon; the bound of 100 is the size of the
      // field.
      for (char16_t* c = params.definitionName; c < params.definitionName + 100 && *c; ++c)
        if (*c == u';') {
          *c = 0;
          break;
        }
      // Writes through the pointer into the list held by the work record, so that list is cleared
      // too.
      for (int32_t i = 0; params.bendDiameters && i < params.bendDiameterCount; ++i) params.bendDiameters[i] = 0.0;
      return true;
    }
    if (def->isKindOf(YlRcBarYardDefinition::desc()) || def->isKindOf(YlRcBarBaseDefinition::desc())) {
      // Clears the run of flags from canEditLengths to canRename by walking memory. It counts on
      // their order in BarEditParams and on nothing but uint8_t flags lying between the two; a
      // field moved or inserted there changes what is cleared.
      for (uint8_t* flag = &params.canEditLengths; flag <= &params.canRename; ++flag) *flag = 0;
    }
    if (def->getTypeShape() == 36) params.canEditLengths = 0;
  }
  // Reached only when no ring was met: a bar without inner vertices has no bends to edit.
  if (params.bendDiameterCount == 0) params.canEditBends = 0;
  return false;
}

void RememberDefinitionScheme(const OdDbObjectId& id) {
  PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
  if (object.openStatus() != eOk) return;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(DefinitionShownBy(object.object()), OdDb::kForRead);
  if (definition.openStatus() != eOk) return;
  // The list is copied into the shared state, because the definition it belongs to is closed on
  // return.
  if (const OdArray<OdDbObjectId>* schemes = definition.object()->getBarSummary()) EditState().schemes = *schemes;
}

void RememberBarPlacement(const OdDbObjectId& id) {
  PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
  if (object.openStatus() != eOk) return;
  OdDbObjectId referenceId = id;
  // A cut has no placement of its own here, so its reference is used. The shared state is written
  // only after the reference has been opened.
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object.object()).get()) referenceId = cut->getRefId();
  PvReoDbObjectPointer<YlRcBarReference> ref(referenceId, OdDb::kForRead);
  if (ref.openStatus() != eOk) return;
  OdGeVector3d x, y, z;
  ref.object()->getCoordSystem(x, y, z, -1);
  // The origin is the insertion point of bar 0, which for a row means its first bar.
  EditState().placement.setCoordSystem(ref.object()->getInsPoint(0), x, y, z);
}

// Goes through the selection once. The first object read sets a field and later ones only lower
// its tracker when they differ; after the loop, fields without agreement are blanked and the
// permissions worked out. Bends, anchors and rounding type come from the first object alone. The
// caller must keep the work record alive as long as the parameters, which point into it.
void FillEditParams(const OdArray<OdDbObjectId>& selection, int32_t /*mode*/, BarEditParams& params,
                    BarEditWork& work, bool rowOption) {
  void* mainWindow = nullptr;
  sds_getmainhwnd(&mainWindow);
  params.parentWindow = mainWindow;
  uint32_t colors[2] = {0, 0};
  GetCurrentColors(colors);
  params.backgroundColor = colors[0];
  params.cutKind = 0;

  UnitsAndInputs units;
  Trackers same;
  bool seenInBarPlane = false, rowCutEdgeOn = false, variableRow = false, freeLength = false, freeLengthRead = false;
  bool markRead = false, gradeRead = false, concreteRead = false, kindRead = false, nameRead = false;
  bool axisRead = false, colourRead = false, layerRead = false, linetypeRead = false, scaleRead = false;
  // Stays -1 when no definition could be read, and so matches none of the shape tests.
  int32_t shapeType = -1;
  int objectsRead = 0;
  OdGeMatrix3d viewMatrix;  // the last cut's view of its bar, for the ring's sense in the view
  int32_t selected = 0;

  for (const OdDbObjectId& id : selection) {
    if (id.isNull()) continue;
    ++selected;
    PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
    if (object.openStatus() != eOk) continue;
    const OdDbObject* picked = object.object();
    // Overwritten on each pass, so the last object opened gives the colour, whether or not its
    // definition can be read.
    params.barColor = EntityTrueColor(OdDbEntity::cast(picked).get());

    OdDbObjectId definitionId;
    OdDbObjectId referenceId;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(picked).get()) {
      referenceId = cut->getRefId();
      const bool row = YlRcBarRowCut::cast(picked).get() != nullptr;
      params.cutKind = row ? 2 : 1;
      // When this fails the matrix keeps the view of the cut before it, or its initial value.
      CutViewMatrix(id, viewMatrix);
      if (IsCutInBarPlane(id)) seenInBarPlane = true;
      // Skipped once a bar has been seen in its plane; until then the last row cut decides.
      if (!seenInBarPlane && row) rowCutEdgeOn = IsRowCutEdgeOn(id);
    } else if (YlRcBarReference::cast(picked).get()) {
      referenceId = id;
      if (IsReferenceFacingView(id)) seenInBarPlane = true;
    } else if (YlRcBarDefinition::cast(picked).get()) {
      definitionId = id;
      // From here on the concrete class is not read for later objects either, as its tracker has
      // already fallen.
      same.entityPropertiesUnknown();
      work.definitionSelected = 1;
    } else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(picked).get()) {
      work.definitionId = scheme->getBarDefId();
      definitionId = work.definitionId;
      same.entityPropertiesUnknown();
      work.definitionSelected = 1;
    } else {
      continue;
    }

    // For a definition or scheme the id is null and this pointer holds no object; the tests of
    // reference.object() further down rely on that.
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (!referenceId.isNull()) {
      if (reference.openStatus() != eOk) continue;
      if (reference.object()->isKindOf(YlRcBarRowVarReference::desc())) variableRow = true;
      definitionId = reference.object()->getBarDefinitionId();
      // Opening as a yard definition doubles as the type test. A yard with a resolved base is
      // replaced by that base, so the mark, name and dimensions below are those of the base.
      PvReoDbObjectPointer<YlRcBarYardDefinition> yard(definitionId, OdDb::kForRead);
      // A yard no base lists (U of its join) is filled as a mark of its own.
      if (yard.openStatus() == eOk && !yard.object()->resolvedBaseId().isNull())
        definitionId = yard.object()->resolvedBaseId();
    }
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) continue;
    const YlRcBarDefinition* def = definition.object();
    // Counts definitions really opened, so an unreadable object at the head of the selection does
    // not use up the place of the first.
    const bool first = objectsRead++ == 0;

    if (first) {
      TZBar::TzRoundTypes type{};
      TZBar::TzRoundAnchorTypes anchorType{};
      def->getBarRoundingType(type, anchorType);
      params.roundingType = static_cast<int32_t>(type);
      // The anchor type is read as two bits, the lower one reversed: 0 gives off true and up
      // false, 1 both false, 2 both true, 3 off false and up true.
      params.anchorRoundOff = (static_cast<int32_t>(anchorType) & 1) == 0;
      params.anchorRoundUp = (static_cast<int32_t>(anchorType) & 2) != 0;
    }
    const int32_t mark = win::toInt(def->getNrItem());
    // A flag of its own tells "not read yet", since a mark that converts to 0 is a value like
    // another.
    if (!markRead) params.itemNumber = mark, markRead = true;
    else if (params.itemNumber != mark) same.mark = false;

    // Stored in metres and shown in millimetres: 0.012 becomes 12. Here 0.0 itself means not read
    // yet, and after the loop it means differing diameters.
    const double diameterMm = def->getBarDiameter() * 1000.0;
    if (params.barDiameter == 0.0) params.barDiameter = diameterMm;
    else if (params.barDiameter != diameterMm) same.diameter = false;

    const std::u16string grade = gradeOf(def);
    if (!gradeRead) {
      gradeRead = true;
      copyText(params.steelGrade, grade.c_str());
      // The steel name is that of the first object and is not compared; it is blanked together
      // with the grade.
      if (def->getBarMaterialName()) copyText(params.steelName, def->getBarMaterialName());
    } else if (grade != std::u16string(params.steelGrade)) {
      same.grade = false;
    }

    // Stops opening formworks after the first difference. A reference whose formwork cannot be
    // opened has no say.
    if (same.concrete && reference.object()) {
      OdDbObjectId formworkId;
      reference.object()->getFormworkId(formworkId);
      PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
      if (formwork.openStatus() == eOk) {
        const char16_t* concrete = formwork.object()->getConcreteClass();
        const std::u16string text = concrete ? concrete : u"";
        if (!concreteRead) copyText(params.concreteClass, text.c_str()), concreteRead = true;
        else if (text != std::u16string(params.concreteClass)) same.concrete = false;
      }
    }

    const int32_t kind = definitionKind(def);
    if (!kindRead) params.definitionKind = kind, kindRead = true;
    else if (params.definitionKind != kind) same.kind = false;

    const std::u16string name = def->getName() ? def->getName() : u"";
    if (!nameRead) copyText(params.definitionName, name.c_str()), nameRead = true;
    else if (name != std::u16string(params.definitionName)) same.name = false;

    const int32_t face = def->isBarToAxe() ? 0 : 1;
    if (!axisRead) params.faceDimensions = face, axisRead = true;
    else if (params.faceDimensions != face) same.axis = false;

    if (const YlRcBarReference* ref = reference.object()) {
      const int32_t colour = ref->colorIndex();
      if (!colourRead) params.colorIndex = colour, colourRead = true;
      else if (params.colorIndex != colour) same.colour = false;
      const OdString layer = ref->layer();
      if (!layerRead) copyText(params.layer, layer.c_str()), layerRead = true;
      else if (std::u16string(layer.c_str()) != params.layer) same.layer = false;
      const OdString linetype = ref->linetype();
      if (!linetypeRead) copyText(params.linetype, linetype.c_str()), linetypeRead = true;
      else if (std::u16string(linetype.c_str()) != params.linetype) same.linetype = false;
      const double scale = ref->linetypeScale();
      if (!scaleRead) params.linetypeScale = scale, scaleRead = true;
      else if (params.linetypeScale != scale) same.linetypeScale = false;
    }

    double total = 0.0, line = 0.0, arc = 0.0;
    def->getBarRounding(total, line, arc);
    const double values[3] = {toDrawing(units, total), toDrawing(units, line), toDrawing(units, arc)};
    double* fields[3] = {&params.rounding1, &params.rounding2, &params.rounding3};
    for (int i = 0; i < 3; ++i) {
      // A negative field counts as not read yet. The comparison is exact, which works because
      // equal stored values pass through the same conversion.
      if (*fields[i] < 0.0) *fields[i] = values[i];
      else if (*fields[i] != values[i]) same.rounding = false;
    }

    if (first && !def->isKindOf(YlRcBarBaseDefinition::desc())) {
      shapeType = def->getTypeShape();
      if (shapeType == 19 || shapeType == 20 || shapeType == 26 || shapeType == 27)
        params.anchor.anchorFlagA = params.anchor.anchorFlagB = true;
      YlRcBarAnchor anchors[2];
      def->getAnchors(anchors);
      // The dialog shows one anchor: that of the start if it has one, otherwise that of the end.
      const YlRcBarAnchor& shown = anchors[0].type != 0 ? anchors[0] : anchors[1];
      params.anchor.anchorChoice = AnchorKindIndex(shown.type);
      // Bit 1 for the start and bit 2 for the end, so anchors at both ends give 3.
      params.anchor.anchorEnds = (anchors[0].type != 0 ? 1 : 0) + (anchors[1].type != 0 ? 2 : 0);
      params.anchor.anchorAngle = shown.bendAngle;
      // The -1.0 is a mark for "no length given" and must skip the unit conversion, which could
      // turn it into another number.
      params.anchor.anchorLength = shown.givenLength == -1.0 ? -1.0 : toDrawing(units, shown.givenLength);
      params.anchor.anchorLengthFactor = shown.givenLengthDiam;
      params.anchor.anchorBendValue = shown.bendDiameter;
      OdGeVector3d start = anchors[0].direction, end = anchors[1].direction;
      // Directions are snapped before the angles are taken from them; the stored anchors keep
      // their own, as these are copies.
      SnapAnchorDirection(start);
      SnapAnchorDirection(end);
      AnchorAngles(def, start, end, params.anchor.startAnchorAngle, params.anchor.endAnchorAngle);
    } else if (first) {
      shapeType = def->getTypeShape();
    }
    if (first) {
      ReadMandrelDiameters(work.bendDiameters, def);
      work.bendDiametersBefore = work.bendDiameters;
      // The dialog edits the list of the work record through this pointer. Resizing that list
      // while the parameters are in use could leave the pointer hanging.
      params.bendDiameters = work.bendDiameters.isEmpty() ? nullptr : work.bendDiameters.asArrayPtr();
      params.bendDiameterCount = static_cast<int32_t>(work.bendDiameters.size());
    }
    // Taken from the first definition read; it only matters for the row distances below.
    if (!freeLengthRead) freeLength = def->isFreeLengthItem(), freeLengthRead = true;

    if (const YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(def).get()) {
      const double coefficient = base->getBaseKoef();
      if (!params.baseCoefficientKnown) {
        params.baseCoefficient = coefficient;
        params.baseCoefficientKnown = 1;
      } else if (std::fabs(coefficient - params.baseCoefficient) > 0.001) {
        params.baseCoefficientMixed = 1;
      }
    }

    if (const YlRcBarDefinitionRing* ring = YlRcBarDefinitionRing::cast(def).get()) {
      const double angle = ring->getRingAngle();
      const double d = ring->getBarDiameter();
      const double D = ring->getRingDiameter();
      // The diameter on which lengths are measured: the ring's own when it is given to the bar's
      // axis, otherwise one bar diameter more.
      const double c = ring->isBarToAxe() ? D : D + d;
      params.ringAngle = angle;
      params.overlapPosition = 1;
      params.ringLength = ring->getLength(true, true, false, 0);
      // An angle beyond one full turn is the overlap. With c = 1 and an angle of 2.5 pi the
      // overlap is 0.25 pi; the shortest ring, at 2 pi, is that much shorter, and the longest, at
      // 4 pi, is 0.75 pi longer. The range is pi * c, which is the largest overlap.
      params.ringLengthMin = params.ringLength - (angle - 2.0 * kPi) * 0.5 * c;
      params.ringLengthMax = params.ringLength + (4.0 * kPi - angle) * 0.5 * c;
      params.overlapLength = std::fabs((angle - 2.0 * kPi) * 0.5 * c);
      params.overlapLengthMax = kPi * c;
      const OdGeVector3d x = viewMatrix * OdGeVector3d::kXAxis;
      const OdGeVector3d y = viewMatrix * OdGeVector3d::kYAxis;
      // A view that mirrors the bar turns x cross y towards negative z, and the ring then runs
      // clockwise on screen.
      params.ringCounterClockwise = x.crossProduct(y).z < 0.0 ? 0 : 1;
      const OdGeVector3d flat(x.x, x.y, 0.0);
      // The height is dropped, so the angle is the one seen in the view; an x axis pointing
      // straight at the viewer has none and gives 0.
      params.ringStartAngle = flat.isZeroLength() ? 0.0 : OdGeVector3d::kXAxis.angleTo(flat, OdGeVector3d::kZAxis);
    }
  }

  // Each field has its own value for "differs": -1, 0 or an empty text. The rounding fields go
  // together, so one differing value blanks the three.
  if (!same.mark) params.itemNumber = -1;
  if (!same.diameter) params.barDiameter = 0.0;
  if (!same.grade) params.steelGrade[0] = params.steelName[0] = 0;
  if (!same.kind) params.definitionKind = -1;
  // Bars of several concrete classes show none: no one class stands for them.
  if (!same.concrete) params.concreteClass[0] = 0;
  if (!same.name) params.definitionName[0] = 0;
  if (!same.axis) params.faceDimensions = -1;
  if (!same.rounding) params.rounding1 = params.rounding2 = params.rounding3 = -1.0;
  if (!same.colour) params.colorIndex = -1;
  if (!same.layer) params.layer[0] = 0;
  if (!same.linetype) params.linetype[0] = 0;
  if (!same.linetypeScale) params.linetypeScale = 0.0;

  OdDbObjectId firstId;
  // The first id that is not null, even if it could not be opened in the loop; it need not be the
  // object that filled the fields.
  for (const OdDbObjectId& id : selection)
    if (!id.isNull()) {
      firstId = id;
      break;
    }
  params.objectId = firstId;
  // Lengths can be edited for one placed bar only, and through a cut only when it shows the bar in
  // its plane.
  params.canEditLengths =
      !work.definitionSelected && selected == 1 && (params.cutKind == 0 || seenInBarPlane) && shapeType != 36;
  params.canEditBends = same.mark;
  // The order decides: a selection without the row option, or a free length outside a variable
  // row, refuses first. A row cut seen edge on then allows the distances before the tests that
  // would refuse it as a cut.
  if (work.definitionSelected || !rowOption) params.canEditRowDistances = 0;
  else if (freeLength && !variableRow) params.canEditRowDistances = 0;
  else if (rowCutEdgeOn) params.canEditRowDistances = 1;
  else if (seenInBarPlane || params.cutKind == 2) params.canEditRowDistances = 0;
  else params.canEditRowDistances = 1;

  // Has to follow the lines above, as it clears flags they set, and it needs the bend list already
  // attached. The answer whether a ring was met is not needed here.
  ApplyDefinitionKindLimits(selection, params);
  // The bends as the dialog gets them (a ring among the marks clears them) are what a change is measured
  // against; a copy of its own, as the dialog writes into the list in place.
  work.bendDiametersBefore.clear();
  for (double diameter : work.bendDiameters) work.bendDiametersBefore.append(diameter);
  // Holds -1 when the selection covers several marks.
  EditState().editedMark = params.itemNumber;
  // Schemes and placement belong to one bar, so they are remembered only when a single object is
  // selected.
  if (selected == 1) {
    RememberDefinitionScheme(firstId);
    RememberBarPlacement(firstId);
  }
}
