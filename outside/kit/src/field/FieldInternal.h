// Inner helpers of fields and the field engine.
#pragma once

namespace kitfield {
// Registers the classes of fields, the field engine and expression values once.
void ensureClasses();
}  // namespace kitfield
