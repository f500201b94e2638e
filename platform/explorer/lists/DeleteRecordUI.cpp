/*
 * Deletes symbol table records, dealing first with whatever refers to them. deleteRecords erases
 * what purge finds unused, lets a subclass settle layers and dimension styles, purges again and
 * then asks about each record left. Answers come from COrvaMessItemDialog through a
 * MessItemChoice: delete and replace walk the database with swapOrErase, while keep makes the
 * record a candidate for later replacements. Candidate ids and names are parallel arrays and must
 * grow together, since a choice is an index into both.
 */
#include "DeleteRecordUI.h"

#include <string>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbFiler.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbXRefMan.h"
#include "OdError.h"
#include "OEXP_CListCtrl.h"
#include "OrvaCommon.h"
#include "OvSwapIdDwgFiler.h"
#include "RxObjectImpl.h"
#include "win/module.h"

namespace {

#ifndef CB_SETEXTENDEDUI
#define CB_SETEXTENDEDUI 0x0155
#endif

constexpr int32_t kEraseRefused = 116;  // the kit's answer for a record it will not erase

OdString hostText(uint32_t id, const char16_t* fallback) {
  std::u16string text;
  PvPrompts::getPrompt(text, id, u"ORVARES", 0, true, fallback);
  return OdString(text.c_str());
}

OdString withArgument(const OdString& format, const OdString& argument) {
  return FormatWithArgument(OvString(format.c_str()), OvString(argument.c_str()));
}

// Opens erased records as well. An id that cannot be opened or is no symbol table record gives an
// empty name.
OdString symbolName(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead, true) != eOk) return OdString();
  const OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object);
  return record.isNull() ? OdString() : record->getName();
}

