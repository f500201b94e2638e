// -IMAGE: the command-line image manager. Lists, detaches, reloads, unloads and re-paths the images that
// a list of image names (with wildcards) selects, or attaches a new one; asked interactively or taken from
// the LISP arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ImageObjects.h"
#include "sds.h"

// The option of an answer or argument: its first character upper-cased, the second after a leading '_';
// 0 for none.
char16_t ImageOption(const std::u16string& answer);

// Interactive form: the option prompt, then the names. 5100; the prompt's result when it is neither 5100
// nor 5000; -5001 for an option outside the table.
int32_t ImageCommandLine();
// Argument form: the option and a name list (or, for attach, the file and the placement). 5100; 0 when
// the drawing has no images; -5001 when an argument is missing or of the wrong type.
int32_t ImageCommandArgs(const sds_resbuf* args);

// Each routine handles the records that match a name of the list, each record once (a handled record's
// entity is cleared; the path change asks for every instance): true when anything matched.
bool ListImages(std::vector<std::u16string> names, std::vector<ImageInstanceRecord>& records);
bool DetachImages(const std::vector<std::u16string>& names, std::vector<ImageInstanceRecord>& records);
// reload 1 shows the images, 0 hides them.
bool ReloadImages(const std::vector<std::u16string>& names, std::vector<ImageInstanceRecord>& records, int32_t reload);
// A cancelled prompt ends the routine; the image asked then keeps its path.
bool ChangeImagePaths(const std::vector<std::u16string>& names, std::vector<ImageInstanceRecord>& records);

// The handler of "c:-image": -5001 without a drawing window or engine, else 5100 whatever the form gave.
int32_t ImageManagementCommand(const sds_resbuf* args);
