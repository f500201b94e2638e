/*
 * Runs the dialog that sets how a bar ends: angle, tail, overall length and mandrel, held for four
 * kinds in one CKuData1 record, of which `kind` picks the slot being edited. On opening, the
 * record comes from the registry or from defaults, and the caller's values then overlay the chosen
 * slot. Fields are checked as the focus leaves them, and OK stores the record. For a pick in the
 * drawing the dialog ends with a special code; RunEndTreatmentLoop asks for the value and opens
 * the same object again, so the edits survive in its members. FillEndTreatment uses the stored
 * record without a window.
 */
#include "KoncUpr.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "BarApp.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kNormalInput = 5100;
constexpr int kHelpTopic = 31;
constexpr int kFirstLabelId = 65535;
// Key and value name under which the record is stored; with either changed, records saved before
// are no longer found.
const char16_t* const kKey = u"KU";
const char16_t* const kValue = u"CKuData1";

// The pick buttons in the order of their labels.
constexpr int kPickButtons[4] = {1123, 1315, 1125, 1012};

// The leading decimal number of a text, 0 when it has none.
double leadingNumber(const CString& text)
{
    // strtod stops at the first character it cannot use: "12.5 mm" gives 12.5 and "abc" gives 0,
    // which the length and multiple checks refuse.
    const std::string utf8 = win::utf16ToUtf8(text.GetString());
    return std::strtod(utf8.c_str(), nullptr);
}

// One decimal, so 3 becomes "3.0" and equals the fixed entry of the tail list in an exact text
// search.
CString multipleText(double value) { return CString(win::format(u"%.1f", value).c_str()); }

// The caption of 1007 is a format for the diameter sign; a text with any other conversion than exactly
// one %c is shown as it stands.
std::u16string withDiameterSign(const std::u16string& pattern)
{
    int chars = 0;
    std::u16string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (i + 1 < pattern.size() && pattern[i + 1] == u'c') {
            out += char16_t(198);
            ++chars;
            ++i;
        } else {
            return pattern;
        }
    }
    // "%c 10%%" becomes the sign followed by " 10%", while "%c %c" counts two and comes back
    // unchanged.
    return chars == 1 ? out : pattern;
}

// A label's text: its button's text without the two closing characters, and a colon. A text shorter
// than those two characters is kept whole.
std::u16string labelText(const std::u16string& button)
{
    // "Tail>>" becomes "Tail:".
    return (button.size() >= 2 ? button.substr(0, button.size() - 2) : button) + u":";
}

}  // namespace

CKoncUpr::CKoncUpr(BarAnchorParams* params, CWnd* parent) : anchorParams(params)
{
    // DoModal loads the template named here, so it must be set before the dialog runs.
    m_lpszTemplateName = MAKEINTRESOURCEW(IDD);
    m_pParentWnd = parent;
}

CKoncUpr::~CKoncUpr() = default;

// The two multiple boxes are attached but their texts are not exchanged: UpdateData neither reads
// nor writes them, so the code reads and sets their windows itself.
void CKoncUpr::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1120, kindBox);
    DDX_Control(dx, 1051, angleEdit);
    DDX_Control(dx, 1127, tailEdit);
    DDX_Control(dx, 1128, tailMultipleBox);
    DDX_Control(dx, 1129, totalEdit);
    DDX_Control(dx, 1014, mandrelEdit);
    DDX_Control(dx, 1034, mandrelMultipleBox);
    DDX_Control(dx, 1007, diameterCaption);
    DDX_Control(dx, 1001, diagram);
    DDX_Control(dx, 1121, picture);
    DDX_Text(dx, 1051, angleText);
    DDX_Text(dx, 1127, tailText);
    DDX_CBIndex(dx, 1120, kind);
    DDX_Text(dx, 1014, mandrelText);
    DDX_Check(dx, 1009, tailCheck);
    DDX_Check(dx, 1011, mandrelCheck);
    DDX_Text(dx, 1129, totalText);
    DDX_Check(dx, 1314, totalCheck);
}

