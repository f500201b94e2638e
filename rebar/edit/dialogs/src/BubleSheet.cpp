/*
 * Edits one description record in a dialog with two pages, five masks on the first and four layers
 * on the second. RunBubleDlg shows the same sheet object repeatedly: a button that needs another
 * dialog ends the sheet with a request code, the loop serves it while the window is closed, and
 * DoModal then builds the windows again from the page members. The pages write masks and layers to
 * the record only in store, called by OnOK, so a cancel leaves those unchanged. The reopened flag
 * tells page 2 to restore its choices instead of taking them from the record.
 */
#include "BubleSheet.h"

#include <new>

#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr int kHelp = 1010, kSettings = 1186;
// The request codes must differ from 1 and 2, which the loop hands back to its caller.
constexpr int kLayerRequest = 107, kMaskRequest = 139, kSettingsRequest = 140;
constexpr int kHelpTopic = 70;

// Page 1, by kind 1 to 5: the mask button, the bubble sample and the mask preview.
constexpr int kMaskButtons[5] = {1187, 1188, 1189, 1196, 1197};
// Some numbers occur on both pages: 1198 is a sample here and a layer button on page 2. They do
// not clash, because each page looks them up among its own controls.
constexpr int kSamples[5] = {1190, 1191, 1192, 1198, 1199};
constexpr int kPreviews[5] = {1193, 1194, 1195, 1200, 1201};

// Page 2, in the record's layer order: the combo box, its key word and its layer button.
constexpr int kLayerBoxes[4] = {1199, 1200, 1201, 1204};
constexpr uint16_t kKeyWords[4] = {8, 8, 7, 11};
// Matched to the boxes by position, not by number: 1197 belongs to box 0 and 1196 to box 1.
constexpr int kLayerButtons[4] = {1197, 1196, 1198, 1202};
// The box whose index a confirmed layer dialog resets, by the button's box.
constexpr int kResetAfter[4] = {1, 0, 2, 3};

using FillComboLayerFn = uint8_t (*)(CComboBox*, uint16_t);
using SetActComboLayerFn = uint8_t (*)(uint16_t, CComboBox*, uint16_t);
using DeleteComboLayerFn = uint8_t (*)(uint16_t, CComboBox*, int32_t);
using LayerDlgFn = int32_t (*)(uint16_t, int32_t, int32_t);

// Kinds 1 and 4 carry two numbers for the mask dialog.
int numbersOfKind(int kind) { return kind == 1 ? 0 : kind == 4 ? 2 : -1; }

// An index outside the list, including the -1 of no selection, gives an empty text.
CString itemText(CComboBox& box, int index)
{
    CString text;
    if (index >= 0 && index < box.GetCount()) box.GetLBText(index, text);
    return text;
}

// Compares whole texts with case, where the combo box's own exact search ignores case. Returns the
// first match or -1.
int findExact(CComboBox& box, const CString& text)
{
    for (int i = 0; i < box.GetCount(); ++i)
        if (itemText(box, i) == text) return i;
    return -1;
}
}  // namespace

// ---------------------------------------------------------------- page 1

CBublePage1::CBublePage1(DescEditRecord* record, CBubleSheet* sheet)
    : CPropertyPage(IDD), record(record), sheet(sheet),
      numbers{record->maskOption123, record->suppress123, record->maskOption45, record->suppress45}
{
    // Kinds count from 1 and the arrays from 0. The masks are copied once, here, so a mask chosen
    // later survives each reopening of the sheet.
    for (int k = 1; k <= 5; ++k) {
        char16_t mask[kEditMaskRoom] = {};
        SafeCopyText(record->mask(k), mask, kEditMaskRoom);
        masks[k - 1].setMask(mask);
    }
}

void CBublePage1::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    for (int k = 0; k < 5; ++k) {
        DDX_Control(dx, kSamples[k], samples[k]);
        DDX_Control(dx, kPreviews[k], masks[k]);
    }
}

BOOL CBublePage1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TranslateEditTemplate(*this, IDD);
    for (int k = 1; k <= 5; ++k) {
        // Kind k has bit k - 1, so kind 3 is tested with 1 << 2 = 4. An absent kind gets a locked
        // button and an empty sample.
        if (record->absentKinds & (1 << (k - 1))) {
            if (HWND button = ::GetDlgItem(m_hWnd, kMaskButtons[k - 1])) ::EnableWindow(button, FALSE);
            samples[k - 1].setText(u"");
        } else {
            const int32_t number = record->itemNumbers[k - 1];
            // A number below 1 is no number to show, and the sample reads X instead.
            samples[k - 1].setText(number < 1 ? u"X" : win::format(u"%d", number).c_str());
        }
    }
    return TRUE;
}

