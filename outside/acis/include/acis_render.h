// The kernel's display services: face kinds, isolines, silhouettes, faceting and ray tests.
#pragma once

#include <vector>

#include "acis.h"

// Face kinds by the face's surface (null answers false).
ACIS_API bool is_planar_face(const FACE* face);
ACIS_API bool is_cylindrical_face(const FACE* face);
ACIS_API bool is_conical_face(const FACE* face);
ACIS_API bool is_spherical_face(const FACE* face);
ACIS_API bool is_toroidal_face(const FACE* face);

// Isolines of a face as free edges (added to edges, the caller deletes them), moved by t: nu lines of
// constant u and nv of constant v, each cut to the face. Parameters are Open CASCADE's: u is the angle
// about the axis of cylinders, cones, spheres and tori. On a closed direction the lines start at the
// range's low end, else they divide the range into count + 1 parts. A count of 0 or less draws none.
ACIS_API outcome api_face_nu_nv_isolines(int nu, int nv, const FACE* face, const SPAtransf& t, ENTITY_LIST* edges);
// Deletes every entity of the list and empties it.
ACIS_API outcome api_del_entity_list(ENTITY_LIST& list);

// One segment of a silhouette: a straight piece of the outline between two points, and the face whose
// visible side it bounds.
struct ACIS_API ihl_segment {
  SPAposition start, end;
  FACE* face = nullptr;
};
// The outline of a body (its transform applied) seen from eye towards target: the sides of
// its facets between one facing the eye and one facing away, and the free sides of sheets. Perspective
// is not offered (ACIS_NOT_IMPLEMENTED).
ACIS_API outcome api_ihl_compute_entity_silhouette(ENTITY* entity, const SPAposition& eye, const SPAposition& target,
                                                   bool perspective, std::vector<ihl_segment>& segments);

// Faceting ------------------------------------------------------------------------------------------

// Where the meshes of api_facet_entity go. The linked manager keeps each face's mesh with the face
// (GetSequentialMesh reads it) until the face is faceted again or deleted; with no manager, or another,
// the facets are made and not kept.
class ACIS_API MESH_MANAGER {
public:
  virtual ~MESH_MANAGER();
  virtual bool links_meshes() const { return false; }
};
class ACIS_API LINKED_MESH_MANAGER : public MESH_MANAGER {
public:
  bool links_meshes() const override { return true; }
};
// The current manager (null at the start); setting one does not take it over.
ACIS_API outcome api_get_mesh_manager(MESH_MANAGER*& manager);
ACIS_API outcome api_set_mesh_manager(MESH_MANAGER* manager);

class ACIS_API facet_options {
public:
  virtual ~facet_options();
};
// Quality levels: face level 0 coarse, 1 and above fine; the edge level is kept and not used.
class ACIS_API facet_options_visualization : public facet_options {
public:
  void set_face_quality(int level) { m_face = level; }
  void set_edge_quality(int level) { m_edge = level; }
  int face_quality() const { return m_face; }
  int edge_quality() const { return m_edge; }

private:
  int m_face = 0, m_edge = 0;
};
// Facets every face of a body (its own coordinates, the transform not applied), polygons turned
// counter-clockwise seen from the face's outside, a normal at each node.
ACIS_API outcome api_facet_entity(ENTITY* entity, facet_options* options = nullptr);

struct MESH_NODE {
  int index = -1;
};
struct MESH_POLYGON {
  int index = -1;
};
// A face's mesh read in sequence: nodes, then polygons by their node indices (0-based).
class ACIS_API SEQUENTIAL_MESH {
public:
  int get_num_node() const { return (int)m_positions.size(); }
  int get_num_polygon() const { return (int)m_starts.size(); }
  bool get_first_node(MESH_NODE& node) const;  // false when there is none
  bool get_next_node(MESH_NODE& node) const;   // false after the last
  SPAposition get_position(const MESH_NODE& node) const;
  SPAunit_vector get_normal(const MESH_NODE& node) const;
  bool get_first_polygon(MESH_POLYGON& polygon) const;
  bool get_next_polygon(MESH_POLYGON& polygon) const;
  int get_num_polynode(const MESH_POLYGON& polygon) const;
  int get_node_index(const MESH_POLYGON& polygon, int i) const;  // -1 out of range

  // Filled by the faceter.
  void add_node(const SPAposition& p, const SPAunit_vector& n);
  void add_polygon(const int* nodes, int count);

private:
  std::vector<SPAposition> m_positions;
  std::vector<SPAunit_vector> m_normals;
  std::vector<int> m_starts, m_nodes;
};
// The mesh kept for a face, null when it has none.
ACIS_API SEQUENTIAL_MESH* GetSequentialMesh(const FACE* face);

// Ray tests -------------------------------------------------------------------------------------------

// The point's foot on the plane through root with the normal.
ACIS_API SPAposition proj_pt_to_plane(const SPAposition& point, const SPAposition& root, const SPAunit_vector& normal);

