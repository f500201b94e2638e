// The scene: it owns its entities, lights, cameras, viewports and material library, keeps the bounding box
// of its entities and carries the scene transform through which every vertex, normal and light position
// passes before it reaches OpenGL. It draws itself in four render modes (0 wireframe, 1 hidden line,
// 2 filled with edges, 3 shaded), picks entity groups by GLName through the selection buffer, and fits its
// current camera to its extents.
#pragma once

#include "GLCamera.h"
#include "GLEntity.h"
#include "GLMaterial.h"
#include "GLViewport.h"

class GLTextStyle;

class GLScene : public GLObject {
    GL_DECLARE_CLASS(GLScene)
    GLScene() = default;
    GLScene(const GLScene&) = delete;
    GLScene& operator=(const GLScene&) = delete;
    ~GLScene() override;

    // A copy taken under the entity list's read lock: another thread may be adding entities.
    virtual GLExtents getExtents();
    virtual void recalcExtents();

    // Each sets the object's owner to the scene, which then owns it. addEntity may be called from another
    // thread than the one that draws; an entity whose extents cannot be worked out (a text naming a style
    // past the list) shows the error and answers false, and the caller keeps it.
    bool addEntity(GLEntity* entity);
    bool addLight(GLLight* light);
    // The camera's 1-based index; the first becomes current.
    uint32_t addCamera(GLCamera* camera);
    // 0 when the viewport is not valid and cannot create its context (the caller keeps it); else its
    // 1-based index, the first becoming current.
    uint32_t addViewport(GLViewport* viewport);
    uint32_t addMaterial(GLMaterial* material) { return materials.add(material); }
    // The scene owns its text styles; the texts name them by 0-based index. Null at the count, GLException
    // 1003 beyond it.
    uint32_t addTextStyle(GLTextStyle* style);
    GLTextStyle* getTextStyle(int64_t i);
    uint32_t getTextStyleCount() const { return textStyles.getCount(); }
    GLEntity* getEntity(int64_t i) { return static_cast<GLEntity*>(entities.getAt(i)); }
    uint32_t getEntityCount() const { return entities.getCount(); }
    GLLight* getLight(int64_t i) { return static_cast<GLLight*>(lights.getAt(i)); }
    uint32_t getLightCount() const { return lights.getCount(); }
    uint32_t getViewportCount() const { return viewports.getCount(); }
    GLCamera* getCurrentCamera();
    GLViewport* getCurrentViewport(int32_t* index = nullptr);
    GLViewport* setCurrentViewport(int32_t index);
    GLMatLib& getMatLib() { return materials; }
    // Extents and the display list are left as they are.
    void deleteAllEntities() { entities.deleteAll(); }
    void removeAllEntities() { entities.removeAll(); }

    void render();
    // The number of the group drawn last under the window point (y from the top); -1 for none.
    int32_t pickName(int x, int y);
    void setRenderMode(int32_t mode);
    int32_t getRenderMode() const { return renderMode; }
    // 0 keeps the step.
    void setDrawStep(int32_t n) { if (n != 0) drawStep = n; }
    int32_t getDrawStep() const { return drawStep; }
    // A value of the run-time clock (win::clock); -1 for none.
    void setTimeLimit(int32_t deadline) { timeLimit = deadline; }
    void setUseDisplayList(bool on) { useDisplayList = on; }
    bool getUseDisplayList() const { return useDisplayList; }
    bool isDisplayListValid();
    uint32_t getDisplayList() const { return displayList; }

    // OpenGL switches of the current context; only the value 1 is on.
    void setLineSmooth(int on);
    bool isLineSmooth() const;
    void setBlend(int on);
    bool isBlend() const;

    void setFog(bool on) { fogEnabled = on; }
    bool isFog() const { return fogEnabled; }
    void setFogMode(int32_t mode);
    int32_t getFogMode() const { return fogMode; }
    void setFogColor(float r, float g, float b, float a);
    void getFogColor(float& r, float& g, float& b, float& a) const;
    void setFogDensity(float d);
    float getFogDensity() const { return fogDensity; }
    void setFogRange(float start, float end);
    void getFogRange(float& start, float& end) const { start = fogStart, end = fogEnd; }
    void fitFog();

    bool shiftToOrigin(GLMatrix& out, bool apply);
    // The translation that brings the centre of the extents (Z taken as 0) to the origin; applied to the
    // entities, or else kept as the scene transform. False for an empty scene.
    bool centerExtents(GLMatrix& out, bool apply);
    void fitToExtents(const double* factor);
    void adjustClipping();
    // World units per pixel of the orthographic view; 1.0 without a camera, a viewport or its area.
    double getPixelSize();

    GLName* findName(int32_t number, int32_t* index);
    void getNameMaterial(int32_t number, int32_t& material);
    void selectName(int32_t number, int clearAll, bool selected);
    void setNameMaterial(int32_t number, int32_t material);
    int32_t getSelectedName() const { return selectedName; }
    const GLMatrix& getSceneTransform() const { return sceneTransform; }

    // The scene-frame helpers; without a scene they give their argument back.
    static GLVector toScenePoint(const GLScene* scene, const GLVector& p);
    static GLVector toSceneDirection(const GLScene* scene, const GLVector& d);
    // (x, y, z, w) times the full scene transform, in place.
    static void toSceneHomogeneous(const GLScene* scene, float p[4]);
    static GLMatrix toSceneMatrix(const GLScene* scene, const GLMatrix& m);
    static GLMatrix fromSceneMatrix(const GLScene* scene, const GLMatrix& m);

protected:
    // The shift moves the entities (apply) or becomes the scene transform.
    void useTranslation(const GLMatrix& shift, bool apply);
    void applyFog();
    void compileList();
    void passes(bool pick);
    void walk(int pass, bool pick);
    void offsetLines(float units, int pass, bool pick);
    void applyLights(bool fixedInScene);
    // The entities of the group of a name: [first, end).
    bool groupOf(int32_t number, uint32_t& first, uint32_t& end);
    void projectExtents(const GLMatrix& view, const GLExtents& e, double& w, double& h, double& depth);

    GLObjectArray entities;
    GLObjectArray lights;
    GLObjectArray cameras;
    GLObjectArray viewports;
    GLObjectArray textStyles;
    GLMatLib materials;
    int32_t currentCamera = 0;
    int32_t currentViewport = 0;
    int32_t renderMode = 0;
    bool useDisplayList = false;
    bool displayListValid = false;
    uint32_t displayList = 0;
    int32_t drawStep = 1;
    GLExtents extents;
    bool fogEnabled = false;
    int32_t fogMode = 0;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    float fogColor[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 1.0f;
    int32_t timeLimit = -1;
    int32_t selectedName = -1;
    GLMatrix sceneTransform;
};
