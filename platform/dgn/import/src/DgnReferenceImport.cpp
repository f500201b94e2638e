// The import of reference attachments as external references.
#include <cmath>

#include "DbBlockReference.h"
#include "DbHostAppWarnings.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "DgV7File.h"
#include "DgnPaths.h"
#include "OrvaDgnImport.h"

namespace OV_DGN_IMPORT {

namespace {
bool isSpace(OdChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

OdString trimmed(const OdString& s, bool front = true) {
  int from = 0, to = s.getLength();
  while (front && from < to && isSpace(s.getAt(from))) ++from;
  while (to > from && isSpace(s.getAt(to - 1))) --to;
  return s.mid(from, to - from);
}

// The angle from the x axis to where the transformation's upper-left 2 x 2 part takes it; minus pi for
// the negative x axis.
double rotationOf(const OdGeMatrix3d& m) {
  const double x = m(0, 0), y = m(1, 0);
  const double length = std::hypot(x, y);
  if (!(length > 0.0)) return 0.0;
  const double angle = std::acos(std::clamp(x / length, -1.0, 1.0));
  // Within rounding of the x axis counts as on it: a half turn is minus pi.
  return y > 1e-12 * length || angle == 0.0 ? angle : -angle;
}

// Warns why the file at path did not read, from the error the kit's read met; nothing for an empty path.
void reportUnreadable(OdDbHostAppServices* services, const TD_DGN_IMPORT::DgnImporter& importer) {
  // The kit answers only that it failed; the reader said what in the file is wrong.
  const OdString path = importer.dgnPath();
  if (path.isEmpty() || importer.readErrorCode() == eOk) return;
  OdString message;
  if (importer.readErrorCode() == eCantOpenFile) message.format(u"Cannot open the DGN file %ls", path.c_str());
  else message.format(u"Cannot read the DGN file %ls: %ls", path.c_str(), importer.readErrorDescription().c_str());
  odDbHostAppWarning(services, message);
}

// What the loads left unresolved inside the references, or refused, a warning each.
void tell(OdDbHostAppServices* services, const OdDbXRefLoadScope& scope) {
  for (const OdString& line : scope.messages()) odDbHostAppWarning(services, line);
}
}  // namespace

int stripNameCharacters(OdString& name) {
  static const char16_t kStripped[] = u"<>/\\\":?*|,=`;";
  OdString kept;
  int removed = 0;
  for (int i = 0; i < name.getLength(); ++i) {
    const OdChar c = name.getAt(i);
    // A control character (C0, DEL or C1) is no more valid in a symbol name than the others (a line break
    // would split it).
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || std::char_traits<char16_t>::find(kStripped, 13, c)) ++removed;
    else kept += c;
  }
  name = kept;
  return removed;
}

void describeReference(const OdDgReferenceAttachmentHeader& reference, double uorPerMasterUnit, XrefDescription& d) {
  // The master origin is in UORs of the model; drawing units are its master units.
  const double perUnit = uorPerMasterUnit > 0.0 && std::isfinite(uorPerMasterUnit) ? uorPerMasterUnit : 1.0;
  const OdGePoint3d o = reference.getMasterOrigin();
  d.origin.set(o.x / perUnit, o.y / perUnit, o.z / perUnit);
  d.scale[0] = d.scale[1] = d.scale[2] = reference.getScale();
  d.rotation = rotationOf(reference.getTransformation());
  OdString path = trimmed(reference.getFullFileName());
  if (path.isEmpty()) path = reference.getFileName();
  d.path = OV_DGN::withExtension(path, u".dwg");
  OdString name = OV_DGN::fileNameOf(d.path);
  if (const int dot = name.reverseFind(u'.'); dot >= 0) name = name.left(dot);
  stripNameCharacters(name);
  d.blockName = name;
  // The attachment shown is the one to load.
  d.load = reference.getDisplayFlag();
  d.overlay = false;
}

OdDbBlockTableRecordPtr createXrefBlock(OdDbDatabase* database, const OdString& path, const OdString& blockName,
                                        bool overlay) {
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(database->getBlockTableId().openObject(OdDb::kForWrite).get());
  if (blocks.isNull()) return OdDbBlockTableRecordPtr();
  OdString base = trimmed(blockName, false);
  // A name with nothing left (all of it stripped) is no name a table takes: it is numbered as a clash is.
  const bool unnamed = base.isEmpty();
  if (unnamed) base = u"DGN";
  for (int n = unnamed ? 1 : 0; n < 999; ++n) {
    OdString candidate = base;
    if (n > 0) candidate.format(u"%ls%d", base.c_str(), n);
    if (blocks->has(candidate)) continue;
    return OdDbXRefManExt::addNewXRefDefBlock(database, path, candidate, overlay, OdString(), OdDbHandle());
  }
  return OdDbBlockTableRecordPtr();
}

OdDbObjectId appendXrefReference(OdDbBlockTableRecord* target, const OdDbObjectId& xrefBlock) {
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setDatabaseDefaults(target->database());
  const OdDbObjectId id = target->appendOdDbEntity(reference.get());
  reference->setBlockTableRecord(xrefBlock);
  return id;
}

int createXref(const XrefDescription& description, OdDbDatabase* database, XrefLoad* loaded) {
  XrefDescription d = description;
  d.path = trimmed(d.path);
  OdDbBlockTableRecordPtr block;
  OdDbObjectId referenceId;
  try {
    // The placement is checked before anything is added: a zero scale (refused by the reference) leaves
    // the drawing as it was, not an xref at the origin beside the warning.
    OdDbBlockReferencePtr placed = OdDbBlockReference::createObject();
    placed->setPosition(d.origin);
    placed->setScaleFactors(OdGeScale3d(d.scale[0], d.scale[1], d.scale[2]));
    placed->setRotation(d.rotation);
    OdDbBlockTableRecordPtr layout =
        OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite).get());
    if (layout.isNull()) return 1;
    block = createXrefBlock(database, d.path, d.blockName, d.overlay);
    if (block.isNull()) return 1;
    OdDbXRefMan::unload(block.get());
    referenceId = appendXrefReference(layout.get(), block->objectId());
    if (d.load) {
      XrefLoad load;
      load.status = OdDbXRefMan::load(block->objectId());
      if (loaded) *loaded = load;
    }
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.safeOpenObject(OdDb::kForWrite).get());
    if (reference.isNull()) throw OdError(eNotThatKindOfClass);
    reference->setPosition(placed->position());
    reference->setScaleFactors(placed->scaleFactors());
    reference->setRotation(placed->rotation());
    return 0;
  } catch (...) {
    // What was made of a reference that failed goes again.
    try {
      if (OdDbObjectPtr reference = referenceId.openObject(OdDb::kForWrite); !reference.isNull()) reference->erase();
      if (!block.isNull()) {
        block->upgradeOpen();
        block->erase();
      }
    } catch (...) {
    }
    return 1;
  }
}

