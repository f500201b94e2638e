// The class table of a rebar plug-in: its run-time classes registered in a fixed order at start-up and
// removed in exactly the reverse order at shutdown, and only those this start-up registered.
#pragma once

#include "RxDynamicLinker.h"
#include "RxModule.h"

struct RxClassRow {
  void (*init)();
  void (*uninit)();
};

template <int N>
class RxClassTable {
public:
  explicit constexpr RxClassTable(const RxClassRow (&rows)[N]) : m_rows(rows) {}

  // Loads the base plug-in the classes derive from, then registers them in table order.
  void start() {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) linker->loadModule(OdString(u"PvReoBase.orx"), false);
    for (int i = 0; i < N; ++i) {
      m_rows[i].init();
      m_registered = i + 1;
    }
  }
  void stop() {
    for (int i = m_registered; i-- > 0;) m_rows[i].uninit();
    m_registered = 0;
  }

private:
  const RxClassRow (&m_rows)[N];
  int m_registered = 0;
};
