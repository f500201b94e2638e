/*
 * Edits the dimension settings of a concrete drawing on working copies, with a preview that
 * follows colours and text position. The constructor copies the record into members, the controls
 * change those, and OnOK alone writes them back. Each size has two edits, one for paper and one
 * for drawing scale, bound to the same value; m_sizeTextScale decides which of the two can be
 * typed in. Colours live as indexes in the buttons and are turned into RGB for the preview.
 */
#include "DimensionDlg.h"

#include <algorithm>
#include <string>

#include "CallFunctions.h"
#include "ConcreteFrame.h"
#include "ContextHelp.h"
#include "EditDialogControls.h"
#include "TZDataConcreteDim.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
// The paper and drawing edit of each size, in the order of the working sizes: text height, offset over
// the line, boundary mark, extension line length, overshoot, minimum offset.
constexpr UINT kPaper[DimensionDlg::kSizes] = {1014, 1017, 1021, 1025, 1027, 1029};
// Both ID tables, the sizes array in the constructor and the fields array in OnOK share one order.
// A new or moved size has to change in all of them, or a value ends up in another field.
constexpr UINT kDrawing[DimensionDlg::kSizes] = {1013, 1016, 1018, 1024, 1026, 1028};
constexpr UINT kOffsetLabel = 1110;

// Buttons and record hold colour indexes, the preview wants a COLORREF; this is the one place that
// converts between them.
COLORREF Rgb(int32_t index) { return static_cast<COLORREF>(CallGetRGBColor(index, 7)); }
}  // namespace

BEGIN_MESSAGE_MAP(DimensionDlg, CDialog)
    ON_BN_CLICKED(1009, onTextColour)
    ON_BN_CLICKED(1010, onLineColour)
    ON_BN_CLICKED(1011, onMarkColour)
    ON_BN_CLICKED(1012, onExtensionColour)
    ON_BN_CLICKED(1032, onTextOverLine)
    ON_BN_CLICKED(1003, onTextStyle)
    ON_BN_CLICKED(1001, onHelp)
END_MESSAGE_MAP()

DimensionDlg::DimensionDlg(TZDataConcreteDim* record, CWnd* parent)
    : CDialog(IDD, parent), m_widthFactor(TZEdit::kReal, 1), m_units(std::make_unique<UnitsAndInputs>()),
      m_record(record), m_icon(LoadConcreteIcon())
{
    // A null record is accepted: the dialog then opens on the members' initial values, and OnOK
    // stores nothing.
    if (m_record) {
        m_widthText = CString(win::format(u"%f", m_record->WidthFactor).c_str());
        m_textOverLine = m_record->TextOverDimLine ? 1 : 0;
        m_extendAlways = m_record->ExtendLinealways ? 1 : 0;
        const double sizes[kSizes] = {m_record->TextHeight, m_record->OffTextOverDimLine, m_record->BoundaryMarkSize,
                                      m_record->ExtensionLineLength, m_record->ExtensionLineOver,
                                      m_record->ExtensionLineMinOff};
        for (int i = 0; i < kSizes; ++i) m_sizes[i] = sizes[i];
    }
    // The current settings decide, not the record edited (without them the drawing sizes are typed).
    m_sizeTextScale = GetSizeTextScale();
    for (int i = 0; i < kSizes; ++i) {
        // Size i owns edit 2i for paper and 2i + 1 for drawing, so size 1, the offset over the
        // line, has edits 2 and 3. Both point at the same m_sizes entry and know each other as
        // partner. The edits keep working on that address, so m_sizes must remain a member that
        // does not move.
        m_edits[2 * i].attach(m_units.get(), &m_sizes[i], EditAlongScale::kPaper, &m_edits[2 * i + 1]);
        m_edits[2 * i + 1].attach(m_units.get(), &m_sizes[i], EditAlongScale::kDrawing, &m_edits[2 * i]);
    }
    // The buttons keep their colours visible on the picture's background.
    const auto background = static_cast<int32_t>(m_preview.background());
    if (m_record) {
        m_textColour.setColorIndexOnBackground(m_record->TextColor, background);
        m_lineColour.setColorIndexOnBackground(m_record->DimLineColor, background);
        m_markColour.setColorIndexOnBackground(m_record->BoundaryMarkColor, background);
        m_extensionColour.setColorIndexOnBackground(m_record->ExtensionLineColor, background);
    }
}

