/*
 * Turns a list of waypoints into straight and arc move commands that lead smoothly from the first
 * to the last. Each waypoint gets a turn circle that passes through it, and two waypoints are
 * joined by an arc, a common tangent and a second arc. Smooth_Path joins from the back to the
 * front, skipping waypoints that cannot be joined, and then repairs from the front if the chain
 * did not reach the first one. Until the end, joins live in the waypoints as joinedTo and
 * commands. The output list is touched only on success, so a failed call can be retried.
 */
#include "orders/Smooth_Path.h"

#include "core/Angle_Constants.h"

#include <cmath>
#include <cstddef>

namespace {

// One way of joining two circles. Pieces too short to drive get the kind NONE, yet their lengths
// stay in total, which is used to compare the variants.
struct Connection {
  Move_Command firstArc;
  Move_Command tangent;
  Move_Command secondArc;
  float total = 0.0f;
};

float Angle_Of(const float x, const float z) { return Reduce_Angle(std::atan2(z, x)); }

Vec2<float> Direction_At(const float angle) { return {std::cos(angle), std::sin(angle)}; }

// The signed difference b - a taken the short way, in (-pi, pi].
float Short_Difference(const float a, const float b) {
  // From 0.2 to 6.0 the raw difference 5.8 is more than pi and becomes about -0.48, a small turn
  // backwards.
  const float d = Reduce_Angle(b - a);
  return d > PI ? d - TWO_PI : d;
}

// The centre lies one radius away from the waypoint, so the circle passes through the waypoint
// whatever its radius.
Vec2<float> Centre_Of(const Smoothing_Waypoint &waypoint, const float radius) {
  return {waypoint.x + radius * waypoint.centreDirection.x, waypoint.z + radius * waypoint.centreDirection.y};
}

void Place_Turn_Circle(const Smoothing_Waypoint *previous, Smoothing_Waypoint &waypoint,
                       const Smoothing_Waypoint *next, const Vec2<float> *startDirection,
                       const Vec2<float> *finalDirection) {
  if (previous != nullptr && next != nullptr) {
    const float a = Angle_Of(previous->x - waypoint.x, previous->z - waypoint.z);
    const float b = Angle_Of(next->x - waypoint.x, next->z - waypoint.z);
    const float t = Reduce_Angle(b - a);
    const float e = Reduce_Angle(a - b);
    // t and e are the two angles between the neighbours, together a full turn, and the centre goes
    // on the bisector of the smaller one. With the previous waypoint at pi and the next at pi / 2,
    // t is 3 pi / 2 and e is pi / 2, so clockwise is false and the centre lies at 3 pi / 4.
    waypoint.clockwise = e > t;
    waypoint.centreDirection = Direction_At(waypoint.clockwise ? b - t / 2.0f : b + e / 2.0f);
    return;
  }
  Vec2<float> travel = {0.0f, 0.0f};
  if (previous == nullptr) {
    travel = startDirection != nullptr ? *startDirection
                                       : Vec2<float>{next->x - waypoint.x, next->z - waypoint.z}.Normalised();
  } else {
    travel = finalDirection != nullptr ? *finalDirection
                                       : Vec2<float>{waypoint.x - previous->x, waypoint.z - previous->z}.Normalised();
  }
  // A centre square to the travel makes the circle touch the line of travel at the waypoint. The
  // side is provisional, since Join_Waypoints also tries the circle flipped.
  waypoint.centreDirection = travel.Perpendicular();
  waypoint.clockwise = true;
}

// Turns a's circle about a's point so that it no longer overlaps b's, by the
// least turn that makes them touch.
void Aim_Turn_Circle(Smoothing_Waypoint &a, const Smoothing_Waypoint &b) {
  const float ra = a.firstRadius;
  const float rb = b.secondRadius;
  // For opposite turns v leads to b's real centre, for equal turns to its mirror image on the
  // other side of b's point.
  const float side = a.clockwise != b.clockwise ? rb : -rb;
  const Vec2<float> v = {b.x + side * b.centreDirection.x - a.x, b.z + side * b.centreDirection.y - a.z};
  const float length = v.Length();
  // Law of cosines in the triangle of a's point and the two centres when the circles touch, their
  // centres being ra + rb apart; c is the cosine of the angle at a's point. Radii of 1 and a
  // length of 2 give (1 + 4 - 4) / 4 = 0.25, an angle of about 1.32.
  const float c = (ra * ra + length * length - (ra + rb) * (ra + rb)) / (2.0f * ra * length);
  // Also false for the NaN of a zero radius or a zero distance.
  if (!(std::fabs(c) <= 1.0f)) {
    return;
  }
  const float beta = std::acos(c);
  const float psi = Angle_Of(v.x, v.y);
  const float e = Short_Difference(Angle_Of(a.centreDirection.x, a.centreDirection.y), psi);
  // The centre already points far enough away from b, so the circles do not overlap.
  if (std::fabs(e) >= beta) {
    return;
  }
  // Stays on the side where the centre already was, which keeps the turn small. With psi 0, beta
  // 1.32 and the centre at 0.5, e is -0.5 and the centre moves to 1.32.
  a.centreDirection = Direction_At(e >= 0.0f ? psi - beta : psi + beta);
}

// Shrinks the two circles, within [minimum, ideal], to a common radius at
// which they touch.
void Fit_Turn_Radii(Smoothing_Waypoint &current, Smoothing_Waypoint &previous, const float minimum,
                    const float ideal) {
  const Vec2<float> d = {previous.x - current.x, previous.z - current.z};
  // As in Aim_Turn_Circle, the other circle is mirrored when both turn the same way.
  const float sign = previous.clockwise != current.clockwise ? 1.0f : -1.0f;
  const Vec2<float> dn = {sign * previous.centreDirection.x - current.centreDirection.x,
                          sign * previous.centreDirection.y - current.centreDirection.y};
  // With a common radius r, centres 2r apart mean a * r * r + 2 * b * r + d * d = 0, where d * d
  // is the squared distance of the points. For points 2 apart and dn zero, a is -4, b is 0, disc
  // is 16 and the radius comes out as 1.
  const float a = dn.x * dn.x + dn.y * dn.y - 4.0f;
  const float b = d.x * dn.x + d.y * dn.y;
  const float disc = b * b - a * (d.x * d.x + d.y * d.y);
  // Written as a negation so that NaN is turned away too.
  if (!(disc > 0.0f)) {
    return;
  }
  const float root = std::sqrt(disc);
  const float r1 = (b - root) / a;
  const float r2 = (-b - root) / a;
  if (r1 >= minimum && r1 <= ideal) {
    // Only the radii facing this join change: the one for arriving at current and the one for
    // leaving previous. A waypoint can therefore turn with different radii before and after its
    // point.
    current.firstRadius = r1;
    previous.secondRadius = r1;
  }
  if (r2 >= minimum && r2 <= ideal) {
    current.firstRadius = r2;
    previous.secondRadius = r2;
  }
}

void Prepare_Turn_Circles(std::vector<Smoothing_Waypoint> &waypoints, const Vec2<float> *startDirection,
                          const Vec2<float> *finalDirection, const Smoothing_Parameters &parameters) {
  const size_t count = waypoints.size();
  for (size_t i = 0; i < count; ++i) {
    const Smoothing_Waypoint *previous = i > 0 ? &waypoints[i - 1] : nullptr;
    const Smoothing_Waypoint *next = i + 1 < count ? &waypoints[i + 1] : nullptr;
    Place_Turn_Circle(previous, waypoints[i], next, startDirection, finalDirection);
    waypoints[i].firstRadius = parameters.idealRadius;
    waypoints[i].secondRadius = parameters.idealRadius;
    // The previous circle has been placed and aimed by now, and both radii are set, which
    // Aim_Turn_Circle needs.
    if (previous != nullptr && parameters.aimForward) {
      Aim_Turn_Circle(waypoints[i], *previous);
    }
  }
  if (parameters.aimBackward) {
    // At least two waypoints are required, which Smooth_Path checks; with fewer, count - 2 would
    // wrap round.
    for (size_t i = count - 2; i-- > 1;) {
      Aim_Turn_Circle(waypoints[i], waypoints[i + 1]);
    }
  }
  // Radii are fitted last, because the result depends on the final directions of the centres.
  for (size_t i = 1; i < count; ++i) {
    Fit_Turn_Radii(waypoints[i], waypoints[i - 1], parameters.minimumRadius, parameters.idealRadius);
  }
}

// Angles of the common tangent's touching points on both circles; false
// when the circles have none. straight is false when they touch each other.
bool Tangent_Angles(const Vec2<float> d, const float r1, const float r2, const bool firstClockwise,
                    const bool sameTurn, float &t1, float &t2, bool &straight) {
  const float length = d.Length();
  if (length == 0.0f) {
    return false;
  }
  straight = true;
  // For equal turns the tangent runs along the outside, for opposite turns it crosses between the
  // circles. With radii of 1, centres 4 apart along x, opposite turns and the first clockwise, s
  // is 0.5 and the touching points lie at pi / 3 and 4 pi / 3.
  float s = (r1 - r2) / length;
  if (!sameTurn) {
    s = (r1 + r2) / length;
    if (s > 0.9999f && s < 1.0001f) {
      // Rounding could push touching circles just over 1, where acos has no result, so values this
      // close are set to exactly 1.
      s = 1.0f;
      straight = false;
    }
  }
  // Beyond this range one circle lies inside the other or, for opposite turns, the two overlap, so
  // no such tangent exists.
  if (!std::isfinite(s) || s < -1.0f || s > 1.0f) {
    return false;
  }
  const float theta = Angle_Of(d.x, d.y) + (firstClockwise ? std::acos(s) : -std::acos(s));
  t1 = Reduce_Angle(theta);
  t2 = Reduce_Angle(sameTurn ? theta : theta + PI);
  return true;
}

bool Connect_Circles(const Smoothing_Waypoint &a, const Smoothing_Waypoint &b,
                     const Smoothing_Parameters &parameters, Connection &out) {
  // The join leaves a on its second radius and reaches b on its first, the pair Fit_Turn_Radii has
  // matched.
  const float r1 = a.secondRadius;
  const float r2 = b.firstRadius;
  const Vec2<float> c1 = Centre_Of(a, r1);
  const Vec2<float> c2 = Centre_Of(b, r2);
  float t1 = 0.0f;
  float t2 = 0.0f;
  bool straight = false;
  if (!Tangent_Angles({c2.x - c1.x, c2.y - c1.y}, r1, r2, a.clockwise, a.clockwise == b.clockwise, t1, t2,
                      straight)) {
    return false;
  }
  // Seen from the centre, the waypoint lies opposite to centreDirection, hence the added PI. The
  // first arc starts there, and the second arc ends at b in the same way.
  out.firstArc = Move_Command::Arc(c1, r1, Angle_Of(a.centreDirection.x, a.centreDirection.y) + PI, t1, a.clockwise);
  out.secondArc = Move_Command::Arc(c2, r2, t2, Angle_Of(b.centreDirection.x, b.centreDirection.y) + PI, b.clockwise);
  out.total = out.firstArc.Get_Length() + out.secondArc.Get_Length();
  for (Move_Command *arc : {&out.firstArc, &out.secondArc}) {
    // Measured the short way, so an arc of nearly a full turn between almost equal angles is
    // dropped as well. Its full length is already in total, which makes such a variant lose to
    // shorter ones.
    const float shortSweep = std::fabs(Short_Difference(arc->arc.start_angle, arc->arc.end_angle));
    if (arc->arc.radius * shortSweep < parameters.minimumPiece) {
      arc->kind = Move_Command::NONE;
    }
  }
  out.tangent = Move_Command::Straight({c1.x + r1 * std::cos(t1), c1.y + r1 * std::sin(t1)},
                                       {c2.x + r2 * std::cos(t2), c2.y + r2 * std::sin(t2)});
  const float tangentLength = straight ? out.tangent.Get_Length() : 0.0f;
  if (!straight || tangentLength < parameters.minimumPiece) {
    out.tangent.kind = Move_Command::NONE;
  }
  out.total += tangentLength;
  return true;
}

// Changing the side and the sense of turning together keeps the heading at the waypoint, so a
// flipped circle still fits the joins on either side of it.
void Flip(Smoothing_Waypoint &waypoint) {
  waypoint.centreDirection = {-waypoint.centreDirection.x, -waypoint.centreDirection.y};
  waypoint.clockwise = !waypoint.clockwise;
}

bool Sweeps_Too_Far(const Move_Command &arc, const float limit) {
  return arc.kind == Move_Command::ARC && std::fabs(arc.arc.Get_Sweep()) > limit;
}

// Appends the commands to a and links it to b; on failure a is left unchanged. Both waypoints are
// only read while variants are tried, so a flip that wins is not stored in them.
bool Join_Waypoints(Smoothing_Waypoint &a, const Smoothing_Waypoint &b, const int32_t bIndex, const bool relaxed,
                    const Smoothing_Parameters &parameters) {
  if (a.x == b.x && a.z == b.z) {
    return false;
  }
  if (!parameters.useTurnCircles) {
    a.commands.push_back(Move_Command::Straight({a.x, a.z}, {b.x, b.z}));
    a.joinedTo = bIndex;
    return true;
  }
  Connection best;
  bool found = false;
  // Tries the circles as placed, with a flipped, with b flipped and with both flipped, and keeps
  // the shortest connection.
  for (int variant = 0; variant < 4; ++variant) {
    Smoothing_Waypoint from = a;
    Smoothing_Waypoint to = b;
    from.commands.clear();
    to.commands.clear();
    if (variant == 1 || variant == 3) {
      Flip(from);
    }
    if (variant == 2 || variant == 3) {
      Flip(to);
    }
    Connection connection;
    if (!Connect_Circles(from, to, parameters, connection) || connection.total == 0.0f) {
      continue;
    }
    if (!found || connection.total < best.total) {
      best = connection;
      found = true;
    }
  }
  if (!found) {
    return false;
  }
  // Only the shortest variant is held against the sweep limit; if it turns too far the join fails,
  // even where a longer variant would have passed.
  if (!relaxed && parameters.limitSweeps &&
      (Sweeps_Too_Far(best.firstArc, parameters.sweepLimit) || Sweeps_Too_Far(best.secondArc, parameters.sweepLimit))) {
    return false;
  }
  Append_Split_Command(a.commands, best.firstArc, parameters.pieceLength);
  Append_Split_Command(a.commands, best.tangent, parameters.pieceLength);
  Append_Split_Command(a.commands, best.secondArc, parameters.pieceLength);
  a.joinedTo = bIndex;
  return true;
}

// Whether the joins lead from the first waypoint to the last without a jump
// and every join made lies on that way.
bool Joins_Form_One_Way(const std::vector<Smoothing_Waypoint> &waypoints) {
  const size_t last = waypoints.size() - 1;
  size_t joined = 0;
  for (const Smoothing_Waypoint &waypoint : waypoints) {
    joined += waypoint.joinedTo >= 0 ? 1 : 0;
  }
  size_t walked = 0;
  // Ends for certain, because a join always leads to a waypoint with a higher index.
  for (size_t at = 0; at != last; ++walked) {
    if (waypoints[at].joinedTo < 0) {
      return false;
    }
    at = static_cast<size_t>(waypoints[at].joinedTo);
  }
  // A join off the way would still have its commands copied to the output. Joins 0 to 2 and 1 to 2
  // among three waypoints count as two, but only one is walked, so the result is false.
  return walked == joined;
}

// Leads from the first waypoint towards the chain the backward pass has built. If 2, 3 and 4 are
// chained, it tries 0 to 1 and then 1 to 2; if 0 to 1 fails, it tries 0 to 2. It stops on reaching
// a chained waypoint.
bool Forward_Repair(std::vector<Smoothing_Waypoint> &waypoints, const bool finalDirectionGiven, const bool relaxed,
                    const Smoothing_Parameters &parameters, bool &joinedAny) {
  const size_t last = waypoints.size() - 1;
  size_t source = 0;
  for (size_t i = 1; i <= last; ++i) {
    Smoothing_Waypoint &waypoint = waypoints[i];
    const bool inChain = waypoint.joinedTo >= 0;
    // A chained waypoint's commands were built on its present circle, and a given final direction
    // fixes the last one, so neither may be turned.
    if (!inChain && !(i == last && finalDirectionGiven)) {
      Aim_Turn_Circle(waypoint, waypoints[source]);
    }
    if (!Join_Waypoints(waypoints[source], waypoint, static_cast<int32_t>(i), relaxed, parameters)) {
      continue;
    }
    joinedAny = true;
    if (inChain) {
      return true;
    }
    // Only unchained waypoints become the source, so commands are never appended to a waypoint
    // that already has a join.
    source = i;
  }
  return joinedAny;
}

}  // namespace

