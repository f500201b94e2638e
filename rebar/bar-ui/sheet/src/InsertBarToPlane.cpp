/*
 * Runs the sheet page that places a bar in a plane at a distance given as axis distance, as cover
 * or by a named level. Edits, level choices and picks end in insertInCover, which hands distance,
 * plane and angle to the plug-in's placing command and takes back the side and, if asked, the
 * angle. The preview is then rebuilt, and fillBarParams packs the same plane, angle and cover for
 * the bar. Handlers call takeControls before they read members, and show() brings changed members
 * back to the controls.
 */
#include "InsertBarToPlane.h"

#include <cstring>
#include <new>

#include "BarApp.h"
#include "BarDialogParams.h"
#include "CallFunctions.h"
#include "DbTextFormat.h"
#include "ItemDlg.h"
#include "PlacementDialogs.h"
#include "SceneExport.h"
#include "SheetBar.h"
#include "UiKit.h"

namespace {

// Target of the plug-in's level callback, which is a plain function without an argument for the
// page. It is set when the page opens and again during a preview load, after which rebuildPreview
// leaves it null, so null does not mean that no page is open.
CInsertBarToPlane* g_current = nullptr;

using GetLevelParamFn = uint8_t (*)(void (*add)(LevelParamRecord*), int32_t* index);
using SetLevelParamFn = uint8_t (*)(int32_t index, uint8_t runDialog);
using SetVisibilityFn = int32_t (*)(void* parent);

}  // namespace

CInsertBarToPlane* CurrentInsertBarToPlane() { return g_current; }

// Given to the plug-in's GetLevelParam as its add callback. Either dialog may be absent, and when
// both are running the record goes to both.
void AddLevelToCurrentDialogs(LevelParamRecord* record)
{
    if (g_current) g_current->addLevel(record);
    if (CInsertToBm* running = CurrentInsertToBm()) running->addLevel(record);
}

CInsertBarToPlane::CInsertBarToPlane(CSheetBar* owner) : CBarDataPage(IDD, owner)
{
    // The block's defaults differ here: the overall rounding starts at its first item, the rest at 0.
    endTreatment = 0;
    overallRoundingSel = 0;
    markChoice = 0;
}

CInsertBarToPlane::~CInsertBarToPlane()
{
    // Another page may have taken over the pointer, so it is cleared only while it still names
    // this one.
    if (g_current == this) g_current = nullptr;
}

// Combos 1107 and 1114 are bound twice, as controls so that their items can be refilled and as
// indexes for the selection. A radio transfer counts from the first button of its group, so 1200
// and 1201 give markChoice 0 and 1.
void CInsertBarToPlane::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 1044, preview);
    DDX_Control(dx, 1202, typedMarkEdit);
    DDX_Control(dx, 1204, chosenMarkEdit);
    DDX_Control(dx, 1231, axisEdit);
    DDX_Control(dx, 1232, coverEdit);
    DDX_Control(dx, 1309, levelCombo);
    DDX_Control(dx, 1113, endCombo);
    DDX_Control(dx, 1107, roundingCombo1);
    DDX_Control(dx, 1114, roundingCombo2);
    DDX_Control(dx, 1203, gapStatic);
    DDX_Check(dx, 1264, subNumbering);
    DDX_CBIndex(dx, 1114, overallRoundingSel);
    DDX_CBIndex(dx, 1107, segmentRoundingSel);
    DDX_Text(dx, 1203, gapText);
    DDX_Text(dx, 1204, chosenMarkText);
    DDX_Text(dx, 1202, typedMarkText);
    DDX_Radio(dx, 1200, markChoice);
    DDX_Text(dx, 1231, axisText);
    DDX_Text(dx, 1232, coverText);
    DDX_Radio(dx, 1233, coverEntered);
    DDX_CBIndex(dx, 1113, endTreatmentIndex);
    DDX_Check(dx, 1021, endAtEnd);
    DDX_Check(dx, 1019, endAtStart);
    DDX_Radio(dx, 1288, dimensionReference);
    DDX_CBIndex(dx, 1309, levelIndex);
}

