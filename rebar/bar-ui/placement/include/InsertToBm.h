// The running-metre placement dialog: how far from the element's face the bars of a running-metre command
// lie (an axis distance, a cover, one of the element's levels, a cover picked at a bar or an interactive
// placement) and on which side. Every change has the bar plug-in place the bars again and refreshes the
// view of the element. One object serves a whole exchange: it ends with a pick code, the export runs `pick`
// and shows the same object again.
#pragma once

#include <cstdint>

#include "BmViewGl.h"
#include "CSeznam.h"
#include "ComboControls.h"
#include "CoverAxisPair.h"
#include "EditControls.h"
#include "EndCodeDialog.h"
#include "LevelParamData.h"
#include "UnitsAndInputs.h"

struct CKladeniBmData;

class CInsertToBm : public CEndCodeDialog {
public:
    static constexpr UINT IDD = 152;
    // The end codes besides 2 and -1: insert, and the picks run between two showings.
    static constexpr int32_t kInsert = 14, kPickAxis = 115, kPickCover = 116, kPickAtBar = 137,
                             kPlaceInteractively = 138, kDefineLevels = 141;

    CInsertToBm(CKladeniBmData* record, CWnd* parent);
    ~CInsertToBm() override;

    // The pick of an end code between two showings; -1 when the exchange cannot go on (the element's end
    // points cannot be read), else 0.
    int32_t pick(int32_t code);
    // A level the placing command reports while the dialog opens: its name into the combo, a copy into the
    // list.
    void addLevel(const LevelParamRecord* level);
    // No level here nor in the placing command.
    void resetLevel();

    CKladeniBmData* record;
    CString axisText, coverText;
    int32_t coverGiven = 0;  // the input mode: 0 the axis distance is given, 1 the cover
    int32_t levelIndex = 0;  // 0: no level
    uint8_t side = 0;        // the face the bars are measured from; the plug-in may turn it
    bool interactivePlaced = false;
    bool reentry = false;
    bool axisRemembered = false;
    double rememberedAxis = 0.0;  // the axis distance before a level was chosen
    CDoubleDataArray levels;      // of CLevelParamData; item 0 is the combo's "no level"
    CCoverAxisPair coverPair{&coverGiven, &axisText, &coverText};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter does not end the dialog: its ends are the insert button, Cancel and the picks.
    void OnOK() override {}

    void OnInputMode();
    void OnAxisLeft() { distanceEdited(1231); }
    void OnCoverLeft() { distanceEdited(1232); }
    void OnLevelChosen();
    void OnInsert();
    void OnVisibility();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

    CBmViewGl view;

private:
    bool takeControls() { return UpdateData(TRUE) != FALSE; }
    void show() { UpdateData(FALSE); }
    void enable(int id, bool on);
    void applyInputMode();
    CLevelParamData* levelAt(int32_t index) const;
    // The axis distance of a level: its distance, a cover lying half a diameter nearer the face.
    double levelAxis(const CLevelParamData* level) const;
    bool fillLevels();
    bool loadAndPlace();
    void saveSettings();
    // The bars placed at the axis distance, not interactively, from the side flag given.
    bool place(double axis, uint8_t* sideFlag, bool levelGiven);
    bool place(double axis, bool levelGiven) { return place(axis, &side, levelGiven); }
    bool refreshView();
    void distanceEdited(int id);
    void endWithPick(int32_t code);
    void pickDistance(bool cover);
    bool pickAtBar();
    void defineLevels();

    UnitsAndInputs units;
    CEditNew axisEdit{2}, coverEdit{2};
    CComboBoxNew levelCombo;
};

// The running-metre dialog that takes the levels the placing command reports, or null.
CInsertToBm* CurrentInsertToBm();
