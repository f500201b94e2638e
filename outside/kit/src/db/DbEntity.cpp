#include <set>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbEntityTransparency.h"
#include "DbHostAppServices.h"
#include "DbInternal.h"
#include "DbMInsertBlock.h"
#include "DbSymbolTable.h"
#include "GiSubEntityTraits.h"
#include "Ge/GeMatrix3d.h"

OdDbEntity::OdDbEntity() = default;
OdDbEntity::~OdDbEntity() = default;

OdDbEntity::EntityRare& OdDbEntity::entityRare() {
  if (!m_entityRare) m_entityRare = std::make_unique<EntityRare>();
  return *m_entityRare;
}

OdCmColor OdDbEntity::fullColor() const {
  OdCmColor c(m_color);
  if (m_entityRare) c.setNames(m_entityRare->colorName, m_entityRare->bookName);
  return c;
}

void OdDbEntity::keepColor(const OdCmColor& color) {
  m_color = color.entityColor();
  if (m_entityRare || !color.colorName().isEmpty() || !color.bookName().isEmpty()) {
    entityRare().colorName = color.colorName();
    entityRare().bookName = color.bookName();
  }
}

OdCmColor OdDbEntity::color() const { assertReadEnabled(); return fullColor(); }
OdCmEntityColor OdDbEntity::entityColor() const { assertReadEnabled(); return m_color; }
OdUInt16 OdDbEntity::colorIndex() const { assertReadEnabled(); return static_cast<OdUInt16>(m_color.colorIndex()); }

void OdDbEntity::setColor(const OdCmColor& color, bool) {
  assertWriteEnabled();
  keepColor(color);
}

void OdDbEntity::setColorIndex(OdUInt16 colorIndex, bool) {
  OdCmColor c;
  c.setColorIndex(static_cast<OdInt16>(colorIndex));  // checks the range before anything changes
  assertWriteEnabled();
  keepColor(c);
}

