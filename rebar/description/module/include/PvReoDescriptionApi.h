// Export marker of PvReoDescription.orx. Everything else stays hidden.
#pragma once

#define PVREODESCRIPTION_API __attribute__((visibility("default")))
