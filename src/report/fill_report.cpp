#include "report/fill_report.h"

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "calibration/table_description.h"
#include "fill/fit_texts.h"
#include "platform/conversions.h"
#include "platform/qt/qtext.h"
#include "report/calibration_report.h"
#include "report/report_style.h"
#include "store/my_dataset.h"
#include "vocabulary/vocabulary.h"
#include "widgets/plot_painting.h"

namespace fillmap {

namespace {

// The width of the bands: A4 less the margins.
constexpr qreal band_width = 184.6;
// The heights of a heading, of a line of text and of a row of a table, the last as in the
// calibration report.
constexpr qreal heading_height = 10.58;
constexpr qreal line_height = 5.29;
constexpr qreal column_header_height = 13.23;
// The tables of the parameters and of the budget: their labels' column takes what three columns
// of figures leave of the band.
constexpr qreal figure_width = 36;
constexpr qreal label_width = band_width - 3 * figure_width;

// The residual chart: the readings' residuals in level (millimetres or inches) against their
// levels (size units), those left out of the fit hollow, over the shaded band (residual_band)
// around none and the line of none, across round ticks over the levels read. Its points' and
// lines' sizes are in millimetres.
struct ResidualChart {
  PlotContent plot;
  ResidualBand band;  // its half width in the residuals' unit
  QString unit;       // of the residuals and the band
};

ResidualChart residual_chart(const FillReportContent& content) {
  const TankTexts& typed = content.table.table.typed;
  const fill::LevelUnit unit = fill::level_unit(typed.size);
  QList<QPointF> fitted, excluded;
  double left = std::numeric_limits<double>::infinity(), right = -left;
  for (const fill::FittedRow& row : content.fit.rows) {
    // A reading beyond the monotone fit's curve has no residual to show.
    if (!std::isfinite(row.residual_level)) continue;
    (row.excluded ? excluded : fitted).append({row.level, row.residual_level * unit.per_size_unit});
    left = std::min(left, row.level);
    right = std::max(right, row.level);
  }
  const AxisTicks levels = round_ticks(left, right);
  const double low = levels.first, high = levels.last;
  ResidualChart chart;
  chart.band = residual_band(content.settings.fit.level_noise, content.uncertainty);
  chart.band.half_width *= unit.per_size_unit;
  chart.unit = QLatin1String(unit.name);
  const double band = chart.band.half_width;
  using Kind = PlotSeries::Kind;
  // A see-through grey, so that the grid shows through the band.
  chart.plot.series = {{chart.band.name,
                        Kind::area,
                        QColor(0, 0, 0, 36),
                        0,
                        {{low, -band}, {high, -band}, {high, band}, {low, band}}},
                       {"no residual", Kind::line, Qt::black, 0.25, {{low, 0}, {high, 0}}},
                       {"readings", Kind::points, Qt::black, 1.8, fitted},
                       {"left out", Kind::rings, Qt::black, 1.8, excluded}};
  chart.plot.input_title = qtext(level_title(typed.size));
  chart.plot.value_title = QStringLiteral("Residual (%1)").arg(chart.unit);
  chart.plot.inputs = {low, high};
  return chart;
}

// Paints the chart into `box` in black on white and the painter's font, its gaps and thin lines
// as wide as on a screen of 96 dots an inch.
void paint_residual_chart(QPainter& painter, const QRectF& box, qreal dots_per_mm,
                          PlotContent plot) {
  for (PlotSeries& series : plot.series) series.size *= dots_per_mm;
  const PlotLook look{Qt::black, Qt::white, QChar::fromLatin1(format_settings().decimal_separator),
                      dots_per_mm * 25.4 / 96};
  const QFontMetrics metrics(painter.font(), painter.device());
  if (const auto layout = plot_layout(plot, look, metrics, box.toRect()))
    paint_plot(painter, *layout, plot, look);
}

QStringList texts_of(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list.append(qtext(text));
  return list;
}

// A line of the fit's summary as one sentence: "RMS residual = 1.2 mm = 0.01 % of the full tank".
QString line_of(const fill::LabelledValue& line) { return qtext(line.label + " = " + line.value); }

// The elements and bands of the report, made before the report that lays them out.
class FillReportParts {
 protected:
  explicit FillReportParts(const FillReportContent& content);

  const ReportBand* page_header_;
  std::vector<ReportSection> sections_;

 private:
  template <typename Element, typename... Arguments>
  const Element* add(Arguments&&... arguments) {
    elements_.push_back(std::make_unique<Element>(std::forward<Arguments>(arguments)...));
    return static_cast<const Element*>(elements_.back().get());
  }
  ReportBand* band(qreal height, Qt::Edges lines = {}, qreal line_width = 0) {
    return &bands_.emplace_back(height, std::initializer_list<const ReportElement*>{}, lines,
                                line_width);
  }

