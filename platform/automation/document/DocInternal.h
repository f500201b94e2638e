// What the document's parts share inside the server.
#pragma once

#include <cstdint>

#include "Orvalis.h"
#include "OvApp.h"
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

// Makes the document the host's current one through the document manager, by the document itself: a path
// name may name another copy of the same file, and a drawing not saved yet has none. E_FAIL when the host
// refuses (no such document, or document activation is off).
inline HRESULT activateDocument(COrvaDoc* document) {
  OvApDocManager* manager = ovDocManagerPtr();
  return document && manager && manager->activateDocument(document) == eOk ? S_OK : E_FAIL;
}

// Writes a variable of the document's own drawing (reals, shorts and points): through the host's manager
// for the current drawing, through the drawing's database for another; RTNORM or the host's code.
int32_t setDocVar(COrvaDoc* document, const char16_t* name, const sds_resbuf& rb);

// Makes the layout of the name the drawing's current one, as CTAB of that drawing: E_INVALIDARG when the
// drawing has no layout of the name, E_FAIL when the host refuses it.
HRESULT activateLayout(COrvaDoc* document, const OdString& name);

// The Index of a collection's Item: a text is a name; anything else a position from 0 to count - 1 when it
// converts to a number (E_INVALIDARG outside), else a name when it converts to text, else E_FAIL.
HRESULT autoCollectionIndex(const VARIANT& index, int32_t count, int32_t& position, std::u16string& name);
