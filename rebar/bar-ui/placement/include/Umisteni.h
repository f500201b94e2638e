// Placement of a bar into a section: the reference point picked in the preview, the angle, the mirrors, the
// cut view, the layer and the zoom of the preview. One object serves a whole exchange of UmistVPrurezu: the
// pick codes end a showing, the export does the pick and shows the same object again, so the members (and
// the preview's loaded state) outlive each window.
#pragma once

#include <cstdint>
#include <string>

#include "CModule.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "GlUmObr.h"
#include "SectionPlacementParams.h"
#include "StaticControls.h"
#include "ui/afx.h"

class CUmisteni : public CDialog {
public:
    static constexpr UINT IDD = 134;
    explicit CUmisteni(CWnd* parent);
    ~CUmisteni() override;

    void setRecord(SectionPlacementParams* placement) { record = placement; }

    // The picks between two showings. selectBar: 1 when a bar was selected; defineView: true when the view
    // settings library was bound; layerSettings: the answer of the layer group dialog.
    int32_t selectBar();
    bool defineView();
    void pickAngle();
    int32_t layerSettings();

    // The preview found no pickable formwork point: the bar points are offered.
    void forceBarPoints() { barPoints = 1; }

    // The marks of the text ("3" or "5,1"), at most five, into the record; the record's marks joined.
    void parseMarks(const char16_t* text);
    std::u16string joinMarks() const;

    SectionPlacementParams* record = nullptr;
    GlUmObr preview;
    int markIndex = -1;
    int layerIndex = 0;
    int cutIndex = -1;
    int mirror1 = 0, mirror2 = 0;
    int itemFlag = 0;
    int formworkPoints = 1;
    int barPoints = 0;
    int zoom = 0;
    CString ratioText;
    CString angleText;  // degrees
    bool reopened = false;
    bool inCheck = false;
    bool ready = true;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void loadSettings();
    void saveSettings();
    void setTitle();
    void showMarkInfo(int32_t mark);
    bool fillCuts(int32_t& current);
    void restoreOrientation();
    // The record after OK and Insert; false while a check fails or no mark is chosen.
    bool writeBack();
    // The selection and the cut stored with the first mark.
    void storeWithBar();
    std::u16string selectedCut();
    void fail(int textId);
    void chooseMark();
    void checkAngle();
    void checkRatio();
    void pointGroupsChanged(bool formworkBox);

    afx_msg void OnInsert();
    afx_msg void OnSelectBar();
    afx_msg void OnLayers();
    afx_msg void OnViewSettings();
    afx_msg void OnPickAngle();
    afx_msg void OnMarkSelected();
    afx_msg void OnItemManager();
    afx_msg void OnLayerSelected();
    afx_msg void OnAngleSelected();
    afx_msg void OnAngleKillFocus();
    afx_msg void OnRatioKillFocus();
    afx_msg void OnZoom();
    afx_msg void OnFormworkPoints();
    afx_msg void OnBarPoints();
    afx_msg void OnMirror1();
    afx_msg void OnMirror2();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

    CComboBoxNew markCombo{0, 0};
    CComboBoxNew cutCombo{0, 0};
    CComboBoxNew layerCombo{1, 0};
    CComboBoxNew angleCombo{0, 4};
    CEditNew ratioEdit{2};
    CSymbolStatic info;
    CColorBtn green{0, 255, 0};
    CColorBtn yellow{255, 255, 0};
    CString titleFormat;
    std::u16string infoFormat;
    MCommonDll common;
    HICON mirrorIcon1 = nullptr;
    HICON mirrorIcon2 = nullptr;
};
