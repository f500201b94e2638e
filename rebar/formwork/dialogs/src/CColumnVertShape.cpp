/*
 * Edits the end shape of the vertical bars on the fourth tab: for corner, X and Y bars a kind, a
 * cover and a length, plus one bottom cover. The kind decides which boxes of its group are
 * enabled. A group's button opens the anchorage dialog of a separate library, and the length it
 * returns goes into the record and from there back to the page. The picture depends on type and
 * thickness, which belong to the first tab, so it is chosen from the record after that tab has
 * been saved.
 */
#include <cmath>

#include "CColumnSheet.h"
#include "FormworkApp.h"
#include "GeneratorFields.h"
#include "PvReoCommon.h"
#include "ProcAddress.h"
#include "win/text.h"

using namespace FormworkDialogs;
using namespace generator_fields;

namespace {

// Per group: its kind list, cover edit, length edit and anchorage button.
struct Group {
    int kind, cover, length, button;
};
// The groups stand in the order corner, X, Y, which the arrays in the load, save and anchorage
// methods repeat.
constexpr Group kGroups[3] = {{1205, 1206, 1207, 1208}, {1209, 1210, 1211, 1212}, {1213, 1214, 1215, 1216}};
constexpr int32_t kKindTexts[3] = {5967, 5968, 5969};
// The order must match the enum below, which indexes the loaded bitmaps.
constexpr UINT kBitmaps[4] = {197, 194, 196, 195};
enum { kThin, kThick, kTypeOne, kTypeTwo };
constexpr int32_t kStraightEnd = 4;

using AnchorLengthDlgFn = int32_t (*)(HWND, AnchorLengthData*);

}  // namespace

BEGIN_MESSAGE_MAP(CColumnVertShape, CColumnPage)
    ON_WM_DRAWITEM()
    ON_CONTROL_RANGE(CBN_SELCHANGE, 1205, 1205, onKind)
    ON_CONTROL_RANGE(CBN_SELCHANGE, 1209, 1209, onKind)
    ON_CONTROL_RANGE(CBN_SELCHANGE, 1213, 1213, onKind)
    ON_CONTROL_RANGE(BN_CLICKED, 1208, 1208, onAnchorage)
    ON_CONTROL_RANGE(BN_CLICKED, 1212, 1212, onAnchorage)
    ON_CONTROL_RANGE(BN_CLICKED, 1216, 1216, onAnchorage)
END_MESSAGE_MAP()

CColumnVertShape::CColumnVertShape(CColumnSheet* sheet, ColumnData* record, UnitsAndInputs* units)
    : CColumnPage(IDD, sheet, record, units)
{
    for (CEditNew& edit : edits) edit.setInputKind(2);
    for (int i = 0; i < 4; ++i) bitmaps[i] = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kBitmaps[i]));
    picture = bitmaps[kThick];
}

CColumnVertShape::~CColumnVertShape()
{
    // picture only refers to one of these four, so it needs no deletion of its own.
    for (HBITMAP& bitmap : bitmaps)
        if (bitmap) ::DeleteObject(bitmap);
}

void CColumnVertShape::DoDataExchange(CDataExchange* dx)
{
    CColumnPage::DoDataExchange(dx);
    for (int g = 0; g < 3; ++g) {
        DDX_Control(dx, kGroups[g].kind, kinds[g]);
        // Each group takes two neighbouring boxes, cover then length: group 1 has edits[2] and
        // edits[3]. Index 6 is left for the bottom cover.
        DDX_Control(dx, kGroups[g].cover, edits[2 * g]);
        DDX_Control(dx, kGroups[g].length, edits[2 * g + 1]);
    }
    DDX_Control(dx, kBottomCover, edits[6]);
    DDX_Control(dx, kPicture, pictureControl);
}

BOOL CColumnVertShape::OnInitDialog()
{
    CColumnPage::OnInitDialog();
    PrepareDialog(*this, IDD, nullptr);
    return TRUE;
}

void CColumnVertShape::initControls()
{
    // The position in kKindTexts is the value stored as type, because saveToRecord writes the
    // selected index itself.
    for (int32_t id : kKindTexts) {
        const std::u16string text = Text(id, 100);
        for (CComboBoxNew& list : kinds) list.AddString(text.c_str());
    }
}

void CColumnVertShape::loadFromRecord()
{
    const int32_t types[3] = {record->CornerType, record->InterXType, record->InterYType};
    // A type outside 0 to 2 is shown as the first kind, and the next save stores that 0.
    for (int g = 0; g < 3; ++g) kinds[g].SetCurSel(types[g] >= 0 && types[g] <= 2 ? types[g] : 0);
    const double lengths[7] = {record->CornerCover, record->CornerLen,   record->InterXCover, record->InterXLen,
                               record->InterYCover, record->InterYLen,   record->BottomCover};
    for (int i = 0; i < 7; ++i) showLength(edits[i], lengths[i]);
}

