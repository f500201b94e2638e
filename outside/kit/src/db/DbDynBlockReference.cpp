#include "DbDynBlockReference.h"

#include <mutex>

#include "../ent/EntCommon.h"
#include "../rx/RxClassGroup.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "RxObjectImpl.h"

namespace kitdyn {
void ensureClasses();
}

#define DYN_DB_CONSTR(ClassName) (OdRxObjectPtr(new ClassName, kOdRxObjAttach))
#define KITDYN_CLASSES(X)                                                       \
  X(OdDbBlockParameter, OdDbObject, DYN_DB_CONSTR, u"BLOCKPARAMETER")           \
  X(OdDbBlockRepresentationContext, OdRxObject, EMPTY_CONSTR, u"")
#define KITDYN_DEFINE(ClassName, Parent, Constr, Dxf) \
  KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, Parent, kitdyn::ensureClasses, Constr, Dxf)
KITDYN_CLASSES(KITDYN_DEFINE)

namespace {
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITDYN_CLASSES);
const OdChar kEnhancedBlock[] = u"ACAD_ENHANCEDBLOCK";

// The parameter dictionary of a block table record; null when the record is not dynamic.
OdDbDictionaryPtr parametersOf(const OdDbObjectId& blockTableRecordId, OdDb::OpenMode mode) {
  OdDbObjectPtr object;
  if (blockTableRecordId.isNull() || blockTableRecordId.openObject(object) != eOk) return OdDbDictionaryPtr();
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object);
  if (!record) return OdDbDictionaryPtr();
  OdDbObjectPtr dictObject;
  OdDbObjectId dictId = record->extensionDictionary();
  if (dictId.isNull() || dictId.openObject(dictObject) != eOk) return OdDbDictionaryPtr();
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictObject);
  if (!dict) return OdDbDictionaryPtr();
  OdDbObjectPtr entry;
  if (dict->getAt(kEnhancedBlock, entry, mode) != eOk) return OdDbDictionaryPtr();
  return OdDbDictionary::cast(entry);
}

OdDbObjectId blockOf(const OdDbObjectId& referenceId) {
  OdDbObjectPtr object;
  if (referenceId.isNull() || referenceId.openObject(object) != eOk) return OdDbObjectId();
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(object);
  return reference ? reference->blockTableRecord() : OdDbObjectId();
}
}  // namespace

void kitdyn::ensureClasses() {
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() && OdDbObject::desc(); })) {
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

namespace {
kitrx::RegisterAtLoad g_atLoad(&kitdyn::ensureClasses);
}  // namespace

bool OdDbDynBlockReference::isDynamicBlock(const OdDbObjectId& blockTableRecordId) {
  OdDbObjectPtr object;
  if (blockTableRecordId.isNull() || blockTableRecordId.openObject(object) != eOk) return false;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object);
  if (!record) return false;
  OdDbObjectPtr dictObject;
  OdDbObjectId dictId = record->extensionDictionary();
  if (dictId.isNull() || dictId.openObject(dictObject) != eOk) return false;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictObject);
  return dict && !dict->getAt(kEnhancedBlock).isNull();
}

OdResult OdDbDynBlockReference::addParameter(const OdDbObjectId& blockTableRecordId, OdDbBlockParameter* parameter,
                                             OdInt32 nodeId) {
  if (!parameter || parameter->isDBRO()) return eInvalidInput;
  OdDbObjectPtr object;
  if (blockTableRecordId.openObject(object, OdDb::kForWrite) != eOk) return eInvalidInput;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object);
  if (!record) return eWrongObjectType;
  if (record->extensionDictionary().isNull()) record->createExtensionDictionary();
  OdDbDictionaryPtr dict = record->extensionDictionary().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr parameters = OdDbDictionary::cast(dict->getAt(kEnhancedBlock, OdDb::kForWrite));
  if (parameters.isNull()) {
    if (!dict->getAt(kEnhancedBlock).isNull()) return eWrongObjectType;
    OdDbDictionaryPtr made = OdDbDictionary::createObject();
    dict->setAt(kEnhancedBlock, made.get());
    parameters = made;
  }
  OdString key;
  key.format(u"%d", int(nodeId));
  if (!parameters->getAt(key).isNull()) return eDuplicateKey;
  parameters->setAt(key, parameter);
  return eOk;
}

OdDbDynBlockReference::OdDbDynBlockReference(const OdDbObjectId& blockReferenceId) : m_id(blockReferenceId) {}
OdDbDynBlockReference::OdDbDynBlockReference(const OdDbBlockReference* blockReference)
    : m_id(blockReference ? blockReference->objectId() : OdDbObjectId()) {}

bool OdDbDynBlockReference::isDynamicBlock() const { return isDynamicBlock(blockOf(m_id)); }

