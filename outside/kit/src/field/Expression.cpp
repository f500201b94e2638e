/*
 * Turns arithmetic text over numbers and named values into a tree, and computes the tree on
 * demand. setExpression has Reader build Parser::Node objects by recursive descent, and evaluate
 * walks them with eval. Names are checked while parsing, so addVariable must run before
 * setExpression for each name the text uses. Values are looked up again at each evaluation, so
 * replacing a variable changes the next result without parsing again. Failure at either stage
 * shows as an error code or a null result, not an exception from this code.
 */
#include "OdExpression.h"

#include <cmath>
#include <limits>
#include <memory>

namespace OdExpression {

namespace {
// Counts nested signs and parentheses, which unary passes down: depths 0 to 200 are taken, 201 is
// refused.
constexpr int kMaxDepth = 200;
// A chain such as 1+1+1 deepens the left branch by one node per operator without adding to the
// parser's depth, so this length is what bounds eval's recursion there.
constexpr int kMaxLength = 65536;

// A value while evaluating: restype 40 (d), 70 or 90 (i).
struct Num {
  int type = 0;
  double d = 0.0;
  OdInt64 i = 0;
  double asDouble() const { return type == 40 ? d : double(i); }
};
}  // namespace

struct Parser::Node {
  enum Kind { kNumber, kVariable, kNegate, kAdd, kSubtract, kMultiply, kDivide } kind = kNumber;
  Num number;
  OdString name;
  std::unique_ptr<Node> left, right;
};

namespace {
typedef Parser::Node Node;

class Reader {
public:
  Reader(const OdString& text, const std::map<OdString, OdResBufPtr>& variables) : m_text(text), m_variables(variables) {}

  std::unique_ptr<Node> parse() {
    std::unique_ptr<Node> node = sum(0);
    skipBlanks();
    // Text left after a complete expression is an error: "1 2" stops at the 2 and gives null.
    if (!node || m_pos != m_text.getLength()) return nullptr;
    return node;
  }

private:
  // The 0 returned at the end matches no blank, digit, name or operator, so the scanning loops
  // stop there without a length test of their own.
  OdChar peek() { return m_pos < m_text.getLength() ? m_text[m_pos] : OdChar(0); }
  void skipBlanks() {
    while (peek() == u' ' || peek() == u'\t' || peek() == u'\r' || peek() == u'\n') ++m_pos;
  }
  static bool isNameStart(OdChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
  static bool isDigit(OdChar c) { return c >= u'0' && c <= u'9'; }

  // Takes null operands so that a failed right side needs no check in sum or product; the null
  // result then ends their loops.
  std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    if (!l || !r) return nullptr;
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }

  // Folds to the left as it reads: 8-3-2 becomes (8-3)-2, giving 3. product binds tighter because
  // its operands are complete before an operator is looked at here.
  std::unique_ptr<Node> sum(int depth) {
    std::unique_ptr<Node> node = product(depth);
    for (;;) {
      skipBlanks();
      const OdChar c = peek();
      if (!node || (c != u'+' && c != u'-')) return node;
      ++m_pos;
      node = binary(c == u'+' ? Node::kAdd : Node::kSubtract, std::move(node), product(depth));
    }
  }

  std::unique_ptr<Node> product(int depth) {
    std::unique_ptr<Node> node = unary(depth);
    for (;;) {
      skipBlanks();
      const OdChar c = peek();
      if (!node || (c != u'*' && c != u'/')) return node;
      ++m_pos;
      node = binary(c == u'*' ? Node::kMultiply : Node::kDivide, std::move(node), unary(depth));
    }
  }

  // A sign applies to the operand right after it, so -2*3 is (-2)*3. Signs and parentheses recurse
  // with depth + 1; a plus leaves no node.
  std::unique_ptr<Node> unary(int depth) {
    if (depth > kMaxDepth) return nullptr;
    skipBlanks();
    const OdChar c = peek();
    if (c == u'-' || c == u'+') {
      ++m_pos;
      std::unique_ptr<Node> operand = unary(depth + 1);
      if (!operand || c == u'+') return operand;
      auto n = std::make_unique<Node>();
      n->kind = Node::kNegate;
      n->left = std::move(operand);
      return n;
    }
    if (c == u'(') {
      ++m_pos;
      std::unique_ptr<Node> inner = sum(depth + 1);
      skipBlanks();
      if (!inner || peek() != u')') return nullptr;
      ++m_pos;
      return inner;
    }
    if (isDigit(c) || c == u'.') return number();
    if (isNameStart(c)) {
      const int start = m_pos;
      while (isNameStart(peek()) || isDigit(peek())) ++m_pos;
      auto n = std::make_unique<Node>();
      n->kind = Node::kVariable;
      n->name = m_text.mid(start, m_pos - start);
      // An unknown name fails the parse; a known name with a null value passes here and fails in
      // eval.
      if (!m_variables.count(n->name)) return nullptr;
      return n;
    }
    return nullptr;
  }

