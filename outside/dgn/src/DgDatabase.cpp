// The DGN database: element ids over stubs that the database owns, tables, models and the services.
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "DgElements.h"
#include "OdCodePage.h"
#include "RxObjectImpl.h"

// Elements are held here through stubs: addElement wraps each new element in a stub that the
// database keeps in m_stubs, and an id is no more than a pointer to such a stub. Opening an id
// hands back the stub's object, and erasing only sets a flag on the stub, so lookups test isValid
// before they return an id. Tables and models take in children through OdDgElement::adopt, which
// calls addElement and records the new id in the parent's own list. The fixed tables sit in
// m_tables by slot and exist only once createDefaults has run. Stubs live until the database is
// destroyed.
struct OdDgElementStub {
  OdDgDatabase* database = nullptr;
  OdUInt64 handle = 0;
  OdRxObjectPtr object;
  bool erased = false;
};

const OdDgElementId OdDgElementId::kNull;

bool OdDgElementId::isValid() const { return m_stub && !m_stub->erased; }
bool OdDgElementId::isErased() const { return m_stub && m_stub->erased; }
OdUInt64 OdDgElementId::getHandle() const { return m_stub ? m_stub->handle : 0; }
OdDgDatabase* OdDgElementId::database() const { return m_stub ? m_stub->database : nullptr; }
// A null id sorts before every other id, and two null ids compare as equal. Within one database
// the order is that of the handles, so it follows creation; between databases it goes by address
// and can differ from run to run.
bool OdDgElementId::operator<(const OdDgElementId& other) const {
  if (!m_stub || !other.m_stub) return other.m_stub != nullptr;
  if (m_stub->database != other.m_stub->database) return m_stub->database < other.m_stub->database;
  return m_stub->handle < other.m_stub->handle;
}

// The mode has no effect: readers and writers get the same shared object, so a change is seen by
// every holder at once. A null or erased id gives a null pointer.
OdDgElementPtr OdDgElementId::openObject(OdDg::OpenMode) const {
  if (!isValid()) return OdDgElementPtr();
  return OdDgElementPtr(m_stub->object);
}

// For callers that cannot go on without the element: the error tells a null id from an erased one,
// where openObject returns null for both.
OdDgElementPtr OdDgElementId::safeOpenObject(OdDg::OpenMode mode) const {
  if (!m_stub) throw OdError(eNullObjectId);
  if (m_stub->erased) throw OdError(eWasErased);
  return openObject(mode);
}

// Linkages.
OdDgAttributeLinkage OdDgAttributeLinkage::lineStyleModification(bool scaleFlag, double scale) {
  OdDgAttributeLinkage l;
  l.primaryId = kLineStyleModification;
  // Twelve bytes: the flags in bytes 0-3, the scale as a double in bytes 4-11, both in the
  // machine's byte order. For (true, 2.5) the first four hold the integer 1 and the rest the
  // double 2.5. The double starts at offset 4 and may be misaligned, hence memcpy instead of a
  // cast.
  l.data.resize(12);
  OdUInt32 flags = scaleFlag ? 1u : 0u;
  std::memcpy(l.data.data(), &flags, 4);
  std::memcpy(l.data.data() + 4, &scale, 8);
  return l;
}

// On false both outputs keep their old values. Longer data is accepted and the surplus ignored; of
// the flags only bit 0 counts.
bool OdDgAttributeLinkage::readLineStyleModification(bool& scaleFlag, double& scale) const {
  if (primaryId != kLineStyleModification || data.size() < 12) return false;
  OdUInt32 flags;
  std::memcpy(&flags, data.data(), 4);
  std::memcpy(&scale, data.data() + 4, 8);
  scaleFlag = (flags & 1u) != 0;
  return true;
}

// Elements.
ODRX_NO_CONS_DEFINE_MEMBERS(OdDgElement, OdRxObject)
OdDgElement::OdDgElement() = default;
OdDgElement::~OdDgElement() = default;
OdDgDatabase* OdDgElement::database() const { return m_id.database(); }
void OdDgElement::setDatabaseDefaults(OdDgDatabase*, bool) {}
void OdDgElement::erase() {
  // The object stays in its stub and its handle stays taken. An element that was never added has
  // no stub, and the call does nothing.
  if (m_id.stub()) m_id.stub()->erased = true;
}

// Returns copies in their stored order; changing them does not change the element.
std::vector<OdDgAttributeLinkage> OdDgElement::linkages(OdUInt16 primaryId) const {
  std::vector<OdDgAttributeLinkage> found;
  for (const auto& l : m_linkages)
    if (l.primaryId == primaryId) found.push_back(l);
  return found;
}