namespace {
OdDbDatabase* databaseFor(const OdDbObject* o) {
  if (o->database()) return o->database();
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

OdString recordName(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
  return r.isNull() ? OdString() : r->getName();
}

OdDbObjectId lookUp(OdDbDatabase* db, const OdDbObjectId& tableId, const OdString& name) {
  if (!db) throw OdError(eNotInDatabase);
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(name);
  if (id.isNull()) throw OdError(eKeyNotFound, OdString(u"No symbol named ") + name);
  return id;
}
}  // namespace

OdString OdDbEntity::layer() const { assertReadEnabled(); return recordName(m_layerId); }
OdDbObjectId OdDbEntity::layerId() const { assertReadEnabled(); return m_layerId; }

void OdDbEntity::setLayer(const OdString& layerName, bool doSubents) {
  OdDbDatabase* db = databaseFor(this);
  setLayer(lookUp(db, db ? db->getLayerTableId() : OdDbObjectId(), layerName), doSubents);
}

void OdDbEntity::setLayer(const OdDbObjectId& layerId, bool) {
  if (layerId.isNull()) throw OdError(eNullObjectId);
  assertWriteEnabled();
  m_layerId = layerId;
}

OdString OdDbEntity::linetype() const { assertReadEnabled(); return recordName(m_linetypeId); }
OdDbObjectId OdDbEntity::linetypeId() const { assertReadEnabled(); return m_linetypeId; }

void OdDbEntity::setLinetype(const OdString& linetypeName, bool doSubents) {
  OdDbDatabase* db = databaseFor(this);
  setLinetype(lookUp(db, db ? db->getLinetypeTableId() : OdDbObjectId(), linetypeName), doSubents);
}

void OdDbEntity::setLinetype(const OdDbObjectId& linetypeId, bool) {
  if (linetypeId.isNull()) throw OdError(eNullObjectId);
  assertWriteEnabled();
  m_linetypeId = linetypeId;
}

double OdDbEntity::linetypeScale() const { assertReadEnabled(); return m_linetypeScale; }
void OdDbEntity::setLinetypeScale(double scale, bool) {
  if (!(scale > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_linetypeScale = scale;
}

OdDb::LineWeight OdDbEntity::lineWeight() const { assertReadEnabled(); return m_lineWeight; }
void OdDbEntity::setLineWeight(OdDb::LineWeight lineWeight, bool) {
  assertWriteEnabled();
  m_lineWeight = lineWeight;
}

OdDb::Visibility OdDbEntity::visibility() const { assertReadEnabled(); return m_visibility; }
void OdDbEntity::setVisibility(OdDb::Visibility visibility, bool doSubents) {
  OdResult res = subSetVisibility(visibility, doSubents);
  if (res != eOk) throw OdError(res);
}
OdResult OdDbEntity::subSetVisibility(OdDb::Visibility visibility, bool) {
  assertWriteEnabled();
  m_visibility = visibility;
  return eOk;
}

OdString OdDbEntity::plotStyleName() const {
  assertReadEnabled();
  return !m_entityRare || m_entityRare->plotStyleName.isEmpty() ? OdString(u"ByLayer") : m_entityRare->plotStyleName;
}
void OdDbEntity::setPlotStyleName(const OdString& name, bool) {
  assertWriteEnabled();
  bool byLayer = name.iCompare(u"ByLayer") == 0;
  if (!byLayer || m_entityRare) entityRare().plotStyleName = byLayer ? OdString() : name;
}
OdDbObjectId OdDbEntity::materialId() const {
  assertReadEnabled();
  return m_entityRare ? m_entityRare->materialId : OdDbObjectId();
}
void OdDbEntity::setMaterial(const OdDbObjectId& materialId, bool) {
  assertWriteEnabled();
  if (!materialId.isNull() || m_entityRare) entityRare().materialId = materialId;
}
const OdGiMapper* OdDbEntity::materialMapper() const {
  assertReadEnabled();
  return m_entityRare ? m_entityRare->mapper.get() : nullptr;
}
void OdDbEntity::setMaterialMapper(const OdGiMapper* mapper, bool) {
  assertWriteEnabled();
  if (mapper) entityRare().mapper = std::make_unique<OdGiMapper>(*mapper);
  else if (m_entityRare) m_entityRare->mapper.reset();
}

void OdDbEntity::setPropertiesFrom(const OdDbEntity* source, bool doSubents) {
  if (!source) throw OdError(eNullObjectPointer);
  OdCmColor c = source->color();
  OdDbObjectId layer = source->layerId(), linetype = source->linetypeId();
  double scale = source->linetypeScale();
  OdDb::LineWeight lw = source->lineWeight();
  OdDb::Visibility vis = source->visibility();
  setColor(c, doSubents);
  if (!layer.isNull()) setLayer(layer, doSubents);
  if (!linetype.isNull()) setLinetype(linetype, doSubents);
  setLinetypeScale(scale, doSubents);
  setLineWeight(lw, doSubents);
  setVisibility(vis, doSubents);
}

void OdDbEntity::setDatabaseDefaults(OdDbDatabase* database, bool) {
  OdDbDatabase* db = this->database();
  if (!db) db = database;
  if (!db) db = databaseFor(this);
  if (!db) return;
  assertWriteEnabled();
  keepColor(db->getCECOLOR());
  OdDbObjectId layer = db->getCLAYER();
  if (layer.isNull()) layer = db->getLayerZeroId();
  m_layerId = layer;
  OdDbObjectId lt = db->getCELTYPE();
  if (lt.isNull()) lt = db->getLinetypeByLayerId();
  m_linetypeId = lt;
  m_linetypeScale = db->getCELTSCALE();
  m_lineWeight = db->getCELWEIGHT();
  // CMATERIAL; a drawing without one (older files) leaves the entity's material as it is.
  const OdDbObjectId material = kitdb::currentMaterial(db);
  if (!material.isNull()) entityRare().materialId = material;
  subSetDatabaseDefaults(db);
}

void OdDbEntity::subSetDatabaseDefaults(OdDbDatabase*) {}

OdResult OdDbEntity::transformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  return subTransformBy(xform);
}
OdResult OdDbEntity::getTransformedCopy(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
  assertReadEnabled();
  return subGetTransformedCopy(xform, copy);
}
OdResult OdDbEntity::getGeomExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  return subGetGeomExtents(extents);
}
OdResult OdDbEntity::explode(OdRxObjectPtrArray& entitySet) const {
  assertReadEnabled();
  return subExplode(entitySet);
}
OdResult OdDbEntity::intersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                                   OdGsMarker a, OdGsMarker b) const {
  assertReadEnabled();
  return subIntersectWith(other, intType, points, a, b);
}
OdResult OdDbEntity::intersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& plane,
                                   OdGePoint3dArray& points, OdGsMarker a, OdGsMarker b) const {
  assertReadEnabled();
  return subIntersectWith(other, intType, plane, points, a, b);
}
OdResult OdDbEntity::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pick,
                                    const OdGePoint3d& last, const OdGeMatrix3d& view, OdGePoint3dArray& points,
                                    OdIntArray& geomIds) const {
  assertReadEnabled();
  return subGetOsnapPoints(mode, marker, pick, last, view, points, geomIds);
}
OdResult OdDbEntity::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const {
  assertReadEnabled();
  return subGetPlane(plane, planarity);
}
OdResult OdDbEntity::subGetPlane(OdGePlane&, OdDb::Planarity& planarity) const {
  planarity = OdDb::kNonPlanar;
  return eNotApplicable;
}

