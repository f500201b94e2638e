/*
 * Stores a field (code, format, last value, named data, children and evaluation status), files it
 * to DWG, and runs the fields attached to database objects. Evaluation and formatting are handed
 * to the evaluator that the field engine finds under the field's evaluator id; the field keeps the
 * value and status that come back. An object's fields hang in a dictionary inside its extension
 * dictionary, keyed by property name. oddbEvaluateFields gathers objects, evaluates their fields
 * and writes the formatted result of a text field back into the text object.
 */
#include <cstdint>
#include <utility>
#include <vector>

#include "../db/DbInternal.h"
#include "../ent/EntCommon.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "FdField.h"
#include "RxObjectImpl.h"

namespace {
// Filing of one value: its type, then its data.
void wrValue(OdDbDwgFiler* filer, const OdValue& value) {
  // The type tag goes first because rdValue chooses its read call by it; an unknown value is the
  // tag alone.
  filer->wrInt16(OdInt16(value.dataType()));
  OdInt32 l;
  double d;
  OdString s;
  OdDbObjectId id;
  OdResBufPtr chain;
  switch (value.dataType()) {
    case OdValue::kLong: value.get(l); filer->wrInt32(l); break;
    case OdValue::kDouble: value.get(d); filer->wrDouble(d); break;
    case OdValue::kString: value.get(s); filer->wrString(s); break;
    case OdValue::kObjectId: value.get(id); filer->wrSoftPointerId(id); break;
    case OdValue::kResbuf: value.get(chain); OdResBuf::dwgOutChain(filer, chain.get()); break;
    case OdValue::kUnknown: break;
  }
}

// False means a type tag that is not handled here. A failed read is not reported by the result, so
// the caller has to check the filer's status before it keeps the value.
bool rdValue(OdDbDwgFiler* filer, OdValue& value) {
  value.reset();
  switch (filer->rdInt16()) {
    case OdValue::kUnknown: return true;
    case OdValue::kLong: value.set(filer->rdInt32()); return true;
    case OdValue::kDouble: value.set(filer->rdDouble()); return true;
    case OdValue::kString: value.set(filer->rdString()); return true;
    case OdValue::kObjectId: value.set(filer->rdSoftPointerId()); return true;
    case OdValue::kResbuf: {
      OdResBufPtr chain = OdResBuf::dwgInChain(filer);
      value.set(chain.get());
      return true;
    }
    default: return false;
  }
}
}  // namespace

// The number is the address of the id's stub, so it identifies an object within the running
// process and means nothing once stored and loaded elsewhere.
OdInt64 odDbFieldIdNumber(const OdDbObjectId& id) { return OdInt64(reinterpret_cast<std::intptr_t>(id.stub())); }

OdDbField::OdDbField() = default;
OdDbField::~OdDbField() = default;

OdString OdDbField::evaluatorId() const {
  assertReadEnabled();
  return m_evaluatorId;
}

void OdDbField::setEvaluatorId(const OdString& evaluatorId) {
  assertWriteEnabled();
  m_evaluatorId = evaluatorId;
}

// Without either child flag the code is returned as stored. Otherwise each child's index reference
// is replaced: for child 0 the text %<\_FldIdx 0>% becomes the child's formatted value, or
// %<\_FldId N>% with N from odDbFieldIdNumber. The object reference wins when both flags are set.
OdString OdDbField::getFieldCode(int flags) const {
  assertReadEnabled();
  if (!(flags & (kEvaluatedChildren | kChildObjectReference))) return m_code;
  OdString code = m_code;
  for (int i = 0; i < int(m_children.size()); ++i) {
    OdString reference;
    reference.format(u"%%<\\_FldIdx %d>%%", i);
    OdString replacement;
    if (flags & kChildObjectReference) {
      replacement.format(u"%%<\\_FldId %I64d>%%", odDbFieldIdNumber(m_children[i]));
    } else {
      OdDbFieldPtr child = getChild(i, OdDb::kForRead);
      // A child that cannot be opened or formatted shows as #### and does not stop the others.
      if (child.isNull() || child->getFormattedValue(replacement) != eOk) replacement = OdString(u"####");
    }
    code.replace(reference.c_str(), replacement.c_str());
  }
  return code;
}

