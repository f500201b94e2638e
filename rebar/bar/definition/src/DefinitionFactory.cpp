// The definition factory: builds the definition of the requested kind, appends it to the bar dictionary
// and settles its mark with the user, remembering the answers to the length warnings for the command.
#include <cstdlib>

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "DefinitionInternal.h"
#include "GlobalStruct.h"
#include "OvHost.h"
#include "PvReoBarMessages.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcKeywordArray.h"
#include "YlTzException.h"
#include "win/msgbox.h"
#include "win/text.h"

using namespace bardef;

namespace {

// Turns a bar request into a dictionary entry in two stages: CreateBarDefinition cleans the
// vertices and constructs the object, then AppendBarDefinition offers it to the dictionary and
// reads the returned status as stored, joined, refused or failed. A clash of marks is settled
// inside a loop that makes room and appends again. The outcome then decides whether the object is
// kept or erased and whether the dialog arrays are cleared. Each append that gets a definition
// also updates the shared last matrix and the list of mark transforms.
constexpr int32_t kNameBuffer = 100;
constexpr int32_t kExclamation = MB_ICONEXCLAMATION;  // 48

std::u16string decimal(int32_t mark) { return win::format(u"%d", mark); }

// The buffer must hold kNameBuffer characters. Longer text is cut: with 100 characters the loop
// stops at n = 99 and the terminator takes the last place.
void setBuffer(OdChar* buffer, const std::u16string& text) {
  size_t n = 0;
  for (; n < text.size() && n + 1 < static_cast<size_t>(kNameBuffer); ++n) buffer[n] = text[n];
  buffer[n] = 0;
}

// Every status other than 354 and 355 gets the third cell, so ask only after isSolveWarning has
// accepted the status. The result may be null.
int32_t* answerCell(Orva::ErrorStatus status, int32_t* cell354, int32_t* cell355, int32_t* cell356) {
  return status == 354 ? cell354 : status == 355 ? cell355 : cell356;
}

// A new definition of the kind from the full value constructor.
YlRcBarDefinition* buildDefinition(int32_t kind, bool yard, const YlRcBarVertexArray* v, const OdGePoint3d& space,
                                   const OdGeVector3d& cvs, const OdGeVector3d& cve, const YlRcBarAnchor* as,
                                   const YlRcBarAnchor* ae, double cs, double ce, double d, const OdChar* steel,
                                   double r0, double r1, double r2, const OdChar* mark, int32_t type,
                                   int32_t close, bool toAxis, int32_t roundType, int32_t anchorType,
                                   const OdChar* name, double under20, double over20) {
  // Kind 1 gives the binder classes, kind 2 the spatial ones and any other value the plain ones.
  // The spatial constructors take no space point.
  const OdGeMatrix3d& m = OdGeMatrix3d::kIdentity;
  if (kind == 1) {
    if (yard)
      return new YlRcBarYardDefinitionBinder(v, m, space, cvs, cve, as, ae, cs, ce, d, steel, r0, r1, r2, mark, type,
                                             close, toAxis, roundType, anchorType, name, under20, over20);
    return new YlRcBarDefinitionBinder(v, m, space, cvs, cve, as, ae, cs, ce, d, steel, r0, r1, r2, mark, type,
                                       close, toAxis, roundType, anchorType, name, under20, over20);
  }
  if (kind == 2) {
    if (yard)
      return new YlRcBarYardDefinitionSpatial(v, m, cvs, cve, as, ae, cs, ce, d, steel, r0, r1, r2, mark, type,
                                              close, toAxis, roundType, anchorType, name, under20, over20);
    return new YlRcBarDefinitionSpatial(v, m, cvs, cve, as, ae, cs, ce, d, steel, r0, r1, r2, mark, type, close,
                                        toAxis, roundType, anchorType, name, under20, over20);
  }
  if (yard)
    return new YlRcBarYardDefinition(v, m, space, cvs, cve, as, ae, cs, ce, d, steel, r0, r1, r2, mark, type, close,
                                     toAxis, roundType, anchorType, name, under20, over20);
  return new YlRcBarDefinition(v, m, space, cvs, cve, as, ae, cs, ce, d, steel, r0, r1, r2, mark, type, close,
                               toAxis, roundType, anchorType, name, under20, over20);
}

// The stored text serves as the format string, so it has to accept one integer.
void reportStoredMark(int32_t mark) {
  OdString text;
  GetTextById(text, 5324);
  const std::u16string line = win::format(text.c_str(), mark);
  ovPrintf(u"\n%s\n", line.c_str());
}

}  // namespace