BEGIN_MESSAGE_MAP(CInsertBarToPlane, CBarDataPage)
    ON_BN_CLICKED(1200, OnMarkFromGap1200)
    ON_BN_CLICKED(1201, OnMarkTyped1201)
    ON_EN_KILLFOCUS(1202, OnTypedMarkDone)
    ON_EN_KILLFOCUS(1204, OnChosenMarkDone)
    ON_BN_CLICKED(1233, OnDistanceMode)
    ON_BN_CLICKED(1234, OnDistanceMode)
    ON_EN_KILLFOCUS(1231, OnAxisLeft)
    ON_EN_KILLFOCUS(1232, OnCoverLeft)
    ON_BN_CLICKED(1229, OnPickAxis)
    ON_BN_CLICKED(1230, OnPickCover)
    ON_BN_CLICKED(1262, OnPickFromBar)
    ON_BN_CLICKED(1311, OnLevelDialog)
    ON_CBN_SELENDOK(1309, OnLevelChosen)
    ON_BN_CLICKED(1019, OnEndChecks)
    ON_BN_CLICKED(1021, OnEndChecks)
    ON_CBN_KILLFOCUS(1107, OnSegmentRoundingLeft)
    ON_CBN_KILLFOCUS(1114, OnOverallRoundingLeft)
    ON_BN_CLICKED(1264, OnSubNumbering)
    ON_BN_CLICKED(1266, OnItemDialog)
    ON_BN_CLICKED(1211, OnVisibility)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- opening

BOOL CInsertBarToPlane::OnInitDialog()
{
    CBarDataPage::OnInitDialog();
    initCommonControls(IDD);
    coverPair.setDiameter(sheet->diameter, false);
    // Combo and list both start with an entry for no level. Index 0 therefore means none, and the
    // levels appended later have the same index in both.
    levelCombo.AddString(LoadDbText(5845).substr(0, 100).c_str());
    levels.removeAll();
    levels.addTail(new (std::nothrow) CLevelParamData);

    // Has to come before getLevels, whose callback finds the page through this pointer.
    g_current = this;
    MBarArx& bar = BarApp().bar;
    auto getLevels = CModule::slotAs<GetLevelParamFn>(bar.GetLevelParam);
    if (!getLevels || !getLevels(AddLevelToCurrentDialogs, &levelIndex)) return failPage();  // no placing command
    // After a pick the members already hold the picked values, and loadState would overwrite them
    // with stored ones, so it runs only on a fresh opening.
    if (returningFromPick) {
        if (levelIndex > 0) {
            if (insertInCover(showLevelDistance(), false, true, true)) preview.setAngles(planeAngle, true);
            if (!planeValid) enable(1262, false);
        } else if (!planeValid) {
            enable(1262, false);
            enableFinish(false);
        }
    } else {
        loadState(sheet->registry);
    }

    // Disabling 1264 has effects beyond the look of the page: saveState, OnMarkFromGap1200 and
    // onShowChanged ask whether that check box is enabled, not which laying kind is set. Kinds 10
    // to 12 also force end treatment 4 with both ends off.
    switch (sheet->layingKind) {
    case 1:
    case 6:
    case 9:
        subNumbering = 1;
        enable(1264, true);
        enable(1266, true);
        break;
    case 10:
    case 11:
    case 12:
        endAtEnd = endAtStart = 0;
        endTreatmentIndex = 4;
        enableEndTreatmentControls(false);
        enable(1264, false);
        enable(1266, false);
        break;
    default:
        enable(1264, false);
        enable(1266, false);
        break;
    }

    int32_t a = 0, b = 0;
    TZDataBar& settings = BarApp().concreteSettings.dataBar;
    CBarApp::fillRoundingCombos(units, roundingCombo1, roundingCombo2, a, b, &settings.RoundingLineSeg,
                                &settings.RoundingArcSeg, &settings.Rounding);
    // On a fresh opening the indexes left by the filling replace the two selections that loadState
    // read; after a pick the earlier selections stay.
    if (!returningFromPick) {
        segmentRoundingSel = a;
        overallRoundingSel = b;
    }
    setUpPreview();
    return TRUE;
}

