/*
 * Lets the user set up a laying of bars in a sheet whose tabs share one page; a tab change calls
 * setKind, which shows and enables the controls for kind 0, 1 or 2. Values are held as texts,
 * checked when an edit is left, and written to the CKladeniData record when the sheet closes
 * through onPlace or OnOK. A pick button ends the sheet with a code while the page object keeps
 * its texts; the pick methods work on those texts, and afterPick stops the reopened sheet from
 * loading stored settings over them. The record's diameter is in display units from loadSettings
 * until saveSettings.
 */
#include "InsSheet.h"

#include <cmath>
#include <string>

#include "CKladeniData.h"
#include "ContextHelp.h"
#include "GlObjectFactory.h"
#include "InsertApp.h"
#include "LayingSettings.h"
#include "LayingText.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
// The values equal the Windows MB_ICONERROR, MB_ICONWARNING and MB_ICONQUESTION flags.
constexpr int kStopIcon = 16, kExclamation = 48, kQuestion = 32;
constexpr uint16_t kLayerKind = 2;
// Angles are degrees in the edit but radians in the record and the registry: 90 times kDegree is
// about 1.5708.
constexpr double kDegree = 0.017453292519943295, kRadian = 57.29577951308232;
constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";

using FillLayersFn = uint8_t (*)(CComboBox* combo, uint16_t kind);
using LayerAtFn = uint8_t (*)(uint16_t kind, CComboBox* combo, uint16_t index);
using DeleteLayerFn = uint8_t (*)(uint16_t kind, CComboBox* combo, int32_t index);
using FormworkFn = uint8_t (*)();
using CutNameFn = uint8_t (*)(char16_t* name);
using SetViewDlgFn = int32_t (*)(HWND parent, int32_t page, const double* direction);

// Shown per kind; the first-end group, the layer button and list are always shown.
constexpr int kRowControls[] = {1016, 1064, 1075, 1069, 1070, 1065, 1066, 1136, 1134, 1141, 1118,
                                1142, 1119, 1017, 1125, 1126, 1127, 1112};
constexpr int kArcControls[] = {1080, 1138, 1139, 1140, 1117, 1137, 1116, 1135, 1019, 1020, 1021, 1023, 1022};
constexpr int kCutGroup[] = {1018, 1050, 1153, 1111, 1154};

// The buttons that end the sheet for a pick in the drawing.
constexpr struct {
    // A click on one of these also makes the chosen cut current, which the layer button 1081 and
    // the button 1154 do not do; those two are handled apart in OnCommand.
    int button;
    int32_t code;
} kPickButtons[] = {{1022, 111}, {1116, 112}, {1134, 113}, {1135, 114},
                    {1062, 118}, {1063, 119}, {1065, 120}, {1066, 121}};

// A stored length in display units, formatted as the conversion formats it.
CString displayLength(double stored)
{
    // The conversion works through the pointer, so it changes only the by-value parameter and
    // never the caller's number.
    UnitsAndInputs units;
    char16_t buffer[400] = {};
    units.rozmerProNacteni(&stored, buffer, -1, 0);
    return CString(buffer);
}

// Position in the parent's client coordinates, the form MoveWindow expects for a child. A missing
// child gives an all-zero rectangle, so layout sums go on with size 0.
RECT childRect(CWnd& parent, int id)
{
    RECT r{};
    if (HWND h = ::GetDlgItem(parent.GetSafeHwnd(), id)) {
        ::GetWindowRect(h, &r);
        parent.ScreenToClient(&r);
    }
    return r;
}

// A negative width or height keeps the present size. A missing child is skipped.
void moveChild(CWnd& parent, int id, int x, int y, int width = -1, int height = -1)
{
    HWND h = ::GetDlgItem(parent.GetSafeHwnd(), id);
    if (!h) return;
    const RECT r = childRect(parent, id);
    ::MoveWindow(h, x, y, width < 0 ? r.right - r.left : width, height < 0 ? r.bottom - r.top : height, TRUE);
}

int heightOf(const RECT& r) { return r.bottom - r.top; }
int widthOf(const RECT& r) { return r.right - r.left; }
}  // namespace

// ---------------------------------------------------------------- the page

CInsPage::CInsPage(int32_t kind) : CPropertyPage(IDD), kind(kind) {}

// Needs sheet to be set; createPage does that straight after constructing the page, before its
// window exists.
CKladeniData& CInsPage::record() const { return *sheet->record; }

bool CInsPage::cutGiven() const { return sheet && sheet->cutGiven; }

void CInsPage::endSheet(int32_t code)
{
    // The flag stays set until OnInitDialog runs for the next window, so commitEdit opens no range
    // message in between.
    busy = true;  // the focus leaves the edits as the sheet goes
    if (sheet && sheet->GetSafeHwnd()) sheet->EndDialog(code);
}

void CInsPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1117, minEdit);
    DDX_Control(dx, 1136, cenEdit);
    DDX_Control(dx, 1137, maxEdit);
    DDX_Control(dx, 1067, firstAxisEdit);
    DDX_Control(dx, 1068, firstCoverEdit);
    DDX_Control(dx, 1069, lastAxisEdit);
    DDX_Control(dx, 1070, lastCoverEdit);
    DDX_Control(dx, 1118, countEdit);
    DDX_Control(dx, 1119, countMEdit);
    DDX_Control(dx, 1023, angleEdit);
    DDX_Control(dx, 1082, layerList);
    DDX_Control(dx, 1153, cutList);
    DDX_Control(dx, 1111, preview);
    // DDX_Radio stores the zero-based position in the group that starts at the given id. The
    // enable methods take these numbers as their rules: DistanceR 0, 1 and 2 stand for buttons
    // 1138, 1139 and 1140.
    DDX_Radio(dx, 1138, DistanceR);
    DDX_Radio(dx, 1061, FirstR);
    DDX_Radio(dx, 1064, LastR);
    DDX_Radio(dx, 1125, Style);
    DDX_Radio(dx, 1020, AngleR);
    DDX_CBIndex(dx, 1082, layerIndex);
    DDX_CBIndex(dx, 1153, cutIndex);
    DDX_Check(dx, 1015, continueRow);
    DDX_Text(dx, 1117, minText);
    DDX_Text(dx, 1136, cenText);
    DDX_Text(dx, 1137, maxText);
    DDX_Text(dx, 1067, firstAxisText);
    DDX_Text(dx, 1068, firstCoverText);
    DDX_Text(dx, 1069, lastAxisText);
    DDX_Text(dx, 1070, lastCoverText);
    DDX_Text(dx, 1118, countText);
    DDX_Text(dx, 1119, countMText);
    DDX_Text(dx, 1023, angleText);
}

