#include "jig_fixture.h"

#include "DbSymbolTable.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"

JigDrawing::JigDrawing() : m_drawing(new ScratchDrawing) {
  UseTexts();
  m_element.reset(new FormworkElement(db()));
  YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}});
  definitionId = db()->addOdDbObject(definition.get());
}

JigDrawing::~JigDrawing() {
  m_element.reset();
  m_drawing.reset();
}

OdDbObjectId JigDrawing::addReference(const OdGePoint3d& at, bool inCut) {
  const OdDbObjectId cutId = inCut ? cut() : OdDbObjectId();
  YlRcBarReferencePtr reference(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                     OdGeVector3d::kZAxis, cutId, definitionId, OdArray<double>(),
                                                     1.0),
                                kOdRxObjAttach);
  if (!inCut) return appendToModel(db(), reference.get());
  OdDbObjectId id;
  YlRcFormworkCut::cast(cutId.safeOpenObject(OdDb::kForWrite))->appendBarReference(reference.get(), id);
  return id;
}

OdArray<OdDbObjectId> ids(std::initializer_list<OdDbObjectId> list) {
  OdArray<OdDbObjectId> a;
  for (const OdDbObjectId& id : list) a.append(id);
  return a;
}

OdGePoint3d insPoint(OdDbObjectId id) {
  return YlRcBarReference::cast(id.safeOpenObject(OdDb::kForRead))->getInsPoint(0);
}

bool visible(OdDbObjectId id) {
  return YlRcBarReference::cast(id.safeOpenObject(OdDb::kForRead))->visibility() == OdDb::kVisible;
}

int dragMark(OdDbObjectId id) { return YlRcBarReference::cast(id.safeOpenObject(OdDb::kForRead))->dragMark; }

bool erased(OdDbObjectId id) { return id.isErased(); }

OdDbObjectId addLayer(const char16_t* name, bool locked) {
  OdDbLayerTablePtr table = hostDatabase()->getLayerTableId().openObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setIsLocked(locked);
  return table->add(layer.get());
}

bool isLocked(OdDbObjectId layer) { return OdDbLayerTableRecordPtr(layer.openObject())->isLocked(); }