namespace {
std::set<OdDbStub*>& HighlightedEntities() {
  static std::set<OdDbStub*> entities;
  return entities;
}
}  // namespace

void OdDbEntity::highlight() const {
  if (OdDbStub* stub = static_cast<OdDbStub*>(objectId())) HighlightedEntities().insert(stub);
}

void OdDbEntity::unhighlight() const {
  if (OdDbStub* stub = static_cast<OdDbStub*>(objectId())) HighlightedEntities().erase(stub);
}

bool OdDbEntity::isHighlighted() const {
  OdDbStub* stub = static_cast<OdDbStub*>(objectId());
  return stub && HighlightedEntities().count(stub) != 0;
}

namespace {
typedef std::pair<OdDbStub*, std::pair<int, OdGsMarkerIndex>> HighlightedPath;
std::set<HighlightedPath>& HighlightedPaths() {
  static std::set<HighlightedPath> paths;
  return paths;
}
HighlightedPath pathKey(OdDbStub* stub, const OdDbFullSubentPath& path) {
  return {stub, {static_cast<int>(path.subentId().type()), path.subentId().index()}};
}
std::set<OdDbStub*>& ModifiedGraphics() {
  static std::set<OdDbStub*> entities;
  return entities;
}
int32_t g_graphicsFlushes = 0;
}  // namespace

void OdDbEntity::highlight(const OdDbFullSubentPath& path, bool) const {
  if (OdDbStub* stub = static_cast<OdDbStub*>(objectId())) HighlightedPaths().insert(pathKey(stub, path));
}

void OdDbEntity::unhighlight(const OdDbFullSubentPath& path, bool) const {
  if (OdDbStub* stub = static_cast<OdDbStub*>(objectId())) HighlightedPaths().erase(pathKey(stub, path));
}

bool OdDbEntity::isHighlighted(const OdDbFullSubentPath& path) const {
  OdDbStub* stub = static_cast<OdDbStub*>(objectId());
  return stub && HighlightedPaths().count(pathKey(stub, path)) != 0;
}

void OdDbEntity::recordGraphicsModified(bool setModified) {
  OdDbStub* stub = static_cast<OdDbStub*>(objectId());
  if (!stub) return;
  if (setModified) ModifiedGraphics().insert(stub);
  else ModifiedGraphics().erase(stub);
}

bool OdDbEntity::isGraphicsModified() const {
  OdDbStub* stub = static_cast<OdDbStub*>(objectId());
  return stub && ModifiedGraphics().count(stub) != 0;
}

void OdDbFlushGraphics(OdDbDatabase* database) {
  std::set<OdDbStub*>& marked = ModifiedGraphics();
  for (auto it = marked.begin(); it != marked.end();) {
    if (!database || OdDbObjectId(*it).database() == database) it = marked.erase(it);
    else ++it;
  }
  ++g_graphicsFlushes;
}

int32_t OdDbGraphicsFlushes() { return g_graphicsFlushes; }

void kitdb::forgetEntityMarks(const OdDbDatabase* database) {
  // Every stub left in the sets is of a live database: each is forgotten as its database goes.
  auto ofIt = [database](OdDbStub* stub) { return stub->database == database; };
  std::erase_if(HighlightedEntities(), ofIt);
  std::erase_if(HighlightedPaths(), [&](const HighlightedPath& p) { return ofIt(p.first); });
  std::erase_if(ModifiedGraphics(), ofIt);
}

