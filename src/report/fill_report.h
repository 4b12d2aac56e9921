#pragma once
// The fill report: the printable record of how a tank's table was obtained from its measured
// fill, for the engineer who signs it to hand to the tank's owner. On as many A4 pages as the log
// needs, each headed by the date and "Page 2 of 3": the tank with the dimensions its shape has
// and the fitted table's ZERO and SPAN, the calibration's details typed, the settings of the fit
// and the corrections applied, the log as measured with each reading's corrected volume and
// residual, the fit and its parameters, the residual chart, the fitted table and its
// interpolation error, the table's expanded uncertainty with its budget, all in the words
// fillmap-table prints for a fit; and on the last page, lines to sign on.

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fill/fill_record.h"
#include "fill/fit.h"
#include "fill/fitted_table.h"
#include "fill/uncertainty.h"
#include "report/print_report.h"

namespace fillmap {

struct FillReportContent {
  // The window's words for the tank's shape, its dimensions and its units, as the calibration
  // report takes them.
  ReportWindowTexts texts;
  // The sentences of the corrections applied to the log (fill::CorrectedLog::corrections).
  std::vector<std::string> corrections;
  // The log's rows that were fitted, as typed, and the settings of the fit.
  fill::FillLog log;
  fill::FillSettings settings;
  fill::Fit fit;
  // The fitted tank's table; its tank as typed gives the units.
  fill::FittedTable table;
  fill::DetailTexts details;
  // The table's uncertainty; none for the monotone fit.
  std::optional<fill::TableUncertainty> uncertainty;
};

// The band the residual charts shade either side of no residual: where the table's uncertainty
// is known, the expanded uncertainty of the level the fit used, else the level noise. Its half
// width in size units, and its name.
struct ResidualBand {
  double half_width;
  QString name;
};
ResidualBand residual_band(double level_noise,
                           const std::optional<fill::TableUncertainty>& uncertainty);

// The report of `content`, for dialogs().preview, the printer and a PDF file. It keeps what it
// shows: `content` may go once it is made.
std::unique_ptr<Report> fill_report(const FillReportContent& content);

}  // namespace fillmap
