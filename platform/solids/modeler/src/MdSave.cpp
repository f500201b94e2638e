// Saving and restoring kernel entities: SAT and SAB in kit streams and strings, SAT text files with
// their colours turned into RGB and back.
#include <cstdio>
#include <memory>
#include <string>

#include "MdModeler.h"
#include "MdSatStream.h"
#include "win/file.h"

namespace md {

namespace {

constexpr uint32_t kSabBit = 0x2000000;
constexpr uint32_t kSequenceBit = 0x80000000;

// The kernel's save version, set for one save and put back on every way out.
class SaveVersion {
public:
  explicit SaveVersion(int32_t version) {
    setLastError(api_get_save_version(m_major, m_minor));
    setLastError(api_save_version(version / 100, version % 100));
  }
  ~SaveVersion() { api_save_version(m_major, m_minor); }

private:
  int m_major = 7, m_minor = 0;
};

// The kernel's numbered-records option, set for one save and put back on every way out: it is global, and
// a numbered save must not number the saves after it.
class SequencedSave {
public:
  explicit SequencedSave(bool numbered) : m_was(api_get_int_option("sequence_save_files")) {
    setLastError(api_set_int_option("sequence_save_files", numbered ? 1 : 0));
  }
  ~SequencedSave() { api_set_int_option("sequence_save_files", m_was); }

private:
  int m_was;
};

// An API block that ends as failed when an exception leaves it.
class Block {
public:
  Block() { api_bb_begin(); }
  ~Block() {
    if (!m_ended) api_bb_end(outcome(ACIS_EXCEPTION));
  }
  outcome end(const outcome& o = outcome()) {
    m_ended = true;
    return api_bb_end(o);
  }

private:
  bool m_ended = false;
};

ENTITY_LIST listOf(const MdEntityArray& entities) {
  ENTITY_LIST list;
  for (ENTITY* e : entities)
    if (e) list.add(e);
  return list;
}

outcome restoreFrom(OdStreamBuf* stream, uint32_t flags, ENTITY_LIST& out) {
  if (flags & kSabBit) {
    OdStreamToBinaryFile file(stream);
    return api_restore_entity_list_file(&file, out);
  }
  OdStreamToSATFile file(stream);
  return api_restore_entity_list_file(&file, out);
}

void deleteAll(ENTITY_LIST& list) {
  for (int i = 0; i < list.count(); ++i) api_del_entity(list[i]);
  list.clear();
}

}  // namespace

char* saveEntityToSatText(ENTITY* e) {
  CMdSatStream stream;
  ENTITY_LIST list;
  list.add(e);
  setLastError(api_save_entity_list_file(&stream, list));
  return stream.detachText();
}

int32_t CMdBaseModeler::saveToStream(MdEntityArray entities, OdStreamBuf* stream, uint32_t flags) {
  return locked([&] {
    lastError = 0;
    if (!stream) return 0;
    Block block;
    SaveVersion version((int32_t)(flags & 0xFFFFFF));
    ENTITY_LIST list = listOf(entities);
    if (flags & kSabBit) {
      OdStreamToBinaryFile file(stream);
      setLastError(api_save_entity_list_file(&file, list));
    } else {
      SequencedSave numbered((flags & kSequenceBit) != 0);
      OdStreamToSATFile file(stream);
      setLastError(api_save_entity_list_file(&file, list));
    }
    const int32_t saveError = lastError;
    outcome o = block.end(outcome(saveError));
    return o.ok() ? 1 : 0;
  });
}

int32_t CMdBaseModeler::saveToString(MdEntityArray entities, int32_t version, OdString& text) {
  int32_t r = locked([&] {
    lastError = 0;
    text.empty();
    SaveVersion v(version);
    CMdSatStream stream;
    ENTITY_LIST list = listOf(entities);
    setLastError(api_save_entity_list_file(&stream, list));
    text = OdString(stream.text().c_str());
    return 1;
  });
  if (!r) text.empty();
  return r;
}

int32_t CMdBaseModeler::saveEntityToString(ENTITY* e, int32_t version, OdString& text) {
  int32_t r = locked([&] {
    lastError = 0;
    text.empty();
    SaveVersion v(version);
    char* sat = saveEntityToSatText(e);
    text = OdString(sat);
    acis_free(sat);
    return 1;
  });
  if (!r) text.empty();
  return r;
}

int32_t CMdBaseModeler::restoreBodiesFromStream(OdStreamBuf* stream, uint32_t flags, MdBodyArray& bodies) {
  return locked([&] {
    bodies.clear();
    lastError = 0;
    if (!stream) return 0;
    ENTITY_LIST restored;
    setLastError(restoreFrom(stream, flags, restored));
    if (lastError) return 0;
    for (int i = 0; i < restored.count(); ++i) {
      if (!is_BODY(restored[i])) {
        // The bodies so far stay the caller's; the rest nobody could reach, so it goes.
        for (int j = i; j < restored.count(); ++j) api_del_entity(restored[j]);
        return 0;
      }
      bodies.append(static_cast<BODY*>(restored[i]));
    }
    return 1;
  });
}

int32_t CMdBaseModeler::restoreFromStream(OdStreamBuf* stream, uint32_t flags, MdSubentRefArray& refs) {
  return locked([&] {
    refs.clear();
    lastError = 0;
    if (!stream) return 0;
    ENTITY_LIST restored;
    setLastError(restoreFrom(stream, flags, restored));
    // Free edges become references; whatever else was restored nobody could reach, so it goes.
    for (int i = 0; i < restored.count(); ++i) {
      ENTITY* e = restored[i];
      if (is_EDGE(e)) refs.append(kitNew<MdSubentRef>(MdSubentRef{2, e}));
      else api_del_entity(e);
    }
    return 1;
  });
}

// SAT text files -------------------------------------------------------------------------------------

namespace {

// What convertColoursForExport replaced, so that exactly that is turned back (a face or edge without a
// colour keeps none).
class ExportedColours {
public:
  void convert(ENTITY* e, int32_t layerColour, const int32_t* palette) {
    ENTITY_LIST faces, edges;
    getFaces(e, faces);
    getEdges(e, edges);
    std::vector<std::pair<ENTITY*, int32_t>> before;
    for (ENTITY_LIST* l : {&faces, &edges})
      for (int i = 0; i < l->count(); ++i)
        if (ATTRIB* a = kernelColour((*l)[i])) before.emplace_back((*l)[i], static_cast<ATTRIB_COL*>(a)->colour());
    m_done.push_back(e);
    if (!convertColoursForExport(e, layerColour, palette)) fail();
    for (auto& [x, colour] : before)
      if (!kernelColour(x)) m_replaced.emplace_back(x, colour);
  }
  // Every RGB colour the export put on replaced the index colour that goes back.
  void restore() {
    for (auto& [x, colour] : m_replaced) {
      ATTRIB* rgb = nullptr;
      for (ATTRIB* a = x->attrib(); a; a = a->next() == a ? nullptr : a->next())
        if (!a->is_lost() && a->identity(2) == ATTRIB_RGB_TYPE) rgb = a;
      if (rgb) rgb->lose();
      new ATTRIB_COL(x, colour);
    }
    m_replaced.clear();
  }

private:
  static ATTRIB* kernelColour(ENTITY* e) {
    for (ATTRIB* a = e->attrib(); a; a = a->next() == a ? nullptr : a->next())
      if (!a->is_lost() && a->identity(2) == ATTRIB_COL_TYPE) return a;
    return nullptr;
  }
  std::vector<ENTITY*> m_done;
  std::vector<std::pair<ENTITY*, int32_t>> m_replaced;
};

std::u16string_view nameOf(const OdString& s) { return std::u16string_view(s.c_str(), s.getLength()); }

}  // namespace

int32_t CMdModeler::restoreFromFile(const OdString& fileName, int32_t defaultColour, const int32_t* palette,
                                    MdEntityArray& entities) {
  return locked([&] {
    lastError = 0;
    entities.clear();
    if (fileName.isEmpty()) return 0;
    FILE* f = win::openFile(nameOf(fileName), u"rb");
    if (!f) return 0;
    struct Close {
      FILE* f;
      ~Close() {
        std::fclose(f);
        exportColourTable().clear();
      }
    } close{f};
    try {
      exportColourTable().clear();
      ENTITY_LIST restored;
      setLastError(api_restore_entity_list(f, true, restored));
      for (int i = 0; i < restored.count(); ++i) {
        ENTITY* e = restored[i];
        try {
          BODY* b = makeBodyFromEntity(e);
          if (!b) fail();
          if (!convertColoursOnImport(b, defaultColour, palette)) fail();
          entities.append(b);
        } catch (const std::exception&) {
          setLastError(api_del_entity(e));
        }
      }
      return 1;
    } catch (...) {
      entities.clear();
      throw;
    }
  });
}

int32_t CMdModeler::saveToFile(const OdString& fileName, const MdEntityArray& entities,
                               const OdArray<int32_t>& layerColours, const int32_t* palette, int32_t version) {
  return locked([&] {
    lastError = 0;
    if (fileName.isEmpty()) return 0;
    exportColourTable().clear();
    ExportedColours exported;
    struct Restore {
      ExportedColours& e;
      ~Restore() {
        e.restore();
        exportColourTable().clear();
      }
    } restore{exported};
    std::unique_ptr<SaveVersion> v;
    if (version >= 15) v.reset(new SaveVersion(version / 10 * 100 + version % 10));
    ENTITY_LIST list;
    for (unsigned i = 0; i < entities.size(); ++i) {
      if (i >= layerColours.size()) fail();
      exported.convert(entities[i], layerColours[i], palette);
      list.add(entities[i]);
    }
    // The text goes into a new file beside the name, renamed over it once whole: a failure keeps the
    // old file as it was.
    FILE* tmp = std::tmpfile();
    if (!tmp) fail();
    std::string bytes;
    {
      struct Close {
        FILE* f;
        ~Close() { std::fclose(f); }
      } close{tmp};
      setLastError(api_save_entity_list(tmp, true, list));
      std::rewind(tmp);
      char chunk[65536];
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, tmp)) > 0;) bytes.append(chunk, n);
    }
    v.reset();
    if (!win::replaceFileAtomically(nameOf(fileName), bytes)) fail();
    return 1;
  });
}

}  // namespace md
