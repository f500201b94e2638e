// An editable combo box whose list is a history of at most ten texts, the most recent first, kept in the
// registry as the string values "0" to "9" of one key (an empty string where the list is shorter).
#pragma once

#include "ui/afx.h"

class ComboWithStore : public CComboBox {
public:
    static constexpr int kHistorySize = 10;

    // Appends the stored texts in order (the owner has emptied the list); the key is made when missing.
    void loadHistory(const char16_t* section, const char16_t* subKey);
    // The edit text becomes entry 0: moved there when listed, else inserted (a full list drops its last).
    void commitText();
    void saveHistory(const char16_t* section, const char16_t* subKey);

protected:
    void onKillFocus() { commitText(); }
    void onDropDown() { commitText(); }
    DECLARE_MESSAGE_MAP()
};
