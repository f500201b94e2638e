// The host command that runs, as the formwork classes ask for it.
#pragma once

#include "OdString.h"

// The innermost command of the host's CMDNAMES, without its prefix (empty when none runs or it cannot be read).
OdString ActiveCommandNames();
// That command is the name, without regard to case.
bool ActiveCommandIs(const char16_t* name);
