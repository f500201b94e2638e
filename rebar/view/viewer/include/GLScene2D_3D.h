// The 3D viewer's scene: the scene's own entities are its 3D layer, a second object array beside them its
// 2D layer. Each layer has its own extents and display list; the layer flags decide which layers are drawn
// and which count for the extents (and so for fitting, clipping and centring).
#pragma once

#include "GLScene.h"

class GLScene2D_3D : public GLScene {
public:
    // Bit 0: the 2D layer is drawn and counts for the extents; bit 1: the same for the 3D layer.
    static constexpr uint32_t Layer2D = 1, Layer3D = 2;

    GLScene2D_3D() = default;
    ~GLScene2D_3D() override;

    // The scene takes the object over; false for a null object (or, for the 3D layer, one the scene
    // cannot measure: the caller keeps it then). Both may run on the loader thread while the UI draws.
    bool add2DEntity(GLEntity* entity);
    bool add3DEntity(GLEntity* entity);
    // Both layers emptied, their objects deleted.
    void clearAll();
    void setLayers(uint32_t flags) { layers = flags; }
    uint32_t getLayers() const { return layers; }
    // Both lists are recompiled at the next frame.
    void setRenderMode(int32_t mode);
    void render();

    GLExtents getExtents() override;
    void recalcExtents() override;

    uint32_t get2DCount() const { return objects2D.getCount(); }
    GLEntity* get2DEntity(int64_t i) { return static_cast<GLEntity*>(objects2D.getAt(i)); }
    bool is2DListValid();
    uint32_t get2DList() const { return list2D; }

protected:
    void draw2DLayer();
    void compile2DList();
    void draw3DLayer();

    GLObjectArray objects2D;
    // Written on the loader thread: under objects2D's lock, as the 3D layer's under the entities' lock.
    GLExtents extents2D;
    bool list2DValid = false;
    uint32_t list2D = 0;
    uint32_t layers = 0;
};
