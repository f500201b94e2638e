// The preview factory behind newGLObj1: the viewer bridge feeds the objects of a formwork callback through
// it, and it builds them into the preview of the dialog that registered itself for the fill. The type of
// the export is here for the viewer bridge.
#pragma once

#include <cstdint>

#include "GlRequests.h"

class CComboBox;
class COpenGLBtn;

// newGLObj1 as the viewer bridge looks it up: a factory of the relay convention.
using NewGLObj1Fn = RelayGLObjFunct;

// The dialogs that fill a preview: the laying page and the indirect row dialog (their previews and cut
// lists), the change length dialog (its section preview, no list).
enum class PreviewSlot { LayingPage, IndirectRow, ChangeLength, Count };

// Set immediately before the formwork callback, cleared (null preview) immediately after it returns.
void RegisterPreview(PreviewSlot slot, COpenGLBtn* preview, CComboBox* cutList);
// The pick number of the next named group; the dialogs set it to 0 before a fill.
int32_t& PreviewGroupNumber();
// The kind of the object the last start call began.
int32_t PreviewObjectKind();
