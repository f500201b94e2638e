/*
 * Edits the settings of a LineData in three dialogs, each built on the one before: colour, weight
 * and kind, then a spacing factor with the row height that follows from it, then two companion
 * lines and a linetype. Each constructor copies the current values into members, OnInitDialog
 * fills the controls, and OnOK writes back to the line objects. In these steps every class calls
 * its base first, because the derived part needs the controls and values already in place.
 */
#include "LineSettings.h"

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "TableData.h"
#include "TablesDLL.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
constexpr UINT kTranslatedAs = 150;  // the three dialogs share the texts of the first
constexpr int32_t kIcon = 135;
constexpr int32_t kLineWeights = 12;  // getValue code: the lineweight entries by index

// The list being filled; set only while the drawing hands out its names.
CComboBox* g_namesList = nullptr;
// The callback has no parameter for the target list, so it finds it in g_namesList. Names arriving
// while no list is set are ignored.
void AddName(const char16_t* name)
{
    if (g_namesList && name) g_namesList->AddString(name);
}

std::u16string FactorText(double factor) { return win::format(u"%f", factor); }
}  // namespace

// ---------------------------------------------------------------- one line
BEGIN_MESSAGE_MAP(LineSettings1, CDialog)
    ON_BN_CLICKED(1138, onColour)
    ON_BN_CLICKED(1143, onHelp)
END_MESSAGE_MAP()

LineSettings1::LineSettings1(LineData* line, InsertTable* table, CWnd* parent, UINT templateId)
    : CDialog(templateId, parent), m_line(line), m_table(table), m_kind(line ? line->lineType : 0)
{
    // A null line is allowed: the dialog then opens with defaults, and OnOK has nothing to write
    // to.
    if (line) m_colour.setColor(line->colour);
}

void LineSettings1::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1140, m_colour);
    DDX_Control(dx, 1137, m_weights);
    // m_kind is the zero-based position in the radio group that starts at 1014: 0 is the first
    // button, -1 means none is checked.
    DDX_Radio(dx, 1014, m_kind);
}

BOOL LineSettings1::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateTableDialog(m_hWnd, kTranslatedAs);
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon))) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    CString caption;
    GetWindowText(caption);
    // Adds the title to the caption the window already has instead of replacing it.
    SetWindowText((std::u16string(caption.GetString()) + m_title).c_str());
    fillLineWeights(m_weights, m_line ? m_line->lineWeight : 0);
    return TRUE;
}

// Without a table the list stays empty. If no entry has the given weight nothing is selected, and
// TakeLineWeight later keeps the old value.
void FillLineWeights(CComboBox& list, InsertTable* table, int32_t weight)
{
    list.ResetContent();
    if (!table) return;
    // The table ends its list with a null entry; a bound keeps a table that never does from looping.
    for (int32_t i = 0; i < 1000; ++i) {
        LineWeightName* entry = nullptr;
        table->getValue(kLineWeights, i, &entry);
        if (!entry) break;
        if (!entry->name) continue;
        const int at = list.AddString(entry->name);
        // The weight travels as item data, because the position in the list need not equal i when
        // nameless entries are skipped. Going through intptr_t keeps the sign, so -1 comes back as
        // -1.
        list.SetItemData(at, static_cast<DWORD_PTR>(static_cast<intptr_t>(entry->value)));
        if (entry->value == weight) list.SetCurSel(at);
    }
}

// The call must hand out its names before it returns, since the target list is forgotten right
// after it.
void AddNamesThrough(CComboBox& list, intptr_t (*call)(void (*)(const char16_t*)))
{
    g_namesList = &list;
    call(AddName);
    g_namesList = nullptr;
}

void TakeLineWeight(CComboBox& list, int32_t& weight)
{
    const int at = list.GetCurSel();
    if (at >= 0) weight = static_cast<int32_t>(static_cast<intptr_t>(list.GetItemData(at)));
}

