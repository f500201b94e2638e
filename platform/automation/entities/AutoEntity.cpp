// The entity base, the classification of entities and the object factory (docs/automation.md,
// "Wrappers").
#include <cmath>
#include <unordered_map>

#include "AutoColor.h"
#include "AutoDimension.h"
#include "AutoEntities.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbMemoryFiler.h"
#include "DbDynBlockReference.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbRay.h"
#include "DbSymbolTable.h"
#include "DbXline.h"
#include "EntityUtil.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "OvString.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::guarded;
using autoent::readPoint;
using autoent::toBstr;

namespace {

// Whether the object is of the kit class registered under that name, or of a class derived from it.
bool isClass(const OdRxObject* object, const char16_t* name) {
  for (OdRxClass* c = object ? object->isA() : nullptr; c; c = c->myParent())
    if (c->name() == OdString(name)) return true;
  return false;
}

struct Row {
  const char16_t* kitClass;
  EntityType type;
};
// The first match decides; derived classes come before their bases.
const Row kRows[] = {
    {u"OdDbFace", vov3dFace},          {u"OdDbArc", vovArc},
    {u"OdDbAttributeDefinition", vovAttributeDef}, {u"OdDbAttribute", vovAttribute},
    {u"OdDbMInsertBlock", vovBlockInsert}, {u"OdDbCircle", vovCircle},
};
const Row kDimensions[] = {
    {u"OdDbAlignedDimension", vovDimAligned},         {u"OdDbRotatedDimension", vovDimRotated},
    {u"OdDb2LineAngularDimension", vovDimAngular},    {u"OdDbDiametricDimension", vovDimDiametric},
    {u"OdDbRadialDimension", vovDimRadial},           {u"OdDb3PointAngularDimension", vovDim3PointAngular},
    {u"OdDbOrdinateDimension", vovDimOrdinate},
};
const Row kRowsAfterDimensions[] = {
    {u"OdDbEllipse", vovEllipse},   {u"OdDbHatch", vovHatch},         {u"OdDbImage", vovImage},
    {u"OdDbXline", vovInfiniteLine}, {u"OdDbLeader", vovLeader},      {u"OdDbLine", vovLine},
    {u"OdDbPolyline", vovLWPolyline}, {u"OdDbMText", vovMtext},       {u"OdDbPoint", vovPointEntity},
    {u"OdDb3dPolyline", vov3dPoly}, {u"OdDbPolyFaceMesh", vovPolyfaceMesh},
    {u"OdDbPolygonMesh", vovPolygonMesh}, {u"OdDb2dPolyline", vovPolyline}, {u"OdDbViewport", vovPViewport},
    {u"OdDbRay", vovRay},           {u"OdDbShape", vovShape},         {u"OdDbSolid", vovSolid},
    {u"OdDbSpline", vovSpline},     {u"OdDbText", vovText},           {u"OdDbFcf", vovTolerance},
    {u"OdDbTrace", vovTrace},       {u"OdDb3dSolid", vov3dSolid},     {u"OdDbRegion", vovRegion},
    {u"OdDbBody", vovBody},
};

// A block reference whose block comes from another drawing.
bool isExternalReference(const OdDbObject* object) {
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(object);
  if (!ref) return false;
  OdDbObjectPtr block;
  if (ref->blockTableRecord().openObject(block) != eOk) return false;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block);
  return record && record->isFromExternalReference();
}

// String ids of the entity type names, by EntityType value.
const int kNameIds[] = {4,  5,  6,  7,  8,  9,  10, 11, 37, 12, 13, 14, 15, 16, 17, 18, 38, 19, 36, 20,
                        21, 22, 23, 24, 25, 26, 35, 27, 28, 29, 39, 30, 31, 32, 33, 34, 40, 41, 42};

}  // namespace

namespace {
// The classification by class alone (every step but the external-reference one).
EntityType classify(const OdRxObject* object) {
  for (const Row& r : kRows)
    if (isClass(object, r.kitClass)) return r.type;
  if (isClass(object, u"OdDbDimension")) {
    for (const Row& r : kDimensions)
      if (isClass(object, r.kitClass)) return r.type;
    return vovUnknownEntity;
  }
  for (const Row& r : kRowsAfterDimensions)
    if (isClass(object, r.kitClass)) return r.type;
  return vovUnknownEntity;
}
}  // namespace

