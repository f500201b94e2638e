/*
 * Edits the drawing settings of one TZDataNetDraw record on two tab pages, one for meshes and one
 * for binder meshes. Both pages run the same NetDrawPage code; a Layout table supplies the control
 * ids and the pointers to the record members that differ. The constructor copies the record into
 * the page, the handlers change the copies and refresh the previews, and OnApply writes them back.
 * The line type list is filled when a page is shown, so until then the stored name is the valid
 * one.
 */
#include "NetDrawSheet.h"

#include <algorithm>

#include "CallFunctions.h"
#include "ConcreteFrame.h"
#include "DescMasks.h"
#include "TZDataNet.h"

namespace {
constexpr int32_t kMeshMasks = 1;

// The list the line type callback fills, set only for the duration of the call.
CComboBox* g_lineTypeTarget = nullptr;
// The callback has no parameter for a context, so the combo box reaches it through
// g_lineTypeTarget.
void appendLineType(const char16_t* name)
{
    if (g_lineTypeTarget && name) g_lineTypeTarget->AddString(name);
}
}  // namespace

// What distinguishes one page from the other. The tables below are initialised by position, so a
// member moved or added here must be moved or added in both of them.
struct NetDrawPage::Layout {
    UINT templateId;
    int32_t kind;  // 0 meshes, 1 binder meshes
    UINT markSample, mask, lineTypes, lineTypeButton, outline, inCutThin, inCutThick, rowAsOne, rowOfMeshes,
        viewDiagonal, viewCircle;
    // Number of meshes drawn in the two row previews, 5 for meshes and 3 for binder meshes.
    int32_t rowCount;
    // The radio buttons, each group's first carrying its value: outline, mark in view, row in view, in cut.
    UINT radios[10];
    // How many entries of radios are in use: 9 on the mesh page, all 10 on the binder page, which
    // has a fourth outline choice.
    int radioCount;
    // groupStarts[i], fields[i] and m_values[i] belong together, so the groups must be listed in
    // the same order in both arrays.
    UINT groupStarts[4];
    int32_t TZDataNetDraw::* fields[4];
    const char16_t* (TZDataNetDraw::*lineType)() const;
    void (TZDataNetDraw::*setLineType)(const char16_t*);
    const char16_t* (TZDataNetDraw::*maskText)() const;
    void (TZDataNetDraw::*setMaskText)(const char16_t*);
};

namespace {
// Ids such as 1071 to 1076 occur in both tables without conflict, because each page is a dialog
// window of its own.
const NetDrawPage::Layout kMeshLayout{
    NetDraw::IDD, 0, 1077, 1079, 1004, 1002, 1104, 1093, 1092, 1096, 1097, 1100, 1101, 5,
    {1046, 1047, 1048, 1071, 1072, 1073, 1074, 1075, 1076}, 9, {1046, 1071, 1073, 1075},
    {&TZDataNetDraw::NetDraw, &TZDataNetDraw::NetDrawInView, &TZDataNetDraw::NetRowDrawInView,
     &TZDataNetDraw::NetDrawInCut},
    &TZDataNetDraw::getNetInCutLineType, &TZDataNetDraw::setNetInCutLineType, &TZDataNetDraw::getNetInCutMask,
    &TZDataNetDraw::setNetInCutMask};
const NetDrawPage::Layout kBinderLayout{
    NetDrawBinder::IDD, 1, 1083, 1084, 1005, 1003, 1105, 1095, 1094, 1098, 1099, 1102, 1103, 3,
    {1049, 1052, 1053, 1054, 1071, 1072, 1073, 1074, 1075, 1076}, 10, {1049, 1071, 1073, 1075},
    {&TZDataNetDraw::BinderNetDraw, &TZDataNetDraw::BinderNetDrawInView, &TZDataNetDraw::BinderNetRowDrawInView,
     &TZDataNetDraw::BinderNetDrawInCut},
    &TZDataNetDraw::getBinderNetInCutLineType, &TZDataNetDraw::setBinderNetInCutLineType,
    &TZDataNetDraw::getBinderNetInCutMask, &TZDataNetDraw::setBinderNetInCutMask};
}  // namespace

