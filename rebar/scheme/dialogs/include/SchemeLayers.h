// The layer fields of the scheme settings by the layer manager's key words: bubble 8, number 7,
// description 11, scheme 5.
#pragma once

class TZConcreteLayer;
struct SchemeSettings;

// The first layer of each key word into its field (a key word without layers leaves the field); false
// when the layer manager does not answer a key word (the later ones are not read).
bool ReadKeyWordLayers(TZConcreteLayer& layers, SchemeSettings& settings);
// Each field matched against its key word's layers, as the edit of existing schemes shows them: a layer
// whose name ends the field (without regard to case; a field shorter than the name compared whole) makes
// the field that name in upper case, the first one that does; none makes it empty. A key word the layer
// manager does not answer leaves its field.
void MatchKeyWordLayers(TZConcreteLayer& layers, SchemeSettings& settings);
