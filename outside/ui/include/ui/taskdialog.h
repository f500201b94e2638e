// Task dialogs (TaskDialogIndirect): a modal dialog with a title, a main instruction, optional content and
// footer texts, the caller's buttons (as command links under TDF_USE_COMMAND_LINKS, else push buttons) and
// the common buttons asked for. A click on any button ends it with that button's id; Esc, or the scripted
// user running out of actions, ends it with IDCANCEL. Radio buttons, the verification check box, icons and
// the callback are not shown or called.
#pragma once

#include "ui/api.h"
#include "ui/controls.h"
#include "ui/user.h"

#define TDF_ENABLE_HYPERLINKS 0x0001
#define TDF_USE_HICON_MAIN 0x0002
#define TDF_USE_HICON_FOOTER 0x0004
#define TDF_ALLOW_DIALOG_CANCELLATION 0x0008
#define TDF_USE_COMMAND_LINKS 0x0010
#define TDF_USE_COMMAND_LINKS_NO_ICON 0x0020

#define TDCBF_OK_BUTTON 0x0001
#define TDCBF_YES_BUTTON 0x0002
#define TDCBF_NO_BUTTON 0x0004
#define TDCBF_CANCEL_BUTTON 0x0008
#define TDCBF_RETRY_BUTTON 0x0010
#define TDCBF_CLOSE_BUTTON 0x0020

using PFTASKDIALOGCALLBACK = HRESULT (*)(HWND, UINT, WPARAM, LPARAM, LONG_PTR);

#pragma pack(push, 1)
struct TASKDIALOG_BUTTON {
  int nButtonID;
  LPCWSTR pszButtonText;
};

struct TASKDIALOGCONFIG {
  UINT cbSize;
  HWND hwndParent;
  HINSTANCE hInstance;
  DWORD dwFlags;
  DWORD dwCommonButtons;
  LPCWSTR pszWindowTitle;
  union {
    HICON hMainIcon;
    LPCWSTR pszMainIcon;
  };
  LPCWSTR pszMainInstruction;
  LPCWSTR pszContent;
  UINT cButtons;
  const TASKDIALOG_BUTTON* pButtons;
  int nDefaultButton;
  UINT cRadioButtons;
  const TASKDIALOG_BUTTON* pRadioButtons;
  int nDefaultRadioButton;
  LPCWSTR pszVerificationText;
  LPCWSTR pszExpandedInformation;
  LPCWSTR pszExpandedControlText;
  LPCWSTR pszCollapsedControlText;
  union {
    HICON hFooterIcon;
    LPCWSTR pszFooterIcon;
  };
  LPCWSTR pszFooter;
  PFTASKDIALOGCALLBACK pfCallback;
  LONG_PTR lpCallbackData;
  UINT cxWidth;
};
#pragma pack(pop)

// S_OK with the id of the button that ended it (the radio button: 0, the check box: FALSE; each may be
// null); E_INVALIDARG for a null or wrongly sized config or a button without text.
ORVA_UI_API HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radioButton,
                                       BOOL* verificationChecked);