bool contains(const OdDbObjectIdArray& ids, const OdDbObjectId& id) {
  for (unsigned i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return true;
  return false;
}

void removeFirst(OdDbObjectIdArray& ids, const OdDbObjectId& id) {
  for (unsigned i = 0; i < ids.size(); ++i)
    if (ids[i] == id) {
      // Removing shifts the later elements, so the loop ends here and does not go on with a stale
      // index.
      ids.removeAt(i);
      return;
    }
}

// An index of -1, as selectedCandidate gives without a selection, throws here before it can reach
// the array; with three candidates, 0 to 2 pass. The result refers into the array, so it must be
// used before the array changes.
const OdDbObjectId& candidateAt(const OdDbObjectIdArray& candidates, int32_t index) {
  if (index < 0 || static_cast<unsigned>(index) >= candidates.size()) throw OdError(eInvalidIndex);
  return candidates[static_cast<unsigned>(index)];
}

// Counts the pointers (hard and soft; ownership is no reference) to one id that an object files, keeping
// nothing of what it files: finding the objects that refer to a record costs one filing of each, without a
// copy of its data. It files as the swap filer does (a copy filer), so both see the same references.
class ReferenceCounter : public OdDbDwgFiler {
public:
  // Has to run before each object is filed: it also clears the count, which would otherwise carry
  // over from the object before.
  void setTarget(OdDbDatabase* db, const OdDbObjectId& id) {
    m_database = db;
    m_target = id;
    m_count = 0;
  }
  unsigned count() const { return m_count; }

  OdDb::FilerType filerType() const override { return OdDb::kCopyFiler; }
  OdDbDatabase* database() const override { return m_database; }
  // The comparison adds 0 or 1. Null ids are left out, so a null target would count nothing.
  void wrHardPointerId(const OdDbObjectId& value) override { m_count += !value.isNull() && value == m_target; }
  void wrSoftPointerId(const OdDbObjectId& value) override { m_count += !value.isNull() && value == m_target; }
  void wrSoftOwnershipId(const OdDbObjectId&) override {}
  void wrHardOwnershipId(const OdDbObjectId&) override {}
  void wrBool(bool) override {}
  void wrInt8(OdInt8) override {}
  void wrInt16(OdInt16) override {}
  void wrInt32(OdInt32) override {}
  void wrInt64(OdInt64) override {}
  void wrDouble(double) override {}
  void wrString(const OdString&) override {}
  void wrBytes(const void*, OdUInt32) override {}
  void wrDbHandle(const OdDbHandle&) override {}
  void wrPoint2d(const OdGePoint2d&) override {}
  void wrPoint3d(const OdGePoint3d&) override {}
  void wrVector2d(const OdGeVector2d&) override {}
  void wrVector3d(const OdGeVector3d&) override {}
  void wrScale3d(const OdGeScale3d&) override {}
  // It is never read back.
  bool rdBool() override { return refuse<bool>(); }
  OdInt8 rdInt8() override { return refuse<OdInt8>(); }
  OdInt16 rdInt16() override { return refuse<OdInt16>(); }
  OdInt32 rdInt32() override { return refuse<OdInt32>(); }
  OdInt64 rdInt64() override { return refuse<OdInt64>(); }
  double rdDouble() override { return refuse<double>(); }
  OdString rdString() override { return refuse<OdString>(); }
  void rdBytes(void*, OdUInt32) override { refuse<int>(); }
  OdDbHandle rdDbHandle() override { return refuse<OdDbHandle>(); }
  OdDbObjectId rdSoftOwnershipId() override { return refuse<OdDbObjectId>(); }
  OdDbObjectId rdHardOwnershipId() override { return refuse<OdDbObjectId>(); }
  OdDbObjectId rdHardPointerId() override { return refuse<OdDbObjectId>(); }
  OdDbObjectId rdSoftPointerId() override { return refuse<OdDbObjectId>(); }
  OdGePoint2d rdPoint2d() override { return refuse<OdGePoint2d>(); }
  OdGePoint3d rdPoint3d() override { return refuse<OdGePoint3d>(); }
  OdGeVector2d rdVector2d() override { return refuse<OdGeVector2d>(); }
  OdGeVector3d rdVector3d() override { return refuse<OdGeVector3d>(); }
  OdGeScale3d rdScale3d() override { return refuse<OdGeScale3d>(); }
  OdUInt64 tell() const override { return 0; }
  void seek(OdInt64, OdDb::FilerSeekType) override {}

private:
  // A template, so that each read override can return its own type through the same throw.
  template <class T>
  T refuse() {
    throw OdError(eNotApplicable);
  }
  OdDbDatabase* m_database = nullptr;
  OdDbObjectId m_target;
  unsigned m_count = 0;
};

// How many references to the id the object's filed data holds.
unsigned referencesIn(const OdDbObject* object, ReferenceCounter& counter, const OdDbObjectId& id) {
  counter.setTarget(object->database(), id);
  object->dwgOut(&counter);
  return counter.count();
}

struct SwapContext {
  // An erasing walk passes the same id twice, because newId is read only when references are
  // replaced.
  OdDbObjectId oldId, newId;
  bool erase;
  // One of each for the whole walk, so no object pays for a filer and its buffer.
  OdSmartPtr<ReferenceCounter> counter = OdRxObjectImpl<ReferenceCounter>::createObject();
  OdSmartPtr<OvSwapIdDwgFiler> filer = OvSwapIdDwgFiler::createObject();
};

// An entity whose one reference to the old id is its layer or its linetype takes the new one there, with
// the entity's own field set as reading its data back with the new id would: one filing (the count), not
// three. Anything else is read back through the swap filer.
bool swapEntityField(OdDbObject* object, const SwapContext& context) {
  // A plain C++ cast: the kit's class query costs more than the rest of the step for each entity.
  OdDbEntity* entity = dynamic_cast<OdDbEntity*>(object);
  // False sends the caller on to the swap filer; nothing has been changed by then.
  if (!entity) return false;
  // The caller has found exactly one reference, so a match on the layer settles which field holds
  // it.
  const bool layer = entity->layerId() == context.oldId;
  if (!layer && entity->linetypeId() != context.oldId) return false;
  // Write access is asked for only once a field is known to match.
  object->upgradeOpen();
  // The base's setters, not a class's own: they set the one field and touch no sub-entity.
  if (layer) entity->OdDbEntity::setLayer(context.newId, false);
  else entity->OdDbEntity::setLinetype(context.newId, false);
  return true;
}

// Each object whose stored data refers to the old id is erased, or takes the new id in its place.
bool swapOrErase(OdDbObject* object, void* data) {
  auto* context = static_cast<SwapContext*>(data);
  // Counting comes first, so an object without a reference is left before any upgrade to write
  // access or swapping.
  const unsigned references = referencesIn(object, *context->counter, context->oldId);
  if (references == 0) return true;
  try {
    if (!context->erase) {
      if (references == 1 && swapEntityField(object, *context)) return true;
      OvSwapIdDwgFiler* filer = context->filer.get();
      // The one filer serves the whole walk, so it is reset and given its database and ids again
      // for each object.
      filer->reset();
      filer->setDatabase(object->database());
      filer->setObjectSwapId(context->oldId, context->newId);
      // The object files its data with the old id replaced and then reads the result back. The
      // rewind belongs between the two, because reading has to start at the beginning of what was
      // written.
      object->dwgOut(filer);
      object->upgradeOpen();
      filer->rewind();
      object->dwgIn(filer);
      return true;
    }
    // A viewport that only froze the layer is not one of its objects: the layer leaves its frozen list and
    // the viewport stays, unless it refers to the layer otherwise (its own layer).
    object->upgradeOpen();
    OdDbViewport* viewport = OdDbViewport::cast(object).get();
    if (viewport && viewport->isLayerFrozenInViewport(context->oldId)) {
      viewport->thawLayersInViewport(OdDbObjectIdArray{context->oldId});
      // Counted again after the thaw: a viewport that held the layer only in its frozen list now
      // has 0 references and stays, while one that also lies on the layer still has 1 and is
      // erased.
      if (referencesIn(object, *context->counter, context->oldId) == 0) return true;
    }
    object->erase(true);
  } catch (const OdError&) {
    // An object that cannot be changed (a locked layer's entity, a proxy) keeps its reference.
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the list filer

void CDeleteSymbolTableRecordUIListboxFiler::fillReplacementList(const OdDbObjectIdArray& excluded,
                                                                 OdDbObjectIdArray& candidateIds,
                                                                 OdStringArray& candidateNames) {
  for (int row = 0, n = m_list->GetItemCount(); row < n; ++row) {
    const OdDbObjectId id(reinterpret_cast<OdDbStub*>(m_list->GetItemData(row)));
    // Records about to be deleted are no candidates, since references moved to them would lose
    // their target again.
    if (id.isNull() || contains(excluded, id)) continue;
    const OdDbObjectPtr record = id.safeOpenObject();
    // Lists can hold rows whose objects are not symbol table records; these cannot stand in for
    // one.
    if (!record->isKindOf(OdDbSymbolTableRecord::desc())) continue;
    // Name and id are appended in the same pass, which keeps their indexes equal.
    candidateNames.push_back(OdString(static_cast<const char16_t*>(m_list->GetItemText(row, 0))));
    candidateIds.push_back(id);
  }
}

OdString CDeleteSymbolTableRecordUIListboxFiler::getRecordName(const OdDbObjectId& id) {
  // The name is the text of the row's first column; an id without a row gives an empty string.
  const int row = FindItemByObjectId(m_list, id);
  return row < 0 ? OdString() : OdString(static_cast<const char16_t*>(m_list->GetItemText(row, 0)));
}

// ---------------------------------------------------------------- the decision dialog

BEGIN_MESSAGE_MAP(COrvaMessItemDialog, CDialog)
  ON_BN_CLICKED(59403, onApplyToAll)
  ON_BN_CLICKED(59404, onConfirm)
  ON_BN_CLICKED(59405, onCancelButton)
  ON_BN_CLICKED(59408, onChoiceClicked)
  ON_BN_CLICKED(59400, onChoiceClicked)
  ON_BN_CLICKED(59401, onChoiceClicked)
  ON_BN_DOUBLECLICKED(59408, onDeleteDoubleClicked)
  ON_BN_DOUBLECLICKED(59400, onReplaceDoubleClicked)
  ON_BN_DOUBLECLICKED(59401, onKeepDoubleClicked)
END_MESSAGE_MAP()

COrvaMessItemDialog::COrvaMessItemDialog(UINT templateId, CWnd* parent, const MessItemInfo* info, MessItemChoice* choice)
    : CDialog(templateId, parent), m_templateId(templateId), m_info(info), m_choice(choice) {}

INT_PTR COrvaMessItemDialog::DoModal() {
  // The templates are the host's: its resource library is current while the dialog runs.
  HMODULE host = LoadLibraryW(u"OrvaRes.dll");
  HINSTANCE saved = AfxGetResourceHandle();
  if (host) AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(host));
  const INT_PTR result = CDialog::DoModal();
  // The old handle comes back before the library is freed, so the module's resource handle does
  // not point to an unloaded library.
  AfxSetResourceHandle(saved);
  if (host) FreeLibrary(host);
  return result;
}

BOOL COrvaMessItemDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The standard texts go in first, because the info's texts below replace them; an empty field
  // leaves the standard text in place.
  PvPrompts::setDialogAndControlText(m_hWnd, m_templateId, u"ORVARES", true);
  const MessItemInfo& info = *m_info;
  if (!info.caption.isEmpty()) SetWindowText(info.caption.c_str());
  if (!info.deleteText.isEmpty()) SetDlgItemText(59408, info.deleteText.c_str());
  if (!info.messageText.isEmpty()) SetDlgItemText(59406, info.messageText.c_str());
  if (info.initialChoice == 0) CheckDlgButton(59408, BST_CHECKED);
  if (!info.replaceText.isEmpty()) SetDlgItemText(59400, info.replaceText.c_str());
  if (!info.extraText.isEmpty()) SetDlgItemText(59407, info.extraText.c_str());
  const bool candidates = info.candidateNames.size() > 0;
  // Without candidates there is nothing to replace with, so the button is disabled and an initial
  // choice of 1 does not check it.
  if (!candidates) GetDlgItem(59400)->EnableWindow(FALSE);
  else if (info.initialChoice == 1) CheckDlgButton(59400, BST_CHECKED);
  if (!info.keepText.isEmpty()) SetDlgItemText(59401, info.keepText.c_str());
  if (info.initialChoice == 2) CheckDlgButton(59401, BST_CHECKED);
  // Bit 1 of the flags shows the button for applying the answer to all records.
  GetDlgItem(59403)->ShowWindow((info.flags & 1) ? SW_SHOW : SW_HIDE);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(59402));
  combo->ResetContent();
  if (!candidates) {
    combo->EnableWindow(FALSE);
  } else {
    for (unsigned i = 0; i < info.candidateNames.size(); ++i) {
      const int at = combo->AddString(info.candidateNames[i].c_str());
      // A sorted combo box may put an item elsewhere than at the end, so the candidate's index
      // travels as item data. If candidate 0, "Walls", lands behind candidate 1, "Doors", position
      // 0 still yields 1.
      combo->SetItemData(at, i);
    }
    for (int i = 0; i < combo->GetCount(); ++i)
      if (static_cast<int32_t>(combo->GetItemData(i)) == info.initialCandidate) {
        combo->SetCurSel(i);
        break;
      }
    combo->SendMessage(CB_SETEXTENDEDUI, TRUE);
    CRect r;
    combo->GetWindowRect(&r);
    const int itemHeight = static_cast<int>(combo->SendMessage(CB_GETITEMHEIGHT, 0));
    // For a drop-down combo box the height includes the opened list: items 16 pixels high give 18
    // * 16 = 288. The position stays as it is.
    combo->SetWindowPos(nullptr, 0, 0, r.Width(), 18 * itemHeight, SWP_NOMOVE | SWP_NOOWNERZORDER);
    // Evaluated after the initial choice is checked above, so the combo box starts enabled only
    // with replace selected.
    combo->EnableWindow(IsDlgButtonChecked(59400) == BST_CHECKED);
  }
  PvPrompts::updateDialogTitle(m_hWnd);
  return TRUE;
}

