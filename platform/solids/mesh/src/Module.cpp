// MeshCommands.orx: the application object that loads MeshCommandsRes.dll, the module object that
// registers the command table, and what every command object shares.
#include "EdExceptions.h"
#include "MeshCommandClasses.h"
#include "MeshCommands.h"
#include "CommandModuleFrame.h"
#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "ui/afx.h"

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
  // The resource test comes before the module state is switched.
  OdDbCommandContextPtr dbContext = startCommandRun(context, m_needsResources, meshResources());
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The drawing stays referenced until the command ends.
  OdDbDatabasePtr database(dbContext->database());
  run(dbContext.get(), database.get());
}

// ---- the command table

namespace {

// A row without a maker would be skipped; every command of the module has its class.
const MeshCommandRow kTable[] = {
    {4210, u"3D", &makeCommand<Orva3DCommand>},
    {4000, u"AI_SPHERE", &makeCommand<SphereMeshCommand>},
    {4010, u"AI_BOX", &makeCommand<BoxMeshCommand>},
    {4050, u"AI_TORUS", &makeCommand<TorusMeshCommand>},
    {4070, u"AI_DISH", &makeCommand<DishMeshCommand>},
    {4080, u"AI_CYLINDER", &makeCommand<CylinderMeshCommand>},
    {4100, u"AI_CONE", &makeCommand<ConeMeshCommand>},
    {4150, u"AI_WEDGE", &makeCommand<WedgeMeshCommand>},
    {4170, u"AI_PYRAMID", &makeCommand<PyramidMeshCommand>},
    {4200, u"AI_DOME", &makeCommand<DomeMeshCommand>},
    {4220, u"-MESH", &makeCommand<MeshCommand>},
    {4230, u"MESH", &makeCommand<Mesh3DCommand>},
    {4240, u"AI_TABSURF", &makeCommand<TabSurfaceMeshCommand>},
    {4250, u"AI_REVSURF", &makeCommand<RevSurfaceMeshCommand>},
    {4270, u"AI_RULESURF", &makeCommand<RuleSurfaceMeshCommand>},
    {4290, u"AI_REVOLVE", &makeCommand<RevolveMeshCommand>},
    {4310, u"AI_EDGESURF", &makeCommand<EdgeSurfaceMeshCommand>},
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
    return acceptCommandModuleResources(LoadAppLangResourceDLL(),
                                        u"Can't load MeshCommandsRes.dll\nSolids commands will be unavailable.")
               ? TRUE
               : FALSE;
  }
};

CMeshCommandsApp theApp;

ORVA_UI_DLL_ENTRY()

// ---- the module object

class MeshCommandsModule : public OdRxModule {
public:
  void initApp() override { registerCommandTable(kTable); }
  void uninitApp() override { removeCommandGroup(kMeshCommandsGroup, meshResources()); }
};

ODRX_DEFINE_DYNAMIC_MODULE(MeshCommandsModule)
