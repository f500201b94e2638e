/*
 * Collects bar points from plug-ins through plain callbacks, shows them in a preview and turns the
 * picked vertex into the reference point of a relaying transform. Loaded points stay in model
 * coordinates; rebuildPreview sends copies of them through getDisplayTransform, which depends on
 * zoom, scale, view centre and reference point. A handler therefore updates its member first and
 * rebuilds afterwards. The derived pages add to this cycle a point constructed from angle and
 * distance, or a second bar with rotation and mirrors. Pages that sit in an outer dialog leave it
 * through the endOuter callback.
 */
#include "RelayPages.h"

#include <cmath>
#include <tuple>

#include "BarDllApp.h"
#include "ContextHelp.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using PointReport = void (*)(OdGePoint3d* point, bool selectable);
using SegmentReport = void (*)(OdGePoint3d* start, OdGePoint3d* end, bool startSelectable, bool endSelectable);
using BarPointsFn = bool (*)(const int32_t* marks, int32_t markCount, PointReport, SegmentReport);
using SpatialPointReport = void (*)(const OdGePoint3d* point, int kind);
using SpatialPointsFn = char (*)(int32_t mark, int32_t referenceMark, int32_t* viewCode, SpatialPointReport);

// Where the bar plug-in's report goes: set just before the call, cleared right after (calls never overlap:
// all of it runs on the host's main thread).
struct BarReport {
    // A null list means that this part of the report is not wanted, and the callbacks skip it.
    // Nothing is owned here, so the targets must outlive the plug-in call.
    std::vector<OdGePoint3d>* points = nullptr;
    std::vector<OdGePoint3d>* segments = nullptr;
    std::vector<int32_t>* mainSelectable = nullptr;
    std::vector<int32_t>* secondSelectable = nullptr;
};
BarReport g_report;

// Used right after a push_back, where it gives the index of the entry just added.
int32_t LastIndex(const std::vector<OdGePoint3d>& points) { return static_cast<int32_t>(points.size()) - 1; }

void OnBarPoint(OdGePoint3d* point, bool selectable)
{
    // The pickable list holds positions in the point list, not points: a selectable point that
    // arrives third is recorded as 2.
    if (!point || !g_report.points) return;
    g_report.points->push_back(*point);
    if (selectable && g_report.mainSelectable) g_report.mainSelectable->push_back(LastIndex(*g_report.points));
}

void OnBarSegment(OdGePoint3d* start, OdGePoint3d* end, bool startSelectable, bool endSelectable)
{
    // A segment with a missing end is dropped whole, which keeps the list in pairs: segment k
    // occupies entries 2k and 2k + 1. If the second segment has only its end selectable, 3 goes
    // into the pickable list.
    if (!start || !end || !g_report.segments) return;
    for (auto [p, selectable] : {std::pair{start, startSelectable}, {end, endSelectable}}) {
        g_report.segments->push_back(*p);
        if (selectable && g_report.secondSelectable)
            g_report.secondSelectable->push_back(LastIndex(*g_report.segments));
    }
}

// A spatial bar reports its vertices (kind 1, pickable) and arc points (0) only.
void OnSpatialPoint(const OdGePoint3d* point, int kind)
{
    if (!point || !g_report.points) return;
    g_report.points->push_back(*point);
    // Arc points take a place in the list but get no pick index, so the indices can have gaps:
    // kinds 1, 0, 1 record 0 and 2.
    if (kind == 1 && g_report.mainSelectable) g_report.mainSelectable->push_back(LastIndex(*g_report.points));
}

