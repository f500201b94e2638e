// Viewports: a scene's drawing surface. GLViewportWin binds a window, chooses its pixel format (hardware
// or the system's software format, by the per-user "UseHardware" setting), makes a palette for palette
// formats and owns the rendering context.
#pragma once

#include <cstdint>

#include "GLObject.h"
#include "gl/wgl.h"
#include "ui/palette.h"

class GLViewport : public GLObject {
    GL_DECLARE_ABSTRACT_CLASS(GLViewport)
    GLViewport() = default;

    virtual bool createContext() = 0;
    virtual bool isValid() = 0;
    virtual bool makeCurrent() = 0;
    virtual double getAspectRatio() = 0;
    // The larger side over the smaller; wide is true when the width is the larger.
    virtual double getAspectRatioOriented(bool& wide) = 0;
    virtual void getRect(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) = 0;
    virtual void setRect(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
    virtual void getSize(int32_t& width, int32_t& height) = 0;
    virtual void applyViewport() = 0;
    // The pixels of the rectangle as a 24-bit BMP file, rows padded to 4 bytes; false for an empty or
    // inverted rectangle or a file that cannot be written.
    virtual bool saveBitmap(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const char16_t* path);

    void setClearColor(float r, float g, float b, float a);
    void getClearColor(float& r, float& g, float& b, float& a) const;
    void applyClearColor() const;
    HDC getDC() const { return dc; }
    HGLRC getContext() const { return context; }
    HWND getWindow() const { return window; }
    bool isUsingClientRect() const { return useClientRect; }
    void setUseClientRect(bool on);
    bool takeChanged();

protected:
    float clearColor[4] = {0, 0, 0, 1};
    HDC dc = nullptr;
    HGLRC context = nullptr;
    HWND window = nullptr;
    bool changed = true;
    bool useClientRect = true;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

class GLViewportWin : public GLViewport {
    GL_DECLARE_CLASS(GLViewportWin)
    GLViewportWin() = default;
    explicit GLViewportWin(HWND w) { window = w; }
    GLViewportWin(const GLViewportWin&) = delete;
    GLViewportWin& operator=(const GLViewportWin&) = delete;
    ~GLViewportWin() override;

    bool createContext() override;
    bool isValid() override { return window && dc && context; }
    // False without contexts and when this pair is already current.
    bool makeCurrent() override;
    double getAspectRatio() override;
    double getAspectRatioOriented(bool& wide) override;
    void getRect(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) override;
    void getSize(int32_t& width, int32_t& height) override;
    void applyViewport() override;

    void releaseContext();
    bool setupPixelFormat();
    void setupPalette();
    int findBestPixelFormat(const PIXELFORMATDESCRIPTOR& request);
    int showPixelFormat(int number);
    HPALETTE getPalette() const { return palette; }

private:
    HPALETTE palette = nullptr;
    HPALETTE previousPalette = nullptr;
};

// HKCU "Software\Yldon\OpenGL", binary value "UseHardware" of one byte; 0 when missing.
uint8_t ReadUseHardwareSetting();
void WriteUseHardwareSetting(bool hardware);
// One colour component of palette entry i for a channel of `bits` bits at `shift`.
uint8_t PaletteComponent(int i, int bits, int shift);
// The two counts by which a format answers a request: shared flags (less one for a generic format that
// was not asked for, plus one for the same pixel type), then the byte fields both set.
void ScorePixelFormat(const PIXELFORMATDESCRIPTOR& format, const PIXELFORMATDESCRIPTOR& request, int& first,
                      int& second);
