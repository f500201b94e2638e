#include "CBarLocation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "CSheetWall.h"
#include "CWallBar.h"
#include "CallFunctions.h"
#include "EdgeData.h"
#include "EditExports.h"
#include "GLCurves.h"
#include "GLLines.h"
#include "GLScene.h"
#include "GeneratorFields.h"
#include "ProcAddress.h"
#include "PvReoCommon.h"
#include "PvReoODBC.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "win/text.h"

using namespace FormworkDialogs;

namespace {

constexpr COLORREF kColours[4] = {kNoBars, kExtension, kLength, kAnchored};
constexpr UINT kIcons[4] = {152, 153, 174, 175};
constexpr int kOptionButtons[4] = {1107, 1108, 1129, 1130};
constexpr int32_t kHeaderTexts = 166, kSpacingRefused = 5120;
constexpr int32_t kStraightBondCondition = 4;
constexpr UINT kQueryState = 0x7101;

std::u16string dialogText(int32_t id, int32_t capacity = 400)
{
    char16_t buffer[401] = {};
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto text = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            text(kDialogGroup, id, buffer, std::min(capacity, 400), 0, nullptr, 0);
    return buffer;
}

template <size_t N>
int indexOf(const int (&ids)[N], int id)
{
    for (size_t i = 0; i < N; ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBarLocation, CPropertyPage)
    ON_WM_SHOWWINDOW()
    ON_CONTROL_RANGE(BN_CLICKED, 1107, 1108, onOption)
    ON_CONTROL_RANGE(BN_CLICKED, 1129, 1130, onOption)
    ON_CONTROL_RANGE(BN_CLICKED, 1109, 1112, onColour)
    ON_BN_CLICKED(CBarLocation::kVerticalAnchor, onVerticalAnchor)
    ON_BN_CLICKED(CBarLocation::kHorizontalAnchor, onHorizontalAnchor)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1118, 1121, onEditLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1123, 1126, onEditLeft)
    ON_MESSAGE(kQueryState, onQueryState)
END_MESSAGE_MAP()

CBarLocation::CBarLocation(CSheetWall* sheet) : CPropertyPage(IDD), sheet(sheet)
{
    for (int i = 0; i < 4; ++i) icons[i] = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcons[i]));
}

CBarLocation::~CBarLocation()
{
    for (HICON icon : icons)
        if (icon) DestroyIcon(icon);
}

void CBarLocation::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kPreview, preview);
    DDX_Control(dx, kList, edgeList);
    DDX_Control(dx, kSlide, slide);
    for (int i = 0; i < 4; ++i) {
        DDX_Control(dx, 1113 + i, swatches[i]);
        DDX_Control(dx, kVertical[i], verticalEdits[i]);
        DDX_Control(dx, kHorizontal[i], horizontalEdits[i]);
        DDX_Text(dx, kVertical[i], verticalTexts[i]);
        DDX_Text(dx, kHorizontal[i], horizontalTexts[i]);
    }
    DDX_Radio(dx, kOption, option);
    DDX_Radio(dx, kColour, colourChoice);
}

CString CBarLocation::formatted(double value)
{
    char16_t shown[400] = {};
    sheet->units.formatujDouble(shown, value, 0);
    return CString(shown);
}

BOOL CBarLocation::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareDialog(*this, IDD, nullptr);
    if (!preview.isGlReady()) {
        sheet->PostMessage(kSheetRequest, static_cast<WPARAM>(-1), 0);
        return TRUE;
    }
    buildPreview();
    TzRegistry& registry = sheet->registry;
    if (registry.GetTzDword && CSheetWall::openKey(registry, kAppName, wall_keys::kLocation)) {
        ReadEdgeColumnWidths(registry, edgeColumnWidths);
        registry.CloseTzKey();
    }
    for (int i = 0; i < 4; ++i)
        if (CWnd* button = GetDlgItem(kOptionButtons[i])) button->SendMessage(BM_SETIMAGE, 1, LPARAM(icons[i]));
    preview.setPanCursors(GlSheetView::kPanCursor, GlSheetView::kPanCursor);
    preview.setZoomCursors(GlSheetView::kZoomCursor, GlSheetView::kZoomCursor);
    preview.setWheelZoom(true);
    slide.setLineColour(0xFFFFFF);
    UpdateData(FALSE);
    updateEnableState();
    insertColumns();
    return TRUE;
}

