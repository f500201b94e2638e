// The cut view dialog library for the tests, under its real file name. Each call is logged to the host's
// output with its record and answers as the next word of ORVA_CUT_DLG tells: a number is the answer;
// "plane" (the drawing dialog) calls GetCutPlane and answers 14; "cuts" calls Get3DCuts, gives the names
// back through SetFormworkCuts, twice as the dialog does at OK after a pick, and answers 14; the edit sheet
// takes "scale=<n>" and "description=<text>" as a change. With no word left the drawing dialog answers 2
// (Cancel), the others 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BarCutVisibility.h"
#include "CCutViewData.h"
#include "win/module.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The words taken so far, kept in the process's environment: the commands load and free the library
// for each dialog.
size_t takenWords() {
  const char* taken = std::getenv("ORVA_CUT_DLG_TAKEN");
  return taken ? std::strtoul(taken, nullptr, 10) : 0;
}

std::string nextWord() {
  size_t next = takenWords();
  struct Keep {
    size_t& next;
    ~Keep() { setenv("ORVA_CUT_DLG_TAKEN", std::to_string(next).c_str(), 1); }
  } keep{next};
  const char* given = std::getenv("ORVA_CUT_DLG");
  if (!given) return {};
  std::vector<std::string> words;
  std::string word;
  for (const char* c = given;; ++c) {
    if (*c == ' ' || *c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (!*c) break;
    } else {
      word += *c;
    }
  }
  return next < words.size() ? words[next++] : std::string();
}