// Order and count are kept, so pick indices recorded for the source list hold for the shown one
// too.
std::vector<GLVector> Displayed(const std::vector<OdGePoint3d>& points, const OdGeMatrix3d& m)
{
    std::vector<GLVector> shown;
    shown.reserve(points.size());
    // The loop variable is a copy because transformBy changes the point in place, and the source
    // must stay in model coordinates for the next rebuild.
    for (OdGePoint3d p : points) {
        p.transformBy(m);
        shown.emplace_back(p.x, p.y, p.z);
    }
    return shown;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageRelay, CDialog)
    ON_EN_KILLFOCUS(CPageRelay::kScale, onScaleLeft)
    ON_BN_CLICKED(CPageRelay::kMainBox, onMainBox)
    ON_BN_CLICKED(CPageRelay::kSegmentBox, onSegmentBox)
    ON_BN_CLICKED(CPageRelay::kZoom, onZoom)
END_MESSAGE_MAP()

CPageRelay::CPageRelay(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent),
      zoomOnCaption(SchemeDialogs::LoadText(kZoomOnText)),
      zoomOffCaption(SchemeDialogs::LoadText(kZoomOffText))
{
    // Two decimals, like the %.2f with which the page itself writes the scale.
    scaleEdit.precision = 2;
}

void CPageRelay::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // CDialog::OnInitDialog runs this exchange, which attaches the member objects to their
    // windows; before that preview.m_hWnd is null.
    DDX_Control(dx, kPreview, preview);
    DDX_Control(dx, kScale, scaleEdit);
    DDX_Control(dx, kSwatchFirst, swatchFirst);
    // Only the new bar's page shows the second bar.
    if (GetDlgItem(kSwatchSecond)) DDX_Control(dx, kSwatchSecond, swatchSecond);
}

BOOL CPageRelay::OnInitDialog()
{
    // While this is set, takeTypedScale ignores focus changes. The method clears it at its end, so
    // a derived page that goes on initialising has to set it again after calling this one.
    m_initialising = true;
    CDialog::OnInitDialog();
    // Every page takes its controls' texts from the text database first; the page's own captions follow.
    SchemeDialogs::PrepareDialog(*this, m_nIDTemplate);
    SetDlgItemText(kScale, win::format(u"%.2f", scale).c_str());
    bool mainVertices = true, segmentVertices = false;
    // Splits displayStatus into the two box states; applyVertexBoxes then writes them to the
    // controls and joins them into the status again.
    relayVertexBoxes(displayStatus, mainVertices, segmentVertices);
    applyVertexBoxes(mainVertices, segmentVertices);
    SetDlgItemText(kZoom, (zoomOn ? zoomOnCaption : zoomOffCaption).c_str());
    // The display transform uses the reference point, so the point is settled before the preview
    // is rebuilt.
    refreshReferencePoint();
    rebuildPreview();
    m_initialising = false;
    return TRUE;
}

// Put together afresh at each call, so a transform built from it follows the present zoom, scale
// and centre.
RelayView CPageRelay::view() const
{
    RelayView v;
    v.zoomOn = zoomOn;
    v.scale = scale;
    v.viewCentre = viewCentre;
    return v;
}

// With nothing loaded, viewCentre is still replaced by the centre of the empty extents, but the
// preview keeps the extents it had.
void CPageRelay::fitView()
{
    RelayExtents extents;
    extents.add(barPoints);
    extents.add(segmentPoints);
    viewCentre = extents.centre();
    if (extents.empty) return;
    const GLVector centre(viewCentre.x, viewCentre.y, 0.0);
    preview.setExtents(extents.minimumX, extents.maximumX, extents.minimumY, extents.maximumY, &centre);
}

// The result tells only whether the plug-in could be loaded: if the export is absent it is still
// true and the lists are as they were passed. The callbacks append, so callers clear the lists
// first.
bool CPageRelay::reportBar(const std::u16string& name, std::vector<OdGePoint3d>& points,
                           std::vector<OdGePoint3d>& segments, bool selectable)
{
    HMODULE bars = LoadLibraryW(u"PvReoBar.orx");
    if (!bars) return false;
    if (auto report = reinterpret_cast<BarPointsFn>(reinterpret_cast<void*>(GetProcAddress(bars, "GetBarPoints")))) {
        const int32_t marks[2] = {relayItemNumber(name), 0};
        // With selectable false the points are collected all the same, but none becomes pickable;
        // the new bar's page asks for this when it loads the bar being changed.
        g_report = {&points, &segments, selectable ? &preview.mainSelectable : nullptr,
                    selectable ? &preview.secondSelectable : nullptr};
        report(marks, 1, &OnBarPoint, &OnBarSegment);
        g_report = {};
    }
    // Balances LoadLibraryW. The callbacks copied the points into the caller's lists, which stay
    // usable after the plug-in is released.
    FreeLibrary(bars);
    return true;
}

