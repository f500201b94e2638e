// Bar settings changed, and the bar dialog library's solve warnings answered, for the length of a test scope.
#pragma once

#include "CallFunctions.h"
#include "TZDataBar.h"
#include "bar_dialogs.h"

// Segments shorter than the minimum raise 355 while the scope lasts.
class ShortSegmentWarning {
public:
  explicit ShortSegmentWarning(double minimum) : m_saved(CallGetDataBar()->MinLenSectBar) {
    CallGetDataBar()->MinLenSectBar = minimum;
  }
  ~ShortSegmentWarning() { CallGetDataBar()->MinLenSectBar = m_saved; }

private:
  double m_saved;
};

// The solve warnings' question (ErrBar) of the bar dialog library: a Yes/No box with the warning's text
// between "The following item will be changed:" and "Do you want to continue?".
inline bool IsSolveWarning(const std::u16string& question) {
  return question.rfind(DbText(5137) + u"\n", 0) == 0;
}
// The warning's text id of such a question, -1 for another text.
inline int32_t SolveWarningId(const std::u16string& question) {
  for (int32_t id : {5339, 5340, 5341})
    if (question == DbText(5137) + u"\n" + DbText(id) + u"\n" + DbText(5138)) return id;
  return -1;
}

// The bar dialog library while the scope lasts, its solve warnings' questions answered one at a time.
class Dialogs {
public:
  // The answer of the next question; the questions before are forgotten.
  void answer(int32_t a) { m_library.answer({a}); }
  int32_t asked() const { return static_cast<int32_t>(m_library.questions().size()); }
  // The warning's text id of the last question (0 when none was asked, -1 for another text).
  int32_t text() const {
    const std::vector<std::u16string> asked = m_library.questions();
    return asked.empty() ? 0 : SolveWarningId(asked.back());
  }
  bool loaded() const { return m_library.loaded(); }

private:
  BarDialogs m_library;
};
