#pragma once
// The tank as a measured fill shows it. Liquid is added in metered batches and the instrument's
// level is read after each; the fits find the curve of volume over the instrument's level that
// the readings describe, from which the instrument's table is made.
//
// The geometry fit takes the calculated tank as its start and fits the instrument's zero above
// the table's datum (level_offset, size units), the liquid in the tank before the first batch
// (heel, volume units; one for each run where the runs count from their own starts) and, on
// request, the tank's dimensions: each reading is modelled as
// V(level + level_offset) * unit_factor - heel = volume, V the true geometry. The monotone fit
// is for tanks the geometry cannot describe (an inner pipe, a dent): the rising curve nearest to
// the readings, joined smoothly. The smooth fit is the geometry fit with a smooth correction of
// what it leaves along the readings' levels, which averages the readings' noise out where the
// monotone fit passes it on.
//
// Residuals are levels: a reading's volume less the fitted one, divided by the liquid surface's
// area there, so that every reading weighs by the instrument's level noise.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/true_tank.h"
#include "fill/reading.h"
#include "fill/setting_table.h"
#include "vocabulary/vocabulary.h"

namespace fillmap::fill {

// A fit the readings or the settings do not allow, or one that fails; one sentence for the user.
class FitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class FitMode { geometry, monotone, smooth };
inline constexpr std::array<Choice<FitMode>, 3> fit_mode_choices = {{
    {FitMode::geometry, "geometry", "geometry", "the tank's dimensions fitted to the readings"},
    {FitMode::monotone, "monotone", "monotone",
     "a rising curve through the readings, for a tank its dimensions do not describe"},
    {FitMode::smooth, "smooth", "smooth",
     "the tank's dimensions fitted, then corrected by a smooth curve along the level, for a tank "
     "its dimensions nearly describe"},
}};

// The dimensions the geometry fit may free, each only where the tank has it: the length of a
// cylinder, the angle of shapes 2 to 5, the cone under an upright cylinder that has one.
enum class Dimension { diameter, length, angle, cone };
inline constexpr std::array<Choice<Dimension>, 4> dimension_choices = {{
    {Dimension::diameter, "diameter", "diameter", "diameter d"},
    {Dimension::length, "length", "length", "length of cylinder L"},
    {Dimension::angle, "angle", "angle", "angle of inclination, degrees"},
    {Dimension::cone, "cone", "cone", "length of cone L1"},
}};

// Whether the geometry fit can free `dimension` of `tank`: a dimension its shape has, and the
// cone only under an upright cylinder that stands on one. The Fill page offers no other.
bool can_free(const exact::Tank& tank, Dimension dimension);

// What a fitted parameter's value is told in: a level in size units told in the level unit of
// the residuals (mm, or inches where the tank is in feet), the tank's volume or size unit as
// typed, or degrees.
enum class ParameterUnit { level, volume, size, degrees };

// Each parameter by its name (Parameter::name, also fillmap-table's JSON key), with the label
// the window, the fill report and fillmap-table's text and CSV show it under, before its unit.
struct ParameterLabel {
  const char* name;
  const char* label;
  ParameterUnit unit;
};
inline constexpr std::array<ParameterLabel, 6> parameter_labels = {{
    {"level_offset", "Instrument's zero above bottom", ParameterUnit::level},
    {"heel", "Liquid before the first batch", ParameterUnit::volume},
    {"diameter", "Diameter", ParameterUnit::size},
    {"length", "Length of cylinder", ParameterUnit::size},
    {"angle", "Angle of inclination", ParameterUnit::degrees},
    {"cone", "Length of cone", ParameterUnit::size},
}};
// The heels of the later runs where the runs have their own heels: "heel_2", "heel_3" and on, in
// the order the runs first appear among the readings fitted, each labelled as the liquid before
// its run's first batch.
inline constexpr const char* later_heel_name = "heel_";

// Beyond this many level noises a residual counts linearly in the geometry fit (Huber's loss):
// Huber's own 1.345, at which the fit of readings whose noise is normal loses 5 % of the
// efficiency of plain least squares, and a misreading pulls no harder than 1.345 noises would.
// A threshold of 2 keeps more efficiency (98 %) but lets a misreading pull half as hard again.
inline constexpr double huber_noises = 1.345;

struct FitSettings {
  FitMode mode = FitMode::geometry;
  std::vector<Dimension> free;
  // Size units: the standard uncertainty of one reading of the level, in whose units the
  // residuals are weighed. The start is the setting's in metres; read_fill_settings gives it in
  // the tank's size unit.
  double level_noise = setting_description(FillSetting::level_noise).start_value;
  // The runs count from their own starts (CorrectedLog::own_heels): the geometry fit gives each
  // its heel, and the monotone fit, which knows no heel, refuses them.
  bool own_heels = false;
};

// A fitted parameter: "level_offset" (size units), "heel" and a later run's (volume units), or a
// dimension by its word (size units, the angle in degrees); parameter_labels names each for people.
// The standard error is NaN for a parameter that ends at one of its bounds (dimensions within
// 20 % of the nominal, the angle from 0 to 89.9 degrees, the offset within 10 % of the tank's
// height H, the heel from 0 to the full tank) or that the readings do not determine.
struct Parameter {
  std::string name;
  double nominal = 0, fitted = 0, standard_error = 0;
  double lower = 0, upper = 0;  // its bounds
};

// A reading beside the fitted curve. The residuals are the reading's volume less the fitted
// one: as a volume, as that volume's level (divided by the surface's area) and in % of the full
// tank. An excluded reading beyond the levels of the monotone fit's curve has NaN for them.
struct FitSensitivity;  // fit_sensitivity.h

struct FittedRow {
  double level = 0, volume = 0, fitted_volume = 0;
  double residual_volume = 0, residual_level = 0, residual_pct = 0;
  bool excluded = false;
  // Its level residual is more than off_fit_noises level noises: a misread or a batch logged
  // wrong more likely than noise, which the user is to look at again.
  bool off_fit = false;
};

// The fit's judgements, in level noises: a reading off the fit by more than off_fit_noises is
// marked in the log's rows; a geometry describes the tank where the RMS level residual of the
// readings that are not misread stays within describes_noises.
inline constexpr int off_fit_noises = 3;
inline constexpr int describes_noises = 2;

// What the diagnostics of a fit (diagnostics.h) find wrong with the log or with the fit.
enum class DiagnosticKind { misreading, undetermined, pattern, better_dimensions, not_described };
inline constexpr std::array<Choice<DiagnosticKind>, 5> diagnostic_kind_choices = {{
    {DiagnosticKind::misreading, "misreading", "misreading",
     "a reading far off the fit on the scale of the others"},
    {DiagnosticKind::undetermined, "undetermined", "undetermined",
     "a parameter the log does not determine"},
    {DiagnosticKind::pattern, "pattern", "pattern", "residuals that follow a pattern, not noise"},
    {DiagnosticKind::better_dimensions, "better_dimensions", "better_dimensions",
     "other dimensions freed describe the readings clearly better"},
    {DiagnosticKind::not_described, "not_described", "not_described",
     "no dimensions freed describe the tank"},
}};

// One finding, as a sentence for the user, with the log's row (an index of its rows) or the
// parameter (Parameter::name) it is about, where it is about one.
struct Diagnostic {
  DiagnosticKind kind = DiagnosticKind::misreading;
  std::string text;
  std::optional<std::size_t> row;
  std::optional<std::string> parameter;

