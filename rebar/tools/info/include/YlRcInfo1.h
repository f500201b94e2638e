// The bar information list window: modeless, from template 101 of PvReoInfo.tzr. It is the module's one
// window: constructing it makes it the module's, its final destruction deletes it and clears that.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "InfoColumnTable.h"
#include "PvReoInfoApi.h"
#include "ui/afx.h"
#include "ui/afxext.h"

inline constexpr UINT kInfoWindowTemplate = 101;
inline constexpr int kInfoListControl = 1006;
inline constexpr UINT kInfoWindowIcon = 102;
inline constexpr UINT kInfoColumnMenu = 113;
// The column menu: 32771 (mark) ... 32779, each the column id + kInfoMenuOffset, and the column dialog.
inline constexpr UINT kInfoMenuOffset = 32667;
inline constexpr UINT kInfoMenuFirstToggle = 32772;
inline constexpr UINT kInfoMenuLastToggle = 32779;
inline constexpr UINT kInfoMenuColumnDialog = 32780;
// Below this height the window snaps back; the list never gets lower than kInfoMinListHeight.
inline constexpr int kInfoMinWindowHeight = 110;
inline constexpr int kInfoMinListHeight = 35;
// Asked by the host: whether the window keeps the keyboard focus (it does not).
inline constexpr UINT kInfoFocusQuery = 0x7101;

// The list with the header's column menu and drag image.
class PVREOINFO_API CMyCtrlList : public CListCtrl {
public:
    CMyCtrlList() = default;
    ~CMyCtrlList() override;

    // The width of every visible slot read back into the table (the k-th visible slot is list column k).
    void readColumnWidths(InfoColumnTable& table) const;
    // The column menu at the cursor when it lies on the header: 1; 0 below the header (no menu).
    int showColumnMenu();
    BOOL PreTranslateMessage(MSG* msg) override;

    bool dragging() const { return m_dragging != 0; }
    int dragIndex() const { return m_dragIndex; }

protected:
    void onToggleColumn(UINT command);
    void onColumnDialog();
    void onBeginDrag(NMHDR* notify, LRESULT* result);
    void onEndDrag(NMHDR* notify, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void columnsChanged();
    void endDrag();

    CMenu m_menu;
    CMenu* m_popup = nullptr;
    int m_dragIndex = 0;
    int m_dragging = 0;
    CImageList* m_dragImage = nullptr;
};

class PVREOINFO_API YlRcInfo1 : public CDialog {
public:
    explicit YlRcInfo1(CWnd* parent = nullptr);
    ~YlRcInfo1() override;

    // The modeless window from the template, its resources taken from PvReoInfo.tzr.
    using CDialog::Create;
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;

    // The list's columns from the module's column table; the rows shown are written again into them.
    void fillColumns();
    // A row of the monitor (its texts by column id, from the mark), kept so a column change can write it again.
    using Row = std::array<std::u16string, kInfoSlots>;
    std::vector<Row>& rows() { return m_rows; }
    // The placement and the columns in the registry.
    void saveState();
    void restoreState();

    CMyCtrlList& list() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    LRESULT onFocusQuery(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void closeAndSave();

    CMyCtrlList m_list;
    CButton m_close;
    HICON m_icon = nullptr;
    CRect m_previous{0, 0, 0, 0};  // the window's rectangle at the last WM_SIZE
    std::vector<Row> m_rows;
};
