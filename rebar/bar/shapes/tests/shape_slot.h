// A test generator in a shape type's slot for the length of a scope.
#pragma once

#include "ShapeHub.h"

class Slot {
public:
  Slot(int32_t type, ShapeGenerator g) : m_type(type), m_previous(SetShapeGenerator(type, g)) {}
  ~Slot() { SetShapeGenerator(m_type, m_previous); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

private:
  int32_t m_type;
  ShapeGenerator m_previous;
};
