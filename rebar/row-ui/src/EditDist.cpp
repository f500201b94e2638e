/*
 * Edits the spacings between the bars of one row, with a lead and a trail length at its ends.
 * Changes to the lead, the count or the list end in recomputeTrail, which lets the trail absorb
 * the difference to the total; a length entered in the trail field is instead cut off it as a new
 * spacing. Spacings come from the bar plug-in through a callback and go back when they are asked
 * for during an apply, both by way of g_currentList. The window's place is kept in the registry
 * and reused at the same screen resolution.
 */
#include "EditDist.h"

#include <cmath>
#include <cstring>

#include "OvRegen.h"
#include "TZDataStore.h"
#include "TzRegistry.h"
#include "sds.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int kList = 1001, kLead = 1002, kTrail = 1003, kApply = 1004, kCount = 1006, kBalance = 1007,
              kTotal = 1009, kUndo = 1012, kBottomGroup = 1016, kBarToBar = 1017, kRowLine = 1018, kHelp = 9;
constexpr UINT kSizeRestored = 0;

// Null means no hook is installed, so PostNcDestroy and the destructor can both test it and the
// hook is removed once.
HHOOK g_keyboardHook = nullptr;
// The callback receives nothing but a value, so it finds its list here. The pointer owns nothing
// and is set just around a plug-in call.
baredit::CListEdit* g_currentList = nullptr;

// The spacings the bar plug-in hands over, into the current list.
void appendDistance(double value)
{
    if (g_currentList) g_currentList->appendDistance(value);
}

// Calls one export of the bar plug-in, loaded for the call; false when the plug-in or export is missing.
template <class Fn, class... Args>
bool callBar(const char* name, Args... args)
{
    // Takes its own reference to the module and gives it back below, so a plug-in that was loaded
    // before the call stays loaded.
    HMODULE bar = LoadLibraryW(u"PvReoBar.orx");
    if (!bar) return false;
    // Nothing checks Fn against the export's real signature; a change on the plug-in's side must
    // be repeated in the function type named at the call.
    auto fn = reinterpret_cast<Fn>(GetProcAddress(bar, name));
    bool done = false;
    if (fn) {
        fn(args...);
        done = true;
    }
    FreeLibrary(bar);
    return done;
}

// Offers key messages to the library's own pre-translation, because the message loop belongs to
// the host. Messages that are merely peeked at are passed over, since the same message would come
// by again when it is removed.
LRESULT keyboardHook(int code, WPARAM wp, LPARAM lp)
{
    auto* msg = reinterpret_cast<MSG*>(lp);
    if (code >= 0 && wp == PM_REMOVE && msg && msg->message >= WM_KEYDOWN && msg->message <= 0x109) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        if (BarEditApp().PreTranslateMessage(msg)) {
            // A hook of this kind cannot hold a message back from the loop, so a consumed key is
            // turned into WM_NULL, which does nothing when dispatched.
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return CallNextHookEx(g_keyboardHook, code, wp, lp);
}

int32_t screenDpi()
{
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return dpi;
}

// The number of decimals of lengths in the drawing's settings; 0 without them.
int lengthDecimals(UnitsAndInputs& units)
{
    TZDataStore* store = units.getSettingPtr();
    return store ? store->common.DrawPrecision : 0;
}

// The limits are exclusive: x = 1920 passes, 32767 does not. The rectangle also needs a positive
// width and height.
bool plausiblePlace(const EditDistPlacement& p)
{
    constexpr int32_t kLimit = 32767;
    auto within = [](int32_t v) { return v > -kLimit && v < kLimit; };
    return within(p.x) && within(p.y) && within(p.rect.left) && within(p.rect.top) && within(p.rect.right) &&
           within(p.rect.bottom) && p.rect.right > p.rect.left && p.rect.bottom > p.rect.top;
}

}  // namespace

// Pixels are comparable at one resolution only, so DPI is read first, and a missing or different
// value leaves place as it was. The rest is read into a copy, so a rejected record never changes
// place in part.
void LoadEditDistPlacement(TzRegistry& registry, int32_t dpi, EditDistPlacement& place)
{
    if (!registry.GetTzBin) return;
    int32_t stored = 0;
    if (!registry.GetTzBin(u"DPI", &stored, 4) || stored != dpi) return;
    EditDistPlacement read = place;
    // RECT holds LONG fields, a different type from the int32_t the reads fill, hence the locals.
    // They start with the current values.
    int32_t left = read.rect.left, right = read.rect.right, bottom = read.rect.bottom, top = read.rect.top;
    registry.GetTzBin(u"PositionX", &read.x, 4);
    registry.GetTzBin(u"PositionY", &read.y, 4);
    registry.GetTzBin(u"Rect_Left", &left, 4);
    registry.GetTzBin(u"Rect_Right", &right, 4);
    registry.GetTzBin(u"Rect_Bottom", &bottom, 4);
    registry.GetTzBin(u"Rect_Top", &top, 4);
    read.rect = RECT{left, top, right, bottom};
    // A damaged record (an empty or inverted rectangle, a place off any screen) keeps the template's.
    if (plausiblePlace(read)) place = read;
}