// False means that the plug-in could not be loaded; by then itemName already holds the new name
// and the old points are gone.
bool CPageRelay::loadBar(const std::u16string& name)
{
    itemName = name;
    // A bar replaces the one shown before: nothing of it stays pickable.
    barPoints.clear();
    segmentPoints.clear();
    preview.mainSelectable.clear();
    preview.secondSelectable.clear();
    if (!reportBar(name, barPoints, segmentPoints, true)) return false;
    rebuildPreview();
    fitView();
    return true;
}

// Only stores the points; they show up with the next rebuildPreview.
void CPageRelay::setReferencePoints(const std::vector<OdGePoint3d>& points) { referencePoints = points; }

OdGeMatrix3d CPageRelay::getDisplayTransform(bool withScaling) const
{
    return relayOldDisplayTransform(view(), referencePoint, withScaling);
}

// The shown lists are recomputed from the model points and not moved in place, so repeated
// rebuilds add up no error. A bar may be loaded before the window exists: the scene is built then
// too, and just the repaint is skipped.
void CPageRelay::rebuildPreview()
{
    const OdGeMatrix3d m = getDisplayTransform(true);
    preview.mainPoints = Displayed(barPoints, m);
    preview.secondPoints = Displayed(segmentPoints, m);
    preview.freePoints = Displayed(referencePoints, m);
    preview.buildScene();
    if (preview.m_hWnd) preview.Invalidate();
}

// A pick is a kind and an index into the list of that kind, so it is passed on together with the
// three lists. kNone with -1 stands for no pick.
void CPageRelay::refreshReferencePoint()
{
    int32_t kind = CBtnGL::kNone, index = -1;
    preview.currentSelection(kind, index);
    refreshRelayReference(kind, index, barPoints, segmentPoints, referencePoints, referencePoint);
}

// Keeps the check boxes, displayStatus and the preview's flags in step, so a change of vertex
// display has to go through here. It does not redraw; the click handlers rebuild afterwards.
void CPageRelay::applyVertexBoxes(bool mainVertices, bool segmentVertices)
{
    CheckDlgButton(kMainBox, mainVertices ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSegmentBox, segmentVertices ? BST_CHECKED : BST_UNCHECKED);
    displayStatus = relayDisplayStatus(mainVertices, segmentVertices);
    preview.showMainVertices = mainVertices ? 1 : 0;
    preview.showSecondVertices = segmentVertices ? 1 : 0;
}

void CPageRelay::onMainBox()
{
    bool mainVertices = IsDlgButtonChecked(kMainBox) != 0, segmentVertices = IsDlgButtonChecked(kSegmentBox) != 0;
    // The clicked box is the first argument and the other one the second, which is why
    // onSegmentBox passes them the other way round. Both are written back, as either may have been
    // adjusted.
    toggleRelayVertexBox(mainVertices, segmentVertices);
    applyVertexBoxes(mainVertices, segmentVertices);
    rebuildPreview();
}

void CPageRelay::onSegmentBox()
{
    bool mainVertices = IsDlgButtonChecked(kMainBox) != 0, segmentVertices = IsDlgButtonChecked(kSegmentBox) != 0;
    toggleRelayVertexBox(segmentVertices, mainVertices);
    applyVertexBoxes(mainVertices, segmentVertices);
    rebuildPreview();
}

void CPageRelay::onScaleLeft() { takeTypedScale(); }

