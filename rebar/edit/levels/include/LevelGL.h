// The three-dimensional picture of the level-one rows: each row a line at its level to a common right end,
// with its end stroke, its return leg or its end arrow; a row is highlighted, and a click on a row or an
// arrow is told to the dialog (0x8066 with the row number, or 1000000 plus it for the arrow). The picture
// cannot be turned or panned.
#pragma once

#include <cstdint>

#include "COpenGLBtn.h"
#include "LevelOneRows.h"

inline constexpr UINT kMsgLevelPicked = 0x8066;
inline constexpr int32_t kArrowName = 1000000;

class CLevelGL : public COpenGLBtn {
public:
    CLevelGL() : COpenGLBtn(false, false) {}
    // Rebuilds the picture; variant 2 draws the row lines only. False without a scene, rows or camera.
    bool showLevels(CLevel1Sez* rows, int32_t variant);
    // Highlights the row with that number (0: none) and remembers it.
    void selectLevel(int32_t number);
    int32_t highlighted = 0;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT, CPoint) {}
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    afx_msg void OnKeyDown(UINT, UINT, UINT) {}
    afx_msg void OnKeyUp(UINT, UINT, UINT) {}
    DECLARE_MESSAGE_MAP()
};
