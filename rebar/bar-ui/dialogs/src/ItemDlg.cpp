/*
 * Lets the user choose a numbering style and a separator from two lists and shows the resulting
 * item label as a sample. ChooseItemStyle is the way in: it seeds the dialog with the caller's two
 * indices, runs it modally and writes them back only on OK. Both indices point into the tables
 * below, so the order of the tables is part of what callers hold. Each confirmed selection pulls
 * the controls into the members and rebuilds the sample from them.
 */
#include "ItemDlg.h"

#include <string>

#include "ContextHelp.h"
#include "DialogTexts.h"

const char16_t* const CItemDlg::kSeparators[8] = {u".", u",", u"-", u"_", u";", u"/", u"|", u"\\"};
const char16_t* const CItemDlg::kStyles[3] = {u"1,2,3,....", u"a,b,c,....", u"A,B,C,...."};

CItemDlg::CItemDlg(int32_t mark, int32_t style, int32_t separator, CWnd* parent)
    : CDialog(IDD, parent), numberingStyle(style), separatorIndex(separator), markNumber(mark)
{
}

CItemDlg::~CItemDlg() = default;

BEGIN_MESSAGE_MAP(CItemDlg, CDialog)
    ON_CBN_SELENDOK(1198, onSelectionConfirmed)
    ON_CBN_SELENDOK(1199, onSelectionConfirmed)
    ON_BN_CLICKED(1003, onHelp)
END_MESSAGE_MAP()

BOOL CItemDlg::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }

void CItemDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1198, separatorBox);
    DDX_Control(dx, 1199, styleBox);
    DDX_Control(dx, 1274, sample);
    DDX_CBIndex(dx, 1199, numberingStyle);
    DDX_CBIndex(dx, 1198, separatorIndex);
    DDX_Text(dx, 1274, sampleText);
}

BOOL CItemDlg::OnInitDialog()
{
    // The base call runs the first exchange before the lists have their strings, so each selection
    // is set again after its list is filled.
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    for (const char16_t* s : kSeparators) separatorBox.AddString(s);
    separatorBox.SetCurSel(separatorIndex);
    for (const char16_t* s : kStyles) styleBox.AddString(s);
    styleBox.SetCurSel(numberingStyle);
    updateSample();
    UpdateData(FALSE);
    return TRUE;
}

void CItemDlg::updateSample()
{
    CString separator;
    if (separatorIndex >= 0 && separatorIndex < separatorBox.GetCount()) separatorBox.GetLBText(separatorIndex, separator);
    static const char16_t* const kFirst[3] = {u"1", u"a", u"A"};
    // An index outside the table gives an empty sub-number. Mark 12 with style 1 and separator 0
    // makes the sample end in "12.a".
    const char16_t* first = numberingStyle >= 0 && numberingStyle < 3 ? kFirst[numberingStyle] : u"";
    // Prefix, mark, separator, first sub-number: the pattern is ours, so no text of the database is a format.
    std::u16string text = DbTextIn(5155, 101);
    for (char c : std::to_string(markNumber)) text += static_cast<char16_t>(c);
    text += separator.GetString();
    text += first;
    sampleText = CString(text.c_str());
    if (sample.GetSafeHwnd()) sample.SetWindowText(sampleText);
}

void CItemDlg::onSelectionConfirmed()
{
    if (UpdateData(TRUE)) updateSample();
}

void CItemDlg::onHelp() { ShowHelpTopic(m_hWnd, 33); }

bool ChooseItemStyle(CWnd* page, int32_t mark, int32_t& style, int32_t& separator)
{
    CItemDlg dialog(mark, style, separator, page);
    if (dialog.DoModal() != IDOK) return false;
    style = dialog.numberingStyle;
    separator = dialog.separatorIndex;
    return true;
}