// Index 0 leads to the empty entry added in OnInitDialog, so callers that need a real level test
// levelIndex > 0 first.
CLevelParamData* CInsertBarToPlane::levelAt(int32_t index) const
{
    return static_cast<CLevelParamData*>(levels.getAt(index));
}

// The chosen level's side and distance into the page; 0 when the index names no level.
double CInsertBarToPlane::showLevelDistance()
{
    double d = 0;
    if (CLevelParamData* level = levelAt(levelIndex)) {
        coverSideFlipped = level->record.side != 0;
        levelDistance(level, d);
    }
    coverPair.setValue(&d, false);
    return d;
}

void CInsertBarToPlane::enableFinish(bool on)
{
    if (sheet && sheet->GetSafeHwnd()) ::EnableWindow(::GetDlgItem(sheet->m_hWnd, IDOK), on ? TRUE : FALSE);
}

// ---------------------------------------------------------------- stored state

namespace {

// The 32-bit values in the order they are read and in the order they are written; "Cover" and
// "ChangeCover" follow them both times.
const char16_t* const kReadOrder[] = {u"Item",   u"KoncUprava", u"Useky",   u"CelkDelka",  u"BoundR",
                                      u"Mereni", u"NaZacatku",  u"NaKonci", u"Separation", u"Seperator"};
// Position i names members[i] in saveState, which also picks out the end values by position, 5 to
// 7. The spellings, "Seperator" included, are registry names: a changed one would no longer find
// the stored value.
const char16_t* const kWriteOrder[] = {u"Item",       u"Useky",     u"CelkDelka", u"BoundR",     u"Mereni",
                                       u"KoncUprava", u"NaZacatku", u"NaKonci",   u"Separation", u"Seperator"};

}  // namespace

bool CInsertBarToPlane::loadState(TzRegistry& registry)
{
    if (!sheet) return false;
    // The cover is read as it is stored and converted once, here: nothing kept from an earlier opening
    // is converted again.
    double cover = GetMinCover(sheet->diameter);
    uint32_t flipped = 0;
    if (registry.openTzKey(kBarAppName, PageKey(u"BarPage_5").c_str())) {
        // Each pointer stands at the position of its name in kReadOrder, which differs from the
        // write order. A new value needs an entry in both name lists and both member lists, and a
        // higher loop bound. A name that cannot be read leaves its member unchanged.
        int32_t* members[] = {&subNumbering, &endTreatmentIndex, &segmentRoundingSel, &overallRoundingSel,
                              &coverEntered, &dimensionReference, &endAtStart, &endAtEnd, &numberingStyle,
                              &separatorIndex};
        for (int i = 0; i < 10; ++i) {
            uint32_t value = 0;
            if (registry.GetTzDword(kReadOrder[i], &value)) *members[i] = static_cast<int32_t>(value);
        }
        double stored = 0;
        if (registry.GetTzBin(u"Cover", &stored, sizeof stored)) cover = stored;
        registry.GetTzDword(u"ChangeCover", &flipped);
        registry.CloseTzKey();
    }
    units.rozmerProNacteni(&cover, nullptr, -1, 0);
    coverPair.setValue(&cover, true);
    coverSideFlipped = flipped == 1;
    // The distance to return to when a level is given up later. It must be taken before
    // showLevelDistance puts the level's own distance into the pair.
    savedAxisDistance = coverPair.axisFromText();
    if (levelIndex > 0) {
        showLevelDistance();
        enable(1262, false);
    } else {
        enable(1262, false);
        enableFinish(false);
    }
    // Places the bar at once at the distance now shown, so that the preview starts with the angle
    // the command gives. A failed placing does not change the result of loading.
    if (insertInCover(coverPair.axisFromText(), false, isLevelActive(), true)) preview.setAngles(planeAngle, true);
    return true;
}

