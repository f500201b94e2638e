/*
 * Gives a command test a scratch document as its drawing and a dialogs library driven through
 * exports looked up by name. SetUp and TearDown both clear the script, the message boxes, the
 * pick-first selection and the scheme state, so these do not carry over between tests. A test
 * picks objects, sets an answer or a patch, runs the command and then takes the dialog log.
 */
#include "command_scene.h"

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "HostScript.h"
#include "module_log.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

void CommandScene::SetUp() {
  scene = document.get();
  EditScene::SetUp();
  dialogs = LoadLibraryW(win::utf8ToUtf16(std::string(EDIT_COMMAND_MODS) + "/PvReoEdit.dll").c_str());
  ASSERT_NE(dialogs, nullptr);
  procOf<void (*)()>(dialogs, "CmdDlg_Reset")();
  ovhost::scriptClear();
  win::msgBoxClear();
  sds_sssetfirst(nullptr, nullptr);
  ResetSchemeState();
}

void CommandScene::TearDown() {
  sds_sssetfirst(nullptr, nullptr);
  ovhost::scriptClear();
  win::msgBoxClear();
  ResetSchemeState();
  // A failed load ends SetUp at its assertion, yet gtest still runs TearDown, so the handle can be
  // null here.
  if (dialogs) {
    procOf<void (*)()>(dialogs, "CmdDlg_Reset")();
    FreeLibrary(dialogs);
  }
}

void CommandScene::pickFirst(std::initializer_list<OdDbObjectId> ids) {
  if (ids.size() == 0) {
    sds_sssetfirst(nullptr, nullptr);
    return;
  }
  sds_name set = {0, 0};
  bool first = true;
  for (const OdDbObjectId& id : ids) {
    sds_name entity;
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    // Null for the first entity makes a new set; later entities join that same set. A failed
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(sds_ssadd(entity, first ? nullptr : set, set), RTNORM);
    first = false;
  }
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
}

void CommandScene::answer(int32_t value) { procOf<void (*)(int32_t)>(dialogs, "CmdDlg_SetAnswer")(value); }

void CommandScene::patch(int32_t offset, const void* bytes, int32_t size) {
  procOf<void (*)(int32_t, const void*, int32_t)>(dialogs, "CmdDlg_SetPatch")(offset, bytes, size);
}

std::vector<std::string> CommandScene::dialogCalls() { return takeModuleLog(dialogs, "CmdDlg_Log", "CmdDlg_Clear"); }

std::vector<OdDbObjectId> CommandScene::modelSpace() {
  std::vector<OdDbObjectId> out;
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForRead);
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) out.push_back(it->objectId());
  return out;
}

OdDbObjectId CommandScene::line(const char16_t* layerName, int16_t colorIndex) {
  layer(layerName, false, 7, false);
  OdDbLinePtr made = OdDbLine::createObject();
  made->setEndPoint(OdGePoint3d(100, 100, 0));
  const OdDbObjectId id = append(made.get());
  made->setLayer(OdString(layerName));
  made->setColorIndex(colorIndex);
  return id;
}

// Two hex digits make a byte, read after the first space: "BarEdit 0A1F" gives 0x0A, 0x1F. An odd
// last digit is dropped, and a line without a space gives no bytes.
std::vector<unsigned char> recordBytes(const std::string& line) {
  std::vector<unsigned char> out;
  const size_t start = line.find(' ');
  if (start == std::string::npos) return out;
  for (size_t i = start + 1; i + 1 < line.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(line.substr(i, 2), nullptr, 16)));
  return out;
}
