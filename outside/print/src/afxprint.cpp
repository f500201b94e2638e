// The framework's print dialog record, print information and current printer.
#include "print/afxprint.h"

#include <algorithm>

namespace {
// Turns device names and settings held in global memory into a printer context, and keeps one
// process-wide pair of such blocks as the current printer. CreatePrinterDC reads the names through
// name(), which locks the block only while it copies a string out. The context stays in the
// dialog's record until the next CreatePrinterDC call or the owning CPrintInfo's destructor
// deletes it.
struct CurrentPrinter {
    HGLOBAL devNames = nullptr;
    HGLOBAL devMode = nullptr;
};
CurrentPrinter& current() {
    static CurrentPrinter c;
    return c;
}
}  // namespace

CString CPrintDialog::name(WORD DEVNAMES::*offset) const {
    if (!m_pd.hDevNames) return CString();
    const size_t size = GlobalSize(m_pd.hDevNames);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_pd.hDevNames));
    if (!names) return CString();
    CString result;
    // Offsets count characters: 4 gives byte 8, just past the record, while 0 to 3 would point
    // into it and yield an empty string.
    const size_t at = size_t(names->*offset) * sizeof(char16_t);
    if (size >= sizeof(DEVNAMES) && at >= sizeof(DEVNAMES) && at < size) {
        // The string ends at its terminator or at the block's end, whichever comes first.
        const auto* text = reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(names) + at);
        const size_t room = (size - at) / sizeof(char16_t);
        result = CString(std::u16string(text, std::find(text, text + room, u'\0')).c_str());
    }
    GlobalUnlock(m_pd.hDevNames);
    return result;
}

HDC CPrintDialog::CreatePrinterDC() {
    // A repeated call invalidates the handle returned earlier, even when it then fails for want of
    // a device name.
    if (m_pd.hDC) {
        DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    const CString driver = GetDriverName(), device = GetDeviceName(), port = GetPortName();
    if (device.IsEmpty()) return nullptr;
    const DEVMODEW* settings = nullptr;
    if (m_pd.hDevMode && GlobalSize(m_pd.hDevMode) >= sizeof(DEVMODEW))
        settings = static_cast<const DEVMODEW*>(GlobalLock(m_pd.hDevMode));
    m_pd.hDC = CreateDCW(driver.IsEmpty() ? u"WINSPOOL" : driver.GetString(), device.GetString(),
                         port.IsEmpty() ? nullptr : port.GetString(), settings);
    if (settings) GlobalUnlock(m_pd.hDevMode);
    return m_pd.hDC;
}

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog) {}

CPrintInfo::~CPrintInfo() {
    if (m_pPD->m_pd.hDC) DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

namespace printarch {
void selectPrinter(HGLOBAL devNames, HGLOBAL devMode, bool freeOld) {
    CurrentPrinter& c = current();
    if (freeOld) {
        // A handle passed in again is kept, so one block can be replaced while the other stays.
        if (c.devNames && c.devNames != devNames) GlobalFree(c.devNames);
        if (c.devMode && c.devMode != devMode) GlobalFree(c.devMode);
    }
    c.devNames = devNames;
    c.devMode = devMode;
}
HGLOBAL currentDevNames() { return current().devNames; }
HGLOBAL currentDevMode() { return current().devMode; }
}  // namespace printarch
