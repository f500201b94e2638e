// Commands and the kit's command stack (odedRegCmds).
//
// Commands live in groups. Within a group a global name and a local name are each used once (compared
// without regard to case). Lookup flags: 1 global names, 2 local names, 3 (or 0) both; an empty group
// name looks in every group, the most recently added group first. A name with a leading underscore
// ("_LINE") names the global name after it.
#pragma once

#include "EdExceptions.h"
#include "RxDictionary.h"
#include "RxModule.h"

class OdEdUserIO;

// What a command runs in: the host fills in the user input and the database.
class ORVA_KIT_API OdEdCommandContext : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdEdCommandContext);

public:
  OdEdCommandContext();
  ~OdEdCommandContext() override;
  virtual OdEdUserIO* userIO() = 0;
  // The database the command works on (opaque to the run time), or null.
  virtual OdRxObject* baseDatabase() = 0;
  // Data that parts of a program leave for each other under a name (null: none).
  virtual void setArbitraryData(const OdString& pathName, OdRxObject* dataObject);
  virtual OdRxObjectPtr arbitraryData(const OdString& pathName) const;

private:
  OdRxDictionaryPtr m_data;
};
typedef OdSmartPtr<OdEdCommandContext> OdEdCommandContextPtr;

// Prompts for user input. A host implements getString and putString; the other prompts are read from
// getString. Prompts throw OdEdCancel, OdEdEmptyInput, OdEdKeyword or OdEdOtherInput as the answer is.
class ORVA_KIT_API OdEdUserIO : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdEdUserIO);

public:
  virtual OdString getString(const OdString& prompt, int options = 0, const OdString& defaultValue = OdString::kEmpty,
                             const OdString& keywords = OdString::kEmpty) = 0;
  virtual void putString(const OdString& text) = 0;
  // The index of the keyword answered (keywords are separated by blanks; an answer matches a keyword
  // without regard to case, or is a prefix of exactly one); defaultValue for an empty answer when it is
  // not negative.
  virtual int getKeyword(const OdString& prompt, const OdString& keywords, int defaultValue = -1, int options = 0);
  virtual int getInt(const OdString& prompt, int options = 0, int defaultValue = 0,
                     const OdString& keywords = OdString::kEmpty);
  virtual double getReal(const OdString& prompt, int options = 0, double defaultValue = 0.0,
                         const OdString& keywords = OdString::kEmpty);
};
typedef OdSmartPtr<OdEdUserIO> OdEdUserIOPtr;

class ORVA_KIT_API OdEdCommand : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdEdCommand);

public:
  enum {
    kModal = 0,
    kTransparent = 1,
    kUsePickset = 2,  // uses the pick-first selection
    kRedraw = 4,
  };
  OdEdCommand();
  ~OdEdCommand() override;
  // Slots after those of OdRxObject, in this order.
  virtual const OdString groupName() const = 0;
  virtual const OdString globalName() const = 0;
  // The global name unless a command has its own.
  virtual const OdString localName() const;
  virtual void execute(OdEdCommandContext* commandContext) = 0;
  virtual const OdRxModule* module() const;
  virtual void undefine(bool undefineIt);
  virtual OdInt32 flags() const;
};
typedef OdSmartPtr<OdEdCommand> OdEdCommandPtr;

// A command run by a plain function.
typedef void (*OdEdCommandFunction)(OdEdCommandContext* commandContext);

class ORVA_KIT_API OdEdCommandStackReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdEdCommandStackReactor);

public:
  virtual void commandAdded(OdEdCommand* command);
  virtual void commandWillBeRemoved(OdEdCommand* command);
  virtual void commandWillStart(OdEdCommand* command, OdEdCommandContext* commandContext);
  virtual void commandEnded(OdEdCommand* command, OdEdCommandContext* commandContext);
  virtual void commandCancelled(OdEdCommand* command, OdEdCommandContext* commandContext);
  virtual void commandFailed(OdEdCommand* command, OdEdCommandContext* commandContext);
  // A command for a name the stack does not know, or null.
  virtual OdEdCommandPtr unknownCommand(const OdString& commandName, OdEdCommandContext* commandContext);
};
typedef OdSmartPtr<OdEdCommandStackReactor> OdEdCommandStackReactorPtr;

class ORVA_KIT_API OdEdCommandStack : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdEdCommandStack);

public:
  enum LookupFlags { kGlobalNames = 1, kLocalNames = 2, kBothNames = 3 };

  // Adds a command under its own group; a global or local name already used in the group throws
  // OdError(eDuplicateKey), an empty global name OdError(eInvalidInput).
  virtual void addCommand(OdEdCommand* command) = 0;
  // Adds a command run by a function; an empty local name takes the global name.
  virtual OdEdCommandPtr addCommand(const OdString& groupName, const OdString& globalName, const OdString& localName,
                                    OdInt32 commandFlags, OdEdCommandFunction function, void* userData = nullptr) = 0;
  virtual OdEdCommandPtr lookupCmd(const OdString& commandName, int lookupFlags = kBothNames,
                                   const OdString& groupName = OdString::kEmpty) = 0;
  // Looks the command up (asking the reactors for unknown names) and runs it, telling the reactors how
  // it ended. An unknown name throws OdError(eKeyNotFound); what the command throws passes on.
  virtual void executeCommand(const OdString& commandName, OdEdCommandContext* commandContext,
                              int lookupFlags = kBothNames, const OdString& groupName = OdString::kEmpty) = 0;
  // Every command, group after group (the most recent group first), each group in the order of adding.
  virtual OdRxIteratorPtr newIterator() = 0;
  // The commands of one group.
  virtual OdRxIteratorPtr newGroupIterator(const OdString& groupName) = 0;
  virtual void removeCmd(const OdString& groupName, const OdString& globalName) = 0;
  virtual void removeCmd(OdEdCommand* command) = 0;
  virtual void removeGroup(const OdString& groupName) = 0;
  virtual void popGroupToTop(const OdString& groupName) = 0;
  virtual void addReactor(OdEdCommandStackReactor* reactor) = 0;
  virtual void removeReactor(OdEdCommandStackReactor* reactor) = 0;
};
typedef OdSmartPtr<OdEdCommandStack> OdEdCommandStackPtr;

// The kit's command stack.
ORVA_KIT_API OdEdCommandStack* odedRegCmds();
