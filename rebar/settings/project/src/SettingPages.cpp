/*
 * Implements the pages of the setting sheet, with the scale combo and the preview drawing they
 * use. A page moves values from its data record into members and controls and back again, and
 * keeps a copy of the record taken at construction for restoring. PageCommon also publishes the
 * store after a change, because the preview formats its numbers through functions that read the
 * published settings. Several buttons on the concrete page open dialogs of PvReoConcrete.dll,
 * which receive pointers into the page's record. The switches on the last page are not part of the
 * store and are read and written separately.
 */
#include "SettingPages.h"

#include <cmath>

#include "BaseApp.h"
#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "DatFile.h"
#include "GLViewport.h"
#include "ParameterDialogs.h"
#include "ProcAddress.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "YlTzException.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Gives -1 both for a combo without a window and for one without a selection; the save methods
// take a negative index as "keep the stored value" for most fields.
int selection(const CComboBox& combo) { return combo.GetSafeHwnd() ? combo.GetCurSel() : -1; }

// An index with no list item shows no selection.
void select(CComboBox& combo, int index)
{
    combo.SetCurSel(index >= 0 && index < combo.GetCount() ? index : -1);
}

// Tells which point of a text the given coordinates mean. The out function in SlideCommon::OnPaint
// turns it into the top-left corner that TextOut expects under the default alignment.
struct Align {
    enum { kLeft, kCentre, kRight, kTop, kBottom, kBaseline };
    int horizontal, vertical;
};

double leadingNumber(const CString& text) { return win::parseDouble(text.GetString(), nullptr); }

// An export of PvReoConcrete.dll, the library held for the call only; a missing library or name does nothing.
template <class Fn, class... Args>
void callConcrete(const char* name, Args... args)
{
    HMODULE library = LoadLibraryW(u"PvReoConcrete.dll");
    if (!library) return;
    if (auto fn = GetProcAs<Fn>(library, name)) fn(args...);
    FreeLibrary(library);
}

}  // namespace

// ---------------------------------------------------------------- ScaleCombo

BEGIN_MESSAGE_MAP(ScaleCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, onKillFocus)
END_MESSAGE_MAP()

void ScaleCombo::normalize()
{
    // Rewrites the edit text as a scale in the short form. The text is cut at 49 characters, the
    // room the buffer leaves beside its terminator.
    char16_t buffer[50] = u"";
    GetWindowTextW(m_hWnd, buffer, 50);
    double value = win::parseDouble(buffer, nullptr);
    // Written as a negation so that NaN is refused too. With a last value of 50, an input of 0.5
    // puts 50 back, while 75 is accepted and becomes the new last value.
    if (!(value >= 1.0)) value = m_last;
    else m_last = value;
    SetWindowText(ShortScaleText(value).c_str());
}

void ScaleCombo::onKillFocus() { normalize(); }

BOOL ScaleCombo::PreTranslateMessage(MSG* msg)
{
    // Return is consumed here, so it confirms the scale and selects the text instead of pressing
    // the default button of the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        normalize();
        SetEditSel(0, -1);
        return TRUE;
    }
    if (msg->message == WM_CHAR) {
        const WPARAM c = msg->wParam;
        // Digits, the point and backspace pass; a minus sign, a comma or a letter beeps and is
        // dropped. Pasted text does not come this way and is checked by normalize.
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == VK_BACK)) {
            MessageBeep(MB_ICONASTERISK);
            return TRUE;
        }
    }
    return CComboBox::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- SlideCommon

BEGIN_MESSAGE_MAP(SlideCommon, CButton)
    ON_WM_PAINT()
    // The preview never acts as a button.
    ORVA_AFX_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_LBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_MBUTTONDBLCLK, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONUP, 0, 0, 0, return TRUE;)
    ORVA_AFX_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, return TRUE;)
END_MESSAGE_MAP()

SlideCommon::SlideCommon() = default;
// Defined here, where UnitsAndInputs is a complete type, because destroying m_units needs its
// destructor.
SlideCommon::~SlideCommon() = default;

