// The small pictures of the mesh drawing pages: a mesh or binder mesh outline in plan (NetDrawSld), a mesh
// in a cut (NetInCutSld), the mark of a mesh in view (NetInViewSld) and a row of meshes in view
// (NetRowInViewSld). Colours are read once, when a picture is built: the drawing's background and the
// layer standard's colours of the mesh, mark and description key words.
#pragma once

#include <cstdint>

#include "ui/afx.h"

// What every mesh picture shares: the background it erases with and the mesh line pen.
class NetSlide : public CStatic {
public:
    ~NetSlide() override;
    COLORREF background() const { return m_background; }
    COLORREF lineColour() const { return m_lineColour; }

protected:
    explicit NetSlide(int32_t lineWidth);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    COLORREF m_background;
    COLORREF m_lineColour;
    CPen m_linePen;
};

class NetDrawSld : public NetSlide {
public:
    // Kind 0 a mesh, 1 a binder mesh.
    explicit NetDrawSld(int32_t kind);
    ~NetDrawSld() override;
    void setMode(int32_t mode);
    int32_t mode() const { return m_mode; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_kind;
    int32_t m_mode = 1;
    CPen m_extentPen;
};

class NetInCutSld : public NetSlide {
public:
    NetInCutSld(int32_t lineWidth, int32_t kind);
    ~NetInCutSld() override;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_kind;
};

class NetInViewSld : public NetSlide {
public:
    // Kind 0 the mark along the diagonal, 1 the mark in a circle.
    explicit NetInViewSld(int32_t kind);
    ~NetInViewSld() override;
    // Height and escapement as the last paint left them.
    const LOGFONTW& font() const { return m_font; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_kind;
    COLORREF m_numberColour;
    COLORREF m_descriptionColour;
    CPen m_framePen;
    LOGFONTW m_font{};
};

class NetRowInViewSld : public NetSlide {
public:
    // Kind 0 a row drawn as one mesh, 1 a row of separate meshes; at least one mesh.
    NetRowInViewSld(int32_t kind, int32_t count);
    ~NetRowInViewSld() override;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_kind;
    int32_t m_count;
};