OdResult OdDbEntity::explodeToBlock(OdDbBlockTableRecord* block, OdDbObjectIdArray* ids) {
  if (!block) return eNullObjectPointer;
  if (isA() == OdDbBlockReference::desc() || isA() == OdDbMInsertBlock::desc())
    return kitdb::explodeReferenceToBlock(*OdDbBlockReference::cast(this), block, ids);
  OdRxObjectPtrArray pieces;
  OdResult res = explode(pieces);
  if (res != eOk) return res;
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbEntityPtr e = OdDbEntity::cast(piece);
    if (e.isNull()) continue;
    OdDbObjectId id = block->appendOdDbEntity(e);
    if (ids) ids->push_back(id);
  }
  return eOk;
}

OdResult OdDbEntity::getGripPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  return subGetGripPoints(points);
}
OdResult OdDbEntity::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  return subMoveGripPointsAt(indices, offset);
}
OdResult OdDbEntity::getStretchPoints(OdGePoint3dArray& points) const {
  assertReadEnabled();
  return subGetStretchPoints(points);
}
OdResult OdDbEntity::moveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  assertWriteEnabled();
  return subMoveStretchPointsAt(indices, offset);
}
OdResult OdDbEntity::getSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker gsMark, const OdGePoint3d& pick,
                                              const OdGeMatrix3d& view, int& numPaths,
                                              OdDbFullSubentPath*& paths, int numInserts,
                                              OdDbObjectId* stack) const {
  assertReadEnabled();
  return subGetSubentPathsAtGsMarker(type, gsMark, pick, view, numPaths, paths, numInserts, stack);
}
OdResult OdDbEntity::getGsMarkersAtSubentPath(const OdDbFullSubentPath& path, OdArray<OdGsMarker>& markers) const {
  assertReadEnabled();
  return subGetGsMarkersAtSubentPath(path, markers);
}
OdResult OdDbEntity::subGetSubentPathsAtGsMarker(OdDb::SubentType, OdGsMarker, const OdGePoint3d&,
                                                 const OdGeMatrix3d&, int& numPaths, OdDbFullSubentPath*& paths, int,
                                                 OdDbObjectId*) const {
  numPaths = 0;
  paths = nullptr;
  return eNotApplicable;
}
OdResult OdDbEntity::subGetGsMarkersAtSubentPath(const OdDbFullSubentPath&, OdArray<OdGsMarker>&) const {
  return eNotApplicable;
}
void OdDbEntity::list() const {
  assertReadEnabled();
  subList();
}

OdResult OdDbEntity::subTransformBy(const OdGeMatrix3d&) { return eNotApplicable; }
OdResult OdDbEntity::subGetTransformedCopy(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
  OdDbEntityPtr c = OdDbEntity::cast(isA()->create());
  if (c.isNull()) return eNotApplicable;
  c->copyFrom(this);
  OdResult res = c->transformBy(xform);
  if (res == eOk) copy = c;
  return res;
}
OdResult OdDbEntity::subGetGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }
OdResult OdDbEntity::subExplode(OdRxObjectPtrArray&) const { return eNotApplicable; }
OdResult OdDbEntity::subIntersectWith(const OdDbEntity*, OdDb::Intersect, OdGePoint3dArray&, OdGsMarker,
                                      OdGsMarker) const {
  return eNotApplicable;
}
OdResult OdDbEntity::subIntersectWith(const OdDbEntity*, OdDb::Intersect, const OdGePlane&, OdGePoint3dArray&,
                                      OdGsMarker, OdGsMarker) const {
  return eNotApplicable;
}
OdResult OdDbEntity::subGetOsnapPoints(OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                       const OdGeMatrix3d&, OdGePoint3dArray&, OdIntArray&) const {
  return eNotApplicable;
}
OdResult OdDbEntity::subGetGripPoints(OdGePoint3dArray&) const { return eNotApplicable; }
OdResult OdDbEntity::subMoveGripPointsAt(const OdIntArray&, const OdGeVector3d&) { return eNotApplicable; }
OdResult OdDbEntity::subGetStretchPoints(OdGePoint3dArray&) const { return eNotApplicable; }
OdResult OdDbEntity::subMoveStretchPointsAt(const OdIntArray&, const OdGeVector3d&) { return eNotApplicable; }
void OdDbEntity::subList() const {}
OdUInt32 OdDbEntity::subSetAttributes(OdGiDrawableTraits* traits) const {
  OdGiSubEntityTraits* sub = dynamic_cast<OdGiSubEntityTraits*>(traits);
  if (sub) {
    if (m_color.isByColor()) sub->setTrueColor(m_color);
    else sub->setColor(static_cast<OdUInt16>(m_color.colorIndex()));
    sub->setLayer(m_layerId.stub());
    sub->setLineType(m_linetypeId.stub());
    sub->setLineWeight(m_lineWeight);
    sub->setLineTypeScale(m_linetypeScale);
  }
  OdUInt32 flags = kDrawableIsAnEntity;
  if (m_visibility == OdDb::kInvisible) flags |= kDrawableIsInvisible;
  return flags;
}