BEGIN_MESSAGE_MAP(CKoncUpr, CDialog)
    ON_BN_CLICKED(1123, OnPickAngle)
    ON_BN_CLICKED(1125, OnPickTail)
    ON_BN_CLICKED(1012, OnPickMandrel)
    ON_BN_CLICKED(1315, OnPickTotal)
    ON_BN_CLICKED(1314, OnTotalGiven)
    ON_BN_CLICKED(1009, OnTailAbsolute)
    ON_BN_CLICKED(1011, OnMandrelAbsolute)
    ON_BN_CLICKED(1003, OnHelp)
    ON_CBN_SELENDOK(1120, OnKindChosen)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1127, 1127, OnLengthLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1129, 1129, OnLengthLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1014, 1014, OnLengthLeft)
    ON_EN_KILLFOCUS(1051, OnAngleLeft)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, 1128, 1128, OnMultipleLeft)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, 1034, 1034, OnMultipleLeft)
    ON_CONTROL_RANGE(CBN_SELENDOK, 1128, 1128, OnMultipleChosen)
    ON_CONTROL_RANGE(CBN_SELENDOK, 1034, 1034, OnMultipleChosen)
END_MESSAGE_MAP()

void CKoncUpr::setDiameter(double value, bool loadNow)
{
    // Opening the dialog loads the record anyway; loading here serves a caller that needs the
    // values without a window.
    diameter = value;
    if (loadNow) loadState();
}

// ---------------------------------------------------------------- the stored record

// The mandrel multiples of the bar settings for a diameter in storage units: up to 16 mm those for bars
// and for stirrups, above it the one for thick bars.
void CKoncUpr::takeSettingsMultiples(double d)
{
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    // Slots 0 and 1 take the bar value, 2 and 3 the stirrup value. The limit is 0.016, so d must
    // already be converted to storage units; 0.016 itself counts as thin.
    const TZDataBar& bar = concrete.dataBar;
    for (int k = 0; k < 4; ++k)
        data.mandrelMultiple[k] = d <= 0.016 ? (k < 2 ? bar.BarTo20Hook : bar.StirrupTo20Hook) : bar.BarUp20Hook;
}

// Expects d in storage units and leaves the lengths in them too, so loadState can treat defaults
// and a stored record alike.
void CKoncUpr::setDefaults(double d)
{
    const double angles[4] = {kPi / 2, kPi / 6, kPi / 2, kPi / 6};
    const double tails[4] = {3, 3, 10, 5};
    for (int k = 0; k < 4; ++k) {
        data.angle[k] = angles[k];
        data.tailMultiple[k] = tails[k];
    }
    // The settings choose by diameter, so for d of 0 or less the mandrel multiples already in the
    // record stay.
    if (d > 0) takeSettingsMultiples(d);
    for (int k = 0; k < 4; ++k) {
        data.tailLength[k] = d * data.tailMultiple[k];
        data.mandrelDiameter[k] = d * data.mandrelMultiple[k];
        const double b = data.mandrelDiameter[k] / 2 + d / 2;  // the bend's radius at the bar axis
        // The arc turns through pi minus the angle on radius b, and one radius is taken off. With
        // d 0.01, mandrel multiple 4, tail multiple 3 and angle pi/2, b is 0.025 and the total
        // 0.03 + 0.0393 - 0.025 = 0.0443.
        data.totalLength[k] = data.tailLength[k] + (kPi - data.angle[k]) * b - b;
    }
}

// Converts the record in place. Angles and multiples have no unit and are left out. Each direction
// must be matched by the other before the same values are converted again, or they are scaled
// twice.
void CKoncUpr::convertLengths(bool toStorage)
{
    for (double* lengths : {data.tailLength, data.mandrelDiameter, data.totalLength})
        for (int k = 0; k < 4; ++k) {
            if (toStorage)
                units.rozmerProUlozeni(nullptr, &lengths[k]);
            else
                units.rozmerProNacteni(&lengths[k], nullptr, -1, 0);
        }
}

