// The host command that runs, as the formwork classes ask for it.
#pragma once

#include "OdString.h"

// The host's CMDNAMES (empty when it cannot be read).
OdString ActiveCommandNames();
// CMDNAMES equals the name without regard to case.
bool ActiveCommandIs(const char16_t* name);
