// What the jig tests share: a scratch drawing with a formwork element whose first cut holds bar
// references of one definition, and the reference queries the tests look at.
#pragma once

#include <memory>

#include "BarJigs.h"
#include "DbDatabase.h"
#include "formwork_element.h"
#include "input_env.h"

class JigDrawing {
public:
  JigDrawing();
  ~JigDrawing();
  OdDbDatabase* db() const { return m_drawing->get(); }
  // A reference at the point in cut 0 (or in no cut with inCut false); its id.
  OdDbObjectId addReference(const OdGePoint3d& at, bool inCut = true);
  OdDbObjectId cut() const { return m_element->cuts[0]; }

  OdDbObjectId definitionId;

private:
  std::unique_ptr<ScratchDrawing> m_drawing;
  std::unique_ptr<FormworkElement> m_element;
};

OdArray<OdDbObjectId> ids(std::initializer_list<OdDbObjectId> list);
OdGePoint3d insPoint(OdDbObjectId id);
bool visible(OdDbObjectId id);
int dragMark(OdDbObjectId id);
bool erased(OdDbObjectId id);
// A layer of the working drawing, locked or not.
OdDbObjectId addLayer(const char16_t* name, bool locked);
bool isLocked(OdDbObjectId layer);
