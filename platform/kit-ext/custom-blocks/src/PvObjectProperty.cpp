/*
 * Resolves the object that a property field refers to and reads the property from it. One
 * evaluator takes the stored id or searches the field's owners for a block, then dispatches
 * through a table of routines keyed by class name; the other handles only parameters of dynamic
 * blocks, found by their number in the field code. Both store a value through PvFields. Failures
 * either set a status with a message or just return a code, so callers must look at the returned
 * result.
 */
#include "PvObjectProperty.h"

#include <limits>

#include "DbBlockTableRecord.h"
#include "PvCustomBlocksReactors.h"
#include "PvFieldEvaluators.h"
#include "RxDwgClassName.h"

namespace {
constexpr int kStatusFailed = 64;

// Two separate codes: errorCode goes into the field's result for the reader of the field, returned
// goes back to the caller.
OdResult fail(OdFdFieldResult* result, int errorCode, const char16_t* message, int returned) {
  result->setEvaluationStatus(kStatusFailed, errorCode, OdString(message));
  return OdResult(returned);
}

// The data item as a text; false when it is missing or of another type.
bool dataText(OdDbField* field, const char16_t* key, OdString& text) {
  OdStaticRxObject<OdFieldValue> value;
  return field->getData(OdString(key), value) == eOk && value.get(text);
}

// A property value of the parameter stored as the field's value.
bool storeParameterValue(OdDbBlockParameter* parameter, const OdString& name, OdFdFieldResult* result) {
  OdResBufPtr value = parameter->getPropertyValue(name);
  if (value.isNull()) return false;
  PvFields::storeSuccess(result, PvFields::valueOf(value.get()).get());
  return true;
}
}  // namespace

// The table is created on the first call, so its use does not depend on the order in which static
// objects are built. It is returned by reference, and entries added by a caller stay.
std::map<OdString, PvPropertyRoutine>& propertyEvaluators() {
  static std::map<OdString, PvPropertyRoutine> table;
  return table;
}

void registerPropertyEvaluators() {
  auto& table = propertyEvaluators();
  // Repeated calls do nothing once the table has an entry. A routine added before the first call
  // therefore keeps the block reference routine from being entered.
  if (table.empty()) table[OdString(u"AcDbBlockReference")] = &evaluateBlockReferenceProperty;
}

OdString insertionUnitsName(int code) {
  static const char16_t* const kNames[] = {
      u"Undefined", u"Inches", u"Feet", u"Miles", u"Millimeters", u"Centimeters", u"Meters",
      u"Kilometers", u"Microinches", u"Mils", u"Yards", u"Angstroms", u"Nanometers", u"Microns",
      u"Decimeters", u"Dekameters", u"Hectometers", u"Gigameters", u"Astronomical", u"LightYears", u"Parsecs"};
  // The position in the list is the code: 0 is Undefined, 4 Millimeters, 20 Parsecs. Codes outside
  // 0 to 20 give an empty string, which the caller takes as no value, so the order of the names
  // must not change.
  return code >= 0 && code < int(sizeof(kNames) / sizeof(kNames[0])) ? OdString(kNames[code]) : OdString();
}