// Must run before the first full paint: until m_units exists, OnPaint draws the frame and nothing
// more. The record is borrowed, not owned.
void SlideCommon::setData(TZDataCommon* data)
{
    m_data = data;
    m_units = std::make_unique<UnitsAndInputs>();
}

// Draws a sample bar with axes, a dimension and two captions, to show how the current units and
// precisions look. Lengths are formatted by the plug-in's functions from the published store, so a
// change must be published before the preview is invalidated.
void SlideCommon::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    dc.MoveTo(0, 0);
    dc.LineTo(W, 0);
    dc.LineTo(W, H);
    dc.LineTo(0, H);
    dc.LineTo(0, 0);
    // u is the pixel length of one step of the scale and t the size of a tick. A width of 300
    // gives u = 50 and t = 10; a width below 6 gives u = 0, which would make the division H / u
    // below fail.
    const int u = W / 6, t = u / 5;
    // Too narrow for one step of the scale: the frame alone.
    if (u <= 0 || !m_units) return;

    UnitsAndInputs& units = *m_units;
    // The functions are bound again at each paint. Any of them may stay null, which is why every
    // call below tests its pointer first and otherwise draws an empty text.
    units.bindSizeFunctions();
    units.bindTextSizeFunctions();
    units.bindDimTextFunctions();
    units.bindUnitFunctions();
    CFont* font = GetParent() ? GetParent()->GetFont() : nullptr;
    CFont* previousFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    // Formats a length with the drawing units. The last element is set to zero by hand so that
    // building the string cannot run past the buffer.
    const auto length = [&units](double metres, int precision) {
        char16_t buffer[260] = u"";
        if (units.RozmerProNacteni) units.RozmerProNacteni(&metres, buffer, precision, 0);
        buffer[259] = u'\0';
        return std::u16string(buffer);
    };
    // The reference point of each text as the alignment names it, turned into the top-left corner.
    const auto out = [&dc](int x, int y, Align align, const std::u16string& text) {
        // The text is measured with the font selected in dc, so the dialog font must be selected
        // before the first call. A right-aligned text 40 pixels wide asked for at x = 290 starts
        // at x = 250.
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc.GetSafeHdc(), text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.GetSafeHdc(), &metrics);
        if (align.horizontal == Align::kRight) x -= size.cx;
        if (align.horizontal == Align::kCentre) x -= size.cx / 2;
        if (align.vertical == Align::kBottom) y -= size.cy;
        // TextOut places the top of the character cell; moving up by the ascent puts the baseline
        // on y.
        if (align.vertical == Align::kBaseline) y -= metrics.tmAscent;
        dc.TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
    };

    // The axes cross at (u, H - u), the zero point of both scales. Each overshoots that point by
    // t.
    dc.MoveTo(u, H - u + t);
    dc.LineTo(u, t);
    dc.MoveTo(u - t, H - u);
    dc.LineTo(W - t, H - u);
    char16_t abbreviation[10] = u"";
    if (units.GetDrawUnits) units.GetDrawUnits(abbreviation, 10);
    abbreviation[9] = u'\0';
    out(W - t, H - u, Align{Align::kRight, Align::kBottom}, abbreviation);
    // Marks 0 to 4 lie one u apart: with u = 50 they stand at x = 50, 100, 150, 200 and 250.
    for (int i = 0; i <= 4; ++i) {
        dc.MoveTo(u + i * u, H - u - t / 2);
        dc.LineTo(u + i * u, H - u - t / 2 + t);
        out(u + i * u, H - u - t / 2 + t, Align{Align::kCentre, Align::kTop}, length(i, 1));
    }
    // The number of marks follows the height: H = 200 and u = 50 gives four, 0 to 3, at y = 150,
    // 100, 50 and 0.
    for (int i = 0; i < H / u; ++i) {
        dc.MoveTo(u - t / 2, H - u - i * u);
        dc.LineTo(u - t / 2 + t, H - u - i * u);
        out(u - t / 2, H - u - i * u, Align{Align::kRight, Align::kBaseline}, length(i, 1));
    }

    // On the scale the bar reaches from 1 to 3.25 across and from 1 to 1.25 upwards. With u = 50
    // and H = 200 that is x from 100 to 212 and y from 88 to 100, as the casts cut 112.5 to 112.
    const int left = 2 * u, right = 2 * u + static_cast<int>(2.25 * u);
    const int top = H - static_cast<int>(2.25 * u), bottom = H - 2 * u;
    CPen outline(PS_SOLID, 1, RGB(255, 0, 255));
    CPen* previousPen = dc.SelectObject(&outline);
    CBrush fill(RGB(255, 255, 0));
    CBrush* previousBrush = dc.SelectObject(&fill);
    dc.Rectangle(left, top, right, bottom);
    // The old brush and pen go back before fill and outline are destroyed: a GDI object must not
    // be deleted while a device context has it selected.
    dc.SelectObject(previousBrush);
    dc.SelectObject(previousPen);

    // Two extension lines rise from the ends of the bar to lineY; the dimension line runs t below
    // their upper ends, so they stick out above it.
    const int lineY = H - static_cast<int>(3.5 * u);
    for (int x : {left, right}) {
        dc.MoveTo(x, H - static_cast<int>(2.75 * u));
        dc.LineTo(x, lineY);
    }
    dc.MoveTo(left, lineY + t);
    dc.LineTo(right, lineY + t);
    // Each slanted stroke crosses the dimension line exactly at the end it marks: its ends lie t
    // to either side of x and t above and below the line.
    for (int x : {left, right}) {
        dc.MoveTo(x - t, lineY + 2 * t);
        dc.LineTo(x + t, lineY);
    }
    char16_t dimension[260] = u"";
    // Equals the drawn width of the bar, 2.25 steps of u; change the two together.
    double dimensionValue = 2.25;
    if (units.RozmerTextuKotyProNacteni) units.RozmerTextuKotyProNacteni(&dimensionValue, dimension);
    dimension[259] = u'\0';
    std::u16string dimensionText = dimension;
    // With the dimension factor -1.0 the text is cut to its first four characters, so a result of
    // "2.250" would be drawn as "2.25".
    if (m_data && m_data->DimUnits == -1.0 && dimensionText.size() > 4) dimensionText.resize(4);
    out(left + (right - left) / 2, lineY + t, Align{Align::kCentre, Align::kBottom}, dimensionText);

    out(u + static_cast<int>(0.5 * u), H - 4 * u, Align{Align::kLeft, Align::kBottom},
        CBaseApp::text(100) + u" " + length(2.25, -1));
    char16_t textSize[260] = u"";
    double textValue = 0.0035;
    if (units.RozmerTextuProNacteni) units.RozmerTextuProNacteni(&textValue, textSize);
    textSize[259] = u'\0';
    char16_t textUnits[10] = u"";
    if (units.GetTextUnits) units.GetTextUnits(textUnits, 10);
    textUnits[9] = u'\0';
    out(W / 2, H - 4, Align{Align::kCentre, Align::kBottom},
        CBaseApp::text(101) + u" " + std::u16string(textSize) + u" " + std::u16string(textUnits));
    // The font belongs to the parent window and is only borrowed, so the previous one is selected
    // again before dc goes away.
    if (previousFont) dc.SelectObject(previousFont);
}

