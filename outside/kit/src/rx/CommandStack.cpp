// The command stack: commands by group, global and local name.
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

#include "DbCommandContext.h"
#include "DbDatabase.h"
#include "EdCommandStack.h"
#include "../base/KitText.h"
#include "RxInternal.h"
#include "RxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandContext, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbCommandContext, OdEdCommandContext)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdUserIO, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommand, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStackReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandStack, OdRxObject)

// ---- command context, user input, command ---------------------------------------------------

OdEdCommandContext::OdEdCommandContext() = default;
OdEdCommandContext::~OdEdCommandContext() = default;

void OdEdCommandContext::setArbitraryData(const OdString& pathName, OdRxObject* dataObject) {
  if (m_data.isNull()) {
    if (!dataObject) return;
    m_data = odrxCreateRxDictionary();
  }
  if (dataObject) m_data->putAt(pathName, dataObject);
  else m_data->remove(pathName);
}

OdRxObjectPtr OdEdCommandContext::arbitraryData(const OdString& pathName) const {
  return m_data.isNull() ? OdRxObjectPtr() : m_data->getAt(pathName);
}

OdDbDatabase* OdDbCommandContext::database() { return OdDbDatabase::cast(baseDatabase()).get(); }

namespace {

bool sameName(const OdString& a, const OdString& b) { return a.iCompare(b.c_str()) == 0; }

// The index of the keyword the answer names, or -1.
int matchKeyword(const OdString& answer, const OdString& keywords) {
  std::vector<OdString> list;
  OdString rest = keywords;
  rest.trim();
  while (!rest.isEmpty()) {
    int blank = rest.find(u' ');
    list.push_back(blank < 0 ? rest : rest.left(blank));
    rest = blank < 0 ? OdString() : rest.mid(blank + 1);
    rest.trimLeft();
  }
  for (size_t i = 0; i < list.size(); ++i)
    if (sameName(list[i], answer)) return static_cast<int>(i);
  int found = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].getLength() > answer.getLength() && sameName(list[i].left(answer.getLength()), answer)) {
      if (found >= 0) return -1;  // ambiguous
      found = static_cast<int>(i);
    }
  }
  return found;
}

// A typed answer that is not a number: a keyword or other input.
[[noreturn]] void notANumber(const OdString& answer, const OdString& keywords) {
  int k = answer.isEmpty() ? -1 : matchKeyword(answer, keywords);
  if (answer.isEmpty()) throw OdEdEmptyInput();
  if (k >= 0) {
    OdString list = keywords;
    throw OdEdKeyword(k, answer);
  }
  throw OdEdOtherInput(answer);
}

}  // namespace

int OdEdUserIO::getKeyword(const OdString& prompt, const OdString& keywords, int defaultValue, int options) {
  OdString answer = getString(prompt, options, OdString::kEmpty, keywords);
  answer.trim();
  if (answer.isEmpty()) {
    if (defaultValue >= 0) return defaultValue;
    throw OdEdEmptyInput();
  }
  int k = matchKeyword(answer, keywords);
  if (k < 0) throw OdEdOtherInput(answer);
  return k;
}

int OdEdUserIO::getInt(const OdString& prompt, int options, int defaultValue, const OdString& keywords) {
  OdString answer = getString(prompt, options, OdString::kEmpty, keywords);
  answer.trim();
  if (answer.isEmpty()) return defaultValue;
  const char16_t* end = nullptr;
  errno = 0;
  long long value = 0;
  bool negative = false;
  const char16_t* p = answer.c_str();
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  const char16_t* digits = p;
  while (*p >= u'0' && *p <= u'9' && value <= 0x7FFFFFFFLL) value = value * 10 + (*p++ - u'0');
  end = p;
  if (end == digits || *end != 0 || value > 0x7FFFFFFFLL) notANumber(answer, keywords);
  return static_cast<int>(negative ? -value : value);
}

double OdEdUserIO::getReal(const OdString& prompt, int options, double defaultValue, const OdString& keywords) {
  OdString answer = getString(prompt, options, OdString::kEmpty, keywords);
  answer.trim();
  if (answer.isEmpty()) return defaultValue;
  // Always '.' as the decimal point, whatever the process locale.
  std::string narrow;
  for (OdChar c : answer.str()) {
    if (c > 0x7F) notANumber(answer, keywords);
    narrow.push_back(static_cast<char>(c));
  }
  if (narrow.find_first_not_of("0123456789+-.eE") != std::string::npos) notANumber(answer, keywords);
  char* end = nullptr;
  double value = std::strtod(narrow.c_str(), &end);
  if (end == narrow.c_str() || *end != 0) notANumber(answer, keywords);
  return value;
}

OdEdCommand::OdEdCommand() = default;
OdEdCommand::~OdEdCommand() = default;
const OdString OdEdCommand::localName() const { return globalName(); }
const OdRxModule* OdEdCommand::module() const { return nullptr; }
void OdEdCommand::undefine(bool) {}
OdInt32 OdEdCommand::flags() const { return kModal; }