// ---------------------------------------------------------------- NetDrawPage

BEGIN_MESSAGE_MAP(NetDrawPage, WhiteConcretePage)
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(1046, onOutline)
    ON_BN_CLICKED(1047, onOutline)
    ON_BN_CLICKED(1048, onOutline)
    ON_BN_CLICKED(1049, onOutline)
    ON_BN_CLICKED(1052, onOutline)
    ON_BN_CLICKED(1053, onOutline)
    ON_BN_CLICKED(1054, onOutline)
    ON_BN_CLICKED(1002, onLineType)
    ON_BN_CLICKED(1003, onLineType)
    ON_BN_CLICKED(1009, onMask)
END_MESSAGE_MAP()

NetDrawPage::NetDrawPage(const Layout& layout, TZDataNetDraw* record)
    : WhiteConcretePage(layout.templateId), m_layout(layout), m_record(record), m_outline(layout.kind),
      m_inCutThin(0, layout.kind), m_inCutThick(3, layout.kind), m_rowAsOne(0, layout.rowCount),
      m_rowOfMeshes(1, layout.rowCount), m_viewDiagonal(0), m_viewCircle(1)
{
    // The record is used without a null check; SheetNetDraw creates no pages when it has none.
    for (int i = 0; i < 4; ++i) m_values[i] = record->*(layout.fields[i]);
    m_mask.setMask((record->*(layout.maskText))());
    // Needs m_values[0] from the loop above. The preview has no window yet, so setMode just stores
    // the mode for the first painting.
    m_outline.setMode(m_values[0]);
    m_markSample.setShapeFlag(&m_square);
}

void NetDrawPage::DoDataExchange(CDataExchange* dx)
{
    WhiteConcretePage::DoDataExchange(dx);
    const Layout& l = m_layout;
    DDX_Control(dx, l.markSample, m_markSample);
    DDX_Control(dx, l.mask, m_mask);
    DDX_Control(dx, l.lineTypes, m_lineTypes);
    DDX_Control(dx, l.outline, m_outline);
    DDX_Control(dx, l.inCutThin, m_inCutThin);
    DDX_Control(dx, l.inCutThick, m_inCutThick);
    DDX_Control(dx, l.rowAsOne, m_rowAsOne);
    DDX_Control(dx, l.rowOfMeshes, m_rowOfMeshes);
    DDX_Control(dx, l.viewDiagonal, m_viewDiagonal);
    DDX_Control(dx, l.viewCircle, m_viewCircle);
    for (int i = 0; i < l.radioCount; ++i) DDX_Control(dx, static_cast<int>(l.radios[i]), m_radios[i]);
    for (int i = 0; i < 4; ++i) DDX_Control(dx, 1122 + i, m_boxes[i]);
    DDX_Control(dx, 1126, m_labels[0]);
    DDX_Control(dx, 1127, m_labels[1]);
    DDX_CBIndex(dx, static_cast<int>(l.lineTypes), m_lineTypeIndex);
    for (int i = 0; i < 4; ++i) DDX_Radio(dx, static_cast<int>(l.groupStarts[i]), m_values[i]);
}

BOOL NetDrawPage::OnInitDialog()
{
    WhiteConcretePage::OnInitDialog();
    TranslateConcreteDialog(*this, m_layout.templateId);
    return TRUE;
}

void NetDrawPage::onOutline()
{
    // The clicked button reaches m_values[0] through this exchange, and the preview needs the new
    // value. On the mesh page, value 1 shows the outline without the dotted extents.
    UpdateData(TRUE);
    m_outline.setMode(m_values[0]);
}

