// The faceting plug-in's module-wide state and its inner entries (the exports wrap them). One thread at a
// time: the thread on which the viewer bridge reads objects.
#pragma once

#include <cstdint>

#include "GlRequests.h"

class OdDbEntity;

namespace facet {

struct State {
    NewGLObjFunct callback = nullptr;  // SetNewFunct
    int32_t colour = 0;  // the colour index every request carries
    double deviation = 0.1;  // SetDeviation; the start of each run
    FacetFace* faceRecord = nullptr;  // FacetObject's caller record, for shells
    FacetFaceFunct faceFunct = nullptr;  // FacetObject's face callback
};
State& state();

// ReadGLObject without the guard of the export: the colour and layer rule, then the faceting. Errors pass.
void readGlObject(const OdDbEntity* entity);
// FacetObject without the guard of the export.
void facetObject(const OdDbEntity* entity, FacetFace* record, FacetFaceFunct faceFunct);
// The deviation of one run: `deviation` scaled by the size of the extents' sum (sum of |max - min| over
// x, y and z); unscaled for sums that are not finite or not representable.
double scaledDeviation(double deviation, double sum);

}  // namespace facet