// Button clicks and edits losing focus have no entries because OnCommand handles them before the
// map is searched.
BEGIN_MESSAGE_MAP(CInsPage, CPropertyPage)
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(kMsgCutPicked, onCutPicked)
    ON_CBN_SELENDOK(1082, onLayerChosen)
    ON_CBN_SELENDOK(1153, onCutChosen)
END_MESSAGE_MAP()

bool CInsPage::takeControls() { return UpdateData(TRUE) != FALSE; }

void CInsPage::fill() { UpdateData(FALSE); }

BOOL CInsPage::OnInitDialog()
{
    busy = false;
    CPropertyPage::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    if (!preview.isGlReady()) {
        CallMsgBoxByIdEx(m_hWnd, 5135, kStopIcon, nullptr);
        endSheet(-1);
        return TRUE;
    }
    // After a pick the members already hold the user's texts. Loading again would also convert the
    // record's diameter to display units a second time.
    if (!afterPick) loadSettings();
    if (!CModule::slotAs<FillLayersFn>(sheet->common.FillComboLayer)(&layerList, kLayerKind)) {
        endSheet(-1);
        return TRUE;
    }
    PreviewGroupNumber() = 0;
    if (!cutGiven()) {
        // The preview and the list are registered only around the call that fills them. They are
        // unregistered before the result is tested, so the failure path leaves no pointers to
        // controls of a closing sheet.
        RegisterPreview(PreviewSlot::LayingPage, &preview, &cutList);
        const bool filled = CModule::slotAs<FormworkFn>(sheet->bar.GetGlFormwork1)() != 0;
        RegisterPreview(PreviewSlot::LayingPage, nullptr, nullptr);
        if (!filled) {
            endSheet(-1);
            return TRUE;
        }
        preview.fitView();
        const int count = cutList.GetCount();
        // After a pick the drawing's current cut decides, with the first list entry as the
        // substitute when its name is not listed. Otherwise the stored name is tried first, then
        // the number in the record.
        if (afterPick) {
            char16_t current[256] = {};
            if (CModule::slotAs<CutNameFn>(sheet->bar.GetCurrentCutName)(current)) {
                // Forces an end to the name, so the search cannot run past the buffer.
                current[255] = 0;
                const int exact = cutList.FindStringExact(-1, current);
                cutIndex = exact >= 0 ? exact : (count > 0 ? 0 : -1);
                // The record holds the cut's own number, kept as item data, not its position in
                // the list.
                if (cutIndex >= 0) record().cutIndex = int32_t(cutList.GetItemData(cutIndex));
            }
        } else {
            const int exact = cutName.IsEmpty() ? -1 : cutList.FindStringExact(-1, cutName.GetString());
            if (exact >= 0) {
                cutIndex = exact;
                record().cutIndex = int32_t(cutList.GetItemData(exact));
            } else {
                CInsertApp::findComboItemByData(record().cutIndex, &cutIndex, cutList);
            }
        }
        // With no cut to choose there is nothing to place on; onCutChosen enables the button
        // again.
        if (count <= 0) sheet->placeButton.EnableWindow(FALSE);
    }
    continueRow = record().continueRow;
    fill();
    return TRUE;
}

void CInsPage::loadSettings()
{
    UnitsAndInputs units;
    // Converts the record's diameter in place, since the half-diameter sums here and in the pick
    // methods need display units. It stands before the early return so that it happens even
    // without a registry key; saveSettings converts it back.
    units.rozmerProNacteni(&record().diameter, nullptr, -1, 0);
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsPage").c_str())) return;
    LayingPageStored stored;
    // The present members go in first, so the reader starts from them as defaults.
    stored.style = Style;
    stored.distanceR = DistanceR;
    stored.firstR = FirstR;
    stored.lastR = LastR;
    stored.angleR = AngleR;
    stored.cut = cutName.str();
    ReadLayingPageSettings(registry, stored);
    registry.CloseTzKey();
    Style = stored.style;
    DistanceR = stored.distanceR;
    FirstR = stored.firstR;
    LastR = stored.lastR;
    AngleR = stored.angleR;
    cutName = CString(stored.cut.c_str());
    CString* spacings[] = {&minText, &cenText, &maxText};
    const double values[] = {stored.minDistance, stored.cenDistance, stored.maxDistance};
    for (int i = 0; i < 3; ++i) {
        *spacings[i] = displayLength(values[i]);
        // Zero, negative or unreadable spacings are replaced by 0.15 in storage units, as
        // commitEdit would refuse them.
        if (!(TextNumber(*spacings[i]) > 0)) *spacings[i] = displayLength(0.15);
    }
    countText = CountText(stored.countBars);
    countMText = CountText(stored.countBarsM);
    angleText = LengthText(stored.angle * kRadian, 3);
    const double half = record().diameter / 2;
    const double minCover = GetMinCover(record().diameter);
    firstCoverText = displayLength(stored.hasFirstCover ? stored.firstCover : minCover);
    // An axis distance is the cover plus half a bar: cover 30 with diameter 12 gives 36. Only
    // covers are stored, so the axis texts are always derived here.
    firstAxisText = LengthText(TextNumber(firstCoverText) + half);
    lastCoverText = displayLength(stored.hasLastCover ? stored.lastCover : minCover);
    lastAxisText = LengthText(TextNumber(lastCoverText) + half);
}

