// The library's application object: it loads MirenRasterRes.dll (the library does not load without it),
// starts GDI+ and the data release thread, and takes the decoder lists.
#pragma once

#include "ui/afx.h"

class CMirenRasterApp : public CWinApp {
public:
    CMirenRasterApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    virtual HINSTANCE LoadAppLangResourceDLL();

private:
    ULONG_PTR m_gdiplusToken = 0;
};
