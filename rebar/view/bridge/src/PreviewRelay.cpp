// The preview relay of PvReoViewEx.orx: ReadObjects facets the caller's objects through PvReoFacetObj.orx
// and relays every request to the factory of the dialog library its type names; ReadViewDir gives the
// axes of a view direction.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "DbEntity.h"
#include "DbObjectId.h"
#include "GLException.h"
#include "GLMath.h"
#include "GlRequests.h"
#include "OdArray.h"
#include "OdError.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

#define VIEWEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct DialogLibrary {
    const char16_t* file;
    const char* factory;
};
// By type code.
constexpr DialogLibrary kDialogLibraries[] = {
    {u"PvReoBar.dll", "newGLObj"},     {u"PvReoInsert.dll", "newGLObj1"}, {u"PvReoBar.dll", "newGLObj2"},
    {u"PvReoCutView.dll", "newGLObj"}, {u"PvReoSetView.dll", "newGLObj"}, {u"PvReoEdit.dll", "newGLObj"},
};
constexpr int32_t kTypeCount = static_cast<int32_t>(sizeof kDialogLibraries / sizeof kDialogLibraries[0]);

constexpr int32_t kFacetMissing = 1007;
constexpr int32_t kDialogLibraryMissing = 1008;

// The factory the last ReadObjects bound, and the code of the object being read: the colour of its
// requests (0 takes the colour of its first primitive).
RelayGLObjFunct g_target = nullptr;
int32_t g_objectCode = 0;

using SetNewFunctFn = NewGLObjFunct (*)(NewGLObjFunct);
using ReadGLObjectFn = void (*)(const OdDbEntity*);

struct Point {
    double v[3];
    explicit Point(const double* p) : v{p[0], p[1], p[2]} {}
};

int32_t codeFor(int32_t colour)
{
    if (g_objectCode == 0) g_objectCode = colour;
    return g_objectCode;
}

// The faceting's requests (kind, group, arguments), passed on without the group, coloured by the object.
intptr_t ForwardNewGLObj(int32_t kind, ...)
{
    if (kind < kGlLine || kind > kGlMesh) return kind - 1;
    va_list a;
    va_start(a, kind);
    va_arg(a, int32_t);  // the group
    RelayGLObjFunct target = g_target;
    switch (kind) {
    case kGlLine: {
        const Point p0(va_arg(a, const double*)), p1(va_arg(a, const double*));
        const int32_t colour = codeFor(va_arg(a, int32_t));
        if (target) target(kind, p0.v, p1.v, colour);
        break;
    }
    case kGlTriangle: {
        const Point p0(va_arg(a, const double*)), p1(va_arg(a, const double*)), p2(va_arg(a, const double*));
        const int32_t colour = codeFor(va_arg(a, int32_t));
        const int32_t mask = va_arg(a, int32_t);
        if (target) target(kind, p0.v, p1.v, p2.v, colour, mask);
        break;
    }
    case kGlQuad: {
        const Point p0(va_arg(a, const double*)), p1(va_arg(a, const double*)), p2(va_arg(a, const double*)),
            p3(va_arg(a, const double*));
        const int32_t colour = codeFor(va_arg(a, int32_t));
        const int32_t mask = va_arg(a, int32_t);
        if (target) target(kind, p0.v, p1.v, p2.v, p3.v, colour, mask);
        break;
    }
    case kGlShell:
    case kGlPolygonArray: {
        const int32_t count = va_arg(a, int32_t);
        const int32_t* indices = va_arg(a, const int32_t*);
        const int32_t vertexCount = va_arg(a, int32_t);
        const double* vertices = va_arg(a, const double*);
        const double* normals = va_arg(a, const double*);
        const int32_t colour = codeFor(va_arg(a, int32_t));
        if (target) target(kind, count, indices, vertexCount, vertices, normals, colour);
        break;
    }
    case kGlMesh: {
        const int32_t rows = va_arg(a, int32_t), columns = va_arg(a, int32_t);
        const double* vertices = va_arg(a, const double*);
        const double* normals = va_arg(a, const double*);
        const int32_t colour = codeFor(va_arg(a, int32_t));
        if (target) target(kind, rows, columns, vertices, normals, colour);
        break;
    }
    }
    va_end(a);
    return 0;
}