EntityType autoEntityType(const OdDbObject* object) {
  if (!object) return vovUnknownEntity;
  // A class's ancestry never changes while it is registered: each class is classified once.
  static std::unordered_map<const OdRxClass*, EntityType> byClass;
  const OdRxClass* cls = object->isA();
  auto found = byClass.find(cls);
  EntityType type = found != byClass.end() ? found->second : (byClass[cls] = classify(object));
  // The rows before multiple inserts leave block references to the external-reference step.
  if (type == vovUnknownEntity && isExternalReference(object)) return vovExternalReference;
  return type;
}

OdDbObjectId FindPlotStyleNameId(const OdString& name, OdDbDatabase* database) {
  if (!database) return OdDbObjectId();
  OdDbObjectPtr object;
  OdDbObjectId dictId = database->getPlotStyleNameDictionaryId();
  if (dictId.isNull() || dictId.openObject(object) != eOk) return OdDbObjectId();
  OdDbDictionaryPtr dict = OdDbDictionary::cast(object);
  return dict ? dict->getAt(name) : OdDbObjectId();
}

OdDbObjectId FindDynamicBlockByTrueName(const OdDbObjectId& blockTableId, const OdString& name) {
  if (blockTableId.isNull() || name.isEmpty()) return OdDbObjectId();
  OdDbObjectPtr object;
  if (blockTableId.openObject(object) != eOk) return OdDbObjectId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
  if (!table) return OdDbObjectId();
  OdDbObjectId found = table->getAt(name);
  if (!found.isNull()) return found;
  // A dynamic block's anonymous definitions carry the name they were made from.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    const OdDbObjectId id = it->getRecordId();
    if (!OdDbDynBlockReference::isDynamicBlock(id)) continue;
    OdDbObjectPtr record = id.safeOpenObject();
    OdResBufPtr data = record->xData(u"AcDbDynamicBlockTrueName");
    if (!data) data = record->xData(u"AcDbDynamicBlockTrueName2");
    if (!data || !data->next()) continue;
    if (OdDxfCode::_getType(data->next()->restype()) == OdDxfCode::String && data->next()->getString() == name)
      return id;
  }
  return OdDbObjectId();
}

// ---- the factory

namespace {
template <class W>
HRESULT makeBound(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object, IOrvaEntity** out) {
  ATL::CComObject<W>* w = nullptr;
  if (FAILED(ATL::CComObject<W>::CreateInstance(&w))) return E_FAIL;
  w->AddRef();
  HRESULT hr = w->Init(document, parent, object);
  if (SUCCEEDED(hr)) hr = w->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(out));
  w->Release();
  return hr;
}
}  // namespace