TD_DGN_IMPORT::OdDgnImport::ImportResult OrvaDgnImporter::import() {
  const ImportResult kit = DgnImporter::import();
  OdDbHostAppServicesPtr services = this->services();
  if (kit != success) {
    if (!services.isNull()) reportUnreadable(services.get(), *this);
    return kit;
  }
  OdDbDatabasePtr database = this->database();
  OdDgHostAppServicesPtr dgnServices = this->dgnServices();
  if (services.isNull() || dgnServices.isNull()) return fail;
  const OdDbXRefLoadScope scope;  // the loads of all the references share one bound
  try {
    // The database the kit's import read: the file is read once.
    OdDgDatabasePtr dgn = readDatabase();
    if (dgn.isNull() || database.isNull()) return fail;
    OdDgModelTablePtr models = dgn->getModelTable();
    OdDgModelPtr model = models.isNull() ? OdDgModelPtr() : OdDgModel::cast(models->getModelId(0).openObject().get());
    if (model.isNull()) return fail;
    const double perUnit = model->uorPerMasterUnit();
    for (const OdDgElementId& id : model->controlElementIds()) {
      OdDgElementPtr element = id.openObject();
      if (element.isNull() || element->getElementType() != 100) continue;
      OdDgReferenceAttachmentHeaderPtr reference = odDgKindOf<OdDgReferenceAttachmentHeader>(element.get());
      if (reference.isNull()) throw OdError_NotThatKindOfClass(element->isA(), OdDgReferenceAttachmentHeader::desc());
      XrefDescription description;
      describeReference(*reference, perUnit, description);
      XrefLoad loaded;
      if (createXref(XrefDescription(description), database.get(), &loaded) != 0) {
        odDbHostAppWarning(services.get(), OdString().format(u"Failed to create the following xref: %ls", description.path.c_str()));
        continue;
      }
      // Attached but not found or not readable: the reference is kept, unresolved, and the user told. One
      // refused as circular or for the bound is readable, and the scope tells it.
      if (loaded.status == eCantOpenFile)
        odDbHostAppWarning(services.get(), OdString().format(u"The following xref was not found and is left unresolved: %ls",
                                                             description.path.c_str()));
      else if (loaded.status != eOk && !scope.tellsOfLastLoad())
        odDbHostAppWarning(services.get(), OdString().format(u"The following xref could not be read and is left unresolved: %ls",
                                                             description.path.c_str()));
    }
  } catch (const OdError& e) {
    tell(services.get(), scope);
    odDbHostAppWarning(services.get(), e.description());
    return fail;
  }
  tell(services.get(), scope);
  return success;
}

}  // namespace OV_DGN_IMPORT
