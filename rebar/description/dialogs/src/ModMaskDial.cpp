/*
 * Runs the modeless dialog in which a description's mask, shape, reference line and layers are set
 * before it is placed. All choices live in the caller's record, which has to outlive the window.
 * Opening overlays the record with the settings stored in the registry; destroying the window
 * writes them back, fills missing layer names and clears dialogOpen. While the mouse is over the
 * dialog it holds the focus, and a timer returns the focus to the main window afterwards. The mask
 * button works through an export of the library, which finds the open dialog by itself.
 */
#include "ModMaskDial.h"

#include <iterator>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DescDialogExports.h"
#include "DescDialogsFrame.h"
#include "DescRegistry.h"
#include "LayerDialogs.h"
#include "DbTextFormat.h"
#include "ui/user.h"
#include "win/module.h"

namespace {
constexpr int kMaskId = 1000, kHelpId = 1001, kPreviewId = 1019, kLayersId = 1023, kFinishId = 1088,
              kRefLineId = 1089, kDroopId = 1090;
constexpr int32_t kHelpTopic = 71, kSemiAutomaticHelpTopic = 72, kLayersTopic = 76, kSemiAutomaticLayersTopic = 77;
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverPeriod = 100;
constexpr const char16_t* kManualDesc = u"Manual desc";
constexpr const char16_t* kOwnLibrary = u"PvReoDescription.dll";

// Text 5068 or 5024 with the stop icon and no owner, for a missing module or export of the mask button.
void ShowStopText(int32_t id) { ShowDbText(nullptr, id, kIconStop); }

void SendEscapes(HWND view)
{
    for (int i = 0; i < 2; ++i) ::SendMessageW(view, WM_CHAR, 27, 0);
}
}  // namespace

BEGIN_MESSAGE_MAP(ModMaskDial, CDescRecordDialog)
    ON_BN_CLICKED(kMaskId, OnMask)
    ON_BN_CLICKED(kHelpId, OnHelp)
    ON_BN_CLICKED(kLayersId, OnLayers)
    ON_BN_CLICKED(kFinishId, OnFinish)
    ON_BN_CLICKED(kDroopId, OnDroop)
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(kMaskDialogHoverQuery, OnHoverQuery)
END_MESSAGE_MAP()

ModMaskDial::ModMaskDial(CWnd* mainWindow, HWND viewWindow, CResourceTzr* resources, DescDialogData* record)
    : CDescRecordDialog(IDD, mainWindow, viewWindow, resources, record)
{
}

ModMaskDial::~ModMaskDial()
{
    if (m_hWnd) DestroyWindow();
}

void ModMaskDial::DoDataExchange(CDataExchange* dx)
{
    CDescRecordDialog::DoDataExchange(dx);
    DDX_Control(dx, kDroopId, m_droop);
    DDX_Control(dx, kRefLineId, m_refLine);
    DDX_Control(dx, kPreviewId, m_preview);
}

BOOL ModMaskDial::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDescDialog(*this, IDD, true);
    // Cleared at each opening, because a flag left from an earlier run would keep fillLayers from
    // doing anything at the end.
    m_record->cancelled = 0;
    if (m_record->semiAutomatic) {
        m_droop.EnableWindow(FALSE);
        m_refLine.EnableWindow(FALSE);
    }
    readRegistry();
    return TRUE;
}

// Each stored value is optional, and a missing one leaves the record as the caller filled it.
void ModMaskDial::readRegistry()
{
    const std::optional<ManualDescSettings> s = ReadManualDescSettings();
    if (!s) return;
    if (s->position)
        SetWindowPos(nullptr, s->position->left, s->position->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (s->refLine) {
        m_record->refLine = *s->refLine != 0;
        m_refLine.SetCheck(m_record->refLine ? BST_CHECKED : BST_UNCHECKED);
    }
    if (s->withoutRefLine) m_record->withoutRefLine = static_cast<uint8_t>(*s->withoutRefLine);
    // The two shape flags are kept equal here, as in ModelessMaskButton.
    if (s->inCircleOrBox) m_record->inCircleOrBox = m_record->shapeFlag = static_cast<uint8_t>(*s->inCircleOrBox);
    if (s->mask) CopyDescText(s->mask->c_str(), m_record->mask, kMaskRoom);
}

void ModMaskDial::writeRegistry()
{
    UpdateData(TRUE);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kDescRegistrySection, kManualDesc)) return;
    WriteDescWindowPos(registry, m_hWnd);
    // The check box has no click handler, so its state reaches the record only here.
    m_record->refLine = m_refLine.GetCheck() == BST_CHECKED;
    WriteDescDword(registry, u"Recline", m_record->refLine);
    WriteDescDword(registry, u"WithoutRefline", m_record->withoutRefLine ? 1 : 0);
    WriteDescDword(registry, u"InCircleOrBox", m_record->inCircleOrBox ? 1 : 0);
    // The mask is a fixed array; the forced terminator bounds the string that is written next.
    m_record->mask[kMaskRoom - 1] = 0;
    if (registry.SetTzString) registry.SetTzString(u"Mask", m_record->mask);
    registry.CloseTzKey();
}

void ModMaskDial::refreshPreview() { RefreshDescPreview(*this, *m_record, m_upper, m_lower, m_preview, m_caption); }

void ModMaskDial::OnCancel() { DestroyWindow(); }

