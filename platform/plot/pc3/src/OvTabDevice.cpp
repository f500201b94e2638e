// The Device tab: the tree of the configuration's device properties, the sub-dialog of the selected node,
// Save As and Defaults.
#include <string>

#include "OrvaPC3EditorApp.h"
#include "OvPCfgDlg.h"
#include "ui/commctl.h"
#include "win/msgbox.h"

namespace {

// The overlay state of the change mark (overlay image 1).
constexpr UINT kChangeMark = 1u << 8;

CString text(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

CString formatted(UINT id, const char16_t* value)
{
    CString s;
    s.Format(text(id), value);
    return s;
}

CString formatted(UINT id, int value)
{
    CString s;
    s.Format(text(id), value);
    return s;
}

CString inAngles(UINT id) { return CString(u" <") + text(id) + CString(u">"); }

// The parent of each node and whether it has children.
struct NodeShape {
    int parent;
    bool children;
};
constexpr NodeShape kShape[12] = {{0, false}, {0, true},  {1, true},  {2, true},  {2, false}, {3, false},
                                  {1, true},  {6, false}, {6, false}, {6, false}, {6, false}, {1, false}};

}  // namespace

BEGIN_MESSAGE_MAP(OvTabDevice, CPropertyPage)
    ON_NOTIFY(TVN_SELCHANGED, 508, OnSelChanged)
    ON_BN_CLICKED(506, OnSaveAs)
    ON_BN_CLICKED(532, OnDefaults)
END_MESSAGE_MAP()

OvTabDevice::OvTabDevice() : CPropertyPage(IDD, 216) {}

OvTabDevice::~OvTabDevice()
{
    for (auto& [id, dialog] : m_subDialogs) {
        if (dialog->m_hWnd) dialog->DestroyWindow();
        delete dialog;
    }
}

OvDeviceSubDlg* OvTabDevice::subDialog(int nodeId) const
{
    auto it = m_subDialogs.find(nodeId);
    return it == m_subDialogs.end() ? nullptr : it->second;
}

CString OvTabDevice::label(int nodeId) const
{
    const OvPlotCfg3& cfg = m_sheet->cfg();
    switch (nodeId) {
    case 1:
        return m_sheet->displayName();
    case 2:
        return text(217);
    case 3: {
        CString s = text(218);
        if (cfg.media.destination && !cfg.media.destination->name.isEmpty())
            s += CString(u" <") + CString(cfg.media.destination->name.c_str()) + CString(u">");
        return s;
    }
    case 4: {
        CString s = text(219);
        if (!cfg.media.size.name.isEmpty()) s += CString(u" ") + formatted(227, cfg.media.size.name.c_str());
        return s;
    }
    case 5:
        return text(221) + inAngles(cfg.media.destination && cfg.media.destination->collating_type != 0 ? 203 : 202);
    case 6:
        return text(220);
    case 7: {
        CString colors;
        colors.Format(text(231), cfg.res_color_mem.num_colors, cfg.res_color_mem.color_depth);
        CString s = text(222) + CString(u" ") + formatted(230, colors.GetString());
        const std::u16string name(cfg.res_color_mem.resolution.name.c_str());
        const size_t cut = name.find_last_of(u'_');
        const bool split = cut != std::u16string::npos && cut > 0;
        const std::u16string before = split ? name.substr(0, cut) : name;
        const std::u16string after = split ? name.substr(cut + 1) : std::u16string();
        if (!before.empty()) s += CString(u" ") + formatted(232, before.c_str());
        if (!after.empty()) s += CString(u" ") + formatted(233, after.c_str());
        return s;
    }
    case 8:
        return text(223) + CString(u" ") + formatted(234, cfg.res_color_mem.preference) + CString(u" ") +
               formatted(235, cfg.res_color_mem.ism_max) + CString(u" ") + formatted(236, cfg.res_color_mem.ole_max);
    case 9:
        return text(224) + inAngles(cfg.meta.truetype_as_text ? 237 : 238);
    case 10:
        return text(228) + inAngles(cfg.res_color_mem.lines_overwrite.value_or(false) ? 239 : 240);
    case 11:
        return text(225);
    default:
        return CString();
    }
}

HTREEITEM OvTabDevice::insert(int nodeId, HTREEITEM parent, bool children)
{
    HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, label(nodeId), nodeId,
                                       nodeId, 0, 0, static_cast<LPARAM>(nodeId), parent, TVI_LAST);
    TVITEMW shape{};
    shape.mask = TVIF_CHILDREN;
    shape.hItem = item;
    shape.cChildren = children ? 1 : 0;
    m_tree.SetItem(&shape);
    m_nodes[nodeId] = item;
    return item;
}

