// Class-level members of the bar family that other plug-ins reach: allocation on the kit's heap and the
// copies of the kinds that add no data.
#include "OdAlloc.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarReference.h"

YLRC_KIT_HEAP_OPERATORS_DEFINE(YlRcBarDefinition)
YLRC_KIT_HEAP_OPERATORS_DEFINE(YlRcBarReference)

YlRcBarDefinitionBinder::YlRcBarDefinitionBinder(const YlRcBarDefinitionBinder& source) : YlRcBarDefinition(source) {}
YlRcBarDefinitionSpatial::YlRcBarDefinitionSpatial(const YlRcBarDefinitionSpatial& source)
    : YlRcBarDefinition(source) {}
YlRcBarYardDefinitionBinder::YlRcBarYardDefinitionBinder(const YlRcBarYardDefinitionBinder& source)
    : YlRcBarYardDefinition(source) {}
YlRcBarYardDefinitionSpatial::YlRcBarYardDefinitionSpatial(const YlRcBarYardDefinitionSpatial& source)
    : YlRcBarYardDefinition(source) {}
