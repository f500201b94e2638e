// Free cell positions given to anchors so that the straight leaders between them do not cross; anchors
// of one key next to each other share a position.
#include <cmath>
#include <limits>

#include "CellLayout.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeMatrix3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Tight tolerance for positions copied from one another, which are expected to match almost
// exactly.
const OdGeTol kSame(1e-10);

OdGePoint3d P3(const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, 0.0); }

void swapAt(OdGePoint2dArray& points, int i, int j) {
  const OdGePoint2d t = points[i];
  points[i] = points[j];
  points[j] = t;
}

}  // namespace

// Swaps the position ends of the first two leaders found to meet and returns 0, or returns 1 when
// none do. Anchors (0,0), (10,0) with positions (10,5), (0,5) meet at (5,2.5); after the swap both
// leaders run straight up. It stops after one swap because the new leaders may meet pairs already
// tested, so the caller starts over.
int uncrossLeaders(int n, const OdGePoint2dArray& q, OdGePoint2dArray& p) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      OdGePoint2d hit;
      if (OdGeLineSeg2d(q[i], p[i]).intersectWith(OdGeLineSeg2d(q[j], p[j]), hit)) {
        swapAt(p, i, j);
        return 0;
      }
    }
  return 1;
}

// Grows a cluster from the seed in one forward pass. An entry joins when it is within one cell of
// any member, not just the seed: with b 10, entries at x 0, 10 and 20 form one cluster, the last
// through the middle one.
void collectAdjacentCells(int seed, const OdGePoint2d& seedPosition, double a, double b,
                          const OdGePoint2dArray& positions, double angle, OdIntArray& clustered,
                          OdIntArray& members) {
  members.clear();
  members.append(seed);
  clustered[seed] = 1;
  (void)seedPosition;
  for (int k = seed + 1; k < static_cast<int>(positions.size()); ++k) {
    if (clustered[k]) continue;
    OdGePoint2d candidate = positions[k];
    // Turning by minus the angle lines the rows up with X, so b limits the distance along a row
    // and a the distance across rows.
    candidate.rotateBy(-angle);
    for (int member : members) {
      OdGePoint2d m = positions[member];
      m.rotateBy(-angle);
      if (std::fabs(candidate.x - m.x) <= b + 1e-6 && std::fabs(candidate.y - m.y) <= a + 1e-6) {
        // Growing members can invalidate the loop running over it, so the break has to follow.
        members.append(k);
        clustered[k] = 1;
        break;
      }
    }
  }
}

// Picks the member position with the smallest summed distance to the anchors of the whole cluster.
// Ties keep the earlier member, and an empty cluster gives -1.
int bestClusterPosition(const OdIntArray& members, const OdGePoint2dArray& positions,
                        const OdGePoint2dArray& anchors) {
  int best = -1;
  double bestSum = 0.0;
  for (int candidate : members) {
    double sum = 0.0;
    for (int m : members) sum += positions[candidate].distanceTo(anchors[m]);
    if (best == -1 || sum < bestSum) {
      best = candidate;
      bestSum = sum;
    }
  }
  return best;
}

// Collects the entries from scan onwards that equal the one at scan, which is itself included.
// scan then moves on by one; at or past the end it stays put and the result is empty.
void collectEqualPositions(const OdGePoint2dArray& positions, OdIntArray& indices, int& scan, int& count) {
  indices.clear();
  count = 0;
  const int n = static_cast<int>(positions.size());
  if (scan >= n) return;
  for (int k = scan; k < n; ++k)
    if (positions[k].isEqualTo(positions[scan], kSame)) indices.append(k);
  count = static_cast<int>(indices.size());
  ++scan;
}

// currentLength is the total to beat. Unless a free position is strictly shorter, chosen keeps the
// value the caller gave it.
void bestFreePosition(const OdIntArray& group, int count, const OdGePoint2dArray& freePositions,
                      const OdGePoint2dArray& anchors, double currentLength, OdGePoint2d& chosen) {
  double best = currentLength;
  for (const OdGePoint2d& f : freePositions) {
    double total = 0.0;
    for (int k = 0; k < count; ++k) total += f.distanceTo(anchors[group[k]]);
    if (total < best) {
      best = total;
      chosen = f;
    }
  }
}