void CInsPage::saveSettings()
{
    UnitsAndInputs units;
    // The counterpart of the conversion in loadSettings, also placed before the early return. Code
    // that needs the diameter in display units, such as checkSpacing, must run before this method.
    units.rozmerProUlozeni(nullptr, &record().diameter);
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsPage").c_str())) return;
    WriteDword(registry, u"Style", Style);
    WriteDword(registry, u"DistanceR", DistanceR);
    WriteDword(registry, u"FirstR", FirstR);
    WriteDword(registry, u"LastR", LastR);
    WriteDword(registry, u"AngleR", AngleR);
    // With a given cut the page has no choice of its own, so the stored name is left as it was.
    // The name comes from writeRecord, which must therefore run first.
    if (!cutGiven() && registry.SetTzString) registry.SetTzString(u"Cut", cutName.GetString());
    WriteDouble(registry, u"MinDistance", StoredLength(minText));
    WriteDouble(registry, u"CenDistance", StoredLength(cenText));
    WriteDouble(registry, u"MaxDistance", StoredLength(maxText));
    WriteDouble(registry, u"FirstCover", StoredLength(firstCoverText));
    WriteDouble(registry, u"LastCover", StoredLength(lastCoverText));
    WriteDouble(registry, u"CountBars", TextNumber(countText));
    WriteDouble(registry, u"CountBarsM", TextNumber(countMText));
    WriteDouble(registry, u"Angle", TextNumber(angleText) * kDegree);
    registry.CloseTzKey();
}

// Copies the members to the record, with lengths in display units as typed. The caller must have
// read the controls first. It also refreshes cutName for saveSettings.
void CInsPage::writeRecord()
{
    CKladeniData& r = record();
    r.layingKind = kind;
    r.style = Style;
    r.continueRow = continueRow;
    r.distanceKind = DistanceR;
    r.minDistance = TextNumber(minText);
    r.cenDistance = TextNumber(cenText);
    r.maxDistance = TextNumber(maxText);
    r.firstKind = FirstR;
    r.firstDistance = TextNumber(firstAxisText);
    r.firstCover = TextNumber(firstCoverText);
    r.lastKind = LastR;
    r.lastDistance = TextNumber(lastAxisText);
    r.lastCover = TextNumber(lastCoverText);
    r.countBars = TextNumber(countText);
    r.countBarsM = TextNumber(countMText);
    // Without a selected layer the record gets the layer name 0.
    if (layerIndex < 0 || !layerList.GetSafeHwnd()) {
        SafeCopyText(u"0", r.layerName, 100);
    } else {
        CString layer;
        layerList.GetLBText(layerIndex, layer);
        SafeCopyText(layer.GetString(), r.layerName, 100);
    }
    const bool cutChosen = cutIndex >= 0 && cutList.GetSafeHwnd();
    r.cutIndex = cutChosen ? int32_t(cutList.GetItemData(cutIndex)) : 0;
    cutName.Empty();
    if (!cutGiven() && cutChosen) cutList.GetLBText(cutIndex, cutName);
    r.angle = TextNumber(angleText) * kDegree;
    // This assigns the whole flag word and so clears kAlongLine; loadModifySettings, which sets
    // that bit, has to run afterwards.
    r.flags = AngleR != 0 ? CKladeniData::kAngleGiven : 0;
}

// Typed values are taken in before the switch, and a failed read leaves the old kind in force.
// applyKind may change DistanceR and Style, so fill comes last to show the result.
void CInsPage::setKind(int32_t newKind)
{
    if (!takeControls()) return;
    kind = newKind;
    applyKind();
    showKind();
    // Kind 0 accepts negative covers, these two do not. A negative cover left from kind 0 or from
    // a pick is put right with the cover as the leading value (0) and the clamp on (1).
    if (kind == 1 || kind == 2) {
        const double d = record().diameter;
        if (TextNumber(firstCoverText) < 0) CInsertApp::syncCoverAndAxis(firstAxisText, firstCoverText, 0, d, 1);
        if (TextNumber(lastCoverText) < 0) CInsertApp::syncCoverAndAxis(lastAxisText, lastCoverText, 0, d, 1);
    }
    fill();
}

void CInsPage::enableIds(std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(h, on ? TRUE : FALSE);
}

// Rules 0 to 2 enable one spacing edit with its pick button and disable the other two pairs. Rule
// 4 enables the radio buttons and leaves the pairs alone, and 6 disables everything. After 6, a
// full restore is therefore 4 followed by the chosen number.
void CInsPage::enableDistance(int32_t rule)
{
    switch (rule) {
    case 0:
    case 1:
    case 2:
        enableIds({1117, 1116}, rule == 0);
        enableIds({1136, 1134}, rule == 1);
        enableIds({1137, 1135}, rule == 2);
        break;
    case 4: enableIds({1138, 1139, 1140}, true); break;
    case 6: enableIds({1138, 1139, 1140, 1117, 1116, 1136, 1134, 1137, 1135}, false); break;
    default: break;
    }
}

void CInsPage::enableCount(int32_t rule)
{
    if (rule != 0 && rule != 1 && rule != 6) return;
    // Rule 6 matches neither comparison, so both counts are disabled.
    enableIds({1141, 1118}, rule == 0);
    enableIds({1142, 1119}, rule == 1);
}

// Follows the scheme of enableDistance: 0 enables the axis edit and its button, 1 the cover edit
// and its button, 4 the two radio buttons, 6 nothing. Other values change nothing.
void CInsPage::enableFirstEnd(int32_t rule)
{
    if (rule == 0 || rule == 1) {
        enableIds({1067, 1062}, rule == 0);
        enableIds({1068, 1063}, rule == 1);
    } else if (rule == 4) {
        enableIds({1061, 1074}, true);
    } else if (rule == 6) {
        enableIds({1061, 1074, 1067, 1062, 1068, 1063}, false);
    }
}

