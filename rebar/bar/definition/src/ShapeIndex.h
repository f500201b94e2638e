// The bar dictionary's definitions by what two equal shapes must share, so that the search for an equal
// shape compares the few that may be equal instead of every mark of the drawing.
#pragma once

#include <functional>
#include <vector>

#include "DbDictionary.h"

class YlRcBarDefinition;

namespace bardef {

// Every entry of the bar dictionary that the plain definition's isEqualTo may find equal to the probe,
// in the dictionary's walk order (by name); false when the probe cannot be looked up so (a free-length or
// running-metre probe, a diameter or length that is not a finite number), and the whole dictionary is to
// be walked.
bool EqualShapeCandidates(const YlRcBarDefinition& probe, const OdDbDictionary& bars,
                          std::vector<OdDbObjectId>& out);

// The definitions of the bar dictionary that a search looks at, by kind.
enum MarkKind { kAllMarks, kFreeLengthMarks, kRunningMetreMarks };

// The definitions of the kind in the walk order (by name); false when the index cannot answer, and the
// dictionary is to be walked.
bool MarksInWalk(const OdDbDictionary& bars, MarkKind kind, std::vector<OdDbObjectId>& out);

// The first definition of the bar dictionary after the name in the walk order that accept takes (null in
// out when there is none); false when the index cannot answer, and the dictionary is to be walked.
bool NextInWalk(const OdDbDictionary& bars, const OdString& after,
                const std::function<bool(const OdDbObjectId&)>& accept, OdDbObjectId& out);

// Whether the bar dictionary files a definition other than the one of the id.
bool FilesAnotherDefinition(const OdDbDictionary& bars, const OdDbObjectId& self);

}  // namespace bardef
