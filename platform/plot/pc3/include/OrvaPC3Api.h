// Export marker of the plotter-configuration editor module (OrvaPC3Editor.orx).
#pragma once

#if defined(ORVA_PC3_BUILD)
#define ORVA_PC3_API __attribute__((visibility("default")))
#else
#define ORVA_PC3_API
#endif
