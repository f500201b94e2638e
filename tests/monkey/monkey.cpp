// The command monkey: Orva.exe with the rebar application's loader (every rebar plug-in, as the main
// road starts it) and the probe plug-in, on one of the road's drawings, typed random user steps from a
// seed: every registered command with random picks, points, keywords, numbers, Enter and Escape, dialogs
// answered with random actions, U, UNDO n and REDO. After each step the host must answer within a time
// limit; every few steps the drawing is saved, read back strictly and audited (the probe's MKAUDIT and
// ezdxf's audit of its DXF), undone to where it was opened and compared object by object with it, then
// closed and opened again.
//
//   road_monkey road <dir>                      the road's drawings and a drawing of a few hundred bars in <dir>
//   road_monkey run --road <dir> --drawing <name.dwg> --seed <n> [--steps <n>] [--save-every <n>]
//              [--found <dir>] [--coverage <file>] [--step-seconds <s>]
//   road_monkey ci --road <dir>                 a few fixed seeds on every drawing
//   road_monkey replay --road <dir> <script.scr | folder>...
//
// A failing run prints its seed and steps, takes steps out while it still fails the same way, and writes
// what is left to <found>/<drawing>-<seed>.scr; replay runs such scripts with the same checks.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kRoadDrawings[] = {"place-bar.dwg", "cut-view.dwg", "bar-table.dwg", "copy-element.dwg",
                                     "edit-bar.dwg", "many-bars.dwg"};

// The deliverables' folder: the build's, or ORVA_BIN's when set (a run over another build of the tree).
std::string binDir() {
  const char* bin = std::getenv("ORVA_BIN");
  return bin && *bin ? bin : ORVA_BIN_DIR;
}

// The installation's files the build makes that the folder lacks, and the probe when it is missing: a host
// without a plug-in answers its commands "Unknown command", so that steps would pass without being played.
std::vector<std::string> missingFromInstallation() {
  std::vector<std::string> missing;
  const fs::path bin = binDir();
  std::istringstream names(MONKEY_INSTALLATION);
  for (std::string name; std::getline(names, name, ',');)
    if (!name.empty() && !fs::exists(bin / name)) missing.push_back(name);
  if (!fs::exists(MONKEY_PROBE)) missing.push_back(MONKEY_PROBE);
  return missing;
}

bool installationComplete() {
  const std::vector<std::string> missing = missingFromInstallation();
  if (missing.empty()) return true;
  std::cerr << "monkey: " << binDir() << " lacks " << missing.size() << " of the installation's files:";
  for (size_t i = 0; i < missing.size() && i < 20; ++i) std::cerr << " " << missing[i];
  if (missing.size() > 20) std::cerr << " ...";
  std::cerr << " (build the whole tree, or the monkey's target, which makes them)\n";
  return false;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- one host process, typed into through a pipe

class Host {
public:
  ~Host() { stop(); }

  bool start(const fs::path& work) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    const std::string bin = binDir();
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(in[0]); close(in[1]); close(out[0]); close(out[1]);
      if (chdir(work.c_str()) != 0) _exit(127);
      const std::string w = work.string();
      setenv("ORVA_REGISTRY", (w + "/registry.db").c_str(), 1);
      setenv("ORVA_UI_SNAPSHOTS", w.c_str(), 1);
      setenv("TZRCBIN", (w + "/BIN").c_str(), 1);
      setenv("TZRCUDAT", w.c_str(), 1);
      setenv("TZRCDAT", w.c_str(), 1);
      setenv("ORVA_MSGBOX_LOG", (w + "/msgbox.log").c_str(), 1);
      unsetenv("ORVA_HOST_LOG");
      unsetenv("ORVA_UI_LOG");
      const std::string host = bin + "/Orva.exe", loader = bin + "/PvReoConcrete.orx", probe = MONKEY_PROBE;
      execl(host.c_str(), host.c_str(), "/nologo", "/ld", loader.c_str(), "/ld", probe.c_str(), (char*)nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);
    return true;
  }

  void send(const std::string& text) {
    if (in_ < 0) return;
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(in_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += size_t(n);
    }
  }

  enum Wait { kGot, kTimeout, kExited };
  // Waits until `token` appears in what the host printed after `from`; its position in *at.
  Wait waitFor(const std::string& token, size_t from, double seconds, size_t* at = nullptr) {
    if (std::getenv("MONKEY_ECHO")) std::cerr << "[waiting for " << token << "]\n";
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      size_t found = output_.find(token, from);
      if (found != std::string::npos) {
        if (at) *at = found;
        return kGot;
      }
      if (exited()) return kExited;
      const auto now = std::chrono::steady_clock::now();
      if (now >= end) return kTimeout;
      pollfd p{out_, POLLIN, 0};
      const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) + 1;
      poll(&p, 1, std::min(ms, 200));
      drain();
    }
  }

  bool exited() {
    if (pid_ <= 0) return true;
    drain();
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      pid_ = -1;
      drain();
      return true;
    }
    return false;
  }

  // Ends the session: QUIT, then a kill if it does not go.
  void stop(double seconds = 20) {
    if (in_ >= 0) {
      send("\nQUIT\n");
      close(in_);
      in_ = -1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!exited() && std::chrono::steady_clock::now() < end) usleep(20000);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      pid_ = -1;
      killed_ = true;
    }
    if (out_ >= 0) {
      drain();
      close(out_);
      out_ = -1;
    }
  }

  const std::string& output() const { return output_; }
  int status() const { return status_; }
  bool killed() const { return killed_; }

