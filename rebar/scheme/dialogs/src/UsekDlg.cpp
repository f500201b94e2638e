/*
 * Edits the text style, heights, factors and colour of segment texts and, for oblique lines, also
 * the line type, colour and weight. A load or loadEdited overload copies a record into the public
 * members before DoModal, DoDataExchange and the handlers keep members and controls in step, and a
 * matching store or storeEdited writes them back after OK. The plain variants also write the
 * registry. The edited variants use an empty text or an undetermined marker for a value that
 * differs between the edited objects, mirrored by a bit in DiffFlags. Loading a line record sets
 * linePart, which switches on the additional controls.
 */
#include "UsekDlg.h"

#include <algorithm>
#include <cstring>

#include "BarDllApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "SchemeCutParam.h"
#include "SchemeRecords.h"
#include "SchemeRegistry.h"
#include "SchemeTextSizes.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

using SchemeTexts::FillNames;
using SchemeTexts::FindName;
using SchemeTexts::PlottedToStorage;

namespace {

constexpr int kHelpId = 9;
constexpr int32_t kHelpTopic = 83;
constexpr int32_t kObliqueCaption = 5764;
constexpr int32_t kFactorDecimals = 2;
// The text buffers of the conversions and of the style dialog.
constexpr int kTextChars = 195, kStyleDialogChars = 260;
constexpr size_t kCutStyleChars = 255;
// The kinds the two height edits post: the plotted side and the drawing-unit side.
constexpr uint8_t kPlotted = 0, kDrawing = 1;

// Text id and value of the offered lineweights, hundredths of a millimetre (-1 by layer, -2 by block,
// -3 the default), in the list's order.
constexpr struct {
    int32_t text;
    int32_t value;
} kLineWeights[] = {
    {6724, -1}, {6725, -2}, {6726, -3}, {6700, 0},   {6701, 5},   {6702, 9},   {6703, 13},  {6704, 15},  {6705, 18},
    {6706, 20}, {6707, 25}, {6708, 30}, {6709, 35},  {6710, 40},  {6711, 50},  {6712, 53},  {6713, 60},  {6714, 70},
    {6715, 80}, {6716, 90}, {6717, 100}, {6718, 106}, {6719, 120}, {6720, 140}, {6721, 158}, {6722, 200}, {6723, 211},
};

using ColorDialogFn = int32_t (*)(int32_t* colorIndex, int32_t* rgb);
// Empty when nothing is selected, since GetCurSel is then -1; storeEdited reads an empty name as
// undetermined.
std::u16string SelectedText(CComboBox& combo)
{
    const int at = combo.GetCurSel();
    if (at < 0) return {};
    CString entry;
    combo.GetLBText(at, entry);
    return entry.GetString();
}

// The text stays empty when the formatting function could not be bound, so callers get a blank
// field and not a stale one.
std::u16string Format(UnitsAndInputs& units, double value, int32_t precision)
{
    char16_t buffer[400] = {};
    units.bindFormatFunctions();
    if (units.FormatujDouble) units.formatujDouble(buffer, value, precision);
    return buffer;
}
// An empty text in the edit sets the bit and keeps the field; any other clears it and writes the field.
void TakeEdited(const std::u16string& text, uint32_t bit, uint32_t& flags, double& field, double value)
{
    if (text.empty()) {
        flags |= bit;
        return;
    }
    flags &= ~bit;
    field = value;
}
// The same rule as TakeEdited for a name: empty sets the bit and leaves the field, anything else
// is copied with its length limited by kSchemeNameCopy.
void TakeEditedName(const std::u16string& text, uint32_t bit, uint32_t& flags, char16_t (&field)[kSchemeTextChars])
{
    if (text.empty()) {
        flags |= bit;
        return;
    }
    flags &= ~bit;
    CopySchemeText(field, text.c_str(), kSchemeNameCopy);
}
// A colour has no empty text, so kColorUndetermined in the index plays that part. Index and RGB
// share one bit and are taken or left together.
void TakeEditedColor(int32_t index, int32_t rgb, uint32_t bit, uint32_t& flags, int32_t& fieldIndex, int32_t& fieldRgb)
{
    if (index == usekDlg::kColorUndetermined) {
        flags |= bit;
        return;
    }
    flags &= ~bit;
    fieldIndex = index;
    fieldRgb = rgb;
}

// The host's colour dialog on the index and RGB; a confirmed colour repaints its swatch at once.
void PickColor(int32_t& index, int32_t& rgb, CColorStatic& swatch)
{
    CBarDllApp* app = BarDllApp();
    auto dialog = app ? reinterpret_cast<ColorDialogFn>(app->acadColorDlg) : nullptr;
    // The host's dialog works directly on the caller's members through the pointers; a zero answer
    // skips the repaint, and a missing function makes the button do nothing.
    if (!dialog || !dialog(&index, &rgb)) return;
    swatch.color = static_cast<COLORREF>(rgb);
    swatch.Invalidate();
    swatch.UpdateWindow();
}

}  // namespace

