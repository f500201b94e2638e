// The lengths of a free-length mark, whose bars differ in some segments: for the whole bar and for each
// variable segment the smallest and the largest length, and the one step between consecutive lengths when
// there is one. The scheme writes range texts or table labels (X1, X2...) from it. Kept in memory only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "OdArray.h"
#include "PvReoBarSummaryApi.h"

class UnitsAndInputs;

class PVREOBARSUMMARY_API freeLenData {
public:
  struct Item {
    int32_t mark = 0;  // group of the variable segment (0 for the whole bar); equal marks share a label
    double minimum = 0.0;
    double maximum = 0.0;
    bool oblique = false;  // shown oblique: its two legs get labels of their own
  };

  // Room each of obliqueLabels' buffers needs: "X" and any Int32, terminated.
  static constexpr int kLabelChars = 16;

  // No items, no step, the word "po".
  freeLenData();

  // Item 0 is the whole bar, item i + 1 the variable segment i of the outline. The index of the new item.
  int addItem(double minimum, double maximum, int32_t mark);
  // Negative when the lengths do not follow one step.
  void setStep(double step);
  // The word before the step; a null text keeps the word.
  void setWord(const char16_t* word);
  // The oblique flag of segment i's item; nothing for an index that names no item.
  void setObliqueFlag(int segment, bool oblique);

  // The lengths of segment i (any negative i: the whole bar) in the format mode (0, 1, 2, 4 display units
  // 1, 3, 4, 2 trimmed; 3 as a dimension text; any other leaves the numbers empty): "min-max", followed by
  // "(word step)" when there is a step; a segment's label when there is none. Null without units or for a
  // segment without item.
  std::unique_ptr<char16_t[]> rangeText(UnitsAndInputs* units, int formatMode, int segment) const;
  // The labels of the two legs of oblique segment i, after every group label, two per oblique segment in
  // the order of mark and index; each buffer takes kLabelChars. False, and nothing written, for a missing
  // buffer, a segment without item or the item of mark 0.
  bool obliqueLabels(int segment, char16_t* first, char16_t* second) const;

  const OdArray<Item>& items() const { return m_items; }
  double step() const { return m_step; }
  const std::u16string& word() const { return m_word; }

private:
  OdArray<Item> m_items;
  double m_step = -1.0;
  std::u16string m_word;
};
