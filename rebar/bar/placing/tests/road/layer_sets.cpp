// The layer manager's user layer sets of every key word: one, "Bars", which the placement dialog offers.
#include <cstdint>

#include "TZConcreteLayer.h"

extern "C" __attribute__((visibility("default"))) uint8_t GetKeyWordLayers(TzLayerExport::LayerNameCallback callback,
                                                                            int32_t) {
  if (callback) callback(u"Bars");
  return 1;
}
