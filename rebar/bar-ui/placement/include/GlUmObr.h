// The preview of the placement in a section: the bar's centre line and its formwork outline flat in the
// section plane, with pickable point symbols on both. A click picks the reference point; an arrow there
// shows the bar angle as the bar will be seen after the mirrors and the view's reversal.
#pragma once

#include <cstdint>
#include <vector>

#include "COpenGLBtn.h"
#include "GLLines.h"
#include "Ge/GePoint3d.h"

class GlUmObr : public COpenGLBtn {
public:
    GlUmObr();
    ~GlUmObr() override;

    // The geometry of the marks from the bar plug-in (GetBarPoints), then the scene; false without a scene
    // or when the plug-in fails or throws (the scene stays empty).
    bool loadPoints(const int32_t* marks, int32_t markCount, const void* sectionId);
    bool rebuild();
    // Type 1 bar only, 2 formwork only, 3 both (any other changes nothing); the group 0 bar, 1 formwork.
    void setGroups(int32_t type, int32_t group);
    // (bar index, formwork index, group)
    void getSelection(double selection[3]) const;
    void setSelection(const double selection[3]);
    void setAngle(double radians);
    void setRatio(double value);
    void setZoomed(bool on);
    void reverseView();
    void mirror(int32_t which);
    double displayAngle() const;

    void addBarPoint(const OdGePoint3d& point, bool pickable);
    void addFormworkSegment(const OdGePoint3d& first, const OdGePoint3d& second, bool firstPickable,
                            bool secondPickable);
    // The preview whose geometry is being loaded, null between loads.
    static GlUmObr* loading();

    std::vector<OdGePoint3d> barPoints;
    std::vector<OdGePoint3d> formworkPoints;  // two per segment
    std::vector<unsigned> barPickable;        // indexes into barPoints
    std::vector<unsigned> formworkPickable;   // indexes into formworkPoints
    double chosenPoint[3] = {0, 0, 0};
    bool zoomed = false;
    bool barShown = false;
    bool formworkShown = false;
    bool reversed = false;
    bool mirror2 = false;
    bool mirror1 = false;
    double group = 0;
    double barIndex = 0;
    double formworkIndex = 0;
    double angle = 0;
    double ratio = 1.0;
    double width = 0, height = 0;
    double centre[3] = {0, 0, 0};
    GLArrow* arrow = nullptr;  // owned by the scene

protected:
    void buildLines();
    void buildPoints();
    void fitView();
    // One pickable point symbol, selected (with the arrow) when it is the chosen one.
    bool addPointSymbol(const OdGePoint3d& point, int32_t number, bool chosen);

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
