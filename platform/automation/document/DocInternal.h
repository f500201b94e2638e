// What the document's parts share inside the server.
#pragma once

#include <cstdint>

#include "Orvalis.h"
#include "OvDoc.h"
#include "../entities/EntityUtil.h"

// A new host selection set (hostSet) holding the entities of an automation set: E_INVALIDARG for a set
// whose Count fails or is 0; items that are no entities of a drawing are skipped.
HRESULT autoBuildHostSelectionSet(ORVA_AUTOMATION::IOrvaSelectionSet* set, int64_t hostSet[2], COrvaDoc* document);