// Gives an index into the candidate arrays, not a position in the combo box, and -1 when nothing
// is selected.
int COrvaMessItemDialog::selectedCandidate() const {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(59402));
  const int sel = combo->GetCurSel();
  return sel < 0 ? -1 : static_cast<int>(combo->GetItemData(sel));
}

// Writes the checked button as 0 delete, 1 replace or 2 keep, with 0 when none is checked. The
// candidate is written only for a replace with a selected entry and otherwise keeps its earlier
// value.
void COrvaMessItemDialog::readAnswer() {
  m_choice->choice = 0;
  if (IsDlgButtonChecked(59400) == BST_CHECKED) m_choice->choice = 1;
  if (IsDlgButtonChecked(59401) == BST_CHECKED) m_choice->choice = 2;
  if (m_choice->choice == 1 && selectedCandidate() >= 0) m_choice->candidate = selectedCandidate();
}

void COrvaMessItemDialog::enableCandidates() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(59402));
  // An empty combo box was disabled for good in OnInitDialog, so a click on a choice must not
  // enable it.
  if (combo->GetCount() > 0) combo->EnableWindow(IsDlgButtonChecked(59400) == BST_CHECKED);
}

void COrvaMessItemDialog::onApplyToAll() {
  readAnswer();
  // The result 0 is the sign for deleteRecords to use this answer for all later records; the IDOK
  // of onConfirm covers one record only.
  EndDialog(0);
}
void COrvaMessItemDialog::onConfirm() {
  readAnswer();
  EndDialog(IDOK);
}
void COrvaMessItemDialog::onCancelButton() { OnCancel(); }
// The choice is not written here, so callers test for IDCANCEL before they act on it.
void COrvaMessItemDialog::OnCancel() { EndDialog(IDCANCEL); }
void COrvaMessItemDialog::onChoiceClicked() { enableCandidates(); }
// A double click chooses and confirms in one step. The end code is neither 0 nor IDCANCEL, so
// deleteRecords takes it as an answer for this record alone.
void COrvaMessItemDialog::onDeleteDoubleClicked() {
  m_choice->choice = 0;
  EndDialog(59404);
}
void COrvaMessItemDialog::onReplaceDoubleClicked() {
  m_choice->choice = 1;
  m_choice->candidate = selectedCandidate();
  EndDialog(59404);
}
void COrvaMessItemDialog::onKeepDoubleClicked() {
  m_choice->choice = 2;
  EndDialog(59404);
}

