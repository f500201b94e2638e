// The rebar entities one DXF write of a drawing files, counted between the host's notices of the write's
// start and its end: their own data has no DXF form, and the user is told so once per write.
#pragma once

#include <string>

#include "DbDatabase.h"
#include "DbFiler.h"

namespace dxfwatch {
// Starts counting for the drawing (named in the message); a count left by a write that failed goes.
void begin(OdDbDatabase* database, const std::u16string& name);
// The rebar entity root's DXF writer calls it for each entity: one compare, nothing per drawing.
void noteEntity(const OdDbDxfFiler* filer);
// Ends the count of the drawing and tells the user when it filed rebar entities; nothing for another
// drawing or one that filed none.
void end(OdDbDatabase* database);
// The drawing goes: a count kept for it must not be taken for a new drawing at its address.
void forget(OdDbDatabase* database);
}  // namespace dxfwatch
