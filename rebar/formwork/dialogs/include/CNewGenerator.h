// The new-element dialog (template 129): formwork and element name, generation mode, what becomes of the
// picked entities, the element layer, concrete class, depth and count. It is left for every pick and shown
// again on the same object, which keeps its state (NGb runs the loop).
#pragma once

#include <cstdint>
#include <string>

#include "CButtonBmp.h"
#include "CModule.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "FormworkElementData.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class TzRegistry;

namespace FormworkDialogs {
// The formwork plug-in's current element name; null when there is none or the plug-in is not loaded.
const char16_t* ActualElementName();
}  // namespace FormworkDialogs

class CNewGenerator : public CDialog {
public:
    enum { IDD = 129 };
    // End codes besides IDOK and IDCANCEL: the accepting buttons and the picks NGb performs.
    enum Code : int {
        kAcceptNoGenerator = 13, kAcceptDrawing = 123, kLayerParameters = 107, kPickDepth = 108,
        kChooseEntities = 122, kShowEntities = 124, kAddEntities = 125, kRemoveEntities = 126,
        kCurrentElement = 127,
    };
    static constexpr int kFormworkName = 1039, kElementName = 1040, kFirstMode = 1005, kModeCaption = 1030,
                         kFirstChoice = 1013, kEraseChoice = 1014, kMoveChoice = 1015, kEntityLayer = 1016,
                         kElementLayer = 1004, kClass = 1029, kDepth = 1012, kCount = 1064, kDepthPick = 1009,
                         kLayerGroup = 1027, kChoose = 1010, kShow = 1036, kAdd = 1037, kRemove = 1038,
                         kCurrent = 1031, kHelp = 1001, kNoGenerator = 1000, kDrawing = 1011;
    static constexpr int kModeStatics[3] = {1060, 1061, 1062};
    static constexpr int kModeButtons[3] = {1058, 1057, 1056};

    explicit CNewGenerator(CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    uint8_t depthChecking = 0;
    // The depth was refused as the focus left it: the button that took the focus refuses it without a
    // second message.
    bool depthRefused = false;
    FormworkElementData record;

    CString depthText = u"1.0";
    int entityChoiceIndex = 0;
    int modeIndex = 0;
    int elementLayerIndex = 0;
    CString entityLayerText;
    CString modeCaption;
    int classIndex = -1;
    CString countText = u"1.000";
    uint8_t entitiesChosen = 0, solidChosen = 0, reopened = 0, closing = 0;
    CString elementText, formworkNameText;
    UnitsAndInputs units;

    // Registry values of "NGenerator"; false (nothing changed) without the registry library or the key.
    bool loadSettings(TzRegistry& registry);
    void saveSettings(TzRegistry& registry);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    // The controls into the members; false (the dialog stays) when a value does not validate.
    bool validate() { return UpdateData(TRUE) != FALSE; }
    // Ends the showing; the focus checks stay quiet from here.
    void finish(int code);
    void endForPick(int code, bool validated);
    void accept(int code);
    void enableAccept();
    void chooseMode(int index);
    void proposeName();
    bool fillClasses();
    bool layerListAnswered(bool ok);

    void onFormworkNameLeft();
    void onFormworkNameChosen();
    void onElementNameLeft();
    void onElementNameChosen();
    void onEntityLayerLeft();
    void onElementLayerLeft();
    void onElementLayerChosen();
    void onClassChosen() { validate(); }
    void onClassLeft();
    void onDepthLeft();
    void onDepthFocus();
    void onCountLeft();
    void onFormworkNameEdited();
    void onElementNameEdited();
    void onDepthEdited();
    void onChoice();
    void onMode0() { chooseModeFromControls(); }
    void chooseModeFromControls();
    void onHelp();
    void onNoGenerator() { accept(kAcceptNoGenerator); }
    void onDrawing() { accept(kAcceptDrawing); }
    void onDepthPick() { endForPick(kPickDepth, false); }
    void onLayerGroup() { endForPick(kLayerParameters, false); }
    void onChoose() { endForPick(kChooseEntities, true); }
    void onShow() { endForPick(kShowEntities, true); }
    void onAdd() { endForPick(kAddEntities, true); }
    void onRemove() { endForPick(kRemoveEntities, true); }
    void onCurrent() { endForPick(kCurrentElement, true); }
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT onPictureChosen(WPARAM, LPARAM type);
    LRESULT onDeleteLayer(WPARAM, LPARAM index);

    CEditNew depthEdit{2}, countEdit{2};
    CStatic modeStatics[3];
    FormworkDialogs::CButtonBmp modeButtons[3]{FormworkDialogs::CButtonBmp(0), FormworkDialogs::CButtonBmp(1),
                                               FormworkDialogs::CButtonBmp(2)};
    CButton firstMode, firstChoice, eraseChoice, ok, noGenerator, drawing, choose, show, add, remove, current,
        help, depthPick, layerGroup;
    CComboBoxNew formworkNames, elementNames, entityLayers, elementLayers{1}, classes;
    HICON icon;
    bool cancelled = false;
    bool ending = false;
};
