/*
 * Edits the styles, heights, widths, layers, masks and bubbles of item marks, either for one set
 * of values or for several that differ. load or loadEdited fills the members, DoDataExchange moves
 * them to and from the controls, and store or storeEdited writes them back. loadEdited belongs
 * with storeEdited, where a blank text or a third check state means that the value is to stay.
 * Heights and diameter are held twice, as plotted and as drawing text, and onTextSize derives one
 * from the other. Several buttons end the dialog with their own id, so the members carry the state
 * from one showing to the next.
 */
#include "SchemeItemingDlg.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "BarDllApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "SchemePicks.h"
#include "SchemeRecords.h"
#include "SchemeRegistry.h"
#include "SchemeTextSizes.h"
#include "TZConcreteLayer.h"
#include "TZDataConcrete.h"
#include "TZDataIteming.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

using SchemeTexts::FindName;
using SchemeTexts::PlottedToStorage;
using SchemeTexts::SizeTexts;

namespace {

constexpr int kHelpId = 9;
constexpr int32_t kHelpTopic = 86;
constexpr int32_t kLayerListFailed = 5177;
constexpr int32_t kFactorDecimals = 2, kBubbleFactorDecimals = 0;
constexpr int kStyleDialogChars = 260;
constexpr int kTextChars = 195;
constexpr double kTiny = 1e-6;
// The sides the text-size edits post, and their pairs: number height, bubble diameter, description height.
constexpr uint8_t kPlotted = 0, kDrawing = 1;
// These travel as the edit's tag in the second message parameter; onTextSize takes a value other
// than 1 and 2 as the description pair.
constexpr int32_t kNumberPair = 1, kBubblePair = 2, kDescriptionPair = 4;
constexpr uint16_t kNumberKeyWord = 7, kBubbleKeyWord = 8, kDescriptionKeyWord = 11;
constexpr int32_t kFallbackColor = 7;

enum : int {
    kNumberLayerCombo = 1063, kNumberStyle = 1064, kNumberDrawing = 1065, kNumberWidth = 1066,
    kByFactor = 1067, kByDiameter = 1068, kBubbleLayerCombo = 1069, kFactor = 1070, kBubbleDrawing = 1072,
    kBubblePlotted = 1073, kDescriptionLayerCombo = 1074, kDescriptionStyle = 1075, kDescriptionDrawing = 1076,
    kDescriptionWidth = 1077, kPreview = 1078, kNumberPlotted = 1079, kNumberStyleDialog = 1082,
    kDescriptionStyleDialog = 1010, kDescriptionPlotted = 1015, kMainBubble = 1184, kExtraBubble = 1185,
};
constexpr int kEndingButtons[] = {
    SchemeItemingDlg::kMainMask,      SchemeItemingDlg::kExtendedMask,  SchemeItemingDlg::kPickDiameter,
    SchemeItemingDlg::kNumberGroups, SchemeItemingDlg::kBubbleGroups, SchemeItemingDlg::kDescriptionGroups,
};

// A null pointer gives an empty text. The length is bounded by the capacity because a completely
// filled field need not end in a zero.
std::u16string Text(const char16_t* text, size_t capacity = kSchemeTextChars)
{
    return text ? std::u16string(text, win::lengthBounded(text, capacity)) : std::u16string();
}
double Number(const std::u16string& text) { return win::toDouble(text.c_str()); }

// An empty text sets the unchanged bit and keeps the field; any other clears the bit and writes it.
template <typename Write>
void TakeEdited(bool undetermined, uint32_t bit, uint32_t& bits, Write write)
{
    // For a typed width of 0.8 the bit is cleared and the field written; for a blank width the bit
    // is set and write is not called, so the old number survives.
    if (undetermined) {
        bits |= bit;
        return;
    }
    bits &= ~bit;
    write();
}

COLORREF GroupColor(TZConcreteLayer* layers, uint16_t keyWord)
{
    // Stays in force when there is no layer object or it lacks the function, so a colour comes out
    // in that case too.
    int32_t index = kFallbackColor;
    char16_t name[kSchemeTextChars] = {}, linetype[kSchemeTextChars] = {};
    if (layers && layers->GetParamsGroup) layers->GetParamsGroup(keyWord, name, &index, linetype);
    return static_cast<COLORREF>(CallGetRGBColor(index, kFallbackColor));
}

}  // namespace