  // A heading, with a line of text under it when `line` is given.
  const ReportBand* heading(const QString& text, const QString& line = {});
  // A heading, when there is one, over the lines, a line each; a line longer than the band's
  // width goes on on the lines below it.
  void add_lines(const QString& heading_text, const QStringList& lines);
  // The rows of cells under the titles of the first, in columns `width` wide from the left (the
  // first `first_width` wide, when given), below a heading when there is one.
  void add_table(const QString& heading_text, const std::vector<TextRow>& rows, qreal width,
                 std::optional<qreal> first_width = {});
  void add_chart(const FillReportContent& content);
  void add_fitted_table(const FillReportContent& content, const std::string& interpolation_error);
  void add_uncertainty(const fill::UncertaintyTexts& texts);
  void add_signatures();

  TMyDataSet table_store_;
  TCalibrationReport table_report_{table_store_};
  std::vector<std::unique_ptr<ReportElement>> elements_;
  std::deque<ReportBand> bands_;
};

FillReportParts::FillReportParts(const FillReportContent& content) {
  const fill::FitTexts texts =
      fill::fit_texts(content.corrections, content.fit, content.table, content.table.table.typed);
  ReportBand* header = band(18.26, Qt::BottomEdge, 2);
  header->elements = {
      add<ReportLabel>("MODEL OSTRA FILL REPORT", centred(1.06, 8.47), times_new_roman(20, bold)),
      add<ReportDateTime>(at_left(12.70, 4.50), base_font()),
      add<ReportPageNumber>(at_right(12.70, 4.50), base_font())};
  page_header_ = header;

  // The tank as typed with the fitted table's ZERO and SPAN, as the calibration report heads
  // the table.
  report_captions(table_report_, report_figures(content.table.table), content.texts,
                  "The tank as typed, and ZERO and SPAN of its table fitted to the measured fill");
  // A dimension the tank's shape does not have is left out, not printed as 0, and the lines of
  // those it has close up.
  const std::pair<ParameterField, ReportLabel*> dimensions[] = {
      {ParameterField::length_cyl, &table_report_.QRLbLenCylinder},
      {ParameterField::length_con, &table_report_.QRLbLenCone},
      {ParameterField::angle, &table_report_.QRLbAngle}};
  QStringList kept;
  for (const auto& [field, label] : dimensions)
    if (uses(content.table.table.typed.shape, field)) kept << label->caption;
  for (std::size_t line = 0; line < std::size(dimensions); ++line)
    dimensions[line].second->caption = kept.value(static_cast<qsizetype>(line));
  sections_.push_back({&table_report_.TitleBand1});

  const QStringList details = texts_of(fill::detail_lines(content.details));
  if (!details.isEmpty()) add_lines("Calibration details", details);
  add_lines("Settings of the fit",
            texts_of(fill::settings_lines(content.settings, content.table.table.typed,
                                          format_settings().decimal_separator)));

  const QStringList corrections = texts_of(texts.corrections);
  add_lines("Corrections applied",
            corrections.isEmpty() ? QStringList{"None: the volumes are as metered."} : corrections);

  const std::vector<TextRow> log =
      fill::measured_log_rows(content.log, content.fit, content.table.table.typed);
  add_table("The log as measured", log, band_width / static_cast<qreal>(log[0].size()));

  QStringList fit_lines{line_of(texts.rms), line_of(texts.largest)};
  for (const std::string& diagnostic : texts.diagnostics) fit_lines.append(qtext(diagnostic));
  add_lines(qtext(texts.title), fit_lines);
  if (!texts.parameters.empty()) add_table({}, texts.parameters, figure_width, label_width);

  add_chart(content);
  add_fitted_table(content, texts.interpolation_error);
  if (content.uncertainty)
    add_uncertainty(
        fill::uncertainty_texts(*content.uncertainty, content.table, content.table.table.typed));
  add_signatures();
}

const ReportBand* FillReportParts::heading(const QString& text, const QString& line) {
  ReportBand* title = band(line.isEmpty() ? heading_height : heading_height + line_height);
  title->elements = {add<ReportLabel>(text, at_left(3.70, 6.35), arial(12, bold))};
  if (!line.isEmpty())
    title->elements.push_back(add<ReportLabel>(line, at_left(heading_height, 4.50), base_font()));
  return title;
}

void FillReportParts::add_lines(const QString& heading_text, const QStringList& lines) {
  QStringList wrapped;
  for (const QString& text : lines) wrapped << wrapped_lines(text, base_font(), band_width);
  ReportBand* line = band(line_height);
  line->elements = {add<ReportColumn>(
      wrapped, in_box(0, 0, band_width, line_height, Qt::AlignLeft, false), base_font())};
  sections_.push_back({heading_text.isEmpty() ? nullptr : heading(heading_text), nullptr, line,
                       nullptr, nullptr, static_cast<int>(wrapped.size())});
}

void FillReportParts::add_table(const QString& heading_text, const std::vector<TextRow>& rows,
                                qreal width, std::optional<qreal> first_width) {
  ReportBand* titles = band(column_header_height, Qt::TopEdge | Qt::BottomEdge, 1);
  ReportBand* row = band(line_height);
  qreal left = 0;
  for (std::size_t column = 0; column < rows[0].size(); ++column) {
    QStringList values;
    for (std::size_t line = 1; line < rows.size(); ++line) values.append(qtext(rows[line][column]));
    const qreal column_width = column == 0 ? first_width.value_or(width) : width;
    titles->elements.push_back(add<ReportLabel>(qtext(rows[0][column]),
                                                column_title(left, column_width), arial(10, bold)));
    // The values end a little left of the column's end, under their centred title.
    row->elements.push_back(
        add<ReportColumn>(values, column_value(left, column_width - 6), base_font()));
    left += column_width;
  }
  sections_.push_back({heading_text.isEmpty() ? nullptr : heading(heading_text), titles, row,
                       nullptr, nullptr, static_cast<int>(rows.size()) - 1});
}

void FillReportParts::add_chart(const FillReportContent& content) {
  const ResidualChart chart = residual_chart(content);
  ReportBand* picture = band(95);
  picture->elements = {
      add<ReportLabel>(chart.plot.value_title + " against " + chart.plot.input_title,
                       at_left(3.70, 6.35), arial(12, bold)),
      add<ReportPicture>(
          in_box(0, 11, band_width, 76, Qt::AlignLeft, false), arial(9),
          [plot = chart.plot](QPainter& painter, const QRectF& box, qreal dots_per_mm) {
            paint_residual_chart(painter, box, dots_per_mm, plot);
          }),
      add<ReportLabel>(
          QStringLiteral("Hollow: readings left out of the fit. Shaded: %1, %2 %3 "
                         "either side of no residual.")
              .arg(chart.band.name, qtext(FloatToStrF(chart.band.half_width, shown_digits, 1)),
                   chart.unit),
          at_left(89, 4.50), base_font())};
  sections_.push_back({picture});
}

void FillReportParts::add_fitted_table(const FillReportContent& content,
                                       const std::string& interpolation_error) {
  fill_store(table_store_, content.table.table.rows);
  // How far the table's lines stray stands under its heading, and the table's note takes its
  // last row along: neither is left alone on the report's last page.
  sections_.push_back({heading("The fitted tank's table", qtext(interpolation_error)),
                       &table_report_.ColumnHeaderBand1, &table_report_.DetailBand1,
                       &table_report_.SummaryBand1, &table_store_, 0, true});
}

// Under the heading what the figures mean, ZERO's and SPAN's U, then each row's U beside its
// Output and Volume in a table of its own, and the budget.
void FillReportParts::add_uncertainty(const fill::UncertaintyTexts& texts) {
  add_lines(qtext(texts.title), texts_of(texts.sentences)
                                    << line_of(texts.zero) << line_of(texts.span));
  add_table({}, texts.rows, band_width / static_cast<qreal>(texts.rows[0].size()));
  add_table("Uncertainty budget of the least certain row", texts.budget, figure_width, label_width);
}

// Lines to sign on beneath the report's last table, each with what the signature stands for.
void FillReportParts::add_signatures() {
  constexpr qreal line_width = 56, line_at = 26;
  ReportBand* block = band(line_at + 8);
  block->elements = {add<ReportLabel>("Signatures", at_left(3.70, 6.35), arial(12, bold))};
  const char* captions[] = {"Performed by", "Checked by", "Date"};
  const qreal gap = (band_width - 3 * line_width) / 2;
  for (std::size_t k = 0; k < std::size(captions); ++k) {
    const qreal left = static_cast<qreal>(k) * (line_width + gap);
    block->elements.push_back(add<ReportPicture>(
        in_box(left, line_at - 1, line_width, 1, Qt::AlignLeft, false), base_font(),
        [](QPainter& painter, const QRectF& box, qreal dots_per_mm) {
          painter.setPen(QPen(Qt::black, 0.25 * dots_per_mm));
          painter.drawLine(box.bottomLeft(), box.bottomRight());
        }));
    block->elements.push_back(add<ReportLabel>(
        captions[k], in_box(left, line_at + 1, line_width, 4.50, Qt::AlignLeft, false),
        base_font()));
  }
  sections_.push_back({block});
}

class FillReport final : private FillReportParts, public Report {
 public:
  explicit FillReport(const FillReportContent& content)
      : FillReportParts(content),
        Report("FILLMAP", FillReportParts::page_header_, FillReportParts::sections_) {}
};

}  // namespace

ResidualBand residual_band(double level_noise,
                           const std::optional<fill::TableUncertainty>& uncertainty) {
  if (!uncertainty) return {level_noise, QStringLiteral("level noise")};
  const QString k = qtext(fill::number_text(fill::coverage_factor, '.'));
  return {fill::coverage_factor * uncertainty->level,
          QStringLiteral("\u00b1%1u of the level").arg(k)};
}

std::unique_ptr<Report> fill_report(const FillReportContent& content) {
  return std::make_unique<FillReport>(content);
}

}  // namespace fillmap
