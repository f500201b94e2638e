// RENDER: in model space, the render dialog over the drawing.
#include "DbBlockTableRecord.h"
#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "OvHostInterfaces.h"
#include "PvRender.h"
#include "PvRenderDialog.h"
#include "render/SceneCapture.h"
#include "ui/afx.h"

void PvRenderCommand::execute(OdEdCommandContext* context) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
  if (!db) return;
  // A layout is current: only a floating viewport of it renders, not its paper space.
  if (!db->getTILEMODE()) {
    // A paper space without layout objects (an old drawing) has no floating viewports either.
    OdDbBlockTableRecordPtr paper = db->getActiveLayoutBTRId().safeOpenObject();
    OdDbLayoutPtr layout = OdDbLayout::cast(paper->getLayoutId().openObject());
    if (layout.isNull() || layout->activeViewportId() == layout->overallVportId()) {
      if (IOrvaIOManager* io = getIOManagerInterface(context))
        io->printMessage(pvRenderText(30001, u"** Command only valid in Model space **").c_str());
      return;
    }
  }
  // Nothing the tracer can show (an empty model space, only curves, texts or lights): said, no dialog.
  if (!modelSpaceHasTriangles(db)) {
    if (IOrvaIOManager* io = getIOManagerInterface(context))
      io->printMessage(pvRenderText(4024, u"Nothing to render.").c_str());
    return;
  }
  PvRenderResources resources;
  PvRenderDialog dialog(context);
  dialog.DoModal();
}
