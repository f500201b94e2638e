// The segment text dialog (template 108) and, with the line part, the oblique line dialog (template 140):
// the text look of a scheme's segment lengths, of a scheme at a cut, or of the oblique legs with their line
// type, colour and lineweight. It ends only with OK or Cancel; the caller loads it, shows it and on OK
// stores it. In the edit of several schemes an empty text, colour index 257 and lineweight -3 stand for
// "as each scheme has it".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SchemeControls.h"
#include "SchemePreview.h"
#include "ui/afx.h"

class TzRegistry;
class UnitsAndInputs;
struct SchemeCutParam;
struct SchemeLineSettings;
struct SchemeSettings;

class usekDlg : public CDialog {
public:
    static constexpr UINT kSegmentTemplate = 108, kObliqueTemplate = 140;
    // The colour index and the lineweight that stand for differing values in the edit of several schemes.
    static constexpr int32_t kColorUndetermined = 257, kWeightUndetermined = -3;

    struct LineWeight {
        int32_t value;
        std::u16string label;
    };

    usekDlg(UnitsAndInputs* units, UINT templateId, CWnd* parent);

    void load(const SchemeSettings& settings);
    void load(const SchemeCutParam& cut);
    void load(const SchemeLineSettings& lines);  // sets the line part
    void loadEdited(const SchemeSettings& settings);
    void loadEdited(const SchemeLineSettings& lines);

    // Into the record and its registry section.
    void store(SchemeSettings& settings, TzRegistry& registry) const;
    void store(SchemeCutParam& cut, TzRegistry& registry) const;
    void store(SchemeLineSettings& lines, TzRegistry& registry) const;
    // The edit of several schemes, nothing written to the registry.
    void storeEdited(SchemeSettings& settings) const;
    void storeEdited(SchemeLineSettings& lines) const;

    std::u16string styleName, plottedHeight, drawingHeight, widthFactor, gapFactor, lineType;
    int32_t colorIndex = 0, colorRgb = 0, lineColorIndex = 0, lineColorRgb = 0, lineWeight = 0;
    bool linePart = false;
    std::vector<LineWeight> lineWeights;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void onStyle();
    void onLineType();
    void onLineWeight();
    void onTextColor();
    void onLineColor();
    void onStyleDialog();
    void onHelp();
    LRESULT onTextSize(WPARAM kind, LPARAM tag);
    DECLARE_MESSAGE_MAP()

private:
    void loadTexts(const char16_t* style, double height, double width, double gap, int32_t index, int32_t rgb);
    void buildLineWeights();
    void fillStyles();

    UnitsAndInputs* m_units;
    bool m_sizeTextScale = true;
    CEditTextSize m_plotted, m_drawing;
    CColorStatic m_textColor, m_lineColor;
    CComboBox m_styles, m_lineTypes, m_weights;
};