void OdDbEntity::saveAs(OdGiWorldDraw* worldDraw, int) const { subWorldDraw(worldDraw); }

namespace {
// The entity's own mapper goes with undo and copies only: the drawing file and DXF have no place for it
// that other readers know, and every stored entity record would change.
bool filesMapper(OdDb::FilerType t) {
  return t == OdDb::kUndoFiler || t == OdDb::kCopyFiler || t == OdDb::kDeepCloneFiler || t == OdDb::kWblockCloneFiler;
}
}  // namespace

void OdDbEntity::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  fullColor().dwgOut(filer);
  filer->wrHardPointerId(m_layerId);
  filer->wrHardPointerId(m_linetypeId);
  filer->wrDouble(m_linetypeScale);
  filer->wrInt16(static_cast<OdInt16>(m_lineWeight));
  filer->wrInt16(static_cast<OdInt16>(m_visibility));
  filer->wrString(m_entityRare ? m_entityRare->plotStyleName : OdString::kEmpty);
  filer->wrHardPointerId(m_entityRare ? m_entityRare->materialId : OdDbObjectId());
  if (filesMapper(filer->filerType())) {
    const OdGiMapper* mapper = m_entityRare ? m_entityRare->mapper.get() : nullptr;
    filer->wrBool(mapper != nullptr);
    if (mapper) kitdb::writeMapper(filer, *mapper);
  }
}

OdResult OdDbEntity::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk) return res;
  OdCmColor color;
  color.dwgIn(filer);
  OdDbObjectId layer = filer->rdHardPointerId();
  OdDbObjectId linetype = filer->rdHardPointerId();
  double scale = filer->rdDouble();
  OdInt16 lw = filer->rdInt16();
  OdInt16 vis = filer->rdInt16();
  OdString plotStyle = filer->rdString();
  OdDbObjectId material = filer->rdHardPointerId();
  const bool withMapper = filesMapper(filer->filerType());
  std::unique_ptr<OdGiMapper> mapper;
  if (withMapper && filer->rdBool()) {
    mapper = std::make_unique<OdGiMapper>();
    if (!kitdb::readMapper(filer, *mapper)) return eInvalidInput;
  }
  // A weight with no enumerator in its range is damage (it could not become a LineWeight).
  if (lw < OdDb::kLnWtByLwDefault || lw > OdDb::kLnWt211) return eInvalidInput;
  if (m_entityRare || !plotStyle.isEmpty() || !material.isNull() || mapper) {
    entityRare().plotStyleName = plotStyle;
    entityRare().materialId = material;
    if (withMapper) entityRare().mapper = std::move(mapper);
  }
  keepColor(color);
  m_layerId = layer;
  m_linetypeId = linetype;
  m_linetypeScale = scale;
  m_lineWeight = static_cast<OdDb::LineWeight>(lw);
  m_visibility = vis ? OdDb::kInvisible : OdDb::kVisible;
  return eOk;
}

