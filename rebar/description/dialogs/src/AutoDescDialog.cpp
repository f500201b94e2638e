/*
 * Runs the dialog that sets up an automatic description: which bar and row cuts count, the
 * smallest number of bars, the angle, the layers and the droop schemes. The choices live in text
 * and check members that UpdateData moves to and from the controls, and recount sends the checks
 * through the description plug-in, which returns the numbers shown. Opening goes through
 * readRegistry, then writeBack, then a push to the controls; OK stores the settings again. The
 * buttons for picking the angle and for the cuts end the dialog with their own code, leaving that
 * work to the caller. Angles are degrees on screen and radians in the record and the registry.
 */
#include "AutoDescDialog.h"

#include <iterator>

#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "ContextHelp.h"
#include "DescDialogsFrame.h"
#include "DescPreview.h"
#include "DescRegistry.h"
#include "EditControls.h"
#include "LayerDialogs.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "ProcAddress.h"
#include "ui/controls.h"
#include "win/module.h"
#include "win/text.h"

namespace {
constexpr int kHelpId = 1001, kKindId = 1002, kBarPerpId = 1004, kBarParaId = 1005, kBarArbId = 1006,
              kRowParaId = 1008, kRowPerpId = 1007, kBarDrawId = 1009, kAngleId = 1014, kCutsId = 1015,
              kMarksId = 1017, kMinBarsId = 1039, kLayersId = 1074, kSchemesId = 1090, kDroopId = 1091;
constexpr int32_t kHelpTopic = 73, kLayersTopic = 78, kDroopStyle = 8;
constexpr int32_t kAngleDecimals = 4, kAngleFormat = 3;
constexpr double kPi = 3.14159265358979323846;
constexpr const char16_t* kAutoDesc = u"Auto desc";

// The bar drawing settings' row style; false when the settings cannot be had.
bool CurrentRowStyle(int32_t& style)
{
    // Any error while fetching the settings becomes false and leaves style unassigned, so callers
    // test the result before they compare the style with 8.
    try {
        TZDataConcrete settings;
        CallGetConcreteSettings(settings);
        style = settings.dataBarDraw.BarRowStyle;
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(CAutoDescDialog, CDialog)
    ON_BN_CLICKED(kBarDrawId, OnBarDrawSettings)
    ON_BN_CLICKED(CAutoDescDialog::kAddCuts, OnAddCuts)
    ON_BN_CLICKED(CAutoDescDialog::kPickAngle, OnPickAngle)
    ON_BN_CLICKED(CAutoDescDialog::kRemoveCuts, OnRemoveCuts)
    ON_BN_CLICKED(CAutoDescDialog::kShowCuts, OnShowCuts)
    ON_BN_CLICKED(kHelpId, OnHelp)
    ON_BN_CLICKED(kKindId, OnKindChanged)
    ON_BN_CLICKED(kBarPerpId, OnKindChanged)
    ON_BN_CLICKED(kBarParaId, OnKindChanged)
    ON_BN_CLICKED(kBarArbId, OnKindChanged)
    ON_BN_CLICKED(kRowPerpId, OnKindChanged)
    ON_BN_CLICKED(kRowParaId, OnKindChanged)
    ON_BN_CLICKED(kLayersId, OnLayers)
    ON_BN_CLICKED(kSchemesId, OnSchemeSettings)
    ON_BN_CLICKED(kDroopId, OnDroopCheck)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAutoDescDialog::CAutoDescDialog(CWnd* parent, CResourceTzr* resources, char16_t* mainLayer, char16_t* secondLayer,
                                 char16_t* thirdLayer, char16_t* fourthLayer, char16_t* fifthLayer,
                                 AutoDescData* record)
    : CDialog(IDD, parent), m_angle(TZEdit::kReal, kAngleDecimals), m_resources(resources), m_record(record),
      m_layers{mainLayer, secondLayer, thirdLayer, fourthLayer, fifthLayer}
{
    // The library stays loaded for the whole life of the object because m_getNumbers points into
    // it. Without the library or the function m_ready stays false, and OnInitDialog then touches
    // neither the registry settings nor the record.
    m_plugin = LoadLibraryW(kDescPluginFile);
    if (m_plugin) m_getNumbers = GetProcAs<GetNumbersForDialogFunction>(m_plugin, "GetNumbersForDialog");
    m_ready = m_plugin && m_getNumbers;
}

CAutoDescDialog::~CAutoDescDialog()
{
    // The window has to go while the object is still whole: WM_DESTROY runs this class's
    // OnDestroy, which uses the text members and the layer buffers.
    if (m_hWnd) DestroyWindow();
    if (m_plugin) FreeLibrary(m_plugin);
}

void CAutoDescDialog::DoDataExchange(CDataExchange* dx)
{
    // The DDX_Control lines attach the controls during the first exchange, inside
    // CDialog::OnInitDialog, so m_ok, m_schemes and m_angle are usable only after that.
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kSchemesId, m_schemes);
    DDX_Control(dx, kMinBarsId, m_minBars);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, kAngleId, m_angle);
    DDX_Text(dx, kAngleId, m_angleText);
    DDX_Check(dx, kBarArbId, m_barArb);
    DDX_Check(dx, kBarParaId, m_barPara);
    DDX_Check(dx, kBarPerpId, m_barPerp);
    DDX_Check(dx, kRowParaId, m_rowPara);
    DDX_Check(dx, kRowPerpId, m_rowPerp);
    DDX_Text(dx, kCutsId, m_cutsText);
    DDX_Text(dx, kMarksId, m_marksText);
    DDX_Text(dx, kMinBarsId, m_minBarsText);
    DDX_Check(dx, kDroopId, m_droop);
}

// Works from the check members, not from the controls, and changes only the count texts, so a
// caller runs UpdateData(TRUE) first if the user has clicked and UpdateData(FALSE) afterwards to
// show the numbers.
void CAutoDescDialog::recount(bool enable)
{
    // The slots go by position: bar perpendicular, parallel, arbitrary, then row perpendicular,
    // parallel. With only the first and last checked the array is 1, 0, 0, 0, 1.
    uint8_t* kinds = m_record->counts.kinds;
    kinds[0] = m_barPerp == 1;
    kinds[1] = m_barPara == 1;
    kinds[2] = m_barArb == 1;
    kinds[3] = m_rowPerp == 1;
    kinds[4] = m_rowPara == 1;
    if (m_getNumbers) m_getNumbers(&m_record->counts);
    // OK is available as soon as either count is non-zero; with 0 cuts and 2 cutsOfKind6 it is
    // still enabled.
    if (enable && m_ok.GetSafeHwnd())
        m_ok.EnableWindow(m_record->counts.cuts != 0 || m_record->counts.cutsOfKind6 != 0);
    m_cutsText = win::format(u"%d", m_record->counts.cuts).c_str();
    m_marksText = win::format(u"%d", m_record->counts.marks).c_str();
}

void CAutoDescDialog::writeBack(bool enable)
{
    recount(enable);
    m_record->minBars = win::toInt(m_minBarsText.GetString());
    // Degrees to radians: a text of 90 is stored as about 1.5708.
    m_record->angle = win::toDouble(m_angleText.GetString()) / 180.0 * kPi;
    // Needs m_droopAvailable, which decideDroop sets at the end of readRegistry, so the registry
    // has to be read before this runs. A checked box counts for nothing here while the row style
    // is not 8.
    m_record->drawSchemes = m_droopAvailable && m_droop == 1;
}

BOOL CAutoDescDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDescDialog(*this, IDD, true);
    // Set before the registry is read, so 3 remains when no MinBars value is stored.
    m_minBarsText = u"3";
    m_angle.setFormat(kAngleDecimals, nullptr);
    if (m_ready) {
        readRegistry();
        writeBack(true);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CAutoDescDialog::readRegistry()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kDescRegistrySection, kAutoDesc)) {
        const AutoDescSettings s = ReadAutoDescSettings(registry);
        registry.CloseTzKey();
        const struct {
            const std::optional<uint32_t>& value;
            int& check;
        } checks[] = {{s.barPerp, m_barPerp}, {s.barPara, m_barPara}, {s.barArb, m_barArb},
                      {s.rowPerp, m_rowPerp}, {s.rowPara, m_rowPara}, {s.droopBar, m_droop}};
        // Each entry ties a stored value to its check member by reference; a value absent from the
        // registry leaves the member as it was.
        for (const auto& c : checks)
            if (c.value) c.check = static_cast<int>(*c.value);
        if (s.minBars) m_minBarsText = win::format(u"%d", static_cast<int32_t>(*s.minBars)).c_str();
        // With m_keep set, the angle text already in the dialog wins over the stored one.
        if (!m_keep) {
            UnitsAndInputs units;
            units.bindFormatFunctions();
            if (units.FormatujDouble) {
                char16_t text[64] = {};
                // The stored angle is in radians: about 0.7854 is shown as 45, and a missing value
                // as 0.
                units.formatujDouble(text, s.angle.value_or(0.0) * 180.0 / kPi, kAngleFormat);
                text[std::size(text) - 1] = 0;
                m_angleText = text;
            }
        }
        if (m_droop == 0) m_schemes.EnableWindow(FALSE);
    }
    // Runs even when the key could not be opened, since the droop controls depend on the current
    // row style and not on the stored settings.
    decideDroop();
}

