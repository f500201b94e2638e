// The exporter: its property dictionary, the order of the export steps, the step runner and the steps of
// registered applications, model space units and palette.
#include <exception>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbHostAppWarnings.h"
#include "DbSymbolTable.h"
#include "DgElements.h"
#include "DgnExport.h"
#include "DgnExportContext.h"
#include "GsBase.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"

namespace OV_DGN_EXPORT {

// ---- The property dictionary.

namespace {
using Values = DwgToDgnProperties::Values;

// How one key's value is read and put.
struct PropDesc : OdRxObject {
  // Databases and services are handed out as the held object itself, integers as a new variant, so
  // changing a variant received from here does not change the property.
  virtual OdRxObjectPtr get(const Values& v) const = 0;
  // Throws, the value unchanged, for a value of another class; answers the value held before.
  virtual OdRxObjectPtr put(Values& v, OdRxObject* value) const = 0;
};

// Null is accepted and clears the property. The class is checked before anything is assigned, so a
// wrong object leaves the old one in place.
template <class T>
OdRxObjectPtr putObject(OdSmartPtr<T>& held, OdRxObject* value) {
  if (value && !value->isKindOf(T::desc())) throw OdError_NotThatKindOfClass(value->isA(), T::desc());
  // Taken before the assignment: it keeps the old object alive when the property held the last
  // reference to it.
  OdRxObjectPtr before(held.get());
  held = value ? OdSmartPtr<T>::cast(value) : OdSmartPtr<T>();
  return before;
}

OdRxObjectPtr integer(OdInt32 value) {
  OdRxVariantPtr v = OdRxVariant::create();
  v->setInt32(value);
  return OdRxObjectPtr(v.get());
}

// Unlike putObject this refuses null, as an integer has no empty state. Putting 16 over the
// initial master unit answers a variant holding 12 and leaves 16 held.
OdRxObjectPtr putInteger(OdInt32& held, OdRxObject* value) {
  OdRxVariantPtr v = OdRxVariant::cast(value);
  if (v.isNull()) throw OdError_NotThatKindOfClass(value ? value->isA() : nullptr, OdRxVariant::desc());
  OdRxObjectPtr before = integer(held);
  held = v->getInt32();
  return before;
}

// The descriptors have no data of their own and work on the Values passed in, which is why one
// static object per key can serve all dictionaries.
struct _DwgDatabase_PropDesc : PropDesc {
  OdRxObjectPtr get(const Values& v) const override { return OdRxObjectPtr(v.dwgDatabase.get()); }
  OdRxObjectPtr put(Values& v, OdRxObject* x) const override { return putObject(v.dwgDatabase, x); }
};
struct _DgnDatabase_PropDesc : PropDesc {
  OdRxObjectPtr get(const Values& v) const override { return OdRxObjectPtr(v.dgnDatabase.get()); }
  OdRxObjectPtr put(Values& v, OdRxObject* x) const override { return putObject(v.dgnDatabase, x); }
};
struct _DgnServices_PropDesc : PropDesc {
  OdRxObjectPtr get(const Values& v) const override { return OdRxObjectPtr(v.dgnServices.get()); }
  OdRxObjectPtr put(Values& v, OdRxObject* x) const override { return putObject(v.dgnServices, x); }
};
struct _MasterUnit_PropDesc : PropDesc {
  OdRxObjectPtr get(const Values& v) const override { return integer(v.masterUnit); }
  OdRxObjectPtr put(Values& v, OdRxObject* x) const override { return putInteger(v.masterUnit, x); }
};
struct _SubUnit_PropDesc : PropDesc {
  OdRxObjectPtr get(const Values& v) const override { return integer(v.subUnit); }
  OdRxObjectPtr put(Values& v, OdRxObject* x) const override { return putInteger(v.subUnit, x); }
};

// The map shared by every dictionary of the class: key to descriptor, in the order of the indexes.
OdRxDictionary& propertyMap() {
  // Built on first use and kept until the program ends; the descriptors are static too, so the
  // entries stay valid as long as the map.
  static OdRxDictionaryPtr map = [] {
    static OdStaticRxObject<_DwgDatabase_PropDesc> dwg;
    static OdStaticRxObject<_DgnDatabase_PropDesc> dgn;
    static OdStaticRxObject<_DgnServices_PropDesc> services;
    static OdStaticRxObject<_MasterUnit_PropDesc> master;
    static OdStaticRxObject<_SubUnit_PropDesc> sub;
    OdRxDictionaryPtr m = odrxCreateRxDictionary();
    // The order of these calls must match DwgToDgnProperties::Index, because descriptor() looks
    // entries up by number. A new key needs its enum value at the same position, before kCount.
    m->putAt(u"DwgDatabase", &dwg);
    m->putAt(u"DgnDatabase", &dgn);
    m->putAt(u"DgnServices", &services);
    m->putAt(u"MasterUnit", &master);
    m->putAt(u"SubUnit", &sub);
    return m;
  }();
  return *map;
}

// The static cast holds because propertyMap() is filled with PropDesc objects and nothing else.
// The range check comes first, so an id of 5 or more answers null without touching the map.
const PropDesc* descriptor(OdUInt32 index) {
  if (index >= DwgToDgnProperties::kCount) return nullptr;
  return static_cast<const PropDesc*>(propertyMap().getAt(index).get());
}

// Walks the ids from 0 to kCount - 1 and reads each value when asked, so a property changed during
// the walk shows its new value.
class PropertyIterator : public OdRxDictionaryIterator {
public:
  void init(DwgToDgnProperties* owner) { m_owner = owner; }
  bool done() const override { return m_index >= DwgToDgnProperties::kCount; }
  // Answers whether the new position holds an entry. At the end the index stays at kCount, so
  // further calls are harmless and answer false.
  bool next() override {
    if (!done()) ++m_index;
    return !done();
  }
  OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : m_owner->getAt(m_index); }
  OdString getKey() const override { return done() ? OdString() : m_owner->keyAt(m_index); }
  OdUInt32 id() const override { return m_index; }

private:
  // A counted reference, so the dictionary outlives its iterator even if the caller lets go of it.
  DwgToDgnPropertiesPtr m_owner;
  OdUInt32 m_index = 0;
};
}  // namespace

