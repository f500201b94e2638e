// The three light commands and their jigs.
#include "PvLightCommands.h"

#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "DbResBuf.h"
#include "EdExceptions.h"
#include "OvHostInterfaces.h"
#include "ui/taskdialog.h"
#include "win/file.h"

namespace {

// The same point as the <0,0,-10> offered in the target prompt, so that Enter gives what the
// prompt says.
const OdGePoint3d kDefaultTarget(0.0, 0.0, -10.0);

// Null when the context is not a database context; the commands then end without a message.
OdDbDatabase* databaseOf(OdEdCommandContext* context) {
  OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  return dbContext ? dbContext->database() : nullptr;
}

// Outside model space the commands say so and do nothing else.
bool inModelSpace(OdDbDatabase* db, IOrvaIOManager* io) {
  // TILEMODE is on while the Model tab is current.
  if (db->getTILEMODE()) return true;
  if (io) io->printMessage(pvRenderText(30001, u"** Command only valid in Model space **").c_str());
  return false;
}

// Read as a 16-bit value, and written below as kRtShort to match.
int defaultLighting(OdDbDatabase* db) { return db->getSysVar(OdString(u"DEFAULTLIGHTING"))->getInt16(); }
void setDefaultLighting(OdDbDatabase* db, int value) {
  db->setSysVar(OdString(u"DEFAULTLIGHTING"), OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(value)));
}

// Whether model space holds a light (erased ones are not walked); the walk ends at the first.
bool modelSpaceHasLight(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    if (!OdDbLight::cast(it->entity()).isNull()) return true;
  return false;
}

// The default-lighting question, asked only while model space has no light and default lighting is on.
// False when the user closed it: the command ends.
bool settleDefaultLighting(OdDbDatabase* db) {
  // The order matters for cost: model space is walked only when default lighting is on.
  if (defaultLighting(db) != 1 || modelSpaceHasLight(db)) return true;
  const std::u16string title = pvRenderText(30002, u"Lighting mode");
  const std::u16string instruction = pvRenderText(
      30000, u"Pointlights and spotlights cannot be displayed when default lighting is on. What do you want to do?");
  const std::u16string off = pvRenderText(30003, u"Turn off default lighting");
  const std::u16string keep = pvRenderText(30004, u"Keep default lighting on");
  // The buttons point into off and keep, so both strings have to live until the dialog has closed.
  const TASKDIALOG_BUTTON links[] = {{200, off.c_str()}, {201, keep.c_str()}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = GetActiveWindow();
  config.hInstance = pvRenderInstance();
  config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_USE_COMMAND_LINKS;
  config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  config.pszWindowTitle = title.c_str();
  config.pszMainInstruction = instruction.c_str();
  config.pszContent = u"";
  config.pszFooter = u"";
  config.cButtons = 2;
  config.pButtons = links;
  int button = 0;
  // A dialog that could not be shown counts as closed by the user: the command ends and the
  // setting stays.
  if (TaskDialogIndirect(&config, &button, nullptr, nullptr) != S_OK) return false;
  // The callers read the setting again afterwards, so choosing 200 leads to a light that is on and
  // 201 to one that is off.
  if (button == 200) setDefaultLighting(db, 0);
  else if (button == 201) setDefaultLighting(db, 1);
  else return false;
  return true;
}

// The light is not added to any block here. The jigs use such a light for dragging only, while the
// commands make a second one and append it at the end.
OdDbLightPtr newLight(OdDbDatabase* db, OdDbLight::LightType type, const OdGePoint3d& position) {
  OdDbLightPtr light = OdDbLight::createObject();
  light->setDatabaseDefaults(db);
  light->setLightType(type);
  light->setPosition(position);
  return light;
}

// kNormal is a point given, kNull is Enter for the default; with any other status the command
// places nothing.
bool placed(OvEdJig::DragStatus status) { return status == OvEdJig::kNormal || status == OvEdJig::kNull; }

// The model-space record a command object holds only for the length of its run.
class HeldForTheRun {
public:
  // Takes the command's member by reference, so the destructor releases whatever was assigned to
  // it later, on each way out of the run.
  explicit HeldForTheRun(OdDbBlockTableRecordPtr& held) : m_held(held) {}
  ~HeldForTheRun() { m_held.release(); }

private:
  OdDbBlockTableRecordPtr& m_held;
};

// The initial values are the answers for Enter: the source at the origin and the target at
// kDefaultTarget. They count only once placed is true.
struct SourceAndTarget {
  bool placed = false;
  OdGePoint3d source, target = kDefaultTarget;
};

// The source, then the target dragged with a web or spot light; Enter takes the fixed points.
template <class PositionJig, class TargetJig>
SourceAndTarget dragSourceAndTarget(OdDbDatabase* db) {
  SourceAndTarget out;
  PositionJig position(db);
  const std::u16string sourcePrompt = pvRenderText(30100, u"\nSpecify source location <0,0,0>:");
  position.setDispPrompt(sourcePrompt.c_str());
  const OvEdJig::DragStatus first = position.dragAndClear();
  if (!placed(first)) return out;
  // After Enter the jig holds no chosen point, so the origin in out.source is kept.
  if (first == OvEdJig::kNormal) out.source = position.lightPosition();
  // Built only now because it needs the final source, from which the light and its line start.
  TargetJig target(db, out.source);
  const std::u16string targetPrompt = pvRenderText(30101, u"\nSpecify target location <0,0,-10>:");
  target.setDispPrompt(targetPrompt.c_str());
  const OvEdJig::DragStatus second = target.dragAndClear();
  // A cancelled target discards the source too: placed is still false and the caller creates no
  // light.
  if (!placed(second)) return out;
  if (second == OvEdJig::kNormal) out.target = target.lightTarget();
  out.placed = true;
  return out;
}

}  // namespace