BEGIN_MESSAGE_MAP(SchemeItemingDlg, CDialog)
    ON_BN_CLICKED(kHelpId, onHelp)
    ON_MESSAGE(SchemeDialogs::kParentMessage, onTextSize)
END_MESSAGE_MAP()

SchemeItemingDlg::SchemeItemingDlg(UnitsAndInputs* units, TZConcreteLayer* layers, CWnd* parent)
    : CDialog(kTemplate, parent), m_units(units), m_layers(layers), m_numberDrawingEdit(kDrawing, units),
      m_numberPlottedEdit(kPlotted, units), m_bubbleDrawingEdit(kDrawing, units), m_bubblePlottedEdit(kPlotted, units),
      m_descriptionDrawingEdit(kDrawing, units), m_descriptionPlottedEdit(kPlotted, units)
{
    // SizeTextScale decides for the whole dialog which side of a size can be typed: the plotted
    // one when it is set, otherwise the drawing one.
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    m_sizeTextScale = concrete.SizeTextScale;
    // units is used without a check, so the caller must pass a valid object, and it must outlive
    // the dialog, which keeps the pointer.
    m_units->bindTextSizeFunctions();
    // Both edits of a pair get the same tag; the side given to their constructors tells them apart
    // in onTextSize.
    for (auto [edit, pair] : {std::pair{&m_numberDrawingEdit, kNumberPair}, {&m_numberPlottedEdit, kNumberPair},
                              {&m_bubbleDrawingEdit, kBubblePair}, {&m_bubblePlottedEdit, kBubblePair},
                              {&m_descriptionDrawingEdit, kDescriptionPair}, {&m_descriptionPlottedEdit, kDescriptionPair}})
        edit->tag = pair;
    for (CEditAbsDouble* edit : {&m_numberWidth, &m_descriptionWidth, &m_factor}) {
        edit->precision = kFactorDecimals;
        edit->units = units;
    }
    m_numberLayers.keyWord = kNumberKeyWord;
    m_bubbleLayers.keyWord = kBubbleKeyWord;
    m_descriptionLayers.keyWord = kDescriptionKeyWord;
    // LayerCombo ignores Delete while this pointer is null.
    for (LayerCombo* combo : {&m_numberLayers, &m_bubbleLayers, &m_descriptionLayers}) combo->layers = layers;
}

// Text height relative to the bubble: 2.5 over 5 gives 0.5. A numerator below 0.000001 gives 0,
// and otherwise a denominator that small gives 1000, which avoids a division by zero. Callers pass
// absolute values, as a negative numerator would also count as tiny.
double SchemeItemingDlg::PreviewRatio(double numerator, double denominator)
{
    if (numerator < kTiny) return 0.0;
    if (denominator < kTiny) return 1000.0;
    return numerator / denominator;
}

void SchemeItemingDlg::load(const SchemeSettings& s, const TZDataItemingBar& items)
{
    using SchemePicks::Format;
    numberStyle = Text(items.getTextStyleNumItem());
    // Fills both texts of the size from the one stored number, so they agree from the start.
    SizeTexts(*m_units, items.TextHeightNumItem, numberDrawing, numberPlotted);
    numberWidth = Format(*m_units, items.WidthFactorNumItem, kFactorDecimals);
    // A stored type other than 1 counts as 0, since the radio group knows just these two.
    bubbleKind = items.DiaType == 1 ? 1 : 0;
    bubbleFactor = Format(*m_units, items.DiaCircleMultHeight, kBubbleFactorDecimals);
    SizeTexts(*m_units, items.DiaCircle, bubbleDrawing, bubblePlotted);
    descriptionStyle = Text(items.getTextStyleDescItem());
    SizeTexts(*m_units, items.TextHeightDescItem, descriptionDrawing, descriptionPlotted);
    descriptionWidth = Format(*m_units, items.WidthFactorDescItem, kFactorDecimals);
    mainMask = Text(s.Mask);
    extendedMask = Text(s.MaskEx);
    mainMaskUnchanged = extendedMaskUnchanged = false;
    numberLayer = Text(s.NumLayer);
    bubbleLayer = Text(s.PosLayer);
    descriptionLayer = Text(s.DescLayer);
    mainBubble = s.BubMain ? 1 : 0;
    extraBubble = s.BubEx ? 1 : 0;
}

