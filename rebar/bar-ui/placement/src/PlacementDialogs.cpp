#include "PlacementDialogs.h"