BOOL CBublePage1::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
        for (int k = 0; k < 5; ++k)
            if (LOWORD(wParam) == kMaskButtons[k]) {
                // Kind and caption are saved now because chooseMask runs after the sheet has
                // closed, when the button no longer exists.
                lastKind = k;
                lastCaption = CString();
                if (HWND button = ::GetDlgItem(m_hWnd, kMaskButtons[k])) {
                    char16_t caption[256] = {};
                    ::GetWindowTextW(button, caption, 256);
                    lastCaption = caption;
                }
                sheet->endWith(kMaskRequest);
                return TRUE;
            }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CBublePage1::chooseMask(HWND owner)
{
    MConcreteDll settings;
    if (!settings.bindAll()) return;
    const int kind = lastKind + 1;
    // Kind 1 gives 0 and uses numbers[0] and [1], kind 4 gives 2 and uses numbers[2] and [3]. The
    // other kinds give -1, pass zeros and keep no numbers.
    const int pair = numbersOfKind(kind);
    uint32_t first = pair >= 0 ? static_cast<uint32_t>(numbers[pair]) : 0;
    uint32_t second = pair >= 0 ? static_cast<uint32_t>(numbers[pair + 1]) : 0;
    char16_t buffer[kEditMaskRoom] = {};
    const int32_t mode = record->itemNumbers[lastKind] < 0 ? 2 : 0;
    const int32_t answer = CModule::slotAs<ConcreteExport::SelDescriptionMask>(settings.SelDescriptionMask)(
        masks[lastKind].mask(), lastCaption.GetString(), pair >= 0 ? 1 : 0, &first, &second, buffer,
        int32_t(kEditMaskRoom), owner, mode);
    // Numbers and mask were handed over as local copies, so any answer but 1 leaves the page as it
    // was.
    if (answer != 1) return;
    if (pair >= 0) {
        numbers[pair] = static_cast<int32_t>(first);
        numbers[pair + 1] = static_cast<int32_t>(second);
    }
    buffer[kEditMaskRoom - 1] = 0;
    masks[lastKind].setMask(buffer);
}

void CBublePage1::store()
{
    for (int k = 1; k <= 5; ++k) SafeCopyText(masks[k - 1].mask(), record->mask(k), kEditMaskRoom);
    record->maskOption123 = numbers[0];
    record->suppress123 = numbers[1];
    record->maskOption45 = numbers[2];
    record->suppress45 = numbers[3];
}

// ---------------------------------------------------------------- page 2

CBublePage2::CBublePage2(DescEditRecord* record, CBubleSheet* sheet)
    : CPropertyPage(IDD), record(record), sheet(sheet), boxes{{0, 0}, {0, 0}, {1, 0}, {1, 0}},
      various(EditDbString(6013))
{
    // The sheet creates this page in its own constructor and cannot stop there; the failure is
    // kept in usable, which openPages receives later.
    if (!common.bindAll()) sheet->usable = false;
}

void CBublePage2::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    for (int i = 0; i < 4; ++i) {
        DDX_Control(dx, kLayerBoxes[i], boxes[i]);
        DDX_CBIndex(dx, kLayerBoxes[i], indices[i]);
    }
}

// The entry is recognised by its text, because its position depends on how many layers the list
// holds.
bool CBublePage2::isVarious(int box, int index) { return index >= 0 && itemText(boxes[box], index) == various; }

void CBublePage2::appendVarious(int box) { boxes[box].AddString(various.GetString()); }

CString CBublePage2::storedLayer(int box) const
{
    // The length is bounded by the field's room, so a name that fills it without a closing zero is
    // not read past its end.
    return CString(record->layers[box], static_cast<int>(win::lengthBounded(record->layers[box], kEditLayerRoom)));
}

// A layer the layer manager does not list (made by hand, or by another standard) is the descriptions' own:
// it is appended after the listed ones, so that the slot shows it and OK without a choice keeps it.
void CBublePage2::appendOwn(int box)
{
    const CString stored = storedLayer(box);
    // Set anew on each call, since the layer may be listed by now and then needs no extra entry.
    ownAppended[box] = !stored.IsEmpty() && findExact(boxes[box], stored) < 0;
    if (ownAppended[box]) boxes[box].AddString(stored.GetString());
}

bool CBublePage2::isOwn(int box, int index)
{
    // Relies on the own layer being the last entry. That holds because a box gets either this
    // entry or the various one: the first needs a stored layer, the second an empty one.
    return ownAppended[box] && index >= 0 && index == boxes[box].GetCount() - 1;
}

