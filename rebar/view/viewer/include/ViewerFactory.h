// The 3D viewer's object factory: faceting requests (kind, group code, the kind's arguments) become scene
// objects filed into the viewer's view control, group 3 into the 3D layer and any other into the 2D layer.
#pragma once

#include <cstdarg>
#include <cstdint>

class GLEntity;
class GLScene2D_3D;

// What the factory fills: the viewer's view control. It takes the object over when it answers true.
class ViewerTarget {
public:
    virtual bool addObject(GLEntity* object, int32_t group) = 0;

protected:
    ~ViewerTarget() = default;
};

// Set by the loader thread before its first request. A target that goes away clears itself (only itself:
// a newer viewer may have set its own meanwhile), so no request reaches a destroyed control.
void SetFactoryTarget(ViewerTarget* target);
void ClearFactoryTarget(ViewerTarget* target);
ViewerTarget* GetFactoryTarget();

// The filing rule of the viewer's scene; false when the scene refused the object (the caller keeps it).
bool FileViewerObject(GLScene2D_3D& scene, GLEntity* object, int32_t group);

// One request in the faceting convention. Kinds 0 (the placeholder scene) to 6 are served, others ignored;
// an object nobody takes is freed. No error leaves it.
void ViewerObjectFromArgs(int32_t kind, va_list& args);
