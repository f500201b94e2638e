// A window with an OpenGL context current on it, for the tests that draw.
#pragma once

#include <GL/gl.h>

#include "gl/record.h"
#include "ui/controls.h"

struct GlWindow {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;

    explicit GlWindow(int w = 32, int h = 32) {
        window = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
        dc = GetDC(window);
        SetPixelFormat(dc, 2, nullptr);
        context = wglCreateContext(dc);
        wglMakeCurrent(dc, context);
    }
    // Stops recording even when a failed ASSERT ends the test early. The context is released
    // before it is deleted, and the window goes last.
    ~GlWindow() {
        gl::stopRecording();
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    // False as well once another context has been made current, not only when creation failed.
    bool ok() const { return context != nullptr && wglGetCurrentContext() == context; }
};
