// Drawing host services that keep the warnings they are given.
#pragma once

#include <vector>

#include "DbHostAppWarnings.h"

class CaptureServices : public OdDbHostAppServices, public OdDbHostAppWarnings {
public:
  void warning(const OdString& message) override { messages.push_back(message); }
  std::vector<OdString> messages;
};
