// Export marker of PvReoBarSummary.orx. Everything else stays hidden.
#pragma once

#define PVREOBARSUMMARY_API __attribute__((visibility("default")))
