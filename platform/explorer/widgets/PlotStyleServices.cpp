#include "PlotStyleServices.h"

#include "DbDictionary.h"
#include "DbLayout.h"
#include "OdError.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvPlUtils.h"
#include "OvPlotStyleUsage.h"
#include "OvPlotTools.h"
#include "PlotCfg.h"
#include "ResBufUtils.h"

const char16_t* const kDefaultColorTableName = u"orva.ctb";
const char16_t* const kDefaultNamedTableName = u"orva.stb";

namespace {

COrvaDoc* activeDocument() {
  OvApDocManager* manager = ovDocManagerPtr();
  return manager ? CastToOrvaDoc(manager->curDocument()) : nullptr;
}

OdString upper(const OdString& text) {
  OdString copy(text);
  copy.makeUpper();
  return copy;
}

}  // namespace

bool IsColorDependentStyleMode() {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaSysvarManager* sysvars = interfaces ? interfaces->getSysvarManagerInterface() : nullptr;
  int32_t mode = 0;
  return sysvars && sysvars->getInt(u"PSTYLEMODE", mode) == 5100 && mode == 1;
}

OvPsPlotStyleTablePtr LoadPlotStyleTable(const OdString& fileName, int createKind) {
  OdString path;
  bool found = LocalSearch::SearchPlotStyleTable(fileName, path);
  if (!found && createKind != kNeverCreateTable) found = CreateDefaultPlotStyleTable(createKind == kCreateColorTable, path);
  return found ? OvPlUtils::readTable(path) : OvPsPlotStyleTablePtr();
}

OvPsPlotStyleTablePtr LoadCurrentPlotStyleTable(OdDbDatabase* database) {
  if (!database) return OvPsPlotStyleTablePtr();
  OdDbPlotSettingsPtr layout = OdDbPlotSettings::cast(database->currentLayoutId().openObject());
  if (layout.isNull()) return OvPsPlotStyleTablePtr();
  const bool colorDependent = IsColorDependentStyleMode();
  OdString name = layout->getCurrentStyleSheet();
  if (name.isEmpty()) name = colorDependent ? kDefaultColorTableName : kDefaultNamedTableName;
  return LoadPlotStyleTable(name, colorDependent ? kCreateColorTable : kCreateNamedTable);
}

bool CreateDefaultPlotStyleTable(bool colorDependent, OdString& path) {
  PlotCfg config;
  config.readPlotConfigFromReg();
  OvPsPlotStyleTablePtr table = RunCreatePlotStyleTableCommand(colorDependent);
  if (table.isNull()) return false;
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaMainInternal* main = interfaces ? interfaces->getMainInternalInterface() : nullptr;
  OdString target(main ? main->plotStyleFolder() : u"");
  if (target.isEmpty()) return false;
  if (target[target.getLength() - 1] != u'\\') target += u'\\';
  const OdString name(colorDependent ? kDefaultColorTableName : kDefaultNamedTableName);
  if (!OvPlUtils::writeTable(target + name, table)) return false;
  return LocalSearch::SearchPlotStyleTable(name, path);
}

OvPsPlotStyleTablePtr RunCreatePlotStyleTableCommand(bool colorDependent) {
  if (!activeDocument()) return OvPsPlotStyleTablePtr();
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaDocInternal* document = interfaces ? interfaces->getDocInternalInterface() : nullptr;
  OdEdCommandContext* context = document ? document->currentCommandContext() : nullptr;
  if (!context) return OvPsPlotStyleTablePtr();
  context->setArbitraryData(u"ctbFlag", NewBoolResBuf(colorDependent).get());
  // Only what this run leaves counts: an address an earlier run left may name a table that is gone.
  context->setArbitraryData(u"tablePtr", nullptr);
  try {
    odedRegCmds()->executeCommand(u"PSECREATETABLE", context);
  } catch (...) {
    // A missing or failing command leaves no table.
  }
  OdResBufPtr out = OdResBuf::cast(context->arbitraryData(u"tablePtr"));
  context->setArbitraryData(u"tablePtr", nullptr);
  if (out.isNull() || OdDxfCode::_getType(out->restype()) != OdDxfCode::Integer64) return OvPsPlotStyleTablePtr();
  auto* table = reinterpret_cast<OvPsPlotStyleTable*>(static_cast<intptr_t>(out->getInt64()));
  // The command hands its reference over.
  return table ? OvPsPlotStyleTablePtr(table, kOdRxObjAttach) : OvPsPlotStyleTablePtr();
}

int CollectPlotStyleNames(PlotStyleNameMap& names, OdDbDatabase* database, const OdString& tableName) {
  if (!database) return 0;
  OvPsPlotStyleTablePtr table = tableName.isEmpty() ? LoadCurrentPlotStyleTable(database)
                                                    : LoadPlotStyleTable(tableName, kNeverCreateTable);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(database->getPlotStyleNameDictionaryId().openObject());
  if (dictionary.isNull()) return 0;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
    names.emplace(upper(it->name()), PlotStyleNameEntry{2, it->objectId()});
  if (!table.isNull()) {
    for (OdUInt32 i = 0; i < table->plotStyleSize(); ++i) {
      OvPsPlotStylePtr style = table->getPlotStyleAt(i);
      if (style.isNull()) continue;
      auto [entry, added] = names.emplace(upper(style->name()), PlotStyleNameEntry{1, OdDbObjectId()});
      if (!added) entry->second.kind = 3;
    }
  }
  return static_cast<int>(names.size());
}

void PlotStyleUsage::syncWithTable(const OdString& table) {
  auto known = tables.find(table);
  if (known == tables.end()) return;
  PlotStyleNameMap collected;
  COrvaDoc* document = activeDocument();
  if (!IsColorDependentStyleMode() && document) CollectPlotStyleNames(collected, document->database(), table);
  std::map<OdString, bool>& styles = known->second;
  for (auto it = styles.begin(); it != styles.end();) {
    if (collected.count(it->first)) ++it;
    else it = styles.erase(it);
  }
  for (const auto& entry : collected) styles.emplace(entry.first, false);
}

PlotStyleUsage* ActivePlotStyleUsage() {
  COrvaDoc* document = activeDocument();
  return document ? document->plotStyleUsage() : nullptr;
}

void StorePlotStyleUsage(COrvaDoc* document, PlotStyleUsage* usage) {
  if (document) document->setPlotStyleUsage(usage);
}
