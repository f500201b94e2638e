// The bar and concrete settings dialog (template 105): the steel class of the design code, the partial
// safety factor, the first mark, the rounding, the hook, bend and loop factors, the lengths and distances,
// the minimum reinforcement and the cover of the design code, edited on one TZDataBar that OK alone writes.
// The owner keeps the object across its picks: the dialog closes with 10 to 15 to have a distance picked
// (10 for the maximum length dialog, 11 for the shortest bar, 12 to 15 for the minimum reinforcement
// dialogs), pick() makes it, and the next run reopens the sub-dialog that asked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ConcreteFrame.h"
#include "DesignCodeTables.h"
#include "GreekChar.h"
#include "Slide.h"
#include "TZEdit.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class TZDataBar;
class MaxLenDlg;
class ReinfCSN;
class ReinfEUR;

class BarSetting : public CDialog, public ConcreteLoopDialog {
public:
    static constexpr UINT IDD = 105;
    static constexpr int kHelpTopic = 98;
    static constexpr UINT kReopen = WM_USER + 1;

    BarSetting(TZDataBar& record, const char16_t* concreteClass, int32_t standard, CWnd* parent);
    ~BarSetting() override;

    int32_t showModal() override { return static_cast<int32_t>(DoModal()); }
    void pick(int32_t code) override;

    int32_t pendingCode() const { return m_pending; }
    // The edits' texts by control id (1013 ... 1036), as the dialog keeps them between its runs.
    CString& text(int id);
    MaxLenDlg* maxLengthDialog() const { return m_maxLength.get(); }
    ReinfCSN* reinfCSN() const { return m_reinfCSN.get(); }
    ReinfEUR* reinfEUR() const { return m_reinfEUR.get(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    static constexpr int kEditCount = 17;

    void onSteel();
    void onSteelSecondary();
    void onSegmentStep();
    void onTotalStep();
    void onSectionMeasure0();
    void onSectionMeasure1();
    void onRounding();
    void onMaxLength() { runMaxLength(); }
    void onPickShortest();
    void onMinReinforcement() { runMinReinforcement(); }
    void onCover();
    void onHelp();
    LRESULT onReopen(WPARAM wParam, LPARAM lParam);

    void runMaxLength();
    void runMinReinforcement();
    void setSectionMeasureChecks();
    void refillRoundingLists(bool fromValues);
    void takeRoundingSteps();
    std::u16string selectedSteel() const;
    double gammaS() const;
    TZEdit& edit(int id);

    TZDataBar& m_record;
    std::u16string m_concrete;
    int32_t m_standard;
    UnitsAndInputs m_units;

    std::array<CString, kEditCount> m_texts;
    std::array<std::unique_ptr<TZEdit>, kEditCount> m_edits;
    int m_hideItem = 0;
    int m_steelIndex = 0;
    int m_gammaIndex = 0;
    int m_lineIndex = -1, m_arcIndex = -1, m_totalIndex = -1;
    bool m_secondaryUsed = false;

    double m_roundLine, m_roundArc, m_round;
    int32_t m_roundType;
    uint8_t m_divideSame, m_firstLonger, m_sectionMeasure;
    std::array<double, 8> m_covers;  // length and factor of CSN, EUR, DIN, BS

    int32_t m_pending = 0;
    std::u16string m_prompt;
    std::unique_ptr<MaxLenDlg> m_maxLength;
    std::unique_ptr<ReinfCSN> m_reinfCSN;
    std::unique_ptr<ReinfEUR> m_reinfEUR;
    TableErrors m_tables;

    CComboBox m_steelList, m_steelSecondary, m_gammaList, m_lineList, m_arcList, m_totalList;
    GreekChar m_diameterA, m_diameterB, m_sigma, m_gamma;
    Slide m_slideWide, m_slideNarrow;
    HICON m_icon, m_iconSection0, m_iconSection1;

    DECLARE_MESSAGE_MAP()
};
