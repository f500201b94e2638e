#pragma once

#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

// Operation 0 and 1: the cut's coordinate system becomes the current UCS and the view turns to look along
// its normal (0 leaves a view that already does alone); 2 does nothing.
void TurnEditorToCut(const YlRcFormworkCut* cut, Formwork::ViewOps op);
