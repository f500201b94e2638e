// The documentation block of a table: the logo drawing and its height, whether the block is drawn, on
// every page and with a page count, the style of its texts, and sixteen rows that each show one of the
// drawing's 21 project parameters or a text of the user's, every value box with its history.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ComboWithStore.h"
#include "TZDataStore.h"
#include "TableControls.h"
#include "TableData.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class ColumnTableSheet;

class DocumentationDlg : public CDialog {
public:
    static constexpr UINT IDD = 161;
    static constexpr int32_t kRows = 16;
    // The logo path as the table keeps it: 254 characters and the terminating zero.
    static constexpr size_t kLogoCapacity = 255;
    // Row values up to this are parameter codes, above it texts (as the plug-in keeps them).
    static constexpr intptr_t kLargestCode = 50;

    explicit DocumentationDlg(CWnd* parent);

    void writeToTableData(TableData& record, InsertTable* table);
    void readFromTableData(const TableData& record, InsertTable* table);
    void saveSettings();
    void setPendingCode(int32_t code) { m_pendingCode = code; }
    const std::u16string& pendingStyleName() const { return m_pendingStyle; }

    // A chosen logo path; one that does not fit the table's field is refused and the old one kept.
    bool setLogoPath(const std::u16string& path);
    const std::u16string& logoPath() const { return m_logoPath; }
    int32_t rowKind(int32_t row) const { return m_kinds[static_cast<size_t>(row)]; }
    const std::u16string& rowText(int32_t row) const { return m_texts[static_cast<size_t>(row)]; }
    const std::u16string& totalText() const { return m_totalText; }
    const std::u16string& elementListText() const { return m_elements; }
    const TextData& textRecord() const { return m_text; }
    double logoHeight() const { return m_logoHeight; }
    int32_t flag(int32_t which) const { return which == 0 ? m_logo : which == 1 ? m_doc : which == 2 ? m_allPages : m_pageCount; }

    // The total of the worked-out elements' counts as the block shows it ("%f" without trailing zeros).
    static std::u16string FormatTotal(double total);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnShowWindow(BOOL show, UINT status);
    LRESULT OnKindSelected(WPARAM control, LPARAM);
    LRESULT OnTextStyleMessage(WPARAM, LPARAM)
    {
        onTextStyle();
        return 0;
    }
    void onLogo();
    void onDocumentation();
    void onBrowseLogo();
    void onProjectParameters();
    void onTextStyle();
    void onHelp();
    DECLARE_MESSAGE_MAP()

private:
    void fillKindLists();
    void loadRowHistories();
    void loadRowHistory(int32_t row, int32_t kind);
    void updateLogoStates();
    void updateRowStates();
    void onKindChanged(int32_t row);
    // The value of parameter `kind` (1-21), empty without one.
    std::u16string parameterValue(int32_t kind) const;

    tables::EditAlongScale m_heightPaper, m_heightDrawing;
    int32_t m_logo = 0, m_doc = 0, m_allPages = 0, m_pageCount = 0;
    bool m_sizeTextScale = false;
    double m_logoHeight = 0.005;
    std::u16string m_logoPath;
    bool m_confirmed = false;
    std::array<int32_t, kRows> m_kinds{};
    std::array<TZComboNotify, kRows> m_kindBoxes;
    std::array<std::u16string, kRows> m_texts;
    std::array<ComboWithStore, kRows> m_valueBoxes;
    TextData m_text{2};
    std::u16string m_totalText;
    std::u16string m_elements;
    std::u16string m_pendingStyle;
    int32_t m_pendingCode = 0;
    TZDataDocumentation m_parameters;
    UnitsAndInputs m_units;
    HICON m_icon = nullptr;
};
