/*
 * Finds the file of a new reference and answers questions about paths and block names for the
 * dialogs. XREFSAVEPATH is the state that ties the functions together: getReferenceFileName writes
 * the chosen folder there, may then hand back a bare file name, and getBlockInsertUnits later
 * joins the two again. The folder is stored with its trailing separator, so joining is plain
 * concatenation. Lookups that fail fall back to a neutral answer such as 0 units or the unchanged
 * path.
 */
#include "XRefFiles.h"

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "DbUnitsConversion.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvXRef.h"
#include "XRefOperation.h"
#include "sds.h"
#include "win/shlwapi.h"
#include "win/text.h"

namespace {

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

// The last folder separator: a backslash, or the slash of a path in the platform's form.
size_t lastSeparator(const std::u16string& path) { return path.find_last_of(u"\\/"); }

int32_t setText(IOrvaSysvarManager* sysvars, const char16_t* name, const std::u16string& value) {
  if (!sysvars) return kXrError;
  sds_resbuf rb{};
  rb.restype = RTSTR;
  // The buffer wants a writable pointer, hence the cast; `value` has to outlive the setVar call,
  // since `rb` only points into it.
  rb.resval.rstring = const_cast<char16_t*>(value.c_str());
  return sysvars->setVar(name, &rb);
}

}  // namespace

double millimetresPerUnit(int32_t units) { return oddbMillimetresPerUnit(units); }

double insertUnitsFactor(int32_t blockUnits, int32_t drawingUnits) { return oddbUnitsConversion(blockUnits, drawingUnits); }

bool isValidBlockName(const OvString& name) {
  try {
    OdDbBlockTableRecordPtr scratch = OdDbBlockTableRecord::createObject();
    scratch->setName(name);
  } catch (const OdError&) {
    return false;
  }
  // The kit's record takes any text; the drawing's tables refuse what the symbol rules refuse.
  return isValidSymbolName(name);
}

OvString makeDefaultBlockName(OdEdCommandContext* context) {
  OdDbDatabase* db = xrefDatabaseOf(context);
  OdDbBlockTablePtr table = db ? OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject()) : OdDbBlockTablePtr();
  // With blocks XREF1 and XREF2 in the table the loop returns XREF3. Without a database there is
  // nothing to collide with, and XREF1 comes back at once.
  for (int n = 1;; ++n) {
    const OvString name(win::format(u"XREF%d", n));
    if (table.isNull() || !table->has(name)) return name;
  }
}

