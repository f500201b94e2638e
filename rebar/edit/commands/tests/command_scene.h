// The scene of the commands' tests: the engine's scene in a scratch document of the host (where picks and
// the pick-first selection look), with the tests' PvReoEdit.dll of the commands loaded by full path.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "EditCommands.h"
#include "edit_scene.h"

class CommandScene : public EditScene {
protected:
  void SetUp() override;
  void TearDown() override;
  // The host's pick-first selection of the objects (none: cleared).
  void pickFirst(std::initializer_list<OdDbObjectId> ids);
  void answer(int32_t value);
  void patch(int32_t offset, const void* bytes, int32_t size);
  std::vector<std::string> dialogCalls();
  // The entities of model space, erased ones left out.
  std::vector<OdDbObjectId> modelSpace();
  // A plain line on the layer.
  OdDbObjectId line(const char16_t* layerName = u"0", int16_t colorIndex = 256);

  ScratchDocument document;
  HMODULE dialogs = nullptr;
};

// The bytes of the record of a logged line "<entry> <hex>".
std::vector<unsigned char> recordBytes(const std::string& line);
