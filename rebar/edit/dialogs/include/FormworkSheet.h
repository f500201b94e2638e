// The formwork edit sheet: the names, concrete class, piece count and cut depth of formwork elements or
// cuts (page 1), and the colour, layer, linetype and linetype scale of any selection (page 2). Picks and
// the layer and linetype choices end the sheet with a code; the entry point does the step and shows the
// same object again, so every page keeps its texts and lists. The record is written only by OK.
#pragma once

#include <cstdint>
#include <memory>

#include "ComboControls.h"
#include "EditControls.h"
#include "EditDialogControls.h"
#include "EditSheets.h"
#include "FormworkEditData.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CFormworkSheet;

// The sheet's stored tab: 0 or 1 as stored (anything else is the first tab), always 0 with one page.
int32_t ReadFormworkTab(TzRegistry& registry, bool propertiesOnly);
// Both name histories of the formwork page from its open key, every stored item.
void LoadFormworkHistories(TzRegistry& registry, CComboBoxNew& elements, CComboBoxNew& cuts);
// The items a name history keeps when it is written.
inline constexpr int32_t kFormworkHistoryLimit = 15;

class CFormworkPage_1 : public CPropertyPage {
public:
    static constexpr UINT IDD = 147;
    CFormworkPage_1(FormworkEditData* record, CFormworkSheet* sheet);

    bool forElements() const { return record->kind == 0; }
    // The controls' values into the members (nothing without a window).
    void takeValues();
    // Both name lists kept in their boxes for the next showing.
    void keepLists();
    // Into the record at OK: the names, the class, the count and, for cuts, the depth; the histories saved.
    void store();
    void checkElementName();
    void checkCutName();
    void updateOk();
    void selectCut();

    FormworkEditData* record;
    CFormworkSheet* sheet;
    CComboBoxNew elementBox, classBox, cutBox;
    CEditNew countEdit{2}, depthEdit{2};
    CString elementCountText, cutDepthText, elementNameText, cutNameText;
    CString recordElement, recordCut, recordClass;  // the record's names as it came
    int concreteClassIndex = -1;
    UnitsAndInputs units;
    bool showing = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg void onElementLeft() { checkElementName(); }
    afx_msg void onCutLeft() { checkCutName(); }
    afx_msg void onCountLeft();
    afx_msg void onDepthLeft();
    afx_msg void onNamesChanged() { updateOk(); }
    afx_msg void onPick();
    afx_msg void onSelectCut() { selectCut(); }
    DECLARE_MESSAGE_MAP()

private:
    bool fillClasses();
    CString formattedDepth(double depth);
};

class CFormworkPage_2 : public CPropertyPage {
public:
    static constexpr UINT IDD = 148;
    CFormworkPage_2(FormworkEditData* record, CFormworkSheet* sheet);

    void takeValues();
    void store();
    // The steps of the layer (107) and linetype (109) buttons, with the sheet closed.
    void chooseLayer();
    void chooseLinetype();
    void showColour();

    FormworkEditData* record;
    CFormworkSheet* sheet;
    CColorBtn swatch;
    CEditNew scaleEdit{2};
    CString layerText, scaleText, linetypeText;
    CDrawData drawData;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg void onColour();
    afx_msg void onLayer();
    afx_msg void onLinetype();
    afx_msg void onScaleLeft();
    DECLARE_MESSAGE_MAP()
};

class CFormworkSheet : public CEditTabSheet {
public:
    static constexpr UINT IDD = 146;
    CFormworkSheet(FormworkEditData* record, CWnd* parent);
    ~CFormworkSheet() override;

    bool propertiesOnly() const { return record->noElementPage != 0; }
    // The controls' values taken, the name lists kept, then the sheet ends with the pick code.
    void endWith(int code);
    // The cut depth pick (108), with the sheet closed.
    void pickCutDepth();
    // Whether the pointer is over Cancel or Help, where a name check gives way.
    bool pointerOverCancelOrHelp();
    int32_t helpTopic() const;

    FormworkEditData* record;
    std::unique_ptr<CFormworkPage_1> page1;
    std::unique_ptr<CFormworkPage_2> page2;
    bool pagesCreated = true;
    bool reopened = false;
    bool checking = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void onHelp();
    DECLARE_MESSAGE_MAP()
};

// The entry point's loop: -1 for a missing owner or sheet, else the sheet's 1 or 2.
int32_t RunFormworkEdit(FormworkEditData* record);
