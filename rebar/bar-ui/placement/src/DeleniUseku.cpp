#include "DeleniUseku.h"

#include <algorithm>
#include <functional>
#include <string>

#include "BarApp.h"
#include "EndCodeDialog.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

constexpr const char16_t* kKey = u"CDeleniUseku";
constexpr int kLength1 = 1184, kLength2 = 1186;
constexpr int kNegativeLength = 5120;

// The history of a combo in the open key: "<count>" items named "<prefix><i>". A damaged count reads no
// more than the combo keeps.
void readHistory(TzRegistry& registry, const char16_t* countName, const char16_t* prefix, CComboBoxNew& combo,
                 const std::function<CString(double)>& shown)
{
    uint32_t count = 0;
    if (!registry.GetTzDword(countName, &count)) return;
    for (uint32_t i = 0; i < count && i < uint32_t(CDeleniUseku::kHistory); ++i) {
        double value = 0.0;
        const std::u16string name = win::format(u"%s%d", prefix, int(i));
        registry.GetTzBin(name.c_str(), &value, sizeof value);
        combo.AddString(shown(value));
    }
}

}  // namespace

// ---------------------------------------------------------------- the division pictures

BEGIN_MESSAGE_MAP(CDuObr, CButton)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

std::vector<int> CDuObr::innerMarks(int32_t type, int width)
{
    switch (type) {
    case 1: return {width / 2};
    case 2: {
        const int a = (width - 20) / 3;
        return {a + 10, 2 * a + 10};
    }
    case 3: {
        const int a = (width - 20) / 4;
        return {a + 10, 2 * a + 10, 3 * a + 10};
    }
    default: return {};
    }
}

void CDuObr::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    const int r = client.right;
    centreX = client.right / 2;
    centreY = client.bottom / 2;
    const int cy = centreY;
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&client, &black);
    CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    auto cross = [&](int x) {
        dc.MoveTo(x - 5, cy - 5);
        dc.LineTo(x + 5, cy + 5);
        dc.MoveTo(x + 5, cy - 5);
        dc.LineTo(x - 5, cy + 5);
    };
    dc.MoveTo(10, cy);
    dc.LineTo(r - 10, cy);
    cross(10);
    cross(r - 10);
    for (int x : innerMarks(divisionType, r)) cross(x);
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- the dialog

CDeleniUseku::CDeleniUseku(CWnd* parent) : CDialog(IDD, parent) {}

void CDeleniUseku::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kLength2, length2Combo);
    DDX_Control(dx, kLength1, length1Combo);
    DDX_Control(dx, 1031, fromEndPicture);
    DDX_Control(dx, 1029, fromStartPicture);
    DDX_Control(dx, 1126, quarters);
    DDX_Control(dx, 1124, thirds);
    DDX_Control(dx, 1122, halves);
    DDX_Control(dx, 1121, whole);
    DDX_Text(dx, kLength1, length1Text);
    DDX_Text(dx, kLength2, length2Text);
    DDX_Radio(dx, 1139, divisionType);
}

BEGIN_MESSAGE_MAP(CDeleniUseku, CDialog)
    ON_BN_CLICKED(1139, OnDivisionType)
    ON_BN_CLICKED(1140, OnDivisionType)
    ON_BN_CLICKED(1141, OnDivisionType)
    ON_BN_CLICKED(1142, OnDivisionType)
    ON_BN_CLICKED(1143, OnDivisionType)
    ON_BN_CLICKED(1144, OnDivisionType)
    ON_CBN_KILLFOCUS(kLength1, OnLength1Left)
    ON_CBN_KILLFOCUS(kLength2, OnLength2Left)
    ON_CBN_SELENDOK(kLength1, OnLength1Chosen)
    ON_CBN_SELENDOK(kLength2, OnLength2Chosen)
    ON_BN_CLICKED(1003, OnHelpCommand)
END_MESSAGE_MAP()

BOOL CDeleniUseku::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateBarDialog(*this, IDD);
    fromStartPicture.pictureNumber = 6;
    fromEndPicture.pictureNumber = 7;
    loadSettings();
    enableLengths(divisionType);
    UpdateData(FALSE);
    return TRUE;
}

