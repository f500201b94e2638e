#include "QuickSelectCommand.h"

#include "OrvaCommon.h"
#include "OvDoc.h"
#include "OvEdSelectionSet.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "QuickSelectManager.h"
#include "QuickSelectState.h"
#include "ui/afx.h"
#include "win/msgbox.h"
#include "win/text.h"

void qselect::runCommand(OdEdCommandContext* context) {
  COrvaDoc* document = CastToOrvaDoc(curDoc());
  if (!document || !document->database()) return;
  IOrvaIOManager* io = getIOManagerInterface(context);
  IOrvaServicesManager* services = getServicesManagerInterface(context);
  if (!io || !services) return;
  const HWND mainWindow = OrvaSharedGlobals::GetMainHWND();
  CWnd* main = mainWindow ? CWnd::FromHandle(mainWindow) : nullptr;
  OdDbDatabase* database = document->database();

  OvEdSelectionSetPtr whole = OvEdSelectionSet::createObject(database);
  whole->fillWithAll();
  if (whole->numEntities() == 0) {
    MessageBoxW(mainWindow, text(4017).c_str(), AppIdentity::getAppName().c_str(), MB_OK);
    return;
  }

  PvQuickSelectManager manager;
  OvEdSelectionSetPtr current = document->pickfirstSelectionSet();
  int code = 0;
  while (code != 1 && code != kApply && code != kCancel) {
    manager.prepare(current, whole, services);
    code = manager.run(main);
    if (code == kPick) {
      current->takeOver(OvEdSelectionSet::createObject(database));
      document->resetSelectionDisplay();
      OvEdSelectionSetPtr picked = current;
      ovedSSGet(text(4008).c_str(), nullptr, nullptr, nullptr, picked, true, false, true, true, nullptr);
      // A cancelled pick leaves the set the host's selection left: nothing.
      current = picked.isNull() ? OvEdSelectionSet::createObject(database) : picked;
    } else if (code < 0) {
      // The dialog could not be shown: end as cancelled rather than ask again for ever.
      code = kCancel;
    }
  }
  if (code != kApply) return;
  // A query that left no result set (its type was not in the catalogue) ends as cancelled.
  OvEdSelectionSetPtr result = manager.result();
  if (result.isNull()) return;
  io->printMessage(win::format(text(4018).c_str(), result->numEntities()).c_str());
  document->setPreviousSelectionSet(result);
  document->setPickfirstSelectionSet(result);
  OdRxObjectPtr answer;
  orvaDocManager()->setSelection(result, answer);
}
