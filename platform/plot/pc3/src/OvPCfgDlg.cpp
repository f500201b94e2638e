// The configuration sheet and its General and Ports tabs.
#include "OvPCfgDlg.h"

#include <vector>

#include "OrvaPC3EditorApp.h"
#include "OvPrnHelper.h"
#include "print/winspool.h"
#include "ui/afxdlgs.h"
#include "ui/controls.h"
#include "win/msgbox.h"
#include "win/registry.h"

namespace {

// Used for titles and labels as well as for format strings, whose placeholders must fit the
// arguments that the callers pass to Format.
CString text(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// The name and extension of a path, without its folder.
CString fileNameOf(const CString& path)
{
    const size_t slash = path.str().find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : CString(path.str().substr(slash + 1));
}

// The icon of the configuration's kind in static 315: a Windows printer, or any other device.
void showKindIcon(CWnd& page, const OvPlotCfg3& cfg)
{
    if (auto* icon = static_cast<CStatic*>(page.GetDlgItem(315)))
        icon->SetIcon(OrvaPC3EditorApp::instance()->LoadIcon(cfg.meta.win_device_name.isEmpty() ? 305 : 301));
}

// The printers of one enumeration, at level 5 under the Wine compatibility layer, else at level 1.
void appendPrinters(DWORD flags, std::vector<CString>& names)
{
    HKEY wine = nullptr;
    // The existence of the key is the whole test; no value is read from it.
    const bool level5 = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wine\\Wine\\Config", 0, KEY_READ, &wine) == ERROR_SUCCESS;
    if (wine) RegCloseKey(wine);
    const DWORD level = level5 ? 5 : 1;
    DWORD needed = 0, count = 0;
    // The first call has no buffer and only reports the bytes needed. Zero means there are no
    // printers of this kind.
    EnumPrintersW(flags, nullptr, level, nullptr, 0, &needed, &count);
    if (needed == 0) return;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, level, buffer.data(), needed, &needed, &count)) return;
    for (DWORD i = 0; i < count; ++i) {
        // The records differ by level, so the cast must match the level asked for. The names point
        // into the buffer, and are copied into the list before it goes.
        const char16_t* name = level5 ? reinterpret_cast<PRINTER_INFO_5W*>(buffer.data())[i].pPrinterName
                                      : reinterpret_cast<PRINTER_INFO_1W*>(buffer.data())[i].pName;
        if (name) names.emplace_back(name);
    }
}

}  // namespace

OvBaseTab::~OvBaseTab() = default;

// ---------------------------------------------------------------- sheet

OvPCfgDlg::OvPCfgDlg(CWnd* parent) : CPropertySheet(u"Caption", parent), m_tabs{&m_general, &m_ports, &m_device}
{
    // Removes the Apply button, so the sheet is closed with OK or Cancel only.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_general);
    AddPage(&m_ports);
    AddPage(&m_device);
}

OvPCfgDlg::~OvPCfgDlg() = default;

// Has to run before DoModal, as the pages read the configuration when their windows are made. The
// modified mark is cleared and each tab reloads its copies, so the sheet can be given another
// configuration.
void OvPCfgDlg::setPlotCfg(const OdSharedPtr<OvPlotCfg3>& cfg, const CString& fileName, const CString& saveFolder)
{
    if (cfg.get() != m_cfg.get()) m_cfg = cfg;
    m_fileName = fileName;
    m_saveFolder = saveFolder;
    m_modified = false;
    for (OvBaseTab* tab : m_tabs) tab->initFromSheet(this);
}

// The file name wins over the printer name: C:\plots\a4.pc3 shows as a4.pc3, and a configuration
// not yet saved shows its Windows printer.
CString OvPCfgDlg::displayName() const
{
    if (!m_fileName.IsEmpty()) return fileNameOf(m_fileName);
    return CString(m_cfg.isNull() ? std::u16string() : std::u16string(m_cfg->meta.win_device_name.c_str()));
}

void OvPCfgDlg::updateTitle()
{
    CString title;
    title.Format(text(102), displayName().GetString());
    SetWindowText(title);
}

BOOL OvPCfgDlg::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (auto* help = static_cast<CButton*>(GetDlgItem(9))) help->SetIcon(OrvaPC3EditorApp::instance()->LoadIcon(2502));
    SetActivePage(0);
    // The title needs the sheet's window, so the caption from the constructor stands until this
    // point.
    updateTitle();
    return TRUE;
}