bool CInsertBarToPlane::saveState(TzRegistry& registry)
{
    // A disabled sub-numbering box is stored as off whatever the member holds. Without a window
    // there is nothing to ask, and the member is stored as it is.
    if (GetSafeHwnd() && !::IsWindowEnabled(::GetDlgItem(m_hWnd, 1264))) subNumbering = 0;
    if (!registry.openTzKey(kBarAppName, PageKey(u"BarPage_5").c_str())) return true;
    const bool endValues = sheet && sheet->layingKind < 10;
    const int32_t* members[] = {&subNumbering, &segmentRoundingSel, &overallRoundingSel, &coverEntered,
                                &dimensionReference, &endTreatmentIndex, &endAtStart, &endAtEnd, &numberingStyle,
                                &separatorIndex};
    for (int i = 0; i < 10; ++i) {
        // These are the end treatment and its two ends, which OnInitDialog forces to 4, 0 and 0
        // for kinds 10 to 12. Skipping them keeps the user's earlier values in the registry: kind
        // 11 writes seven of the ten.
        const bool endValue = i >= 5 && i <= 7;
        if (endValue && !endValues) continue;
        const uint32_t value = static_cast<uint32_t>(*members[i]);
        registry.SetTzDword(kWriteOrder[i], &value);
    }
    double cover = 0;
    // Turns the shown text back into stored units, the reverse of the conversion in loadState.
    units.rozmerProUlozeni(coverText.GetString(), &cover);
    registry.SetTzBin(u"Cover", &cover, sizeof cover);
    const uint32_t flipped = coverSideFlipped ? 1 : 0;
    registry.SetTzDword(u"ChangeCover", &flipped);
    registry.CloseTzKey();
    return true;
}

// ---------------------------------------------------------------- the placing command

bool CInsertBarToPlane::insertInCover(double distance, bool pick, uint8_t* side, bool levelMode, bool ownAngle)
{
    auto call = CModule::slotAs<InsertInCoverFn>(BarApp().bar.InsertInCover);
    if (!call || !sheet) return false;
    // Without ownAngle the command gets a copy of the angle, so whatever it writes there is
    // dropped and planeAngle stays as it was. The plane members are passed directly in both cases.
    double angle = planeAngle;
    return call(distance, pick, planeStart, planeEnd, planeOffset, ownAngle ? &planeAngle : &angle, side, levelMode,
                sheet->call) != 0;
}

// The side travels both ways: the byte takes coverSideFlipped in, and its value after the call
// becomes the new flag, even when the call reports failure. If the command is not bound, the flag
// keeps its value.
bool CInsertBarToPlane::insertInCover(double distance, bool pick, bool levelMode, bool ownAngle)
{
    uint8_t side = coverSideFlipped ? 1 : 0;
    const bool answer = insertInCover(distance, pick, &side, levelMode, ownAngle);
    coverSideFlipped = side != 0;
    return answer;
}

// Drops the level both on the page and in the plug-in, so that an entered or picked distance
// counts instead. The combo follows at the next show().
bool CInsertBarToPlane::resetLevel()
{
    levelIndex = 0;
    auto set = CModule::slotAs<SetLevelParamFn>(BarApp().bar.SetLevelParam);
    return set && set(0, 0) != 0;
}

void CInsertBarToPlane::addLevel(const LevelParamRecord* record)
{
    if (!record) return;
    // The plug-in's name need not be terminated: the combo gets the bounded copy too.
    LevelParamRecord level;
    CopyLevelRecord(&level, record);
    // Text and list item are appended in the same call to keep their indexes equal. The item holds
    // its own copy of the record, and the list is filled even when the combo has no window.
    if (levelCombo.GetSafeHwnd()) levelCombo.AddString(level.name);
    auto* item = new (std::nothrow) CLevelParamData;
    if (!item) return;
    CopyLevelRecord(&item->record, &level);
    levels.addTail(item);
}

