// Diagnostics: whether two bodies share volume (and that volume as a body), and the kernel's consistency
// check of an entity with its report.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "MdModeler.h"
#include "acis_check.h"

namespace md {

int32_t CMdModeler::checkInterference(BODY* first, BODY* second, bool wantBody, int32_t colour, bool& interferes,
                                      BODY*& out) {
  return locked([&] {
    lastError = 0;
    interferes = false;
    int touch = 0;
    setLastError(api_entity_entity_touch(first, second, touch));
    if (touch != 1) return 1;
    BODY* tool = nullptr;
    BODY* blank = nullptr;
    setLastError(api_copy_body(first, tool));
    setLastError(api_copy_body(second, blank));
    TAutoPtr<BODY> common(blank);
    TAutoPtr<BODY> toolCopy(tool);
    if (!tool || !blank) return 0;
    outcome r = api_intersect(tool, blank);
    setLastError(r);
    // A failed intersection leaves the blank a whole copy of the second body: no common volume known.
    if (!r.ok()) return 0;
    toolCopy.release();  // the intersection consumed it
    if (!common.get() || !common->lump()) return 1;
    if (!setEntityColor(common.get(), colour)) return 0;
    interferes = true;
    if (wantBody) out = common.release();
    return 1;
  });
}

namespace {

// The report file of a check: made exclusively under a unique name in the temporary folder (readable
// by its owner only), deleted when the check is done.
class ReportFile {
public:
  explicit ReportFile(const std::string& folder) {
    std::string path = folder + "/ovchkXXXXXX$ov";
    // The longest path the report may have.
    if (path.size() > 259) return;
    m_path.assign(path.begin(), path.end());
    m_path.push_back('\0');
    int fd = mkstemps(m_path.data(), 3);
    if (fd < 0) {
      m_path.clear();
      return;
    }
    m_file = fdopen(fd, "w+");
    if (!m_file) ::close(fd);
  }
  ~ReportFile() {
    if (m_file) std::fclose(m_file);
    if (!m_path.empty()) ::unlink(m_path.data());
  }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  FILE* file() const { return m_file; }

private:
  std::vector<char> m_path;
  FILE* m_file = nullptr;
};

}  // namespace

int32_t CMdModeler::checkEntity(ENTITY* e, bool& problems, OdString& report) {
  return locked([&] {
    lastError = 0;
    report.empty();
    problems = true;
    const char* folder = std::getenv("temp");
    if (!folder) folder = std::getenv("tmp");
    if (!folder) return 0;
    ReportFile file(folder);
    if (!file.file()) return 0;
    ENTITY_LIST faulty;
    setLastError(api_check_entity(e, &faulty, file.file()));
    problems = faulty.count() > 0;
    if (std::fseek(file.file(), 0, SEEK_SET) != 0) {
      report.empty();
      return 0;
    }
    for (int c; (c = std::fgetc(file.file())) != EOF;) report += OdChar((unsigned char)c);
    return 1;
  });
}

}  // namespace md