void CInsPage::enableLastEnd(int32_t rule)
{
    if (rule == 0 || rule == 1) {
        enableIds({1069, 1065}, rule == 0);
        enableIds({1070, 1066}, rule == 1);
    } else if (rule == 4) {
        enableIds({1064, 1075}, true);
    } else if (rule == 6) {
        enableIds({1064, 1075, 1069, 1065, 1070, 1066}, false);
    }
}

void CInsPage::enableAngle(int32_t rule)
{
    if (rule == 0 || rule == 1) enableIds({1023, 1022}, rule == 1);
    else if (rule == 4) enableIds({1020, 1021}, true);
    else if (rule == 6) enableIds({1020, 1021, 1023, 1022}, false);
}

void CInsPage::enableStyles(int32_t rule)
{
    if (rule == 0 || rule == 1) {
        // Rule 2 below differs from 1 only in keeping 1126 disabled, the style that kind 2 does
        // not accept.
        enableIds({1125, 1126, 1127, 1112}, rule == 1);
    } else if (rule == 2) {
        enableIds({1125, 1127, 1112}, true);
        enableIds({1126}, false);
    }
}

// Sets which controls are enabled from kind, Style and the radio members, and corrects members
// that do not fit the kind. Calls build on each other: a general rule (4 or 6) comes first and the
// chosen number after it.
void CInsPage::applyKind()
{
    enableIds({1015}, false);
    sheet->okButton.EnableWindow(FALSE);
    if (kind == 0) {
        enableStyles(0);
        enableDistance(6);
        enableCount(6);
        enableFirstEnd(FirstR);
        enableLastEnd(6);
    } else if (kind == 1) {
        enableStyles(1);
        enableDistance(6);
        enableCount(6);
        enableFirstEnd(4);
        enableLastEnd(4);
        enableFirstEnd(FirstR);
        enableLastEnd(LastR);
        // Kind 1 shows only the middle spacing edit, 1136, so the choice is forced to match it.
        DistanceR = 1;
        switch (Style) {
        case 0: enableDistance(1); enableCount(6); break;
        // Here spacing and count together fix the row from its first end, so the last end is
        // disabled.
        case 1: enableDistance(1); enableCount(0); enableLastEnd(6); break;
        case 2: enableDistance(6); enableCount(0); break;
        case 3: enableDistance(6); enableCount(1); break;
        default: break;
        }
    } else if (kind == 2) {
        enableStyles(2);
        enableDistance(4);
        enableCount(6);
        enableFirstEnd(4);
        enableLastEnd(4);
        enableFirstEnd(FirstR);
        enableLastEnd(LastR);
        enableAngle(AngleR);
        // Style 1 is not offered for kind 2 and becomes 0, for example when the user comes from a
        // kind 1 tab.
        if (Style == 1) Style = 0;
        if (Style == 2) {
            enableDistance(6);
            enableCount(0);
        } else if (Style == 3) {
            enableDistance(6);
            enableCount(1);
        } else {
            Style = 0;
            enableDistance(DistanceR);
            enableCount(6);
        }
    }
    // This must stay last because it reverses the disabling at the top. With bars already placed
    // the cut can no longer be changed, while OK and the continue check become available.
    if (record().barsPlaced) {
        preview.pickingEnabled = false;
        enableIds({1015}, true);
        enableIds({1153, 1154}, false);
        sheet->okButton.EnableWindow(TRUE);
    }
}