void CInsertBarToPlane::levelDistance(const CLevelParamData* level, double& out) const
{
    if (!level) {
        out = 0;
        return;
    }
    out = level->record.distance;
    // A level can be measured to the bar's surface, while callers put the result into the pair as
    // an axis distance, so half the diameter is added: distance 30 with diameter 12 gives 36.
    if (level->record.surface) out += sheet->diameter / 2;
}

// ---------------------------------------------------------------- distance and levels

void CInsertBarToPlane::setDistanceMode(int mode)
{
    // Mode 0 opens the button and edit of the axis distance, 1 those of the cover, and 2 closes
    // all four. Other values, such as -1 from a radio group with no choice, change nothing.
    if (mode < 0 || mode > 2) return;
    enable(1229, mode == 0);
    enable(1231, mode == 0);
    enable(1230, mode == 1);
    enable(1232, mode == 1);
}

void CInsertBarToPlane::OnDistanceMode()
{
    if (!takeControls()) return;
    setDistanceMode(coverEntered);
}

// Leaving an edited distance: the other one follows and the placing command places the bar again.
void CInsertBarToPlane::distanceEdited(int id)
{
    // Tabbing through an untouched edit must not reset the level or place the bar again, so the
    // edit's modify flag is tested before anything else.
    if (!::SendDlgItemMessageW(m_hWnd, id, EM_GETMODIFY, 0, 0) || !takeControls()) return;
    resetLevel();
    coverPair.update();
    insertInCover(coverPair.axisFromText(), false, false, false);
    savedAxisDistance = coverPair.axisFromText();
    rebuildPreview();
    show();
}

void CInsertBarToPlane::OnLevelChosen()
{
    if (!takeControls()) return;
    if (auto set = CModule::slotAs<SetLevelParamFn>(BarApp().bar.SetLevelParam)) set(levelIndex, 0);
    if (levelIndex > 0) {
        // 0 stands for nothing remembered, so a second level does not replace the free distance
        // saved by the first. With 40 shown, levels at 100 and then 150 leave 40 saved; going back
        // to item 0 places the bar at 40 again and clears the memory.
        if (savedAxisDistance == 0) savedAxisDistance = coverPair.axisFromText();
        if (CLevelParamData* level = levelAt(levelIndex)) {
            double d = 0;
            levelDistance(level, d);
            coverPair.setValue(&d, false);
            // The side is passed from the level's own record, where the command can change it, and
            // the page takes it over only after a successful placing. A failure locks the finish
            // button until a later choice can be placed.
            if (insertInCover(d, false, &level->record.side, true, true)) {
                coverSideFlipped = level->record.side != 0;
                preview.setAngles(planeAngle, true);
                enable(1262, planeValid);
                enableFinish(true);
            } else {
                enable(1262, false);
                enableFinish(false);
            }
        }
    } else {
        coverPair.setValue(&savedAxisDistance, false);
        const bool placed = insertInCover(savedAxisDistance, false, false, true);
        if (placed) preview.setAngles(planeAngle, true);
        enable(1262, placed && planeValid);
        enableFinish(placed && planeValid);
        savedAxisDistance = 0;
    }
    rebuildPreview();
    show();
}

// ---------------------------------------------------------------- picks

void CInsertBarToPlane::pickButton(int code)
{
    // A pick replaces the chosen level, so the level is dropped before the sheet is told to end
    // with the pick's code.
    if (!takeControls()) return;
    resetLevel();
    postToSheet(CSheetBar::kEndSheet, WPARAM(code), 1);
}

// Does not go through pickButton, so the chosen level is not reset here.
void CInsertBarToPlane::OnLevelDialog() { postPick(504); }

bool CInsertBarToPlane::pickAxisDistance() { return pickDistance(false); }
bool CInsertBarToPlane::pickCoverDistance() { return pickDistance(true); }

