// The line dialogs of the table appearance: kind, colour and lineweight of one line; with the spacing
// factor and the row height that follows from it; and the lines between body rows with a second line of
// its own height and a third, dashed line of its own linetype. The records are written only on OK.
#pragma once

#include <cstdint>
#include <string>

#include "SettingButton.h"
#include "TableControls.h"
#include "ui/afx.h"

class InsertTable;
class LineData;
class UnitsAndInputs;

// The table's lineweights (getValue code 12 up to a null entry, nameless entries skipped), the one of
// that id selected; no callback object leaves the list empty.
void FillLineWeights(CComboBox& list, InsertTable* table, int32_t weight);
// The selected entry's weight; no selection keeps it.
void TakeLineWeight(CComboBox& list, int32_t& weight);
// Names the drawing hands out one at a time (its linetypes, its text styles) appended to a list.
void AddNamesThrough(CComboBox& list, intptr_t (*call)(void (*)(const char16_t*)));
// The colour dialog for a swatch of the dialog, after taking the dialog's values.
void ChooseSwatchColour(CDialog& dialog, SlideColor& swatch);

class LineSettings1 : public CDialog {
public:
    LineSettings1(LineData* line, InsertTable* table, CWnd* parent, UINT templateId = 150);
    void setTitle(const char16_t* title) { m_title = title ? title : u""; }
    int32_t getColor() const { return m_colour.getColor(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual int32_t helpTopic() const { return 110; }
    void fillLineWeights(CComboBox& list, int32_t weight) { FillLineWeights(list, m_table, weight); }
    void chooseColour(SlideColor& swatch) { ChooseSwatchColour(*this, swatch); }
    static void takeLineWeight(CComboBox& list, int32_t& weight) { TakeLineWeight(list, weight); }
    void onColour() { chooseColour(m_colour); }
    void onHelp();
    DECLARE_MESSAGE_MAP()

    SlideColor m_colour;
    CComboBox m_weights;
    std::u16string m_title;
    LineData* m_line;
    InsertTable* m_table;
    int m_kind;
};

class LineSettings2 : public LineSettings1 {
public:
    LineSettings2(UnitsAndInputs* units, LineData* line, InsertTable* table, CWnd* parent, UINT templateId = 151);
    BOOL PreTranslateMessage(MSG* msg) override;
    double rowHeight() const { return m_rowHeight; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    int32_t helpTopic() const override { return 111; }
    // Row height and spacing factor in step after an edit of `control`.
    void keepInStep(UINT control);

    tables::TZEdit m_factorEdit;
    tables::EditAlongScale m_rowDrawing, m_rowPaper;
    std::u16string m_factorText;
    UnitsAndInputs* m_units;
    double m_rowHeight;
};

class LineSettings3 : public LineSettings2 {
public:
    LineSettings3(UnitsAndInputs* units, LineData* line, InsertTable* table, LineData* second, LineData* third,
                  CWnd* parent, UINT templateId = 152);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    int32_t helpTopic() const override { return 112; }
    void onSecondColour() { chooseColour(m_secondColour); }
    void onThirdColour() { chooseColour(m_thirdColour); }
    void onLinetype();
    DECLARE_MESSAGE_MAP()

    SlideColor m_secondColour, m_thirdColour;
    CComboBox m_secondWeights, m_thirdWeights, m_linetypes;
    tables::EditAlongScale m_secondDrawing, m_secondPaper;
    double m_secondHeight;
    std::u16string m_linetype;
    LineData* m_second;
    LineData* m_third;
};
