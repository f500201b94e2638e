/*
 * Shows the small modal warnings of the bar dialogs and reports the answer as DoModal's result. In
 * each OnInitDialog the base call comes first, because its data exchange attaches the control
 * members. The database translation follows, and texts set by hand come last, so the translation
 * cannot replace them. The extra buttons end a dialog with 17, 18 or 21, which a caller can tell
 * from the standard OK (1) and Cancel (2).
 */
#include "BarWarnings.h"

#include "DbTextFormat.h"
#include "DialogTexts.h"
#include "win/text.h"

namespace {
// The diameter sign drawn by the character code of the markup statics.
const int32_t kDiameterSign[] = {198};

// Lets a missing mark or material print as nothing, so the text formatter does not get a null
// string.
const char16_t* orEmpty(const char16_t* text) { return text ? text : u""; }
}  // namespace

CBarWarning::CBarWarning(const char16_t* text, CWnd* parent) : CDialog(IDD, parent), markText(orEmpty(text)) {}

void CBarWarning::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1292, message);
    DDX_Control(dx, 1291, other);
}

BOOL CBarWarning::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    CString pattern;
    // The pattern is the static's own text, so it is read after the translation; read earlier, it
    // would still be the template's wording.
    message.GetWindowText(pattern);
    message.SetWindowText(
        FormatDbTextArgs(pattern.GetString(), {DbTextArgument::text(markText.c_str())}).c_str());
    SetWindowText(DbTextIn(5101, 100).c_str());
    return TRUE;
}

void CBarWarning::OnOther() { EndDialog(18); }

BEGIN_MESSAGE_MAP(CBarWarning, CDialog)
    ON_BN_CLICKED(1291, OnOther)
END_MESSAGE_MAP()

CBarWarning_1::CBarWarning_1(const uint32_t* marks, const double* diameters, const char16_t* firstMaterial,
                             const char16_t* secondMaterial, CWnd* parent)
    : CDialog(IDD, parent), marks(marks), diameters(diameters), firstMaterial(firstMaterial),
      secondMaterial(secondMaterial)
{
}

// The diameter comes in metres and is shown in millimetres with one decimal: 0.012 gives "12.0". A
// null material has to be replaced before the call, as OnInitDialog does with orEmpty.
std::u16string CBarWarning_1::barLine(const char16_t* format, uint32_t mark, double diameter,
                                      const char16_t* material)
{
    const std::u16string millimetres = win::format(u"%.1f", diameter * 1000);
    return FormatDbTextArgs(format, {DbTextArgument::integer(int32_t(mark)),
                                     DbTextArgument::text(millimetres.c_str()), DbTextArgument::text(material)});
}

void CBarWarning_1::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1298, note);
    DDX_Control(dx, 1296, firstLine);
    DDX_Control(dx, 1297, secondLine);
}

// The arrays are read here and not in the constructor, so the caller keeps them alive until the
// dialog has opened. Each one given must hold two entries, the first for firstLine and the second
// for secondLine.
BOOL CBarWarning_1::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    firstLine.setParams(kDiameterSign, 1);
    secondLine.setParams(kDiameterSign, 1);
    // Kept in a local because both lines are built from the same pattern through its c_str().
    const std::u16string format = DbTextIn(5494, 100);
    // Missing arrays read as zeros rather than being read through a null pointer.
    const uint32_t mark0 = marks ? marks[0] : 0, mark1 = marks ? marks[1] : 0;
    const double d0 = diameters ? diameters[0] : 0, d1 = diameters ? diameters[1] : 0;
    firstLine.setText(barLine(format.c_str(), mark0, d0, orEmpty(firstMaterial)).c_str());
    secondLine.setText(barLine(format.c_str(), mark1, d1, orEmpty(secondMaterial)).c_str());
    note.SetWindowText(DbTextIn(5495, 200).c_str());
    SetWindowText(DbTextIn(5101, 100).c_str());
    return TRUE;
}

// Cancel and Escape take the OK path, so the caller gets the same result however this notice is
// closed.
void CBarWarning_1::OnCancel() { OnOK(); }

CBarWarning_2::CBarWarning_2(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CBarWarning_2::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The one warning here that asks for no icon; its texts come from the template and its
    // translation alone.
    PrepareBarDialog(*this, IDD, false);
    return TRUE;
}

// The diameter is read through its pointer at once, a null one counting as 0, while null strings
// are dealt with when the dialog opens.
CBmWarning::CBmWarning(const double* diameter, const char16_t* material, const char16_t* mark, CWnd* parent)
    : CDialog(IDD, parent), diameter(diameter ? *diameter : 0), material(material), mark(mark)
{
}

// Here the diameter is already in millimetres, unlike in barLine, and is rounded to a whole
// number: 12.0 gives "12".
std::u16string CBmWarning::message(const char16_t* format, double diameter, const char16_t* material,
                                   const char16_t* mark)
{
    const std::u16string millimetres = win::format(u"%.0f", diameter);
    return FormatDbTextArgs(format, {DbTextArgument::text(millimetres.c_str()), DbTextArgument::text(material),
                                     DbTextArgument::text(mark)});
}

void CBmWarning::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, 1007, text);
}

BOOL CBmWarning::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    okButton.SetWindowText(DbTextIn(5852, 100).c_str());
    text.setText(message(DbTextIn(5851, 256).c_str(), diameter, orEmpty(material), orEmpty(mark)).c_str());
    text.setParams(kDiameterSign, 1);
    return TRUE;
}

CCutWarning::CCutWarning(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CCutWarning::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    SetWindowText(DbTextIn(5101, 100).c_str());
    return TRUE;
}

void CCutWarning::OnOther() { EndDialog(21); }

BEGIN_MESSAGE_MAP(CCutWarning, CDialog)
    ON_BN_CLICKED(1055, OnOther)
END_MESSAGE_MAP()

CWarning2D_Dlg::CWarning2D_Dlg(uint8_t secondWording, CWnd* parent) : CDialog(IDD, parent), secondWording(secondWording)
{
}

void CWarning2D_Dlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, 1007, text);
}

BOOL CWarning2D_Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    SetWindowText(DbTextIn(5101, 500).c_str());
    // Any non-zero secondWording picks 5747 with button text 5745, zero picks 5746 with 5744; the
    // message and its button must come from the same pair.
    text.SetWindowText(DbTextIn(secondWording ? 5747 : 5746, 500).c_str());
    okButton.SetWindowText(DbTextIn(secondWording ? 5745 : 5744, 500).c_str());
    return TRUE;
}

void CWarning2D_Dlg::OnOther() { EndDialog(17); }

BEGIN_MESSAGE_MAP(CWarning2D_Dlg, CDialog)
    ON_BN_CLICKED(1295, OnOther)
END_MESSAGE_MAP()
