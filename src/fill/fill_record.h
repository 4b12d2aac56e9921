#pragma once
// What a fill report records beside the fit, so that the engineer who signs it can hand it to the
// tank's owner: who and what took part in the fill as typed on the Fill page, the log as it was
// measured, and the settings the fit was made with.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "calibration/table_formats.h"
#include "calibration/tank_texts.h"
#include "fill/fill_log.h"
#include "fill/fill_settings.h"
#include "fill/fit.h"

namespace fillmap::fill {

// A detail of the calibration: its key in the tank file's fill and its label, whose "&" marks
// the letter that reaches its field on the Fill page.
struct Detail {
  const char* key;
  const char* label;
};

// The tank's identifier, which also names the report's PDF file.
inline constexpr const char* tank_identifier_detail = "tank";

// The page has only eight letters left for them: the serial, the certificate, the operator and
// the date are reached from the field above.
inline constexpr std::array<Detail, 9> calibration_details = {{
    {tank_identifier_detail, "Tan&k identifier"},
    {"place", "Place or city"},
    {"instrument_tag", "Instrument ta&g"},
    {"instrument_serial", "Instrument serial"},
    {"meter", "Flo&wmeter"},
    {"meter_certificate", "Flowmeter certificate"},
    {"operator", "Operator"},
    {"date", "Date of the fill"},
    {"liquid", "Li&quid filled"},
}};

// The details by key, each a text as typed.
using DetailTexts = std::map<std::string, std::string>;

// A detail's label as printed, without its "&".
std::string printed_label(const Detail& detail);

// "Tank identifier: T-101" for each detail typed, in the list's order; blank ones are left out.
std::vector<std::string> detail_lines(const DetailTexts& details);

// The log's rows as they were measured, under their titles, beside what the fit made of each:
// the row's number as the window's grid numbers it, the level, the total or the batch and each
// temperature, run and exclusion the log has, as typed; then the corrected volume, the residual
// and off_fit_mark for a reading off the fit. `fit` is the fit of these rows.
std::vector<TextRow> measured_log_rows(const FillLog& log, const Fit& fit, const TankTexts& typed);

// The settings the fit was made with, a line each: the fit and the dimensions it freed, the
// level noise, the meter factor, the reference temperature, the liquid, the shell's expansion.
std::vector<std::string> settings_lines(const FillSettings& settings, const TankTexts& typed,
                                        char decimal_separator);

}  // namespace fillmap::fill
