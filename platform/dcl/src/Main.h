// The dialog state every dlg_* function shares: the dialog stack, the loaded files, the list and image
// in progress, the host window, the key maps of live dialogs and the trees dialogs were built from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DefaultAttributes.h"
#include "Parser.h"
#include "win/types.h"

class ScreenObject;

class Main {
public:
    using KeyMap = std::map<std::string, ScreenObject*>;

    Main();
    virtual ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // The tile of a live dialog by the number in the handle's cell and its key; null when there is none.
    ScreenObject* FindTile(const int32_t* handle, const std::string& key) const;
    // The tree a new dialog is built on: the definition itself, or a fresh copy of it (added to the file
    // of that number) when the definition already built a dialog. `compareNumbers` also copies when a
    // tree with the definition's dialog number text has an entry.
    Tree* TreeForNewDialog(Tree* definition, int32_t fileNumber, bool compareNumbers);
    // A dialog number unique among live dialogs (a process-wide counter, never 0).
    int32_t NextDialogNumber();

    std::vector<int32_t> m_dialogStack;
    DefaultAttributes& m_defaults;
    Parser m_parser;
    ScreenObject* m_listTile = nullptr;
    ScreenObject* m_imageTile = nullptr;
    void* m_editProcedure = nullptr;
    HWND m_hostWindow = nullptr;
    std::map<std::string, std::unique_ptr<KeyMap>> m_keyMaps;
    std::map<std::string, Tree*> m_dialogTrees;

private:
    int32_t m_lastNumber = 0;
};

// The one dialog state of the library.
Main& dclMain();
