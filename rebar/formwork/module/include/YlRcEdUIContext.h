// The right-click menu of the rebar entities: entries by the class of the first selected object, greyed
// on a locked layer except the few that stay available; a chosen entry sends its command text to the
// host's command line. One handler serves the plug-in, registered for YlTzEntity.
#pragma once

#include "YlShShapeApi.h"

#include <cstdint>

#include "OdArray.h"
#include "OvEd.h"

struct HMENU__;
using HMENU = HMENU__*;

// One menu entry: its label and its command text, both owned (either may be null).
class PVREOFORMWORK_API ContextStrings {
public:
  ContextStrings();
  ContextStrings(const char16_t* label, const char16_t* command);
  ContextStrings(const ContextStrings& other);
  ContextStrings& operator=(const ContextStrings& other);
  virtual ~ContextStrings();

  const char16_t* label() const { return m_label; }
  const char16_t* command() const { return m_command; }

private:
  char16_t* m_label = nullptr;
  char16_t* m_command = nullptr;
};

// The codes a menu is built from: c in 6500..6528 an item (negative: greyed), -1 a submenu whose title
// entry the next code names, -2 its end, -3 a separator.
class PVREOFORMWORK_API MenuCodeList {
public:
  MenuCodeList();
  explicit MenuCodeList(int32_t first);
  virtual ~MenuCodeList();

  MenuCodeList& append(int32_t code);
  int32_t at(unsigned index) const { return m_codes[index]; }
  unsigned length() const { return m_codes.size(); }

private:
  OdArray<int32_t> m_codes;
};

class PVREOFORMWORK_API YlRcEdUIContext : public OvEdUIContext {
public:
  static constexpr int32_t kFirstCommand = 6500;
  static constexpr int32_t kEntryCount = 29;
  // The command line a menu command goes to holds this many wide characters, line feed and end included.
  static constexpr int kCommandLineSize = 200;

  YlRcEdUIContext();
  ~YlRcEdUIContext() override;

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  void* menuForSelection(const OdRxClass* cls, const OdDbObjectIdArray& ids) override;
  void runMenuCommand(uint32_t commandId) override;
  void updateMenu() override;

  // The line sent for a command text: the text, cut to leave room for the line feed and the end, then
  // both; line holds kCommandLineSize characters.
  static void commandLine(const char16_t* command, char16_t* line);
  const ContextStrings& entry(int32_t commandId) const { return m_entries[commandId - kFirstCommand]; }
  // The list for the first object of an accepted selection; false when that object gets no menu.
  static bool codesFor(const OdDbObjectId& first, MenuCodeList& codes);
  // A selection is one object, or objects whose classes are one line of derivation with the first's.
  static bool isAccepted(const OdDbObjectIdArray& ids);

private:
  void buildMenu(const MenuCodeList& codes);

  HMENU m_menu = nullptr;
  OdArray<ContextStrings> m_entries;
};