  // Accepts 5, 1. and .5 but not a second point or an exponent without digits. The sign is never
  // part of the literal, since unary takes it.
  std::unique_ptr<Node> number() {
    std::string digits;
    bool isDouble = false;
    while (isDigit(peek()) || peek() == u'.') {
      if (peek() == u'.') {
        if (isDouble) return nullptr;
        isDouble = true;
      }
      digits += char(peek());
      ++m_pos;
    }
    if (peek() == u'e' || peek() == u'E') {
      isDouble = true;
      digits += 'e';
      ++m_pos;
      if (peek() == u'+' || peek() == u'-') digits += char(m_text[m_pos++]);
      if (!isDigit(peek())) return nullptr;
      while (isDigit(peek())) digits += char(m_text[m_pos++]);
    }
    if (digits == ".") return nullptr;
    auto n = std::make_unique<Node>();
    const double value = std::strtod(digits.c_str(), nullptr);
    // 2147483647 stays an integer of type 90, while 2147483648 becomes a double. So -2147483648
    // gives type 40: the literal is a double before it is negated.
    if (isDouble || value > double(std::numeric_limits<OdInt32>::max())) {
      n->number.type = 40;
      n->number.d = value;
    } else {
      n->number.type = 90;
      n->number.i = OdInt64(value);
    }
    return n;
  }

  // Both are references, so a Reader must not outlive the text and the map; setExpression uses it
  // within one statement.
  const OdString& m_text;
  const std::map<OdString, OdResBufPtr>& m_variables;
  int m_pos = 0;
};

bool fitsInt32(OdInt64 v) {
  return v >= std::numeric_limits<OdInt32>::min() && v <= std::numeric_limits<OdInt32>::max();
}

// Computes children first, then combines them. On false, out may be partly set and must not be
// used.
bool eval(const Node* n, const std::map<OdString, OdResBufPtr>& variables, Num& out) {
  switch (n->kind) {
    case Node::kNumber: out = n->number; return true;
    case Node::kVariable: {
      auto it = variables.find(n->name);
      if (it == variables.end() || it->second.isNull()) return false;
      const OdResBuf* rb = it->second.get();
      out = Num();
      out.type = rb->restype();
      if (out.type == 40) out.d = rb->getDouble();
      else if (out.type == 70) out.i = rb->getInt16();
      else if (out.type == 90) out.i = rb->getInt32();
      else return false;
      return true;
    }
    // Keeps the type where the result fits: negating a type 70 value of -32768 gives 32768 as type
    // 90, and negating the lowest 32-bit value gives a double.
    case Node::kNegate: {
      if (!eval(n->left.get(), variables, out)) return false;
      if (out.type == 40) out.d = -out.d;
      else if (out.type == 70 && out.i != std::numeric_limits<OdInt16>::min()) out.i = -out.i;
      else if (fitsInt32(-out.i)) { out.i = -out.i; out.type = 90; }
      else { out.d = -double(out.i); out.type = 40; }
      return true;
    }
    default: break;
  }
  Num l, r;
  if (!eval(n->left.get(), variables, l) || !eval(n->right.get(), variables, r)) return false;
  out = Num();
  if (n->kind == Node::kDivide) {
    // Division always works in doubles, so 7/2 is 3.5 and 6/2 is 3.0 of type 40. A zero divisor
    // fails the evaluation instead of giving infinity.
    if (r.asDouble() == 0.0) return false;
    out.type = 40;
    out.d = l.asDouble() / r.asDouble();
    return true;
  }
  if (l.type != 40 && r.type != 40) {
    // Operands are within 32 bits, so even the largest product, 2^62, fits the 64-bit sum.
    const OdInt64 v = n->kind == Node::kAdd ? l.i + r.i : n->kind == Node::kSubtract ? l.i - r.i : l.i * r.i;
    // Integer results are type 90 even from two type 70 operands. One that does not fit goes on to
    // the double branch: 2147483647 + 1 gives 2147483648.0.
    if (fitsInt32(v)) {
      out.type = 90;
      out.i = v;
      return true;
    }
  }
  out.type = 40;
  const double a = l.asDouble(), b = r.asDouble();
  out.d = n->kind == Node::kAdd ? a + b : n->kind == Node::kSubtract ? a - b : a * b;
  return true;
}
}  // namespace

Parser::Parser() = default;
Parser::~Parser() { delete m_root; }

// A null value still records the name, so expressions using it parse but do not evaluate.
void Parser::addVariable(const OdString& name, const OdDbEvalVariant* value) {
  m_variables[name] = value ? value->value() : OdResBufPtr();
}

OdResult Parser::setExpression(const OdString& expression) {
  // The old tree goes before the new text is looked at: after a failed call there is no
  // expression, and evaluate returns null.
  delete m_root;
  m_root = nullptr;
  if (expression.getLength() > kMaxLength) return eInvalidInput;
  std::unique_ptr<Node> root = Reader(expression, m_variables).parse();
  if (!root) return eInvalidInput;
  m_root = root.release();
  return eOk;
}

OdResBufPtr Parser::evaluate() const {
  Num value;
  if (!m_root || !eval(m_root, m_variables, value)) return OdResBufPtr();
  if (value.type == 40) return OdResBuf::newRb(40, value.d);
  // The casts below lose nothing: type 70 values come from a 16-bit read or a negation that stays
  // in range, and type 90 values have been kept within 32 bits.
  OdResBufPtr rb = OdResBuf::newRb(value.type);
  if (value.type == 70) rb->setInt16(OdInt16(value.i));
  else rb->setInt32(OdInt32(value.i));
  return rb;
}

}  // namespace OdExpression
