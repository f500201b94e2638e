// RENDER: in model space, the render dialog over the drawing.
#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "OvHostInterfaces.h"
#include "PvRender.h"
#include "PvRenderDialog.h"
#include "ui/afx.h"

void PvRenderCommand::execute(OdEdCommandContext* context) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
  OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
  if (!db) return;
  // A layout is current: the kit has no floating viewports yet, so it is always its paper space.
  if (!db->getTILEMODE()) {
    if (IOrvaIOManager* io = getIOManagerInterface(context))
      io->printMessage(pvRenderText(30001, u"** Command only valid in Model space **").c_str());
    return;
  }
  PvRenderResources resources;
  PvRenderDialog dialog(context);
  dialog.DoModal();
}