// A half-line from root along a unit direction, thickened to a radius; hits_wanted 0 asks for all.
class ACIS_API ray {
public:
  ray(const SPAposition& root, const SPAunit_vector& direction, double radius = SPAresabs, int hits_wanted = 0)
      : m_root(root), m_direction(direction), m_radius(radius), m_wanted(hits_wanted) {}
  const SPAposition& root_point() const { return m_root; }
  const SPAunit_vector& direction() const { return m_direction; }
  double radius() const { return m_radius; }
  int hits_wanted() const { return m_wanted; }

private:
  SPAposition m_root;
  SPAunit_vector m_direction;
  double m_radius;
  int m_wanted;
};
// Whether the thick ray meets the box.
ACIS_API bool rayxbox(const ray& r, const SPAbox& box);

// What a ray found: the entity, how, and where along the ray. Hit records of one face are chained by
// next; the caller deletes each.
enum hit_type { hit_none = 0, hit_near = 1, hit_entity = 2 };
class ACIS_API hit {
public:
  hit(ENTITY* entity, hit_type type, double param) : entity_hit(entity), type_of_hit(type), ray_param(param) {}
  virtual ~hit();
  hit* next = nullptr;
  ENTITY* entity_hit;
  hit_type type_of_hit;
  double ray_param;
};
// The hits of the ray on one face (its own coordinates): an edge of it passing within the radius
// (hit_entity), else the face where the ray crosses it (hit_entity); null when none.
ACIS_API hit* raytest_face(const ray& r, FACE* face);

// The faces, edges and vertices of a body (as placed) or of a list of entities that a thick ray from
// the point meets, by ray parameter: a vertex within the radius, else an edge within it, else a face the
// ray crosses. parameters gets one ray parameter per hit (freed with acis_free; null without hits).
ACIS_API outcome api_ray_test_body(const SPAposition& point, const SPAunit_vector& direction, double radius,
                                   int hits_wanted, BODY* body, ENTITY_LIST& hits, double*& parameters);
ACIS_API outcome api_ray_test_ents(const SPAposition& point, const SPAunit_vector& direction, double radius,
                                   int hits_wanted, int count, ENTITY* entities[], ENTITY_LIST& hits,
                                   double*& parameters);

// The edges that continue an edge without a kink (tangent at each shared vertex where exactly one other
// edge continues it): the edge first, then those after its end, then those before its start.
ACIS_API outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& sequence);

// Taking bodies apart ---------------------------------------------------------------------------------

// One face out of its body into a sheet body of its own (as api_unhook_faces does for a list).
ACIS_API outcome api_unhook_face(FACE* face, BODY*& body);

// Interactive hidden lines ------------------------------------------------------------------------------

// Starts the hidden-line component (once is enough; api_ihl_compute needs it).
ACIS_API outcome api_initialize_interactive_hidden_line();

// How faces are faceted for hidden lines where they have no facets yet: the surface tolerance is the
// largest distance of a facet from its surface (the modes are kept and not used).
class ACIS_API REFINEMENT {
public:
  void set_surf_mode(int mode) { m_surf = mode; }
  void set_adjust_mode(int mode) { m_adjust = mode; }
  void set_triang_mode(int mode) { m_triang = mode; }
  void set_surface_tol(double tol) { m_tol = tol; }
  int surf_mode() const { return m_surf; }
  int adjust_mode() const { return m_adjust; }
  int triang_mode() const { return m_triang; }
  double surface_tol() const { return m_tol; }

private:
  int m_surf = 0, m_adjust = 0, m_triang = 0;
  double m_tol = -1.0;  // none: the faceter's own
};
// A new refinement; the caller deletes it (entities keep its values, not the object).
ACIS_API outcome api_create_refinement(REFINEMENT*& refinement);
// The data kept at each facet node, by token (0 position, 1 normal, ...).
class ACIS_API VERTEX_TEMPLATE {
public:
  VERTEX_TEMPLATE(int count, const int tokens[]) : m_tokens(tokens, tokens + (count > 0 ? count : 0)) {}
  int num_tokens() const { return (int)m_tokens.size(); }

private:
  std::vector<int> m_tokens;
};
// Gives the faces of a body (descendants) or the face itself the refinement's values or the template's
// tokens; kept with each face until it is deleted.
ACIS_API outcome api_set_entity_refinement(ENTITY* entity, REFINEMENT* refinement, bool descendants);
ACIS_API outcome api_set_entity_vertex_template(ENTITY* entity, VERTEX_TEMPLATE* templ, bool descendants);

// Receives the hidden-line output; the base class keeps nothing (the segments come back from
// api_ihl_compute). Setting one does not take it over.
class ACIS_API IHL_OUTPUT_MANAGER {
public:
  virtual ~IHL_OUTPUT_MANAGER();
};
ACIS_API outcome api_ihl_set_output_manager(IHL_OUTPUT_MANAGER* manager);

// The visible pieces of the bodies' edges and outlines (their facets' sides between facets facing the
// eye and facing away, inside a face) looking from eye towards target in a parallel view, in the
// bodies' coordinates as placed, from their facets (faces without facets are faceted by their
// refinement). Every body hides the others. The reserved integer and the flags are taken as 0.
ACIS_API outcome api_ihl_compute(ENTITY_LIST& bodies, int reserved, const SPAposition& eye,
                                 const SPAposition& target, int flag1, int flag2, int flag3, int flag4, int flag5,
                                 std::vector<ihl_segment>& segments);
