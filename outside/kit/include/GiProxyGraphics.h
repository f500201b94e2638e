// Proxy graphics: what an entity draws for readers that lack its class, in the binary stream other CAD
// programs read for proxy entities (a u32 byte count and a u32 command count, then commands of a u32 size
// that counts its own 8 header bytes, a u32 type and the type's data; little-endian).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "GiGeometry.h"
#include "GiSubEntityTraits.h"
#include "OdResult.h"

class OdDbDatabase;
class OdDbEntity;

// Records entities' saveAs into the stream. One writer serves a whole save: it knows the database's
// layers and line types by their place in their tables once, not once per entity.
class ORVA_KIT_API OdGiProxyGraphicsWriter {
public:
  explicit OdGiProxyGraphicsWriter(OdDbDatabase* database);
  ~OdGiProxyGraphicsWriter();
  OdGiProxyGraphicsWriter(const OdGiProxyGraphicsWriter&) = delete;
  OdGiProxyGraphicsWriter& operator=(const OdGiProxyGraphicsWriter&) = delete;

  // The stream of what entity->saveAs draws (model transforms applied, so every point is in the world);
  // empty when it draws nothing.
  std::vector<OdUInt8> write(const OdDbEntity* entity);

  struct Impl;

private:
  std::unique_ptr<Impl> m_impl;
};

// PROXYGRAPHICS of a database: 1 saves the proxy graphics of custom entities with them (in the drawing
// file and in DXF), 0 (for now the default of a new drawing) saves none. Kept in the drawing's header.
ORVA_KIT_API OdInt16 odDbProxyGraphics(const OdDbDatabase* database);
ORVA_KIT_API void odDbSetProxyGraphics(OdDbDatabase* database, OdInt16 value);

// Draws a stream into geometry, and its colour, layer, line type... into traits when given (layers and
// line types by their place in the tables of database). Reads only within size; a stream that does not
// parse gives eInvalidInput (what came before it is drawn), and commands of other types are skipped.
ORVA_KIT_API OdResult odgiDrawProxyGraphics(const OdUInt8* data, std::size_t size, OdGiGeometry& geometry,
                                            OdGiSubEntityTraits* traits, OdDbDatabase* database);
