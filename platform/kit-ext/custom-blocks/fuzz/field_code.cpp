// Field codes from outside: the parameter reference of an "AcObjProp" code, and an "AcExpr" field over
// two children whose references the code may hold. Every code evaluates or fails; none crashes.
#include <cstddef>
#include <cstdint>

#include "PvFieldEvaluators.h"
#include "PvObjectProperty.h"

namespace {
struct Drawing {
  OdStaticRxObject<PvFieldEvaluatorLoader> loader;
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbFieldPtr expr;
  Drawing() {
    oddbGetFieldEngine()->registerEvaluatorLoader(&loader);
    expr = OdDbField::createObject();
    expr->setEvaluatorId(OdString(u"AcExpr"));
    db->addOdDbObject(expr.get());
    for (const char16_t* code : {u"(2)", u"(3.5)"}) {
      OdDbFieldPtr child = OdDbField::createObject();
      child->setEvaluatorId(OdString(u"AcExpr"));
      child->setFieldCode(OdString(code));
      db->addOdDbObject(child.get());
      expr->addChild(child.get());
    }
  }
  // The engine outlives this: it must let go of the loader first.
  ~Drawing() { oddbGetFieldEngine()->unregisterEvaluatorLoader(&loader); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Drawing drawing;
  // Bytes as characters; a pair from 0xC0 up makes one character beyond Latin-1.
  OdString code;
  for (std::size_t i = 0; i < size; ++i) {
    char16_t c = data[i];
    if (c >= 0xC0 && i + 1 < size) c = char16_t((c << 8) | data[++i]);
    code += OdString(&c, 1);
  }
  int index = 0;
  OdString name;
  if (parseParameterReference(code, index, name) && (index < 1 || name.isEmpty())) __builtin_trap();
  drawing.expr->setFieldCode(code);
  try {
    drawing.expr->evaluate(OdDbField::kDemand, drawing.db.get());
    OdString text;
    drawing.expr->getFormattedValue(text);
  } catch (const OdError&) {
  }
  return 0;
}
