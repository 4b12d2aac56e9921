#include "ui/fill_results.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "calibration/table_description.h"
#include "fill/fit_texts.h"
#include "platform/conversions.h"
#include "platform/extended.h"
#include "platform/qt/qtext.h"
#include "ui/page_parts.h"
#include "ui/table_export.h"
#include "widgets/plot_view.h"

namespace fillmap {

// The results beneath the fit's state: the fit's figures and residuals on one tab, the fitted
// tank's table on the other, so that each has the side's height at the window's start size.
FillResults::FillResults(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  TextFitState = selectable_label(this, "TextFitState");
  head->addWidget(TextFitState, 1);
  // The fill report is previewed through the window, as the other reports are.
  BtnReportFill = new QPushButton(tr("&Report\u2026"), this);
  BtnReportFill->setObjectName(QStringLiteral("BtnReportFill"));
  connect(BtnReportFill, &QPushButton::clicked, this, &FillResults::reportRequested);
  BtnReportFill->setEnabled(false);
  head->addWidget(BtnReportFill, 0, Qt::AlignTop);
  layout->addLayout(head);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("TabsFillResults"));
  layout->addWidget(tabs, 1);

  auto* fit = new QWidget(tabs);
  auto* fit_layout = new QVBoxLayout(fit);
  GridParameters = new QTableWidget(fit);
  GridParameters->setObjectName(QStringLiteral("GridParameters"));
  GridParameters->verticalHeader()->hide();
  // Tab leaves the figures for the next control rather than walk their cells.
  GridParameters->setTabKeyNavigation(false);
  GridParameters->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The figures take their width; the parameters' names, with their units, the rest, on as many
  // lines as they need, so that nothing is scrolled out of sight on a narrow side.
  GridParameters->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  GridParameters->horizontalHeader()->setStretchLastSection(false);
  GridParameters->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  GridParameters->setWordWrap(true);
  GridParameters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GridParameters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Once the view has laid its rows out at the new width.
  connect(
      GridParameters->horizontalHeader(), &QHeaderView::sectionResized, this,
      [this] { fit_parameters_height(); }, Qt::QueuedConnection);
  fit_layout->addWidget(GridParameters);
  TextResiduals = selectable_label(fit, "TextResiduals");
  fit_layout->addWidget(TextResiduals);
  ChartResiduals = new PlotView(fit);
  ChartResiduals->setObjectName(QStringLiteral("ChartResiduals"));
  ChartResiduals->setDecimalPoint(QChar::fromLatin1(format_settings().decimal_separator));
  ChartResiduals->setAccessibleDescription(
      tr("Each reading's residual in level against its level, the readings left out of the fit "
         "as rings, over the band of the level noise."));
  ChartResiduals->setReadoutText([this](double level) { return readout_words(level); });
  // A click picks the reading the readout names there.
  connect(ChartResiduals, &PlotView::clicked, this, [this](QPointF at) {
    if (const std::optional<std::size_t> row = nearest_reading(at.x())) Q_EMIT readingChosen(*row);
  });
  fit_layout->addWidget(ChartResiduals, 1);
  tabs->addTab(fit, tr("Resi&duals"));

