/*
 * Edits a radius or diameter mask in which three-character codes such as &R1 stand for values, and
 * shows how it reads with sample values. A double click in the code list appends a code; typing
 * rebuilds the preview. Both paths fetch the edit's text, change the members and write them back
 * through DoDataExchange, where m_exchanging keeps the dialog's own writes from being taken for
 * typing.
 */
#include "DiameterDlg.h"

#include <utility>

#include "BarDllApp.h"
#include "ContextHelp.h"
#include "SchemePreview.h"

namespace {

constexpr int kHelpId = 9;
constexpr int32_t kHelpTopic = 87;
constexpr size_t kCodeChars = 3;
// Row 0 is for the radius, row 1 for the diameter. The columns run parallel to kSamples and to the
// list's lines, so one index serves all three.
constexpr const char16_t* kCodes[2][5] = {{u"&R1", u"&R2", u"&R3", u"&R4", u"&R5"},
                                          {u"&D1", u"&D2", u"&D3", u"&D4", u"&D5"}};
constexpr const char16_t* kSamples[5] = {u"250", u"0.250", u"12", u"25", u"25"};

// Any mode other than kDiameter counts as radius.
int ModeIndex(int mode) { return mode == DiameterDlg::kDiameter ? 1 : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(DiameterDlg, CDialog)
    ON_LBN_DBLCLK(DiameterDlg::kCodeList, onCodeDoubleClick)
    ON_EN_CHANGE(DiameterDlg::kMaskEdit, onMaskChanged)
    ON_BN_CLICKED(kHelpId, onHelp)
END_MESSAGE_MAP()

DiameterDlg::DiameterDlg(const std::u16string& initialMask, int mode, CWnd* parent)
    : CDialog(kTemplate, parent), mask(initialMask), m_mode(ModeIndex(mode))
{
    const DiameterMaskCodes codes = LoadDiameterMaskCodes(m_mode == 1);
    for (size_t i = 0; i < lines.size(); ++i) lines[i] = codes.entries[i];
    caption = codes.label;
}

// Replaces the codes of the given mode only and copies everything else: in radius mode "R=&R1"
// gives "R=250", while "&D1" or "&R9" stays as typed.
std::u16string DiameterDlg::Preview(std::u16string_view mask, int mode)
{
    const auto& codes = kCodes[ModeIndex(mode)];
    std::u16string result;
    for (size_t i = 0; i < mask.size(); ++i) {
        bool replaced = false;
        if (mask[i] == u'&' && mask.size() - i >= kCodeChars) {
            for (size_t code = 0; code < 5 && !replaced; ++code) {
                if (mask.compare(i, kCodeChars, codes[code]) != 0) continue;
                result += kSamples[code];
                // Skips two characters; the loop's own increment passes the third.
                i += kCodeChars - 1;
                replaced = true;
            }
        }
        if (!replaced) result += mask[i];
    }
    return result;
}

void DiameterDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kCodeList, m_codes);
    if (dx->m_bSaveAndValidate) {
        CString maskText;
        DDX_Text(dx, kMaskEdit, maskText);
        mask = maskText.GetString();
        return;
    }
    // A text set again would put the caret of the mask being typed back to its start.
    m_exchanging = true;
    for (const auto& [id, value] : {std::pair<int, const std::u16string*>{kMaskEdit, &mask}, {kPreview, &preview}}) {
        CString shown;
        GetDlgItemText(id, shown);
        if (std::u16string_view(shown.GetString()) != *value) SetDlgItemText(id, value->c_str());
    }
    // The change notification arrives while the text is being set, so the flag can fall once the
    // loop ends.
    m_exchanging = false;
}

BOOL DiameterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, kTemplate);
    SetWindowText(caption.c_str());
    m_codes.ResetContent();
    for (const std::u16string& line : lines) m_codes.AddString(line.c_str());
    preview = Preview(mask, m_mode);
    UpdateData(FALSE);
    return TRUE;
}

void DiameterDlg::onCodeDoubleClick()
{
    // The list position is used as the code index, so the list must keep the order in which
    // OnInitDialog added the lines. Without a selection it is negative.
    const int at = m_codes.GetCurSel();
    if (at < 0 || at >= static_cast<int>(lines.size())) return;
    UpdateData(TRUE);
    mask += kCodes[m_mode][at];
    // Appended here because the write-back below runs with m_exchanging set, and onMaskChanged
    // then returns without rebuilding the preview.
    preview += kSamples[at];
    UpdateData(FALSE);
}

void DiameterDlg::onMaskChanged()
{
    if (m_exchanging) return;
    UpdateData(TRUE);
    preview = Preview(mask, m_mode);
    UpdateData(FALSE);
}

void DiameterDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
