// The multiple rows dialog, the binding cover dialog and the binding progress window.
#pragma once

#include "BarEditApp.h"
#include "PvReoCommon.h"

// Three coupled lengths, each sent to the bar plug-in when its edit is committed rather than on
// OK. A changed offset is taken only while the minimum stays strictly below the maximum.
class CEditMultiRow : public CRowDialog {
public:
    CEditMultiRow(CResourceTzr* resources, double rowDistance, double maxOffset, const AnchorLengthData& record);
    // The three values as typed, unchecked.
    void readValues(double& rowDistance, double& maxOffset, double& minOffset);

    // The dialog's own copy; its anchorValue follows the minimum offset each time a change of that
    // edit is committed.
    AnchorLengthData record;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void commitEdit(int id) override;

    void OnAnchorVariant1();
    void OnAnchorVariant0();
    DECLARE_MESSAGE_MAP()

private:
    void commitRowDistance();
    void commitMaxOffset();
    void commitMinOffset();
    void pickAnchorLength(int32_t variant);
    // SettingMultiRow of the bar plug-in; 0 also when it cannot be called.
    int settingMultiRow(double rowDistance, double maxOffset, double minOffset);
    void refuse(int id);
    void endPrompt(WPARAM key);

    CEditNewII rowDistanceEdit, maxOffsetEdit, minOffsetEdit;
    // Besides feeding the edits, these hold the last accepted values, which a refused entry falls
    // back to.
    CString rowDistanceText, maxOffsetText, minOffsetText;
};

class TZEditBinding : public CRowDialog {
public:
    TZEditBinding(CResourceTzr* resources, double cover, bool locked);

    // Set before the view is sent Enter, and not cleared by this class.
    bool settingsRequested = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void commitEdit(int id) override;

    void OnCoverKillFocus();
    void OnCoverSetFocus();
    void OnRequestSettings();
    DECLARE_MESSAGE_MAP()

private:
    void commitCover();

    CEditNewII coverEdit;
    CString coverText;
    bool settingsButton;
};

// Shows progress from 0 to 100 and has no edits, so it bypasses the Enter and Escape handling of
// the common dialog part.
class RestoreBindWarn : public CRowDialog {
public:
    explicit RestoreBindWarn(CResourceTzr* resources);
    void setPercent(int percent);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

private:
    CProgressCtrl progress;
};
