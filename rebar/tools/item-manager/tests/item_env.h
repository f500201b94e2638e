// The host with the formwork, bar, description and item manager plug-ins; a scratch drawing of marks,
// placed bars and elements; the recording window library of the item manager.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "ItemManagerExports.h"
#include "ItemManagerRecords.h"
#include "win/module.h"

class OvApDocument;

// A new document of the host made current; closed when the scope ends.
class ItemDrawing {
public:
  ItemDrawing();
  ~ItemDrawing();
  ItemDrawing(const ItemDrawing&) = delete;
  ItemDrawing& operator=(const ItemDrawing&) = delete;
  OdDbDatabase* db() const;
  OvApDocument* document() const { return m_document; }

  // A stored definition under the mark (each mark its own shape: an L of leg 1 + mark / 100).
  OdDbObjectId mark(int32_t mark, double d = 0.01, const char16_t* material = u"B500B",
                    const char16_t* name = u"21;x");
  OdDbObjectId definitionOf(int32_t mark) const;
  // A single placed bar of the definition, in the formwork cut when one is given.
  OdDbObjectId bar(const OdDbObjectId& definition, const OdDbObjectId& cut = OdDbObjectId());
  // A row of `bars` bars of the definition.
  OdDbObjectId row(const OdDbObjectId& definition, int32_t bars);
  // An element of the name with one formwork cut; the cut's id (the element's through formworkOf).
  OdDbObjectId element(const char16_t* name);
  OdDbObjectId formworkOf(const OdDbObjectId& cut) const;
  // The used marks, ascending.
  std::vector<int32_t> marks() const;
  // The mark the definition carries now.
  int32_t markOf(const OdDbObjectId& definition) const;

private:
  OvApDocument* m_document = nullptr;
  OvApDocument* m_previous = nullptr;
};

// The recording window library, loaded by path so that the plug-in's load by name finds it.
class RecordingWindow {
public:
  // variant: "full", "nodestroy" or "nodialog".
  explicit RecordingWindow(const char* variant = "full");
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;
  std::vector<std::string> log() const;
  // The lines that begin with the prefix.
  std::vector<std::string> lines(const std::string& prefix) const;
  // The rows of the UpdateManager lines, decoded.
  std::vector<ItemRowData> rows() const;
  void clear();
  void setManagerAnswer(int32_t answer);
  void setFilterActive(bool active);

private:
  void* m_module = nullptr;
};

// Closes the item manager window (the command the window sends) when the scope ends.
struct OpenManager {
  OpenManager() { ItemManager_cmd(); }
  ~OpenManager();
};

void RunCommand(const char16_t* name);
// The table probe, loaded under the table plug-in's name while it lives (held after its test, it would stand
// in for the table plug-in at every later load by name): how often it was asked to update the bar tables, -1
// where the test program has no probe or it does not load.
class TableProbe {
public:
  TableProbe();
  ~TableProbe();
  TableProbe(const TableProbe&) = delete;
  TableProbe& operator=(const TableProbe&) = delete;
  int32_t updatesAsked() const;

private:
  HMODULE m_module = nullptr;
  int32_t (*m_updates)() = nullptr;
};
// The text database of the module folder, for the messages and dialog texts.
void OpenTextDatabase();
std::string Narrow(const char16_t* text);