// ---------------------------------------------------------------- PageCommon

BEGIN_MESSAGE_MAP(PageCommon, MyPage)
    ON_WM_SHOWWINDOW()
    ON_CONTROL_RANGE(CBN_SELCHANGE, PageCommon::kUnits, PageCommon::kScalePrecision, onComboChange)
END_MESSAGE_MAP()

PageCommon::PageCommon(TZDataCommon* data) : MyPage(IDD), m_data(data) { m_original.copyFrom(*data); }

// Relies on consecutive control ids: the unit combos stand in the order drawing, dimension, text,
// and the precision combos in the order drawing, dimension, scale. Load and save use the same
// indexes.
void PageCommon::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1060, m_frame);
    for (int i = 0; i < 8; ++i) DDX_Control(dx, 1061 + i, m_labels[i]);
    DDX_Control(dx, kScale, m_scale);
    for (int i = 0; i < 3; ++i) {
        DDX_Control(dx, kUnits + i, m_unitCombos[i]);
        DDX_Control(dx, kDrawPrecision + i, m_precisionCombos[i]);
    }
    DDX_Control(dx, kPreview, m_preview);
}

BOOL PageCommon::OnInitDialog()
{
    MyPage::OnInitDialog();
    m_icon = LoadBaseIcon();
    PrepareBaseDialog(*this, IDD, m_icon);
    for (const char16_t* scale : {u"10", u"20", u"25", u"50", u"100"}) m_scale.AddString(scale);
    // The list position is the precision itself: "0.000" is item 3 and is stored as 3. The items
    // must stay in this order.
    for (CComboBox& combo : m_precisionCombos)
        for (const char16_t* format : {u"0", u"0.0", u"0.00", u"0.000", u"0.0000", u"0.00000"}) combo.AddString(format);
    // The list position is the unit index that UnitIndex and UnitFactor translate, so these items
    // cannot be reordered either.
    for (CComboBox& combo : m_unitCombos)
        for (int i = 0; i < 4; ++i)
            combo.AddString((CBaseApp::text(1 + i) + u" " + CBaseApp::text(20 + i)).c_str());
    // Only the dimension combo gets this fifth item, index 4. Choosing it disables the dimension
    // precision.
    m_unitCombos[1].AddString(CBaseApp::text(102).c_str());
    m_preview.setData(m_data);
    loadFromData();
    if (m_dimUnits == 4) m_precisionCombos[1].EnableWindow(FALSE);
    // The drawing units are locked when the call reports 1; the other two unit combos stay open.
    if (CallIsMobrelEntityDrawed() == 1) m_unitCombos[0].EnableWindow(FALSE);
    return TRUE;
}

