// Undo steps of automation changes in the host: a change made at the command prompt (a script's automation
// block, a plug-in's call) is a step of its own, also right after U, UNDO or REDO; inside a command, or an
// UNDO group, it is the command's or the group's.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AutoDoc.h"
#include "AutoEntities.h"
#include "AutoValues.h"
#include "../entities/EntityUtil.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbResBuf.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "HostWindows.h"
#include "OrvaCommon.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "RxObjectImpl.h"
#include "auto_test_support.h"
#include "host_app_fixture.h"
#include "sds.h"

using namespace ORVA_AUTOMATION;

namespace {

// Every live object's class and record, by handle.
using Records = std::map<OdUInt64, std::pair<std::u16string, std::vector<OdUInt8>>>;
// Snapshots the whole database for comparison by value. It tries every handle from 1 up to, but
// not including, the next one to be given out. Handles that are null or do not open for reading
// are passed over, so an object taken back by an undo shows up as a missing entry.
Records recordsOf(OdDbDatabase* db) {
  Records all;
  const OdUInt64 seed = static_cast<OdUInt64>(db->handseed());
  for (OdUInt64 h = 1; h < seed; ++h) {
    OdDbObjectPtr object;
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    // Each object's references to others go into its bytes as handles, the same key the map uses,
    // so records from two snapshots can be compared byte for byte.
    filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    object->dwgOutFields(filer.get());
    all[h] = {object->isA()->name().c_str(), filer->data()};
  }
  // The header's numbers, points and names as handle 0.
  std::u16string header;
  // Appends one variable as NAME=value; to the header text. A name that getSysVar throws on is
  // left out altogether, in every snapshot alike, so it never counts as a difference.
  auto add = [&](const char16_t* name) {
    OdResBufPtr value;
    try {
      value = db->getSysVar(OdString(name));
    } catch (const OdError&) {
      return;
    }
    header += std::u16string(name) + u"=";
    // Reals and coordinates go through std::to_string and so are compared to six decimals. A value
    // of a type not listed here leaves just NAME=; in the text.
    switch (value->restype()) {
      case OdResBufType::kRtShort: header += win::intToText(value->getInt16()); break;
      case OdResBufType::kRtReal: header += win::utf8ToUtf16(std::to_string(value->getDouble())); break;
      case OdResBufType::kRtString: header += value->getString().c_str(); break;
      case OdResBufType::kRtPoint:
      case OdResBufType::kRt3dPoint: {
        const OdGePoint3d p = value->getPoint3d();
        header += win::utf8ToUtf16(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
        break;
      }
      default: break;
    }
    header += u";";
  };
// The header list calls this macro with each variable's name and type. The name is made a string
// and joined to the empty u"" literal, which turns the whole into UTF-16; the type is ignored.
#define ADD_HEADER_VAR(NAME, type) add(u"" #NAME);
  ODDB_HEADER_VARIABLES(ADD_HEADER_VAR)
#undef ADD_HEADER_VAR
  const auto* bytes = reinterpret_cast<const OdUInt8*>(header.data());
  // Key 0 cannot collide with an object, since the loop above starts at handle 1. A changed
  // variable, such as TEXTSIZE, is thus reported like a changed object, as "header 0; ".
  all[0] = {u"header", std::vector<OdUInt8>(bytes, bytes + header.size() * sizeof(char16_t))};
  return all;
}

// The handles whose records differ, with their classes.
std::string differences(const Records& want, const Records& got) {
  // An empty result means the two snapshots are equal, and the test relies on that both ways. With
  // handles 0 and 5 wanted and 0 and 7 found, the text names 5 as gone and 7 as new, and names 0
  // only if the header text differs.
  std::string out;
  for (const auto& [handle, record] : want) {
    const auto found = got.find(handle);
    if (found == got.end()) out += "gone " + win::utf16ToUtf8(record.first) + " " + std::to_string(handle) + "; ";
    else if (found->second != record) out += win::utf16ToUtf8(record.first) + " " + std::to_string(handle) + "; ";
  }
  for (const auto& [handle, record] : got)
    if (!want.count(handle)) out += "new " + win::utf16ToUtf8(record.first) + " " + std::to_string(handle) + "; ";
  return out;
}

// The block references of model space whose block is not in the block table.
int insertsOfMissingBlocks(OdDbDatabase* db) {
  int missing = 0;
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  // The walk covers model space alone. The cast gives null for entities that are not block
  // references, and these are skipped. A reference is counted when its block record will not open
  // for reading, as happens once the block's creation has been undone while the insert stayed.
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(it->objectId().openObject());
    if (insert.isNull()) continue;
    OdDbObjectPtr block;
    if (insert->blockTableRecord().openObject(block, OdDb::kForRead) != eOk) ++missing;
  }
  return missing;
}

void setTextSize(double size) {
  sds_resbuf value{};
  value.restype = RTREAL;
  value.resval.rreal = size;
  sds_setvar(u"TEXTSIZE", &value);
}

// A plug-in's dialog that lets the user pick in the explorer, as the table's text style dialog does: it sets
// a temporary value, and once the host's STYLE ends (the explorer closed) it puts the value it found back.
class PickInExplorer : public OvEditorReactor {
public:
  // Disarms before it restores, so one arm() leads to one restore, and a STYLE that ends while
  // nothing is armed changes nothing.
  void commandEnded(const char16_t* name) override {
    if (!m_armed || std::u16string(name) != u"STYLE") return;
    m_armed = false;
    setTextSize(m_saved);
  }
  // The current value is read before the temporary one is set, or there would be nothing to put
  // back. Arming again before STYLE has ended would save the temporary value as the one to
  // restore.
  void arm(double temporary) {
    sds_resbuf value{};
    sds_getvar(u"TEXTSIZE", &value);
    m_saved = value.resval.rreal;
    m_armed = true;
    setTextSize(temporary);
  }

private:
  bool m_armed = false;
  double m_saved = 0;
};

// A plug-in's document reactor that throws as a block's write lock is taken (before the lock changes, or
// once it has), only the first time; it and every other reactor keep the last mode they were told.
class ThrowAtBlockLock : public OvApDocManagerReactor {
public:
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                                  OvApDocument::LockMode, const char16_t* name) override {
    // Throws before the lock changes. The flag is cleared first, so later locks of the same name
    // go through, such as those in the steps that follow the refused one.
    if (!m_once && m_throws && name == m_lock) m_throws = false, throw OdError(eInvalidInput);
  }
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode mode,
                               OvApDocument::LockMode, const char16_t* name) override {
    // The mode is noted before the throw, so the reactor that throws has also recorded what it was
    // told.
    m_told = mode;
    if (m_once && m_throws && name == m_lock) m_throws = false, throw OdError(eInvalidInput);
  }
  std::u16string m_lock = u"#AUTOMATION";
  bool m_once = false;
  bool m_throws = true;
  OvApDocument::LockMode m_told = OvApDocument::kNone;
};

