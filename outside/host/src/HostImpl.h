// Host state shared by the host's sources.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DbTransactionReactor.h"
#include "EdCommandStack.h"
#include "OvHostInterfaces.h"
#include "RxDynamicLinker.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3dArray.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvXRef.h"
#include "OvView.h"

class OdGeLineSeg3d;
class OdGeBoundBlock3d;

namespace ovhost {
// The part of a straight piece inside the box grown by one unit; false when it misses it (geometry.cpp).
bool clipSegment(const OdGeLineSeg3d& seg, const OdGeBoundBlock3d& box, OdGeLineSeg3d& out);

// The I/O manager's property dialogs and the lineweights' texts (property_dialogs.cpp).
int32_t lineweightText(int32_t lineweight, std::u16string& text);
int32_t runLinetypeDialog(OdDbDatabase* database, OdDbObjectId& linetype, HWND owner);
int32_t runLineweightDialog(int32_t lineweight, HWND owner, int32_t& chosen);
int32_t runTransparencyDialog(int32_t& percent, int32_t current);

// A LISP variable's value: the buffer as set, and a text's characters (the buffer then holds none).
struct LispValue {
  sds_resbuf value{};
  std::u16string text;
};

// A document's view while another is current: the view variables and the kept view state.
struct HostView {
  bool held = false;
  OdGePoint3d center, target;
  OdGeVector3d direction{0, 0, 1};
  double size = 0.0, twist = 0.0;
  ViewState state;
};
}  // namespace ovhost

struct OvApDocument::Impl {
  OdDbDatabasePtr database;
  // One number per document of the run: a document made where a closed one lay is not taken for it.
  uint64_t serial = 0;
  bool saving = false;  // between its save's BeginSave and EndSave
  std::u16string fileName;  // full name; "DrawingN.dwg" until saved
  std::u16string title;
  bool named = false;       // saved or opened under a real file name
  LockMode lock = kNotLocked;
  // A write lock: how many takers hold it, and the running command that took it first (0: none was
  // running). Only that command, and what runs inside it, may then write to the drawing.
  int lockDepth = 0;
  uint64_t lockHolder = 0;
  // The running command whose write lock gave way to a mode it set (read, not locked): its end gives the
  // write lock back and then releases it, as every command's end does.
  uint64_t lockGivenWay = 0;
  // While a window's actions at the command prompt hold the write lock (#WINDOW): the commands they start
  // (through the command stack) write under it.
  bool windowStep = false;
  std::u16string command;
  OdDbObjectId lastEntity;
  std::vector<OdDbObjectId> previousSet;
  OdGePoint3d lastPoint;
  OdDbDatabaseReactorPtr dbReactor;
  OdDbTransactionReactorPtr transactionReactor;  // hears of its transactions started at the prompt
  std::unique_ptr<OvApDocument> doc;
  bool undoGroup = false;   // UNDO Group ... End: the commands between make one undo step
  // Whose undo step the drawing's changes join now: a running command's, a window step's, or one that a
  // change made at the prompt outside both started (an automation call), which lasts until the next step
  // starts; none: the next change at the prompt starts such a step.
  enum class Step { kNone, kCommand, kWindow, kPrompt };
  Step step = Step::kNone;
  OvEdInputPointManager inputPoints;
  std::vector<void*> frames;  // the program's frames of the document, the last active one first
  std::vector<OdDbObjectId> lastErased;  // what the last ERASE took: OOPS brings it back
  ovhost::HostView view;  // its view, kept while another document is current
  std::vector<OvXRefWatchEntry> xrefWatch;  // the reference files it watches
  std::vector<OdDbObjectId> xrefPlaced;     // reference blocks handed over as placed
  std::map<std::u16string, ovhost::LispValue> lispVariables;  // its LISP variables, by upper-case name
};

