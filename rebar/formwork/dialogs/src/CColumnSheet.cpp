/*
 * Runs the column dialog: a tab control with four child pages that all edit one shared record. A
 * page's controls are copied to the record when its tab is left, on OK, on a pick request and
 * around parameter file work, so a page coming into view can rely on what the others wrote.
 * CColumnPage holds what the pages share: picture drawing, conversion of lengths between text and
 * stored value, and posting of pick requests. The sheet creates the page objects in its
 * constructor and their windows in createPages, and deletes the objects in its destructor.
 */
#include "CColumnSheet.h"

#include <new>

#include "CSheetWall.h"
#include "ColumnFiles.h"
#include "ContextHelp.h"
#include "ui/bitmap.h"
#include "FormworkApp.h"
#include "UiKit.h"

using namespace FormworkDialogs;

namespace {

constexpr int32_t kTabTexts[4] = {5963, 5964, 5965, 5966};
constexpr int32_t kHelpTopic = 136;
constexpr int kPictureControls[4] = {1162, 1163, 1244, 1245};

}  // namespace

// ---- CColumnPage

CColumnPage::CColumnPage(UINT templateId, CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units)
    : CPropertyPage(templateId), record(record), units(units), sheet(sheet), templateId(templateId)
{
}

bool CColumnPage::validatePage(int32_t&, int32_t&) { return true; }

void CColumnPage::onDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    bool ours = false;
    for (int control : kPictureControls) ours = ours || control == id;
    CWnd* control = getPictureControl();
    // Items other than the picture controls, and pages without a bitmap, get the default handling.
    // Otherwise the bitmap is stretched over the whole control, whatever its proportions.
    if (!ours || !item || !control || !control->GetSafeHwnd() || !picture) {
        Default();
        return;
    }
    BITMAP size{};
    if (!::GetObjectW(picture, sizeof size, &size)) return;
    CRect area;
    control->GetClientRect(&area);
    HDC memory = ::CreateCompatibleDC(item->hDC);
    // The previous object goes back in before the DC is deleted, because a bitmap must not stay
    // selected in a DC when its owner deletes it.
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::StretchBlt(item->hDC, 0, 0, area.Width(), area.Height(), memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CColumnPage::showPicture(HBITMAP bitmap)
{
    // The same handle again needs no repaint.
    if (bitmap == picture) return;
    picture = bitmap;
    if (CWnd* control = getPictureControl(); control && control->GetSafeHwnd()) control->Invalidate(TRUE);
}

void CColumnPage::requestPick(int code)
{
    // Posted rather than sent, because the sheet catches this in PreTranslateMessage, which sent
    // messages do not pass through. The button handler also gets to finish before the dialog ends.
    if (sheet && sheet->GetSafeHwnd()) sheet->PostMessage(kSheetRequest, static_cast<WPARAM>(code), 1);
}

void CColumnPage::showLength(CWnd& edit, double value)
{
    char16_t shown[100] = {};
    units->rozmerProNacteniC(&value, shown, -1, 0);
    edit.SetWindowText(shown);
}

void CColumnPage::readLength(CWnd& edit, double& value)
{
    CString text;
    edit.GetWindowText(text);
    // Without the base plug-in's conversion the value stays as it was.
    units->rozmerProUlozeni(text.GetString(), &value);
}

void CColumnPage::selectText(CComboBox& box, const char16_t* text)
{
    const int at = box.FindStringExact(-1, text);
    // An unknown text selects the first item, and the next save then writes that item to the
    // record. In an empty list nothing gets selected.
    box.SetCurSel(at == CB_ERR ? 0 : at);
}

// ---- CColumnSheet

BEGIN_MESSAGE_MAP(CColumnSheet, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CColumnSheet::kTabs, onTabNotify)
    ON_BN_CLICKED(CColumnSheet::kHelp, onHelp)
    ON_COMMAND(57670, onHelp)
    ON_BN_CLICKED(CColumnSheet::kLoad, loadParameterFile)
    ON_BN_CLICKED(CColumnSheet::kSave, saveParameterFile)
END_MESSAGE_MAP()

CColumnSheet::CColumnSheet(ColumnData* record, UnitsAndInputs* units, CWnd* parent)
    : CDialog(IDD, parent), record(record), units(units)
{
    // One entry per tab, in tab order.
    pages.push_back(new (std::nothrow) CColumnShape(this, record, units));
    // A failed allocation leaves a null entry instead of shifting the rest, so index and tab stay
    // matched. currentHeight relies on page 0, and CColumnVertShape::anchorageLength on pages 0
    // and 2.
    pages.push_back(new (std::nothrow) CColumnBinder(this, record, units));
    pages.push_back(new (std::nothrow) CColumnVertPos(this, record, units));
    pages.push_back(new (std::nothrow) CColumnVertShape(this, record, units));
}

CColumnSheet::~CColumnSheet()
{
    for (CColumnPage* page : pages) delete page;
    pages.clear();
}

void CColumnSheet::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTabs, tabs);
}

BOOL CColumnSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDialog(*this, IDD, LoadLibraryIcon());
    createPages();
    return TRUE;
}

