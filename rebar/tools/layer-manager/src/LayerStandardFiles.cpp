// The layer standard files of YlRcLayerManager: reading, writing, generating and comparing the key-word
// file and the user file of the data folder (TZRCBIN).
#include "LayerFiles.h"
#include "LayerInternal.h"
#include "OvHost.h"
#include "YlRcLayerManager.h"
#include "sds.h"
#include "win/text.h"

using namespace layermanager;

namespace {

const char16_t kDataFolder[] = u"TZRCBIN";

TZdataBDT* keyWordChain(const std::vector<LayerFiles::KeyWordEntry>& entries)
{
    TZdataBDT* head = nullptr;
    TZdataBDT* tail = nullptr;
    for (const LayerFiles::KeyWordEntry& e : entries) {
        auto* k = new TZdataBDT(e.keyWord.c_str(), e.natPrompt.c_str(), e.group.c_str());
        (tail ? tail->next : head) = k;
        tail = k;
    }
    return head;
}

// An entry of one user: the default user (text 22/50 and "1", colour 7) with the linetype.
TZdataBIN* defaultEntry(const char16_t* keyWord, const std::u16string& linetype)
{
    auto* set = new TZdataBIN(keyWord);
    set->users = new TZkeyUser((text(50, 50) + u"1").c_str(), 7, linetype.c_str());
    set->setCount(1);
    return set;
}

// The entry of one block; a block without users gets the default user with "CONTINUOUS".
TZdataBIN* userEntry(const LayerFiles::UserSet& block)
{
    if (block.users.empty()) return defaultEntry(block.keyWord.c_str(), u"CONTINUOUS");
    auto* set = new TZdataBIN(block.keyWord.c_str());
    TZkeyUser* tail = nullptr;
    for (const LayerFiles::UserEntry& u : block.users) {
        auto* user = new TZkeyUser(u.name.c_str(), u.colour, u.linetype.c_str());
        (tail ? tail->next : set->users) = user;
        tail = user;
    }
    set->setCount(static_cast<uint16_t>(block.users.size()));
    return set;
}

void appendEntry(TZdataBIN*& head, TZdataBIN* entry)
{
    TZdataBIN* tail = head;
    while (tail && tail->next) tail = tail->next;
    (tail ? tail->next : head) = entry;
}

// The file of the name in the data folder, read whole and parsed; false (after text 22/56 when `tell`)
// when it cannot be located, opened or read as a file of its kind.
template <class Entry, class Parse>
bool readStandardFile(const char16_t* name, Parse parse, std::vector<Entry>& entries, bool tell = true)
{
    std::u16string path;
    if (!LocateDataFile(kDataFolder, name, path)) return false;
    std::string bytes;
    if (!readWholeFile(path, bytes) || !parse(bytes, entries)) {
        if (tell) tellCannotOpen(path);
        return false;
    }
    return true;
}

bool writeStandardFile(const char16_t* name, const std::string& image)
{
    std::u16string path;
    return LocateDataFile(kDataFolder, name, path) && writeWholeFile(path, image);
}

// Whether the file name is one of the pattern's (an upper-case pattern), without regard to case: file names
// of the system are caseless.
bool nameMatches(const char16_t* name, const char16_t* pattern)
{
    return sds_wcmatch(win::toUpper(std::u16string_view(orEmpty(name))).c_str(), pattern) == RTNORM;
}

}  // namespace

// ---- key-word file

bool YlRcLayerManager::readBDT(const char16_t* name)
{
    assertWriteEnabled();
    std::vector<LayerFiles::KeyWordEntry> entries;
    if (!readStandardFile(name, LayerFiles::readKeyWordFile, entries)) return false;
    replaceKeyWords(keyWordChain(entries));
    m_nrKeyWord = static_cast<uint16_t>(entries.size());
    setFileBDT(name);
    appendKeyWord();
    return true;
}

bool YlRcLayerManager::readBDT()
{
    const std::u16string name = FileBDT();
    return readBDT(name.c_str());
}

bool YlRcLayerManager::writeBDT(const char16_t* name)
{
    std::vector<LayerFiles::KeyWordEntry> entries;
    for (const TZdataBDT* k = m_keyWords; k; k = k->next) entries.push_back({k->keyWord(), k->natPrompt(), k->group()});
    std::string image;
    return LayerFiles::writeKeyWordFile(entries, image) && writeStandardFile(name, image);
}

bool YlRcLayerManager::writeBDT()
{
    // Key words taken from another drawing have that drawing as their file: nothing is written over it.
    const std::u16string name = FileBDT();
    if (nameMatches(name.c_str(), u"*.DWG")) return true;
    return writeBDT(name.c_str());
}

void YlRcLayerManager::listBDT() const
{
    for (const TZdataBDT* k = m_keyWords; k; k = k->next)
        ovPrintf(u"%s\t\t%s\t\t%s\n", k->keyWord(), k->natPrompt(), k->group());
}

bool YlRcLayerManager::writeDefBDT()
{
    std::u16string source;
    if (!LocateDataFile(kDataFolder, u"BLAYKEY.TXT", source)) return false;
    std::string bytes, image;
    if (!readWholeFile(source, bytes)) {
        ovPrintf(u"Nelze nalézt soubor BLAYKEY.TXT\n");
        return false;
    }
    return LayerFiles::generateKeyWordFile(bytes, image) && writeStandardFile(u"BLAYKEY.BDT", image);
}

// ---- user file