void CInsPage::showKind()
{
    auto show = [this](int id, bool on) {
        if (HWND h = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(h, on ? SW_SHOW : SW_HIDE);
    };
    for (int id : kRowControls) show(id, kind == 1 || kind == 2);
    for (int id : kArcControls) show(id, kind == 2);
    show(1015, kind == 1);
    // The cut is fixed from outside, so its list and preview are hidden and the other controls
    // move into their space.
    if (cutGiven()) {
        for (int id : kCutGroup) show(id, false);
        compactLayout();
    }
}

void CInsPage::compactLayout()
{
    // Runs once per window, because it computes from present positions and a second pass would
    // start from moved controls. createPage resets the flag for a new window.
    if (compactDone) return;
    compactDone = true;
    CWnd& page = *this;
    // The cut group is already hidden, but its rectangle is still valid and its corner is the
    // origin of the new layout.
    const RECT cutGroup = childRect(page, 1018);
    // Each end group: its label at the given corner, two rows of choice, pick button and edit.
    auto placeEnd = [&](int label, int x, int y, const int (&rows)[2][3]) {
        const RECT group = childRect(page, label);
        moveChild(page, label, x, y);
        const int h = heightOf(group);
        // Row centres at a quarter and three quarters of the group: top 10 and height 60 give 26
        // and 54.
        const int rowY[2] = {y + h / 4 + 1, y + h - h / 4 - 1};
        for (int row = 0; row < 2; ++row) {
            int cx = x + 3;
            for (int i = 0; i < 3; ++i) {
                const RECT r = childRect(page, rows[row][i]);
                moveChild(page, rows[row][i], cx, rowY[row] - heightOf(r) / 2);
                cx += widthOf(r) + (i == 0 ? 3 : 5);
            }
        }
        return RECT{x, y, x + widthOf(group), y + h};
    };
    const int firstRows[2][3] = {{1061, 1062, 1067}, {1074, 1063, 1068}};
    const int lastRows[2][3] = {{1064, 1065, 1069}, {1075, 1066, 1070}};
    const RECT first = placeEnd(1014, cutGroup.left, cutGroup.top, firstRows);
    const RECT last = placeEnd(1016, first.left, first.bottom + 5, lastRows);

    const RECT spacing = childRect(page, 1080);
    const int sy = last.bottom + 3, sh = heightOf(spacing);
    moveChild(page, 1080, last.left, sy, widthOf(last), sh);
    // All three spacing rows take their control sizes from the first end group, which keeps the
    // columns aligned.
    const RECT choice = childRect(page, 1061), pick = childRect(page, 1062), edit = childRect(page, 1067);
    const int spacingRows[3][3] = {{1138, 1116, 1117}, {1139, 1134, 1136}, {1140, 1135, 1137}};
    // Centres at one sixth, one half and five sixths: top 100 and height 90 give 116, 145 and 174.
    const int rowY[3] = {sy + sh / 6 + 1, sy + sh / 2, sy + sh - sh / 6 - 1};
    for (int row = 0; row < 3; ++row) {
        int cx = last.left + 3;
        const RECT sizes[3] = {choice, pick, edit};
        for (int i = 0; i < 3; ++i) {
            moveChild(page, spacingRows[row][i], cx, rowY[row] - heightOf(sizes[i]) / 2, widthOf(sizes[i]),
                      heightOf(sizes[i]));
            cx += widthOf(sizes[i]) + 3;
        }
    }
    const int spacingBottom = sy + sh;
    // Both rectangles are read before anything moves. The two count edits start at the same x,
    // right of the first label.
    const RECT countLabel = childRect(page, 1141), countEditRect = childRect(page, 1118);
    const int cy = spacingBottom + 5;
    moveChild(page, 1118, countLabel.right + 3, cy);
    moveChild(page, 1141, countLabel.left, cy + (heightOf(countEditRect) - heightOf(countLabel)) / 2);
    const int my = cy + heightOf(countEditRect) + 3;
    const RECT perMetreLabel = childRect(page, 1142);
    moveChild(page, 1119, countLabel.right + 3, my);
    moveChild(page, 1142, perMetreLabel.left, my + (heightOf(countEditRect) - heightOf(perMetreLabel)) / 2);

    // The right column: layer, styles, angle, continue-row check.
    const int rx = first.right + 3;
    const RECT layerButton = childRect(page, 1081), layerRect = childRect(page, 1082);
    moveChild(page, 1081, rx, first.top);
    const int lx = rx + widthOf(layerButton) + 3;
    // A combo box's window holds its list too: its field is centred by the field's own height.
    const int field = int(::SendDlgItemMessageW(m_hWnd, 1082, CB_GETITEMHEIGHT, WPARAM(-1), 0)) + 6;
    moveChild(page, 1082, lx, first.top + (heightOf(layerButton) - field) / 2,
              std::max(20, int(layerRect.right) - lx));
    const int styleRight = int(std::max<LONG>(layerRect.right, lx + 20));
    const int styleTop = first.top + heightOf(layerButton) + 3;
    moveChild(page, 1017, rx, styleTop, styleRight - rx, std::max(20, int(last.bottom) - styleTop));
    const int styles[] = {1125, 1126, 1127, 1112};
    const int captionHeight = 10, styleRow = heightOf(choice);
    // Spare height after the caption and four rows, shared as five equal gaps and never negative.
    // With 50 spare and rows of 15, the buttons start 10, 35, 60 and 85 below the caption.
    const int free = std::max(0, int(last.bottom) - styleTop - captionHeight - 4 * styleRow);
    for (int i = 0; i < 4; ++i)
        moveChild(page, styles[i], rx + 3, styleTop + captionHeight + free * (i + 1) / 5 + i * styleRow);
    moveChild(page, 1019, rx, sy, styleRight - rx, sh);
    // Two rows leave three equal gaps in the group; a group that is too low gives gap 0.
    const int gap = std::max(0, (sh - heightOf(choice) - heightOf(pick)) / 3);
    moveChild(page, 1020, rx + 3, sy + gap);
    const int secondY = sy + 2 * gap + heightOf(choice);
    moveChild(page, 1021, rx + 3, secondY);
    // Read after the move above, since the pick button and the edit are placed from its new right
    // edge.
    const RECT secondChoice = childRect(page, 1021);
    moveChild(page, 1022, secondChoice.right + 3, secondY);
    moveChild(page, 1023, secondChoice.right + 3 + widthOf(pick) + 3, secondY);
    moveChild(page, 1015, rx, my);

    // The page, the tab control and the sheet's buttons follow the new height.
    RECT pageRect{};
    GetWindowRect(&pageRect);
    // MoveWindow below needs coordinates relative to the sheet, whereas GetWindowRect gives screen
    // coordinates.
    sheet->ScreenToClient(&pageRect);
    const int pageHeight = my + heightOf(perMetreLabel) + 3;
    MoveWindow(pageRect.left, pageRect.top, widthOf(pageRect), pageHeight, TRUE);
    RECT tabRect{};
    sheet->tabs.GetWindowRect(&tabRect);
    sheet->ScreenToClient(&tabRect);
    const int tabBottom = pageRect.top + pageHeight + 6;
    sheet->tabs.MoveWindow(tabRect.left, tabRect.top, widthOf(tabRect), tabBottom - tabRect.top, TRUE);
    int buttonsBottom = tabBottom;
    // The sheet's buttons keep their x and drop to 4 below the tab control. The last one in the
    // list decides the height of the sheet.
    for (int id : {1122, 1, 2, 1004}) {
        const RECT b = childRect(*sheet, id);
        moveChild(*sheet, id, b.left, tabBottom + 4);
        buttonsBottom = tabBottom + 4 + heightOf(b);
    }
    RECT sheetRect{}, client{};
    sheet->GetWindowRect(&sheetRect);
    sheet->GetClientRect(&client);
    // SetWindowPos takes the outer size, so title bar and borders are added to the client height
    // needed: 400 + 12 + 30 gives 442.
    const int frame = heightOf(sheetRect) - heightOf(client);
    sheet->SetWindowPos(nullptr, 0, 0, widthOf(sheetRect), buttonsBottom + 12 + frame, SWP_NOMOVE | SWP_NOZORDER);
}

void CInsPage::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (!cutGiven()) preview.highlightName(record().cutIndex);
    fill();
}