void OdDgElement::removeLinkages(OdUInt16 primaryId) {
  std::erase_if(m_linkages, [&](const OdDgAttributeLinkage& l) { return l.primaryId == primaryId; });
}

// The parent must itself be in a database already, as its id supplies the database and becomes the
// child's owner. A child that already has an id is refused, so an element cannot be adopted twice.
// The id is appended to the given list only after addElement has succeeded.
OdDgElementId OdDgElement::adopt(OdDgElement* element, OdDgElementIdArray& into) {
  OdDgDatabase* db = database();
  if (!db) throw OdError(eNotApplicable);
  if (!element || !element->elementId().isNull()) throw OdError(eInvalidInput);
  OdDgElementId id = db->addElement(element, m_id);
  into.push_back(id);
  return id;
}

// Models.
ODRX_CONS_DEFINE_MEMBERS(OdDgModel, OdDgElement, RXIMPL_CONSTR)

OdDgModel::OdDgModel() {
  fillUnitDescriptor(kMeters, m_master);
  fillUnitDescriptor(kMillimeters, m_sub);
  m_storage.uorPerStorageUnit = 1000000.0;
}

void OdDgModel::fillUnitDescriptor(OdInt32 code, OdDgUnitDescription& d) {
  struct Unit {
    OdInt32 code;
    OdUInt32 system;
    double numerator, denominator;
    const char16_t* name;
  };
  // Numerator over denominator is the number of units in one metre: feet give 1 / 0.3048 = 3.2808,
  // millimetres 1000 / 1, survey feet 39370 / 12000 = 3.28083. uorPerMasterUnit relies on this
  // direction, so a new row must keep it.
  static const Unit units[] = {
      {kMiles, 1, 1.0, 1609.344, u"mi"},       {kYards, 1, 1.0, 0.9144, u"yd"},
      {kFeet, 1, 1.0, 0.3048, u"ft"},          {kInches, 1, 1.0, 0.0254, u"in"},
      {kMeters, 2, 1.0, 1.0, u"m"},            {kMillimeters, 2, 1000.0, 1.0, u"mm"},
      {kCentimeters, 2, 100.0, 1.0, u"cm"},    {kKilometers, 2, 1.0, 1000.0, u"km"},
      {kSurveyFeet, 3, 39370.0, 12000.0, u"ft"}, {kSurveyInches, 3, 39370.0, 1000.0, u"in"},
      {kMicrometers, 2, 1000000.0, 1.0, u"um"}, {kDecimeters, 2, 10.0, 1.0, u"dm"},
  };
  for (const Unit& u : units) {
    if (u.code != code) continue;
    d.baseUnit = 1;
    d.system = u.system;
    d.numerator = u.numerator;
    d.denominator = u.denominator;
    d.name = OdString(u.name);
    return;
  }
  // Reached only when no row matched, so the description is still as the caller passed it.
  throw OdError(eInvalidInput, OdString().format(u"Unknown unit code %d", int(code)));
}

double OdDgModel::uorPerMasterUnit() const {
  // Storage units per master unit = (master per metre)^-1 / (storage per metre)^-1.
  double masterPerMetre = m_master.numerator / m_master.denominator;
  // Example: 1000000 per storage unit, storage in metres (1 per metre) and master in millimetres
  // (1000 per metre) give 1000000 * 1 / 1000 = 1000 per master unit.
  double storagePerMetre = m_storage.numerator / m_storage.denominator;
  // Written as a negated comparison so that NaN, as from 0 / 0, also takes the fallback, which
  // leaves the units out of account.
  if (!(masterPerMetre > 0.0) || !(storagePerMetre > 0.0)) return m_storage.uorPerStorageUnit;
  return m_storage.uorPerStorageUnit * storagePerMetre / masterPerMetre;
}

// Tables.
ODRX_CONS_DEFINE_MEMBERS(OdDgTableRecord, OdDgElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgTable, OdDgElement, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDgRegAppTableRecord, OdDgTableRecord, RXIMPL_CONSTR)
#define ORVA_DGN_TABLE(Name) ODRX_CONS_DEFINE_MEMBERS(Name, OdDgTable, RXIMPL_CONSTR)
ORVA_DGN_TABLE(OdDgRegAppTable)
ORVA_DGN_TABLE(OdDgFontTable)
ORVA_DGN_TABLE(OdDgTextStyleTable)
ORVA_DGN_TABLE(OdDgLineStyleDefTable)
ORVA_DGN_TABLE(OdDgLineStyleTable)
ORVA_DGN_TABLE(OdDgLevelTable)
ORVA_DGN_TABLE(OdDgDimStyleTable)
ORVA_DGN_TABLE(OdDgSharedCellDefinitionTable)
ORVA_DGN_TABLE(OdDgTagDefinitionSetTable)
ORVA_DGN_TABLE(OdDgNamedViewTable)
ORVA_DGN_TABLE(OdDgViewGroupTable)
#undef ORVA_DGN_TABLE