private:
  void drain() {
    if (out_ < 0) return;
    char buffer[65536];
    for (;;) {
      ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      if (std::getenv("MONKEY_ECHO")) std::cerr.write(buffer, n);
      output_.append(buffer, size_t(n));
    }
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  int status_ = 0;
  bool killed_ = false;
  std::string output_;
};

// ---- what the monkey types

struct Entity {
  std::string handle;
  double x = 0, y = 0, size = 0;
};

struct Step {
  std::string command;  // what the step runs, for the coverage count ("" for none)
  std::vector<std::string> lines;
};

// Commands the monkey leaves to its own checks: they end the session or its drawing.
const std::set<std::string> kHarnessCommands = {"QUIT", "CLOSE"};

std::string number(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

class Generator {
public:
  Generator(uint64_t seed, std::vector<std::string> commands) : rng_(seed), commands_(std::move(commands)) {}

  Step next(const std::vector<Entity>& entities, const std::string& scratch) {
    entities_ = &entities;
    Step step;
    const int kind = pick(100);
    if (kind < 8) {
      step.command = "U";
      step.lines = {"U"};
      return step;
    }
    if (kind < 13) {
      step.command = "UNDO";
      step.lines = {"UNDO", std::to_string(1 + pick(6))};
      return step;
    }
    if (kind < 18) {
      step.command = "REDO";
      step.lines = {"REDO"};
      return step;
    }
    if (pick(100) < 67) dialog(step.lines);
    if (pick(100) < 10) step.lines.push_back("!msgbox " + oneOf({"OK", "CANCEL", "YES", "NO", "RETRY", "IGNORE"}));
    step.command = commands_[pick(int(commands_.size()))];
    // Commands of documents and files run on the monkey's own scratch names; a drawing opened or made is
    // closed again in the same step.
    if (step.command == "NEW") {
      step.lines.insert(step.lines.end(), {"NEW", "LINE", "0,0", "10,10", "", "CLOSE"});
      return step;
    }
    if (step.command == "OPEN" || step.command == "DXFIN") {
      step.lines.insert(step.lines.end(), {"DXFOUT", scratch + ".dxf", step.command, scratch + ".dxf"});
      answers(step.lines, pick(3));
      step.lines.push_back("CLOSE");
      return step;
    }
    if (step.command == "SAVE" || step.command == "SAVEAS" || step.command == "DXFOUT" || step.command == "PNGOUT" ||
        step.command == "DGNOUT") {
      step.lines.insert(step.lines.end(), {step.command, scratch + (step.command == "DXFOUT" ? ".dxf" : step.command == "PNGOUT" ? ".png" : step.command == "DGNOUT" ? ".dgn" : ".dwg")});
      answers(step.lines, pick(3));
      return step;
    }
    if (step.command == "QSAVE" || step.command == "DOCSWITCH") {
      // QSAVE writes the drawing over the opened copy; DOCSWITCH to the start-up drawing and back.
      if (step.command == "QSAVE") step.lines.push_back("QSAVE");
      else step.lines.insert(step.lines.end(), {"DOCSWITCH", "Drawing1.dwg"});
      return step;
    }
    step.lines.push_back(step.command);
    answers(step.lines, pick(9));
    return step;
  }

private:
  int pick(int n) { return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  std::string oneOf(std::initializer_list<const char*> list) { return *(list.begin() + pick(int(list.size()))); }

  const Entity* entity() {
    if (entities_->empty()) return nullptr;
    return &(*entities_)[size_t(pick(int(entities_->size())))];
  }
  std::string pointNear() {
    const Entity* e = entity();
    if (!e) return number(real(-1000, 1000)) + "," + number(real(-1000, 1000));
    const double r = std::max(e->size, 1.0);
    return number(e->x + real(-r, r) / 2) + "," + number(e->y + real(-r, r) / 2);
  }
  std::string pointOnNothing() {
    return oneOf({"1e6,1e6", "-1e6,3e5", "0,0", "1e12,-1e12"});
  }

  void answers(std::vector<std::string>& lines, int count) {
    for (int i = 0; i < count; ++i) {
      const int kind = pick(20);
      const Entity* e = entity();
      switch (kind) {
        case 0: case 1: case 2:
          lines.push_back(e ? "#" + e->handle : pointNear());
          break;
        case 3:
          lines.push_back(e ? "#" + e->handle + " " + pointNear() : pointNear());
          break;
        case 4: case 5:
          lines.push_back(pointNear());
          break;
        case 6:
          lines.push_back(pointOnNothing());
          break;
        case 7:
          lines.push_back(oneOf({"ALL", "L", "P"}));
          break;
        case 8:
          lines.push_back(std::string(pick(2) ? "W " : "C ") + pointNear() + " " + pointNear());
          break;
        case 9: case 10:
          lines.push_back(oneOf({"Yes", "No", "Undo", "All", "Back", "Exit", "Options", "Row", "Bar",
                                 "Cut", "Left", "Right", "Top", "Bottom", "Continue", "Next", "Edit", "Default"}));
          break;
        case 11:
          lines.push_back(std::string(1, char('A' + pick(26))));
          break;
        case 12: case 13:
          lines.push_back(oneOf({"0", "1", "-1", "2.5", "100", "1e9", "-1e9", "1e-9", "360", "7", "-0", "65536"}));
          break;
        case 14: case 15:
          lines.push_back("");
          break;
        case 16:
          lines.push_back("^C");
          break;
        case 17:
          lines.push_back("drag " + pointNear());
          break;
        case 18:
          lines.push_back(oneOf({"text", "Mark 1", "\"\"", "%%c12", "x"}));
          break;
        default:
          lines.push_back("@" + number(real(-500, 500)) + "," + number(real(-500, 500)));
          break;
      }
    }
  }

  void dialog(std::vector<std::string>& lines) {
    lines.push_back("!dialog");
    const int count = 1 + pick(4);
    for (int i = 0; i < count; ++i) {
      const std::string id = std::to_string(pick(5) == 0 ? 1 + pick(2) : 1000 + pick(60));
      switch (pick(10)) {
        case 0: lines.push_back("click " + id); break;
        case 1: lines.push_back("type " + id + " \"" + oneOf({"0", "12", "-5", "1e9", "abc", ""}) + "\""); break;
        case 2: lines.push_back("check " + id + " " + std::to_string(pick(2))); break;
        case 3: lines.push_back("select " + id + " " + std::to_string(pick(6))); break;
        case 4: lines.push_back("tab " + std::to_string(pick(4))); break;
        case 5: lines.push_back("answer " + oneOf({"ok", "cancel", "yes", "no"})); break;
        case 6: lines.push_back("key " + id + " " + oneOf({"enter", "esc", "tab", "delete", "down"})); break;
        case 7: lines.push_back("file cancel"); break;
        default: break;
      }
    }
    lines.push_back(oneOf({"ok", "cancel", "ok", "cancel", "key 1 enter"}));
    lines.push_back("!end");
  }

  std::mt19937_64 rng_;
  std::vector<std::string> commands_;
  const std::vector<Entity>* entities_ = nullptr;
};

// ---- one run: a drawing, a list of steps, the checks

struct Fault {
  std::string kind;    // "", crash, hang, exit, lost, audit, ezdxf, undo, start
  std::string detail;  // what was seen
  int step = 0;        // the step after which it was seen (0: at the start)
  explicit operator bool() const { return !kind.empty(); }
};

struct Options {
  fs::path road;
  std::string drawing = "place-bar.dwg";
  uint64_t seed = 1;
  int steps = 100;
  int saveEvery = 25;
  double stepSeconds = 30;
  fs::path found;
  fs::path coverage;
  double shrinkMinutes = 10;
  bool verbose = false;
};

bool haveEzdxf() {
  static const int have = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0 ? 1 : 0;
  return have == 1;
}

// The run's own folder: the road's data and registry and a copy of the drawing.
fs::path prepareWork(const Options& o, const std::string& tag) {
  fs::path work = fs::temp_directory_path() / ("orva-monkey-" + std::to_string(getpid()) + "-" + tag);
  fs::remove_all(work);
  fs::create_directories(work / "BIN");
  for (const char* f : {"registry.db", "TTvary.dat", "CSNTMSDS.DAT"})
    if (fs::exists(o.road / f)) fs::copy_file(o.road / f, work / f);
  for (const auto& f : fs::directory_iterator(o.road / "BIN")) fs::copy_file(f.path(), work / "BIN" / f.path().filename());
  fs::copy_file(o.road / o.drawing, work / o.drawing);
  return work;
}

class Session {
public:
  Session(const Options& o, const fs::path& work) : o_(o), work_(work) {}

  // Starts the host on the drawing; the commands it has in *commands when asked.
  Fault open(std::vector<std::string>* commands) {
    if (!host_.start(work_)) return {"start", "the host could not be started", 0};
    current_ = (work_ / o_.drawing).string();
    std::string lines = "OPEN\n" + current_ + "\n";
    if (commands) lines += "COMMANDS\n\nCOMMANDS\nORVA\n";
    host_.send(lines);
    if (Fault f = mark(0, 120)) return f;
    if (commands) {
      std::istringstream in(host_.output());
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string group, global, local, flags;
        if (!(words >> group >> global >> local >> flags) || words.rdbuf()->in_avail() > 0) continue;
        if (flags.find_first_not_of("0123456789") != std::string::npos || group == "MONKEY" || group == "Command:") continue;
        if (global.rfind("MK", 0) == 0 || kHarnessCommands.count(global)) continue;
        if (std::find(commands->begin(), commands->end(), global) == commands->end()) commands->push_back(global);
      }
    }
    return snap(0);
  }

  // One step's lines, then Escapes and a mark: the host must answer within the time limit. A script's step
  // may compare on its own (MKCOMPARE with the start, MKCOMPARE2 with what MKSNAP2 kept: REDO's result);
  // a difference there is a fault of that step.
  Fault play(const Step& step, int index) {
    std::string text;
    for (const std::string& line : step.lines) text += line + "\n";
    const size_t from = host_.output().size();
    host_.send(text);
    if (Fault f = mark(index, o_.stepSeconds)) return f;
    const std::string said = host_.output().substr(from);
    if (said.find("MK-COMPARE-FAIL") != std::string::npos)
      return {"undo", excerpt(said, "MK-DIFF") + excerpt(said, "MK-COMPARE"), index};
    return {};
  }

  // Saved, read back strictly and audited, undone to where it was opened and compared, closed and opened.
  // A fault of the saved drawing or of the undo is given back after the drawing is opened again, so that
  // a run can go on past a fault known to be open.
  Fault checkpoint(int index) {
    const std::string file = (work_ / ("saved-" + std::to_string(index) + ".dwg")).string();
    size_t from = host_.output().size();
    host_.send("SAVEAS\n" + file + "\nMKAUDIT\n" + file + "\n");
    current_ = file;  // SAVEAS renames the drawing
    if (Fault f = mark(index, 300)) return f;
    Fault found;
    const std::string audit = host_.output().substr(from);
    if (audit.find("MK-AUDIT-OK") == std::string::npos) found = {"audit", excerpt(audit, "MK-AUDIT"), index};
    if (!found && haveEzdxf()) {
      const std::string report = (work_ / "ezdxf.txt").string();
      const std::string command = "/usr/bin/python3 -m ezdxf audit '" + file + ".dxf' > '" + report + "' 2>&1";
      const int rc = std::system(command.c_str());
      const std::string text = readAll(report);
      if (rc != 0 || text.find("No errors found") == std::string::npos) found = {"ezdxf", text, index};
    }
    from = host_.output().size();
    host_.send("UNDO\n32767\nMKCOMPARE\n");
    if (Fault f = mark(index, 300)) return f;
    const std::string compare = host_.output().substr(from);
    if (!found && compare.find("MK-EQUAL") == std::string::npos)
      found = {"undo", excerpt(compare, "MK-DIFF") + excerpt(compare, "MK-COMPARE"), index};
    host_.send("CLOSE\nOPEN\n" + file + "\n");
    if (Fault f = mark(index, 120)) return f;
    if (Fault f = snap(index)) return f;
    return found;
  }

  Fault finish(int index) {
    host_.stop(60);
    if (host_.killed()) return {"hang", "the host did not end on QUIT", index};
    if (WIFSIGNALED(host_.status()))
      return {"crash", "signal " + std::to_string(WTERMSIG(host_.status())) + " at QUIT" + tail(), index};
    return {};
  }

  const std::vector<Entity>& entities() const { return entities_; }
  const std::string& output() const { return host_.output(); }
  std::string tail() const {
    const std::string& out = host_.output();
    return "\n--- the host's last output ---\n" + out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  }
  void kill() { host_.stop(0); }
  // What the host printed, kept in the run's folder for the one who looks into a fault.
  void keepOutput() const { std::ofstream(work_ / "host.txt", std::ios::binary) << host_.output(); }

private:
  static std::string excerpt(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
      if (line.find(prefix) != std::string::npos && line.find("MK-MARK") == std::string::npos) out += line + "\n";
    return out.empty() ? text.substr(0, 2000) : out;
  }

  // A real host draws a drawing it opens; entities that work out their geometry as they draw (the
  // descriptions) do it here, before the snapshot, as they would on the screen. REGEN is the drawing's
  // first command, whose end runs the reactors' first updates, so that the start holds what the user sees
  // once anything was done (the schemes' plug-in builds what a drawing filed unbuilt as it opens).
  Fault snap(int index) {
    const size_t from = host_.output().size();
    host_.send("REGEN\nPNGOUT\nscreen.png\n64\n64\nMKSNAP\n");
    if (Fault f = mark(index, 120)) return f;
    if (host_.output().find("MK-SNAP ", from) == std::string::npos)
      return {"undo", "no snapshot: " + excerpt(host_.output().substr(from), "MK-"), index};
    return {};
  }

  // Escapes for whatever prompt is left, then MKMARK <index>; again while it does not come.
  Fault mark(int index, double seconds) {
    const std::string token = "MK-MARK " + std::to_string(index) + " ";
    const size_t from = host_.output().size();
    size_t at = 0;
    Host::Wait w = Host::kTimeout;
    for (int round = 0; round < 4 && w == Host::kTimeout; ++round) {
      host_.send("^C\n^C\n^C\nMKMARK\n" + std::to_string(index) + "\n");
      w = host_.waitFor(token, from, round == 0 ? seconds : 5, &at);
    }
    if (w == Host::kExited) {
      const int s = host_.status();
      if (WIFSIGNALED(s)) return {"crash", "signal " + std::to_string(WTERMSIG(s)) + tail(), index};
      return {"exit", "the host ended with " + std::to_string(WEXITSTATUS(s)) + tail(), index};
    }
    if (w == Host::kTimeout) {
      host_.stop(0);
      return {"hang", "no answer within " + number(seconds) + " s" + tail(), index};
    }
    // The mark's line: MK-MARK <n> <drawing> <documents> <entities>; the entities on the line before.
    const std::string& out = host_.output();
    const size_t end = out.find('\n', at);
    std::istringstream words(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
    std::string tag, n, drawing;
    words >> tag >> n >> drawing;
    const size_t ents = out.rfind("MK-ENTS", at);
    entities_.clear();
    if (ents != std::string::npos && ents >= from) {
      std::istringstream list(out.substr(ents + 7, out.find('\n', ents) - ents - 7));
      std::string item;
      while (list >> item) {
        Entity e;
        std::replace(item.begin(), item.end(), ',', ' ');
        std::istringstream fields(item);
        if (fields >> e.handle >> e.x >> e.y >> e.size) entities_.push_back(e);
      }
    }
    // A step's SAVE or SAVEAS gave the drawing a scratch name: the monkey goes on with it under that name.
    const std::string named = fs::path(drawing).filename().string();
    if (named.rfind("scratch-", 0) == 0 && fs::path(named).extension() == ".dwg") current_ = drawing;
    if (drawing == "nodoc" || fs::path(drawing).filename() != fs::path(current_).filename()) {
      // A step left another drawing current: back to the monkey's own one.
      host_.send("DOCSWITCH\n" + current_ + "\n");
      const std::string again = "MK-MARK " + std::to_string(index) + " " + current_;
      const size_t from2 = host_.output().size();
      host_.send("MKMARK\n" + std::to_string(index) + "\n");
      if (host_.waitFor(again, from2, seconds) != Host::kGot)
        return {"lost", "the drawing " + current_ + " is no longer open" + tail(), index};
    }
    return {};
  }

  const Options& o_;
  fs::path work_;
  Host host_;
  std::string current_;
  std::vector<Entity> entities_;
};

// What a fault is, short enough to tell one open fault from another: its kind and the class of the
// first object it names ("undo YlRcFormwork").
std::string signature(const Fault& f) {
  std::string word = f.kind;
  for (const char* tag : {"MK-DIFF ", "MK-AUDIT-ERROR ", "MK-AUDIT-PROXY ", "MK-AUDIT-KEPT ", "MK-AUDIT-WARNING "}) {
    const size_t at = f.detail.find(tag);
    if (at == std::string::npos) continue;
    std::istringstream words(f.detail.substr(at + std::strlen(tag)));
    std::string handle, className;
    words >> handle >> className;
    return word + " " + (std::strcmp(tag, "MK-DIFF ") == 0 ? className : handle);
  }
  return word;
}

// Faults found and not mended yet (tests/monkey/open/known.txt, a signature a line before its "; "):
// a run notes them and goes on; any other fault fails it.
const std::set<std::string>& knownOpen() {
  static const std::set<std::string> known = [] {
    std::set<std::string> list;
    std::ifstream in(std::string(ORVA_SOURCE_DIR) + "/tests/monkey/open/known.txt");
    std::string line;
    while (std::getline(in, line)) {
      const size_t cut = line.find(" ;");
      if (cut != std::string::npos) line.resize(cut);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty() && line[0] != '#') list.insert(line);
    }
    return list;
  }();
  return known;
}

bool isKnownOpen(const Fault& f) {
  return (f.kind == "undo" || f.kind == "audit" || f.kind == "ezdxf") && knownOpen().count(signature(f)) > 0;
}

std::map<std::string, int>& knownSeen() {
  static std::map<std::string, int> seen;
  return seen;
}

// A known open fault is counted and passed over.
Fault unlessKnown(Fault f) {
  if (f && isKnownOpen(f)) {
    ++knownSeen()[signature(f)];
    return {};
  }
  return f;
}

std::string describe(const Fault& f) { return f.kind + " after step " + std::to_string(f.step) + ": " + f.detail; }

// Plays the steps on a fresh host with the checkpoints every saveEvery steps and at the end.
Fault playSteps(const Options& o, const std::vector<Step>& steps, const std::string& tag,
                std::map<std::string, int>* reached = nullptr) {
  const fs::path work = prepareWork(o, tag);
  Fault fault;
  {
    Session session(o, work);
    fault = session.open(nullptr);
    for (size_t i = 0; !fault && i < steps.size(); ++i) {
      fault = session.play(steps[i], int(i + 1));
      if (!fault && reached && !steps[i].command.empty()) ++(*reached)[steps[i].command];
      if (!fault && ((i + 1) % size_t(o.saveEvery) == 0 || i + 1 == steps.size()))
        fault = unlessKnown(session.checkpoint(int(i + 1)));
    }
    if (!fault) fault = session.finish(int(steps.size()));
    else session.kill();
    if (fault) session.keepOutput();
  }
  if (!fault) fs::remove_all(work);
  else std::cerr << "  (the run's folder is kept: " << work.string() << ")\n";
  return fault;
}

// Generates and plays the seed's steps in one session (the entities each step picks are those the host
// showed after the step before).
Fault generateAndPlay(const Options& o, std::vector<Step>& steps, std::map<std::string, int>& reached) {
  const fs::path work = prepareWork(o, "seed" + std::to_string(o.seed));
  Fault fault;
  {
    Session session(o, work);
    std::vector<std::string> commands;
    fault = session.open(&commands);
    if (!fault && commands.empty()) fault = {"start", "the host lists no commands" + session.tail(), 0};
    std::sort(commands.begin(), commands.end());
    Generator generator(o.seed, commands);
    for (int i = 1; !fault && i <= o.steps; ++i) {
      steps.push_back(generator.next(session.entities(), "scratch-" + std::to_string(i)));
      if (o.verbose) {
        std::cerr << "step " << i << ":";
        for (auto& l : steps.back().lines) std::cerr << " [" << l << "]";
        std::cerr << "\n";
      }
      fault = session.play(steps.back(), i);
      if (!fault && !steps.back().command.empty()) ++reached[steps.back().command];
      if (!fault && (i % o.saveEvery == 0 || i == o.steps)) fault = unlessKnown(session.checkpoint(i));
    }
    if (!fault) fault = session.finish(o.steps);
    else session.kill();
    if (fault) session.keepOutput();
  }
  if (!fault) fs::remove_all(work);
  else std::cerr << "  (the run's folder is kept: " << work.string() << ")\n";
  return fault;
}

// The fewest steps that still fail the same way: chunks taken out, halving, while the fault stays.
std::vector<Step> shrink(const Options& o, std::vector<Step> steps, const Fault& fault) {
  steps.resize(std::min(steps.size(), size_t(std::max(fault.step, 1))));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.shrinkMinutes * 60);
  int attempt = 0;
  for (size_t chunk = std::max<size_t>(steps.size() / 2, 1); chunk >= 1 && steps.size() > 1;) {
    bool removed = false;
    for (size_t at = 0; at < steps.size() && steps.size() > 1; ) {
      if (std::chrono::steady_clock::now() > deadline) return steps;
      std::vector<Step> fewer(steps.begin(), steps.begin() + long(at));
      fewer.insert(fewer.end(), steps.begin() + long(std::min(at + chunk, steps.size())), steps.end());
      Fault again = playSteps(o, fewer, "shrink" + std::to_string(++attempt));
      if (again.kind == fault.kind && signature(again) == signature(fault)) {
        std::cerr << "  " << fewer.size() << " steps still fail (" << again.kind << ")\n";
        steps = fewer;
        removed = true;
      } else {
        at += chunk;
      }
    }
    if (!removed) {
      if (chunk == 1) break;
      chunk /= 2;
    }
  }
  return steps;
}

