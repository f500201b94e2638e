// The text dialogs of the table appearance: style, height, width factor, colour and lineweight of one
// text record; and the body cells' record with its two companion records. Buttons that ask for a new text
// style store the values first and end the dialog with their code (100; 1148, 1001, 1002).
#pragma once

#include <cstdint>
#include <string>

#include "SettingButton.h"
#include "TableControls.h"
#include "ui/afx.h"

class InsertTable;
class TextData;
class UnitsAndInputs;

class TextSettings1 : public CDialog {
public:
    TextSettings1(UnitsAndInputs* units, TextData* text, InsertTable* table, CWnd* parent, UINT templateId = 140);
    void setTitle(const char16_t* title) { m_title = title ? title : u""; }
    int32_t getColor() const { return m_colour.getColor(); }
    // The dialog's values into the record(s).
    virtual void applyToData();

protected:
    // One style list with its height pair and width factor.
    struct Style {
        int32_t index = -1;
        std::u16string name;
        CComboBox list;
        tables::EditAlongScale drawing, paper;
        std::u16string factorText;
        tables::TZEdit factorEdit{0, 1};
        double height = 0;
    };
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The drawing's text styles into the list, the name's entry (or entry 0) selected; the heights shown.
    void initStyle(Style& style);
    // The width factor of the style now chosen in the list.
    void factorFromStyle(Style& style);
    void exchangeStyle(CDataExchange* dx, Style& style, int list, int drawing, int paper, int factor);
    void applyStyle(Style& style, TextData& text);
    void endWith(int32_t code);
    void onColour() { ChooseSwatch(m_colour); }
    void onStyle() { factorFromStyle(m_main); }
    void onNewStyle() { endWith(100); }
    void ChooseSwatch(SlideColor& swatch);
    DECLARE_MESSAGE_MAP()

    Style m_main;
    SlideColor m_colour;
    CComboBox m_weights;
    std::u16string m_title;
    UnitsAndInputs* m_units;
    TextData* m_text;
    InsertTable* m_table;
    HICON m_icon = nullptr;
};

class TextSettings2 : public TextSettings1 {
public:
    TextSettings2(UnitsAndInputs* units, TextData* text, InsertTable* table, TextData* second, TextData* third,
                  CWnd* parent, UINT templateId = 141);
    void applyToData() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void onNewMainStyle() { endWith(1148); }
    void onNewSecondStyle() { endWith(1001); }
    void onNewThirdStyle() { endWith(1002); }
    void onSecondColour() { ChooseSwatch(m_secondColour); }
    void onThirdColour() { ChooseSwatch(m_thirdColour); }
    void onSecondStyle() { factorFromStyle(m_second); }
    void onThirdStyle() { factorFromStyle(m_third); }
    DECLARE_MESSAGE_MAP()

    Style m_second, m_third;
    SlideColor m_secondColour, m_thirdColour;
    CComboBox m_secondWeights;
    TextData* m_secondText;
    TextData* m_thirdText;
};
