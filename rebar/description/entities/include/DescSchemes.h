// The bar schemes hung on the cuts of a new description, drawn by the scheme plug-in.
#pragma once

#include "DbObjectId.h"
#include "RxModule.h"
#include "PvReoDescriptionApi.h"

// The described objects of the bar description; false when it does not open as one.
PVREODESCRIPTION_API bool ReadDescribedObjects(const OdDbObjectId* descriptionId, OdDbObjectIdArray& ids, bool flag);
// Appends the cuts that can carry a scheme: bars in the drawing plane or seen from the side. 0 when a
// straight bar is seen end-on, else 1.
PVREODESCRIPTION_API int SelectSchemeCuts(const OdDbObjectIdArray& ids, OdDbObjectIdArray& usable);
// A scheme for every usable cut of the description, each appended to it; false when the description
// does not open or the scheme plug-in or its export is missing (5068 when it cannot be loaded).
PVREODESCRIPTION_API bool HangSchemesOnDescription(const OdDbObjectId* descriptionId, const void* schemeParams);
// The scheme plug-in started through the linker, so that its classes are known before an object of them
// is made: by its module name when it runs already, else by its file (the library alone registers none).
// Null when it cannot be started.
PVREODESCRIPTION_API OdRxModulePtr StartSchemeModule();
