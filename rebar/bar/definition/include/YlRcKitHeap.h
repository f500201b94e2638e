// Bar objects live on the kit's heap, so any plug-in may free what another made. The placement forms
// only hand back the given memory.
#pragma once

#include <cstddef>

// Gives a class its own allocation operators through two macros, one for the class body and one
// for a single source file. Derived classes inherit them. A class-level operator new hides the
// global forms, so the placement forms have to be listed too.
#define YLRC_KIT_HEAP_OPERATORS                               \
  static void* operator new(size_t size);                     \
  static void* operator new[](size_t size);                   \
  static void* operator new(size_t, void* place);             \
  static void* operator new[](size_t, void* place);           \
  static void operator delete(void* memory);                  \
  static void operator delete[](void* memory);                \
  static void operator delete(void*, void*);                  \
  static void operator delete[](void*, void*);

// odrxAlloc and odrxFree must be declared where this is expanded. The language calls the
// two-pointer deletes when a constructor throws during placement new; they stay empty because the
// memory belongs to the caller.
#define YLRC_KIT_HEAP_OPERATORS_DEFINE(Class)                                           \
  void* Class::operator new(size_t size) { return ::odrxAlloc(size); }                  \
  void* Class::operator new[](size_t size) { return ::odrxAlloc(size); }                \
  void* Class::operator new(size_t, void* place) { return place; }                      \
  void* Class::operator new[](size_t, void* place) { return place; }                    \
  void Class::operator delete(void* memory) { ::odrxFree(memory); }                     \
  void Class::operator delete[](void* memory) { ::odrxFree(memory); }                   \
  void Class::operator delete(void*, void*) {}                                          \
  void Class::operator delete[](void*, void*) {}
