// A log the test plug-ins write their start-ups and stops to. The test puts one into the kit's system
// registry under kKitTestLogKey; the plug-ins find it there (they cannot link the test program).
#pragma once

#include <vector>

#include "RxDictionary.h"
#include "RxObjectImpl.h"

inline const OdChar* kKitTestLogKey = u"KitTestLog";

class KitTestLog : public OdRxObject {
public:
  std::vector<OdString> lines;
  virtual void add(const OdString& line) { lines.push_back(line); }
};

inline void kitTestLog(const OdString& line) {
  OdRxObjectPtr log = odrxSysRegistry()->getAt(kKitTestLogKey);
  if (!log.isNull()) static_cast<KitTestLog*>(log.get())->add(line);
}
