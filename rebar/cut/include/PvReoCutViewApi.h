// Export marker of PvReoCutView.orx: what the other plug-ins link against. Everything else stays hidden.
#pragma once

#define PVREOCUTVIEW_API __attribute__((visibility("default")))
