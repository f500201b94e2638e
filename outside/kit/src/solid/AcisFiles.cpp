// SAT files of 3D solids, regions and bodies, read and written by the modeler of Modeler.dll as the
// modeler-geometry layer reaches it: the library loaded by name once, its one modeler object, and the
// entities handed over as kernel bodies.
#include <mutex>

#include <TopExp_Explorer.hxx>

#include "BrepInternal.h"
#include "Db3dSolid.h"
#include "DbBody.h"
#include "DbCmColor.h"
#include "DbSymbolTable.h"
#include "Modeler.h"
#include "acis_kit.h"
#include "win/module.h"

namespace {

// The modeler object, or null when Modeler.dll cannot be loaded or gives none (tried again at the next
// call: the library may be put in place meanwhile). Once loaded it stays for the process.
IModeler* modeler() {
  static std::mutex lock;
  static IModeler* object = nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (!object) {
    HMODULE library = LoadLibraryW(u"Modeler.dll");
    auto create = library ? reinterpret_cast<IModeler* (*)()>(
                                reinterpret_cast<void*>(GetProcAddress(library, "createModeler")))
                          : nullptr;
    if (create) object = create();
    if (!object && library) FreeLibrary(library);
  }
  return object;
}

// The colour palette the modeler maps index colours by: entry i is index colour i + 1, 0x00RRGGBB.
const int32_t* palette() {
  static const std::vector<int32_t> table = [] {
    std::vector<int32_t> t(256);
    for (int i = 0; i < 255; ++i)
      t[i] = static_cast<int32_t>(OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i + 1)));
    t[255] = static_cast<int32_t>(OdCmEntityColor::lookUpRGB(7));
    return t;
  }();
  return table.data();
}

// The index colour faces and edges of the entity show when they have none of their own "by layer".
int32_t shownColour(const OdDbEntity* entity) {
  int32_t index = entity->colorIndex();
  if (index == 256) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
    index = layer.isNull() ? 7 : layer->color().colorIndex();
  }
  return index;
}

// Kernel bodies handed to the modeler are its to delete.
struct Bodies {
  IModeler* modeler;
  MdEntityArray entities;
  ~Bodies() {
    for (ENTITY* e : entities) modeler->deleteEntity(e);
  }
};

// A solid for a closed volume, a region for faces in one plane, else a body.
OdDbEntityPtr entityOf(ENTITY* body) {
  TopoDS_Shape shape;
  acis_kit::EntityRecords records;
  if (!acis_kit::bodyToShape(static_cast<BODY*>(body), shape, records) || shape.IsNull()) return OdDbEntityPtr();
  OdDbEntityPtr entity;
  OdGeVector3d normal;
  if (TopExp_Explorer(shape, TopAbs_SOLID).More() && kitsolid::volume(shape) > 0.0)
    entity = OdDb3dSolid::createObject();
  else if (!TopExp_Explorer(shape, TopAbs_SOLID).More() && kitsolid::planeNormal(shape, normal))
    entity = OdDbRegion::createObject();
  else
    entity = OdDbBody::createObject();
  OdResult r = eInvalidInput;
  if (OdDb3dSolidPtr s = OdDb3dSolid::cast(entity); !s.isNull()) r = s->setBody(body);
  if (OdDbRegionPtr g = OdDbRegion::cast(entity); !g.isNull()) r = g->setBody(body);
  if (OdDbBodyPtr b = OdDbBody::cast(entity); !b.isNull()) r = b->setBody(body);
  return r == eOk ? entity : OdDbEntityPtr();
}

// The entity's shape as a new kernel body (null for another kind or an empty one).
ENTITY* bodyOf(const OdDbEntity* entity) {
  if (const OdDb3dSolid* s = OdDb3dSolid::cast(entity).get()) return static_cast<ENTITY*>(s->body());
  if (const OdDbRegion* g = OdDbRegion::cast(entity).get()) return static_cast<ENTITY*>(g->body());
  if (const OdDbBody* b = OdDbBody::cast(entity).get()) return static_cast<ENTITY*>(b->body());
  return nullptr;
}

}  // namespace

OdResult OdDbBody::acisIn(const OdString& fileName, OdDbEntityPtrArray& entities) {
  entities.clear();
  IModeler* m = modeler();
  if (!m || fileName.isEmpty()) return eInvalidInput;
  return kitsolid::guarded([&] {
    Bodies read{m, MdEntityArray()};
    // A file without one body the modeler can take is no SAT file to load.
    if (m->restoreFromFile(fileName, 256, palette(), read.entities) != 1 || read.entities.isEmpty())
      return eInvalidInput;
    OdDbEntityPtrArray made;
    for (ENTITY* e : read.entities) {
      OdDbEntityPtr entity = entityOf(e);
      if (entity.isNull()) return eInvalidInput;
      made.append(entity);
    }
    entities = made;
    return eOk;
  });
}

OdResult OdDbBody::acisOut(const OdString& fileName, const OdDbEntityPtrArray& entities, OdUInt32 typeVer) {
  IModeler* m = modeler();
  const OdUInt32 version = typeVer & 0xFFFFFF;
  if (!m || fileName.isEmpty() || !(typeVer & 0x1000000) || version < 100 || version > 799) return eInvalidInput;
  return kitsolid::guarded([&] {
    Bodies written{m, MdEntityArray()};
    OdArray<int32_t> layerColours;
    for (const OdDbEntityPtr& entity : entities) {
      ENTITY* body = entity.isNull() ? nullptr : bodyOf(entity);
      if (!body) return eInvalidInput;
      written.entities.append(body);
      layerColours.append(shownColour(entity));
    }
    // The modeler takes the version as the system setting names it: 201 as 21, 700 as 70.
    const int32_t setting = static_cast<int32_t>(version / 100 * 10 + version % 100);
    return m->saveToFile(fileName, written.entities, layerColours, palette(), setting) == 1 ? eOk : eInvalidInput;
  });
}
