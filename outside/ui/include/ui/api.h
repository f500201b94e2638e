// Export macro of the UI framework. Always default visibility, so that type information and virtual tables
// of the framework's classes are the same object in every module that uses them.
#pragma once

#define ORVA_UI_API __attribute__((visibility("default")))
// Code that must exist once per calling module (its module state).
#define ORVA_UI_LOCAL __attribute__((visibility("hidden")))