// Enables the droop check and the scheme button only for row style 8; unreadable settings count as
// another style. The check mark itself is not cleared, which is why m_droopAvailable is remembered
// separately.
void CAutoDescDialog::decideDroop()
{
    try {
        int32_t style = 0;
        const BOOL available = CurrentRowStyle(style) && style == kDroopStyle;
        if (CWnd* droop = GetDlgItem(kDroopId)) droop->EnableWindow(available);
        m_schemes.EnableWindow(available);
        m_droopAvailable = available != FALSE;
    } catch (...) {
    }
}

void CAutoDescDialog::writeRegistry()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kDescRegistrySection, kAutoDesc)) return;
    const struct {
        const char16_t* name;
        int value;
    } checks[] = {{u"BarPerp", m_barPerp}, {u"BarPara", m_barPara}, {u"BarArb", m_barArb},
                  {u"RowPerp", m_rowPerp}, {u"RowPara", m_rowPara}, {u"DroopBar", m_droop}};
    for (const auto& c : checks) WriteDescDword(registry, c.name, static_cast<uint32_t>(c.value));
    WriteDescDword(registry, u"MinBars", static_cast<uint32_t>(win::toInt(m_minBarsText.GetString())));
    // Stored as the raw bytes of a double in radians, the unit readRegistry converts back from: 30
    // degrees goes in as about 0.5236.
    const double angle = win::toDouble(m_angleText.GetString()) * kPi / 180.0;
    if (registry.SetTzBin) registry.SetTzBin(u"Angle", &angle, sizeof angle);
    registry.CloseTzKey();
}