void CPageRelay::takeTypedScale()
{
    // The number as typed whole: read at each keystroke, "1000" would pass 1, 10 and 100 on its way.
    if (m_initialising || !m_hWnd) return;
    CString typed;
    GetDlgItemText(kScale, typed);
    // A number that acceptRelayScale does not take leaves the picture as it is.
    if (acceptRelayScale(win::toDouble(typed.GetString()), scale)) rebuildPreview();
}

void CPageRelay::onZoom()
{
    zoomOn = !zoomOn;
    // Switching off sets the scale to 1 and shows 1.00 in the edit; switching on takes the number
    // that stands in the edit at that moment.
    if (!zoomOn) {
        scale = 1.0;
        SetDlgItemText(kScale, win::format(u"%.2f", scale).c_str());
    } else {
        CString typed;
        GetDlgItemText(kScale, typed);
        acceptRelayScale(win::toDouble(typed.GetString()), scale);
    }
    SetDlgItemText(kZoom, (zoomOn ? zoomOnCaption : zoomOffCaption).c_str());
    refreshReferencePoint();
    // This sets viewCentre, which the transform in rebuildPreview reads through view(), so the
    // points are drawn about the new centre.
    fitView();
    rebuildPreview();
}

BOOL CPageRelayOld::OnInitDialog()
{
    CPageRelay::OnInitDialog();
    // pointChosen is a member, so a point chosen in an earlier showing keeps the button enabled.
    GetDlgItem(kConstruct)->EnableWindow(pointChosen != 0);
    return TRUE;
}

BOOL CPageRelayOld::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        return TRUE;  // Escape belongs to the relaying dialog, not to its page
    case kPreview: {
        int32_t kind = CBtnGL::kNone, index = -1;
        preview.currentSelection(kind, index);
        // A click that leaves no vertex selected is consumed without reporting a choice or
        // enabling the button.
        if (kind == CBtnGL::kNone || index < 0) return TRUE;
        if (onPointChosen) onPointChosen();
        pointChosen = 1;
        GetDlgItem(kConstruct)->EnableWindow(TRUE);
        return TRUE;
    }
    case kConstruct:
        if (HIWORD(wParam) != BN_CLICKED) break;
        // The page does not close anything itself; it hands the button's id to the outer dialog.
        if (endOuter) endOuter(kConstruct);
        return TRUE;
    default:
        break;
    }
    return CPageRelay::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CPageRelayRfr, CPageRelay)
    ON_EN_CHANGE(CPageRelayRfr::kAngle, onAngleChanged)
    ON_EN_CHANGE(CPageRelayRfr::kDistance, onDistanceChanged)
    ON_BN_CLICKED(CPageRelayRfr::kByDistance, onMode)
    ON_BN_CLICKED(CPageRelayRfr::kByProjection, onMode)
    ON_COMMAND(CPageRelay::kPreview, onPicked)
    ON_BN_CLICKED(CPageRelayRfr::kRemoveLast, onRemoveLast)
    ON_BN_CLICKED(CPageRelayRfr::kPickAngle, onPickAngle)
    ON_BN_CLICKED(CPageRelayRfr::kPickDistance, onPickDistance)
    ON_BN_CLICKED(9, onHelp)
END_MESSAGE_MAP()

CPageRelayRfr::CPageRelayRfr(CWnd* parent) : CPageRelay(kTemplate, parent)
{
    preview.markLastFreePoint = 1;
    preview.pointLineWidth = 3.0f;
    // Done in the constructor, ahead of the angle and position that OnInitDialog and
    // rebuildPreview give the arrow.
    preview.ensureArrow();
}

void CPageRelayRfr::DoDataExchange(CDataExchange* dx)
{
    CPageRelay::DoDataExchange(dx);
    for (auto [id, text] : {std::pair{kAngle, &angleText}, {kDistance, &distanceText}}) {
        // Angle and distance are kept as typed text and converted only where they are used. The
        // members change on the saving pass only.
        CString shown(text->c_str());
        DDX_Text(dx, id, shown);
        if (dx->m_bSaveAndValidate) *text = shown.GetString();
    }
    // 0 is the first button of the group, kByDistance; constructPoint and onMode use the same
    // coding.
    DDX_Radio(dx, kByDistance, constructionMode);
}

