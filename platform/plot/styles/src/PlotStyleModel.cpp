// The plot-style table model: styles, tables with their name index and lists, the standard lineweights.
#include "PlotStyleImpl.h"
#include "RxObjectImpl.h"
#include "win/text.h"

// Keeps the lists and the name index of a table in step while styles are added, deleted, reordered
// and copied, and supplies the standard lineweights. Adding fills the index and both lists;
// ordering by colour index looks names up in the index, so it has to come after the styles are
// added. When that lookup fails, the order of adding is the fallback. Styles are held by smart
// pointer, and copying a table copies the pointers.
ODRX_NO_CONS_DEFINE_MEMBERS(OvPsPlotStyle, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OvPsPlotStyleTable, OdRxObject)

OvPsPlotStyle::OvPsPlotStyle() = default;
OvPsPlotStyle::~OvPsPlotStyle() = default;
OvPsPlotStyleTable::OvPsPlotStyleTable() = default;
OvPsPlotStyleTable::~OvPsPlotStyleTable() = default;

// Ignores case, so "Style 1" and "STYLE 1" are the same key: neither is less than the other.
// Lengths are passed, so the comparison does not look for a terminator.
bool OvPsPlotStyleNameLess::operator()(const OdString& a, const OdString& b) const {
  return CompareStringW(LOCALE_NEUTRAL, NORM_IGNORECASE, a.c_str(), a.getLength(), b.c_str(), b.getLength()) ==
         CSTR_LESS_THAN;
}

OvPsPlotStylePtr ovpsNewPlotStyle() { return OdRxObjectImpl<OvPsPlotStyleImpl, OvPsPlotStyle>::createObject(); }

OvPsPlotStyleTablePtr ovpsNewPlotStyleTable() {
  return OdRxObjectImpl<OvPsPlotStyleTableImpl, OvPsPlotStyleTable>::createObject();
}

// ---- table ----------------------------------------------------------------------------------------------

OvPsPlotStyleTableImpl::OvPsPlotStyleTableImpl() : m_module(ovpsCurrentServices()) {}

OvPsPlotStyleTableImpl::~OvPsPlotStyleTableImpl() = default;

double OvPsPlotStyleTableImpl::getLineweightAt(OdUInt32 index) const { return m_lineweights[index]; }

void OvPsPlotStyleTableImpl::setLineweightAt(double lineweight, OdUInt32 index) {
  m_lineweights.setAt(index, lineweight);
}

OvPsPlotStylePtr OvPsPlotStyleTableImpl::getPlotStyleAt(OdUInt32 index) const { return m_plotStyles[index]; }

// Null when the name is not in the index. A style found here need not be in the list by position.
OvPsPlotStylePtr OvPsPlotStyleTableImpl::findPlotStyle(const OdString& name) const {
  auto it = m_index.find(name);
  return it == m_index.end() ? OvPsPlotStylePtr() : it->second;
}

OvPsPlotStylePtr OvPsPlotStyleTableImpl::addNewPlotStyle(const OdString& name) {
  OvPsPlotStylePtr style = ovpsNewPlotStyle();
  OdString text = name;
  // The number is the list's size before the addition: the first unnamed style of an empty table
  // becomes "Style 0".
  if (text.isEmpty()) text.format(u"Style %d", static_cast<int>(plotStyleSize()));
  style->setName(text);
  style->setLocalizedName(text);
  // Comes after setName, because addPlotStyle reads the name as the index key.
  addPlotStyle(style.get());
  return style;
}

void OvPsPlotStyleTableImpl::addPlotStyle(OvPsPlotStyle* style) {
  if (!style) throw OdError(eNullObjectPointer);
  // The table's own reference: parseBody drops its pointer after each block, and the style must
  // outlive that.
  OvPsPlotStylePtr held(style);
  m_index.emplace(style->name(), held);  // a name already entered keeps its first style
  m_insertion.push_back(held);
  m_plotStyles.push_back(held);
}