// Returns false, with the record and the check members untouched, when the registry library or the
// key cannot be opened.
bool CKoncUpr::loadState()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module || !registry.openTzKey(kBarAppName, kKey)) return false;
    double d = diameter;
    units.rozmerProUlozeni(nullptr, &d);
    // Read into a record of its own, so that a failed read cannot leave `data` half overwritten.
    // The bytes are stored raw, which makes the layout of CKuData1 the storage format: moving or
    // resizing a field breaks records already saved.
    CKuData1 stored;
    if (registry.GetTzBin && registry.GetTzBin(kValue, &stored, sizeof stored))
        data = stored;
    else
        setDefaults(d);
    // Stored and default lengths are both in storage units at this point, so one conversion serves
    // both; `d` stays in storage units for the next call.
    convertLengths(false);
    // With a known diameter the current settings replace the stored mandrel multiples. The stored
    // mandrel diameters are not recalculated.
    if (d > 0) takeSettingsMultiples(d);
    // The check members mirror the three flags of the record; code that changes one has to change
    // the other.
    totalCheck = data.totalGiven;
    tailCheck = data.tailAbsolute;
    mandrelCheck = data.mandrelAbsolute;
    registry.CloseTzKey();
    // A diameter of exactly -1 drops the remembered modes after the load, so the multiples apply
    // whatever was saved.
    if (diameter == -1.0) {
        data.totalGiven = data.tailAbsolute = data.mandrelAbsolute = 0;
        totalCheck = tailCheck = mandrelCheck = 0;
    }
    return true;
}

void CKoncUpr::saveState()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.module || !registry.openTzKey(kBarAppName, kKey)) return;
    // The record itself is converted for the write and then back, because the dialog goes on using
    // it in display units. A return between the two calls would leave it in the wrong units.
    convertLengths(true);
    if (registry.SetTzBin) registry.SetTzBin(kValue, &data, sizeof data);
    convertLengths(false);
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- tail, total and the caller's record

// What the bend adds to the tail: it uses the mandrel's radius, where the defaults use the radius at
// the bar axis.
double CKoncUpr::bendAllowance(int k, double d) const
{
    // With a mandrel of 40 and an angle of pi/2, r is 20 and the allowance (pi - pi/2 - 1) * 20 =
    // 11.4; a tail of 30 then makes a total of 41.4.
    const double r = data.mandrelAbsolute ? CKuData1::get(data.mandrelDiameter, k) / 2
                                          : CKuData1::get(data.mandrelMultiple, k) * d / 2;
    return (kPi - CKuData1::get(data.angle, k) - 1) * r;
}

double CKoncUpr::totalFromTail(int k, double d) const { return CKuData1::get(data.tailLength, k) + bendAllowance(k, d); }

// The inverse of totalFromTail for the same slot, diameter and mandrel mode; the two must change
// together.
double CKoncUpr::tailFromTotal(int k, double d) const { return CKuData1::get(data.totalLength, k) - bendAllowance(k, d); }

// fillAnchorParams takes its slot from anchorChoice, not from `kind`, so this has to run first
// when the kind chosen in the dialog is to count.
void CKoncUpr::storeKind(BarAnchorParams* params) const
{
    if (params) params->anchorChoice = kind;
}

// Sets one of length and factor and puts -1 in the other, which is how takeCallersValues later
// tells the two apart. A given total comes before a given tail, and goes out as the tail left
// after the bend. Null is ignored.
void CKoncUpr::fillAnchorParams(BarAnchorParams* params)
{
    if (!params) return;
    const int k = params->anchorChoice;
    if (data.totalGiven) {
        params->anchorLength = tailFromTotal(k, diameter);
        params->anchorLengthFactor = -1;
    } else if (data.tailAbsolute) {
        params->anchorLength = CKuData1::get(data.tailLength, k);
        params->anchorLengthFactor = -1;
    } else {
        params->anchorLengthFactor = CKuData1::get(data.tailMultiple, k);
        params->anchorLength = -1;
    }
    // The bend goes out as a multiple in both modes: a mandrel of 40 on a bar of 10 gives 4. With
    // diameter 0 there is nothing to divide by and the stored multiple is used.
    params->anchorBendValue = data.mandrelAbsolute && diameter != 0
                                  ? CKuData1::get(data.mandrelDiameter, k) / diameter
                                  : CKuData1::get(data.mandrelMultiple, k);
    params->anchorAngle = CKuData1::get(data.angle, k);
}

