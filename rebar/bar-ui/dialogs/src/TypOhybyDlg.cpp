/*
 * Lets the user pick a shape type from a fixed set of thumbnails. ChooseShapeType hands over the
 * group and the current type and runs the dialog; OnInitDialog then gives each thumbnail its type
 * through typeOf and marks the current one. A click comes back as a message that
 * PreTranslateMessage turns into m_selectedType, and the caller's variable changes only when the
 * dialog ends with OK.
 */
#include "TypOhybyDlg.h"

#include <iterator>

#include "ContextHelp.h"
#include "DialogTexts.h"

// Entry i is the control bound to pictures[i]. The order need not match kTypes, because typeOf
// searches by control id.
const int CTypOhybyDlg::kPictureIds[kPictures] = {1097, 1095, 1093, 1117, 1112, 1091, 1089, 1087, 1086,
                                                  1084, 1083, 1082, 1081, 1080, 1078, 1077, 1076, 1075,
                                                  1074, 1073, 1072, 1071, 1069, 1067, 1062};

namespace {

// The types by control, in the order of the thumbnails on the dialog (type 21 stands between 9 and 10).
struct Row {
    int control;
    // Zero means the thumbnail has no type in that group. The restricted columns leave out 16, 66
    // and 67 and move the later types up, so control 1086 gives 16 or 66 normally but 17 or 68
    // when restricted.
    int32_t group0, group0Restricted, group1, group1Restricted, group2;
};
const Row kTypes[] = {
    {1062, 1, 1, 50, 50, 100},   {1067, 2, 2, 51, 51, 101},   {1069, 3, 3, 52, 52, 102},
    {1071, 4, 4, 53, 53, 103},   {1072, 5, 5, 54, 54, 104},   {1073, 6, 6, 55, 55, 105},
    {1074, 7, 7, 56, 56, 106},   {1075, 8, 8, 57, 57, 107},   {1076, 9, 9, 58, 58, 108},
    {1077, 21, 21, 59, 59, 109}, {1078, 10, 10, 60, 60, 110}, {1080, 11, 11, 61, 61, 111},
    {1081, 12, 12, 62, 62, 112}, {1082, 13, 13, 63, 63, 113}, {1083, 14, 14, 64, 64, 114},
    {1084, 15, 15, 65, 65, 115}, {1086, 16, 17, 66, 68, 116}, {1087, 17, 18, 67, 69, 117},
    {1089, 18, 19, 68, 0, 118},  {1091, 19, 20, 69, 0, 119},  {1112, 20, 0, 0, 0, 120},
    {1117, 0, 0, 0, 0, 121},     {1093, 0, 0, 0, 0, 122},     {1095, 0, 0, 0, 0, 123},
    {1097, 0, 0, 0, 0, 0},
};

}  // namespace

CTypOhybyDlg::CTypOhybyDlg(int32_t placementKind, CWnd* parent)
    : CDialog(IDD, parent), m_placementKind(placementKind)
{
}

CTypOhybyDlg::~CTypOhybyDlg() = default;

void CTypOhybyDlg::setGroupAndType(int32_t group, int32_t type)
{
    m_shapeGroup = group;
    m_selectedType = type;
}

bool CTypOhybyDlg::restricted(int32_t placementKind)
{
    return placementKind == 1 || placementKind == 6 || placementKind == 9;
}

// Gives 0 for an unknown control or group, the same value as an empty thumbnail. Group 2 has one
// column because the placement kind makes no difference there.
int32_t CTypOhybyDlg::typeOf(int controlId, int32_t group, int32_t placementKind)
{
    const bool r = restricted(placementKind);
    for (const Row& row : kTypes) {
        if (row.control != controlId) continue;
        switch (group) {
        case 0: return r ? row.group0Restricted : row.group0;
        case 1: return r ? row.group1Restricted : row.group1;
        case 2: return row.group2;
        default: return 0;
        }
    }
    return 0;
}

BEGIN_MESSAGE_MAP(CTypOhybyDlg, CDialog)
    ON_BN_CLICKED(1003, onHelp)
END_MESSAGE_MAP()

void CTypOhybyDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kPictures; ++i) DDX_Control(dx, kPictureIds[i], pictures[i]);
}

BOOL CTypOhybyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    const bool r = restricted(m_placementKind);
    // The types left out for this laying kind fall back to the group's first.
    switch (m_shapeGroup) {
    case 0:
        // Zero is replaced too, since markSelected skips it and no thumbnail would be marked.
        if (m_selectedType == 0 || (r && m_selectedType == 16)) m_selectedType = 1;
        break;
    case 1:
        if (m_selectedType == 0 || (r && (m_selectedType == 66 || m_selectedType == 67))) m_selectedType = 50;
        break;
    case 2:
        if (m_selectedType == 0) m_selectedType = 100;
        break;
    default: break;
    }
    // For a group outside 0 to 2 the thumbnails get no types and the caption stays as it was.
    if (m_shapeGroup >= 0 && m_shapeGroup <= 2) {
        for (int i = 0; i < kPictures; ++i)
            pictures[i].setShapeType(typeOf(kPictureIds[i], m_shapeGroup, m_placementKind));
        SetWindowText(DbTextIn(5152 + m_shapeGroup, 201).c_str());
    }
    markSelected();
    return TRUE;
}

void CTypOhybyDlg::markSelected()
{
    for (CTtObr& picture : pictures)
        if (picture.getShapeType() != 0 && picture.getShapeType() == m_selectedType) {
            picture.setDisplayFlag(true);
            return;
        }
}

// Clears every thumbnail rather than just the marked one, so no record of the marked one is
// needed.
void CTypOhybyDlg::clearSelectionMarks()
{
    for (CTtObr& picture : pictures) picture.setDisplayFlag(false);
}

// A thumbnail reports its click here before it marks itself.
BOOL CTypOhybyDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_SHAPE_TYPE_PICKED) return CDialog::PreTranslateMessage(msg);
    m_selectedType = static_cast<int32_t>(msg->lParam);
    clearSelectionMarks();
    // Only wParam 1 closes the dialog; with another value the type is kept and the user can go on
    // choosing.
    if (msg->wParam == 1) EndDialog(IDOK);
    return TRUE;
}

void CTypOhybyDlg::onHelp()
{
    if (m_shapeGroup >= 0 && m_shapeGroup <= 2) ShowHelpTopic(m_hWnd, 8 + m_shapeGroup);
}

// On cancel, type is left untouched. On OK it can differ from the input without a click: type 0 in
// group 1 comes back as 50.
bool ChooseShapeType(CWnd* page, int32_t placementKind, int32_t group, int32_t& type)
{
    CTypOhybyDlg dialog(placementKind, page);
    dialog.setGroupAndType(group, type);
    if (dialog.DoModal() != IDOK) return false;
    type = dialog.selectedType();
    return true;
}
