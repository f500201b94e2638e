// The scheme settings dialog: template 101 for a new scheme (where the bars come from, the rows they are
// laid in, drawn once), template 125 for the parameters of existing schemes; both set how a scheme draws
// its bends, angle marks, arcs, oblique segments, spatial view and ring dimensions. Every button that needs
// the drawing or another dialog ends the dialog with its own id; the caller does the step, writes the
// result into the members and shows the same object again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "SchemeControls.h"
#include "ui/afx.h"

class TZConcreteLayer;
class TZDataItemingBar;
class TzRegistry;
class UnitsAndInputs;
struct SchemeData;
struct SchemeLineSettings;
struct SchemeSettings;

class summaryDlg : public CDialog {
public:
    static constexpr UINT kNewTemplate = 101, kParametersTemplate = 125;
    // The help selector: the topic of a new scheme, of the parameters, of the edit of existing schemes.
    enum Help : int32_t { kHelpNew = 0, kHelpParameters = 1, kHelpEdit = 2 };
    // The codes that end the dialog for a step of the caller.
    enum Code : int {
        kLayerGroups = 1004, kPickSecondary = 1013, kPickPrimary = 1053, kPickAxis = 1062, kPickExtreme = 1027,
        kSegmentTexts = 1018, kObliqueLines = 1203, kMarks = 1080, kRadiusMask = 1090, kDiameterMask = 1188,
        kElementTable = 1108, kViewDirection = 1169,
    };

    summaryDlg(TZConcreteLayer* layers, UnitsAndInputs* units, SchemeData* data, SchemeSettings* settings,
               SchemeLineSettings* lines, UINT templateId, CWnd* parent);

    // A new scheme or the parameters: the command record and the scheme look; the scheme layer is not
    // loaded (the layer combo gives it).
    void load();
    // The edit of several schemes: the scheme look only, a field whose unchanged bit is set undetermined.
    void loadEdited();
    void setCaptions(const std::u16string& fromElements, const std::u16string& fromLayers,
                     const std::u16string& fromCutViews);
    // The spatial view's two angles (radians) as degrees with four decimals.
    void setSpatialDirection(double axis, double plane);
    // Into the records and "SummaryParam" and "SchemeParam".
    void store(TzRegistry& registry);
    // The edit of several schemes: an undetermined member sets its unchanged bit and keeps the field.
    void storeEdited();

    // The members the controls show; angles in degrees, the minimum diameter in millimetres.
    std::u16string primaryDirection = u"270.0000", secondaryDirection = u"45.0000";
    std::u16string axisAngle = u"0.0000", extremeAngle = u"0.0000", minDiameter, schemeLayer;
    std::u16string spatialAxis = u"330.0000", spatialPlane = u"30.0000";
    int twoDirections = 0, barsFrom = 2, drawOnce = 1, parallel = 0, drawDiameter = 1;
    int describeArcs = 0, describeOblique = 0, angleType = 0, arcDescriptionType = 0, ringDimensionType = 0;
    double primaryPoint[3] = {}, secondaryPoint[3] = {};
    std::array<std::u16string, 3> captions;
    int32_t helpSelector = kHelpNew;
    bool showLayerControls = false, severalEdited = false, layerListChanged = false;

    SchemeData* data;
    SchemeSettings* settings;
    SchemeLineSettings* lines;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    bool isNew() const { return m_nIDTemplate == kNewTemplate; }
    void enable(int id, bool on);
    void showCaption();
    void followTwoDirections();
    void setArcControls();
    void setAngleControls(int type);
    void fillDiameters();
    // The scheme layer looked up in the list, made the key word's active entry and the list refilled;
    // false when the list cannot be rebuilt.
    bool selectLayer();
    bool fillLayers();
    void onHelp();

    TZConcreteLayer* m_layers;
    UnitsAndInputs* m_units;
    CEditAbsDouble m_angles[6];
    CComboBox m_diameters;
    LayerCombo m_layerCombo;
    CStatic m_thick, m_thin;
    CBitmap m_thickBitmap, m_thinBitmap;
};

// Which call the settings dialog runs for: a new scheme, the parameters while the item list is open, the
// edit of schemes in the drawing.
enum class SummaryCall { kNew, kParameters, kEdit };

// The dialog, loaded by the caller, shown again after every step its buttons ask for until it is confirmed,
// cancelled or fails; the other dialogs open with `owner`. A confirmed new scheme is placed along one or
// two construction lines (a drag given up answers 2) and stored all the same; the parameters are stored
// as they are, the edit of several schemes in its edit form.
// The numbering and description dialog works on the item settings (and, in the edit, their unchanged bits);
// without them its button shows the settings dialog again.
int32_t RunSummaryDialog(summaryDlg& dialog, SummaryCall call, UnitsAndInputs& units, TZConcreteLayer& layers,
                         TzRegistry& registry, CWnd* owner, TZDataItemingBar* items = nullptr,
                         uint32_t* itemUnchanged = nullptr);
