// The add-table wizard.
#include "Wizard.h"

#include <string>

#include "Commands.h"
#include "OrvaCommon.h"
#include "OvPlUtils.h"
#include "resource.h"
#include "win/file.h"

namespace {

constexpr int kPages = 5;
// Positions of the two pages that a start choice can leave out; showSteps greys their labels. They
// must stay in line with the page order and with the jumps in OnWizardNext and OnWizardBack.
constexpr int kExistingFileStep = 2;
constexpr int kKindStep = 1;
constexpr char16_t kProduct[] = u"Orvalis";

// A text of the editor's resource group.
OdString text(uint32_t id) {
  std::u16string t;
  PvPrompts::getPrompt(t, id, pse::kResourceModule, 0, true, nullptr);
  return OdString(t.c_str());
}

// Leaving out b passes a null pointer to the format, so such a call needs a text with just one
// placeholder.
OdString formatted(uint32_t id, const char16_t* a, const char16_t* b = nullptr) {
  OdString out;
  out.format(pse::resourceString(id).c_str(), a, b);
  return out;
}

// " Walls " has its first hit at 1 and its last at 5, so five characters are kept. Text of blanks
// alone returns empty before last is looked up.
std::u16string trimmed(const std::u16string& s) {
  const size_t first = s.find_first_not_of(u" \t\r\n");
  if (first == std::u16string::npos) return std::u16string();
  const size_t last = s.find_last_not_of(u" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Changes just A to Z, which is enough to compare extensions; other letters stay as they are.
std::u16string lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return s;
}

// The parts of a path as the runtime's path split gives them.
struct NameParts {
  std::u16string drive, folder, base, extension;
};

// "C:\a\b.ctb" becomes drive "C:", folder "\a\", base "b" and extension ".ctb". The folder keeps
// its closing slash and the extension its dot, so the four parts joined give the path again.
NameParts split(const std::u16string& path) {
  NameParts parts;
  size_t at = 0;
  if (path.size() >= 2 && path[1] == u':') {
    parts.drive = path.substr(0, 2);
    at = 2;
  }
  const size_t slash = path.find_last_of(u"\\/");
  // Without a slash behind the drive, as in "C:b.ctb", the folder stays empty and the file name
  // starts right after the colon.
  if (slash != std::u16string::npos && slash >= at) {
    parts.folder = path.substr(at, slash + 1 - at);
    at = slash + 1;
  }
  const std::u16string file = path.substr(at);
  const size_t dot = file.find_last_of(u'.');
  parts.base = dot == std::u16string::npos ? file : file.substr(0, dot);
  parts.extension = dot == std::u16string::npos ? std::u16string() : file.substr(dot);
  return parts;
}

bool exists(const OdString& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

OdString windowText(CWnd* window) {
  CString t;
  window->GetWindowText(t);
  return OdString(t.GetString());
}

}  // namespace

// ---------------------------------------------------------------- the pages' common part

IMPLEMENT_DYNAMIC(OvPsAddTableWizardPage, CPropertyPage)

OvPsAddTableWizardPage::OvPsAddTableWizardPage(UINT templateId, int position, OvPsAddTableWizard* wizard)
    : CPropertyPage(templateId), m_position(position), m_wizard(wizard) {}

// The page's captions from its template in the editor's resource library.
BOOL OvPsAddTableWizardPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, m_nIDTemplate, pse::kResourceModule, true);
  return TRUE;
}

// Sets the default buttons by position: the first page has no Back, the last has Finish in place
// of Next. Pages that need a narrower set call this first and then set their own, or this call
// would undo theirs.
BOOL OvPsAddTableWizardPage::OnSetActive() {
  const DWORD buttons = m_position == 0           ? PSWIZB_NEXT
                        : m_position == kPages - 1 ? PSWIZB_BACK | PSWIZB_FINISH
                                                   : PSWIZB_BACK | PSWIZB_NEXT;
  wizard().SetWizardButtons(buttons);
  wizard().setTitleFor(m_position);
  showSteps(wizard().m_choice);
  return CPropertyPage::OnSetActive();
}

void OvPsAddTableWizardPage::showSteps(int choice) {
  // Choices 0 and 2 pass over the file page, choice 1 passes over the kind page, and another value
  // gives -1, which matches no step, so all labels stay enabled.
  const int skipped = choice == 0 || choice == 2 ? kExistingFileStep : choice == 1 ? kKindStep : -1;
  for (int step = 0; step < kPages; ++step)
    if (CWnd* label = GetDlgItem(IDC_STEP_FIRST + step)) label->EnableWindow(step != skipped);
}

