// The export that hangs a scheme at a bar of a cut, as the row dimensions and descriptions bind it by name.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "PvReoBarSummaryApi.h"
#include "SchemeCutParam.h"

// Nothing when *scheme is valid on entry. Otherwise a scheme at the cut's bar `bar` (a row cut: that bar,
// or its first placed one when the index is outside the row or its slot empty), linked to the cut, the
// description or dimension and the two points of its dimension line, appended to model space; its id into
// *scheme (left null when none could be made).
extern "C" PVREOBARSUMMARY_API void droopScheme2Cut(const OdDbObjectId* cut, const OdGePoint3d* first,
                                                    const OdGePoint3d* second, int32_t bar,
                                                    const SchemeCutParam* params, const OdDbObjectId* owner,
                                                    OdDbObjectId* scheme);
typedef void (*DroopScheme2CutFn)(const OdDbObjectId*, const OdGePoint3d*, const OdGePoint3d*, int32_t,
                                  const SchemeCutParam*, const OdDbObjectId*, OdDbObjectId*);

// The look of a scheme at a cut into *params: 0, or the open's status (5 for a null id, 63 for an object
// of another class).
extern "C" PVREOBARSUMMARY_API int32_t getSchemeCutParam(const OdDbObjectId* scheme, SchemeCutParam* params);
typedef int32_t (*GetSchemeCutParamFn)(const OdDbObjectId*, SchemeCutParam*);
