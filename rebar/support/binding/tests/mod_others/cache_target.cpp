// A module with one export, for the module cache to load and free.
extern "C" __attribute__((visibility("default"))) int CacheTargetAnswer() { return 42; }
