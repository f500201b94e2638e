/*
 * Draws multi-line text as filled glyph polygons on a plane in space. setText() narrows the string
 * and splits it into lines, layout() gets the faces of each byte from the owner's text style, and
 * buildList() records them in a display list. Layout and list are made on first need and cached,
 * so setText() drops both. Loops over the faces rely on charCount matching the allocated array.
 */
#include "GLText.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "GLMaterial.h"
#include "DrawScopes.h"
#include "GLScene.h"

GL_IMPLEMENT_CLASS(GLText, GLEntity)

namespace {
constexpr uint32_t kCodePage = 1250;
}

GLText::GLText(const char16_t* text, int32_t m) : material(m) { setText(text); }

GLText::~GLText() {
    freeLines();
    freeFaces();
    if (displayList) glDeleteLists(GLuint(displayList), 1);
}

void GLText::freeLines() {
    for (uint32_t i = 0; i < lines.getCount(); ++i) delete lines.at(i);
    lines.setCount(0);
}

// The entries hold their faces through pointers, so those are deleted before the array. charCount
// must still be the size used at allocation.
void GLText::freeFaces() {
    if (!charFaces) return;
    for (uint32_t k = 0; k < charCount; ++k) charFaces[k].deleteAll();
    delete[] charFaces;
    charFaces = nullptr;
}

void GLText::setText(const char16_t* text) {
    freeLines();
    freeFaces();
    // The old list would keep showing the old lines.
    if (displayList) glDeleteLists(GLuint(displayList), 1);
    displayList = 0;
    if (!text) return;
    size_t n = 0;
    while (text[n]) ++n;
    // Seven bytes per character cover the worst case, where each one becomes an escape; the
    // terminator is converted too.
    std::vector<char> narrow(7 * (n + 1));
    const int32_t bytes = ToNarrowEscaped(narrow.data(), text, int32_t(n + 1), kCodePage);
    std::string line;
    for (int32_t i = 0; i + 1 < bytes; ++i) {  // the terminator ends the last line
        if (narrow[size_t(i)] == '\n') {
            lines.append(new std::string(line));
            line.clear();
        } else {
            line += narrow[size_t(i)];
        }
    }
    // Runs for empty text as well, which gives one empty line; a trailing newline likewise adds an
    // empty last line.
    lines.append(new std::string(line));
}

uint32_t GLText::getCharCount() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < lines.getCount(); ++i) n += uint32_t(lines.at(i)->size());
    return n;
}

void GLText::layout() {
    freeFaces();
    charCount = getCharCount();
    // At least one entry is allocated, so a non-null charFaces marks the layout as done even for
    // empty text.
    charFaces = new GLFacesArray[charCount ? charCount : 1];
    GLTextStyle* style = owner ? owner->getTextStyle(textStyle) : nullptr;
    if (!style) return;
    GLVector pen = position;
    double gap = 0;
    style->getLineGap(height, gap);
    GLMatrix toOrigin, turn, plane, back;
    toOrigin.setTranslation(-position.x, -position.y, -position.z);
    turn.setRotationZ(angle);
    const GLVector x = normal.perpendicular();
    AlignCoordSysGL(plane, GLVector(), GLXAxis, GLYAxis, GLZAxis, GLVector(), x, x.cross(normal), normal);
    back.setTranslation(position);
    // The steps apply in written order: move the insertion point to the origin, turn, tilt into
    // the text plane, move back. The pen can thus advance in plain x and y.
    GLMatrix m = toOrigin;
    m.multiply(turn).multiply(plane).multiply(back);
    uint32_t k = 0;
    for (uint32_t i = 0; i < lines.getCount(); ++i) {
        pen.x = position.x;
        double step = 0;
        for (char c : *lines.at(i)) {
            // step still holds the advance of the previous character: advances of 5 and 3 put
            // three characters at offsets 0, 5 and 8.
            pen.x += step;
            style->makeCharFaces(charFaces[k++], static_cast<uint8_t>(c), step, m, pen, height);
        }
        pen.y -= gap + height;
    }
}

void GLText::buildList() {
    if (!charFaces) layout();
    displayList = int32_t(glGenLists(1));
    glNewList(GLuint(displayList), GL_COMPILE_AND_EXECUTE);
    const GLVector n = GLScene::toSceneDirection(owner, normal);
    glNormal3dv(&n.x);
    for (uint32_t k = 0; k < charCount; ++k)
        for (uint32_t f = 0; f < charFaces[k].getCount(); ++f) {
            const GLFaces* faces = charFaces[k].at(f);
            glBegin(GLenum(faces->getType()));
            for (uint32_t i = 0; i < faces->getPoints().getCount(); ++i) {
                const GLVector p = GLScene::toScenePoint(owner, *faces->getPoints().at(i));
                glVertex3dv(&p.x);
            }
            glEnd();
        }
    glEndList();
}

void GLText::draw(int pass, GLMatLib* materials) {
    if (pass == 3) return;
    // Material is set outside the list, which holds geometry alone, so the passes can share it.
    if (materials && pass >= 0 && pass < 3) {
        materials->select(material);
        if (pass == 2)
            materials->applyMaterial(GL_FRONT_AND_BACK);
        else
            materials->applyColor();
    }
    FilledFacesScope filled;
    if (displayList)
        glCallList(GLuint(displayList));
    else
        buildList();
}

GLExtents GLText::getExtents() {
    GLExtents e;
    if (!charFaces) layout();
    for (uint32_t k = 0; k < charCount; ++k)
        for (uint32_t f = 0; f < charFaces[k].getCount(); ++f) {
            const GLVectorArray& points = charFaces[k].at(f)->getPoints();
            for (uint32_t i = 0; i < points.getCount(); ++i) e.addPoint(*points.at(i));
        }
    return e;
}

void GLText::transform(const GLMatrix& m) {
    position.transformPoint(m);
    normal.transformVector(m);
    if (!charFaces) return;
    for (uint32_t k = 0; k < charCount; ++k)
        for (uint32_t f = 0; f < charFaces[k].getCount(); ++f) charFaces[k].at(f)->transform(m);
    if (displayList) glDeleteLists(GLuint(displayList), 1);
    buildList();
}