BOOL CPageRelayRfr::OnInitDialog()
{
    m_initialising = true;
    CPageRelay::OnInitDialog();
    // The base method has just cleared the flag. Without setting it again, an edit notification
    // from here on would run the change handlers in the middle of the set-up.
    m_initialising = true;
    enableDistance();
    preview.setArrowAngle(angleDegrees() * M_PI / 180.0);
    constructPoint();
    rebuildPreview();
    m_initialising = false;
    return TRUE;
}

// Adds the origin behind the given points: two points make a list of three, none makes a list of
// one. onRemoveLast takes entries off this same end.
void CPageRelayRfr::setReferencePoints(const std::vector<OdGePoint3d>& points)
{
    referencePoints = points;
    referencePoints.push_back(OdGePoint3d::kOrigin);
}

void CPageRelayRfr::rebuildPreview()
{
    OdGePoint3d base = basePoint;
    // Only the copy goes into display space; basePoint stays in model coordinates for
    // constructPoint. The arrow is placed before the base method builds the scene, so arrow and
    // points follow the same transform.
    base.transformBy(getDisplayTransform(true));
    preview.setArrowPosition(GLVector(base.x, base.y, base.z));
    CPageRelay::rebuildPreview();
}

double CPageRelayRfr::angleDegrees() const { return win::toDouble(angleText.c_str()); }

void CPageRelayRfr::constructPoint()
{
    const bool byDistance = constructionMode == 0;
    // Projection starts from the vertex picked now, so the pick is read first; by distance, the
    // pick is not read here.
    if (!byDistance) refreshReferencePoint();
    constructRelayPoint(referencePoints, basePoint, angleDegrees(), byDistance, win::toDouble(distanceText.c_str()),
                        referencePoint);
}

// Looks at the button and not at constructionMode, so the data exchange must have set the buttons
// before this is called.
void CPageRelayRfr::enableDistance()
{
    const bool byDistance = IsDlgButtonChecked(kByDistance) != 0;
    for (int id : {kPickDistance, kDistance}) GetDlgItem(id)->EnableWindow(byDistance);
}

void CPageRelayRfr::onAngleChanged()
{
    // Filling the edit during set-up raises EN_CHANGE as well, and the flag keeps that from
    // constructing a point too early.
    if (m_initialising) return;
    CString typed;
    GetDlgItemText(kAngle, typed);
    angleText = typed.GetString();
    preview.setArrowAngle(angleDegrees() * M_PI / 180.0);
    constructPoint();
    rebuildPreview();
}

void CPageRelayRfr::onDistanceChanged()
{
    if (m_initialising) return;
    CString typed;
    GetDlgItemText(kDistance, typed);
    distanceText = typed.GetString();
    constructPoint();
    rebuildPreview();
}

void CPageRelayRfr::onMode()
{
    // A change of mode constructs nothing by itself; the next pick, angle or distance change works
    // in the new mode.
    constructionMode = IsDlgButtonChecked(kByDistance) != 0 ? 0 : 1;
    enableDistance();
}

void CPageRelayRfr::onPicked()
{
    constructPoint();
    rebuildPreview();
}

void CPageRelayRfr::onRemoveLast()
{
    if (referencePoints.empty()) return;
    referencePoints.pop_back();
    rebuildPreview();
}

void CPageRelayRfr::onPickAngle()
{
    // The texts are saved first because the edits are destroyed with the dialog. The button's id
    // becomes the modal result, which tells the caller what is to be picked.
    UpdateData(TRUE);
    EndDialog(kPickAngle);
}

void CPageRelayRfr::onPickDistance()
{
    UpdateData(TRUE);
    EndDialog(kPickDistance);
}

