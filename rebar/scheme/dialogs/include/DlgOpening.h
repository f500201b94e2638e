// The opening of a stirrup's scheme, template 128: each end switched on or off, its angle typed in degrees
// in one of two edits. Every change is applied to the scheme in the drawing at once through the plug-in's
// setSumOpenParams, so the draughtsman sees the opening while typing; the caller stores the record again
// afterwards whatever the answer, which puts a cancelled opening back.
#pragma once

#include <string>

#include "DbObjectId.h"
#include "SchemeControls.h"
#include "SchemeRecords.h"
#include "ui/afx.h"

class UnitsAndInputs;

class DlgOpening : public CDialog {
public:
    static constexpr UINT kTemplate = 128;
    static constexpr int kStartOn = 1124, kStartFirst = 1125, kStartSecond = 1126;
    static constexpr int kStartFirstEdit = 1127, kStartSecondEdit = 1128;
    static constexpr int kEndOn = 1129, kEndFirst = 1130, kEndSecond = 1131;
    static constexpr int kEndFirstEdit = 1132, kEndSecondEdit = 1133;
    static constexpr int kStartFirstLabel = 1134, kStartSecondLabel = 1135, kEndFirstLabel = 1136,
                         kEndSecondLabel = 1137;
    using LiveUpdate = void (*)(const OdDbObjectId* scheme, const SumOpenParam* record);

    DlgOpening(UnitsAndInputs* units, const OdDbObjectId& scheme, CWnd* parent = nullptr);

    // Both ends from the record; the dialog always opens on the first angle of each end.
    void load(const SumOpenParam& record);
    // The ends that are on into the record (the controls read first when shown); an end that is off keeps
    // its mode and angle there.
    void store(SumOpenParam& record);

    struct End {
        int on = 0;
        int mode = -1;
        int32_t index = 0;
        std::u16string first, second;
    };
    End start, end;
    // Bound from the scheme plug-in when the dialog opens; without it there is no live update.
    LiveUpdate liveUpdate = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void onStartOn();
    void onEndOn();
    void onStartFirst();
    void onStartSecond();
    void onEndFirst();
    void onEndSecond();
    void onChanged();
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    void enableEnd(bool startEnd);
    void chooseAngle(bool startEnd, bool first);
    void update();

    OdDbObjectId m_scheme;
    bool m_loading = false;  // the edits' change notices while their texts are set
    CEditAbsDouble m_edits[4];
};