int32_t getReferenceFileName(int32_t overlay, OdEdCommandContext* context, OvString& path) {
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  IOrvaIOManager* io = getIOManagerInterface(context);
  IOrvaServicesManager* services = getServicesManagerInterface(context);
  if (!sysvars || !io) return kXrCancel;
  int32_t rfiledia = 1, ocmdactive = 0, lispMore = 0;
  sysvars->getInt(u"RFILEDIA", rfiledia);
  sysvars->getInt(u"OCMDACTIVE", ocmdactive);
  sysvars->getInt(u"LISPCOMMANDHASMORE", lispMore);
  const OvString title = XRefOperation::hostText(overlay == 1 ? 34516 : 34515);

  // The question is asked on the command line when dialogs are turned off, when bit 4 of
  // OCMDACTIVE is set or when LISPCOMMANDHASMORE is nonzero. The defaults above mean that
  // variables which cannot be read lead to the file dialog.
  if (rfiledia == 0 || (ocmdactive & 4) != 0 || lispMore != 0) {
    bool toDialog = false;
    for (;;) {
      std::u16string answer;
      if (io->getString(true, XRefOperation::hostText(overlay == 1 ? 34698 : 34699).c_str(), answer) != kXrNormal)
        return kXrCancel;
      if (!answer.empty() && answer[0] == u'~') {
        toDialog = true;
        break;
      }
      // The extension is the file name's: a dot in a folder's name is none.
      const size_t separator = lastSeparator(answer);
      // For `a.b\plan` the search starts after the backslash, finds no dot and gives
      // `a.b\plan.dwg`; `plan.dxf` stays as typed.
      if (answer.find(u'.', separator == std::u16string::npos ? 0 : separator + 1) == std::u16string::npos)
        answer += u".dwg";
      std::u16string found;
      if (io->findFile(answer.c_str(), found) != kXrNormal) {
        io->printMessage(win::format(XRefOperation::hostText(33689).c_str(), answer.c_str()).c_str());
        continue;
      }
      path = OvString(std::u16string_view(found));
      break;
    }
    if (!toDialog) {
      if (path.isEmpty()) return kXrCancel;
      const std::u16string p = u16(path);
      const size_t cut = lastSeparator(p);
      if (cut == std::u16string::npos) return kXrNormal;
      // The separator is kept: `C:\refs\plan.dwg` stores `C:\refs\`. The result of storing the
      // variable is also the result of the whole function on this route.
      return setText(sysvars, u"XREFSAVEPATH", p.substr(0, cut + 1));
    }
  }

  std::u16string folder;
  sysvars->getString(u"XREFSAVEPATH", folder);
  if (folder.empty()) folder = OrvaSharedGlobals::GetLastOpenFilePath();
  sds_resbuf result{};
  // -1 marks the buffer as unanswered, so the test after the dialog can tell an untouched buffer
  // from a returned string.
  result.restype = -1;
  const int32_t rc = io->fileDialog(title.c_str(), folder.c_str(), XRefOperation::hostText(34531).c_str(), 1024,
                                    &result, 1645, nullptr, 1);
  if (rc == kXrCancel) {
    if (services) services->releaseResult(&result);
    return kXrCancel;
  }
  if (rc == kXrNormal && result.restype != -1 && result.restype == RTSTR && result.resval.rstring)
    path = OvString(result.resval.rstring);
  if (services) services->releaseResult(&result);
  const std::u16string p = u16(path);
  const size_t cut = lastSeparator(p);
  if (cut != std::u16string::npos) {
    const std::u16string chosenFolder = p.substr(0, cut + 1);
    setText(sysvars, u"XREFSAVEPATH", chosenFolder);
    // A file picked in the folder the dialog started from is returned as its bare name: starting
    // at `C:\Refs\` and choosing `c:\refs\plan.dwg` gives `plan.dwg`. Callers need XREFSAVEPATH in
    // front to reach the file. A file from another folder keeps its full path.
    if (win::toUpper(chosenFolder) == win::toUpper(folder)) path = OvString(std::u16string_view(p.substr(cut + 1)));
  }
  return kXrNormal;
}

void resolveRelativeToDrawing(const OvString& path, OvString& resolved) {
  resolved = path;
  OvApDocument* document = curDoc();
  if (!document || !PathIsRelativeW(path.c_str())) return;
  std::u16string folder = document->fileName() ? document->fileName() : u"";
  const size_t cut = lastSeparator(folder);
  // A drawing without a file name or folder gives no base to resolve against, so the path stays
  // relative.
  if (cut == std::u16string::npos) return;
  folder.resize(cut + 1);
  // Past the path limit the path stands as it is.
  if (folder.size() >= MAX_PATH) return;
  char16_t combined[MAX_PATH] = {};
  if (PathCombineW(combined, folder.c_str(), path.c_str())) resolved = OvString(combined);
}

int32_t getBlockInsertUnits(OdEdCommandContext* context, const OvString& name) {
  OdDbDatabase* db = xrefDatabaseOf(context);
  if (!db) return 0;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  OdDbObjectId id = table->getAt(name);
  // The block may be filed under its full path rather than the bare name, so the second try looks
  // for XREFSAVEPATH plus the name.
  if (id.isNull()) {
    std::u16string folder;
    IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
    if (!sysvars || sysvars->getString(u"XREFSAVEPATH", folder) != kXrNormal) return 0;
    id = table->getAt(OdString(std::u16string_view(folder + u16(name))));
    if (id.isNull()) return 0;
  }
  OdDbBlockTableRecordPtr record = id.safeOpenObject();
  return static_cast<int32_t>(record->blockInsertUnits());
}

void refreshWatchEntry(const OdDbBlockTableRecord* record) {
  OvApDocument* document = curDoc();
  if (!document || !record) return;
  std::vector<OvXRefWatchEntry> entries = ovXRefWatchEntries(document);
  OvString resolved;
  resolveRelativeToDrawing(OvString(record->pathName()), resolved);
  const std::u16string path = u16(resolved);
  for (OvXRefWatchEntry& entry : entries) {
    // The walk stops at the first entry that needed a new path; the complete list goes back to the
    // document even when nothing changed.
    if (entry.block == record->objectId() && entry.path != path) {
      entry.path = path;
      break;
    }
  }
  ovXRefWatchUpdate(document, entries);
}
