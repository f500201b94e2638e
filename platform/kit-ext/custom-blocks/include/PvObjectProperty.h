// Object property fields: the "AcObjProp" field reads a property of a parameter of a dynamic block
// reference named in its field code; the "AcObjProp.16.2" field reads a property of the object its
// data names, through a table of property routines by class name.
#pragma once

#include <map>

#include "DbDynBlockReference.h"
#include "FdField.h"

typedef OdResult (*PvPropertyRoutine)(OdDbField* field, OdDbObject* object, OdDbDatabase* database, OdFdFieldResult* result);

// Class name ("AcDbBlockReference") to property routine; filled by the first evaluator lookup.
std::map<OdString, PvPropertyRoutine>& propertyEvaluators();
void registerPropertyEvaluators();

OdResult evaluateObjectProperty(OdDbField* field, OdDbObject* object, OdDbDatabase* database, OdFdFieldResult* result);
// Dynamic block parameter properties ("ObjectPropertyParameterId", "ObjectPropertyName") and the
// block's insertion units ("InsUnits", any case).
OdResult evaluateBlockReferenceProperty(OdDbField* field, OdDbObject* object, OdDbDatabase* database, OdFdFieldResult* result);
// The parameter of the k-th (from 1) shown, writable property other than "Origin".
bool findBlockParameter(const OdDbDynBlockReferencePropertyArray& properties, int index, OdDbBlockParameterPtr& parameter);
// From a code ending in ").Parameter(<index>).<name>": the index (at least 1, within 32 bits) and the
// name (not empty).
bool parseParameterReference(const OdString& fieldCode, int& index, OdString& propertyName);

// The unit name of an insertion units code (0-20); empty for any other.
OdString insertionUnitsName(int code);
