// Touch tests between bodies and the consistency check with a report file.
#include <BRepExtrema_DistShapeShape.hxx>

#include "acis_check.h"
#include "internal.h"

using namespace acis_internal;

outcome api_entity_entity_touch(ENTITY* first, ENTITY* second, int& touch) {
  touch = 0;
  if (!first || !second) return outcome(ACIS_NULL_ENTITY);
  int answer = 0;
  // The result goes through a local and is copied out only on success, so a failed measurement
  // leaves touch at 0.
  outcome r = api_block([&] {
    TopoDS_Shape a = shapeOf(first), b = shapeOf(second);
    BRepExtrema_DistShapeShape distance(a, b);
    if (!distance.IsDone()) sys_error(ACIS_GEOMETRY_FAILED);
    // The limit is inclusive: a smallest gap of exactly SPAresabs still counts as touching.
    answer = distance.Value() <= SPAresabs ? 1 : 0;
    return outcome();
  });
  if (r.ok()) touch = answer;
  return r;
}

outcome api_check_entity(const ENTITY* e, ENTITY_LIST* faulty, FILE* report) {
  // The other overload allocates this list and it is deleted here; when it stays null, nothing is
  // written to report, not even the count line.
  insanity_list* problems = nullptr;
  outcome r = api_check_entity(e, &problems);
  if (problems) {
    for (const insanity_list::entry& p : problems->entries()) {
      if (faulty && p.entity) faulty->add(const_cast<ENTITY*>(p.entity));
      if (report) std::fprintf(report, "%s: %s\n", p.entity ? p.entity->type_name() : "entity", p.message.c_str());
    }
    if (report) std::fprintf(report, "%d problems found\n", problems->count());
    delete problems;
  }
  return r;
}
