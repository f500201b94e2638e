/*
 * Lets the user change the mask and the single layer of an open description from a modeless
 * dialog. Both handlers take the same path: a sub-dialog asks, the shared record takes the answer,
 * and the description plug-in is called so that the open description follows. The preview is
 * brought up to date from the record along the way. A failed or aborted layer lookup is reported
 * to the caller through the record's cancelled flag.
 */
#include "ItemLessDialog.h"

#include <iterator>

#include "ContextHelp.h"
#include "DescDialogsFrame.h"
#include "DescriptionExports.h"
#include "LayerDialogs.h"
#include "ui/user.h"
#include "win/module.h"

namespace {
constexpr int kMaskId = 1000, kHelpId = 1001, kPreviewId = 1019, kLayerId = 1023;
constexpr int32_t kHelpTopic = 74, kLayerTopic = 79, kTextKeyWord = 11;
constexpr int32_t kPlainMaskMode = 2;

// A change of the open description through the plug-in, bound for the call (5068 or 5024, owner `owner`,
// when it cannot be).
template <class Fn, class... Args>
void ChangeDescription(HWND owner, const char* name, Args... args)
{
    HMODULE plugin = LoadLibraryW(kDescPluginFile);
    if (!plugin) return ShowDescText(owner, kTextModuleMissing);
    if (Fn change = GetProcAs<Fn>(plugin, name)) {
        // The module reference is released on the throwing path too, and the exception still
        // reaches the caller.
        try {
            change(args...);
        } catch (...) {
            FreeLibrary(plugin);
            throw;
        }
    } else {
        ShowDescText(owner, kTextExportMissing);
    }
    FreeLibrary(plugin);
}
}  // namespace

BEGIN_MESSAGE_MAP(CItemLessDialog, CDescRecordDialog)
    ON_BN_CLICKED(kMaskId, OnMask)
    ON_BN_CLICKED(kHelpId, OnHelp)
    ON_BN_CLICKED(kLayerId, OnLayer)
END_MESSAGE_MAP()

CItemLessDialog::CItemLessDialog(CWnd* mainWindow, HWND viewWindow, CResourceTzr* resources, DescDialogData* record)
    : CDescRecordDialog(IDD, mainWindow, viewWindow, resources, record)
{
    // This kind of description has no item number to show, so the preview text starts at the left
    // edge.
    m_preview.showBubble = 0;
}

CItemLessDialog::~CItemLessDialog()
{
    if (m_hWnd) DestroyWindow();
}

void CItemLessDialog::DoDataExchange(CDataExchange* dx)
{
    CDescRecordDialog::DoDataExchange(dx);
    DDX_Control(dx, kPreviewId, m_preview);
}

BOOL CItemLessDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDescDialog(*this, IDD, true);
    // A refused key word does not stop the dialog from opening; it only marks the record.
    if (!KeyWordLayer(kTextKeyWord, m_record->fourthLayer, kLayerBufferRoom)) m_record->cancelled = 1;
    return TRUE;
}

void CItemLessDialog::refreshPreview()
{
    RefreshDescPreview(*this, *m_record, m_upper, m_lower, m_preview, m_caption, true);
}

// The dialog is modeless, so its window is destroyed directly; EndDialog belongs to modal dialogs.
void CItemLessDialog::OnCancel() { DestroyWindow(); }

void CItemLessDialog::endNow()
{
    // Ends the dialog only while it is still the registered one, so a stale call cannot close a
    // successor.
    if (DescDialogsOpen().itemLess == this) EndItemLessDialog();
}

void CItemLessDialog::OnMask()
{
    // The choice starts from cleared flags each time, whatever the record holds.
    uint32_t shape = 0, reference = 0;
    char16_t chosen[kMaskRoom] = {};
    if (ChooseDescMask(m_hWnd, m_record->mask, shape, reference, chosen, kPlainMaskMode) == 1) {
        CopyDescText(chosen, m_record->mask, kMaskRoom);
        // The answers are reduced to 0 or 1: any value other than 1 counts as not set.
        m_record->withoutRefLine = reference == 1;
        m_record->shapeFlag = shape == 1;
        refreshPreview();
        ChangeDescription<ChangeMasksFunction>(m_hWnd, "ChangeMasks", static_cast<const char16_t*>(m_record->mask),
                                               static_cast<YlShBarDescription*>(m_record->description));
    }
    // The focus goes back to the main window whether or not a mask was chosen.
    if (HWND main = m_mainWindow ? m_mainWindow->GetSafeHwnd() : nullptr) ::SetFocus(main);
}

void CItemLessDialog::OnLayer()
{
    if (RunDescLayerDialog(m_hWnd, *m_record, kLayerTopic, true) == -1) {
        // Character 27 is Esc, sent twice to the view window. The early return keeps the plug-in
        // from being called after an abort.
        for (int i = 0; i < 2; ++i) ::SendMessageW(m_viewWindow, WM_CHAR, 27, 0);
        m_record->cancelled = 1;
        return;
    }
    ChangeDescription<ChangeDescLayerFunction>(m_hWnd, "ChangeDescLayer",
                                               static_cast<const char16_t*>(m_record->fourthLayer),
                                               static_cast<YlShBarDescription*>(m_record->description));
    m_preview.setColours(m_record->mainLayer, m_record->thirdLayer, m_record->fourthLayer);
    m_preview.Invalidate();
}

void CItemLessDialog::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

bool EndItemLessDialog()
{ return EndDescDialog(DescDialogsOpen().itemLess); }
