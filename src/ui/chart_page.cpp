#include "ui/chart_page.h"

#include <QBuffer>
#include <QDir>
#include <QHeaderView>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "platform/conversions.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/qtext.h"
#include "ui/page_parts.h"
#include "ui/table_export.h"
#include "widgets/form_layout.h"

namespace fillmap {

namespace {

using analysis::Point;

// The series of the analysis' charts that the readouts read, by their place.
constexpr qsizetype true_curve = 0;
constexpr qsizetype instrument_lines = 1;
constexpr qsizetype instrument_error = 0;

// How a chart's series is drawn.
struct Look {
  PlotSeries::Kind kind;
  QColor color;
  double size;
};

// Draws `chart` with one look for each of its series, named in a legend.
void draw(PlotView* view, const analysis::Chart& chart, const QList<Look>& looks) {
  QList<PlotSeries> drawn;
  for (qsizetype i = 0; i < looks.size(); ++i) {
    const analysis::ChartSeries& one = chart.series.at(static_cast<std::size_t>(i));
    PlotSeries series{qtext(one.name), looks[i].kind, looks[i].color, looks[i].size, {}};
    series.points.reserve(static_cast<qsizetype>(one.points.size()));
    for (const Point& point : one.points) series.points.append(QPointF(point.input, point.value));
    drawn.append(std::move(series));
  }
  view->plot(std::move(drawn), qtext(chart.input_title), qtext(chart.value_title), true);
}

// "Save chart as…": a PNG picture, or an SVG drawing for a name ending in .svg.
void save_chart_as(QWidget* parent, PlotView& chart) {
  const QString title = QStringLiteral("Save chart as");
  const QString path =
      dialogs().save_file_name(parent, title, QDir::home().filePath(QStringLiteral("chart.png")),
                               QStringLiteral("PNG pictures (*.png);;SVG drawings (*.svg)"));
  if (path.isEmpty()) return;
  QBuffer contents;
  contents.open(QIODevice::WriteOnly);
  chart.write(contents, path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive));
  write_file(parent, title, "chart", path, contents.data().toStdString());
}

// The choice of `box`'s current item.
template <typename Value, std::size_t count>
Value chosen(const QComboBox* box, const std::array<Choice<Value>, count>& choices) {
  return *choice_of_word(choices, box->currentData().toString().toStdString());
}

}  // namespace

// The components are null until build() makes them.
ChartPage::ChartPage(QWidget* parent) : QWidget(parent), Ui::ChartPage() {}

void ChartPage::showEvent(QShowEvent* event) {
  build();
  QWidget::showEvent(event);
}

// The charts and the choices are made when the page is first needed: most starts of the program
// never come to this page, and its charts are the costliest part of the window to make.
void ChartPage::build() {
  if (ChartOutput) return;
  set_up_form(this, [this] { setupUi(this); });
  ChartOutput->setAccessibleDescription(qtext(analysis::output_chart({}).description));
  ChartError->setAccessibleDescription(qtext(analysis::error_chart({}).description));
  for (PlotView* chart : {ChartOutput, ChartError})
    chart->setDecimalPoint(QChar::fromLatin1(format_settings().decimal_separator));
  connect_readouts();

  offer(EndsChoice, shallow_end_choices);
  offer(VolumesChoice, model_choices);
  offer(PointsChoice, spacing_choices);

  show_table_grid(GridOther, DataSourceOther);

  // The charts' and the side's first widths, which a Designer file cannot hold.
  SplitterPage->setSizes({380, 250});
  // The page may be on screen already; its layout would show the new content only later.
  SplitterPage->show();

  // The list's last item asks for a head from its data sheet.
  connect(EndsChoice, &QComboBox::activated, this, [this] {
    if (EndsChoice->currentIndex() == EndsChoice->count() - 1)
      ask_for_other_ends();
    else
      ends_ = chosen_ends_word();
  });
  for (QComboBox* box : {EndsChoice, VolumesChoice, PointsChoice})
    connect(box, &QComboBox::activated, this, &ChartPage::choiceChanged);
  connect(BtnCopyOther, &QPushButton::clicked, this,
          [this] { run_handler([this] { copy_table(other_table()); }); });
  connect(BtnSaveOther, &QPushButton::clicked, this,
          [this] { run_handler([this] { save_table_as(this, other_table()); }); });
  connect(BtnReportOther, &QPushButton::clicked, this, &ChartPage::reportRequested);
  for (PlotView* chart : {ChartOutput, ChartError})
    connect(chart, &PlotView::saveRequested, this,
            [this, chart] { run_handler([this, chart] { save_chart_as(this, *chart); }); });
  PanelOther->hide();
}

// The charts in the page's colours, so that they read in a light and in a dark desktop alike: the
// instrument's lines in the text's colour over the true curve, drawn wide and pale in the
// highlight's so that both stay in sight where they nearly meet; the error in the highlight's
// colour; the table's points and the largest error in an orange and a red that stand out on
// either background.
void ChartPage::draw_charts() {
  const QPalette& colours = palette();
  QColor true_curve = colours.color(QPalette::Highlight);
  true_curve.setAlpha(110);
  using Kind = PlotSeries::Kind;
  draw(ChartOutput, analysis::output_chart(content_.check),
       {{Kind::line, true_curve, 4},
        {Kind::line, colours.color(QPalette::Text), 1.5},
        {Kind::points, QColor(242, 142, 43), 7}});
  draw(ChartError, analysis::error_chart(content_.check),
       {{Kind::line, colours.color(QPalette::Highlight), 1.5},
        {Kind::points, QColor(228, 50, 50), 9}});
}

