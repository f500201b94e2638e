// The main page of the bar properties sheet: mark, steel and diameter, bends, rounding, cover, name and base
// coefficient of the edited bars, and the steps BarEdit runs for its picks.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "BarSheet.h"
#include "ConcreteExports.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "DbTextFormat.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
// ReadBarPageState and WriteBarPageState both open their key with this text, so what one stores
// the other finds.
constexpr const char16_t* kPageKey = u"CBarPage_1";
}  // namespace

// Reads into a copy that starts with the caller's values and assigns it back at the end. True
// means that at least one of the two reads succeeded, not that both did.
bool ReadBarPageValues(TzRegistry& registry, BarPageState& state)
{
    BarPageState read = state;
    // Both results are stored before they are joined: written as one || expression, a success here
    // would skip the read of Cover.
    const bool mandrel = ReadRegistryInt(registry, u"CurveDiameterCH", read.mandrelCheck);
    const bool cover = ReadRegistryInt(registry, u"Cover", read.keepCover);
    state = read;
    return mandrel || cover;
}

// False covers two cases: the key did not open, which leaves state untouched, or neither value
// could be read from it.
bool ReadBarPageState(BarPageState& state)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kEditAppName, kPageKey)) return false;
    const bool read = ReadBarPageValues(registry, state);
    registry.CloseTzKey();
    return read;
}

void WriteBarPageState(const BarPageState& state)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // A key that does not open means nothing is stored, and the caller gets no sign of it.
    if (!registry.openTzKey(kEditAppName, kPageKey)) return;
    WriteRegistryInt(registry, u"CurveDiameterCH", state.mandrelCheck);
    WriteRegistryInt(registry, u"Cover", state.keepCover);
    registry.CloseTzKey();
}

BEGIN_MESSAGE_MAP(CBarPage_1, CPropertyPage)
    ON_BN_CLICKED(1034, onAnchorage)
    ON_BN_CLICKED(1035, onVertices)
    ON_BN_CLICKED(1033, onSegments)
    ON_BN_CLICKED(1036, onRowDistances)
    ON_BN_CLICKED(1024, onMandrelPick)
    ON_BN_CLICKED(1038, onSteelPick)
    ON_BN_CLICKED(1107, onDiameterPick)
    ON_BN_CLICKED(1012, onMarkChoice)
    ON_BN_CLICKED(1013, onMarkChoice)
    ON_BN_CLICKED(1014, onMarkChoice)
    ON_BN_CLICKED(1018, onPreviousRange)
    ON_BN_CLICKED(1019, onNextRange)
    ON_BN_CLICKED(1023, onMandrelCheck)
    ON_BN_CLICKED(1041, onRounding)
    ON_CBN_SELENDOK(1021, onDiameter)
    ON_CBN_SELENDOK(1039, onSteel)
    ON_CBN_SELENDOK(1040, onSecondSteel)
    ON_CBN_SELENDOK(1042, onSecondRounding)
    ON_EN_KILLFOCUS(1020, onRangeMarkLeft)
    ON_EN_KILLFOCUS(1017, onNewMarkLeft)
    ON_EN_KILLFOCUS(1025, onMandrelLeft)
END_MESSAGE_MAP()

CBarPage_1::CBarPage_1(CBarSheet* owner) : CPropertyPage(IDD), sheet(owner)
{
    initBarData(owner->data());
    // The sheet's constructor fills bends before it creates this page. fill leaves base and new
    // diameter equal, so this call records the flag and rescales nothing yet.
    owner->bends.setScaling(mandrelCheck == 1);
}

BarEditParams& CBarPage_1::record() { return sheet->data(); }
UnitsAndInputs& CBarPage_1::barUnits() { return sheet->units; }
MConcreteDll& CBarPage_1::barSettings() { return sheet->settings; }
// One typed value replaces the diameters of all bends in the sheet's working copy; the record gets
// them in writeRecord.
void CBarPage_1::mandrelTyped(double value) { sheet->bends.setAll(value); }

void CBarPage_1::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    exchangeBarData(dx);
}

// choice decides which inputs are live: 0 none of them, 1 the controls 1016 and 1020, 2 the field
// 1017. Under choice 1, m then sets the step buttons: 1 locks both, 2 leaves only 1018 (previous),
// 3 only 1019 (next), 4 both. So choice 1 with m 2 enables 1016, 1020 and 1018 and disables 1017
// and 1019. Other values of choice change nothing.
void ApplyMarkChoiceRule(CWnd& dialog, int32_t choice, int32_t m)
{
    switch (choice) {
    case 0:
        EnableControls(dialog, {1016, 1020, 1019, 1018, 1017}, false);
        if (m == 0) EnableControls(dialog, {1013}, false);
        break;
    case 1:
        EnableControls(dialog, {1016, 1020}, true);
        EnableControls(dialog, {1017}, false);
        if (m == 1) EnableControls(dialog, {1019, 1018}, false);
        if (m == 2) EnableControls(dialog, {1019}, false), EnableControls(dialog, {1018}, true);
        if (m == 3) EnableControls(dialog, {1019}, true), EnableControls(dialog, {1018}, false);
        if (m == 4) EnableControls(dialog, {1019, 1018}, true);
        break;
    case 2:
        EnableControls(dialog, {1017}, true);
        EnableControls(dialog, {1016, 1020, 1019, 1018}, false);
        if (m == 0) EnableControls(dialog, {1013}, false);
        break;
    default: break;
    }
}