// Reads anchorParams without a test, so the caller must have checked it. Only the slot of the
// current kind is overlaid; the mode flags it changes hold for all four.
void CKoncUpr::takeCallersValues()
{
    const BarAnchorParams& caller = *anchorParams;
    const int k = kind;
    CKuData1::set(data.angle, k, caller.anchorAngle);
    // A length of 0 or more is a tail length in either mode. If the loaded record was in total
    // mode, that mode stays and the total is worked out from the tail; otherwise the tail mode is
    // switched on.
    if (caller.anchorLength >= 0) {
        if (totalCheck) {
            tailCheck = 0;
            data.totalGiven = 1;
            data.tailAbsolute = 0;
        } else {
            tailCheck = 1;
            totalCheck = 0;
            data.totalGiven = 0;
            data.tailAbsolute = 1;
        }
        CKuData1::set(data.tailLength, k, caller.anchorLength);
        CKuData1::set(data.totalLength, k, totalFromTail(k, diameter));
    } else {
        tailCheck = 0;
        data.tailAbsolute = 0;
        if (caller.anchorLengthFactor >= 0) CKuData1::set(data.tailMultiple, k, caller.anchorLengthFactor);
    }
    // The caller's bend value is a multiple, so a remembered mandrel diameter must not take
    // precedence over it.
    mandrelCheck = 0;
    data.mandrelAbsolute = 0;
    CKuData1::set(data.mandrelMultiple, k, caller.anchorBendValue);
}

// ---------------------------------------------------------------- opening

double CKoncUpr::pictureDiameter() const
{
    if (diameter != 0) return diameter;
    double d = 0.006;  // no diameter known: the picture shows a bar of 6 mm
    const_cast<UnitsAndInputs&>(units).rozmerProNacteni(&d, nullptr, -1, 0);
    return d;
}

BOOL CKoncUpr::OnInitDialog()
{
    CDialog::OnInitDialog();
    // GetModuleHandleW does not load the library: if it is not in the process yet, or lacks the
    // function, the dialog keeps the texts of its template.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog")) translate(m_hWnd, 9, IDD);
    SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(169)), FALSE);  // the library's small icon
    // The texts go in by slot, so the list index serves directly as `kind`.
    for (int text = 6732; text <= 6735; ++text) kindBox.AddString(LoadDbText(text).c_str());
    kindBox.SetCurSel(kind);
    for (const char16_t* multiple : {u"3.0", u"5.0", u"10.0"}) tailMultipleBox.AddString(multiple);

    char16_t caption[256] = {};
    ::GetWindowTextW(diameterCaption.GetSafeHwnd(), caption, 256);
    // Done after the translation, so that the sign goes into the caption finally shown.
    diameterCaption.setText(withDiameterSign(caption).c_str());

    // Must be set before updatePicture, which multiplies by it.
    picture.barDiameter = pictureDiameter();
    if (diameter == 0)
        for (int id : {1314, 1009, 1011}) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    if (kindLocked) kindBox.EnableWindow(FALSE);

    // After a pick the members are newer than the registry, so nothing is loaded. Only the list
    // entries, kept by endForPick, go into the new windows; the reset first removes the three just
    // added, which would otherwise appear twice.
    if (backFromPick) {
        tailMultipleBox.ResetContent();
        mandrelMultipleBox.ResetContent();
        tailMultipleBox.fillFromArray();
        mandrelMultipleBox.fillFromArray();
    } else {
        loadState();
        // A caller's record with all four values at 0 counts as empty and leaves the loaded one in
        // force.
        if (anchorParams && (anchorParams->anchorAngle != 0 || anchorParams->anchorLength != 0 ||
                             anchorParams->anchorLengthFactor != 0 || anchorParams->anchorBendValue != 0))
            takeCallersValues();
    }
    // The labels must exist before the enable calls below, which grey them together with their
    // fields.
    if (!picksAllowed) placeLabels();
    enableLengthControls(totalCheck, tailCheck);
    enableMandrelControls(mandrelCheck);
    updatePicture();
    // Fills only the text members; the UpdateData(FALSE) at the end carries them to the fields.
    showValues();
    placeTailMultipleBox();
    UpdateData(FALSE);
    return TRUE;
}