BOOL CBublePage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TranslateEditTemplate(*this, IDD);
    auto fill = CModule::slotAs<FillComboLayerFn>(common.FillComboLayer);
    for (int i = 0; i < 4; ++i)
        if (!fill || !fill(&boxes[i], kKeyWords[i])) {
            // RunBubleDlg has no case for -1 and returns it, so one box that cannot be filled ends
            // the whole dialog.
            sheet->EndDialog(-1);
            return TRUE;
        }
    for (int i = 0; i < 4; ++i) {
        const CString stored = storedLayer(i);
        appendOwn(i);
        // On the first opening the record decides: an empty layer selects the various entry just
        // appended, any other is looked up by name. With three listed layers and an unlisted
        // stored one, appendOwn puts it at index 3 and that index is selected.
        if (!sheet->reopened) {
            if (stored.IsEmpty()) {
                appendVarious(i);
                indices[i] = boxes[i].GetCount() - 1;
            } else {
                indices[i] = findExact(boxes[i], stored);
                if (indices[i] < 0) indices[i] = boxes[i].GetCount() > 0 ? 0 : -1;
            }
            continue;
        }
        if (stored.IsEmpty()) appendVarious(i);
        if (i > 1) continue;  // 1201 and 1204 keep their indices
        if (!stored.IsEmpty()) {
            // The layer dialog may have changed the list, so the old index proves nothing and the
            // remembered text is searched instead. If it is gone, the result is -1 and the next
            // line selects the first entry.
            if (lastBox == i) indices[i] = findExact(boxes[i], rememberedText);
            if (indices[i] < 0 && boxes[i].GetCount() > 0) indices[i] = 0;
        } else if (variousChosen) {
            indices[i] = boxes[i].GetCount() - 1;
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CBublePage2::selectionEnded(int box)
{
    UpdateData(TRUE);
    // Neither "various" nor the descriptions' own unlisted layer is a layer set to make current.
    if (box >= 2 && !isVarious(box, indices[box]) && !isOwn(box, indices[box])) {
        // Boxes 0 and 1 never get here. A missing selection is passed as 0, since -1 would turn
        // into 65535 in the 16-bit argument.
        const uint8_t done = CModule::slotAs<SetActComboLayerFn>(common.SetActComboLayer)(
            kKeyWords[box], &boxes[box], static_cast<uint16_t>(indices[box] < 0 ? 0 : indices[box]));
        if (!done) {
            sheet->EndDialog(-1);
            return;
        }
        // The extra entry is put back after the call: various for an empty stored layer, otherwise
        // the descriptions' own one if the list lacks it.
        if (record->layers[box][0] == 0)
            appendVarious(box);
        else
            appendOwn(box);
        indices[box] = 0;
    }
    UpdateData(FALSE);
}

void CBublePage2::layerButton(int box, bool remember)
{
    if (!UpdateData(TRUE)) return;
    lastBox = box;
    if (remember) {
        // Read before the sheet ends, because the texts are in the combo boxes and vanish with
        // their windows. Only boxes 0 and 1 ask for this; the other two keep their index.
        variousChosen = isVarious(box, indices[box]);
        rememberedText = itemText(boxes[box], indices[box]);
    }
    sheet->endWith(kLayerRequest);
}

BOOL CBublePage2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (int i = 0; i < 4; ++i) {
        if (code == CBN_SELENDOK && id == kLayerBoxes[i]) {
            selectionEnded(i);
            return TRUE;
        }
        if (code == BN_CLICKED && id == kLayerButtons[i]) {
            layerButton(i, i < 2);
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CBublePage2::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgComboDelete) {
        // Only boxes 2 and 3 allow deleting. The message is consumed in every case, also when it
        // concerns the various or the own entry, which both stay.
        for (int i = 2; i < 4; ++i)
            if (msg->hwnd == boxes[i].GetSafeHwnd()) {
                const int index = static_cast<int>(msg->lParam);
                if (!isVarious(i, index) && !isOwn(i, index)) {
                    if (!CModule::slotAs<DeleteComboLayerFn>(common.DeleteComboLayer)(kKeyWords[i], &boxes[i], index)) {
                        sheet->EndDialog(-1);
                        return TRUE;
                    }
                    // The selected entry may be the deleted one, so the first entry is selected.
                    indices[i] = 0;
                    UpdateData(FALSE);
                }
                return TRUE;
            }
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

int32_t CBublePage2::layerDialog()
{
    // No layer button has been used yet. The loop takes 0 as nothing done and opens the sheet
    // again; only -1 ends it.
    if (lastBox < 0) return 0;
    const int32_t answer = CModule::slotAs<LayerDlgFn>(common.LayerDlg)(kKeyWords[lastBox], 0, 1);
    // After the button of box 0 it is box 1 that goes back to its first entry, and the reverse.
    // Both share the key word 8, and OnInitDialog finds the pressed box's own layer by its text.
    // Boxes 2 and 3 reset themselves.
    if (answer == 1) indices[kResetAfter[lastBox]] = 0;
    return answer;
}

void CBublePage2::store()
{
    for (int i = 0; i < 4; ++i) {
        // The field is cleared first, so the various entry or no selection is stored as an empty
        // name, the form from which OnInitDialog recognises it. The texts come from the combo
        // boxes, so the page's window must still exist.
        std::fill(record->layers[i], record->layers[i] + kEditLayerRoom, u'\0');
        if (indices[i] >= 0 && !isVarious(i, indices[i]))
            SafeCopyText(itemText(boxes[i], indices[i]).GetString(), record->layers[i], kEditLayerRoom);
    }
}

// ---------------------------------------------------------------- the sheet

BEGIN_MESSAGE_MAP(CBubleSheet, CEditTabSheet)
    ON_BN_CLICKED(kSettings, onSettings)
    ON_BN_CLICKED(kHelp, onHelp)
END_MESSAGE_MAP()

CBubleSheet::CBubleSheet(DescEditRecord* record, TZDataItemingBar* bar, TZDataItemingNet* net, int32_t flag,
                         CWnd* parent)
    : CEditTabSheet(IDD, parent), record(record), itemingBar(bar), itemingNet(net), flag(flag)
{
    // The pages receive the sheet before its constructor has finished; page 2 already writes
    // usable there.
    page1.reset(new (std::nothrow) CBublePage1(record, this));
    page2.reset(new (std::nothrow) CBublePage2(record, this));
    if (!page1 || !page2) usable = false;
}

CBubleSheet::~CBubleSheet() = default;

BOOL CBubleSheet::OnInitDialog()
{
    CEditTabSheet::OnInitDialog();
    openPages(IDD, usable, {page1.get(), page2.get()});
    return TRUE;
}

void CBubleSheet::endWith(int code)
{
    // Stays set for the rest of the sheet's life, so page 2 takes its first choices from the
    // record only once.
    reopened = true;
    EndDialog(code);
}

void CBubleSheet::onSettings()
{
    if (page1->GetSafeHwnd()) page1->UpdateData(TRUE);
    // Fetches the selections into the indices before the windows go; the next OnInitDialog starts
    // from them.
    if (page2->GetSafeHwnd()) page2->UpdateData(TRUE);
    endWith(kSettingsRequest);
}

void CBubleSheet::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CBubleSheet::OnOK()
{
    // A page whose window was never created is skipped, and the record keeps its values for it.
    if (page1->GetSafeHwnd()) page1->store();
    if (page2->GetSafeHwnd()) {
        page2->UpdateData(TRUE);
        page2->store();
    }
    EndDialog(IDOK);
}

void CBubleSheet::itemizingSettings()
{
    MConcreteDll settings;
    if (!settings.bindAll()) return;
    const CString caption = EditDbString(6120, 100);
    char16_t text[100] = {};
    // The caption is copied into a buffer of fixed size, since the settings function takes it as a
    // plain array.
    SafeCopyText(caption.GetString(), text, 100);
    // Only the answer 1 sets the flag in the record. It is never cleared here, so a later cancel
    // of the settings or of the sheet does not take it back.
    if (CModule::slotAs<ConcreteExport::SettingsBarAndNetEx2>(settings.SettingsBarAndNetEx2)(itemingBar, itemingNet,
                                                                                               flag, 2, text) == 1)
        record->itemSettingsChanged = 1;
}

// ---------------------------------------------------------------- the entry point's loop

int32_t RunBubleDlg(DescEditRecord* record, TZDataItemingBar* bar, TZDataItemingNet* net, int32_t flag)
{
    std::unique_ptr<CBubleSheet> sheet(
        new (std::nothrow) CBubleSheet(record, bar, net, flag, CWnd::FromHandle(record->mainWindow)));
    if (!sheet) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return -1;
    }
    for (;;) {
        const int32_t code = static_cast<int32_t>(sheet->DoModal());
        switch (code) {
        case 1:
        case 2: return code;
        case kLayerRequest:
            // A layer dialog that fails ends the loop with the request code, so the caller can
            // tell it from -1, which stands for a sheet that could not be created or opened.
            if (sheet->page2->layerDialog() == -1) return kLayerRequest;
            break;
        case kMaskRequest: sheet->page1->chooseMask(record->mainWindow); break;
        case kSettingsRequest: sheet->itemizingSettings(); break;
        default: return -1;
        }
    }
}