// UpdateData must come first: on the start page it is what stores the new choice that the jump
// below depends on. Returning -1 stays on the page, a template id jumps to that page, and 0 goes
// to the next one in order.
LRESULT OvPsAddTableWizardPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  const int choice = wizard().m_choice;
  if ((choice == 0 || choice == 2) && m_position == 1) return IDD_WIZARD_NAME;
  if (choice == 1 && m_position == 0) return IDD_WIZARD_FILE;
  return 0;
}

// Mirrors the jumps of OnWizardNext. With choice 0 the way forward is 0, 1, 3, 4, so Back from 3
// must lead to 1; with choice 1 it is 0, 2, 3, 4, so Back from 2 must lead to 0.
LRESULT OvPsAddTableWizardPage::OnWizardBack() {
  if (!UpdateData(TRUE)) return -1;
  const int choice = wizard().m_choice;
  if ((choice == 0 || choice == 2) && m_position == 3) return IDD_WIZARD_KIND;
  if (choice == 1 && m_position == 2) return IDD_WIZARD_START;
  return 0;
}

// ---------------------------------------------------------------- page 1: the start

OvPsAddTableWizardPage1::OvPsAddTableWizardPage1(OvPsAddTableWizard* wizard)
    : OvPsAddTableWizardPage(IDD_WIZARD_START, 0, wizard) {}

BOOL OvPsAddTableWizardPage1::OnInitDialog() {
  OvPsAddTableWizardPage::OnInitDialog();
  // A null list and an empty one count the same: the choice is greyed, in step with the wizard's
  // constructor, which then moves the default away from it.
  const bool pens = wizard().m_pens && !wizard().m_pens->isEmpty();
  if (CWnd* fromPens = GetDlgItem(IDC_START_PENS)) fromPens->EnableWindow(pens);
  showSteps(wizard().m_choice);
  return TRUE;
}

void OvPsAddTableWizardPage1::DoDataExchange(CDataExchange* dx) {
  // Exchanges through a local, so that a real change can be told from a mere visit. Just a change
  // clears m_written, which makes finish build and write the table again.
  int choice = wizard().m_choice;
  DDX_Radio(dx, IDC_START_NEW, choice);
  if (dx->m_bSaveAndValidate && choice != wizard().m_choice) {
    wizard().m_choice = choice;
    wizard().m_written = false;
  }
}

BOOL OvPsAddTableWizardPage1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Updates the labels at the click, while m_choice keeps its old value until UpdateData runs. The
  // subtraction turns the control id into the choice number, so the radio ids must stay
  // consecutive and in the order of the choices.
  if (HIWORD(wParam) == BN_CLICKED && id >= IDC_START_NEW && id <= IDC_START_PEN_FILE) showSteps(id - IDC_START_NEW);
  return OvPsAddTableWizardPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- page 2: the kind

OvPsAddTableWizardPage2::OvPsAddTableWizardPage2(OvPsAddTableWizard* wizard)
    : OvPsAddTableWizardPage(IDD_WIZARD_KIND, 1, wizard) {}

BOOL OvPsAddTableWizardPage2::OnInitDialog() {
  OvPsAddTableWizardPage::OnInitDialog();
  SetDlgItemText(IDC_KIND_INTRO, formatted(133, kProduct).c_str());
  SetDlgItemText(IDC_KIND_COLOR_NOTE, text(135).c_str());
  SetDlgItemText(IDC_KIND_NAMED_NOTE, text(134).c_str());
  return TRUE;
}

void OvPsAddTableWizardPage2::DoDataExchange(CDataExchange* dx) {
  // Works like the start page: another kind means another table and extension, so an earlier write
  // no longer counts.
  int kind = wizard().m_kind;
  DDX_Radio(dx, IDC_KIND_COLOR, kind);
  if (dx->m_bSaveAndValidate && kind != wizard().m_kind) {
    wizard().m_kind = kind;
    wizard().m_written = false;
  }
}

// ---------------------------------------------------------------- page 3: the existing file

OvPsAddTableWizardPage3::OvPsAddTableWizardPage3(OvPsAddTableWizard* wizard)
    : OvPsAddTableWizardPage(IDD_WIZARD_FILE, 2, wizard) {}