// Each chart's readout is worded by the analysis and shows on the other chart at the same Input,
// so that the error is read off beside the Outputs.
void ChartPage::connect_readouts() {
  ChartOutput->setReadoutText([this](double input) { return readout_words(input, true); });
  ChartError->setReadoutText([this](double input) { return readout_words(input, false); });
  for (const auto& [from, to] :
       {std::pair{ChartOutput, ChartError}, std::pair{ChartError, ChartOutput}}) {
    connect(from, &PlotView::readoutMoved, to, &PlotView::showReadout);
    connect(from, &PlotView::readoutLeft, to, &PlotView::hideReadout);
  }
}

// The Output chart's readout gives the true and the instrument's Output at `input` and the error
// the error chart shows there; the error chart's, the error.
QStringList ChartPage::readout_words(double input, bool outputs) const {
  const auto value = [input](const PlotView* chart, qsizetype series) -> std::optional<double> {
    const std::optional<QPointF> point = chart->pointsAt(input).value(series);
    return point ? std::optional(point->y()) : std::nullopt;
  };
  analysis::Reading reading{input, {}, {}, value(ChartError, instrument_error)};
  if (outputs) {
    reading.true_output = value(ChartOutput, true_curve);
    reading.instrument_output = value(ChartOutput, instrument_lines);
  }
  QStringList words;
  for (const std::string& line : analysis::readout_words(reading)) words << qtext(line);
  return words;
}

void ChartPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && ChartOutput != nullptr) draw_charts();
}

analysis::TableKind ChartPage::kind() const {
  return {chosen(VolumesChoice, model_choices), chosen(PointsChoice, spacing_choices)};
}

void ChartPage::show_check(const Calculation& specified, const QString& shape) {
  build();
  const std::optional<Ends> ends = offer_ends(specified.tank.tank_shape);
  content_ = analysis::chart_content(specified, ends, kind());
  shape_ = shape;
  const analysis::Check& check = content_.check;

  QString zero_span = qtext(analysis::zero_span_words(specified, check));
  if (!content_.refusal.empty()) zero_span += '\n' + qtext(content_.refusal);
  TextZeroSpan->setText(zero_span);
  TextErrors->setText(qtext(content_.words.model_error) + '\n' +
                      qtext(content_.words.interpolation_error));
  QStringList advice;
  for (const std::string& sentence : content_.words.advice) advice << qtext(sentence);
  TextAdvice->setText(advice.join('\n'));

  draw_charts();

  PanelOther->setVisible(content_.other_table);
  if (content_.other_table) {
    const Calculation& other = content_.other;
    TextOther->setText(qtext(analysis::other_table_words(content_)));
    other_title_ = analysis::other_table_title(
        content_.kind, ends ? EndsChoice->currentText().toStdString() : std::string());
    fill_store(TableOther, other.rows);
    for (int column = 0; column < static_cast<int>(other.columns.size()); ++column)
      DataSourceOther.setColumnTitle(column, stacked_title(other.columns[column]));
    GridOther->resizeColumnsToContents();
  }
}

std::optional<Ends> ChartPage::offer_ends(int shape) {
  // Each dished shape offers its own ends, and a head from a data sheet that a tank file
  // brought; the others have none to choose, and keep the word for when the shape comes back.
  const auto* choices = end_choices(shape);
  EndsChoice->setEnabled(choices != nullptr);
  if (!choices) return std::nullopt;
  EndsChoice->clear();
  offer(EndsChoice, *choices);
  const QString word = QString::fromStdString(ends_);
  int index = ends_.empty() ? 0 : EndsChoice->findData(word);
  if (index < 0) {
    try {
      ends_of_word(shape, ends_);
      EndsChoice->addItem(word, word);
      index = EndsChoice->count() - 1;
    } catch (const std::invalid_argument&) {
      // Ends of the other dished shape: this shape starts with its own first choice.
    }
  }
  EndsChoice->addItem(QStringLiteral("Other\u2026"));
  EndsChoice->setCurrentIndex(std::max(index, 0));
  ends_shape_ = shape;
  ends_ = chosen_ends_word();
  return ends_of_word(shape, EndsChoice->currentData().toString().toStdString());
}

void ChartPage::ask_for_other_ends() {
  // In the words fillmap-table and tank files take. Cancelled or refused, the ends stay as they
  // were; the page shown again offers the new head as an item of its own.
  const QString title = QStringLiteral("Ends");
  const QString word = dialogs().ask_text(
      this, title,
      QStringLiteral("Crown and knuckle radius over d, or the depth over d:\n%1:R/d,r/d or "
                     "%2:depth/d")
          .arg(QString::fromLatin1(torispherical_word), QString::fromLatin1(ellipsoidal_word)),
      QString::fromLatin1(torispherical_word) + ':');
  if (word.isEmpty()) return;
  try {
    ends_of_word(ends_shape_, word.toStdString());
    ends_ = word.toStdString();
  } catch (const std::invalid_argument& error) {
    dialogs().warning_box(this, title, QString::fromUtf8(error.what()));
  }
}

std::string ChartPage::chosen_ends_word() const {
  return EndsChoice->currentIndex() > 0 ? EndsChoice->currentData().toString().toStdString() : "";
}

std::string ChartPage::ends() const { return ends_; }

void ChartPage::set_ends(const std::string& word) { ends_ = word; }

TCalibrationReport& ChartPage::other_report(const ReportWindowTexts& texts) {
  report_captions(ReportOther, report_figures(content_.other), texts, other_title_);
  return ReportOther;
}

void ChartPage::offer_changes(bool offered) {
  // The page may not have been shown yet, and must not offer them when it first is.
  build();
  PanelChoices->setEnabled(offered);
  BtnReportOther->setEnabled(offered);
}

TableTexts ChartPage::other_table() const {
  return content_.other.table_texts(shape_.toStdString());
}

}  // namespace fillmap
