// The add-table wizard.
#include "Commands.h"

namespace pse {

bool runAddTableWizard(OdString&, const OdString&, const OdArray<PenSettings>*, bool) { return false; }

}  // namespace pse
