// The previews of the scheme dialogs: CBtnGL shows a bar's shape in a scene of its own on a button and lets
// the user pick one of its points (the parent hears command 1161); CBtnIteming shows the mark bubble;
// CColorStatic is a swatch of one colour. The mask codes that the radius and diameter mask dialog offers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "GLMath.h"
#include "ui/afx.h"

class GLArrow;
class GLScene;

class CBtnGL : public CButton {
public:
    enum Kind : int32_t { kNone = 0, kMainVertex = 1, kSecondVertex = 2, kFreePoint = 3 };
    static constexpr UINT kPickedCommand = 1161;

    CBtnGL() = default;
    ~CBtnGL() override;
    CBtnGL(const CBtnGL&) = delete;
    CBtnGL& operator=(const CBtnGL&) = delete;

    // The scene refilled from the members; the highlight follows the selection.
    void buildScene();
    // The camera aimed at the centre (the extents' own without one) and sized to the extents.
    void setExtents(double minimumX, double maximumX, double minimumY, double maximumY,
                    const GLVector* centre = nullptr);
    // Whether an arrow exists (made on the first call).
    bool ensureArrow();
    void setArrowAngle(double radians);
    void setArrowPosition(const GLVector& position);
    void selectFirst();
    // The kind and the point index of the selection: the selectable-vertex entry for vertices, the free
    // point's own index; kNone and -1 without one, -1 for an index beyond its list.
    void currentSelection(int32_t& kind, int32_t& pointIndex) const;
    // The pick number of the selection (-1 when it is not valid), and back.
    int32_t pickNumberOfSelection() const;
    void selectPickNumber(int32_t pick);
    GLScene* getScene() { return scene; }

    int32_t selectionKind = kNone;
    int32_t selectionIndex = -1;
    uint8_t showMainVertices = 1;
    uint8_t showSecondVertices = 0;
    uint8_t markLastFreePoint = 0;
    double minX = -50.0, maxX = 50.0, minY = -50.0, maxY = 50.0;
    float pointLineWidth = 8.0f;
    std::vector<int32_t> mainSelectable, secondSelectable;
    std::vector<GLVector> mainPoints, secondPoints, firstAuxiliary, secondAuxiliary, freePoints;
    int32_t highlighted = -1;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT create);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Camera, viewport on the button and light; false (nothing kept) when one cannot be made.
    bool createScene();
    void addPickPoints(const std::vector<int32_t>& selectable, const std::vector<GLVector>& points,
                       int32_t& pick);

    GLScene* scene = nullptr;
    GLArrow* arrow = nullptr;
};

// The mark bubble as it will look: a circle of the smaller side's four fifths (or its text, by the ratio)
// with "1" in it.
class CBtnIteming : public CButton {
public:
    CBtnIteming();

    double ratio = 0.8;
    COLORREF textColor = 0x00FF00;
    COLORREF outlineColor = 0x00FF00;
    COLORREF backgroundColor = 0;
    LOGFONTW font{};

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CColorStatic : public CStatic {
public:
    explicit CColorStatic(COLORREF color = 0) : color(color) {}
    COLORREF color;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The five entries ("&R1    " and its text, ...) and the label of the radius (false) or diameter (true)
// mask dialog, texts of group 13.
struct DiameterMaskCodes {
    std::array<std::u16string, 5> entries;
    std::u16string label;
};
DiameterMaskCodes LoadDiameterMaskCodes(bool diameter);