BEGIN_MESSAGE_MAP(usekDlg, CDialog)
    ON_CBN_SELCHANGE(1046, onStyle)
    ON_CBN_SELCHANGE(1050, onLineType)
    ON_CBN_SELCHANGE(1054, onLineWeight)
    ON_BN_CLICKED(1049, onTextColor)
    ON_BN_CLICKED(1052, onLineColor)
    ON_BN_CLICKED(1081, onStyleDialog)
    ON_BN_CLICKED(kHelpId, onHelp)
    ON_MESSAGE(SchemeDialogs::kParentMessage, onTextSize)
END_MESSAGE_MAP()

usekDlg::usekDlg(UnitsAndInputs* units, UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_units(units), m_plotted(kPlotted, units), m_drawing(kDrawing, units)
{
    // SizeTextScale decides which of the two height edits the user may type in: OnInitDialog
    // disables the drawing-unit side when it is set and the plotted side otherwise.
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    m_sizeTextScale = concrete.SizeTextScale;
    // The size functions have to be bound before a load, because loadTexts converts the height at
    // once. The units pointer is used here unchecked and must not be null.
    m_units->bindTextSizeFunctions();
}

// Shared by the three load overloads. One stored height becomes two texts, the plotted and the
// drawing-unit one.
void usekDlg::loadTexts(const char16_t* style, double height, double width, double gap, int32_t index, int32_t rgb)
{
    SchemeTexts::SizeTexts(*m_units, height, drawingHeight, plottedHeight);
    // The factors live in the dialog as text and the store methods parse that text again, so the
    // precision shown here is also the precision kept after OK.
    widthFactor = Format(*m_units, width, kFactorDecimals);
    gapFactor = Format(*m_units, gap, kFactorDecimals);
    styleName = style;
    colorIndex = index;
    colorRgb = rgb;
    m_textColor.color = static_cast<COLORREF>(rgb);
}

void usekDlg::load(const SchemeSettings& s)
{
    loadTexts(s.SegTStyle, s.Height, s.WFactor, s.GapFactor, s.ColACAD, s.ColRGB);
}

void usekDlg::load(const SchemeCutParam& cut)
{
    loadTexts(cut.segmentTextStyle, cut.textHeight, cut.widthFactor, cut.gapFactor, cut.colorIndex, cut.colorRgb);
}

void usekDlg::load(const SchemeLineSettings& lines)
{
    loadTexts(lines.SegTStyle, lines.Height, lines.WFactor, lines.GapFactor, lines.ColACAD, lines.ColRGB);
    lineType = lines.LineType;
    lineColorIndex = lines.LColACAD;
    lineColorRgb = lines.LColRGB;
    m_lineColor.color = static_cast<COLORREF>(lines.LColRGB);
    lineWeight = lines.LWEIGHT;
    // Must be set before DoModal: OnInitDialog and DoDataExchange test it to decide whether the
    // line controls are bound and filled.
    linePart = true;
}

// Loads the record as usual and then blanks what its bits mark as differing, so the order of the
// two steps matters. Left untouched, a blank comes back through storeEdited as the same bit.
void usekDlg::loadEdited(const SchemeSettings& s)
{
    load(s);
    const uint32_t bits = s.DiffFlags;
    if (bits & SchemeSettings::kDiffSegTStyle) styleName.clear();
    // Both sides are blanked, since they show the same height; storeEdited looks at the plotted
    // one to decide.
    if (bits & SchemeSettings::kDiffHeight) plottedHeight.clear(), drawingHeight.clear();
    if (bits & SchemeSettings::kDiffWFactor) widthFactor.clear();
    if (bits & SchemeSettings::kDiffGapFactor) gapFactor.clear();
    if (bits & SchemeSettings::kDiffColACAD) colorIndex = kColorUndetermined, colorRgb = 0, m_textColor.color = 0;
}

void usekDlg::loadEdited(const SchemeLineSettings& lines)
{
    load(lines);
    const uint32_t bits = lines.DiffFlags;
    if (bits & SchemeLineSettings::kDiffSegTStyle) styleName.clear();
    if (bits & SchemeLineSettings::kDiffHeight) plottedHeight.clear(), drawingHeight.clear();
    if (bits & SchemeLineSettings::kDiffWFactor) widthFactor.clear();
    if (bits & SchemeLineSettings::kDiffGapFactor) gapFactor.clear();
    if (bits & SchemeLineSettings::kDiffColACAD) colorIndex = kColorUndetermined, colorRgb = 0, m_textColor.color = 0;
    if (bits & SchemeLineSettings::kDiffLineType) lineType.clear();
    if (bits & SchemeLineSettings::kDiffLColACAD)
        lineColorIndex = kColorUndetermined, lineColorRgb = 0, m_lineColor.color = 0;
    if (bits & SchemeLineSettings::kDiffLWEIGHT) lineWeight = kWeightUndetermined;
}

void usekDlg::store(SchemeSettings& s, TzRegistry& registry) const
{
    CopySchemeText(s.SegTStyle, styleName.c_str(), kSchemeNameCopy);
    // The plotted text is the one converted, even when the user typed in the drawing-unit edit:
    // onTextSize has already brought the plotted edit into line.
    s.Height = PlottedToStorage(*m_units, plottedHeight);
    s.WFactor = win::toDouble(widthFactor.c_str());
    s.GapFactor = win::toDouble(gapFactor.c_str());
    s.ColRGB = colorRgb;
    s.ColACAD = colorIndex;
    WriteSchemeSegmentTexts(registry, s);
}

void usekDlg::store(SchemeCutParam& cut, TzRegistry& registry) const
{
    // A style name longer than 255 characters is cut, so one of 300 loses its last 45. The field
    // is zeroed first, so nothing of a longer earlier name remains behind a shorter new one.
    const size_t length = std::min(styleName.size(), kCutStyleChars);
    std::memset(cut.segmentTextStyle, 0, sizeof cut.segmentTextStyle);
    std::memcpy(cut.segmentTextStyle, styleName.data(), length * sizeof(char16_t));
    cut.textHeight = PlottedToStorage(*m_units, plottedHeight);
    cut.widthFactor = win::toDouble(widthFactor.c_str());
    cut.gapFactor = win::toDouble(gapFactor.c_str());
    cut.colorRgb = colorRgb;
    cut.colorIndex = colorIndex;
    WriteSchemeCutSegmentTexts(registry, cut);
}

void usekDlg::store(SchemeLineSettings& lines, TzRegistry& registry) const
{
    CopySchemeText(lines.SegTStyle, styleName.c_str(), kSchemeNameCopy);
    lines.Height = PlottedToStorage(*m_units, plottedHeight);
    lines.WFactor = win::toDouble(widthFactor.c_str());
    lines.GapFactor = win::toDouble(gapFactor.c_str());
    lines.ColRGB = colorRgb;
    lines.ColACAD = colorIndex;
    CopySchemeText(lines.LineType, lineType.c_str(), kSchemeNameCopy);
    lines.LColACAD = lineColorIndex;
    lines.LColRGB = lineColorRgb;
    lines.LWEIGHT = lineWeight;
    WriteSchemeObliqueLines(registry, lines);
}

void usekDlg::storeEdited(SchemeSettings& s) const
{
    TakeEditedName(styleName, SchemeSettings::kDiffSegTStyle, s.DiffFlags, s.SegTStyle);
    // The conversion is an argument and runs even for an empty text; TakeEdited then drops the
    // result, so the stored height stays.
    TakeEdited(plottedHeight, SchemeSettings::kDiffHeight, s.DiffFlags, s.Height,
               PlottedToStorage(*m_units, plottedHeight));
    TakeEdited(widthFactor, SchemeSettings::kDiffWFactor, s.DiffFlags, s.WFactor, win::toDouble(widthFactor.c_str()));
    TakeEdited(gapFactor, SchemeSettings::kDiffGapFactor, s.DiffFlags, s.GapFactor, win::toDouble(gapFactor.c_str()));
    TakeEditedColor(colorIndex, colorRgb, SchemeSettings::kDiffColACAD, s.DiffFlags, s.ColACAD, s.ColRGB);
}

void usekDlg::storeEdited(SchemeLineSettings& lines) const
{
    uint32_t& bits = lines.DiffFlags;
    TakeEditedName(styleName, SchemeLineSettings::kDiffSegTStyle, bits, lines.SegTStyle);
    TakeEdited(plottedHeight, SchemeLineSettings::kDiffHeight, bits, lines.Height,
               PlottedToStorage(*m_units, plottedHeight));
    TakeEdited(widthFactor, SchemeLineSettings::kDiffWFactor, bits, lines.WFactor, win::toDouble(widthFactor.c_str()));
    TakeEdited(gapFactor, SchemeLineSettings::kDiffGapFactor, bits, lines.GapFactor, win::toDouble(gapFactor.c_str()));
    TakeEditedColor(colorIndex, colorRgb, SchemeLineSettings::kDiffColACAD, bits, lines.ColACAD, lines.ColRGB);
    TakeEditedName(lineType, SchemeLineSettings::kDiffLineType, bits, lines.LineType);
    TakeEditedColor(lineColorIndex, lineColorRgb, SchemeLineSettings::kDiffLColACAD, bits, lines.LColACAD,
                    lines.LColRGB);
    // Weights need a marker of their own, because negative numbers are real choices here: -1 is by
    // layer, -2 by block and -3 the default.
    if (lineWeight == kWeightUndetermined) {
        bits |= SchemeLineSettings::kDiffLWEIGHT;
    } else {
        bits &= ~SchemeLineSettings::kDiffLWEIGHT;
        lines.LWEIGHT = lineWeight;
    }
}

void usekDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1014, m_plotted);
    DDX_Control(dx, 1047, m_drawing);
    DDX_Control(dx, 1046, m_styles);
    DDX_Control(dx, 1051, m_textColor);
    // These controls are bound only for oblique lines; DDX_Control cannot attach to an id that the
    // template lacks.
    if (linePart) {
        DDX_Control(dx, 1050, m_lineTypes);
        DDX_Control(dx, 1053, m_lineColor);
        DDX_Control(dx, 1054, m_weights);
    }
    // DDX_Text works on CString, so the texts pass through local copies and return to the members
    // only when saving.
    CString plotted(plottedHeight.c_str()), drawing(drawingHeight.c_str()), width(widthFactor.c_str()),
        gap(gapFactor.c_str());
    DDX_Text(dx, 1014, plotted);
    DDX_Text(dx, 1047, drawing);
    DDX_Text(dx, 1015, width);
    DDX_Text(dx, 1048, gap);
    if (dx->m_bSaveAndValidate) {
        plottedHeight = plotted.GetString();
        drawingHeight = drawing.GetString();
        widthFactor = width.GetString();
        gapFactor = gap.GetString();
    } else {
        // Selections are only set here and not read on saving; onStyle, onLineType and
        // onLineWeight carry them into the members. A name that is not found gives -1, which
        // clears the selection.
        m_styles.SetCurSel(FindName(m_styles, styleName));
        if (linePart) {
            m_lineTypes.SetCurSel(FindName(m_lineTypes, lineType));
            int selected = -1;
            // The match goes by item data and not by position: weight 25 selects the entry made
            // from kLineWeights[10]. A weight outside the list, such as the undetermined marker,
            // leaves nothing selected.
            for (int i = 0; i < m_weights.GetCount(); ++i)
                if (static_cast<int32_t>(m_weights.GetItemData(i)) == lineWeight) selected = i;
            m_weights.SetCurSel(selected);
        }
    }
}

