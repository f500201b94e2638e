// Perimeters, areas, mass properties of solids and area properties of regions, always on copies.
#include <cmath>

#include "MdModeler.h"

namespace md {

int32_t CMdBaseModeler::getPerimeter(ENTITY* e, double& length) {
  return locked([&] {
    lastError = 0;
    int32_t result = 0;
    // The measuring runs in a kernel block that has to be closed on both ways out: with the plain
    // outcome normally, and with an exception outcome before the throw goes on. An unclosed block
    // would upset later kernel calls.
    api_bb_begin();
    outcome r;
    try {
      if (e && allFacesCoplanar(e)) {
        double sum = 0.0;
        ENTITY_LIST faces;
        md::getFaces(e, faces);
        // Faces are measured one at a time, so an edge shared by two faces counts for both: two
        // unit squares side by side give 4 + 4 = 8. When the entity is null or its faces are not
        // coplanar, length keeps its old value and the result is 0.
        for (int i = 0; i < faces.count(); ++i) sum += totalEdgeLength(faces[i]);
        length = sum;
        result = 1;
      }
    } catch (...) {
      api_bb_end(outcome(ACIS_EXCEPTION));
      throw;
    }
    api_bb_end(r);
    return result;
  });
}

int32_t CMdModeler::getArea(ENTITY* e, double& area) {
  return locked([&] {
    lastError = 0;
    area = 0.0;
    if (!e) return 0;
    // A missing first face is not taken as final: the kernel is asked for the faces too, and only
    // when it finds none is the body refused, with area left at 0.
    if (is_BODY(e) && !firstFaceOfBody(static_cast<BODY*>(e))) {
      ENTITY_LIST faces;
      api_get_faces(e, faces);
      if (faces.count() == 0) return 0;  // a wire body
    }
    area = computeEntityArea(e);
    return 1;
  });
}

int32_t CMdModeler::getMassProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m, MdMassProperties& rec) {
  return locked([&] {
    lastError = 0;
    SPAtransf t = transfFromMatrix(m);
    TAutoPtr<BODY> all;
    for (BODY* b : bodies) {
      BODY* copy = nullptr;
      setLastError(api_copy_body(b, copy));
      if (!copy) continue;
      // The first copy becomes the collecting body and later copies are combined into it.
      // Combining uses up the source body on success, so only a copy that failed to combine has to
      // be deleted here.
      if (!all.get()) all.reset(copy);
      else {
        outcome r = api_combine_body(copy, all.get());
        setLastError(r);
        if (!r.ok()) api_del_entity(copy);
      }
    }
    // Nothing to measure (no bodies, or none could be copied): the record stays as it was.
    if (!all.get()) return 0;
    // The matrix is applied once to the collected copy, so the box and the mass properties below
    // are all in the transformed coordinates while the caller's bodies stay where they are.
    setLastError(api_transform_entity(all.get(), t));
    SPAbox box = get_body_box(all.get());
    double volume = 0.0, accuracy = 0.0, pm[3] = {0, 0, 0};
    SPAposition c;
    tensor inertia;
    SPAunit_vector axes[3];
    outcome r = api_body_mass_pr(all.get(), box.mid(), SPAunit_vector(0, 0, 1), 0, 0.001, volume, c, inertia, pm, axes,
                                 accuracy, 0.0);
    setLastError(r);
    all.reset();
    if (!r.ok()) return 0;
    rec.boxMin[0] = box.low().x();
    rec.boxMin[1] = box.low().y();
    rec.boxMin[2] = box.low().z();
    rec.boxMax[0] = box.high().x();
    rec.boxMax[1] = box.high().y();
    rec.boxMax[2] = box.high().z();
    rec.centroid[0] = c.x();
    rec.centroid[1] = c.y();
    rec.centroid[2] = c.z();
    rec.volume = volume;
    // The order is xy, yz, xz, not the row order of the matrix.
    rec.products[0] = inertia.element(0, 1);
    rec.products[1] = inertia.element(1, 2);
    rec.products[2] = inertia.element(0, 2);
    for (int i = 0; i < 3; ++i) {
      rec.moments[i] = inertia.element(i, i);
      rec.principalMoments[i] = pm[i];
      // The axes lie flat, three numbers each: axis 1 fills elements 3, 4 and 5.
      rec.principalAxes[3 * i] = axes[i].x();
      rec.principalAxes[3 * i + 1] = axes[i].y();
      rec.principalAxes[3 * i + 2] = axes[i].z();
    }
    // The division needs a volume that is not practically zero; otherwise gyration keeps its old
    // values. A moment of 200 with a volume of 8 gives sqrt(25) = 5.
    if (std::fabs(volume) > SPAresabs)
      for (int i = 0; i < 3; ++i) rec.gyration[i] = std::sqrt(rec.moments[i] / volume);
    return 1;
  });
}

