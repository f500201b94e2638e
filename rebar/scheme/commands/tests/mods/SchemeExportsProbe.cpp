// A test plug-in for the host program that calls the scheme exports by name, as other plug-ins do:
// SCHEMEEDIT edits the selected schemes through EditSummary of PvReoBarSummary.orx, SCHEMEREPLACE puts the
// second picked bar's mark in place of the first's through replaceAllItems, SCHEMECUT shows the scheme-at-a-
// cut dialog of PvReoBarSummary.dll (showDlgCut) on the stored look. Each prints what it got. SCHEMEPICKFIRST
// makes the selected entities the pick-first set, as a user's selection before a command does.
#include <cstdint>
#include <string>

#include "EdCommandStack.h"
#include "OdArray.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "SchemeCutParam.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "sds.h"
#include "win/module.h"

namespace {

// The four commands share this group, so unloading removes them with one call.
const char16_t kGroup[] = u"SCHEME_EXPORTS_PROBE";

// Loads the module and looks the function up by name; null means that either the module or the
// export was not found. The library handle goes back through the parameter because the caller must
// free it, and only after its last call through the returned pointer.
template <class F>
F exported(const char16_t* module, const char* name, HMODULE& library) {
  library = LoadLibraryW(module);
  return library ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

void edit(OdEdCommandContext*) {
  sds_name set = {0, 0};
  OdArray<OdDbObjectId> schemes;
  if (sds_ssget(nullptr, nullptr, nullptr, nullptr, set) == RTNORM) {
    int64_t length = 0;
    sds_sslength(set, &length);
    for (int64_t i = 0; i < length; ++i) {
      sds_name entity = {0, 0};
      OdDbObjectId id;
      // Entities that do not open as schemes are dropped, so selecting everything in a mixed
      // drawing still passes on schemes alone.
      if (sds_ssname(set, i, entity) == RTNORM && ovdbGetObjectId(id, entity) == eOk &&
          !YlRcBarSummary::cast(id.openObject()).isNull())
        schemes.append(id);
    }
    sds_ssfree(set);
  }
  HMODULE library = nullptr;
  auto editSummary = exported<void (*)(const OdArray<OdDbObjectId>*)>(u"PvReoBarSummary.orx", "EditSummary", library);
  // A failed selection still calls the export, with an empty list; the printed bound=0 tells a
  // missing export from an empty selection.
  if (editSummary) editSummary(&schemes);
  ovPrintf(u"EDITSUMMARY schemes=%d bound=%d\n", static_cast<int>(schemes.size()), editSummary ? 1 : 0);
  if (library) FreeLibrary(library);
}

// A cancelled pick and an entity that is no bar reference both give a null id.
OdDbObjectId pickedDefinition(const char16_t* prompt) {
  sds_name entity = {0, 0};
  sds_point at = {0, 0, 0};
  OdDbObjectId id;
  if (sds_entsel(prompt, entity, at) != RTNORM || ovdbGetObjectId(id, entity) != eOk) return OdDbObjectId();
  YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
  return bar.isNull() ? OdDbObjectId() : bar->getBarDefinitionId();
}

void replace(OdEdCommandContext*) {
  const OdDbObjectId oldDefinition = pickedDefinition(u"Bar of the mark to replace: ");
  const OdDbObjectId newDefinition = pickedDefinition(u"Bar of the new mark: ");
  HMODULE library = nullptr;
  auto replaceAll = exported<int32_t (*)(const OdDbObjectId*, const OdDbObjectId*)>(u"PvReoBarSummary.orx",
                                                                                  "replaceAllItems", library);
  // The export takes the new definition first, the reverse of the picking order. The -99 stands
  // for an export not found and stays distinct from the -1 that the export itself can answer.
  const int32_t result = replaceAll ? replaceAll(&newDefinition, &oldDefinition) : -99;
  ovPrintf(u"REPLACEALL %d\n", result);
  if (library) FreeLibrary(library);
}

void cut(OdEdCommandContext*) {
  SchemeCutParam look;
  HMODULE library = nullptr;
  auto show = exported<int32_t (*)(void*, HWND)>(u"PvReoBarSummary.dll", "showDlgCut", library);
  void* main = nullptr;
  sds_getmainhwnd(&main);
  // The dialog works on this local object through its pointer, so the fields printed next show
  // what it left there; without the export they keep their constructed values.
  const int32_t result = show ? show(&look, static_cast<HWND>(main)) : -99;
  ovPrintf(u"CUTDIALOG %d drawDiam=%d descSeg=%d gap=%.3f\n", result, look.drawDiameter, look.describeSegments,
           look.gapFactor);
  if (library) FreeLibrary(library);
}

void pickFirst(OdEdCommandContext*) {
  sds_name set = {0, 0};
  // Without a selection nothing is printed, so a missing PICKFIRST line means that the set was
  // never made.
  if (sds_ssget(nullptr, nullptr, nullptr, nullptr, set) != RTNORM) return;
  int64_t length = 0;
  sds_sslength(set, &length);
  const sds_name none = {0, 0};
  // The first argument is the grip set, left empty here; the second becomes the pick-first set.
  // The last number printed is 1 when the host accepted it.
  ovPrintf(u"PICKFIRST %d %d\n", static_cast<int>(length), sds_sssetfirst(none, set) == RTNORM ? 1 : 0);
  sds_ssfree(set);
}

class SchemeExportsProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"SCHEMEEDIT", u"SCHEMEEDIT", OdEdCommand::kModal, edit);
    odedRegCmds()->addCommand(kGroup, u"SCHEMEREPLACE", u"SCHEMEREPLACE", OdEdCommand::kModal, replace);
    odedRegCmds()->addCommand(kGroup, u"SCHEMECUT", u"SCHEMECUT", OdEdCommand::kModal, cut);
    odedRegCmds()->addCommand(kGroup, u"SCHEMEPICKFIRST", u"SCHEMEPICKFIRST", OdEdCommand::kModal, pickFirst);
  }
  // The commands hold pointers to functions in this module, so they must go before it is unloaded.
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SchemeExportsProbe)
