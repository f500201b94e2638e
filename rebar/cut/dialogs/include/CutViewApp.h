// The application object of the cut view dialog library PvReoCutView.dll: the standards-table binding that
// must answer every name for the library to load, the version of its registry section, its resource
// library PvReoCutView.tzr (loaded by the first export call), the services its dialogs share and the
// library-wide state of its modeless windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CModule.h"
#include "UiKit.h"
#include "ui/afx.h"

class CBarInCutSlide;
class CVisibilityInCut;
class TZDataConcrete;

namespace CutViewDialogs {

// The application name: the registry section and the base name of the library's file.
inline constexpr const char16_t* kAppName = u"PvReoCutView";
inline constexpr const char16_t* kResourceFile = u"PvReoCutView.tzr";
inline constexpr double kRegistryVersion = 0.2;
// The control texts of the templates; the messages are group 13's.
inline constexpr int32_t kDialogGroup = 14;
inline constexpr UINT kDialogIcon = 129;
inline constexpr int kStopIcon = 16, kExclamationIcon = 48;
// The private messages of the controls and of the settings dialogs.
inline constexpr UINT kSymbolChanged = 0x8046;
inline constexpr UINT kSettingsChanged = 0x8065;
inline constexpr UINT kQueryOpen = 0x7101;
inline constexpr UINT kEditEnter = 0x8032, kComboEnter = 0x803C, kComboDelete = 0x803D;
// Texts of group 13.
inline constexpr int32_t kNoDialog = 5157, kNoElement = 5550;

// "1 : n" of the ratio, with at most two decimals, the third dropped, never rounded, and none that are 0;
// at most capacity - 1 characters and the terminator. Nothing for a null output or capacity 0.
void FormatScaleRatio(double ratio, char16_t* output, size_t capacity);

// The registry key of a dialog: its name followed by the current standard's suffix.
std::u16string StandardKey(const char16_t* name);

// The dialog's texts from the text database (group 14, its template; only when PvReoODBC.dll is loaded
// already) and the library's small icon.
void PrepareDialog(CDialog& dialog, UINT templateId);

// A number as the format gives it, and a typed number read back (a comma taken as the point); false, with
// what could be read, when the text is not a number as a whole.
CString FormatNumber(const char* format, double value);
bool ParseNumber(const CString& text, double& value);

// Shows a group 13 text with the icon and the owner.
void ShowText(HWND owner, int32_t textId, int icon);

}  // namespace CutViewDialogs

class CCutViewApp : public CWinApp {
public:
    CCutViewApp();
    ~CCutViewApp() override;

    // Binds the standards-table library (false: the library does not load), then wipes the registry
    // section when its stored version is not this library's.
    BOOL InitInstance() override;
    // Frees the resource library and stamps the section with this library's version.
    int ExitInstance() override;

    // The resource library made the resource source at the first call and kept, loaded or not (a
    // missing one is told once); whether it is usable.
    bool loadResources();
    // True when the drawing has an active element; else text 5550 (stop icon, no owner) and false.
    bool checkActiveElement();
    // The drawing's line type names appended to the combo box.
    void fillLineTypeCombo(CComboBox* combo);
    // The formwork drawing, bar drawing and net drawing settings dialogs of PvReoConcrete.dll, each bound
    // for the call (a failed binding skips it). The bar drawing dialog over the record; on its 1 the
    // dialog given is handed kSettingsChanged.
    void runFormworkSettingsDialog(HWND parent);
    void runBarDrawSettingsDialog(CWnd* notify, TZDataConcrete* settings);
    void runNetDrawSettingsDialog();
    // The slide set from the bar drawing settings (state TypeProjection + 1 with its symbol and choice,
    // clicking mode 1, framed); false without settings.
    bool setSlideFromBarDrawSettings(CBarInCutSlide& slide);

    MCommonDll commonDll;
    double registryVersion = CutViewDialogs::kRegistryVersion;
    CResourceTzr* resourceLibrary = nullptr;
    HICON icon = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};

// The one application object (null before it is made and after it is gone).
CCutViewApp* CutViewApp();

// The library-wide state: the one property sheet, the one visibility dialog, whether a modeless window of
// this library is open, and the targets of the callbacks that carry no context.
extern CWnd* g_cutSheet;
extern CVisibilityInCut* g_visibilityDialog;
extern bool g_modelessOpen;
extern CComboBox* g_comboTarget;
// Appends the name to the target combo box; nothing without one.
void AddComboName(const char16_t* name);