void SaveEditDistPlacement(TzRegistry& registry, int32_t dpi, const EditDistPlacement& place)
{
    if (!registry.SetTzBin) return;
    // Values and names pair up by index; a new entry needs the same position in both arrays and a
    // higher loop count.
    const int32_t values[] = {place.x, place.y, static_cast<int32_t>(place.rect.left),
                              static_cast<int32_t>(place.rect.right), static_cast<int32_t>(place.rect.bottom),
                              static_cast<int32_t>(place.rect.top), dpi};
    const char16_t* names[] = {u"PositionX", u"PositionY", u"Rect_Left", u"Rect_Right", u"Rect_Bottom", u"Rect_Top",
                               u"DPI"};
    for (size_t i = 0; i < 7; ++i) registry.SetTzBin(names[i], &values[i], 4);
}

// The trail field has no kill-focus entry: leaving it does not cut off a spacing, which happens
// through commitEdit alone. The focus range runs from kLead to kCount and so takes in kTrail.
BEGIN_MESSAGE_MAP(TZEditDist, CRowDialog)
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_BN_CLICKED(kBarToBar, OnBarToBar)
    ON_BN_CLICKED(kRowLine, OnRowLine)
    ON_BN_CLICKED(kBalance, OnBalance)
    ON_BN_CLICKED(kApply, OnApply)
    ON_BN_CLICKED(kUndo, OnUndo)
    ON_EN_KILLFOCUS(kLead, OnLeadKillFocus)
    ON_EN_KILLFOCUS(kCount, OnCountKillFocus)
    ON_CONTROL_RANGE(EN_SETFOCUS, kLead, kCount, OnEditSetFocus)
    ON_NOTIFY(NM_CLICK, kList, OnListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, kList, OnListClick)
END_MESSAGE_MAP()

TZEditDist::TZEditDist(CResourceTzr* loader, const RowDistRecord& r)
    : CRowDialog(loader, 129, 50, false), record(r)
{
    list.setOwner(this);
}

TZEditDist::~TZEditDist()
{
    if (g_keyboardHook) {
        UnhookWindowsHookEx(g_keyboardHook);
        g_keyboardHook = nullptr;
    }
}

void TZEditDist::DoDataExchange(CDataExchange* dx)
{
    CRowDialog::DoDataExchange(dx);
    DDX_Control(dx, kList, list);
    DDX_Control(dx, kLead, leadEdit);
    DDX_Control(dx, kTrail, trailEdit);
    DDX_Control(dx, kCount, countEdit);
    DDX_Text(dx, kLead, leadText);
    DDX_Text(dx, kCount, countText);
    DDX_Text(dx, kTotal, totalText);
    DDX_Text(dx, kTrail, trailText);
}

// The order matters: the base call attaches the controls, the template's size is measured before a
// stored one replaces it, and the hook comes last, when the dialog is complete.
BOOL TZEditDist::OnInitDialog()
{
    CRowDialog::OnInitDialog();
    // A nonzero pathOnly leaves just the row-line choice: distSet starts from it and the other
    // button is disabled.
    distSet = record.pathOnly;
    enable(kBarToBar, record.pathOnly == 0);
    CheckRadioButton(kBarToBar, kRowLine, distSet ? kRowLine : kBarToBar);

    CRect window, help;
    GetWindowRect(&window);
    // The template's width becomes the fixed width and its height the least height that OnSize
    // allows.
    minWidth = window.Width();
    minHeight = window.Height();
    GetDlgItem(kHelp)->GetWindowRect(&help);
    ScreenToClient(&help);
    CRect client;
    GetClientRect(&client);
    bottomGap = client.bottom - help.bottom;

    // The columns must exist before reloadList, because appendDistance writes its text into column
    // 1.
    list.InsertColumn(0, u"", LVCFMT_LEFT, 25);
    list.InsertColumn(1, u"", LVCFMT_LEFT, 60);
    reloadList();
    enable(kUndo, false);

    loadPlacement();
    showRecord();
    SetWindowPos(nullptr, place.x, place.y, place.rect.right - place.rect.left, place.rect.bottom - place.rect.top,
                 SWP_NOZORDER);
    // Raised after SetWindowPos, so the moves and sizes of the set-up are not taken for the
    // user's.
    trackPlacement = true;
    controlsReady = true;
    layoutControls(place.rect);
    g_keyboardHook = SetWindowsHookExW(WH_GETMESSAGE, &keyboardHook, nullptr, GetCurrentThreadId());
    return TRUE;
}

