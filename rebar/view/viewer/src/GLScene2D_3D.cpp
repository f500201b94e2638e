/*
 * Draws a scene of two layers, a wireframe 2D one kept here and the 3D one of the base class, each
 * with its own extents and display list. Adding a 2D object widens that layer's extents and marks
 * its list stale, and the next render records the list anew while drawing it. The extents and the
 * flags are shared between the adding and the painting thread, so they are touched under a
 * GLOpenObject on the layer's array, opened with 2 where they are written and 1 where they are
 * read.
 */
#include "GLScene2D_3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "win/crt.h"

namespace {

// A layer grows by half of what it holds: the array's own fixed step would copy the whole layer every
// few additions, and a large drawing would be read in quadratic time. Only the adding thread calls it.
void growInProportion(GLObjectArray& layer) {
    const uint32_t count = layer.getCount();
    // Nothing changes until the array is full. At 1000 objects of 1000 the step becomes 500,
    // unless it is already larger; it is never lowered.
    if (count < layer.getCapacity()) return;
    const uint32_t half = std::min<uint32_t>(count / 2, INT32_MAX);
    if (half > uint32_t(layer.getGrowBy())) layer.setGrowBy(int32_t(half));
}

}  // namespace

GLScene2D_3D::~GLScene2D_3D() {
    objects2D.deleteAll();
    // The list goes while the viewports' contexts still exist (the base deletes them).
    if (list2D) glDeleteLists(list2D, 1);
}

// False comes back only for a null pointer; after true the layer owns the object and frees it in
// deleteAll.
bool GLScene2D_3D::add2DEntity(GLEntity* entity) {
    if (!entity) return false;
    entity->setOwner(this);
    const GLExtents e = entity->getExtents();
    growInProportion(objects2D);
    objects2D.add(entity);
    GLOpenObject lock(&objects2D, 2);
    if (useDisplayList) list2DValid = false;
    // An object without a valid box is drawn but does not count in the extents.
    if (e.isValid()) extents2D.merge(e);
    return true;
}

bool GLScene2D_3D::add3DEntity(GLEntity* entity) {
    growInProportion(entities);
    return addEntity(entity);
}

// Extents and list flags are reset first, each in a scope that releases its lock before the
// objects are deleted.
void GLScene2D_3D::clearAll() {
    {
        GLOpenObject lock(&objects2D, 2);
        extents2D.reset();
        list2DValid = false;
    }
    {
        GLOpenObject lock(&entities, 2);
        extents.reset();
        displayListValid = false;
    }
    objects2D.deleteAll();
    deleteAllEntities();
}

bool GLScene2D_3D::is2DListValid() {
    GLOpenObject lock(&objects2D, 1);
    return list2DValid;
}

void GLScene2D_3D::setRenderMode(int32_t mode) {
    if (useDisplayList) {
        GLOpenObject lock(&objects2D, 2);
        list2DValid = false;
    }
    GLScene::setRenderMode(mode);
}

// Only the layers switched on count, so a camera fit ignores what is hidden.
GLExtents GLScene2D_3D::getExtents() {
    GLExtents out;
    if (layers & Layer2D) {
        GLOpenObject lock(&objects2D, 1);
        if (extents2D.isValid()) out.merge(extents2D);
    }
    if (layers & Layer3D) {
        const GLExtents e = GLScene::getExtents();
        if (e.isValid()) out.merge(e);
    }
    return out;
}

void GLScene2D_3D::recalcExtents() {
    // The boxes are gathered in a local value and stored in one step, so a reader never meets
    // half-merged extents.
    GLExtents result;
    const uint32_t count = objects2D.getCount();
    for (uint32_t i = 0; i < count; ++i) {
        GLEntity* e = GLEntity::cast(objects2D.getAt(i));
        if (!e) continue;
        const GLExtents box = e->getExtents();
        if (box.isValid()) result.merge(box);
    }
    {
        GLOpenObject lock(&objects2D, 2);
        extents2D = result;
    }
    GLScene::recalcExtents();
}

void GLScene2D_3D::draw2DLayer() {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const uint32_t count = objects2D.getCount();
    // A step of 3 draws objects 0, 3, 6 and so on. Zero or less counts as 1, which also keeps the
    // modulo below from dividing by zero.
    const int32_t step = drawStep > 0 ? drawStep : 1;
    for (uint32_t i = 0; i < count; ++i) {
        GLEntity* e = GLEntity::cast(objects2D.getAt(i));
        // render skips what the object's own flags hide.
        if (e && i % step == 0) e->render(0);
        // The limit is a clock reading, not a duration, and -1 means none. It is looked at on
        // every 50th index, so the first object is handled even when time has already run out.
        if (timeLimit != -1 && i % 50 == 0 && timeLimit < win::clock()) break;
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    materials.reset();
}

void GLScene2D_3D::compile2DList() {
    {
        GLOpenObject lock(&objects2D, 2);
        // Set before recording, not after: an object added meanwhile clears the flag again and the
        // next paint records anew. Set afterwards, it would hide that object.
        list2DValid = true;
    }
    if (list2D) glDeleteLists(list2D, 1);
    list2D = glGenLists(1);
    // This mode draws while it records, so the current paint already shows the layer.
    glNewList(list2D, GL_COMPILE_AND_EXECUTE);
    try {
        draw2DLayer();
    } catch (...) {
        // A half-recorded list must not be replayed.
        glEndList();
        GLOpenObject lock(&objects2D, 2);
        list2DValid = false;
        throw;
    }
    glEndList();
}

void GLScene2D_3D::draw3DLayer() {
    if (!useDisplayList)
        passes(false);
    else if (isDisplayListValid())
        glCallList(displayList);
    else
        compileList();
}

void GLScene2D_3D::render() {
    applyFog();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLCamera* camera = getCurrentCamera();
    GLViewport* viewport = getCurrentViewport();
    if (!camera || !viewport) return;
    glPushMatrix();
    try {
        // OpenGL transforms a light's position by the matrix current when it is set, so one pass
        // runs before the camera's matrix is applied and one after it.
        applyLights(false);
        camera->apply(viewport);
        applyLights(true);
        if (layers & Layer2D) {
            if (!useDisplayList)
                draw2DLayer();
            else if (is2DListValid())
                glCallList(list2D);
            else
                compile2DList();
        }
        if (layers & Layer3D) draw3DLayer();
    } catch (...) {
        // The matrix stack must be balanced on failure too, or each failed paint would leave one
        // more level on it.
        glPopMatrix();
        materials.reset();
        throw;
    }
    glPopMatrix();
    glFlush();
    SwapBuffers(viewport->getDC());
}
