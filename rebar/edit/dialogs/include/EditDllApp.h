// The edit dialog library PvReoEdit.dll: its application object (the resource library PvReoEdit.tzr with
// its icon, and the anchorage and mandrel records that outlive one dialog) and the bindings to the modules
// it calls back.
#pragma once

#include <cstdint>
#include <memory>

#include "BarSheetRecords.h"
#include "CModule.h"
#include "MFormworkArx.h"
#include "PvReoCommon.h"
#include "UiKit.h"
#include "ui/afx.h"

// The section of the library's registry state.
inline constexpr const char16_t* kEditAppName = u"PvReoEdit";
inline constexpr int32_t kEditTextGroup = 17;
inline constexpr int kEditIconId = 134;

class CYlRcEditDllApp : public CWinApp {
public:
    // The resource library's file name is PvReoEdit.tzr but for tests.
    explicit CYlRcEditDllApp(const char16_t* resourceFile = u"PvReoEdit.tzr");
    ~CYlRcEditDllApp() override;
    int ExitInstance() override;

    // True while PvReoEdit.tzr is the library's resource source; the first call loads it (text 5102 once
    // when it cannot be loaded) and its icon.
    bool ensureResources();
    AnchorLengthData* getAnchorLengthData();
    BarStartParams* getBarStartParams();
    // At least one value, all exactly equal to the first (a NaN never is).
    static bool allValuesEqual(const double* values, int32_t count);

    const char16_t* resourceFile;
    HICON icon = nullptr;
    std::unique_ptr<CResourceTzr> resources;
    std::unique_ptr<AnchorLengthData> anchorLengthData;
    std::unique_ptr<BarStartParams> mandrelData;
};
CYlRcEditDllApp* EditApp();

// The dialogs' start: texts of group 17 under the template id (when the text database is loaded) and the
// library's small icon.
void PrepareEditDialog(CDialog& dialog, UINT templateId);
// After Enter in an edit: its whole text selected and scrolled into view.
void SelectWholeText(HWND edit);
// A control's rectangle in its dialog's client coordinates (empty when there is no such control).
CRect DialogChildRect(CWnd& dialog, int id);
// Group 13 text through tzODBCStringW into a buffer of `capacity` characters (empty without the library).
CString EditDbString(int32_t textId, int32_t capacity = 100);

// "PvReoEdit.orx": slots in object order, bound in the order the plug-in's callers need them first.
class MEditArx : public CModule {
public:
    MEditArx();
    bool bindAll();

    void* EditBarPreview = nullptr;
    void* EditBarSegments = nullptr;
    void* PrepareForDistEdit = nullptr;
    void* BackAfterDistEdit = nullptr;
    void* CleanAfterDistEdit = nullptr;
    void* ValidItemNumber = nullptr;
};


// "PvReoBar.dll": the anchor definition dialog.
class MBarDll : public CModule {
public:
    MBarDll();
    bool bindAnchorDlg();

    void* AnchorDlg = nullptr;
};