void writeScript(const fs::path& file, const Options& o, const std::vector<Step>& steps, const Fault& fault) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file);
  out << "; monkey: drawing " << o.drawing << ", seed " << o.seed << ", save every " << o.saveEvery << "\n";
  std::istringstream first(fault.detail);
  std::string line;
  std::getline(first, line);
  out << "; fault: " << fault.kind << " (" << line << ")\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    out << "; step " << (i + 1) << (steps[i].command.empty() ? "" : " " + steps[i].command) << "\n";
    for (const std::string& l : steps[i].lines) out << l << "\n";
  }
}

// A script of writeScript: its drawing, its save interval and its steps.
bool readScript(const fs::path& file, Options& o, std::vector<Step>& steps) {
  std::ifstream in(file);
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    if (line.rfind("; monkey: drawing ", 0) == 0) {
      std::istringstream words(line.substr(18));
      std::string name, word;
      words >> name;
      if (!name.empty() && name.back() == ',') name.pop_back();
      o.drawing = name;
      while (words >> word)
        if (word == "every") words >> o.saveEvery;
      any = true;
    } else if (line.rfind("; step ", 0) == 0) {
      Step s;
      std::istringstream words(line.substr(7));
      std::string n;
      words >> n >> s.command;
      steps.push_back(s);
    } else if (line.rfind("; ", 0) == 0 && steps.empty()) {
      continue;
    } else if (!steps.empty()) {
      steps.back().lines.push_back(line);
    }
  }
  return any && !steps.empty();
}

void printCoverage(const std::map<std::string, int>& reached, const fs::path& file) {
  if (file.empty()) return;
  std::map<std::string, long> total;
  {
    std::ifstream in(file);
    std::string name;
    long n;
    while (in >> name >> n) total[name] += n;
  }
  for (auto& [name, n] : reached) total[name] += n;
  std::ofstream out(file, std::ios::trunc);
  for (auto& [name, n] : total) out << name << " " << n << "\n";
}

int runSeed(Options o) {
  std::vector<Step> steps;
  std::map<std::string, int> reached;
  const auto start = std::chrono::steady_clock::now();
  Fault fault = generateAndPlay(o, steps, reached);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printCoverage(reached, o.coverage);
  for (const auto& [known, n] : knownSeen())
    std::cout << "known open fault " << known << ": seen " << n << " times (tests/monkey/open/known.txt)\n";
  if (!fault) {
    std::cout << "monkey " << o.drawing << " seed " << o.seed << ": " << steps.size() << " steps, "
              << reached.size() << " commands, no fault (" << number(seconds) << " s)\n";
    return 0;
  }
  std::cout << "monkey " << o.drawing << " seed " << o.seed << ": FAULT [" << signature(fault) << "] " << describe(fault) << "\n";
  std::cout << "steps:\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    std::cout << "; step " << (i + 1) << "\n";
    for (auto& l : steps[i].lines) std::cout << l << "\n";
  }
  std::cout.flush();
  std::vector<Step> shortest = shrink(o, steps, fault);
  if (!o.found.empty()) {
    std::string stem = fs::path(o.drawing).stem().string() + "-" + std::to_string(o.seed);
    const fs::path file = o.found / (stem + ".scr");
    writeScript(file, o, shortest, fault);
    std::cout << "the shortest failing steps (" << shortest.size() << ") are in " << file.string() << "\n";
  }
  return 1;
}

int replay(Options o, const std::vector<fs::path>& inputs) {
  std::vector<fs::path> scripts;
  for (const fs::path& p : inputs) {
    if (fs::is_directory(p)) {
      for (const auto& f : fs::directory_iterator(p))
        if (f.path().extension() == ".scr") scripts.push_back(f.path());
    } else {
      scripts.push_back(p);
    }
  }
  std::sort(scripts.begin(), scripts.end());
  if (scripts.empty()) {
    std::cout << "no monkey scripts to replay\n";
    return 1;
  }
  int failed = 0;
  for (const fs::path& script : scripts) {
    Options r = o;
    std::vector<Step> steps;
    if (!readScript(script, r, steps)) {
      std::cout << script.string() << ": not a monkey script\n";
      ++failed;
      continue;
    }
    Fault fault = playSteps(r, steps, "replay");
    std::cout << script.filename().string() << ": " << (fault ? "FAULT " + describe(fault) : "passes") << "\n";
    failed += fault ? 1 : 0;
  }
  std::cout << scripts.size() << " scripts, " << failed << " failing\n";
  return failed ? 1 : 0;
}

// ---- the drawings

int runHostScript(const fs::path& dir, const std::string& script, const std::string& data, const std::string& log) {
  const std::string bin = binDir();
  const std::string command = "cd '" + dir.string() + "' && TZRCDAT='" + data + "' TZRCUDAT='" + dir.string() +
                              "' TZRCBIN='" + (dir / "BIN").string() + "' ORVA_REGISTRY='" +
                              (dir / "registry.db").string() + "' ORVA_UI_SNAPSHOTS='" + dir.string() +
                              "' timeout 300 '" + bin + "/Orva.exe' /nologo /ld '" + bin + "/PvReoConcrete.orx' /b '" +
                              script + "' > '" + log + "' 2>&1";
  return std::system(command.c_str());
}

// The road's drawings as its scripts make them (examples/, in the order scripts/run.sh runs them), and a
// drawing of a few hundred bars: the road's bars, their element and views laid out in an array.
int makeRoad(const fs::path& where) {
  // Each host runs in the folder and is handed names in it: a relative name would be taken from there.
  const fs::path dir = fs::absolute(where);
  const fs::path bin = binDir();
  const std::string examples = std::string(ORVA_SOURCE_DIR) + "/examples/";
  for (const fs::path& f : {bin / "DAT" / "TTvary.dat", bin / "BIN" / "BLAYKEY.BDT", bin / "BIN" / "BLAYUSER.BIN"})
    if (!fs::exists(f)) {
      std::cerr << "monkey: the installation has no " << f.string() << " (the full build makes it)\n";
      return 2;
    }
  fs::remove_all(dir);
  fs::create_directories(dir / "BIN");
  fs::copy_file(bin / "DAT" / "TTvary.dat", dir / "TTvary.dat");
  std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
  for (const char* f : {"BLAYKEY.BDT", "BLAYUSER.BIN"}) fs::copy_file(bin / "BIN" / f, dir / "BIN" / f);
  auto example = [&](const std::string& name, const std::string& data) {
    const int rc = runHostScript(dir, examples + name + ".scr", data, name + ".log");
    if (rc != 0) std::cerr << "examples/" << name << ".scr failed: " << readAll(dir / (name + ".log")) << "\n";
    return rc == 0;
  };
  bool made = example("place-bar-element", (bin / "DAT").string());
  for (const char* s : {"place-bar", "settings", "bar-table", "cut-view", "edit-bar", "copy-element"})
    made = made && example(s, dir.string());
  if (!made) return 1;
  std::ofstream(dir / "many-bars.scr") << "OPEN\nplace-bar.dwg\nARRAY\nALL\n\n6\n6\n20000\n20000\nSAVEAS\nmany-bars.dwg\n";
  const int rc = runHostScript(dir, (dir / "many-bars.scr").string(), dir.string(), "many-bars.log");
  if (rc != 0) {
    std::cerr << "many-bars.scr failed: " << readAll(dir / "many-bars.log") << "\n";
    return 1;
  }
  for (const char* d : kRoadDrawings)
    if (!fs::exists(dir / d)) {
      std::cerr << d << " was not made\n";
      return 1;
    }
  std::cout << "the road's drawings are in " << dir.string() << "\n";
  return 0;
}

// The monkey's own checks catch what they are there for: a change left after the undo, an object that
// does not read back, a host that stops answering, a crash.
int selfTest(const Options& o) {
  setenv("MONKEY_SELFTEST", "1", 1);  // the probe's MKCRASH and MKHANG act only then
  int failed = 0;
  auto expect = [&](bool ok, const std::string& what, const std::string& seen) {
    std::cout << (ok ? "ok: " : "FAILED: ") << what << "\n";
    if (!ok) {
      std::cout << seen.substr(0, 4000) << "\n";
      ++failed;
    }
  };
  {
    const fs::path work = prepareWork(o, "selftest");
    // A truncated copy of the drawing: cut inside its packed body (a thumbnail may follow the body).
    const std::string image = readAll(work / o.drawing);
    uint64_t packed = 0;  // the header's packed body length, at 24 (DbFile.h)
    if (image.size() >= 40) std::memcpy(&packed, image.data() + 24, sizeof packed);
    std::ofstream(work / "truncated.dwg", std::ios::binary) << image.substr(0, size_t(40 + std::min<uint64_t>(packed, image.size()) / 2));
    Session session(o, work);
    Fault f = session.open(nullptr);
    expect(!f, "the drawing opens and the host answers", describe(f));
    f = session.play(Step{"LINE", {"LINE", "0,0", "100,100", ""}}, 1);
    expect(!f, "a step is played", describe(f));
    f = session.play(Step{"MKCOMPARE", {"MKCOMPARE"}}, 2);
    // A step's own comparison that finds a difference fails that step.
    expect(f.kind == "undo" && f.detail.find("MK-DIFF") != std::string::npos, "a line drawn is a difference",
           session.output());
    f = session.play(Step{"MKAUDIT", {"MKAUDIT", (work / "truncated.dwg").string()}}, 3);
    expect(!f && session.output().find("MK-AUDIT-FAIL") != std::string::npos, "a truncated drawing fails the audit",
           session.output());
    f = session.checkpoint(4);
    expect(!f, "saved, audited clean, undone to the start and equal, opened again", describe(f));
    f = session.finish(4);
    expect(!f, "the host ends on QUIT", describe(f));
  }
  {
    const fs::path work = prepareWork(o, "selftest-crash");
    Session session(o, work);
    Fault f = session.open(nullptr);
    f = session.play(Step{"MKCRASH", {"MKCRASH"}}, 1);
    expect(f.kind == "crash", "a host that dies is a crash", describe(f));
    session.kill();
    fs::remove_all(work);
  }
  {
    const fs::path work = prepareWork(o, "selftest-hang");
    Options quick = o;
    quick.stepSeconds = 2;
    Session session(quick, work);
    Fault f = session.open(nullptr);
    f = session.play(Step{"MKHANG", {"MKHANG"}}, 1);
    expect(f.kind == "hang", "a host that stops answering is a hang", describe(f));
    session.kill();
    fs::remove_all(work);
  }
  return failed ? 1 : 0;
}