void CColumnVertShape::saveToRecord()
{
    int32_t* types[3] = {&record->CornerType, &record->InterXType, &record->InterYType};
    for (int g = 0; g < 3; ++g) {
        const int s = kinds[g].GetCurSel();
        if (s >= 0 && s <= 2) *types[g] = s;
    }
    // Same order as in loadFromRecord; the two lists must change together, or a box would be saved
    // into another box's field.
    double* lengths[7] = {&record->CornerCover, &record->CornerLen,   &record->InterXCover, &record->InterXLen,
                          &record->InterYCover, &record->InterYLen,   &record->BottomCover};
    for (int i = 0; i < 7; ++i) readLength(edits[i], *lengths[i]);
}

void CColumnVertShape::refreshPage()
{
    for (int g = 0; g < 3; ++g) enableGroup(g);
    updatePicture();
}

void CColumnVertShape::enableGroup(int g)
{
    const int s = kinds[g].GetCurSel();
    // Kind 0 uses the cover only, kind 2 the length only, and kind 1 both. The anchorage button
    // goes with the length, since that is the value it fills.
    const BOOL cover = s == 2 ? FALSE : TRUE, length = s == 0 ? FALSE : TRUE;
    if (CWnd* edit = GetDlgItem(kGroups[g].cover)) edit->EnableWindow(cover);
    if (CWnd* edit = GetDlgItem(kGroups[g].length)) edit->EnableWindow(length);
    if (CWnd* button = GetDlgItem(kGroups[g].button)) button->EnableWindow(length);
}

void CColumnVertShape::updatePicture()
{
    // The type overrules the thickness: with type 1 or 2 the result of this comparison is
    // replaced.
    int choice = std::fabs(record->ColThick) < 1e-5 ? kThin : kThick;
    if (record->ColumnType == 1) choice = kTypeOne;
    else if (record->ColumnType == 2) choice = kTypeTwo;
    showPicture(bitmaps[choice]);
}

void CColumnVertShape::onKind(UINT id)
{
    for (int g = 0; g < 3; ++g)
        if (kGroups[g].kind == static_cast<int>(id)) enableGroup(g);
}

void CColumnVertShape::onAnchorage(UINT id)
{
    for (int g = 0; g < 3; ++g)
        if (kGroups[g].button == static_cast<int>(id)) anchorageLength(g);
}

void CColumnVertShape::anchorageLength(int g)
{
    // Stores what is typed on this page first, because loadFromRecord at the end rewrites all its
    // boxes.
    saveToRecord();
    // The concrete class and the diameters as the other pages show them.
    if (GetParent() && sheet) {
        // Page 0 holds the concrete class and page 2 the steel class and diameters. A page that
        // does not exist or has no window is skipped, and the record's values serve instead.
        for (size_t i : {size_t{0}, size_t{2}})
            if (i < sheet->pages.size() && sheet->pages[i] && sheet->pages[i]->GetSafeHwnd())
                sheet->pages[i]->saveToRecord();
    }
    // Read only after the saves above, since these are copies. The lengths are pointers instead,
    // so that the answer lands in the record itself.
    const double diameters[3] = {record->CornerDiam, record->InterXDiam, record->InterYDiam};
    const int32_t types[3] = {record->CornerType, record->InterXType, record->InterYType};
    double* lengths[3] = {&record->CornerLen, &record->InterXLen, &record->InterYLen};
    AnchorLengthData data;
    put(data.steelGrade, get(record->VertClass).c_str());
    put(data.concreteClass, get(record->ElemConcrete).c_str());
    data.diameter = diameters[g] * 1000;  // the dialog works in millimetres
    // Set for kind 2 alone, the kind that has a length but no cover.
    data.lapLength = types[g] == 2 ? 1 : 0;
    data.bondCondition = kStraightEnd;
    // Without the bar edit library or its dialog nothing is shown.
    HMODULE edit = LoadLibraryW(u"PvReoEdit.dll");
    if (!edit) return;
    // Any result other than 1 leaves the length and the page as they are.
    if (auto dialog = GetProcAs<AnchorLengthDlgFn>(edit, "AnchorLengthDlg"); dialog && dialog(m_hWnd, &data) == 1) {
        // The answer is in drawing units; the record keeps metres.
        units->rozmerProUlozeni(win::format(u"%.12g", data.anchorValue).c_str(), lengths[g]);
        // Shows the new length; if the conversion left the field alone, the old one reappears.
        loadFromRecord();
    }
    // Released only now, because the dialog's code has to stay loaded while it runs. The early
    // return above has no library to release.
    FreeLibrary(edit);
}
