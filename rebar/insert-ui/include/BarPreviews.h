// The bar previews of the placing dialogs. CBarPreviewGL draws the bent shape of one mark flat in its
// XY plane, fitted into the control (two of them share one view size to show two bars at one scale).
// CBarSectionGL shows the element's section with the pieces of the bar a field or row command places,
// one piece per straight segment or bend, and lets the user pick the straight ones.
#pragma once

#include <cstdint>
#include <vector>

#include "COpenGLBtn.h"
#include "GLMath.h"

class MBarArx;

class CBarPreviewGL : public COpenGLBtn {
public:
    CBarPreviewGL() : COpenGLBtn(false, false) {}

    // Mark 0 only clears the view; the binding must have resolved all its names.
    void showBar(int32_t mark, MBarArx& bar);
    void getViewSize(double& width, double& height) const;
    void setViewSize(double width, double height);
    // The point callback of the loading preview: the new number of points.
    static int32_t addPoint(const double* point);

    std::vector<GLVector> points;
    double centreX = 0, centreY = 0;
    double viewWidth = 0, viewHeight = 0;
};

class CBarSectionGL : public COpenGLBtn {
public:
    CBarSectionGL() : COpenGLBtn(false, true) {}

    // Mode 1: the field command's section, else the row command's; false when nothing could be shown.
    bool loadSection(int32_t mode, MBarArx& bar);
    void setSelectionMode(int32_t mode) { selectionMode = mode; }
    void setUseCurrentCut(bool on) { useCurrentCut = on; }
    bool getUseCurrentCut() const { return useCurrentCut; }
    // The first min(capacity, pieces) flags; nothing for a null array or a capacity below 1.
    void copyPieceFlags(int32_t* flags, int32_t capacity) const;
    // One piece of the loading preview; whether the scene took its line.
    static bool addSegment(const GLVector& start, const GLVector& end, bool selectable, bool straight);
    // The click's pick, as the left button does it in mouse mode 0 (a double click applies only the rule
    // of selection mode 1).
    void pickPiece(int32_t number, bool directionRule);

    int32_t pickCounter = 0;
    bool inBend = false;
    std::vector<int32_t> pieceFlags;
    std::vector<GLVector> pieceDirections;
    bool useCurrentCut = false;
    int32_t selectionMode = 1;
    int32_t materialPickable = 2, materialPicked = 3, materialOther = 1;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool add(const GLVector& start, const GLVector& end, bool selectable, bool straight);
    int32_t nameAt(CPoint point);
    void drawPiece(int32_t number, bool picked);
    void unpickAll();
};
