// The DGN export: the module's interface, the exporter and its property dictionary.
#pragma once

#include <functional>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DgDatabase.h"
#include "OrvaDgnExport.h"
#include "RxDictionary.h"
#include "RxModule.h"

class OdDgLevelTableRecord;
class OdDgView;

namespace OV_DGN_EXPORT {

class DgnExportContext;
class OrvaDgnExporter;

// The exporter's properties: five fixed keys, read and written through one descriptor each.
class DwgToDgnProperties : public OdRxDictionary {
public:
  enum Index { kDwgDatabase = 0, kDgnDatabase, kDgnServices, kMasterUnit, kSubUnit, kCount };

  OdRxObjectPtr getAt(const OdString& key) const override;
  OdRxObjectPtr getAt(OdUInt32 id) const override;
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, OdUInt32* resultId = nullptr) override;
  OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* object) override;
  bool resetKey(OdUInt32 id, const OdString& newKey) override;
  OdRxObjectPtr remove(const OdString& key) override;
  OdRxObjectPtr remove(OdUInt32 id) override;
  bool has(const OdString& key) const override;
  bool has(OdUInt32 id) const override { return id < kCount; }
  OdUInt32 idAt(const OdString& key) const override;
  OdString keyAt(OdUInt32 id) const override;
  OdUInt32 numEntries() const override { return kCount; }
  OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) override;
  bool isCaseSensitive() const override { return true; }

  // The values the descriptors read and write.
  struct Values {
    OdDbDatabasePtr dwgDatabase;
    OdDgDatabasePtr dgnDatabase;
    OdDgHostAppServicesPtr dgnServices;
    OdInt32 masterUnit = 12;
    OdInt32 subUnit = 13;
  };
  const Values& values() const { return m_values; }
  Values& values() { return m_values; }

private:
  Values m_values;
};
typedef OdSmartPtr<DwgToDgnProperties> DwgToDgnPropertiesPtr;

class OrvaDgnExporter : public OrvaDgnExport {
public:
  OrvaDgnExporter();
  void exportDatabase() override;
  OdRxDictionaryPtr properties() override;

  DgnExportContext* context() const { return m_context; }
  const DwgToDgnProperties::Values& props() const { return m_properties->values(); }
  // To the DWG database's host services of the running export.
  void warning(const OdString& message) const;


private:
  DwgToDgnPropertiesPtr m_properties;
  DgnExportContext* m_context = nullptr;
  OdDbHostAppServicesPtr m_services;
};

// Runs one export step; a failure becomes the warning "<name>: <description>" to the services and the
// export goes on.
void runExportStep(OdDbHostAppServices* services, const OdString& name, const std::function<void()>& step);

// A drawing symbol table opened for read; throws when the id is no table.
OdDbSymbolTablePtr openDwgTable(const OdDbObjectId& id);

// The steps of this module (the others come with their conversions).
void exportRegisteredApps(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportModelSpace(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void createDgnPalette(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportTextStyles(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportLineStyles(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportLayers(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportBlocks(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportDimensionStyles(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportViewports(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
void exportNamedViews(OrvaDgnExporter& exporter, OdDbDatabase* dwg, OdDgDatabase* dgn);
// What a DGN view takes of a drawing view or viewport record: the direction and up vector unit length.
struct DwgView {
  OdGePoint3d target;
  OdGeVector3d direction, up;
  bool perspective = false;
  double width = 0.0, height = 0.0, twist = 0.0;
  OdGePoint2d center;
  bool frontClipOn = false, backClipOn = false;
  double frontClip = 0.0, backClip = 0.0;
};
// False for a record without the view protocol.
bool readDwgView(const OdDbAbstractViewTableRecord& record, DwgView& view);
// The view from the drawing's view; none makes it invisible.
void setDgnViewFromDwg(OdDgView& view, const DwgView* dwg, const DgnExportContext& context);
// The DGN accuracy code of a count of decimal places (144 for a count outside 0 to 8).
OdUInt32 dgnAccuracyOf(int decimalPlaces);
// Exports the block's entities into owner; each failure is one warning naming the entity's handle.
void exportEntities(OrvaDgnExporter& exporter, const OdDbBlockTableRecord& block, OdDgElement* owner);
// The layer's display properties on its level.
void copyLayerToLevel(DgnExportContext* context, const OdDbLayerTableRecord& layer, OdDgLevelTableRecord& level);
// A level's transparency in percent from a layer's stored transparency value (alpha in the low byte).
OdUInt32 levelTransparencyOf(OdUInt32 storedValue);
// A unit description of a kit unit code, US survey feet and inches as the export writes them.
void fillUnitDescription(OdInt32 code, OdDgUnitDescription& description);

}  // namespace OV_DGN_EXPORT