int32_t CMdModeler::getRegionProperties(const MdBodyArray& bodies, const OdGeMatrix3d& m, MdRegionProperties& rec) {
  return locked([&] {
    lastError = 0;
    rec.area = 0.0;
    rec.perimeter = 0.0;
    SPAtransf t = transfFromMatrix(m);
    // The bodies are not transformed here. Instead the z direction of the target coordinates is
    // taken back through the inverse and compared with the planes as they stand.
    SPAvector refNormal = SPAvector(0, 0, 1) * t.inverse();
    bool haveRef = false;
    SPAvector refN;
    double refOffset = 0.0;
    TAutoPtr<BODY> all;
    for (BODY* b : bodies) {
      BODY* raw = nullptr;
      setLastError(api_copy_body(b, raw));
      TAutoPtr<BODY> copy(raw);
      FACE* f = firstFaceOfBody(copy.get());
      if (!f || !f->geometry() || !is_PLANE(f->geometry())) continue;
      const plane& p = static_cast<PLANE*>(f->geometry())->def();
      SPAvector n = p.normal;
      // Distance of the plane along refNormal, by the dot product: a root point (3, 4, 5) with
      // refNormal (0, 0, 1) gives 5. It tells parallel planes at different heights apart.
      double offset = SPAvector(p.root_point.x(), p.root_point.y(), p.root_point.z()) % refNormal;
      if (haveRef) {
        // Once a reference plane is set, a region off it adds nothing to the area, the perimeter
        // or the combined body.
        if (!parallel(n, refN, SPAresnor) || !is_equal(offset, refOffset)) continue;
      } else if (parallel(n, refNormal, SPAresnor)) {
        haveRef = true;
        refN = p.normal;
        refOffset = offset;
      }
      rec.area += computeEntityArea(f);
      rec.perimeter += totalEdgeLength(f);
      // Starts from an empty body, so the first region goes through the same combining step as the
      // others.
      if (!all.get()) {
        BODY* u = nullptr;
        api_body(u);
        all.reset(u);
      }
      outcome r = api_combine_body(copy.get(), all.get());
      setLastError(r);
      // A combined copy has been used up by the kernel, so the holder must let go of it; after a
      // failure the holder still deletes it.
      if (r.ok()) copy.release();
    }
    // With no region taken this still reports success: area and perimeter are 0 and the other
    // fields keep their old values.
    if (!all.get()) return 1;
    SPAbox box = get_body_box(all.get());
    double v = 0.0, accuracy = 0.0, pm[3] = {0, 0, 0};
    SPAposition c;
    tensor inertia;
    SPAunit_vector axes[3];
    outcome r = api_body_mass_pr(all.get(), box.mid(), SPAunit_vector(0, 0, 1), 0, 1e-6, v, c, inertia, pm, axes,
                                 accuracy, 1e-6);
    setLastError(r);
    rec.boxMin[0] = box.low().x();
    rec.boxMin[1] = box.low().y();
    rec.boxMax[0] = box.high().x();
    rec.boxMax[1] = box.high().y();
    rec.centroid[0] = c.x();
    rec.centroid[1] = c.y();
    // The moments, the product and the principal moments share one factor, which also appears in
    // the gyration divisor below. Change it in all of these places or in none.
    rec.moments[0] = inertia.element(0, 0) * 1e6;
    rec.moments[1] = inertia.element(1, 1) * 1e6;
    rec.product = inertia.element(0, 1) * 1e6;
    rec.principalMoments[0] = pm[0] * 1e6;
    rec.principalMoments[1] = pm[1] * 1e6;
    rec.axis1[0] = axes[0].x();
    rec.axis1[1] = axes[0].y();
    rec.axis2[0] = axes[1].x();
    rec.axis2[1] = axes[1].y();
    if (std::fabs(v) > SPAresabs) {
      // The factor cancels out: a raw inertia of 2 with v of 0.5 gives sqrt(2e6 / 5e5) = 2.
      rec.gyration[0] = std::sqrt(rec.moments[0] / (v * 1e6));
      rec.gyration[1] = std::sqrt(rec.moments[1] / (v * 1e6));
    }
    return 1;
  });
}

}  // namespace md
