// Warnings to the host's services.
#include "DbHostAppWarnings.h"

#include <cstdio>

OdDbHostAppWarnings::~OdDbHostAppWarnings() = default;

void odDbHostAppWarning(OdDbHostAppServices* services, const OdString& message) {
  // A null pointer or a host without this interface fails the cast, and the message goes to
  // stderr.
  if (auto* sink = dynamic_cast<OdDbHostAppWarnings*>(services)) {
    sink->warning(message);
    return;
  }
  std::fprintf(stderr, "Warning: %s\n", OdAnsiString(message).c_str());
}