bool YlRcLayerManager::readBIN(const char16_t* name)
{
    assertWriteEnabled();
    std::vector<LayerFiles::UserSet> blocks;
    if (!readStandardFile(name, LayerFiles::readUserFile, blocks)) return false;
    TZdataBIN* chain = nullptr;
    for (const LayerFiles::UserSet& block : blocks) appendEntry(chain, userEntry(block));
    // Key words the file has no block for get one user of the missing key words' linetype.
    const std::u16string missingLinetype = text(85, 200);
    for (int p = static_cast<int>(blocks.size()) + 1; p <= kBuiltInKeyWords; ++p)
        appendEntry(chain, defaultEntry(builtInKeyWord(p), missingLinetype));
    replaceUserSets(chain);
    setFileBIN(name);
    return true;
}

bool YlRcLayerManager::readBIN() { return readBIN(u"BLAYUSER.BIN"); }

bool YlRcLayerManager::writeBIN(const char16_t* name)
{
    std::vector<LayerFiles::UserSet> sets;
    for (const TZdataBIN* set = m_userSets; set; set = set->next) {
        LayerFiles::UserSet out{set->name(), {}};
        for (const TZkeyUser* u = set->users; u; u = u->next) out.users.push_back({u->name(), u->color(), u->ltype()});
        sets.push_back(std::move(out));
    }
    std::string image;
    return LayerFiles::writeUserFile(sets, image) && writeStandardFile(name, image);
}

bool YlRcLayerManager::writeBIN() { return writeBIN(u"BLAYUSER.BIN"); }

void YlRcLayerManager::listBIN() const
{
    ovPrintf(u"\n");
    for (const TZdataBIN* set = m_userSets; set; set = set->next) {
        ovPrintf(u"%s\n", set->name());
        for (const TZkeyUser* u = set->users; u; u = u->next)
            ovPrintf(u"\t%s\t%ld\t%s\n", u->name(), static_cast<int32_t>(u->color()), u->ltype());
    }
}

bool YlRcLayerManager::writeDefBIN()
{
    std::u16string source;
    if (!LocateDataFile(kDataFolder, u"BLAYUSER.TXT", source)) return false;
    std::string bytes, image;
    if (!readWholeFile(source, bytes)) {
        ovPrintf(u"Nelze nalézt soubor BLAYUSER.TXT\n");
        return false;
    }
    return LayerFiles::generateUserFile(bytes, image) && writeStandardFile(u"BLAYUSER.BIN", image);
}

// ---- comparison with the key-word file

void YlRcLayerManager::appendKeyWordEntry(const LayerFiles::KeyWordEntry& e)
{
    TZdataBDT* added = new TZdataBDT(e.keyWord.c_str(), e.natPrompt.c_str(), e.group.c_str());
    TZdataBDT* tail = m_keyWords;
    while (tail && tail->next) tail = tail->next;
    (tail ? tail->next : m_keyWords) = added;
    ++m_nrKeyWord;
}

bool YlRcLayerManager::readUserFromFileBDT(int32_t index, char16_t* keyWord, int32_t capacity)
{
    std::vector<LayerFiles::KeyWordEntry> entries;
    if (!readStandardFile(u"BLAYKEY.BDT", LayerFiles::readKeyWordFile, entries)) return false;
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    const LayerFiles::KeyWordEntry& e = entries[static_cast<size_t>(index)];
    appendKeyWordEntry(e);
    copyBounded(keyWord, static_cast<size_t>(capacity > 0 ? capacity : 0), e.keyWord);
    return true;
}

bool YlRcLayerManager::readUserFromFileBIN(int32_t index, const char16_t* keyWord)
{
    std::vector<LayerFiles::UserSet> blocks;
    const bool read = readStandardFile(u"BLAYUSER.BIN", LayerFiles::readUserFile, blocks);
    // The key word just added gets an entry whatever the file holds: the chains stay in step.
    if (read && index >= 0 && static_cast<size_t>(index) < blocks.size())
        appendEntry(m_userSets, userEntry(blocks[static_cast<size_t>(index)]));
    else
        appendEntry(m_userSets, defaultEntry(keyWord, text(85, 200)));
    return read;
}

int32_t YlRcLayerManager::compareBDT()
{
    for (;;) {
        std::u16string path;
        if (!LocateDataFile(kDataFolder, FileBDT(), path)) return -1;
        std::string bytes;
        if (!readWholeFile(path, bytes)) return -1;
        LayerFiles::Reader reader(bytes);
        uint32_t count = 0;
        if (!reader.skip(LayerFiles::kKeyWordHeader.size()) || !reader.number(count)) count = 0;
        if (m_nrKeyWord < count) {
            // The file knows more key words: take them (and their users) from the standard files and
            // compare again, unless this pass could add none. Each standard file is read once a pass.
            std::vector<LayerFiles::KeyWordEntry> keyWords;
            std::vector<LayerFiles::UserSet> blocks;
            const bool keys = readStandardFile(u"BLAYKEY.BDT", LayerFiles::readKeyWordFile, keyWords);
            const bool users = keys && readStandardFile(u"BLAYUSER.BIN", LayerFiles::readUserFile, blocks);
            int added = 0;
            for (uint32_t i = m_nrKeyWord; keys && i < count && i < keyWords.size(); ++i) {
                appendKeyWordEntry(keyWords[i]);
                appendEntry(m_userSets, users && i < blocks.size() ? userEntry(blocks[i])
                                                                  : defaultEntry(keyWords[i].keyWord.c_str(), text(85, 200)));
                ++added;
            }
            if (added > 0) continue;
        }
        // Records the file lacks count as equal; only the groups are compared.
        const TZdataBDT* k = m_keyWords;
        std::string record;
        for (uint16_t i = 0; i < m_nrKeyWord && k && reader.record(record); ++i, k = k->next) {
            const std::vector<std::u16string> fields = LayerFiles::splitFields(LayerFiles::fromAnsi(record));
            if (fields.size() >= 3 && !sameNoCase(fields[2].c_str(), k->group())) return 0;
        }
        return 1;
    }
}