int32_t CreateBarDefinition(int32_t requestedMark, int32_t* markOut, YlRcBarVertexArray* vertices,
                            OdGeVector3d* coverVectorStart, OdGeVector3d* coverVectorEnd, YlRcBarAnchor* anchorStart,
                            YlRcBarAnchor* anchorEnd, double coverStart, double coverEnd, double diameter,
                            const OdChar* steel, double roundTotal, double roundLine, double roundArc,
                            int32_t typeShape, int32_t closeStatus, bool barToAxe, bool yard, const OdChar* name,
                            double under20, double over20, int32_t kind, int32_t* answer354, int32_t* answer355,
                            int32_t* roundType, int32_t* roundAnchorType, bool quiet, bool freeLength,
                            bool joinExisting) {
  if (!vertices) return BarRequest::kFailed;
  // Taken from the vertices as given, before the clean-up below can change the caller's array.
  const OdGePoint3d space = StraightBarSpacePoint(*vertices);
  // Zero and negative requests both become the mark "0".
  const std::u16string mark = requestedMark >= 1 ? decimal(requestedMark) : std::u16string(u"0");
  const int32_t rounding = roundType ? *roundType : DefaultRoundType();
  const int32_t anchorRounding = roundAnchorType ? *roundAnchorType : DefaultRoundAnchorType();
  // Too few vertices left are refused by the admission test below; points that are not numbers fail
  // here, with the same message, before they reach the definition.
  if (!CleanUpBarVertices(*vertices, diameter) && vertices->length() >= 2) {
    CallMsgBoxById(6402, kExclamation);
    return BarRequest::kFailed;
  }
  const OdGeVector3d cvs = coverVectorStart ? *coverVectorStart : OdGeVector3d();
  const OdGeVector3d cve = coverVectorEnd ? *coverVectorEnd : OdGeVector3d();
  YlRcBarDefinition* definition = nullptr;
  // If a constructor throws, the language frees the memory itself, so this path has nothing to
  // delete.
  try {
    definition = buildDefinition(kind, yard, vertices, space, cvs, cve, anchorStart, anchorEnd, coverStart, coverEnd,
                                 diameter, steel, roundTotal, roundLine, roundArc, mark.c_str(), typeShape,
                                 closeStatus, barToAxe, rounding, anchorRounding, name, under20, over20);
  } catch (const YlRcException& e) {
    e.report();
    return BarRequest::kFailed;
  }
  definition->setName(name);
  if (freeLength) definition->setFreeLengthItem(true);
  // Ownership passes on here, so the definition must not be used afterwards. No cell is passed for
  // the third kind of solve warning, so that one is asked each time.
  return AppendBarDefinition(definition, requestedMark, markOut, answer354, answer355, nullptr, nullptr, quiet,
                             false, joinExisting);
}

