// PvReoFacetObj.orx: the module object (nothing registered) and the exports. No error of the kit leaves
// an export: the caller is another module, and the requests already sent stand.
#include <cstdint>

#include "DbEntity.h"
#include "FacetState.h"
#include "RxModule.h"

#define FACET_EXPORT extern "C" __attribute__((visibility("default")))

class PvReoFacetObj16 : public OdRxModule {
public:
    void initApp() override {}
    void uninitApp() override {}
};

ODRX_DEFINE_DYNAMIC_MODULE(PvReoFacetObj16)

FACET_EXPORT NewGLObjFunct SetNewFunct(NewGLObjFunct funct)
{
    facet::state().callback = funct;
    return funct;
}

FACET_EXPORT void SetDeviation(uint32_t n)
{
    if (n != 0) facet::state().deviation = 0.01 / n;
}

FACET_EXPORT void FacetObject(const OdDbEntity* entity, FacetFace* record, FacetFaceFunct faceFunct)
{
    try {
        facet::facetObject(entity, record, faceFunct);
    } catch (...) {
    }
}

FACET_EXPORT void ReadGLObject(const OdDbEntity* entity)
{
    try {
        facet::readGlObject(entity);
    } catch (...) {
    }
}
