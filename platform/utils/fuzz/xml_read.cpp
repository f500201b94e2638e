// Reading XML files, with and without the preprocessor (the first byte's low bit), then searching and
// writing what was read.
#include <cstdint>

#include "OrvaXML.h"
#include "fuzz_files.h"
#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int flags = (data[0] & 1) | (data[0] & 4);
    std::u16string file = win::utf8ToUtf16(fuzzFile("in.xml", data + 1, size - 1));
    XMLDocument doc(flags);
    doc.addPredefinedMacro(OrvaXMLString(u"A"), OrvaXMLString(u"1"));
    doc.setFile(OrvaXMLString(file), true, true);
    XMLNode& root = doc.rootNode();
    root.nChild();
    root.findChildNode(OrvaXMLString(u"a"));
    root.findChildNode(OrvaXMLString(u"a"), OrvaXMLString(u"k"), OrvaXMLString(u""));
    XMLNode* copy = root.clone(true);
    copy->destroy(false);
    XMLDocument out(0);
    if (out.setFile(OrvaXMLString(win::utf8ToUtf16(fuzzFolder() + "/out.xml")), false, true)) {
        out.rootNode().reset(root, true);
        out.write(data[0] & 2);
    }
    return 0;
}
