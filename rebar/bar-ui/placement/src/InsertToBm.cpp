#include "InsertToBm.h"

#include <cstring>
#include <new>
#include <string>

#include "BarApp.h"
#include "BarDialogDims.h"
#include "CKladeniBmData.h"
#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "PlacementDialogs.h"
#include "SceneExport.h"
#include "TzRegistry.h"
#include "UiKit.h"

namespace {

using GetLevelParamFn = uint8_t (*)(void (*add)(LevelParamRecord*), int32_t* index);
using SetLevelParamFn = uint8_t (*)(int32_t index, uint8_t replace);
using InsertInCoverBMFn = uint8_t (*)(double axis, uint8_t interactive, uint8_t* side, uint8_t levelGiven,
                                      CKladeniBmData* record);
using GetEndPointsFn = uint8_t (*)(double* first, double* second);
using CoverBarSelectionFn = bool (*)(int32_t mode, BarDialogDims* shape, double* cover, double diameter,
                                     int64_t objectA, OdDbObjectId objectB);
using SetVisibilityFn = int32_t (*)(void* parent);

constexpr int kNoGl = 5135, kNoLevel = 5845, kDistancePrompt = 6041, kHelpTopic = 32;
constexpr int kInsertButton = 1300, kPickAtBarButton = 1262;

// The pick buttons, the codes they end the dialog with, and whether they leave level mode.
constexpr struct {
    int button;
    int32_t code;
    bool resetsLevel;
} kPickButtons[] = {{1229, CInsertToBm::kPickAxis, true},
                    {1230, CInsertToBm::kPickCover, true},
                    {1262, CInsertToBm::kPickAtBar, true},
                    {1299, CInsertToBm::kPlaceInteractively, true},
                    {1311, CInsertToBm::kDefineLevels, false}};

// The dialog that takes reported levels and whose view the plug-in fills.
CInsertToBm* g_current = nullptr;

// Set for the calls that may reach the dialog through the level callback or the scene.
class CurrentScope {
public:
    explicit CurrentScope(CInsertToBm* dialog) { g_current = dialog; }
    ~CurrentScope() { g_current = nullptr; }
};

std::u16string settingsKey()
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"CInsertToBm", key, 64);
    return key;
}

}  // namespace

CInsertToBm* CurrentInsertToBm() { return g_current; }

CInsertToBm::CInsertToBm(CKladeniBmData* data, CWnd* parent) : CEndCodeDialog(IDD, parent, {}), record(data)
{
    if (record) coverPair.setDiameter(record->diameter, false);
}

CInsertToBm::~CInsertToBm()
{
    if (g_current == this) g_current = nullptr;
    if (GetSceneTarget(SceneTarget::InsertToBm) == &view) SetSceneTarget(SceneTarget::InsertToBm, nullptr);
    levels.removeAll();
}

void CInsertToBm::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1207, view);
    DDX_Control(dx, 1231, axisEdit);
    DDX_Control(dx, 1232, coverEdit);
    DDX_Control(dx, 1309, levelCombo);
    DDX_Text(dx, 1231, axisText);
    DDX_Text(dx, 1232, coverText);
    DDX_Radio(dx, 1233, coverGiven);
    DDX_CBIndex(dx, 1309, levelIndex);
}

BEGIN_MESSAGE_MAP(CInsertToBm, CEndCodeDialog)
    ON_BN_CLICKED(1233, OnInputMode)
    ON_BN_CLICKED(1234, OnInputMode)
    ON_EN_KILLFOCUS(1231, OnAxisLeft)
    ON_EN_KILLFOCUS(1232, OnCoverLeft)
    ON_CBN_SELENDOK(1309, OnLevelChosen)
    ON_BN_CLICKED(1300, OnInsert)
    ON_BN_CLICKED(1211, OnVisibility)
    ON_BN_CLICKED(1003, OnHelp)
END_MESSAGE_MAP()

void CInsertToBm::enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE); }

// ---------------------------------------------------------------- opening

BOOL CInsertToBm::OnInitDialog()
{
    CEndCodeDialog::OnInitDialog();
    if (!record) {
        EndDialog(-1);
        return TRUE;
    }
    if (!view.isGlReady()) {
        ShowDbText(m_hWnd, kNoGl, MB_ICONSTOP);
        EndDialog(-1);
        return TRUE;
    }
    if (!fillLevels()) {
        EndDialog(-1);
        return TRUE;
    }
    if (reentry) {
        if (levelIndex > 0) {
            CLevelParamData* level = levelAt(levelIndex);
            double axis = levelAxis(level);
            if (level) side = level->record.side;
            coverPair.setValue(&axis, false);
            if (!place(axis, true)) {
                EndDialog(-1);
                return TRUE;
            }
            if (!interactivePlaced) enable(kPickAtBarButton, false);
        } else if (!interactivePlaced) {
            enable(kPickAtBarButton, false);
            enable(kInsertButton, false);
        }
    } else if (!loadAndPlace()) {
        EndDialog(-1);
        return TRUE;
    }
    if (!refreshView()) {
        EndDialog(-1);
        return TRUE;
    }
    applyInputMode();
    show();
    return TRUE;
}