namespace {
// Names are stored and looked up under this upper-case key, so "Default" and "DEFAULT" are the
// same record. The record itself keeps its own spelling.
std::u16string nameKey(const OdString& name) {
  OdString key = name;
  key.makeUpper();
  return key.str();
}
}  // namespace

OdDgElementId OdDgTable::add(OdDgTableRecord* record) {
  if (!record) throw OdError(eInvalidInput);
  if (record->getName().isEmpty()) throw OdError(eInvalidInput, OdString(u"A table record needs a name"));
  if (has(record->getName())) throw OdError(eDuplicateKey, record->getName());
  // Entry id 0 means "number it for me". The next number is one past the highest ever used, but
  // not below m_firstEntryId: with a first id of 8 an empty table gives 8, and after a record that
  // brought 20 it gives 21. Erased records stay in the map, so automatic numbering does not hand
  // out their numbers again.
  if (record->getEntryId() == 0) {
    OdUInt32 next = m_byEntryId.empty() ? m_firstEntryId : std::max(m_firstEntryId, m_byEntryId.rbegin()->first + 1);
    record->setEntryId(next);
  } else if (!getAtEntryId(record->getEntryId()).isNull()) {
    throw OdError(eDuplicateKey, OdString().format(u"Entry id %u is taken", unsigned(record->getEntryId())));
  }
  OdDgElementId id = adopt(record, m_records);
  // Both indexes take the name and entry id as they are at this moment, so set them before calling
  // add.
  m_byName[nameKey(record->getName())] = id;
  m_byEntryId[record->getEntryId()] = id;
  return id;
}

OdDgElementId OdDgTable::getAt(const OdString& name) const {
  auto it = m_byName.find(nameKey(name));
  // The index still holds erased records; the validity test makes them read as absent.
  return it == m_byName.end() || !it->second.isValid() ? OdDgElementId() : it->second;
}

// As with names, an erased record reads as absent, which lets add accept a new record that brings
// the same number explicitly.
OdDgElementId OdDgTable::getAtEntryId(OdUInt32 entryId) const {
  auto it = m_byEntryId.find(entryId);
  return it == m_byEntryId.end() || !it->second.isValid() ? OdDgElementId() : it->second;
}

ODRX_CONS_DEFINE_MEMBERS(OdDgModelTable, OdDgTable, RXIMPL_CONSTR)

OdDgElementId OdDgModelTable::addModel(OdDgModel* model) { return adopt(model, m_models); }

OdDgElementId OdDgModelTable::getModelId(OdUInt32 entryId) const {
  // A model's entry id is its position in the list. Erased models keep their place, so the numbers
  // of the others do not shift.
  return entryId < m_models.size() && m_models[entryId].isValid() ? m_models[entryId] : OdDgElementId();
}

// The colour table.
ODRX_CONS_DEFINE_MEMBERS(OdDgColorTable, OdDgElement, RXIMPL_CONSTR)
OdDgColorTable::OdDgColorTable() : m_palette(256, 0u) {}
void OdDgColorTable::setPalette(const std::vector<OdUInt32>& palette) {
  // The palette keeps exactly 256 entries: a list of 16 fills 0-15 and sets 16-255 to 0, and
  // entries past 255 are dropped.
  for (size_t i = 0; i < 256; ++i) m_palette[i] = i < palette.size() ? palette[i] : 0u;
}

// Services.
ODRX_CONS_DEFINE_MEMBERS(OdDgHostAppServices, OdRxObject, RXIMPL_CONSTR)

OdDgDatabasePtr OdDgHostAppServices::createDatabase(bool defaultContent) {
  OdDgDatabasePtr db = OdDgDatabase::createObject();
  db->setAppServices(this);
  // Without default content the table ids stay null, and newRegApp throws eNotApplicable.
  if (defaultContent) db->createDefaults();
  return db;
}

void OdDgHostAppServices::warning(const OdString& message) {
  // Quiet mode silences only the printing; the message is recorded either way.
  m_warnings.push_back(message);
  if (!m_quiet) std::fprintf(stderr, "DGN: %s\n", OdAnsiString(message).c_str());
}

