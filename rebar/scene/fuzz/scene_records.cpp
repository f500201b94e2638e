// Every streamable record of the scene graph, and the material table, read from arbitrary bytes. The first
// byte picks the reader; a record read back is written again and must fit its own size.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GLCurves.h"
#include "GLEntity.h"
#include "GLLines.h"
#include "GLMaterial.h"
#include "GLStream.h"
#include "GLSurfaces.h"

namespace {

// Fuzzes the scene graph's readers: the entry point picks a type from the first byte, and
// roundTrip reads an object from the rest and writes it back. Running past the input aborts, which
// the fuzzer reports as a crash. The write follows even a failed read, so the buffer has 640 bytes
// more than the input.
template <class T>
void roundTrip(T& object, const uint8_t* data, size_t size) {
    GLIstream in(data, size);
    object.read(in);
    if (in.getPosition() > size) std::abort();
    std::vector<uint8_t> out(size + 256 + 24 * 16);
    GLOstream os(out.data(), out.size());
    object.write(os);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Gives 0 to 18, one for each case below; a new case needs a larger divisor, or it is never
    // reached.
    const uint8_t kind = data[0] % 19;
    ++data, --size;
    switch (kind) {
    case 0: { GLVector v; roundTrip(v, data, size); break; }
    case 1: { GLMatrix m; roundTrip(m, data, size); break; }
    case 2: { GLUIntArray a; roundTrip(a, data, size); break; }
    case 3: {
        GLVectorArray a;
        GLIstream in(data, size);
        // A vector takes 24 bytes, so a body of 48 can hold two at most; a larger count was
        // believed without data behind it.
        if (a.read(in) && a.getCount() * 24ull > size) std::abort();
        break;
    }
    case 4: { GLMaterial m; roundTrip(m, data, size); break; }
    case 5: { GLOmniLight l; roundTrip(l, data, size); break; }
    case 6: { GLName n; roundTrip(n, data, size); break; }
    case 7: { GLPushMatrix p; roundTrip(p, data, size); break; }
    case 8: { GLPopMatrix p; roundTrip(p, data, size); break; }
    case 9: {
        GLMatLib lib;
        // The same bound for the table: three materials need at least 12 + 48 = 60 bytes.
        if (lib.loadFromData(data, size) && 12 + 16ull * lib.getCount() > size) std::abort();
        break;
    }
    case 10: { GLLine e; roundTrip(e, data, size); break; }
    case 11: { GLArrow e; roundTrip(e, data, size); break; }
    case 12: { GLSelectPoint e; roundTrip(e, data, size); break; }
    // The extents are computed only to run that code on whatever values were read; the result is
    // dropped.
    case 13: { GLFace e; roundTrip(e, data, size); e.getExtents(); break; }
    case 14: { GLFace4 e; roundTrip(e, data, size); e.getExtents(); break; }
    case 15: { GLShell e; roundTrip(e, data, size); e.getExtents(); break; }
    case 16: { GLPolygonArray e; roundTrip(e, data, size); break; }
    case 17: { GLMesh e; roundTrip(e, data, size); e.getExtents(); break; }
    case 18: { GLCircle e; roundTrip(e, data, size); break; }
    }
    return 0;
}
