// Export marker of PvReoDescription.orx. Everything else stays hidden.
#pragma once

#include <cstddef>

#define PVREODESCRIPTION_API __attribute__((visibility("default")))

// Class-scope allocation of the exported description and dimension classes: the plain forms on the kit's
// heap, so that an object one module made is freed by whichever module releases it; the placement forms
// hand back the address they are given and their deletes do nothing. Defined by
// PVREODESCRIPTION_DEFINE_HEAP_OPERATORS (commands/src/ClassStatics.cpp).
#define PVREODESCRIPTION_HEAP_OPERATORS()                 \
 public:                                                  \
  static void* operator new(std::size_t size);            \
  static void operator delete(void* memory);              \
  static void* operator new[](std::size_t size);          \
  static void operator delete[](void* memory);            \
  static void* operator new(std::size_t, void* place);    \
  static void operator delete(void*, void*);              \
  static void* operator new[](std::size_t, void* place);  \
  static void operator delete[](void*, void*)
