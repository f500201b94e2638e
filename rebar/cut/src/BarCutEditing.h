// What the editing of bar cuts shares within the plug-in: the running command's name, and the bars
// stretched through their cuts during the command that runs.
#pragma once

#include <functional>
#include <string>

#include "DbObjectId.h"

class DocIdArraysItem;
class YlRcBarReference;

namespace BarCutEditing {

// The innermost command that runs, in capitals (a MOVE run inside another command is MOVE); empty when
// none runs.
std::u16string RunningCommand();
// COPY, MIRROR and ARRAY: the host's commands that make copies and then move each copy they made.
bool IsCopyCommand(const std::u16string& command);
// Whether the element of the bar (reference, then its formwork cut) is selected; false when either does
// not open.
bool ElementSelected(const OdDbObjectId& bar, const std::function<bool(const OdDbObjectId&)>& selected);
// The dependants a cut told of its moved bar leaves out: under MOVE of the cut itself, those the command
// moves too, as the cut's own move leaves them out. A selected description moves the lines of its selected
// cuts itself, whether the bar moves before or after the cut; told as well, it carried them twice.
std::function<bool(const OdDbObjectId&)> MovedWithCut(const OdDbObjectId& cut, const std::u16string& command);
// Whether a cut told the change record of its bar computes itself afresh: not when its whole element was
// copied (the cut stays as it was) or moved (the cut carries its image along with the bar).
bool RecomputedBy(const DocIdArraysItem& record, const YlRcBarReference& reference);
// Notes a bar stretched through one of its cuts; false when it was stretched already.
bool NoteStretchedBar(const OdDbObjectId& referenceId);
// Forgets the stretched bars: a new command starts, or a cut outside a drawing is stretched.
void ForgetStretchedBars();

}  // namespace BarCutEditing