void CPageRelayRfr::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

BEGIN_MESSAGE_MAP(CPageRelayNew, CPageRelay)
    ON_CBN_SELCHANGE(CPageRelayNew::kItems, onItemChosen)
    ON_CBN_EDITCHANGE(CPageRelayNew::kRotation, onRotationEdited)
    ON_CBN_SELCHANGE(CPageRelayNew::kRotation, onRotationChosen)
    ON_BN_CLICKED(CPageRelayNew::kMirrorZX, onMirror)
    ON_BN_CLICKED(CPageRelayNew::kMirrorYZ, onMirror)
    ON_COMMAND(CPageRelay::kPreview, onPicked)
END_MESSAGE_MAP()

void CPageRelayNew::DoDataExchange(CDataExchange* dx)
{
    CPageRelay::DoDataExchange(dx);
    DDX_Control(dx, kRotation, rotationCombo);
    CString shown(rotationText.c_str());
    // The combo is exchanged as text and not as a list index, so an angle such as 45, which the
    // list does not offer, is kept.
    DDX_Text(dx, kRotation, shown);
    if (dx->m_bSaveAndValidate) rotationText = shown.GetString();
}

BOOL CPageRelayNew::OnInitDialog()
{
    m_initialising = true;
    CPageRelay::OnInitDialog();
    // Cleared by the base method, but onRotationEdited must still ignore the filling of the combo
    // below.
    m_initialising = true;
    rotationCombo.ResetContent();
    for (const char16_t* angle : {u"0", u"90", u"180", u"270"}) rotationCombo.AddString(angle);
    rotationCombo.SetWindowText(rotationText.c_str());
    for (auto [id, icon, on] : {std::tuple{kMirrorZX, kMirrorZXIcon, mirrorZX}, {kMirrorYZ, kMirrorYZIcon, mirrorYZ}}) {
        if (auto* button = static_cast<CButton*>(GetDlgItem(id))) {
            button->SetIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon)));
            button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    auto* items = static_cast<CComboBox*>(GetDlgItem(kItems));
    items->ResetContent();
    for (const RelayItemEntry& entry : entries) items->AddString(entry.displayText.c_str());
    if (const RelayItemEntry* entry = selectedEntry()) items->SelectString(-1, entry->displayText.c_str());
    // With a fixed item the list and both buttons for another item are locked, while rotation and
    // mirrors stay usable.
    if (fixedItem)
        for (int id : {kItems, kPickItem, kItemManager}) GetDlgItem(id)->EnableWindow(FALSE);
    m_initialising = false;
    return TRUE;
}

// The bar loaded here is the one being changed, kept in lists of its own beside the candidate's.
// It is reported as not selectable, so the pick lists go on describing the candidate.
bool CPageRelayNew::loadBar(const std::u16string& name)
{
    changedItem = name;
    changedPoints.clear();
    changedSegments.clear();
    if (!reportBar(name, changedPoints, changedSegments, false)) return false;
    rebuildPreview();
    fitView();
    return true;
}

bool CPageRelayNew::addCandidate(const std::u16string& name, bool spatial)
{
    // Copied as text before the insertion, which can make both the index and a pointer into
    // entries stale. If entry 1 is chosen and a new one lands at 0, the search below moves
    // selected to 2.
    const std::u16string chosen = selectedEntry() ? selectedEntry()->displayText : std::u16string();
    if (!addRelayCandidate(entries, changedItem, name, spatial)) return false;
    // The chosen entry moves when one comes before it.
    if (selected >= 0)
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].displayText == chosen) selected = static_cast<int32_t>(i);
    return true;
}

// Null when nothing is selected or the index is out of range. The pointer leads into entries, so
// it must not be kept across a change of that list.
const RelayItemEntry* CPageRelayNew::selectedEntry() const
{
    return selected >= 0 && static_cast<size_t>(selected) < entries.size() ? &entries[static_cast<size_t>(selected)]
                                                                            : nullptr;
}

