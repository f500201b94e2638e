/*
 * Runs the attach form from the choice of file to the stored result. OnInitDialog takes the
 * selected reference or goes through browse and chooseReferenceFile, then fills the controls from
 * the registry settings and XREFTYPE. UpdateData moves values between controls and members, so
 * code that needs what the user has just entered calls it first. A file whose extension shows it
 * to be no drawing ends the dialog with IDOK without passing through OnOK. For a drawing, OnOK
 * checks the input, hands the placement to the shared XRefParameters and saves the choices for the
 * next time.
 */
#include "AttachDialog.h"

#include "AttachDialogSettings.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "DbUnitsConversion.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "OvXRef.h"
#include "ReferencePreviews.h"
#include "sds.h"
#include "win/text.h"

namespace {

constexpr int kNameBox = 60544;
constexpr int kBrowseButton = 60545;
constexpr int kPathTypeBox = 60547;
constexpr int kAttachRadio = 60549;
constexpr int kOverlayRadio = 60550;
constexpr int kLocationCheck = 60552;
// In x, y, z order: the exchange pairs each id with the member of the same index, and OnOK builds
// the point from those members in turn.
constexpr int kInsertionEdits[3] = {60554, 60556, 60558};
constexpr int kScaleCheck = 60560;
constexpr int kScaleEdits[3] = {60562, 60564, 60566};
constexpr int kRotationCheck = 60568;
constexpr int kRotationEdit = 60570;
constexpr int kUnitNameText = 60574;
constexpr int kUnitFactorText = 60575;
constexpr int kHelpButton = 9;

const char16_t* const kTolvane = u"TOLVANERES";
const char16_t* const kHost = u"ORVARES";

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

// The extension from the last '.', or empty.
std::u16string extensionOf(const std::u16string& path) {
  const size_t dot = path.rfind(u'.');
  return dot == std::u16string::npos ? std::u16string() : path.substr(dot);
}

// Case is ignored, so .DWG counts. These kinds keep the dialog open for the placement; a browsed
// file of another kind, such as .pdf, ends it.
bool isDrawingKind(const std::u16string& extension) {
  for (const char16_t* kind : {u".dwg", u".dwf", u".dgn"})
    if (win::compareNoCase(extension, kind) == 0) return true;
  return false;
}

// The folder part of a path, separator included; the host answers in Windows form or the platform's.
size_t folderEnd(const std::u16string& path) {
  // For C:\refs\a.dwg the last separator is at 7 and the answer is 8: substr(0, 8) is the folder,
  // substr(8) the name a.dwg. Without a separator the answer is 0 and the whole text is the name.
  const size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? 0 : cut + 1;
}

std::u16string hostText(uint32_t id) { return __ResourceString(id, kHost).str(); }

}  // namespace

BEGIN_MESSAGE_MAP(AttachDialog, CDialog)
  ON_BN_CLICKED(kLocationCheck, OnLocationOnScreen)
  ON_BN_CLICKED(kScaleCheck, OnScaleOnScreen)
  ON_BN_CLICKED(kRotationCheck, OnRotationOnScreen)
  ON_BN_CLICKED(kBrowseButton, OnBrowse)
  ON_CBN_SELCHANGE(kPathTypeBox, OnPathTypeChanged)
  ON_CBN_SELCHANGE(kNameBox, OnNameChanged)
  ON_BN_CLICKED(kHelpButton, OnHelp)
  ON_MESSAGE(WM_HELP, OnHelpRequest)
END_MESSAGE_MAP()

AttachDialog::AttachDialog(OdEdCommandContext* context, XRefParameters* parameters, CListCtrl* references,
                           CWnd* parent)
    : CDialog(IDD, parent), m_references(references), m_context(context), m_parameters(parameters) {}

// Without the variable service the value is not touched, so callers set their fallback before the
// call. showUnits alone looks at the result.
int32_t AttachDialog::intVar(const char16_t* name, int32_t& value) {
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(m_context);
  return sysvars ? sysvars->getInt(name, value) : RTERROR;
}

void AttachDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kNameBox, m_names);
  DDX_Control(dx, kPathTypeBox, m_pathTypes);
  // The check boxes are exchanged before the edits. An edit that holds no number stops the
  // exchange, and by then the on-screen flags have been read.
  DDX_Check(dx, kRotationCheck, m_rotationOnScreen);
  DDX_Check(dx, kLocationCheck, m_locationOnScreen);
  DDX_Check(dx, kScaleCheck, m_scaleOnScreen);
  DDX_Check(dx, kOverlayRadio, m_overlay);
  for (int i = 0; i < 3; ++i) DDX_Text(dx, kInsertionEdits[i], m_insertion[i]);
  for (int i = 0; i < 3; ++i) DDX_Text(dx, kScaleEdits[i], m_scale[i]);
  DDX_Text(dx, kRotationEdit, m_rotation);
}

BOOL AttachDialog::OnInitDialog() {
  // The base call runs a first exchange that puts the members' starting values into the controls;
  // browse reads them back below.
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), IDD, kTolvane, true);

  // The reference selected in the explorer's list, else a file browsed for at once.
  int row = -1;
  if (m_references && m_references->GetSelectionMark() != -1 && m_references->GetSelectedCount() > 0) {
    POSITION position = m_references->GetFirstSelectedItemPosition();
    row = m_references->GetNextSelectedItem(position);
  }
  if (row >= 0) {
    const std::u16string name = static_cast<const char16_t*>(m_references->GetItemText(row, 0));
    int index = m_names.FindStringExact(-1, name.c_str());
    if (index < 0) {
      index = m_names.AddString(name.c_str());
      // Remembered so that a later browse replaces this entry. A name the box already held is not
      // marked and stays.
      m_addedIndex = index;
    }
    m_names.SetCurSel(index);
    const std::u16string saved = static_cast<const char16_t*>(m_references->GetItemText(row, 6));
    m_chosenPath = OvString(std::u16string_view(saved));
    const std::u16string extension = extensionOf(saved);
    if (!extension.empty()) {
      // Name site with saved path C:\refs\site.dwg gives site.dwg. A saved path without an
      // extension skips this, and the form opens.
      m_parameters->SetFileName(OvString(std::u16string_view(name + extension)));
      // An underlay or image needs none of the drawing's placement: attached as chosen.
      if (!isDrawingKind(extension)) {
        // EndDialog goes past OnOK, so no placement, XREFTYPE or registry setting is written on
        // this way out.
        EndDialog(IDOK);
        return TRUE;
      }
    }
  } else if (!browse()) {
    EndDialog(IDCANCEL);
    return TRUE;
  } else if (m_ended) {
    return TRUE;
  }

  // The position in this box is the number OnOK passes to setPathType and saves, and position 1 is
  // the one checked against DWGTITLED, so the order has to hold.
  for (const char16_t* kind : {u"Full Path", u"Relative Path", u"No Path"}) m_pathTypes.AddString(kind);
  m_pathTypes.SetCurSel(0);

  HKEY key = nullptr;
  // The call opens the key or makes it, so a first run comes through here too. If it fails, the
  // starting values stay: location picked on screen, scale and rotation typed, full path.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
    const AttachDialogSettings settings = readAttachDialogSettings(key);
    RegCloseKey(key);
    m_scaleOnScreen = settings.scaleOnScreen;
    m_rotationOnScreen = settings.rotationOnScreen;
    m_locationOnScreen = settings.locationOnScreen;
    // Stays 0 without the variable service, so a saved relative path (1) then falls back to the
    // full path (0).
    int32_t titled = 0;
    intVar(u"DWGTITLED", titled);
    // A relative path needs the drawing's own folder.
    m_pathTypes.SetCurSel(settings.retainPath == 1 && titled == 0 ? 0 : settings.retainPath);
  }

  int32_t referenceType = 0;
  intVar(u"XREFTYPE", referenceType);
  m_overlay = referenceType != 0 ? 1 : 0;
  // The members must be complete before this call, which writes them to the controls. The radio
  // pair is set separately because the exchange covers just the overlay button.
  UpdateData(FALSE);
  CheckRadioButton(kAttachRadio, kOverlayRadio, m_overlay ? kOverlayRadio : kAttachRadio);
  followOnScreenFlags();

  showUnits();
  PvPrompts::updateDialogTitle(GetSafeHwnd());
  return TRUE;
}

