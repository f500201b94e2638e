// Helpers shared by the definition's sources; not part of the module's interface.
#pragma once

#include <cstdint>

#include "DbObject.h"
#include "OdaCommon.h"

class OdDbDatabase;
class OdRxClass;
class YlRcBarDefinition;

namespace bardef {

// Owned texts: a new copy (null for null) and its release.
OdChar* dupText(const OdChar* text);
OdChar* dupText(const OdChar* text, size_t length);
void freeText(OdChar*& text);
void replaceText(OdChar*& target, const OdChar* text);

// A description value into the caller's buffer of Mobrel::kDescTextSize characters (the terminator
// included), a longer text cut there; a number in the "%f" form.
void writeDescText(const OdChar* text, char16_t* buffer);
void writeDescNumber(double value, char16_t* buffer);

// The leading whole number of a mark text (sign and digits up to the first other character; 0 for none).
int32_t leadingMark(const OdChar* text);

// The length warnings of solving, after which the definition is usable.
inline bool isSolveWarning(int32_t status) { return status == 354 || status == 355 || status == 356; }

// The host's working drawing, or null.
OdDbDatabase* workingDatabase();
// The class registered under the name, or null.
OdRxClass* classNamed(const OdChar* name);
// Rings and springs (the yard ones too) lay their vertices in their own solve; their rounding works on the
// ring's values.
bool isRingFamily(const OdRxObject& definition);

// The cut views of the formwork the formwork cut belongs to; none when the cut or its formwork does not
// open.
OdArray<OdDbObjectId> formworkCutViews(const OdDbObjectId& formworkCutId);

// x rounded to the nearest whole number, halves away from zero, sign kept.
double roundHalfAway(double x);
// ceil(x), except that a value whole at nine decimals is taken as that whole number.
double ceilNineDigits(double x);
// The ratio written with three decimals has a non-zero digit after the point.
bool hasFraction(double ratio);

// Lets go of what the drawing keeps of a definition that goes (its corner marks).
void forgetDrawing(const void* definition);

// Takes the mark's entry out of the dictionary of its kind (an erased mark's entry too).
void forgetMarkEntry(const YlRcBarDefinition& definition);

// Declines a mark offered to the user: it goes, and so does its entry, which the dictionary would otherwise
// keep naming and file. A mark that stays for other bars keeps its entry.
void declineOfferedMark(YlRcBarDefinition* definition);

// Un-erases a mark brought back by a bar of its own: its cuts are not told, so bars erased before it stay
// erased (a bar in an erased cut would come back live there).
OdResult BringBackWithItsBar(OdDbObject* definition);

// Opens the object for write for the length of a change, and back to read when it was upgraded here.
struct WriteScope {
  OdDbObject* object;
  bool upgraded = false;
  explicit WriteScope(OdDbObject* o) : object(o) {
    if (!object->objectId().isNull() && !object->isWriteEnabled()) {
      object->upgradeOpen();
      upgraded = true;
    }
  }
  ~WriteScope() {
    if (upgraded) object->downgradeOpen();
  }
};

}  // namespace bardef