// Loads the values as load does and then blanks those marked as differing. Two sets of bits take
// part: unchanged covers the item data, and DiffFlags in the settings covers layers, masks and
// bubble boxes.
void SchemeItemingDlg::loadEdited(const SchemeSettings& s, const TZDataItemingBar& items, uint32_t unchanged)
{
    load(s, items);
    const uint32_t bits = s.DiffFlags;
    if (unchanged & kItemNumberStyle) numberStyle.clear();
    // Both texts go together. storeEdited tests the plotted one, so a drawing text left behind
    // would show a height that is not stored.
    if (unchanged & kItemNumberHeight) numberDrawing.clear(), numberPlotted.clear();
    if (unchanged & kItemNumberWidth) numberWidth.clear();
    if (unchanged & kItemBubbleDiameter) bubbleDrawing.clear(), bubblePlotted.clear();
    if (unchanged & kItemBubbleFactor) bubbleFactor.clear();
    if (unchanged & kItemDescriptionStyle) descriptionStyle.clear();
    if (unchanged & kItemDescriptionHeight) descriptionDrawing.clear(), descriptionPlotted.clear();
    if (unchanged & kItemDescriptionWidth) descriptionWidth.clear();
    // The masks have no edit in this dialog that could be blank, so a separate flag remembers that
    // they differ.
    mainMaskUnchanged = (bits & SchemeSettings::kDiffMask) != 0;
    extendedMaskUnchanged = (bits & SchemeSettings::kDiffMaskEx) != 0;
    if (bits & SchemeSettings::kDiffNumLayer) numberLayer.clear();
    if (bits & SchemeSettings::kDiffPosLayer) bubbleLayer.clear();
    if (bits & SchemeSettings::kDiffDescLayer) descriptionLayer.clear();
    // 2 is the indeterminate state of a check box; OnInitDialog gives the box its third state when
    // it finds this value.
    if (bits & SchemeSettings::kDiffBubMain) mainBubble = 2;
    if (bits & SchemeSettings::kDiffBubEx) extraBubble = 2;
}

// The picked length is the drawing side, and the plotted text is derived from it at once because
// store and storeEdited read that one. bubbleKind is not touched.
void SchemeItemingDlg::setPickedDiameter(double diameter)
{
    bubbleDrawing = SchemePicks::Format(*m_units, diameter, kFactorDecimals);
    bubblePlotted = SchemeTexts::OtherSide(*m_units, false, bubbleDrawing);
}

// For a single set of values: a blank is stored like any other text, and a check state of 2 as
// false. Use storeEdited where blanks must keep the old value.
void SchemeItemingDlg::store(SchemeSettings& s, TZDataItemingBar& items, TzRegistry& registry) const
{
    CopySchemeText(s.NumLayer, numberLayer.c_str(), kSchemeNameCopy);
    CopySchemeText(s.PosLayer, bubbleLayer.c_str(), kSchemeNameCopy);
    CopySchemeText(s.DescLayer, descriptionLayer.c_str(), kSchemeNameCopy);
    CopySchemeText(s.Mask, mainMask.c_str());
    CopySchemeText(s.MaskEx, extendedMask.c_str());
    s.BubMain = mainBubble == 1;
    s.BubEx = extraBubble == 1;
    items.setTextStyleNumItem(numberStyle.c_str());
    // Stored sizes come from the plotted text alone, so the drawing text must have been converted
    // by onTextSize or setPickedDiameter before.
    items.TextHeightNumItem = PlottedToStorage(*m_units, numberPlotted);
    items.WidthFactorNumItem = Number(numberWidth);
    items.DiaType = bubbleKind;
    items.DiaCircle = PlottedToStorage(*m_units, bubblePlotted);
    items.DiaCircleMultHeight = Number(bubbleFactor);
    items.setTextStyleDescItem(descriptionStyle.c_str());
    items.TextHeightDescItem = PlottedToStorage(*m_units, descriptionPlotted);
    items.WidthFactorDescItem = Number(descriptionWidth);
    // Comes last because it writes s and items, which are filled just above, to the registry under
    // the current concrete standard.
    WriteSchemeMarks(registry, CallGetConcreteStandard(), s, items);
}

