// Export marker of PvReoBar.orx: what the other plug-ins link against or bind by name, and what the tests
// call. Everything else of the module stays hidden.
#pragma once

#define PVREOBAR_API __attribute__((visibility("default")))