void AttachDialog::followOnScreenFlags() {
  // Each flag rules its own edits: picking on screen makes them read-only and disabled, typing
  // opens them again. The flags come from the members, so after a click an exchange has to run
  // first.
  const struct {
    int flag;
    const int* edits;
    int count;
  } groups[] = {{m_locationOnScreen, kInsertionEdits, 3}, {m_scaleOnScreen, kScaleEdits, 3},
                {m_rotationOnScreen, &kRotationEdit, 1}};
  for (const auto& group : groups) {
    for (int i = 0; i < group.count; ++i) {
      auto* edit = static_cast<CEdit*>(GetDlgItem(group.edits[i]));
      if (!edit) continue;
      edit->SetReadOnly(group.flag != 0);
      edit->EnableWindow(group.flag == 0);
    }
  }
}

void AttachDialog::OnLocationOnScreen() {
  // One exchange reads all three check boxes and one pass sets all the edits, so the scale and
  // rotation handlers can simply call this one.
  UpdateData(TRUE);
  followOnScreenFlags();
}
void AttachDialog::OnScaleOnScreen() { OnLocationOnScreen(); }
void AttachDialog::OnRotationOnScreen() { OnLocationOnScreen(); }

int32_t AttachDialog::chooseReferenceFile(int32_t overlay, OvString& path) {
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(m_context);
  IOrvaIOManager* io = getIOManagerInterface(m_context);
  IOrvaServicesManager* services = getServicesManagerInterface(m_context);
  if (!sysvars || !io) return RTCAN;
  int32_t filedia = 1, cmdactive = 0, lispMore = 0;
  sysvars->getInt(u"FILEDIA", filedia);
  sysvars->getInt(u"CMDACTIVE", cmdactive);
  sysvars->getInt(u"LISPCOMMANDHASMORE", lispMore);

  // Of CMDACTIVE only the bit of value 4 counts: 1 or 2 still leads to the file dialog, 5 asks on
  // the command line.
  if (filedia == 0 || (cmdactive & 4) != 0 || lispMore != 0) {
    const std::u16string prompt = hostText(overlay ? 34698 : 34699);
    for (;;) {
      std::u16string answer;
      if (io->getString(true, prompt.c_str(), answer) != RTNORM) return RTCAN;
      if (!answer.empty() && answer[0] == u'~') break;  // to the file dialog
      // The name plan becomes plan.dwg, while plan.dgn is kept. If the file is not found, the loop
      // reports the completed name and asks again.
      if (answer.find(u'.') == std::u16string::npos) answer += u".dwg";
      std::u16string found;
      if (io->findFile(answer.c_str(), found) != RTNORM) {
        io->printMessage(win::format(hostText(33689).c_str(), answer.c_str()).c_str());
        continue;
      }
      if (found.empty()) return RTCAN;
      path = OvString(std::u16string_view(found));
      m_chosenPath = path;
      const size_t cut = folderEnd(found);
      if (cut == 0) return RTNORM;
      sds_resbuf folder{};
      folder.restype = RTSTR;
      // rstring is a writable pointer, so the folder goes into a local string that lives through
      // setVar. The separator is kept: C:\refs\a.dwg gives C:\refs\.
      std::u16string text = found.substr(0, cut);
      folder.resval.rstring = text.data();
      return sysvars->setVar(u"XREFSAVEPATH", &folder);
    }
  }

  std::u16string start;
  sysvars->getString(u"XREFSAVEPATH", start);
  if (start.empty()) start = OrvaSharedGlobals::GetLastOpenFilePath();
  OdString raster;
  GetRasterFileFilter(raster);
  const std::u16string images = raster.isEmpty() ? std::u16string() : u",Image files|;" + u16(raster) + u";";
  const std::u16string filter =
      win::format(u"Standard Drawing File|dwg,DWF file|dwf,DGN file|dgn,PDF file|pdf%s", images.c_str());
  const std::u16string title = hostText(overlay ? 34516 : 34515);
  sds_resbuf result{};
  result.restype = -1;
  const int32_t rc = io->fileDialog(title.c_str(), start.c_str(), filter.c_str(), 1024, &result, 1645, nullptr, 1);
  std::u16string chosen;
  // The text is copied before the result is released, and rc is tested after the release so that a
  // cancelled dialog's result is released as well.
  if (rc == RTNORM && result.restype == RTSTR && result.resval.rstring) chosen = result.resval.rstring;
  if (services) services->releaseResult(&result);
  if (rc != RTNORM) return RTCAN;
  if (!chosen.empty()) {
    path = OvString(std::u16string_view(chosen));
    m_chosenPath = path;
  }
  const std::u16string full = u16(path);
  if (const size_t cut = folderEnd(full)) {
    const std::u16string folder = full.substr(0, cut);
    sds_resbuf value{};
    value.restype = RTSTR;
    std::u16string text = folder;
    value.resval.rstring = text.data();
    sysvars->setVar(u"XREFSAVEPATH", &value);
    if (win::compareNoCase(folder, start) == 0) path = OvString(std::u16string_view(full.substr(cut)));
  }
  return RTNORM;
}