BOOL OvPsAddTableWizardPage3::OnSetActive() {
  // The base call offers Next; checkFile then takes it away again if no existing file is named.
  const BOOL result = OvPsAddTableWizardPage::OnSetActive();
  SetDlgItemText(IDC_FILE_PROMPT, text(wizard().m_choice == 3 ? 1135 : 136).c_str());
  checkFile();
  return result;
}

// Runs on each display and each edit of the field. It stores the text as typed and offers Next
// just while that path exists, so the later pages can count on a path that was there when the user
// moved on.
void OvPsAddTableWizardPage3::checkFile() {
  if (CWnd* edit = GetDlgItem(IDC_EXISTING_FILE)) wizard().m_existingPath = windowText(edit);
  const OdString& path = wizard().m_existingPath;
  wizard().SetWizardButtons(!path.isEmpty() && exists(path) ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
  wizard().m_written = false;
}

void OvPsAddTableWizardPage3::browse() {
  const bool pens = wizard().m_choice == 3;
  CFileDialog dialog(TRUE, pens ? u"pcp" : nullptr, u"", OFN_EXPLORER | OFN_FILEMUSTEXIST,
                     text(pens ? 1101 : 1136).c_str(), &wizard());
  if (dialog.DoModal() != IDOK) return;
  // Puts the picked path into the edit field, because checkFile reads the path from there and not
  // from the dialog.
  SetDlgItemText(IDC_EXISTING_FILE, dialog.GetPathName().GetString());
  checkFile();
}

BOOL OvPsAddTableWizardPage3::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_EXISTING_FILE && HIWORD(wParam) == EN_CHANGE) {
    checkFile();
    return TRUE;
  }
  if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
    browse();
    return TRUE;
  }
  return OvPsAddTableWizardPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- page 4: the name

OvPsAddTableWizardPage4::OvPsAddTableWizardPage4(OvPsAddTableWizard* wizard)
    : OvPsAddTableWizardPage(IDD_WIZARD_NAME, 3, wizard) {}

BOOL OvPsAddTableWizardPage4::OnInitDialog() {
  OvPsAddTableWizardPage::OnInitDialog();
  SetDlgItemText(IDC_NAME_PROMPT, text(1131).c_str());
  return TRUE;
}

BOOL OvPsAddTableWizardPage4::OnSetActive() {
  const BOOL result = OvPsAddTableWizardPage::OnSetActive();
  checkName();
  return result;
}

// Offers Next as soon as the text holds more than blanks. Whether it can serve as a file name is
// left to OnWizardNext, so no message interrupts the typing. Clearing m_written makes finish write
// again under the name now in the field.
void OvPsAddTableWizardPage4::checkName() {
  if (CWnd* edit = GetDlgItem(IDC_TABLE_NAME)) wizard().m_typedName = windowText(edit);
  const bool named = !trimmed(std::u16string(wizard().m_typedName.c_str())).empty();
  wizard().SetWizardButtons(named ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
  wizard().m_written = false;
}

LRESULT OvPsAddTableWizardPage4::OnWizardNext() {
  // A copy is checked, since normaliseName changes its argument and m_typedName must stay as
  // typed. The extension is worked out again wherever the name is needed, as the kind can still
  // change.
  OdString name = wizard().m_typedName;
  if (!wizard().normaliseName(name)) {
    // Empties the field after a refused name; checkName then takes over the empty text and removes
    // Next until something new is typed.
    SetDlgItemText(IDC_TABLE_NAME, u"");
    checkName();
    return -1;
  }
  return OvPsAddTableWizardPage::OnWizardNext();
}

BOOL OvPsAddTableWizardPage4::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TABLE_NAME && HIWORD(wParam) == EN_CHANGE) {
    checkName();
    return TRUE;
  }
  return OvPsAddTableWizardPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- page 5: the finish

OvPsAddTableWizardPage5::OvPsAddTableWizardPage5(OvPsAddTableWizard* wizard)
    : OvPsAddTableWizardPage(IDD_WIZARD_FINISH, 4, wizard) {}

