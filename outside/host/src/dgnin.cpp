// DGNIN: a DGN design file into a new drawing through the DGN import module (OrvaDgnImport.orx, loaded by
// name through the dynamic linker); its reference attachments become the drawing's xrefs.
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DgDatabase.h"
#include "DgnImport.h"
#include "HostImpl.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"

namespace ovhost {
namespace {

// Runs DGNIN in a fixed order: ask for the name, load the import module, open a new document,
// import into it, then count the xrefs. The module comes before the document, so a missing or
// foreign module ends the command with no empty drawing left open.
void dgninCommand(OdEdCommandContext*) {
  std::u16string name;
  if (!readAnswer(u"Enter DGN file name: ", name)) throw OdEdCancel();
  // A pasted path may come in quotes: "a.dgn" with its quotes becomes a.dgn. The length test keeps
  // a lone quote character from being taken as both ends.
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') name = name.substr(1, name.size() - 2);
  if (name.empty()) throw CommandFailure{u"No DGN file named."};

  OdRxModulePtr module;
  try {
    module = odrxDynamicLinker()->loadModule(u"OrvaDgnImport.orx", false);
  } catch (const OdError& e) {
    throw CommandFailure{u"Cannot load OrvaDgnImport.orx: " + std::u16string(e.description().c_str())};
  }
  // Loading by name only proves that some module was found. The cast proves its type, and the
  // module pointer has to stay alive as long as importModule is used.
  auto* importModule = dynamic_cast<TD_DGN_IMPORT::OdDgnImportModule*>(module.get());
  if (!importModule) throw CommandFailure{u"OrvaDgnImport.orx is not a DGN import module."};

  OvApDocument::Impl* doc = newDocument();
  makeCurrent(doc);
  OdDgHostAppServicesPtr dgnServices = OdRxObjectImpl<OdDgHostAppServices>::createObject();
  dgnServices->setQuiet(true);
  int result = 1;
  try {
    TD_DGN_IMPORT::OdDgnImportPtr importer = importModule->create();
    OdRxDictionaryPtr props = importer->properties();
    OdRxVariantPtr path = OdRxVariant::create();
    path->setString(OdString(name.c_str()));
    props->putAt(u"DgnPath", path.get());
    props->putAt(u"Database", doc->database.get());
    props->putAt(u"Services", doc->database->appServices());
    props->putAt(u"DgnServices", dgnServices.get());
    result = importer->import();
  } catch (const OdError& e) {
    throw CommandFailure{u"DGN import failed: " + std::u16string(e.description().c_str())};
  }
  int xrefs = 0;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(doc->database->getActiveLayoutBTRId().openObject().get());
  for (OdDbObjectIteratorPtr it = space->newIterator(); !space.isNull() && !it->done(); it->step())
    if (OdDbBlockReferencePtr r = OdDbBlockReference::cast(it->objectId().openObject().get()); !r.isNull()) {
      // Counts references and not definitions, and only in the active layout's space: one
      // attachment inserted twice there adds 2.
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(r->blockTableRecord().openObject().get());
      if (!block.isNull() && block->isFromExternalReference()) ++xrefs;
    }
  ovPrintf(u"DGNIN %s: result %d, %d xrefs attached\n", name.c_str(), result, xrefs);
}

}  // namespace

void registerDgnImportCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"DGNIN", u"DGNIN", OdEdCommand::kModal, dgninCommand);
}

}  // namespace ovhost
