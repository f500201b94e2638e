// DGNOUT: the current drawing as a DGN design file, made by the DGN export plug-in and written by the
// DGN kit. The plug-in is loaded by name through the dynamic linker (the program's folder holds it).
#include "DgDatabase.h"
#include "DgV7File.h"
#include "HostImpl.h"
#include "OrvaDgnExport.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"
#include "sds.h"

namespace ovhost {
namespace {

[[noreturn]] void cancelled() { throw OdEdCancel(); }

// The DGN kit's warnings (levels past what the file holds and the like) go to the command line.
class CommandLineDgnServices : public OdDgHostAppServices {
public:
  void warning(const OdString& message) override {
    OdDgHostAppServices::warning(message);
    ovPrintf(u"%s\n", message.c_str());
  }
};

// A kit unit code; Enter keeps the default. A code the kit does not know is refused here, before the
// export would fall back to drawing units.
OdInt32 askUnit(const char16_t* prompt, OdInt32 fallback) {
  int32_t value = fallback;
  sds_initget(RSG_NONEG, nullptr);
  int32_t rc = sds_getint(prompt, &value);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) value = fallback;
  OdDgUnitDescription d;
  try {
    OdDgModel::fillUnitDescriptor(value, d);
  } catch (const OdError&) {
    throw CommandFailure{u"Unknown unit code " + std::u16string(OdString().format(u"%d", int(value)).c_str())};
  }
  return value;
}

OdRxObjectPtr unitValue(OdInt32 code) {
  OdRxVariantPtr v = OdRxVariant::create();
  v->setInt32(code);
  return OdRxObjectPtr(v.get());
}

std::u16string describe(const OdError& e) { return std::u16string(e.description().c_str()); }

void dgnoutCommand(OdEdCommandContext*) {
  OvApDocument::Impl* doc = host().current;
  if (!doc) throw CommandFailure{u"No drawing is open."};
  const std::u16string name = askOutputName(*doc, u"DGN", u".dgn");
  const OdInt32 master = askUnit(u"Enter master unit code <12>: ", 12);
  const OdInt32 sub = askUnit(u"Enter sub unit code <13>: ", 13);

  OdRxModulePtr module;
  try {
    module = odrxDynamicLinker()->loadModule(u"OrvaDgnExport.orx", false);
  } catch (const OdError& e) {
    throw CommandFailure{u"Cannot load OrvaDgnExport.orx: " + describe(e)};
  }
  auto* exportModule = dynamic_cast<OV_DGN_EXPORT::IDgnExportModule*>(module.get());
  if (!exportModule) throw CommandFailure{u"OrvaDgnExport.orx is not the DGN export module."};

  OdSmartPtr<CommandLineDgnServices> services = OdRxObjectImpl<CommandLineDgnServices>::createObject();
  services->setQuiet(true);
  OdDgDatabasePtr dgn;
  try {
    OV_DGN_EXPORT::OrvaDgnExportPtr exporter = exportModule->create();
    OdRxDictionaryPtr props = exporter->properties();
    props->putAt(u"DwgDatabase", doc->database.get());
    props->putAt(u"DgnServices", services.get());
    props->putAt(u"MasterUnit", unitValue(master).get());
    props->putAt(u"SubUnit", unitValue(sub).get());
    exporter->exportDatabase();
    dgn = OdDgDatabase::cast(props->getAt(u"DgnDatabase").get());
  } catch (const OdError& e) {
    throw CommandFailure{u"DGN export failed: " + describe(e)};
  }
  if (dgn.isNull()) throw CommandFailure{u"DGN export gave no database."};
  try {
    odDgWriteV7File(dgn.get(), OdString(name.c_str()));
  } catch (const OdError& e) {
    throw CommandFailure{u"Cannot write " + name + u": " + describe(e)};
  }
  OdDgModelPtr model = OdDgModel::cast(dgn->getDefaultModelId().openObject().get());
  ovPrintf(u"%s written: %d elements\n", name.c_str(), model.isNull() ? 0 : static_cast<int>(model->elementIds().size()));
}

}  // namespace

void registerDgnCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"DGNOUT", u"DGNOUT", OdEdCommand::kModal, dgnoutCommand);
}

}  // namespace ovhost
