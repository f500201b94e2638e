// The module PvReoFormwork.orx: loads the base plug-in its classes derive from, registers the owner of
// shapes, the formwork, its cuts, the shape sub-entities, the 2D cut, the string array and the undo
// marker, installs the right-click menu of the rebar entities, loads its companion modules, hooks its
// editor reactor into the host and registers the undo-marker command.
#include "EdCommandStack.h"
#include "ElementQueries.h"
#include "FormworkServices.h"
#include "OdError.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "TZStringArray.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcFormworkEditorReactor.h"
#include "YlRcOwner.h"
#include "YlShArc.h"
#include "YlShCircle.h"
#include "YlShEllipse.h"
#include "YlShLine.h"
#include "YlShPoint.h"
#include "YlShPolyline.h"
#include "YlTzUndoEntity.h"
#include "win/module.h"

namespace {

struct ClassRow {
  void (*init)();
  void (*uninit)();
};

enum ClassIndex { kOwner, kFormwork, kCut, kArc, kCircle, kEllipse, kLine, kPoint, kPolyline, kCut2d, kStrings,
                  kUndoMarker, kClassCount };

const ClassRow kClasses[kClassCount] = {
    {&YlRcOwner::rxInit, &YlRcOwner::rxUninit},
    {&YlRcFormwork::rxInit, &YlRcFormwork::rxUninit},
    {&YlRcFormworkCut::rxInit, &YlRcFormworkCut::rxUninit},
    {&YlShArc::rxInit, &YlShArc::rxUninit},
    {&YlShCircle::rxInit, &YlShCircle::rxUninit},
    {&YlShEllipse::rxInit, &YlShEllipse::rxUninit},
    {&YlShLine::rxInit, &YlShLine::rxUninit},
    {&YlShPoint::rxInit, &YlShPoint::rxUninit},
    {&YlShPolyline::rxInit, &YlShPolyline::rxUninit},
    {&YlRcFormworkCut2d::rxInit, &YlRcFormworkCut2d::rxUninit},
    {&TZStringArray::rxInit, &TZStringArray::rxUninit},
    {&YlTzUndoEntity::rxInit, &YlTzUndoEntity::rxUninit},
};

// Unregistration keeps an order of its own: the subclass before its base, the shapes and the 2D cut in
// their registration order, the undo marker first.
const ClassIndex kUnregisterOrder[kClassCount] = {kUndoMarker, kStrings, kCut, kFormwork, kOwner, kArc,
                                                  kCircle, kEllipse, kLine, kPoint, kPolyline, kCut2d};

const char16_t kCommandGroup[] = u"GC_REO";
const char16_t kUndoMarkerCommand[] = u"YlRcAddUndoEntity";

YlRcFormworkEditorReactorPtr& editorReactor() {
  static YlRcFormworkEditorReactorPtr reactor;
  return reactor;
}

void addUndoEntity(OdEdCommandContext*) { AddUndoEntityCommand(); }

class PvReoFormwork : public OdRxModule {
public:
  void initApp() override {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    // The base plug-in runs as a kit module before classes derived from its classes are registered.
    if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) linker->loadModule(OdString(u"PvReoBase.orx"), false);
    // A class registered twice throws the kit's error here, before anything else changes.
    for (int i = 0; i < kClassCount; ++i) {
      kClasses[i].init();
      m_registered[i] = true;
    }
    InstallContextMenu();
    m_doubleClickLoaded = LoadDoubleClickModule();
    if (ovdbHostApplicationServices() && !BitmapMenuLibrary())
      BitmapMenuLibrary() = LoadLibraryW(u"PvReoBitmapedMenu.dll");
    LoadLogModule();
    editorReactor() = OdRxObjectImpl<YlRcFormworkEditorReactor>::createObject();
    if (OvEditor* editor = ovEditor) editor->addReactor(editorReactor().get());
    odedRegCmds()->addCommand(OdString(kCommandGroup), OdString(kUndoMarkerCommand), OdString(kUndoMarkerCommand), 0,
                              &addUndoEntity);
  }

  void uninitApp() override {
    if (m_doubleClickLoaded) UnloadDoubleClickModule();
    m_doubleClickLoaded = false;
    if (BitmapMenuLibrary()) FreeLibrary(BitmapMenuLibrary());
    BitmapMenuLibrary() = nullptr;
    for (ClassIndex i : kUnregisterOrder) {
      if (!m_registered[i]) continue;
      m_registered[i] = false;
      kClasses[i].uninit();
    }
    if (OvEditor* editor = ovEditor; editor && !editorReactor().isNull()) editor->removeReactor(editorReactor().get());
    editorReactor().release();
    Formwork::StopWatchingElements();
    // Nothing of the module stays with the host once it is gone: its menu handler and its commands.
    UninstallContextMenu();
    odedRegCmds()->removeGroup(OdString(kCommandGroup));
  }

private:
  bool m_doubleClickLoaded = false;
  bool m_registered[kClassCount] = {};
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoFormwork)