HRESULT CreateAutoObject(COrvaDoc* document, IDispatch* parent, OdDbObjectPtr& object, IDispatch** out) {
  OdDbObjectPtr held = object;
  object.release();
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!held) return E_INVALIDARG;
  IOrvaEntity* entity = nullptr;
  HRESULT hr = guarded([&]() -> HRESULT {
    // Classes whose wrapper exists get it; the others, and entities without a class of their own, the
    // generic wrapper.
    EntityType type = autoEntityType(held.get());
    if (type == vovUnknownEntity && isClass(held.get(), u"OdDbDimension")) return E_FAIL;
    switch (type) {
      case vovLine: return makeBound<CAutoLine>(document, parent, held, &entity);
      case vovAttributeDef: return makeBound<CAutoAttributeDef>(document, parent, held, &entity);
      case vovAttribute: return makeBound<CAutoAttribute>(document, parent, held, &entity);
      case vovBlockInsert: return makeBound<CAutoBlockInsert>(document, parent, held, &entity);
      case vov3dSolid: return makeBound<CAuto3DSolid>(document, parent, held, &entity);
      case vovHatch: return makeBound<CAutoHatch>(document, parent, held, &entity);
      case vovArc: return makeBound<CAutoArc>(document, parent, held, &entity);
      case vovCircle: return makeBound<CAutoCircle>(document, parent, held, &entity);
      case vovEllipse: return makeBound<CAutoEllipse>(document, parent, held, &entity);
      case vovInfiniteLine: return makeBound<CAutoInfLine>(document, parent, held, &entity);
      case vov3dPoly: return makeBound<CAuto3DPolyline>(document, parent, held, &entity);
      case vov3dFace: return makeBound<CAuto3DFace>(document, parent, held, &entity);
      case vovImage: return makeBound<CAutoImage>(document, parent, held, &entity);
      case vovLeader: return makeBound<CAutoLeader>(document, parent, held, &entity);
      case vovLWPolyline: return makeBound<CAutoLWPolyline>(document, parent, held, &entity);
      case vovMtext: return makeBound<CAutoMText>(document, parent, held, &entity);
      case vovPointEntity: return makeBound<CAutoPointEnt>(document, parent, held, &entity);
      case vovPolyline: return makeBound<CAutoPolyline>(document, parent, held, &entity);
      case vovPolyfaceMesh: return makeBound<CAutoPolyfaceMesh>(document, parent, held, &entity);
      case vovPolygonMesh: return makeBound<CAutoPolygonMesh>(document, parent, held, &entity);
      case vovPViewport: return makeBound<CAutoPViewport>(document, parent, held, &entity);
      case vovRay: return makeBound<CAutoRay>(document, parent, held, &entity);
      case vovSolid: return makeBound<CAutoSolid>(document, parent, held, &entity);
      case vovSpline: return makeBound<CAutoSpline>(document, parent, held, &entity);
      case vovText: return makeBound<CAutoText>(document, parent, held, &entity);
      case vovTolerance: return makeBound<CAutoTolerance>(document, parent, held, &entity);
      case vovTrace: return makeBound<CAutoTrace>(document, parent, held, &entity);
      case vovShape: return makeBound<CAutoShape>(document, parent, held, &entity);
      case vovRegion: return makeBound<CAutoRegion>(document, parent, held, &entity);
      case vovExternalReference: return makeBound<CAutoExternalReference>(document, parent, held, &entity);
      case vovDimAligned: return makeBound<CAutoDimAligned>(document, parent, held, &entity);
      case vovDimRotated: return makeBound<CAutoDimRotated>(document, parent, held, &entity);
      case vovDimAngular: return makeBound<CAutoDimAngular>(document, parent, held, &entity);
      case vovDim3PointAngular: return makeBound<CAutoDim3PointAngular>(document, parent, held, &entity);
      case vovDimDiametric: return makeBound<CAutoDimDiametric>(document, parent, held, &entity);
      case vovDimRadial: return makeBound<CAutoDimRadial>(document, parent, held, &entity);
      case vovDimOrdinate: return makeBound<CAutoDimOrdinate>(document, parent, held, &entity);
      default: break;
    }
    ATL::CComObject<CAutoEntity>* w = nullptr;
    if (FAILED(ATL::CComObject<CAutoEntity>::CreateInstance(&w))) return E_FAIL;
    w->AddRef();
    w->SetOwner(document, parent);
    w->setObject(held);
    HRESULT r = w->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity));
    w->Release();
    return r;
  });
  if (SUCCEEDED(hr)) *out = entity;
  return hr;
}

// ---- the entity base

CAutoEntity::~CAutoEntity() = default;

// An entity erased elsewhere (another wrapper, a command) takes no more changes through this one either.
OdDbEntity* CAutoEntity::entity() const {
  OdDbEntity* e = static_cast<OdDbEntity*>(OdDbEntity::cast(m_object).get());
  return e && !e->isErased() ? e : nullptr;
}

HRESULT CAutoEntity::get_color(IOrvaColor** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  return CAutoColor::create(static_cast<int32_t>(e->color().color()), pVal);
}

HRESULT CAutoEntity::put_color(IOrvaColor* color) {
  if (!color) return E_POINTER;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  OdCmColor c;
  if (FAILED(CAutoColor::read(color, c))) return E_FAIL;
  return guarded([&]() -> HRESULT {
    e->upgradeOpen();
    e->setColor(c, true);
    return S_OK;
  });
}

HRESULT CAutoEntity::get_EntityType(EntityType* pVal) {
  if (!pVal) return E_POINTER;
  try {
    *pVal = autoEntityType(m_object.get());
  } catch (...) {
    *pVal = vovUnknownEntity;
  }
  return S_OK;
}

HRESULT CAutoEntity::get_EntityName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  EntityType type = vovUnknownEntity;
  get_EntityType(&type);
  int id = (type >= 0 && type < int(sizeof(kNameIds) / sizeof(kNameIds[0]))) ? kNameIds[type] : 4;
  HMODULE module = ATL::_pAtlModule ? ATL::_pAtlModule->moduleHandle() : nullptr;
  const char16_t* text = nullptr;
  const int n = module ? LoadStringW(module, UINT(id), reinterpret_cast<LPWSTR>(&text), 0) : 0;
  *pVal = SysAllocStringLen(n > 0 ? text : u"", UINT(n > 0 ? n : 0));
  return S_OK;
}

HRESULT CAutoEntity::get_Layer(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  *pVal = toBstr(e->layer());
  return S_OK;
}

