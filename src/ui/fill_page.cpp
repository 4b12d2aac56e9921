#include "ui/fill_page.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent>

#include "analysis/true_tank.h"
#include "platform/conversions.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/qtext.h"
#include "ui/page_parts.h"
#include "ui/plan_fill_dialog.h"
#include "ui/table_export.h"

namespace fillmap {

namespace {

// The pause after an edit before the fit starts: long enough that typing a number does not start
// a fit a key, short enough that the fit follows the reading at once.
constexpr int typing_pause_ms = 40;

}  // namespace

FillPage::FillPage(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  GridLog->set_log_model(log_model_);
  set_up_selectable_label(TextNextReading);
  set_up_fault_label(TextLogState);
  TextLogState->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                        Qt::LinksAccessibleByKeyboard);
  // A form cannot give a splitter's sizes.
  SplitterFill->setSizes({330, 300});
  make_edit_actions();

  const auto command = [this](QPushButton* pressed, void (FillPage::*handler)()) {
    connect(pressed, &QPushButton::clicked, this,
            [this, handler] { run_fill_handler([&] { (this->*handler)(); }); });
  };
  command(BtnPlanFill, &FillPage::plan_fill);
  command(BtnImportLog, &FillPage::import_log);
  command(BtnExportLog, &FillPage::export_log);
  connect(VolumeKind, &QComboBox::activated, this, [this](int index) {
    run_fill_handler([&] { log_model_.set_volumes_added(index == 1); });
  });
  connect(TextLogState, &QLabel::linkActivated, this, [this] { focus_log_fault(); });
  connect(Settings, &FillSettingsBox::edited, this, &FillPage::settings_changed);
  // Typing a detail changes what is saved, not the fit.
  connect(GroupDetails, &CalibrationDetails::edited, this, &FillPage::unsavedChanged);
  connect(Results, &FillResults::reportRequested, this, &FillPage::reportRequested);
  // A reading clicked on the chart is the grid's row, and the grid's row is ringed on the chart.
  connect(Results, &FillResults::readingChosen, this, [this](std::size_t row) {
    GridLog->setFocus();
    GridLog->selectionModel()->setCurrentIndex(
        log_model_.index(static_cast<int>(row), FillLogModel::level),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
  connect(GridLog->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { mark_current_reading(); });
  connect(Results, &FillResults::pointsChosen, this,
          [this] { run_fill_handler([this] { changed(); }); });

  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  pause_->setInterval(typing_pause_ms);
  connect(pause_, &QTimer::timeout, this, [this] { run_fill_handler([this] { start_fit(); }); });
  connect(&undo_, &QUndoStack::cleanChanged, this, &FillPage::unsavedChanged);
  connect(&log_model_, &FillLogModel::logChanged, this, [this] {
    unread_fill_.reset();
    VolumeKind->setCurrentIndex(log_model_.volumes_added() ? 1 : 0);
    changed();
  });
}

// The undo stack says it is clean again as it goes, when the settings it would be compared with
// are gone: nobody is to hear it.
FillPage::~FillPage() { undo_.blockSignals(true); }

// Undo and redo reach every edit of the log while the page has the focus.
void FillPage::make_edit_actions() {
  QAction* undo = undo_.createUndoAction(this, tr("&Undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = undo_.createRedoAction(this, tr("&Redo"));
  // Ctrl+Y everywhere, beside the desktop's own keys for redo.
  QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
  if (!redo_keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
    redo_keys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
  redo->setShortcuts(redo_keys);
  for (QAction* action : {undo, redo}) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addActions({undo, redo});
  edit_actions_ = {undo, redo};
  edit_actions_ << GridLog->row_actions();
}

void FillPage::show_tank(const Calculation& nominal, const std::optional<Ends>& ends,
                         const QString& shape) {
  nominal_ = nominal;
  ends_ = ends;
  shape_ = shape;
  Settings->show_tank(nominal.typed.size, analysis::true_tank(nominal, ends).shape);
  changed();
}

void FillPage::open_fill(const std::optional<FillTexts>& fill) {
  Settings->show_settings(fill ? fill->settings : fill::SettingTexts{});
  try {
    log_model_.set_log(fill ? fill::fill_log(*fill) : fill::FillLog{});
    show_log_fault({});
  } catch (const fill::FillLogError& fault) {
    log_model_.set_log({});
    show_log_fault(tr("The tank file's log cannot be shown: %1").arg(qtext(fault.what())));
  }
  // After the log, whose change drops what is unread.
  unread_fill_ = fill;
  GroupDetails->show_details(fill ? fill->details : fill::DetailTexts{});
  changed();
  mark_saved();
}

void FillPage::settings_changed() {
  unread_fill_.reset();
  Q_EMIT unsavedChanged();
  changed();
}

std::optional<FillTexts> FillPage::fill() const {
  std::optional<FillTexts> kept = unread_fill_;
  const fill::DetailTexts typed = details();
  if (!kept) {
    const fill::FillLog& log = log_model_.log();
    fill::SettingTexts settings = Settings->given();
    if (log.rows.empty() && settings.empty() && typed.empty()) return std::nullopt;
    kept = fill::fill_file_texts(log, std::move(settings));
  }
  kept->details = typed;
  return kept;
}

fill::DetailTexts FillPage::details() const { return GroupDetails->details(); }

// Unsaved while the log is not at the undo stack's clean state or a setting or a detail differs
// from the saved one: an edit undone, or a setting typed back, is nothing to save.
bool FillPage::unsaved() const {
  return !undo_.isClean() || Settings->given() != saved_settings_ || details() != saved_details_;
}

void FillPage::mark_saved() {
  undo_.setClean();
  saved_settings_ = Settings->given();
  saved_details_ = details();
  Q_EMIT unsavedChanged();
}

bool FillPage::updating() const { return shown_generation_ != generation_; }

void FillPage::changed() {
  ++generation_;
  Results->show_state(tr("Updating\u2026"));
  pause_->start();
}

fill::FillLog FillPage::read_rows() const {
  fill::FillLog log = log_model_.log();
  const auto unread = std::find_if(log.rows.begin(), log.rows.end(), [](const auto& row) {
    return fill::without_blanks(row[FillLogModel::level_place]).empty();
  });
  log.rows.erase(unread, log.rows.end());
  return log;
}

void FillPage::start_fit() {
  if (!nominal_) {
    shown_generation_ = generation_;
    Results->clear(tr("The fit waits for the tank: calculate it on the Input page."));
    return;
  }
  try {
    fill::read_fill_settings(Settings->settings(), nominal_->typed.size, decimal_separator());
    Settings->show_refusal({});
  } catch (const fill::FillLogError& fault) {
    Settings->show_refusal(qtext(fault.what()));
    shown_generation_ = generation_;
    Results->clear(tr("The fit waits for the settings."));
    return;
  }
  FitTask task{log_model_.log(),   read_rows(),        Settings->settings(), *nominal_, ends_,
               Results->spacing(), decimal_separator()};
  auto* watcher = new QFutureWatcher<FitOutcome>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    run_fill_handler([this, watcher] { show_outcome(watcher->result()); });
  });
  watcher->setFuture(QtConcurrent::run(fit_on_worker, generation_, std::move(task)));
}

void FillPage::show_outcome(const FitOutcome& outcome) {
  // A result of a log or settings since changed is not shown; the fit of the new ones follows.
  if (outcome.generation != generation_) return;
  shown_generation_ = generation_;
  log_model_.set_notes(outcome.notes);
  const std::size_t read = read_rows().rows.size();
  const std::size_t rows = log_model_.log().rows.size();
  log_model_.set_fault(outcome.log_fault_place);
  show_log_fault(outcome.log_fault, outcome.log_fault_place);
  if (outcome.log_fault.isEmpty() && read < rows)
    show_log_fault(tr("%1 of %2 rows read: the fit takes the rows above row %3, the "
                      "first without a level.")
                       .arg(read)
                       .arg(rows)
                       .arg(read + 1));
  show_next_reading();
  if (outcome.fitted) {
    Results->show_fit(outcome.fitted, outcome.uncertainty, nominal_->typed, shape_);
    mark_current_reading();
  } else {
    Results->clear(outcome.fit_fault.isEmpty() ? tr("No fit: the log is not ready.")
                                               : outcome.fit_fault);
  }
}

// The log's fault under the grid; where it lies in a row, a link takes the focus there.
void FillPage::show_log_fault(const QString& fault, const std::optional<fill::LogPlace>& place) {
  shown_fault_place_ = place;
  if (!place) {
    TextLogState->setTextFormat(Qt::PlainText);
    return show_fault(TextLogState, fault);
  }
  TextLogState->setTextFormat(Qt::RichText);
  // Escaped as markup, its quotes kept as they read.
  const QString escaped = QString(fault)
                              .replace('&', QStringLiteral("&amp;"))
                              .replace('<', QStringLiteral("&lt;"))
                              .replace('>', QStringLiteral("&gt;"));
  show_fault(TextLogState, escaped + QStringLiteral(" <a href=\"cell\">") + tr("Go to the cell") +
                               QStringLiteral("</a>"));
}

// While the fill goes on: the first row whose level is still to be read, its volume and the level
// the nominal tank gives there.
void FillPage::mark_current_reading() {
  const QModelIndex current = GridLog->currentIndex();
  Results->mark_reading(current.isValid() ? std::optional(static_cast<std::size_t>(current.row()))
                                          : std::nullopt);
}

void FillPage::show_next_reading() {
  const fill::FillLog& log = log_model_.log();
  for (std::size_t row = 0; row < log.rows.size(); ++row) {
    if (!fill::without_blanks(log.rows[row][FillLogModel::level_place]).empty()) continue;
    const QString volume = qtext(fill::without_blanks(log.rows[row][FillLogModel::volume_place]));
    const QString expected = log_model_.index(int(row), FillLogModel::expected).data().toString();
    TextNextReading->setText(
        volume.isEmpty() || expected.isEmpty()
            ? QString()
            : tr("Next: row %1 at %2 %3 %4, where the level should read about %5.")
                  .arg(row + 1)
                  .arg(volume, qtext(nominal_->typed.volume),
                       log_model_.volumes_added() ? tr("added") : tr("in all"), expected));
    TextNextReading->setVisible(!TextNextReading->text().isEmpty());
    return;
  }
  TextNextReading->hide();
}

void FillPage::focus_log_fault() {
  if (!shown_fault_place_) return;
  GridLog->setFocus();
  GridLog->setCurrentIndex(log_model_.index_of(*shown_fault_place_));
}

std::optional<FillReportContent> FillPage::report_content(const ReportWindowTexts& texts) const {
  const std::shared_ptr<const fill::FittedFill>& fitted = Results->fitted();
  if (!fitted || updating()) return std::nullopt;
  return FillReportContent{
      texts,
      fitted->corrected.corrections,
      read_rows(),
      fill::read_fill_settings(Settings->settings(), nominal_->typed.size, decimal_separator()),
      fitted->fit,
      fitted->table,
      details(),
      Results->uncertainty()};
}

void FillPage::import_log() {
  if (!log_model_.log().rows.empty() &&
      !dialogs().confirm(this, tr("Replace the log shown with the imported one?"), tr("&Replace")))
    return;
  const QString path =
      dialogs().open_file_name(this, tr("Import fill log"), QStringLiteral("CSV files (*.csv)"));
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return show_log_fault(
        qtext(file_message("open", "fill log", QDir::toNativeSeparators(path).toStdString(),
                           file.errorString().toStdString())));
  const QByteArray contents = file.readAll();
  try {
    log_model_.replace_log(fill::read_fill_log_csv(
        std::string_view(contents.constData(), static_cast<std::size_t>(contents.size()))));
  } catch (const fill::FillLogError& fault) {
    show_log_fault(qtext(fault.what()));
  }
}

void FillPage::export_log() {
  const QString title = tr("Export fill log");
  const QString path =
      dialogs().save_file_name(this, title, QDir::home().filePath(QStringLiteral("fill.csv")),
                               QStringLiteral("CSV files (*.csv)"));
  if (!path.isEmpty())
    write_file(this, title, "fill log", path, fill::fill_log_csv(log_model_.log()));
}

// The planner's readings still to come, in a small window beside the page; the rows it adds
// keep their levels to be read.
void FillPage::plan_fill() {
  if (!nominal_) {
    Results->show_state(tr("The plan waits for the tank: calculate it on the Input page."));
    return;
  }
  const bool added = log_model_.volumes_added();
  auto* dialog =
      new PlanFillDialog(analysis::true_tank(*nominal_, ends_), nominal_->typed,
                         fill::logged_volume(log_model_.log(), decimal_separator()), added, this);
  connect(dialog, &PlanFillDialog::planUsed, this, [this](const QStringList& volumes) {
    run_fill_handler([&] { log_model_.add_planned_rows(volumes); });
  });
  dialog->open();
}

}  // namespace fillmap
