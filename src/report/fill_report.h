#pragma once
// The fill report: the printable record of how a tank's table was obtained from its measured
// fill. On as many A4 pages as the log needs, each headed by the date and "Page 2 of 3": the tank
// with its nominal dimensions and the fitted table's ZERO and SPAN, the corrections applied, the
// log with each reading's residual, the fit and its parameters, the residual chart, the fitted
// table and its interpolation error, all in the words fillmap-table prints for a fit.

#include <memory>
#include <string>
#include <vector>

#include "fill/fit.h"
#include "fill/fitted_table.h"
#include "report/print_report.h"

namespace fillmap {

struct FillReportContent {
  // The window's words for the tank's shape, its dimensions and its units, as the calibration
  // report takes them.
  ReportWindowTexts texts;
  // The sentences of the corrections applied to the log (fill::CorrectedLog::corrections).
  std::vector<std::string> corrections;
  fill::Fit fit;
  double level_noise = 0;  // the fit's, size units: the band around no residual on the chart
  // The fitted tank's table; its tank as typed gives the units.
  fill::FittedTable table;
};

// The report of `content`, for dialogs().preview, the printer and a PDF file. It keeps what it
// shows: `content` may go once it is made.
std::unique_ptr<Report> fill_report(const FillReportContent& content);

}  // namespace fillmap