void Append_Waypoint(std::vector<Smoothing_Waypoint> &waypoints, const float x, const float z) {
  // Only a repeat directly after itself is dropped; a route may come back to an earlier point.
  if (!waypoints.empty() && waypoints.back().x == x && waypoints.back().z == z) {
    return;
  }
  Smoothing_Waypoint waypoint;
  waypoint.x = x;
  waypoint.z = z;
  waypoints.push_back(waypoint);
}

void Append_Split_Command(std::vector<Move_Command> &list, const Move_Command &command, const float pieceLength) {
  const float length = command.Get_Length();
  if (command.kind == Move_Command::NONE || length == 0.0f) {
    return;
  }
  // A piece length of zero means that the command is not split.
  if (pieceLength == 0.0f) {
    list.push_back(command);
    return;
  }
  // Gives equal pieces, each shorter than pieceLength: a length of 10 with pieces of 4 gives 3.5,
  // cut to 3 pieces of about 3.33, and a length of 8 also gives 3.
  const int32_t pieces = static_cast<int32_t>(length / pieceLength + 1.0f);
  for (int32_t i = 0; i < pieces; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(pieces);
    // The next piece computes its start from the same fraction, so neighbouring pieces meet
    // without a gap.
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(pieces);
    Move_Command piece = command;
    if (command.kind == Move_Command::STRAIGHT) {
      command.Get_Position(t0, piece.from);
      command.Get_Position(t1, piece.to);
    } else {
      piece.arc.start_angle = command.arc.Angle_At(t0);
      piece.arc.end_angle = command.arc.Angle_At(t1);
    }
    list.push_back(piece);
  }
}