bool OvPCfgDlg::saveAs()
{
    CFileDialog dialog(FALSE, u"pc3", m_fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, text(206), this);
    // With a file name the dialog opens at that file; only an unsaved configuration needs the save
    // folder.
    if (m_fileName.IsEmpty()) dialog.m_ofn.lpstrInitialDir = m_saveFolder;
    if (dialog.DoModal() != IDOK) return false;
    const CString path = dialog.GetPathName();
    if (!m_cfg->write(OdString(path.GetString()))) {
        CString title;
        GetWindowText(title);
        MessageBox(text(201), title, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Taken over only after a successful write, so a cancel or an error leaves the sheet's file
    // name as it was. The title, the General tab and the device tree show that name and are then
    // refreshed.
    m_fileName = path;
    updateTitle();
    m_general.showDisplayName();
    // The device tree's top node is the configuration's name too.
    if (m_device.m_hWnd) m_device.updateItem(m_device.node(1), false, false);
    return true;
}

// ---------------------------------------------------------------- General

OvTabGeneral::OvTabGeneral() : CPropertyPage(IDD, 208) {}

bool OvTabGeneral::isModified() const
{
    // Asks the description edit box for its own modify flag. A page that was never opened has no
    // window and counts as unmodified.
    return m_hWnd && SendDlgItemMessage(510, EM_GETMODIFY) != 0;
}

void OvTabGeneral::initFromSheet(OvPCfgDlg* sheet)
{
    OvBaseTab::initFromSheet(sheet);
    const OvMetaNode& meta = sheet->cfg().meta;
    m_description = CString(meta.config_description.c_str());
    m_displayName = sheet->displayName();
    // A Windows printer is described by one fixed text, any other device by its family and model
    // names.
    if (!meta.win_device_name.isEmpty()) {
        m_info[0] = text(209);
    } else {
        m_info[0].Format(text(210), meta.localized_family_name.c_str(), meta.localized_model_name.c_str());
    }
    m_info[1] = fileNameOf(CString(meta.driver_pathname.c_str()));
    m_info[2] = text(211) + CString(meta.driver_version.c_str());
    m_info[3] = text(213);
    // Autospool comes before plot to file, and both before the printer's ports. The ports are
    // looked up only when neither applies and there is a Windows printer. OvTabPorts uses the same
    // order.
    if (meta.config_autospool) {
        m_info[3] += text(214);
    } else if (sheet->cfg().io.plot_to_file) {
        m_info[3] += text(215);
    } else if (!meta.win_device_name.isEmpty()) {
        OvPrnRecord printer(meta.win_device_name);
        OdString ports;
        if (printer.isOpen() && printer.getPorts(ports)) m_info[3] += CString(ports.c_str());
    }
}

void OvTabGeneral::showDisplayName()
{
    m_displayName = m_sheet->displayName();
    // The member is always updated, so a page whose window is made later still shows the new name.
    if (m_hWnd) ::SetDlgItemTextW(m_hWnd, 513, m_displayName);
}

void OvTabGeneral::fillPrinters()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(2501));
    if (!list) return;
    std::vector<CString> names;
    // Local printers come first, then network, shared and connected ones, gathered by a second
    // enumeration into the same list.
    appendPrinters(PRINTER_ENUM_LOCAL, names);
    appendPrinters(PRINTER_ENUM_NETWORK | PRINTER_ENUM_SHARED | PRINTER_ENUM_CONNECTIONS, names);
    for (const CString& name : names) list->AddString(name);
    const OdString& device = m_sheet->cfg().meta.win_device_name;
    m_printerIndex = -1;
    if (!device.isEmpty()) {
        m_printerIndex = list->FindString(-1, device.c_str());
        // A configuration may name a printer that this computer lacks. A placeholder built from
        // text 103 then goes in at the top, so that the box still shows the name.
        if (m_printerIndex < 0) {
            CString placeholder;
            placeholder.Format(text(103), device.c_str());
            m_printerIndex = list->InsertString(0, placeholder);
            m_placeholder = true;
        }
        list->SetCurSel(m_printerIndex);
    }
    // The list only informs: it is disabled once the configuration's printer is selected.
    list->EnableWindow(FALSE);
}

BOOL OvTabGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    showKindIcon(*this, m_sheet->cfg());
    // Runs after the base call, whose data exchange meets a list that is still empty; fillPrinters
    // therefore makes the selection itself.
    fillPrinters();
    return TRUE;
}

void OvTabGeneral::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, 510, m_description);
    DDX_Text(dx, 513, m_displayName);
    for (int i = 0; i < 4; ++i) DDX_Text(dx, 520 + i, m_info[i]);
    DDX_CBIndex(dx, 2501, m_printerIndex);
    // Of all the fields exchanged here only the description goes back to the configuration.
    // Comparing it first keeps a plain page change from marking the sheet modified.
    if (dx->m_bSaveAndValidate && m_sheet) {
        OdString& stored = m_sheet->cfg().meta.config_description;
        if (OdString(m_description.GetString()) != stored) {
            stored = OdString(m_description.GetString());
            m_sheet->setModified();
        }
    }
}

// ---------------------------------------------------------------- Ports

OvTabPorts::OvTabPorts() : CPropertyPage(IDD, 212) {}

bool OvTabPorts::isModified() const
{
    // Compares the buttons with the last exchanged choice: for m_choice 1, button 529 should be
    // checked, and if it is not, the user has picked another one.
    return m_hWnd && IsDlgButtonChecked(528 + m_choice) != BST_CHECKED;
}

void OvTabPorts::initFromSheet(OvPCfgDlg* sheet)
{
    OvBaseTab::initFromSheet(sheet);
    m_displayName = sheet->displayName();
    const OvPlotCfg3& cfg = sheet->cfg();
    // The two flags become one choice: 2 for autospool, 1 for plot to file, 0 for the port. If
    // both flags are set, autospool wins and the choice is 2.
    m_choice = cfg.meta.config_autospool ? 2 : cfg.io.plot_to_file ? 1 : 0;
}

BOOL OvTabPorts::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    showKindIcon(*this, m_sheet->cfg());
    return TRUE;
}

void OvTabPorts::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    // DDX_Radio replaces m_choice on a save, so the earlier value is needed to detect a change.
    const int before = m_choice;
    DDX_Radio(dx, 528, m_choice);
    // Fetched again on each exchange, since a save under another name may have changed it.
    m_displayName = m_sheet ? m_sheet->displayName() : m_displayName;
    DDX_Text(dx, 513, m_displayName);
    if (dx->m_bSaveAndValidate && m_sheet && m_choice != before) {
        // Both flags are written from the one choice, so at most one is set afterwards: 2 gives
        // autospool alone, 1 plot to file alone, and 0 clears both.
        m_sheet->cfg().meta.config_autospool = m_choice == 2;
        m_sheet->cfg().io.plot_to_file = m_choice == 1;
        m_sheet->setModified();
    }
}
