#pragma once
// The Fill page's results: the fit's state above two tabs, the fit's parameters, residuals and
// their chart on one, the fitted tank's table with its points' choice, its uncertainty, Copy and
// Save on the other. It shows a fit worked out elsewhere and keeps it for the report, the copy
// and the file.

#include <QWidget>
#include <memory>
#include <optional>

#include "calibration/tank_texts.h"
#include "fill/fitted_fill.h"
#include "fill/uncertainty.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace fillmap {

class PlotView;

class FillResults : public QWidget {
  Q_OBJECT

 public:
  explicit FillResults(QWidget* parent = nullptr);

  // A fitted fill of the tank as typed, whose shape names the table, and its table's uncertainty
  // (none for the monotone fit).
  void show_fit(std::shared_ptr<const fill::FittedFill> shown,
                std::optional<fill::TableUncertainty> uncertainty, const TankTexts& typed,
                const QString& shape);
  // No fit, and why: the results of an earlier log are not left to be taken for this one's.
  void clear(const QString& state);
  // The fit's state alone, above the results still shown.
  void show_state(const QString& state);

  // The fit shown; none after clear().
  const std::shared_ptr<const fill::FittedFill>& fitted() const { return fitted_; }
  const std::optional<fill::TableUncertainty>& uncertainty() const { return uncertainty_; }
  // The Inputs chosen for the fitted table.
  Spacing spacing() const;
  // Rings the reading of the log's row `row` on the residual chart; none rings none.
  void mark_reading(std::optional<std::size_t> row);

 Q_SIGNALS:
  void reportRequested();
  // Other points were chosen: the table is to be made again.
  void pointsChosen();
  // The user clicked the reading of the log's row `row` on the residual chart.
  void readingChosen(std::size_t row);

 private:
  void fit_parameters_height();
  void draw_residuals(const fill::FittedFill& fitted);
  void show_fitted_table(const fill::FittedFill& fitted, const std::string& interpolation_error);
  QPointF chart_point(const fill::FittedRow& row) const;
  QStringList readout_words(double level) const;
  // The reading whose level lies nearest `level`: the one the readout names there.
  std::optional<std::size_t> nearest_reading(double level) const;
  TableTexts fitted_table() const;

  std::shared_ptr<const fill::FittedFill> fitted_;
  std::optional<fill::TableUncertainty> uncertainty_;
  TankTexts typed_;
  QString shape_;

  QLabel* TextFitState = nullptr;
  QPushButton* BtnReportFill = nullptr;
  QTableWidget* GridParameters = nullptr;
  QLabel* TextResiduals = nullptr;
  PlotView* ChartResiduals = nullptr;
  QComboBox* PointsChoice = nullptr;
  QLabel* TextFittedZeroSpan = nullptr;
  QLabel* TextTableError = nullptr;
  QTableWidget* GridFitted = nullptr;
  QPushButton* BtnCopyFitted = nullptr;
  QPushButton* BtnSaveFitted = nullptr;
};

}  // namespace fillmap
