// The library's application object: it loads TileworkRes.dll, and the library does not load without it.
#pragma once

#include "ui/afx.h"

class CTileworkApp : public CWinApp {
public:
    CTileworkApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The resource library the host's loader finds for this module ("lang\ENU\TileworkRes.dll").
    virtual HINSTANCE LoadAppLangResourceDLL();

private:
    HINSTANCE m_resources = nullptr;
};
