/*
 * Runs the two dialogs that edit how table texts look: style, height, width factor, colour and
 * line weight. The constructors copy the text records into Style members, OnInitDialog fills the
 * controls from them, and applyToData writes the result back to the records on OK or through
 * endWith. A Style bundles the controls and values of one text, so the second dialog reuses
 * exchangeStyle, initStyle and applyStyle for its two extra texts.
 */
#include "TextSettings.h"

#include "CallFunctions.h"
#include "LineSettings.h"
#include "TableData.h"
#include "TablesDLL.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
constexpr UINT kTranslatedAs = 140;  // both dialogs share the texts of the first
constexpr int32_t kIcon = 135;

std::u16string FactorText(double factor) { return win::format(u"%f", factor); }
}  // namespace

// ---------------------------------------------------------------- one text
BEGIN_MESSAGE_MAP(TextSettings1, CDialog)
    ON_BN_CLICKED(1138, onColour)
    ON_CBN_SELCHANGE(1147, onStyle)
    ON_BN_CLICKED(1148, onNewStyle)
END_MESSAGE_MAP()

TextSettings1::TextSettings1(UnitsAndInputs* units, TextData* text, InsertTable* table, CWnd* parent,
                             UINT templateId)
    : CDialog(templateId, parent), m_units(units), m_text(text), m_table(table)
{
    // A null record leaves the Style at its initial values; a null style name becomes an empty
    // text.
    if (text) {
        m_main.name = text->getStyle() ? text->getStyle() : u"";
        m_main.factorText = FactorText(text->widthFactor);
        m_main.height = text->height;
        m_colour.setColor(text->colour);
    }
    // Both edits work on the one m_main.height, in drawing and in paper size, and know each other
    // as partner. The height must keep its address while the edits live.
    m_main.drawing.bind(units, &m_main.height, 1, &m_main.paper);
    m_main.paper.bind(units, &m_main.height, 0, &m_main.drawing);
    m_icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon));
}

void TextSettings1::exchangeStyle(CDataExchange* dx, Style& style, int list, int drawing, int paper, int factor)
{
    DDX_Control(dx, list, style.list);
    DDX_Control(dx, drawing, style.drawing);
    DDX_Control(dx, paper, style.paper);
    DDX_Control(dx, factor, style.factorEdit);
    DDX_CBIndex(dx, list, style.index);
    // The factor passes through a CString for DDX_Text: when saving it returns the edit's text,
    // when loading it carries the stored text to the edit.
    CString text(style.factorText.c_str());
    DDX_Text(dx, factor, text);
    style.factorText = text.GetString();
}

void TextSettings1::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    exchangeStyle(dx, m_main, 1147, 1149, 1150, 1151);
    DDX_Control(dx, 1140, m_colour);
    DDX_Control(dx, 1137, m_weights);
}

void TextSettings1::initStyle(Style& style)
{
    style.list.ResetContent();
    AddNamesThrough(style.list, CallGetTextStyleName);
    SelectComboText(style.list, style.name.c_str());
    // Taken after the selection, because the next UpdateData(FALSE) puts the list back to this
    // index.
    style.index = style.list.GetCurSel();
    const bool paper = GetSizeTextScale();
    // Just one of the two size edits is open for typing, but both show the same height.
    style.paper.EnableWindow(paper);
    style.drawing.EnableWindow(!paper);
    style.drawing.showValue();
    style.paper.showValue();
    style.factorEdit.reformat();
}

BOOL TextSettings1::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateTableDialog(m_hWnd, kTranslatedAs);
    if (m_icon) {
        SetIcon(m_icon, TRUE);
        SetIcon(m_icon, FALSE);
    }
    CString caption;
    // Read after the translation, so m_title is appended to whatever caption that leaves.
    GetWindowText(caption);
    SetWindowText((std::u16string(caption.GetString()) + m_title).c_str());
    initStyle(m_main);
    FillLineWeights(m_weights, m_table, m_text ? m_text->lineWeight : 0);
    return TRUE;
}

void TextSettings1::factorFromStyle(Style& style)
{
    // Fetches the new selection first; otherwise the UpdateData(FALSE) below would put the list
    // back to the old index.
    UpdateData(TRUE);
    const int at = style.list.GetCurSel();
    CString name;
    if (at >= 0) style.list.GetLBText(at, name);
    style.factorText = FactorText(CallGetTextStyleWidthFactor(name.GetString()));
    UpdateData(FALSE);
    style.factorEdit.reformat();
}

