// Renaming a block record as the explorer's lists and the reference manager do. The source is compiled into
// each module that uses it.
#pragma once

#include "DbBlockTableRecord.h"

// Gives the record (open for write) the name. An external reference's dependent layers, line types and
// text styles ("<old>|<name>", a nested reference's "<old>|<nested>|<name>" too) take the new name with
// it: a reload would otherwise bring the records again under the new name and leave the old ones behind
// for good, dependent records nobody can rename or delete. Nothing changes when one of the new names is
// another record's (eDuplicateKey) or the record refuses the name.
void RenameBlockRecord(OdDbBlockTableRecord* record, const OdString& name);
