// The viewer's scene on a window of its own: a viewport with its context and a plan camera.
#pragma once

#include "GLScene2D_3D.h"
#include "ViewerFactory.h"
#include "gl/record.h"
#include "ui/controls.h"

struct ViewerWindow {
    HWND hwnd = nullptr;
    GLScene2D_3D* scene = nullptr;
    GLCamera* camera = nullptr;

    // `view` world units across, centred on (cx, cy); both layers shown.
    explicit ViewerWindow(int w = 32, int h = 32, double view = 10, double cx = 0, double cy = 0) {
        hwnd = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
        scene = new GLScene2D_3D;
        scene->addViewport(new GLViewportWin(hwnd));
        camera = new GLCamera;
        scene->addCamera(camera);
        camera->setPerspective(false);
        camera->setViewSize(view, view);
        camera->setDistance(100);
        camera->setNearClip(1), camera->setFarClip(1000);
        camera->setTarget(GLVector(cx, cy, 0));
        camera->updateMatrix();
        scene->setLayers(GLScene2D_3D::Layer2D | GLScene2D_3D::Layer3D);
    }
    ~ViewerWindow() {
        gl::stopRecording();
        delete scene;
        DestroyWindow(hwnd);
    }
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;
};

// The factory's target in the tests: the view control's filing rule over the window's scene.
struct SceneTarget : ViewerTarget {
    explicit SceneTarget(GLScene2D_3D& scene) : scene(scene) { SetFactoryTarget(this); }
    ~SceneTarget() { ClearFactoryTarget(this); }
    bool addObject(GLEntity* object, int32_t group) override {
        ++offered;
        return FileViewerObject(scene, object, group);
    }
    GLScene2D_3D& scene;
    int offered = 0;
};