DimensionDlg::~DimensionDlg() = default;

// Maps a control ID to its button. An ID not named here gets the extension line button, whose own
// ID is 1023, so there is always a valid reference to return.
ColorBtn& DimensionDlg::colourButton(UINT id)
{
    switch (id) {
    case 1019: return m_textColour;
    case 1020: return m_lineColour;
    case 1022: return m_markColour;
    default: return m_extensionColour;
    }
}

void DimensionDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1109, m_preview);
    DDX_Control(dx, 1023, m_extensionColour);
    DDX_Control(dx, 1022, m_markColour);
    DDX_Control(dx, 1020, m_lineColour);
    DDX_Control(dx, 1019, m_textColour);
    DDX_Control(dx, 1004, m_styles);
    DDX_Control(dx, 1015, m_widthFactor);
    for (int i = 0; i < kSizes; ++i) {
        DDX_Control(dx, kPaper[i], m_edits[2 * i]);
        DDX_Control(dx, kDrawing[i], m_edits[2 * i + 1]);
    }
    // Only the width factor and the two check boxes travel as values. The sizes have no DDX_Text
    // line because their edits are tied to m_sizes by attach.
    DDX_Text(dx, 1015, m_widthText);
    DDX_Check(dx, 1032, m_textOverLine);
    DDX_Check(dx, 1055, m_extendAlways);
    // Read on saving only: in the other direction fillStyles sets the selection, and at the first
    // exchange the list is still empty.
    if (dx->m_bSaveAndValidate) m_selected = m_styles.GetCurSel();
}

BOOL DimensionDlg::OnInitDialog()
{
    // The base call runs the first data exchange, which connects the controls to their windows.
    // Everything below that touches a control has to come after it.
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    for (int i = 0; i < kSizes; ++i) {
        m_edits[2 * i].refresh();
        m_edits[2 * i + 1].refresh();
        // Of each pair one edit is open and the other locked, according to the scale setting.
        m_edits[2 * i].EnableWindow(m_sizeTextScale);
        m_edits[2 * i + 1].EnableWindow(!m_sizeTextScale);
    }
    m_widthFactor.reformat();
    fillStyles(m_record ? m_record->getDimTextStyle() : nullptr);
    m_preview.setTextColor(Rgb(m_textColour.colorIndex()));
    m_preview.setPen1Color(Rgb(m_lineColour.colorIndex()));
    m_preview.setPen2Color(Rgb(m_markColour.colorIndex()));
    m_preview.setPen3Color(Rgb(m_extensionColour.colorIndex()));
    // Comes last because it narrows what the loop above has enabled for the offset edits. It also
    // reads all controls back, so the style list and the width text must already be in place.
    onTextOverLine();
    return TRUE;
}

// Fills the list through a callback that has no parameter for its target: fillComboTarget tells it
// where to add and is cleared again straight after. The wanted style is matched exactly, letter
// case included. If it is missing or null the first entry is taken, and an empty list gives -1.
void DimensionDlg::fillStyles(const char16_t* selected)
{
    m_styles.ResetContent();
    fillComboTarget = &m_styles;
    CallGetTextStyleName(AddToFillCombo);
    fillComboTarget = nullptr;
    int found = -1;
    if (selected)
        for (int i = 0; i < m_styles.GetCount() && found < 0; ++i) {
            CString name;
            m_styles.GetLBText(i, name);
            if (std::u16string(name.GetString()) == selected) found = i;
        }
    if (found < 0 && m_styles.GetCount() > 0) found = 0;
    m_styles.SetCurSel(found);
    // Kept in step by hand, so that OnOK and onTextStyle see the right entry without another data
    // exchange.
    m_selected = found;
}

