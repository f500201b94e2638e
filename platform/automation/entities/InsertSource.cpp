// The block an insert names: a block of the drawing (also a dynamic block by its true name), or a drawing
// file read in as a new block.
#include <cstdlib>

#include "AutoEntities.h"
#include "DbFile.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvString.h"
#include "sds.h"

namespace {
std::u16string trimmed(const std::u16string& s) {
  const size_t b = s.find_first_not_of(u" \t\r\n");
  if (b == std::u16string::npos) return {};
  const size_t e = s.find_last_not_of(u" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The host's file search; the path found replaces the one asked for.
bool findFile(std::u16string& path) {
  if (path.empty()) return false;
  char16_t found[2048] = u"";
  if (sds_findfile(path.c_str(), found, 2048) != RTNORM) return false;
  path = found;
  return true;
}
}  // namespace

HRESULT ResolveInsertBlockSource(void* commandContext, OdDbDatabase* db, const OdString& argument, OdString& out) {
  IOrvaSysvarManager* vars = getSysvarManagerInterface(commandContext);
  if (!db || !vars || !getIOManagerInterface(commandContext)) return E_FAIL;
  const OdDbObjectId blocks = db->getBlockTableId();
  std::u16string name = trimmed(std::u16string(argument.c_str()));
  if (!name.empty() && name[0] == u'*') {
    std::u16string bare;
    for (char16_t c : name)
      if (c != u'*') bare += c;
    name = bare;
  }
  name = ChangeSlashToBackslashAndRemovePipe(OvString(name)).c_str();
  std::u16string file;
  bool namesFile = false;
  if (const size_t eq = name.find(u'='); eq != std::u16string::npos) {
    file = name.substr(eq + 1);
    name = name.substr(0, eq);
    namesFile = true;
  } else if (name.find(u'\\') != std::u16string::npos) {
    file = name;
    namesFile = true;
  }
  if (!file.empty() && file.find(u'.') == std::u16string::npos) file += u".DWG";
  if (isValidSymbolName(OvString(name)) && !namesFile) {
    if (!FindDynamicBlockByTrueName(blocks, OdString(name)).isNull()) {
      out = OdString(name);
      return S_OK;
    }
    if (!findFile(file)) {
      // A block named like the path, which differs from the name.
      if (FindDynamicBlockByTrueName(blocks, OdString(file)).isNull() || file == name) return E_INVALIDARG;
    }
  } else if (!findFile(file)) {
    return E_INVALIDARG;
  }
  // A path like C:\d\door.dwg names the block after its base name.
  if (name.find(u'\\') != std::u16string::npos) {
    name = name.substr(name.find_last_of(u'\\') + 1);
    if (const size_t dot = name.rfind(u'.'); dot != std::u16string::npos) name = name.substr(0, dot);
  }
  try {
    OdDbDatabasePtr source = odDbReadFile(OdString(file));
    if (source.isNull()) return E_INVALIDARG;
    db->insert(OdString(name), source.get(), false);
  } catch (const OdError&) {
    return E_INVALIDARG;  // a file that is no drawing
  }
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char16_t*>(name.c_str());
  vars->setVar(u"INSNAME", &rb);
  out = OdString(name);
  return S_OK;
}
