#include "FormworkCommand.h"

#include "DrawingHelpers.h"

// A command run inside another (CMDNAMES "OUTER'MOVE") follows its own rules, as the cuts' do.
OdString ActiveCommandNames() { return OdString(InnermostCommand().c_str()); }

bool ActiveCommandIs(const char16_t* name) { return ActiveCommandNames().iCompare(OdString(name)) == 0; }
