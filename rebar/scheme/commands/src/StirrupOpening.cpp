/*
 * Edits the opening of a picked bar scheme through a dialog that lives in a separate library.
 * PickScheme fills the record with the present opening, an optional point turns into the proposed
 * counts, and the dialog then works on that record before it is written back to the scheme.
 */
#include "StirrupOpeningCommand.h"

#include "LoadTextById.h"
#include "OvEd.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "SchemeRecords.h"
#include "SummaryServices.h"
#include "YlRcBarSummary.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr int32_t kTextPickScheme = 5910;
constexpr int32_t kTextOpeningPoint = 5945;
constexpr int kErrorIcon = 16;
constexpr char16_t kDialogLibrary[] = u"PvReoBarSummary.dll";

using OpeningDialog = int32_t (*)(OdDbObjectId*, SumOpenParam*);

// The picked scheme with its opening; null when the pick ended the command.
OdDbObjectId PickScheme(const char16_t* prompt, SumOpenParam& record) {
  for (;;) {
    ovPrintf(u"\n");
    sds_name entity = {0, 0};
    sds_point at = {0, 0, 0};
    // A missed pick ends the command too, whereas an entity that is no scheme asks again.
    if (sds_entsel(prompt, entity, at) != RTNORM) return OdDbObjectId();
    OdDbObjectId id;
    if (ovdbGetObjectId(id, entity) != eOk) continue;
    PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForRead);
    if (scheme.openStatus() != eOk) continue;
    scheme.object()->getOpenParameters(&record);
    return id;
  }
}

}  // namespace

void StirrupOpening_cmd() {
  try {
    char16_t pickPrompt[300] = {}, pointPrompt[300] = {};
    LoadTextById(kTextPickScheme, pickPrompt, 300);
    LoadTextById(kTextOpeningPoint, pointPrompt, 300);
    SumOpenParam record;
    OdDbObjectId id = PickScheme(pickPrompt, record);
    if (id.isNull()) return;

    ovPrintf(u"\n");
    sds_point picked = {0, 0, 0};
    const int32_t answer = sds_getpoint(nullptr, pointPrompt, picked);
    if (answer == RTNONE) {
      record.proposedStartCount = record.proposedEndCount = 1;
    } else if (answer == RTNORM) {
      sds_point world = {0, 0, 0};
      // getOpenIndex is given world coordinates, but the point was picked in the UCS.
      ovdbUcs2Wcs(picked, world, false);
      int before = 0, after = 0;
      {
        // The inner block closes the scheme again before the dialog runs and before it is opened
        // for write.
        PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForRead);
        if (scheme.openStatus() == eOk) scheme.object()->getOpenIndex(OdGePoint3d(world[0], world[1], world[2]), before, after);
      }
      // A count of 0 is raised to 1: before = 0 and after = 4 propose 1 and 4.
      record.proposedStartCount = before == 0 ? 1 : before;
      record.proposedEndCount = after == 0 ? 1 : after;
    } else {
      return;
    }

    HMODULE library = LoadLibraryW(kDialogLibrary);
    if (!library) {
      CallMsgBoxByIdWithName(5640, kErrorIcon, kDialogLibrary);
      return;
    }
    if (const auto dialog = reinterpret_cast<OpeningDialog>(GetProcAddress(library, "showDlgOpening"))) {
      // The dialog gets the addresses of the locals, so what it changes in the record is what is
      // stored next.
      dialog(&id, &record);
      // After a cancel this undoes what the dialog previewed.
      PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForWrite);
      if (scheme.openStatus() == eOk) scheme.object()->setOpenParameters(&record);
    }
    // The function pointer is valid only while the library is loaded, so freeing comes after the
    // call.
    FreeLibrary(library);
  } catch (const OdError&) {
    // a command called by name: a kit error ends it, the drawing as the last step left it
  }
}
