// Colour books: named colours grouped in pages, one book per ".acb" file (XML), and the process-wide
// collection of the books found in the host's colour-book folders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/afx.h"

struct ColorBookEntry {
  int32_t id = 0;         // unique within its book, from 1 in reading order
  CString name;
  int32_t rgb = 0;        // COLORREF
  int32_t encrypted = 0;  // the file held the colour encrypted; rgb is then 0
};

// Everything that holds colour entries.
class MColorList {
public:
  virtual int GetCount() = 0;
  virtual ColorBookEntry* GetEntry(int index) = 0;
  virtual ColorBookEntry* FindEntryById(int32_t id) = 0;
  // Names compared without regard to case.
  virtual ColorBookEntry* FindEntryByName(const char16_t* name) = 0;

protected:
  ~MColorList() = default;
};

class CColorBookPage : public MColorList {
public:
  int GetCount() override;
  ColorBookEntry* GetEntry(int index) override;
  ColorBookEntry* FindEntryById(int32_t id) override;
  ColorBookEntry* FindEntryByName(const char16_t* name) override;

  int32_t id = 0;
  std::vector<std::unique_ptr<ColorBookEntry>> entries;
  int32_t pageColor = 0;
  int32_t pageEncrypted = 0;
};

class CColorBookBase : public MColorList {
public:
  // A book shown page by page.
  static constexpr int kPagedBook = 100;

  virtual ~CColorBookBase() = default;
  virtual int GetKind() = 0;
  virtual bool LoadHeader() = 0;
  virtual bool LoadContent() = 0;
  virtual void Clear() { nextEntryId = 0; }

  bool headerLoaded = false;
  bool contentLoaded = false;
  CString name;
  int32_t id = 0;
  int32_t nextEntryId = 0;
  bool stale = false;
};

class CFileColorBook : public CColorBookBase {
public:
  CFileColorBook(int32_t bookId, const CString& filePath);
  ~CFileColorBook() override;

  // Across all pages in order, the content read first.
  int GetCount() override;
  ColorBookEntry* GetEntry(int index) override;
  ColorBookEntry* FindEntryById(int32_t id) override;
  ColorBookEntry* FindEntryByName(const char16_t* name) override;

  int GetKind() override { return kPagedBook; }
  bool LoadHeader() override;
  bool LoadContent() override;
  void Clear() override;
  // The index in `pages` of the first page holding the entry, -1 for none.
  int FindPageOfEntry(int32_t entryId);

  CString path;
  std::vector<std::unique_ptr<CColorBookPage>> pages;
  int32_t nextPageId = 0;  // kept by Clear, so page ids stay unique over the book's life
};

class ColorBookCollection {
public:
  ~ColorBookCollection();
  void Refresh();
  void RebuildAllBooks();
  int32_t NextBookId() { return ++lastBookId; }
  // The first book of allBooks with that id, or null.
  CColorBookBase* FindBook(int32_t bookId) const;

  std::vector<std::unique_ptr<CColorBookBase>> fileBooks;
  std::vector<std::unique_ptr<CColorBookBase>> otherBooks;  // nothing adds to it
  std::vector<CColorBookBase*> allBooks;                     // otherBooks, then fileBooks
  int32_t lastBookId = 0;
};

// The collection, made and filled from disk on first use.
ColorBookCollection* GetColorBookCollection();
// Brings the collection's file books in line with the files the host finds.
void RefreshColorBooks();

class ColorBookEditorModel;
// Writes the editor's book (its tree of pages and colours) to the target through a temporary file beside
// it. `editor` is the editor's window, whose book-name box gives the name (null: the model's name stays).
// False for a read-only target (with message), a folder, a book holding an encrypted colour (with
// warning) and a failed write or copy; the target is then as it was.
bool SaveColorBookFile(const CString& target, ColorBookEditorModel& model, HWND editor);