void TextSettings1::ChooseSwatch(SlideColor& swatch) { ChooseSwatchColour(*this, swatch); }

void TextSettings1::applyStyle(Style& style, TextData& text)
{
    // The edit shows the factor with one decimal: the stored factor is what it shows.
    if (style.factorEdit.m_hWnd) {
        // A factor of 0.84 from a record is therefore stored as 0.8 on OK, even if nobody touched
        // the edit.
        style.factorEdit.reformat();
        CString shown;
        style.factorEdit.GetWindowText(shown);
        style.factorText = shown.GetString();
    }
    // Without a valid selection the record keeps its style name, while height and factor are still
    // written.
    if (style.list.m_hWnd && style.index >= 0 && style.index < style.list.GetCount()) {
        CString name;
        style.list.GetLBText(style.index, name);
        style.name = name.GetString();
        text.setStyle(style.name.c_str());
    }
    text.height = style.height;
    text.widthFactor = win::toDouble(style.factorText.c_str());
}

void TextSettings1::applyToData()
{
    if (!m_text) return;
    applyStyle(m_main, *m_text);
    m_text->colour = m_colour.getColor();
    TakeLineWeight(m_weights, m_text->lineWeight);
}

void TextSettings1::endWith(int32_t code)
{
    // EndDialog does not read the controls, so they are fetched here; in OnOK the base class does
    // it.
    UpdateData(TRUE);
    applyToData();
    EndDialog(code);
}

void TextSettings1::OnOK()
{
    CDialog::OnOK();
    applyToData();
}

// ---------------------------------------------------------------- the body cells with two companions
BEGIN_MESSAGE_MAP(TextSettings2, TextSettings1)
    ON_BN_CLICKED(1148, onNewMainStyle)
    ON_BN_CLICKED(1001, onNewSecondStyle)
    ON_BN_CLICKED(1002, onNewThirdStyle)
    ON_BN_CLICKED(1004, onSecondColour)
    ON_BN_CLICKED(1007, onThirdColour)
    ON_CBN_SELCHANGE(1005, onSecondStyle)
    ON_CBN_SELCHANGE(1006, onThirdStyle)
END_MESSAGE_MAP()

TextSettings2::TextSettings2(UnitsAndInputs* units, TextData* text, InsertTable* table, TextData* second,
                             TextData* third, CWnd* parent, UINT templateId)
    : TextSettings1(units, text, table, parent, templateId), m_secondText(second), m_thirdText(third)
{
    // Prepares both companions the same way. The edits are bound even when a record is null, since
    // initStyle shows their values regardless.
    for (auto [style, record, swatch] : {std::tuple{&m_second, second, &m_secondColour},
                                         std::tuple{&m_third, third, &m_thirdColour}}) {
        if (record) {
            style->name = record->getStyle() ? record->getStyle() : u"";
            style->factorText = FactorText(record->widthFactor);
            style->height = record->height;
            swatch->setColor(record->colour);
        }
        style->drawing.bind(units, &style->height, 1, &style->paper);
        style->paper.bind(units, &style->height, 0, &style->drawing);
    }
}

void TextSettings2::DoDataExchange(CDataExchange* dx)
{
    TextSettings1::DoDataExchange(dx);
    exchangeStyle(dx, m_second, 1005, 1101, 1152, 1153);
    exchangeStyle(dx, m_third, 1006, 1102, 1155, 1156);
    DDX_Control(dx, 1154, m_secondColour);
    DDX_Control(dx, 1157, m_thirdColour);
    DDX_Control(dx, 1146, m_secondWeights);
}

BOOL TextSettings2::OnInitDialog()
{
    // Must come first: its data exchange attaches the lists and edits that initStyle works on.
    TextSettings1::OnInitDialog();
    initStyle(m_second);
    initStyle(m_third);
    FillLineWeights(m_secondWeights, m_table, m_secondText ? m_secondText->lineWeight : 0);
    return TRUE;
}

void TextSettings2::applyToData()
{
    TextSettings1::applyToData();
    if (m_secondText) {
        applyStyle(m_second, *m_secondText);
        m_secondText->colour = m_secondColour.getColor();
        TakeLineWeight(m_secondWeights, m_secondText->lineWeight);
    }
    // The third record has no lineweight of its own here.
    if (m_thirdText) {
        applyStyle(m_third, *m_thirdText);
        m_thirdText->colour = m_thirdColour.getColor();
    }
}