// ---------------------------------------------------------------- the delete-record UI

CDeleteSymbolTableRecordUI::CDeleteSymbolTableRecordUI(OdDbDatabase* database, DeleteSymbolTableRecordUIFiler* filer,
                                                       CWnd* parent)
    : m_database(database), m_filer(filer), m_parent(parent) {}

CDeleteSymbolTableRecordUI::~CDeleteSymbolTableRecordUI() = default;

INT_PTR CDeleteSymbolTableRecordUI::ask(const MessItemInfo& info, MessItemChoice& choice) {
  // Bit 2 of the flags selects the template for a question about a single user of the record, as
  // resolveInTable asks it; otherwise the question is about the record as a whole.
  COrvaMessItemDialog dialog((info.flags & 2) ? 12103 : 12104, m_parent, &info, &choice);
  const INT_PTR result = dialog.DoModal();
  return result == -1 ? IDOK : result;
}

void CDeleteSymbolTableRecordUI::eraseAndReport(const OdDbObjectId& id, OdDbObjectIdArray& candidateIds,
                                                OdStringArray& candidateNames) {
  const OdDbObjectPtr object = id.safeOpenObject(OdDb::kForWrite);
  const OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object);
  if (record.isNull()) throw OdError(eNotThatKindOfClass);
  // A drawing reference goes as a detach takes it, with its dependent layers, line types and text styles:
  // left behind, they were nobody's and no purge or delete could take them any more.
  OdDbBlockTableRecord* reference = OdDbBlockTableRecord::cast(object).get();
  // A successful detach finishes the job. With any other result the record goes on to the plain
  // erase below.
  if (reference && reference->isFromExternalReference() && OdDbXRefMan::detach(reference) == eOk) return;
  // A refused record stays in the drawing, so after the message it joins the candidates and
  // references of later records may be moved to it.
  if (record->erase(true) == static_cast<OdResult>(kEraseRefused)) {
    AfxMessageBox(withArgument(hostText(76058, u"%1 cannot be erased."), record->getName()).c_str(), MB_OK);
    candidateNames.push_back(record->getName());
    candidateIds.push_back(id);
  }
}