int usage() {
  std::cerr << "usage: monkey road <dir> | run --road <dir> --drawing <file> --seed <n> [--steps <n>] [--save-every <n>]"
               " [--found <dir>] [--coverage <file>] [--step-seconds <s>] | ci --road <dir> | replay --road <dir> <script|dir>...\n";
  return 2;
}

}  // namespace

int run(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  if (!installationComplete()) return 2;
  if (mode == "road") return makeRoad(argv[2]);
  Options o;
  std::vector<fs::path> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--road") o.road = value();
    else if (a == "--drawing") o.drawing = value();
    else if (a == "--seed") o.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (a == "--steps") o.steps = std::atoi(value().c_str());
    else if (a == "--save-every") o.saveEvery = std::max(1, std::atoi(value().c_str()));
    else if (a == "--step-seconds") o.stepSeconds = std::atof(value().c_str());
    else if (a == "--found") o.found = value();
    else if (a == "--coverage") o.coverage = value();
    else if (a == "--shrink-minutes") o.shrinkMinutes = std::atof(value().c_str());
    else if (a == "--verbose") o.verbose = true;
    else rest.push_back(a);
  }
  if (o.road.empty() || !fs::exists(o.road / "registry.db")) {
    std::cerr << "--road names no folder of the road's drawings (monkey road <dir> makes one)\n";
    return 2;
  }
  if (mode == "run") return runSeed(o);
  if (mode == "selftest") return selfTest(o);
  if (mode == "replay") return rest.empty() ? usage() : replay(o, rest);
  if (mode == "ci") {
    // A few fixed seeds on every drawing: short, so that CI stays within minutes.
    int failed = 0;
    uint64_t seed = 1;
    for (const char* d : kRoadDrawings) {
      Options r = o;
      r.drawing = d;
      r.seed = seed++;
      r.steps = o.steps;
      failed += runSeed(r);
    }
    return failed ? 1 : 0;
  }
  return usage();
}

// A missing file of the installation (a data table the road copies, say) ends the run with its name, not
// with an uncaught exception.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "monkey: " << e.what() << "\n";
    return 2;
  }
}
