// The layer standard of one drawing: YlRcLayerManager and its record chains. The dialog library
// PvReoLayerManager.dll compiles against this header and never links the plug-in: it reaches the object
// only through its virtual operations and the records' virtual accessors, whose slot orders are fixed.
//
// Every record is a node of a singly linked chain that owns the rest of its chain. String fields are
// owned copies: a setter stores a copy (null clears), a getter of a cleared field answers "".
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "YlRcEntity.h"

#define PVREOLAYERMANAGER_API __attribute__((visibility("default")))

class OdDbDatabase;
class OdDbLayerTable;
namespace LayerFiles {
struct KeyWordEntry;
}
class OdGiWorldDraw;

// One key word: its name, its national prompt (the name shown) and its group (the layer-name prefix).
// Not final: the dialog library reads and sets the texts through the virtual accessors, which a final
// class would have it call directly in a module that does not link the plug-in.
class PVREOLAYERMANAGER_API TZdataBDT {
public:
    TZdataBDT();
    TZdataBDT(const char16_t* keyWord, const char16_t* natPrompt, const char16_t* group);
    // Copies the rest of the chain as well.
    TZdataBDT(const TZdataBDT& other);
    TZdataBDT& operator=(const TZdataBDT&) = delete;
    // Destroys the rest of the chain as well.
    virtual ~TZdataBDT();

    virtual const char16_t* keyWord() const;
    virtual void setKeyWord(const char16_t* keyWord);
    virtual const char16_t* natPrompt() const;
    virtual void setNatPrompt(const char16_t* natPrompt);
    virtual const char16_t* group() const;
    virtual void setGroup(const char16_t* group);

    TZdataBDT* next = nullptr;

private:
    char16_t* m_keyWord = nullptr;
    char16_t* m_natPrompt = nullptr;
    char16_t* m_group = nullptr;
};

// One user of a key word: a layer-name ending with its colour index and linetype.
class PVREOLAYERMANAGER_API TZkeyUser {
public:
    TZkeyUser();
    TZkeyUser(const char16_t* name, uint16_t colour, const char16_t* ltype);
    TZkeyUser(const TZkeyUser& other);
    TZkeyUser& operator=(const TZkeyUser&) = delete;
    virtual ~TZkeyUser();

    virtual const char16_t* name() const;
    virtual void setName(const char16_t* name);
    virtual uint16_t color() const;
    virtual void setColor(uint16_t colour);
    virtual const char16_t* ltype() const;
    virtual void setLtype(const char16_t* ltype);

    TZkeyUser* next = nullptr;

private:
    char16_t* m_name = nullptr;
    uint16_t m_colour = 7;
    char16_t* m_ltype = nullptr;
};

// The users of one key word.
class PVREOLAYERMANAGER_API TZdataBIN {
public:
    TZdataBIN();
    explicit TZdataBIN(const char16_t* name);
    // Mode 1 copies name, user count and users; any other mode the name only; the rest of the chain is
    // copied in the same mode.
    TZdataBIN(const TZdataBIN& other, int32_t mode);
    TZdataBIN(const TZdataBIN& other) : TZdataBIN(other, 1) {}
    TZdataBIN& operator=(const TZdataBIN&) = delete;
    virtual ~TZdataBIN();

    virtual const char16_t* name() const;
    virtual void setName(const char16_t* name);
    virtual uint16_t count() const;
    virtual void setCount(uint16_t count);
    // The user count of the entry at the position (1-based, 0 as 1) of the chain starting here; 0 beyond.
    virtual uint16_t countAt(uint16_t position) const;

    TZdataBIN* next = nullptr;
    TZkeyUser* users = nullptr;

private:
    uint16_t m_count = 0;
    char16_t* m_name = nullptr;
};

// A name list handed to callers (ArrayUsers).
class PVREOLAYERMANAGER_API TZlistUser {
public:
    explicit TZlistUser(const char16_t* name = nullptr);
    TZlistUser(const TZlistUser&) = delete;
    TZlistUser& operator=(const TZlistUser&) = delete;
    virtual ~TZlistUser();

    virtual const char16_t* name() const;
    virtual void setName(const char16_t* name);

    TZlistUser* next = nullptr;

private:
    char16_t* m_name = nullptr;
};

// A linetype list handed to callers (ArrayLtp).
class PVREOLAYERMANAGER_API TZArrayLtp final {
public:
    TZArrayLtp(const char16_t* name = nullptr, const char16_t* description = nullptr);
    TZArrayLtp(const TZArrayLtp&) = delete;
    TZArrayLtp& operator=(const TZArrayLtp&) = delete;
    ~TZArrayLtp();