void CDeleteSymbolTableRecordUI::deleteRecords(OdDbObjectIdArray& ids) {
  // purge works on the array it is given and leaves the ids that can go, so it gets a copy and ids
  // stays whole.
  OdDbObjectIdArray unused = ids;
  m_database->purge(unused);
  MessItemInfo info;
  MessItemChoice choice;
  OdDbObjectIdArray candidates;
  // Filled while ids still holds every record to be deleted, so none of them is offered, not even
  // those erased just below.
  m_filer->fillReplacementList(ids, candidates, info.candidateNames);
  for (unsigned i = 0; i < unused.size(); ++i) {
    removeFirst(ids, unused[i]);
    eraseAndReport(unused[i], candidates, info.candidateNames);
  }
  // False means the user cancelled a question. Records erased in the first round stay erased.
  if (!resolveSpecialReferences(ids)) return;
  OdDbObjectIdArray freed = ids;
  // The second purge catches records whose last users were moved to another record just before;
  // they are erased without a question.
  m_database->purge(freed);
  for (unsigned i = 0; i < freed.size(); ++i) {
    removeFirst(ids, freed[i]);
    eraseAndReport(freed[i], candidates, info.candidateNames);
  }
  bool applyToAll = false;
  const OdDbObjectIdArray remaining = ids;
  for (unsigned i = 0; i < remaining.size(); ++i) {
    const OdDbObjectId id = remaining[i];
    // Once the answer applies to all, choice keeps its value: replacing the first of five records
    // with candidate 2 sends the other four through the same case with candidate 2.
    if (!applyToAll) {
      const OdDbObjectPtr object = id.safeOpenObject();
      const OdString name = symbolName(id);
      info.caption = withArgument(hostText(36404, u"Delete %1"), name);
      // Applying to all makes sense only while another record follows: of three records the first
      // two show the button and the last does not.
      info.flags = i + 1 < remaining.size() ? 1 : 0;
      if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) {
        OdDbObjectIdArray references;
        block->getBlockReferenceIds(references);
        // One count text: the range of two temporaries' texts read past either, and threw or crashed.
        const std::string count = std::to_string(references.size());
        info.deleteText = withArgument(hostText(38325, u"Delete it with its %1 block references"),
                                       OdString(std::u16string(count.begin(), count.end()).c_str()));
      }
      const INT_PTR answer = ask(info, choice);
      // Cancelling ends the run here; records already handled are not restored.
      if (answer == IDCANCEL) return;
      if (answer == 0) applyToAll = true;
    }
    switch (choice.choice) {
      case 0:
        // The referring objects go first, so that the record is erased after them and not while
        // they still point to it.
        eraseReferencingObjects(id);
        eraseAndReport(id, candidates, info.candidateNames);
        break;
      case 1:
        // The references move before the erase, so objects that take the new id do not point to an
        // erased record.
        replaceReferences(id, candidateAt(candidates, choice.candidate));
        eraseAndReport(id, candidates, info.candidateNames);
        break;
      default:
        // A kept record may serve the ones after it: with "Doors" kept, "Walls" can next be
        // replaced by "Doors". Name and id are added together to keep the arrays in step.
        info.candidateNames.push_back(m_filer->getRecordName(id));
        candidates.push_back(id);
        break;
    }
  }
}