OdUInt32 DwgToDgnProperties::idAt(const OdString& key) const { return propertyMap().idAt(key); }
OdString DwgToDgnProperties::keyAt(OdUInt32 id) const { return id < kCount ? propertyMap().keyAt(id) : OdString(); }
bool DwgToDgnProperties::has(const OdString& key) const { return idAt(key) < kCount; }

// Reading with an unknown id answers null, whereas writing with one throws.
OdRxObjectPtr DwgToDgnProperties::getAt(OdUInt32 id) const {
  const PropDesc* d = descriptor(id);
  return d ? d->get(m_values) : OdRxObjectPtr();
}
OdRxObjectPtr DwgToDgnProperties::getAt(const OdString& key) const { return getAt(idAt(key)); }

OdRxObjectPtr DwgToDgnProperties::putAt(OdUInt32 id, OdRxObject* object) {
  const PropDesc* d = descriptor(id);
  if (!d) throw OdError(eInvalidInput);
  return d->put(m_values, object);
}

OdRxObjectPtr DwgToDgnProperties::putAt(const OdString& key, OdRxObject* object, OdUInt32* resultId) {
  OdUInt32 id = idAt(key);
  if (id >= kCount) throw OdError(eNotApplicable);  // the keys are fixed
  // The id is reported after the put has succeeded; when the value is refused, resultId stays
  // untouched.
  OdRxObjectPtr before = putAt(id, object);
  if (resultId) *resultId = id;
  return before;
}

// Keys can be neither renamed nor removed, because their positions are tied to the fields of
// Values.
bool DwgToDgnProperties::resetKey(OdUInt32, const OdString&) { throw OdError(eNotApplicable); }
OdRxObjectPtr DwgToDgnProperties::remove(const OdString&) { throw OdError(eNotApplicable); }
OdRxObjectPtr DwgToDgnProperties::remove(OdUInt32) { throw OdError(eNotApplicable); }

