// TRANSPARENCY: the transparency of one image, or of the images the user selects, turned on or off.
#pragma once

#include <cstdint>

#include "sds.h"

// The handler of "c:transparency": the first argument, when there is one, names the image. 5100, or
// -5001 when the selection or the prompt failed.
int32_t TransparencyCommand(const sds_resbuf* args);