    virtual const char16_t* name() const;
    virtual void setName(const char16_t* name);
    virtual const char16_t* description() const;
    virtual void setDescription(const char16_t* description);

    TZArrayLtp* next = nullptr;

private:
    char16_t* m_name = nullptr;
    char16_t* m_description = nullptr;
};

// One drawing layer that belongs to a key word's group, and the user it is to be moved to (conversion).
class PVREOLAYERMANAGER_API TZDataCNV final {
public:
    explicit TZDataCNV(int32_t position);
    TZDataCNV(const TZDataCNV&) = delete;
    TZDataCNV& operator=(const TZDataCNV&) = delete;
    ~TZDataCNV();

    virtual const char16_t* keyWord() const;
    virtual void setKeyWord(const char16_t* keyWord);
    virtual const char16_t* group() const;
    virtual void setGroup(const char16_t* group);
    virtual const char16_t* natPrompt() const;
    virtual void setNatPrompt(const char16_t* natPrompt);
    virtual const char16_t* user() const;
    virtual void setUser(const char16_t* user);
    virtual const char16_t* target() const;
    virtual void setTarget(const char16_t* target);

    int32_t position() const { return m_position; }

private:
    int32_t m_position;
    char16_t* m_keyWord = nullptr;
    char16_t* m_group = nullptr;
    char16_t* m_natPrompt = nullptr;
    char16_t* m_user = nullptr;
    char16_t* m_target = nullptr;

public:
    TZDataCNV* next = nullptr;
};

class YlRcLayerManager;
typedef OdSmartPtr<YlRcLayerManager> YlRcLayerManagerPtr;

// Positions of key words are 1-based (0 as 1 in the look-ups); user positions 0-based.
class PVREOLAYERMANAGER_API YlRcLayerManager : public YlRcObject {
    ODRX_DECLARE_MEMBERS(YlRcLayerManager);

public:
    YlRcLayerManager();
    ~YlRcLayerManager() override;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    // The layer standard does not travel through DXF: the reader reads nothing.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult ifcOutFields(IFCFiler* filer) const override;
    OdResult ifcInFields(IFCFiler* filer) override;
    void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
    void notifyErase(const OdDbObject* erased, bool flag) override;

    // ---- the operations added, in slot order
    virtual const char16_t* FileBDT() const;
    virtual void setFileBDT(const char16_t* name);
    virtual const char16_t* FileBIN() const;
    virtual void setFileBIN(const char16_t* name);
    virtual bool DwgLayer() const;
    virtual void setDwgLayer(bool on);
    virtual bool FileLayer() const;
    virtual void setFileLayer(bool on);
    virtual uint16_t NrKeyWord() const;
    virtual void setNrKeyWord(uint16_t count);
    virtual const char16_t* actKeyWord() const;
    virtual void setActKeyWord(uint16_t position);
    virtual void setActKeyWord(const char16_t* keyWord);
    virtual void appendKeyWord();
    virtual const char16_t* actGroup() const;
    virtual void setActGroup(const char16_t* group);
    virtual OdDbObjectId makeLayer(OdDbDatabase* database, OdDbLayerTable* table, const char16_t* user,
                                   uint16_t position, uint16_t colour, const char16_t* linetype);
    virtual Orva::ErrorStatus checkLayer(OdDbDatabase* database, OdDbLayerTable* table, const char16_t* user,
                                         uint16_t position, uint16_t colour, const char16_t* linetype);
    virtual bool isExists(OdDbDatabase* database, const char16_t* linetype);
    virtual bool loadLtype(OdDbDatabase* database, const char16_t* linetype);
    virtual const char16_t* findKeyWord(uint16_t position) const;
    virtual const char16_t* findGroupKeyWord(uint16_t position) const;
    virtual const char16_t* findGroupKeyWord(const char16_t* keyWord) const;
    virtual const char16_t* findNatPrompt(uint16_t position) const;
    virtual const char16_t* findUser(const char16_t* user, const char16_t* keyWord) const;
    virtual uint16_t findColorUser(const char16_t* user) const;
    virtual uint16_t findColorUser(const char16_t* user, uint16_t position) const;
    virtual uint16_t findColorUser(const char16_t* user, const char16_t* keyWord) const;
    virtual const char16_t* findLtpNameUser(const char16_t* user) const;
    virtual const char16_t* findLtpNameUser(const char16_t* user, uint16_t position) const;
    virtual const char16_t* findLtpNameUser(const char16_t* user, const char16_t* keyWord) const;
    // The entry's user count is the length of its user chain; `count` 0 starts the entry anew.
    virtual void appendDataUser(TZdataBIN* chain, uint16_t position, uint16_t count, const char16_t* user,
                                uint16_t colour, const char16_t* linetype);
    virtual void appendDataDefUser(TZdataBIN* chain, uint16_t position);
    virtual void appendDefBIN(TZdataBIN* chain);
    virtual const char16_t* findActUser(uint16_t position) const;
    virtual const char16_t* findActUser(const char16_t* keyWord) const;
    virtual bool readBDT(const char16_t* name);
    virtual bool readBDT();
    virtual bool writeDefBDT();
    virtual bool writeBDT(const char16_t* name);
    virtual bool writeBDT();
    virtual void listBDT() const;
    virtual bool readBIN(const char16_t* name);
    virtual bool readBIN();
    virtual bool writeDefBIN();
    virtual bool writeBIN(const char16_t* name);
    virtual bool writeBIN();
    virtual void listBIN() const;
    virtual void saveParamsKeyWord(uint16_t position, const char16_t* group);
    // A snapshot: a database-less copy through a deep-clone filer, with its first-use flag set.
    virtual YlRcLayerManagerPtr savePrevData() const;
    virtual void arrayUsers(TZlistUser** out, const char16_t* keyWord) const;
    virtual void arrayUsers(TZlistUser** out, uint16_t position) const;
    virtual void getIndexKeyWord(uint16_t& position) const;
    virtual void getIndexKeyWord(const char16_t* natPrompt, int32_t& count) const;
    virtual bool testDuplGroup(const char16_t* group) const;
    virtual int32_t setKeyWords(int32_t mode);
    virtual int32_t setGroupParams(uint16_t position, int32_t b, int32_t c);
    virtual int32_t getExtentGroup(uint16_t position, char16_t* text, int32_t length, bool userOnly, int32_t c,
                                   int32_t d);
    virtual int32_t compareBDT();
    // `out` holds at least 260 characters: at most 259 are written, and a terminator.
    virtual void substrString(const char16_t* string, const char16_t* prefix, char16_t* out) const;
    virtual bool isFirst() const;
    virtual void First();
    virtual void saveAs(OdGiWorldDraw* worldDraw, OdDb::DwgVersion version) const;

