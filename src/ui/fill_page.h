#pragma once
// The Fill page: the log of a measured fill typed or pasted as the readings come, the fit of the
// tank to it, and the fitted tank's table to program. The fit runs on a worker thread a moment
// after each edit, so that typing never waits for it; a result comes to the page only while the
// log and the settings are still the ones it was worked out from, and until it does the results
// shown are marked as updating.
//
// Everything computed comes from src/fill, as fillmap-table computes it; the page only shows it.
// Every fault of the log, a setting or the fit is told in words beside what it is about. Its
// components are fill_page.ui's.

#include <QUndoStack>
#include <QWidget>
#include <memory>
#include <optional>

#include "calibration/tank_file.h"
#include "fill/fill_settings.h"
#include "fill/fitted_fill.h"
#include "report/fill_report.h"
#include "ui/fill_fit_worker.h"
#include "ui/fill_log_model.h"
#include "ui_fill_page.h"

class QAction;
class QTimer;

namespace fillmap {

class FillPage : public QWidget, private Ui::FillPage {
  Q_OBJECT

 public:
  explicit FillPage(QWidget* parent = nullptr);
  ~FillPage() override;

  // The tank the fill is fitted to: a calculation whose tank is known, its dished ends and the
  // name of its shape. The page fits again.
  void show_tank(const Calculation& nominal, const std::optional<Ends>& ends, const QString& shape);

  // The fill a tank file brought, or none for a tank without one: the page starts from it with
  // nothing to undo and nothing unsaved. A log the page cannot show is kept as it came until the
  // user types a new one, and its fault is told.
  void open_fill(const std::optional<FillTexts>& fill);
  // The fill to save with the tank: none while there is neither a log nor a setting.
  std::optional<FillTexts> fill() const;
  // The calibration's details typed.
  fill::DetailTexts details() const;
  // Whether the log, the settings or the details changed since the fill was opened or saved.
  bool unsaved() const;
  void mark_saved();

  // Undo, Redo and the log grid's row actions, for the window's Edit menu.
  const QList<QAction*>& edit_actions() const { return edit_actions_; }

  // Whether a fit is waiting or running; the results then show as updating.
  bool updating() const;

  // The fill report of the fit shown, with the window's `texts`; none while no fit is shown.
  std::optional<FillReportContent> report_content(const ReportWindowTexts& texts) const;

 Q_SIGNALS:
  // The user asked for the fill report.
  void reportRequested();
  // The log or a setting changed, was saved or opened: unsaved() may have changed.
  void unsavedChanged();

 private:
  void make_edit_actions();
  void settings_changed();

  // A change of the log or the settings: the old results are marked, and a fit starts after a
  // pause in the typing.
  void changed();
  void start_fit();
  void show_outcome(const FitOutcome& outcome);
  void show_log_fault(const QString& fault, const std::optional<fill::LogPlace>& place = {});
  void focus_log_fault();
  void show_next_reading();
  // Rings the grid's current row's reading on the residual chart.
  void mark_current_reading();
  // The rows of the log that have been read: those before the first without a level.
  fill::FillLog read_rows() const;

  void import_log();
  void export_log();
  void plan_fill();

  QUndoStack undo_;
  QList<QAction*> edit_actions_;
  FillLogModel log_model_{undo_};
  // The fill as a tank file brought it, kept while the page cannot show its log.
  std::optional<FillTexts> unread_fill_;
  // The settings as the tank file was opened or saved with them.
  fill::SettingTexts saved_settings_;
  fill::DetailTexts saved_details_;

  std::optional<Calculation> nominal_;
  std::optional<Ends> ends_;
  QString shape_;
  // Counts the changes, so that a result of an older log is known and dropped.
  unsigned generation_ = 0;
  unsigned shown_generation_ = 0;
  // Where the log's fault told under the grid lies, for the link that goes there.
  std::optional<fill::LogPlace> shown_fault_place_;
  QTimer* pause_ = nullptr;
};

}  // namespace fillmap
