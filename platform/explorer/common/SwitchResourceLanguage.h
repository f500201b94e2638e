// Reloads the calling module's interface-language resource library. The source is compiled into each
// module that uses it, so the framework's module state is that module's.
#pragma once

// Loads the library again through the host; when one is found it becomes the module's resource handle
// and the library current before is freed. Nothing changes when none is found.
void SwitchResourceLanguage();
