// The framework's print architecture as the plot library drives it: the print dialog's record (device
// names and settings in movable global memory, the page range and copies), the print information of
// one job, and the application's current printer.
#pragma once

#include "print/winspool.h"
#include "ui/afx.h"
#include "ui/clipboard.h"

struct PRINTDLGW {
    DWORD lStructSize = sizeof(PRINTDLGW);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;   // DEVMODEW with its private bytes
    HGLOBAL hDevNames = nullptr;  // DEVNAMES and its strings
    HDC hDC = nullptr;
    DWORD Flags = 0;
    WORD nFromPage = 1;
    WORD nToPage = 0xFFFF;
    WORD nMinPage = 1;
    WORD nMaxPage = 0xFFFF;
    WORD nCopies = 1;
};

class ORVA_PRINT_API CPrintDialog {
public:
    CPrintDialog() = default;
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // A printer context for the record's device names and settings, kept in m_pd.hDC; null when the
    // names are missing or the printer cannot be opened.
    HDC CreatePrinterDC();
    CString GetDriverName() const { return name(&DEVNAMES::wDriverOffset); }
    CString GetDeviceName() const { return name(&DEVNAMES::wDeviceOffset); }
    CString GetPortName() const { return name(&DEVNAMES::wOutputOffset); }
    int GetCopies() const { return m_pd.nCopies; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }

    PRINTDLGW m_pd;

private:
    CString name(WORD DEVNAMES::*offset) const;
};

// One print job's state; it owns its dialog and the dialog's printer context.
class ORVA_PRINT_API CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
    void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }

    CPrintDialog* m_pPD;
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;
    CRect m_rectDraw;
};

namespace printarch {
// The application's current printer (the framework application's SelectPrinter): takes both blocks and
// frees the ones it held when `freeOld`.
ORVA_PRINT_API void selectPrinter(HGLOBAL devNames, HGLOBAL devMode, bool freeOld = true);
ORVA_PRINT_API HGLOBAL currentDevNames();
ORVA_PRINT_API HGLOBAL currentDevMode();
}  // namespace printarch
