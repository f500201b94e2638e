// The kernel's checks between and of entities: whether two bodies touch, and the consistency check
// with a report written to a file.
#pragma once

#include <cstdio>

#include "acis.h"

// touch is 1 when the bodies touch or share volume (no gap beyond SPAresabs), else 0.
ACIS_API outcome api_entity_entity_touch(ENTITY* first, ENTITY* second, int& touch);
// The consistency check of api_check_entity(e, list): the entities with problems added to faulty (when
// given), one line per problem and a closing count written to report (when given).
ACIS_API outcome api_check_entity(const ENTITY* e, ENTITY_LIST* faulty, FILE* report);
