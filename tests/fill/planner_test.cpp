// The fill planner: where it puts the readings of each shape, and what it refuses.

#include "fill/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "complaint.h"
#include "fill/fit.h"

namespace fillmap::fill {
namespace {

constexpr double degree = std::numbers::pi / 180;

analysis::TrueTank tank_of(const exact::Tank& shape) {
  return {shape, 0, exact::table_height(shape), 1000, "liters"};
}

// The gaps between the planned levels.
std::vector<double> gaps(const std::vector<PlannedStep>& plan) {
  std::vector<double> gaps;
  for (std::size_t k = 1; k < plan.size(); ++k) gaps.push_back(plan[k].level - plan[k - 1].level);
  return gaps;
}

TEST(PlanFill, EveryShapesReadingsRiseInsideTheTankAtTheirVolumes) {
  const struct {
    const char* name;
    exact::Tank shape;
  } cases[] = {
      {"sphere", {0, 3, 0, 0, 0, {}}},
      {"cone", {1, 2, 3, 1, 0, {}}},
      {"flat ends inclined", {2, 2, 6, 0, 10 * degree, {}}},
      {"shallow ends", {3, 2, 6, 0, 0, {}}},
      {"deep ends inclined", {4, 2, 6, 0, 30 * degree, {}}},
      {"hemispherical ends inclined", {5, 2, 10, 0, 30 * degree, {}}},
  };
  for (const auto& c : cases) {
    for (const int steps : {min_planned_steps, 10, max_planned_steps}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(steps) + " steps");
      const analysis::TrueTank tank = tank_of(c.shape);
      const exact::Extent extent = exact::extent(c.shape);
      const auto plan = plan_fill(tank, steps);
      ASSERT_EQ(plan.size(), static_cast<std::size_t>(steps));
      EXPECT_GT(plan.front().level, extent.lowest);
      EXPECT_LE(tank.volume_at(plan.back().level), 0.98 * tank.full());
      for (const PlannedStep& step : plan)
        EXPECT_DOUBLE_EQ(step.volume, tank.volume_at(step.level));
      for (std::size_t k = 1; k < plan.size(); ++k) EXPECT_GT(plan[k].volume, plan[k - 1].volume);
    }
  }
}

TEST(PlanFill, ReadingsCrowdWhereTheSurfaceChanges) {
  // A sphere's surface changes fastest at its poles, not at all at its equator; planned to the
  // brim, the readings crowd at both.
  const auto sphere = gaps(plan_fill(tank_of({0, 3, 0, 0, 0, {}}), 20, {0, 100}));
  EXPECT_LT(sphere.front(), 0.5 * sphere[sphere.size() / 2]);
  EXPECT_LT(sphere.back(), 0.5 * sphere[sphere.size() / 2]);
  // A horizontal cylinder's surface widens fast at the bottom and narrows at the top.
  const auto cylinder = gaps(plan_fill(tank_of({2, 2, 6, 0, 0, {}}), 20));
  EXPECT_LT(cylinder.front(), 0.5 * cylinder[cylinder.size() / 2]);
  // Above the cone of an upright tank the surface never changes: the readings there stand at
  // even steps, wider than in the cone.
  const auto cone = plan_fill(tank_of({1, 2, 3, 1, 0, {}}), 20);
  const auto cone_gaps = gaps(cone);
  std::vector<double> above_cone;
  for (std::size_t k = 1; k < cone.size(); ++k)
    if (cone[k - 1].level > 1.1) above_cone.push_back(cone_gaps[k - 1]);
  ASSERT_GT(above_cone.size(), 3u);
  for (const double gap : above_cone) EXPECT_NEAR(gap, above_cone.front(), 1e-9);
  EXPECT_LT(cone_gaps.front(), 0.5 * above_cone.front());
}

// A fill starts over the liquid already in the tank and stops short of the brim: every reading
// stands above the heel's level and below the top, its volume counted from the first batch.
TEST(PlanFill, EveryReadingStandsBetweenTheHeelAndTheTop) {
  const struct {
    const char* name;
    exact::Tank shape;
  } cases[] = {
      {"sphere", {0, 3, 0, 0, 0, {}}},
      {"horizontal cylinder with deep ends", {4, 2, 6, 0, 0, {}}},
      {"upright cylinder with a cone", {1, 2, 3, 1, 0, {}}},
  };
  for (const auto& c : cases) {
    for (const int steps : {min_planned_steps, 12, max_planned_steps}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(steps) + " steps");
      const analysis::TrueTank tank = tank_of(c.shape);
      const double heel = 0.015 * tank.full();
      const double heel_level = exact::level_for_volume(c.shape, heel / tank.unit_factor);
      const auto plan = plan_fill(tank, steps, {heel});
      ASSERT_EQ(plan.size(), static_cast<std::size_t>(steps));
      for (const PlannedStep& step : plan) {
        EXPECT_GT(step.level, heel_level);
        EXPECT_GT(step.volume, 0);
        EXPECT_NEAR(step.volume + heel, tank.volume_at(step.level), 1e-9 * tank.full());
        EXPECT_LT(step.volume + heel, 0.98 * tank.full());
      }
    }
  }
}

