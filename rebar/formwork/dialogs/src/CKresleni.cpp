/*
 * Shows the drawing phase with its title and texts, and lets the user keep or drop the result. OK
 * and Cancel both lead to endPhase(), which asks the plug-in to end the phase, stores the window
 * position and then sends the command text from record. The position is read back in
 * OnInitDialog(). The dialog deletes itself in PostNcDestroy(), so it has to be created with new.
 */
#include <iterator>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "FormworkApp.h"
#include "FormworkDialogs.h"
#include "TzRegistry.h"

using namespace FormworkDialogs;

// PostNcDestroy() clears this when the dialog it points to is destroyed, so it must be tested
// before use.
CKresleni* g_drawingDialog = nullptr;

namespace {

constexpr const char16_t* kKey = u"CKresleni";
constexpr const char16_t* kRectValue = u"RECT";
constexpr int32_t kRefusal = 5144;
constexpr int32_t kHelpTopic = 2;

using TheEndFn = int32_t (*)(int32_t);
using SendCommandFwFn = void (*)(const char16_t*);
using VisButtonEnabledFn = bool (*)(int32_t kind);
using SetVisibilityDlgFn = int32_t (*)(HWND);

std::u16string fieldText(const char16_t* field, size_t capacity)
{
    return std::u16string(field, std::char_traits<char16_t>::length(field) < capacity
                                     ? std::char_traits<char16_t>::length(field)
                                     : capacity);
}

}  // namespace

namespace FormworkDialogs {

std::optional<RECT> ReadDrawingDialogRect(TzRegistry& registry)
{
    // The registry value is the raw memory of the structure, so its size is part of the stored
    // format.
    static_assert(sizeof(RECT) == 16, "RECT holds four 32-bit coordinates");
    RECT r{};
    if (!ReadExactBin(registry, kRectValue, &r, sizeof r)) return std::nullopt;
    return r;
}

DrawingTexts DrawingDialogTexts(const FormworkElementData& record)
{
    struct Row {
        int32_t title, phase, kind;
    };
    // A formwork mode other than 0 outranks the cut type. The cut type must be exactly 1, 2 or 4;
    // a combination such as 3 leaves the row at zero and all three texts empty.
    Row row{0, 0, 0};
    if (record.formworkMode != 0) row = {5104, 5191, 5731};
    else if (record.cutTypes == 1) row = {5192, 5107, 5728};
    else if (record.cutTypes == 2) row = {5193, 5108, 5729};
    else if (record.cutTypes == 4) row = {5194, 5109, 5730};
    DrawingTexts texts;
    if (row.title == 0) return texts;
    const std::u16string name = fieldText(record.elementName, std::size(record.elementName));
    texts.title = FormatDbText(Text(row.title, 99).c_str(), DbTextArgument::text(name.c_str()));
    texts.phase = Text(row.phase, 99);
    texts.kind = Text(row.kind, 100);
    return texts;
}

}  // namespace FormworkDialogs

BEGIN_MESSAGE_MAP(CKresleni, CDialog)
    ON_BN_CLICKED(CKresleni::kVisibility, onVisibility)
    ON_BN_CLICKED(CKresleni::kHelp, onHelp)
    ON_MESSAGE(CKresleni::kQueryState, onQueryState)
END_MESSAGE_MAP()

CKresleni::CKresleni(const FormworkElementData& source, CWnd* parent)
    : CDialog(IDD, parent), record(source), icon(LoadLibraryIcon())
{
}

CKresleni::~CKresleni() = default;

void CKresleni::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPhase, phase);
    DDX_Control(dx, IDOK, ok);
    DDX_Control(dx, kVisibility, visibility);
    DDX_Text(dx, kElementName, elementNameText);
    DDX_Text(dx, kPhase, phaseText);
}

BOOL CKresleni::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD, icon);
    // Without temporary entities there is nothing to keep, so only Cancel remains.
    if (record.hasTempEntities == 0) ok.EnableWindow(FALSE);
    const DrawingTexts texts = DrawingDialogTexts(record);
    SetWindowText(texts.title.c_str());
    phaseText = CString(texts.phase.c_str());
    elementNameText = CString(fieldText(record.cutName, std::size(record.cutName)).c_str());
    UpdateData(FALSE);
    // Stays disabled unless the functions can be bound and the query with -1 says yes. The stored
    // position is restored under the same condition.
    visibility.EnableWindow(FALSE);
    if (bar.bindAll()) {
        visibility.EnableWindow(CModule::slotAs<VisButtonEnabledFn>(bar.VisButtonEnabled)(-1) ? TRUE : FALSE);
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kAppName, kKey)) {
            // Only the corner is used; the stored right and bottom have no effect because the size
            // is kept.
            if (const std::optional<RECT> r = ReadDrawingDialogRect(registry))
                SetWindowPos(nullptr, r->left, r->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            registry.CloseTzKey();
        }
    }
    return TRUE;
}

// Neither button calls the base class, which would end the dialog by itself; they differ only in
// the keep value passed on.
void CKresleni::OnOK() { endPhase(1); }

void CKresleni::OnCancel() { endPhase(0); }

void CKresleni::endPhase(int32_t keep)
{
    CFormworkApp* app = FormworkApp();
    auto theEnd = app ? CModule::slotAs<TheEndFn>(app->formwork.TheEnd) : nullptr;
    // A missing function and an answer of 0 are treated alike: the user gets a message, and
    // neither position nor command is processed, so the phase can be ended again later.
    if (!theEnd || theEnd(keep) == 0) {
        const DrawingTexts texts = DrawingDialogTexts(record);
        CallMsgBoxEx(m_hWnd,
                     FormatDbText(Text(kRefusal, 100).c_str(), DbTextArgument::text(texts.kind.c_str())).c_str(),
                     kExclamationIcon);
        return;
    }
    {
        // The inner block destroys the registry object before the command is sent.
        TzRegistry registry(0, u"PvReoReg.dll");
        RECT r{};
        // The key is opened only after the rectangle was obtained, so each successful opening
        // meets its CloseTzKey().
        if (::GetWindowRect(m_hWnd, &r) && registry.openTzKey(kAppName, kKey)) {
            if (registry.SetTzBin) registry.SetTzBin(kRectValue, &r, sizeof r);
            registry.CloseTzKey();
        }
    }
    MFormworkArx formwork;
    if (formwork.bindAll())
        CModule::slotAs<SendCommandFwFn>(formwork.SendCommandFw)(
            fieldText(record.commandText, std::size(record.commandText)).c_str());
}

void CKresleni::onVisibility()
{
    // The wait cursor covers both binding the library and its dialog call; the former cursor is
    // put back even if the binding fails.
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    MSetViewDll setView;
    if (setView.bindAll()) CModule::slotAs<SetVisibilityDlgFn>(setView.SetVisibilityDlg)(m_hWnd);
    ::SetCursor(previous);
}

void CKresleni::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

LRESULT CKresleni::onQueryState(WPARAM, LPARAM) { return queryAnswer; }

// This is the last call a window object gets, so the object may free itself here. Both global
// pointers are cleared only if they refer to this dialog, and the delete must stay last because no
// member may be touched after it.
void CKresleni::PostNcDestroy()
{
    queryAnswer = 0;
    if (g_drawingDialog == this) g_drawingDialog = nullptr;
    CFormworkApp* app = FormworkApp();
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    delete this;
}