void TZEditDist::PostNcDestroy()
{
    if (g_keyboardHook) {
        UnhookWindowsHookEx(g_keyboardHook);
        g_keyboardHook = nullptr;
    }
    CRowDialog::PostNcDestroy();
}

void TZEditDist::enable(int id, bool on)
{
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

// The plug-in calls appendDistance once for each spacing, and must do so before GetDistArray
// returns, because the pointer is cleared right after. If the export cannot be called, the list
// stays empty.
void TZEditDist::reloadList()
{
    list.deleteAllDistances();
    g_currentList = &list;
    callBar<GetDistArrayFn>("GetDistArray", &appendDistance, static_cast<int32_t>(distSet));
    g_currentList = nullptr;
}

void TZEditDist::showRecord()
{
    leadText = formatLength(lead());
    totalText = formatLength(total());
    trailText = formatLength(trail());
    countText.Format(u"%d", record.barCount);
    UpdateData(FALSE);
}

// With total 1000, lead 50 and four spacings of 200, the trail becomes 1000 - (50 + 800) = 150. It
// may turn negative; updateButtons deals with that.
void TZEditDist::recomputeTrail()
{
    double sum = 0.0;
    for (double v : list.distances()) sum += v;
    trail() = total() - (lead() + sum);
    trailText = formatLength(trail());
    updateButtons();
    UpdateData(FALSE);
}

void TZEditDist::updateButtons()
{
    // There is one bar more than there are spacings, so an empty list shows 1.
    countText.Format(u"%d", static_cast<int>(list.distances().size()) + 1);
    SetDlgItemText(kCount, countText);
    // A negative trail means the spacings overrun the total, so the row cannot be accepted.
    // Balancing helps only if the lead covers the shortfall: lead 50 and trail -30 average to 10,
    // but lead 20 and trail -30 to -5.
    if (trail() < 0.0) {
        enable(IDOK, false);
        enable(kApply, false);
        enable(kBalance, lead() >= std::fabs(trail()));
    } else {
        enable(IDOK, true);
        enable(kApply, true);
        enable(kBalance, true);
    }
}

// A value that IsTakenLength turns down leaves the lead unchanged. The text is rewritten either
// way, so the field shows the stored length in its usual format.
void TZEditDist::commitLead()
{
    CString typed;
    GetDlgItemText(kLead, typed);
    const double v = win::toDouble(typed);
    if (IsTakenLength(v)) lead() = v;
    leadText = formatLength(lead());
    SetDlgItemText(kLead, leadText);
    recomputeTrail();
}

// Replaces the list with equal spacings over the stretch between lead and trail: total 1000, lead
// 50, trail 150 and a count of 5 give 800 / 4 = 200. Uneven spacings are lost.
void TZEditDist::commitCount()
{
    // countText still holds the last count shown, which serves for the comparison and for
    // restoring the field.
    const int before = win::toInt(countText);
    CString typedText;
    GetDlgItemText(kCount, typedText);
    const int typed = win::toInt(typedText);
    if (typed <= 0) {
        SetDlgItemText(kCount, countText);
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Passing through the field without a change must not even out the spacings.
    if (typed == before) return;
    std::vector<double> spacings;
    // A count of 1 has no spacings, which also avoids dividing by zero; the trail then takes
    // everything after the lead.
    if (typed > 1) {
        const double spacing = (total() - lead() - trail()) / (typed - 1);
        // A count whose spacing falls below the smallest one allowed is refused as 0 is.
        if (!std::isfinite(spacing) || spacing < record.minDistance || spacing <= 0.0 ||
            static_cast<size_t>(typed - 1) > baredit::kMaxSpacings) {
            SetDlgItemText(kCount, countText);
            MessageBeep(static_cast<UINT>(-1));
            return;
        }
        spacings.assign(static_cast<size_t>(typed - 1), spacing);
    }
    list.setDistances(spacings);
    recomputeTrail();
}

// Cuts the typed length off the trail and appends it as a spacing: trail 150 and input 100 give a
// spacing of 100 and a trail of 50. Input that is not a positive number just restores the text.
void TZEditDist::appendFromTrail()
{
    const double t = trail();
    CString typed;
    GetDlgItemText(kTrail, typed);
    const double v = win::toDouble(typed);
    if (!std::isfinite(v) || v <= 0.0) {
        trailText = formatLength(t);
        SetDlgItemText(kTrail, trailText);
        return;
    }
    double spacing = v, rest = t - v;
    // One unit of the last decimal. With two decimals, typing 150 against a trail of 149.996
    // overruns by 0.004, less than 0.01, so the spacing becomes exactly 149.996 and the trail 0. A
    // larger overrun leaves a negative trail.
    const double step = std::pow(10.0, -lengthDecimals(units));
    if (rest < 0.0 && -rest < step) {
        spacing = t;
        rest = 0.0;
    }
    list.appendDistance(spacing);
    trail() = rest;
    trailText = formatLength(rest);
    SetDlgItemText(kTrail, trailText);
    updateButtons();
}

void TZEditDist::commitEdit(int id)
{
    if (id == kLead) commitLead();
    else if (id == kTrail) appendFromTrail();
    else if (id == kCount) commitCount();
}

// Recomputes on keys for the list and on kMsgListChanged, which the list writes into the message
// after a deletion. Returns false so that the message travels on.
bool TZEditDist::preTranslateOwn(MSG* msg)
{
    if (msg->hwnd == list.m_hWnd && (msg->message == WM_KEYDOWN || msg->message == kMsgListChanged))
        recomputeTrail();
    return false;
}

BOOL TZEditDist::PreTranslateMessage(MSG* msg) { return CRowDialog::PreTranslateMessage(msg); }

void TZEditDist::OnLeadKillFocus() { commitLead(); }
void TZEditDist::OnCountKillFocus() { commitCount(); }

void TZEditDist::OnEditSetFocus(UINT id)
{
    if (id == kLead) leadEdit.inputFlags = 2;
    else if (id == kTrail) trailEdit.inputFlags = 2;
    else if (id == kCount) countEdit.inputFlags = 0;
}

void TZEditDist::OnListClick(NMHDR* header, LRESULT*)
{
    // The two notifications carry different structures, so the code decides the cast.
    if (header->code == NM_CLICK) current = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    else current = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
}

// Averages both measures, so they agree whichever one distSet shows. Lead 50 and trail 150 become
// 100 each; their sum is unchanged, so the spacings still fit the total.
void TZEditDist::OnBalance()
{
    const double path = (record.pathBefore + record.pathAfter) / 2.0;
    const double perp = (record.perpBefore + record.perpAfter) / 2.0;
    record.pathBefore = record.pathAfter = path;
    record.perpBefore = record.perpAfter = perp;
    leadText = trailText = formatLength(lead());
    SetDlgItemText(kLead, leadText);
    SetDlgItemText(kTrail, trailText);
    updateButtons();
}

void TZEditDist::OnBarToBar()
{
    // Must come first, because reloadList asks the plug-in for the set that distSet names. Undo is
    // turned off since undoApply would send this new choice, not the one applied.
    distSet = 0;
    enable(kUndo, false);
    showRecord();
    reloadList();
}

void TZEditDist::OnRowLine()
{
    distSet = 1;
    // With pathOnly set the other choice is disabled, so this click changes no set and an earlier
    // apply can still be undone.
    if (record.pathOnly == 0) enable(kUndo, false);
    showRecord();
    reloadList();
}

void TZEditDist::OnApply() { applyToRow(); }
void TZEditDist::OnUndo() { undoApply(); }

void TZEditDist::applyToRow()
{
    // Lets HandDistances reach the list while the plug-in works on the row.
    g_currentList = &list;
    callBar<ModifyRowDistFn>("ModifyRowDist", &record, int32_t(0), static_cast<int32_t>(distSet));
    g_currentList = nullptr;
    enable(kUndo, true);
    ovRegen(nullptr);
}

void TZEditDist::undoApply()
{
    callBar<UndoRowDistFn>("UndoRowDist", &record, &record.skipFlag, &record.skipValue, static_cast<int32_t>(distSet));
    reloadList();
    // The count is taken from the reloaded list, so it matches the spacings now shown.
    record.barCount = list.GetItemCount() + 1;
    countText.Format(u"%d", record.barCount);
    leadText = formatLength(lead());
    trailText = formatLength(trail());
    UpdateData(FALSE);
    enable(kUndo, false);
}

// Does not call the base class, so the window is not closed here; ChangeDistance closes it when it
// gets a null record.
void TZEditDist::OnOK()
{
    savePlacement();
    ::SetFocus(static_cast<HWND>(record.mainWindow));
    sds_sendmessage(u"^C");
}

void TZEditDist::OnCancel()
{
    savePlacement();
    // Here g_currentList stays null, so a request for spacings during this call is answered with
    // 0.
    callBar<ModifyRowDistFn>("ModifyRowDist", &record, int32_t(1), static_cast<int32_t>(distSet));
    ::SetFocus(static_cast<HWND>(record.mainWindow));
    sds_sendmessage(u"^C");
}

// Lets an open window go on with another row. Undo is turned off because the last apply belonged
// to the former record.
void TZEditDist::replaceRecord(const RowDistRecord& r)
{
    record = r;
    showRecord();
    reloadList();
    enable(kUndo, false);
}

void TZEditDist::loadPlacement()
{
    CRect window;
    GetWindowRect(&window);
    place.x = window.left;
    place.y = window.top;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(u"PvReoBarEdit", nullptr)) return;
    // The corner is always 0,0, so right and bottom are the width and height; the position is kept
    // in x and y.
    place.rect = RECT{0, 0, window.Width(), window.Height()};
    LoadEditDistPlacement(registry, screenDpi(), place);
    if (registry.CloseTzKey) registry.CloseTzKey();
}

void TZEditDist::savePlacement()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(u"PvReoBarEdit", nullptr)) return;
    SaveEditDistPlacement(registry, screenDpi(), place);
    if (registry.CloseTzKey) registry.CloseTzKey();
}