// Fills the members from the record and then, if the page has a window, the controls. It can
// therefore be called before the page is created.
void PageCommon::loadFromData()
{
    m_units = UnitIndex(m_data->Units);
    m_dimUnits = UnitIndex(m_data->DimUnits);
    m_textUnits = UnitIndex(m_data->TextUnits);
    m_drawPrecision = m_data->DrawPrecision;
    m_dimPrecision = m_data->DimPrecision;
    m_scalePrecision = m_data->ScalePrecision;
    m_option = m_data->commonFlag ? 1 : 0;
    m_scaleText = ShortScaleText(m_data->Scale).c_str();
    // Gives normalize a value to fall back on if the first input is unusable.
    m_scale.setLastValue(m_data->Scale);
    if (!GetSafeHwnd()) return;
    const int units[] = {m_units, m_dimUnits, m_textUnits};
    const int precisions[] = {m_drawPrecision, m_dimPrecision, m_scalePrecision};
    for (int i = 0; i < 3; ++i) {
        select(m_unitCombos[i], units[i]);
        select(m_precisionCombos[i], precisions[i]);
    }
    // The text as it stands; a list item only when its text is exactly that.
    const int item = m_scale.FindStringExact(-1, m_scaleText.GetString());
    // Selecting -1 also clears the edit field, so a scale outside the list, such as 75, has to be
    // written after this call.
    m_scale.SetCurSel(item);
    if (item < 0) m_scale.SetWindowText(m_scaleText.GetString());
    CheckDlgButton(kOption, m_option);
    CheckDlgButton(kPageFlag, m_pageFlag);
    enableDimPrecision();
    m_preview.Invalidate();
}