// Appends to lineWeights, so it expects the list to be empty, as it is for an object shown once.
void usekDlg::buildLineWeights()
{
    char16_t buffer[100] = {};
    for (const auto& weight : kLineWeights) {
        // Whatever the text database answers (-1, a count, or nothing at all), the entry is made.
        CallTzODBCStringW(13, weight.text, buffer, 100, 0, nullptr, 0);
        buffer[99] = u'\0';
        lineWeights.push_back({weight.value, buffer});
    }
}

// Used at start and again after the style dialog, which may have changed the drawing's styles.
void usekDlg::fillStyles() { FillNames(m_styles, CallGetTextStyleName); }

BOOL usekDlg::OnInitDialog()
{
    // The base call attaches the controls and runs a first exchange while the combo boxes are
    // still unfilled. The selections therefore take effect only with the UpdateData at the end,
    // after the lists are complete.
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, m_nIDTemplate);
    fillStyles();
    (m_sizeTextScale ? m_drawing : m_plotted).EnableWindow(FALSE);
    if (linePart) {
        char16_t caption[100] = {};
        // Without the text the template's own caption stays.
        if (CallTzODBCStringW(13, kObliqueCaption, caption, 100, 0, nullptr, 0) > 0) {
            caption[99] = u'\0';
            SetWindowText(caption);
        }
        FillNames(m_lineTypes, CallGetLineType);
        buildLineWeights();
        m_weights.ResetContent();
        for (const LineWeight& weight : lineWeights) {
            // The value is attached at the index AddString returns, so it stays with its label
            // wherever the box puts the entry.
            const int at = m_weights.AddString(weight.label.c_str());
            // Going through intptr_t keeps the sign: -1 is stored as a pointer-wide -1 and
            // onLineWeight gets -1 back by the reverse casts.
            m_weights.SetItemData(at, static_cast<DWORD_PTR>(static_cast<intptr_t>(weight.value)));
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void usekDlg::onStyle()
{
    // Brings the typed heights and factors into the members; the style has to be read separately,
    // as the exchange does not save selections.
    UpdateData(TRUE);
    styleName = SelectedText(m_styles);
}

void usekDlg::onLineType()
{
    UpdateData(TRUE);
    lineType = SelectedText(m_lineTypes);
}

void usekDlg::onLineWeight()
{
    const int at = m_weights.GetCurSel();
    // Without a selection the weight stays as it was, so an undetermined one remains undetermined.
    if (at >= 0) lineWeight = static_cast<int32_t>(static_cast<intptr_t>(m_weights.GetItemData(at)));
}

void usekDlg::onTextColor() { PickColor(colorIndex, colorRgb, m_textColor); }

void usekDlg::onLineColor() { PickColor(lineColorIndex, lineColorRgb, m_lineColor); }

void usekDlg::onStyleDialog()
{
    // Typed values must be saved first, because the closing UpdateData(FALSE) writes the members
    // over the edits.
    UpdateData(TRUE);
    char16_t name[kStyleDialogChars] = {};
    CallTextStyleDlg(name);
    name[kStyleDialogChars - 1] = u'\0';
    // The list is refilled before the lookup, so the test below sees the styles as they are after
    // the dialog.
    fillStyles();
    // A style that vanished in the style dialog gives way to the standard one.
    styleName = FindName(m_styles, styleName) < 0 ? std::u16string(u"STANDARD") : std::u16string(name);
    UpdateData(FALSE);
}

void usekDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// Handles the message a height edit posts, with its kind in wParam, and rewrites the opposite
// edit. Only the windows change here; the members follow at the next UpdateData(TRUE).
LRESULT usekDlg::onTextSize(WPARAM kind, LPARAM)
{
    const bool plotted = kind == kPlotted;
    CEditTextSize& changed = plotted ? m_plotted : m_drawing;
    CEditTextSize& other = plotted ? m_drawing : m_plotted;
    CString text;
    changed.GetWindowText(text);
    std::u16string result;
    // An emptied edit empties its partner without a conversion. Turning it into a number would
    // replace the blank that stands for an undetermined height in an edit.
    if (!text.IsEmpty()) result = SchemeTexts::OtherSide(*m_units, plotted, text.GetString());
    other.SetWindowText(result.c_str());
    other.Invalidate();
    return 0;
}