LRESULT CInsPage::onCutPicked(WPARAM, LPARAM number)
{
    // The message carries the cut's number, which has to be turned into a list position before
    // fill can select it.
    CInsertApp::findComboItemByData(int32_t(number), &cutIndex, cutList);
    fill();
    return 0;
}

void CInsPage::onLayerChosen()
{
    const int index = layerList.GetCurSel();
    if (index < 0) return;
    if (!CModule::slotAs<LayerAtFn>(sheet->common.SetActComboLayer)(kLayerKind, &layerList, uint16_t(index))) {
        endSheet(-1);
        return;
    }
    // The selection goes to the first entry whichever index was chosen, so this relies on the call
    // above having put the active layer there.
    layerIndex = 0;
    fill();
}

void CInsPage::onCutChosen()
{
    const int index = cutList.GetCurSel();
    if (index < 0) return;
    cutIndex = index;
    preview.highlightName(int32_t(cutList.GetItemData(index)));
    sheet->placeButton.EnableWindow(TRUE);
}

// Shows the message and returns the focus to the edit. busy is held throughout, because the box
// and the focus change make edits lose focus and would start another check.
void CInsPage::reject(int32_t textId, int id)
{
    busy = true;
    CallMsgBoxByIdEx(m_hWnd, textId, kExclamation, nullptr);
    if (HWND edit = ::GetDlgItem(m_hWnd, id)) SendMessage(WM_NEXTDLGCTL, WPARAM(edit), TRUE);
    busy = false;
}

// Returns true when the id is one of the page's edits, even if the value was refused, and false
// when the command should go on to the base class.
bool CInsPage::commitEdit(int id)
{
    struct Checked {
        int id;
        CString* text;
    };
    const Checked checked[] = {{1117, &minText}, {1136, &cenText}, {1137, &maxText}, {1118, &countText},
                               {1119, &countMText}, {1023, &angleText}};
    const bool ends = id == 1067 || id == 1068 || id == 1069 || id == 1070;
    const Checked* check = nullptr;
    for (const Checked& c : checked)
        if (c.id == id) check = &c;
    if (!check && !ends) return false;
    if (!takeControls()) return true;
    // An axis and its cover are two views of one distance, so whichever was left recalculates the
    // other. This happens even while busy, as it shows no message.
    if (ends) {
        const uint8_t clamp = kind == 1 || kind == 2;
        const double d = record().diameter;
        if (id == 1067 || id == 1068) CInsertApp::syncCoverAndAxis(firstAxisText, firstCoverText, id == 1067, d, clamp);
        else CInsertApp::syncCoverAndAxis(lastAxisText, lastCoverText, id == 1069, d, clamp);
        fill();
        return true;
    }
    if (busy) return true;
    CString& text = *check->text;
    const double value = TextNumber(text);
    if (id == 1118 || id == 1119) {
        if (!(value > (id == 1118 ? 1 : 0))) {
            reject(id == 1118 ? 5149 : 5202, id);
            return true;
        }
        // Counts are whole numbers: 7.9 becomes 7.
        text = CountText(std::floor(value));
    } else if (id == 1023) {
        // Zero is accepted and 360 is refused, so a full turn has to be entered as 0.
        if (value < 0 || !(value < 360)) {
            reject(5150, id);
            return true;
        }
        text = LengthText(value, 3);
    } else {
        if (!(value > 0)) {
            reject(5120, id);
            return true;
        }
        text = LengthText(value);
    }
    fill();
    return true;
}

