/*
 * Runs MATERIALS as a loop of modal dialogs: a pass ended by Apply asks for objects and gives them
 * the chosen material, then the dialog opens again. The dialog's handlers find a material by the
 * text of the selected list entry, used as a key in the material dictionary, so a material's own
 * name and its key have to stay equal. Creating, editing and deleting change the drawing at once,
 * whatever closes the dialog later. Apply touches no entity itself: it leaves an id and a flag
 * that the command reads once the window is gone.
 */
#include "PvMaterialsDialog.h"

#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbMaterial.h"
#include "OrvaCommon.h"
#include "OvEdSelectionSet.h"
#include "PvEditMaterialDialog.h"
#include "PvRender.h"
#include "win/msgbox.h"

namespace {

// The drawing's material dictionary; one made under the named objects when a drawing has none and it is
// to be written.
OdDbDictionaryPtr materialDictionary(OdDbDatabase* db, OdDb::OpenMode mode) {
  // The database's own id is tried first, then the ACAD_MATERIAL entry of the named objects
  // dictionary. With neither there and a mode other than kForWrite the result is null, so callers
  // test it before use.
  OdDbObjectId id = db->getMaterialDictionaryId();
  OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  if (id.isNull() && !named.isNull()) id = named->getAt(OdString(u"ACAD_MATERIAL"));
  if (id.isNull()) {
    if (mode != OdDb::kForWrite || named.isNull()) return OdDbDictionaryPtr();
    // Opened for read above; adding an entry needs write access.
    named->upgradeOpen();
    OdDbDictionaryPtr made = OdDbDictionary::createObject();
    named->setAt(OdString(u"ACAD_MATERIAL"), made);
    return made;
  }
  return OdDbDictionary::cast(id.openObject(mode));
}

// Names for which the Delete button stays disabled.
bool isStandardMaterial(const OdString& name) {
  return name == OdString(u"ByBlock") || name == OdString(u"ByLayer") || name == OdString(u"Global");
}

}  // namespace

void PvMaterialsCommand::execute(OdEdCommandContext* context) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
  if (!db) return;
  // Declared outside the loop so that the module's resources stay current for each dialog made in
  // it.
  PvRenderResources resources;
  for (;;) {
    // A new dialog for each pass, so applyFlag starts false and the list is read afresh. Closing
    // it by anything but Apply ends the command.
    PvMaterialsDialog dialog(context);
    if (dialog.DoModal() != IDOK || !dialog.applyFlag) break;
    OvEdSelectionSetPtr set;
    const std::u16string prompt = pvRenderText(4016, u"Select object(s):");
    // A cancelled or failed selection changes nothing and leads back to the dialog, not out of the
    // command.
    if (ovedSSGet(prompt.c_str(), u"&", nullptr, set) != RTNORM || set.isNull()) continue;
    for (const OvEdSelectionEntry& entry : set->entries()) {
      if (entry.objectId.isNull()) continue;  // a place left by a removed entry
      OdDbEntityPtr entity = OdDbEntity::cast(entry.objectId.safeOpenObject(OdDb::kForWrite));
      if (entity.isNull()) throw OdError_NotThatKindOfClass();
      entity->setMaterial(dialog.chosenMaterial, true);
    }
  }
}

BEGIN_MESSAGE_MAP(PvMaterialsDialog, CDialog)
  ON_LBN_SELCHANGE(1010, OnSelectionChange)
  ON_BN_CLICKED(1017, OnCreateMaterial)
  ON_BN_CLICKED(1018, OnEditMaterial)
  ON_BN_CLICKED(1023, OnApply)
  ON_BN_CLICKED(1046, OnDelete)
END_MESSAGE_MAP()

PvMaterialsDialog::PvMaterialsDialog(OdEdCommandContext* commandContext, CWnd* parent)
    : CDialog(IDD, parent), context(commandContext) {}

OdDbDatabase* PvMaterialsDialog::database() const {
  OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  return dbContext ? dbContext->database() : nullptr;
}

void PvMaterialsDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1010, materialList);
  DDX_Control(dx, 1046, deleteButton);
}

BOOL PvMaterialsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, kPvRenderContext, true);
  // Set after the general text call, so this caption is the one that stays.
  SetWindowText(pvRenderText(4014, u"New Material").c_str());
  fillMaterialList();
  // Nothing is selected in a list just filled; OnSelectionChange enables the button later.
  deleteButton.EnableWindow(FALSE);
  return TRUE;
}