// The distance asked in the drawing with the shown one as its default (kept when nothing is given); the bar
// is placed at the axis distance it gives.
bool CInsertBarToPlane::pickDistance(bool cover)
{
    // v is both the default and the answer, and it goes back into the pair as the kind it was read
    // as. The pair then supplies the axis distance for the placing.
    double v = cover ? coverPair.coverFromText() : coverPair.axisFromText();
    PromptDistance(5, 6041, sheet->scale, v);
    coverPair.setValue(&v, cover);
    savedAxisDistance = coverPair.axisFromText();
    return insertInCover(savedAxisDistance, false, false, false);
}

bool CInsertBarToPlane::pickPlane()
{
    // The one call on this page with picking switched on. Its result is kept because planeValid
    // later decides about button 1262 and finishing.
    planeValid = insertInCover(coverPair.axisFromText(), true, false, true);
    return planeValid;
}

bool CInsertBarToPlane::pickCoverFromBar()
{
    BarDialogDims dims;
    dims.shapeType = 200;
    dims.dimensions[0] = sheet->thirdDistance;
    // Here the plane travels in the dimensions, start point at 1 to 3 and end point at 4 to 6,
    // whereas fillBarParams puts both into the covers.
    for (int i = 0; i < 3; ++i) {
        dims.dimensions[1 + i] = planeStart[i];
        dims.dimensions[4 + i] = planeEnd[i];
    }
    dims.covers[0] = sheet->extraDistance1;
    dims.covers[1] = coverPair.coverFromText();
    dims.covers[2] = sheet->extraDistance2;
    auto select = CModule::slotAs<TypTvaryState::CoverBarsFn>(BarApp().bar.CoverBarSelection);
    const BarSheetCall* call = sheet->call;
    if (!select || !call) return false;
    double d = 0;
    int64_t cutView = 0;
    std::memcpy(&cutView, &call->cutViewId, sizeof cutView);
    if (!select(2, &dims, &d, sheet->diameter, cutView, call->secondId)) return false;
    // The answer arrives in stored units and is converted before it enters the pair as a cover. A
    // failed selection has already returned, leaving the distance untouched.
    units.rozmerProNacteni(&d, nullptr, -1, 0);
    coverPair.setValue(&d, true);
    savedAxisDistance = coverPair.axisFromText();
    return insertInCover(savedAxisDistance, false, false, false);
}

bool CInsertBarToPlane::runLevelDialog(void* mainWindow)
{
    // One dialog object serves the whole loop, so its state lasts from one round to the next.
    // Result 116 asks for a distance pick and then another round; any other result ends the loop,
    // and the function returns true even after a cancel.
    CDefLevelDlg dialog(coverPair.coverFromText(), &sheet->level, sheet->spatial, planeValid,
                        CWnd::FromHandle(static_cast<HWND>(mainWindow)));
    while (dialog.DoModal() == 116) dialog.pickLevelDistance();
    return true;
}

// ---------------------------------------------------------------- marks

// Choice 2 (laying kinds 10 and above) takes all of them away.
void CInsertBarToPlane::updateMarkControls(int choice)
{
    if (choice != 2) {
        CBarDataPage::updateMarkControls(choice);
        return;
    }
    for (int id : {1059, 1061, 1202, 1203, 1204, 1200, 1201}) enable(id, false);
}

void CInsertBarToPlane::OnMarkTyped1201()
{
    if (!takeControls()) return;
    sheet->space.choice = 1;
    updateMarkControls(markChoice);
}

void CInsertBarToPlane::OnMarkFromGap1200()
{
    if (!takeControls()) return;
    const bool itemsOn = ::IsWindowEnabled(::GetDlgItem(m_hWnd, 1264)) != FALSE;
    // A gap that fails the size check moves the choice to the typed mark, on the page and in the
    // sheet. The check is left out when sub-numbering is ticked or its box is disabled.
    if (markChoice == 0 && itemsOn && subNumbering == 0 && !sheet->checkGapSize(markChoice, false)) {
        markChoice = sheet->space.choice = 1;
        updateMarkControls(1);
        show();
        return;
    }
    sheet->space.choice = 0;
    updateMarkControls(markChoice);
}