BOOL OvTabDevice::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_tree.SubclassDlgItem(508, this);
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    for (UINT icon : {308u, 301u, 302u, 307u, 306u, 311u, 304u, 309u, 310u, 312u, 313u, 303u})
        m_images.Add(OrvaPC3EditorApp::instance()->LoadIcon(icon));
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);

    const OvPlotCfg3& cfg = m_sheet->cfg();
    insert(1, TVI_ROOT, true);
    insert(2, m_nodes[1], true);
    insert(4, m_nodes[2], false);
    if (cfg.media.destination) {
        insert(3, m_nodes[2], true);
        insert(5, m_nodes[3], false);
    }
    m_tree.Expand(m_nodes[2], TVE_EXPAND);
    insert(6, m_nodes[1], true);
    for (int id : {7, 8, 9}) insert(id, m_nodes[6], false);
    if (cfg.res_color_mem.lines_overwrite) insert(10, m_nodes[6], false);
    insert(11, m_nodes[1], false);
    m_tree.SelectItem(m_nodes[11]);
    m_tree.Expand(m_nodes[1], TVE_EXPAND);
    return TRUE;
}

void OvTabDevice::updateItem(HTREEITEM item, bool mark, bool recurse)
{
    if (!item) return;
    const CString now = label(static_cast<int>(m_tree.GetItemData(item)));
    if (!now.IsEmpty()) {
        const CString old = m_tree.GetItemText(item);
        m_tree.SetItemText(item, now);
        if (mark && now.str() != old.str()) m_tree.SetItemState(item, kChangeMark, TVIS_OVERLAYMASK);
    }
    if (recurse)
        for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
            updateItem(child, mark, true);
}

void OvTabDevice::apply(HTREEITEM item, bool hide)
{
    if (!item) return;
    OvDeviceSubDlg* dialog = subDialog(static_cast<int>(m_tree.GetItemData(item)));
    if (!dialog || !dialog->m_hWnd) return;
    dialog->UpdateData(TRUE);
    if (dialog->modified()) {
        updateItem(item, true, false);
        dialog->clearModified();
        m_sheet->setModified();
    }
    if (hide) {
        dialog->EnableWindow(FALSE);
        dialog->ShowWindow(SW_HIDE);
    }
}

void OvTabDevice::applySelected() { apply(m_tree.GetSelectedItem(), false); }

void OvTabDevice::OnSelChanged(NMHDR* header, LRESULT* result)
{
    auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
    *result = 0;
    apply(change->itemOld.hItem, true);
    HTREEITEM item = change->itemNew.hItem;
    if (!item) return;
    const int id = static_cast<int>(m_tree.GetItemData(item));
    if (OvDeviceSubDlg* known = subDialog(id)) {
        known->activate();
        return;
    }
    OvDeviceSubDlg* dialog = createDeviceSubDlg(id, this);
    if (!dialog) return;
    m_subDialogs[id] = dialog;
    RECT frame{}, size{};
    if (CWnd* placeholder = GetDlgItem(507)) {
        placeholder->GetWindowRect(&frame);
        ScreenToClient(reinterpret_cast<POINT*>(&frame));
    }
    dialog->GetClientRect(&size);
    dialog->SetWindowPos(nullptr, frame.left, frame.top, size.right - size.left, size.bottom - size.top,
                         SWP_NOZORDER);
    dialog->EnableWindow(TRUE);
    dialog->ShowWindow(SW_SHOW);
}

void OvTabDevice::OnSaveAs() { m_sheet->saveAs(); }

void OvTabDevice::OnDefaults()
{
    CString title;
    m_sheet->GetWindowText(title);
    if (MessageBox(text(241), title, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    if (m_sheet->cfg().setToDefault()) {
        m_sheet->setModified();
        updateItem(m_tree.GetRootItem(), true, true);
    }
}
