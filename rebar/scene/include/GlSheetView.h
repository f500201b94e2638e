// The bar dialogs' preview: the centre line of the bar being defined, as the bar plug-in computes it, with
// an arrow at each end that the user turns over by clicking it. The dialogs read the two arrow angles back,
// with the user's flips, through getAngles.
#pragma once

#include <cstdint>

#include "COpenGLBtn.h"
#include "GLLines.h"

struct BarDialogParams;
class MBarArx;

// "BarPreview" of "PvReoBar.orx": the bar's centre line point by point through the callback, the frame of
// the end arrows and their two angles (radians); 0 when the bar cannot be read.
using BarPreviewFn = uint8_t (*)(int32_t barType, void (*pointCallback)(double* point), double* axisX,
                                 double* axisY, double* axisZ, BarDialogParams* record, double* startAngle,
                                 double* endAngle);

// The dialog library's binding of "PvReoBar.orx", bound while the library initialised. Every module that
// compiles the sheet view supplies it; null when it has none.
MBarArx* GetBoundBarArx();

// Takes whole turns off an angle of 2 pi or more; negative angles stay.
void ReduceAngleBelow2Pi(double& angle);

class GlSheetView : public COpenGLBtn {
public:
    GlSheetView();
    ~GlSheetView() override = default;

    // Fills the view with the bar of the record; false without a scene or when the plug-in cannot give it
    // (the scene is then empty). A record of input method 5 (a bar into a plane) keeps the angles set before
    // and gets the two extra points appended.
    bool loadBar(int32_t barType, BarDialogParams& record);
    void setAngles(double angle, bool clearFlips);
    // The angles as the user sees them: a flipped end is turned by pi.
    void getAngles(double& start, double& end) const;
    void setExtraPoints(const GLVector& p1, const GLVector& p2);
    void setPickEnabled(bool on) { pickEnabled = on; }
    // 0 hides both arrows, 1 shows the start arrow only, 2 the end arrow only, 3 both; 0 without a scene.
    int showArrows(int mode);
    // Null without a scene or when the line cannot be made.
    GlSheetView* addPolylinePoint(const GLVector& point);
    // Forwards a point of the plug-in to the view being loaded.
    static void pointCallback(double* point);
    bool addAngleArrows();

    GLArrow* getStartArrow() const { return startArrow; }
    GLArrow* getEndArrow() const { return endArrow; }
    bool isStartFlipped() const { return flipStart; }
    bool isEndFlipped() const { return flipEnd; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    bool started = false;
    bool pointsAdded = false;
    bool flipStart = false;
    bool flipEnd = false;
    bool pickEnabled = true;
    GLArrow* startArrow = nullptr;  // owned by the scene
    GLArrow* endArrow = nullptr;
    GLVector polylineStart, polylineEnd;
    GLVector arrowAxisX, arrowAxisY, arrowAxisZ;
    GLVector extraPoint1, extraPoint2;
    double startAngle = 0, endAngle = 0;
};