// Reads the controls into the members and those into the record, then publishes. Without a window
// the members are stored as they stand.
void PageCommon::saveToData()
{
    if (GetSafeHwnd()) {
        m_units = selection(m_unitCombos[0]);
        m_dimUnits = selection(m_unitCombos[1]);
        m_textUnits = selection(m_unitCombos[2]);
        m_drawPrecision = selection(m_precisionCombos[0]);
        m_dimPrecision = selection(m_precisionCombos[1]);
        m_scalePrecision = selection(m_precisionCombos[2]);
        m_scale.GetWindowText(m_scaleText);
        m_option = IsDlgButtonChecked(kOption) ? 1 : 0;
        m_pageFlag = IsDlgButtonChecked(kPageFlag) ? 1 : 0;
    }
    // A combo without a selection (a factor or precision the lists do not offer) keeps its field.
    if (m_units >= 0 && m_units <= 3) m_data->Units = UnitFactor(m_units);
    // Index 4 is accepted here alone, as the other two unit combos have four items.
    if (m_dimUnits >= 0 && m_dimUnits <= 4) m_data->DimUnits = UnitFactor(m_dimUnits);
    if (m_textUnits >= 0 && m_textUnits <= 3) m_data->TextUnits = UnitFactor(m_textUnits);
    m_data->Scale = leadingNumber(m_scaleText);
    if (m_drawPrecision >= 0) m_data->DrawPrecision = m_drawPrecision;
    if (m_dimPrecision >= 0) m_data->DimPrecision = m_dimPrecision;
    if (m_scalePrecision >= 0) m_data->ScalePrecision = m_scalePrecision;
    m_data->commonFlag = m_option == 1;
    publishStore();
}

// Reads the edit field directly, so that the concrete page can show a scale that has not been
// saved yet.
double PageCommon::getScale()
{
    if (GetSafeHwnd()) m_scale.GetWindowText(m_scaleText);
    return leadingNumber(m_scaleText);
}

// The record must be restored before it is loaded into the controls; publishing afterwards gives
// the unit functions the restored values.
void PageCommon::restoreData()
{
    m_data->copyFrom(m_original);
    loadFromData();
    publishStore();
}

BOOL PageCommon::OnApply()
{
    saveToData();
    return MyPage::OnApply();
}

void PageCommon::enableDimPrecision()
{
    if (m_precisionCombos[1].GetSafeHwnd()) m_precisionCombos[1].EnableWindow(m_dimUnits != 4);
}

// Saving comes first: it publishes the new units for the repaint and updates m_dimUnits, which
// enableDimPrecision tests.
void PageCommon::onComboChange(UINT id)
{
    saveToData();
    m_preview.Invalidate();
    if (id == kDimUnits) enableDimPrecision();
}

void PageCommon::OnShowWindow(BOOL show, UINT status)
{
    MyPage::OnShowWindow(show, status);
    // Leaving the tab hides the page, which stores its input without any button being pressed.
    if (!show) saveToData();
}

// ---------------------------------------------------------------- MobrelB