// The requested order is ignored; entries come in index order whatever the type.
OdRxDictionaryIteratorPtr DwgToDgnProperties::newIterator(OdRx::DictIterType) {
  OdSmartPtr<PropertyIterator> it = OdRxObjectImpl<PropertyIterator>::createObject();
  it->init(this);
  return OdRxDictionaryIteratorPtr(it.get());
}

// ---- The exporter.

OrvaDgnExporter::OrvaDgnExporter() : m_properties(OdRxObjectImpl<DwgToDgnProperties>::createObject()) {}

// This is the live dictionary and not a copy: what the caller puts into it is what the next
// exportDatabase reads.
OdRxDictionaryPtr OrvaDgnExporter::properties() { return OdRxDictionaryPtr(m_properties.get()); }

// m_services is set while exportDatabase runs and released at its end, so this is meant for code
// called from an export step.
void OrvaDgnExporter::warning(const OdString& message) const { odDbHostAppWarning(m_services.get(), message); }

// The most specific handler comes first, so a kit error is reported by its own description. A
// failed palette step, for example, gives "Create DGN palette: " followed by that text, and the
// caller moves on to the next step.
void runExportStep(OdDbHostAppServices* services, const OdString& name, const std::function<void()>& step) {
  try {
    step();
  } catch (const OdError& e) {
    odDbHostAppWarning(services, name + u": " + e.description());
  } catch (const std::exception& e) {
    odDbHostAppWarning(services, name + u": " + OdString(e.what()));
  } catch (...) {
    odDbHostAppWarning(services, name + u": unknown error");
  }
}

namespace {
struct Step {
  const char16_t* name;
  void (*run)(OrvaDgnExporter&, OdDbDatabase*, OdDgDatabase*);
};
// The order carries dependencies. Model space sets the scale and records the model's id, which
// later steps rely on to convert coordinates and find their owner. Dimension styles come before
// blocks because converted dimensions look up the DGN counterpart of their style.
const Step kSteps[] = {
    {u"Export registered application", exportRegisteredApps},
    {u"Export model space", exportModelSpace},
    {u"Export text styles", exportTextStyles},
    {u"Export line styles", exportLineStyles},
    {u"Create DGN palette", createDgnPalette},
    {u"Export dimension styles", exportDimensionStyles},
    {u"Export layers", exportLayers},
    {u"Export blocks", exportBlocks},
    {u"Export viewports", exportViewports},
    {u"Export named views", exportNamedViews},
};
}  // namespace

void OrvaDgnExporter::exportDatabase() {
  Values& values = m_properties->values();
  if (values.dgnServices.isNull()) throw OdError(OdString(u"'DgnServices' property required"));
  // Without a drawing there is nothing to read from; refused before anything changes.
  if (values.dwgDatabase.isNull()) throw OdError(OdString(u"'DwgDatabase' property required"));
  // A reference of its own keeps the drawing alive to the end of the run, even if the property is
  // changed meanwhile.
  OdDbDatabasePtr dwg = values.dwgDatabase;

  registerExportProtocol();
  DgnExportContext context;
  // The context lives on this function's stack, so the member has to be cleared on each way out;
  // undo does that, together with releasing the services and the protocol.
  m_context = &context;
  auto undo = [&] {
    m_context = nullptr;
    m_services.release();
    unregisterExportProtocol();
  };
  try {
    OdDgDatabasePtr dgn = values.dgnDatabase;
    // A database the caller supplied is exported into; otherwise the services create a new one.
    if (dgn.isNull()) dgn = values.dgnServices->createDatabase(true);
    m_services = dwg->appServices();
    // A failing step becomes a warning inside runExportStep, so the remaining steps still run and
    // the export can finish with some parts absent.
    for (const Step& step : kSteps)
      runExportStep(m_services.get(), OdString(step.name), [&] { step.run(*this, dwg.get(), dgn.get()); });
    // Stands outside the step runner: an error here ends the export and reaches the caller.
    dgn->setAngleReadoutPrec(OdDg::kDecimal1);
    undo();
    // Stored after everything has succeeded. When the export throws, a newly created database is
    // dropped and the property keeps its former value.
    values.dgnDatabase = dgn;
  } catch (...) {
    undo();
    throw;
  }
}