// Where the surface's area never changes, the readings stand at even steps between the heel's
// level and the top's.
TEST(PlanFill, AnUprightCylinderIsReadAtEvenSteps) {
  const analysis::TrueTank tank = tank_of({1, 2, 4, 0, 0, {}});
  const struct {
    const char* name;
    FillReach reach;
    double bottom, top;
  } cases[] = {
      {"from empty to the default top", {}, 0, 3.92},
      {"over a heel to 90 %", {0.015 * tank.full(), 90}, 0.06, 3.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = plan_fill(tank, 8, c.reach);
    for (std::size_t k = 0; k < plan.size(); ++k)
      EXPECT_NEAR(plan[k].level, c.bottom + (k + 0.5) / 8 * (c.top - c.bottom), 1e-9);
  }
}

TEST(PlanFill, RefusesTooFewOrTooManySteps) {
  const analysis::TrueTank sphere = tank_of({0, 3, 0, 0, 0, {}});
  for (const int steps : {min_planned_steps - 1, max_planned_steps + 1}) {
    SCOPED_TRACE(steps);
    EXPECT_EQ(testing::complaint<FitError>([&] { plan_fill(sphere, steps); }),
              "A fill is planned in 3 to 200 steps, not " + std::to_string(steps) + ".");
  }
}

TEST(PlanFill, RefusesAHeelOrTopThatCannotBeFilled) {
  const analysis::TrueTank sphere = tank_of({0, 3, 0, 0, 0, {}});
  const std::string heel_refusal =
      "The heel must be 0 or more and below the plan's top, 98 % of the full tank (13854.424 "
      "liters).";
  const struct {
    const char* name;
    FillReach reach;
    std::string refusal;
  } cases[] = {
      {"a negative heel", {-1}, heel_refusal},
      {"a heel at the top", {0.98 * sphere.full()}, heel_refusal},
      {"a heel above the top", {sphere.full()}, heel_refusal},
      {"a heel that is no number", {std::nan("")}, heel_refusal},
      {"a top too low",
       {0, 49.5},
       "The plan's top of 49.5 % of the full tank must lie between 50 and 100 %."},
      {"a top beyond the full tank",
       {0, 101},
       "The plan's top of 101 % of the full tank must lie between 50 and 100 %."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::complaint<FitError>([&] { plan_fill(sphere, 10, c.reach); }), c.refusal);
  }
}

// During a fill, the plan gives only the readings still to come, as the log counts its volumes.
TEST(PlanFill, TheStepsToLogStartAboveWhatTheLogHolds) {
  const std::vector<PlannedStep> plan = {{10, 0.1}, {25, 0.2}, {45, 0.3}, {70, 0.4}};
  const struct {
    const char* name;
    double logged;
    bool added;
    std::vector<double> volumes;
  } cases[] = {
      {"an empty log, totals", 0, false, {10, 25, 45, 70}},
      {"an empty log, batches", 0, true, {10, 15, 20, 25}},
      {"two readings logged, totals", 25, false, {45, 70}},
      {"between two steps, batches from what is logged", 30, true, {15, 25}},
      {"beyond the plan", 80, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> volumes;
    for (const PlannedStep& step : steps_to_log(plan, c.logged, c.added))
      volumes.push_back(step.volume);
    EXPECT_EQ(volumes, c.volumes);
  }
  EXPECT_EQ(steps_to_log(plan, 25, true).front().level, 0.3);
}

}  // namespace
}  // namespace fillmap::fill
