// The editor reactor: the commands that move, copy, erase or edit bars update the schemes at their start
// or end themselves, without waiting for the lock to go back; a grip stretch rebuilds its schemes at once.
#include "DbHostAppServices.h"
#include "PvReoDbObjectPointer.h"
#include "SummaryReactors.h"
#include "YlRcBarSummary.h"
#include "win/text.h"

namespace {

const char16_t* const kEndList[] = {u"YLRCSECLENCHANBAR", u"YLRCSECANGCHANBAR", u"YLRCHOOKCHANBAR",
                                    u"YLRCFILLETCHANBAR", u"YLRCBARBREAK", u"YLRCLINEARMITEMFROMSEL",
                                    u"YLRCEDIT", u"YLRCSCHEME", u"YLRCSHUTDOWNMANAGER", u"COPY", u"ERASE",
                                    u"MIRROR", u"YLRCSETACTUALELEMENT", u"STRETCH", u"GRIP_STRETCH"};
const char16_t* const kStartList[] = {u"YLRCEDIT", u"MOVE", u"COPY", u"ROTATE", u"MIRROR", u"GRIP_STRETCH"};

template <size_t N>
bool listed(const char16_t* const (&list)[N], const OdString& name) {
  for (const char16_t* entry : list)
    if (name == entry) return true;
  return false;
}

OvApDocument* workingDocument() {
  OvApDocManager* documents = ovDocManagerPtr();
  OdDbDatabase* database = oddbHostAppServices()->workingDatabase();
  return documents && database ? documents->document(database) : nullptr;
}

// What the host's lock release at a command's end does, named "#" alone so that it always runs.
void runUpdate() {
  if (YlRcSummaryDocReactor* reactor = SummaryDocReactor())
    reactor->documentLockModeWillChange(workingDocument(), OvApDocument::kWrite, OvApDocument::kNotLocked,
                                        OvApDocument::kNone, u"#");
}

void rebuildStretchedSchemes() {
  YlRcSummaryDocReactor* reactor = SummaryDocReactor();
  OvApDocument* document = workingDocument();
  if (!reactor || !document) return;
  YlRcSummaryDocData* notes = reactor->getDocData(document);
  const OdArray<OdDbObjectId> schemes = notes->modifiedSchemes.ids();
  for (const OdDbObjectId& id : schemes) {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForRead);
    if (scheme.object()) scheme.object()->upgradeInvalidParts();
  }
  notes->modifiedSchemes.clear();
}

// The host's OOPS brings back what its last ERASE took, so a new ERASE leaves the drops before it nothing
// to give back to.
void forgetDrops() {
  YlRcSummaryDocReactor* reactor = SummaryDocReactor();
  YlRcSummaryDocData* notes = reactor ? reactor->findDocData(workingDocument()) : nullptr;
  if (!notes) return;
  notes->drops.clear();
  notes->dropped.clear();
}

}  // namespace

OdString YlRcSummaryEditorReactor::normalize(const char16_t* commandName) {
  std::u16string name = win::toUpper(std::u16string_view(commandName ? commandName : u""));
  if (!name.empty() && name[0] == u'_') name.erase(0, 1);
  return OdString(name);
}

bool YlRcSummaryEditorReactor::inStartList(const OdString& name) { return listed(kStartList, name); }
bool YlRcSummaryEditorReactor::inEndList(const OdString& name) { return listed(kEndList, name); }

void YlRcSummaryEditorReactor::commandWillStart(const char16_t* commandName) {
  try {
    const OdString name = normalize(commandName);
    if (inStartList(name)) runUpdate();
    if (name == u"ERASE") forgetDrops();
  } catch (const OdError&) {
  }
}

void YlRcSummaryEditorReactor::beginSave(OdDbDatabase* database, const char16_t*) {
  if (YlRcSummaryDocReactor* reactor = SummaryDocReactor()) reactor->updatePending(database);
}

void YlRcSummaryEditorReactor::beginDxfOut(OdDbDatabase* database) {
  if (YlRcSummaryDocReactor* reactor = SummaryDocReactor()) reactor->updatePending(database);
}

void YlRcSummaryEditorReactor::commandEnded(const char16_t* commandName) {
  try {
    const OdString name = normalize(commandName);
    if (inEndList(name)) runUpdate();
    if (name == u"GRIP_STRETCH") rebuildStretchedSchemes();
  } catch (const OdError&) {
  }
}
