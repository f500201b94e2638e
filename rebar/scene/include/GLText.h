// Labels drawn as filled glyph outlines of one of the owner scene's text styles: lines of 8-bit codes
// (code page 1250, with the escape form for other characters), laid out once into placed faces and
// recorded into a display list.
#pragma once

#include "GLEntity.h"
#include "GLTextStyle.h"

class GLText : public GLEntity {
    GL_DECLARE_CLASS(GLText)
    GLText() : GLText(nullptr, 0) {}
    GLText(const char16_t* text, int32_t material);
    GLText(const GLText&) = delete;
    GLText& operator=(const GLText&) = delete;
    ~GLText() override;

    void draw(int pass, GLMatLib* materials) override;
    GLExtents getExtents() override;
    void setMaterial(int32_t m) override { material = m; }
    int32_t getMaterial() override { return material; }
    void transform(const GLMatrix& m) override;

    // Cut at every line feed; a changed text is laid out and recorded again.
    void setText(const char16_t* text);
    void setTextStyle(int32_t index) { textStyle = index; }
    int32_t getTextStyle() const { return textStyle; }
    uint32_t getCharCount() const;
    uint32_t getLineCount() const { return lines.getCount(); }
    const std::string& getLine(uint32_t i) const { return *lines.at(i); }
    // The placed faces of character k; null before the layout.
    const GLFacesArray* getCharFaces(uint32_t k) const { return charFaces && k < charCount ? &charFaces[k] : nullptr; }
    int32_t getDisplayList() const { return displayList; }

    double height = 1.0;
    double angle = 0;
    GLVector position;
    GLVector normal = GLZAxis;

private:
    void layout();
    void buildList();
    void freeLines();
    void freeFaces();

    int32_t material;
    int32_t textStyle = 0;
    int32_t displayList = 0;
    uint32_t charCount = 0;
    GLArray<std::string*> lines{0, 10};
    GLFacesArray* charFaces = nullptr;
};
