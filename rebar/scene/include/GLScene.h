// The scene: it owns its entities, lights and material library, keeps the bounding box of its entities
// and carries the scene transform through which every vertex, normal and light position passes before it
// reaches OpenGL.
#pragma once

#include "GLEntity.h"
#include "GLMaterial.h"

class GLScene : public GLObject {
    GL_DECLARE_CLASS(GLScene)
    GLScene() = default;
    GLScene(const GLScene&) = delete;
    GLScene& operator=(const GLScene&) = delete;
    ~GLScene() override;

    virtual GLExtents getExtents() { return extents; }

    // Each sets the object's owner to the scene, which then owns it.
    bool addEntity(GLEntity* entity);
    bool addLight(GLLight* light);
    uint32_t addMaterial(GLMaterial* material) { return materials.add(material); }
    GLEntity* getEntity(int64_t i) { return static_cast<GLEntity*>(entities.getAt(i)); }
    uint32_t getEntityCount() const { return entities.getCount(); }
    GLLight* getLight(int64_t i) { return static_cast<GLLight*>(lights.getAt(i)); }
    uint32_t getLightCount() const { return lights.getCount(); }
    GLMatLib& getMatLib() { return materials; }

    // The scene-frame helpers; without a scene they give their argument back.
    static GLVector toScenePoint(const GLScene* scene, const GLVector& p);
    static GLVector toSceneDirection(const GLScene* scene, const GLVector& d);
    // (x, y, z, w) times the full scene transform, in place.
    static void toSceneHomogeneous(const GLScene* scene, float p[4]);
    static GLMatrix toSceneMatrix(const GLScene* scene, const GLMatrix& m);
    static GLMatrix fromSceneMatrix(const GLScene* scene, const GLMatrix& m);

protected:
    GLObjectArray entities;
    GLObjectArray lights;
    GLMatLib materials;
    GLExtents extents;
    GLMatrix sceneTransform;
};