void OdEdCommandStackReactor::commandAdded(OdEdCommand*) {}
void OdEdCommandStackReactor::commandWillBeRemoved(OdEdCommand*) {}
void OdEdCommandStackReactor::commandWillStart(OdEdCommand*, OdEdCommandContext*) {}
void OdEdCommandStackReactor::commandEnded(OdEdCommand*, OdEdCommandContext*) {}
void OdEdCommandStackReactor::commandCancelled(OdEdCommand*, OdEdCommandContext*) {}
void OdEdCommandStackReactor::commandFailed(OdEdCommand*, OdEdCommandContext*) {}
OdEdCommandPtr OdEdCommandStackReactor::unknownCommand(const OdString&, OdEdCommandContext*) { return OdEdCommandPtr(); }

// ---- the stack --------------------------------------------------------------------------------

namespace {

class FunctionCommand : public OdEdCommand {
public:
  OdString m_group, m_global, m_local;
  OdInt32 m_flags = 0;
  OdEdCommandFunction m_function = nullptr;
  void* m_userData = nullptr;
  const OdRxModule* m_module = nullptr;

  const OdString groupName() const override { return m_group; }
  const OdString globalName() const override { return m_global; }
  const OdString localName() const override { return m_local; }
  void execute(OdEdCommandContext* context) override {
    if (m_function) m_function(context);
  }
  const OdRxModule* module() const override { return m_module; }
  OdInt32 flags() const override { return m_flags; }
};

class ListIterator : public OdRxIterator {
public:
  std::vector<OdRxObjectPtr> m_items;
  size_t m_pos = 0;
  bool done() const override { return m_pos >= m_items.size(); }
  bool next() override {
    if (m_pos < m_items.size()) ++m_pos;
    return !done();
  }
  OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : m_items[m_pos]; }
};

class CommandStackImpl : public OdEdCommandStack {
  struct Command {
    OdEdCommandPtr command;
    OdString global, local;
    const OdRxModule* owner;  // the module whose start-up added it
  };
  struct Group {
    OdString name;
    std::vector<Command> commands;
  };

  mutable std::recursive_mutex m_lock;
  std::vector<Group> m_groups;  // the most recent group first
  std::vector<OdEdCommandStackReactorPtr> m_reactors;

  std::vector<OdEdCommandStackReactorPtr> reactors() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_reactors;
  }

  Group* group(const OdString& name) {
    for (Group& g : m_groups)
      if (sameName(g.name, name)) return &g;
    return nullptr;
  }

  static bool matches(const Command& c, const OdString& name, int flags) {
    if (flags == 0) flags = kBothNames;
    // "_NAME" is the global name NAME, whatever the local names are.
    if (name.getLength() > 1 && name[0] == u'_' && (flags & kGlobalNames) && sameName(c.global, name.mid(1)))
      return true;
    return ((flags & kGlobalNames) && sameName(c.global, name)) || ((flags & kLocalNames) && sameName(c.local, name));
  }

  // Removes the commands chosen by `which`, telling the reactors first.
  template <class Pred>
  int removeIf(Pred which) {
    std::vector<OdEdCommandPtr> removed;
    {
      std::lock_guard<std::recursive_mutex> lock(m_lock);
      for (Group& g : m_groups) {
        for (const Command& c : g.commands)
          if (which(g, c)) removed.push_back(c.command);
      }
    }
    for (auto& command : removed)
      for (auto& r : reactors()) r->commandWillBeRemoved(command.get());
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (Group& g : m_groups)
      g.commands.erase(std::remove_if(g.commands.begin(), g.commands.end(),
                                      [&](const Command& c) { return which(g, c); }),
                       g.commands.end());
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(), [](const Group& g) { return g.commands.empty(); }),
                   m_groups.end());
    return static_cast<int>(removed.size());
  }

