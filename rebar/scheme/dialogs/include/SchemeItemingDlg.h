// The numbering and description dialog of bar schemes, template 115: the text style, height and width of
// the mark number and of the description, the bubble's size (a factor of the number height or a diameter
// of its own), the layers of the number, bubble and description, the two description masks with their
// bubble switches, and a bubble preview in the current proportions and colours. Like the settings dialog
// it ends with a button's id whenever the drawing, the mask dialog or the layer manager is needed, and the
// caller shows it again.
#pragma once

#include <cstdint>
#include <string>

#include "SchemeControls.h"
#include "SchemePreview.h"
#include "ui/afx.h"

class TZConcreteLayer;
class TZDataItemingBar;
class TzRegistry;
class UnitsAndInputs;
struct SchemeSettings;

class SchemeItemingDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 115;
    enum Code : int {
        kMainMask = 1099, kExtendedMask = 1116, kPickDiameter = 1071,
        kNumberGroups = 1083, kBubbleGroups = 1005, kDescriptionGroups = 1006,
    };
    // The layer lists the caller changed: number, bubble, description.
    static constexpr uint32_t kNumberLayers = 1, kBubbleLayers = 2, kDescriptionLayers = 4;
    // The unchanged bits of the item settings in the edit of several schemes.
    static constexpr uint32_t kItemNumberStyle = 0x1, kItemNumberHeight = 0x2, kItemNumberWidth = 0x4,
                              kItemBubbleKind = 0x8, kItemBubbleDiameter = 0x10, kItemBubbleFactor = 0x20,
                              kItemDescriptionStyle = 0x40, kItemDescriptionHeight = 0x80,
                              kItemDescriptionWidth = 0x100;

    SchemeItemingDlg(UnitsAndInputs* units, TZConcreteLayer* layers, CWnd* parent);

    void load(const SchemeSettings& settings, const TZDataItemingBar& items);
    // The edit of several schemes: a field whose unchanged bit is set is shown empty (a check
    // undetermined, a mask flagged unchanged).
    void loadEdited(const SchemeSettings& settings, const TZDataItemingBar& items, uint32_t itemUnchanged);
    // A distance picked in the drawing as the bubble diameter in drawing units, with its plotted partner.
    void setPickedDiameter(double diameter);
    // Into the records, the standard's masks, the bubble switches and "DataIteming".
    void store(SchemeSettings& settings, TZDataItemingBar& items, TzRegistry& registry) const;
    // The edit of several schemes, nothing written to the registry.
    void storeEdited(SchemeSettings& settings, TZDataItemingBar& items, uint32_t& itemUnchanged) const;

    // The bubble preview's proportion: 0 for a numerator below 1e-6, 1000 for a denominator below it.
    static double PreviewRatio(double numerator, double denominator);

    std::u16string numberStyle, numberDrawing, numberPlotted, numberWidth;
    int bubbleKind = 0;
    std::u16string bubbleFactor, bubbleDrawing, bubblePlotted;
    std::u16string descriptionStyle, descriptionDrawing, descriptionPlotted, descriptionWidth;
    std::u16string numberLayer, bubbleLayer, descriptionLayer;
    int mainBubble = 0, extraBubble = 0;
    std::u16string mainMask, extendedMask;
    bool mainMaskUnchanged = false, extendedMaskUnchanged = false;
    uint32_t layerListChanged = 0;

    // What the preview shows.
    double previewRatio() const { return m_preview.ratio; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT onTextSize(WPARAM kind, LPARAM pair);
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    void enable(int id, bool on);
    void fillStyles();
    void setBubbleKindControls();
    void updatePreview();
    // The key word's layers into the combo; false when the layer manager gives none.
    bool fillLayers(LayerCombo& combo);
    bool selectLayer(LayerCombo& combo, std::u16string& name);

    UnitsAndInputs* m_units;
    TZConcreteLayer* m_layers;
    bool m_sizeTextScale = true;
    CEditAbsDouble m_numberWidth, m_descriptionWidth, m_factor;
    CEditTextSize m_numberDrawingEdit, m_numberPlottedEdit, m_bubbleDrawingEdit, m_bubblePlottedEdit,
        m_descriptionDrawingEdit, m_descriptionPlottedEdit;
    CComboBox m_numberStyles, m_descriptionStyles;
    LayerCombo m_numberLayers, m_bubbleLayers, m_descriptionLayers;
    CBtnIteming m_preview;
};
