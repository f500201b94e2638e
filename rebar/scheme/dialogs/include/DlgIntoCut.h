// The scheme-at-a-cut dialog, template 129: whether a droop scheme drawn at a bar cut draws the diameter
// (radio group 1021, index 0 or 1) and describes its segments (check 1141). Button 1018 ends it with 1018
// so that its caller opens the segment text dialog on the same record and shows it again.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class TzRegistry;
struct SchemeCutParam;

class DlgIntoCut : public CDialog {
public:
    static constexpr UINT kTemplate = 129;
    static constexpr int kDrawDiameter = 1021, kSegmentTexts = 1018, kDescribeSegments = 1141;

    explicit DlgIntoCut(CWnd* parent);

    void load(const SchemeCutParam& cut);
    // The two flags into the record and, as 4-byte values, into "SchemeCutParam".
    void store(SchemeCutParam& cut, TzRegistry& registry) const;

    int describeSegments = 0;
    int drawDiameter = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void onSegmentTexts();
    void onHelp();
    DECLARE_MESSAGE_MAP()
};
