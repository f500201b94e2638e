// The links of automation objects to their documents, cut when a drawing closes.
#include "AutoDocLink.h"

#include <unordered_map>
#include <unordered_set>

namespace {
// Kept to the end of the process: an object a client still holds at exit unlinks itself after the
// module's static objects are gone.
std::unordered_map<COrvaDoc*, std::unordered_set<AutoDocLink*>>& links() {
  static auto* all = new std::unordered_map<COrvaDoc*, std::unordered_set<AutoDocLink*>>;
  return *all;
}

void unlink(COrvaDoc* document, AutoDocLink* link) {
  if (!document) return;
  auto it = links().find(document);
  if (it == links().end()) return;
  it->second.erase(link);
  if (it->second.empty()) links().erase(it);
}
}  // namespace

AutoDocLink::~AutoDocLink() { unlink(m_document, this); }

AutoDocLink& AutoDocLink::operator=(COrvaDoc* document) {
  if (document != m_document) {
    unlink(m_document, this);
    if (document) links()[document].insert(this);
    m_document = document;
    m_closed = false;
  }
  return *this;
}

void AutoDocLink::documentClosed(COrvaDoc* document) {
  // One link at a time: what an owner lets go of may end other links of the same document.
  for (;;) {
    auto it = links().find(document);
    if (it == links().end()) return;
    if (it->second.empty()) {
      links().erase(it);
      return;
    }
    AutoDocLink* link = *it->second.begin();
    it->second.erase(it->second.begin());
    link->m_document = nullptr;
    link->m_closed = true;
    if (link->onClose) link->onClose();
  }
}