bool CInsertToBm::fillLevels()
{
    levelCombo.ResetContent();
    levelCombo.AddString(LoadDbText(kNoLevel).substr(0, 100).c_str());
    levels.removeAll();
    levels.addTail(new (std::nothrow) CLevelParamData);
    auto getLevels = CModule::slotAs<GetLevelParamFn>(BarApp().bar.GetLevelParam);
    CurrentScope current(this);
    return getLevels && getLevels(AddLevelToCurrentDialogs, &levelIndex);
}

bool CInsertToBm::loadAndPlace()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.OpenTzKey) return false;
    double cover = GetMinCover(record->diameter);
    uint32_t turned = 0;
    if (registry.openTzKey(kBarAppName, settingsKey().c_str())) {
        registry.GetTzBin(u"Cover", &cover, sizeof cover);
        registry.GetTzDword(u"ChangeCover", &turned);
        registry.CloseTzKey();
    }
    units.rozmerProNacteni(&cover, nullptr, -1, 0);
    side = turned == 1 ? 1 : 0;
    coverPair.setValue(&cover, true);
    const CLevelParamData* level = levelIndex > 0 ? levelAt(levelIndex) : nullptr;
    if (level) {
        rememberedAxis = coverPair.axisFromText();
        axisRemembered = true;
        side = level->record.side;
        double axis = levelAxis(level);
        coverPair.setValue(&axis, false);
        enable(kPickAtBarButton, false);
    } else {
        enable(kPickAtBarButton, false);
        enable(kInsertButton, false);
    }
    return place(coverPair.axisFromText(), level != nullptr);
}

void CInsertToBm::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kBarAppName, settingsKey().c_str())) return;
    double cover = 0.0;
    units.rozmerProUlozeni(coverText.GetString(), &cover);
    registry.SetTzBin(u"Cover", &cover, sizeof cover);
    const uint32_t turned = side ? 1 : 0;
    registry.SetTzDword(u"ChangeCover", &turned);
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- levels

CLevelParamData* CInsertToBm::levelAt(int32_t index) const
{
    return static_cast<CLevelParamData*>(levels.getAt(index));
}

double CInsertToBm::levelAxis(const CLevelParamData* level) const
{
    if (!level) return 0.0;
    return level->record.distance + (level->record.surface ? record->diameter / 2 : 0.0);
}

void CInsertToBm::addLevel(const LevelParamRecord* reported)
{
    if (!reported) return;
    auto* item = new (std::nothrow) CLevelParamData;
    if (!item) return;
    // The plug-in's name need not be terminated: the combo gets the bounded copy.
    CopyLevelRecord(&item->record, reported);
    if (levelCombo.GetSafeHwnd()) levelCombo.AddString(item->record.name);
    levels.addTail(item);
}

void CInsertToBm::resetLevel()
{
    levelIndex = 0;
    if (auto set = CModule::slotAs<SetLevelParamFn>(BarApp().bar.SetLevelParam)) set(0, 0);
}

void CInsertToBm::OnLevelChosen()
{
    if (!takeControls()) return;
    if (auto set = CModule::slotAs<SetLevelParamFn>(BarApp().bar.SetLevelParam)) set(levelIndex, 0);
    if (CLevelParamData* level = levelIndex > 0 ? levelAt(levelIndex) : nullptr) {
        if (!axisRemembered) {
            rememberedAxis = coverPair.axisFromText();
            axisRemembered = true;
        }
        double axis = levelAxis(level);
        coverPair.setValue(&axis, false);
        if (place(axis, &level->record.side, true)) {
            side = level->record.side;
            enable(kInsertButton, true);
            enable(kPickAtBarButton, interactivePlaced);
        }
    } else {
        // Without a level chosen before there is nothing to go back to: the bars stay at the axis shown.
        double axis = axisRemembered ? rememberedAxis : coverPair.axisFromText();
        coverPair.setValue(&axis, false);
        const bool placed = place(axis, false);
        enable(kInsertButton, placed && interactivePlaced);
        enable(kPickAtBarButton, placed && interactivePlaced);
        rememberedAxis = 0.0;
        axisRemembered = false;
    }
    if (!refreshView()) {
        EndDialog(-1);
        return;
    }
    show();
}

// ---------------------------------------------------------------- placing and the view

bool CInsertToBm::place(double axis, uint8_t* sideFlag, bool levelGiven)
{
    auto insert = CModule::slotAs<InsertInCoverBMFn>(BarApp().bar.InsertInCoverBM);
    return insert && insert(axis, 0, sideFlag, levelGiven ? 1 : 0, record) != 0;
}