// The two directions may be null. When given, they steer the turn circles at the ends and, on
// success, receive the directions the new commands really start and end with.
bool Smooth_Path(std::vector<Smoothing_Waypoint> &waypoints, std::vector<Move_Command> &out,
                 Vec2<float> *const startDirection, Vec2<float> *const finalDirection,
                 const Smoothing_Parameters &parameters) {
  if (waypoints.size() < 2) {
    return false;
  }
  if (parameters.useTurnCircles) {
    Prepare_Turn_Circles(waypoints, startDirection, finalDirection, parameters);
  }
  // Removes joins left by an earlier attempt on the same waypoints; commands are appended and
  // would otherwise pile up.
  for (Smoothing_Waypoint &waypoint : waypoints) {
    waypoint.commands.clear();
    waypoint.joinedTo = -1;
  }
  const size_t last = waypoints.size() - 1;
  size_t target = last;
  for (size_t i = last; i-- > 0;) {
    // The first waypoint keeps its circle, which follows the start direction.
    if (i != 0) {
      Aim_Turn_Circle(waypoints[i], waypoints[target]);
    }
    // When a join fails the target stays, so the next earlier waypoint is tried against it. If 2
    // cannot reach 3, then 1 is joined to 3 directly and 2 is left out.
    if (Join_Waypoints(waypoints[i], waypoints[target], static_cast<int32_t>(target), false, parameters)) {
      target = i;
    }
  }
  if (target != 0) {
    bool joinedAny = false;
    // The second pass ignores the sweep limit and runs only if the first could not make a single
    // join.
    const int passes = parameters.extraPass ? 2 : 1;
    for (int pass = 0; pass < passes && !joinedAny; ++pass) {
      Forward_Repair(waypoints, finalDirection != nullptr, pass == 1, parameters, joinedAny);
    }
    // A repair that stops short of the joins behind it would leave the
    // unit jumping from one to the other; the caller retries instead.
    if (!joinedAny || !Joins_Form_One_Way(waypoints)) {
      return false;
    }
  }
  // The list may already hold commands of an earlier stretch; the start direction must come from
  // the first one added here.
  const size_t firstNew = out.size();
  for (const Smoothing_Waypoint &waypoint : waypoints) {
    out.insert(out.end(), waypoint.commands.begin(), waypoint.commands.end());
  }
  if (out.size() > firstNew) {
    if (startDirection != nullptr) {
      out[firstNew].Get_Direction(0.0f, *startDirection);
    }
    if (finalDirection != nullptr) {
      out.back().Get_Direction(1.0f, *finalDirection);
    }
  }
  return true;
}
