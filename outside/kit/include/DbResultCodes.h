// Result codes of the drawing database that the run-time result list does not carry. They live in a
// range of their own so that they never meet a code the system compares against by number.
#pragma once

#include "OdResult.h"

constexpr OdResult eNotOpenForRead = static_cast<OdResult>(400);
constexpr OdResult eNotOpenForWrite = static_cast<OdResult>(401);
constexpr OdResult eNotOpenForNotify = static_cast<OdResult>(402);
constexpr OdResult eAlreadyInDb = static_cast<OdResult>(403);
constexpr OdResult eNotInDatabase = static_cast<OdResult>(404);
constexpr OdResult eWrongDatabase = static_cast<OdResult>(405);
constexpr OdResult eHandleInUse = static_cast<OdResult>(406);
constexpr OdResult eEndOfFile = static_cast<OdResult>(407);          // a filer read past its data
constexpr OdResult eWrongFieldType = static_cast<OdResult>(408);     // a strict filer read another type
constexpr OdResult eNoUndo = static_cast<OdResult>(409);
constexpr OdResult eInvalidOwnerObject = static_cast<OdResult>(410);
constexpr OdResult eIllegalReplacement = static_cast<OdResult>(411);
constexpr OdResult eLockViolation = static_cast<OdResult>(412);     // the document is locked by another command