// ---- jigs -----------------------------------------------------------------------------------------------

PvLightJigBase::PvLightJigBase(OdDbDatabase* db, OdDbLight::LightType type, const OdGePoint3d& position)
    : m_light(newLight(db, type, position)), m_entities(OvEdEntityListDrawable::createListObject()) {
  // The light is listed for display while dragging; subclasses may append more, as the spot target
  // jig does with its line.
  m_entities->append(m_light.get());
  // Makes Enter end the drag with kNull, the status placed() accepts as the default answer.
  setEnterAnswersNull(true);
  setTypedValueAnswers(true);
}

PvLightJigBase::~PvLightJigBase() { m_entities->clear(); }

// Takes one sample of the cursor. m_point changes only for a valid point, so update() does not
// move the light to the leftovers of a failed one.
OvEdJig::DragStatus PvLightJigBase::sampler() {
  setRubberBand(false, 255);
  OdGePoint3d point;
  const DragStatus status = acquirePoint(point);
  if (status == kNormal) m_point = point;
  return status;
}

// Empties the display list as soon as the drag ends, whatever its status. m_point and m_light
// stay, so the commands can still ask for the result.
OvEdJig::DragStatus PvLightJigBase::dragAndClear() {
  const DragStatus status = drag();
  m_entities->clear();
  return status;
}

PvPointLightJig::PvPointLightJig(OdDbDatabase* db) : PvLightJigBase(db, OdDbLight::kPointLight, OdGePoint3d()) {}

bool PvPointLightJig::update() {
  m_light->setPosition(m_point);
  return true;
}

PvSpotLightPositionJig::PvSpotLightPositionJig(OdDbDatabase* db, OdDbLight::LightType type)
    : PvLightJigBase(db, type, OdGePoint3d()) {
  // The target stays fixed while the source is dragged, so the light's direction turns with the
  // cursor.
  m_light->setTargetLocation(kDefaultTarget);
}

bool PvSpotLightPositionJig::update() {
  m_light->setPosition(m_point);
  return true;
}

// The light stands still at the source and only its target follows the cursor, with a line showing
// the aim.
PvSpotLightTargetJig::PvSpotLightTargetJig(OdDbDatabase* db, const OdGePoint3d& source, OdDbLight::LightType type)
    : PvLightJigBase(db, type, source), m_line(OdDbLine::createObject()) {
  m_light->setTargetLocation(kDefaultTarget);
  m_line->setDatabaseDefaults(db);
  m_line->setStartPoint(source);
  // Both ends start at the source, so the line has no length until the first update().
  m_line->setEndPoint(source);
  m_entities->append(m_line.get());
}

// The line is a member of this class and is destroyed before the base destructor runs, so the list
// has to be emptied here already.
PvSpotLightTargetJig::~PvSpotLightTargetJig() { m_entities->clear(); }

bool PvSpotLightTargetJig::update() {
  // The light's target and the line's end move together, so the line shows the direction being
  // chosen.
  m_light->setTargetLocation(m_point);
  m_line->setEndPoint(m_point);
  return true;
}

// ---- POINTLIGHT -----------------------------------------------------------------------------------------

