// The traversal interfaces' only out-of-line member: their virtual table lives in the kit.
#include "BrInterfaces.h"

OdIBrEntity::~OdIBrEntity() = default;