bool AttachDialog::browse() {
  // The overlay choice selects the prompt or title of the file question, so the radio button is
  // read before asking.
  UpdateData(TRUE);
  OvString chosen;
  if (chooseReferenceFile(m_overlay, chosen) != RTNORM) return false;
  const std::u16string text = u16(chosen);
  if (!isDrawingKind(extensionOf(text))) {
    EndDialog(IDOK);
    // Tells OnInitDialog that the dialog is over, because the answer true is also given for a
    // drawing. The file name is still stored below.
    m_ended = true;
  }
  m_parameters->SetFileName(OvString(std::u16string_view(text.substr(folderEnd(text)))));
  if (text.empty()) return false;
  // The dialog's own earlier entry is replaced, not kept beside the new one.
  if (m_addedIndex >= 0) m_names.DeleteString(UINT(m_addedIndex));
  m_addedIndex = m_names.AddString(text.c_str());
  m_names.SetCurSel(m_addedIndex);
  return true;
}

void AttachDialog::OnBrowse() {
  if (browse()) showUnits();
}

void AttachDialog::OnPathTypeChanged() {
  if (m_pathTypes.GetCurSel() != 1) return;
  int32_t titled = 0;
  intVar(u"DWGTITLED", titled);
  if (titled != 0) return;
  std::u16string text = __ResourceString(10072, kTolvane).str();
  if (text.empty()) text = u"The drawing has no file yet, so no path can be relative to it.";
  AfxMessageBox(text.c_str(), MB_OK);
  // Setting the selection from code sends no change notification, so this does not call the
  // handler again.
  m_pathTypes.SetCurSel(0);
}

void AttachDialog::OnNameChanged() { showUnits(); }