// Null while the dialog still shows its pick buttons, so the enabling code can ask without knowing
// which of the two is in use.
CWnd* CKoncUpr::label(int index) { return labelsMade && labels[index].GetSafeHwnd() ? &labels[index] : nullptr; }

void CKoncUpr::placeLabels()
{
    auto rectOf = [&](int id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
        ScreenToClient(&r);
        return r;
    };
    const RECT caption = rectOf(1007);
    const int height = caption.bottom - caption.top;
    CFont* font = CWnd::FromHandle(::GetDlgItem(m_hWnd, 1123))->GetFont();
    labelsMade = true;
    for (int i = 0; i < 4; ++i) {
        const int id = kPickButtons[i];
        HWND button = ::GetDlgItem(m_hWnd, id);
        ::ShowWindow(button, SW_HIDE);
        char16_t text[256] = {};
        ::GetWindowTextW(button, text, 256);
        RECT r = rectOf(id);
        // The first label starts at the left edge of button 1315, in line with the second one.
        if (i == 0) r.left = rectOf(1315).left;
        // Each label has the caption's height and is centred on its button: a button from 100 to
        // 114 and a height of 8 give 103 to 111.
        const int middle = (r.top + r.bottom) / 2;
        r.top = middle - height / 2;
        r.bottom = r.top + height;
        labels[i].Create(labelText(text).c_str(), WS_CHILD | WS_VISIBLE, r, this, kFirstLabelId + i);
        if (font) labels[i].SetFont(font, FALSE);
    }
}

// ---------------------------------------------------------------- modes, picture, values

void CKoncUpr::enableLengthControls(int total, int tail)
{
    // Both modes at once have no meaning here, so the controls stay as they are. With neither, the
    // multiple box is the one enabled.
    if (total && tail) return;
    const BOOL totalOn = total != 0, tailOn = tail != 0;
    for (int id : {1315, 1129}) ::EnableWindow(::GetDlgItem(m_hWnd, id), totalOn);
    for (int id : {1125, 1127}) ::EnableWindow(::GetDlgItem(m_hWnd, id), tailOn);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1128), !totalOn && !tailOn);
    // The label index follows kPickButtons: 1 is the total, 2 the tail and 3 the mandrel.
    if (CWnd* l = label(1)) l->EnableWindow(totalOn);
    if (CWnd* l = label(2)) l->EnableWindow(tailOn);
}

void CKoncUpr::enableMandrelControls(int absolute)
{
    for (int id : {1012, 1014}) ::EnableWindow(::GetDlgItem(m_hWnd, id), absolute != 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, 1034), absolute == 0);
    if (CWnd* l = label(3)) l->EnableWindow(absolute != 0);
}

void CKoncUpr::updatePicture()
{
    const int k = kind;
    picture.angle = CKuData1::get(data.angle, k);
    // Same order of precedence as in fillAnchorParams. The multiples use the picture's own
    // diameter, so a bar is drawn even when none is known: multiple 3 at diameter 6 gives a tail
    // of 18.
    picture.tailLength = totalCheck  ? tailFromTotal(k, diameter)
                         : tailCheck ? CKuData1::get(data.tailLength, k)
                                     : CKuData1::get(data.tailMultiple, k) * picture.barDiameter;
    picture.mandrelDiameter = mandrelCheck ? CKuData1::get(data.mandrelDiameter, k)
                                           : CKuData1::get(data.mandrelMultiple, k) * picture.barDiameter;
    if (picture.GetSafeHwnd()) picture.Invalidate(TRUE);
}