BOOL CBarPage_1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    BarEditParams& r = record();
    // A failure here ends the whole sheet, not just the page: RunBarSheet has no case for -1 and
    // returns it to its caller.
    if (!openBarData(r)) {
        sheet->EndDialog(-1);
        return TRUE;
    }
    if (sheet->bends.hasValues() && r.itemNumber != -1) {
        // The diameter goes in first, because commonText has to show the values as rescaled to it.
        sheet->bends.setDiameter(sheet->units, mandrelCheck == 1, steel.getDiameterMm());
        sheet->bends.commonText(sheet->units, mandrelText);
    }
    fillRoundings(r);
    applyPermissions(r, true);
    if (!r.baseCoefficientKnown) EnableControls(*this, {1266, 1265}, false);
    // The steps above change the members only; this moves them into the controls, so it has to
    // come after them.
    UpdateData(FALSE);
    return TRUE;
}

void CBarPage_1::writeRecord(BarEditParams& r)
{
    writeBarData(r, steelIndex);
    // The values go into the array the record already has. The loop stops at the shorter of the
    // two counts, and an empty working copy leaves the record's bends as they are.
    if (r.bendDiameters && r.bendDiameterCount > 0 && sheet->bends.hasValues())
        for (int32_t i = 0; i < r.bendDiameterCount && uint32_t(i) < sheet->bends.size(); ++i)
            r.bendDiameters[i] = sheet->bends.values()[i];
}

// accept calls this, endWithCode does not: leaving the sheet for a pick does not change the
// registry.
void CBarPage_1::storeState() { WriteBarPageState(BarPageState{mandrelCheck, keepCover}); }

// ---------------------------------------------------------------- buttons and lists

void CBarPage_1::endWith(int32_t code)
{
    // endWithCode ends the sheet even when its own UpdateData fails, so the test has to be made
    // here: a field with a bad value keeps the sheet open and no step starts.
    if (!UpdateData(TRUE)) return;
    sheet->endWithCode(code);
}

void CBarPage_1::onAnchorage() { endWith(101); }
void CBarPage_1::onVertices() { endWith(102); }
void CBarPage_1::onSegments() { endWith(103); }
void CBarPage_1::onRowDistances() { endWith(104); }
void CBarPage_1::onMandrelPick() { endWith(105); }
void CBarPage_1::onSteelPick() { endWith(106); }

void CBarPage_1::onDiameterPick()
{
    if (takeForDiameterPick(record())) sheet->endWithCode(143);
}

void CBarPage_1::onMarkChoice() { markChoiceClicked(); }

void CBarPage_1::onPreviousRange() { stepRange(false); }
void CBarPage_1::onNextRange() { stepRange(true); }

void CBarPage_1::onMandrelCheck()
{
    if (!UpdateData(TRUE)) return;
    // Switching on applies at once a diameter change made while the box was off. With base 10, new
    // 12 and a bend of 40, the bend becomes 48 here.
    sheet->bends.setScaling(mandrelCheck == 1);
    EnableControls(*this, {1024, 1025}, mandrelCheck == 1);
}

// After a change of the diameter or of a steel list: the bends follow the diameter.
void CBarPage_1::diameterChanged(int32_t oldIndex, int32_t* watched)
{
    sheet->bends.setDiameter(sheet->units, mandrelCheck == 1, steel.getDiameterMm());
    sheet->bends.commonText(sheet->units, mandrelText);
    // watched points at the live member and oldIndex is its value before UpdateData. Choosing the
    // same entry again therefore keeps the row spacing flag; only a real change clears it.
    if (watched && *watched != oldIndex) record().keepRowSpacing = 0;
    UpdateData(FALSE);
}

void CBarPage_1::onDiameter()
{
    // Must be saved before UpdateData, which overwrites the member with the list's new selection.
    const int32_t old = diameterIndex;
    if (!UpdateData(TRUE)) return;
    diameterChanged(old, &diameterIndex);
}

void CBarPage_1::onSteel()
{
    const int32_t old = steelIndex;
    if (!UpdateData(TRUE)) return;
    // steel handles the new choice first, since diameterChanged then asks it for the diameter. The
    // argument is 1 for this list and 0 for the second one.
    steel.onSteelChanged(1);
    diameterChanged(old, &steelIndex);
}

void CBarPage_1::onSecondSteel()
{
    const int32_t old = secondSteelIndex;
    if (!UpdateData(TRUE)) return;
    steel.onSteelChanged(0);
    diameterChanged(old, &secondSteelIndex);
}

void CBarPage_1::onSecondRounding() { secondRoundingChanged(record()); }
void CBarPage_1::onRounding() { roundingDialog(record()); }
void CBarPage_1::onRangeMarkLeft() { checkRangeMark(); }
void CBarPage_1::onNewMarkLeft() { checkNewMark(); }
void CBarPage_1::onMandrelLeft() { checkMandrel(); }

BOOL CBarPage_1::PreTranslateMessage(MSG* msg)
{
    // A message taken here must not reach the base class as well.
    if (enterInEdit(msg)) return TRUE;
    return CPropertyPage::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- BarEdit's step of this page

void CBarPage_1::pickMandrel()
{
    const std::u16string prompt = u"\n" + LoadDbText(5143);
    const double value = win::toDouble(mandrelText.GetString());
    double picked = value, scale = 1.0;
    // 5100 is the normal return of the CAD input functions. Any other answer, such as a cancel,
    // leaves the text and the bends unchanged.
    if (sheet->units.tzGetDistScale(&picked, &scale, prompt.c_str(), nullptr, value) != 5100) return;
    char16_t buffer[401] = {};
    sheet->units.formatujDouble(buffer, picked, 0);
    mandrelText = buffer;
    // The bends take the number read back from the formatted text, not the raw pick, so they match
    // what the field shows, rounding included.
    sheet->bends.setAll(win::toDouble(mandrelText.GetString()));
}