class AutomationUndo : public HostAppTest {
protected:
  AutomationUndo() : HostAppTest("orva-auto-undo-", true, true) {}

  // Stand-ins for the explorer on text styles (its fonts command opens it, EXPCLOSE closes it, a window
  // block picks in it and may close it) and for a plug-in that waits for it; a window block's actions may
  // also add a line, or run a command that adds one.
  void SetUp() override {
    HostAppTest::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be checked
    // here before the editor and the command stack are used.
    if (HasFatalFailure()) return;
    // The command and window callbacks below capture nothing and reach the fixture through this
    // pointer, so it is set before any of them can run.
    s_test = this;
    m_picker = OdRxObjectImpl<PickInExplorer>::createObject();
    ovEditor->addReactor(m_picker.get());
    odedRegCmds()->addCommand(u"UNDO_TEST", u"_EXPFONTS", u"EXPFONTS", OdEdCommand::kModal,
                              [](OdEdCommandContext*) { OrvaSharedGlobals::SetExplorerWindowIsOpen(true); });
    odedRegCmds()->addCommand(u"UNDO_TEST", u"_EXPCLOSE", u"EXPCLOSE", OdEdCommand::kModal,
                              [](OdEdCommandContext*) { OrvaSharedGlobals::SetExplorerWindowIsOpen(false); });
    // The temporary size depends on the step number, so it differs from the other sizes in a
    // sequence. As the second step, PICKSIZE sets 102; a window block that picks as the fourth
    // sets 204.
    odedRegCmds()->addCommand(u"UNDO_TEST", u"PICKSIZE", u"PICKSIZE", OdEdCommand::kModal,
                              [](OdEdCommandContext*) { s_test->m_picker->arm(100 + s_test->m_lines); });
    odedRegCmds()->addCommand(u"UNDO_TEST", u"ADDLINE", u"ADDLINE", OdEdCommand::kModal,
                              [](OdEdCommandContext*) { s_test->perform("AddLine"); });
    // Runs each line of a window block as one action. The add and command actions call perform()
    // again from inside a running step, which moves the step number on: with the block as step 2,
    // "add, command, add" draws at heights 30, 40 and 50.
    ovhost::scriptSetWindowRunner([](int, const std::vector<std::u16string>& lines) {
      for (const std::u16string& action : lines) {
        if (action == u"pick") setTextSize(200 + s_test->m_lines);
        else if (action == u"close") OrvaSharedGlobals::SetExplorerWindowIsOpen(false);
        else if (action == u"add") s_test->perform("AddLine");
        else if (action == u"command") EXPECT_TRUE(ovhost::runCommand(u"ADDLINE"));
        else ADD_FAILURE() << "no such action";
      }
    });
  }
  void TearDown() override {
    // The callbacks and the reactor are taken away before s_test is cleared and the host is shut
    // down, as they use both. The picker is null if SetUp stopped early, hence the test before its
    // removal.
    ovhost::scriptSetWindowRunner({});
    OrvaSharedGlobals::SetExplorerWindowIsOpen(false);
    odedRegCmds()->removeGroup(u"UNDO_TEST");
    if (m_picker.get()) ovEditor->removeReactor(m_picker.get());
    m_picker.release();
    s_test = nullptr;
    HostAppTest::TearDown();
  }

