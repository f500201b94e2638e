// The application object of the scheme dialog library PvReoBarSummary.dll. At load it binds the common
// controls library, the scheme plug-in and the concrete settings library, each by file name and once; a
// module or name that is missing is told (text 5640 or text 0, then the file name) and the library does not
// load. Its resource library PvReoBarSummary.tzr is the module's resource source for the library's life.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

class TZConcreteLayer;

namespace SchemeDialogs {

inline constexpr const char16_t* kAppName = u"PvReoBarSummary";
inline constexpr const char16_t* kResourceFile = u"PvReoBarSummary.tzr";
inline constexpr const char16_t* kCommonFile = u"PvReoCommon.dll";
inline constexpr const char16_t* kPluginFile = u"PvReoBarSummary.orx";
inline constexpr const char16_t* kConcreteFile = u"PvReoConcrete.dll";
inline constexpr UINT kLibraryIcon = 122;
inline constexpr int kErrorIcon = 16;
// A module that cannot be loaded; a name it lacks (both followed by the file name); a failed layer list.
inline constexpr int32_t kModuleMissingText = 5640, kExportMissingText = 0, kLayerListFailedText = 5158;
// The texts of group 13 are read into buffers of this many characters.
inline constexpr int32_t kTextCapacity = 300;
std::u16string LoadText(int32_t textId);
// A dialog's start: its control texts translated by the text database (group 11, by template) when that is
// loaded, and the library's icon.
void PrepareDialog(CWnd& dialog, UINT templateId);

}  // namespace SchemeDialogs

class CBarDllApp : public CWinApp {
public:
    CBarDllApp();
    ~CBarDllApp() override;

    // The three bindings in order, then the resource library and the icon; false (the library does not
    // load) after the message of the first module or name missing, nothing left loaded.
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Every layer that the layer manager reports for the key word, in its order, added to the combo box;
    // whether it reported success. A failing layer manager is told (text 5158) and answers false.
    bool FillLayerCombo(TZConcreteLayer& layers, CComboBox& combo, int32_t keyWord);
    // Group 13 text `textId`, followed by the file name when one is given (at most 300 characters in all),
    // through the base plug-in's message box.
    int ShowMessage(int32_t textId, int flags, const char16_t* fileName = nullptr);

    HICON icon = nullptr;
    HMODULE common = nullptr;
    HMODULE plugin = nullptr;
    HMODULE concrete = nullptr;
    HMODULE resources = nullptr;
    HINSTANCE previousResources = nullptr;

    void* FillComboAllDiameter = nullptr;
    void* DeleteComboLayer = nullptr;
    void* dragXline = nullptr;
    void* acadColorDlg = nullptr;
    void* SelDescriptionMask = nullptr;

    // The one open item-extension dialog (modeless), or null.
    CDialog* itemExtension = nullptr;

private:
    // The module by file name with the named exports into their slots; false after the message.
    bool bind(HMODULE& module, const char16_t* file, std::initializer_list<std::pair<const char*, void**>> names);
    void freeModules();

protected:
    DECLARE_MESSAGE_MAP()
};

// The one application object of the library (null before it is made).
CBarDllApp* BarDllApp();
