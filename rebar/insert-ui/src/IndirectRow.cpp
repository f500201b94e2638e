/*
 * Runs the dialog that sets how a row of bars is placed: layer, style, distances, boundary,
 * numbering and the cut, which is shown in a GL preview. The first opening loads stored settings,
 * and the preview is filled while it is registered with the object factory. Handlers read the
 * controls with UpdateData, apply the rules on what is enabled and call show. OK checks the
 * spacing, fills the caller's record and stores the settings. A request such as a pick ends the
 * dialog with a code and sets reopened, so the same object can open again with its values kept.
 */
#include "IndirectRow.h"

#include <cmath>

#include "ContextHelp.h"
#include "GlObjectFactory.h"
#include "InsertApp.h"
#include "PlacingDlg.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
// Message box flags: 36 is 32 + 4, a question icon with Yes and No, which is why OnOK compares the
// answer with IDYES.
constexpr int kStop = 16, kQuestion = 36;
constexpr int kCutCapacity = 100;
constexpr WPARAM kImageBitmap = 0;  // IMAGE_BITMAP
using FormworkFn = uint8_t (*)();
using CutNameFn = uint8_t (*)(char16_t*);

// Null when the running application object is of another class, so the result has to be tested.
CInsertApp* insertApp() { return dynamic_cast<CInsertApp*>(AfxGetApp()); }

// A row-view picture of the resource library with its white in the colour of the button's state.
HBITMAP CreateRowViewPicture(UINT id, int colorIndex)
{
    COLORMAP map{RGB(255, 255, 255), ::GetSysColor(colorIndex)};
    // The caller owns the new bitmap; setRowViewPictures keeps it in pictures until it is replaced
    // or the dialog object is destroyed.
    return ::CreateMappedBitmap(AfxGetResourceHandle(), int(id), 0, &map, 1);
}

// The buttons that end the dialog for a pick, with their codes.
constexpr struct {
    int button;
    // Codes 112 to 114 must stay consecutive and in the order minimum, cen, maximum, because pick
    // uses code - 112 as an array index. 115 stands for the axis distance and 116 for the cover.
    int32_t code;
} kPickButtons[] = {{1116, 112}, {1134, 113}, {1135, 114}, {1155, 115}, {1156, 116}};
}  // namespace

BEGIN_MESSAGE_MAP(CIndirectRow, CDialog)
    ON_BN_CLICKED(1123, onLayerKind)
    ON_BN_CLICKED(1124, onLayerKind)
    ON_BN_CLICKED(1125, onStyle0)
    ON_BN_CLICKED(1126, onStyleCount)
    ON_BN_CLICKED(1127, onStyleCount)
    ON_BN_CLICKED(1138, onDistanceKind)
    ON_BN_CLICKED(1139, onDistanceKind)
    ON_BN_CLICKED(1140, onDistanceKind)
    ON_BN_CLICKED(1159, onBoundary)
    ON_BN_CLICKED(1160, onBoundary)
    ON_BN_CLICKED(1048, onRowView)
    ON_BN_CLICKED(1049, onRowView)
    ON_BN_CLICKED(1113, onRead)
    ON_BN_CLICKED(1114, onRead)
    ON_BN_CLICKED(1095, onRangeRadio)
    ON_BN_CLICKED(1096, onOwnRadio)
    ON_BN_CLICKED(1149, onSubMarks)
    ON_BN_CLICKED(1150, onSubMarks)
    ON_BN_CLICKED(1151, onSubMarks)
    ON_CBN_SELENDOK(1083, onListChosen)
    ON_CBN_SELENDOK(1084, onListChosen)
    ON_BN_CLICKED(1057, onPrevRange)
    ON_BN_CLICKED(1055, onNextRange)
    ON_CBN_SELENDOK(1082, onLayerChosen)
    ON_CBN_SELENDOK(1153, onCutChosen)
    ON_CONTROL_RANGE(BN_CLICKED, 1116, 1116, onRequest)
    ON_CONTROL_RANGE(BN_CLICKED, 1134, 1135, onRequest)
    ON_CONTROL_RANGE(BN_CLICKED, 1155, 1156, onRequest)
    ON_CONTROL_RANGE(BN_CLICKED, 1081, 1081, onRequest)
    ON_CONTROL_RANGE(BN_CLICKED, 1154, 1154, onRequest)
    ON_BN_CLICKED(1110, onStore)
    ON_BN_CLICKED(1004, onHelp)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1097, 1099, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1117, 1119, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1136, 1137, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1157, 1158, onEditLeft)