  // Looked up on every call rather than kept, because each sequence starts with NEW and then works
  // on another database.
  OdDbDatabase* db() { return CastToOrvaDoc(curDoc())->database(); }
  static Ref<IOrvaPoint> point(double x, double y) {
    Ref<IOrvaPoint> p;
    autoent::newPoint(OdGePoint3d(x, y, 0), &p.p);
    return p;
  }
  // Failures here are not fatal and leave the result null, so callers assert on the pointer before
  // they use it.
  Ref<IOrvaModelSpace> modelSpace() {
    Ref<IOrvaDocument> doc;
    Ref<IOrvaModelSpace> ms;
    EXPECT_EQ(m_app->get_ActiveDocument(&doc.p), S_OK);
    if (doc.p) {
      EXPECT_EQ(doc->get_ModelSpace(&ms.p), S_OK);
    }
    return ms;
  }

  // One step of a sequence: a script (commands, automation blocks) or a plug-in's automation call at the
  // prompt. Each line drawn lies at a height of its own, so that no two states are alike.
  void perform(const std::string& step) {
    // The number goes up for every step, also for one that draws nothing. The third step gets y =
    // 30, so LINE is answered with 0,30 and 10,30.
    const std::u16string y = win::utf8ToUtf16(std::to_string(++m_lines * 10));
    const std::u16string line = u"0," + y + u"\n10," + y + u"\n";
    const auto addLineAt = [](const std::u16string& at) {
      return u"App.ActiveDocument.ModelSpace.AddLine(App.Library.CreatePoint(0, " + at +
             u"), App.Library.CreatePoint(5, " + at + u"))\n";
    };
    const std::u16string addLine = addLineAt(y);
    // A second height for blocks that draw more than once. In step 2, "AddLine, LINE, AddLine"
    // draws at 20, 20.2 and 20.5, so no line hides another's absence.
    const std::u16string y2 = y + u".5";
    std::u16string script;
    if (step == "LINE") script = u"LINE\n" + line + u"\n";
    else if (step == "LINE with a block at its prompt") script = u"LINE\n0," + y + u"\n!auto\n" + addLine + u"!end\n10," + y + u"\n\n";
    else if (step == "BLOCK L1") script = u"BLOCK\nL1\n0,0\nL\n\n";
    else if (step == "MOVE") script = u"MOVE\nL\n\n0,0\n0,5\n";
    else if (step == "!auto AddLine") script = u"!auto\n" + addLine + u"!end\n";
    else if (step == "!auto InsertBlock L1")
      script = u"!auto\nApp.ActiveDocument.ModelSpace.InsertBlock(App.Library.CreatePoint(100, 0), \"L1\", 1, 1, 1, 0)\n!end\n";
    else if (step == "!auto AddLine, LINE, AddLine")
      script = u"!auto\n" + addLine + u"App.RunCommand(\"LINE\")\n" + addLineAt(y2) + u"!end\n0," + y + u".2\n10," +
               y + u".2\n\n";
    else if (step == "!auto U, AddLine") script = u"!auto\nApp.RunCommand(\"U\")\n" + addLine + u"!end\n";
    else if (step.rfind("!auto AddLine, ", 0) == 0 && step.size() > 24 && step.substr(step.size() - 9) == ", AddLine") {
      // The middle member runs a command; the answers to its prompts follow the block.
      std::istringstream words(step.substr(15, step.size() - 24));
      // 15 is the length of "!auto AddLine, " and 9 that of ", AddLine", so 24 characters surround
      // the middle member. "!auto AddLine, UNDO Auto ON, AddLine" leaves "UNDO Auto ON": the
      // command is UNDO, and Auto and ON follow the block as one answer per line.
      std::string command, answer;
      words >> command;
      script = u"!auto\n" + addLine + u"App.RunCommand(\"" + win::utf8ToUtf16(command) + u"\")\n" + addLineAt(y2) +
               u"!end\n";
      while (words >> answer) script += win::utf8ToUtf16(answer) + u"\n";
    } else if (step.rfind("!auto AddLine, refused ", 0) == 0 || step.rfind("!window add, refused ", 0) == 0) {
      // The block is refused as a typed command is: told, counted, not run; the reactors told of its
      // lock hear it given back.
      const bool window = step[1] == 'w';
      // The listener never throws and only records the lock mode it was last told. The thrower
      // refuses the block, at the moment that the wording of the step selects.
      OdSmartPtr<ThrowAtBlockLock> listener = OdRxObjectImpl<ThrowAtBlockLock>::createObject();
      OdSmartPtr<ThrowAtBlockLock> thrower = OdRxObjectImpl<ThrowAtBlockLock>::createObject();
      listener->m_throws = false;
      thrower->m_once = step.find("once its lock is taken") != std::string::npos;
      if (window) thrower->m_lock = u"#WINDOW";
      const OvApDocument::LockMode lock = curDoc()->lockMode();
      ovDocManagerPtr()->addReactor(listener.get());
      ovDocManagerPtr()->addReactor(thrower.get());
      // The count runs on across blocks, so it is read beforehand and the check is for exactly one
      // more.
      const int failures = ovhost::scriptDirectiveFailures();
      std::string out;
      // The reactor's exception must end inside the host and be reported as a failed command, not
      // come out of run().
      EXPECT_NO_THROW(out = run(window ? u"!window *\nadd\n!end\n" : u"!auto\n" + addLine + u"!end\n"));
      // Both reactors are removed right after the run, while the smart pointers still hold them,
      // so the manager is not left with pointers to destroyed objects.
      ovDocManagerPtr()->removeReactor(thrower.get());
      ovDocManagerPtr()->removeReactor(listener.get());
      EXPECT_NE(out.find(window ? "Command WINDOW failed: " : "Command AUTOMATION failed: "), std::string::npos)
          << out;
      EXPECT_EQ(ovhost::scriptDirectiveFailures(), failures + 1);
      EXPECT_EQ(curDoc()->lockMode(), lock);
      // Only when the throw comes after the change has the lock really been taken. The listener
      // must then have been told of the return to the earlier mode.
      if (thrower->m_once) {
        EXPECT_EQ(listener->m_told, lock);
      }
      // This branch has run its own script and left the shared one empty; going on would end in
      // the "no such step" failure.
      return;
    } else if (step == "PICKSIZE" || step == "EXPFONTS" || step == "EXPCLOSE") script = win::utf8ToUtf16(step) + u"\n";
    else if (step == "!window pick") script = u"!window *\npick\n!end\n";
    else if (step == "!window pick, close") script = u"!window *\npick\nclose\n!end\n";
    else if (step == "!window add, command, add") script = u"!window *\nadd\ncommand\nadd\n!end\n";
    else if (step.rfind("UNDO ", 0) == 0) script = u"UNDO\n" + win::utf8ToUtf16(step.substr(5)) + u"\n";
    else if (step == "U" || step == "REDO") script = win::utf8ToUtf16(step) + u"\n";
    // A step with a script is typed at the prompt and is finished here. An empty script means the
    // step is a direct call, made below with no command running.
    if (!script.empty()) {
      // The comparison works both ways: the named step has to print an error, and every other
      // script has to print none.
      const std::string out = run(script);
      // REDO with nothing to bring back fails, and the block goes on.
      EXPECT_EQ(out.find("error") != std::string::npos, step == "!auto AddLine, REDO, AddLine") << out;
      return;
    }
    if (step == "AddLine") {
      Ref<IOrvaModelSpace> ms = modelSpace();
      Ref<IOrvaLine> added;
      ASSERT_TRUE(ms.p);
      // Goes straight to the automation object, as a plug-in would, with no script around it. The
      // new line is kept in m_last for a Copy or TransformBy that follows.
      ASSERT_EQ(ms->AddLine(point(0, m_lines * 10), point(5, m_lines * 10), &added.p), S_OK);
      ASSERT_EQ(added->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&m_last.p)), S_OK);
    } else if (step == "Copy") {
      if (!m_last.p) {  // the drawing's last entity
        Ref<IOrvaModelSpace> ms = modelSpace();
        ASSERT_TRUE(ms.p);
        int32_t count = 0;
        ASSERT_EQ(ms->get_Count(&count), S_OK);
        Ref<IDispatch> item;
        // Items count from 0, so the last entity is at count - 1.
        ASSERT_EQ(ms->Item(count - 1, &item.p), S_OK);
        ASSERT_EQ(item->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&m_last.p)), S_OK);
      }
      Ref<IOrvaEntity> copy;
      ASSERT_EQ(m_last->Copy(&copy.p), S_OK);
      // The copy takes over as the last entity without a change in its reference count. Clearing
      // copy.p keeps the local holder from releasing the reference that m_last now owns.
      m_last.p->Release();
      m_last.p = copy.p;
      copy.p = nullptr;
    } else if (step == "TransformBy") {
      ASSERT_TRUE(m_last.p);
      ATL::CComObject<CAutoMatrix>* made = nullptr;
      // CreateInstance returns an object with no references yet; the QueryInterface below takes
      // the first one, and the matrix holder owns it.
      ASSERT_EQ(ATL::CComObject<CAutoMatrix>::CreateInstance(&made), S_OK);
      made->Init(nullptr);
      Ref<IOrvaMatrix> matrix;
      made->QueryInterface(ORVA_UUIDOF(IOrvaMatrix), reinterpret_cast<void**>(&matrix.p));
      // Each call moves the entity up by 3 more, so two TransformBy steps in a row give two
      // different states.
      const OdGeMatrix3d m = OdGeMatrix3d::translation(OdGeVector3d(0, 3, 0));
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) matrix->SetValue(r, c, m.entry[r][c]);
      ASSERT_EQ(m_last->TransformBy(matrix), S_OK);
    } else if (step == "transaction AddLine" || step == "aborted transaction AddLine") {
      // A plug-in's own transaction, through the kit.
      db()->startTransaction();
      {
        // The inner scope closes the block record and the line before the transaction is ended or
        // aborted.
        OdDbBlockTableRecordPtr model = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, m_lines * 10, 0));
        line->setEndPoint(OdGePoint3d(5, m_lines * 10, 0));
        model->appendOdDbEntity(line);
      }
      if (step == "transaction AddLine") db()->endTransaction();
      else db()->abortTransaction();
    } else if (step == "entmakex DICTIONARY") {
      // An object of no space: added with nothing opened for write.
      sds_resbuf type{};
      // Restype 0 carries the class name. The list is this one node, as the zeroed struct has no
      // next.
      type.restype = 0;
      type.resval.rstring = const_cast<char16_t*>(u"DICTIONARY");
      sds_name made{};
      ASSERT_EQ(sds_entmakex(&type, made), RTNORM);
    } else if (step == "SetVariable TEXTSIZE") {
      Ref<IOrvaDocument> doc;
      ASSERT_EQ(m_app->get_ActiveDocument(&doc.p), S_OK);
      Var size;
      size.v.vt = VT_R8;
      // The step number serves as the size, so the value is new in each sequence: as the second
      // step it sets TEXTSIZE to 2.
      size.v.dblVal = m_lines;
      ASSERT_EQ(doc->SetVariable(Bstr(u"TEXTSIZE"), size.v), S_OK);
    } else {
      // A misspelt step in the table fails the test here rather than passing as a step that
      // changes nothing.
      FAIL() << "no such step: " << step;
    }
  }

  // Set back to 0 for each sequence and raised by each perform(), nested calls included.
  int m_lines = 0;
  Ref<IOrvaEntity> m_last;  // what AddLine made or Copy copied last
  OdSmartPtr<PickInExplorer> m_picker;
  static AutomationUndo* s_test;
};
AutomationUndo* AutomationUndo::s_test = nullptr;

}  // namespace