HRESULT CAutoEntity::get_Linetype(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  *pVal = toBstr(e->linetype());
  return S_OK;
}

namespace {
// The record of that name in the table, made (with no other settings) when there is none; made says which.
template <class Record>
OdDbObjectId recordNamed(const OdDbObjectId& tableId, const OdString& name, bool& made) {
  made = false;
  OdDbObjectPtr object = tableId.safeOpenObject(OdDb::kForWrite);
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
  if (!table) return OdDbObjectId();
  OdDbObjectId id = table->getAt(name);
  if (!id.isNull()) return id;
  OdSmartPtr<Record> record = Record::createObject();
  record->setName(name);
  id = table->add(record.get());
  made = !id.isNull();
  return id;
}

// Layer and Linetype puts: the record by name (made when missing), then set by id.
template <class Record, class TableId, class Set>
HRESULT putRecord(OdDbEntity* e, BSTR text, TableId tableId, Set set) {
  OdString name = fromBstr(text);
  // A name the drawing's tables cannot hold ("bad<name>") is refused as the host's commands refuse it.
  if (name.isEmpty() || !isValidSymbolName(OvString(name))) return E_INVALIDARG;
  if (!e || !e->database()) return E_FAIL;
  OdDbObjectId id;
  bool made = false;
  const HRESULT hr = guarded([&]() -> HRESULT {
    id = recordNamed<Record>((e->database()->*tableId)(), name, made);
    if (id.isNull()) return E_FAIL;
    e->upgradeOpen();
    set(id);
    return S_OK;
  });
  // A record made for a put the entity refused goes again: the drawing keeps no trace of the refusal.
  if (FAILED(hr) && made) autoent::eraseAll(OdDbObjectIdArray{id});
  return hr;
}
}  // namespace

HRESULT CAutoEntity::put_Layer(BSTR Layer) {
  OdDbEntity* e = entity();
  return putRecord<OdDbLayerTableRecord>(e, Layer, &OdDbDatabase::getLayerTableId,
                                         [&](const OdDbObjectId& id) { e->setLayer(id, true); });
}

HRESULT CAutoEntity::put_Linetype(BSTR Linetype) {
  OdDbEntity* e = entity();
  return putRecord<OdDbLinetypeTableRecord>(e, Linetype, &OdDbDatabase::getLinetypeTableId,
                                            [&](const OdDbObjectId& id) { e->setLinetype(id, true); });
}

HRESULT CAutoEntity::get_LinetypeScale(double* pVal) {
  if (!pVal) return E_POINTER;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  *pVal = e->linetypeScale();
  return S_OK;
}

HRESULT CAutoEntity::put_LinetypeScale(double LinetypeScale) {
  if (!(LinetypeScale > 0)) return E_INVALIDARG;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  HRESULT hr = guarded([&]() -> HRESULT {
    e->upgradeOpen();
    e->setLinetypeScale(LinetypeScale, true);
    return S_OK;
  });
  if (SUCCEEDED(hr) && m_document) m_document->modificationNotice(1);
  return hr;
}

HRESULT CAutoEntity::get_Visible(VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  *pVal = e->visibility() == OdDb::kInvisible ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

HRESULT CAutoEntity::put_Visible(VARIANT_BOOL Visible) {
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  HRESULT hr = guarded([&]() -> HRESULT {
    e->upgradeOpen();
    e->setVisibility(Visible == VARIANT_TRUE ? OdDb::kVisible : OdDb::kInvisible, true);
    return S_OK;
  });
  if (SUCCEEDED(hr) && m_document) m_document->modificationNotice(1);
  return hr;
}

HRESULT CAutoEntity::ArrayPolar(int32_t, double, IOrvaPoint*, IOrvaPoint*, VARIANT_BOOL, IOrvaSelectionSet** pVal) {
  if (pVal) *pVal = nullptr;
  return E_NOTIMPL;
}
HRESULT CAutoEntity::ArrayRectangular(int32_t, int32_t, int32_t, double, double, double, IOrvaSelectionSet** pVal) {
  if (pVal) *pVal = nullptr;
  return E_NOTIMPL;
}

namespace {
// The new wrapper handed out through its own kind's interface (every entity interface derives from
// IOrvaEntity), so a late-bound client reaches the kind's members: the copy of a circle has a Radius.
HRESULT asEntity(IDispatch* wrapper, IOrvaEntity** out) {
  IOrvaEntity* entity = nullptr;
  HRESULT hr = wrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity));
  if (SUCCEEDED(hr)) {
    IDispatch* typed = nullptr;
    if (SUCCEEDED(wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&typed))) && typed) {
      entity->Release();
      entity = reinterpret_cast<IOrvaEntity*>(typed);
    }
    *out = entity;
  }
  wrapper->Release();
  return hr;
}