template <class F>
F bound(const char* name) {
  HMODULE module = GetModuleHandleW(u"PvReoCutView.orx");
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

std::string handle(const OdDbObjectId& id) { return id.isNull() ? "none" : win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

void logRecord(const char* entry, const CCutViewData* d, int answer) {
  if (!d) {
    std::printf("%s record none answer %d\n", entry, answer);
  } else {
    std::printf("%s formwork %s cut %s source %s line %.1f,%.1f,%.1f-%.1f,%.1f,%.1f depth %.1f,%.1f,%.1f answer %d\n",
                entry, handle(d->formworkId).c_str(), handle(d->formworkCutId).c_str(),
                handle(d->sourceCutViewId).c_str(), d->cutStart.x, d->cutStart.y, d->cutStart.z, d->cutEnd.x,
                d->cutEnd.y, d->cutEnd.z, d->depthVector.x, d->depthVector.y, d->depthVector.z, answer);
  }
  std::fflush(stdout);
}

std::vector<std::u16string> g_names;
BarCutVisibilityData* g_visibility = nullptr;
unsigned g_selections = 0;
void takeName(const char16_t* name) {
  g_names.emplace_back(name ? name : u"");
  std::printf("Get3DCuts name %s\n", win::utf16ToUtf8(name ? name : u"").c_str());
}

}  // namespace

EXPORT int32_t CutDlg(CCutViewData* data) {
  const std::string word = nextWord();
  const int answer = word.empty() ? 1 : std::atoi(word.c_str());
  logRecord("CutDlg", data, answer);
  return answer;
}

EXPORT void EndCutDlg() {
  g_visibility = nullptr;
  std::printf("EndCutDlg\n");
  std::fflush(stdout);
}

EXPORT int32_t DrawCutDlg(CCutViewData* data) {
  const std::string word = nextWord();
  int answer = 2;
  if (word == "plane") {
    auto getCutPlane = bound<int32_t (*)()>("GetCutPlane");
    const int32_t picked = getCutPlane ? getCutPlane() : -1;
    std::printf("GetCutPlane %d\n", picked);
    answer = picked == 1 ? 14 : 2;
  } else if (word == "cuts") {
    auto get3DCuts = bound<int32_t (*)(void (*)(const char16_t*))>("Get3DCuts");
    auto setFormworkCuts = bound<void (*)(const char16_t*)>("SetFormworkCuts");
    g_names.clear();
    const int32_t picked = get3DCuts ? get3DCuts(takeName) : -1;
    std::printf("Get3DCuts %d\n", picked);
    if (picked == 0) answer = -1;
    else if (setFormworkCuts && !g_names.empty()) {
      for (int twice = 0; twice < 2; ++twice)
        for (const std::u16string& name : g_names) setFormworkCuts(name.c_str());
      answer = 14;
    }
  } else if (!word.empty()) {
    answer = std::atoi(word.c_str());
  }
  logRecord("DrawCutDlg", data, answer);
  return answer;
}

// A word "scale=<n>" or "description=<text>" changes that field and sets its same-value flag, answering 1.
EXPORT int32_t CutDlgEdit(CCutViewData* data, int32_t textsOnly) {
  const std::string word = nextWord();
  int answer = 1;
  if (data && word.rfind("scale=", 0) == 0) {
    data->scale = std::atof(word.c_str() + 6);
    data->sameValue[1] = true;
  } else if (data && word.rfind("description=", 0) == 0) {
    const std::u16string text = win::utf8ToUtf16(word.substr(12));
    size_t i = 0;
    for (; i < text.size() && i + 1 < CCutViewData::kTextLength; ++i) data->description[i] = text[i];
    data->description[i] = u'\0';
    data->sameValue[6] = true;
  } else if (!word.empty()) {
    answer = std::atoi(word.c_str());
  }
  if (data)
    std::printf("CutDlgEdit texts-only %d same scale %d description %d name %d show-name %d\n", textsOnly,
                data->sameValue[1], data->sameValue[6], data->sameValue[30], data->showName);
  logRecord("CutDlgEdit", data, answer);
  return answer;
}

// The visibility dialog: the words up to the next "pick" press its buttons, when it comes up and after
// each further pick pass: "hide", "show", "all" (show the whole view), "others" (hide the others), "use"
// (the drawing type 1 for the selection), "undo", "exit" (OK). Each is logged with the undo state.
namespace {

void pressButtons() {
  for (std::string word = nextWord(); !word.empty() && word != "pick"; word = nextWord()) {
    if (word == "hide" || word == "show" || word == "all" || word == "others") {
      if (auto set = bound<void (*)(uint8_t, uint8_t)>("SetVisibility"))
        set(word == "show" || word == "all", word == "all" || word == "others");
    } else if (word == "use") {
      g_visibility->barDrawType = 1;
      if (auto use = bound<void (*)()>("SetVisibilityUse")) use();
    } else if (word == "undo") {
      if (auto undo = bound<void (*)()>("SetVisibilityUndo")) undo();
    } else if (word == "exit") {
      if (auto exit = bound<int32_t (*)()>("SetVisibilityExit")) exit();
    }
    std::printf("Visibility %s undo %d steps %u\n", word.c_str(), g_visibility->undoAvailable,
                static_cast<unsigned>(g_visibility->steps.size()));
    std::fflush(stdout);
    if (word == "exit") break;
  }
}

unsigned selections(const BarCutVisibilityData* record) {
  unsigned n = 0;
  for (const BarCutVisibilityStep& step : record->steps) n += step.kind == BarCutVisibilityStep::kSelection;
  return n;
}

}  // namespace

EXPORT int32_t VisibilityInCutDlg(BarCutVisibilityData* record) {
  g_visibility = record;
  g_selections = record ? selections(record) : 0;
  std::printf("VisibilityInCutDlg selections %u\n", g_selections);
  std::fflush(stdout);
  if (record) pressButtons();
  return 1;
}

EXPORT void UpdateVisDlg() {
  // After a further pick pass: its buttons.
  if (!g_visibility || g_visibility->state != 0 || selections(g_visibility) <= g_selections) return;
  g_selections = selections(g_visibility);
  std::printf("UpdateVisDlg selections %u\n", g_selections);
  std::fflush(stdout);
  pressButtons();
}