// Each sequence runs in a new drawing; after each step the drawing holds, record for record, the state
// after an earlier step (0: before the first), or a new one.
TEST_F(AutomationUndo, AChangeAtThePromptIsAStepOfItsOwn) {
  // Marks a step that has to change the drawing. Its state is compared only with the one just
  // before it, not with all the earlier ones.
  constexpr int kNew = -1;
  // The text is both the name perform() acts on and the trace shown on failure. The number counts
  // steps, undone ones included: for LINE, U, AddLine, U, REDO the states are 1, 0, 3, 0, 3, as
  // AddLine is the third step.
  struct Step {
    const char* what;
    int state;
  };
  const struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a block after a command",
       {{"LINE", kNew}, {"!auto AddLine", kNew}, {"U", 1}, {"REDO", 2}, {"U", 1}, {"U", 0}}},
      {"a call after a command",
       {{"LINE", kNew}, {"AddLine", kNew}, {"U", 1}, {"U", 0}, {"REDO", 1}, {"REDO", 2}}},
      {"calls at the prompt, one step up to the next command",
       {{"LINE", kNew}, {"AddLine", kNew}, {"AddLine", kNew}, {"LINE", kNew}, {"U", 3}, {"U", 1}, {"U", 0}}},
      {"a copy placed after MOVE",
       {{"LINE", kNew}, {"MOVE", kNew}, {"Copy", kNew}, {"TransformBy", kNew}, {"TransformBy", kNew}, {"U", 2},
        {"U", 1}, {"REDO", 2}, {"REDO", 5}}},
      {"a block after U",
       {{"LINE", kNew}, {"LINE", kNew}, {"U", 1}, {"!auto AddLine", kNew}, {"U", 1}, {"U", 0}, {"REDO", 1},
        {"REDO", 4}}},
      {"a call after U", {{"LINE", kNew}, {"U", 0}, {"AddLine", kNew}, {"U", 0}, {"REDO", 3}}},
      {"a call after REDO",
       {{"LINE", kNew}, {"U", 0}, {"REDO", 1}, {"AddLine", kNew}, {"U", 1}, {"U", 0}, {"REDO", 1}, {"REDO", 4}}},
      {"a call after UNDO 2",
       {{"LINE", kNew}, {"LINE", kNew}, {"UNDO 2", 0}, {"AddLine", kNew}, {"U", 0}, {"REDO", 4}}},
      {"a variable set at the prompt", {{"LINE", kNew}, {"SetVariable TEXTSIZE", kNew}, {"U", 1}, {"REDO", 2}}},
      {"UNDO 3 counts blocks and calls as steps",
       {{"LINE", kNew}, {"AddLine", kNew}, {"LINE", kNew}, {"!auto AddLine", kNew}, {"UNDO 3", 1}}},
      {"UNDO BEgin to End holds calls, blocks and commands",
       {{"LINE", kNew}, {"UNDO BEgin", 1}, {"AddLine", kNew}, {"!auto AddLine", kNew}, {"LINE", kNew},
        {"UNDO End", 5}, {"U", 1}, {"REDO", 5}}},
      {"UNDO Group right after U",
       {{"LINE", kNew}, {"LINE", kNew}, {"U", 1}, {"UNDO Group", 1}, {"!auto AddLine", kNew}, {"UNDO End", 5},
        {"U", 1}, {"U", 0}}},
      {"an insert of a block in an UNDO group",
       {{"LINE", kNew}, {"BLOCK L1", kNew}, {"UNDO BEgin", 2}, {"!auto InsertBlock L1", kNew}, {"UNDO End", 4},
        {"U", 2}, {"U", 1}}},
      {"a block at a command's prompt is the command's",
       {{"LINE", kNew}, {"LINE with a block at its prompt", kNew}, {"U", 1}, {"REDO", 2}}},
      {"a block that runs a command is one step",
       {{"LINE", kNew}, {"!auto AddLine, LINE, AddLine", kNew}, {"U", 1}, {"REDO", 2}, {"U", 1}, {"U", 0}}},
      {"U run by a block takes back the block so far; the rest is a step",
       {{"LINE", kNew}, {"!auto AddLine, U, AddLine", kNew}, {"U", 1}, {"U", 0}, {"REDO", 1}, {"REDO", 2}}},
      // Only a step taken back or brought back, or an UNDO group begun or ended, ends the block's step.
      {"a block whose REDO has nothing to bring back is one step",
       {{"LINE", kNew}, {"!auto AddLine, REDO, AddLine", kNew}, {"U", 1}, {"REDO", 2}}},
      {"a block that runs UNDO Auto is one step",
       {{"LINE", kNew}, {"!auto AddLine, UNDO Auto ON, AddLine", kNew}, {"U", 1}, {"REDO", 2}}},
      {"a block that runs UNDO End outside a group is one step",
       {{"LINE", kNew}, {"!auto AddLine, UNDO End, AddLine", kNew}, {"U", 1}, {"REDO", 2}}},
      {"a block whose UNDO is cancelled is one step",
       {{"LINE", kNew}, {"!auto AddLine, UNDO ^C, AddLine", kNew}, {"U", 1}, {"REDO", 2}}},
      {"a block whose U finds everything undone is one step", {{"!auto U, AddLine", kNew}, {"U", 0}, {"REDO", 1}}},
      {"UNDO End run by a block ends the group; the rest is a step",
       {{"LINE", kNew}, {"UNDO BEgin", 1}, {"!auto AddLine, UNDO End, AddLine", kNew}, {"U", kNew}, {"U", 1},
        {"REDO", 4}, {"REDO", 3}}},
      {"a window block whose action runs a command is one step",
       {{"LINE", kNew}, {"!window add, command, add", kNew}, {"U", 1}, {"REDO", 2}}},
      {"a transaction at the prompt after a command",
       {{"LINE", kNew}, {"transaction AddLine", kNew}, {"U", 1}, {"U", 0}, {"REDO", 1}, {"REDO", 2}}},
      {"a transaction right after U",
       {{"LINE", kNew}, {"LINE", kNew}, {"U", 1}, {"transaction AddLine", kNew}, {"U", 1}, {"U", 0}, {"REDO", 1},
        {"REDO", 4}}},
      {"an object of no space made at the prompt", {{"LINE", kNew}, {"entmakex DICTIONARY", kNew}, {"U", 1}, {"U", 0},
                                                   {"REDO", 1}, {"REDO", 2}}},
      {"an aborted transaction at the prompt is no step", {{"LINE", kNew}, {"aborted transaction AddLine", 1}, {"U", 0}}},
      {"what closing the explorer in a window block sets off is the block's",
       {{"LINE", kNew}, {"PICKSIZE", kNew}, {"EXPFONTS", 2}, {"!window pick, close", kNew}, {"U", 2}, {"U", 1},
        {"REDO", 2}, {"REDO", 4}}},
      {"what closing the explorer by a command sets off is the command's",
       {{"LINE", kNew}, {"PICKSIZE", kNew}, {"EXPFONTS", 2}, {"!window pick", kNew}, {"EXPCLOSE", kNew},
        {"AddLine", kNew}, {"U", 5}, {"U", 4}, {"U", 2}}},
      // Last: without the drawing's steps put back, the block's step outlives the test's later drawings.
      {"a block a reactor refuses as its lock is taken leaves the steps as they were",
       {{"LINE", kNew}, {"!auto AddLine, refused as its lock is taken", 1}, {"LINE", kNew}, {"AddLine", kNew},
        {"U", 3}, {"U", 1}, {"U", 0}}},
      {"a block a reactor refuses once its lock is taken leaves the lock as it was",
       {{"LINE", kNew}, {"!auto AddLine, refused once its lock is taken", 1}, {"LINE", kNew}, {"AddLine", kNew},
        {"U", 3}, {"U", 1}, {"U", 0}}},
      {"a window block a reactor refuses once its lock is taken leaves the lock as it was",
       {{"LINE", kNew}, {"!window add, refused once its lock is taken", 1}, {"LINE", kNew}, {"AddLine", kNew},
        {"U", 3}, {"U", 1}, {"U", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run(u"NEW\n").find("error"), std::string::npos);
    m_lines = 0;
    // The entity belongs to the drawing of the sequence before, so it is let go here; a later Copy
    // then looks for the last entity of the new drawing.
    if (m_last.p) m_last.p->Release();
    m_last.p = nullptr;
    // State 0 is taken before the first step. One more is added after each step, so the index of a
    // state equals the number of the step that led to it.
    std::vector<Records> states{recordsOf(db())};
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      perform(step.what);
      // An ASSERT inside perform() leaves only that function, so the test has to stop itself here.
      if (HasFatalFailure()) return;
      Records now = recordsOf(db());
      if (step.state == kNew) {
        // The last stored state is the one before this step, since the new one is stored only at
        // the end of the loop.
        EXPECT_NE(differences(states.back(), now), "") << "the step changed nothing";
      } else {
        EXPECT_EQ(differences(states[std::size_t(step.state)], now), "") << win::utf16ToUtf8(ovhost::output());
      }
      // Checked after every step, because undoing a block's creation must not leave an insert that
      // refers to it.
      EXPECT_EQ(insertsOfMissingBlocks(db()), 0);
      // Stored even when it equals an earlier state; without that, the numbers in the table would
      // no longer match the steps.
      states.push_back(std::move(now));
    }
  }
}