void OdDbField::setFieldCode(const OdString& fieldCode) {
  assertWriteEnabled();
  m_code = fieldCode;
}

OdString OdDbField::getFormat() const {
  assertReadEnabled();
  return m_format;
}

void OdDbField::setFormat(const OdString& format) {
  assertWriteEnabled();
  m_format = format;
}

int OdDbField::childCount() const {
  assertReadEnabled();
  return int(m_children.size());
}

// Answers the child's index, the number by which the field code refers to it, or -1 when refused.
// The child must already be in this field's database and have no owner yet, so a field cannot end
// up under two parents.
int OdDbField::addChild(OdDbField* child) {
  assertWriteEnabled();
  if (!child || child == this || !database() || child->database() != database() || !child->ownerId().isNull()) return -1;
  // Checked before the owner or the list changes, so that both sides of the link are set together.
  child->assertWriteEnabled();
  child->setOwnerId(objectId());
  m_children.push_back(child->objectId());
  return int(m_children.size()) - 1;
}

OdResult OdDbField::subErase(bool erasing) {
  const OdResult res = OdDbObject::subErase(erasing);
  // The children follow only once the base class has accepted the erase or unerase.
  if (res != eOk || isUndoing()) return res;  // an undo restores each child from its own record
  // The loop runs over a copy of the ids, so it stays valid even if m_children changes while a
  // child is being erased.
  for (const OdDbObjectId& id : OdDbObjectIdArray(m_children)) kitdb::eraseOwned(id, objectId(), erasing);
  return eOk;
}

// Null for an index out of range, a child that does not open in the given mode, or an object that
// is not a field.
OdDbFieldPtr OdDbField::getChild(int index, OdDb::OpenMode mode) const {
  assertReadEnabled();
  if (index < 0 || index >= int(m_children.size())) return OdDbFieldPtr();
  OdDbObjectPtr object;
  if (m_children[index].openObject(object, mode) != eOk) return OdDbFieldPtr();
  return OdDbField::cast(object);
}

OdResult OdDbField::getValue(OdFieldValue& value) const {
  assertReadEnabled();
  // A field that has no valid value yet is reported as an error, and the caller's value is left
  // untouched.
  if (!m_value.isValid()) return eNotInitializedYet;
  value = m_value;
  return eOk;
}

void OdDbField::setValue(const OdValue& value) {
  assertWriteEnabled();
  m_value = value;
}

OdResult OdDbField::getData(const OdString& key, OdFieldValue& value) const {
  assertReadEnabled();
  auto it = m_data.find(key);
  if (it == m_data.end()) return eKeyNotFound;
  value = it->second;
  return eOk;
}

void OdDbField::setData(const OdString& key, const OdValue& value) {
  assertWriteEnabled();
  m_data[key] = value;
}

int OdDbField::evaluationStatus(int* errorCode, OdString* message) const {
  assertReadEnabled();
  // Either output may be null when the caller wants the status alone.
  if (errorCode) *errorCode = m_errorCode;
  if (message) *message = m_message;
  return m_status;
}

void OdDbField::setEvaluationStatus(int status, int errorCode, const OdString& message) {
  assertWriteEnabled();
  m_status = status;
  m_errorCode = errorCode;
  m_message = message;
}

// Both counters are added to, not set, so one pair can run through many fields and the caller must
// start them at zero. A field counts as found even when its evaluator is missing or fails, and as
// evaluated only on eOk.
OdResult OdDbField::evaluate(int context, OdDbDatabase* database, int* numFound, int* numEvaluated) {
  assertWriteEnabled();
  if (numFound) ++*numFound;
  OdFdFieldEvaluator* evaluator = oddbGetFieldEngine()->getEvaluator(m_evaluatorId);
  if (!evaluator) {
    setEvaluationStatus(kEvaluatorNotFound);
    return eNotImplementedYet;
  }
  OdStaticRxObject<OdFdFieldResult> result;
  const OdResult r = evaluator->evaluate(this, context, database, &result);
  // What the evaluator did not supply keeps its earlier state, and what it did supply is stored
  // even when it answers an error.
  if (result.hasValue()) m_value = result.value();
  if (result.hasStatus()) setEvaluationStatus(result.status(), result.errorCode(), result.message());
  if (r == eOk && numEvaluated) ++*numEvaluated;
  return r;
}

