// File names of references, shared by the DGN export and import: the extension is that of the file's own
// name, never a dot of a folder.
#pragma once

#include <algorithm>

#include "OdString.h"

namespace OV_DGN {

// The position after the last folder separator ('\' or '/'); 0 when there is none.
inline int fileNameStart(const OdString& path) {
  return std::max(path.reverseFind(u'\\'), path.reverseFind(u'/')) + 1;
}

// The path with the extension of its last component (from that component's last '.') replaced by
// extension; a name without one gets it appended.
inline OdString withExtension(const OdString& path, const OdString& extension) {
  const int start = fileNameStart(path);
  const int dot = path.reverseFind(u'.');
  return (dot >= start ? path.left(dot) : path) + extension;
}

// The last component of the path.
inline OdString fileNameOf(const OdString& path) { return path.mid(fileNameStart(path)); }

}  // namespace OV_DGN
