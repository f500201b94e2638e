/*
 * Shows the About dialog of the raster commands and gathers the version data it prints. The
 * command handler binds the engine, points MFC at the resource library and runs the dialog; on
 * opening, the dialog works through the three modules in turn. For each one a record is filled
 * from the module's path, file time and version resource, then appended line by line to a single
 * edit control. The record is shared by the three passes, so what belongs to the first module
 * alone has to be taken out before the second pass.
 */
#include "AboutDialog.h"

#include <sys/stat.h>

#include <ctime>

#include "OvRxModule.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"
#include "win/version.h"

namespace {

constexpr int kTextControl = 1073;
constexpr int kProductControl = 1074;
constexpr int kLegalControl = 1075;
// System colours and edit margins by their Windows numbers.
constexpr int kColorInfoBackground = 24;
constexpr int kColorHotLight = 26;
constexpr UINT kSetMargins = 0x00D3;
constexpr WPARAM kLeftMargin = 1, kRightMargin = 2;

// One named text of the version block. The prefix already ends in a backslash, and an absent or
// empty entry gives an empty text.
std::u16string versionText(const void* block, const std::u16string& prefix, const char16_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, (prefix + name).c_str(), &value, &length) || !value || length == 0) return {};
    return std::u16string(static_cast<const char16_t*>(value));
}

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWnd* parent) : CDialog(IDD, parent) {}

std::u16string FormatModuleTime(int64_t secondsSinceEpoch)
{
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // A time that has no calendar form gives an empty text. Otherwise 0 seconds reads "01/01/1970
    // 00:00:00" where local time is UTC.
    if (!localtime_r(&t, &local)) return {};
    return win::formatTime(u"%d/%m/%Y  %H:%M:%S", local);
}

// The path comes first because the file time and the version block are both looked up through it.
// Each later step may end the work early, and what was filled until then stays; a module without a
// version resource still shows its path and time.
int32_t FillModuleInfo(HMODULE module, ModuleInfoRecord& info)
{
    if (!module) return kRasterOk;
    const DWORD n = GetModuleFileNameW(module, info.path, 520);
    // A result equal to the buffer size means the path was cut, so the last place is set to the
    // terminator.
    if (n >= 520) info.path[519] = 0;
    struct stat status {};
    if (::stat(win::hostPath(info.path).c_str(), &status) == 0) info.fileTime = FormatModuleTime(status.st_mtime);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(info.path, &handle);
    if (size == 0) return kRasterOk;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(info.path, handle, size, block.data())) return kRasterOk;
    void* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), u"\\", &fixed, &length) && fixed && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* f = static_cast<const VS_FIXEDFILEINFO*>(fixed);
        // Each 32-bit half holds two parts, the higher one in the upper word: 0x00050002 gives 5
        // and 2.
        info.version[0] = HIWORD(f->dwFileVersionMS);
        info.version[1] = LOWORD(f->dwFileVersionMS);
        info.version[2] = HIWORD(f->dwFileVersionLS);
        info.version[3] = LOWORD(f->dwFileVersionLS);
    }
    void* translation = nullptr;
    // An entry is two 16-bit words, language and code page, hence the 4 bytes. Only the first
    // entry is used.
    if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &translation, &length) || !translation ||
        length < 4)
        return kRasterOk;
    const auto* pair = static_cast<const WORD*>(translation);
    char16_t language[80] = {};
    if (VerLanguageNameW(pair[0], language, 80) == 0) return kRasterOk;
    // The texts are filed under both words in hexadecimal: language 0x0409 with code page 0x04B0
    // gives "\StringFileInfo\040904B0\".
    const std::u16string prefix = win::format(u"\\StringFileInfo\\%04X%04X", pair[0], pair[1]) + u"\\";
    info.description = versionText(block.data(), prefix, u"FileDescription");
    info.productName = versionText(block.data(), prefix, u"ProductName");
    info.legalNotice = versionText(block.data(), prefix, u"LegalCopyright");
    return kRasterOk;
}

void AppendAboutText(CDialog* dialog, const std::u16string& text)
{
    HWND edit = ::GetDlgItem(dialog->GetSafeHwnd(), kTextControl);
    if (!edit) return;
    ::SendMessageW(edit, kSetMargins, kLeftMargin | kRightMargin, MAKELPARAM(3, 1));
    // Putting both ends of the selection at the text length leaves nothing selected, so the
    // replacement that follows inserts at the end instead of overwriting.
    const int end = ::GetWindowTextLengthW(edit);
    ::SendMessageW(edit, EM_SETSEL, end, end);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void AppendModuleInfo(CDialog* dialog, HMODULE module, ModuleInfoRecord& info)
{
    if (module) FillModuleInfo(module, info);
    AppendAboutText(dialog, u" " + LibraryText(106, u"Description:") + win::format(u" %s\r\n", info.description.c_str()));
    AppendAboutText(dialog, u" " + LibraryText(107, u"Version:") +
                                win::format(u" %d.%d.%d.%d\r\n", info.version[0], info.version[1], info.version[2],
                                            info.version[3]));
    AppendAboutText(dialog, u" " + LibraryText(112, u"File time:") + win::format(u" %s\r\n", info.fileTime.c_str()));
    AppendAboutText(dialog, u" " + LibraryText(108, u"Path:") + win::format(u" %s\r\n", info.path));
}

BOOL CAboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModuleInfoRecord info;
    AppendAboutText(this, u"\n");
    AppendModuleInfo(this, AfxGetStaticModuleState()->m_hCurrentInstanceHandle, info);
    // Product name and legal notice are those of the commands module; they are set here because
    // the next AppendModuleInfo writes into the same record.
    SetDlgItemText(kProductControl, info.productName.c_str());
    SetDlgItemText(kLegalControl, info.legalNotice.c_str());
    const std::u16string separator = std::u16string(150, u'-') + u"\r\n";
    AppendAboutText(this, separator);
    // GetModuleHandleW finds only a module that is already in the process and adds no reference,
    // so there is nothing to release.
    AppendModuleInfo(this, GetModuleHandleW(u"MirenRaster.dll"), info);
    AppendAboutText(this, separator);
    AppendModuleInfo(this, static_cast<HMODULE>(RasterResources()), info);
    return TRUE;
}

HBRUSH CAboutDialog::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    // The control is told by its id and not by the kind, since a read-only edit asks for its
    // colours as a static control.
    if (window && window->GetDlgCtrlID() == kTextControl) {
        dc->SetTextColor(::GetSysColor(kColorHotLight));
        dc->SetBkColor(::GetSysColor(kColorInfoBackground));
        // The brush must match the background colour set for the text, or the area around the
        // letters would differ. It is a system brush and must not be deleted.
        return ::GetSysColorBrush(kColorInfoBackground);
    }
    return CDialog::OnCtlColor(dc, window, kind);
}

int32_t ImageAboutHandler(const sds_resbuf*)
{
    BindRasterEngine();
    HINSTANCE previous = AfxGetResourceHandle();
    // The dialog template is looked up through the resource handle, so the handle points to the
    // resource library while the dialog runs and is put back afterwards. Without the library the
    // handle in force stays.
    if (RasterResources()) AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
    CAboutDialog dialog(AfxGetMainWnd());
    dialog.DoModal();
    AfxSetResourceHandle(previous);
    sds_retvoid();
    return kRasterOk;
}
