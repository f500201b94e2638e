// The preview of the running-metre bar dialog: the element the running-metre command works on, sent by the
// bar plug-in into the view of the dialog registered as the current scene dialog.
#pragma once

#include "COpenGLBtn.h"

class CBmViewGl : public COpenGLBtn {
public:
    CBmViewGl();
    ~CBmViewGl() override;

    // Refills the scene from the bar plug-in and turns the camera back to the view's axes; false when the
    // plug-in declines or fails, or the button has no scene or camera.
    bool refreshScene();
};
