// The document an automation object works on, as a pointer that goes null when the drawing closes: the
// objects a client still holds then answer errors instead of reaching a drawing that is gone.
#pragma once

#include <functional>

#include "OvDoc.h"
#include "OrvaAuto.h"

class ORVA_AUTO_API AutoDocLink {
public:
  AutoDocLink() = default;
  ~AutoDocLink();
  AutoDocLink(const AutoDocLink&) = delete;
  AutoDocLink& operator=(const AutoDocLink&) = delete;

  AutoDocLink& operator=(COrvaDoc* document);
  operator COrvaDoc*() const { return m_document; }
  COrvaDoc* operator->() const { return m_document; }
  // True once the document it was bound to has closed.
  bool closed() const { return m_closed; }
  // Run when the document closes, after the link went null: the owner lets go of the drawing's objects.
  std::function<void()> onClose;

  // Every link bound to the document goes null (and its onClose runs).
  static void documentClosed(COrvaDoc* document);

private:
  COrvaDoc* m_document = nullptr;
  bool m_closed = false;
};