// Emptying the list also drops its selection, so a handler that refills it leaves no material
// chosen.
void PvMaterialsDialog::fillMaterialList() {
  materialList.ResetContent();
  OdDbDatabase* db = database();
  if (!db) return;
  OdDbDictionaryPtr materials = materialDictionary(db, OdDb::kForRead);
  if (materials.isNull()) return;
  for (OdDbDictionaryIteratorPtr it = materials->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
    try {
      OdDbMaterialPtr material = OdDbMaterial::cast(it->getObject(OdDb::kForRead));
      if (!material.isNull()) materialList.AddString(material->name().c_str());
    } catch (const OdError&) {
      // An entry that cannot be read is left out.
    }
  }
}

// When nothing is selected, name is left as the caller passed it.
bool PvMaterialsDialog::selectedName(OdString& name) const {
  const int at = materialList.GetCurSel();
  if (at == LB_ERR) return false;
  CString text;
  materialList.GetText(at, text);
  name = OdString(text.GetString());
  return true;
}

void PvMaterialsDialog::OnSelectionChange() {
  OdString name;
  // The order of the two tests matters: selectedName fills the name that isStandardMaterial then
  // reads.
  deleteButton.EnableWindow(selectedName(name) && !isStandardMaterial(name));
}

void PvMaterialsDialog::OnCreateMaterial() {
  OdDbDatabase* db = database();
  if (!db) return;
  // The new material belongs to no dictionary until OK, so a cancelled edit just lets it go. The
  // dictionary is likewise opened for write only after OK, and cancelling cannot create one.
  OdDbMaterialPtr material = OdDbMaterial::cast(OdDbMaterial::desc()->create());
  material->setName(OdString(pvRenderText(4015, u"NewMaterial")));
  PvEditMaterialDialog edit(material, context, this);
  if (edit.DoModal() != IDOK) return;
  OdDbDictionaryPtr materials = materialDictionary(db, OdDb::kForWrite);
  if (materials.isNull()) return;
  materials->setAt(material->name(), material);
  fillMaterialList();
}

void PvMaterialsDialog::OnEditMaterial() {
  OdDbDatabase* db = database();
  OdString name;
  if (!db || !selectedName(name)) return;
  OdDbDictionaryPtr materials = materialDictionary(db, OdDb::kForWrite);
  OdDbMaterialPtr material = materials.isNull() ? OdDbMaterialPtr() : OdDbMaterial::cast(materials->getAt(name, OdDb::kForRead));
  if (material.isNull()) return;
  // The edit works on a clone, so Cancel leaves the drawing's material as it was.
  OdDbMaterialPtr copy = OdDbMaterial::cast(material->clone());
  PvEditMaterialDialog edit(copy, context, this);
  if (edit.DoModal() == IDOK) {
    materials->upgradeOpen();
    material->upgradeOpen();
    // The entry is renamed before copyFrom, while material->name() still gives the old key.
    // Copying into the existing object, rather than replacing it, keeps its id, so entities that
    // refer to it show the edited material.
    materials->setName(material->name(), copy->name());
    material->copyFrom(copy);
  }
  fillMaterialList();
}

void PvMaterialsDialog::OnApply() {
  applyFlag = true;
  OdString name;
  if (!selectedName(name)) {
    MessageBoxW(m_hWnd, pvRenderText(304, u"No item selected").c_str(), pvRenderText(305, u"Error").c_str(), MB_OK);
    return;
  }
  OdDbDatabase* db = database();
  OdDbDictionaryPtr materials = db ? materialDictionary(db, OdDb::kForRead) : OdDbDictionaryPtr();
  if (!materials.isNull()) chosenMaterial = materials->getAt(name);
  EndDialog(IDOK);
}

void PvMaterialsDialog::OnDelete() {
  OdDbDatabase* db = database();
  OdString name;
  if (!db || !selectedName(name)) return;
  OdDbDictionaryPtr materials = materialDictionary(db, OdDb::kForRead);
  if (materials.isNull()) return;
  OdDbMaterialPtr material = OdDbMaterial::cast(materials->getAt(name, OdDb::kForWrite));
  if (!material.isNull()) material->erase();
  fillMaterialList();
}