void ChooseSwatchColour(CDialog& dialog, SlideColor& swatch)
{
    dialog.UpdateData(TRUE);
    int32_t index = swatch.getColor();
    // The index goes in as the present colour and comes back as the chosen one; with any result
    // but 1 the swatch keeps its colour.
    if (CallColorDlg(&index, 1) == 1) swatch.setColor(index);
}

void LineSettings1::onHelp() { ShowHelpTopic(m_hWnd, helpTopic()); }

void LineSettings1::OnOK()
{
    // The base call fetches the radio choice into m_kind, so it must precede the copying. It ends
    // the modal loop but does not yet destroy the controls, which can still be read below.
    CDialog::OnOK();
    if (!m_line) return;
    m_line->lineType = m_kind;
    m_line->colour = m_colour.getColor();
    takeLineWeight(m_weights, m_line->lineWeight);
}

// ---------------------------------------------------------------- with the spacing factor
LineSettings2::LineSettings2(UnitsAndInputs* units, LineData* line, InsertTable* table, CWnd* parent,
                             UINT templateId)
    : LineSettings1(line, table, parent, templateId), m_factorEdit(0, 2),
      m_factorText(FactorText(line ? line->offset : 0)), m_units(units),
      m_rowHeight(line ? (1 + 2 * line->offset) * line->height : 0)
{
}

void LineSettings2::DoDataExchange(CDataExchange* dx)
{
    LineSettings1::DoDataExchange(dx);
    DDX_Control(dx, 1139, m_factorEdit);
    DDX_Control(dx, 1144, m_rowDrawing);
    DDX_Control(dx, 1145, m_rowPaper);
}

BOOL LineSettings2::OnInitDialog()
{
    LineSettings1::OnInitDialog();
    m_factorEdit.SetWindowText(m_factorText.c_str());
    m_factorEdit.setFormat(2, nullptr);
    m_factorEdit.reformat();
    // Both fields are bound to the same m_rowHeight, and each is given the other as its partner.
    m_rowDrawing.bind(m_units, &m_rowHeight, 1, &m_rowPaper);
    m_rowPaper.bind(m_units, &m_rowHeight, 0, &m_rowDrawing);
    const bool paper = GetSizeTextScale();
    // Only one of the two height fields accepts input, depending on GetSizeTextScale.
    m_rowPaper.EnableWindow(paper);
    m_rowDrawing.EnableWindow(!paper);
    m_rowDrawing.showValue();
    m_rowPaper.showValue();
    // Notification is switched on last, when all three fields already hold their first values.
    m_factorEdit.setNotify(true);
    m_rowDrawing.setNotify(true);
    m_rowPaper.setNotify(true);
    return TRUE;
}

// Keeps row height = (1 + 2 * factor) * line height. With height 2.5 a factor of 0.5 gives 5;
// entering 5 gives 0.5 * (5 - 2.5) / 2.5 = 0.5 again. The way back divides by the height and is
// skipped when that is not positive.
void LineSettings2::keepInStep(UINT control)
{
    const double base = m_line ? m_line->height : 0;
    if (control == 1139) {
        CString text;
        m_factorEdit.GetWindowText(text);
        m_factorText = text.GetString();
        m_rowHeight = (1 + 2 * win::toDouble(m_factorText.c_str())) * base;
        m_rowDrawing.showValue();
        m_rowPaper.showValue();
    } else if ((control == 1144 || control == 1145) && base > 0) {
        m_factorText = FactorText(0.5 * (m_rowHeight - base) / base);
        m_factorEdit.SetWindowText(m_factorText.c_str());
        m_factorEdit.reformat();
    }
}

// The editors' messages carry the control's id in wParam. They are used up here and not dispatched
// further.
BOOL LineSettings2::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kTableEnter || msg->message == kTableEscape || msg->message == kTableFocusLost) {
        keepInStep(static_cast<UINT>(msg->wParam));
        return TRUE;
    }
    return LineSettings1::PreTranslateMessage(msg);
}

void LineSettings2::OnOK()
{
    LineSettings1::OnOK();
    if (!m_line) return;
    CString text;
    // Reads the field itself, so a factor typed but not yet confirmed counts too. Only the factor
    // is stored; the row height is derived from it and the line's own height stays unchanged.
    if (m_factorEdit.m_hWnd) {
        m_factorEdit.GetWindowText(text);
        m_factorText = text.GetString();
    }
    m_line->offset = win::toDouble(m_factorText.c_str());
}