namespace ovhost {

// The host's editor and command state.
struct Host {
  bool running = false;
  bool quit = false;
  std::vector<std::unique_ptr<OvApDocument::Impl>> docs;
  OvApDocument::Impl* current = nullptr;
  int drawingCounter = 0;
  uint64_t documentSerial = 0;
  std::vector<OvApDocManagerReactorPtr> docReactors;
  std::vector<OvEditorReactorPtr> editorReactors;
  std::vector<OdSmartPtr<OvEdInputPointMonitor>> monitors;
  std::vector<std::u16string> commandNames;  // running commands, outermost first (CMDNAMES)
  std::vector<bool> commandTransparent;      // per running command: started transparently inside another
  std::vector<uint64_t> commandSerials;      // per running command: its number (they count from 1)
  uint64_t lastCommandSerial = 0;
  std::vector<std::u16string> modules;       // loaded at start, in order
  std::vector<std::u16string> pendingLines;  // sds_command and sds_sendmessage: run after the command
  std::u16string lastFailure;
  bool cancelledByExhaustion = false;
  // The script lines a prompt refused while the current line ran: each counts as a failed line.
  std::vector<ScriptLine> refusedAnswers;
  ScriptLine lastAnswer;
  int promptsAfterScript = 0;  // prompts of the running command met after the script had ended
  int dialogsWithoutBlock = 0;  // dialogs in a row that found no block, no script line taken in between
  int dragging = 0;
  std::vector<OdDbObjectId> pickFirst;
  // Counts the changes of the pick-first and previous selections (ovedSelectionSerial).
  uint64_t selectionSerial = 1;
  std::vector<std::u16string> progress;
  std::vector<ovhost::ViewHighlight> highlights;
  std::map<std::u16string, std::u16string> profile;
  std::u16string profileName;
  OdEdCommandStackReactorPtr stackReactor;
  OdRxDLinkerReactorPtr moduleWatch;
  // Host commands posted through the I/O manager, run before the script's next line.
  struct Posted {
    int32_t command;
    OvApDocument* document;
    uint64_t serial;  // the document's (0: one of no host list)
  };
  std::vector<Posted> posted;
  // The drawing whose undo recording the last U, UNDO or REDO holds off until the next step starts, and
  // whether it was off before.
  OdDbDatabase* undoPaused = nullptr;
  bool undoPausedWas = false;
};
Host& host();

// The program's main and view windows, when it made them.
struct HostWindows {
  void* main = nullptr;
  void* view = nullptr;
};
HostWindows& hostWindows();
// The program's message pump (scriptSetMessagePump), run before each script line is taken.
void pumpWaitingMessages();

// Sends a notification to every editor reactor (a copy of the list: reactors may remove themselves).
template <class F>
void forEachEditorReactor(F f) {
  auto list = host().editorReactors;
  for (auto& r : list) f(r.get());
}
template <class F>
void forEachDocReactor(F f) {
  auto list = host().docReactors;
  for (auto& r : list) f(r.get());
}

// ---- prompts (sds.cpp)
// The next answer: false (Escape) when the script is exhausted or answers Escape.
bool readAnswer(const std::u16string& prompt, std::u16string& answer);
// A drawing's full name as the user typed it relative to the current folder (docs.cpp).
std::u16string fullName(const std::u16string& path);
// The folder of a drawing just opened, for OrvaSharedGlobals::GetLastOpenFilePath.
void rememberLastOpenFolder(const std::u16string& fileName);
// Ends the host at once with exit code 1 (and the exit file): a command that asks again and again after its
// script has ended would otherwise never end.
[[noreturn]] void endStuckRun(const std::u16string& why);
// How many prompts (or dialogs) in a row the script may leave unanswered before the run counts as stuck.
constexpr int kUnansweredInARow = 1000;
// A transparent command typed at a prompt ("'" and its name) runs there; false for any other line.
bool runTransparentCommand(const std::u16string& typed);
// The host's STYLE (the explorer on text styles) ends once the explorer is closed: after each command and
// each window block.
void endStyleOnceTheExplorerIsClosed();
// Point text "x,y[,z]" or "@dx,dy[,dz]" relative to base.
bool parsePoint(const std::u16string& text, const OdGePoint3d& last, OdGePoint3d& point);
bool parseReal(const std::u16string& text, double& value);
// Points given by the user go through the input-point monitors.
void monitorPoint(const OdGePoint3d& point, bool dragging);
// The current document's own point monitors told of a cursor sample.
void notifyDocumentMonitors(bool computed, int32_t history, const OdGePoint3d& point);
// The entities of the current layout whose extents come within the pick box of a point, and its half size
// in drawing units (PICKBOX pixels at the current view).
std::vector<OdDbObjectId> entitiesUnderPickBox(const OdGePoint3d& point);
double pickBoxRadius();
// Where an entity lies for a selection (its own extents, else those of what it draws); false: nowhere.
bool pickExtentsOf(const OdDbObjectId& id, OdGeExtents3d& extents);
// The entities of the layout whose extents touch the box, in the layout's order, from the drawing's spatial
// index (pick_index.cpp).
std::vector<OdDbObjectId> pickCrossing(OdDbDatabase* database, const OdDbObjectId& layout, double x0, double y0,
                                       double x1, double y1);
// What entities show from above, as the pictures draw them (picture.cpp), for the picks that go by what
// is drawn. One for many entities: layers are looked up once.
struct PicturePrimitive;
class EntityShapes {
public:
  EntityShapes();
  ~EntityShapes();
  enum Shown {
    kHidden,   // invisible, or on a layer that is off or frozen
    kDrawn,    // the primitives are all it shows
    kUnknown,  // it shows nothing the picture can draw, or its drawing failed: only its extents tell
  };
  // Whether it shows at all (kHidden without drawing it).
  bool shows(const OdDbEntity* entity);
  Shown of(const OdDbEntity* entity, std::vector<PicturePrimitive>& primitives);

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
void resetInputState();
// An answer that is a keyword of the last sds_initget (or other text it allows): kept for sds_getinput.
bool keywordAnswer(const std::u16string& answer);  // initget flags and keywords go after one prompt
void registerSysvarDefaults();
bool setHostVar(const std::u16string& name, const sds_resbuf* value);
// The host's services for the graphics system (graphics_services.cpp).
IOrvaViewInternal* viewInternal();
IOrvaGlobalVariablesInternal* globalVariables();
IOrvaMultiDeviceManager* multiDeviceManager();
IOrvaReactorServices* reactorServices();
// Tells the registry-variable listeners before (changed false) or after a change of a variable kept in
// the registry; other names are ignored.
void tellRegistryVariable(const std::u16string& upperName, bool changed);
// The current drawing's reactors (those the graphics services added) hear a display variable that the
// drawing does not keep change as one of its own header variables.
void tellDisplayVariable(const std::u16string& upperName, bool changed);
std::u16string cmdnames();
// CMDACTIVE: 1 while a command runs, + 2 while a transparent one runs inside it.
int cmdactive();
void echo(const std::u16string& text);
// The word of a message-box answer as a script's "!msgbox" line gives it ("YES"), else its number.
std::u16string msgBoxAnswerName(int id);

// ---- entities and selections (select.cpp)
OdDbObjectId idFromName(const sds_name name);
void nameFromId(const OdDbObjectId& id, sds_name name);
OdDbObjectId entityFromPick(const std::u16string& text, OdGePoint3d* pickPoint);

// ---- selection details (select.cpp, selection_set.cpp)
// The pick-first or a previous selection changed, the current document did, or an object came back
// (unerased, reappended): what a plug-in read of them may be stale.
inline void selectionChanged() { ++host().selectionSerial; }
// The ids of a selection set, null for a name that is none.
const std::vector<OdDbObjectId>* selectionSetIds(const sds_name name);
// How a set was made: the method (0 none, 1 pick, 2 window, 3 crossing) and its points; with a region,
// the rectangle (world XY) whose primitives give the entries their sub-entity markers.
void noteSelection(int64_t set, int32_t method, std::vector<OdGePoint3d> points, bool region,
                   const OdGePoint3d& low, const OdGePoint3d& high);
void forgetSelection(int64_t set);
// A UCS (to world) from an origin and two axes in the world: X along the first, Y square to it in the plane
// of the two, both of unit length; false when the axes span no plane.
bool ucsFromAxes(const OdGePoint3d& origin, OdGeVector3d x, OdGeVector3d y, OdGeMatrix3d& ucs);
// The world points that lie, seen from above, in the window of two corners given in the current UCS, as a
// window selection takes it (STRETCH moves the points inside its crossing window): their indices.
std::vector<int> insideUcsWindow(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3dArray& points);
// The pick boxes (world XY) of entities picked at a given point in an interactive selection: their entries
// get the markers of the primitives their box meets.
void notePickBoxes(int64_t set, std::vector<std::pair<OdDbObjectId, std::pair<OdGePoint3d, OdGePoint3d>>> boxes);

// ---- copy notifications and the commands of host_commands.cpp
// The kit's deep-clone events reach the editor reactors while the host runs.
void hookCloneEvents();
void unhookCloneEvents();
void registerMoreBuiltins();
// STRETCH and GRIP (edit_commands.cpp); a one-line "grip #h i,j dx,dy" split into the command and answers.
void registerEditCommands(const char16_t* group);
void registerTransformCommands(const char16_t* group);
// A text, multiline text or block reference's attributes that a mirror left as their mirror image, turned to
// read as before in the places the mirror gave them (MIRROR with MIRRTEXT 0; mirror_texts.cpp).
void keepTextReadable(OdDbEntity* entity);
// The commands the drawing explorer starts (explorer_commands.cpp).
void registerExplorerCommands(const char16_t* group);
bool splitGripLine(const std::u16string& typed, std::u16string& command, std::vector<std::u16string>& answers);
// RCLICK (context_menu.cpp); a one-line "rclick #h [#h...] [choice]" split into the command and answers.
void registerContextMenuCommands(const char16_t* group);
bool splitRclickLine(const std::u16string& typed, std::u16string& command, std::vector<std::u16string>& answers);
// ---- input context and double-click editing (input_context.cpp)
// The current document's input-context reactors told how a pick (nested or not) or a selection ended.
void notifyEndPick(bool nested, int32_t status, const OdDbObjectId& picked, const OdGePoint3d& point);
void notifyEndSelection(int32_t status, const std::vector<OdDbObjectId>& selected);
void registerInputClasses();
void unregisterInputClasses();
// "dblclick #h [x,y]": the pick after the word.
bool splitDoubleClickLine(const std::u16string& typed, std::u16string& pick);
// The double-click on a picked entity; false with lastFailure set when nothing could be picked.
bool doubleClick(const std::u16string& pick);
// ---- named views (view_commands.cpp)
void registerViewCommands(const char16_t* group);
// LAYOUT and MVIEW (layout_commands.cpp).
void registerLayoutCommands(const char16_t* group);
// The view of the document (the one view when it is current, else the one it keeps) into its drawing's
// "*Active" record, as no undo step: a save or an export changes nothing the user could undo.
void syncActiveViewport(OvApDocument::Impl* doc);
void syncActiveViewport();
void loadActiveViewport();
// The floating viewport that takes the input in the drawing's current layout (TILEMODE off and the
// layout's active viewport not its own); null otherwise.
OdSmartPtr<class OdDbViewport> activeFloatingViewport(OdDbDatabase* db, OdDb::OpenMode mode);
// The model-space switch of the current layout: true makes a floating viewport active (the one that
// was, else the first one that is on) and, in the working drawing, its view the one view; false makes
// the layout's own viewport active. False when there is no layout, or no floating viewport to go to.
bool activateFloatingViewport(OdDbDatabase* db, bool model);
// The one view as it stands, and a document's kept view made the one view again (docs switch).
HostView currentHostView();
void applyHostView(const HostView& view);
// The kept view state set again without counting as a call of ovedSetCurrentView (editor.cpp).
void restoreViewState(const ViewState& state);
// Runs a host built-in sent by sds_command inside a running command at once (only -VIEW so far): true
// when it did, with its result in rc.
bool runBuiltinNow(const std::vector<std::u16string>& lines, int32_t& rc);
// UNDO Group and End sent while a command runs (docs.cpp).
bool runUndoNow(const std::vector<std::u16string>& lines, int32_t& rc);

// ---- documents (docs.cpp)
OvApDocument::Impl* newDocument();
OvApDocument::Impl* openDocument(const std::u16string& path, std::u16string& error);
// The format a file of that name is written in: 1 (DXF) for ".dxf", 0 for ".dwg", else format.
int saveFormatFor(const std::u16string& path, int format);
// Gives the drawing the thumbnail a drawing file keeps: its current space painted as PNGOUT paints it, 256
// by 192, as a 24-bit device-independent bitmap.
void storeThumbnail(OdDbDatabase* database);
// Writes the drawing (format 1: DXF; a ".dxf" or ".dwg" name decides); rename: the document takes the
// path as its name.
bool saveDocument(OvApDocument::Impl* doc, const std::u16string& path, std::u16string& error, int format = 0,
                  bool rename = true);
void closeDocument(OvApDocument::Impl* doc);
// The open document of that serial; null once it is closed.
OvApDocument::Impl* documentOfSerial(uint64_t serial);
void forgetNames(OdDbDatabase* database);  // entity names of a database that goes
// The same for a database destroyed outside any document, when a name, a set, the pick-first set or a
// previous set holds one of its entities.
void forgetDestroyedDrawing(OdDbDatabase* database);
void makeCurrent(OvApDocument::Impl* doc);
// The program's frame hooks (HostWindows.h); empty ones until it sets them.
struct FrameHooks;
FrameHooks& frameHooks();
// Tells the graphics side that the frame is about to go; the surface of the current document's top frame.
void frameClosing(void* frame);
OvGsDrawingSurface* currentFrameSurface();
// The document locks: the kit's write gate; every outermost command runs under the current document's
// write lock (unless another holds it), and its end, however it ends, gives back the locks it took and
// left, named "#" and the command's global name.
OdResult documentWriteGate(OdDbDatabase* database);
// A change about to be made to the drawing without an open for write (an object added bare): at the prompt
// it starts an undo step, as the gate does for a write.
void noteChangeAt(OdDbDatabase* database);
void takeCommandLock(uint64_t commandSerial, const std::u16string& globalName);
void releaseDocumentLocks(uint64_t commandSerial, const std::u16string& globalName);
// Gives the drawing that U, UNDO or REDO paused its undo recording back (the next step records again).
void resumeUndoRecording();
// An outermost command's start and end (docs.cpp): its start ends every step a change at the prompt
// started, and from its end the next change at the prompt starts one (the reactors' work as its lock is
// given back is still the command's).
// Inside a window's or automation block's step at the prompt a command joins that step; U, UNDO and REDO
// there pause the recording, and once one of them is over (undoInBlockOver, before its end is told) what
// the block changes after it starts a step of its own if it took back or brought back a step, or began or
// ended an UNDO group; else the recording goes on in the block's step.
void commandStepsStart(bool undoCommand);
void undoInBlockOver();
void commandStepsEnd();
// Whether the command starting on the drawing opens an undo step of its own: not inside an UNDO group,
// nor inside a block's step (in a drawing the block has not changed yet it opens the block's step there).
bool commandStartsUndoStep(OvApDocument::Impl* d);
// Whether a save starting on the drawing joins the step before it: not inside an UNDO group (it is the
// group's), nor inside a block's step (it is the block's, or opens it).
bool saveJoinsStepBefore(OvApDocument::Impl* d);
// A modeless window's actions at the command prompt, and a script's automation block run there: one undo
// step of their own, under a write lock taken outside any command ("#WINDOW" unless named otherwise);
// what the drawing's reactors bring up to date as it is given back belongs to the step.
// A document reactor that throws as the lock is taken refuses the block, as it refuses a typed command:
// the failure is written as a command's ("Command AUTOMATION failed: ..."), the drawing is left as it was,
// and the block must not run (refused()).
class WindowStep {
public:
  explicit WindowStep(const char16_t* lockName = u"#WINDOW");
  ~WindowStep();
  WindowStep(const WindowStep&) = delete;
  WindowStep& operator=(const WindowStep&) = delete;
  bool refused() const { return m_refused; }

private:
  void refuse();
  OvApDocument* m_document = nullptr;
  bool m_locked = false;
  bool m_refused = false;
  const char16_t* m_lockName;
};
// Whether a block was refused as it failed (a cancel refuses it without failing) since the last call; the
// script counts each such refusal once, where the block was read.
bool takeBlockFailure();
void registerBuiltins();
// The workspace events of the automation application object, raised from the editor notifications.
void addWorkspaceEvents();
void unregisterBuiltins();
void registerPictureCommands(const char16_t* group);  // PNGOUT (pngout.cpp)
void registerDgnCommands(const char16_t* group);      // DGNOUT (dgnout.cpp)
void registerDgnImportCommands(const char16_t* group);  // DGNIN (dgnin.cpp)
// The name of a file a command writes: Enter gives the drawing's name with the extension, quotes go.
std::u16string askOutputName(const OvApDocument::Impl& doc, const std::u16string& what, const std::u16string& extension);
// While a picture's images are drawn, sds_unlimit_ucs2pix_double maps world points as the picture does
// (null: as the current view does again).
struct PictureMapping;
void setPictureMapping(const PictureMapping* mapping);

// ---- LISP functions (lisp.cpp): forgotten at start and stop.
void resetLisp();
// A LISP name that calls an SDS application with the function code.
void defineSdsLispFunction(const std::u16string& name, const std::u16string& module, int32_t funcode);

// ---- SDS applications (sds_apps.cpp).
enum class SdsStart { NotApplication, Started, Failed };
// Loads the module; when it exports SDS_EntryPoint it is started and given the load request.
SdsStart startSdsApplication(const std::u16string& path, std::u16string& error);
// The call request to the application of that path: its reply, -1 when it is not running.
int32_t callSdsApplication(const std::u16string& path);
// Whether an application runs now (between a request and its reply).
bool sdsCallRunning();
// The quit request to every application, then (once the modules are gone) their libraries freed.
void quitSdsApplications();
void unloadSdsApplications();
void recordEntityRedraw(const int64_t* entity, int32_t mode);

// A failure of a built-in command, with its message.
struct CommandFailure {
  std::u16string message;
};
// What the exception being handled says, as a failed command's message gives it; called inside a catch.
std::u16string thrownText();

// The objects the user selects for a command; a cancel ends the command, nothing selected fails it.
std::vector<OdDbObjectId> selectObjects();

}  // namespace ovhost
