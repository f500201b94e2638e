// The class-scope allocation of the exported description and dimension classes and the plain accessors
// the other plug-ins reach them by.
#include "OdAlloc.h"
#include "OdError.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "YlShDescription.h"

namespace {

// Turns a null from odrxAlloc into a thrown OdError, so a new expression never runs a constructor
// on a null address; memory from here goes back through odrxFree.
void* kitAllocate(std::size_t size) {
  void* memory = odrxAlloc(size);
  if (!memory) throw OdError(eOutOfMemory);
  return memory;
}

}  // namespace

// A class that declares its own operator new hides the global placement forms, so these are
// defined beside the heap ones. The placement deletes stay empty because they run only when a
// constructor throws, and the memory belongs to the caller.
#define PVREODESCRIPTION_DEFINE_HEAP_OPERATORS(Class)                                  \
  void* Class::operator new(std::size_t size) { return kitAllocate(size); }            \
  void Class::operator delete(void* memory) { odrxFree(memory); }                      \
  void* Class::operator new[](std::size_t size) { return kitAllocate(size); }          \
  void Class::operator delete[](void* memory) { odrxFree(memory); }                    \
  void* Class::operator new(std::size_t, void* place) { return place; }                \
  void Class::operator delete(void*, void*) {}                                         \
  void* Class::operator new[](std::size_t, void* place) { return place; }              \
  void Class::operator delete[](void*, void*) {}

// These are definitions only: a class listed here must declare all eight operators in its body.
PVREODESCRIPTION_DEFINE_HEAP_OPERATORS(YlShDescription)
PVREODESCRIPTION_DEFINE_HEAP_OPERATORS(YlShBarDescription)
PVREODESCRIPTION_DEFINE_HEAP_OPERATORS(YlShDimension)
PVREODESCRIPTION_DEFINE_HEAP_OPERATORS(YlShBarRowDimension)
PVREODESCRIPTION_DEFINE_HEAP_OPERATORS(YlShBarArcDimension)

OdGeVector3d YlShBarRowDimension::DP_getExtLineVec() const { return extLineVec; }

// Only the field is set; nothing is recomputed here.
void YlShBarArcDimension::setRadius(double value) { radius = value; }