void CDeleniUseku::enableLengths(int type)
{
    length1Combo.EnableWindow(type == 4);
    length2Combo.EnableWindow(type == 5);
}

CString CDeleniUseku::shownLength(double stored)
{
    char16_t buffer[401] = {};
    units.rozmerProNacteni(&stored, buffer, -1, 0);
    return CString(buffer);
}

void CDeleniUseku::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kBarAppName, kKey)) return;
    const auto shown = [this](double stored) { return shownLength(stored); };
    double length = 0.0;
    registry.GetTzBin(u"Delka1", &length, sizeof length);
    length1Text = shownLength(length);
    length = 0.0;
    registry.GetTzBin(u"Delka2", &length, sizeof length);
    length2Text = shownLength(length);
    readHistory(registry, u"PocetA", u"a", length1Combo, shown);
    readHistory(registry, u"PocetB", u"b", length2Combo, shown);
    uint32_t type = 0;
    if (registry.GetTzDword(u"Typ", &type)) divisionType = int(type);
    registry.CloseTzKey();
}

void CDeleniUseku::saveSettings()
{
    if (!UpdateData(TRUE)) return;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kBarAppName, kKey)) return;
    double length = 0.0;
    units.rozmerProUlozeni(length1Text.GetString(), &length);
    registry.SetTzBin(u"Delka1", &length, sizeof length);
    length = 0.0;
    units.rozmerProUlozeni(length2Text.GetString(), &length);
    registry.SetTzBin(u"Delka2", &length, sizeof length);
    const auto writeHistory = [&](CComboBoxNew& combo, const char16_t* prefix, const char16_t* countName) {
        const uint32_t count = uint32_t(std::max(combo.GetCount(), 0));
        for (uint32_t i = 0; i < count; ++i) {
            CString item;
            combo.GetLBText(int(i), item);
            double value = 0.0;
            units.rozmerProUlozeni(item.GetString(), &value);
            registry.SetTzBin(win::format(u"%s%d", prefix, int(i)).c_str(), &value, sizeof value);
        }
        registry.SetTzDword(countName, &count);
    };
    writeHistory(length1Combo, u"a", u"PocetA");
    writeHistory(length2Combo, u"b", u"PocetB");
    const uint32_t type = uint32_t(divisionType);
    registry.SetTzDword(u"Typ", &type);
    registry.CloseTzKey();
}

void CDeleniUseku::OnDivisionType()
{
    if (UpdateData(TRUE)) enableLengths(divisionType);
}

void CDeleniUseku::validateLength(CComboBoxNew& combo, CString& text)
{
    if (!UpdateData(TRUE) || warningShown) return;
    const double value = win::toDouble(text.GetString());
    if (value < 0.0) {
        warningShown = true;
        CallMsgBoxByIdEx(m_hWnd, kNegativeLength, MB_ICONEXCLAMATION, nullptr);
        GotoDlgCtrl(&combo);
        warningShown = false;
        checkFailed = true;
        return;
    }
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    if (combo.FindStringExact(-1, buffer) == CB_ERR) combo.InsertString(0, buffer);
    text = buffer;
    UpdateData(FALSE);
    if (combo.GetCount() > kHistory) combo.DeleteString(kHistory);
    checkFailed = false;
    warningShown = false;
}

void CDeleniUseku::takeChosen(CComboBoxNew& combo, CString& text)
{
    const int index = combo.GetCurSel();
    if (index < 0) return;
    combo.GetLBText(index, text);
    UpdateData(FALSE);
}

BOOL CDeleniUseku::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgComboEnter) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        if (id == kLength1 || id == kLength2) {
            CComboBoxNew& combo = id == kLength1 ? length1Combo : length2Combo;
            validateLength(combo, id == kLength1 ? length1Text : length2Text);
            if (!checkFailed) GotoDlgCtrl(&combo);
            checkFailed = false;
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDeleniUseku::OnOK()
{
    saveSettings();
    CDialog::OnOK();
}
