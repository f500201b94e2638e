/*
 * Turns result codes into readable text and carries them in exceptions. An error holds a code and,
 * optionally, its own text in m_text; description() prefers that text and otherwise looks the code
 * up in one fixed table. Constructors that need details build their text from the table's wording
 * first, so the general message and the specific one agree.
 */
#include "OdError.h"

#include "DbResultCodes.h"

#include "OdString.h"
#include "RxObject.h"

namespace {

struct ResultText {
  OdResult code;
  const char16_t* text;
};

constexpr ResultText kResultTexts[] = {
    {eOk, u"No error"},
    {eMakeMeProxy, u"Make me proxy"},
    {eNotImplementedYet, u"Not implemented yet"},
    {eNotApplicable, u"Not applicable"},
    {eInvalidInput, u"Invalid input"},
    {eOutOfMemory, u"Out of memory"},
    {eInvalidResBufType, u"Invalid result buffer type"},
    {eNullObjectPointer, u"Null object pointer"},
    {eNullObjectId, u"Null object Id"},
    {eKeyNotFound, u"Key not found"},
    {eDegenerateGeometry, u"Degenerate geometry"},
    {eCantOpenFileWithName, u"Can't open file"},
    {eInvalidExtents, u"Invalid extents"},
    {eWrongObjectType, u"Wrong object type"},
    {eCantOpenFile, u"Can't open file"},
    {eNotThatKindOfClass, u"Not that kind of class"},
    {eInvalidResBuf, u"Invalid result buffer"},
    {eBadDxfSequence, u"Bad DXF sequence"},
    {eWasErased, u"Object was erased"},
    {eWasPermanentlyErased, u"Object was permanently erased"},
    {eWasOpenForRead, u"Was open for read"},
    {eWasOpenForWrite, u"Was open for write"},
    {eWasOpenForUndo, u"Was open for undo"},
    {eWasOpenForNotify, u"Was open for notify"},
    {eInvalidIndex, u"Invalid index"},
    {eInvalidDictionary, u"Invalid dictionary"},
    {eGeneralModelingFailure, u"General modeling failure"},
    {eNoTangent, u"No tangent"},
    {eOutOfRange, u"Out of range"},
    {eNotInitializedYet, u"Not initialized yet"},
    {eExtendedError, u"Extended error"},
    {eChangeRefused, u"Change refused"},
    {eEndOfFile, u"End of file"},
    {eLockViolation, u"Lock violation: the document is locked by another command"},
};

}  // namespace

// The table is searched from the top, so if a code were listed twice the first row would win.
OdString odResultDescription(OdResult code) {
  for (const auto& row : kResultTexts)
    if (row.code == code) return OdString(row.text);
  // A code without a row still gives usable text that keeps the number: 9999 becomes "Unknown
  // error (code: 9999)".
  return OdString().format(u"Unknown error (code: %d)", static_cast<int>(code));
}

OdError::OdError(OdResult code) : m_code(code) {}

// An empty description leaves m_text empty, so description() then falls back to "Extended error".
OdError::OdError(const OdString& description) : m_code(eExtendedError), m_text(description.str()) {}

OdError::OdError(OdResult code, const OdString& description) : m_code(code), m_text(description.str()) {}

OdError::~OdError() = default;

OdString OdError::description() const {
  if (!m_text.empty()) return OdString(std::u16string_view(m_text));
  return odResultDescription(m_code);
}

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass() : OdError(eNotThatKindOfClass) {}

// Either class may be null; its name is then shown as "?".
OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass)
    : OdError(eNotThatKindOfClass) {
  // The text names both classes, which is what one needs to find the faulty cast.
  OdString text = odResultDescription(eNotThatKindOfClass);
  text += u" (";
  text += objectClass ? objectClass->name() : OdString(u"?");
  text += u" is not ";
  text += wantedClass ? wantedClass->name() : OdString(u"?");
  text += u")";
  m_text = text.str();
}

OdError_InvalidIndex::OdError_InvalidIndex() : OdError(eInvalidIndex) {}

OdError_InvalidResBuf::OdError_InvalidResBuf() : OdError(eInvalidResBuf) {}

// The code stays eInvalidResBuf, so only the exception's type tells this case from its base.
OdError_XdataSizeExceeded::OdError_XdataSizeExceeded() : OdError_InvalidResBuf() {}

// With the name "a.dwg" the text is "Can't open file: a.dwg"; an empty name leaves out the colon
// too.
OdError_CantOpenFile::OdError_CantOpenFile(const OdString& fileName) : OdError(eCantOpenFile) {
  OdString text = odResultDescription(eCantOpenFile);
  if (!fileName.isEmpty()) text += OdString(u": ") + fileName;
  m_text = text.str();
}
