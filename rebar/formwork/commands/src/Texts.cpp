// The texts of the formwork commands (group 13 of the text database).
#include "CallFunctions.h"
#include "FormworkCommands.h"

namespace Formwork {

void DbText(int id, char16_t* buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  buffer[0] = 0;
  CallTzODBCStringW(13, id, buffer, capacity, 0, nullptr, 0);
}

}  // namespace Formwork
