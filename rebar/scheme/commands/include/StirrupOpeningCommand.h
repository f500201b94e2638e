// The command that opens the scheme of a closed bar (YlRcStirrupOpening, text 10021): a scheme picked, the
// point of its opening picked (or Enter), and the opening dialog of the dialog library over its opening.
#pragma once

#include "PvReoBarSummaryApi.h"

// Whatever the dialog answers the scheme is given the record back: the new values after OK, the ones it
// had before (the dialog's previews undone) after a cancel.
extern "C" PVREOBARSUMMARY_API void StirrupOpening_cmd();