bool CPageRelayNew::loadCandidate(size_t index)
{
    // Checked before anything is cleared: a bad index or a nameless entry leaves the present
    // candidate in place.
    if (index >= entries.size() || entries[index].itemName.empty()) return false;
    selected = static_cast<int32_t>(index);
    RelayItemEntry& entry = entries[index];
    barPoints.clear();
    segmentPoints.clear();
    preview.mainSelectable.clear();
    preview.secondSelectable.clear();
    if (entry.kind == 0) {
        if (HMODULE bars = LoadLibraryW(u"PvReoBar.orx")) {
            if (auto report =
                    reinterpret_cast<BarPointsFn>(reinterpret_cast<void*>(GetProcAddress(bars, "GetBarPoints")))) {
                const int32_t partner = relayItemNumber(entry.partnerName);
                const int32_t marks[2] = {relayItemNumber(entry.itemName), partner};
                g_report = {&barPoints, &segmentPoints, &preview.mainSelectable, &preview.secondSelectable};
                // The partner is passed only if its name gives a number: for 12 with partner 13
                // the count is 2, and with a partner number of 0 it is 1.
                report(marks, partner != 0 ? 2 : 1, &OnBarPoint, &OnBarSegment);
                g_report = {};
            }
            FreeLibrary(bars);
        }
    } else if (HMODULE plugin = LoadLibraryW(SchemeDialogs::kPluginFile)) {
        if (auto report = reinterpret_cast<SpatialPointsFn>(
                reinterpret_cast<void*>(GetProcAddress(plugin, "GetBarPointsSpatial")))) {
            g_report = {&barPoints, nullptr, &preview.mainSelectable, nullptr};
            // The address leads into entries, so a view code written there by the plug-in stays
            // with the entry.
            report(relayItemNumber(entry.itemName), relayItemNumber(changedItem), &entry.kind, &OnSpatialPoint);
            g_report = {};
        }
        FreeLibrary(plugin);
    }
    rebuildPreview();
    fitView();
    return true;
}

void CPageRelayNew::selectByName(const std::u16string& name)
{
    if (name.empty()) return;
    // The checker is optional; true from it means that the name is refused.
    if (markChecker && markChecker(name)) {
        AfxMessageBox(rejectedItemMessage.c_str(), MB_ICONWARNING);
        return;
    }
    if (name == changedItem) {
        AfxMessageBox(sameItemMessage.c_str(), MB_ICONWARNING);
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].itemName == name) {
            loadCandidate(i);
            // Without a window the candidate is loaded all the same, and OnInitDialog later
            // selects it in the combo.
            if (m_hWnd) {
                static_cast<CComboBox*>(GetDlgItem(kItems))->SelectString(-1, entries[i].displayText.c_str());
                rebuildPreview();
            }
            if (onSelectionChanged) onSelectionChanged();
            return;
        }
}

RelayTurn CPageRelayNew::turn() const
{
    RelayTurn t;
    t.mirrorZX = mirrorZX;
    t.mirrorYZ = mirrorYZ;
    t.rotation = rotation;
    return t;
}

void CPageRelayNew::fitView()
{
    RelayExtents extents;
    // The candidate is measured where its turn and reference point put it, but unscaled, and the
    // changed bar in its own coordinates, so the view takes in both.
    extents.add(barPoints, getDisplayTransform(false));
    extents.add(segmentPoints, getDisplayTransform(false));
    extents.add(changedPoints);
    extents.add(changedSegments);
    viewCentre = extents.centre();
    if (extents.empty) return;
    const GLVector centre(viewCentre.x, viewCentre.y, 0.0);
    preview.setExtents(extents.minimumX, extents.maximumX, extents.minimumY, extents.maximumY, &centre);
}

OdGeMatrix3d CPageRelayNew::getDisplayTransform(bool withScaling) const
{
    return relayNewDisplayTransform(view(), turn(), referencePoint, changedReference, withScaling);
}

