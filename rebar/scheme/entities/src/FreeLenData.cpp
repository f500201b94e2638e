/*
 * Keeps the length ranges of a bar and its segments and writes them as text. Entry 0 of the item
 * list stands for the whole bar and entry n + 1 for segment n, so the whole bar has to be added
 * first and each lookup shifts the segment number by one. The sign of the step works as a switch:
 * below zero there is no step to show, and segments are then named by their marks.
 */
#include "FreeLenData.h"

#include <cmath>
#include <cstring>
#include <set>

#include "MaskCodes.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

freeLenData::freeLenData() : m_word(u"po") {}

int freeLenData::addItem(double minimum, double maximum, int32_t mark) {
  Item item;
  item.mark = mark;
  item.minimum = minimum;
  item.maximum = maximum;
  m_items.append(item);
  return static_cast<int>(m_items.size()) - 1;
}

void freeLenData::setStep(double step) { m_step = step; }

void freeLenData::setWord(const char16_t* word) {
  if (word) m_word = word;
}

void freeLenData::setObliqueFlag(int segment, bool oblique) {
  // Segment -1 is the whole bar, and no index below it names an item.
  if (segment < 0 || segment >= static_cast<int>(m_items.size()) - 1) return;
  m_items[segment + 1].oblique = oblique;
}

namespace {
constexpr int kNumberChars = 300;

// One length as the format mode writes it.
std::u16string NumberText(UnitsAndInputs& units, int formatMode, double value) {
  char16_t text[kNumberChars] = {};
  switch (formatMode) {
    case 0:
    case 1:
    case 2:
    case 4: {
      static constexpr int kUnitType[5] = {1, 3, 4, 0, 2};
      units.rozmerProNacteniC(&value, text, -1, kUnitType[formatMode]);
      text[kNumberChars - 1] = u'\0';
      TrimTrailingZerosAnySeparator(text);
      break;
    }
    case 3:
      units.rozmerTextuKotyProNacteni(&value, text);
      text[kNumberChars - 1] = u'\0';
      break;
    // An unlisted mode leaves the text empty, so a range in that mode comes out as a bare dash.
    default:
      break;
  }
  return text;
}
}  // namespace

std::unique_ptr<char16_t[]> freeLenData::rangeText(UnitsAndInputs* units, int formatMode, int segment) const {
  const int count = static_cast<int>(m_items.size());
  if (!units || count == 0 || segment >= count - 1) return nullptr;
  const int k = segment < 0 ? 0 : segment + 1;
  const Item& item = m_items[k];
  std::u16string result;
  // Without a step a segment shows just its mark, such as X3 for mark 3, while the whole bar (k is
  // 0) still shows its range.
  if (m_step < 0.0 && k != 0) {
    result = u"X" + win::intToText(item.mark);
  } else {
    result = NumberText(*units, formatMode, item.minimum) + u"-" + NumberText(*units, formatMode, item.maximum);
    if (m_step >= 0.0)
      result += u"(" + m_word + u" " + NumberText(*units, formatMode, std::fabs(m_step)) + u")";
  }
  std::unique_ptr<char16_t[]> text(new char16_t[result.size() + 1]);
  std::memcpy(text.get(), result.c_str(), (result.size() + 1) * sizeof(char16_t));
  return text;
}

bool freeLenData::obliqueLabels(int segment, char16_t* first, char16_t* second) const {
  const int count = static_cast<int>(m_items.size());
  // Segment -1 is the whole bar, which has no legs, and no index below it names an item.
  if (!first || !second || segment < 0 || segment >= count - 1 || m_items[segment + 1].mark == 0) return false;
  const int k = segment + 1;
  const Item& item = m_items[k];
  std::set<int32_t> marks;
  int64_t oblique = 0;
  // Oblique segments are ranked by mark, then by position. With marks 1, 2, 2 and the first and
  // third segment oblique, the third sees two distinct marks and one oblique segment ahead of it:
  // v is 4 and its labels are X5 and X6. The first gets X3 and X4.
  for (int j = 1; j < count; ++j) {
    const Item& other = m_items[j];
    if (other.mark == 0) continue;
    marks.insert(other.mark);
    if (other.oblique && (other.mark < item.mark || (other.mark == item.mark && j < k))) ++oblique;
  }
  const int64_t v = static_cast<int64_t>(marks.size()) + 2 * oblique;
  win::formatToBuffer(first, kLabelChars, u"X%lld", static_cast<long long>(v + 1));
  win::formatToBuffer(second, kLabelChars, u"X%lld", static_cast<long long>(v + 2));
  return true;
}
