// The element generator (template 130): a new cut of the current formwork, named, with its generation mode,
// what becomes of the picked entities, its layer and colour. It is left for the entity and point picks and
// shown again on the same object, which keeps its state (Gb runs the loop).
#pragma once

#include <cstdint>
#include <string>

#include "CButtonBmp.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "FormworkElementData.h"
#include "ui/afx.h"

class TzRegistry;

class CGenerator : public CDialog {
public:
    enum { IDD = 130 };
    // End codes besides IDOK and IDCANCEL.
    enum Code : int {
        kAcceptNoGenerator = 13, kAcceptDrawing = 123, kLayerParameters = 107, kChooseEntities = 122,
        kPickPoints = 128,
    };
    static constexpr int kColorButton = 1034, kColorText = 1048, kHelp = 1001, kColorDialog = 1033,
                         kName = 1040, kUserCut = 1026, kChoose = 1010, kPoints = 1008, kDrawing = 1011,
                         kEntityLayer = 1016, kElementLayer = 1004, kLayerGroup = 1027, kNoGenerator = 1000,
                         kFirstMode = 1005, kFirstChoice = 1013, kCutSelection = 1042;
    // By mode 0-3: radio, label and picture.
    static constexpr int kModeRadios[4] = {1005, 1006, 1007, 1025};
    static constexpr int kModeLabels[4] = {1060, 1061, 1062, 1063};
    static constexpr int kModePictures[4] = {1058, 1057, 1056, 1059};

    explicit CGenerator(CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    uint8_t entitiesChosen = 0, pointsPicked = 0;
    FormworkElementData record;

    int m_Ent = 0;
    int m_Gen = -1;
    int m_LayerIndex = -1;
    CString m_Layer;
    int m_CutIndex = -1;
    CString m_ColorText;
    COLORREF m_ColorRGB = 255;
    uint8_t reopened = 0, closing = 0;
    CString m_Name;

    // "Generator" and "NGenerator"; false (nothing changed) without the registry library or "Generator".
    bool loadSettings(TzRegistry& registry);
    void saveSettings(TzRegistry& registry);
    // The colour of number `number` (1-7) or of name `text` (any case): both become that colour's.
    bool matchColorName(CString& text, int32_t& number) const;
    // The first default name (text 5160 with k, k = 1, 2, ...) no cut has; empty when the plug-in fails.
    std::u16string defaultName() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    bool validate() { return UpdateData(TRUE) != FALSE; }
    // The same on leaving a control: the length check's message moves the focus, which must not leave
    // again and again; false while closing.
    bool validateOnLeaving();
    void finish(int code);
    void accept(int code);
    void enableAccept();
    bool acceptable() const;
    void chooseMode(int mode);
    void showColor(int32_t index);
    void acceptName(bool enter);
    bool layerListAnswered(bool ok);
    void addToNames(const CString& name);

    void onMode0() { onModeClicked(0); }
    void onMode1() { onModeClicked(1); }
    void onMode2() { onModeClicked(2); }
    void onMode3() { onModeClicked(3); }
    void onModeClicked(int mode);
    void onChoice();
    void onPoints();
    void onChoose();
    void onDrawing() { accept(kAcceptDrawing); }
    void onNoGenerator() { accept(kAcceptNoGenerator); }
    void onLayerGroup();
    void onColorDialog();
    void onCutSelection();
    void onHelp();
    void onElementLayerLeft();
    void onElementLayerChosen();
    void onOtherBoxLeft() { validateOnLeaving(); }
    void onNameLeft() { acceptName(false); }
    void onNameChosen();
    void onNameEdited();
    void onColorLeft() { checkColor(false); }
    void checkColor(bool enter);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT onPictureChosen(WPARAM, LPARAM mode);
    LRESULT onDeleteLayer(WPARAM, LPARAM index);

    CColorBtn colorButton;
    CStatic modeLabels[4];
    FormworkDialogs::CButtonBmp modePictures[4]{FormworkDialogs::CButtonBmp(0), FormworkDialogs::CButtonBmp(1),
                                                FormworkDialogs::CButtonBmp(2), FormworkDialogs::CButtonBmp(3)};
    CEditNew colorEdit{0};
    CButton help, colorDialog, choose, points, drawing, layerGroup, noGenerator, cancel, ok;
    CButton modeRadios[4];
    CComboBoxNew names, userCuts, entityLayers, elementLayers{1};
    HICON icon;
    bool ending = false;
};
