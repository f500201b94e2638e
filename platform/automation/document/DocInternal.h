// What the document's parts share inside the server.
#pragma once

#include <cstdint>

#include "Orvalis.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "../entities/EntityUtil.h"


// The document's automation object as IOrvaDocument; E_FAIL without one.
inline HRESULT autoDocumentOf(COrvaDoc* document, ORVA_AUTOMATION::IOrvaDocument** pVal) {
  if (!document || !document->m_pAutoDoc) return E_FAIL;
  return document->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaDocument), reinterpret_cast<void**>(pVal));
}

// Whether the document is the host's current one: what the host's system variables are read and written in.
inline bool isCurrentDocument(const COrvaDoc* document) {
  OvApDocManager* manager = ovDocManagerPtr();
  return document && manager && CastToOrvaDoc(manager->curDocument()) == document;
}

// The Index of a collection's Item: a text is a name; anything else a position from 0 to count - 1 when it
// converts to a number (E_INVALIDARG outside), else a name when it converts to text, else E_FAIL.
HRESULT autoCollectionIndex(const VARIANT& index, int32_t count, int32_t& position, std::u16string& name);
