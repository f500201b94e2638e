/*
 * Lets the user pick the size and the file of a picture export and hands both back as a rectangle
 * and a path; the image itself is written by the caller. The radio choice opens or greys the two
 * size boxes, a file picked in the save dialog enables OK, and OK turns the choice into a
 * rectangle at the origin. Custom numbers pass through one clamp, once when a box reports a
 * finished entry and again on OK. Captions come from a text library that is used only if the
 * process already has it loaded.
 */
#include "BMPExportDlg.h"

#include <algorithm>
#include <utility>

#include "ui/commdlg.h"
#include "win/module.h"

namespace {

constexpr int32_t kTextGroup = 26;
constexpr int kFirstChoice = 1056, kCustomWidth = 1026, kCustomHeight = 1027, kFile = 1001;
constexpr int kChoice800 = 1058, kChoice1024 = 1061, kCustom = 4;

// The zeroed buffer makes the result an empty string when the library or its function is not
// found, so callers must cope with empty text.
std::u16string text(int32_t id) {
    using StringFn = int32_t (*)(int32_t, int32_t, char16_t*, int32_t, int32_t, HMODULE, int32_t);
    HMODULE texts = GetModuleHandleW(u"PvReoODBC.dll");
    auto get = texts ? reinterpret_cast<StringFn>(reinterpret_cast<void*>(GetProcAddress(texts, "tzODBCStringW"))) : nullptr;
    char16_t buffer[500] = {};
    if (get) get(kTextGroup, id, buffer, 500, 0, nullptr, 0);
    return buffer;
}

}  // namespace

BEGIN_MESSAGE_MAP(BMPExportDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 1056, 1058, OnChoice)
    ON_CONTROL_RANGE(BN_CLICKED, 1061, 1062, OnChoice)
    ON_BN_CLICKED(kFile, OnFile)
END_MESSAGE_MAP()

BMPExportDlg::BMPExportDlg(CWnd* owner)
    : CDialog(IDD, owner),
      customWidth(GetSystemMetrics(SM_CXSCREEN)),
      customHeight(GetSystemMetrics(SM_CYSCREEN)),
      icon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(110))) {}

BMPExportDlg::~BMPExportDlg() {
    if (icon) DestroyIcon(icon);
}

void BMPExportDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kCustomWidth, widthEdit);
    DDX_Control(dx, kCustomHeight, heightEdit);
    // DDX_Radio exchanges the button's place in its group, not its id: 1056 is 0, 1061 is 3 and
    // 1062, the custom size, is 4. The table in OnOK relies on this order.
    DDX_Radio(dx, kFirstChoice, sizeChoice);
    DDX_Text(dx, kCustomWidth, customWidth);
    DDX_Text(dx, kCustomHeight, customHeight);
}

BOOL BMPExportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (HMODULE texts = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = reinterpret_cast<void (*)(HWND, int32_t, int32_t)>(
                reinterpret_cast<void*>(GetProcAddress(texts, "tzODBCDialog"))))
            translate(m_hWnd, kTextGroup, IDD);
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    OnChoice(kFirstChoice);
    // OK stays grey until OnFile has stored a path, so the dialog cannot end with IDOK and no
    // file.
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // A fixed size larger than the screen cannot be chosen; on a 1280 by 720 screen 1024 x 768 is
    // greyed because of its height.
    if (CWnd* b = GetDlgItem(kChoice1024)) b->EnableWindow(w >= 1024 && h >= 768);
    if (CWnd* b = GetDlgItem(kChoice800)) b->EnableWindow(w >= 800 && h >= 600);
    return TRUE;
}

void BMPExportDlg::OnChoice(UINT) {
    if (!UpdateData(TRUE)) return;
    const bool custom = sizeChoice == kCustom;
    widthEdit.EnableWindow(custom);
    heightEdit.EnableWindow(custom);
}

// Brings both custom numbers into 1 to the screen's size and tells whether either changed, so that
// a caller rewrites the boxes only then. On a 1920 wide screen 5000 becomes 1920 and 0 becomes 1.
bool BMPExportDlg::clampCustomSize() {
    const uint32_t w = static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
    const uint32_t h = static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    bool changed = false;
    for (auto [value, limit] : {std::pair<int32_t*, uint32_t>{&customWidth, w}, {&customHeight, h}}) {
        // Unsigned: a negative entry counts as a large one and becomes the screen's size.
        if (static_cast<uint32_t>(*value) > limit) *value = static_cast<int32_t>(limit), changed = true;
        // An empty image would write nothing while the export reported success.
        if (*value == 0) *value = 1, changed = true;
    }
    return changed;
}

void BMPExportDlg::applyEntry() {
    if (!UpdateData(TRUE)) return;
    if (clampCustomSize()) UpdateData(FALSE);
}

BOOL BMPExportDlg::PreTranslateMessage(MSG* msg) {
    // The notice is a posted message, so it is caught here before dispatch; one from another
    // control goes on to the base class.
    if (msg->message == kMsgEntryDone && msg->hwnd == m_hWnd) {
        const HWND from = reinterpret_cast<HWND>(msg->lParam);
        if (from == widthEdit.GetSafeHwnd() || from == heightEdit.GetSafeHwnd()) {
            applyEntry();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void BMPExportDlg::OnFile() {
    char16_t file[1024] = {};
    const std::u16string initial = text(202);
    // At most 1023 characters are copied, which keeps the buffer's last zero as terminator.
    initial.copy(file, std::min<size_t>(initial.size(), 1023));
    // The filter's parts are separated by '|' in the text; the dialog wants them zero-separated.
    std::u16string filter = text(203);
    for (char16_t& c : filter)
        if (c == u'|') c = 0;
    // The save dialog reads the filter up to two zeros in a row. An empty text leaves just these
    // two characters, and the size test below then passes no filter at all.
    filter.push_back(0);
    filter.push_back(0);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = filter.size() > 2 ? filter.c_str() : nullptr;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 1024;
    ofn.lpstrDefExt = u"BMP";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Cancel leaves an earlier path, the button's caption and the state of OK as they were.
    if (!GetSaveFileNameW(&ofn)) return;
    path = file;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
    // nFileOffset is where the name starts behind the folders, so the button shows the bare file
    // name.
    if (CWnd* button = GetDlgItem(kFile)) button->SetWindowText(file + ofn.nFileOffset);
}

void BMPExportDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // The notice of the last edited box may still be waiting in the queue, so the limits are
    // applied here as well.
    clampCustomSize();
    const int32_t sizes[4][2] = {{320, 200}, {640, 480}, {800, 600}, {1024, 768}};
    result = RECT{0, 0, 0, 0};
    if (sizeChoice >= 0 && sizeChoice < 4) {
        result.right = sizes[sizeChoice][0];
        result.bottom = sizes[sizeChoice][1];
    } else if (sizeChoice == kCustom) {
        result.right = customWidth;
        result.bottom = customHeight;
    }
    CDialog::OnOK();
}
