// The user layer sets dialog of one key word, as the exports run it.
#include "LayerDllApp.h"

int32_t RunLayerUserDialog(LayerUserCall&)
{
    // Not in the library yet: no dialog could be shown.
    return 0;
}
