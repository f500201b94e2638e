// MeshCommands.orx: the application object that loads MeshCommandsRes.dll, the module object that
// registers the command table, and what every command object shares.
#include "EdExceptions.h"
#include "MeshCommandClasses.h"
#include "MeshCommands.h"
#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "ui/afx.h"
#include "win/msgbox.h"

HINSTANCE& meshResources() {
  static HINSTANCE handle = nullptr;
  return handle;
}

OvString meshText(uint32_t id, const OdChar* text) {
  return OvString::loadString(meshResources(), id, text, kMeshCommandsContext);
}

// ---- the command objects

MeshCommandBase::MeshCommandBase(uint32_t textId, const OdChar* englishName, bool needsResources)
    : m_localName(meshText(textId, englishName)),
      m_globalName(OdString(u"_") + OdString(englishName)),
      m_groupName(kMeshCommandsGroup),
      m_needsResources(needsResources) {}

MeshCommandBase::~MeshCommandBase() = default;

void MeshCommandBase::undefine(bool) { throw OdError(static_cast<OdResult>(3)); }

void MeshCommandBase::execute(OdEdCommandContext* context) {
  if (m_needsResources && !meshResources()) throw OdError(static_cast<OdResult>(48));
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  OdDbCommandContextPtr dbContext = OdDbCommandContext::cast(context);
  if (dbContext.isNull())
    throw OdError_NotThatKindOfClass(context ? context->isA() : nullptr, OdDbCommandContext::desc());
  // The drawing stays referenced until the command ends.
  OdDbDatabasePtr database(dbContext->database());
  run(dbContext.get(), database.get());
}

// ---- the command table

namespace {
template <class Command>
OdEdCommandPtr make() {
  return OdRxObjectImpl<Command, OdEdCommand>::createObject();
}

// Rows whose classes come with the module's later commands carry no maker yet and are skipped.
const MeshCommandRow kTable[] = {
    {4210, u"3D", &make<Orva3DCommand>},
    {4000, u"AI_SPHERE", &make<SphereMeshCommand>},
    {4010, u"AI_BOX", &make<BoxMeshCommand>},
    {4050, u"AI_TORUS", &make<TorusMeshCommand>},
    {4070, u"AI_DISH", &make<DishMeshCommand>},
    {4080, u"AI_CYLINDER", &make<CylinderMeshCommand>},
    {4100, u"AI_CONE", &make<ConeMeshCommand>},
    {4150, u"AI_WEDGE", nullptr},
    {4170, u"AI_PYRAMID", nullptr},
    {4200, u"AI_DOME", &make<DomeMeshCommand>},
    {4220, u"-MESH", &make<MeshCommand>},
    {4230, u"MESH", &make<Mesh3DCommand>},
    {4240, u"AI_TABSURF", nullptr},
    {4250, u"AI_REVSURF", nullptr},
    {4270, u"AI_RULESURF", nullptr},
    {4290, u"AI_REVOLVE", nullptr},
    {4310, u"AI_EDGESURF", nullptr},
};
static_assert(sizeof(kTable) / sizeof(kTable[0]) == 17, "the module registers 17 commands");
}  // namespace

const MeshCommandRow* meshCommandTable(int32_t& count) {
  count = static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0]));
  return kTable;
}

// ---- the application object

class CMeshCommandsApp : public CWinApp {
public:
  // The language resource library, kept as the module-wide handle and made the module's resources.
  virtual HINSTANCE LoadAppLangResourceDLL() {
    meshResources() = OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
    return meshResources();
  }
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    if (HINSTANCE resources = LoadAppLangResourceDLL()) {
      AfxSetResourceHandle(resources);
      return TRUE;
    }
    MessageBoxW(nullptr, u"Can't load MeshCommandsRes.dll\nSolids commands will be unavailable.",
                AppIdentity::getAppName().c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
};

CMeshCommandsApp theApp;

ORVA_UI_DLL_ENTRY()

// ---- the module object

class MeshCommandsModule : public OdRxModule {
public:
  void initApp() override {
    std::vector<OdEdCommandPtr> made;
    try {
      for (const MeshCommandRow& row : kTable) {
        if (!row.make) continue;
        OdEdCommandPtr command = row.make();
        made.push_back(command);
        CommandUtils::registerCommand(command.get());
      }
    } catch (...) {
      // The start ends here; what was registered stays registered.
    }
    // The host holds its own references; ours go.
    made.clear();
  }
  void uninitApp() override {
    try {
      odedRegCmds()->removeGroup(kMeshCommandsGroup);
    } catch (...) {
    }
    meshResources() = nullptr;
  }
};

ODRX_DEFINE_DYNAMIC_MODULE(MeshCommandsModule)
