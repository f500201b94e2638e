/*
 * Shows a message box whose text is loaded by id and followed by a name, and gathers copies of
 * layer names into the array that the shared target points to.
 */
#include "SummaryServices.h"

#include <new>

#include "CallFunctions.h"
#include "LoadTextById.h"
#include "sds.h"

int CallMsgBoxByIdWithName(int32_t textId, int flags, const char16_t* name) {
  // 300 characters of text and 50 of the name always fit.
  char16_t text[351] = {};
  int32_t n = LoadTextById(textId, text, 300);
  // A full load is cut to 299 characters, so even a 50-character name ends with its terminator at
  // index 349.
  if (n >= 300) n = 299;
  text[n] = u'\0';
  for (int i = 0; name && name[i] && i < 50; ++i) text[n++] = name[i];
  text[n] = u'\0';
  void* owner = nullptr;
  sds_getmainhwnd(&owner);
  return CallMsgBoxEx(static_cast<HWND>(owner), text, flags);
}

OdArray<char16_t*>*& KeyWordLayerNameTarget() {
  static OdArray<char16_t*>* target = nullptr;
  return target;
}

void CollectKeyWordLayerName(const char16_t* layerName) {
  OdArray<char16_t*>* target = KeyWordLayerNameTarget();
  if (!target || !layerName) return;
  size_t length = 0;
  while (layerName[length]) ++length;
  char16_t* copy = new (std::nothrow) char16_t[length + 1];
  if (!copy) return;
  for (size_t i = 0; i <= length; ++i) copy[i] = layerName[i];
  target->append(copy);
}
