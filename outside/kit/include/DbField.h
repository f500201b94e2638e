// Field evaluation. The kit has no field engine of its own: the entry is there for callers that
// evaluate after a change, and evaluates nothing while no engine is loaded.
#pragma once

#include "DbDatabase.h"
#include "DbObjectId.h"

// Evaluates the fields of the objects (null: every object) for the context (OdDbField::EvalContext
// values); eOk.
ORVA_KIT_API OdResult oddbEvaluateFields(OdDbDatabase* database, int context, const OdDbObjectIdArray* objectIds = nullptr,
                                         const OdDbObjectIdArray* fieldsToEvaluate = nullptr,
                                         const OdString& evaluatorId = OdString(), int evalFlags = 0,
                                         int* numFoundFields = nullptr, int* numEvaluatedFields = nullptr);
