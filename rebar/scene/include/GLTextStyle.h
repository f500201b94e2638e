// Text styles: a font 10000 units high whose glyph outlines (from GDI, GGO_NATIVE) are flattened into
// contours and tessellated into faces once per character code, then copied, scaled and placed for every
// text that uses them. Texts reach a style through 8-bit codes; wide text becomes those codes with an
// escape form ("\U+xxxx") for the characters the code page lacks.
#pragma once

#include <cstdint>

#include "GLEntity.h"
#include "GLPolygon.h"
#include "ui/gdi.h"

// The faces one tessellator primitive delivered: its type is GL_TRIANGLES, GL_TRIANGLE_STRIP or
// GL_TRIANGLE_FAN.
class GLFaces {
public:
    GLFaces() = default;
    GLFaces(const GLFaces& o) : points(o.points), type(o.type) {}
    GLFaces& operator=(const GLFaces&) = delete;
    virtual ~GLFaces() = default;

    void transform(const GLMatrix& m);
    int32_t getType() const { return type; }
    void setType(int32_t t) { type = t; }
    GLVectorArray& getPoints() { return points; }
    const GLVectorArray& getPoints() const { return points; }

private:
    GLVectorArray points{0, 10};
    int32_t type = 0;
};

struct FacesTessWork;

// The faces of one tessellated outline. Its destructor frees the pointer storage only: the holder deletes
// the faces first.
class GLFacesArray : public GLArray<GLFaces*, GLArrayMemCopy<GLFaces*>> {
public:
    GLFacesArray() : GLArray(0, 10) {}
    // Appends the faces of the outline (odd winding rule) to the array.
    void tessellate(const GLArray<GLContour*>& contours);
    // Deletes the faces it holds and empties it.
    void deleteAll();

    FacesTessWork* work = nullptr;  // only while tessellating
};

struct GLTextMetrics {
    double height, ascent, descent, internalLeading, externalLeading, aveCharWidth, maxCharWidth, weight;
    bool italic, underlined, struckOut;
    char16_t firstChar, lastChar, defaultChar, breakChar;
    uint8_t pitchAndFamily, charSet;
};

class GLTextStyle : public GLObject {
    GL_DECLARE_CLASS(GLTextStyle)
    GLTextStyle();
    GLTextStyle(const GLTextStyle&) = delete;
    GLTextStyle& operator=(const GLTextStyle&) = delete;
    ~GLTextStyle() override;

    // Keeps at most 31 characters. Characters built before keep their glyphs: set the face first.
    void setFaceName(const char16_t* name);
    // The faces of character c, scaled to height h, moved to the pen position p and transformed by m,
    // appended to out (the caller owns them); step is the character's cell advance at height h.
    void makeCharFaces(GLFacesArray& out, uint8_t c, double& step, const GLMatrix& m, const GLVector& p, double h);
    // The same with copies of the outline's contours.
    void makeCharContours(GLArray<GLContour*>& out, uint8_t c, double& step, const GLMatrix& m, const GLVector& p,
                          double h);
    // The outline points of c, in font units.
    void addCharPoints(uint8_t c, GLExtents& box);
    void getCharExtents(double h, uint8_t c, GLExtents& box);
    // From 0 to the sum of the cell steps in x (characters before the first one with an outline do not
    // count); over the union of the outlines in y and z.
    void getTextExtents(double h, const char* text, GLExtents& box);
    void getTextMetrics(double h, GLTextMetrics& out) const;
    // The gap between lines at height h; answers 10000 / h.
    double getLineGap(double h, double& gap) const;
    const LOGFONTW& getLogFont() const { return logFont; }
    // Null until c was first needed.
    const GLArray<GLContour*>* getCharContours(uint8_t c) const { return charContours[c]; }
    const GLFacesArray* getCharFaces(uint8_t c) const { return charFaces[c]; }
    const GLYPHMETRICS* getCharMetrics(uint8_t c) const { return charMetrics[c]; }

    // Appends the contours of a GGO_NATIVE buffer to list. A header or record that would reach past the
    // buffer or past its contour ends the parse.
    static void parseOutline(GLArray<GLContour*>& list, const uint8_t* buffer, uint32_t size);

private:
    void makeFont();
    void buildOutline(uint8_t c);
    void ensureFaces(uint8_t c);
    GLMatrix placement(const GLMatrix& m, const GLVector& p, double h) const;

    HDC dc = nullptr;
    HFONT font = nullptr;
    LOGFONTW logFont{};
    TEXTMETRICW textMetrics{};
    GLArray<GLContour*>* charContours[256] = {};
    GLFacesArray* charFaces[256] = {};
    GLYPHMETRICS* charMetrics[256] = {};
};

double FixedToDouble(int32_t v);
int32_t DoubleToFixed(double v);
int32_t FixedMidpoint(int32_t a, int32_t b);
// Appends the piece (p0, p1, p2), 16.16 values, flattened into 2^k points on whole font units; p0 itself
// is not appended.
void FlattenQuadraticSpline(GLContour& contour, const POINTFX& p0, const POINTFX& p1, const POINTFX& p2, int k);

// out holds 7 x n bytes; answers the bytes written.
int32_t ToNarrowEscaped(char* out, const char16_t* text, int32_t n, uint32_t codePage);
// out holds `bytes` characters; answers the characters written.
int32_t FromNarrowEscaped(char16_t* out, const char* text, int32_t bytes, uint32_t codePage);
