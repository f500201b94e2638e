/*
 * Edits the mask and layers of descriptions through a DescDialogData record and shows the result
 * in a preview. Both buttons follow the same path: a sub-dialog makes the choice, the record takes
 * it, refreshTexts redraws the preview, the record's callback passes it on, and the view window is
 * repainted. Choices take effect at once.
 */
#include "DescEditDial.h"

#include <iterator>

#include "DescDialogsFrame.h"

namespace {
constexpr int kPreviewId = 1019, kMaskId = 1000, kLayersId = 1023;
constexpr int32_t kOneLayerTopic = 79, kSemiAutomaticLayersTopic = 77, kLayersTopic = 76;
// The mask choice's list of a plain description.
constexpr int32_t kPlainMaskMode = 2;
}  // namespace

BEGIN_MESSAGE_MAP(CDescEditDial, CDialog)
    ON_BN_CLICKED(kMaskId, OnMask)
    ON_BN_CLICKED(kLayersId, OnLayers)
END_MESSAGE_MAP()

CDescEditDial::CDescEditDial(CWnd* parent, DescDialogData* record) : CDialog(IDD, parent), m_record(record)
{
    // Set before the window exists, so the first drawing already leaves out the circle for a plain
    // description.
    m_preview.showBubble = record->plain ? 0 : 1;
}

void CDescEditDial::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPreviewId, m_preview);
}

BOOL CDescEditDial::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDescDialog(*this, IDD, false);
    if (m_record->text) {
        // A caption given in the record goes first; otherwise the window's own title is kept, read
        // after PrepareDescDialog has had the chance to translate it.
        CopyDescText(m_record->text, m_caption, std::size(m_caption));
    } else {
        GetWindowText(m_caption, static_cast<int>(std::size(m_caption)));
    }
    refreshTexts();
    // The descriptions edited together may carry different masks: the record then holds none, and an
    // empty mask would strip every one of its texts.
    if (m_record->mask[0] && m_record->maskCallback) m_record->maskCallback(m_record->context, m_record->mask, 0, 0);
    return TRUE;
}

void CDescEditDial::refreshTexts() { RefreshDescPreview(*this, *m_record, m_upper, m_lower, m_preview, m_caption); }

void CDescEditDial::OnMask()
{
    uint32_t shape = 0, reference = 0;
    // The choice goes into its own buffer, so the record's mask stays untouched unless the
    // sub-dialog returns 1.
    char16_t chosen[kMaskRoom] = {};
    if (ChooseDescMask(m_hWnd, m_record->mask, shape, reference, chosen, m_record->plain ? kPlainMaskMode : 0) != 1)
        return;
    CopyDescText(chosen, m_record->mask, kMaskRoom);
    refreshTexts();
    // The callback takes the reference flag before the shape flag, the reverse of the order
    // ChooseDescMask has them in. Both are reduced to 0 or 1.
    if (m_record->maskCallback)
        m_record->maskCallback(m_record->context, m_record->mask, reference == 1 ? 1 : 0, shape == 1 ? 1 : 0);
    if (m_record->viewWindow) ::InvalidateRect(m_record->viewWindow, nullptr, TRUE);
}

void CDescEditDial::OnLayers()
{
    const bool plain = m_record->plain != 0;
    // Plain is tested first, so a plain semi-automatic description gets topic 79, not 77.
    const int32_t topic = plain ? kOneLayerTopic : m_record->semiAutomatic ? kSemiAutomaticLayersTopic : kLayersTopic;
    const int32_t result = RunDescLayerDialog(m_hWnd, *m_record, topic, plain);
    if (result == -1) {
        // An aborted layer dialog closes this one too, and the flag in the record lets the caller
        // see it.
        m_record->cancelled = 1;
        EndDialog(IDCANCEL);
        return;
    }
    // After a cancelled choice neither the preview nor the callback is touched.
    if (result != 1) return;
    refreshTexts();
    if (m_record->layerCallback)
        m_record->layerCallback(m_record->context, m_record->mainLayer, m_record->secondLayer, m_record->thirdLayer,
                                m_record->fourthLayer);
    if (m_record->viewWindow) ::InvalidateRect(m_record->viewWindow, nullptr, TRUE);
}
