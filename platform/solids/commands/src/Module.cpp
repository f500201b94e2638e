// SolidCommands.orx: the application object that loads SolidCommandsRes.dll, the module object that
// registers the command table, and what every command object shares.
#include "SolidCommands.h"

#include "CommandModuleFrame.h"
#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "SolidCommandClasses.h"
#include "SolidEdit.h"
#include "ui/afx.h"

HINSTANCE& solidResources() {
  static HINSTANCE handle = nullptr;
  return handle;
}

OvString solidText(uint32_t id, const OdChar* text, const OdChar* context) {
  return OvString::loadString(solidResources(), id, text, context);
}

// ---- the command objects

SolidCommand::SolidCommand(uint32_t textId, const OdChar* englishName, int32_t flags, bool needsResources)
    : m_localName(solidText(textId, englishName)),
      m_globalName(OdString(u"_") + OdString(englishName)),
      m_groupName(kSolidCommandsGroup),
      m_flags(flags),
      m_needsResources(needsResources) {}

SolidCommand::~SolidCommand() {
  m_localName.empty();
  m_globalName.empty();
  m_groupName.empty();
  m_module = nullptr;
  m_flags = 0;
}

void SolidCommand::undefine(bool) { throw OdError(static_cast<OdResult>(3)); }

void SolidCommand::execute(OdEdCommandContext* context) {
  // The resource test comes before the module state is switched.
  OdDbCommandContextPtr dbContext = startCommandRun(context, m_needsResources, solidResources());
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The drawing stays referenced until the command ends.
  OdDbDatabasePtr database(dbContext->database());
  run(dbContext.get(), database.get());
}

// ---- the command table

namespace {

// Rows whose classes come with the module's later commands carry no maker yet and are skipped.
const SolidCommandRow kTable[] = {
    {4010, u"BOX", 0, true, &makeCommand<BoxCommand>},
    {4000, u"SPHERE", 0, false, &makeCommand<SphereCommand>},
    {4030, u"UNION", 2, true, &makeCommand<UnionCommand>},
    {4040, u"SUBTRACT", 2, true, &makeCommand<SubtractCommand>},
    {4050, u"TORUS", 0, true, &makeCommand<TorusCommand>},
    {4070, u"DISH", 0, false, &makeCommand<DishCommand>},
    {4080, u"CYLINDER", 0, false, &makeCommand<CylinderCommand>},
    {4200, u"CONE", 0, false, &makeCommand<ConeCommand>},
    {4270, u"WEDGE", 0, true, &makeCommand<WedgeCommand>},
    {4370, u"PYRAMID", 0, true, &makeCommand<PyramidCommand>},
    {4400, u"DOME", 0, false, &makeCommand<DomeCommand>},
    {4410, u"TABSURF", 0, true, &makeCommand<TabSurfaceCommand>},
    {4420, u"REVSURF", 0, true, &makeCommand<RevSurfaceCommand>},
    {4440, u"RULESURF", 0, true, &makeCommand<RuleSurfaceCommand>},
    {4460, u"REVOLVE", 2, true, &makeCommand<RevolveCommand>},
    {4500, u"EDGESURF", 0, true, &makeCommand<EdgeSurfaceCommand>},
    {4510, u"EXTRUDE", 2, true, &makeCommand<ExtrudeCommand>},
    {4524, u"REGION", 2, true, &makeCommand<RegionCommand>},
    {4540, u"INTERFERE", 0, true, &makeCommand<InterfereCommand>},
    {4560, u"3DCONVERT", 0, true, &makeCommand<_3DConvertCommand>},
    {4580, u"INTERSECT", 2, true, &makeCommand<IntersectCommand>},
    {4583, u"ACISIN", 0, true, &makeCommand<AcisInCommand>},
    {4587, u"ACISOUT", 2, true, &makeCommand<AcisOutCommand>},
    {4591, u"SOLIDEDIT", 0, true, &makeCommand<SolideditCommand>},
    {4650, u"SLICE", 2, true, &makeCommand<SliceCommand>},
    {4658, u"SECTION", 2, true, &makeCommand<SectionCommand>},
};
static_assert(sizeof(kTable) / sizeof(kTable[0]) == 26, "the module registers 26 commands");
}  // namespace

const SolidCommandRow* solidCommandTable(int32_t& count) {
  count = static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0]));
  return kTable;
}

// ---- the application object

class CSolidCommandsApp : public CWinApp {
public:
  // The language resource library, kept as the module-wide handle and made the module's resources.
  virtual HINSTANCE LoadAppLangResourceDLL() {
    solidResources() = OvLoadAppLangResourceDLL(AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
    return solidResources();
  }
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    return acceptCommandModuleResources(LoadAppLangResourceDLL(),
                                        u"Can't load SolidCommandsRes.dll\nSolids editing commands will be unavailable.")
               ? TRUE
               : FALSE;
  }
};

CSolidCommandsApp theApp;

ORVA_UI_DLL_ENTRY()

// ---- the module object

class SolidCommandsModule : public OdRxModule {
public:
  void initApp() override { registerCommandTable(kTable); }
  void uninitApp() override { removeCommandGroup(kSolidCommandsGroup, solidResources()); }
};

ODRX_DEFINE_DYNAMIC_MODULE(SolidCommandsModule)
