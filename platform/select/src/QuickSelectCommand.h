// The quick-select command's run: the dialog loop over the current drawing and the current selection, picks
// between two showings, and the result made the document's current and previous selection.
#pragma once

class OdEdCommandContext;

namespace qselect {
void runCommand(OdEdCommandContext* context);
}