void TZEditDist::OnMove(int, int)
{
    Default();
    if (!trackPlacement) return;
    // The handler's arguments give the client area's corner, while SetWindowPos needs the outer
    // one, so the window is measured.
    CRect window;
    GetWindowRect(&window);
    place.x = window.left;
    place.y = window.top;
}

void TZEditDist::OnSize(UINT type, int, int)
{
    Default();
    if (type != kSizeRestored || !controlsReady) return;
    CRect window;
    GetWindowRect(&window);
    // Only a size with the fixed width and enough height is stored. Any other is corrected by
    // SetWindowPos, whose own size message then comes back through here: at a fixed width of 300,
    // dragging to 320 returns to 300 and the last stored height.
    if (window.Width() == minWidth && window.Height() >= minHeight) {
        place.rect = RECT{0, 0, window.Width(), window.Height()};
        layoutControls(place.rect);
    } else if (window.Width() != minWidth) {
        SetWindowPos(nullptr, 0, 0, minWidth, place.rect.bottom - place.rect.top, SWP_NOMOVE | SWP_NOZORDER);
    } else {
        SetWindowPos(nullptr, 0, 0, place.rect.right - place.rect.left, minHeight, SWP_NOMOVE | SWP_NOZORDER);
    }
}

void TZEditDist::layoutControls(const RECT& rect)
{
    CWnd* help = GetDlgItem(kHelp);
    CWnd* anchor = GetDlgItem(kBottomGroup);
    if (!help || !anchor) return;
    CRect helpRect;
    help->GetWindowRect(&helpRect);
    ScreenToClient(&helpRect);
    // How far the help button is from keeping bottomGap below it. Once the controls have moved by
    // d, the same rectangle gives 0, so repeating the call changes nothing.
    const int d = rect.bottom - bottomGap - helpRect.bottom;
    if (d == 0) return;
    // Moves the anchor and every sibling after it in the window order. A control's place in that
    // order therefore decides whether it follows the bottom edge.
    for (HWND h = anchor->m_hWnd; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(h, &r);
        POINT at{r.left, r.top};
        ::ScreenToClient(m_hWnd, &at);
        ::SetWindowPos(h, nullptr, at.x, at.y + d, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::InvalidateRect(h, nullptr, TRUE);
    }
    CRect listRect;
    list.GetWindowRect(&listRect);
    ScreenToClient(&listRect);
    // The list takes up the whole change in height, its top left corner staying put.
    list.SetWindowPos(nullptr, 0, 0, listRect.Width(), listRect.Height() + d, SWP_NOMOVE | SWP_NOZORDER);
}

// ---------------------------------------------------------------- the exports' side

uint32_t HandDistances(void (*sink)(double*))
{
    if (!g_currentList) return 0;
    // Works on a copy, so the loop does not depend on what the sink does to the list.
    const std::vector<double> values = g_currentList->distances();
    for (double v : values) {
        double copy = v;
        sink(&copy);
    }
    // One transfer hands the spacings out once; a second request during the same call gets 0.
    g_currentList = nullptr;
    return static_cast<uint32_t>(values.size());
}