  // The table's choice and figures above it, what is done with it below it.
  auto* table = new QWidget(tabs);
  auto* table_layout = new QVBoxLayout(table);
  auto* figures = new QHBoxLayout;
  PointsChoice = new QComboBox(table);
  PointsChoice->setObjectName(QStringLiteral("FittedPointsChoice"));
  offer(PointsChoice, spacing_choices);
  connect(PointsChoice, &QComboBox::activated, this, &FillResults::pointsChosen);
  auto* points_label = new QLabel(tr("P&oints"), table);
  points_label->setBuddy(PointsChoice);
  figures->addWidget(points_label);
  figures->addWidget(PointsChoice);
  TextFittedZeroSpan = selectable_label(table, "TextFittedZeroSpan");
  figures->addWidget(TextFittedZeroSpan, 1);
  table_layout->addLayout(figures);
  TextTableError = selectable_label(table, "TextTableError");
  table_layout->addWidget(TextTableError);
  GridFitted = new QTableView(table);
  GridFitted->setObjectName(QStringLiteral("GridFitted"));
  show_table_grid(GridFitted, DataSourceFitted);
  GridFitted->setTabKeyNavigation(false);  // Tab goes on to Copy, not through every cell
  table_layout->addWidget(GridFitted, 1);
  auto* commands = new QHBoxLayout;
  commands->addStretch();
  const auto button = [&](const char* name, const QString& caption, auto handler) {
    auto* pressed = new QPushButton(caption, table);
    pressed->setObjectName(QString::fromLatin1(name));
    connect(pressed, &QPushButton::clicked, this, [this, handler] { run_fill_handler(handler); });
    commands->addWidget(pressed);
    return pressed;
  };
  BtnCopyFitted = button("BtnCopyFitted", tr("Cop&y"), [this] { copy_table(fitted_table()); });
  BtnSaveFitted = button("BtnSaveFitted", tr("&Save table as\u2026"),
                         [this] { save_table_as(this, fitted_table()); });
  table_layout->addLayout(commands);
  tabs->addTab(table, tr("Fitted ta&ble"));
}

// A log refused, a setting refused or no tank: no result of an earlier log stays on screen to be
// taken for this one's.
void FillResults::clear(const QString& state) {
  fitted_.reset();
  TextFitState->setText(state);
  GridParameters->setRowCount(0);
  GridParameters->hide();
  TextResiduals->clear();
  ChartResiduals->plot({}, {}, {}, false);
  TextFittedZeroSpan->clear();
  TextTableError->clear();
  fill_store(TableFitted, {});
  for (QWidget* command : {BtnReportFill, BtnCopyFitted, BtnSaveFitted}) command->setEnabled(false);
}

// As high as its rows: a fit has few parameters, and the chart below needs the room.
void FillResults::fit_parameters_height() {
  GridParameters->resizeRowsToContents();
  int height =
      GridParameters->horizontalHeader()->sizeHint().height() + 2 * GridParameters->frameWidth();
  for (int row = 0; row < GridParameters->rowCount(); ++row)
    height += GridParameters->rowHeight(row);
  GridParameters->setFixedHeight(height);
}

void FillResults::show_fit(std::shared_ptr<const fill::FittedFill> shown, const TankTexts& typed,
                           const QString& shape) {
  fitted_ = std::move(shown);
  typed_ = typed;
  shape_ = shape;
  const fill::FittedFill& fitted = *fitted_;
  const fill::FitTexts lines =
      fill::fit_texts(fitted.corrected.corrections, fitted.fit, fitted.table, typed_);
  TextFitState->setText(qtext(lines.title) + (fitted.fit.verdict.empty()
                                                  ? QString()
                                                  : '\n' + qtext(fitted.fit.verdict)));
  for (QWidget* command : {BtnReportFill, BtnCopyFitted, BtnSaveFitted}) command->setEnabled(true);
  GridParameters->setVisible(!lines.parameters.empty());
  GridParameters->setRowCount(lines.parameters.empty() ? 0 : int(lines.parameters.size()) - 1);
  GridParameters->setColumnCount(4);
  for (int row = 0; row < int(lines.parameters.size()); ++row)
    for (int column = 0; column < 4; ++column) {
      const QString cell = qtext(lines.parameters[std::size_t(row)][std::size_t(column)]);
      if (row == 0)
        GridParameters->setHorizontalHeaderItem(column, new QTableWidgetItem(cell));
      else
        GridParameters->setItem(row - 1, column, new QTableWidgetItem(cell.trimmed()));
    }
  GridParameters->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  fit_parameters_height();
  QStringList words;
  for (const auto& [label, value] : {lines.rms, lines.largest})
    words << qtext(label + ": " + value);
  for (const std::string& sentence : lines.corrections) words << qtext(sentence);
  TextResiduals->setText(words.join('\n'));
  TextTableError->setText(qtext(lines.interpolation_error));
  draw_residuals(fitted);

  const Calculation& table = fitted.table.table;
  fill_store(TableFitted, table.rows);
  for (int column = 0; column < static_cast<int>(table.columns.size()); ++column)
    DataSourceFitted.setColumnTitle(column, stacked_title(table.columns[std::size_t(column)]));
  GridFitted->resizeColumnsToContents();
  TextFittedZeroSpan->setText(qtext(table.zero_caption() + "   " + table.span_caption()));
}

