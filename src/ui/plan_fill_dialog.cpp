/*
 * Builds the plan window and keeps its table in step with two inputs, the number of readings and
 * the heel. Each edit of either runs show_plan through run_fill_handler, which reads the heel,
 * asks plan_fill for the steps, turns them into the log's volumes with steps_to_log and refills
 * the table. steps_ holds the plan last shown, and it is what "Use plan" sends. Copy reads the
 * table's texts back, so it takes exactly what is shown.
 */
#include "ui/plan_fill_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calibration/table_description.h"
#include "fill/fill_log.h"
#include "fill/fit.h"
#include "platform/conversions.h"
#include "platform/qt/qtext.h"
#include "ui/page_parts.h"
#include "vocabulary/vocabulary.h"

namespace fillmap {

namespace {

// The readings a plan starts with, which the table shows without scrolling.
constexpr int start_steps = 12;

// The table's cells and the volumes planUsed sends both come from here, so what the user sees is
// what gets logged.
QString number(double value) {
  return QString::fromStdString(
      fill::number_text(value, format_settings().decimal_separator, shown_decimals));
}

}  // namespace

PlanFillDialog::PlanFillDialog(const analysis::TrueTank& tank, const TankTexts& typed,
                               double logged, bool added, QWidget* parent)
    : QDialog(parent), tank_(tank), logged_(logged), added_(added) {
  setObjectName(QStringLiteral("PlanFill"));
  setWindowTitle(tr("Plan fill"));
  // The window deletes itself when it closes, whether by Close or by Use plan.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  steps_box_ = new QSpinBox(this);
  steps_box_->setObjectName(QStringLiteral("PlanSteps"));
  // The box's limits are the planner's own, so the count passed to plan_fill is always within
  // them.
  steps_box_->setRange(fill::min_planned_steps, fill::max_planned_steps);
  steps_box_->setValue(start_steps);
  form->addRow(tr("&Readings:"), steps_box_);
  heel_edit_ = new QLineEdit(this);
  heel_edit_->setObjectName(QStringLiteral("EdPlanHeel"));
  heel_edit_->setToolTip(
      tr("The liquid in the tank before the first batch: the readings start "
         "above its level. Empty for a fill from empty."));
  form->addRow(tr("&Heel (%1):").arg(qtext(typed.volume)), heel_edit_);
  layout->addLayout(form);
  // The label is built once and does not follow the heel; were the percentage 90 and tank.full()
  // 2000, it would show 90 / 100 × 2000 = 1800.
  auto* reach = new QLabel(
      tr("From the heel up to %1 % of the full tank: %2 %3.")
          .arg(qtext(fill::number_text(fill::default_plan_top_pct, decimal_separator())),
               number(fill::default_plan_top_pct / 100 * tank.full()), qtext(typed.volume)),
      this);
  reach->setObjectName(QStringLiteral("TextPlanReach"));
  reach->setWordWrap(true);
  layout->addWidget(reach);
  fault_ = fault_label(this);
  fault_->setObjectName(QStringLiteral("TextPlanFault"));
  layout->addWidget(fault_);

  table_ = new QTableWidget(0, 2, this);
  table_->setObjectName(QStringLiteral("PlanTable"));
  // When the log counts each batch, the column is titled "Added (unit)" instead of the volume
  // column's title.
  const std::string volume_title =
      added ? "Added (" + typed.volume + ')' : title_with_unit(volume_column, typed.volume);
  table_->setHorizontalHeaderLabels(
      {QString::fromStdString(volume_title), QString::fromStdString(level_title(typed.size))});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The minimum height holds the header, start_steps rows and both frames, so a plan of the
  // starting size shows whole and a larger one scrolls.
  const int row_height = table_->verticalHeader()->defaultSectionSize();
  table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                           start_steps * row_height + 2 * table_->frameWidth());
  layout->addWidget(table_);

  auto* buttons = new QDialogButtonBox(this);
  use_ = buttons->addButton(tr("&Use plan"), QDialogButtonBox::ActionRole);
  use_->setObjectName(QStringLiteral("BtnUsePlan"));
  auto* copy_button = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
  copy_button->setObjectName(QStringLiteral("BtnCopyPlan"));
  auto* close_button = buttons->addButton(QDialogButtonBox::Close);
  close_button->setText(tr("C&lose"));
  // Enter closes the window: adding rows to the log is asked for by name only.
  for (QPushButton* button : {use_, copy_button}) button->setAutoDefault(false);
  close_button->setDefault(true);
  layout->addWidget(buttons);

  // The first plan is shown before the signals are connected, for start_steps readings and an
  // empty heel.
  show_plan();
  connect(steps_box_, &QSpinBox::valueChanged, this,
          [this] { run_fill_handler([this] { show_plan(); }); });
  // textEdited fires only on the user's typing, not on a setText.
  connect(heel_edit_, &QLineEdit::textEdited, this,
          [this] { run_fill_handler([this] { show_plan(); }); });
  connect(copy_button, &QPushButton::clicked, this, [this] { copy(); });
  // The Close button is a rejecting button; close() with WA_DeleteOnClose also deletes the window.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  connect(use_, &QPushButton::clicked, this, [this] {
    QStringList volumes;
    // The volumes are taken from steps_ but written by number, so they match the table's first
    // column.
    for (const fill::PlannedStep& step : steps_) volumes << number(step.volume);
    Q_EMIT planUsed(volumes);
    close();
  });
}

// A heel that is no number or that the planner refuses leaves no plan, and says why.
void PlanFillDialog::show_plan() {
  // Clearing first means a refused heel leaves no plan: "Use plan" is disabled and the table
  // empties, so an earlier plan cannot be used under the new heel.
  steps_.clear();
  QString fault;
  try {
    const std::string heel = heel_edit_->text().toStdString();
    // A heel of only blanks counts as 0, a fill from empty; any other text must be a number
    // written with the user's decimal separator, and "The heel" names it in the message.
    const fill::FillReach reach{
        fill::without_blanks(heel).empty()
            ? 0
            : fill::number_in(heel, "The heel", decimal_separator(), false)};
    steps_ =
        fill::steps_to_log(fill::plan_fill(tank_, steps_box_->value(), reach), logged_, added_);
  } catch (const fill::FillLogError& refused) {
    fault = qtext(refused.what());
  } catch (const fill::FitError& refused) {
    fault = qtext(refused.what());
  }
  show_fault(fault_, fault);
  use_->setEnabled(!steps_.empty());
  // Every call makes new items, and setItem hands each to the table, which drops the item it
  // replaces.
  table_->setRowCount(static_cast<int>(steps_.size()));
  for (int row = 0; row < table_->rowCount(); ++row) {
    const fill::PlannedStep& step = steps_[static_cast<std::size_t>(row)];
    const QString cells[] = {number(step.volume), number(step.level)};
    for (int column = 0; column < 2; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(row, column, item);
    }
  }
}

// With no plan, the clipboard gets only the title line; each line ends in a newline, the last
// included.
void PlanFillDialog::copy() const {
  QStringList lines{table_->horizontalHeaderItem(0)->text() + '\t' +
                    table_->horizontalHeaderItem(1)->text()};
  for (int row = 0; row < table_->rowCount(); ++row)
    lines << table_->item(row, 0)->text() + '\t' + table_->item(row, 1)->text();
  QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

}  // namespace fillmap
