// A test plug-in for the host program that counts what the OpenGL device paints: GSPROBESTART starts the
// GL call record; GSPROBEMOVE moves every line of model space 10 units down in one database transaction
// and prints how many frames were painted while it was open and by its end; GSPROBECOUNT prints the
// frames (SwapBuffers) and line strips painted since the start, and stops the record; GSPROBEPICTURE writes
// the picture the current frame shows now, as the last frame left it. GSPROBEMODELESS posts a message to
// the main window whose handler, at the command prompt as a modeless window's click, moves the lines under
// a write lock of its own and prints the frames painted before and after it gives the lock back.
#include <GL/gl.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLine.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "HostWindows.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxModule.h"
#include "gl/record.h"
#include "sds.h"
#include "ui/raster.h"
#include "win/text.h"

namespace {

const char16_t kGroup[] = u"GRAPHICS_PROBE";

size_t lineStrips() {
  size_t n = 0;
  for (const gl::Call& call : gl::calls())
    n += call.name == "glBegin" && !call.args.empty() && call.args[0] == GL_LINE_STRIP;
  return n;
}

void start(OdEdCommandContext*) { gl::startRecording(); }

void moveAll(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) throw OdError(eNotApplicable);
  const OdGeMatrix3d down = OdGeMatrix3d::translation(OdGeVector3d(0, -10, 0));
  int moved = 0;
  db->startTransaction();
  try {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbLinePtr line = OdDbLine::cast(it->objectId().safeOpenObject(OdDb::kForWrite));
      if (line.isNull()) continue;
      line->transformBy(down);
      ++moved;
    }
  } catch (...) {
    db->abortTransaction();
    throw;
  }
  const size_t whileOpen = gl::countCalls("SwapBuffers");
  db->endTransaction();
  ovPrintf(u"GSPROBE moved %d in one transaction: %d frames while it was open, %d by its end\n", moved,
           int(whileOpen), int(gl::countCalls("SwapBuffers")));
}

void count(OdEdCommandContext*) {
  ovPrintf(u"GSPROBE %d frames, %d line strips\n", int(gl::countCalls("SwapBuffers")), int(lineStrips()));
  gl::stopRecording();
}

void picture(OdEdCommandContext*) {
  char16_t name[1024] = {};
  if (sds_getstring(1, u"Picture file: ", name, 1024) != RTNORM) throw OdEdCancel();
  std::string error;
  if (!ui::renderWindowPng(static_cast<HWND>(ovhost::currentFrame()), win::utf16ToUtf8(name), &error))
    throw OdError(eInvalidInput, OdString(win::utf8ToUtf16(error)));
}

constexpr UINT kModelessMove = WM_APP + 0x47;

void moveLines(OdDbDatabase* db) {
  const OdGeMatrix3d down = OdGeMatrix3d::translation(OdGeVector3d(0, -10, 0));
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbLinePtr line = OdDbLine::cast(it->objectId().safeOpenObject(OdDb::kForWrite));
    if (!line.isNull()) line->transformBy(down);
  }
}

int32_t modelessFilter(void* message) {
  const MSG* m = static_cast<const MSG*>(message);
  if (!m || m->message != kModelessMove) return 0;
  OvApDocument* document = curDoc();
  if (!document || !document->database()) return 1;
  ovDocManagerPtr()->lockDocument(document, OvApDocument::kWrite);
  moveLines(document->database());
  const size_t locked = gl::countCalls("SwapBuffers");
  ovDocManagerPtr()->unlockDocument(document);
  ovPrintf(u"GSPROBE modeless move: %d frames under the lock, %d once it was given back\n", int(locked),
           int(gl::countCalls("SwapBuffers")));
  return 1;
}

void postModeless(OdEdCommandContext*) {
  void* main = nullptr;
  sds_getmainhwnd(&main);
  PostMessageW(static_cast<HWND>(main), kModelessMove, 0, 0);
}

class GraphicsProbe : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"GSPROBESTART", u"GSPROBESTART", OdEdCommand::kModal, start);
    odedRegCmds()->addCommand(kGroup, u"GSPROBEMOVE", u"GSPROBEMOVE", OdEdCommand::kModal, moveAll);
    odedRegCmds()->addCommand(kGroup, u"GSPROBECOUNT", u"GSPROBECOUNT", OdEdCommand::kModal, count);
    odedRegCmds()->addCommand(kGroup, u"GSPROBEPICTURE", u"GSPROBEPICTURE", OdEdCommand::kModal, picture);
    odedRegCmds()->addCommand(kGroup, u"GSPROBEMODELESS", u"GSPROBEMODELESS", OdEdCommand::kModal, postModeless);
    ovedRegisterFilterWinMsg(&modelessFilter);
  }
  void uninitApp() override {
    ovedRemoveFilterWinMsg(&modelessFilter);
    odedRegCmds()->removeGroup(kGroup);
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(GraphicsProbe)