// The wrapper of a copy just made, as asEntity hands it out. A copy no wrapper takes is erased again: a
// failed Copy or Mirror leaves no entity behind that the client was never given.
HRESULT wrapCopy(COrvaDoc* document, const OdDbObjectPtr& copy, IOrvaEntity** out) {
  OdDbObjectPtr given = copy;
  IDispatch* wrapper = nullptr;
  const HRESULT hr = CreateAutoObject(document, nullptr, given, &wrapper);
  if (SUCCEEDED(hr)) return asEntity(wrapper, out);
  if (copy->isDBRO()) autoent::eraseAll(OdDbObjectIdArray{copy->objectId()});
  return hr;
}
}  // namespace

namespace {
// The deep clone of a resident entity under its own owner, null when it refused its copy. What the entity's
// clone does goes with it: a bar's copy joins its source's cut, as the host's copy commands make it.
OdDbObjectId cloneInPlace(OdDbEntity* e) {
  OdDbObjectIdArray ids;
  ids.append(e->objectId());
  OdDbIdMappingPtr mapping = OdDbIdMapping::createObject(OdDb::kDcObjects);
  e->database()->deepCloneObjects(ids, e->ownerId(), *mapping, false);
  OdDbIdPair pair(e->objectId());
  if (!mapping->compute(pair)) return OdDbObjectId();
  return pair.value();
}
}  // namespace

HRESULT CAutoEntity::Copy(IOrvaEntity** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbEntity* e = entity();
  if (!e || !e->database()) return E_FAIL;
  return guarded([&]() -> HRESULT {
    const OdDbObjectId copy = cloneInPlace(e);
    if (copy.isNull()) return E_FAIL;
    return wrapCopy(m_document, copy.safeOpenObject(OdDb::kForRead), pVal);
  });
}

HRESULT CAutoEntity::Erase() { return CAutoDbItem::Delete(); }

HRESULT CAutoEntity::GetBoundingBox(IOrvaPoint** MinPoint, IOrvaPoint** MaxPoint) {
  if (!MinPoint || !MaxPoint) return E_POINTER;
  *MinPoint = *MaxPoint = nullptr;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  // Nothing measured leaves the empty box.
  OdGeExtents3d extents(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20));
  guarded([&]() -> HRESULT {
    e->getGeomExtents(extents);
    return S_OK;
  });
  if (FAILED(autoent::newPoint(extents.minPoint(), MinPoint))) return E_FAIL;
  if (FAILED(autoent::newPoint(extents.maxPoint(), MaxPoint))) {
    (*MinPoint)->Release();
    *MinPoint = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CAutoEntity::Highlight(VARIANT_BOOL HighlightFlag) {
  if (!m_document || !m_object) return E_FAIL;
  return m_document->redrawEntity(m_object->objectId(), HighlightFlag == VARIANT_TRUE ? 3 : 4);
}

HRESULT CAutoEntity::IntersectWith(IDispatch* IntersectObject, IntersectOptions Option, IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbLinePtr self = OdDbLine::cast(m_object);
  if (!self) return E_NOTIMPL;
  if (self->isErased()) return E_FAIL;  // as every entity member of an erased entity
  // The other object must be an entity wrapper of this server.
  IOrvaEntity* other = nullptr;
  if (!IntersectObject ||
      FAILED(IntersectObject->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&other))))
    return E_INVALIDARG;
  auto* wrapper = dynamic_cast<CAutoDbItem*>(other);
  OdDbObjectPtr otherObject = wrapper ? wrapper->object() : OdDbObjectPtr();
  other->Release();
  if (!wrapper) return E_INVALIDARG;
  OdDbLinePtr line = OdDbLine::cast(otherObject);
  if (!line) return E_NOTIMPL;
  // An erased line is no longer in the drawing: there is nothing to meet.
  if (line->isErased()) return E_INVALIDARG;
  return guarded([&]() -> HRESULT {
    OdGeLine3d a(self->startPoint(), self->endPoint()), b(line->startPoint(), line->endPoint());
    OdGePoint3d p;
    if (!a.intersectWith(b, p)) return E_FAIL;
    bool onThis = OdGeLineSeg3d(self->startPoint(), self->endPoint()).isOn(p);
    bool onOther = OdGeLineSeg3d(line->startPoint(), line->endPoint()).isOn(p);
    switch (Option) {
      case vovExtendNone: if (!onThis || !onOther) return E_FAIL; break;
      case vovExtendThisEntity: if (!onThis) return E_FAIL; break;
      case vovExtendOtherEntity: if (!onOther) return E_FAIL; break;
      case vovExtendBoth: break;
      default: return E_FAIL;
    }
    ATL::CComObject<CAutoPoints>* points = nullptr;
    if (FAILED(ATL::CComObject<CAutoPoints>::CreateInstance(&points))) return E_OUTOFMEMORY;
    points->AddRef();
    IOrvaPoint* added = nullptr;
    HRESULT hr = points->Add(p.x, p.y, p.z, 0, &added);
    if (added) added->Release();
    if (FAILED(hr) || !added) hr = E_OUTOFMEMORY;
    else hr = points->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(pVal));
    points->Release();
    return hr;
  });
}

