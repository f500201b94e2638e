// SolidCommands.orx: the application object that loads SolidCommandsRes.dll, the module object that
// registers the command table, and what every command object shares.
#include "SolidCommands.h"

#include "OrvaCommon.h"
#include "OvLangResources.h"
#include "RxModule.h"
#include "SolidCommandClasses.h"
#include "ui/afx.h"
#include "win/msgbox.h"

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
  if (m_needsResources && !solidResources()) throw OdError(static_cast<OdResult>(48));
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
const SolidCommandRow kTable[] = {
    {4010, u"BOX", 0, true, &make<BoxCommand>},
    {4000, u"SPHERE", 0, false, &make<SphereCommand>},
    {4030, u"UNION", 2, true, nullptr},
    {4040, u"SUBTRACT", 2, true, nullptr},
    {4050, u"TORUS", 0, true, &make<TorusCommand>},
    {4070, u"DISH", 0, false, &make<DishCommand>},
    {4080, u"CYLINDER", 0, false, &make<CylinderCommand>},
    {4200, u"CONE", 0, false, &make<ConeCommand>},
    {4270, u"WEDGE", 0, true, &make<WedgeCommand>},
    {4370, u"PYRAMID", 0, true, &make<PyramidCommand>},
    {4400, u"DOME", 0, false, &make<DomeCommand>},
    {4410, u"TABSURF", 0, true, nullptr},
    {4420, u"REVSURF", 0, true, nullptr},
    {4440, u"RULESURF", 0, true, nullptr},
    {4460, u"REVOLVE", 2, true, nullptr},
    {4500, u"EDGESURF", 0, true, nullptr},
    {4510, u"EXTRUDE", 2, true, nullptr},
    {4524, u"REGION", 2, true, nullptr},
    {4540, u"INTERFERE", 0, true, nullptr},
    {4560, u"3DCONVERT", 0, true, nullptr},
    {4580, u"INTERSECT", 2, true, nullptr},
    {4583, u"ACISIN", 0, true, nullptr},
    {4587, u"ACISOUT", 2, true, nullptr},
    {4591, u"SOLIDEDIT", 0, true, nullptr},
    {4650, u"SLICE", 2, true, nullptr},
    {4658, u"SECTION", 2, true, nullptr},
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
    if (HINSTANCE resources = LoadAppLangResourceDLL()) {
      AfxSetResourceHandle(resources);
      return TRUE;
    }
    MessageBoxW(nullptr, u"Can't load SolidCommandsRes.dll\nSolids editing commands will be unavailable.",
                AppIdentity::getAppName().c_str(), MB_OK | MB_ICONERROR);
    return FALSE;
  }
};

CSolidCommandsApp theApp;

ORVA_UI_DLL_ENTRY()

// ---- the module object

class SolidCommandsModule : public OdRxModule {
public:
  void initApp() override {
    std::vector<OdEdCommandPtr> made;
    try {
      for (const SolidCommandRow& row : kTable) {
        if (!row.make) continue;
        OdEdCommandPtr command = row.make();
        made.push_back(command);
        CommandUtils::registerCommand(command.get());
      }
    } catch (...) {
      // The start ends here; what was registered stays registered.
    }
    // The host holds its own references; ours go, last made first.
    while (!made.empty()) made.pop_back();
  }
  void uninitApp() override {
    try {
      odedRegCmds()->removeGroup(kSolidCommandsGroup);
    } catch (...) {
    }
    solidResources() = nullptr;
  }
};

ODRX_DEFINE_DYNAMIC_MODULE(SolidCommandsModule)
