// SolidCommands.orx: the module-wide resource handle, the texts of the module, and the command-object
// form every solid command shares (names, group, flags, the run preamble).
#pragma once

#include <cstdint>

#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "EdCommandStack.h"
#include "OvString.h"
#include "RxObjectImpl.h"
#include "win/types.h"

#define SOLIDCOMMANDS_API __attribute__((visibility("default")))

inline constexpr const OdChar* kSolidCommandsGroup = u"ORVA_COMMAND_SOLIDCOMMANDS";
inline constexpr const OdChar* kSolidContext = u"SOLIDCOMMANDS";
inline constexpr const OdChar* kMeshContext = u"MESHCOMMANDS";

// The loaded SolidCommandsRes.dll, null when it is not loaded (or after uninitApp).
SOLIDCOMMANDS_API HINSTANCE& solidResources();

// Text `id` of the resource library, else the English default.
OvString solidText(uint32_t id, const OdChar* text, const OdChar* context = kSolidContext);

// The shared form of the command objects: local name (loaded by id), global name, group, module (none)
// and flags, in this order after a command's own members.
class SOLIDCOMMANDS_API SolidCommand : public OdStaticRxObject<OdEdCommand> {
public:
  SolidCommand(uint32_t textId, const OdChar* englishName, int32_t flags, bool needsResources);
  ~SolidCommand() override;

  const OdString groupName() const override { return m_groupName; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  // The preamble (resource check where the table asks it, module state, context cast, database held),
  // then run.
  void execute(OdEdCommandContext* context) override;
  const OdRxModule* module() const override { return m_module; }
  // Commands of this module cannot be undefined: OdError(3).
  void undefine(bool undefineIt) override;
  OdInt32 flags() const override { return m_flags; }

protected:
  virtual void run(OdDbCommandContext* context, OdDbDatabase* database) = 0;

private:
  OdString m_localName;
  OdString m_globalName;
  OdString m_groupName;
  OdRxModule* m_module = nullptr;
  int32_t m_flags = 0;
  bool m_needsResources = false;
};

// One row of the command table: order, text id, English name, flags, whether the run needs the
// resource library, and how to make the command object (null until the command is built).
struct SolidCommandRow {
  uint32_t textId;
  const OdChar* name;
  int32_t flags;
  bool needsResources;
  OdEdCommandPtr (*make)();
};
// The 26 rows in registration order.
SOLIDCOMMANDS_API const SolidCommandRow* solidCommandTable(int32_t& count);

// The drag statuses and input-control words the jigs use.
namespace solidjig {
inline constexpr int32_t kNormal = 0, kKW1 = 1, kKW2 = 2, kNull = -1, kCancel = -4, kNoChange = -6, kTyped = -10;
inline constexpr uint32_t kFirstPoint = 0x8008, kBoxCorner = 0xC008, kRequest = 0xC0C8, kSecondPoint = 0xC048,
                          kKeywordText = 0x80;
}  // namespace solidjig