// Shared by the four colour buttons; the member pointer names the preview setter that belongs to
// the button. Any result but 1 from the colour dialog leaves button and preview as they were.
void DimensionDlg::chooseColour(ColorBtn& button, void (DimensionSlide::*set)(COLORREF))
{
    int32_t index = button.colorIndex();
    if (CallColorDlg(&index, 1) != 1) return;
    button.setColorIndex(index);
    button.Invalidate(TRUE);
    (m_preview.*set)(Rgb(index));
    m_preview.Invalidate(TRUE);
}

void DimensionDlg::onTextColour() { chooseColour(m_textColour, &DimensionSlide::setTextColor); }
void DimensionDlg::onLineColour() { chooseColour(m_lineColour, &DimensionSlide::setPen1Color); }
void DimensionDlg::onMarkColour() { chooseColour(m_markColour, &DimensionSlide::setPen2Color); }
void DimensionDlg::onExtensionColour() { chooseColour(m_extensionColour, &DimensionSlide::setPen3Color); }

void DimensionDlg::onTextOverLine()
{
    // Fetches the new state of the check box; without it the members would still hold the state
    // before the click.
    UpdateData(TRUE);
    m_preview.setStyle(m_textOverLine != 0 ? 1 : 0);
    m_preview.Invalidate(TRUE);
    if (CWnd* label = GetDlgItem(kOffsetLabel)) label->EnableWindow(m_textOverLine != 0);
    const bool over = m_textOverLine == 1;
    // Edits 2 and 3 are the offset's pair. With the text over the line and paper sizes in use,
    // edit 2 is open and 3 locked; with the text not over the line both are locked.
    m_edits[2].EnableWindow(over && m_sizeTextScale);
    m_edits[3].EnableWindow(over && !m_sizeTextScale);
}

void DimensionDlg::onTextStyle()
{
    UpdateData(TRUE);
    char16_t buffer[kStyleBuffer] = {};
    if (m_selected >= 0) {
        CString name;
        m_styles.GetLBText(m_selected, name);
        const std::u16string text(name.GetString());
        // At most kStyleBuffer - 1 characters are copied into the zeroed buffer, which leaves the
        // terminator in place.
        text.copy(buffer, std::min<size_t>(text.size(), kStyleBuffer - 1));
    }
    CallTextStyleDlg(buffer);
    // The style dialog has had the buffer to write in, so the last character is set to zero again
    // before it is read as a string.
    buffer[kStyleBuffer - 1] = 0;
    // The list is built anew because the style dialog may have changed which styles exist; the
    // name in the buffer becomes the selection if it is found.
    fillStyles(buffer);
}

void DimensionDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void DimensionDlg::OnOK()
{
    UpdateData(TRUE);
    if (m_record) {
        m_record->WidthFactor = win::toDouble(m_widthText.GetString());
        // Pointers in the order of m_sizes, the mirror of the constructor's array.
        double* const fields[kSizes] = {&m_record->TextHeight, &m_record->OffTextOverDimLine,
                                        &m_record->BoundaryMarkSize, &m_record->ExtensionLineLength,
                                        &m_record->ExtensionLineOver, &m_record->ExtensionLineMinOff};
        for (int i = 0; i < kSizes; ++i) *fields[i] = m_sizes[i];
        m_record->TextOverDimLine = m_textOverLine != 0;
        m_record->ExtendLinealways = m_extendAlways != 0;
        m_record->TextColor = m_textColour.colorIndex();
        m_record->DimLineColor = m_lineColour.colorIndex();
        m_record->BoundaryMarkColor = m_markColour.colorIndex();
        m_record->ExtensionLineColor = m_extensionColour.colorIndex();
        // An empty list (no styles, or no base plug-in) keeps the style the record had.
        if (m_selected >= 0) {
            CString name;
            m_styles.GetLBText(m_selected, name);
            m_record->setDimTextStyle(name.GetString());
        }
    }
    // Closes the dialog directly, since the data has been fetched above; CDialog::OnOK would run
    // the exchange a second time.
    EndDialog(IDOK);
}
