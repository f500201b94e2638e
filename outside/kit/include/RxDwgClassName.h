// The name a class goes by in drawing files of the DWG world.
#pragma once

#include "RxObject.h"

// The kit's own classes ("OdDbLine") are known there as "AcDbLine"; every other class (a custom class)
// keeps its own name. Empty for null.
ORVA_KIT_API OdString odrxDwgClassName(const OdRxClass* rxClass);
// The class registered under the name; else, for an "AcDb..." name, the kit's class registered as
// "OdDb..." with the same rest; else null.
ORVA_KIT_API OdRxClass* odrxClassByDwgName(const OdString& name);
