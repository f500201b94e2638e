// A PvReoViewEx.orx without the relay's exports: the callers' tests load it first (by full path) so that
// their load by name finds a bridge they cannot use, the real one from the module folder being always there.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int NoRelay() { return 1; }
