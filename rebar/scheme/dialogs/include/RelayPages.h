// The pages of the relaying dialog. CPageRelay holds one bar's geometry and shows it in the OpenGL preview:
// the centre line, the drawn segments and the constructed reference points, with the vertices the user may
// pick, a zoom onto the picked point and a scale about the view centre. CPageRelayOld is the changed bar's
// page, where the reference point is picked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "RelayGeometry.h"
#include "SchemeControls.h"
#include "SchemePreview.h"
#include "ui/afx.h"

class CPageRelay : public CDialog {
public:
    static constexpr int kPreview = 1161, kScale = 1163, kSwatchFirst = 1164, kSwatchSecond = 1165,
                         kMainBox = 1166, kSegmentBox = 1167, kZoom = 1168;
    static constexpr int32_t kZoomOffText = 5181, kZoomOnText = 5182;

    explicit CPageRelay(UINT templateId, CWnd* parent = nullptr);

    virtual void fitView();
    // The bar of the mark through the bar plug-in's point report; false when the plug-in cannot be loaded.
    virtual bool loadBar(const std::u16string& name);
    virtual void setReferencePoints(const std::vector<OdGePoint3d>& points);
    virtual OdGeMatrix3d getDisplayTransform(bool withScaling) const;
    virtual void rebuildPreview();

    // The preview's pick into the reference point (bar coordinates); kept when the pick names no point.
    void refreshReferencePoint();
    // The scale edit's number as the scale, when it is in range and a change: as the edit is left, and on
    // the relaying dialog's OK.
    void takeTypedScale();

    CColorStatic swatchFirst{RGB(255, 255, 0)};
    CColorStatic swatchSecond{RGB(0, 255, 0)};
    CEditAbsDouble scaleEdit;
    CBtnGL preview;
    int32_t displayStatus = 0;
    bool zoomOn = false;
    double scale = 1.0;
    std::u16string itemName;
    OdGePoint3d referencePoint;
    OdGePoint3d viewCentre;
    std::vector<OdGePoint3d> barPoints, segmentPoints, referencePoints;
    std::u16string zoomOnCaption, zoomOffCaption;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void onScaleLeft();
    void onMainBox();
    void onSegmentBox();
    void onZoom();
    DECLARE_MESSAGE_MAP()

    RelayView view() const;
    // The two boxes into the status and the preview's vertex switches.
    void applyVertexBoxes(bool mainVertices, bool segmentVertices);
    // The arrays through the bar plug-in: the selectable indexes go to the preview when `selectable` is set.
    bool reportBar(const std::u16string& name, std::vector<OdGePoint3d>& points, std::vector<OdGePoint3d>& segments,
                   bool selectable);

    bool m_initialising = false;  // the scale text set by the page itself
};

class CPageRelayOld : public CPageRelay {
public:
    static constexpr UINT kTemplate = 131;
    static constexpr int kConstruct = 1172;

    explicit CPageRelayOld(CWnd* parent = nullptr) : CPageRelay(kTemplate, parent) {}

    int32_t pointChosen = 0;
    // Set by the relaying dialog: a point was picked (the new bar's tab opens), and the code that ends it.
    std::function<void()> onPointChosen;
    std::function<void(int)> endOuter;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The construction of a reference point on the changed bar, a modal dialog of its own (template 139): a line
// from the base point at an angle, the point on it by a distance or by the picked point's projection. The
// point under construction is the last of the list and cannot be picked itself.
class CPageRelayRfr : public CPageRelay {
public:
    static constexpr UINT kTemplate = 139;
    static constexpr int kRemoveLast = 1175, kAngle = 1177, kPickAngle = 1178, kByDistance = 1179,
                         kByProjection = 1180, kPickDistance = 1181, kDistance = 1182;
    static constexpr int32_t kHelpTopic = 91;

    explicit CPageRelayRfr(CWnd* parent = nullptr);

    // A copy of the list, with the point under construction at the origin after it.
    void setReferencePoints(const std::vector<OdGePoint3d>& points) override;
    void rebuildPreview() override;
    // The last point from the texts and the mode; nothing when the list is empty.
    void constructPoint();

    std::u16string angleText = u"0.000";
    std::u16string distanceText = u"0.000";
    int constructionMode = 0;
    OdGePoint3d basePoint;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void onAngleChanged();
    void onDistanceChanged();
    void onMode();
    void onPicked();
    void onRemoveLast();
    void onPickAngle();
    void onPickDistance();
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    void enableDistance();
    double angleDegrees() const;
};

// The new bar's page (template 132): the candidate marks, the new bar turned and mirrored onto the changed
// bar's reference point, drawn beside the changed bar, and the placement handed back.
class CPageRelayNew : public CPageRelay {
public:
    static constexpr UINT kTemplate = 132;
    static constexpr int kItems = 1151, kRotation = 1157, kMirrorZX = 1159, kMirrorYZ = 1160, kPickRotation = 1170,
                         kPickItem = 1171, kItemManager = 1183;
    static constexpr UINT kMirrorZXIcon = 135, kMirrorYZIcon = 134;

    explicit CPageRelayNew(CWnd* parent = nullptr) : CPageRelay(kTemplate, parent) {}

    // The changed bar into the page's own arrays (nothing of it pickable).
    bool loadBar(const std::u16string& name) override;
    void fitView() override;
    OdGeMatrix3d getDisplayTransform(bool withScaling) const override;
    void rebuildPreview() override;

    // A mark of the drawing offered as the new one (the changed mark and a listed one are not).
    bool addCandidate(const std::u16string& name, bool spatial);
    // The entry's bar as the new one; false for an empty name or an entry outside the list.
    bool loadCandidate(size_t index);
    // A mark chosen by name: refused by the checker (rejected-item message), the changed mark itself
    // (same-item message), else its first entry is loaded; an unlisted name does nothing.
    void selectByName(const std::u16string& name);
    const RelayItemEntry* selectedEntry() const;
    void setRotationText(const std::u16string& degrees);
    OdGeMatrix3d resultMatrix() const;
    RelayTurn turn() const;

    CComboBox rotationCombo;
    std::u16string rotationText = u"0";
    bool fixedItem = false;
    bool mirrorZX = false, mirrorYZ = false;
    double rotation = 0.0;
    std::u16string rejectedItemMessage, sameItemMessage;
    std::vector<RelayItemEntry> entries;
    // An index, not a pointer: candidates are inserted in order.
    int32_t selected = -1;
    std::u16string changedItem;
    OdGePoint3d changedReference;
    std::vector<OdGePoint3d> changedPoints, changedSegments;
    std::function<bool(const std::u16string&)> markChecker;
    // Set by the relaying dialog: a new entry was chosen (OK follows it), and the code that ends it.
    std::function<void()> onSelectionChanged;
    std::function<void(int)> endOuter;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void onItemChosen();
    void onRotationEdited();
    void onRotationChosen();
    void onMirror();
    void onPicked();
    DECLARE_MESSAGE_MAP()

private:
    void takeRotation(const std::u16string& degrees);
};