BOOL OvPsAddTableWizardPage5::OnSetActive() {
  const BOOL result = OvPsAddTableWizardPage::OnSetActive();
  OvPsAddTableWizard& w = wizard();
  OdString name = w.m_typedName;
  // The result can be ignored here, because the name page lets the user go on just with a name
  // that passes this check.
  w.normaliseName(name);
  OdString summary;
  if (w.m_choice == 2 || w.m_choice == 3)
    summary = formatted(1132, name.c_str());
  else if (w.m_choice == 0)
    summary = w.m_kind == 0 ? formatted(1110, name.c_str(), kProduct) : formatted(1111, name.c_str());
  else
    summary = text(147) + name + text(145) + name + text(146);
  SetDlgItemText(IDC_SUMMARY, summary.c_str());
  // The joined text is a temporary that lives until the call ends, so its pointer is still valid
  // inside SetDlgItemText.
  SetDlgItemText(IDC_NAMED_NOTE, w.m_kind == 1 ? (text(1112) + text(1113)).c_str() : u"");
  return result;
}

BOOL OvPsAddTableWizardPage5::OnWizardFinish() {
  // FALSE keeps the wizard open after a failed build, a refused overwrite or a failed write, so
  // the user can go back and change the input.
  if (!wizard().finish()) return FALSE;
  return OvPsAddTableWizardPage::OnWizardFinish();
}

BOOL OvPsAddTableWizardPage5::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_EDIT_TABLE && HIWORD(wParam) == BN_CLICKED) {
    wizard().editBuiltTable();
    return TRUE;
  }
  return OvPsAddTableWizardPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- the sheet

IMPLEMENT_DYNAMIC(OvPsAddTableWizard, CPropertySheet)
BEGIN_MESSAGE_MAP(OvPsAddTableWizard, CPropertySheet)
  ON_MESSAGE(WM_HELP, OnHelpRequest)
END_MESSAGE_MAP()

OvPsAddTableWizard::OvPsAddTableWizard(const OdString& folder, const OdArray<PenSettings>* pens, bool inches)
    : CPropertySheet(u"", nullptr),
      m_pens(pens),
      m_inches(inches),
      m_folder(folder),
      m_page1(this),
      m_page2(this),
      m_page3(this),
      m_page4(this),
      m_page5(this) {
  // Makes sure the folder can be put straight before a file name: "C:\Styles" becomes
  // "C:\Styles\". An empty folder stays empty, since a lone backslash would mean the root of the
  // drive.
  if (!m_folder.isEmpty() && m_folder[m_folder.getLength() - 1] != u'\\') m_folder += u"\\";
  // Without pens the pen choice is not offered, so a new table is the first choice.
  if (!m_pens || m_pens->isEmpty()) m_choice = 0;
  // In wizard mode DoModal answers ID_WIZFINISH rather than IDOK, which runAddTableWizard relies
  // on.
  SetWizardMode();
  m_psh.dwFlags |= PSH_HASHELP;
  // The order of adding gives the pages their positions 0 to 4 and must match the position each
  // page passes to its base class. The casts give the list one common element type.
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(&m_page1), static_cast<CPropertyPage*>(&m_page2),
                              static_cast<CPropertyPage*>(&m_page3), static_cast<CPropertyPage*>(&m_page4),
                              static_cast<CPropertyPage*>(&m_page5)})
    AddPage(page);
}

OvPsAddTableWizard::~OvPsAddTableWizard() = default;

uint32_t OvPsAddTableWizard::headingText(int position) {
  static constexpr uint32_t kHeadings[kPages] = {1123, 1133, 1124, 1125, 1126};
  // An unknown position gives 0 instead of reading past the array.
  return position >= 0 && position < kPages ? kHeadings[position] : 0;
}

void OvPsAddTableWizard::setTitleFor(int position) { SetWindowText((text(1134) + text(headingText(position))).c_str()); }

BOOL OvPsAddTableWizard::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  PvPrompts::setPropertyPageTitles(this, pse::kResourceModule, true);
  if (CWnd* help = GetDlgItem(IDHELP)) help->EnableWindow(TRUE);
  return result;
}