END_MESSAGE_MAP()

CIndirectRow::CIndirectRow(EditCommandData* record, CWnd* parent) : CDialog(IDD, parent), record(record)
{
    // A constructor cannot return a failure, so it is kept here and OnInitDialog ends the dialog
    // with -1.
    bound = bar.bindAll() && common.bindAll();
}

CIndirectRow::~CIndirectRow()
{
    // A button does not own the bitmap it was given by BM_SETIMAGE, so the dialog has to free
    // both.
    for (HBITMAP& picture : pictures)
        if (picture) ::DeleteObject(picture);
}

void CIndirectRow::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1111, preview);
    DDX_Control(dx, 1152, info);
    DDX_Control(dx, 1082, layerCombo);
    DDX_Control(dx, 1153, cutList);
    DDX_Control(dx, 1083, separatorCombo);
    DDX_Control(dx, 1084, styleCombo);
    DDX_Control(dx, 1099, rangeNumberEdit);
    DDX_Control(dx, 1097, ownNumberEdit);
    DDX_Control(dx, 1117, minEdit);
    DDX_Control(dx, 1136, cenEdit);
    DDX_Control(dx, 1137, maxEdit);
    DDX_Control(dx, 1118, countEdit);
    DDX_Control(dx, 1119, countMEdit);
    DDX_Control(dx, 1157, axisEdit);
    DDX_Control(dx, 1158, coverEdit);
    // DDX_Radio stores the position in the group that starts at the given control, or -1 when none
    // is set: 1123 gives 0 and 1124 gives 1. The rules below compare with these positions.
    DDX_Radio(dx, 1123, Layer);
    DDX_Radio(dx, 1125, Style);
    DDX_Radio(dx, 1150, numbering.NumToSelBar);
    DDX_Radio(dx, 1113, Perpendicular);
    DDX_Radio(dx, 1138, MinDistanceR);
    DDX_Radio(dx, 1159, BoundR);
    DDX_Radio(dx, 1048, RowView);
    DDX_CBIndex(dx, 1082, layerIndex);
    DDX_CBIndex(dx, 1153, cutIndex);
    // The numbers are exchanged as text, so UpdateData does not refuse a half-typed value;
    // checkEdit judges it when the field is left or Enter is pressed.
    DDX_Text(dx, 1117, minDistanceText);
    DDX_Text(dx, 1136, cenDistanceText);
    DDX_Text(dx, 1137, maxDistanceText);
    DDX_Text(dx, 1118, countBarsText);
    DDX_Text(dx, 1119, countBarsMText);
    DDX_Text(dx, 1157, axisText);
    DDX_Text(dx, 1158, coverText);
    numbering.exchange(dx);
}

BOOL CIndirectRow::OnInitDialog()
{
    // The base call comes first because its data exchange attaches the control members, and
    // everything below needs their windows.
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    if (!bound) {
        // EndDialog only marks the dialog for closing, so each failing branch also has to return.
        EndDialog(-1);
        return TRUE;
    }
    if (!preview.isGlReady()) {
        CallMsgBoxByIdEx(m_hWnd, 5135, kStop, nullptr);
        EndDialog(-1);
        return TRUE;
    }
    numbering.fillLists(separatorCombo, styleCombo);
    // After a pick the members already hold the user's values, and loading would replace them. It
    // would also convert the diameter a second time.
    if (!reopened) {
        loadSettings();
        numbering.lookUpFirstRange(bar, m_hWnd, record->markNumber);
    }
    numbering.buildRangeText();
    numbering.buildExample();
    if (!row_steps::fillLayers(common, layerCombo, layerIndex)) {
        EndDialog(-1);
        return TRUE;
    }
    setRowViewPictures();
    if (RowView == 0 || RowView == 1) rowViewRule();
    enable(1082, Layer == 0);
    enable(1081, Layer == 0);
    numbering.enableSubMarks(m_hWnd);
    styleRule();
    boundaryRule();
    CString text;
    if (CInsertApp* app = insertApp()) app->formatBarInfo(record->sourceMark, text);
    info.setText(text.GetString());
    info.SetWindowText(text.GetString());
    // The compact form has no preview and no cut list, so none of the drawing is set up for it.
    if (record->compact) {
        compactLayout();
    } else {
        cutList.ResetContent();
        // The preview and the list are registered just around the module call, so that what
        // newGLObj1 receives meanwhile lands in this scene and this list.
        RegisterPreview(PreviewSlot::IndirectRow, &preview, &cutList);
        // Counting restarts with the emptied list. Three named cuts get 0, 1 and 2, both as item
        // data in cutList and as names in the scene, so one number serves the list and the
        // highlight.
        PreviewGroupNumber() = 0;
        const bool built = CModule::slotAs<FormworkFn>(bar.GetGlFormwork2)() != 0;
        // The slot is emptied before the result is tested, so the failing branch does not leave it
        // pointing at this dialog's members.
        RegisterPreview(PreviewSlot::IndirectRow, nullptr, nullptr);
        if (!built) {
            EndDialog(-1);
            return TRUE;
        }
        // The view can be fitted only now that the scene has its objects.
        preview.fitView();
        buildPreview();
    }
    show();
    return TRUE;
}

