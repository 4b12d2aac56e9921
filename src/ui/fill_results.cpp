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
#include "report/fill_report.h"
#include "ui/page_parts.h"
#include "ui/table_export.h"
#include "widgets/plot_view.h"

namespace fillmap {

namespace {

// Shows `rows` in `grid`, the first as the column titles with their units under them; the first
// `words` columns hold words, the others figures, right-aligned so that their digits line up.
void show_rows(QTableWidget* grid, const std::vector<TextRow>& rows, int words) {
  grid->setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
  grid->setColumnCount(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    for (int column = 0; column < grid->columnCount(); ++column) {
      const std::string& text = rows[std::size_t(row)][std::size_t(column)];
      if (row == 0) {
        grid->setHorizontalHeaderItem(column, new QTableWidgetItem(stacked_title(text)));
        continue;
      }
      auto* cell = new QTableWidgetItem(qtext(text).trimmed());
      if (column >= words) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->setItem(row - 1, column, cell);
    }
}

// The fitted table's rows under their titles; where its uncertainty is known, each row's U in the
// volume unit after its Volume: a column more than the side has room for at the window's start
// size would be one to scroll to.
std::vector<TextRow> fitted_rows(const Calculation& table,
                                 const std::optional<fill::UncertaintyTexts>& uncertainty) {
  std::vector<TextRow> rows{table.columns};
  for (const TableRow& row : table.rows) rows.push_back(row.texts);
  // The column of UncertaintyTexts::rows that holds the U of the Volume.
  constexpr std::size_t volume_u = 4;
  if (uncertainty)
    for (std::size_t row = 0; row < rows.size(); ++row)
      rows[row].push_back(uncertainty->rows[row][volume_u]);
  return rows;
}

}  // namespace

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
  figures->addStretch();
  table_layout->addLayout(figures);
  TextFittedZeroSpan = selectable_label(table, "TextFittedZeroSpan");
  table_layout->addWidget(TextFittedZeroSpan);
  TextTableError = selectable_label(table, "TextTableError");
  table_layout->addWidget(TextTableError);
  GridFitted = new QTableWidget(table);
  GridFitted->setObjectName(QStringLiteral("GridFitted"));
  GridFitted->verticalHeader()->hide();
  GridFitted->verticalHeader()->setDefaultSectionSize(GridFitted->fontMetrics().height() + 4);
  GridFitted->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
  uncertainty_.reset();
  TextFitState->setText(state);
  GridParameters->setRowCount(0);
  GridParameters->hide();
  TextResiduals->clear();
  ChartResiduals->plot({}, {}, {}, false);
  TextFittedZeroSpan->clear();
  TextTableError->clear();
  GridFitted->setRowCount(0);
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

void FillResults::show_fit(std::shared_ptr<const fill::FittedFill> shown,
                           std::optional<fill::TableUncertainty> uncertainty,
                           const TankTexts& typed, const QString& shape) {
  fitted_ = std::move(shown);
  uncertainty_ = std::move(uncertainty);
  typed_ = typed;
  shape_ = shape;
  const fill::FittedFill& fitted = *fitted_;
  const fill::FitTexts lines =
      fill::fit_texts(fitted.corrected.corrections, fitted.fit, fitted.table, typed_);
  QString state = qtext(lines.title);
  for (const std::string& diagnostic : lines.diagnostics) state += '\n' + qtext(diagnostic);
  TextFitState->setText(state);
  for (QWidget* command : {BtnReportFill, BtnCopyFitted, BtnSaveFitted}) command->setEnabled(true);
  GridParameters->setVisible(!lines.parameters.empty());
  show_rows(GridParameters, lines.parameters, 1);
  if (!lines.parameters.empty())
    GridParameters->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  fit_parameters_height();
  QStringList words;
  for (const auto& [label, value] : {lines.rms, lines.largest})
    words << qtext(label + ": " + value);
  for (const std::string& sentence : lines.corrections) words << qtext(sentence);
  TextResiduals->setText(words.join('\n'));
  draw_residuals(fitted);
  show_fitted_table(fitted, lines.interpolation_error);
}

// The table with its rows' U, ZERO and SPAN each with its U, and how far the table's lines and
// the fitted tank may be from the tank; without the uncertainty, how far the lines stray.
void FillResults::show_fitted_table(const fill::FittedFill& fitted,
                                    const std::string& interpolation_error) {
  const Calculation& table = fitted.table.table;
  std::optional<fill::UncertaintyTexts> uncertainty;
  if (uncertainty_) uncertainty = fill::uncertainty_texts(*uncertainty_, fitted.table, typed_);
  show_rows(GridFitted, fitted_rows(table, uncertainty), 0);
  GridFitted->resizeColumnsToContents();
  // ZERO and SPAN each with its U on a line of its own.
  const auto with_u = [&](const std::string& caption, const fill::LabelledValue* u) {
    return qtext(u ? caption + " \u00b1 " + u->value : caption);
  };
  TextFittedZeroSpan->setText(
      with_u(table.zero_caption(), uncertainty ? &uncertainty->zero : nullptr) +
      (uncertainty ? "\n" : "   ") +
      with_u(table.span_caption(), uncertainty ? &uncertainty->span : nullptr));
  TextTableError->setText(
      qtext(uncertainty ? uncertainty->sentences.front() : interpolation_error));
}

// The residuals against the levels read, across the fitted tank from its bottom to its top,
// over the band that tells how far the levels read may be off (residual_band).
void FillResults::draw_residuals(const fill::FittedFill& fitted) {
  const fill::Fit& fit = fitted.fit;
  const fill::LevelUnit unit = fill::level_unit(typed_.size);
  const ResidualBand shaded = residual_band(fitted.settings.fit.level_noise, uncertainty_);
  const double half = shaded.half_width * unit.per_size_unit;
  ChartResiduals->setAccessibleDescription(
      tr("Each reading's residual in level against its level, the readings left out of the fit "
         "as rings, over the shaded band: %1.")
          .arg(shaded.name));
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
      {{shaded.name,
        Kind::area,
        band,
        1,
        {{levels.low, -half}, {levels.high, -half}, {levels.high, half}, {levels.low, half}}},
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
