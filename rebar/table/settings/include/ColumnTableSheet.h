// The modeless settings window of a table command: its pages in a tab control, the export target, the
// alignment and its own placement per table kind, and the keystrokes that answer the plug-in's placement
// prompt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PageTbl.h"
#include "TableData.h"
#include "ui/afx.h"

class HostApiLink;

// Private query of the library's dialogs: 1 when the cursor lies inside the window's client area.
inline constexpr UINT kQueryCursorInside = 0x7101;

class ColumnTableSheet : public CDialog {
    DECLARE_DYNAMIC(ColumnTableSheet)
public:
    static constexpr UINT IDD = 126;

    ColumnTableSheet(int32_t tableKind, InsertTable* table, bool edit);
    ~ColumnTableSheet() override;

    // Hands the settings of every page to the callback object and has the plug-in rebuild its table.
    void apply();
    // Fills the pages from the plug-in's current record.
    void loadFromPlugin();
    // Stores the window's own values and has every page store its settings.
    void saveState();

    InsertTable* table() const { return m_table; }
    int32_t tableKind() const { return m_tableKind; }
    bool isEdit() const { return m_edit; }
    int32_t exportTarget() const { return m_exportTarget; }
    int32_t alignMode() const { return m_alignMode; }
    const std::vector<PageTbl*>& pages() const { return m_pages; }
    PageTblError* errorPage() const { return m_errorPage; }

    CTabCtrl m_tab;
    CButton m_ok;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Messages run in the module state the window was made in (the library's, through its entry point).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnWindowPosChanging(WPARAM, LPARAM lParam);
    void OnTabChanging(NMHDR*, LRESULT* result);
    void OnTabChanged(NMHDR*, LRESULT* result);
    void OnShowWindow(BOOL show, UINT status);
    void OnExportClicked();
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnQueryCursorInside(WPARAM, LPARAM);
    void OnHelpClicked();
    DECLARE_MESSAGE_MAP()

private:
    void showExportCaption();
    void showCurrentPage(bool show);

    int32_t m_exportTarget = 0;
    int32_t m_alignMode = 0;
    InsertTable* m_table;
    std::u16string m_baseCaption;
    std::vector<PageTbl*> m_pages;
    PageTblError* m_errorPage = nullptr;
    int32_t m_currentPage = 0;
    HICON m_icon = nullptr;
    HostApiLink* m_host = nullptr;
    HWND m_view = nullptr;
    WINDOWPLACEMENT m_placement{};
    int32_t m_tableKind;
    bool m_edit;
    AFX_MODULE_STATE* m_moduleState = AfxGetModuleState();
};