void AttachDialog::showUnits() {
  int32_t units = 0;
  if (intVar(u"INSUNITS", units) != RTNORM) return;
  // The text ids run parallel to the unit codes: INSUNITS 4 takes text 2823. This name is shown
  // even when no entry is selected.
  SetDlgItemText(kUnitNameText, hostText(uint32_t(2819 + units)).c_str());
  const int selected = m_names.GetCurSel();
  if (selected < 0) return;
  CString name;
  m_names.GetLBText(selected, name);
  // Stays 0 when there is no drawing, no block of that name or the lookup throws; the factor is
  // then worked out from unit code 0.
  int32_t blockUnits = 0;
  // The command's own drawing comes first; the current document's is used when the context gives
  // none.
  OdDbDatabase* db = m_context ? OdDbDatabase::cast(m_context->baseDatabase()).get() : nullptr;
  if (!db) db = curDoc() ? curDoc()->database() : nullptr;
  if (db) {
    try {
      OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
      const OdDbObjectId id = table->getAt(OdString(static_cast<const char16_t*>(name)));
      if (!id.isNull()) blockUnits = int32_t(OdDbBlockTableRecordPtr(id.safeOpenObject())->blockInsertUnits());
    } catch (const OdError&) {
      blockUnits = 0;  // a name no record can have
    }
  }
  SetDlgItemText(kUnitFactorText, win::format(u"%.6f", oddbUnitsConversion(blockUnits, units)).c_str());
}

void AttachDialog::OnOK() {
  // A number the edits do not hold keeps the dialog open on that edit (the exchange has said so).
  if (!UpdateData(TRUE)) return;
  const int selected = m_names.GetCurSel();
  CString name;
  if (selected >= 0) m_names.GetLBText(selected, name);
  const int pathType = m_pathTypes.GetCurSel();
  // Without a selected name nothing goes to the parameters, but XREFTYPE and the settings are
  // still saved and the dialog ends with IDOK.
  if (selected >= 0 && !name.IsEmpty()) {
    double rotation = 0.0;
    IOrvaServicesManager* services = getServicesManagerInterface(m_context);
    int32_t angleUnits = 0;
    intVar(u"AUNITS", angleUnits);
    // The angle is checked before the first setter, so a bad one leaves the placement in the
    // parameters as it was. It is read in the AUNITS format; when it is to be picked on screen the
    // text is ignored and 0 is passed.
    if (!m_rotationOnScreen &&
        (!services || services->angleToReal(static_cast<const char16_t*>(m_rotation), angleUnits, &rotation) != RTNORM)) {
      // An angle the host cannot read is not taken as 0: the dialog stays open on it.
      if (CWnd* edit = GetDlgItem(kRotationEdit)) GotoDlgCtrl(edit);
      return;
    }
    m_parameters->setInsertionPoint(OdGePoint3d(m_insertion[0], m_insertion[1], m_insertion[2]));
    m_parameters->SetScale(OdGeScale3d(m_scale[0], m_scale[1], m_scale[2]));
    m_parameters->setOverlay(m_overlay == 1);
    m_parameters->setInsertionPointOnScreen(m_locationOnScreen == 1);
    m_parameters->setScaleOnScreen(m_scaleOnScreen == 1);
    m_parameters->setRotationOnScreen(m_rotationOnScreen == 1);
    if (pathType >= 0 && pathType <= 2) m_parameters->setPathType(pathType);
    m_parameters->setRotation(rotation);
  }
  if (IOrvaSysvarManager* sysvars = getSysvarManagerInterface(m_context)) {
    sds_resbuf type{};
    type.restype = RTSHORT;
    type.resval.rint = m_overlay == 1 ? 1 : 0;
    sysvars->setVar(u"XREFTYPE", &type);
  }
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
    AttachDialogSettings settings;
    settings.scaleOnScreen = m_scaleOnScreen;
    settings.rotationOnScreen = m_rotationOnScreen;
    // No selection is -1 and is saved as 0, the full path.
    settings.retainPath = pathType < 0 ? 0 : pathType;
    settings.locationOnScreen = m_locationOnScreen;
    writeAttachDialogSettings(key, settings);
    RegCloseKey(key);
  }
  EndDialog(IDOK);
}

void AttachDialog::OnHelp() { LocalSearch::CommandRefHelp(GetSafeHwnd(), 0); }

// F1 arrives as WM_HELP and gets the same help as the button; TRUE marks it as handled.
LRESULT AttachDialog::OnHelpRequest(WPARAM, LPARAM) {
  OnHelp();
  return TRUE;
}
