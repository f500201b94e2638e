// PvReoEdit.orx: the module object, the module state of an edit, the binding to the edit dialogs and the
// callbacks the edit dialog library binds by name.
#include "EditCommands.h"
#include "EditEngine.h"
#include "OdError.h"
#include "OvHost.h"
#include "PvReoBarMessages.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "win/module.h"

EditModuleState& EditState() {
  static EditModuleState state;
  return state;
}

void DiscardSavedDefinition() {
  EditModuleState& state = EditState();
  if (!state.savedDefinition) return;
  delete state.savedDefinition;
  state.savedDefinition = nullptr;
}

EditDialogTable::EditDialogTable() {
  HMODULE module = LoadLibraryW(u"PvReoEdit.dll");
  if (!module) {
    ShowMessageById(5068, 16);
    return;
  }
  library = module;
  barEdit = reinterpret_cast<BarEditFn>(GetProcAddress(module, "BarEdit"));
  vertexDlg = reinterpret_cast<VertexDlgFn>(GetProcAddress(module, "VertexDlg"));
  anchorDlg = reinterpret_cast<AnchorDlgFn>(GetProcAddress(module, "AnchorDlg"));
  ringOverlapDlg = reinterpret_cast<RingOverlapDlgFn>(GetProcAddress(module, "ringOverlapDlg"));
}

EditDialogTable::~EditDialogTable() {
  if (library) FreeLibrary(static_cast<HMODULE>(library));
}

// The callbacks the edit dialogs bind.
extern "C" {
PVREOEDIT_API uint8_t EditBarPreview(OdDbStub* id, EditPreviewPoint callback, double* angle1, double* angle2) {
  return PreviewEditedBar(OdDbObjectId(id), callback, angle1, angle2);
}
PVREOEDIT_API bool EditBarSegments(OdDbStub* id) { return RunSegmentEditor(OdDbObjectId(id)); }
PVREOEDIT_API void PrepareForDistEdit(OdDbStub* id) { PrepareRowCutForDistEdit(OdDbObjectId(id)); }
PVREOEDIT_API void BackAfterDistEdit(OdDbStub* id) { RestoreRowCutAfterDistEdit(OdDbObjectId(id)); }
// The saved state stays until the next preparation replaces it: nothing reads it after the edit.
PVREOEDIT_API void CleanAfterDistEdit(OdDbStub* /*id*/) {}
}

namespace {

class PvReoEdit : public OdRxModule {
public:
  // The plug-ins whose classes the engine opens come up first; a failed load is the kit's to report.
  void initApp() override {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    for (const char16_t* module : {u"PvReoBase.orx", u"PvReoFormwork.orx", u"PvReoCutView.orx", u"PvReoBar.orx",
                                   u"PvReoBarSummary.orx", u"PvReoDescription.orx", u"PvReoBarTable.orx"}) {
      try {
        if (linker->getModule(OdString(module)).isNull()) linker->loadModule(OdString(module), false);
      } catch (const OdError& e) {
        ovPrintf(u"%s\n", e.description().c_str());
      }
    }
  }
  // A definition copy left by an edit, and a scheme edit's working copy, go with the module that owns them.
  void uninitApp() override {
    DiscardSavedDefinition();
    ResetSchemeState();
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoEdit)
