// The per-drawing index the search for an equal shape keeps.
#pragma once

// Takes the index off every drawing (the plug-in's unload): a drawing left open would otherwise tell its
// changes and its close to code no longer loaded.
void StopWatchingEqualShapes();
