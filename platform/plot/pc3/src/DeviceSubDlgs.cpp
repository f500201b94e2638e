// The Device tab's sub-dialogs: collation, vector graphics, raster graphics, TrueType text, merge control
// and the printer driver's own properties.
#include <vector>

#include "OvPCfgDlg.h"
#include "print/winspool.h"
#include "ui/controls.h"

namespace {

// Strings come from the current resource handle, so a caller needs the editor's resources
// selected, as PC3ResourceSentry does for the command. The result of LoadString is not checked: an
// id without a string gives an empty text.
CString text(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// The combo box position is itself the stored collating type, 0 or 1. m_index holds it between
// exchanges, so the dialog can be filled again without reading the configuration.
class CCollating : public OvDeviceSubDlg {
public:
    explicit CCollating(OvTabDevice* tab) : OvDeviceSubDlg(110, 5, tab)
    {
        // A configuration without a destination node shows the first entry, and DoDataExchange
        // then has nowhere to store a choice.
        m_index = cfg().media.destination ? cfg().media.destination->collating_type : 0;
    }
    BOOL OnInitDialog() override
    {
        auto* list = static_cast<CComboBox*>(GetDlgItem(526));
        // The entries go in before the base call because its data exchange selects m_index, which
        // needs a filled list. DoDataExchange reads the choice by position, so text 202 must stay
        // first and 203 second.
        list->SetItemData(list->AddString(text(202)), 0);
        list->SetItemData(list->AddString(text(203)), 1);
        return OvDeviceSubDlg::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        auto* list = static_cast<CComboBox*>(GetDlgItem(526));
        if (!dx->m_bSaveAndValidate) {
            list->SetCurSel(m_index);
            return;
        }
        // No selection (-1) counts as 0, so the index into cCollatingName below is 0 or 1.
        const int choice = list->GetCurSel() == 1 ? 1 : 0;
        m_index = choice;
        if (auto& destination = cfg().media.destination) {
            // Compared before the assignment, while the old type is still there. Type and name are
            // then written together so that they keep describing the same choice.
            if (destination->collating_type != choice) m_modified = true;
            destination->collating_type = choice;
            destination->collating_name = OvDestinationNode::cCollatingName[choice];
        }
    }

protected:
    afx_msg void OnSelChange() { changed(); }
    DECLARE_MESSAGE_MAP()

private:
    int m_index = 0;
};

BEGIN_MESSAGE_MAP(CCollating, OvDeviceSubDlg)
    ON_CBN_SELCHANGE(526, OnSelChange)
END_MESSAGE_MAP()

// Shown for information: nothing of it is edited here.
class CVectorGraphics : public OvDeviceSubDlg {
public:
    explicit CVectorGraphics(OvTabDevice* tab) : OvDeviceSubDlg(107, 7, tab) {}
    BOOL OnInitDialog() override
    {
        OvDeviceSubDlg::OnInitDialog();
        // The controls are disabled after the base call has set up the dialog. An id that the
        // template lacks is skipped.
        for (int id : {516, 502, 601, 602, 503, 515, 504, 509})
            if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
        return TRUE;
    }
};

// Three sliders edit three numbers of res_color_mem. m_values keeps the last known positions in
// the order ism_max, ole_max, preference, and a save compares the sliders with them to tell a real
// change from a repeated notification.
class CRasterGraphics : public OvDeviceSubDlg {
public:
    explicit CRasterGraphics(OvTabDevice* tab) : OvDeviceSubDlg(109, 8, tab)
    {
        m_values[0] = cfg().res_color_mem.ism_max;
        m_values[1] = cfg().res_color_mem.ole_max;
        m_values[2] = cfg().res_color_mem.preference;
    }
    BOOL OnInitDialog() override
    {
        // The ranges are set first, since the base call's data exchange places the sliders and a
        // slider limits its position to its range.
        for (int i = 0; i < 3; ++i) slider(i)->SetRange(0, kMaximum[i], TRUE);
        return OvDeviceSubDlg::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        if (!dx->m_bSaveAndValidate) {
            for (int i = 0; i < 3; ++i) slider(i)->SetPos(m_values[i]);
            return;
        }
        int now[3];
        for (int i = 0; i < 3; ++i) now[i] = slider(i)->GetPos();
        // Scroll messages also arrive when no position differs, and those must not mark the
        // configuration modified. With {2, 3, 50} stored, a move of the second slider to 5 gives
        // {2, 5, 50}: all three fields are written and m_modified is set.
        if (now[0] == m_values[0] && now[1] == m_values[1] && now[2] == m_values[2]) return;
        for (int i = 0; i < 3; ++i) m_values[i] = now[i];
        cfg().res_color_mem.ism_max = now[0];
        cfg().res_color_mem.ole_max = now[1];
        cfg().res_color_mem.preference = now[2];
        m_modified = true;
    }

protected:
    // The message's own position is ignored, because DoDataExchange reads all three sliders again.
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) { changed(); }
    DECLARE_MESSAGE_MAP()

private:
    // kIds, kMaximum and m_values share one index: entry 1 is control 525, with the range 0 to 6,
    // for ole_max. A reordering must change all three arrays and the field assignments together.
    static constexpr int kIds[3] = {505, 525, 501};
    static constexpr int kMaximum[3] = {6, 6, 100};
    CSliderCtrl* slider(int i) const { return static_cast<CSliderCtrl*>(GetDlgItem(kIds[i])); }
    int m_values[3] = {};
};

BEGIN_MESSAGE_MAP(CRasterGraphics, OvDeviceSubDlg)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

// A pair of radio buttons over one yes-or-no field; a click takes the choice at once.
class RadioPairDlg : public OvDeviceSubDlg {
public:
    // The second button must have the id firstId + 1, as OnCommand tests just these two; for 603
    // they are 603 and 604.
    RadioPairDlg(UINT templateId, int nodeId, OvTabDevice* tab, int firstId)
        : OvDeviceSubDlg(templateId, nodeId, tab), m_firstId(firstId)
    {
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        // On a save DDX_Radio overwrites m_choice, so the old value is kept to call store() for a
        // real change only.
        const int before = m_choice;
        DDX_Radio(dx, m_firstId, m_choice);
        if (dx->m_bSaveAndValidate && m_choice != before) {
            store(m_choice);
            m_modified = true;
        }
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const int id = LOWORD(wParam);
        // Clicks on the pair are consumed here and turned into changed(). Every other command goes
        // on to the base class.
        if (HIWORD(wParam) == BN_CLICKED && (id == m_firstId || id == m_firstId + 1)) {
            changed();
            return TRUE;
        }
        return OvDeviceSubDlg::OnCommand(wParam, lParam);
    }

protected:
    // Writes the field for the chosen button. In both derived dialogs 0, the first button, means
    // yes and 1 means no.
    virtual void store(int choice) = 0;
    int m_choice = 0;

private:
    int m_firstId;
};

class CTrueType : public RadioPairDlg {
public:
    // The choice is set in the constructor body because the base class starts it at 0, and it must
    // be right before the window's first data exchange.
    explicit CTrueType(OvTabDevice* tab) : RadioPairDlg(111, 9, tab, 603) { m_choice = cfg().meta.truetype_as_text ? 0 : 1; }

protected:
    void store(int choice) override { cfg().meta.truetype_as_text = choice == 0; }
};

class CMergeCtrl : public RadioPairDlg {
public:
    explicit CMergeCtrl(OvTabDevice* tab) : RadioPairDlg(112, 10, tab, 605)
    {
        // lines_overwrite is optional: only a present value of false selects the second button. A
        // missing value and true both give 0.
        m_choice = cfg().res_color_mem.lines_overwrite && !*cfg().res_color_mem.lines_overwrite ? 1 : 0;
    }
    BOOL OnInitDialog() override
    {
        RadioPairDlg::OnInitDialog();
        EnableWindow(cfg().res_color_mem.lines_overwrite.has_value());
        return TRUE;
    }

protected:
    void store(int choice) override { cfg().res_color_mem.lines_overwrite = choice == 0; }
};

// The printer driver's own dialog over the configuration's whole settings block.
class CCustomProp : public OvDeviceSubDlg {
public:
    explicit CCustomProp(OvTabDevice* tab) : OvDeviceSubDlg(108, 11, tab) {}

protected:
    afx_msg void OnProperties()
    {
        // The driver dialog starts from the configuration's settings; without a block there is
        // nothing to hand it.
        const OdArray<unsigned char> block = cfg().toDevMode();
        if (block.isEmpty()) return;
        // A modifiable copy, since the printer functions take the name as a non-const pointer.
        std::u16string name(cfg().meta.win_device_name.c_str());
        HANDLE printer = nullptr;
        if (!OpenPrinterW(name.data(), &printer, nullptr) || !printer) return;
        // The driver may answer a block of its own size: the output holds the larger of both.
        const LONG size = DocumentPropertiesW(m_hWnd, printer, name.data(), nullptr, nullptr, 0);
        std::vector<unsigned char> input(block.getPtr(), block.getPtr() + block.size());
        std::vector<unsigned char> output(std::max<size_t>(input.size(), size > 0 ? static_cast<size_t>(size) : 0));
        // DM_IN_PROMPT shows the driver's dialog with the input block as its starting values, and
        // DM_OUT_BUFFER writes the outcome to the output. Only IDOK means the user accepted it; a
        // cancel or an error leaves the configuration untouched.
        const LONG answer = DocumentPropertiesW(m_hWnd, printer, name.data(), reinterpret_cast<PDEVMODEW>(output.data()),
                                                reinterpret_cast<PDEVMODEW>(input.data()),
                                                DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
        if (answer == IDOK) {
            bool changedSettings = false;
            // The sheet is marked modified only if the block was taken over and differed, so OK
            // without an edit does not cause a save.
            if (cfg().updateFromDevMode(*reinterpret_cast<const DEVMODEW*>(output.data()), cfg().meta.win_device_name,
                                        changedSettings) &&
                changedSettings)
                m_tab->sheet()->setModified();
            m_tab->updateItem(m_tab->tree().GetRootItem(), true, true);
        }
        // Reached for every answer of the driver, so the handle opened above is released after a
        // cancel too.
        ClosePrinter(printer);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCustomProp, OvDeviceSubDlg)
    ON_BN_CLICKED(517, OnProperties)
END_MESSAGE_MAP()

}  // namespace

// The template id given to CDialog is only remembered here; the window is made later, by
// createDeviceSubDlg.
OvDeviceSubDlg::OvDeviceSubDlg(UINT templateId, int nodeId, OvTabDevice* tab)
    : CDialog(templateId, tab), m_tab(tab), m_nodeId(nodeId)
{
}

OvPlotCfg3& OvDeviceSubDlg::cfg() const { return m_tab->sheet()->cfg(); }

// Controls report a change here and the tab does the applying, so the handlers above write no
// configuration field themselves.
void OvDeviceSubDlg::changed() { m_tab->applySelected(); }

void OvDeviceSubDlg::activate()
{
    // Without a window there is nothing to show.
    if (!m_hWnd) return;
    EnableWindow(TRUE);
    ShowWindow(SW_SHOWNORMAL);
    Invalidate();
    UpdateWindow();
}

// Maps a node of the device tree to its sub-dialog. Null means either a node without one or a
// window that could not be created. The node ids must match those passed in the constructors
// above.
OvDeviceSubDlg* createDeviceSubDlg(int nodeId, OvTabDevice* tab)
{
    OvDeviceSubDlg* dialog = nullptr;
    switch (nodeId) {
    case 5: dialog = new CCollating(tab); break;
    case 7: dialog = new CVectorGraphics(tab); break;
    case 8: dialog = new CRasterGraphics(tab); break;
    case 9: dialog = new CTrueType(tab); break;
    case 10: dialog = new CMergeCtrl(tab); break;
    case 11: dialog = new CCustomProp(tab); break;
    default: return nullptr;
    }
    // Creation is a separate step after construction, because it calls the virtual OnInitDialog,
    // which needs the finished derived object.
    if (!dialog->Create(dialog->m_nIDTemplate, tab)) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}