BOOL CInsPage::PreTranslateMessage(MSG* msg)
{
    // Enter commits the edit and stops here; passed on, it would reach the dialog's default
    // button.
    if (EnterInEdit(msg, m_hWnd, [this](int id) { return commitEdit(id); })) return TRUE;
    if (msg->message == kMsgComboEnter) {
        for (CComboBox* list : {static_cast<CComboBox*>(&layerList), static_cast<CComboBox*>(&cutList)})
            if (list->GetSafeHwnd() && (msg->hwnd == list->GetSafeHwnd() || ::IsChild(list->GetSafeHwnd(), msg->hwnd))) {
                SendMessage(WM_NEXTDLGCTL, WPARAM(list->GetSafeHwnd()), TRUE);
                return TRUE;
            }
    }
    if (msg->message == kMsgComboDelete && layerList.GetSafeHwnd() &&
        (msg->hwnd == layerList.GetSafeHwnd() || ::IsChild(layerList.GetSafeHwnd(), msg->hwnd))) {
        if (!CModule::slotAs<DeleteLayerFn>(sheet->common.DeleteComboLayer)(kLayerKind, &layerList,
                                                                            int32_t(msg->lParam))) {
            endSheet(-1);
            return TRUE;
        }
        // The deleted entry may have been the selected one, so the selection returns to the first.
        layerIndex = 0;
        fill();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

BOOL CInsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && commitEdit(id)) return TRUE;
    if (code != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
    for (const auto& pick : kPickButtons)
        if (pick.button == id) {
            // The texts must be in the members before the window is destroyed, since they are what
            // the reopened page shows.
            if (!takeControls()) return TRUE;
            if (!cutGiven()) CInsertApp::switchToCut(cutIndex, &record().cutIndex, cutList);
            // Both objects need the flag: the sheet then keeps its kind, the page its texts.
            afterPick = sheet->afterPick = true;
            endSheet(pick.code);
            return TRUE;
        }
    switch (id) {
    case 1081:
    case 1154:
        if (!takeControls()) return TRUE;
        afterPick = sheet->afterPick = true;
        endSheet(id == 1081 ? 107 : 117);
        return TRUE;
    case 1138: case 1139: case 1140:
        // The members must be read first, as DistanceR still holds the previous choice at the time
        // of the click. The same goes for the radio groups below.
        if (takeControls()) enableDistance(DistanceR);
        return TRUE;
    case 1061: case 1074:
        if (takeControls()) enableFirstEnd(FirstR);
        return TRUE;
    case 1064: case 1075:
        if (takeControls()) enableLastEnd(LastR);
        return TRUE;
    case 1020: case 1021:
        if (takeControls()) enableAngle(AngleR);
        return TRUE;
    case 1125:
        if (!takeControls()) return TRUE;
        // Spacing decides this style, so the count goes off. The earlier style may have disabled
        // spacing and last end completely, which is why rule 4 precedes each choice.
        enableCount(6);
        enableDistance(4);
        enableDistance(DistanceR);
        enableLastEnd(4);
        enableLastEnd(LastR);
        return TRUE;
    case 1126:
        if (!takeControls()) return TRUE;
        enableCount(0);
        enableDistance(4);
        enableDistance(DistanceR);
        enableLastEnd(6);
        return TRUE;
    case 1127:
    case 1112:
        if (!takeControls()) return TRUE;
        // The count replaces the spacing in these two styles, and both ends stay in use; 1127
        // takes the first count edit, 1112 the second.
        enableDistance(6);
        enableCount(id == 1127 ? 0 : 1);
        enableLastEnd(4);
        enableLastEnd(LastR);
        return TRUE;
    default: return CPropertyPage::OnCommand(wParam, lParam);
    }
}

// Warns about a spacing outside the limits for the diameter and returns false if the user wants to
// change it. Styles 2 and 3 work from a count, and kind 0 has no spacing, so they pass.
bool CInsPage::checkSpacing()
{
    CString* texts[] = {&minText, &cenText, &maxText};
    const int edits[] = {1117, 1136, 1137};
    if (!(kind == 1 || kind == 2) || !(Style == 0 || Style == 1)) return true;
    // The stored choice is kept within the three spacings, so one is always given here.
    const int given = DistanceR >= 0 && DistanceR <= 2 ? DistanceR : 1;
    CKladeniData& r = record();
    const int result = CheckBarSpacing(TextNumber(*texts[given]), r.diameter);
    if (result != 1 && result != 2) return true;
    const int32_t bit = result;  // 1 below the minimum, 2 above the maximum
    // Each side is confirmed once per record: after a yes to result 2, bit 2 is set and a later
    // spacing above the maximum is not questioned again.
    if (r.spacingConfirmed & bit) return true;
    if (CallMsgBoxByIdEx(m_hWnd, result == 1 ? 5174 : 5175, MB_YESNO | kQuestion, nullptr) == IDYES) {
        r.spacingConfirmed |= bit;
        return true;
    }
    if (HWND edit = ::GetDlgItem(m_hWnd, edits[given])) SendMessage(WM_NEXTDLGCTL, WPARAM(edit), TRUE);
    return false;
}

void CInsPage::pickSpacing(CString& text, int32_t promptId)
{
    UnitsAndInputs units;
    CInsertApp::pickDistance(units, text, nullptr, promptId, 6, record().scale);
}

void CInsPage::pickEnd(CString& text, CString& partner, int32_t promptId, bool axis)
{
    UnitsAndInputs units;
    double value = 0;
    CInsertApp::pickDistance(units, text, &value, promptId, 0, record().scale);
    const double half = record().diameter / 2;
    // Keeps the pair consistent: with diameter 12 a picked axis of 50 gives cover 44, and a picked
    // cover of 44 gives axis 50. An axis of 4 gives cover -2, which setKind corrects for kinds 1
    // and 2.
    partner = LengthText(axis ? value - half : value + half);
}

void CInsPage::pickAngle()
{
    UnitsAndInputs units;
    const double offered = TextNumber(angleText) * kDegree;
    double result = offered;
    const std::u16string prompt = u"\n" + InsertDbText(5115, 100);
    // On this return code the offered angle is put back, so the text keeps its value.
    if (units.tzGetAngle(&result, prompt.c_str(), nullptr, offered) == -5001) result = offered;
    angleText = LengthText(result * kRadian, 3);
}

void CInsPage::pickMinDistance() { pickSpacing(minText, 5122); }
void CInsPage::pickCenDistance() { pickSpacing(cenText, 5124); }
void CInsPage::pickMaxDistance() { pickSpacing(maxText, 5123); }
void CInsPage::pickFirstAxis() { pickEnd(firstAxisText, firstCoverText, 5125, true); }
void CInsPage::pickFirstCover() { pickEnd(firstCoverText, firstAxisText, 5127, false); }
void CInsPage::pickLastAxis() { pickEnd(lastAxisText, lastCoverText, 5126, true); }
void CInsPage::pickLastCover() { pickEnd(lastCoverText, lastAxisText, 5128, false); }

// ---------------------------------------------------------------- the sheet

CInsSheet::CInsSheet(uint8_t given, CWnd* parent) : CDialog(IDD, parent), cutGiven(given != 0)
{
    smallIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(129));
    // The outcome is only remembered here; OnInitDialog ends the sheet with -1 when binding
    // failed, before any bound function is called.
    bound = bar.bindAll() && common.bindAll();
}

// The sheet owns the page, which outlives its window and so carries the texts from one showing to
// the next.
CInsSheet::~CInsSheet() { delete page; }

void CInsSheet::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1004, helpButton);
    DDX_Control(dx, 2, cancelButton);
    DDX_Control(dx, 1122, placeButton);
    DDX_Control(dx, 1, okButton);
    DDX_Control(dx, 1013, tabs);
}

BEGIN_MESSAGE_MAP(CInsSheet, CDialog)
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, 1013, onTabChange)
    ON_BN_CLICKED(1122, onPlace)
    ON_BN_CLICKED(1004, onHelp)
END_MESSAGE_MAP()

