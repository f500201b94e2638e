/*
 * Holds the drawing with the sample bars in one process-wide database pointer and shows single
 * bars from it through a viewer library. createBarDatabase has to succeed before LoadBarToSlide
 * can find anything, and deleteBarDatabase lets the drawing go. Problems met while loading the
 * drawing or the library are reported in a message box.
 */
#include "SampleBars.h"

#include <string>

#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbTextFormat.h"
#include "OdError.h"
#include "sds.h"
#include "win/env.h"
#include "win/module.h"

namespace {

constexpr int32_t kUnset = 57, kNotFound = 53;
constexpr int kErrorIcon = 16;
constexpr int kTextChars = 300;
constexpr int32_t kViewSettingsViewer = 4;

// Hands out a reference, so callers replace or release the one shared pointer itself.
OdDbDatabasePtr& SampleDatabase() {
  static OdDbDatabasePtr held;
  return held;
}

void Show(const std::u16string& text) {
  void* owner = nullptr;
  sds_getmainhwnd(&owner);
  CallMsgBoxEx(static_cast<HWND>(owner), text.c_str(), kErrorIcon);
}

std::u16string Text(int32_t id) {
  std::u16string text = LoadDbText(id);
  // Cuts to 299 characters, which leaves room for a terminator in a buffer of 300.
  if (text.size() > kTextChars - 1) text.resize(kTextChars - 1);
  return text;
}

// Text 5935 with the path as its one argument when its conversions take one text, else as it stands followed
// by the path: a translation can never read an argument that was not passed.
void ShowNotReadable(const std::u16string& path) {
  const std::u16string pattern = Text(5935);
  const std::u16string filled = FormatDbText(pattern.c_str(), DbTextArgument::text(path.c_str()));
  // An unchanged result means that the path was not inserted, so it is appended instead.
  Show(filled != pattern ? filled : pattern + path);
}

using ReadObjectsFn = void (*)(const OdDbObjectIdArray*, const OdArray<const char16_t*>*, const OdArray<int32_t>*,
                               const OdArray<int32_t>*, const double*, const double*, const double*, int32_t);

}  // namespace

// Returns 0 on success, 57 when the folder variable is not set and 53 when the drawing is missing
// or unreadable. The old database is released first, so after a failure none is held.
int32_t createBarDatabase() {
  SampleDatabase().release();
  const char16_t* folder = _wgetenv(u"TZRCDWG");
  if (!folder) {
    const std::u16string text = Text(5934);
    if (!text.empty()) Show(text);
    return kUnset;
  }
  const std::u16string path = std::u16string(folder) + u"\\SampleBars.dwg";
  char16_t found[1024] = {};
  if (sds_findfile(path.c_str(), found, 1024) != RTNORM) {
    ShowNotReadable(path);
    return kNotFound;
  }
  // A file that is there but cannot be read leaves no database behind.
  try {
    OdDbDatabasePtr read = odDbReadFile(OdString(path.c_str()));
    if (read.isNull()) {
      ShowNotReadable(path);
      return kNotFound;
    }
    SampleDatabase() = read;
  } catch (const OdError&) {
    ShowNotReadable(path);
    return kNotFound;
  }
  return 0;
}

bool deleteBarDatabase() {
  if (SampleDatabase().isNull()) return false;
  SampleDatabase().release();
  return true;
}

// Returns false without a loaded database, a matching object, the library or its entry point.
bool LoadBarToSlide(int32_t index) {
  OdDbDatabase* db = SampleDatabase().get();
  if (!db) return false;
  static const char16_t* const kHandles[] = {u"4D", u"4E", u"4F", u"50"};
  const OdDbHandle handle(OdString(index >= 0 && index < 4 ? kHandles[index] : u""));
  const OdDbObjectId id = db->getOdDbObjectId(handle, false);
  if (!id.isValid()) return false;
  HMODULE bridge = LoadLibraryW(u"PvReoViewEx.orx");
  if (!bridge) {
    std::u16string text = Text(5640) + u"PvReoViewEx.orx";
    // The library name was added after Text had cut the message, so the length is limited again.
    if (text.size() > kTextChars - 1) text.resize(kTextChars - 1);
    Show(text);
    return false;
  }
  const auto readObjects = reinterpret_cast<ReadObjectsFn>(GetProcAddress(bridge, "ReadObjects"));
  if (readObjects) {
    OdDbObjectIdArray ids;
    ids.append(id);
    const OdArray<const char16_t*> names;
    readObjects(&ids, &names, nullptr, nullptr, &OdGeVector3d::kXAxis.x, &OdGeVector3d::kYAxis.x,
                &OdGeVector3d::kZAxis.x, kViewSettingsViewer);
  }
  FreeLibrary(bridge);
  // The pointer is only compared with null here; the library is already released, so it must not
  // be called. True means that the call was made, as ReadObjects reports no result.
  return readObjects != nullptr;
}
