// The plotter configuration editor: a property sheet of three tabs (General, Ports, Device) over one
// configuration, which it edits in place, and the Device tab's sub-dialogs of single device properties.
#pragma once

#include <map>

#include "OdSharedPtr.h"
#include "OrvaPC3Api.h"
#include "OvPlotCfg3.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class OvPCfgDlg;
class OvTabDevice;

// What every tab of the sheet answers besides its page.
class ORVA_PC3_API OvBaseTab {
public:
    virtual ~OvBaseTab();
    // Whether the user changed the tab's own control.
    virtual bool isModified() const { return false; }
    // Keeps the sheet and fills the tab from its configuration.
    virtual void initFromSheet(OvPCfgDlg* sheet) { m_sheet = sheet; }
    virtual OvPCfgDlg* sheet() const { return m_sheet; }

protected:
    OvPCfgDlg* m_sheet = nullptr;
};

class ORVA_PC3_API OvTabGeneral : public CPropertyPage, public OvBaseTab {
public:
    enum { IDD = 103 };
    OvTabGeneral();
    bool isModified() const override;
    void initFromSheet(OvPCfgDlg* sheet) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // The display name again, after the file name changed.
    void showDisplayName();

    bool placeholderInserted() const { return m_placeholder; }

private:
    void fillPrinters();

    CString m_description;
    CString m_displayName;
    CString m_info[4];  // kind, driver, driver version, port
    int m_printerIndex = -1;
    bool m_placeholder = false;
};

class ORVA_PC3_API OvTabPorts : public CPropertyPage, public OvBaseTab {
public:
    enum { IDD = 104 };
    OvTabPorts();
    bool isModified() const override;
    void initFromSheet(OvPCfgDlg* sheet) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    int m_choice = 0;  // 0 the printer's port, 1 a file, 2 autospool
    CString m_displayName;
};

// The common base of the Device tab's sub-dialogs: its node, its tab and whether its last exchange changed
// the configuration.
class ORVA_PC3_API OvDeviceSubDlg : public CDialog {
public:
    OvDeviceSubDlg(UINT templateId, int nodeId, OvTabDevice* tab);
    // Enabled, shown and redrawn again, when its window exists.
    virtual void activate();

    int nodeId() const { return m_nodeId; }
    bool modified() const { return m_modified; }
    void clearModified() { m_modified = false; }
    // A sub-dialog is a child of its tab: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    OvPlotCfg3& cfg() const;
    // Its tab takes the new values at once.
    void changed();

    OvTabDevice* m_tab;
    int m_nodeId;
    bool m_modified = false;
};

// The sub-dialog of a tree node (5, 7, 8, 9, 10, 11), null for any other node; not yet created.
ORVA_PC3_API OvDeviceSubDlg* createDeviceSubDlg(int nodeId, OvTabDevice* tab);

class ORVA_PC3_API OvTabDevice : public CPropertyPage, public OvBaseTab {
public:
    enum { IDD = 105 };
    OvTabDevice();
    ~OvTabDevice() override;
    BOOL OnInitDialog() override;

    // The node's label again; with `mark`, a label that changed gets the change mark; with `recurse`,
    // the same for the node's children.
    void updateItem(HTREEITEM item, bool mark, bool recurse);
    // Takes the shown sub-dialog's values into the configuration (a control of it changed).
    void applySelected();
    // The label of a node as the configuration gives it now.
    CString label(int nodeId) const;

    CTreeCtrl& tree() { return m_tree; }
    HTREEITEM node(int nodeId) const { return nodeId > 0 && nodeId < 12 ? m_nodes[nodeId] : nullptr; }
    OvDeviceSubDlg* subDialog(int nodeId) const;

protected:
    afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnSaveAs();
    afx_msg void OnDefaults();
    DECLARE_MESSAGE_MAP()

private:
    // The sub-dialog of the node left is applied, disabled and hidden (with `hide`).
    void apply(HTREEITEM item, bool hide);
    HTREEITEM insert(int nodeId, HTREEITEM parent, bool children);

    CTreeCtrl m_tree;
    CImageList m_images;
    HTREEITEM m_nodes[12] = {};
    std::map<int, OvDeviceSubDlg*> m_subDialogs;
};

class ORVA_PC3_API OvPCfgDlg : public CPropertySheet {
public:
    explicit OvPCfgDlg(CWnd* parent = nullptr);
    ~OvPCfgDlg() override;

    // The configuration to edit (shared with the caller), its file (empty: none yet) and the folder offered
    // for saving a configuration without a file. Clears the modified flag and fills the tabs.
    void setPlotCfg(const OdSharedPtr<OvPlotCfg3>& cfg, const CString& fileName, const CString& saveFolder);
    const CString& fileName() const { return m_fileName; }
    // The file's name and extension, or the printer's name for a configuration without a file.
    CString displayName() const;
    OvPlotCfg3& cfg() const { return *m_cfg; }
    bool isModified() const { return m_modified; }
    void setModified() { m_modified = true; }
    // Asks for a path and writes the configuration there; false when not written.
    bool saveAs();
    // The window title from the display name.
    void updateTitle();

    OvTabGeneral& general() { return m_general; }
    OvTabPorts& ports() { return m_ports; }
    OvTabDevice& device() { return m_device; }

    BOOL OnInitDialog() override;

private:
    OvTabGeneral m_general;
    OvTabPorts m_ports;
    OvTabDevice m_device;
    OvBaseTab* m_tabs[3];
    mutable OdSharedPtr<OvPlotCfg3> m_cfg;  // edited through a const sheet too
    CString m_fileName;
    CString m_saveFolder;
    bool m_modified = false;
};