// Name becomes the trimmed base plus the extension of m_kind. With kind 1, "Walls.CTB" becomes
// "Walls.stb"; with kind 0, "plan.v2" becomes "plan.v2.ctb", because just the two table extensions
// are replaced. Running it on its own result changes nothing. When it returns false, name is left
// as it was.
bool OvPsAddTableWizard::normaliseName(OdString& name) {
  const std::u16string typed = trimmed(std::u16string(name.c_str()));
  if (typed.empty()) return false;
  // Split as wide text: a name with letters outside the narrow code page keeps them.
  const NameParts parts = split(typed);
  // A drive, a folder or a forbidden character would lead out of m_folder or fail as a file name.
  // ".ctb" alone is refused too, as its base is empty.
  const bool valid = parts.drive.empty() && parts.folder.empty() && !parts.base.empty() &&
                     typed.find_first_of(u"\"*/:<>?\\|") == std::u16string::npos;
  if (!valid) {
    const OdString message = formatted(1108, (m_folder + OdString(typed.c_str())).c_str());
    MessageBoxW(m_hWnd, message.c_str(), windowText(this).c_str(), MB_OK | MB_ICONWARNING);
    return false;
  }
  const std::u16string kindExtension = m_kind == 0 ? u".ctb" : u".stb";
  const std::u16string extension = lower(parts.extension);
  const std::u16string result =
      extension == u".ctb" || extension == u".stb" ? parts.base + kindExtension : typed + kindExtension;
  name = OdString(result.c_str());
  return true;
}

// Builds or reads a fresh table at each call and keeps none, so edits survive just through the
// file that editTable writes. Both callers stop on null.
OvPsPlotStyleTablePtr OvPsAddTableWizard::buildTable() {
  switch (m_choice) {
  case 0: return pse::createNewTable(m_kind == 0);
  case 1: return m_existingPath.isEmpty() ? OvPsPlotStyleTablePtr() : OvPlUtils::readTable(m_existingPath);
  case 2: {
    OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
    if (table.isNull())
      MessageBoxW(m_hWnd, pse::resourceString(1106).c_str(), windowText(this).c_str(), MB_OK | MB_ICONWARNING);
    return table;
  }
  default: return OvPsPlotStyleTablePtr();
  }
}

void OvPsAddTableWizard::editBuiltTable() {
  OvPsPlotStyleTablePtr table = buildTable();
  if (table.isNull()) return;
  // Must come before normaliseName, which takes the extension from m_kind: a file read as a named
  // table has to be saved as .stb whatever the kind page says.
  takeKindOf(table);
  OdString name = m_typedName;
  if (!normaliseName(name)) return;
  // On success the edited file is already on disk. Setting m_written keeps finish from building a
  // plain table and writing it over the edits.
  if (pse::editTable(m_folder + name, table.get(), this)) {
    m_resultName = name;
    m_written = true;
  }
}

bool OvPsAddTableWizard::finish() {
  // The edit button has already written the file and set m_resultName for the present input, so
  // there is nothing left to do.
  if (m_written) return true;
  OvPsPlotStyleTablePtr table = buildTable();
  if (table.isNull()) return false;
  takeKindOf(table);
  OdString name = m_typedName;
  if (!normaliseName(name)) return false;
  const OdString path = m_folder + name;
  // Asks just when the target is already there; No returns to the wizard with the file untouched.
  if (exists(path) &&
      MessageBoxW(m_hWnd, text(1051).c_str(), u"Plot Style editor", MB_YESNO | MB_ICONQUESTION) == IDNO)
    return false;
  m_written = OvPlUtils::writeTable(path, table);
  if (!m_written) {
    MessageBoxW(m_hWnd, text(1050).c_str(), windowText(this).c_str(), MB_OK | MB_ICONWARNING);
    return false;
  }
  // Set just after a successful write, so the name handed to the caller belongs to a file that was
  // written. It is the name alone, without the folder.
  m_resultName = name;
  return true;
}

void OvPsAddTableWizard::showHelp() { pse::showHelp(180); }

BOOL OvPsAddTableWizard::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDHELP) {
    showHelp();
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

LRESULT OvPsAddTableWizard::OnHelpRequest(WPARAM, LPARAM) {
  showHelp();
  return TRUE;
}

namespace pse {

bool runAddTableWizard(OdString& fileName, const OdString& folder, const OdArray<PenSettings>* pens, bool inches) {
  // Switches to this module's state before any window is made, so that MFC looks for dialog
  // templates in this library and not in the host program.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  PSEResourceSentry sentry;
  OvPsAddTableWizard wizard(folder, pens, inches);
  // Any other way out leaves the caller's fileName as it was. After Finish it holds the bare file
  // name, which the caller has to join with its folder.
  if (wizard.DoModal() != ID_WIZFINISH) return false;
  fileName = wizard.m_resultName;
  return true;
}

}  // namespace pse
