// What the formwork command tests share: the test modules loaded by path, model-space helpers.
#pragma once

#include <string>

#include "DbLine.h"
#include "DbPolyline.h"
#include "FormworkCommands.h"
#include "HostWindows.h"
#include "formwork_env.h"
#include "sds.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/text.h"

// A module loaded by path and held while this lives, so that the plug-in's look-up by name finds it.
struct HeldPath {
  explicit HeldPath(const std::string& path) : module(LoadLibraryW(win::utf8ToUtf16(path).c_str())) {}
  ~HeldPath() {
    if (module) FreeLibrary(module);
  }
  HeldPath(const HeldPath&) = delete;
  HeldPath& operator=(const HeldPath&) = delete;
  HMODULE module;
};

// The host's main window (the owner of the dialogs the plug-in opens): a window of the test's own while
// this lives.
struct HostMainWindow {
  HWND window = CreateWindowExW(0, u"Static", u"main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  HostMainWindow() { ovhost::setHostWindows(window, window); }
  ~HostMainWindow() {
    ovhost::setHostWindows(nullptr, nullptr);
    DestroyWindow(window);
  }
  HostMainWindow(const HostMainWindow&) = delete;
  HostMainWindow& operator=(const HostMainWindow&) = delete;
};

inline OdDbObjectId addLine(OdDbDatabase* db, OdGePoint3d a, OdGePoint3d b) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(a);
  line->setEndPoint(b);
  return appendToModelSpace(db, line.get());
}

inline OdDbObjectId addRectangle(OdDbDatabase* db, double x0, double y0, double x1, double y1) {
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (unsigned i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
  outline->setClosed(true);
  return appendToModelSpace(db, outline.get());
}

inline int16_t getShort(const char16_t* name) {
  sds_resbuf value{};
  sds_getvar(name, &value);
  return value.resval.rint;
}

inline void setShort(const char16_t* name, int16_t v) {
  sds_resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = v;
  sds_setvar(name, &value);
}

inline std::string handleOf(const OdDbObjectId& id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }
