// The script queue (docs/scripts.md).
#include <cerrno>
#include <deque>
#include <fstream>
#include <iterator>

#include "HostImpl.h"
#include "HostScript.h"
#include "HostWindows.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/text.h"

namespace ovhost {
namespace {

struct Queue {
  std::deque<ScriptLine> lines;
  std::function<bool(std::u16string&)> feeder;
  std::deque<std::vector<std::u16string>> dialogs;
  int fedLines = 0;
  int directiveFailures = 0;
  bool bad = false;
};

Queue& queue() {
  static Queue q;
  return q;
}

std::u16string trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t' || s[b] == u'\r')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t' || s[e - 1] == u'\r')) --e;
  return std::u16string(s.substr(b, e - b));
}

bool pull(ScriptLine& out) {
  Queue& q = queue();
  if (q.lines.empty() && q.feeder) {
    std::u16string text;
    if (q.feeder(text)) q.lines.push_back({text, u"input", ++q.fedLines});
  }
  if (q.lines.empty()) return false;
  out = std::move(q.lines.front());
  q.lines.pop_front();
  return true;
}

const struct {
  const char16_t* name;
  int id;
} kMsgBoxAnswers[] = {{u"OK", IDOK},   {u"CANCEL", IDCANCEL}, {u"ABORT", IDABORT},
                      {u"RETRY", IDRETRY}, {u"IGNORE", IDIGNORE}, {u"YES", IDYES},
                      {u"NO", IDNO},     {u"TRYAGAIN", IDTRYAGAIN}, {u"CONTINUE", IDCONTINUE}};

int msgBoxAnswer(const std::u16string& word) {
  std::u16string upper = win::toUpper(word);
  for (const auto& n : kMsgBoxAnswers)
    if (upper == n.name) return n.id;
  // A number beyond 32 bits is refused, not cut down to some other button.
  const char16_t* end = nullptr;
  errno = 0;
  int32_t v = win::parseLong(word.c_str(), &end, 10);
  bool whole = !word.empty() && end == word.c_str() + word.size() && errno != ERANGE;
  return whole && v > 0 ? v : 0;
}

void reportBad(const ScriptLine& line, const char* why) {
  std::fprintf(stderr, "%s:%d: %s: %s\n", win::utf16ToUtf8(line.source).c_str(), line.line, why,
               win::utf16ToUtf8(line.text).c_str());
}

// A block refused as it was set up is a failed command, told where the block begins.
void reportBlockFailure(const ScriptLine& line) {
  if (!takeBlockFailure()) return;
  ++queue().directiveFailures;
  std::fprintf(stderr, "%s:%d: %s\n", win::utf16ToUtf8(line.source).c_str(), line.line,
               win::utf16ToUtf8(host().lastFailure).c_str());
}

// A block the script does not close: the script is bad (the lines up to its end still run).
void reportUnclosed(const ScriptLine& line, const char* why) {
  reportBad(line, why);
  queue().bad = true;
}

// The lines of a block up to its "!end" (comment lines dropped); false when the script ends first.
bool readBlock(std::vector<ScriptLine>& block) {
  ScriptLine inner;
  while (pull(inner)) {
    std::u16string it = trim(inner.text);
    if (win::toUpper(it) == u"!END") return true;
    if (!it.empty() && it[0] != u';') {
      inner.text = it;
      block.push_back(std::move(inner));
    }
  }
  return false;
}

bool readBlock(std::vector<std::u16string>& block) {
  std::vector<ScriptLine> lines;
  const bool closed = readBlock(lines);
  for (ScriptLine& l : lines) block.push_back(std::move(l.text));
  return closed;
}

// Handles comments and directives at the head of the queue; false when nothing else is left.
bool settle(ScriptLine& out) {
  for (;;) {
    if (!pull(out)) return false;
    std::u16string t = trim(out.text);
    if (!t.empty() && t[0] == u';') continue;
    if (t.size() > 1 && t[0] == u'!') {
      std::u16string upper = win::toUpper(t);
      if (upper.rfind(u"!MSGBOX", 0) == 0) {
        int answer = msgBoxAnswer(trim(t.substr(7)));
        if (answer)
          win::msgBoxPushAnswer(answer);
        else
          reportBad(out, "unknown message-box answer");
        continue;
      }
      if (upper.rfind(u"!WINDOW", 0) == 0) {
        // By template, by caption in quotes, or * for the frontmost modeless window.
        const std::u16string target = trim(t.substr(7));
        std::vector<std::u16string> block;
        if (!readBlock(block)) reportUnclosed(out, "window block without !end");
        bool ran;
        if (target == u"*") ran = runWindowBlockByCaption(target, block);
        else if (target.size() >= 2 && target.front() == u'"' && target.back() == u'"')
          ran = runWindowBlockByCaption(target.substr(1, target.size() - 2), block);
        else ran = runWindowBlock(win::toInt(target.c_str()), block);
        if (!ran) reportBad(out, "window block while no command waits for input");
        reportBlockFailure(out);
        continue;
      }
      if (upper == u"!AUTO") {
        std::vector<ScriptLine> block;
        if (!readBlock(block)) reportUnclosed(out, "automation block without !end");
        if (host().commandNames.empty()) {
          // At the prompt the block is one undo step, as a window's action there is; inside a command
          // its changes are the command's.
          WindowStep step(u"#AUTOMATION");
          if (!step.refused()) queue().directiveFailures += runAutoBlock(block);
          reportBlockFailure(out);
        } else {
          queue().directiveFailures += runAutoBlock(block);
        }
        continue;
      }
      if (upper == u"!DIALOG") {
        std::vector<std::u16string> block;
        if (!readBlock(block)) reportUnclosed(out, "dialog block without !end");
        queue().dialogs.push_back(std::move(block));
        continue;
      }
    }
    out.text = t;
    return true;
  }
}

}  // namespace

void scriptAppend(std::u16string_view text, std::u16string_view source) {
  host().promptsAfterScript = 0;  // more script: the prompts met after its end count anew
  host().dialogsWithoutBlock = 0;
  int n = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find(u'\n', pos);
    if (nl == std::u16string_view::npos) {
      if (pos < text.size()) queue().lines.push_back({std::u16string(text.substr(pos)), std::u16string(source), ++n});
      break;
    }
    queue().lines.push_back({std::u16string(text.substr(pos, nl - pos)), std::u16string(source), ++n});
    pos = nl + 1;
  }
}

bool scriptAppendFile(const std::u16string& path, std::u16string& error) {
  std::ifstream in(win::hostPath(path), std::ios::binary);
  if (!in) {
    error = u"cannot read the script " + path;
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  scriptAppend(win::utf8ToUtf16(bytes), path);
  return true;
}

void scriptPushFront(const std::vector<std::u16string>& lines) {
  if (!lines.empty()) host().promptsAfterScript = host().dialogsWithoutBlock = 0;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) queue().lines.push_front({*it, u"queued", 0});
}

bool scriptHasQueuedFront() {
  const auto& lines = queue().lines;
  return !lines.empty() && lines.front().source == u"queued";
}

void scriptSetFeeder(std::function<bool(std::u16string&)> feeder) { queue().feeder = std::move(feeder); }

int scriptDirectiveFailures() { return queue().directiveFailures; }
bool scriptWasBad() { return queue().bad; }

std::u16string msgBoxAnswerName(int id) {
  for (const auto& n : kMsgBoxAnswers)
    if (n.id == id) return n.name;
  return win::utf8ToUtf16(std::to_string(id));
}

void scriptClear() {
  host().promptsAfterScript = 0;
  host().dialogsWithoutBlock = 0;
  queue().directiveFailures = 0;
  queue().bad = false;
  queue().lines.clear();
  queue().dialogs.clear();
  queue().feeder = nullptr;
}

bool scriptNext(ScriptLine& line) {
  pumpWaitingMessages();
  if (!settle(line)) return false;
  host().dialogsWithoutBlock = 0;
  return true;
}

bool scriptPeek(ScriptLine& line) {
  if (!settle(line)) return false;
  queue().lines.push_front(line);
  return true;
}

bool scriptExhausted() {
  ScriptLine l;
  return !scriptPeek(l);
}

bool takeDialogActions(std::vector<std::u16string>& actions) {
  // A block placed before the command that opens the dialog may still be ahead in the queue.
  if (queue().dialogs.empty()) {
    ScriptLine l;
    scriptPeek(l);
  }
  if (queue().dialogs.empty()) {
    // The dialog is cancelled. A command that shows it again on Cancel (as a user's Cancel may well do) would
    // do so for ever, taking no line of script: a thousand in a row end the run.
    if (++host().dialogsWithoutBlock > kUnansweredInARow) {
      const std::u16string name = host().commandNames.empty() ? u"" : host().commandNames.back() + u" ";
      endStuckRun(u"The script has no dialog block for a dialog that the command " + name +
                  u"keeps showing again on Cancel");
    }
    return false;
  }
  host().dialogsWithoutBlock = 0;
  actions = std::move(queue().dialogs.front());
  queue().dialogs.pop_front();
  return true;
}

size_t pendingDialogBlocks() { return queue().dialogs.size(); }

bool isEscape(std::u16string_view text) {
  std::u16string t = win::toUpper(trim(text));
  // The escape character as a module sends it to the command line counts as the key.
  return t == u"^C" || t == u"<ESC>" || t == u"\x1b";
}

}  // namespace ovhost