void CPageRelayNew::rebuildPreview()
{
    const OdGeMatrix3d m = getDisplayTransform(true);
    preview.mainPoints = Displayed(barPoints, m);
    preview.secondPoints = Displayed(segmentPoints, m);
    // Mirrors and rotation go into the candidate's transform only; the changed bar is shown
    // unturned about its own reference point.
    const OdGeMatrix3d changed = relayOldDisplayTransform(view(), changedReference, true);
    preview.firstAuxiliary = Displayed(changedPoints, changed);
    preview.secondAuxiliary = Displayed(changedSegments, changed);
    preview.freePoints.clear();
    preview.buildScene();
    if (preview.m_hWnd) preview.Invalidate();
}

OdGeMatrix3d CPageRelayNew::resultMatrix() const
{
    return relayResultMatrix(turn(), referencePoint, changedReference, selectedEntry());
}

void CPageRelayNew::takeRotation(const std::u16string& degrees)
{
    const double radians = win::toDouble(degrees.c_str()) * M_PI / 180.0;
    // Changes of up to 0.01 radians are ignored. From 90 degrees (1.5708), 90.5 differs by 0.0087
    // and changes nothing, while 91 differs by 0.0175 and is taken.
    if (std::fabs(radians - rotation) <= 0.01) return;
    rotation = radians;
    rebuildPreview();
}

// Unlike takeRotation, this accepts the smallest difference and does not redraw. Before the window
// exists only the members are set, and OnInitDialog shows the text.
void CPageRelayNew::setRotationText(const std::u16string& degrees)
{
    rotationText = degrees;
    rotation = win::toDouble(degrees.c_str()) * M_PI / 180.0;
    if (m_hWnd) rotationCombo.SetWindowText(degrees.c_str());
}

void CPageRelayNew::onRotationEdited()
{
    if (m_initialising) return;
    CString typed;
    rotationCombo.GetWindowText(typed);
    rotationText = typed.GetString();
    takeRotation(rotationText);
}

void CPageRelayNew::onRotationChosen()
{
    const int at = rotationCombo.GetCurSel();
    if (at < 0) return;
    CString chosen;
    // At CBN_SELCHANGE the edit part still holds the former text, so the angle is read from the
    // list.
    rotationCombo.GetLBText(at, chosen);
    rotationText = chosen.GetString();
    takeRotation(rotationText);
}

void CPageRelayNew::onMirror()
{
    mirrorZX = IsDlgButtonChecked(kMirrorZX) != 0;
    mirrorYZ = IsDlgButtonChecked(kMirrorYZ) != 0;
    rebuildPreview();
}

void CPageRelayNew::onItemChosen()
{
    auto* items = static_cast<CComboBox*>(GetDlgItem(kItems));
    const int at = items->GetCurSel();
    if (at < 0) return;
    CString chosen;
    items->GetLBText(at, chosen);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Matched by text, because a position in the combo need not be the position in entries.
        if (entries[i].displayText != chosen.GetString()) continue;
        // Choosing the current entry again changes nothing, so the vertex picked on it is kept.
        if (static_cast<int32_t>(i) == selected) return;
        loadCandidate(i);
        if (onSelectionChanged) onSelectionChanged();
        // The former pick belonged to the former candidate. The first vertex is selected, the
        // reference point follows it, and the rebuild then uses that point.
        preview.selectFirst();
        refreshReferencePoint();
        rebuildPreview();
        return;
    }
}

void CPageRelayNew::onPicked()
{
    refreshReferencePoint();
    rebuildPreview();
    fitView();
}

BOOL CPageRelayNew::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) return TRUE;  // the relaying dialog's
    if ((id == kPickRotation || id == kPickItem || id == kItemManager) && HIWORD(wParam) == BN_CLICKED) {
        // The typed rotation is saved before the outer dialog is asked to end with this button's
        // id.
        UpdateData(TRUE);
        if (endOuter) endOuter(id);
        return TRUE;
    }
    return CPageRelay::OnCommand(wParam, lParam);
}
