// A scene on its own window: a viewport with its context, and one camera looking down on the plan.
#pragma once

#include "GLScene.h"
#include "gl/record.h"
#include "ui/controls.h"

struct SceneWindow {
    HWND hwnd = nullptr;
    GLScene* scene = nullptr;
    GLViewportWin* viewport = nullptr;
    GLCamera* camera = nullptr;

    // An orthographic plan view of `view` world units across the smaller side, centred on (cx, cy).
    SceneWindow(int w, int h, double view = 10, double cx = 5, double cy = 5) {
        hwnd = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
        scene = new GLScene;
        viewport = new GLViewportWin(hwnd);
        scene->addViewport(viewport);
        camera = new GLCamera;
        scene->addCamera(camera);
        camera->setPerspective(false);
        camera->setViewSize(view, view);
        camera->setDistance(100);
        camera->setNearClip(1), camera->setFarClip(1000);
        camera->setTarget(GLVector(cx, cy, 0));
        camera->updateMatrix();
    }
    ~SceneWindow() {
        gl::stopRecording();
        delete scene;
        DestroyWindow(hwnd);
    }
    SceneWindow(const SceneWindow&) = delete;
    SceneWindow& operator=(const SceneWindow&) = delete;
};
