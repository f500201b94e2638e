#include "RelayPages.h"

#include "BarDllApp.h"
#include "ContextHelp.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using PointReport = void (*)(OdGePoint3d* point, bool selectable);
using SegmentReport = void (*)(OdGePoint3d* start, OdGePoint3d* end, bool startSelectable, bool endSelectable);
using BarPointsFn = bool (*)(const int32_t* marks, int32_t markCount, PointReport, SegmentReport);

// Where the bar plug-in's report goes: set just before the call, cleared right after (calls never overlap:
// all of it runs on the host's main thread).
struct BarReport {
    std::vector<OdGePoint3d>* points = nullptr;
    std::vector<OdGePoint3d>* segments = nullptr;
    std::vector<int32_t>* mainSelectable = nullptr;
    std::vector<int32_t>* secondSelectable = nullptr;
};
BarReport g_report;

int32_t LastIndex(const std::vector<OdGePoint3d>& points) { return static_cast<int32_t>(points.size()) - 1; }

void OnBarPoint(OdGePoint3d* point, bool selectable)
{
    if (!point || !g_report.points) return;
    g_report.points->push_back(*point);
    if (selectable && g_report.mainSelectable) g_report.mainSelectable->push_back(LastIndex(*g_report.points));
}

void OnBarSegment(OdGePoint3d* start, OdGePoint3d* end, bool startSelectable, bool endSelectable)
{
    if (!start || !end || !g_report.segments) return;
    for (auto [p, selectable] : {std::pair{start, startSelectable}, {end, endSelectable}}) {
        g_report.segments->push_back(*p);
        if (selectable && g_report.secondSelectable)
            g_report.secondSelectable->push_back(LastIndex(*g_report.segments));
    }
}

std::vector<GLVector> Displayed(const std::vector<OdGePoint3d>& points, const OdGeMatrix3d& m)
{
    std::vector<GLVector> shown;
    shown.reserve(points.size());
    for (OdGePoint3d p : points) {
        p.transformBy(m);
        shown.emplace_back(p.x, p.y, p.z);
    }
    return shown;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageRelay, CDialog)
    ON_EN_CHANGE(CPageRelay::kScale, onScaleChanged)
    ON_BN_CLICKED(CPageRelay::kMainBox, onMainBox)
    ON_BN_CLICKED(CPageRelay::kSegmentBox, onSegmentBox)
    ON_BN_CLICKED(CPageRelay::kZoom, onZoom)
END_MESSAGE_MAP()

CPageRelay::CPageRelay(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent),
      zoomOnCaption(SchemeDialogs::LoadText(kZoomOnText)),
      zoomOffCaption(SchemeDialogs::LoadText(kZoomOffText))
{
    scaleEdit.precision = 2;
}

void CPageRelay::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPreview, preview);
    DDX_Control(dx, kScale, scaleEdit);
    DDX_Control(dx, kSwatchFirst, swatchFirst);
    // Only the new bar's page shows the second bar.
    if (GetDlgItem(kSwatchSecond)) DDX_Control(dx, kSwatchSecond, swatchSecond);
}

BOOL CPageRelay::OnInitDialog()
{
    m_initialising = true;
    CDialog::OnInitDialog();
    SetDlgItemText(kScale, win::format(u"%.2f", scale).c_str());
    bool mainVertices = true, segmentVertices = false;
    relayVertexBoxes(displayStatus, mainVertices, segmentVertices);
    applyVertexBoxes(mainVertices, segmentVertices);
    SetDlgItemText(kZoom, (zoomOn ? zoomOnCaption : zoomOffCaption).c_str());
    refreshReferencePoint();
    rebuildPreview();
    m_initialising = false;
    return TRUE;
}

RelayView CPageRelay::view() const
{
    RelayView v;
    v.zoomOn = zoomOn;
    v.scale = scale;
    v.viewCentre = viewCentre;
    return v;
}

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

bool CPageRelay::reportBar(const std::u16string& name, std::vector<OdGePoint3d>& points,
                           std::vector<OdGePoint3d>& segments, bool selectable)
{
    HMODULE bars = LoadLibraryW(u"PvReoBar.orx");
    if (!bars) return false;
    if (auto report = reinterpret_cast<BarPointsFn>(reinterpret_cast<void*>(GetProcAddress(bars, "GetBarPoints")))) {
        const int32_t marks[2] = {relayItemNumber(name), 0};
        g_report = {&points, &segments, selectable ? &preview.mainSelectable : nullptr,
                    selectable ? &preview.secondSelectable : nullptr};
        report(marks, 1, &OnBarPoint, &OnBarSegment);
        g_report = {};
    }
    FreeLibrary(bars);
    return true;
}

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

