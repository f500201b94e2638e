// The row dimension settings (template 138): text style, height and width factor, the text over the line
// and its offset, the boundary mark size, the extension lines and the four colours of one
// TZDataConcreteDim, with the dimension style picture. Each size has a paper and a drawing edit on one
// working value; SizeTextScale of the current settings says which of the pair is typed into. OK alone
// writes the record.
#pragma once

#include <cstdint>
#include <memory>

#include "DimensionSlide.h"
#include "EditAlongScale.h"
#include "FormworkDrawDlg.h"
#include "TZEdit.h"
#include "ui/afx.h"

class TZDataConcreteDim;
class UnitsAndInputs;

class DimensionDlg : public CDialog {
public:
    static constexpr UINT IDD = 138;
    static constexpr int kHelpTopic = 95;
    // Room for the longest name the base plug-in's text style dialog writes (259 characters and the end).
    static constexpr int kStyleBuffer = 260;
    static constexpr int kSizes = 6;

    DimensionDlg(TZDataConcreteDim* record, CWnd* parent);
    ~DimensionDlg() override;

    bool sizeTextScale() const { return m_sizeTextScale; }
    double workingSize(int i) const { return m_sizes[i]; }
    DimensionSlide& preview() { return m_preview; }
    ColorBtn& colourButton(UINT id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void onTextColour();
    void onLineColour();
    void onMarkColour();
    void onExtensionColour();
    void chooseColour(ColorBtn& button, void (DimensionSlide::*set)(COLORREF));
    void onTextOverLine();
    void onTextStyle();
    void onHelp();
    void fillStyles(const char16_t* selected);

    DimensionSlide m_preview;
    ColorBtn m_extensionColour, m_markColour, m_lineColour, m_textColour;
    CComboBox m_styles;
    TZEdit m_widthFactor;
    EditAlongScale m_edits[2 * kSizes];  // paper and drawing edit of each size
    CString m_widthText;
    int m_textOverLine = 0;
    int m_extendAlways = 0;
    int m_selected = -1;
    std::unique_ptr<UnitsAndInputs> m_units;
    TZDataConcreteDim* m_record;
    bool m_sizeTextScale = true;
    double m_sizes[kSizes] = {};
    HICON m_icon;

    DECLARE_MESSAGE_MAP()
};