// ---- Steps 1, 2 and 5.

void exportRegisteredApps(OrvaDgnExporter&, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(dwg->getRegAppTableId().safeOpenObject(OdDb::kForRead).get());
  if (table.isNull()) throw OdError(eWrongObjectType);
  // Both flags are set so that the walk starts at the first record and passes over erased ones.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true))
    dgn->newRegApp(it->getRecord()->getName());
}

// Codes 16 and 17 are filled in by hand as units per metre: 39370 / 12000 = 3.280833 survey feet
// and 39370 / 1000 = 39.37 inches. Other codes are left to the kit's own table.
void fillUnitDescription(OdInt32 code, OdDgUnitDescription& d) {
  if (code == 16 || code == 17) {
    d.baseUnit = 1;
    d.system = 1;
    d.numerator = 39370.0;
    d.denominator = code == 16 ? 12000.0 : 1000.0;
    d.name = code == 16 ? u"ft" : u"in";
    return;
  }
  OdDgModel::fillUnitDescriptor(code, d);
}

void exportModelSpace(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn) {
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(dwg->getModelSpaceId().safeOpenObject(OdDb::kForRead).get());
  if (space.isNull()) throw OdError(eWrongObjectType);
  OdDgElementId modelId = dgn->getDefaultModelId();
  // Recorded so that dgnIdOf answers the default model when asked for the drawing's model space.
  exporter.context()->setDgnIdOf(space->objectId(), modelId);
  OdDgModelPtr model = OdDgModel::cast(modelId.safeOpenObject(OdDg::kForWrite).get());
  if (model.isNull()) throw OdError(eWrongObjectType);

  OdDgUnitDescription master;
  fillUnitDescription(exporter.props().masterUnit, master);
  model->setMasterUnit(master);
  // One UOR is a micrometre, whatever the master unit; drawing units are master units.
  OdDgStorageUnitDescription storage;
  storage.baseUnit = master.baseUnit;
  storage.system = master.system;
  storage.numerator = master.numerator;
  storage.denominator = master.denominator;
  // For survey feet this is 1000000 / 39370 * 12000, about 304800.61 UORs to the foot; for inches
  // of code 17 it is about 25400.05.
  storage.uorPerStorageUnit = 1000000.0 / master.numerator * master.denominator;
  model->setStorageUnit(storage);
  // From here on the context converts drawing units to UORs. If this step fails earlier, the scale
  // stays at its initial 1.0 for the steps that follow.
  exporter.context()->setScale(storage.uorPerStorageUnit);

  // The sub unit plays no part in the scale, which depends on the master unit alone.
  OdDgUnitDescription sub;
  fillUnitDescription(exporter.props().subUnit, sub);
  model->setSubUnit(sub);

  model->setAcsType(1);
  model->setAcsOrigin(OdGePoint3d(0, 0, 0));
  model->setAcsRotation(OdGeMatrix3d());
  model->setGlobalOrigin(space->origin());
}

void createDgnPalette(OrvaDgnExporter&, OdDbDatabase*, OdDgDatabase* dgn) {
  OdDgColorTablePtr colors = dgn->getColorTable(OdDg::kForWrite);
  if (colors.isNull()) throw OdError(eNotApplicable);
  const OdUInt32* dark = odcmAcadDarkPalette();
  // Copied because the kit's palette is constant and the last of its 256 entries is replaced
  // below.
  std::vector<OdUInt32> palette(dark, dark + 256);
  palette[255] = 0;
  colors->setPalette(palette);
}

}  // namespace OV_DGN_EXPORT
