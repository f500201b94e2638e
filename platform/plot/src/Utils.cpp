#include <algorithm>
#include <cmath>
#include <vector>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "OvPlPlotConfigManager.h"

#include "OrvaInterfaces.h"
#include "OvPlPrinterInfo.h"
#include "OvPlUtils.h"
#include "ResBufUtils.h"
#include "sds.h"
#include <cstdlib>
#include "OvPlotTools.h"
#include "RxDynamicLinker.h"
#include "OdStreamBuf.h"
#include "RxSystemServices.h"
#include "win/file.h"
#include "win/text.h"

namespace {
const OdString kResult(u"result"), kPrinterName(u"printerName"), kDevMode(u"devMode"), kDeviceName(u"deviceName");

// The item a command left under a name, or null.
OdResBufPtr output(OdEdCommandContext* context, const OdString& name) {
  return OdResBuf::cast(context->arbitraryData(name).get());
}
const OdString kServicesModule(u"OrvaPlotStyleServices.orx");

// The plot-style services; null when the module cannot be loaded, the kit's error for a module of another
// class.
OvPsPlotStyleServicesPtr services() {
  OdRxModulePtr module = odrxDynamicLinker()->loadModule(kServicesModule, true);
  if (module.isNull()) return OvPsPlotStyleServicesPtr();
  return OvPsPlotStyleServicesPtr(module.get());
}

// Runs a command by its global name in the context; false when it is missing or fails.
bool runCommand(const char16_t* name, OdEdCommandContext* context) {
  try {
    odedRegCmds()->executeCommand(OdString(name), context, OdEdCommandStack::kBothNames);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

bool resultOf(OdEdCommandContext* context) {
  OdResBufPtr result = output(context, kResult);
  try {
    return !result.isNull() && result->getBool();
  } catch (const OdError&) {
    return false;
  }
}
}  // namespace

OvPsPlotStyleTablePtr OvPlUtils::readTable(const OdString& path) {
  OvPsPlotStyleTablePtr table;
  if (!odrxSystemServices()->accessFile(path, Oda::kFileRead)) return table;
  try {
    OdStreamBufPtr stream = odrxSystemServices()->createFile(path, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OvPsPlotStyleServicesPtr ps = services();
    if (ps.isNull()) return table;
    table = ps->loadPlotStyleTable(stream.get());
  } catch (const OdError&) {
  }
  return table;
}

OvPsPlotStyleTablePtr OvPlUtils::readTableByFileName(const OdString& fileName) {
  try {
    OdString path;
    if (!LocalSearch::SearchPlotStyleTable(fileName, path)) return OvPsPlotStyleTablePtr();
    return readTable(path);
  } catch (const OdError&) {
    return OvPsPlotStyleTablePtr();
  }
}

bool OvPlUtils::writeTable(const OdString& path, OvPsPlotStyleTablePtr table) {
  if (table.isNull()) return false;
  std::string bytes;
  try {
    OvPsPlotStyleServicesPtr ps = services();
    if (ps.isNull()) return false;
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    ps->savePlotStyleTable(stream.get(), table.get());
    bytes.resize(static_cast<std::size_t>(stream->length()));
    stream->rewind();
    if (!bytes.empty()) stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  } catch (const OdError&) {
    return false;
  }
  // Only a whole table replaces the file.
  return win::replaceFileAtomically(std::u16string_view(path.c_str(), std::size_t(path.getLength())), bytes);
}

OvPsPlotStyleTablePtr OvPlUtils::createNewTable() {
  try {
    OvPsPlotStyleServicesPtr ps = services();
    return ps.isNull() ? OvPsPlotStyleTablePtr() : ps->createPlotStyleTable();
  } catch (const OdError&) {
    return OvPsPlotStyleTablePtr();
  }
}

OvPsPlotStylePtr OvPlUtils::createNewStyle() {
  try {
    OvPsPlotStyleServicesPtr ps = services();
    return ps.isNull() ? OvPsPlotStylePtr() : ps->createPlotStyle();
  } catch (const OdError&) {
    return OvPsPlotStylePtr();
  }
}

bool OvPlUtils::editPStyleTable(const OdString& fileName, CWnd* parent) {
  OdEdCommandContextPtr own;
  OdEdCommandContext* context = nullptr;
  if (IOrvaInterfaces* interfaces = getOrvaInterfaces()) {
    IOrvaDocInternal* doc = interfaces->getDocInternalInterface();
    context = doc ? doc->currentCommandContext() : nullptr;
  } else {
    own = OrvaEdCommandContext::createObject(nullptr, nullptr);
    context = own.get();
  }
  if (!context) return false;
  context->setArbitraryData(kResult, nullptr);
  context->setArbitraryData(u"fileName", NewStringResBuf(fileName).get());
  context->setArbitraryData(u"pWnd", NewInt64ResBuf(static_cast<OdInt64>(reinterpret_cast<intptr_t>(parent))).get());
  return runCommand(u"_PSEEDIT", context) && resultOf(context);
}

bool OvPlUtils::getSystemDefaultPrinterName(OdString& printerName) {
  char16_t name[250] = {};
  DWORD size = 250;
  if (!GetDefaultPrinterW(name, &size)) return false;
  OvPlPrinterSentry printer;
  if (!OpenPrinterW(name, printer, nullptr)) return false;
  DWORD need = 0;
  GetPrinterW(printer.handle(), 2, nullptr, 0, &need);
  std::vector<uint8_t> buffer(need ? need : 1);
  if (!need || !GetPrinterW(printer.handle(), 2, buffer.data(), need, &need)) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  if (!info->pDevMode || !info->pPrinterName) return false;
  printerName = OdString(info->pPrinterName);
  return true;
}

bool OvPlUtils::usePC3PlotCfg(const OdString& deviceName, OdString& printerName, OdBinaryData& settings) {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaDocInternal* doc = interfaces ? interfaces->getDocInternalInterface() : nullptr;
  OdEdCommandContext* context = doc ? doc->currentCommandContext() : nullptr;
  if (!context) return false;
  // The context outlives the call: outputs of an earlier run must not answer for this one.
  for (const OdString* name : {&kResult, &kPrinterName, &kDevMode}) context->setArbitraryData(*name, nullptr);
  context->setArbitraryData(kDeviceName, NewStringResBuf(deviceName).get());
  context->setArbitraryData(kPrinterName, NewStringResBuf(printerName).get());
  if (!runCommand(u"_PC3GETDEVMODE", context) || !resultOf(context)) return false;
  OdResBufPtr name = output(context, kPrinterName), devMode = output(context, kDevMode);
  try {
    OdString newName = name.isNull() ? printerName : name->getString();
    OdBinaryData newSettings = devMode.isNull() ? OdBinaryData() : devMode->getBinaryChunk();
    printerName = newName;
    settings = newSettings;
  } catch (const OdError&) {
    return false;  // an output of another type than agreed
  }
  return true;
}

OdDb::PlotStyleNameType OvPlUtils::plotStyleNameTypeByStr(const OdString& name) {
  auto is = [&](const char16_t* text) {
    return CompareStringW(0, NORM_IGNORECASE, name.c_str(), name.getLength(), text, -1) == CSTR_EQUAL;
  };
  if (is(u"BYLAYER")) return OdDb::kPlotStyleNameByLayer;
  if (is(u"BYBLOCK")) return OdDb::kPlotStyleNameByBlock;
  if (is(u"Normal")) return OdDb::kPlotStyleNameIsDictDefault;
  return OdDb::kPlotStyleNameById;
}

namespace {
IOrvaSysvarManager* sysvars() {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  return interfaces ? interfaces->getSysvarManagerInterface() : nullptr;
}

OdString textVariable(const char16_t* name) {
  IOrvaSysvarManager* manager = sysvars();
  if (!manager) return OdString();
  sds_resbuf rb{};
  OdString value;
  if (manager->getVar(name, &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) value = OdString(rb.resval.rstring);
  if (rb.restype == RTSTR) std::free(rb.resval.rstring);
  return value;
}

int setTextVariable(IOrvaSysvarManager* manager, const char16_t* name, const OdString& value) {
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char16_t*>(value.c_str());
  return manager->setVar(name, &rb);
}
}  // namespace

OdString OvPlUtils::getCPLOTSTYLE() { return textVariable(u"CPLOTSTYLE"); }

int OvPlUtils::setCPLOTSTYLE(const OdString& value) {
  IOrvaSysvarManager* manager = sysvars();
  return manager ? setTextVariable(manager, u"CPLOTSTYLE", value) : Orva::eNoSysvarInterface;
}

OdString OvPlUtils::getPRINTSTYLEPATH() { return textVariable(u"PRINTSTYLEPATH"); }

int OvPlUtils::setPRINTSTYLEPATH(const OdString& value) {
  IOrvaSysvarManager* manager = sysvars();
  if (!manager) return Orva::eNoSysvarInterface;
  int status = setTextVariable(manager, u"PRINTSTYLEPATH", value);
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaMainInternal* main = interfaces ? interfaces->getMainInternalInterface() : nullptr;
  if (!main) return Orva::eNoSysvarInterface;
  IOrvaFilePreferences* files = main->filePreferences();
  files->setPrintStylePath(value.c_str());
  files->update();
  return status;
}

// ---- plot settings through the validator

namespace {
double paperScore(double w, double h, double w0, double h0) {
  return std::min(std::fabs(w - w0) + std::fabs(h - h0), std::fabs(h - w0) + std::fabs(w - h0));
}
}  // namespace

bool OvPlUtils::setPlotCfgName2Validator(OdDbPlotSettings* ps, OdDbPlotSettingsValidator* validator,
                                         OdString& device, const OdString& media, bool skipWhenUnchanged) {
  if (!ps) return false;
  if (skipWhenUnchanged && ps->getPlotCfgName() == device && ps->getCanonicalMediaName() == media) return true;
  if (!validator) return false;
  PrinterDriverSentry sentry(device);
  if (validator->setPlotCfgName(ps, device, media) != eOk) {
    double w0 = 0.0, h0 = 0.0;
    ps->getPlotPaperSize(w0, h0);
    const int rotation = ps->plotRotation();
    if (validator->setPlotCfgName(ps, device, OdString()) != eOk) {
      device = OdString(u"None");
      validator->setPlotCfgName(ps, device, OdString(u"none_user_media"));
    } else {
      if (validator->setClosestMediaName(ps, w0, h0, OdDbPlotSettings::kMillimeters, false) != eOk) {
        OdArray<OdString> names;
        validator->canonicalMediaNameList(ps, names);
        OdString kept;
        double keptScore = 0.0;
        for (const OdString& name : names) {
          if (validator->setCanonicalMediaName(ps, name) != eOk) continue;
          double w = 0.0, h = 0.0;
          ps->getPlotPaperSize(w, h);
          const double score = paperScore(w, h, w0, h0);
          if (kept.isEmpty() || score < keptScore) {
            kept = name;
            keptScore = score;
          }
          if (keptScore < 1e-7) break;
        }
        if (!kept.isEmpty()) validator->setCanonicalMediaName(ps, kept);
      }
      double w = 0.0, h = 0.0;
      ps->getPlotPaperSize(w, h);
      if ((h > w) != (h0 > w0)) {
        static const int turned[] = {1, 0, 3, 2};
        validator->setPlotRotation(ps, turned[rotation & 3]);
      }
    }
  }
  // The paper's units are the validator's to set: it takes the scale over with them.
  return ps->getPlotCfgName() == device && ps->getCanonicalMediaName() == media;
}

void OvPlUtils::setPlotDefaults2Validator(OdDbPlotSettings* ps, OdDbPlotSettingsValidator* validator) {
  if (!ps || !validator) return;
  validator->setPlotType(ps, OdDbPlotSettings::kExtents);
  validator->setUseStandardScale(ps, true);
  validator->setStdScaleType(ps, OdDbPlotSettings::kScaleToFit);
  validator->setPlotCentered(ps, true);
}

void OvPlUtils::applyDefaultPrinterToLayouts(OdDbDatabase* db) {
  if (!db) return;
  const OdString device = ovplPlotConfigManagerPtr()->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice);
  PrinterDriverSentry sentry(device);
  OdDbPlotSettingsValidator* validator = db->appServices()->plotSettingsValidator();
  if (!validator) return;
  db->appServices()->layoutManager()->ensureLayouts(db);
  OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject(OdDb::kForWrite);
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
    OdDbPlotSettingsPtr ps = OdDbPlotSettings::cast(it->objectId().openObject(OdDb::kForWrite));
    if (ps.isNull() || ps->getPlotCfgName() == device) continue;
    validator->setPlotCfgName(ps, device, OdString());
    validator->setPlotRotation(ps, OdDbPlotSettings::k90degrees);
  }
}