void CKoncUpr::showValues()
{
    const int k = kind;
    auto format = [&](double value, int precision) {
        char16_t buffer[400] = {};
        units.formatujDouble(buffer, value, precision);
        return CString(buffer);
    };
    // The record holds radians and the field degrees: pi/6 shows as 30.
    angleText = format(CKuData1::get(data.angle, k) * 57.29577951308232, 0);
    totalText = format(CKuData1::get(data.totalLength, k), 0);
    tailText = format(CKuData1::get(data.tailLength, k), 0);
    mandrelText = format(CKuData1::get(data.mandrelDiameter, k), 0);
    auto show = [](CComboBoxNew& box, double value) {
        const CString text = multipleText(value);
        box.addUniqueAndSelect(text.GetString());
        // A search that finds nothing gives -1, and selecting -1 clears the edit field, so the
        // text is written after it.
        box.SetCurSel(box.FindStringExact(-1, text.GetString()));
        box.SetWindowText(text.GetString());
    };
    show(tailMultipleBox, CKuData1::get(data.tailMultiple, k));
    show(mandrelMultipleBox, CKuData1::get(data.mandrelMultiple, k));
}

void CKoncUpr::placeTailMultipleBox()
{
    if (kind < 0 || kind > 3) return;
    const bool bend = kind == 0 || kind == 2;
    diagram.pictureNumber = bend ? 4 : 5;
    // Hiding and showing the control makes it paint again with the new picture number.
    diagram.ShowWindow(SW_HIDE);
    diagram.ShowWindow(SW_SHOW);
    RECT frame{}, client{};
    diagram.GetWindowRect(&frame);
    ScreenToClient(&frame);
    diagram.GetClientRect(&client);
    const int w = client.right, h = client.bottom;
    // In a diagram 200 wide and 120 high the box sits 40 across and 60 down for a bend, 50 across
    // and 10 down for a hook.
    const int x = frame.left + (bend ? w / 5 : w / 4), y = frame.top + (bend ? h / 2 : 10);
    tailMultipleBox.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

// ---------------------------------------------------------------- buttons and check boxes

void CKoncUpr::endForPick(int code)
{
    // A failed exchange keeps the dialog open. The list entries are saved while their windows
    // still exist, for OnInitDialog to restore.
    if (!UpdateData(TRUE)) return;
    tailMultipleBox.saveItems();
    mandrelMultipleBox.saveItems();
    backFromPick = true;
    EndDialog(code);
}

// 1314 (total given) and 1009 (tail as a length) exclude each other: the clicked one clears the other.
void CKoncUpr::lengthModeClicked(bool totalClicked)
{
    if (!UpdateData(TRUE)) return;
    int& clicked = totalClicked ? totalCheck : tailCheck;
    int& other = totalClicked ? tailCheck : totalCheck;
    (totalClicked ? data.totalGiven : data.tailAbsolute) = clicked;
    // Member, record flag and check box are cleared together; a box left checked would bring the
    // mode back at the next exchange. Clearing a checked box leaves both off, and the tail
    // multiple applies.
    if (other) {
        other = 0;
        (totalClicked ? data.tailAbsolute : data.totalGiven) = 0;
        ::CheckDlgButton(m_hWnd, totalClicked ? 1009 : 1314, BST_UNCHECKED);
    }
    enableLengthControls(totalCheck, tailCheck);
    updatePicture();
}

void CKoncUpr::OnMandrelAbsolute()
{
    if (!UpdateData(TRUE)) return;
    // Set before updatePicture, because bendAllowance reads this flag: switching the mandrel mode
    // also changes a tail worked out from a total.
    data.mandrelAbsolute = mandrelCheck;
    enableMandrelControls(mandrelCheck);
    updatePicture();
}

void CKoncUpr::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CKoncUpr::OnKindChosen()
{
    // Brings in the new kind along with the texts of the old one, which showValues then replaces
    // from the new slot.
    if (!UpdateData(TRUE)) return;
    updatePicture();
    showValues();
    placeTailMultipleBox();
    UpdateData(FALSE);
}

void CKoncUpr::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // Only the registry copy is written; the caller's record is left to storeKind and
    // fillAnchorParams.
    saveState();
    CDialog::OnOK();
}

// ---------------------------------------------------------------- entries

// A field is checked when the focus moves on inside the dialog, not when the dialog itself goes.
bool CKoncUpr::focusStaysInside() const
{
    const HWND focus = ::GetFocus();
    // GetFocus gives null when another thread's window has the focus, so switching to another
    // program checks nothing.
    return focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
}