// The database.
ODRX_CONS_DEFINE_MEMBERS(OdDgDatabase, OdRxObject, RXIMPL_CONSTR)

namespace {
// These values index m_tables. A new table needs a slot before kSlotCount and a longer m_tables;
// the static_assert in createDefaults stops the build when the two disagree.
enum TableSlot {
  kModels, kRegApps, kColors, kFonts, kTextStyles, kLineStyleDefs, kLineStyles, kLevels, kDimStyles,
  kSharedCells, kTagSets, kNamedViews, kViewGroups, kSlotCount
};

template <class T>
OdSmartPtr<T> openTable(const OdDgElementId& id, OdDg::OpenMode mode) {
  OdDgElementPtr e = id.openObject(mode);
  return OdSmartPtr<T>::cast(e.get());
}
}  // namespace

OdDgDatabase::OdDgDatabase() = default;

// Ids point straight at the stubs deleted here, so no id of this database, nor an element's own
// id, may be used afterwards.
OdDgDatabase::~OdDgDatabase() {
  // Elements refer to each other by id only; drop them first, then the stubs.
  for (OdDgElementStub* s : m_stubs) s->object.release();
  for (OdDgElementStub* s : m_stubs) delete s;
}

OdDgElementId OdDgDatabase::addElement(OdDgElement* element, OdDgElementId owner) {
  if (!element || !element->elementId().isNull()) throw OdError(eInvalidInput);
  auto* stub = new OdDgElementStub;
  stub->database = this;
  // Handles run from 1 without gaps and match the position plus one: the third element gets handle
  // 3 and sits at m_stubs[2]. getElementId depends on this, so stubs must not be removed or
  // reordered.
  stub->handle = m_stubs.size() + 1;
  // This reference keeps the element alive once the caller's smart pointer is gone; createDefaults
  // passes in objects held only by temporaries.
  stub->object = element;
  m_stubs.push_back(stub);
  OdDgElementId id(stub);
  element->setIds(id, owner);
  return id;
}

OdDgElementId OdDgDatabase::getElementId(OdUInt64 handle) const {
  // Handle 0 stands for no element. The id of an erased element is still returned, so callers have
  // to check isValid.
  if (handle == 0 || handle > m_stubs.size()) return OdDgElementId();
  return OdDgElementId(m_stubs[handle - 1]);
}

void OdDgDatabase::createDefaults() {
  static_assert(kSlotCount == sizeof(m_tables) / sizeof(m_tables[0]));
  // A second call changes nothing: the model table is the first thing made, and its id marks the
  // content as present.
  if (!m_tables[kModels].isNull()) return;
  // The tables are top-level elements, so their owner is the null id.
  auto own = [&](OdDgElement* e) { return addElement(e, OdDgElementId()); };
  m_tables[kModels] = own(OdDgModelTable::createObject().get());
  m_tables[kRegApps] = own(OdDgRegAppTable::createObject().get());
  m_tables[kColors] = own(OdDgColorTable::createObject().get());
  m_tables[kFonts] = own(OdDgFontTable::createObject().get());
  m_tables[kTextStyles] = own(OdDgTextStyleTable::createObject().get());
  m_tables[kLineStyleDefs] = own(OdDgLineStyleDefTable::createObject().get());
  m_tables[kLineStyles] = own(OdDgLineStyleTable::createObject().get());
  m_tables[kLevels] = own(OdDgLevelTable::createObject().get());
  m_tables[kDimStyles] = own(OdDgDimStyleTable::createObject().get());
  m_tables[kSharedCells] = own(OdDgSharedCellDefinitionTable::createObject().get());
  m_tables[kTagSets] = own(OdDgTagDefinitionSetTable::createObject().get());
  m_tables[kNamedViews] = own(OdDgNamedViewTable::createObject().get());
  m_tables[kViewGroups] = own(OdDgViewGroupTable::createObject().get());

  // Line styles 1-7 are the built-in ones; new styles number from 8. Fonts are numbered from 0.
  getLineStyleTable(OdDg::kForWrite)->setFirstEntryId(8);
  getFontTable(OdDg::kForWrite)->setFirstEntryId(0);

  OdDgLevelTablePtr levels = getLevelTable(OdDg::kForWrite);
  levels->setFirstEntryId(OdDg::kDefaultLevelEntryId + 1);
  OdDgLevelTableRecordPtr level = OdDgLevelTableRecord::createObject();
  level->setName(u"Default");
  // Automatic numbering in this table starts one past the default level, so this record has to
  // bring its own number.
  level->setEntryId(OdDg::kDefaultLevelEntryId);
  levels->add(level.get());

  OdDgModelPtr model = OdDgModel::createObject();
  model->setName(u"Default");
  // As the first model added, it gets entry id 0 in getModelId.
  m_defaultModel = openTable<OdDgModelTable>(m_tables[kModels], OdDg::kForWrite)->addModel(model.get());

  OdDgViewGroupPtr viewGroup = OdDgViewGroup::createObject();
  viewGroup->setName(u"Views of Default");
  // The group enters the database before it receives its views; adopt refuses children for a
  // parent that has no database.
  m_activeViewGroup = openTable<OdDgViewGroupTable>(m_tables[kViewGroups], OdDg::kForWrite)->add(viewGroup.get());
  for (int i = 0; i < 8; ++i) {
    OdDgViewPtr view = OdDgView::createObject();
    // Of the eight views only the first starts out visible.
    view->setVisibleFlag(i == 0);
    viewGroup->add(view.get());
  }
}