void OdDbEntity::dxfOutFields(OdDbDxfFiler* filer) const {
  OdDbObject::dxfOutFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbEntity"));
  // An entity without a layer is on "0" for every reader: an empty group 8 names no layer.
  const OdString layerName = layer();
  filer->wrString(8, layerName.isEmpty() ? OdString(u"0") : layerName);
  if (m_linetypeId != (database() ? database()->getLinetypeByLayerId() : OdDbObjectId()) && !m_linetypeId.isNull())
    filer->wrString(6, linetype());
  if (!m_color.isByLayer()) filer->wrInt16(62, m_color.colorIndex());
  if (m_color.isByColor()) filer->wrInt32(420, static_cast<OdInt32>(m_color.color() & 0xFFFFFF));
  if (m_lineWeight != OdDb::kLnWtByLayer) filer->wrInt16(370, static_cast<OdInt16>(m_lineWeight));
  if (m_linetypeScale != 1.0) filer->wrDouble(48, m_linetypeScale);
  if (m_visibility == OdDb::kInvisible) filer->wrInt16(60, 1);
  if (m_entityRare && !m_entityRare->materialId.isNull()) filer->wrObjectId(347, m_entityRare->materialId);
  if (const OdCmTransparency t = oddbEntityTransparency(*this); !t.isByLayer())
    filer->wrInt32(440, static_cast<OdInt32>(oddbTransparencyValue(t)));
  const kitdb::PendingDxfGraphics& g = kitdb::pendingDxfGraphics();
  if (g.filer == filer && g.entity == this && !g.bytes.empty()) {
    filer->wrInt32(92, static_cast<OdInt32>(g.bytes.size()));
    filer->wrBinaryChunk(310, g.bytes.data(), static_cast<OdUInt32>(g.bytes.size()));
  }
}

kitdb::PendingDxfGraphics& kitdb::pendingDxfGraphics() {
  thread_local PendingDxfGraphics pending;
  return pending;
}

bool kitdb::isEntityDxfCode(int code) {
  switch (code) {
    case 8: case 6: case 62: case 420: case 370: case 48: case 60: case 347: case 440: return true;
    default: return false;  // proxy graphics (92, 310) share their codes with subclasses' own groups
  }
}

OdResult OdDbEntity::dxfInFields(OdDbDxfFiler* filer) {
  OdResult res = OdDbObject::dxfInFields(filer);
  if (res != eOk) return res;
  if (!filer->atSubclassData(OdString(u"AcDbEntity"))) return eBadDxfSequence;
  OdDbDatabase* db = databaseFor(this);
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    switch (code) {
      case 8: {
        OdString name = filer->rdString();
        if (db) {
          OdDbSymbolTablePtr t = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
          OdDbObjectId id = t.isNull() ? OdDbObjectId() : t->getAt(name);
          if (!id.isNull()) m_layerId = id;
        }
        break;
      }
      case 6: {
        OdString name = filer->rdString();
        if (db) {
          OdDbSymbolTablePtr t = OdDbSymbolTable::cast(db->getLinetypeTableId().openObject());
          OdDbObjectId id = t.isNull() ? OdDbObjectId() : t->getAt(name);
          if (!id.isNull()) m_linetypeId = id;
        }
        break;
      }
      case 62: m_color.setColorIndex(filer->rdInt16()); break;
      case 420: {
        OdUInt32 rgb = static_cast<OdUInt32>(filer->rdInt32());
        m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
        break;
      }
      case 370: {
        const OdInt16 lw = filer->rdInt16();
        if (lw >= OdDb::kLnWtByLwDefault && lw <= OdDb::kLnWt211) m_lineWeight = static_cast<OdDb::LineWeight>(lw);
        break;
      }
      case 48: m_linetypeScale = filer->rdDouble(); break;
      case 60: m_visibility = filer->rdInt16() ? OdDb::kInvisible : OdDb::kVisible; break;
      case 347: entityRare().materialId = filer->rdObjectId(); break;
      case 440: {
        const OdCmTransparency t = oddbTransparencyOf(static_cast<OdUInt32>(filer->rdInt32()));
        if (!t.isByLayer()) {
          // The entity is not in the database yet: the application is registered in the one being read.
          if (db) db->newRegApp(oddbLayerTransparencyApp());
          oddbSetEntityTransparency(*this, t);
        }
        break;
      }
      case 92: filer->rdInt32(); break;    // proxy graphics: the entity draws itself here
      case 310: filer->rdString(); break;
      default:
        filer->pushBackItem();
        return eOk;
    }
  }
  return eOk;
}
