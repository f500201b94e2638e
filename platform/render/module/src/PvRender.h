// PvRender.orx: its texts, the command-object form its commands share and the registration table.
#pragma once

#include <cstdint>
#include <string>

#include "EdCommandStack.h"
#include "OdString.h"
#include "RxObjectImpl.h"
#include "win/types.h"

inline constexpr const char16_t* kPvRenderGroup = u"PVTC_COMMAND_PVRENDER";
inline constexpr const char16_t* kPvRenderContext = u"PVRENDER";

// The library's instance handle, where its dialogs and texts are.
HINSTANCE& pvRenderInstance();

// Text `id` of the module's table through the host, else the default.
std::u16string pvRenderText(uint32_t id, const char16_t* defaultText);

// Points the framework's resource handle at the module while it lives.
class PvRenderResources {
public:
  PvRenderResources();
  ~PvRenderResources();
  PvRenderResources(const PvRenderResources&) = delete;
  PvRenderResources& operator=(const PvRenderResources&) = delete;

private:
  HINSTANCE m_saved;
};

class PvRenderCommandBase : public OdStaticRxObject<OdEdCommand> {
public:
  PvRenderCommandBase(const OdChar* localName, const OdChar* globalName);
  ~PvRenderCommandBase() override;

  const OdString groupName() const override { return m_groupName; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  const OdRxModule* module() const override { return nullptr; }
  void undefine(bool) override {}
  // The pick-first selection flag, for every command of the module.
  OdInt32 flags() const override { return 2; }

  void setGroupName(const OdString& name) { m_groupName = name; }
  void setGlobalName(const OdString& name) { m_globalName = name; }
  void setLocalName(const OdString& name) { m_localName = name; }

private:
  OdString m_localName;
  OdString m_globalName;
  OdString m_groupName;
};

class PvRenderCommand : public PvRenderCommandBase {
public:
  PvRenderCommand() : PvRenderCommandBase(u"RENDER", u"_RENDER") {}
  void execute(OdEdCommandContext* context) override;
};

class PvMaterialsCommand : public PvRenderCommandBase {
public:
  PvMaterialsCommand() : PvRenderCommandBase(u"MATERIALS", u"_MATERIALS") {}
  void execute(OdEdCommandContext* context) override;
};

// One row of the registration table: local name and its text id, global name, and how the command object
// is made (null while its class is not built: the row is skipped).
struct PvRenderCommandRow {
  const char16_t* localName;
  uint32_t textId;
  const char16_t* globalName;
  OdEdCommandPtr (*make)();
};
const PvRenderCommandRow* pvRenderCommandTable(int32_t& count);
// The table registered in its order (Algorithms of the module: exceptions pass on, what was registered
// stays), and the whole group removed.
void registerPvRenderCommands();
void removePvRenderCommands();
