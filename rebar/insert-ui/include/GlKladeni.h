// The preview of the laying page and the indirect row dialog: the element and its cuts as the preview
// factory built them; a click on a named cut highlights its group and posts its number to the dialog.
#pragma once

#include <cstdint>

#include "COpenGLBtn.h"

// Posted to the preview's parent with the chosen group number as lParam.
constexpr UINT kMsgCutPicked = 0x8066;

class GlKladeni : public COpenGLBtn {
public:
    GlKladeni();

    // Back to the view axes and fitted to the scene, without repainting; nothing without a camera.
    void fitView();
    // Only that group highlighted (none for a number no group carries); -1 only repaints.
    void highlightName(int32_t number);

    bool pickingEnabled = true;

protected:
    // The left button chooses cuts and never drags the view.
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void pickAt(CPoint point);
};