// The centre is turned back by the angle, the corners are set square to the axes, and the closed
// outline is then rotated about the origin, which returns the centre to position. At angle 0 and
// centre (0,0), a 2 and b 6 span (-3,-1) to (3,1).
void makeCellRectangle(const OdGePoint2d& position, double angle, double a, double b, OdDbPolyline* rectangle) {
  OdGePoint2d c = position;
  c.rotateBy(-angle);
  rectangle->addVertexAt(0, OdGePoint2d(c.x - b / 2, c.y - a / 2));
  rectangle->addVertexAt(1, OdGePoint2d(c.x + b / 2, c.y - a / 2));
  rectangle->addVertexAt(2, OdGePoint2d(c.x + b / 2, c.y + a / 2));
  rectangle->addVertexAt(3, OdGePoint2d(c.x - b / 2, c.y + a / 2));
  rectangle->setClosed(true);
  rectangle->transformBy(OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis));
}

// Tests the outline only, with neither curve extended, and stops at the first leader that touches
// it.
int leadersCrossRectangle(const OdDbPolyline* rectangle, const OdIntArray& group, int count,
                          const OdGePoint2dArray& positions, const OdGePoint2dArray& anchors) {
  for (int k = 0; k < count; ++k) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(P3(positions[group[k]]));
    line->setEndPoint(P3(anchors[group[k]]));
    OdGePoint3dArray hits;
    line->intersectWith(rectangle, OdDb::kOnBothOperands, hits);
    if (!hits.isEmpty()) return 1;
  }
  return 0;
}

namespace {

// Calls fn with every run of equal positions (as they are when the run is met), each entry in one run.
template <typename Fn>
void forEachRun(const OdGePoint2dArray& p, Fn fn) {
  OdIntArray seen;
  for (int start = 0; start < static_cast<int>(p.size()); ++start) {
    if (seen.contains(start)) continue;
    OdIntArray run;
    int runCount = 0;
    // collectEqualPositions advances the index it is given, so it gets a copy and the loop keeps
    // its own place.
    int at = start;
    collectEqualPositions(p, run, at, runCount);
    seen.append(run);
    fn(run, runCount);
  }
}

// The distance from the anchor to the position less half the cell across the leader's direction.
double correctedDistance(const OdGePoint2d& anchor, const OdGePoint2d& position, double angle, double a, double b) {
  const OdGeVector2d towards = position - anchor;
  const double length = towards.length();
  const OdGeVector2d direction(std::cos(angle), std::sin(angle));
  // When anchor and position coincide there is no direction to measure, so the angle is taken as
  // 0. The corrected distance can then be negative, which is fine for comparing.
  double w = length > 0.0 ? direction.angleTo(towards) : 0.0;
  if (w > kPi) w = 2 * kPi - w;  // the angle between the two, 0 .. pi
  return length - (w < 3 * kPi / 4 ? a / 2 : b / 2);
}

}  // namespace