void CPageRelay::setReferencePoints(const std::vector<OdGePoint3d>& points) { referencePoints = points; }

OdGeMatrix3d CPageRelay::getDisplayTransform(bool withScaling) const
{
    return relayOldDisplayTransform(view(), referencePoint, withScaling);
}

void CPageRelay::rebuildPreview()
{
    const OdGeMatrix3d m = getDisplayTransform(true);
    preview.mainPoints = Displayed(barPoints, m);
    preview.secondPoints = Displayed(segmentPoints, m);
    preview.freePoints = Displayed(referencePoints, m);
    preview.buildScene();
    if (preview.m_hWnd) preview.Invalidate();
}

void CPageRelay::refreshReferencePoint()
{
    int32_t kind = CBtnGL::kNone, index = -1;
    preview.currentSelection(kind, index);
    refreshRelayReference(kind, index, barPoints, segmentPoints, referencePoints, referencePoint);
}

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

void CPageRelay::onScaleChanged()
{
    if (m_initialising) return;
    CString typed;
    GetDlgItemText(kScale, typed);
    if (acceptRelayScale(win::toDouble(typed.GetString()), scale)) rebuildPreview();
}

void CPageRelay::onZoom()
{
    zoomOn = !zoomOn;
    if (!zoomOn) {
        scale = 1.0;
    } else {
        CString typed;
        GetDlgItemText(kScale, typed);
        acceptRelayScale(win::toDouble(typed.GetString()), scale);
    }
    SetDlgItemText(kZoom, (zoomOn ? zoomOnCaption : zoomOffCaption).c_str());
    refreshReferencePoint();
    fitView();
    rebuildPreview();
}

BOOL CPageRelayOld::OnInitDialog()
{
    CPageRelay::OnInitDialog();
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
        if (kind == CBtnGL::kNone || index < 0) return TRUE;
        if (onPointChosen) onPointChosen();
        pointChosen = 1;
        GetDlgItem(kConstruct)->EnableWindow(TRUE);
        return TRUE;
    }
    case kConstruct:
        if (HIWORD(wParam) != BN_CLICKED) break;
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
    preview.ensureArrow();
}

void CPageRelayRfr::DoDataExchange(CDataExchange* dx)
{
    CPageRelay::DoDataExchange(dx);
    for (auto [id, text] : {std::pair{kAngle, &angleText}, {kDistance, &distanceText}}) {
        CString shown(text->c_str());
        DDX_Text(dx, id, shown);
        if (dx->m_bSaveAndValidate) *text = shown.GetString();
    }
    DDX_Radio(dx, kByDistance, constructionMode);
}

BOOL CPageRelayRfr::OnInitDialog()
{
    m_initialising = true;
    CPageRelay::OnInitDialog();
    m_initialising = true;
    enableDistance();
    preview.setArrowAngle(angleDegrees() * M_PI / 180.0);
    constructPoint();
    rebuildPreview();
    m_initialising = false;
    return TRUE;
}

void CPageRelayRfr::setReferencePoints(const std::vector<OdGePoint3d>& points)
{
    referencePoints = points;
    referencePoints.push_back(OdGePoint3d::kOrigin);
}

void CPageRelayRfr::rebuildPreview()
{
    OdGePoint3d base = basePoint;
    base.transformBy(getDisplayTransform(true));
    preview.setArrowPosition(GLVector(base.x, base.y, base.z));
    CPageRelay::rebuildPreview();
}

double CPageRelayRfr::angleDegrees() const { return win::toDouble(angleText.c_str()); }

void CPageRelayRfr::constructPoint()
{
    const bool byDistance = constructionMode == 0;
    if (!byDistance) refreshReferencePoint();
    constructRelayPoint(referencePoints, basePoint, angleDegrees(), byDistance, win::toDouble(distanceText.c_str()),
                        referencePoint);
}

void CPageRelayRfr::enableDistance()
{
    const bool byDistance = IsDlgButtonChecked(kByDistance) != 0;
    for (int id : {kPickDistance, kDistance}) GetDlgItem(id)->EnableWindow(byDistance);
}

void CPageRelayRfr::onAngleChanged()
{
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
    UpdateData(TRUE);
    EndDialog(kPickAngle);
}

void CPageRelayRfr::onPickDistance()
{
    UpdateData(TRUE);
    EndDialog(kPickDistance);
}

void CPageRelayRfr::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