OdResult OdDbField::getFormattedValue(OdString& text) const {
  assertReadEnabled();
  OdFdFieldEvaluator* evaluator = oddbGetFieldEngine()->getEvaluator(m_evaluatorId);
  if (!evaluator) return eNotImplementedYet;
  // The evaluator's format takes a non-const field, hence the cast in this const method.
  return evaluator->format(const_cast<OdDbField*>(this), text);
}

// Everything is read into locals in the order dwgOutFields writes it, and the members are assigned
// after the last status check. A damaged stream therefore leaves this class's own members as they
// were.
OdResult OdDbField::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk || (r = kitent::readVersion(filer, 1)) != eOk) return r;
  const OdString evaluatorId = filer->rdString();
  const OdString code = filer->rdString();
  const OdString format = filer->rdString();
  OdValue value;
  if (!rdValue(filer, value)) return eInvalidInput;
  const OdInt32 dataCount = filer->rdInt32();
  if (dataCount < 0) return eInvalidInput;
  std::map<OdString, OdValue> data;
  // Each item and child takes bytes of the data, so a count larger than the data ends in the filer's error.
  for (OdInt32 i = 0; i < dataCount && filer->filerStatus() == eOk; ++i) {
    const OdString key = filer->rdString();
    OdValue item;
    if (!rdValue(filer, item)) return eInvalidInput;
    data[key] = item;
  }
  const OdInt32 childCount = filer->rdInt32();
  if (childCount < 0) return eInvalidInput;
  OdDbObjectIdArray children;
  for (OdInt32 i = 0; i < childCount && filer->filerStatus() == eOk; ++i) children.push_back(filer->rdHardOwnershipId());
  const OdInt32 status = filer->rdInt32();
  const OdInt32 errorCode = filer->rdInt32();
  const OdString message = filer->rdString();
  // This check also covers the values read by rdValue and both loops, which simply stop on a filer
  // error.
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_evaluatorId = evaluatorId;
  m_code = code;
  m_format = format;
  m_value = value;
  m_data = std::move(data);
  m_children = children;
  m_status = status;
  m_errorCode = errorCode;
  m_message = message;
  return eOk;
}

// Any change to the order or kind of these calls must be matched in dwgInFields. Data items go out
// in key order, as the map holds them, and children as hard ownership ids, while an object id held
// as a value is a soft pointer.
void OdDbField::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  kitent::writeVersion(filer, 1);
  filer->wrString(m_evaluatorId);
  filer->wrString(m_code);
  filer->wrString(m_format);
  wrValue(filer, m_value);
  filer->wrInt32(OdInt32(m_data.size()));
  for (const auto& item : m_data) {
    filer->wrString(item.first);
    wrValue(filer, item.second);
  }
  filer->wrInt32(OdInt32(m_children.size()));
  for (const OdDbObjectId& id : m_children) filer->wrHardOwnershipId(id);
  filer->wrInt32(m_status);
  filer->wrInt32(m_errorCode);
  filer->wrString(m_message);
}

