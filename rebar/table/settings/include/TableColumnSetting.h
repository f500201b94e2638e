// The appearance dialog: a picture of a small table whose ten zones (and a button each) open the text or
// line dialog of that part of the table on a working copy of the table record. A text dialog that asks
// for a new text style ends this dialog with the zone's pending code; reopened with that code and the new
// style's name, the dialog gives the record the style and opens the same text dialog again.
#pragma once

#include <cstdint>
#include <string>

#include "SettingButton.h"
#include "ui/afx.h"

class ColumnTableSheet;
class InsertTable;
class TableData;
class UnitsAndInputs;

class TableColumnSetting : public CDialog {
public:
    static constexpr UINT IDD = 139;
    // The codes that ask for a new style: the text zones 1, 2, 3, 5 and the three records of zone 4.
    static constexpr int32_t kTitleStyle = 100, kHeaderStyle = 101, kFirstColumnStyle = 102, kSumRowStyle = 103;
    static constexpr int32_t kCellStyle = 1148, kSecondCellStyle = 1001, kThirdCellStyle = 1002;

    TableColumnSetting(UnitsAndInputs* units, int32_t pendingCode, const char16_t* styleName, TableData* record,
                       CWnd* parent);

    const std::u16string& pendingStyleName() const { return m_pendingStyle; }
    // Opens the dialog of a zone (1-10); any other zone does nothing.
    void openZone(int32_t zone);
    // Applies the pending style to the record that asked for it and opens its zone again.
    void reopenAfterStyle();

    SettingButton m_picture;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnShowWindow(BOOL show, UINT status);
    LRESULT OnZoneClicked(WPARAM zone, LPARAM);
    LRESULT OnReopen(WPARAM, LPARAM);
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:

    HICON m_icon = nullptr;
    UnitsAndInputs* m_units;
    TableData* m_record;
    int32_t m_pendingCode;
    std::u16string m_pendingStyle;
};
