// The face pick's pieces: its ray, the hits it collects and their order.
#pragma once

#include <vector>

#include "MdInternal.h"
#include "acis_render.h"

namespace md {

ray makePickRay(BODY* body, const SPAposition& pick, const SPAunit_vector& d, double radius);
void collectFaceHits(BODY* body, const ray& r, std::vector<hit*>& hits);
bool compareHitParameter(const hit* a, const hit* b);

}  // namespace md
