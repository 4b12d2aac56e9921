#include "exact/exact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace fillmap::exact {
namespace {

using std::numbers::pi;

constexpr double degrees = pi / 180;

Tank cylinder(std::uint8_t shape, double d, double length, double angle,
              std::optional<Ends> ends = std::nullopt) {
  Tank tank;
  tank.shape = shape;
  tank.diameter = d;
  tank.length = length;
  tank.angle = angle;
  tank.ends = ends;
  return tank;
}

// Volumes worked out here independently of the library, from the textbook solids.

// The cap of height h (0..2r) cut from a sphere of radius r.
double sphere_cap(double r, double h) { return pi * h * h * (3 * r - h) / 3; }

// The segment below a chord at height h (0..2r) above the bottom of a circle of radius r.
double circle_segment(double r, double h) {
  return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(h * (2 * r - h));
}

// A spheroid (semi-axis c along an axis inclined at `angle`, r across it) centred at height zc,
// below the height h: every plane cuts an ellipsoid as it cuts the sphere it is an image of.
double spheroid_below(double r, double c, double angle, double zc, double h) {
  const double reach = std::hypot(c * std::sin(angle), r * std::cos(angle));
  const double q = std::clamp((h - (zc - reach)) / (2 * reach), 0.0, 1.0);
  return 4 * pi / 3 * r * r * c * q * q * (3 - 2 * q);
}

// One torispherical end of rim radius a, crown R and knuckle r: the knuckle's ring from the rim
// plane to the junction, integrated along the axis, and the crown's spherical cap beyond.
double torispherical_end(double a, double crown, double knuckle) {
  const double behind = std::sqrt(std::pow(crown - knuckle, 2) - std::pow(a - knuckle, 2));
  const double tj = behind * knuckle / (crown - knuckle);
  const double ring = a - knuckle;
  const double knuckle_part = pi * (ring * ring * tj +
                                    ring * (tj * std::sqrt(knuckle * knuckle - tj * tj) +
                                            knuckle * knuckle * std::asin(tj / knuckle)) +
                                    knuckle * knuckle * tj - tj * tj * tj / 3);
  return knuckle_part + sphere_cap(crown, crown - behind - tj);
}

struct ClosedForm {
  std::string name;
  Tank tank;
  double height;
  double volume;
};

std::vector<ClosedForm> closed_forms() {
  const double d = 2, r = 1, L = 10, a30 = 30 * degrees;
  std::vector<ClosedForm> cases;
  Tank sphere;
  sphere.diameter = d;
  for (const double h : {0.001, 0.5, 1.0, 1.7}) {
    cases.push_back({"sphere", sphere, h, sphere_cap(r, h)});
  }
  Tank cone = cylinder(1, d, 3, 0);
  cone.cone = 1;
  cases.push_back({"cone, in the cone", cone, 0.5, pi / 3 * 0.125});
  cases.push_back({"cone, at its base", cone, 1, pi / 3});
  cases.push_back({"cone, in the cylinder", cone, 2, 4 * pi / 3});
  for (const double h : {1e-6, 0.3, 1.0, 1.9}) {
    const double shell = L * circle_segment(r, h);
    cases.push_back({"horizontal flat", cylinder(2, d, L, 0), h, shell});
    cases.push_back(
        {"horizontal hemispherical", cylinder(5, d, L, 0), h, shell + sphere_cap(r, h)});
    cases.push_back({"horizontal deep", cylinder(4, d, L, 0), h, shell + sphere_cap(r, h) / 2});
    cases.push_back({"horizontal ellipsoidal, depth 0.4 d", cylinder(4, d, L, 0, Ends{0, 0, 0.4}),
                     h, shell + 0.8 * sphere_cap(r, h)});
  }
  // Where the surface crosses the shell's wall all round, between the top of the low end's rim
  // and the bottom of the high end's, the liquid in the shell is the cross-section times the
  // length of axis below the surface.
  for (const double angle : {a30, 60 * degrees, 80 * degrees}) {
    const double h = (d * std::cos(angle) + L * std::sin(angle)) / 2 + 0.1;
    const double axis = (h - r * std::cos(angle)) / std::sin(angle);
    cases.push_back({"inclined flat", cylinder(2, d, L, angle), h, pi * r * r * axis});
  }
  // Nearly horizontal: the shell holds what the horizontal shell holds at its middle slice, to
  // within L^3 tan^2(a) of the second derivative.
  for (const double h : {0.2, 1.0, 1.8}) {
    const double angle = 1e-7;
    const double middle = (h - (r * std::cos(angle) + L / 2 * std::sin(angle))) / std::cos(angle);
    cases.push_back(
        {"nearly horizontal flat", cylinder(2, d, L, angle), h, L * circle_segment(r, r + middle)});
  }
  // With a vanishing shell the ends close into a sphere or a spheroid at any angle.
  for (const double angle : {0.0, 1e-9, 5 * degrees, a30, 60 * degrees, 89 * degrees}) {
    const double zc = r * std::cos(angle);
    for (const double fraction : {0.02, 0.3, 0.5, 0.9}) {
      const double h = zc - r + 2 * r * fraction;
      cases.push_back({"hemispherical ends closing into a sphere", cylinder(5, d, 1e-15, angle), h,
                       spheroid_below(r, r, angle, zc, h)});
      const double spheroid_h =
          zc + (2 * fraction - 1) * std::hypot(std::sin(angle) / 2, std::cos(angle));
      cases.push_back({"deep ends closing into a spheroid", cylinder(4, d, 1e-15, angle),
                       spheroid_h, spheroid_below(r, r / 2, angle, zc, spheroid_h)});
    }
  }
  const double shell = pi * r * r * L;
  const double top = 1e3;
  cases.push_back({"full, hemispherical", cylinder(5, d, L, a30), top, shell + 4 * pi / 3});
  cases.push_back({"full, deep", cylinder(4, d, L, a30), top, shell + 2 * pi / 3});
  cases.push_back({"full, shallow as stated", cylinder(3, d, L, a30), top,
                   shell + 2 * torispherical_end(r, d, 0.06 * d)});
  cases.push_back({"full, shallow DIN 28011", cylinder(3, d, L, a30, Ends{1, 0.1}), top,
                   shell + 2 * torispherical_end(r, d, 0.1 * d)});
  cases.push_back({"full, deep DIN 28013", cylinder(4, d, L, a30, Ends{0.8, 0.154}), top,
                   shell + 2 * torispherical_end(r, 0.8 * d, 0.154 * d)});
  cases.push_back({"full, shallow torispherical 0.8, 0.1", cylinder(3, d, L, a30, Ends{0.8, 0.1}),
                   top, shell + 2 * torispherical_end(r, 0.8 * d, 0.1 * d)});
  cases.push_back({"full, the flattest torispherical",
                   cylinder(3, d, L, a30, Ends{max_crown, 0.06}), top,
                   shell + 2 * torispherical_end(r, max_crown * d, 0.06 * d)});
  cases.push_back({"full, deep ellipsoidal 0.1", cylinder(4, d, L, a30, Ends{0, 0, 0.1}), top,
                   shell + 2 * (2 * pi / 3 * r * r * 0.1 * d)});
  return cases;
}

TEST(ExactGeometry, MatchesTheClosedFormsWithin1e9OfTheFullVolume) {
  for (const ClosedForm& c : closed_forms()) {
    SCOPED_TRACE(c.name + " at height " + std::to_string(c.height) + ", angle " +
                 std::to_string(c.tank.angle));
    const double full = full_volume(c.tank);
    EXPECT_NEAR(volume_below(c.tank, c.height), c.volume, 1e-9 * full);
  }
}

TEST(ExactGeometry, StatedShallowEndHoldsItsCoefficient) {
  // One end of diameter 1: the table's model reckons 0.0809.
  const Tank tank = cylinder(3, 1, 1, 0);
  EXPECT_NEAR((full_volume(tank) - pi / 4) / 2, 0.0809990, 5e-8);
}

// A sliver of liquid keeps its digits: near the bottom of a horizontal shell the segment is
// (4/3) sqrt(2 r) h^(3/2) (1 - 3h / (20 r)), where x - sin x would lose most of them.
TEST(ExactGeometry, SliverAtTheBottomKeepsItsDigits) {
  const double r = 1, L = 10, h = 1e-10;
  const double sliver = 4.0 / 3 * std::sqrt(2 * r) * std::pow(h, 1.5) * (1 - 0.15 * h / r) * L;
  EXPECT_NEAR(volume_below(cylinder(2, 2 * r, L, 0), h) / sliver, 1, 1e-12);
}

// Heights start at the low rim's lowest point; an inclined dished end hangs below it, and its
// liquid there counts: what the low end holds below the datum, and the same reach above H.
TEST(ExactGeometry, InclinedDishedEndHangsBelowTheDatum) {
  const double r = 1, angle = 30 * degrees, L = 10;
  const double zc = r * std::cos(angle);
  const double H = 2 * r * std::cos(angle) + L * std::sin(angle);
  struct Case {
    const char* name;
    Tank tank;
    double lowest;
    double below_datum;
  };
  const double ellipsoid_reach = std::hypot(std::sin(angle) / 2, std::cos(angle));
  const Case cases[] = {
      {"hemispherical", cylinder(5, 2, L, angle), zc - r, sphere_cap(r, r - zc)},
      {"deep", cylinder(4, 2, L, angle), zc - ellipsoid_reach,
       spheroid_below(r, r / 2, angle, zc, 0)},
      {"flat", cylinder(2, 2, L, angle), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(extent(c.tank).lowest, c.lowest, 1e-12);
    EXPECT_NEAR(extent(c.tank).highest, H - c.lowest, 1e-12);
    EXPECT_NEAR(volume_below(c.tank, 0), c.below_datum, 1e-12);
    EXPECT_NEAR(full_volume(c.tank) - volume_below(c.tank, H), c.below_datum, 1e-12);
  }
  const Tank shallow = cylinder(3, 2, L, angle);
  EXPECT_LT(extent(shallow).lowest, 0);
  EXPECT_GT(volume_below(shallow, 0), 0);
}

// Every tank: empty at and below its lowest point, full at and above its highest, never
// falling in between, the two halves about its middle adding up to the whole, and the level
// for each volume giving back the height.
TEST(ExactGeometry, VolumeRisesFromEmptyToFullAndTheLevelInvertsIt) {
  std::vector<Tank> tanks;
  Tank sphere;
  sphere.diameter = 3;
  tanks.push_back(sphere);
  for (const double cone : {0.0, 0.8}) {
    Tank tank = cylinder(1, 2, 3, 0);
    tank.cone = cone;
    tanks.push_back(tank);
  }
  for (const double angle : {0.0, 1e-12, 1e-6, 2 * degrees, 30 * degrees, 60 * degrees,
                             89.9 * degrees, std::nextafter(pi / 2, 0.0)}) {
    for (const double length : {0.05, 10.0}) {
      for (std::uint8_t shape = 2; shape <= 5; ++shape) {
        tanks.push_back(cylinder(shape, 2, length, angle));
      }
      // The choices, and heads from data sheets at the edges of what closes.
      for (const Ends ends : {Ends{1, 0.1}, Ends{0.8, 0.154}, Ends{0.5, 0.25}})
        tanks.push_back(cylinder(3, 2, length, angle, ends));
      for (const Ends ends : {Ends{0.8, 0.154}, Ends{0, 0, 0.5}, Ends{0, 0, 0.02}})
        tanks.push_back(cylinder(4, 2, length, angle, ends));
    }
  }
  for (const Tank& tank : tanks) {
    const Ends ends = tank.ends.value_or(Ends{});
    SCOPED_TRACE("shape " + std::to_string(tank.shape) + ", ends " + std::to_string(ends.crown) +
                 ", " + std::to_string(ends.knuckle) + ", " + std::to_string(ends.depth) +
                 ", length " + std::to_string(tank.length) + ", angle " +
                 std::to_string(tank.angle));
    const Extent e = extent(tank);
    const double full = full_volume(tank), H = table_height(tank);
    EXPECT_EQ(volume_below(tank, e.lowest), 0);
    EXPECT_EQ(volume_below(tank, e.lowest - 1), 0);
    EXPECT_EQ(volume_below(tank, e.highest), full);
    EXPECT_EQ(volume_below(tank, std::numeric_limits<double>::infinity()), full);
    if (tank.shape >= 2) {
      EXPECT_NEAR(volume_below(tank, H / 2 - 0.1) + volume_below(tank, H / 2 + 0.1), full,
                  1e-12 * full);
    }
    constexpr int steps = 200;
    double previous = 0;
    for (int i = 0; i <= steps; ++i) {
      const double h = e.lowest + (e.highest - e.lowest) * i / steps;
      const double v = volume_below(tank, h);
      ASSERT_GE(v, previous) << "at height " << h;
      previous = v;
      ASSERT_NEAR(level_for_volume(tank, v), h, 1e-9 * H) << "at height " << h;
    }
  }
}

TEST(ExactGeometry, OutsideTheValidTanksEveryAnswerIsNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Tank good = cylinder(3, 2, 10, 30 * degrees);
  struct Case {
    const char* name;
    Tank tank;
  };
  const auto with = [&](auto change) {
    Tank tank = good;
    change(tank);
    return tank;
  };
  const Case cases[] = {
      {"shape 6", with([](Tank& t) { t.shape = 6; })},
      {"diameter 0", with([](Tank& t) { t.diameter = 0; })},
      {"diameter NaN", with([&](Tank& t) { t.diameter = nan; })},
      {"diameter infinite", with([&](Tank& t) { t.diameter = inf; })},
      {"diameter too large", with([](Tank& t) { t.diameter = 2 * max_dimension; })},
      {"length negative", with([](Tank& t) { t.length = -1; })},
      {"length too small", with([](Tank& t) { t.length = min_dimension / 2; })},
      {"angle negative", with([](Tank& t) { t.angle = -1e-9; })},
      {"angle upright", with([](Tank& t) { t.angle = pi / 2; })},
      {"angle NaN", with([&](Tank& t) { t.angle = nan; })},
      {"knuckle over half the crown", with([](Tank& t) {
         t.ends = Ends{0.8, 0.41};
       })},
      {"knuckle over d/2", with([](Tank& t) {
         t.ends = Ends{2, 0.6};
       })},
      {"crown under d/2", with([](Tank& t) {
         t.ends = Ends{0.4, 0.1};
       })},
      {"knuckle 0", with([](Tank& t) {
         t.ends = Ends{1, 0};
       })},
      {"deep ends of depth 0", with([](Tank& t) { t.shape = 4, t.ends = Ends{}; })},
      {"deep ends deeper than d/2", with([](Tank& t) {
         t.shape = 4, t.ends = Ends{0, 0, 0.51};
       })},
      {"deep ends of NaN depth", with([&](Tank& t) {
         t.shape = 4, t.ends = Ends{0, 0, nan};
       })},
      {"negative cone", with([](Tank& t) { t.shape = 1, t.cone = -1; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(valid(c.tank));
    EXPECT_TRUE(std::isnan(table_height(c.tank)));
    EXPECT_TRUE(std::isnan(extent(c.tank).lowest));
    EXPECT_TRUE(std::isnan(full_volume(c.tank)));
    EXPECT_TRUE(std::isnan(volume_below(c.tank, 1)));
    EXPECT_TRUE(std::isnan(level_for_volume(c.tank, 1)));
  }
  // What a shape does not use is not looked at.
  Tank sphere;
  sphere.diameter = 1, sphere.length = -1, sphere.angle = 7, sphere.ends = Ends{};
  EXPECT_TRUE(valid(sphere));
  EXPECT_TRUE(valid(cylinder(5, 2, 10, 0, Ends{})));
}

TEST(ExactGeometry, LevelOfVolumesOutsideTheTankIsItsExtreme) {
  const Tank tank = cylinder(5, 2, 10, 30 * degrees);
  const Extent e = extent(tank);
  EXPECT_EQ(level_for_volume(tank, 0), e.lowest);
  EXPECT_EQ(level_for_volume(tank, -1), e.lowest);
  EXPECT_EQ(level_for_volume(tank, full_volume(tank)), e.highest);
  EXPECT_EQ(level_for_volume(tank, 2 * full_volume(tank)), e.highest);
  EXPECT_TRUE(std::isnan(level_for_volume(tank, std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(volume_below(tank, std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(volume_below(tank, -std::numeric_limits<double>::infinity()), 0);
}

}  // namespace
}  // namespace fillmap::exact