bool CInsertToBm::refreshView()
{
    CurrentScope current(this);
    SetSceneTarget(SceneTarget::InsertToBm, &view);
    const bool refreshed = view.refreshScene();
    SetSceneTarget(SceneTarget::InsertToBm, nullptr);
    if (refreshed) view.Invalidate();
    return refreshed;
}

// ---------------------------------------------------------------- input mode and typed distances

void CInsertToBm::applyInputMode()
{
    const bool axis = coverGiven == 0;
    enable(1229, axis);
    enable(1231, axis);
    enable(1230, !axis);
    enable(1232, !axis);
}

void CInsertToBm::OnInputMode()
{
    if (!takeControls()) return;
    applyInputMode();
}

void CInsertToBm::distanceEdited(int id)
{
    if (!::SendDlgItemMessageW(m_hWnd, id, EM_GETMODIFY, 0, 0) || !takeControls()) return;
    resetLevel();
    coverPair.update();
    if (!place(coverPair.axisFromText(), false) || !refreshView()) {
        EndDialog(-1);
        return;
    }
    show();
}

BOOL CInsertToBm::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter && ::GetParent(msg->hwnd) == m_hWnd) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        if (id == 1231 || id == 1232) {
            distanceEdited(id);
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
            return TRUE;
        }
    }
    return CEndCodeDialog::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- buttons

BOOL CInsertToBm::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
        for (const auto& button : kPickButtons)
            if (button.button == LOWORD(wParam)) {
                if (!takeControls()) return TRUE;
                if (button.resetsLevel) resetLevel();
                endWithPick(button.code);
                return TRUE;
            }
    return CEndCodeDialog::OnCommand(wParam, lParam);
}

void CInsertToBm::endWithPick(int32_t code)
{
    reentry = true;
    EndDialog(code);
}

void CInsertToBm::OnInsert()
{
    if (!takeControls()) return;
    saveSettings();
    EndDialog(kInsert);
}

void CInsertToBm::OnVisibility()
{
    MSetViewDll views;  // bound for this call only
    if (views.bindAll()) CModule::slotAs<SetVisibilityFn>(views.SetVisibilityDlg)(m_hWnd);
    DestroyModuleBinding(views);
}

void CInsertToBm::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// ---------------------------------------------------------------- picks between two showings

int32_t CInsertToBm::pick(int32_t code)
{
    if (!record) return -1;
    switch (code) {
    case kPickAxis: pickDistance(false); return 0;
    case kPickCover: pickDistance(true); return 0;
    case kPickAtBar: return pickAtBar() ? 0 : -1;
    case kPlaceInteractively: {
        auto insert = CModule::slotAs<InsertInCoverBMFn>(BarApp().bar.InsertInCoverBM);
        interactivePlaced = insert && insert(coverPair.axisFromText(), 1, &side, levelIndex > 0 ? 1 : 0, record) != 0;
        return 0;
    }
    case kDefineLevels: defineLevels(); return 0;
    default: return 0;
    }
}

void CInsertToBm::pickDistance(bool cover)
{
    double value = cover ? coverPair.coverFromText() : coverPair.axisFromText();
    PromptDistance(5, kDistancePrompt, record->viewScale, value);
    coverPair.setValue(&value, cover);
    place(coverPair.axisFromText(), false);
}

// A straight bar between the element's end points at the current cover, whose cover the user picks.
bool CInsertToBm::pickAtBar()
{
    auto endPoints = CModule::slotAs<GetEndPointsFn>(BarApp().bar.GetEndPoints);
    BarDialogDims shape;
    if (!endPoints || !endPoints(&shape.dimensions[1], &shape.dimensions[4])) return false;
    shape.shapeType = 200;
    shape.covers[0] = record->endCover;
    shape.covers[1] = coverPair.coverFromText();
    shape.covers[2] = record->endCover;
    auto select = CModule::slotAs<CoverBarSelectionFn>(BarApp().bar.CoverBarSelection);
    int64_t picked = 0;
    static_assert(sizeof picked == sizeof record->pickedBarId, "object id as the plug-in passes it");
    std::memcpy(&picked, &record->pickedBarId, sizeof picked);
    double cover = 0.0;
    if (select && select(2, &shape, &cover, record->diameter, picked, record->cut2dId)) {
        units.rozmerProNacteni(&cover, nullptr, -1, 0);
        coverPair.setValue(&cover, true);
        place(coverPair.axisFromText(), false);
    }
    return true;
}

void CInsertToBm::defineLevels()
{
    CDefLevelDlg dialog(coverPair.coverFromText(), &record->wallThickness, record->dialogFlag != 0, interactivePlaced,
                        CWnd::FromHandle(record->mainWindow));
    while (dialog.DoModal() == 116) dialog.pickLevelDistance();
}