// The residuals against the levels read, across the fitted tank from its bottom to its top,
// over the band of the level noise.
void FillResults::draw_residuals(const fill::FittedFill& fitted) {
  const fill::Fit& fit = fitted.fit;
  const fill::LevelUnit unit = fill::level_unit(typed_.size);
  const double noise = fitted.settings.fit.level_noise * unit.per_size_unit;
  AxisRange levels{fit.table_bottom, fit.table_top};
  QList<QPointF> kept, excluded;
  for (const fill::FittedRow& row : fit.rows) {
    (row.excluded ? excluded : kept).append(chart_point(row));
    levels = {std::min(levels.low, row.level), std::max(levels.high, row.level)};
  }
  QColor band = palette().color(QPalette::Highlight);
  band.setAlpha(60);
  const QColor readings = palette().color(QPalette::Text);
  using Kind = PlotSeries::Kind;
  ChartResiduals->plot(
      {{tr("level noise"),
        Kind::area,
        band,
        1,
        {{levels.low, -noise}, {levels.high, -noise}, {levels.high, noise}, {levels.low, noise}}},
       {tr("readings"), Kind::points, readings, 6, kept},
       {tr("left out"), Kind::rings, readings, 6, excluded}},
      qtext(level_title(typed_.size)), tr("Residual (%1)").arg(QString::fromLatin1(unit.name)),
      true, levels);
}

// The level at the readout, and the reading nearest to it: its row, its level and its residual.
std::optional<std::size_t> FillResults::nearest_reading(double level) const {
  if (!fitted_ || fitted_->fit.rows.empty()) return std::nullopt;
  const std::vector<fill::FittedRow>& rows = fitted_->fit.rows;
  const auto nearest = std::min_element(rows.begin(), rows.end(), [level](auto& a, auto& b) {
    return std::abs(a.level - level) < std::abs(b.level - level);
  });
  return static_cast<std::size_t>(nearest - rows.begin());
}

// A reading on the residuals' chart: its level, and its residual in the level unit.
QPointF FillResults::chart_point(const fill::FittedRow& row) const {
  return {row.level, row.residual_level * fill::level_unit(typed_.size).per_size_unit};
}

void FillResults::mark_reading(std::optional<std::size_t> row) {
  QList<QPointF> marked;
  if (fitted_ && row && *row < fitted_->fit.rows.size()) {
    marked << chart_point(fitted_->fit.rows[*row]);
  }
  ChartResiduals->setMarked(marked);
}

QStringList FillResults::readout_words(double level) const {
  if (!fitted_) return {};
  const fill::LevelUnit unit = fill::level_unit(typed_.size);
  QStringList words{tr("Level %1 %2").arg(qtext(fixed_text(level)).trimmed(), qtext(typed_.size))};
  const std::optional<std::size_t> row = nearest_reading(level);
  if (!row) return words;
  const fill::FittedRow* nearest = &fitted_->fit.rows[*row];
  words << tr("Row %1 at %2: residual %3")
               .arg(*row + 1)
               .arg(qtext(fixed_text(nearest->level)),
                    qtext(fill::level_text(nearest->residual_level, unit)));
  if (nearest->excluded) words << tr("left out of the fit");
  return words;
}

TableTexts FillResults::fitted_table() const {
  if (!fitted_) return {};
  return fitted_->table.table.table_texts(shape_.toStdString());
}

void FillResults::show_state(const QString& state) { TextFitState->setText(state); }

Spacing FillResults::spacing() const {
  return *choice_of_word(spacing_choices, PointsChoice->currentData().toString().toStdString());
}

}  // namespace fillmap