    // ---- not virtual
    static bool CompareStringW(char16_t* a, char16_t* b);
    static bool CompareStringW(const char16_t* a, const char16_t* b);
    static OdDbObjectId findLayerName(OdDbLayerTable* table, const char16_t* name);
    bool findLayerName(OdDbLayerTable* table, const char16_t* name, OdDbLayerTableRecordPtr& record) const;

    // The chains, for the module's C functions (the dialogs reach them through those).
    TZdataBDT* keyWords() const { return m_keyWords; }
    TZdataBIN* userSets() const { return m_userSets; }
    // Takes ownership of the chains (the old ones are freed).
    void replaceKeyWords(TZdataBDT* chain);
    void replaceUserSets(TZdataBIN* chain);
    // The entry of the chain at the position (0 as 1), or null beyond its end.
    static TZdataBDT* keyWordAt(TZdataBDT* chain, uint16_t position);
    static TZdataBIN* userSetAt(TZdataBIN* chain, uint16_t position);

protected:
    // The field list of the drawing format, shared by reader and writer.
    OdResult readDwg(OdDbDwgFiler* filer);
    void writeDwg(OdDbDwgFiler* filer) const;
    bool readUserFromFileBDT(int32_t index, char16_t* keyWord, int32_t capacity);
    void appendKeyWordEntry(const LayerFiles::KeyWordEntry& entry);
    bool readUserFromFileBIN(int32_t index, const char16_t* keyWord);
    void destroy();
    // Renames the layers of every group that differs from the snapshot's; a layer whose new name is taken
    // keeps its old name.
    void renameLayer(const YlRcLayerManager* snapshot);
    // Puts the snapshot's state back (a cancelled layer-set dialog).
    void restoreFrom(const YlRcLayerManager* snapshot);
    // Runs a dialog export of PvReoLayerManager.dll: `missing` when the library or the export is missing.
    template <class Call>
    int32_t runDialog(const char* exportName, int32_t missing, bool restoreOnCancel, Call call);

private:
    TZdataBDT* m_keyWords = nullptr;
    TZdataBIN* m_userSets = nullptr;
    char16_t* m_fileBDT = nullptr;
    char16_t* m_fileBIN = nullptr;
    bool m_dwgLayer = false;
    bool m_fileLayer = false;
    uint16_t m_nrKeyWord = 0;
    char16_t* m_actKeyWord = nullptr;
    char16_t* m_actGroup = nullptr;
    bool m_first = false;
};
