// Host result buffers as the kit's.
#pragma once

#include "DbDatabase.h"
#include "DbResBuf.h"
#include "OvHost.h"
#include "sds.h"

// A host result-buffer chain as the kit's chain for `database`: entity names become ids (null for an
// entity of another drawing; any drawing's when no database is given), handle texts handles. The host
// chain stays the caller's; null for an empty chain.
ORVA_HOST_API OdResBufPtr ConvertResbufSDSToOd(const sds_resbuf* chain, OdDbDatabase* database = nullptr);
// The other way: a new host chain (the caller frees it with sds_relrb) for a kit chain; ids become entity
// names, handles their texts. A buffer whose value cannot be read keeps the value zero. Null for null.
ORVA_HOST_API sds_resbuf* ConvertResbufOdToSDS(const OdResBuf* chain);
// Whether a buffer of this type holds an allocated text that sds_relrb frees (RTSTR, RTDXF0, -4 and the
// text group codes).
ORVA_HOST_API bool ovResbufHoldsText(int32_t type);
// Frees a host chain the host handed out (as sds_relrb); null is taken.
ORVA_HOST_API void OrvaReleaseResbuf(sds_resbuf* chain);