void CAutoDescDialog::OnOK()
{
    // Must come first, as writeRegistry reads the members and not the controls.
    UpdateData(TRUE);
    writeRegistry();
    int32_t style = 0;
    // The style is asked again here because the bar drawing settings can be changed from within
    // this dialog.
    m_record->rowStyle8 = CurrentRowStyle(style) && style == kDroopStyle;
    CDialog::OnOK();
}

void CAutoDescDialog::OnKindChanged()
{
    // The first exchange fetches the click that brought us here, the second shows the counts that
    // recount has just put into the texts. Leaving out the first would count with the previous
    // checks.
    UpdateData(TRUE);
    recount(true);
    m_record->drawSchemes = m_droop == 1;
    UpdateData(FALSE);
}

void CAutoDescDialog::OnBarDrawSettings()
{
    // The settings library raises without its resource library: then nothing changes.
    try {
        CallByName<ConcreteExport::BarDrawDlgEx>(m_hWnd, u"PvReoConcrete.dll", "BarDrawDlgEx", int32_t{0}, int32_t{1},
                                                 m_hWnd);
    } catch (...) {
        return;
    }
    // The settings dialog may have switched the row style to or from 8, so the droop controls are
    // decided anew.
    decideDroop();
}

// This and the next three handlers use the button's id as the dialog result. They bypass OnOK, so
// nothing is written to the registry on these ways out.
void CAutoDescDialog::OnPickAngle() { EndDialog(kPickAngle); }
void CAutoDescDialog::OnAddCuts() { EndDialog(kAddCuts); }
void CAutoDescDialog::OnRemoveCuts() { EndDialog(kRemoveCuts); }
void CAutoDescDialog::OnShowCuts() { EndDialog(kShowCuts); }
void CAutoDescDialog::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CAutoDescDialog::OnLayers()
{
    try {
        // The names go straight into the caller's buffers, so a later Cancel of this dialog does
        // not take them back. Only -1 ends this dialog too, with m_aborted telling that apart from
        // the user's own Cancel; 0 and 1 both leave it open.
        if (RunLayerDialog(m_hWnd, m_layers, kLayersTopic) == -1) {
            m_aborted = true;
            EndDialog(IDCANCEL);
        }
    } catch (...) {
        CallMsgBoxEx(m_hWnd, u"Exception in LayerDialog", kIconWarning);
    }
}

