// A scheme dialog library without the dialogs: the exports bound by name are all missing.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int NoDialogs() { return 0; }
