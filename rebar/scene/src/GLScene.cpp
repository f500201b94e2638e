#include "GLScene.h"

GL_IMPLEMENT_CLASS(GLScene, GLObject)

GLScene::~GLScene() {
    entities.deleteAll();
    lights.deleteAll();
}

bool GLScene::addEntity(GLEntity* entity) {
    if (!entity) return false;
    entity->setOwner(this);
    entities.add(entity);
    GLExtents e = entity->getExtents();
    if (e.isValid()) extents.merge(e);
    return true;
}

bool GLScene::addLight(GLLight* light) {
    if (!light) return false;
    light->setOwner(this);
    lights.add(light);
    return true;
}

GLVector GLScene::toScenePoint(const GLScene* scene, const GLVector& p) {
    GLVector r = p;
    if (scene) r.transformPoint(scene->sceneTransform);
    return r;
}

GLVector GLScene::toSceneDirection(const GLScene* scene, const GLVector& d) {
    GLVector r = d;
    if (scene) r.transformVector(scene->sceneTransform);
    return r;
}

void GLScene::toSceneHomogeneous(const GLScene* scene, float p[4]) {
    if (!scene) return;
    const double* m = scene->sceneTransform.m;
    double in[4] = {p[0], p[1], p[2], p[3]};
    for (int j = 0; j < 4; ++j) p[j] = static_cast<float>(in[0] * m[j] + in[1] * m[4 + j] + in[2] * m[8 + j] + in[3] * m[12 + j]);
}

GLMatrix GLScene::toSceneMatrix(const GLScene* scene, const GLMatrix& m) {
    return scene ? m * scene->sceneTransform : m;
}

GLMatrix GLScene::fromSceneMatrix(const GLScene* scene, const GLMatrix& m) {
    if (!scene) return m;
    GLMatrix inverse = scene->sceneTransform;
    return m * inverse.invertTranslation();
}