void CAutoDescDialog::OnSchemeSettings() { ShowSchemeSettings(m_record->schemeCutParams, m_hWnd); }

void CAutoDescDialog::OnDroopCheck()
{
    UpdateData(TRUE);
    m_schemes.EnableWindow(m_droop != 0);
    UpdateData(FALSE);
}

BOOL CAutoDescDialog::PreTranslateMessage(MSG* msg)
{
    // Enter in the angle field rewrites the number in the standard format and selects it. The
    // value stays in degrees, and returning TRUE keeps the message from being dispatched any
    // further.
    if (msg->message == kMsgEditEnter && m_angle.GetSafeHwnd() && msg->hwnd == m_angle.GetSafeHwnd()) {
        CString text;
        m_angle.GetWindowText(text);
        UnitsAndInputs units;
        units.bindFormatFunctions();
        if (units.FormatujDouble) {
            char16_t formatted[64] = {};
            units.formatujDouble(formatted, win::toDouble(text.GetString()), kAngleFormat);
            formatted[std::size(formatted) - 1] = 0;
            m_angle.SetWindowText(formatted);
        }
        m_angle.SetSel(0, -1);
        m_angle.SendMessage(EM_SCROLLCARET);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CAutoDescDialog::OnDestroy()
{
    CDialog::OnDestroy();
    // The child controls still exist while the parent handles WM_DESTROY, so the last entries can
    // be fetched here. This happens however the dialog ends, including through the pick and cut
    // buttons.
    UpdateData(TRUE);
    fillLayers();
}

void CAutoDescDialog::fillLayers()
{
    // The main layer decides for all five: if it already has a name, or has no buffer, none of the
    // others is filled, even an empty one.
    if (m_keep || !m_layers[0] || m_layers[0][0]) return;
    // In the order of m_layers; the main and the second layer share key word 8.
    const int32_t keyWords[5] = {8, 8, 7, 11, 12};
    for (int i = 0; i < 5; ++i) {
        if (!m_layers[i]) continue;
        if (!KeyWordLayer(keyWords[i], m_layers[i], kLayerBufferRoom)) {
            // A refused key word stops the filling. Buffers filled before it keep their names, and
            // m_keep makes later calls return at once.
            m_keep = true;
            return;
        }
    }
}
