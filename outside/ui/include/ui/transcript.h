// The UI log: what a person would have seen on the screen, as lines. Every dialog, property sheet page,
// message box and common dialog writes lines as it opens and ends (module, template id, caption, the
// texts of its statics and buttons, the scripted actions done, the end code). Lines go to stderr, to the
// file named by ORVA_UI_LOG when set, and to the sink a program sets (the host adds them to its log).
//
// With ORVA_UI_SNAPSHOTS naming a folder, each dialog also writes a PNG of itself when its first scripted
// action is about to run and just before it ends: <module>-<template id>-<n>.png.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/api.h"
#include "win/types.h"

namespace ui::transcript {

// Writes one line (UTF-8, without its line end) to the UI log.
ORVA_UI_API void note(const std::string& line);
// Where lines go besides stderr and ORVA_UI_LOG; null: nowhere else.
using Sink = std::function<void(const std::string& line)>;
ORVA_UI_API void setSink(Sink sink);
// The lines this process wrote since start (or the last clear).
ORVA_UI_API std::vector<std::string> lines();
ORVA_UI_API void clear();

// The picture of a dialog written into the snapshot folder (ORVA_UI_SNAPSHOTS, else the working folder)
// as <name>.png; false with the reason in *error.
ORVA_UI_API bool snapshot(HWND dialog, const std::string& name, std::string* error = nullptr);
// Where a snapshot of that name goes: <folder>/<name>.png.
ORVA_UI_API std::string snapshotPath(const std::string& name);

}  // namespace ui::transcript
