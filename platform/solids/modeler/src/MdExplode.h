// Face bodies and face isolines of a body.
#pragma once

#include "MdInternal.h"

namespace md {

// Each face of a copy of the body (its placement folded in) as a sheet body of its own, appended in
// face order; flags (when given) says per face whether its surface is a plane. Throws on failure.
int32_t splitIntoFaceBodies(BODY* body, MdBodyArray& bodies, OdArray<uint8_t>* flags);
// Appends the face's isolines as kit curves (count a direction; cylinders and cones one direction only,
// planes none). True when the array holds curves beyond index first afterwards; false when the kernel
// failed.
bool addFaceIsolines(BODY* body, FACE* face, MdCurveArray& curves, int32_t count, unsigned first = 0);

}  // namespace md
