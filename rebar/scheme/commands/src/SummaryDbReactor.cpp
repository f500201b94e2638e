// The database reactor of one drawing: it only notes, in the document's notes, what the running command
// modified or erased; the update at the command's end consumes the notes.
#include "DbDatabase.h"
#include "OvEd.h"
#include "SummaryReactors.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcFormwork.h"
#include "YlShBarRowDimension.h"

namespace {

YlRcSummaryDocData* NotesOf(const OdDbDatabase* database) {
  YlRcSummaryDocReactor* reactor = SummaryDocReactor();
  OvApDocManager* documents = ovDocManagerPtr();
  if (!reactor || !documents || !database) return nullptr;
  OvApDocument* document = documents->document(database);
  return document ? reactor->getDocData(document) : nullptr;
}

// A scheme at a cut changed: the row cuts its row dimension describes show every bar again, so that the
// dimension lays its bars out anew.
void ResetRowCutVisibility(const YlRcBarSummaryCut* scheme) {
  const OdDbObjectId descId = scheme->getDescId();
  OdDbObjectPtr desc;
  OdResult status = descId.openObject(desc, OdDb::kForRead);
  if (status == eWasOpenForWrite) status = descId.openObject(desc, OdDb::kForNotify);
  if (status != eOk || desc.isNull()) return;
  const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(desc).get();
  if (!dimension) return;
  OdDbObjectIdArray described;
  dimension->getDescObjects(described);
  desc.release();
  for (const OdDbObjectId& id : described) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    YlRcBarRowCut* cut = YlRcBarRowCut::cast(object).get();
    if (!cut) continue;
    const OdArray<OdInt32>* now = cut->getBarVisibility();
    OdArray<OdInt32> zeros;
    zeros.resize(now ? now->size() : 0, 0);
    cut->setBarVisibility(&zeros);
  }
}

// An undo or redo changes objects besides those it restores (an element's cut brought back tells its bars).
// Its step gives the schemes back as it holds them, so none of that is noted: the next command's update
// would mark them invalid again, a change of that command, which ended the redo list.
bool Undoing(const OdDbDatabase* database) { return database && database->isUndoing(); }

}  // namespace

void YlRcSummaryDbReactor::objectModified(const OdDbDatabase* database, const OdDbObject* object) {
  if (!object || object->isUndoing() || !object->isModified()) return;
  try {
    if (const YlRcBarSummaryCut* cut = YlRcBarSummaryCut::cast(object).get()) ResetRowCutVisibility(cut);
    if (Undoing(database)) return;
    const OdDbObjectId id = object->objectId();
    if (YlRcBarDefinition::cast(object).get()) {
      if (YlRcSummaryDocData* notes = NotesOf(database)) notes->modifiedDefinitions.add(id);
    } else if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
      if (YlRcSummaryDocData* notes = NotesOf(database)) {
        notes->modifiedReferences.add(id);
        const OdDbObjectId row = reference->getRowRefId();
        if (id.isValid() && row.isValid()) notes->references[row].memberIds.add(id);
      }
    } else if (YlRcFormwork::cast(object).get()) {
      if (YlRcSummaryDocData* notes = NotesOf(database)) notes->modifiedFormworks.add(id);
    }
    if (YlRcBarSummary::cast(object).get() && !YlRcBarSummaryCut::cast(object).get()) {
      if (YlRcSummaryDocData* notes = NotesOf(database)) notes->modifiedSchemes.add(id);
    }
  } catch (const OdError&) {
    // A notification never throws into the kit: what could not be noted is left.
  }
}

void YlRcSummaryDbReactor::objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) {
  if (!object || object->isUndoing() || Undoing(database)) return;
  try {
    const OdDbObjectId id = object->objectId();
    if (!erased) {
      // A reference brought back (OOPS) takes its place in the schemes again; one whose erase no update
      // has seen yet has lost nothing.
      if (!YlRcBarReference::cast(object).get() || !id.isValid()) return;
      if (YlRcSummaryDocData* notes = NotesOf(database)) {
        auto entry = notes->references.find(id);
        if (entry != notes->references.end() && entry->second.erased) entry->second.erased = false;
        else notes->unerasedReferences.add(id);
      }
      return;
    }
    if (YlRcBarReference::cast(object).get()) {
      if (YlRcSummaryDocData* notes = NotesOf(database)) {
        notes->erasedReferences.add(id);
        if (id.isValid()) notes->references[id].erased = true;
      }
    } else if (YlRcBarDefinition::cast(object).get()) {
      if (YlRcSummaryDocData* notes = NotesOf(database)) notes->erasedDefinitions.add(id);
    } else if (YlRcBarSummary::cast(object).get()) {
      if (YlRcSummaryDocData* notes = NotesOf(database)) notes->erasedSchemes.add(id);
    }
  } catch (const OdError&) {
  }
}