void CKoncUpr::warn(int textId, int focusId)
{
    // The message box takes the focus and so causes further focus messages; the flag makes the
    // validators return at once instead of warning again.
    inValidation = true;
    CallMsgBoxByIdEx(m_hWnd, textId, MB_ICONWARNING, u"");
    ::SetFocus(::GetDlgItem(m_hWnd, focusId));
    inValidation = false;
}

bool CKoncUpr::validateLength(int id)
{
    if (inValidation || !UpdateData(TRUE)) return false;
    CString& text = id == 1127 ? tailText : id == 1129 ? totalText : mandrelText;
    const double value = leadingNumber(text);
    // Zero, a negative number or unreadable text is refused before the record is touched, so the
    // last good value stays.
    if (value <= 0) {
        warn(5120, id);
        return false;
    }
    CKuData1::set(id == 1127 ? data.tailLength : id == 1129 ? data.totalLength : data.mandrelDiameter, kind, value);
    updatePicture();
    char16_t buffer[400] = {};
    win::formatToBuffer(buffer, 400, u"%s", text.GetString());
    units.formatujDouble(buffer, value, 0);
    text = buffer;
    UpdateData(FALSE);
    return true;
}

bool CKoncUpr::validateAngle()
{
    if (inValidation || !UpdateData(TRUE)) return false;
    const double value = leadingNumber(angleText);
    // Kinds 0 and 2 take 30 to 90 degrees, 1 and 3 take 0 to 30; exactly 30 passes in both.
    const bool bend = kind == 0 || kind == 2, hook = kind == 1 || kind == 3;
    if (bend && (value > 90 || value < 30)) {
        warn(5118, 1051);
        return false;
    }
    if (hook && (value > 30 || value < 0)) {
        warn(5119, 1051);
        return false;
    }
    // Degrees to radians: 45 is kept as 0.7854.
    CKuData1::set(data.angle, kind, value * 0.017453292519943295);
    char16_t buffer[400] = {};
    win::formatToBuffer(buffer, 400, u"%s", angleText.GetString());
    units.formatujDouble(buffer, value, 3);
    angleText = buffer;
    updatePicture();
    UpdateData(FALSE);
    return true;
}

bool CKoncUpr::validateMultiple(int id)
{
    if (inValidation) return false;
    CComboBoxNew& box = id == 1128 ? tailMultipleBox : mandrelMultipleBox;
    CString text;
    box.GetWindowText(text);
    const double value = leadingNumber(text);
    if (value <= 0) {
        warn(5120, id);
        return false;
    }
    // The record keeps the full number while the box shows one decimal: 4.26 stays 4.26 and
    // appears as 4.3.
    CKuData1::set(id == 1128 ? data.tailMultiple : data.mandrelMultiple, kind, value);
    const CString shown = multipleText(value);
    box.addUniqueAndSelect(shown.GetString());
    box.SetCurSel(box.FindStringExact(-1, shown.GetString()));
    box.SetWindowText(shown.GetString());
    updatePicture();
    return true;
}

void CKoncUpr::OnLengthLeft(UINT id)
{
    if (focusStaysInside()) validateLength(int(id));
}

void CKoncUpr::OnAngleLeft()
{
    if (focusStaysInside()) validateAngle();
}

void CKoncUpr::OnMultipleLeft(UINT id)
{
    if (!focusStaysInside()) return;
    // The focus moving between the box and its own edit field does not leave the box.
    const HWND box = ::GetDlgItem(m_hWnd, int(id)), focus = ::GetFocus();
    if (focus && (focus == box || ::IsChild(box, focus))) return;
    validateMultiple(int(id));
}

void CKoncUpr::OnMultipleChosen(UINT id)
{
    CComboBoxNew& box = id == 1128 ? tailMultipleBox : mandrelMultipleBox;
    const int index = box.GetCurSel();
    if (index < 0) return;
    CString text;
    // The edit field may still hold the old text when this notification arrives, so the choice is
    // read from the list by its index.
    box.GetLBText(index, text);
    const double value = leadingNumber(text);
    CKuData1::set(id == 1128 ? data.tailMultiple : data.mandrelMultiple, kind, value);
    box.SetWindowText(multipleText(value).GetString());
    updatePicture();
}