void CColumnSheet::createPages()
{
    for (int i = 0; i < 4; ++i) tabs.InsertItem(i, Text(kTabTexts[i], 100).c_str());
    CRect area;
    tabs.GetClientRect(&area);
    tabs.MapWindowPoints(this, &area);
    CRect first;
    // Moves the top below the row of tabs. For a tab control at y = 7 whose first tab ends at 21,
    // the pages start at 7 + 21 + 1 = 29, and their height shrinks by the same 22.
    if (tabs.GetItemRect(0, &first)) area.top += first.bottom + 1;
    for (CColumnPage* page : pages) {
        // A page whose window cannot be created stays in the list, which is why the other loops
        // test GetSafeHwnd.
        if (!page || !page->Create(page->templateId, this)) continue;
        // Above the tab control, where a new window goes anyway, so the tab control cannot paint over it.
        page->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.Width(), area.Height(), 0);
        // The lists must be filled before the record is loaded, since loading selects items in
        // them.
        page->initControls();
        page->loadFromRecord();
    }
    tabs.SetCurSel(pageIndex);
    // Setting the selection from code sends no change notification, so the switch is made by hand,
    // here and in validateAllPages.
    onTabChanged();
}

void CColumnSheet::onTabNotify(NMHDR*, LRESULT* result)
{
    *result = 0;
    onTabChanged();
}

// Saves and hides the visible pages other than the selected one, then refreshes and shows that
// one. Saving has to come first because refreshPage may read what the page being left has just
// changed, as the picture of CColumnVertShape does with the thickness.
void CColumnSheet::onTabChanged()
{
    const int n = tabs.GetCurSel();
    bool show = true;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        CColumnPage* page = pages[static_cast<size_t>(i)];
        if (!page || !page->GetSafeHwnd() || !page->IsWindowVisible()) continue;
        if (i == n) {
            // The selected page is already on view, so it is neither refreshed nor shown again.
            show = false;
            continue;
        }
        page->saveToRecord();
        page->ShowWindow(SW_HIDE);
    }
    if (show && n >= 0 && n < static_cast<int>(pages.size()) && pages[static_cast<size_t>(n)] &&
        pages[static_cast<size_t>(n)]->GetSafeHwnd()) {
        pages[static_cast<size_t>(n)]->refreshPage();
        pages[static_cast<size_t>(n)]->ShowWindow(SW_SHOW);
    }
    pageIndex = n;
}

// Stops at the first page that refuses its input, brings that tab forward, shows the page's
// message and then puts the focus on the control it named. Pages without a window are passed over.
bool CColumnSheet::validateAllPages()
{
    for (size_t i = 0; i < pages.size(); ++i) {
        CColumnPage* page = pages[i];
        int32_t control = 0, textId = 0;
        if (!page || !page->GetSafeHwnd() || page->validatePage(control, textId)) continue;
        tabs.SetCurSel(static_cast<int>(i));
        onTabChanged();
        CallMsgBoxByIdEx(m_hWnd, textId, kExclamationIcon, nullptr);
        if (CWnd* focus = page->GetDlgItem(control)) focus->SetFocus();
        return false;
    }
    return true;
}

void CColumnSheet::saveAllPages()
{
    for (CColumnPage* page : pages)
        if (page && page->GetSafeHwnd()) page->saveToRecord();
}

void CColumnSheet::OnOK()
{
    if (!validateAllPages()) return;
    saveAllPages();
    EndDialog(IDOK);
}

BOOL CColumnSheet::PreTranslateMessage(MSG* msg)
{
    // A pick request ends the dialog with the request code as the result of DoModal. The pages are
    // saved, but the checks made in OnOK are not run.
    if (msg->message != kSheetRequest) return CDialog::PreTranslateMessage(msg);
    saveAllPages();
    EndDialog(static_cast<int>(msg->wParam));
    return TRUE;
}

// Gives the height as typed, even before it is saved. The record's value stands in when the box
// does not exist or the conversion leaves the variable alone.
double CColumnSheet::currentHeight()
{
    CColumnPage* shape = pages.empty() ? nullptr : pages[0];
    CWnd* edit = shape && shape->GetSafeHwnd() ? shape->GetDlgItem(1150) : nullptr;
    if (!edit) return record->ColHeight;
    CString text;
    edit->GetWindowText(text);
    double height = record->ColHeight;
    units->rozmerProUlozeni(text.GetString(), &height);
    return height;
}

void CColumnSheet::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

std::u16string CColumnSheet::chooseFile(bool save, size_t& fileNameAt)
{
    const DWORD flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    CFileDialog dialog(save ? FALSE : TRUE, u"dat", nullptr, flags, u"(*.dat)|*.dat||", this);
    const std::u16string folder = column_files::ParameterStartFolder(*record);
    // The structure holds only a pointer, so folder has to live until DoModal returns.
    if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK) return {};
    // Index of the file name within the path: 8 for C:\data\a.dat. It is set only when a file was
    // chosen, which callers recognise by a non-empty path.
    fileNameAt = dialog.m_ofn.nFileOffset;
    return dialog.GetPathName().GetString();
}

void CColumnSheet::saveParameterFile()
{
    size_t fileNameAt = 0;
    const std::u16string path = chooseFile(true, fileNameAt);
    if (path.empty()) return;
    column_files::StoreParameterFolder(*record, path.c_str(), fileNameAt);
    // Must precede the writing, or the file would get the state of the last save and not what the
    // pages show.
    saveAllPages();
    column_files::WriteParameterFile(path.c_str(), *record);
}

void CColumnSheet::loadParameterFile()
{
    size_t fileNameAt = 0;
    const std::u16string path = chooseFile(false, fileNameAt);
    if (path.empty()) return;
    // Brings the record up to date first, so that a field the reading does not touch reappears as
    // it was typed.
    saveAllPages();
    column_files::ReadParameterFile(path.c_str(), *record);
    for (CColumnPage* page : pages)
        if (page && page->GetSafeHwnd()) page->loadFromRecord();
    // Refreshing looks at check boxes and selections, so it has to follow the loading.
    for (CColumnPage* page : pages)
        if (page && page->GetSafeHwnd()) page->refreshPage();
}