void NetDrawPage::OnShowWindow(BOOL show, UINT status)
{
    WhiteConcretePage::OnShowWindow(show, status);
    // Collects the user's choices on hiding as well as on showing. The UpdateData(FALSE) at the
    // end would otherwise put older radio values back over newer ones.
    UpdateData(TRUE);
    if (!show) return;
    // Rebuilt at each showing: line types added to the drawing meanwhile appear.
    CString name;
    // A negative index means that nothing is selected yet, so the name comes from the record.
    // Later the selected name is carried over instead of the index, because a new line type can
    // shift the positions: what was entry 2 may come back as entry 3.
    if (m_lineTypeIndex < 0) {
        const char16_t* stored = (m_record->*(m_layout.lineType))();
        name = stored ? stored : u"";
    } else {
        m_lineTypes.GetLBText(m_lineTypeIndex, name);
    }
    refillLineTypes(name);
    UpdateData(FALSE);
}

void NetDrawPage::refillLineTypes(const CString& name)
{
    m_lineTypes.ResetContent();
    g_lineTypeTarget = &m_lineTypes;
    CallGetLineType(appendLineType);
    g_lineTypeTarget = nullptr;
    // A name that is not found falls back to the first entry. The index is 0 even when the list
    // came back empty, which is why OnApply compares it with the item count.
    m_lineTypeIndex = 0;
    const int count = m_lineTypes.GetCount();
    for (int i = 0; i < count; ++i) {
        CString item;
        m_lineTypes.GetLBText(i, item);
        if (item == name) {
            m_lineTypeIndex = i;
            break;
        }
    }
}

void NetDrawPage::onLineType()
{
    UpdateData(TRUE);
    char16_t buffer[kLineTypeBuffer] = {};
    if (m_lineTypeIndex >= 0) {
        CString selected;
        m_lineTypes.GetLBText(m_lineTypeIndex, selected);
        // Cuts a long name so that the last element of the buffer stays free for the terminating
        // zero.
        const int n = std::min(selected.GetLength(), kLineTypeBuffer - 1);
        std::copy(selected.GetString(), selected.GetString() + n, buffer);
    }
    CallLineTypeDlg(buffer);
    buffer[kLineTypeBuffer - 1] = 0;
    // The list is rebuilt, since the set of line types may have changed while the dialog was open,
    // and the name left in the buffer becomes the selection.
    refillLineTypes(CString(buffer));
    SetFocus();
    UpdateData(FALSE);
}

void NetDrawPage::onMask()
{
    CString caption;
    m_mask.GetWindowText(caption);
    SelDescMask dialog(m_mask.mask(), caption.GetString(), 0, 0, 0, this, kMeshMasks);
    // The chosen mask stays in the control until OnApply copies it to the record.
    if (dialog.DoModal() == IDOK) m_mask.setMask(dialog.selectedMask());
}

BOOL NetDrawPage::OnApply()
{
    // A page that was never opened has no window to exchange data with; its m_values still hold
    // what the constructor read, so storing them changes nothing.
    if (GetSafeHwnd()) UpdateData(TRUE);
    for (int i = 0; i < 4; ++i) m_record->*(m_layout.fields[i]) = m_values[i];
    // A list never filled (its page never shown, or no line types) keeps the stored name.
    if (GetSafeHwnd() && m_lineTypeIndex >= 0 && m_lineTypeIndex < m_lineTypes.GetCount()) {
        CString name;
        m_lineTypes.GetLBText(m_lineTypeIndex, name);
        (m_record->*(m_layout.setLineType))(name.GetString());
    }
    (m_record->*(m_layout.setMaskText))(m_mask.mask());
    return WhiteConcretePage::OnApply();
}

NetDraw::NetDraw(TZDataNetDraw* record) : NetDrawPage(kMeshLayout, record) {}
NetDrawBinder::NetDrawBinder(TZDataNetDraw* record) : NetDrawPage(kBinderLayout, record) {}

// ---------------------------------------------------------------- SheetNetDraw

BEGIN_MESSAGE_MAP(SheetNetDraw, ConcreteTabSheet)
    ON_BN_CLICKED(1006, onNothing)
END_MESSAGE_MAP()

SheetNetDraw::SheetNetDraw(TZDataNetDraw* record, CWnd* parent) : ConcreteTabSheet(IDD, 0, parent)
{
    // The sheet stays without pages, as the page constructor reads the record at once.
    if (!record) return;
    addPage(new NetDraw(record));
    addPage(new NetDrawBinder(record));
}