namespace {
bool isFinite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool isFinite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool staysFinite(const OdDbEntity* e, const OdGeMatrix3d& m);

// An insert stores only its placement and its attributes, and its transform changes only those: its block's
// entities (a whole drawing for an external reference) are not walked. A scratch insert of the same block is
// placed by the composed matrix, so the placement checked is the one the kit will store (an overflowing cross
// product of two finite axes gives a NaN normal).
bool insertStaysFinite(const OdDbBlockReference* ref, const OdGeMatrix3d& m) {
  OdDbBlockReferencePtr probe = OdDbBlockReference::createObject();
  probe->setBlockTableRecord(ref->blockTableRecord());
  try {
    // A matrix the kit cannot place it by is the kit's own refusal, left to its transform.
    if (probe->setBlockTransform(m * ref->blockTransform()) != eOk) return true;
  } catch (const OdError&) {
    return false;  // its rotation came out as no number
  }
  const OdGeScale3d s = probe->scaleFactors();
  if (!isFinite(probe->position()) || !isFinite(probe->normal()) || !std::isfinite(s.sx) ||
      !std::isfinite(s.sy) || !std::isfinite(s.sz) || !std::isfinite(probe->rotation()))
    return false;
  // A grid's steps are carried by the matrix too.
  if (const OdDbMInsertBlock* grid = OdDbMInsertBlock::cast(ref).get()) {
    const OdGeMatrix3d placed = ref->blockTransform();
    const OdGeVector3d column = (placed * OdGeVector3d::kXAxis).normal() * grid->columnSpacing();
    const OdGeVector3d row = (placed * OdGeVector3d::kYAxis).normal() * grid->rowSpacing();
    if (!isFinite(m * column) || !isFinite(m * row)) return false;
  }
  for (OdDbObjectIteratorPtr it = ref->attributeIterator(); !it->done(); it->step()) {
    OdDbEntityPtr attribute = it->entity();
    if (!attribute.isNull() && !staysFinite(attribute.get(), m)) return false;
  }
  return true;
}

// A ray or an infinite line has no extents: what it stores is its base point and its unit direction.
template <class Unbounded>
bool unboundedStaysFinite(const Unbounded* u, const OdGeMatrix3d& m) {
  if (!isFinite(m * u->basePoint())) return false;
  const OdGeVector3d d = m * u->unitDir();
  if (!isFinite(d)) return false;
  if (d.isZeroLength()) return true;  // the kit refuses it
  // Finite entries whose length overflows would be made a unit of (0,0,0).
  return std::isfinite(d.length()) && isFinite(d.normal());
}

// A memory filer that notes whether any number an object files is no finite number (what else it files
// is kept as the memory filer keeps it; the numbers themselves are not).
class NumberCheck : public OdDbMemoryFiler {
public:
  bool finite() const { return m_finite; }