// Asking again for a registered name, in any letter case, returns the existing id instead of the
// duplicate error that add would throw. An empty name is never found and fails in add with
// eInvalidInput.
OdDgElementId OdDgDatabase::newRegApp(const OdString& name) {
  OdDgRegAppTablePtr table = getRegAppTable(OdDg::kForWrite);
  if (table.isNull()) throw OdError(eNotApplicable);
  OdDgElementId found = table->getAt(name);
  if (!found.isNull()) return found;
  OdSmartPtr<OdDgRegAppTableRecord> record = OdDgRegAppTableRecord::createObject();
  record->setName(name);
  return table->add(record.get());
}

// This and the getters below open the id in their slot. The mode is passed along but does not
// restrict the result, so even a const database gives out tables that can be changed.
OdDgModelTablePtr OdDgDatabase::getModelTable(OdDg::OpenMode m) const { return openTable<OdDgModelTable>(m_tables[kModels], m); }
OdDgRegAppTablePtr OdDgDatabase::getRegAppTable(OdDg::OpenMode m) const { return openTable<OdDgRegAppTable>(m_tables[kRegApps], m); }
OdDgColorTablePtr OdDgDatabase::getColorTable(OdDg::OpenMode m) const { return openTable<OdDgColorTable>(m_tables[kColors], m); }
OdDgFontTablePtr OdDgDatabase::getFontTable(OdDg::OpenMode m) const { return openTable<OdDgFontTable>(m_tables[kFonts], m); }
OdDgTextStyleTablePtr OdDgDatabase::getTextStyleTable(OdDg::OpenMode m) const {
  return openTable<OdDgTextStyleTable>(m_tables[kTextStyles], m);
}
OdDgLineStyleDefTablePtr OdDgDatabase::getLineStyleDefTable(OdDg::OpenMode m) const {
  return openTable<OdDgLineStyleDefTable>(m_tables[kLineStyleDefs], m);
}
OdDgLineStyleTablePtr OdDgDatabase::getLineStyleTable(OdDg::OpenMode m) const {
  return openTable<OdDgLineStyleTable>(m_tables[kLineStyles], m);
}
OdDgLevelTablePtr OdDgDatabase::getLevelTable(OdDg::OpenMode m) const { return openTable<OdDgLevelTable>(m_tables[kLevels], m); }
OdDgDimStyleTablePtr OdDgDatabase::getDimStyleTable(OdDg::OpenMode m) const {
  return openTable<OdDgDimStyleTable>(m_tables[kDimStyles], m);
}
OdDgSharedCellDefinitionTablePtr OdDgDatabase::getSharedCellDefinitionTable(OdDg::OpenMode m) const {
  return openTable<OdDgSharedCellDefinitionTable>(m_tables[kSharedCells], m);
}
OdDgTagDefinitionSetTablePtr OdDgDatabase::getTagDefinitionSetTable(OdDg::OpenMode m) const {
  return openTable<OdDgTagDefinitionSetTable>(m_tables[kTagSets], m);
}
OdDgNamedViewTablePtr OdDgDatabase::getNamedViewTable(OdDg::OpenMode m) const {
  return openTable<OdDgNamedViewTable>(m_tables[kNamedViews], m);
}
OdDgViewGroupTablePtr OdDgDatabase::getViewGroupTable(OdDg::OpenMode m) const {
  return openTable<OdDgViewGroupTable>(m_tables[kViewGroups], m);
}
