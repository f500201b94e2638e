// The colours the dialog pictures draw in: the layer standard's colour of a key word and the drawing's
// background, each with its stand-in when the drawing or the layer manager cannot say.
#pragma once

#include <cstdint>

#include "win/types.h"

// The key word's colour index from the layer manager (7 when there is none or it does not know the key
// word), turned into RGB by the base plug-in.
COLORREF KeyWordColour(uint16_t keyWord);
// The drawing's background: white unless the drawing answers.
COLORREF DrawingBackground();
