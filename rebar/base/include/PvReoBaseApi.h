// Export marker of PvReoBase.orx: its classes and C functions are reached by the other rebar modules.
#pragma once

#define PVREOBASE_API __attribute__((visibility("default")))