void CDeleteSymbolTableRecordUI::eraseReferencingObjects(const OdDbObjectId& id) {
  OdDbObjectPtr record;
  // The record may already be erased and is opened all the same, because its database is the one
  // to walk. Without a record or a database nothing is erased.
  if (id.openObject(record, OdDb::kForRead, true) != eOk || record.isNull() || !record->database()) return;
  SwapContext context{id, id, true};
  OvEnumerateDatabaseObjects(record->database(), &swapOrErase, &context);
}

// Moves the references only; the old record itself stays until the caller erases it.
void CDeleteSymbolTableRecordUI::replaceReferences(const OdDbObjectId& oldId, const OdDbObjectId& newId) {
  SwapContext context{oldId, newId, false};
  OvEnumerateDatabaseObjects(m_database.get(), &swapOrErase, &context);
}

// The base has nothing to settle beforehand, and true lets deleteRecords go on. Subclasses
// override it for records that layers or dimension styles use.
bool CDeleteSymbolTableRecordUI::resolveSpecialReferences(OdDbObjectIdArray&) { return true; }

// Asks about each record of one table that refers to the given one, and returns false only when
// the user cancels. referenced is set but not cleared here, and info and choice keep the last
// answer, so a second call for another table carries on from the first.
bool CDeleteSymbolTableRecordUI::resolveInTable(const OdDbObjectId& record, const OdDbObjectId& tableId,
                                                uint32_t messageId, const char16_t* defaultMessage, MessItemInfo& info,
                                                MessItemChoice& choice, OdDbObjectIdArray& candidates, bool& referenced) {
  const OdDbSymbolTablePtr table = tableId.safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    const OdDbSymbolTableRecordPtr user = it->getRecord(OdDb::kForRead);
    OdSmartPtr<OvSwapIdDwgFiler> filer = OvSwapIdDwgFiler::createObject();
    filer->setDatabase(user->database());
    // Swapping the id for itself leaves the filed data as it was, while the filer still reports
    // whether the id occurred. The real replacement is not known until the user has answered.
    filer->setObjectSwapId(record, record);
    user->dwgOut(filer.get());
    if (!filer->isReferenced()) continue;
    referenced = true;
    info.caption = withArgument(hostText(36404, u"Delete %1"), symbolName(record));
    info.messageText = withArgument(hostText(messageId, defaultMessage), user->getName());
    info.flags = 2;
    if (ask(info, choice) == IDCANCEL) return false;
    // A choice of 0 changes nothing at this point: the record stays in ids and deleteRecords deals
    // with it later.
    if (choice.choice == 1) {
      // The data filed for the check is used again, now with the chosen id, so the record need not
      // be filed a second time.
      filer->setNewObjectId(candidateAt(candidates, choice.candidate));
      user->upgradeOpen();
      filer->rewind();
      user->dwgIn(filer.get());
      // The next question opens with this answer and candidate already selected.
      info.initialChoice = 1;
      info.initialCandidate = choice.candidate;
    } else if (choice.choice == 2) {
      info.initialChoice = 2;
      // One user that keeps its reference is enough to keep the record, so the remaining users are
      // not asked about.
      break;
    }
  }
  return true;
}

