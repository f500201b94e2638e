// The rounding dialog (template 113): the rounding steps of straight segments, arc segments and the whole
// bar, the direction of rounding and how a bar longer than the maximum length is divided. It edits the
// caller's six values, and only on OK.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class UnitsAndInputs;

class Rounding : public CDialog {
public:
    static constexpr UINT IDD = 113;
    static constexpr int kHelpTopic = 121;

    // The units object stays the caller's.
    Rounding(CWnd* parent, UnitsAndInputs* units, double* lineSegment, double* arcSegment, double* rounding,
             uint8_t* divideSame, uint8_t* firstLonger, int32_t* roundingType);

    // The dialog data, -1 until set: the radio groups (equal division 0 on, 1 off; first piece longer 0, not
    // 1; direction 0 for -1, 1 for 1, 2 for 0) and the three list indexes.
    int divideChoice = -1;
    int firstLongerChoice = -1;
    int lineIndex = -1;
    int arcIndex = -1;
    int totalIndex = -1;
    int directionChoice = -1;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void onDivideChoice();
    void onSegmentStep();
    void onHelp();
    // The first-piece choice and its frame only while a long bar is not divided equally.
    void updateEnabling();

private:
    // A list's selected step in storage units into the value; a list without a selection leaves it.
    void takeStep(CComboBox& list, int index, double* value);

    CWnd* m_parent;
    UnitsAndInputs* m_units;
    double* m_lineSegment;
    double* m_arcSegment;
    double* m_rounding;
    uint8_t* m_divideSame;
    uint8_t* m_firstLonger;
    int32_t* m_roundingType;
    HICON m_icon;
    CComboBox m_lineList, m_arcList, m_totalList;

    DECLARE_MESSAGE_MAP()
};