void SchemeItemingDlg::storeEdited(SchemeSettings& s, TZDataItemingBar& items, uint32_t& unchanged) const
{
    UnitsAndInputs& units = *m_units;
    TakeEdited(numberStyle.empty(), kItemNumberStyle, unchanged, [&] { items.setTextStyleNumItem(numberStyle.c_str()); });
    TakeEdited(numberPlotted.empty(), kItemNumberHeight, unchanged,
               [&] { items.TextHeightNumItem = PlottedToStorage(units, numberPlotted); });
    TakeEdited(numberWidth.empty(), kItemNumberWidth, unchanged, [&] { items.WidthFactorNumItem = Number(numberWidth); });
    // The kind has no undetermined state here, so it is written each time and its bit is cleared.
    items.DiaType = bubbleKind;
    unchanged &= ~kItemBubbleKind;
    TakeEdited(bubblePlotted.empty(), kItemBubbleDiameter, unchanged,
               [&] { items.DiaCircle = PlottedToStorage(units, bubblePlotted); });
    TakeEdited(bubbleFactor.empty(), kItemBubbleFactor, unchanged,
               [&] { items.DiaCircleMultHeight = Number(bubbleFactor); });
    TakeEdited(descriptionStyle.empty(), kItemDescriptionStyle, unchanged,
               [&] { items.setTextStyleDescItem(descriptionStyle.c_str()); });
    TakeEdited(descriptionPlotted.empty(), kItemDescriptionHeight, unchanged,
               [&] { items.TextHeightDescItem = PlottedToStorage(units, descriptionPlotted); });
    TakeEdited(descriptionWidth.empty(), kItemDescriptionWidth, unchanged,
               [&] { items.WidthFactorDescItem = Number(descriptionWidth); });
    // A reference, so the calls below change the flags inside the settings; the item bits above go
    // to the caller's unchanged.
    uint32_t& bits = s.DiffFlags;
    TakeEdited(numberLayer.empty(), SchemeSettings::kDiffNumLayer, bits,
               [&] { CopySchemeText(s.NumLayer, numberLayer.c_str()); });
    TakeEdited(bubbleLayer.empty(), SchemeSettings::kDiffPosLayer, bits,
               [&] { CopySchemeText(s.PosLayer, bubbleLayer.c_str()); });
    TakeEdited(descriptionLayer.empty(), SchemeSettings::kDiffDescLayer, bits,
               [&] { CopySchemeText(s.DescLayer, descriptionLayer.c_str()); });
    TakeEdited(mainMaskUnchanged, SchemeSettings::kDiffMask, bits, [&] { CopySchemeText(s.Mask, mainMask.c_str()); });
    TakeEdited(extendedMaskUnchanged, SchemeSettings::kDiffMaskEx, bits,
               [&] { CopySchemeText(s.MaskEx, extendedMask.c_str()); });
    // States 0 and 1 are written as false and true; 2 sets the bit and leaves the stored value.
    TakeEdited(mainBubble != 0 && mainBubble != 1, SchemeSettings::kDiffBubMain, bits, [&] { s.BubMain = mainBubble == 1; });
    TakeEdited(extraBubble != 0 && extraBubble != 1, SchemeSettings::kDiffBubEx, bits,
               [&] { s.BubEx = extraBubble == 1; });
}