// Enter validates the field it was pressed in and never closes the dialog.
BOOL CKoncUpr::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        if (id == 1127 || id == 1129 || id == 1014 || id == 1051) {
            if (id == 1051)
                validateAngle();
            else
                validateLength(id);
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
            return TRUE;
        }
    }
    if (msg->message == kMsgComboEnter) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        if (id == 1128 || id == 1034) {
            validateMultiple(id);
            ::SendMessageW(msg->hwnd, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
            return TRUE;
        }
        // The kind list has nothing to validate; Enter just keeps the focus there.
        if (id == 1120) {
            ::SetFocus(msg->hwnd);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- picks in the drawing

void CKoncUpr::pickAngle()
{
    const int k = kind;
    const std::u16string prompt = u"\n" + LoadDbText(5115);
    double value = CKuData1::get(data.angle, k);
    for (;;) {
        // Each round offers the old angle again, not the refused answer. Everything here is in
        // radians, so the limits are pi/6 and pi/2.
        double answer = value;
        const int result = units.tzGetAngle(&answer, prompt.c_str(), nullptr, value);
        // Only a given angle is checked and kept: a cancel or a missing input ends the pick with the old
        // angle, so an out-of-range default cannot ask for ever.
        if (result != kNormalInput) return;
        if ((k == 0 || k == 2) && (answer < kPi / 6 || answer > kPi / 2)) {
            // The dialog's window is gone during a pick, so the message has no owner.
            CallMsgBoxByIdEx(nullptr, 5118, MB_ICONWARNING, u"");
            continue;
        }
        if ((k == 1 || k == 3) && (answer < 0 || answer > kPi / 6)) {
            CallMsgBoxByIdEx(nullptr, 5119, MB_ICONWARNING, u"");
            continue;
        }
        CKuData1::set(data.angle, k, answer);
        return;
    }
}

namespace {

void pickLength(UnitsAndInputs& units, const std::u16string& prompt, double scale, double (&values)[4], int k)
{
    double value = CKuData1::get(values, k);
    // `scale` is a copy, so a change made through its pointer does not reach pickScale. The old
    // length goes in as the default.
    units.tzGetDistScale(&value, &scale, prompt.c_str(), nullptr, value);
    CKuData1::set(values, k, value);
}

}  // namespace

void CKoncUpr::pickTailLength() { pickLength(units, u"\n" + LoadDbText(5114), pickScale, data.tailLength, kind); }

void CKoncUpr::pickMandrelDiameter() { pickLength(units, LoadDbText(5116), pickScale, data.mandrelDiameter, kind); }

void CKoncUpr::pickTotalLength() { pickLength(units, u"\n" + LoadDbText(5114), pickScale, data.totalLength, kind); }

// ---------------------------------------------------------------- owners

int32_t RunEndTreatmentLoop(CKoncUpr& dialog)
{
    // 1 and 2 are OK and Cancel, -1 is a dialog that could not be opened; after any other code the
    // same object is shown again.
    for (;;) {
        const int32_t result = static_cast<int32_t>(dialog.DoModal());
        switch (result) {
        case 1:
        case 2:
        case -1: return result;
        case CKoncUpr::kPickAngle: dialog.pickAngle(); break;
        case CKoncUpr::kPickTail: dialog.pickTailLength(); break;
        case CKoncUpr::kPickMandrel: dialog.pickMandrelDiameter(); break;
        case CKoncUpr::kPickTotal: dialog.pickTotalLength(); break;
        default: break;
        }
    }
}

void FillEndTreatment(CKoncUpr& dialog, double diameter, BarAnchorParams& anchor)
{
    // Choice 4 lies outside the four slots, and such an anchor is left unchanged.
    if (anchor.anchorChoice == 4) return;
    // Comes first because fillAnchorParams works from the diameter and the loaded record.
    dialog.setDiameter(diameter, true);
    dialog.fillAnchorParams(&anchor);
}
