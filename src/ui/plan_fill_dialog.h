#pragma once
// The fill planner's readings for a number of steps, in a small window beside the Fill page while
// the fill goes on: the volumes still to come as the log counts them, and the level each should
// give, from the level of the heel the user gives (the liquid in the tank before the first batch,
// none by default) up to the plan's top. "Use plan" adds them below the log; it never touches a
// row already there, and Enter closes the window rather than adding rows.

#include <QDialog>
#include <QStringList>
#include <vector>

#include "analysis/true_tank.h"
#include "calibration/tank_texts.h"
#include "fill/planner.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace fillmap {

class PlanFillDialog final : public QDialog {
  Q_OBJECT

 public:
  // `logged` is the volume the log holds since the first batch; `added` whether the log counts
  // each batch rather than the totals.
  PlanFillDialog(const analysis::TrueTank& tank, const TankTexts& typed, double logged, bool added,
                 QWidget* parent);

 Q_SIGNALS:
  // The volumes to log, as the log writes them.
  void planUsed(const QStringList& volumes);

 private:
  void show_plan();
  void copy() const;

  analysis::TrueTank tank_;
  double logged_;
  bool added_;
  std::vector<fill::PlannedStep> steps_;
  QSpinBox* steps_box_ = nullptr;
  QLineEdit* heel_edit_ = nullptr;
  QLabel* fault_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* use_ = nullptr;
};

}  // namespace fillmap