void CIndirectRow::buildPreview()
{
    if (!reopened) {
        // With no cut there is nothing to place on, so OK is disabled.
        if (cutList.GetCount() <= 0) {
            enable(IDOK, false);
        } else {
            // The stored name comes first, and record->cut is then set from the item found. If no
            // item starts with that name, the number already in the record is looked up instead.
            const int found = cutName[0] ? cutList.SelectString(-1, cutName) : -1;
            if (found >= 0) {
                cutIndex = found;
                record->cut = int32_t(cutList.GetItemData(found));
            } else {
                CInsertApp::findComboItemByData(record->cut, &cutIndex, cutList);
            }
        }
    } else {
        // On reopening, the module's current cut decides, since the cut may have been changed
        // while the dialog was closed. An empty answer leaves cutIndex and the record as they
        // were.
        char16_t current[256] = {};
        if (CModule::slotAs<CutNameFn>(bar.GetCurrentCutName)(current) && current[0]) {
            current[255] = 0;
            const int found = cutList.SelectString(-1, current);
            cutIndex = found >= 0 ? found : 0;
            // cutIndex falls back to 0 even for an empty list, so it is tested against the count
            // first.
            if (cutIndex < cutList.GetCount()) record->cut = int32_t(cutList.GetItemData(cutIndex));
        }
    }
    preview.highlightName(record->cut);
}

// ---------------------------------------------------------------- settings

void CIndirectRow::loadSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    // If the key cannot be opened, the members keep their initial values and diameterShown stays
    // false, so saveSettings converts nothing back.
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CIndirectRow").c_str())) return;
    row_steps::readOption(registry, u"ToSpace", numbering.ToSpace, 1);
    row_steps::readOption(registry, u"Layer", Layer, 1);
    row_steps::readOption(registry, u"Style", Style, 2);
    row_steps::readOption(registry, u"MinDistanceR", MinDistanceR, 2);
    row_steps::readOption(registry, u"RowView", RowView, 1);
    row_steps::readOption(registry, u"ItemsTo", numbering.ItemsTo, 1);
    row_steps::readOption(registry, u"NumToSelBar", numbering.NumToSelBar, 1);
    row_steps::readOption(registry, u"Perpendicular", Perpendicular, 1);
    row_steps::readOption(registry, u"Seperator", numbering.Seperator, 7);
    row_steps::readOption(registry, u"Separation", numbering.Separation, 2);
    row_steps::readOption(registry, u"BoundR", BoundR, 1);
    if (!record->compact && registry.GetTzString) {
        // A longer stored name is cut to what the list and the record hold.
        char16_t stored[kCutCapacity] = {};
        if (registry.GetTzString(u"Cut", stored, kCutCapacity)) SafeCopyText(stored, cutName, kCutCapacity);
    }
    // The diameter is converted in place, inside the caller's record. diameterShown remembers this
    // so that saveSettings turns it back exactly once.
    units.rozmerProNacteni(&record->diameter, nullptr, -1, 0);
    diameterShown = true;
    row_steps::readDistances(registry, units,
                             {{u"MinDistance", &minDistanceText}, {u"CenDistance", &cenDistanceText},
                              {u"MaxDistance", &maxDistanceText}});
    // The values 2 and 1 are the smallest whole counts that checkEdit accepts for these two
    // fields.
    countBarsText = win::format(u"%.0f", ReadStoredDouble(registry, u"CountBars", 2)).c_str();
    countBarsMText = win::format(u"%.0f", ReadStoredDouble(registry, u"CountBarsM", 1)).c_str();
    double cover = ReadStoredDouble(registry, u"Cover", GetMinCover(record->diameter));
    char16_t buffer[400] = {};
    units.rozmerProNacteni(&cover, buffer, -1, 0);
    coverText = buffer;
    // The axis lies half a diameter deeper than the cover: a cover of 25 with a diameter of 12
    // gives 31. Both must already be in shown units here.
    units.formatujDouble(buffer, cover + record->diameter / 2, 0);
    axisText = buffer;
    registry.CloseTzKey();
}

