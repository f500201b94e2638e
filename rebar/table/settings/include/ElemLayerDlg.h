// The element and layer filter of the table commands and the scheme dialogs: which elements (with their
// piece counts) and which layers the bars of a table or scheme come from.
#pragma once

#include <cstdint>
#include <string>

#include <memory>
#include <vector>

#include "OdArray.h"
#include "OdString.h"
#include "TableControls.h"
#include "ui/afx.h"

class ElemLayerDlg;

// A list of the filter: a click on the yes/no cell of a selected row sets every selected row to the
// other text at once, and leaves the selection as it is.
class ElemLayerList : public CListCtrl {
public:
    ElemLayerDlg* m_dialog = nullptr;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class ElemLayerDlg : public CDialog {
public:
    static constexpr UINT IDD = 165;
    ElemLayerDlg(CWnd* parent, OdArray<OdString>* names, OdArray<double>* counts, OdArray<int32_t>* flags,
                 OdArray<OdString>* layers, OdArray<int32_t>* layerFlags, int32_t mode);

    ~ElemLayerDlg() override;

    int m_selectElements = 0;
    int m_selectLayers = 0;
    int m_includeOverwritten = 1;

    // The yes/no cell of every selected row of the list to the other text of the given row's; false when
    // the row is not selected.
    bool toggleSelected(CListCtrl& list, int row);
    // The piece count of an element row in place; the number typed, from 0.001 up, is taken on commit.
    void editCount(int row);
    void commitCount();
    bool editing() const { return m_editor != nullptr; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectElements();
    afx_msg void OnSelectLayers();
    afx_msg void OnHelp();
    afx_msg void OnElementClick(NMHDR* header, LRESULT* result);
    afx_msg void OnLayerClick(NMHDR* header, LRESULT* result);
    afx_msg void OnElementColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnLayerColumnClick(NMHDR* header, LRESULT* result);
    LRESULT OnEditorEnter(WPARAM, LPARAM);
    LRESULT OnEditorEscape(WPARAM, LPARAM);
    LRESULT OnEditorFocusLost(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void closeEditor();
    void enableLists();
    void toggle(CListCtrl& list, int row);
    void invert(CListCtrl& list);
    // A row's taken state (by its item data) and its yes/no cell, kept together.
    std::vector<uint8_t>& takenOf(CListCtrl& list);
    bool taken(CListCtrl& list, int row);
    void setTaken(CListCtrl& list, int row, bool taken);
    // The flags of the rows not taken cleared, the others set.
    void readFlags(CListCtrl& list, OdArray<int32_t>* flags);

    ElemLayerList m_elements, m_layerList;
    std::unique_ptr<TZEditEnter> m_editor;
    int m_editedRow = -1;
    OdArray<OdString>* m_names;
    OdArray<double>* m_counts;
    OdArray<int32_t>* m_flags;
    OdArray<OdString>* m_layers;
    OdArray<int32_t>* m_layerFlags;
    int32_t m_mode;
    std::u16string m_yes, m_no;
    std::vector<uint8_t> m_elementsTaken, m_layersTaken;
};

// The export's work in the calling module state: the registry's last choice for a new table or scheme,
// the dialog, the arrays written back on OK. 2 without the resource library.
int32_t RunElemLayerTable(uint8_t* selectElements, OdArray<OdString>* names, OdArray<double>* counts,
                          OdArray<int32_t>* flags, uint8_t* selectLayers, OdArray<OdString>* layers,
                          OdArray<int32_t>* layerFlags, uint8_t* includeOverwritten, int32_t mode);