// Reads the number and the property name behind ").Parameter(". For
// "Object(1).Parameter(2).Distance" the match is at 8, the number starts at 20, the closing
// bracket is at 21 and the name starts at 23, giving 2 and "Distance". The outputs may be written
// even when the result is false, so they count only on true.
bool parseParameterReference(const OdString& fieldCode, int& index, OdString& propertyName) {
  const int found = fieldCode.find(u").Parameter(");
  if (found < 0) return false;
  // The match itself begins with a closing bracket, so the search has to start one character
  // later.
  const int close = fieldCode.find(u')', found + 1);
  if (close <= found) return false;
  // The searched text is 12 characters long.
  const int start = found + 12;
  OdString number = fieldCode.mid(start, close - start);
  number.trim();
  // A decimal number as far as it goes (no digits: 0); one beyond 32 bits is no index.
  long long value = 0;
  int i = 0;
  bool negative = false;
  if (i < number.getLength() && (number[i] == u'-' || number[i] == u'+')) negative = number[i++] == u'-';
  for (; i < number.getLength() && number[i] >= u'0' && number[i] <= u'9'; ++i) {
    value = value * 10 + (number[i] - u'0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the number is;
    // 2147483648 is already refused.
    if (value > std::numeric_limits<int>::max()) return false;
  }
  index = int(negative ? -value : value);
  // Skips the bracket and the one character after it. A code that ends at the bracket gives an
  // empty name and so fails below.
  propertyName = close + 2 <= fieldCode.getLength() ? fieldCode.mid(close + 2) : OdString();
  return index >= 1 && !propertyName.isEmpty();
}

// The index is 1-based and counts only properties that are shown, writable and not named "Origin".
// With Origin, a read-only property, Distance and Angle in that order, index 2 is Angle. Index 0
// passes the first test but never matches, as the count is raised before it is compared.
bool findBlockParameter(const OdDbDynBlockReferencePropertyArray& properties, int index, OdDbBlockParameterPtr& parameter) {
  if (index < 0) return false;
  int count = 0;
  for (const OdDbDynBlockReferenceProperty& property : properties) {
    if (property.readOnly() || !property.show()) continue;
    if (property.propertyName() == OdString(u"Origin")) continue;
    if (++count == index) {
      parameter = property.getParameter();
      return !parameter.isNull();
    }
  }
  return false;
}

OdResult evaluateObjectProperty(OdDbField* field, OdDbObject* object, OdDbDatabase* database, OdFdFieldResult* result) {
  if (!field || !object || !database) return OdResult(PvFields::kEvaluationFailed);
  registerPropertyEvaluators();
  const auto& table = propertyEvaluators();
  auto it = table.find(odrxDwgClassName(object->isA()));
  // The DXF name is the second choice, tried only when the DWG class name has no entry.
  if (it == table.end()) it = table.find(object->isA()->dxfName());
  if (it == table.end()) return fail(result, kStatusFailed, u"Property evaluator not found", PvFields::kEvaluationFailed);
  return it->second(field, object, database, result);
}

// Tries the parameter named by the node id first, then the block's insertion units. A parameter
// without a value does not end the evaluation; it falls through to the second attempt.
OdResult evaluateBlockReferenceProperty(OdDbField* field, OdDbObject* object, OdDbDatabase*, OdFdFieldResult* result) {
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(object);
  if (reference.isNull()) return OdResult(PvFields::kEvaluationFailed);
  OdDbDynBlockReference dynamic(reference.get());
  OdStaticRxObject<OdFieldValue> parameterId;
  OdString name;
  const bool haveName = dataText(field, u"ObjectPropertyName", name);
  if (field->getData(OdString(u"ObjectPropertyParameterId"), parameterId) == eOk &&
      parameterId.dataType() == OdValue::kLong && dynamic.isDynamicBlock()) {
    OdDbBlockReferencePtr block = dynamic.blockId().safeOpenObject();  // another class throws
    OdDbBlockRepresentationContextPtr context = OdDbBlockRepresentationContext::getRepresentationContext(block.get());
    OdInt32 nodeId;
    // The stored id is a node number within the block's representation, not a database id, so it
    // is resolved through the context.
    if (!context.isNull() && parameterId.get(nodeId)) {
      OdDbObjectPtr node = context->getRepresentationNode(nodeId);
      OdDbBlockParameterPtr parameter;
      if (!node.isNull()) parameter = OdDbBlockParameterPtr(node);  // another class throws
      if (!parameter.isNull() && haveName && storeParameterValue(parameter.get(), name, result)) return eOk;
    }
  }
  // Compared without regard to case. The value stored is the unit's name, not its code.
  if (haveName && name.iCompare(u"InsUnits") == 0) {
    OdDbObjectPtr recordObject;
    if (reference->blockTableRecord().openObject(recordObject) == eOk) {
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(recordObject);
      const OdString unitName = record.isNull() ? OdString() : insertionUnitsName(int(record->blockInsertUnits()));
      if (!unitName.isEmpty()) {
        OdFieldValuePtr value = OdRxObjectImpl<OdFieldValue>::createObject();
        value->set(unitName);
        PvFields::storeSuccess(result, value.get());
        return eOk;
      }
    }
  }
  return OdResult(PvFields::kEvaluationFailed);
}

OdResult PvObjProp162FieldEvaluator::evaluate(OdDbField* field, int, OdDbDatabase* database, OdFdFieldResult* result) {
  OdDbObjectId target;
  OdString unresolved;
  if (dataText(field, u"ObjectPropertyUnresolvedId", unresolved) && unresolved == OdString(u"?BlockRefId")) {
    // The block reference that holds the field: up the owners to the block table record.
    OdDbObjectPtr object;
    field->ownerId().openObject(object);
    while (!object.isNull()) {
      if (OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object)) {
        OdDbObjectIdArray references;
        record->getBlockReferenceIds(references);
        if (references.empty()) return fail(result, 21, u"BlockRefId not found", eNullObjectId);
        // With several references to the block, the first one listed is used.
        target = references.first();
        break;
      }
      const OdDbObjectId owner = object->ownerId();
      // Cleared before the owner is opened, so that a null owner id ends the loop at the top of
      // the chain.
      object = nullptr;
      if (!owner.isNull()) owner.openObject(object);
    }
  } else {
    // A missing id, one of another type and a null id all give the same error.
    OdStaticRxObject<OdFieldValue> id;
    if (field->getData(OdString(u"ObjectPropertyId"), id) != eOk || !id.get(target) || target.isNull())
      return fail(result, 21, u"BlockRefId not found", eNullObjectId);
  }
  OdDbObjectPtr object;
  if (target.openObject(object) != eOk || object.isNull()) return OdResult(PvFields::kEvaluationFailed);
  return evaluateObjectProperty(field, object.get(), database, result);
}

OdResult PvObjPropFieldEvaluator::evaluate(OdDbField* field, int, OdDbDatabase*, OdFdFieldResult* result) {
  OdStaticRxObject<OdFieldValue> idValue;
  OdDbObjectId id;
  if (field->getData(OdString(u"ObjectPropertyId"), idValue) == eOk && idValue.get(id) && !id.isNull()) {
    OdDbObjectPtr object;
    if (id.openObject(object) == eOk && !object.isNull()) {
      if (!OdDbBlockReference::cast(object).isNull()) {
        OdDbDynBlockReference dynamic(id);
        if (dynamic.isDynamicBlock()) {
          OdDbDynBlockReferencePropertyArray properties;
          dynamic.getBlockProperties(properties);
          int index = 0;
          OdString name;
          // The index is compared only after the parse succeeded, and the property name comes from
          // the same parse.
          if (parseParameterReference(field->getFieldCode(OdDbField::kStripOptions), index, name) &&
              index < int(properties.size())) {
            OdDbBlockParameterPtr parameter;
            if (!findBlockParameter(properties, index, parameter)) return OdResult(PvFields::kEvaluationFailed);
            if (storeParameterValue(parameter.get(), name, result)) return eOk;
          }
        }
      }
      PvDebugOutput("Evaluate property...\n");
    }
  }
  // Reached by every case that stored no value and did not return above: no usable id, an object
  // of another class, a block that is not dynamic, a field code without a parameter reference, or
  // a parameter without the named value.
  return fail(result, kStatusFailed, u"Null id found", PvFields::kEvaluationFailed);
}
