// The row of new bars placed relative to one existing bar: the distribution by a distance or by a count,
// the distance of the row from its boundary (bar axis or cover), how the row is shown, its cut (chosen
// in the element's preview), the layer and the numbering of the new bars. Picks in the drawing, the layer
// dialog and the view settings end the dialog with their code; the export performs them and shows it again.
#pragma once

#include <cstdint>

#include "CModule.h"
#include "ComboControls.h"
#include "EditCommandData.h"
#include "EditControls.h"
#include "GlKladeni.h"
#include "NewBarNumbering.h"
#include "StaticControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CIndirectRow : public CDialog {
public:
    static constexpr UINT IDD = 146;
    CIndirectRow(EditCommandData* record, CWnd* parent);
    ~CIndirectRow() override;

    // Requests 112 to 116: a distance, the axis distance or the cover picked in the drawing.
    void pick(int32_t code);
    // Request 117: the view settings along the preview's view axis.
    void showViewSettings();
    void loadSettings();
    void saveSettings();
    void writeRecord();

    int32_t Layer = 0, Style = 0, MinDistanceR = 0, RowView = 0, Perpendicular = 0, BoundR = 0;
    int32_t layerIndex = -1, cutIndex = -1;
    NewBarNumbering numbering;
    CString minDistanceText, cenDistanceText, maxDistanceText, countBarsText, countBarsMText, axisText, coverText;
    char16_t cutName[100] = {};
    bool reopened = false;
    bool bound = false;
    bool diameterShown = false;  // the record's diameter is in display units
    EditCommandData* record;
    MBarArx bar;
    MCommonDll common;
    UnitsAndInputs units;
    GlKladeni preview;
    CSymbolStatic info;
    CComboBoxNew layerCombo{1}, cutList;
    CComboBox separatorCombo, styleCombo;
    CEditNew rangeNumberEdit{1}, ownNumberEdit{1}, minEdit{2}, cenEdit{2}, maxEdit{2}, countEdit{2}, countMEdit{2},
        axisEdit{4}, coverEdit{4};
    HBITMAP pictures[2] = {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    void onLayerKind();
    void onStyle0();
    void onStyleCount();
    void onDistanceKind();
    void onBoundary();
    void onRowView();
    void onRead() { UpdateData(TRUE); }
    void onRangeRadio();
    void onOwnRadio();
    void onSubMarks();
    void onListChosen();
    void onPrevRange();
    void onNextRange();
    void onLayerChosen();
    void onCutChosen();
    void onRequest(UINT id);
    void onStore();
    void onHelp();
    void onEditLeft(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    bool checkEdit(int id);
    void rangeCheck();
    void styleRule();
    void distanceKindRule();
    void boundaryRule();
    void rowViewRule();
    void setRowViewPictures();
    void compactLayout();
    void buildPreview();
    CString* distanceText();
    void refuse(int32_t textId, int editId) { NewBarNumbering::refuse(m_hWnd, textId, editId, numbering.guard); }
    void enable(int id, bool on) { NewBarNumbering::enable(m_hWnd, id, on); }
    void show() { UpdateData(FALSE); }
};