void OdDbDynBlockReference::getBlockProperties(OdDbDynBlockReferencePropertyArray& properties) const {
  properties.clear();
  OdDbDictionaryPtr parameters = parametersOf(blockOf(m_id), OdDb::kForRead);
  if (parameters.isNull()) return;
  for (OdDbDictionaryIteratorPtr it = parameters->newIterator(OdRx::kDictCollated); !it->done(); it->next()) {
    OdDbBlockParameterPtr parameter = OdDbBlockParameter::cast(it->getObject());
    if (parameter.isNull()) continue;
    for (int i = 0; i < parameter->numProperties(); ++i)
      properties.push_back(OdDbDynBlockReferenceProperty(parameter->propertyName(i), parameter->isReadOnly(i),
                                                         parameter->isShown(i), it->objectId()));
  }
}

OdDbBlockParameterPtr OdDbDynBlockReferenceProperty::getParameter() const {
  OdDbObjectPtr object;
  if (m_parameterId.isNull() || m_parameterId.openObject(object) != eOk) return OdDbBlockParameterPtr();
  return OdDbBlockParameter::cast(object);
}

OdDbBlockRepresentationContextPtr OdDbBlockRepresentationContext::getRepresentationContext(const OdDbBlockReference* reference) {
  if (!reference) return OdDbBlockRepresentationContextPtr();
  OdDbDictionaryPtr parameters = parametersOf(reference->blockTableRecord(), OdDb::kForRead);
  if (parameters.isNull()) return OdDbBlockRepresentationContextPtr();
  OdSmartPtr<OdRxObjectImpl<OdDbBlockRepresentationContext>> context =
      OdRxObjectImpl<OdDbBlockRepresentationContext>::createObject();
  context->m_parameters = parameters->objectId();
  return OdDbBlockRepresentationContextPtr(context.get());
}

OdDbObjectPtr OdDbBlockRepresentationContext::getRepresentationNode(OdInt32 nodeId) const {
  OdDbObjectPtr object;
  if (m_parameters.openObject(object) != eOk) return OdDbObjectPtr();
  OdDbDictionaryPtr parameters = OdDbDictionary::cast(object);
  OdString key;
  key.format(u"%d", int(nodeId));
  return parameters ? parameters->getAt(key, OdDb::kForRead) : OdDbObjectPtr();
}

// ---- parameters

OdDbBlockParameter::OdDbBlockParameter() = default;
OdDbBlockParameter::~OdDbBlockParameter() = default;

void OdDbBlockParameter::addProperty(const OdString& name, const OdResBuf* value, bool readOnly, bool show) {
  assertWriteEnabled();
  Property p;
  p.name = name;
  p.value = value ? OdResBuf::copyChain(value) : OdResBufPtr();
  p.readOnly = readOnly;
  p.show = show;
  for (Property& known : m_properties)
    if (known.name == name) {
      known = p;
      return;
    }
  m_properties.push_back(p);
}

int OdDbBlockParameter::numProperties() const {
  assertReadEnabled();
  return int(m_properties.size());
}

OdString OdDbBlockParameter::propertyName(int index) const {
  assertReadEnabled();
  return index >= 0 && index < int(m_properties.size()) ? m_properties[index].name : OdString();
}

bool OdDbBlockParameter::isReadOnly(int index) const {
  assertReadEnabled();
  return index >= 0 && index < int(m_properties.size()) && m_properties[index].readOnly;
}

bool OdDbBlockParameter::isShown(int index) const {
  assertReadEnabled();
  return index >= 0 && index < int(m_properties.size()) && m_properties[index].show;
}

OdResBufPtr OdDbBlockParameter::getPropertyValue(const OdString& name) const {
  assertReadEnabled();
  for (const Property& p : m_properties)
    if (p.name == name) return p.value.isNull() ? OdResBufPtr() : OdResBuf::copyChain(p.value.get());
  return OdResBufPtr();
}

OdResult OdDbBlockParameter::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk || (r = kitent::readVersion(filer, 1)) != eOk) return r;
  const OdInt32 n = filer->rdInt32();
  if (n < 0) return eInvalidInput;
  OdArray<Property> properties;
  // Each property takes bytes of the data, so a count larger than the data ends in the filer's error.
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    Property p;
    p.name = filer->rdString();
    p.readOnly = filer->rdBool();
    p.show = filer->rdBool();
    if (filer->rdBool()) p.value = OdResBuf::dwgInChain(filer);
    properties.push_back(p);
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_properties = properties;
  return eOk;
}

void OdDbBlockParameter::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  kitent::writeVersion(filer, 1);
  filer->wrInt32(OdInt32(m_properties.size()));
  for (const Property& p : m_properties) {
    filer->wrString(p.name);
    filer->wrBool(p.readOnly);
    filer->wrBool(p.show);
    filer->wrBool(!p.value.isNull());
    if (!p.value.isNull()) OdResBuf::dwgOutChain(filer, p.value.get());
  }
}