// ---------------------------------------------------------------- rows with their companion lines
BEGIN_MESSAGE_MAP(LineSettings3, LineSettings2)
    ON_BN_CLICKED(1004, onSecondColour)
    ON_BN_CLICKED(1005, onThirdColour)
    ON_CBN_SELCHANGE(1050, onLinetype)
END_MESSAGE_MAP()

LineSettings3::LineSettings3(UnitsAndInputs* units, LineData* line, InsertTable* table, LineData* second,
                             LineData* third, CWnd* parent, UINT templateId)
    : LineSettings2(units, line, table, parent, templateId), m_secondHeight(second ? second->height : 0),
      m_linetype(third && third->getText() ? third->getText() : u""), m_second(second), m_third(third)
{
    // Either companion line may be null; its controls then show defaults and OnOK skips it.
    if (second) m_secondColour.setColor(second->colour);
    if (third) m_thirdColour.setColor(third->colour);
}

void LineSettings3::DoDataExchange(CDataExchange* dx)
{
    LineSettings2::DoDataExchange(dx);
    DDX_Control(dx, 1154, m_secondColour);
    DDX_Control(dx, 1146, m_secondWeights);
    DDX_Control(dx, 1141, m_secondDrawing);
    DDX_Control(dx, 1142, m_secondPaper);
    DDX_Control(dx, 1050, m_linetypes);
    DDX_Control(dx, 1155, m_thirdColour);
    DDX_Control(dx, 1147, m_thirdWeights);
}

BOOL LineSettings3::OnInitDialog()
{
    LineSettings2::OnInitDialog();
    fillLineWeights(m_secondWeights, m_second ? m_second->lineWeight : 0);
    // As with the row height, two fields share one number, here m_secondHeight.
    m_secondDrawing.bind(m_units, &m_secondHeight, 1, &m_secondPaper);
    m_secondPaper.bind(m_units, &m_secondHeight, 0, &m_secondDrawing);
    const bool paper = GetSizeTextScale();
    m_secondPaper.EnableWindow(paper);
    m_secondDrawing.EnableWindow(!paper);
    m_secondDrawing.showValue();
    m_secondPaper.showValue();
    m_linetypes.ResetContent();
    AddNamesThrough(m_linetypes, CallGetLineType);
    // Clears the selection first, so a linetype missing from the drawing's names shows as no
    // choice. m_linetype still keeps its name, and OnOK writes that back.
    m_linetypes.SetCurSel(-1);
    for (int i = 0; i < m_linetypes.GetCount(); ++i) {
        CString entry;
        m_linetypes.GetLBText(i, entry);
        // Case is ignored, so "DASHED" finds "Dashed"; the first match wins.
        if (win::compareNoCase(std::u16string_view(entry.GetString()), m_linetype) == 0) {
            m_linetypes.SetCurSel(i);
            break;
        }
    }
    fillLineWeights(m_thirdWeights, m_third ? m_third->lineWeight : 0);
    return TRUE;
}

void LineSettings3::onLinetype()
{
    UpdateData(TRUE);
    const int at = m_linetypes.GetCurSel();
    // Without a selection the last known name stays in force.
    if (at < 0) return;
    CString entry;
    m_linetypes.GetLBText(at, entry);
    m_linetype = entry.GetString();
}

void LineSettings3::OnOK()
{
    LineSettings2::OnOK();
    if (m_second) {
        m_second->colour = m_secondColour.getColor();
        takeLineWeight(m_secondWeights, m_second->lineWeight);
        // Taken from the number the two height fields are bound to, not from their text.
        m_second->height = m_secondHeight;
    }
    if (m_third) {
        m_third->setLinetype(m_linetype.c_str());
        m_third->colour = m_thirdColour.getColor();
        takeLineWeight(m_thirdWeights, m_third->lineWeight);
    }
}