namespace {
// Names the file with the concrete classes of a standard. A null result leaves the class list
// empty.
const char16_t* classListFile(int code)
{
    switch (code) {
    case 0: return u"CSNBRS.DAT";
    case 1: return u"EUROBFC.DAT";
    case 2: return u"DINBFC.DAT";
    case 4: return u"NENBFC.DAT";
    default: return nullptr;  // BS has no class list
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(MobrelB, MyPage)
    ON_WM_SHOWWINDOW()
    ON_CBN_SELCHANGE(MobrelB::kCode, onCodeChange)
    ON_BN_CLICKED(1200, onBarSettings)
    ON_BN_CLICKED(1202, onItemisingSettings)
    ON_BN_CLICKED(1201, onNotImplemented)
    ON_BN_CLICKED(1006, onLayers)
    ON_BN_CLICKED(1204, onFormwork)
    ON_BN_CLICKED(1205, onBarDrawing)
    ON_BN_CLICKED(1206, onNetDrawing)
    ON_BN_CLICKED(1007, onDimensions)
END_MESSAGE_MAP()

MobrelB::MobrelB(TZDataConcrete* data, SettingSheet* sheet)
    : MyPage(IDD), m_data(data), m_sheet(sheet), m_gammaSymbol(u".c", 0), m_gammaIndex(u"c", 0)
{
    // Taken once when the page is constructed, so restoring goes back to the state the sheet was
    // opened with, even after the sheet was closed for a library dialog and shown again.
    m_original.copyFrom(*data);
}

void MobrelB::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1060, m_frames[0]);
    DDX_Control(dx, 1061, m_frames[1]);
    for (int i = 0; i < 3; ++i) DDX_Control(dx, 1062 + i, m_labels[i]);
    DDX_Control(dx, kScaleCaption, m_scaleLabel);
    DDX_Control(dx, kSizeTextScale, m_sizeCheck);
    DDX_Control(dx, kCode, m_codeCombo);
    DDX_Control(dx, kClass, m_classCombo);
    DDX_Control(dx, kGamma, m_gammaCombo);
    DDX_Control(dx, 1005, m_gammaSymbol);
    DDX_Control(dx, 1017, m_gammaIndex);
}

BOOL MobrelB::OnInitDialog()
{
    MyPage::OnInitDialog();
    PrepareBaseDialog(*this, IDD, nullptr);
    // Item 0 stands for 1.5 and item 1 for 1.3; loadFromData and saveToData translate by these
    // positions.
    m_gammaCombo.AddString(u"1.5");
    m_gammaCombo.AddString(u"1.3");
    // Offers the codes 0 to 2 only; a stored 4 still finds its class list but shows no selection
    // here.
    for (int i = 0; i < 3; ++i) m_codeCombo.AddString(CBaseApp::text(80 + i).c_str());
    loadFromData();
    if (CallIsConcreteEntityDrawed() == 1) m_codeCombo.EnableWindow(FALSE);
    return TRUE;
}

// Rebuilds m_classes and the combo for m_code. saveToData uses the combo position as an index into
// m_classes, so both must keep the same order.
void MobrelB::loadClassList()
{
    m_classes.clear();
    if (const char16_t* file = classListFile(m_code)) {
        // A list that cannot be opened (TZRCDAT unset, the file missing) is an empty one.
        try {
            DatFile list(file);
            for (;;) {
                char16_t name[200] = u"";
                int status = 0;
                list.nextLine(0, name, 200, &status);
                name[199] = u'\0';
                // An empty name marks the end of the list.
                if (!name[0]) break;
                m_classes.push_back(name);
            }
        } catch (const YlTzException&) {
        }
    }
    // Without a window the names are still collected, so loadFromData can look up the stored
    // class.
    if (!m_classCombo.GetSafeHwnd()) return;
    m_classCombo.ResetContent();
    for (const std::u16string& name : m_classes) m_classCombo.AddString(name.c_str());
}

void MobrelB::loadFromData()
{
    m_code = m_data->Standard;
    m_sizeTextScale = m_data->SizeTextScale ? 1 : 0;
    // Any stored factor other than exactly 1.5 is shown as 1.3, and saving then stores 1.3.
    m_gamma = m_data->GammaC == 1.5 ? 0 : 1;
    loadClassList();
    const char16_t* current = m_data->getConcreteClass();
    // The stored class is found by its exact text, not by a stored position, so a changed order in
    // the list file does no harm.
    for (size_t i = 0; current && i < m_classes.size(); ++i)
        if (m_classes[i] == current) {
            m_class = static_cast<int>(i);
            break;
        }
    if (!GetSafeHwnd()) return;
    enableGamma();
    select(m_codeCombo, m_code);
    select(m_classCombo, m_class);
    select(m_gammaCombo, m_gamma);
    m_sizeCheck.SetCheck(m_sizeTextScale);
}

void MobrelB::saveToData()
{
    if (GetSafeHwnd()) {
        m_code = selection(m_codeCombo);
        m_class = selection(m_classCombo);
        m_gamma = selection(m_gammaCombo);
        m_sizeTextScale = m_sizeCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    }
    // A stored code the combo does not offer (BS, NEN) shows no selection and stays.
    if (m_code >= 0) m_data->Standard = m_code;
    m_data->SizeTextScale = m_sizeTextScale == 1;
    m_data->GammaC = m_gamma != 0 ? 1.3 : 1.5;
    // With an empty list or no selection the stored class name stays as it is.
    if (m_class >= 0 && m_class < static_cast<int>(m_classes.size()))
        m_data->setConcreteClass(m_classes[static_cast<size_t>(m_class)].c_str());
}

void MobrelB::restoreData()
{
    m_data->copyFrom(m_original);
    loadFromData();
}

BOOL MobrelB::OnApply()
{
    saveToData();
    return MyPage::OnApply();
}

// The factor can be chosen only with code 1; with the others the combo is disabled but its value
// is still saved.
void MobrelB::enableGamma()
{
    if (m_gammaCombo.GetSafeHwnd()) m_gammaCombo.EnableWindow(m_code == 1);
}

// The classes belong to the code, so the list is read again and its first item chosen; with an
// empty list nothing is selected. The record is not touched until the page is saved.
void MobrelB::onCodeChange()
{
    m_code = selection(m_codeCombo);
    m_gamma = selection(m_gammaCombo);
    m_sizeTextScale = m_sizeCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    loadClassList();
    m_class = 0;
    enableGamma();
    select(m_classCombo, m_class);
}

void MobrelB::OnShowWindow(BOOL show, UINT status)
{
    MyPage::OnShowWindow(show, status);
    if (!show) {
        // Hiding the page stores its input, as on the other pages that hold store data.
        OnApply();
        return;
    }
    // The scale belongs to the first page and may have changed since, so the caption is built anew
    // whenever this page appears.
    m_scaleCaption = (CBaseApp::text(103) + ShortScaleText(m_sheet ? m_sheet->getScale() : 0.0)).c_str();
    m_scaleLabel.SetWindowText(m_scaleCaption.GetString());
}

// Ends the sheet with a code for the loop in Dialog, which runs the library dialog and shows the
// sheet again. The pages must be saved first, because that dialog works on the store and the
// controls are filled from it afterwards.
void MobrelB::closeWith(int32_t code)
{
    if (!m_sheet) return;
    m_sheet->saveAllPages();
    m_sheet->EndDialog(code);
}

void MobrelB::onNotImplemented()
{
    MessageBoxW(m_hWnd, u"This function now isn't implemented.", u"MOBREL", MB_OK | MB_ICONEXCLAMATION);
}

void MobrelB::onLayers()
{
    TZConcreteLayer layers;
    // Both the module and the function are tested, so a library that is not there makes the button
    // do nothing.
    if (layers.module && layers.SetConcreteLayer) layers.SetConcreteLayer(nullptr);
}

void MobrelB::onFormwork()
{
    // The dialog gets the address of the page's own record, so its changes need no copying back.
    callConcrete<ConcreteExport::FormworkSetDlg>("FormworkSetDlg", &m_data->dataFormworkDraw, m_hWnd);
}

void MobrelB::onBarDrawing()
{
    // The check box is passed as an argument of its own, so its present state is read here without
    // saving the rest of the page.
    m_sizeTextScale = m_sizeCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    callConcrete<ConcreteExport::BarDrawDlg>("BarDrawDlg", m_data, static_cast<int32_t>(m_sizeTextScale), m_hWnd);
}

void MobrelB::onNetDrawing() { callConcrete<ConcreteExport::NetDrawDlg>("NetDrawDlg", &m_data->dataNetDraw); }

void MobrelB::onDimensions()
{
    // Saves the page before the dialog opens, so the record around the passed part is up to date.
    saveToData();
    callConcrete<ConcreteExport::ConcreteDimDlg>("ConcreteDimDlg", &m_data->dataConcreteDim, m_hWnd);
}

// ---------------------------------------------------------------- PageDocumentation

BEGIN_MESSAGE_MAP(PageDocumentation, MyPage)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(PageDocumentation::kNames, onNames)
    ON_BN_CLICKED(PageDocumentation::kValues, onValues)
END_MESSAGE_MAP()

PageDocumentation::PageDocumentation(TZDataStore* store)
    : MyPage(IDD), m_store(store), m_data(&store->getDocumentation())
{
    m_original.copyFrom(*m_data);
}

std::u16string PageDocumentation::entryText(const TZDataDocumentation& record, int index)
{
    const char16_t* name = record.getUserText(index);
    std::u16string text = name ? name : u"???:";
    if (const char16_t* value = record.getUserValue(index)) text += std::u16string(u" ") + value;
    return text;
}

void PageDocumentation::DoDataExchange(CDataExchange* dx)
{
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) DDX_Control(dx, kFirstLabel + i, m_labels[i]);
}