void PvPointLightCommand::execute(OdEdCommandContext* context) {
  OdDbDatabase* db = databaseOf(context);
  if (!db) return;
  IOrvaIOManager* io = getIOManagerInterface(context);
  if (!inModelSpace(db, io)) return;
  // Opened for write before any question is asked and held by a local pointer, so each return
  // below lets it go.
  OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  if (!settleDefaultLighting(db)) return;
  // Read after the question, which may have changed it. The new light is on only if default
  // lighting is off.
  const bool lightOn = defaultLighting(db) == 0;

  PvPointLightJig jig(db);
  const std::u16string prompt = pvRenderText(30005, u"Position of light <0,0,0>:");
  jig.setDispPrompt(prompt.c_str());
  const OvEdJig::DragStatus status = jig.dragAndClear();
  if (!placed(status)) return;
  // A fresh light rather than the jig's own; Enter puts it at the origin, as the prompt offers.
  OdDbLightPtr light = newLight(modelSpace->database(), OdDbLight::kPointLight,
                                status == OvEdJig::kNormal ? jig.lightPosition() : OdGePoint3d());
  light->setOn(lightOn);
  // Without an I/O manager the options cannot be asked, and the command ends before anything is
  // appended.
  if (!io) return;
  PvLightOptions options(io, PvLightKind::kPoint);
  const std::u16string keywords = pvRenderText(
      30006, u"Name Intensity Status Photometry shadoW Attenuation filterColor eXit ~_Name ~_Intensity ~_Status "
             u"~_Photometry ~_shadoW ~_Attenuation ~_filterColor ~_eXit");
  const std::u16string loopPrompt = pvRenderText(
      30007, u"\nEnter an option to change [Name/Intensity factor/Status/Photometry/shadoW/Attenuation/filterColor/"
             u"eXit] <eXit>:");
  // The light enters model space only when the option loop returns true; otherwise it goes away
  // with its pointer.
  if (options.runOptionLoop(light, keywords, loopPrompt)) modelSpace->appendOdDbEntity(light);
}

// ---- SPOTLIGHT and WEBLIGHT ----------------------------------------------------------------------------

PvAimedLightCommand::~PvAimedLightCommand() { m_modelSpace.release(); }

// The part shared by spot and web lights: drag source and target, create the light, run the
// options, append it. A null "on" leaves the light's status untouched.
void PvAimedLightCommand::placeAndEdit(OdEdCommandContext* context, OdDbDatabase* db, PvLightKind kind,
                                       const bool* on) {
  // Held for this run only: a record left open for write would lock model space until the next run.
  HeldForTheRun held(m_modelSpace);
  m_modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const bool spot = kind == PvLightKind::kSpot;
  // Both kinds ask the same two questions; only the jig types, and with them the light shown while
  // dragging, differ.
  const SourceAndTarget points = spot ? dragSourceAndTarget<PvSpotLightPositionJig, PvSpotLightTargetJig>(db)
                                      : dragSourceAndTarget<WebLightPositionJig, WebLightTargetJig>(db);
  m_inputService = getIOManagerInterface(context);
  if (!points.placed) return;
  OdDbLightPtr light =
      newLight(m_modelSpace->database(), spot ? OdDbLight::kSpotLight : OdDbLight::kWebLight, points.source);
  light->setTargetLocation(points.target);
  if (on) light->setOn(*on);
  if (!m_inputService) return;
  PvLightOptions options(m_inputService, kind);
  // The web list has weB where the spot list has Hotspot, Falloff and Attenuation. Keywords and
  // prompt are chosen by the same flag and have to name the same options.
  const std::u16string keywords =
      spot ? pvRenderText(30102, u"Name Intensity Status Photometry Hotspot Falloff shadoW Attenuation filterColor "
                                 u"eXit ~_Name ~_Intensity ~_Status ~_Photometry ~_Hotspot ~_Falloff ~_shadoW "
                                 u"~_Attenuation ~_filterColor ~_eXit")
           : pvRenderText(30150, u"Name Intensity Status Photometry weB shadoW filterColor eXit ~_Name ~_Intensity "
                                 u"~_Status ~_Photometry ~_weB ~_shadoW ~_filterColor ~_eXit");
  const std::u16string prompt =
      spot ? pvRenderText(30123, u"\nEnter an option to change [Name/Intensity factor/Status/Photometry/Hotspot/"
                                 u"Falloff/shadoW/Attenuation/filterColor/eXit] <eXit>:")
           : pvRenderText(30151, u"\nEnter an option to change [Name/Intensity factor/Status/Photometry/weB/shadoW/"
                                 u"filterColor/eXit] <eXit>:");
  // As for point lights, only a loop that returns true adds the light; the record itself is
  // released when held goes out of scope.
  if (options.runOptionLoop(light, keywords, prompt)) m_modelSpace->appendOdDbEntity(light);
}

void PvSpotLightCommand::execute(OdEdCommandContext* context) {
  OdDbDatabase* db = databaseOf(context);
  if (!db) return;
  if (!inModelSpace(db, getIOManagerInterface(context))) return;
  if (!settleDefaultLighting(db)) return;
  // Has to follow the question, since the answer may just have switched default lighting off.
  const bool lightOn = defaultLighting(db) == 0;
  placeAndEdit(context, db, PvLightKind::kSpot, &lightOn);
}

// WEBLIGHT asks no default-lighting question and leaves the light's status as the kit makes it.
void PvWebLightCommand::execute(OdEdCommandContext* context) {
  OdDbDatabase* db = databaseOf(context);
  if (!db) return;
  if (!inModelSpace(db, getIOManagerInterface(context))) return;
  // Null stands for no status to set, so placeAndEdit skips setOn.
  placeAndEdit(context, db, PvLightKind::kWeb, nullptr);
}