// Runs the same handler that leaving the edit runs; true tells the caller that the id was one of
// this page's edits.
bool CInsertBarToPlane::enterInOwnEdit(int id)
{
    switch (id) {
    case 1202: OnTypedMarkDone(); return true;
    case 1204: OnChosenMarkDone(); return true;
    case 1231: OnAxisLeft(); return true;
    case 1232: OnCoverLeft(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- end treatment, rounding, items

void CInsertBarToPlane::enableEndTreatmentControls(bool on)
{
    for (int id : {1115, 1113, 1019, 1021}) enable(id, on);
}

void CInsertBarToPlane::updateEndTreatmentControls(int index)
{
    if (index < 0 || index > 4) return;
    // Combo 1113 is left enabled, because at index 4 the user could otherwise not choose another
    // treatment. enableEndTreatmentControls switches it as well.
    for (int id : {1115, 1021, 1019}) enable(id, index != 4);
}

void CInsertBarToPlane::updateEndDisplay()
{
    preview.showArrows(FlagEndDisplayMode(endTreatmentIndex, endAtStart, endAtEnd));
}

void CInsertBarToPlane::OnEndChecks()
{
    if (!takeControls()) return;
    updateEndDisplay();
}

// The steps of the page's selections are the bar's own rounding, not a shape group's.
void CInsertBarToPlane::takeBarRounding() { readRoundingSteps(sheet->insertValue1, sheet->insertValue2); }

void CInsertBarToPlane::OnOverallRoundingLeft()
{
    // -1 means that no item is selected, and the bar then keeps the rounding steps it has.
    if (!takeControls() || overallRoundingSel == -1) return;
    takeBarRounding();
}

void CInsertBarToPlane::OnSegmentRoundingLeft()
{
    if (!takeControls() || segmentRoundingSel == -1) return;
    takeBarRounding();
    show();
}

void CInsertBarToPlane::afterRoundingDialog()
{
    const TZDataBar& settings = BarApp().concreteSettings.dataBar;
    // Copies are converted to shown units, so the settings themselves stay in stored units.
    double line = settings.RoundingLineSeg, overall = settings.Rounding;
    units.rozmerProNacteni(&line, nullptr, -1, 0);
    units.rozmerProNacteni(&overall, nullptr, -1, 0);
    sheet->insertValue1 = line;
    sheet->insertValue2 = overall;
    if (segmentRoundingSel == -1) segmentRoundingSel = 0;
    if (overallRoundingSel == -1) overallRoundingSel = 0;
}

void CInsertBarToPlane::OnItemDialog()
{
    if (!takeControls()) return;
    // Asking for an item style turns sub-numbering on, and the box shows this before the dialog
    // opens.
    if (subNumbering == 0) {
        subNumbering = 1;
        show();
    }
    ChooseItemStyle(this, sheet->space.markToUse(), numberingStyle, separatorIndex);
}

void CInsertBarToPlane::OnVisibility()
{
    MSetViewDll views;  // bound for this call only
    if (views.bindAll()) CModule::slotAs<SetVisibilityFn>(views.SetVisibilityDlg)(m_hWnd);
    DestroyModuleBinding(views);
}

// ---------------------------------------------------------------- showing, preview, definition

void CInsertBarToPlane::onShowChanged()
{
    ItemNumberSpace& space = sheet->space;
    readMarkState();
    const bool itemsOn = ::IsWindowEnabled(::GetDlgItem(m_hWnd, 1264)) != FALSE;
    const bool itemsChecked = ::IsDlgButtonChecked(m_hWnd, 1264) == BST_CHECKED;
    if (markChoice == 0 && itemsOn && !itemsChecked) {
        // The answer is not used here; the sheet takes over markChoice as it stands after the
        // call.
        sheet->checkGapSize(markChoice, false);
        space.choice = markChoice;
    }
    // The value 2 goes only to the controls, so markChoice keeps the user's choice for kinds from
    // 10 on.
    updateMarkControls(sheet->layingKind >= 10 ? 2 : markChoice);
    setDistanceMode(coverEntered);
    if (dimensionReference == -1) dimensionReference = BarApp().concreteSettings.dataBar.SectionMeasure ? 1 : 0;
    double segment = 0;
    if (roundingValue(roundingCombo1, segmentRoundingSel, segment)) {
        // The refill works on local indexes, so it cannot change the page's own selections.
        int32_t first = segmentRoundingSel, second = overallRoundingSel;
        CBarApp::fillRoundingCombos(units, roundingCombo1, roundingCombo2, first, second, nullptr, &segment, nullptr);
    }
    takeBarRounding();
    rebuildPreview();
    show();
}

void CInsertBarToPlane::rebuildPreview()
{
    BarDialogParams params;
    params.inputMethod = 5;  // the preview keeps the angles set before
    params.diameter = sheet->diameter;
    params.anchor.anchorChoice = endTreatmentIndex;
    if (sheet->endTreatmentDialog) FillEndTreatment(*sheet->endTreatmentDialog, sheet->diameter, params.anchor);
    BarDialogDims& dims = params.dims();
    dims.shapeType = 200;
    dims.variant = 0;
    dims.dimensions[0] = sheet->thirdDistance;
    dims.covers[0] = sheet->extraDistance1;
    dims.covers[1] = DecimalOf(coverText);
    dims.covers[2] = sheet->extraDistance2;
    fillCallIds(params);
    if (const BarSheetCall* call = sheet->call) params.formworkCutId = call->thirdId;
    preview.setExtraPoints(GLVector(planeStart[0], planeStart[1], planeStart[2]),
                           GLVector(planeEnd[0], planeEnd[1], planeEnd[2]));
    preview.setAngles(planeAngle, false);
    // Page pointer and scene target are set for the load alone, so that what it draws reaches this
    // preview. Both are cleared afterwards, and a level callback no longer reaches the page until
    // the pointer is set again.
    g_current = this;
    SetSceneTarget(SceneTarget::InsertToPlane, &preview);
    preview.loadBar(-1, params);
    SetSceneTarget(SceneTarget::InsertToPlane, nullptr);
    g_current = nullptr;
    updateEndDisplay();
}

void CInsertBarToPlane::fillBarParams(BarSheetCall& call, BarDialogParams& params)
{
    params.bendKind = 0;
    BarDialogDims& dims = params.dims();
    dims.shapeType = 200;
    dims.variant = 0;
    dims.dimensions[0] = sheet->thirdDistance;
    // The preview holds the angles last set, so they are read from there. The angle command
    // further down changes them in place together with the plane angle; if it is not bound, they
    // stay as read.
    preview.getAngles(dims.dimensions[1], dims.dimensions[2]);
    dims.covers[0] = sheet->extraDistance1;
    dims.covers[1] = DecimalOf(coverText);
    dims.covers[2] = sheet->extraDistance2;
    // Behind the three real covers the array carries the plane: start at 3 to 5, end at 6 to 8,
    // offset at 9 to 11 and the angle at 12.
    for (int i = 0; i < 3; ++i) {
        dims.covers[3 + i] = planeStart[i];
        dims.covers[6 + i] = planeEnd[i];
        dims.covers[9 + i] = planeOffset[i];
    }
    dims.covers[12] = planeAngle;
    using NewAnglesFn = void (*)(double*, double*, double*);
    if (auto turn = CModule::slotAs<NewAnglesFn>(BarApp().bar.GetBarNewAngles))
        turn(&dims.dimensions[1], &dims.dimensions[2], &dims.covers[12]);
    params.outerDimensions = dimensionReference;
    params.anchor.anchorChoice = endTreatmentIndex;
    // The start counts 1 and the end 2, so both together give 3 and neither gives 0.
    params.anchor.anchorEnds = (endAtStart == 1 ? 1 : 0) + (endAtEnd == 1 ? 2 : 0);
    call.itemNumbering = subNumbering;
    call.itemSeparator = separatorIndex;
    call.itemStyle = numberingStyle;
    const int32_t kind = sheet->layingKind;
    params.freeLengthItem = kind == 1 || kind == 6 || kind == 9 || subNumbering != 0;
}