BOOL PageDocumentation::OnInitDialog()
{
    MyPage::OnInitDialog();
    PrepareBaseDialog(*this, IDD, nullptr);
    refreshLabels();
    return TRUE;
}

// Does nothing before the page has a window, so restoreData may call it at any time.
void PageDocumentation::refreshLabels()
{
    if (!GetSafeHwnd()) return;
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i)
        m_labels[i].SetWindowText(entryText(*m_data, i).c_str());
    Invalidate();
}

void PageDocumentation::restoreData()
{
    m_data->copyFrom(m_original);
    m_data = &m_store->getDocumentation();
    refreshLabels();
}

void PageDocumentation::OnShowWindow(BOOL show, UINT status)
{
    MyPage::OnShowWindow(show, status);
    if (!show) {
        OnApply();
        return;
    }
    // The record is asked for again each time the page appears, and the labels then show what it
    // holds now.
    m_data = &m_store->getDocumentation();
    refreshLabels();
}

void PageDocumentation::onNames()
{
    NameParemetersOfProjectDlg dialog(m_data, this);
    // The dialog has already written the record on OK; only the labels are left to update.
    if (dialog.DoModal() == IDOK) refreshLabels();
}

void PageDocumentation::onValues()
{
    ValueParemetersOfProjectDlg dialog(m_data, this);
    if (dialog.DoModal() == IDOK) refreshLabels();
}

