// PvReoViewEx.orx for the placing dialogs' tests: ReadObjects binds the factory of the dialog library of
// the type and relays to it as the viewer bridge does, with the faces of each object's extents in place of
// the faceting: the view axes (-2), then per object that opens its label, code and extra value (-1, only
// with one label per id) and the six faces of its extents box (3: four corners, colour, edge mask 15). The
// colour is the object's code, or the entity's colour index when the code is 0.
#include <cstdint>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "GLException.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "win/module.h"
#include "win/msgbox.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Factory = void (*)(int32_t, ...);

struct Target {
    const char16_t* library;
    const char* factory;
};
constexpr Target kTargets[] = {
    {u"PvReoBar.dll", "newGLObj"},     {u"PvReoInsert.dll", "newGLObj1"}, {u"PvReoBar.dll", "newGLObj2"},
    {u"PvReoCutView.dll", "newGLObj"}, {u"PvReoSetView.dll", "newGLObj"}, {u"PvReoEdit.dll", "newGLObj"},
};

void sendBoxFaces(Factory factory, const OdGeExtents3d& box, int32_t colour)
{
    const OdGePoint3d a = box.minPoint(), b = box.maxPoint();
    auto corner = [&](int i) { return OdGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z); };
    // Corners by bits (x 1, y 2, z 4), each face once around.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& face : kFaces) {
        OdGePoint3d p[4];
        for (int i = 0; i < 4; ++i) p[i] = corner(face[i]);
        factory(3, &p[0].x, &p[1].x, &p[2].x, &p[3].x, colour, 15);
    }
}

}  // namespace

EXPORT void ReadObjects(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* labels,
                        const OdArray<int32_t>* codes, const OdArray<int32_t>* extras, const OdGeVector3d* x,
                        const OdGeVector3d* y, const OdGeVector3d* z, int32_t type)
{
    if (type < 0 || type > 5 || !ids || !x || !y || !z) return;
    HMODULE library = LoadLibraryW(kTargets[type].library);
    if (!library) throw GLException(1008);
    auto factory = reinterpret_cast<Factory>(reinterpret_cast<void*>(GetProcAddress(library, kTargets[type].factory)));
    if (!factory) {
        MessageBoxW(nullptr, u"Cannot find any function (ReadObjects)", u"PvReoViewEx.orx", MB_ICONERROR);
        FreeLibrary(library);
        return;
    }
    OdGeVector3d axes[3] = {*x, *y, *z};
    factory(-2, &axes[0].x, &axes[1].x, &axes[2].x);
    const bool labelled = labels && labels->length() == ids->length();
    int32_t extra = -1;
    for (unsigned i = 0; i < ids->length(); ++i) {
        OdDbObjectPtr object;
        if ((*ids)[i].openObject(object, OdDb::kForRead) != eOk) continue;
        OdDbEntityPtr entity = OdDbEntity::cast(object);
        if (entity.isNull()) continue;
        const int32_t code = codes ? (*codes)[i] : 0;
        if (extras) extra = (*extras)[i];
        if (labelled) factory(-1, (*labels)[i], code, extra);
        OdGeExtents3d box;
        if (entity->getGeomExtents(box) != eOk) continue;
        sendBoxFaces(factory, box, code != 0 ? code : int32_t(entity->colorIndex()));
    }
    FreeLibrary(library);
}