  bool operator==(const Diagnostic&) const = default;
};

struct Fit {
  FitMode mode = FitMode::geometry;
  std::vector<Parameter> parameters;  // none for the monotone fit; the smooth fit's geometry's
  std::vector<FittedRow> rows;        // every reading, the excluded ones too
  // Over the readings fitted; the largest of their sizes.
  double rms_level = 0, max_level = 0, rms_pct = 0, max_pct = 0;
  // What is wrong with the log or the fit, in the order the user should look at it; left to
  // diagnose (diagnostics.h), which fit_measured_fill calls.
  std::vector<Diagnostic> diagnostics;
  double full_volume = 0;  // of the fitted tank, or the nominal one for the monotone fit
  // The instrument's levels where the curve is known: the fitted tank's lowest and highest
  // point, or the lowest and highest of the monotone fit's pooled readings.
  double lowest_level = 0, highest_level = 0;
  // The instrument's levels that "min" and "max" stand for in a table of the fitted curve: the
  // fitted tank's level 0 and H, or the lowest and highest of the monotone fit's readings.
  double table_bottom = 0, table_top = 0;
  // What the tank holds at an instrument's level, volume units. The geometry and smooth fits
  // count the heel in (the smooth fit's correction held at its ends beyond the readings); the
  // monotone fit knows no heel and counts from the first batch. Outside its levels
  // the monotone fit raises FitError.
  std::function<double(double level)> volume_at;
  // What the geometry fit's parameters depend on, for the uncertainty; none for the monotone and
  // smooth fits, whose curves are not the parameters' alone.
  std::shared_ptr<const FitSensitivity> sensitivity;
};

// Fits the readings. Refuses (FitError) fewer than 4 readings to fit, more free parameters than
// the readings determine, a dimension can_free refuses and a fit that does not converge;
// a level to fit outside the calculated tank (the instrument's zero at its datum) is the log's
// fault (FillLogError of fill/fill_log.h, at its cell).
// `start` is where the geometry fit's solver starts (FitSensitivity::unknowns of a fit of nearly
// the same readings) instead of its scan of the offsets: a Monte Carlo draw starts from the fit
// of what was logged. Empty: the scan.
Fit fit_fill(const analysis::TrueTank& nominal, std::span<const Reading> readings,
             const FitSettings& settings, std::span<const double> start = {});

}  // namespace fillmap::fill