// ---------------------------------------------------------------- OtherSettings

BEGIN_MESSAGE_MAP(OtherSettings, MyPage)
END_MESSAGE_MAP()

void OtherSettings::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1060, m_frames[0]);
    DDX_Control(dx, 1061, m_frames[1]);
    DDX_Control(dx, kHardware, m_hardwareCheck);
    DDX_Control(dx, kCommandLog, m_logCheck);
}

BOOL OtherSettings::OnInitDialog()
{
    MyPage::OnInitDialog();
    PrepareBaseDialog(*this, IDD, nullptr);
    // Read once: the switches the user toggled stay when the page is left and shown again.
    readSwitches();
    return TRUE;
}

// Reads the hardware switch and then the log switch. If the library, the key or the value cannot
// be read, m_commandLog keeps the value it had.
void OtherSettings::readSwitches()
{
    m_hardware = ReadUseHardwareSetting() != 0 ? 1 : 0;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.module && registry.openTzKey(u"PvReoLogApp", nullptr)) {
        uint32_t value = 0;
        if (registry.GetTzDword(u"LogToFile_2018", &value)) m_commandLog = value != 0 ? 1 : 0;
        // The key is closed only on the path where opening it succeeded; the same holds in
        // OnApply.
        registry.CloseTzKey();
    }
    if (!GetSafeHwnd()) return;
    m_hardwareCheck.SetCheck(m_hardware);
    m_logCheck.SetCheck(m_commandLog);
}

// Writes both switches to their permanent place at once. This page has no handler for being
// hidden, so changing tabs does not write them; OK on the sheet does.
BOOL OtherSettings::OnApply()
{
    if (GetSafeHwnd()) {
        m_hardware = m_hardwareCheck.GetCheck() == BST_CHECKED ? 1 : 0;
        m_commandLog = m_logCheck.GetCheck() == BST_CHECKED ? 1 : 0;
    }
    WriteUseHardwareSetting(m_hardware == 1);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.module && registry.openTzKey(u"PvReoLogApp", nullptr)) {
        // Held in a variable because SetTzDword takes the address of the value.
        const uint32_t value = static_cast<uint32_t>(m_commandLog);
        registry.SetTzDword(u"LogToFile_2018", &value);
        registry.CloseTzKey();
    }
    return MyPage::OnApply();
}
