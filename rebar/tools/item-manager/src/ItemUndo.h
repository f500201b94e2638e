// The item manager's own undo stack: one record per successful renumbering, shape-name change or
// visibility change, replayed newest first by UndoRecord. No redo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DbObjectId.h"
#include "OdArray.h"

class CUndo {
public:
  virtual ~CUndo() = default;
  virtual int32_t kind() const = 0;
  // The definitions the operation changed, in the order of the changes.
  std::vector<OdDbObjectId> ids;
  // The drawing they are in (the working one when the record was pushed): a record is replayed only there,
  // and goes with it when it closes.
  const OdDbDatabase* database = nullptr;
};

// Each definition keeps its own old shape name (entry i beside id i).
class CShapeNameUndo : public CUndo {
public:
  int32_t kind() const override { return 1; }
  std::vector<std::u16string> oldNames;
};

class CVisibilityUndo : public CUndo {
public:
  int32_t kind() const override { return 2; }
  bool visible = false;  // what the operation set
};

class CChangeNumbersUndo : public CUndo {
public:
  int32_t kind() const override { return 3; }
  std::vector<int32_t> oldMarks;  // entry i beside id i
};

// The stack owns its records.
class CUndoArray : public OdArray<CUndo*> {
public:
  CUndoArray() = default;
  CUndoArray(const CUndoArray&) = delete;
  CUndoArray& operator=(const CUndoArray&) = delete;
  virtual ~CUndoArray() { clear(); }
  // The record takes the working drawing as its own.
  void push(CUndo* record);
  // Drops the records of a drawing that closes (their ids die with it).
  void forget(const OdDbDatabase* database);
  void clear() {
    for (CUndo* record : *this) delete record;
    OdArray<CUndo*>::clear();
  }
  CUndo* last() { return isEmpty() ? nullptr : at(length() - 1); }
  void pop() {
    if (!isEmpty()) removeAt(length() - 1);
  }
};

// Pushes one record of the changed definitions and their old marks (nothing when none changed).
void PushChangeNumbers(const std::vector<OdDbObjectId>& ids, const std::vector<int32_t>& oldMarks);
