// What the cover and minimum reinforcement dialogs share: their state kept under a section of the
// product's registry root (4-byte integers and 8-byte doubles, read when the dialog is built and written on
// OK; a value of another size is ignored), their lists filled from the design-code tables, their help
// button, and the report of a table that cannot be read, once per dialog object.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "DesignCodeTables.h"
#include "ui/afx.h"

class UnitsAndInputs;

// One value of a dialog's registry section and the member it fills.
struct DialogStateValue {
    const char16_t* name;
    int32_t* integer = nullptr;
    double* real = nullptr;
};
void ReadDialogState(const char16_t* section, std::initializer_list<DialogStateValue> values);
void WriteDialogState(const char16_t* section, std::initializer_list<DialogStateValue> values);

class ConcreteTableDialog : public CDialog {
public:
    // For a test: the dialog's lists and sums read as the dialog would.
    TableErrors& tableErrors() { return m_tables; }

protected:
    ConcreteTableDialog(UINT templateId, int helpTopic, UnitsAndInputs* units, CWnd* parent);

    // The entries replace the list's; the selection is left to the data exchange.
    void fillList(int id, const std::vector<std::u16string>& entries);
    // The text of the list's selected entry; empty when none is selected.
    std::u16string selectedText(int id) const;
    std::u16string itemText(int id) const;
    void enable(std::initializer_list<int> ids, bool on);
    // The base initialisation, the texts and the icon.
    void startDialog();
    void onHelp();

    UINT m_templateId;
    int m_helpTopic;
    UnitsAndInputs* m_units;
    TableErrors m_tables;
    HICON m_icon;

    DECLARE_MESSAGE_MAP()
};

// The text of a length pick's result: the distance with the drawing's decimals.
std::u16string FormatPickedLength(UnitsAndInputs& units, double distance);