public:
  void addCommand(OdEdCommand* command) override {
    if (!command) throw OdError(eNullObjectPointer);
    Command entry{OdEdCommandPtr(command), command->globalName(), command->localName(), kitrx::currentModule()};
    if (entry.global.isEmpty()) throw OdError(eInvalidInput);
    if (entry.local.isEmpty()) entry.local = entry.global;
    OdString groupName = command->groupName();
    {
      std::lock_guard<std::recursive_mutex> lock(m_lock);
      Group* g = group(groupName);
      if (g) {
        for (const Command& c : g->commands)
          if (sameName(c.global, entry.global) || sameName(c.local, entry.local)) throw OdError(eDuplicateKey);
      } else {
        m_groups.insert(m_groups.begin(), Group{groupName, {}});
        g = &m_groups.front();
      }
      g->commands.push_back(entry);
    }
    for (auto& r : reactors()) r->commandAdded(command);
  }

  OdEdCommandPtr addCommand(const OdString& groupName, const OdString& globalName, const OdString& localName,
                            OdInt32 commandFlags, OdEdCommandFunction function, void* userData) override {
    OdSmartPtr<FunctionCommand> command(new OdRxObjectImpl<FunctionCommand>, kOdRxObjAttach);
    command->m_group = groupName;
    command->m_global = globalName;
    command->m_local = localName.isEmpty() ? globalName : localName;
    command->m_flags = commandFlags;
    command->m_function = function;
    command->m_userData = userData;
    command->m_module = kitrx::currentModule();
    addCommand(command.get());
    return OdEdCommandPtr(command.get());
  }

  OdEdCommandPtr lookupCmd(const OdString& commandName, int lookupFlags, const OdString& groupName) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const Group& g : m_groups) {
      if (!groupName.isEmpty() && !sameName(g.name, groupName)) continue;
      for (const Command& c : g.commands)
        if (matches(c, commandName, lookupFlags)) return c.command;
    }
    return OdEdCommandPtr();
  }

  void executeCommand(const OdString& commandName, OdEdCommandContext* context, int lookupFlags,
                      const OdString& groupName) override {
    OdEdCommandPtr command = lookupCmd(commandName, lookupFlags, groupName);
    if (command.isNull()) {
      for (auto& r : reactors()) {
        command = r->unknownCommand(commandName, context);
        if (!command.isNull()) break;
      }
    }
    if (command.isNull()) throw OdError(eKeyNotFound, OdString(u"Unknown command: ") + commandName);
    for (auto& r : reactors()) r->commandWillStart(command.get(), context);
    try {
      command->execute(context);
    } catch (const OdEdCancel&) {
      for (auto& r : reactors()) r->commandCancelled(command.get(), context);
      throw;
    } catch (...) {
      for (auto& r : reactors()) r->commandFailed(command.get(), context);
      throw;
    }
    for (auto& r : reactors()) r->commandEnded(command.get(), context);
  }

  OdRxIteratorPtr newIterator() override {
    OdSmartPtr<ListIterator> it(new OdRxObjectImpl<ListIterator>, kOdRxObjAttach);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const Group& g : m_groups)
      for (const Command& c : g.commands) it->m_items.push_back(OdRxObjectPtr(c.command.get()));
    return OdRxIteratorPtr(it.get());
  }

  OdRxIteratorPtr newGroupIterator(const OdString& groupName) override {
    OdSmartPtr<ListIterator> it(new OdRxObjectImpl<ListIterator>, kOdRxObjAttach);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (Group* g = group(groupName))
      for (const Command& c : g->commands) it->m_items.push_back(OdRxObjectPtr(c.command.get()));
    return OdRxIteratorPtr(it.get());
  }

  void removeCmd(const OdString& groupName, const OdString& globalName) override {
    removeIf([&](const Group& g, const Command& c) { return sameName(g.name, groupName) && sameName(c.global, globalName); });
  }

  void removeCmd(OdEdCommand* command) override {
    removeIf([&](const Group&, const Command& c) { return c.command.get() == command; });
  }

  void removeGroup(const OdString& groupName) override {
    removeIf([&](const Group& g, const Command&) { return sameName(g.name, groupName); });
  }

  void popGroupToTop(const OdString& groupName) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return sameName(g.name, groupName); });
    if (it != m_groups.end()) std::rotate(m_groups.begin(), it, it + 1);
  }

  void addReactor(OdEdCommandStackReactor* reactor) override {
    if (!reactor) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& r : m_reactors)
      if (r.get() == reactor) return;
    m_reactors.push_back(reactor);
  }

  void removeReactor(OdEdCommandStackReactor* reactor) override {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_reactors.erase(std::remove_if(m_reactors.begin(), m_reactors.end(),
                                    [reactor](const OdEdCommandStackReactorPtr& r) { return r.get() == reactor; }),
                     m_reactors.end());
  }

  int removeOwnedBy(const OdRxModule* module, const void* moduleHandle) {
    return removeIf([&](const Group&, const Command& c) {
      if (module && c.owner == module) return true;
      if (kitrx::objectInModule(c.command.get(), moduleHandle)) return true;
      auto* f = dynamic_cast<FunctionCommand*>(c.command.get());
      return f && kitrx::addressInModule(reinterpret_cast<const void*>(f->m_function), moduleHandle);
    });
  }

  void removeReactorsIn(const void* moduleHandle) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_reactors.erase(std::remove_if(m_reactors.begin(), m_reactors.end(),
                                    [&](const OdEdCommandStackReactorPtr& r) {
                                      return kitrx::objectInModule(r.get(), moduleHandle);
                                    }),
                     m_reactors.end());
  }
};

OdStaticRxObject<CommandStackImpl>& stack() {
  static OdStaticRxObject<CommandStackImpl> instance;
  return instance;
}

}  // namespace

OdEdCommandStack* odedRegCmds() { return &stack(); }

int kitrx::removeCommandsOfModule(const OdRxModule* module, const void* moduleHandle) {
  return stack().removeOwnedBy(module, moduleHandle);
}

void kitrx::removeCommandReactorsOfModule(const void* moduleHandle) { stack().removeReactorsIn(moduleHandle); }
