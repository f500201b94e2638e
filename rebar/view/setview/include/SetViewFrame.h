// The frame of the view settings library PvReoSetView.dll: its application object and what every dialog
// entry point does around its dialog (module state, the resource library for the call, the dialog object,
// the end code, no exception leaving the library).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "UiKit.h"
#include "ui/afx.h"

// The library's module state, whose resource handle the entry points set; nothing else.
class CSetViewDllApp : public CWinApp {
public:
    CSetViewDllApp();

protected:
    DECLARE_MESSAGE_MAP()
};

inline constexpr const char16_t* kSetViewResourceFile = u"PvReoSetView.tzr";
// Dialog texts of the library's templates in the text database; its messages are group 13's.
inline constexpr int32_t kSetViewDialogGroup = 24;
inline constexpr int32_t kSetViewIcon = 131;
inline constexpr int kNoDialogText = 5157;

// Icon 131 of the current resource library.
HICON LoadSetViewIcon();
// What every dialog of the library does when its window starts: its controls' texts from the text database
// (group 24, its template id; only when PvReoODBC.dll is loaded already) and the icon as its small icon.
void PrepareSetViewDialog(CDialog& dialog, UINT templateId, HICON icon);
// Text `id` of group 13 in a buffer of `capacity` characters; empty without the text database.
std::u16string SetViewText(int32_t id, int32_t capacity = 100);

// A dialog entry point: PvReoSetView.tzr for the call (text 5102 and -1 when it does not load), the dialog
// made by `make` (text 5157, stop icon, owner `owner`, and -1 when it cannot be), then `run` on it; any
// exception out of either answers -1.
template <class Make, class Run>
int64_t RunSetViewDialog(HWND owner, Make&& make, Run&& run) noexcept
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        CResourceTzr resources(kSetViewResourceFile);
        if (!resources.isLoaded()) return -1;
        auto dialog = make();
        if (!dialog) {
            CallMsgBoxByIdEx(owner, kNoDialogText, MB_ICONSTOP, nullptr);
            return -1;
        }
        return run(*dialog);
    } catch (...) {
        return -1;
    }
}

// The result of a sheet or warning run: the listed end codes stand, any other is -1.
inline int32_t ListedEndCode(INT_PTR code, bool thirdChoice = false)
{
    if (code == 1 || code == 2 || (thirdChoice && code == 28)) return static_cast<int32_t>(code);
    return -1;
}