int32_t AppendBarDefinition(YlRcBarDefinition* definition, int32_t requestedMark, int32_t* markOut,
                            int32_t* answer354, int32_t* answer355, int32_t* answer356, OdGeMatrix3d* matrixOut,
                            bool quiet, bool retryAutoClose, bool joinExisting) {
  if (!definition) return BarRequest::kFailed;
  // The factory holds the caller's reference: releasing it deletes a definition that never reached the
  // dictionary and closes one that did.
  YlRcBarDefinitionPtr held(definition, kOdRxObjAttach);
  int32_t markValue = requestedMark;
  // Writes go straight to the caller's variable when there is one. It holds the requested mark
  // even after a failure, and changes only when an existing definition is joined.
  int32_t& mark = markOut ? *markOut : markValue;
  mark = requestedMark;
  OdGeMatrix3d working;
  int32_t result = BarRequest::kStored;
  OdChar nameBuffer[kNameBuffer] = {0};
  bool offerReplacement = false;
  OdDbObjectId renumberedId;
  Orva::ErrorStatus status = 0;
  try {
    // Another pass runs only after a clash was cleared by renumbering or removing the old
    // definition.
    for (bool again = true; again;) {
      again = false;
      // The mark is always checked: joining must not take over another shape's dictionary entry.
      status = definition->appendToDatabase(nameBuffer, nullptr, &working, nullptr, true);
      // The second attempt runs with closeStatus at -1. The former value is put back whatever
      // status that attempt returns.
      if (status == 204 && retryAutoClose) {
        const TZBar::TzOpenTypes kept = definition->closeStatus;
        definition->closeStatus = -1;
        status = definition->appendToDatabase(nameBuffer, nullptr, &working, nullptr, true);
        definition->closeStatus = kept;
      }
      if (matrixOut) *matrixOut = working;
      // Joining turns the clash into status 31. The number goes into the buffer because the branch
      // for 31 reads the mark from there: a request for 12 leaves "12".
      if (status == 27 && joinExisting) {
        setBuffer(nameBuffer, decimal(requestedMark));
        status = 31;
      }
      if (status == 27) {
        if (IsMarkPlaced(requestedMark)) {
          const int32_t answer = CallBarWarningDlg(requestedMark);
          if (answer == 1) {
            // With mark 5 requested, the placed 5 is renamed to 6 and the new definition is tried
            // again as 5.
            again = CallRenameItem(requestedMark, requestedMark + 1);
            if (!again) result = BarRequest::kFailed;
          } else if (answer == 17) {
            declineOfferedMark(definition);
            result = BarRequest::kRefused;
          } else if (answer == -1) {
            // No question could be asked, so no answer renumbers the placed mark.
            result = BarRequest::kFailed;
          } else {
            int32_t freeMark = 0;
            // The order matters: the old definition's id is looked up while it still carries the
            // requested number, since after the rename that number is free for the new one.
            if (GetBarDefinitionIdByNumber(requestedMark, renumberedId) != 0 || !CallFirstFreeItem(&freeMark) ||
                !CallRenameItem(requestedMark, freeMark)) {
              result = BarRequest::kFailed;
            } else {
              offerReplacement = true;
              again = true;
            }
          }
        } else {
          const int32_t answer = CallWarningDlg(requestedMark);
          if (answer == 6 || answer == 1) {
            again = RemoveDefinitionOfMark(requestedMark);
            if (!again) result = BarRequest::kFailed;
          } else {
            declineOfferedMark(definition);
            result = BarRequest::kRefused;
          }
        }
      } else if (isSolveWarning(status)) {
        // A missing cell or -1 means not yet answered: the user is asked and the cell gets 1 or 0.
        // Later calls with the same cell follow that answer without asking.
        int32_t* cell = answerCell(status, answer354, answer355, answer356);
        if (!cell || *cell == -1) {
          result = AskSolveWarning(definition, status) == 1 ? BarRequest::kStored : BarRequest::kRefused;
          if (cell) *cell = result == BarRequest::kStored ? 1 : 0;
        } else if (*cell == 0) {
          declineOfferedMark(definition);
          result = BarRequest::kRefused;
        } else {
          result = BarRequest::kStored;
        }
      } else if (status == 31) {
        mark = leadingMark(nameBuffer);
        result = BarRequest::kJoined;
      } else if (status != 0) {
        // These count as refusals, not failures, so the erase at the end does not apply to them.
        int32_t text = 6402;
        if (status == 204) text = 6401;
        if (status == 371) text = 5336;
        if (status == 44) {
          declineOfferedMark(definition);
          text = 5337;
        }
        CallMsgBoxById(text, kExclamation);
        result = BarRequest::kRefused;
      }
      // After a clash, result may still hold its initial kStored although that pass only made
      // room. The test on 27 keeps such a pass from being reported as stored.
      if (result == BarRequest::kStored && status != 27) {
        // The renumbered definition's id was kept from the earlier pass; the new id exists only
        // now.
        if (offerReplacement) CallReplaceAllItems(definition->objectId(), renumberedId);
        if (definition->objectId().isNull()) {
          DebugTrace(u"NULL definition id");
          result = BarRequest::kFailed;
        }
        if (result == BarRequest::kStored && requestedMark != 0 && !quiet) reportStoredMark(requestedMark);
      }
    }
  } catch (const YlRcException& e) {
    e.report();
    result = BarRequest::kFailed;
  } catch (...) {
    DebugTrace(u"Exception in HandleDefinitionAppending");
    result = BarRequest::kFailed;
  }

  if (result == BarRequest::kStored) {
    OdChar cut[kNameBuffer] = {0};
    // Only a stored definition gets the cut name, and only when a current one is found.
    if (GetCurrentCutName(cut)) definition->setBarViewCut(cut);
  } else if (result == BarRequest::kFailed && definition->isDBRO() && definition->isWriteEnabled() &&
             !definition->isErased()) {
    definition->erase();
  }
  held.release();  // closes a stored definition, deletes one that never reached the dictionary
  // A refusal leaves the dialog's work arrays as they were.
  if (result != BarRequest::kRefused) ClearDialogWorkArrays();
  LastDefinitionMatrix = working;
  // Runs for every outcome, failures included. After a join, mark is the number of the definition
  // joined.
  StoredMarkTransforms.push(working, mark);
  return result;
}