// The controls are attached first, then the texts are moved. On loading, a combo gets a selection
// by name; on saving, its text is read like that of an edit, so a combo without a selection gives
// back an empty name.
void SchemeItemingDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kNumberWidth, m_numberWidth);
    DDX_Control(dx, kDescriptionWidth, m_descriptionWidth);
    DDX_Control(dx, kFactor, m_factor);
    DDX_Control(dx, kNumberDrawing, m_numberDrawingEdit);
    DDX_Control(dx, kNumberPlotted, m_numberPlottedEdit);
    DDX_Control(dx, kBubbleDrawing, m_bubbleDrawingEdit);
    DDX_Control(dx, kBubblePlotted, m_bubblePlottedEdit);
    DDX_Control(dx, kDescriptionDrawing, m_descriptionDrawingEdit);
    DDX_Control(dx, kDescriptionPlotted, m_descriptionPlottedEdit);
    DDX_Control(dx, kNumberStyle, m_numberStyles);
    DDX_Control(dx, kDescriptionStyle, m_descriptionStyles);
    DDX_Control(dx, kNumberLayerCombo, m_numberLayers);
    DDX_Control(dx, kBubbleLayerCombo, m_bubbleLayers);
    DDX_Control(dx, kDescriptionLayerCombo, m_descriptionLayers);
    DDX_Control(dx, kPreview, m_preview);
    const struct {
        int id;
        std::u16string& member;
        bool combo;
    } texts[] = {
        {kNumberStyle, numberStyle, true},          {kNumberDrawing, numberDrawing, false},
        {kNumberPlotted, numberPlotted, false},     {kNumberWidth, numberWidth, false},
        {kFactor, bubbleFactor, false},             {kBubbleDrawing, bubbleDrawing, false},
        {kBubblePlotted, bubblePlotted, false},     {kDescriptionStyle, descriptionStyle, true},
        {kDescriptionDrawing, descriptionDrawing, false}, {kDescriptionPlotted, descriptionPlotted, false},
        {kDescriptionWidth, descriptionWidth, false}, {kNumberLayerCombo, numberLayer, true},
        {kBubbleLayerCombo, bubbleLayer, true},     {kDescriptionLayerCombo, descriptionLayer, true},
    };
    for (const auto& t : texts) {
        if (t.combo && !dx->m_bSaveAndValidate) {
            // Only the entry of that very name is selected: an empty (undetermined) name selects none.
            auto* combo = static_cast<CComboBox*>(GetDlgItem(t.id));
            combo->SetCurSel(t.member.empty() ? -1 : FindName(*combo, t.member));
            continue;
        }
        CString text(t.member.c_str());
        if (t.combo)
            DDX_CBString(dx, t.id, text);
        else
            DDX_Text(dx, t.id, text);
        if (dx->m_bSaveAndValidate) t.member = text.GetString();
    }
    // 0 is by factor and 1 by diameter, the same numbers that load and store use for DiaType.
    DDX_Radio(dx, kByFactor, bubbleKind);
    DDX_Check(dx, kMainBubble, mainBubble);
    DDX_Check(dx, kExtraBubble, extraBubble);
}

