// The module object and the editor's commands. Other modules run PSEEDIT, PSEADD and PSECREATETABLE
// with named arguments of the command context; STYLESMANAGER is typed.
#pragma once

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OrvaPlotStyleEditor.h"
#include "PenSettings.h"
#include "RxObjectImpl.h"

class OrvaPlotStyleModule : public OdRxModule {
public:
  void initApp() override;
  void uninitApp() override;

private:
  static void registerOne(const OdRxObjectPtr& command);
};

// Reference counting is the concrete command's (OdRxObjectImpl); the names are constants of each.
class OrvaPSECommand : public OdStaticRxObject<OdEdCommand> {
public:
  static constexpr char16_t kGroup[] = u"ORVA_COMMAND_PSTYLEEDITOR";
  static constexpr char16_t kHiddenGroup[] = u"HIDDEN_ORVA_COMMAND_PSTYLEEDITOR";

  OrvaPSECommand();
  const OdString groupName() const override { return m_groupName; }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  void execute(OdEdCommandContext* context) override;
  const OdRxModule* module() const override { return nullptr; }
  void undefine(bool undefineIt) override;
  OdInt32 flags() const override { return 0; }

protected:
  // An empty name raises the kit's invalid-input error.
  void setNames(const OdString& local, const OdString& global);
  void setGroup(const OdString& group);

private:
  OdString m_localName;
  OdString m_globalName;
  OdString m_groupName;
};

class PSEStylesManagerCommand : public OrvaPSECommand {
public:
  PSEStylesManagerCommand();
  void execute(OdEdCommandContext* context) override;
  // The host's plot-style folder (the first of the folders its setting lists).
  static OdString folderSetting();
  // Starts the shell on the folder; false for an empty setting or a failed start.
  static bool openFolder(const OdString& setting);
};

class PSEEditTableCommand : public OrvaPSECommand {
public:
  PSEEditTableCommand();
  void execute(OdEdCommandContext* context) override;
};

class PSEAddTableCommand : public OrvaPSECommand {
public:
  PSEAddTableCommand();
  void execute(OdEdCommandContext* context) override;
};

class PSECreateTableCommand : public OrvaPSECommand {
public:
  PSECreateTableCommand();
  void execute(OdEdCommandContext* context) override;
};

namespace pse {
// The add-table wizard: true unless the user cancelled; fileName receives the new table's file.
bool runAddTableWizard(OdString& fileName, const OdString& folder, const OdArray<PenSettings>* pens, bool inches);
}  // namespace pse
