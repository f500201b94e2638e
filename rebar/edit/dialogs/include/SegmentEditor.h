// The modeless segment editor: while the edit plug-in edits one segment of a bar in the drawing, the user
// picks what is edited (length, angle, end anchorage, bend radius) and types its values here. Both sides
// share the plug-in's record: the editor writes the user's choices into it and wakes the plug-in's waiting
// prompt with a line feed posted to the drawing view; the plug-in writes the geometry back and asks for a
// refresh, or the close, through UpdateSegmentsDlg.
#pragma once

#include <cstdint>
#include <memory>

#include "EditControls.h"
#include "PvReoCommon.h"
#include "SegmentDialogParams.h"
#include "StaticControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class HostApiLink;

class CChangeSection : public CDialog {
public:
    static constexpr UINT IDD = 138;
    static constexpr UINT kHoverQuery = 0x7101;  // answered 1 while the pointer is over the editor
    static constexpr UINT_PTR kHoverTimer = 1;

    // Creates the window at once; `created` tells whether it exists. Both records are the callers' and must
    // outlive the editor; the anchorage record (bar diameter, steel, class) may be null.
    CChangeSection(SegmentDialogParams* record, AnchorLengthData* anchorage, CWnd* parent);
    ~CChangeSection() override;

    // The plug-in's values shown again, or the editor closed once the plug-in has finished.
    void refresh();
    void notifyChange();
    void writeValues();
    BOOL PreTranslateMessage(MSG* msg) override;

    SegmentDialogParams* record;
    AnchorLengthData* anchorage;
    bool created = false;
    bool hovering = false;
    int32_t mode = 0;        // radios 1071, 1072, 1077, 1082
    int32_t anchorBent = 0;  // radios 1079, 1080
    CString lengthText, angleText, anchorageText, multipleText, coverText, radiusText;
    CString referenceFormat, radiusFormat;  // captions of 1076 and 1082 as the template gave them
    CEditNew lengthEdit{2}, angleEdit{2}, anchorageEdit{2}, multipleEdit{2}, coverEdit{4}, radiusEdit{4};
    CStaticNew diameterSign;
    std::unique_ptr<HostApiLink> host;
    UnitsAndInputs units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

public:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg LRESULT onHoverQuery(WPARAM, LPARAM);
    afx_msg void onMode();
    afx_msg void onAnchorShape();
    afx_msg void onLengthLeft() { leaveEdit(lengthEdit, 0); }
    afx_msg void onAngleLeft() { leaveEdit(angleEdit, 3); }
    afx_msg void onCoverLeft() { leaveEdit(coverEdit, 0); }
    afx_msg void onRadiusLeft() { leaveEdit(radiusEdit, 0); }
    afx_msg void onMultipleLeft();
    afx_msg void onAnchorageLeft();
    afx_msg void onAnchorageLength();
    afx_msg void onHelp();

private:
    // The edit's text, when the user changed it, reformatted with the format kind; false when it was not.
    bool takeEdit(CEditNew& edit, int kind);
    void leaveEdit(CEditNew& edit, int kind);
    void enableForMode();
    void enable(int id, bool on);
    // The bar diameter in display units (0 without the anchorage record).
    double barDiameter();
    CString multipleOf(double anchorage);
    CString formatted(double value, int kind);
    void showCaptions();
    void removeFilter();
    // Gives the focus back to the main window, wakes the plug-in and destroys the window (and so the object).
    void close(int32_t state);
    // Tells the waiting step to read the record.
    void postLineFeed();
    bool closing = false;
    bool filterRegistered = false;
    bool timerRunning = false;
    DECLARE_MESSAGE_MAP()
};

// The one open editor, null when none is.
extern CChangeSection* currentSegmentEditor;

// The entry point's run: -1 when an editor is open already or the record or its main window is missing;
// -1 after text 5157 without memory, after text 5156 when the window cannot be created; else 1, the
// editor left open.
int32_t OpenSegmentEditor(SegmentDialogParams* record, AnchorLengthData* anchorage);
// Refreshes the open editor, if any.
void UpdateSegmentEditor();