  void wrDouble(double v) override { note(v); }
  void wrPoint2d(const OdGePoint2d& v) override { note(v.x), note(v.y); }
  void wrPoint3d(const OdGePoint3d& v) override { note(v.x), note(v.y), note(v.z); }
  void wrVector2d(const OdGeVector2d& v) override { note(v.x), note(v.y); }
  void wrVector3d(const OdGeVector3d& v) override { note(v.x), note(v.y), note(v.z); }
  void wrScale3d(const OdGeScale3d& v) override { note(v.sx), note(v.sy), note(v.sz); }

private:
  void note(double v) { m_finite = m_finite && std::isfinite(v); }
  bool m_finite = true;
};

// An entity without extents other than a ray or an infinite line (a polyline or a hatch with nothing drawn
// yet, a leader without vertices) has no box to map, yet stores an elevation, widths, offsets, a pattern
// scale: a copy is transformed and what it would store is checked. Such an entity holds little.
bool transformedCopyStaysFinite(const OdDbEntity* e, const OdGeMatrix3d& m) {
  OdDbEntityPtr copy;
  const OdResult made = e->getTransformedCopy(m, copy);
  if (made == eInvalidInput) return false;  // numbers the kit refuses to make (a hatch's pattern space)
  if (made != eOk || copy.isNull()) return true;  // the kit's own refusal
  OdStaticRxObject<NumberCheck> check;
  copy->dwgOutFields(&check);
  return check.finite();
}

// Whether the transform keeps the entity's numbers finite: its own numbers are, and so is the image of the
// entity's extents (a huge scale of an entity far from the origin overflows). The kit's transforms take
// infinities and NaN that its setters refuse, and a drawing holding them is damaged. Each check costs what
// the transform costs.
bool staysFinite(const OdDbEntity* e, const OdGeMatrix3d& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m.entry[r][c])) return false;
  if (const OdDbBlockReference* ref = OdDbBlockReference::cast(e).get()) return insertStaysFinite(ref, m);
  if (const OdDbRay* ray = OdDbRay::cast(e).get()) return unboundedStaysFinite(ray, m);
  if (const OdDbXline* xline = OdDbXline::cast(e).get()) return unboundedStaysFinite(xline, m);
  OdGeExtents3d box;
  if (e->getGeomExtents(box) != eOk || !box.isValidExtents()) return transformedCopyStaysFinite(e, m);
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  for (int k = 0; k < 8; ++k) {
    OdGePoint3d p((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
    p.transformBy(m);
    if (!isFinite(p)) return false;
  }
  return true;
}

// The matrix the client's numbers make; false when the kit cannot make it (an axis or a plane through NaN,
// or too short for the kit's tolerance), which it tells by throwing.
template <class F>
bool madeMatrix(OdGeMatrix3d& m, F&& make) {
  try {
    make(m);
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

// MakeCopy True: a mirrored copy goes into the entity's own block. False: the entity itself is mirrored.
HRESULT CAutoEntity::mirrorBy(const OdGeMatrix3d& xform, VARIANT_BOOL makeCopy, IOrvaEntity** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  if (makeCopy != VARIANT_TRUE) {
    HRESULT hr = transform(xform);
    if (FAILED(hr)) return hr;
    return static_cast<IOrvaEntity*>(this)->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(pVal));
  }
  return guarded([&]() -> HRESULT {
    if (!staysFinite(e, xform)) return E_INVALIDARG;
    OdDbEntityPtr copy;
    const OdDbObjectId owner = e->ownerId();
    if (owner.isNull() || !e->database()) {
      if (e->getTransformedCopy(xform, copy) != eOk || !copy) return E_FAIL;
    } else {
      if (OdDbBlockTableRecord::cast(owner.safeOpenObject()).isNull()) return E_FAIL;
      // Cloned, then mirrored: a plain transformed copy would skip what the entity's clone does (a bar's
      // copy would join no cut, and no view would show it).
      const OdDbObjectId cloned = cloneInPlace(e);
      if (cloned.isNull()) return E_FAIL;
      OdResult mirrored = eNotApplicable;
      if (OdDbEntityPtr made = OdDbEntity::cast(cloned.safeOpenObject(OdDb::kForWrite)); !made.isNull())
        mirrored = made->transformBy(xform);
      if (mirrored != eOk) {
        autoent::eraseAll(OdDbObjectIdArray{cloned});
        return E_FAIL;
      }
      copy = OdDbEntity::cast(cloned.safeOpenObject(OdDb::kForRead));
    }
    const HRESULT hr = wrapCopy(m_document, copy, pVal);
    return FAILED(hr) ? E_FAIL : hr;
  });
}

HRESULT CAutoEntity::Mirror(IOrvaPoint* Point1, IOrvaPoint* Point2, VARIANT_BOOL MakeCopy, IOrvaEntity** pVal) {
  OdGePoint3d a = readPoint(Point1), b = readPoint(Point2);
  if (a.isEqualTo(b)) return E_INVALIDARG;
  OdGeMatrix3d m;
  if (!madeMatrix(m, [&](OdGeMatrix3d& x) { x.setToMirroring(OdGeLine3d(a, b)); })) return E_INVALIDARG;
  return mirrorBy(m, MakeCopy, pVal);
}

HRESULT CAutoEntity::Mirror3D(IOrvaPoint* Point1, IOrvaPoint* Point2, IOrvaPoint* Point3, VARIANT_BOOL MakeCopy,
                              IOrvaEntity** pVal) {
  OdGePoint3d a = readPoint(Point1), b = readPoint(Point2), c = readPoint(Point3);
  OdGeVector3d u = b - a, v = c - a;
  if (u.crossProduct(v).isZeroLength()) return E_INVALIDARG;
  OdGeMatrix3d m;
  if (!madeMatrix(m, [&](OdGeMatrix3d& x) { x.setToMirroring(OdGePlane(a, u, v)); })) return E_INVALIDARG;
  return mirrorBy(m, MakeCopy, pVal);
}

HRESULT CAutoEntity::transform(const OdGeMatrix3d& xform) {
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  return guarded([&]() -> HRESULT {
    if (!staysFinite(e, xform)) return E_INVALIDARG;
    e->upgradeOpen();
    return autoent::kitResult(e->transformBy(xform));
  });
}

HRESULT CAutoEntity::Move(IOrvaPoint* Point1, IOrvaPoint* Point2) {
  if (!Point1 || !Point2) return E_POINTER;
  OdGeMatrix3d m;
  m.setToTranslation(readPoint(Point2) - readPoint(Point1));
  return transform(m);
}

HRESULT CAutoEntity::Rotate(IOrvaPoint* BasePoint, double RotationAngle) {
  if (!BasePoint) return E_POINTER;
  OdGeMatrix3d m;
  m.setToRotation(RotationAngle, OdGeVector3d(0, 0, 5), readPoint(BasePoint));
  return transform(m);
}

HRESULT CAutoEntity::Rotate3D(IOrvaPoint* Point1, IOrvaPoint* Point2, double RotationAngle) {
  if (!Point1 || !Point2) return E_POINTER;
  OdGePoint3d a = readPoint(Point1), b = readPoint(Point2);
  if (a.isEqualTo(b)) return E_INVALIDARG;
  OdGeMatrix3d m;
  if (!madeMatrix(m, [&](OdGeMatrix3d& x) { x.setToRotation(RotationAngle, b - a, a); })) return E_INVALIDARG;
  return transform(m);
}

HRESULT CAutoEntity::ScaleEntity(IOrvaPoint* BasePoint, double ScaleFactor) {
  if (!BasePoint) return E_POINTER;
  if (!(ScaleFactor > 0)) return E_INVALIDARG;
  OdGeMatrix3d m;
  m.setToScaling(ScaleFactor, readPoint(BasePoint));
  return transform(m);
}

HRESULT CAutoEntity::TransformBy(IOrvaMatrix* Matrix) {
  if (!Matrix) return E_POINTER;
  OdGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double v = 0;
      if (FAILED(Matrix->GetValue(r, c, &v))) return E_INVALIDARG;
      m.entry[r][c] = v;
    }
  return transform(m);
}

HRESULT CAutoEntity::Update() {
  if (!m_object) return E_FAIL;
  return guarded([&]() -> HRESULT {
    m_object->downgradeOpen();
    m_object->upgradeOpen();
    return S_OK;
  });
}

HRESULT CAutoEntity::get_Lineweight(OvLineWeight* pVal) {
  if (!pVal) return E_INVALIDARG;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  *pVal = static_cast<OvLineWeight>(e->lineWeight());
  return S_OK;
}

HRESULT CAutoEntity::put_Lineweight(OvLineWeight Lineweight) {
  if (!autoent::isLineweight(static_cast<int32_t>(Lineweight))) return E_INVALIDARG;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  return guarded([&]() -> HRESULT {
    e->upgradeOpen();
    e->setLineWeight(static_cast<OdDb::LineWeight>(Lineweight), true);
    return S_OK;
  });
}

HRESULT CAutoEntity::get_PlotStyleName(BSTR* pVal) {
  if (!pVal) return E_INVALIDARG;
  *pVal = nullptr;
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  *pVal = toBstr(e->plotStyleName());
  return S_OK;
}

HRESULT CAutoEntity::put_PlotStyleName(BSTR PlotStyleName) {
  OdDbEntity* e = entity();
  if (!e) return E_FAIL;
  OdString name = fromBstr(PlotStyleName);
  return guarded([&]() -> HRESULT {
    OdDbObjectId id = FindPlotStyleNameId(name, e->database());
    if (id.isNull() || !id.isValid()) return E_INVALIDARG;
    e->upgradeOpen();
    e->setPlotStyleName(name, true);
    return S_OK;
  });
}