BOOL CInsSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    if (smallIcon) SetIcon(smallIcon, FALSE);
    if (!bound) {
        EndDialog(-1);
        return TRUE;
    }
    if (record->barsPlaced) placeButton.SetWindowText(InsertDbText(5726, 100).c_str());
    if (!afterPick) loadSelectedPage();
    singleKind = record->spatialShape != 0;
    // Overrides a stored page number, since only the tab for kind 0 will exist.
    if (singleKind) kind = 0;
    // The tabs are inserted before the page is fitted into the tab control.
    insertTabs();
    if (!createPage()) {
        CallMsgBoxByIdEx(m_hWnd, 5156, kStopIcon, nullptr);
        EndDialog(-1);
    }
    return TRUE;
}

void CInsSheet::insertTabs()
{
    static constexpr int32_t kTexts[] = {5197, 5198, 5199};
    // Placed bars keep their kind, so only that tab is offered. It is the single tab at index 0,
    // which is why OnShowWindow selects 0 and not kind.
    if (record->barsPlaced) {
        if (kind >= 0 && kind <= 2) InsertTextTab(tabs, kind, kTexts[kind]);
        return;
    }
    InsertTextTab(tabs, 0, kTexts[0]);
    if (singleKind) return;
    InsertTextTab(tabs, 1, kTexts[1]);
    InsertTextTab(tabs, 2, kTexts[2]);
}

// Creates the page object once and its window when there is none. A tab change finds the window
// present and reuses it; a sheet reopened after a pick builds a new window for the old object.
bool CInsSheet::createPage()
{
    if (!page) {
        page = new (std::nothrow) CInsPage(kind);
        if (!page) return false;
        page->sheet = this;
    }
    if (page->GetSafeHwnd()) return true;
    page->compactDone = false;
    return fitPageIntoTab(page);
}

bool CInsSheet::fitPageIntoTab(CInsPage* p) { return PlacePageInTab(*this, tabs, *p); }

void CInsSheet::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (!show || !page || !page->GetSafeHwnd()) return;
    page->ShowWindow(SW_SHOW);
    tabs.SetCurSel(record->barsPlaced ? 0 : kind);
    // Applies the kind now that the page and its controls exist.
    page->setKind(kind);
}

void CInsSheet::onTabChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int selected = tabs.GetCurSel();
    // No selection counts as kind 0.
    kind = selected < 0 ? 0 : selected;
    if (!createPage()) {
        EndDialog(-1);
        return;
    }
    page->setKind(kind);
}

void CInsSheet::onPlace()
{
    if (!page || !page->UpdateData(TRUE)) return;
    // Must precede saveSettings, which converts the diameter back to storage units.
    if (!page->checkSpacing()) return;
    page->writeRecord();
    page->saveSettings();
    saveSelectedPage();
    // Runs after writeRecord, which resets the flags this call adds to.
    loadModifySettings();
    page->busy = true;
    EndDialog(14);
}

// Takes over the values without the spacing question and without the modify settings that onPlace
// loads.
void CInsSheet::OnOK()
{
    if (!page || !page->UpdateData(TRUE)) return;
    page->writeRecord();
    page->saveSettings();
    saveSelectedPage();
    page->busy = true;
    CDialog::OnOK();
}

void CInsSheet::OnCancel()
{
    // Prevents an edit with a wrong value from raising its message while the sheet is being
    // cancelled.
    if (page) page->busy = true;
    EndDialog(2);
}

void CInsSheet::onHelp() { ShowHelpTopic(m_hWnd, cutGiven ? 40 : 39); }

void CInsSheet::loadSelectedPage()
{
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsSheet").c_str())) return;
    ReadChoice(registry, u"SelectPage", kind, 2);
    registry.CloseTzKey();
}

void CInsSheet::saveSelectedPage()
{
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module || !registry.openTzKey(kInsertAppName, LayingKey(u"CInsSheet").c_str())) return;
    WriteDword(registry, u"SelectPage", kind);
    registry.CloseTzKey();
}

// Adds the separately stored modify settings to the record. Kind 0 has none, kind 1 has a single
// choice, and kind 2 also has skipping and the way of measuring.
void CInsSheet::loadModifySettings()
{
    if (kind != 1 && kind != 2) return;
    TzRegistry registry(0, kRegistryLibrary);
    if (!registry.module) return;
    if (kind == 1) {
        if (!registry.openTzKey(kInsertAppName, u"CInsPageLineModify")) return;
        ReadChoice(registry, u"Modify", record->modify, 6);
        registry.CloseTzKey();
        return;
    }
    if (!registry.openTzKey(kInsertAppName, u"CInsPageCurveModify")) return;
    CurveModifyStored stored;
    stored.modify = record->modify;
    stored.skip = record->skipBars;
    stored.skipLength = record->skipWidth;
    ReadCurveModifySettings(registry, stored);
    double length = 0;
    const bool lengthStored = ReadStoredDouble(registry, u"Vynechat", length);
    registry.CloseTzKey();
    record->modify = stored.modify;
    record->skipBars = stored.skip != 0;
    // Only a length actually read is converted. Otherwise the record's width stays untouched.
    if (lengthStored) {
        UnitsAndInputs units;
        units.rozmerProNacteni(&length, nullptr, -1, 0);
        record->skipWidth = length;
    }
    // Changes this one bit and leaves kAngleGiven from writeRecord alone.
    if (stored.measure == 1) record->flags |= CKladeniData::kAlongLine;
    else record->flags &= ~CKladeniData::kAlongLine;
}

bool CInsSheet::showViewSettings(CWnd* parent)
{
    MSetViewDll views;
    if (!views.bindAll()) return false;
    // The Z axis is the direction used when there is no page to ask.
    double direction[3] = {0, 0, 1};
    if (page) page->preview.getZAxisParts(direction[0], direction[1], direction[2]);
    const int32_t result =
        CModule::slotAs<SetViewDlgFn>(views.SetView)(parent ? parent->GetSafeHwnd() : nullptr, -1, direction);
    // Results -1 and 2 count as not accepted, as does a failed binding above.
    return result != -1 && result != 2;
}
