// The host started once per test program with PvReoBar.orx loaded; helpers to build bars.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"

// The working drawing of the host's current document.
OdDbDatabase* hostDatabase();
// The DXF text read as OPEN of a .dxf reads it, with the plug-ins loaded; every warning is a failure.
OdDbDatabasePtr ReadDxfWithoutWarnings(const std::string& dxf);
// A fresh drawing made the working one; the previous one comes back when the scope ends.
class ScratchDrawing {
public:
  ScratchDrawing();
  ~ScratchDrawing();
  OdDbDatabase* get() const { return m_db.get(); }

private:
  OdDbDatabasePtr m_db;
  OdDbDatabase* m_previous;
};

// Fresh drawings made the working one, and closed again, until one takes the address a drawing closed
// before had: the place where data kept for that drawing must not be taken for the new one's. False,
// with none left open, when no drawing takes it in 200 tries.
bool OpenAtAddress(std::optional<ScratchDrawing>& drawing, std::uintptr_t closed);

class OvApDocument;
// A new drawing of the host's own made the current document, for the picks and selections that find only
// what the current document holds; it is closed and the previous document comes back when the scope ends.
class ScratchDocument {
public:
  ScratchDocument();
  ~ScratchDocument();
  ScratchDocument(const ScratchDocument&) = delete;
  ScratchDocument& operator=(const ScratchDocument&) = delete;
  OdDbDatabase* get() const;

private:
  OvApDocument* m_document = nullptr;
  OvApDocument* m_previous = nullptr;
};

// The script line of a pick at the point (drawing units), and of one at the middle of an entity's extents.
// Makes the ids the pick-first selection; none clears it.
void SelectPickfirst(std::initializer_list<OdDbObjectId> ids);

std::u16string PickAt(const OdGePoint3d& point);
std::u16string PickOn(const OdDbObjectId& id);

struct V {
  double x, y, z;
  bool arc = false;
};
// Vertices at the points; arc marks an arc start.
YlRcBarVertexArray vertexArray(std::initializer_list<V> points);
// A definition made by the full constructor: diameter d, all three steps `step`, bar-to-axis, type -1.
YlRcBarDefinitionPtr makeBar(std::initializer_list<V> points, double d = 0.01, double step = 0.01,
                             int32_t closeStatus = -1, int32_t typeShape = 0);
// The count a base definition files for one of its yard definitions; -1 when it does not list it.
int32_t YardCountOf(const OdDbObjectId& baseId, const OdDbObjectId& yardId);
// The running metres a base definition lists in the schedule (an erased base answers too).
double BaseMetresOf(const OdDbObjectId& baseId);
// The marks a mark list holds, in its order.
std::vector<int32_t> ListedMarks(const YlRcBarItems& list);
// The key (UTF-8) the yard dictionary files the definition under, erased or not; empty for none.
std::string YardKeyOf(OdDbDatabase* db, const OdDbObjectId& id);
// The drawing saved and read back in strict mode; the read's warnings go to the list.
OdDbDatabasePtr saveAndReadStrictly(OdDbDatabase* db, std::vector<OdString>& warnings);