// Settles each id against the layers, if wanted, and the dimension styles, and takes the records
// to be kept out of ids. False passes a cancelled question on to deleteRecords.
bool CDeleteSymbolTableRecordUI::resolveTables(OdDbObjectIdArray& ids, bool withLayers, uint32_t styleMessageId,
                                               const char16_t* defaultMessage) {
  // The index moves on only when the record stays. With three ids and the first removed, the
  // second slides to place 0 and is handled next.
  for (unsigned i = 0; i < ids.size();) {
    const OdDbObjectId record = ids[i];
    MessItemInfo info;
    MessItemChoice choice;
    OdDbObjectIdArray candidates;
    // Filled anew for each record, because a record kept earlier has left ids and can now be
    // offered as a replacement.
    m_filer->fillReplacementList(ids, candidates, info.candidateNames);
    bool referenced = false;
    if (withLayers && !resolveInTable(record, m_database->getLayerTableId(), 36468, u"Layer %1 uses this linetype.", info,
                                      choice, candidates, referenced))
      return false;
    // Keep, answered for a layer, already decides the matter, so the dimension styles are not
    // asked about.
    if (!(referenced && info.initialChoice == 2) &&
        !resolveInTable(record, m_database->getDimStyleTableId(), styleMessageId, defaultMessage, info, choice, candidates,
                        referenced))
      return false;
    // Out of ids, a kept record is neither purged nor asked about again in deleteRecords.
    if (referenced && info.initialChoice == 2) ids.removeAt(i);
    else ++i;
  }
  return true;
}

bool CDeleteLinetypeTableRecordUI::resolveSpecialReferences(OdDbObjectIdArray& ids) {
  // Layers and dimension styles can both name a linetype, so both tables are searched.
  return resolveTables(ids, true, 76060, u"Dimension style %1 uses this linetype.");
}

bool CDeleteTextStyleTableRecordUI::resolveSpecialReferences(OdDbObjectIdArray& ids) {
  // Layers carry no text style, so only the dimension styles are searched.
  return resolveTables(ids, false, 76059, u"Dimension style %1 uses this text style.");
}