// Pairs anchor q[i] with position p[i]. All three arrays are reordered together, so a caller must
// find its own entries again by anchor, as restoreCellOrder does. The pairing starts greedily, is
// then uncrossed, and finally entries of one key are drawn together.
int assignLeaders(OdGePoint2dArray& p, OdIntArray& keys, OdGePoint2dArray& q, double angle, double a, double b,
                  int grouping, int debug) {
  // p is cut down to the chosen positions below; this copy is needed later to tell which ones
  // stayed free.
  const OdGePoint2dArray given = p;
  const int n = static_cast<int>(q.size());
  const int m = static_cast<int>(p.size());
  OdArray<double> d;
  for (int j = 0; j < n; ++j) {
    double nearest = std::numeric_limits<double>::max();
    for (const OdGePoint2d& pos : p) nearest = std::min(nearest, q[j].distanceTo(pos));
    d.append(nearest);
  }
  // Anchors far from every position are served first.
  for (int j = 0; j < n; ++j) {
    int far = j;
    for (int k = j + 1; k < n; ++k)
      if (d[k] > d[far]) far = k;
    if (far == j) continue;
    swapAt(q, j, far);
    // Key and distance move with their anchor, or the entries would no longer belong together.
    // Distances 3, 9, 5 end up as 9, 5, 3.
    std::swap(keys[j], keys[far]);
    std::swap(d[j], d[far]);
  }
  // Slots before j are already taken, so each anchor picks only among the rest. The pick moves to
  // slot j and the others keep their order: taking C from A, B, C for slot 0 leaves C, A, B.
  for (int j = 0; j < n && j < m; ++j) {
    int best = j;
    double bestDistance = correctedDistance(q[j], p[j], angle, a, b);
    for (int k = j + 1; k < m; ++k) {
      const double dk = correctedDistance(q[j], p[k], angle, a, b);
      if (dk < bestDistance) {
        best = k;
        bestDistance = dk;
      }
    }
    const OdGePoint2d chosen = p[best];
    p.removeAt(best);
    p.insertAt(j, chosen);
  }
  // Surplus positions are dropped to keep p and q the same length. With fewer positions than
  // anchors, the grouping and moving stages below are skipped.
  if (n < m) p.resize(n);
  const int pairs = std::min(n, static_cast<int>(p.size()));
  // Each call makes at most one swap. The cap, 10 rounds for three anchors, ensures an end even if
  // swaps were to repeat.
  for (int round = 0; round < n * n + 1; ++round)
    if (uncrossLeaders(pairs, q, p) == 1) break;

  if (grouping != 0 && static_cast<int>(p.size()) == n) {
    OdGePoint2dArray newP, newQ;
    OdIntArray newKeys, handled;
    for (int j = 0; j < n; ++j) {
      // The first entry of a key gathers all later ones, so each key is worked through once.
      if (handled.contains(keys[j])) continue;
      handled.append(keys[j]);
      OdGePoint2dArray groupP, groupQ;
      for (int k = j; k < n; ++k)
        if (keys[k] == keys[j]) {
          groupP.append(p[k]);
          groupQ.append(q[k]);
        }
      OdIntArray clustered;
      clustered.resize(groupP.size(), 0);
      for (int s = 0; s < static_cast<int>(groupP.size()); ++s) {
        if (clustered[s]) continue;
        OdIntArray members;
        collectAdjacentCells(s, groupP[s], a, b, groupP, angle, clustered, members);
        const int chosen = bestClusterPosition(members, groupP, groupQ);
        // Every member takes the chosen position, and those the others held become free. The
        // rebuilt arrays keep anchor, position and key at the same index, now ordered by key and
        // cluster.
        for (int member : members) {
          newQ.append(groupQ[member]);
          newP.append(groupP[chosen]);
          newKeys.append(keys[j]);
        }
      }
    }
    p = newP;
    q = newQ;
    keys = newKeys;
  }

  // Includes positions released by the grouping as well as those never assigned.
  OdGePoint2dArray freePositions;
  for (const OdGePoint2d& g : given) {
    bool used = false;
    for (const OdGePoint2d& pos : p) used = used || pos.isEqualTo(g);
    if (!used) freePositions.append(g);
  }

  const int count = static_cast<int>(p.size());
  if (count == n) {
    // Runs of equal positions may move to a free position with shorter leaders.
    forEachRun(p, [&](const OdIntArray& run, int runCount) {
      double length = 0.0;
      for (int r : run) length += p[r].distanceTo(q[r]);
      // Starting from the present position means the run stays where it is if no free one is
      // shorter. The whole run moves at once so that its entries go on sharing.
      OdGePoint2d target = p[run[0]];
      bestFreePosition(run, runCount, freePositions, q, length, target);
      for (int r : run) p[r] = target;
    });
    // A run whose leaders cross the cell of another entry of its key joins that cell.
    forEachRun(p, [&](const OdIntArray& run, int runCount) {
      const int key = keys[run[0]];
      for (int s = 0; s < count; ++s) {
        // Entries already at the run's position are passed over. After a move the loop goes on and
        // compares with the new position.
        if (keys[s] != key || p[s].isEqualTo(p[run[0]], kSame)) continue;
        OdDbPolylinePtr rectangle = OdDbPolyline::createObject();
        makeCellRectangle(p[s], angle, a, b, rectangle.get());
        if (leadersCrossRectangle(rectangle.get(), run, runCount, p, q) == 1) {
          const OdGePoint2d target = p[s];
          for (int r : run) p[r] = target;
        }
      }
    });
  }

  if (debug == 1 && static_cast<int>(p.size()) == n) {
    for (int i = 0; i < n; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(P3(q[i]));
      line->setEndPoint(P3(p[i]));
      line->setColorIndex(2);
      OdDbObjectId id;
      AppendEntityToSpace(line.get(), id, u"*Model_Space", 1);
    }
  }
  return 0;
}