void CBarLocation::insertColumns()
{
    edgeList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int i = 0; i < 6; ++i) {
        const std::u16string header = dialogText(kHeaderTexts + i, 100);
        edgeList.InsertColumn(i, header.c_str(), LVCFMT_LEFT, edgeColumnWidths[i]);
    }
}

void CBarLocation::buildPreview()
{
    preview.clearScene(false);
    CEdgeData* edges = sheet->edges.get();
    previewEdgeCount = edges ? edges->count() : 0;
    std::vector<GLVector> middles;
    for (int32_t i = 0; i < previewEdgeCount; ++i) {
        WallEdge* edge = edges->at(i);
        const GLVector a(edge->start[0], edge->start[1], edge->start[2]), b(edge->end[0], edge->end[1], edge->end[2]);
        GLEntity* entity = nullptr;
        GLVector middle((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        if (edge->bulge == 0) {
            auto* line = new (std::nothrow) GLLine(a, b, 7);
            edge->line = line, entity = line;
        } else {
            auto* arc = new (std::nothrow) GLArc(a, b, edge->bulge, 7, 9);
            edge->arc = arc, entity = arc;
            if (arc) {
                GLVectorArray points;
                arc->getPoints(points);
                if (points.getCount() > 0) points.get(points.getCount() / 2, middle);
            }
        }
        if (entity) entity->setMaterial(EdgePreviewColour(static_cast<COLORREF>(edge->colour)));
        preview.addNamedEntity(entity, i + 1);
        middles.push_back(middle);
    }
    preview.zoomExtents(true, 1.2);
    GLScene* scene = preview.getScene();
    if (!scene) return;
    GLVector top, bottom;
    scene->getExtents().getMax(top);
    scene->getExtents().getMin(bottom);
    const double height = std::max(top.x - bottom.x, top.y - bottom.y) / 20;
    for (int32_t i = 0; i < previewEdgeCount; ++i)
        preview.addLabel(win::intToText(i + 1).c_str(), middles[static_cast<size_t>(i)], height, i + 1);
}

void CBarLocation::fillEdgeList()
{
    edgeList.DeleteAllItems();
    CEdgeData* edges = sheet->edges.get();
    for (int32_t i = 0; edges && i < edges->count(); ++i) {
        WallEdge* edge = edges->at(i);
        CValueParam* texts = edge->params.get();
        const char16_t* number = texts && texts->text(0) ? texts->text(0) : u"";
        const int row = edgeList.InsertItem(edgeList.GetItemCount(), number);
        if (row < 0) break;
        edgeList.SetItemData(row, static_cast<DWORD_PTR>(edge->colour));
        if (texts) texts->listItem = row;
        for (int c = 1; c < 6; ++c) edgeList.SetItemText(row, c, texts && texts->text(c) ? texts->text(c) : u"");
    }
}

void CBarLocation::OnShowWindow(BOOL show, UINT status)
{
    CPropertyPage::OnShowWindow(show, status);
    if (!show) {
        storeOption();
        return;
    }
    setKindTexts(false, defaultAnchorageLength(*sheet, 0));
    setKindTexts(true, defaultAnchorageLength(*sheet, 1));
    if (sheet->edgeParamsKept) {
        fillEdgeList();
        listFilled = 1;
    }
    sheet->edgeParamsKept = 0;
    UpdateData(FALSE);
}

void CBarLocation::storeOption()
{
    if (UpdateData(TRUE)) sheet->barLocationOption = option;
}

bool CBarLocation::saveColumnWidths(TzRegistry& registry)
{
    if (!GetSafeHwnd()) return true;
    if (!UpdateData(TRUE) || !registry.SetTzDword) return false;
    if (!CSheetWall::openKey(registry, kAppName, wall_keys::kLocation)) return true;
    for (int i = 0; i < 6; ++i) {
        edgeColumnWidths[i] = edgeList.GetColumnWidth(i);
        const uint32_t width = static_cast<uint32_t>(edgeColumnWidths[i]);
        registry.SetTzDword(kEdgeWidthNames[i], &width);
    }
    registry.CloseTzKey();
    return true;
}

void CBarLocation::setColourChoice(COLORREF colour)
{
    for (int i = 0; i < 4; ++i)
        if (kColours[i] == colour) colourChoice = i;
    UpdateData(FALSE);
}

void CBarLocation::highlight(int32_t edge, bool on)
{
    if (GLScene* scene = preview.getScene()) scene->selectName(edge + 1, 0, on);
}

void CBarLocation::syncSelection(int32_t index, bool fromPreview)
{
    CEdgeData* edges = sheet->edges.get();
    const int32_t count = edges ? edges->count() : 0;
    if (fromPreview) {
        if (!ctrlDown) {
            for (int32_t i = 0; i < count; ++i) highlight(i, false);
            for (int i = 0; i < edgeList.GetItemCount(); ++i) edgeList.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
        UpdateData(TRUE);
        if (WallEdge* edge = edges ? edges->at(index) : nullptr) {
            UINT state = LVIS_SELECTED | LVIS_FOCUSED;
            const bool selected = edgeList.GetItemState(index, LVIS_SELECTED) != 0;
            if (!ctrlDown) setColourChoice(static_cast<COLORREF>(edge->colour));
            else if (selected) state = 0;
            highlight(index, state != 0);
            edgeList.showItem(index, state);
        }
    } else {
        for (int32_t i = 0; i < count; ++i) highlight(i, false);
        UpdateData(TRUE);
        for (int i = 0; i < edgeList.GetItemCount(); ++i)
            if (edgeList.GetItemState(i, LVIS_SELECTED)) highlight(i, true);
    }
    updateEnableState();
    preview.Invalidate(TRUE);
}

void CBarLocation::setKindTexts(bool vertical, double length)
{
    CString* texts = vertical ? verticalTexts : horizontalTexts;
    double depth = win::toDouble(sheet->shapePage ? sheet->shapePage->depthText.GetString() : u"0");
    double offset = sheet->wallBars.offset1;
    if (sheet->barPage && sheet->barPage->GetSafeHwnd()) offset = win::toDouble(sheet->barPage->offsetText[0].GetString());
    texts[0] = formatted(2 * length);
    texts[1] = formatted(length);
    texts[2] = formatted(2 * length);
    texts[3] = formatted(depth - offset);
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void CBarLocation::checkValue(int id)
{
    // The focus also leaves an edit while the sheet closes: nothing is asked of a page going away.
    if (validating || !IsWindowVisible() || !sheet->IsWindowVisible() || !UpdateData(TRUE)) return;
    const int v = indexOf(kVertical, id), h = indexOf(kHorizontal, id);
    const int k = v >= 0 ? v : h;
    if (k < 0) return;
    const CString& text = v >= 0 ? verticalTexts[k] : horizontalTexts[k];
    if (!(win::toDouble(text.GetString()) > 0)) {
        validating = 1;
        CallMsgBoxByIdEx(m_hWnd, kSpacingRefused, kExclamationIcon, nullptr);
        if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
        validating = 0;
        return;
    }
    applyColour(k == 0 ? kExtension : k == 1 ? kLength : kAnchored, false);
    validating = 0;
    UpdateData(FALSE);
}

void CBarLocation::applyColour(COLORREF colour, bool set)
{
    CEdgeData* edges = sheet->edges.get();
    if (!edges) return;
    const std::u16string name = set ? dialogText(EdgeNameText(colour)) : std::u16string();
    for (int row = 0; row < edgeList.GetItemCount(); ++row) {
        if (!edgeList.GetItemState(row, LVIS_SELECTED)) continue;
        WallEdge* edge = edges->at(row);
        if (!edge) continue;
        // New lengths reach the edges of their colour; the others keep theirs.
        if (!set && static_cast<COLORREF>(edge->colour) != colour) continue;
        if (!edge->params) edge->params = std::make_unique<CValueParam>();
        if (set) {
            edgeList.SetItemData(row, colour);
            edge->colour = static_cast<int32_t>(colour);
            if (GLScene* scene = preview.getScene()) scene->setNameMaterial(row + 1, EdgePreviewColour(colour));
            preview.Invalidate(TRUE);
        }
        std::u16string values[4];
        if (static_cast<COLORREF>(edge->colour) == colour) {
            const int first = colour == kExtension ? 0 : colour == kLength ? 1 : colour == kAnchored ? 2 : 4;
            const int last = colour == kAnchored ? 3 : first;
            for (int i = first; i <= last && i < 4; ++i) {
                const std::u16string hText = horizontalTexts[i].GetString(), vText = verticalTexts[i].GetString();
                values[i] = edge->direction == FormworkDialogs::kVertical ? vText
                          : edge->direction == FormworkDialogs::kHorizontal ? hText
                                                           : MakePair(hText, vText);
            }
        }
        if (set) {
            edgeList.SetItemText(row, 1, name.c_str());
            edge->params->setText(1, name.c_str());
        }
        for (int i = 0; i < 4; ++i) {
            edgeList.SetItemText(row, 2 + i, values[i].c_str());
            edge->params->setText(2 + i, values[i].c_str());
        }
    }
}

void CBarLocation::updateEnableState()
{
    bool vertical = false, horizontal = false;
    CEdgeData* edges = sheet->edges.get();
    if (listFilled && edges)
        for (int row = 0; row < edgeList.GetItemCount(); ++row) {
            if (!edgeList.GetItemState(row, LVIS_SELECTED)) continue;
            const WallEdge* edge = edges->at(row);
            if (!edge) continue;
            vertical = vertical || edge->direction != FormworkDialogs::kHorizontal;
            horizontal = horizontal || edge->direction != FormworkDialogs::kVertical;
        }
    for (int i = 0; i < 4; ++i) {
        verticalEdits[i].EnableWindow(vertical ? TRUE : FALSE);
        horizontalEdits[i].EnableWindow(horizontal ? TRUE : FALSE);
    }
    if (CWnd* button = GetDlgItem(kVerticalAnchor)) button->EnableWindow(vertical ? TRUE : FALSE);
    if (CWnd* button = GetDlgItem(kHorizontalAnchor)) button->EnableWindow(horizontal ? TRUE : FALSE);
}

void CBarLocation::onOption(UINT id)
{
    if (UpdateData(TRUE)) option = indexOf(kOptionButtons, static_cast<int>(id));
}

void CBarLocation::onColour(UINT id)
{
    if (UpdateData(TRUE)) applyColour(kColours[id - 1109], true);
}

void CBarLocation::anchorageButton(bool vertical)
{
    const int kind = vertical ? 1 : 0;
    CWallBar* page = sheet->barPage;
    double d = page ? page->steel[kind].getDiameter() : sheet->wallBars.diameter[kind];
    // Without the bar edit library or its dialog the texts stay as they are.
    HMODULE edit = LoadLibraryW(u"PvReoEdit.dll");
    if (!edit) return;
    auto dialog = GetProcAs<decltype(&AnchorLengthDlg)>(edit, "AnchorLengthDlg");
    if (!dialog) {
        FreeLibrary(edit);
        return;
    }
    AnchorLengthData record;
    if (page) {
        generator_fields::put(record.steelGrade, page->steelClassText.GetString());
        generator_fields::put(record.concreteClass, sheet->element.concreteClass);
    } else {
        TZDataConcrete concrete;
        CallGetConcreteSettings(concrete);
        generator_fields::put(record.steelGrade, concrete.dataBar.getSteelClassCSN());
        generator_fields::put(record.concreteClass, concrete.getConcreteClass());
    }
    record.bondCondition = kStraightBondCondition;
    sheet->units.rozmerProUlozeni(win::format(u"%.12g", d).c_str(), &d);
    // The dialog works in millimetres and answers the length in drawing units, as the texts hold it.
    record.diameter = d * 1000;
    const int32_t answer = dialog(m_hWnd, &record);
    FreeLibrary(edit);
    if (answer != 1) return;
    setKindTexts(vertical, record.anchorValue);
    // The selected edges take the new lengths at once, as an edit of the texts gives them.
    for (COLORREF colour : {kExtension, kLength, kAnchored}) applyColour(colour, false);
}

BOOL CBarLocation::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
        (msg->wParam == VK_SHIFT || msg->wParam == VK_CONTROL)) {
        const int32_t down = msg->message == WM_KEYDOWN ? 1 : 0;
        (msg->wParam == VK_SHIFT ? shiftDown : ctrlDown) = down;
        return TRUE;
    }
    const int from = msg->hwnd ? ::GetDlgCtrlID(msg->hwnd) : 0;
    if (msg->message == kMsgEditEnter && (indexOf(kVertical, from) >= 0 || indexOf(kHorizontal, from) >= 0)) {
        checkValue(from);
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(from))) edit->SetSel(0, -1);
        return TRUE;
    }
    if (msg->message == kEdgePicked && msg->hwnd == preview.GetSafeHwnd())
        syncSelection(static_cast<int32_t>(msg->lParam), true);
    return CPropertyPage::PreTranslateMessage(msg);
}