// Answers the style before the deleted one: from A, B, C, deleting C gives B. Null means that the
// style was null, first in the list or not listed.
OvPsPlotStylePtr OvPsPlotStyleTableImpl::delPlotStyle(OvPsPlotStyle* style) {
  if (!style) return OvPsPlotStylePtr();
  OdArray<OvPsPlotStylePtr>::size_type at = 0;
  const bool listed = m_plotStyles.find(OvPsPlotStylePtr(style), at);
  // The first style has none before it to answer: it stays, and so does every list.
  if (listed && at == 0) return OvPsPlotStylePtr();
  // Only this style's own entry leaves the index: another style under the same name keeps being found.
  auto entry = m_index.find(style->name());
  if (entry != m_index.end() && entry->second.get() == style) m_index.erase(entry);
  // Out of the order of adding too, wherever it stands there: an ordering that falls back on that order
  // must not bring a deleted style back.
  OdArray<OvPsPlotStylePtr>::size_type added = 0;
  if (m_insertion.find(OvPsPlotStylePtr(style), added)) m_insertion.removeAt(added);
  // A style left out by setAciTable's names is not in this list, yet it has just left the index
  // and the insertion list.
  if (!listed) return OvPsPlotStylePtr();
  m_plotStyles.removeAt(at);
  // Position 0 was turned away above, so at - 1 is a valid index.
  return m_plotStyles[at - 1];
}

// All or nothing: with styles A and B added, the names B, A give the order B, A, while B, X gives
// A, B again, since X is not found. A repeated name puts the same style at each of its positions.
void OvPsPlotStyleTableImpl::setAciTable(const OdArray<OdString>& names) {
  if (names.isEmpty()) {
    m_plotStyles = m_insertion;
    return;
  }
  // Built apart, so that a name missing halfway leaves no partly filled list behind.
  OvPsPlotStyleArray ordered;
  ordered.resize(names.size());
  for (OdUInt32 i = 0; i < names.size(); ++i) {
    auto it = m_index.find(names[i]);
    if (it == m_index.end()) {
      m_plotStyles = m_insertion;
      return;
    }
    ordered[i] = it->second;
  }
  m_plotStyles = ordered;
}

// Both tables then point to the same style objects, so an edit to a style shows in both. The
// module pointer is not copied: each table takes its own when it is constructed.
void OvPsPlotStyleTableImpl::copyContents(const OvPsPlotStyleTableImpl& other) {
  m_description = other.m_description;
  m_scaleFactor = other.m_scaleFactor;
  m_flags = other.m_flags;
  m_lineweights = other.m_lineweights;
  m_index = other.m_index;
  m_plotStyles = other.m_plotStyles;
}

OdRxObjectPtr OvPsPlotStyleTableImpl::clone() const {
  auto copy = OdRxObjectImpl<OvPsPlotStyleTableImpl>::createObject();
  copy->copyContents(*this);
  return OdRxObjectPtr(static_cast<OvPsPlotStyleTable*>(copy.get()));
}

void OvPsPlotStyleTableImpl::copyFrom(const OdRxObject* source) {
  const auto* other = dynamic_cast<const OvPsPlotStyleTableImpl*>(source);
  // A null source ends here too, as dynamic_cast of null gives null; the source's class is asked
  // for only when there is a source.
  if (!other) throw OdError_NotThatKindOfClass(source ? source->isA() : nullptr, desc());
  if (other != this) copyContents(*other);
}

// ---- standard lineweights -------------------------------------------------------------------------------

OvPsCustomLineweightTable::OvPsCustomLineweightTable()
    : m_lineweights{0.00, 0.05, 0.09, 0.10, 0.13, 0.15, 0.18, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45, 0.50,
                    0.53, 0.60, 0.65, 0.70, 0.80, 0.90, 1.00, 1.06, 1.20, 1.40, 1.58, 2.00, 2.11} {}
OvPsCustomLineweightTable::OvPsCustomLineweightTable(const OvPsCustomLineweightTable& source) = default;
OvPsCustomLineweightTable& OvPsCustomLineweightTable::operator=(const OvPsCustomLineweightTable& source) = default;
OvPsCustomLineweightTable::~OvPsCustomLineweightTable() = default;
// A reference to the member, valid only as long as this object. The 27 values ascend, and their
// count equals the number of weights the file reader fills.
const OdArray<double>& OvPsCustomLineweightTable::lineweights() const { return m_lineweights; }
