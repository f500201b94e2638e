// The host started in the test's process with Tolvane.orx loaded, over drawings the test writes.
#pragma once

#include <cmath>
#include <filesystem>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbResBuf.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "EdCommandStack.h"
#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "OvXRef.h"
#include "host_test_util.h"
#include "win/text.h"

// Plans are built in databases of their own and written straight to disk, so makePlan works before
// start(). The helpers that read the drawing or a variable go to the running host and need start()
// first.
class XRefCommand : public HostTest {
protected:
  // A drawing of red lines on layer WALLS: (0,0)-(length,0), and (0,0)-(0,5) with `second`.
  void makePlan(const char* name, double length = 10.0, bool second = false) {
    OdDbDatabasePtr plan = OdDbDatabase::create();
    OdDbLayerTablePtr layers = plan->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(u"WALLS");
    layers->add(walls);
    OdDbBlockTableRecordPtr ms = plan->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < (second ? 2 : 1); ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(i == 0 ? OdGePoint3d(length, 0, 0) : OdGePoint3d(0, 5, 0));
      // The line joins the drawing before its layer is set by name, because the name is looked up
      // in the line's own database and the plan is not the working one.
      ms->appendOdDbEntity(line);
      line->setLayer(u"WALLS");
      line->setColorIndex(1);
    }
    odDbWriteFile(plan, OdString(path(name).c_str()));
  }
  void start() {
    startHost({u"Tolvane.orx"});
    // Cleared after the start, so notices raised while the host came up are not counted either.
    ovhost::clearXRefNotices();
  }
  OdDbDatabase* db() const { return oddbHostAppServices()->workingDatabase(); }
  OdDbBlockTableRecordPtr block(const char16_t* name) {
    OdDbBlockTablePtr table = db()->getBlockTableId().safeOpenObject();
    const OdDbObjectId id = table->getAt(name);
    // An unknown name gives a null pointer, which tests check with isNull() to show that nothing
    // was attached.
    return id.isNull() ? OdDbBlockTableRecordPtr() : OdDbBlockTableRecordPtr(id.safeOpenObject());
  }
  bool hasLayer(const char16_t* name) {
    OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject();
    return layers->has(name);
  }
  OdDbBlockReferencePtr onlyInsertOf(const char16_t* name) {
    OdDbObjectIdArray ids;
    // The block must exist here. With several inserts the expectation fails but the first is still
    // returned; with none the result is null.
    block(name)->getBlockReferenceIds(ids);
    EXPECT_EQ(ids.size(), 1u);
    return ids.empty() ? OdDbBlockReferencePtr() : OdDbBlockReferencePtr(ids[0].safeOpenObject());
  }
  int dbmod() {
    int32_t v = -1;
    ovedGetVar(u"DBMOD", v);
    return v;
  }
  void setDbmod(int v) { ovedSetVar(u"DBMOD", v); }
  // The answers another module hands -XREF: the option code, then the answers.
  // The command runs with the context that holds them, as another module runs it; the script answers
  // its prompts.
  void handOver(OdResBufPtr chain, const std::u16string& answers = u"") {
    OdEdCommandContext* context = getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext();
    context->setArbitraryData(u"XREFPARAMS", chain);
    // The script has to be filled before the command runs, since executeCommand reads its prompts'
    // answers from it.
    ovhost::scriptAppend(answers, u"test");
    odedRegCmds()->executeCommand(u"_-XREF", context);
  }
  // Links the items in the order given and returns the first; chain({code(1), text(u"a")}) is the
  // short 1 followed by the string. An empty list gives null.
  static OdResBufPtr chain(std::initializer_list<OdResBufPtr> items) {
    OdResBufPtr head, tail;
    for (const OdResBufPtr& item : items) {
      if (head.isNull()) head = item;
      else tail->setNext(item);
      tail = item;
    }
    return head;
  }
  static OdResBufPtr code(int c) { return OdResBuf::newRb(OdResBufType::kRtShort, OdInt32(c)); }
  static OdResBufPtr text(const std::u16string& s) { return OdResBuf::newRb(OdResBufType::kRtString, OdString(s)); }
  // Attaches through handed-over answers (no jig): at the point, with the scale as a point, the rotation.
  void attach(const char* file, const OdGePoint3d& at = OdGePoint3d(0, 0, 0), int option = 1) {
    handOver(chain({code(option), text(path(file)), OdResBuf::newRb(OdResBufType::kRt3dPoint, at),
                    OdResBuf::newRb(OdResBufType::kRt3dPoint, OdGePoint3d(1, 1, 1)),
                    OdResBuf::newRb(OdResBufType::kRtReal, 0.0)}));
  }
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::vector<std::u16string> noticesOf(const char16_t* kind) {
    std::vector<std::u16string> out;
    // The space after the kind makes it match as a whole word: "attach" takes "attach 2 ..." but
    // not a longer word that begins the same way.
    for (const auto& n : ovhost::xrefNotices())
      if (n.rfind(std::u16string(kind) + u" ", 0) == 0) out.push_back(n);
    return out;
  }
};

