// The lines LIST prints for a bar mark, shared by the definitions of every kind and by the bar cuts.
#pragma once

#include "OdaCommon.h"
#include "PvReoBarApi.h"

// A mark's lines of LIST, its diameter and length given as stored (metres) and printed in the drawing's
// units; a free-length mark's number ends in ".X".
PVREOBAR_API void PrintBarListing(const OdChar* item, bool free, const OdChar* type, const OdChar* name,
                                  double diameter, double length);