// The two libraries of one ReadObjects. Before they are freed the relay is taken out of the faceting and
// the target cleared: neither may point into a library that is gone.
struct Bound {
    HMODULE facet = nullptr;
    HMODULE dialog = nullptr;
    SetNewFunctFn setNewFunct = nullptr;
    ~Bound()
    {
        if (setNewFunct) setNewFunct(nullptr);
        g_target = nullptr;
        if (dialog) FreeLibrary(dialog);
        if (facet) FreeLibrary(facet);
    }
};

std::u16string facetPath()
{
    const std::string folder = win::moduleFolder(GetModuleHandleW(u"PvReoViewEx.orx"));
    return win::utf8ToUtf16((folder.empty() ? std::string() : folder + "/") + "PvReoFacetObj.orx");
}

void readObjects(const OdDbObjectIdArray& ids, const OdArray<const char16_t*>* labels, const OdArray<int32_t>* codes,
                 const OdArray<int32_t>* extras, const double* x, const double* y, const double* z, int32_t type)
{
    const std::u16string path = facetPath();
    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
        // Not quiet: the kit reports a failed load; the library load below then raises ours.
        try {
            linker->loadModule(OdString(path.c_str()), false);
        } catch (const OdError&) {
        }
    }
    Bound bound;
    bound.facet = LoadLibraryW(path.c_str());
    if (!bound.facet) throw GLException(kFacetMissing);
    bound.dialog = LoadLibraryW(kDialogLibraries[type].file);
    if (!bound.dialog) throw GLException(kDialogLibraryMissing);
    auto read = GetProcAs<ReadGLObjectFn>(bound.facet, "ReadGLObject");
    auto setNewFunct = GetProcAs<SetNewFunctFn>(bound.facet, "SetNewFunct");
    void* setDeviation = win::moduleSymbol(bound.facet, "SetDeviation");
    auto target = GetProcAs<RelayGLObjFunct>(bound.dialog, kDialogLibraries[type].factory);
    if (!read || !setNewFunct || !setDeviation || !target) {
        MessageBoxW(nullptr, u"Cannot find any function (ReadObjects)", u"PvReoViewEx.orx", MB_ICONERROR);
        return;
    }
    g_target = target;
    bound.setNewFunct = setNewFunct;
    setNewFunct(&ForwardNewGLObj);

    const Point axes[3] = {Point(x), Point(y), Point(z)};
    target(kGlViewAxes, axes[0].v, axes[1].v, axes[2].v);
    const bool labelled = labels && labels->length() == ids.length();
    int32_t extra = -1;
    for (unsigned i = 0; i < ids.length(); ++i) {
        OdDbObjectPtr object;
        if (ids[i].openObject(object, OdDb::kForRead) != eOk) continue;
        OdDbEntityPtr entity = OdDbEntity::cast(object);
        if (entity.isNull()) continue;
        // Lists shorter than the ids: a missing code is 0, a missing extra value -1.
        g_objectCode = codes && i < codes->length() ? (*codes)[i] : 0;
        if (extras) extra = i < extras->length() ? (*extras)[i] : -1;
        if (labelled) target(kGlObjectMark, (*labels)[i], g_objectCode, extra);
        read(entity.get());
    }
}

}  // namespace

// ids, labels (pointer-sized, passed on; may be empty), codes and extra values (may be null), the preview's
// axes, the type of the dialog library (0 to 5). The caller is another plug-in: no error leaves here.
VIEWEX_EXPORT void ReadObjects(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* labels,
                               const OdArray<int32_t>* codes, const OdArray<int32_t>* extras, const double* x,
                               const double* y, const double* z, int32_t type)
{
    if (type < 0 || type >= kTypeCount || !ids || !x || !y || !z) return;
    try {
        readObjects(*ids, labels, codes, extras, x, y, z, type);
    } catch (const GLException& e) {
        e.showMessage(nullptr, MB_ICONERROR);
    } catch (...) {
    }
}

// The axes of MakeViewAxes of the direction; the twist is not read.
VIEWEX_EXPORT void ReadViewDir(const double* direction, const double* /*twist*/, double* x, double* y, double* z)
{
    if (!direction || !x || !y || !z) return;
    GLVector ax, ay, az;
    MakeViewAxes(GLVector(direction[0], direction[1], direction[2]), ax, ay, az);
    for (int i = 0; i < 3; ++i) {
        x[i] = ax[i];
        y[i] = ay[i];
        z[i] = az[i];
    }
}