void SchemeItemingDlg::enable(int id, bool on)
{
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void SchemeItemingDlg::fillStyles()
{
    SchemeTexts::FillNames(m_numberStyles, CallGetTextStyleName);
    SchemeTexts::FillNames(m_descriptionStyles, CallGetTextStyleName);
    // A style the drawing no longer has gives way to the standard one.
    if (FindName(m_numberStyles, numberStyle) < 0) numberStyle = u"STANDARD";
    if (FindName(m_descriptionStyles, descriptionStyle) < 0) descriptionStyle = u"STANDARD";
}

// By factor, the factor edit is open and the diameter is locked on both sides. By diameter, the
// pick button is open together with the one side that m_sizeTextScale allows.
void SchemeItemingDlg::setBubbleKindControls()
{
    const bool absolute = bubbleKind == 1;
    enable(kFactor, !absolute);
    enable(kPickDiameter, absolute);
    enable(kBubbleDrawing, absolute && !m_sizeTextScale);
    enable(kBubblePlotted, absolute && m_sizeTextScale);
}

// By diameter, the number height is divided by the bubble diameter, so 2.5 and 5 give 0.5. By
// factor, the ratio is the reciprocal, so a factor of 2 gives 0.5 as well.
void SchemeItemingDlg::updatePreview()
{
    m_preview.ratio = bubbleKind == 1 ? PreviewRatio(std::fabs(Number(numberDrawing)), std::fabs(Number(bubbleDrawing)))
                                      : PreviewRatio(1.0, std::fabs(Number(bubbleFactor)));
    if (m_preview.m_hWnd) m_preview.Invalidate();
}

// False if the layer object or the host is absent or the host's filling fails. The combo is
// emptied in each case.
bool SchemeItemingDlg::fillLayers(LayerCombo& combo)
{
    combo.ResetContent();
    CBarDllApp* app = BarDllApp();
    return m_layers && app && app->FillLayerCombo(*m_layers, combo, combo.keyWord);
}

bool SchemeItemingDlg::selectLayer(LayerCombo& combo, std::u16string& name)
{
    // Having nothing selected is no failure: the name stays as it is and the dialog goes on.
    const int selected = combo.GetCurSel();
    if (selected < 0) return true;
    // The index refers to the list as it was last filled, so the choice is passed on before the
    // refill below discards that order.
    if (m_layers && m_layers->SetActualUser) m_layers->SetActualUser(combo.keyWord, static_cast<uint16_t>(selected));
    if (!fillLayers(combo)) return false;
    CString first;
    // After the refill the first entry is taken as the current layer; an empty list gives an empty
    // name.
    if (combo.GetCount() > 0) combo.GetLBText(0, first);
    name = first.GetString();
    return true;
}

BOOL SchemeItemingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, kTemplate);
    fillStyles();
    const struct {
        LayerCombo& combo;
        std::u16string& name;
        uint32_t bit;
    } layers[] = {{m_numberLayers, numberLayer, kNumberLayers},
                  {m_bubbleLayers, bubbleLayer, kBubbleLayers},
                  {m_descriptionLayers, descriptionLayer, kDescriptionLayers}};
    for (const auto& l : layers) {
        fillLayers(l.combo);
        // A set bit tells that this list changed since the last showing, so the name held in the
        // member gives way to the first entry.
        if ((layerListChanged & l.bit) && l.combo.GetCount() > 0) {
            CString first;
            l.combo.GetLBText(0, first);
            l.name = first.GetString();
        }
    }
    // Cleared once used; otherwise the next showing would again replace names chosen in the
    // meantime.
    layerListChanged = 0;
    for (int id : {kNumberDrawing, kBubbleDrawing, kDescriptionDrawing}) enable(id, !m_sizeTextScale);
    for (int id : {kNumberPlotted, kBubblePlotted, kDescriptionPlotted}) enable(id, m_sizeTextScale);
    // Must follow the two loops, which open one bubble edit whatever the kind; this closes it
    // again when the bubble goes by factor.
    setBubbleKindControls();
    m_preview.textColor = GroupColor(m_layers, kNumberKeyWord);
    m_preview.outlineColor = GroupColor(m_layers, kBubbleKeyWord);
    int32_t background = 0, second = 0;
    CallGetAcadBackColorsRGB_Arx(&background, &second);
    m_preview.backgroundColor = static_cast<COLORREF>(background);
    for (auto [id, value, button] : {std::tuple{kMainBubble, mainBubble, static_cast<int>(kMainMask)},
                                     {kExtraBubble, extraBubble, static_cast<int>(kExtendedMask)}}) {
        // Only a box whose value is undetermined gets the third state, and it needs it before
        // UpdateData below sets it to 2.
        if (value != 0 && value != 1)
            if (CWnd* check = GetDlgItem(id)) static_cast<CButton*>(check)->SetButtonStyle(BS_AUTO3STATE);
        // A mask can be edited only while its bubble is definitely on, so an undetermined box
        // locks the button too.
        enable(button, value == 1);
    }
    // The exchange in CDialog::OnInitDialog ran before the combos were filled, so the names are
    // selected by this second one.
    UpdateData(FALSE);
    updatePreview();
    return TRUE;
}

