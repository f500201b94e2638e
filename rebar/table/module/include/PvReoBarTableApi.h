// Export marker of PvReoBarTable.orx. Everything else stays hidden.
#pragma once

#define PVREOBARTABLE_API __attribute__((visibility("default")))