void CIndirectRow::saveSettings()
{
    // Back to storage units only what the loading converted (nothing without the registry library).
    if (diameterShown) units.rozmerProUlozeni(nullptr, &record->diameter);
    // Cleared so that a repeated call does not convert again. The conversion stands before the
    // registry is opened, so the record gets its units back even when nothing can be stored.
    diameterShown = false;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, PlacingSettingsKey(u"CIndirectRow").c_str())) return;
    const std::pair<const char16_t*, int32_t> options[] = {
        {u"ToSpace", numbering.ToSpace}, {u"Layer", Layer}, {u"Style", Style}, {u"MinDistanceR", MinDistanceR},
        {u"RowView", RowView}, {u"ItemsTo", numbering.ItemsTo}, {u"NumToSelBar", numbering.NumToSelBar},
        {u"Perpendicular", Perpendicular}, {u"Seperator", numbering.Seperator},
        {u"Separation", numbering.Separation}, {u"BoundR", BoundR}};
    for (const auto& [name, value] : options) WriteStoredInt(registry, name, value);
    // The compact form has no cut list, so it leaves the stored cut name alone.
    if (!record->compact && registry.SetTzString) {
        char16_t stored[kCutCapacity] = {};
        SafeCopyText(cutName, stored, kCutCapacity);
        registry.SetTzString(u"Cut", stored);
    }
    // The cover is stored but not the axis distance, which loadSettings works out again from the
    // cover and the diameter of the bar then in use.
    row_steps::writeDistances(registry, units,
                              {{u"MinDistance", &minDistanceText}, {u"CenDistance", &cenDistanceText},
                               {u"MaxDistance", &maxDistanceText}, {u"Cover", &coverText}});
    WriteStoredDouble(registry, u"CountBars", win::toDouble(countBarsText.GetString()));
    WriteStoredDouble(registry, u"CountBarsM", win::toDouble(countBarsMText.GetString()));
    registry.CloseTzKey();
}

// ---------------------------------------------------------------- rules

void CIndirectRow::styleRule()
{
    if (Style == 0) {
        // Only the three radio buttons are enabled here; distanceKindRule then opens the edit and
        // the pick button of the chosen kind. MinDistanceR = 1 opens 1136 and 1134 and closes the
        // other two pairs.
        for (int id : {1138, 1139, 1140}) enable(id, true);
        for (int id : {1118, 1141, 1119, 1142}) enable(id, false);
        distanceKindRule();
    } else if (Style == 1 || Style == 2) {
        // Both count styles shut the whole distance block, pick buttons included, and open one
        // count field with its label: 1118 for style 1, 1119 for style 2.
        for (int id : {1138, 1139, 1140, 1117, 1136, 1137, 1116, 1134, 1135}) enable(id, false);
        enable(1118, Style == 1);
        enable(1141, Style == 1);
        enable(1119, Style == 2);
        enable(1142, Style == 2);
    }
}

void CIndirectRow::distanceKindRule()
{
    const int edits[] = {1117, 1136, 1137}, buttons[] = {1116, 1134, 1135};
    for (int i = 0; i < 3; ++i) {
        enable(edits[i], MinDistanceR == i);
        enable(buttons[i], MinDistanceR == i);
    }
}

void CIndirectRow::boundaryRule()
{
    // With no boundary button set (-1) the controls stay as they are.
    if (BoundR != 0 && BoundR != 1) return;
    enable(1157, BoundR == 0);
    enable(1155, BoundR == 0);
    enable(1158, BoundR == 1);
    enable(1156, BoundR == 1);
}

void CIndirectRow::rowViewRule()
{
    // The direction buttons matter only for row view 1; writeRecord ignores Perpendicular for row
    // view 0.
    for (int id : {1113, 1114, 1080}) enable(id, RowView == 1);
}

