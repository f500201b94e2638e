// State that entity draws change for their own drawing and hand back afterwards.
#pragma once

#include <GL/gl.h>

#include "GLMath.h"

// Lighting off for the scope, and back on when it was on.
class UnlitScope {
public:
    UnlitScope() : wasLit(glIsEnabled(GL_LIGHTING)) { glDisable(GL_LIGHTING); }
    UnlitScope(const UnlitScope&) = delete;
    UnlitScope& operator=(const UnlitScope&) = delete;
    ~UnlitScope() {
        if (wasLit) glEnable(GL_LIGHTING);
    }

private:
    bool wasLit;
};

// The polygon mode filled for the scope; the front mode it had goes back to both faces.
class FillScope {
public:
    FillScope() {
        glGetIntegerv(GL_POLYGON_MODE, modes);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;
    ~FillScope() { glPolygonMode(GL_FRONT_AND_BACK, GLenum(modes[0])); }

private:
    GLint modes[2] = {GL_FILL, GL_FILL};
};

// The polygon mode filled for the scope; front and back get their own modes back.
class FilledFacesScope {
public:
    FilledFacesScope() {
        glGetIntegerv(GL_POLYGON_MODE, modes);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    FilledFacesScope(const FilledFacesScope&) = delete;
    FilledFacesScope& operator=(const FilledFacesScope&) = delete;
    ~FilledFacesScope() {
        glPolygonMode(GL_FRONT, GLenum(modes[0]));
        glPolygonMode(GL_BACK, GLenum(modes[1]));
    }

private:
    GLint modes[2] = {GL_FILL, GL_FILL};
};

// The matrix that carries the world frame onto (position, x, y, z).
inline GLMatrix FrameOf(const GLVector& position, const GLVector& x, const GLVector& y, const GLVector& z) {
    GLMatrix m;
    AlignCoordSysGL(m, GLVector(), GLXAxis, GLYAxis, GLZAxis, position, x, y, z);
    return m;
}
