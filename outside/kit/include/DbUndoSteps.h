#pragma once
// The host's hold on a drawing's undo steps, beside OdDbDatabase's own undo calls.
#include "DbDatabase.h"

// What is written from now on, up to the next startUndoRecord, joins the last step (the last group that
// holds a change or a mark, past empty ones after it), so that one undo takes both back; false when there
// is no such step. Inside a transaction the writes stay its own. The step's states are not judged again:
// the joined writes end the redo list only if they change the drawing.
ORVA_KIT_API bool oddbContinueLastUndoRecord(OdDbDatabase* database);