void CIndirectRow::setRowViewPictures()
{
    const int buttons[2] = {1048, 1049};
    const UINT ids[2] = {139, 140};
    for (int i = 0; i < 2; ++i) {
        // The chosen button gets the highlight colour as its background, so the pictures must be
        // made again after each change of RowView.
        HBITMAP picture = CreateRowViewPicture(ids[i], RowView == i ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
        if (HWND button = ::GetDlgItem(m_hWnd, buttons[i]))
            ::SendMessageW(button, BM_SETIMAGE, kImageBitmap, reinterpret_cast<LPARAM>(picture));
        // The old bitmap is freed only after the button has received the new one, so the button is
        // not left drawing a deleted picture.
        if (pictures[i]) ::DeleteObject(pictures[i]);
        pictures[i] = picture;
    }
}

void CIndirectRow::rangeCheck()
{
    // For style 0 the count stays 0, because the number of bars is not entered there.
    double count = 0;
    if (Style == 1) count = win::toDouble(countBarsText.GetString());
    else if (Style == 2) count = win::toDouble(countBarsMText.GetString());
    numbering.rangeTooSmall(count, m_hWnd);
}

// ---------------------------------------------------------------- compact layout

namespace {
RECT rectOf(HWND dialog, int id)
{
    // A control that does not exist gives a zero rectangle.
    RECT r{};
    HWND control = ::GetDlgItem(dialog, id);
    if (!control) return r;
    ::GetWindowRect(control, &r);
    // The corners are turned into client coordinates of the dialog, which is what SetWindowPos
    // expects for a child window.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ::ScreenToClient(dialog, &corners[0]);
    ::ScreenToClient(dialog, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void moveBy(HWND dialog, int id, int dx, int dy)
{
    const RECT r = rectOf(dialog, id);
    if (HWND control = ::GetDlgItem(dialog, id))
        ::SetWindowPos(control, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
}  // namespace

void CIndirectRow::compactLayout()
{
    HWND d = m_hWnd;
    // The blocks below are moved in order, each measured from one already in its new place, so the
    // steps cannot be swapped. The cut texts, the preview, the cut list and its button go first
    // and leave the space to fill.
    for (int id : {1052, 1053, 1111, 1153, 1154}) ::ShowWindow(::GetDlgItem(d, id), SW_HIDE);
    enable(1154, false);
    // The numbering block takes the place of the cut texts.
    const int numberingShift = rectOf(d, 1052).top - rectOf(d, 1054).top;
    // All numbering controls get the same shift and keep their layout. If 1052 has its top at 10
    // and 1054 at 130, the shift is -120, that is upwards.
    for (int id : {1054, 1095, 1096, 1098, 1057, 1055, 1099, 1097, 1056, 1149, 1150, 1151}) moveBy(d, id, 0, numberingShift);
    // The example under the numbering frame, the lists beside it.
    const RECT frame = rectOf(d, 1056), example = rectOf(d, 1131);
    // Both offsets are taken before the example moves, since the lists beside it must follow by
    // the same distance. The example also takes the width of the frame, and the lists get up to 40
    // more to the right.
    const int exampleDx = frame.left - example.left, exampleDy = frame.bottom + 4 - example.top;
    if (HWND control = ::GetDlgItem(d, 1131))
        ::SetWindowPos(control, nullptr, frame.left, frame.bottom + 4, frame.right - frame.left,
                       example.bottom - example.top, SWP_NOZORDER);
    const std::pair<int, int> lists[] = {{1132, 0}, {1083, 10}, {1133, 30}, {1084, 40}};
    for (const auto& [id, right] : lists) moveBy(d, id, exampleDx + right, exampleDy);
    // The distances under the example.
    const RECT movedExample = rectOf(d, 1131);
    // Measured again after the move. With the example ending at 200 and 1116 starting at 260, the
    // shift is 200 + 4 - 260 = -56.
    const int distanceDx = movedExample.left - rectOf(d, 1138).left;
    const int distanceDy = movedExample.bottom + 4 - rectOf(d, 1116).top;
    for (int id : {1138, 1116, 1117, 1139, 1134, 1136, 1140, 1135, 1137}) moveBy(d, id, distanceDx, distanceDy);
    const int blockDy = rectOf(d, 1059).bottom + 4 - rectOf(d, 1017).top;
    for (int id : {1017, 1125, 1126, 1127, 1080, 1113, 1114, 1060, 1048, 1049, 1058, 1159, 1155, 1157, 1160, 1156, 1158})
        moveBy(d, id, 0, blockDy);
    // The count fields line up with 1135 and 1155, so both of those must have been moved already.
    const int countDx = rectOf(d, 1135).left - rectOf(d, 1141).left;
    const int countDy = rectOf(d, 1155).top - rectOf(d, 1118).top;
    for (int id : {1141, 1118, 1142, 1119}) moveBy(d, id, countDx, countDy);
    // The window height changes by the same amount as the buttons, which keeps the margin below
    // them: buttons moved up by 80 make the window 80 shorter.
    const int buttonsDy = rectOf(d, 1058).bottom + 10 - rectOf(d, IDOK).top;
    for (int id : {IDOK, IDCANCEL, 1004}) moveBy(d, id, 0, buttonsDy);
    RECT window{};
    ::GetWindowRect(d, &window);
    ::SetWindowPos(d, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + buttonsDy,
                   SWP_NOMOVE | SWP_NOZORDER);
}

// ---------------------------------------------------------------- reactions

void CIndirectRow::onLayerKind()
{
    // A click changes only the control; Layer holds the old choice until UpdateData has read it.
    // The other handlers start the same way for the same reason.
    if (!UpdateData(TRUE)) return;
    enable(1082, Layer == 0);
    enable(1081, Layer == 0);
}

void CIndirectRow::onStyle0()
{
    if (UpdateData(TRUE)) styleRule();
}

void CIndirectRow::onStyleCount()
{
    if (!UpdateData(TRUE)) return;
    // ToSpace = 0 means numbering from a range, which has a limited size, so only then can the
    // count be too large for it.
    if (numbering.ToSpace == 0) rangeCheck();
    styleRule();
    numbering.enableNumbers(m_hWnd, numbering.ToSpace);
    show();
}

void CIndirectRow::onDistanceKind()
{
    if (UpdateData(TRUE)) distanceKindRule();
}

void CIndirectRow::onBoundary()
{
    if (UpdateData(TRUE)) boundaryRule();
}

void CIndirectRow::onRowView()
{
    if (!UpdateData(TRUE)) return;
    setRowViewPictures();
    rowViewRule();
}

void CIndirectRow::onRangeRadio()
{
    if (!UpdateData(TRUE)) return;
    if (numbering.ToSpace == 0) rangeCheck();
    numbering.buildExample();
    numbering.enableNumbers(m_hWnd, numbering.ToSpace);
    show();
}

void CIndirectRow::onOwnRadio()
{
    if (!UpdateData(TRUE)) return;
    // No range check here, because an own number is not bound by the size of a range.
    numbering.buildExample();
    numbering.enableNumbers(m_hWnd, numbering.ToSpace);
    show();
}

void CIndirectRow::onSubMarks()
{
    if (UpdateData(TRUE)) numbering.enableSubMarks(m_hWnd);
}

void CIndirectRow::onListChosen()
{
    if (!UpdateData(TRUE)) return;
    numbering.buildExample();
    show();
}

void CIndirectRow::onPrevRange()
{
    if (!UpdateData(TRUE)) return;
    numbering.stepRange(bar, m_hWnd, false);
    show();
}

void CIndirectRow::onNextRange()
{
    if (!UpdateData(TRUE)) return;
    numbering.stepRange(bar, m_hWnd, true);
    show();
}

void CIndirectRow::onLayerChosen()
{
    if (!UpdateData(TRUE) || layerIndex == -1) return;
    // A failed layer change ends the dialog with -1, as a failed start does.
    if (row_steps::setLayer(common, layerCombo, layerIndex)) show();
    else EndDialog(-1);
}

void CIndirectRow::onCutChosen()
{
    if (!UpdateData(TRUE) || cutIndex < 0) return;
    // Only the highlight changes; record->cut follows when the dialog is accepted or a pick is
    // requested.
    preview.highlightName(int32_t(cutList.GetItemData(cutIndex)));
}

void CIndirectRow::onRequest(UINT id)
{
    if (!UpdateData(TRUE)) return;
    // Buttons 1081 and 1154 have codes of their own; the others take theirs from kPickButtons.
    int32_t code = id == 1081 ? 107 : id == 1154 ? 117 : 0;
    for (const auto& button : kPickButtons)
        if (button.button == int(id)) code = button.code;
    // A pick needs the chosen cut to be the current one, so it is switched before the dialog
    // closes. Codes 107 and 117 leave the cut alone.
    if (code >= 112 && code <= 116) CInsertApp::switchToCut(cutIndex, &record->cut, cutList);
    // Settings are not saved here, so the diameter stays in shown units, as pick needs it for the
    // cover and the axis.
    reopened = true;
    EndDialog(code);
}

void CIndirectRow::onStore()
{
    if (!UpdateData(TRUE)) return;
    // Stores the settings without filling the record: writeRecord runs only on OK.
    saveSettings();
    EndDialog(21);
}

void CIndirectRow::onHelp() { ShowHelpTopic(m_hWnd, record->compact ? 44 : 45); }

CString* CIndirectRow::distanceText()
{
    // Points at the member itself, so a caller can change it. Null means that no distance button
    // is set, and callers must test for it.
    switch (MinDistanceR) {
    case 0: return &minDistanceText;
    case 1: return &cenDistanceText;
    case 2: return &maxDistanceText;
    default: return nullptr;
    }
}

// The result tells whether the control is one of the edits handled here, not whether its value is
// good. PreTranslateMessage therefore swallows Enter after a refused value too.
bool CIndirectRow::checkEdit(int id)
{
    const bool numberEdit = id == 1097 || id == 1099;
    const bool lengthEdit = id == 1117 || id == 1136 || id == 1137 || id == 1118 || id == 1119;
    if (!numberEdit && !lengthEdit && id != 1157 && id != 1158) return false;
    // While the guard is set, these fields count as handled but are not checked; the axis and
    // cover fields are not affected by it.
    if ((numberEdit || lengthEdit) && numbering.guard) return true;
    if (!UpdateData(TRUE)) return true;
    char16_t buffer[400] = {};
    switch (id) {
    case 1117: case 1136: case 1137: {
        CString& text = id == 1117 ? minDistanceText : id == 1136 ? cenDistanceText : maxDistanceText;
        const double value = win::toDouble(text.GetString());
        // Written as a negation so that a value which is not a number is refused along with zero
        // and negative ones.
        if (!(value > 0)) {
            refuse(5120, id);
            return true;
        }
        units.formatujDouble(buffer, value, 0);
        text = buffer;
        break;
    }
    case 1118: case 1119: {
        CString& text = id == 1118 ? countBarsText : countBarsMText;
        const double value = win::toDouble(text.GetString());
        // Field 1118 needs more than 1 and field 1119 more than 0, each with its own message.
        if (!(value > (id == 1118 ? 1 : 0))) {
            refuse(id == 1118 ? 5149 : 5202, id);
            return true;
        }
        // Rounded down first, because the format alone would round to the nearest: 3.7 becomes 3,
        // not 4.
        text = win::format(u"%.0f", std::floor(value)).c_str();
        // A new count can outgrow the chosen range, so it is checked again.
        if (numbering.ToSpace == 0) {
            rangeCheck();
            numbering.enableNumbers(m_hWnd, numbering.ToSpace);
        }
        break;
    }
    case 1157: case 1158:
        // The flag says which text leads: 1 takes the axis as entered and 0 the cover, and the
        // other is brought into line. With a diameter of 12, axis 31 and cover 25 belong together.
        CInsertApp::syncCoverAndAxis(axisText, coverText, id == 1157 ? 1 : 0, record->diameter, 0);
        break;
    case 1099:
        // A refused number returns before show, so the controls are not refreshed.
        if (!numbering.checkRangeNumber(m_hWnd)) return true;
        break;
    case 1097:
        if (!numbering.checkOwnNumber(m_hWnd)) return true;
        break;
    }
    show();
    return true;
}

void CIndirectRow::onEditLeft(UINT id) { checkEdit(int(id)); }

BOOL CIndirectRow::PreTranslateMessage(MSG* msg)
{
    const int id = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    // Enter in a known edit checks the value and selects the text again instead of pressing the
    // default button.
    if (msg->message == kMsgEditEnter && checkEdit(id)) {
        if (::IsWindow(msg->hwnd)) {
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        }
        return TRUE;
    }
    if (msg->message == kMsgComboEnter && (id == 1082 || id == 1083 || id == 1084 || id == 1153)) {
        ::SetFocus(msg->hwnd);
        return TRUE;
    }
    if (msg->message == kMsgComboDelete) {
        // Only the layer list supports deleting an entry; for the other lists the message is
        // swallowed.
        if (msg->hwnd != layerCombo.m_hWnd) return TRUE;
        if (row_steps::deleteLayer(common, layerCombo, int32_t(msg->lParam), layerIndex)) show();
        else EndDialog(-1);
        return TRUE;
    }
    // Posted by the preview after a click. lParam carries the scene name, which equals the item
    // data in cutList, so it is looked up by data and not used as an index.
    if (msg->message == kMsgCutPicked) {
        CInsertApp::findComboItemByData(int32_t(msg->lParam), &cutIndex, cutList);
        show();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CIndirectRow::writeRecord()
{
    // Gives 0 when ItemsTo is 0; otherwise NumToSelBar decides between 1 and 2.
    const int32_t mode = numbering.ItemsTo == 0 ? 0 : numbering.NumToSelBar == 0 ? 1 : 2;
    // Mode 1 leaves the mark number and bar limit of the record untouched. In the other modes -1
    // means no limit, used when the number does not come from a range.
    if (mode != 1) {
        record->markNumber = numbering.chosenNumber();
        record->maxBars = numbering.ToSpace == 0 ? numbering.rangeSize() : -1;
    }
    record->markNaming = mode;
    // Button positions 0, 1 and 2 are written as 0, 2 and 3; the value 1 is not produced here.
    if (Style >= 0 && Style <= 2) record->style = Style == 0 ? 0 : Style + 1;
    record->distanceKind = MinDistanceR;
    if (CString* text = distanceText()) record->spacing = win::toDouble(text->GetString());
    record->boundary = BoundR;
    record->edgeDistance = win::toDouble(axisText.GetString());
    record->edgeCover = win::toDouble(coverText.GetString());
    record->countBars = win::toDouble(countBarsText.GetString());
    record->countBarsM = win::toDouble(countBarsMText.GetString());
    row_steps::writeLayer(*record, numbering, Layer, layerCombo, layerIndex);
    // Row view 0 gives 0, and row view 1 gives 2 or 3 depending on Perpendicular. With no button
    // set, the flags keep their earlier value.
    if (RowView == 0) record->flags = 0;
    else if (RowView == 1 && (Perpendicular == 0 || Perpendicular == 1)) record->flags = Perpendicular == 0 ? 2 : 3;
    // The item data is stored, not the list position. The compact form and a missing choice both
    // give 0.
    record->cut = !record->compact && cutIndex >= 0 && cutIndex < cutList.GetCount()
                      ? int32_t(cutList.GetItemData(cutIndex)) : 0;
}

void CIndirectRow::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (Style == 0 || Style == 1) {
        CString* text = distanceText();
        const double spacing = text ? win::toDouble(text->GetString()) : 0;
        const int result = CheckBarSpacing(spacing, record->diameter);
        // An accepted warning is remembered in the record, so the same result does not ask again,
        // while a change from 1 to 2 does.
        if ((result == 1 || result == 2) && record->spacingConfirmed != result) {
            if (CallMsgBoxByIdEx(m_hWnd, result == 1 ? 5174 : 5175, kQuestion, nullptr) != IDYES) {
                const int edits[] = {1117, 1136, 1137};
                // After a No the dialog stays open with the focus in the distance concerned, and
                // the record has not been filled yet.
                if (MinDistanceR >= 0 && MinDistanceR <= 2) ::SetFocus(::GetDlgItem(m_hWnd, edits[MinDistanceR]));
                return;
            }
            record->spacingConfirmed = result;
        }
    }
    if (!record->compact) {
        CString name;
        if (cutIndex >= 0 && cutIndex < cutList.GetCount()) cutList.GetLBText(cutIndex, name);
        // The name is kept for saveSettings, so that the next opening can select the same cut by
        // its text. With nothing chosen it becomes empty.
        SafeCopyText(name.GetString(), cutName, kCutCapacity);
    }
    writeRecord();
    // Comes last because it turns the diameter back to storage units, while the spacing check
    // above needs it in shown units.
    saveSettings();
    EndDialog(IDOK);
}

// Works on the members alone and not on the controls, since onRequest has closed the dialog by the
// time its code is known.
void CIndirectRow::pick(int32_t code)
{
    CString* texts[] = {&minDistanceText, &cenDistanceText, &maxDistanceText};
    const int32_t prompts[] = {5122, 5124, 5123};
    // The code indexes both arrays, so the prompts must stand in the order of the texts, not of
    // their numbers: 113 gives cenDistanceText with prompt 5124.
    if (code >= 112 && code <= 114) {
        CInsertApp::pickDistance(units, *texts[code - 112], nullptr, prompts[code - 112], 6, record->pickScale);
    } else if (code == 115) {
        CInsertApp::pickDistance(units, axisText, nullptr, 5164, 0, record->pickScale);
        // The picked axis leads here and the picked cover in the next branch, as in checkEdit.
        CInsertApp::syncCoverAndAxis(axisText, coverText, 1, record->diameter, 0);
    } else if (code == 116) {
        CInsertApp::pickDistance(units, coverText, nullptr, 5165, 0, record->pickScale);
        CInsertApp::syncCoverAndAxis(axisText, coverText, 0, record->diameter, 0);
    }
}

void CIndirectRow::showViewSettings()
{
    double axis[3] = {};
    preview.getZAxisParts(axis[0], axis[1], axis[2]);
    CPlacingDlg::showViewSettings(record->mainWindow, axis);
}