void ModMaskDial::endNow()
{
    if (DescDialogsOpen().mask == this) EndModMaskDial();
}

void ModMaskDial::OnMask()
{
    // Loading the library by name takes a further reference to it, which the FreeLibrary at the
    // end gives back.
    HMODULE own = LoadLibraryW(kOwnLibrary);
    if (!own) return ShowStopText(kTextModuleMissing);
    if (auto button = GetProcAs<OnModelessMaskButtonFunction>(own, "OnModelessMaskButton"))
        button();
    else
        ShowStopText(kTextExportMissing);
    FreeLibrary(own);
}

void ModMaskDial::OnHelp() { ShowHelpTopic(m_hWnd, m_record->semiAutomatic ? kSemiAutomaticHelpTopic : kHelpTopic); }

void ModMaskDial::OnLayers()
{
    const int32_t topic = m_record->semiAutomatic ? kSemiAutomaticLayersTopic : kLayersTopic;
    // Only an abort is treated specially; after any other result the preview takes its colours
    // from the record.
    if (RunDescLayerDialog(m_hWnd, *m_record, topic, false) == -1) {
        SendEscapes(m_viewWindow);
        m_record->cancelled = 1;
        return;
    }
    m_preview.setColours(m_record->mainLayer, m_record->thirdLayer, m_record->fourthLayer);
    m_preview.Invalidate();
}

void ModMaskDial::OnDroop() { ShowSchemeSettings(m_record->schemeCutParams, m_hWnd); }

void ModMaskDial::OnFinish()
{
    m_record->dialogOpen = 0;
    if (m_record->sendKeys && m_record->viewWindow) {
        // Stops at the first zero or at the end of the array. SendMessage returns after the view
        // window has handled the character, so keysSent is set once all are delivered.
        for (size_t i = 0; i < std::size(m_record->keys) && m_record->keys[i]; ++i)
            ::SendMessageW(m_viewWindow, WM_CHAR, m_record->keys[i], 0);
        m_record->keysSent = 1;
    }
    // The end is requested rather than carried out, because this still runs inside a handler of
    // the window.
    requestEnd();
}

void ModMaskDial::OnMouseMove(UINT, CPoint)
{
    // Only the first move takes the focus and starts the timer; later moves change nothing until
    // OnTimer clears the flag.
    if (!m_hovering) {
        m_hovering = true;
        SetFocus();
        SetTimer(kHoverTimer, kHoverPeriod);
    }
    Default();
}

void ModMaskDial::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer) {
        POINT cursor{};
        CRect window;
        GetWindowRect(&window);
        // The cursor leaving the window sends no mouse move, hence the polling. Both positions are
        // in screen coordinates, and a cursor that cannot be read counts as gone.
        if (!::GetCursorPos(&cursor) || !window.PtInRect(cursor)) {
            if (HWND main = mainWindow()) ::SetFocus(main);
            m_hovering = false;
            KillTimer(kHoverTimer);
        }
    }
    Default();
}

LRESULT ModMaskDial::OnHoverQuery(WPARAM, LPARAM) { return m_hovering ? 1 : 0; }

// Child controls still exist during WM_DESTROY, so writeRegistry can read the check box and the
// window position. dialogOpen is cleared last, when the record is complete.
void ModMaskDial::OnDestroy()
{
    CDialog::OnDestroy();
    writeRegistry();
    fillLayers();
    m_record->dialogOpen = 0;
}

void ModMaskDial::fillLayers()
{
    // A caller without layer buffers gets none filled.
    if (m_record->cancelled || !m_record->mainLayer || m_record->mainLayer[0]) return;
    // Whether to fill is decided by the first name alone; then each buffer present is overwritten,
    // the first two both from key word 8.
    const struct {
        int32_t keyWord;
        char16_t* buffer;
    } fills[] = {{8, m_record->mainLayer}, {8, m_record->secondLayer}, {7, m_record->thirdLayer},
                 {11, m_record->fourthLayer}};
    for (const auto& fill : fills) {
        if (!fill.buffer) continue;
        // A refusal stops the filling; names already written stay, and the cancelled flag tells
        // the caller.
        if (!KeyWordLayer(fill.keyWord, fill.buffer, kLayerBufferRoom)) {
            m_record->cancelled = 1;
            return;
        }
    }
}

bool EndModMaskDial()
{ return EndDescDialog(DescDialogsOpen().mask); }

void ModelessMaskButton()
{
    auto* dialog = static_cast<ModMaskDial*>(DescDialogsOpen().mask);
    if (!dialog) return;
    DescDialogData& record = dialog->record();
    uint32_t reference = record.withoutRefLine;
    // The shape is offered only together with the reference flag: inCircleOrBox 1 with
    // withoutRefLine 0 starts the choice with shape 0.
    uint32_t shape = reference ? record.inCircleOrBox : 0;
    char16_t chosen[kMaskRoom] = {};
    // Any answer but 1 leaves the record and the preview as they were.
    if (ChooseDescMask(dialog->GetSafeHwnd(), record.mask, shape, reference, chosen, 0) == 1) {
        CopyDescText(chosen, record.mask, kMaskRoom);
        record.withoutRefLine = reference == 1;
        record.inCircleOrBox = record.shapeFlag = shape == 1;
        dialog->refreshPreview();
    }
    if (HWND main = dialog->mainWindow()) ::SetFocus(main);
}