BOOL SchemeItemingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && (id == kNumberLayerCombo || id == kBubbleLayerCombo || id == kDescriptionLayerCombo)) {
        // Saves the other fields first; otherwise UpdateData(FALSE) below would overwrite what was
        // typed in them.
        UpdateData(TRUE);
        LayerCombo& combo = id == kNumberLayerCombo ? m_numberLayers
                            : id == kBubbleLayerCombo ? m_bubbleLayers
                                                      : m_descriptionLayers;
        std::u16string& name = id == kNumberLayerCombo ? numberLayer
                               : id == kBubbleLayerCombo ? bubbleLayer
                                                         : descriptionLayer;
        if (!selectLayer(combo, name)) {
            CallMsgBoxById(kLayerListFailed, SchemeDialogs::kErrorIcon);
            // Without a usable layer list the dialog cannot go on, and -1 is its result.
            EndDialog(-1);
            return TRUE;
        }
        UpdateData(FALSE);
        return TRUE;
    }
    // Follows the factor while it is typed, reading the edit directly and leaving bubbleFactor
    // alone until the next UpdateData(TRUE). The window check covers notifications that come
    // before the edit is attached.
    if (code == EN_CHANGE && id == kFactor && m_factor.m_hWnd) {
        CString text;
        m_factor.GetWindowText(text);
        m_preview.ratio = PreviewRatio(1.0, std::fabs(win::toDouble(text.GetString())));
        m_preview.Invalidate();
        return TRUE;
    }
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    if (std::find(std::begin(kEndingButtons), std::end(kEndingButtons), id) != std::end(kEndingButtons)) {
        // The controls are destroyed with the window, so the fields are saved before it ends with
        // the id of the button.
        UpdateData(TRUE);
        EndDialog(id);
        return TRUE;
    }
    switch (id) {
    case kByFactor:
    case kByDiameter:
        // Brings the new kind into bubbleKind, on which both calls below depend.
        UpdateData(TRUE);
        setBubbleKindControls();
        updatePreview();
        return TRUE;
    case kMainBubble:
    case kExtraBubble:
        UpdateData(TRUE);
        enable(id == kMainBubble ? kMainMask : kExtendedMask, (id == kMainBubble ? mainBubble : extraBubble) == 1);
        return TRUE;
    case kNumberStyleDialog:
    case kDescriptionStyleDialog: {
        UpdateData(TRUE);
        std::u16string& style = id == kNumberStyleDialog ? numberStyle : descriptionStyle;
        char16_t name[kStyleDialogChars] = {};
        // At most 259 characters are copied into the zeroed buffer, so the text passed to the
        // style dialog is terminated; the last place is set to zero again after the call.
        style.copy(name, kStyleDialogChars - 1);
        CallTextStyleDlg(name);
        name[kStyleDialogChars - 1] = u'\0';
        style = name;
        // The style dialog may have added or removed styles, so both lists are read anew before
        // the name is selected.
        fillStyles();
        UpdateData(FALSE);
        return TRUE;
    }
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// Converts the size just edited into its counterpart. A kind of 0 with pair 2 reads the plotted
// bubble edit and writes the drawing one. An emptied edit empties the other, so both stay
// undetermined together.
LRESULT SchemeItemingDlg::onTextSize(WPARAM kind, LPARAM pair)
{
    const bool plotted = kind == kPlotted;
    CEditTextSize* pairs[][2] = {{&m_numberPlottedEdit, &m_numberDrawingEdit},
                                 {&m_bubblePlottedEdit, &m_bubbleDrawingEdit},
                                 {&m_descriptionPlottedEdit, &m_descriptionDrawingEdit}};
    const int row = pair == kNumberPair ? 0 : pair == kBubblePair ? 1 : 2;
    CEditTextSize& changed = *pairs[row][plotted ? 0 : 1];
    CEditTextSize& other = *pairs[row][plotted ? 1 : 0];
    CString text;
    changed.GetWindowText(text);
    const std::u16string result =
        text.IsEmpty() ? std::u16string() : SchemeTexts::OtherSide(*m_units, plotted, text.GetString());
    // Setting the text does not make the edit post in turn, since it posts only from its own
    // reformat; the two sides cannot set each other off.
    other.SetWindowText(result.c_str());
    // The number height counts in the preview only when the bubble goes by diameter, and the
    // description height not at all.
    if ((pair == kNumberPair && bubbleKind == 1) || pair == kBubblePair) {
        UpdateData(TRUE);
        updatePreview();
    }
    return 0;
}

void SchemeItemingDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
