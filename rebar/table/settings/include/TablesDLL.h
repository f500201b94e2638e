// PvReoBarTable.dll, the settings library of the bar tables: its application object, the state the whole
// library shares, and the entry point through which the table plug-in drives the settings window.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

class InsertTable;
class ColumnTableSheet;
class TzRegistry;

// The library's module state, whose resource handle the entry point sets; nothing else.
class CTablesDLLApp : public CWinApp {
public:
    CTablesDLLApp();

protected:
    DECLARE_MESSAGE_MAP()
};

inline constexpr const char16_t* kTableResourceFile = u"PvReoBarTable.tzr";
// The text groups: the library's own dialog texts and the application's common texts.
inline constexpr int32_t kTableDialogTextGroup = 25;
inline constexpr int32_t kTableTextGroup = 13;

// The registry section of the current table kind: "COLUMNTABLE", "ROWTABLE", "FREELENGTHTABLE", or
// "EDIT_DATA" while a table is edited. Every dialog of the library reads and writes under it; it keeps its
// last value after the window is gone.
extern std::u16string currentTableKey;

// The section of a table kind: 2 "ROWTABLE", 3 "FREELENGTHTABLE", any other "COLUMNTABLE".
const char16_t* TableKindSection(int32_t tableKind);

// The sub-section of the concrete standard the base plug-in reports: "CSN", "EUR", "DIN", "BS", "NEN",
// "OTHER" for any other index (and when the base plug-in cannot be asked).
const char16_t* GetStandardKeyName();

// The settings window's entry point (modes: 0 create, 1 destroy, 2 toggle, 3 apply, 4 ask for the list
// file). Only the low byte of the edit flag counts. Runs in the calling module state; the export sets the
// library's own first.
int32_t RunColumnBarTable(int32_t mode, int32_t tableKind, InsertTable* table, int32_t editFlag);

// The dialog's texts from the library's group of the text database, when that is loaded.
void TranslateTableDialog(HWND window, UINT templateId);
// A text of the library's group (at most 100 characters), empty when the text database is not loaded.
std::u16string TableDialogText(int32_t textId);

// A text value of the open key, at most 500 characters; false (the text unchanged) when it is missing.
bool ReadTableText(TzRegistry& registry, const char16_t* name, std::u16string& out);

// The one settings window, null when none.
ColumnTableSheet* CurrentTableSheet();
// The settings window when it is among the owners of a dialog's window, else null: the dialogs of the
// pages hand its callback object on only then.
ColumnTableSheet* OwningTableSheet(HWND dialog);
