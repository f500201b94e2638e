/*
 * Shows the product title with a year, the installed version and four links. The version is a text
 * read from the registry, checked by ParseVersionValue and split into numbers by SplitVersion. The
 * first number sets the year in the title, while the text itself goes behind the version caption.
 * OnInitDialog appends both to the captions that the dialog template supplies.
 */
#include "DlgAbout.h"

#include <cstring>

#include "ConcreteFrame.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
constexpr int kLinkIds[4] = {1004, 1005, 1011, 1006};
// In step with kLinkIds: the last link, 1006, is the mail address.
constexpr const char16_t* kLinkPrefixes[4] = {u"http://", u"http://", u"http://", u"mailto:"};
constexpr DWORD kValueBytes = 200;
constexpr int32_t kFirstYear = 2010;
}  // namespace

void SplitVersion(std::u16string_view text, int32_t numbers[3])
{
    for (int i = 0; i < 3; ++i) numbers[i] = 0;
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        // After the last dot find returns npos, and the minimum turns that into the end of the
        // text.
        const size_t dot = std::min(text.find(u'.', start), text.size());
        const std::u16string_view part = text.substr(start, dot - start);
        // Nine digits at most: anything longer is no number a version holds (and would overflow).
        int32_t value = 0;
        bool number = !part.empty() && part.size() <= 9;
        for (size_t k = 0; number && k < part.size(); ++k) {
            const char16_t c = part[k];
            if (c < u'0' || c > u'9') number = false;
            else value = value * 10 + (c - u'0');
        }
        numbers[i] = number ? value : 0;
        if (dot == text.size()) break;
        start = dot + 1;
    }
}

InstalledVersion ReadInstalledVersion()
{
    InstalledVersion version;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, DlgAbout::kVersionKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return version;
    char16_t buffer[kValueBytes / sizeof(char16_t)] = {};
    DWORD type = 0, size = kValueBytes;
    const LONG read = RegQueryValueExW(key, u"Version", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ) return version;
    // The whole buffer of 100 characters is passed, not just the length read, so that the
    // terminator can be looked for.
    return ParseVersionValue(std::u16string_view(buffer, sizeof buffer / sizeof buffer[0]));
}

InstalledVersion ParseVersionValue(std::u16string_view buffer)
{
    InstalledVersion version;
    // A text that fills the buffer without its terminator would be read past the end.
    const size_t length = buffer.find(u'\0');
    if (length == std::u16string_view::npos) return version;
    version.text.assign(buffer.substr(0, length));
    int32_t numbers[3];
    SplitVersion(version.text, numbers);
    version.first = numbers[0];
    return version;
}

DlgAbout::DlgAbout(CWnd* parent) : CDialog(IDD, parent), m_icon(LoadConcreteIcon()) {}

DlgAbout::~DlgAbout() = default;

void DlgAbout::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1000, m_title);
    DDX_Control(dx, 1012, m_version);
    for (int i = 0; i < 4; ++i) DDX_Control(dx, kLinkIds[i], m_links[i]);
}

BOOL DlgAbout::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    LOGFONTW font{};
    if (CFont* own = GetFont(); own && own->GetSafeHandle()) own->GetLogFont(&font);
    font.lfWeight = 700;
    // The bold font is a member because the title control goes on using its handle while the
    // dialog is shown.
    if (m_boldFont.CreateFontIndirect(&font)) m_title.SetFont(&m_boldFont);
    CString title, caption;
    m_title.GetWindowText(title);
    m_version.GetWindowText(caption);
    const InstalledVersion version = ReadInstalledVersion();
    // A first version number of 14 shows as the year 2024.
    m_title.SetWindowText(win::format(u"%s %d", title.GetString(), kFirstYear + version.first).c_str());
    m_version.SetWindowText(win::format(u"%s %s", caption.GetString(), version.text.c_str()).c_str());
    for (int i = 0; i < 4; ++i) m_links[i].SetURLPrefix(kLinkPrefixes[i]);
    return TRUE;
}
