// Result buffers for named arguments of registered commands. The source is compiled into each module that
// uses it (each keeps its own copy), so no module has to import it from another.
#pragma once

#include "DbResBuf.h"

// A new string item (type 5005).
OdResBufPtr NewStringResBuf(const OdString& value);
// A new 64-bit integer item (group code 160), for an address.
OdResBufPtr NewInt64ResBuf(OdInt64 value);
// A new object id item (type 5006).
OdResBufPtr NewObjectIdResBuf(const OdDbObjectId& value);
// A new boolean item (group code 290).
OdResBufPtr NewBoolResBuf(bool value);
