// A module of the version tests: code of its own beside its resources.
extern "C" __attribute__((visibility("default"))) int VersionTestModule() { return 7; }
