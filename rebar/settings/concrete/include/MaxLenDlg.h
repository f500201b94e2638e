// The maximum bar length dialog (template 123): one row per diameter of the design code's steel table with
// its longest bar, edited in place; OK writes the code's table file. The owner keeps the object across
// its picks: the dialog ends with 10 to have a length picked in the drawing for its selected rows, and the
// next run shows what it remembered without reading the steel table again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TZListCtrl.h"
#include "ui/afx.h"

class UnitsAndInputs;

class MaxLenDlg : public CDialog {
public:
    static constexpr UINT IDD = 123;
    static constexpr int kHelpTopic = 124;
    static constexpr int32_t kPickCode = 10;

    // The units object stays the owner's; the list shares it.
    MaxLenDlg(UnitsAndInputs* units, int32_t standard, CWnd* parent);

    const std::u16string& getPickPrompt() const { return m_pickPrompt; }
    std::u16string getPickedLength() const { return m_pickedLength; }
    void setPickedLength(const std::u16string& text) { m_pickedLength = text; }

    // What the object remembers between its runs.
    const std::vector<double>& diameters() const { return m_diameters; }
    const std::vector<double>& maxLengths() const { return m_maxLengths; }
    const std::vector<uint32_t>& selectionFlags() const { return m_selected; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void onPick();
    void onHelp();
    void OnDestroy();

private:
    // The steel table's diameters and their lengths, once; a table that cannot be read is told once and
    // leaves the list empty.
    void readSteelTable();
    void fillList();

    enum class SteelTable { NotRead, Read, Unreadable };

    UnitsAndInputs* m_units;
    int32_t m_standard;
    std::u16string m_pickPrompt;
    std::u16string m_pickedLength;
    std::vector<uint32_t> m_selected;
    std::vector<double> m_diameters;
    std::vector<double> m_maxLengths;
    int m_rowCount = 0;
    SteelTable m_steelTable = SteelTable::NotRead;
    HICON m_icon;
    TZListCtrl m_list;
    CImageList m_images;

    DECLARE_MESSAGE_MAP()
};