namespace {
const OdString kFieldDictionary(u"ACAD_FIELD");

// Looks up without creating: null when the object has no extension dictionary or that holds no
// field dictionary. Just the inner dictionary is opened in the requested mode.
OdDbDictionaryPtr fieldDictionary(const OdDbObject* object, OdDb::OpenMode mode) {
  const OdDbObjectId xdict = object->extensionDictionary();
  if (xdict.isNull()) return OdDbDictionaryPtr();
  OdDbDictionaryPtr extension = OdDbDictionary::cast(xdict.openObject(OdDb::kForRead));
  if (extension.isNull()) return OdDbDictionaryPtr();
  return OdDbDictionary::cast(extension->getAt(kFieldDictionary, mode));
}

// The string a "TEXT" field's value goes to, on the kinds of text that have one.
void putText(OdDbObject* object, const OdString& text) {
  if (OdDbText* t = OdDbText::cast(object).get()) t->setTextString(text);
  else if (OdDbMText* m = OdDbMText::cast(object).get()) m->setContents(text);
}

// Evaluates the fields of one object, adding to found and evaluated. An empty evaluatorId takes
// every field, otherwise those with another evaluator are passed over uncounted. An object that
// does not open or has no fields is skipped.
void evaluateFieldsOf(OdDbDatabase* database, const OdDbObjectId& id, int context, const OdString& evaluatorId,
                      int& found, int& evaluated) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  if (object.isNull()) return;
  OdDbDictionaryPtr fields = fieldDictionary(object.get(), OdDb::kForRead);
  if (fields.isNull()) return;
  // The entries are copied so that the dictionary can be closed before evaluators run, and no
  // iterator is open on it meanwhile.
  std::vector<std::pair<OdString, OdDbObjectId>> entries;
  for (OdDbDictionaryIteratorPtr it = fields->newIterator(); !it->done(); it->next())
    entries.emplace_back(it->name(), it->objectId());
  fields = nullptr;
  for (const auto& entry : entries) {
    OdDbFieldPtr field = OdDbField::cast(entry.second.openObject(OdDb::kForWrite));
    if (field.isNull() || (!evaluatorId.isEmpty() && field->evaluatorId() != evaluatorId)) continue;
    if (field->evaluate(context, database, &found, &evaluated) != eOk) continue;
    OdString text;
    // Fields under other property names are evaluated and keep their value, but nothing is written
    // to the object.
    if (entry.first.iCompare(u"TEXT") != 0 || field->getFormattedValue(text) != eOk) continue;
    // The field is released before its host object is opened for writing. The upgrade waits until
    // there is text to store, so other objects stay open for reading.
    field = nullptr;
    object->upgradeOpen();
    putText(object.get(), text);
  }
}
}  // namespace

// Attaches the field under the property name, creating the extension dictionary and the field
// dictionary where they are absent. Answers the id from the dictionary, or a null id when an
// argument is null or empty or the object is not in a database.
OdDbObjectId odDbSetObjectField(OdDbObject* object, const OdString& propertyName, OdDbField* field) {
  if (!object || !field || !object->database() || propertyName.isEmpty()) return OdDbObjectId();
  object->assertWriteEnabled();
  if (object->extensionDictionary().isNull()) object->createExtensionDictionary();
  OdDbDictionaryPtr extension = object->extensionDictionary().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr fields = OdDbDictionary::cast(extension->getAt(kFieldDictionary, OdDb::kForWrite));
  if (fields.isNull()) {
    fields = OdDbDictionary::createObject();
    extension->setAt(kFieldDictionary, fields.get());
  }
  return fields->setAt(propertyName, field);
}

// The reading counterpart of odDbSetObjectField: it creates nothing and answers a null id where
// there is no object or field dictionary.
OdDbObjectId odDbGetObjectField(const OdDbObject* object, const OdString& propertyName) {
  if (!object) return OdDbObjectId();
  OdDbDictionaryPtr fields = fieldDictionary(object, OdDb::kForRead);
  return fields.isNull() ? OdDbObjectId() : fields->getAt(propertyName);
}

// The two unnamed parameters are ignored. The answer is eOk even when single fields fail or the
// database is null, so callers learn the outcome from the counts, which are set here and not added
// to.
OdResult oddbEvaluateFields(OdDbDatabase* database, int context, const OdDbObjectIdArray* objectIds,
                            const OdDbObjectIdArray*, const OdString& evaluatorId, int, int* numFound,
                            int* numEvaluated) {
  int found = 0, evaluated = 0;
  if (database) {
    // The objects to look at: those named, a block's entities in its place; without a list every block's.
    OdDbObjectIdArray blocks, objects;
    if (objectIds) {
      for (const OdDbObjectId& id : *objectIds) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead);
        // An id that does not open also lands in objects, where evaluateFieldsOf skips it.
        if (OdDbBlockTableRecord::cast(object).isNull()) objects.push_back(id);
        else blocks.push_back(id);
      }
    } else {
      OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject(OdDb::kForRead));
      if (!table.isNull())
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) blocks.push_back(it->getRecordId());
    }
    // All entity ids are collected before any evaluation, so no block or iterator is held open by
    // this function while fields and texts are being written.
    for (const OdDbObjectId& id : blocks) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForRead));
      if (block.isNull()) continue;
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) objects.push_back(it->objectId());
    }
    for (const OdDbObjectId& id : objects) evaluateFieldsOf(database, id, context, evaluatorId, found, evaluated);
  }
  if (numFound) *numFound = found;
  if (numEvaluated) *numEvaluated = evaluated;
  return eOk;
}
