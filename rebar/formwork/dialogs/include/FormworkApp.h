// The application object of the formwork dialog library PvReoFormwork.dll: its bindings of the formwork
// plug-in and the standards-table library (both must answer every name, or the library does not load),
// its resource library PvReoFormwork.tzr, the library icon and the concrete settings record; the list
// targets the enumeration callbacks fill, and what every dialog of the library does when it opens.
#pragma once

#include <cstdint>
#include <string>

#include "CModule.h"
#include "MFormworkArx.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "ui/afx.h"

class UnitsAndInputs;

namespace FormworkDialogs {

// The library's application name: its registry section and the base name of its file.
inline constexpr const char16_t* kAppName = u"PvReoFormwork";
inline constexpr const char16_t* kResourceFile = u"PvReoFormwork.tzr";
inline constexpr UINT kLibraryIcon = 136;
// The dialog texts of the library's templates; its messages are group 13's.
inline constexpr int32_t kDialogGroup = 18;
inline constexpr int kStopIcon = 16, kExclamationIcon = 48;

}  // namespace FormworkDialogs

class CFormworkApp : public CWinApp {
public:
    CFormworkApp();
    ~CFormworkApp() override;

    // Binds the plug-in, then the standards-table library; false (the library does not load) when
    // either lacks a name.
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The resource library made the resource source at the first call and kept whether it loaded or
    // not, so a missing one is told once (text 5102); whether it loaded this time.
    bool loadResources();
    // The previous resource source back and the resource library freed; the next call loads it again.
    void unloadResources();

    // RoundingDlg and SetComboBox of PvReoConcrete.dll, bound for the call: false when the library or a
    // name is missing; RoundingDlg true when the dialog answered 1.
    bool CallRoundingDlg(HWND parent, UnitsAndInputs* units, double* lineSegment, double* arcSegment,
                         double* rounding, uint8_t* divideSame, uint8_t* firstLonger, int32_t* roundingType);
    bool CallSetComboBox(UnitsAndInputs* units, CComboBox* segmentList, CComboBox* totalList, int32_t* segmentIndex,
                         int32_t* totalIndex, double* segmentStep, double* arcStep, double* totalStep);

    HICON icon = nullptr;
    MCommonDll common;
    MFormworkArx formwork;
    TZDataConcrete concrete;
    CResourceTzr* resources = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

// The one application object of the library (null before it is made).
CFormworkApp* FormworkApp();

// The combo box and the list box an enumeration fills, set just before it and cleared right after.
extern CComboBox* g_comboTarget;
extern CListBox* g_listTarget;
// Add the text at the end of the target's list; nothing for a null text or without a target.
void AddComboItemCallback(const char16_t* text);
void AddListItemCallback(const char16_t* text);

// A static control that shows one solid colour over its whole client area.
class ColorRect : public CStatic {
public:
    explicit ColorRect(COLORREF color) : color(color) {}
    COLORREF color;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

namespace FormworkDialogs {

// The dialog's texts from the text database (group 18, its template; only when PvReoODBC.dll is loaded
// already) and the library icon as its small icon.
void PrepareDialog(CDialog& dialog, UINT templateId, HICON icon);
// The library icon from the current resource source.
HICON LoadLibraryIcon();
// Group 13 text `id` as a buffer of `capacity` characters holds it (empty without the text database).
std::u16string Text(int32_t id, int32_t capacity);

}  // namespace FormworkDialogs
