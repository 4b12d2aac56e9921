#include "ui/fill_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <cmath>

#include "analysis/true_tank.h"
#include "calibration/table_description.h"
#include "fill/fit_texts.h"
#include "fill/row_notes.h"
#include "platform/conversions.h"
#include "platform/extended.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/exception_box.h"
#include "ui/calibration_details.h"
#include "ui/fill_log_grid.h"
#include "ui/page_parts.h"
#include "ui/plan_fill_dialog.h"
#include "ui/table_export.h"
#include "widgets/plot_view.h"

namespace fillmap {

namespace {

QString text(const std::string& text) { return QString::fromStdString(text); }

char separator() { return format_settings().decimal_separator; }

// The pause after an edit before the fit starts: long enough that typing a number does not start
// a fit a key, short enough that the fit follows the reading at once.
constexpr int typing_pause_ms = 40;

// The pages' way of saying that a fault is about what stands above it.
void show_fault(QLabel* label, const QString& fault) {
  label->setText(fault);
  label->setVisible(!fault.isEmpty());
}

}  // namespace

namespace {

// The texts a fit needs, copied so that the worker owns them while the user types on.
struct FitTask {
  fill::FillLog all_rows;
  fill::FillLog read_rows;
  fill::SettingTexts settings;
  Calculation nominal;
  std::optional<Ends> ends;
  Spacing spacing;
  char separator;
};

// The words beside each row: the level the nominal tank predicts for its volume, and for a
// reading off the fit by how much, against the level noise.
std::vector<FillLogModel::RowNote> note_texts(const FitTask& task, const fill::FittedFill* fitted) {
  const fill::LevelUnit unit = fill::level_unit(task.nominal.typed.size);
  std::vector<FillLogModel::RowNote> notes;
  for (const fill::RowNote& row :
       fill::row_notes(analysis::true_tank(task.nominal, task.ends), task.all_rows, task.separator,
                       fitted ? &fitted->fit : nullptr)) {
    FillLogModel::RowNote& note = notes.emplace_back();
    if (row.predicted)
      note.expected = text(FloatToStrF(*row.predicted, shown_digits, 3));
    else if (row.outside_tank)
      note.expected = QStringLiteral("outside the tank");
    if (row.off_fit)
      note.off_fit = QStringLiteral(
                         "%1 off the fit: more than three times the level "
                         "noise of %2.")
                         .arg(text(fill::level_text(*row.residual, unit)),
                              text(fill::level_text(fitted->level_noise, unit)));
  }
  return notes;
}

FillPage::Outcome fit_on_worker(unsigned generation, const FitTask& task) {
  // The worker thread keeps what an earlier fit on it left behind.
  const OwnFaultRecord own;
  FillPage::Outcome outcome;
  outcome.generation = generation;
  try {
    auto fitted = std::make_shared<fill::FittedFill>(fill::fit_measured_fill(
        task.read_rows, task.settings, task.nominal, task.ends, task.separator));
    fitted->table = fill::table_of_fit(task.nominal, fitted->fit, task.spacing);
    outcome.fitted = std::move(fitted);
  } catch (const fill::FillLogError& fault) {
    outcome.log_fault = text(fault.what());
    outcome.log_fault_place = fault.place();
  } catch (const std::exception& fault) {
    // A fit or a table refused, or a tank the fit leads out of the instrument's model.
    outcome.fit_fault = text(fault.what());
  }
  // The predicted levels go beside the rows whether the log can be fitted yet or not.
  outcome.notes = note_texts(task, outcome.fitted.get());
  return outcome;
}

// A label of figures the user may select and copy.
QLabel* selectable_label(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLabel* fault_label(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: #c03030"));
  label->hide();
  return label;
}

}  // namespace

FillPage::FillPage(QWidget* parent) : QWidget(parent) {
  auto* splitter = new QSplitter(this);
  splitter->setObjectName(QStringLiteral("SplitterFill"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);
  auto* left = new QWidget(splitter);
  auto* right = new QWidget(splitter);
  build_log_side(left);
  build_results(right);
  splitter->setSizes({330, 300});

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

void FillPage::build_log_side(QWidget* side) {
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* commands = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& caption, auto handler) {
    auto* pressed = new QPushButton(caption, side);
    pressed->setObjectName(QString::fromLatin1(name));
    connect(pressed, &QPushButton::clicked, this,
            [this, handler] { run_fill_handler([&] { (this->*handler)(); }); });
    commands->addWidget(pressed);
  };
  button("BtnPlanFill", tr("&Plan fill\u2026"), &FillPage::plan_fill);
  button("BtnImportLog", tr("&Import CSV\u2026"), &FillPage::import_log);
  button("BtnExportLog", tr("Export &CSV\u2026"), &FillPage::export_log);
  commands->addStretch();
  layout->addLayout(commands);

  auto* kind = new QHBoxLayout;
  VolumeKind = new QComboBox(side);
  VolumeKind->setObjectName(QStringLiteral("VolumeKind"));
  VolumeKind->addItems({tr("cumulative"), tr("added per step")});
  auto* kind_label = new QLabel(tr("&Volumes:"), side);
  kind_label->setBuddy(VolumeKind);
  kind->addWidget(kind_label);
  kind->addWidget(VolumeKind);
  kind->addStretch();
  layout->addLayout(kind);
  connect(VolumeKind, &QComboBox::activated, this, [this](int index) {
    run_fill_handler([&] { log_model_.set_volumes_added(index == 1); });
  });

  GridLog = new FillLogGrid(log_model_, side);
  GridLog->setObjectName(QStringLiteral("GridLog"));
  layout->addWidget(GridLog, 1);
  TextNextReading = selectable_label(side, "TextNextReading");
  layout->addWidget(TextNextReading);
  TextLogState = fault_label(side);
  TextLogState->setObjectName(QStringLiteral("TextLogState"));
  TextLogState->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                        Qt::LinksAccessibleByKeyboard);
  connect(TextLogState, &QLabel::linkActivated, this, [this] { focus_log_fault(); });
  layout->addWidget(TextLogState);

  // Undo and redo reach every edit of the log while the page has the focus.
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

  build_settings(side);
  // Typing a detail changes what is saved, not the fit.
  GroupDetails = new CalibrationDetails(side);
  GroupDetails->setObjectName(QStringLiteral("GroupDetails"));
  connect(GroupDetails, &CalibrationDetails::edited, this, &FillPage::unsavedChanged);
  layout->addWidget(GroupDetails);
}

void FillPage::build_settings(QWidget* side) {
  auto* group = new QGroupBox(tr("Fit"), side);
  auto* form = new QFormLayout(group);
  FitChoice = new QComboBox(group);
  FitChoice->setObjectName(QStringLiteral("FitChoice"));
  offer(FitChoice, fill::fit_mode_choices);
  form->addRow(tr("Fi&t:"), FitChoice);
  connect(FitChoice, &QComboBox::activated, this, [this] {
    settings_[fill::fit_setting] = FitChoice->currentData().toString().toStdString();
    settings_changed();
  });
  auto* free = new QHBoxLayout;
  for (const Choice<fill::Dimension>& dimension : fill::dimension_choices) {
    auto* box = new QCheckBox(QString::fromLatin1(dimension.word), group);
    box->setObjectName(QStringLiteral("Free_") + QString::fromLatin1(dimension.word));
    box->setToolTip(QString::fromLatin1(dimension.meaning));
    free->addWidget(box);
    free_boxes_.emplace_back(dimension.value, box);
    connect(box, &QCheckBox::clicked, this, [this] {
      std::string words;
      for (const auto& [freed, checked] : free_boxes_)
        if (checked->isChecked() && checked->isEnabled()) {
          if (!words.empty()) words += ',';
          words += word_of(fill::dimension_choices, freed);
        }
      settings_[fill::free_setting] = words;
      settings_changed();
    });
  }
  form->addRow(tr("Free:"), free);
  const auto edit = [&](QLineEdit*& field, const char* name, const char* object,
                        const QString& placeholder) {
    field = new QLineEdit(group);
    field->setObjectName(QString::fromLatin1(object));
    field->setPlaceholderText(placeholder);
    connect_setting(field, name);
  };
  // The two numbers most fills set share a row, which leaves the log's grid the height.
  // The level noise is typed in the level unit, which its label names; the setting keeps it in
  // the size unit.
  EdLevelNoise = new QLineEdit(group);
  EdLevelNoise->setObjectName(QStringLiteral("EdLevelNoise"));
  EdLevelNoise->setPlaceholderText(QStringLiteral("5"));
  connect(EdLevelNoise, &QLineEdit::textEdited, this, [this](const QString& typed) {
    settings_[fill::level_noise_setting] =
        fill::level_noise_setting_text(typed.toStdString(), size_unit(), separator());
    settings_changed();
  });
  edit(EdMeterFactor, fill::meter_factor_setting, "EdMeterFactor", QStringLiteral("1"));
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(EdLevelNoise);
  auto* meter_label = new QLabel(tr("&Meter factor:"), group);
  meter_label->setBuddy(EdMeterFactor);
  numbers->addWidget(meter_label);
  numbers->addWidget(EdMeterFactor);
  LbLevelNoise = new QLabel(group);
  LbLevelNoise->setObjectName(QStringLiteral("LbLevelNoise"));
  LbLevelNoise->setBuddy(EdLevelNoise);
  form->addRow(LbLevelNoise, numbers);
  show_level_noise();

  // The corrections are needed for few fills: folded away until asked for.
  auto* corrections = new QToolButton(group);
  corrections->setObjectName(QStringLiteral("BtnCorrections"));
  corrections->setText(tr("Corrections"));
  corrections->setCheckable(true);
  corrections->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  corrections->setArrowType(Qt::RightArrow);
  corrections->setAutoRaise(true);
  form->addRow(corrections);
  auto* folded = new QWidget(group);
  folded->setObjectName(QStringLiteral("PanelCorrections"));
  auto* folded_form = new QFormLayout(folded);
  folded_form->setContentsMargins(12, 0, 0, 0);
  edit(EdReferenceTemperature, fill::reference_temperature_setting, "EdReferenceTemperature",
       QStringLiteral("15"));
  folded_form->addRow(tr("Reference temperat&ure (\u00b0C):"), EdReferenceTemperature);
  edit(EdLiquid, fill::liquid_setting, "EdLiquid", QString::fromLatin1(fill::water_word));
  EdLiquid->setToolTip(tr("water, none, or the liquid's cubic expansion per kelvin"));
  folded_form->addRow(tr("&Liquid:"), EdLiquid);
  edit(EdShellExpansion, fill::shell_expansion_setting, "EdShellExpansion",
       QStringLiteral("12e-6"));
  folded_form->addRow(tr("S&hell expansion (per K):"), EdShellExpansion);
  folded->hide();
  form->addRow(folded);
  connect(corrections, &QToolButton::toggled, this, [corrections, folded](bool open) {
    corrections->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    folded->setVisible(open);
  });
  TextSettingsState = fault_label(group);
  TextSettingsState->setObjectName(QStringLiteral("TextSettingsState"));
  form->addRow(TextSettingsState);
  side->layout()->addWidget(group);
}

void FillPage::connect_setting(QLineEdit* edit, const char* name) {
  connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& typed) {
    settings_[name] = typed.toStdString();
    settings_changed();
  });
}

// The results beneath the fit's state: the fit's figures and residuals on one tab, the fitted
// tank's table on the other, so that each has the side's height at the window's start size.
void FillPage::build_results(QWidget* side) {
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  TextFitState = selectable_label(side, "TextFitState");
  head->addWidget(TextFitState, 1);
  // The fill report is previewed through the window, as the other reports are.
  BtnReportFill = new QPushButton(tr("&Report\u2026"), side);
  BtnReportFill->setObjectName(QStringLiteral("BtnReportFill"));
  connect(BtnReportFill, &QPushButton::clicked, this, &FillPage::reportRequested);
  BtnReportFill->setEnabled(false);
  head->addWidget(BtnReportFill, 0, Qt::AlignTop);
  layout->addLayout(head);
  auto* tabs = new QTabWidget(side);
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
  connect(GridParameters->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this] { fit_parameters_height(); });
  fit_layout->addWidget(GridParameters);
  TextResiduals = selectable_label(fit, "TextResiduals");
  fit_layout->addWidget(TextResiduals);
  ChartResiduals = new PlotView(fit);
  ChartResiduals->setObjectName(QStringLiteral("ChartResiduals"));
  ChartResiduals->setDecimalPoint(QChar::fromLatin1(separator()));
  ChartResiduals->setAccessibleDescription(
      tr("Each reading's residual in level against its level, the readings left out of the fit "
         "as rings, over the band of the level noise."));
  ChartResiduals->setReadoutText([this](double level) { return readout_words(level); });
  fit_layout->addWidget(ChartResiduals, 1);
  tabs->addTab(fit, tr("Resi&duals"));

  // The table's choice and figures above it, what is done with it below it.
  auto* table = new QWidget(tabs);
  auto* table_layout = new QVBoxLayout(table);
  auto* figures = new QHBoxLayout;
  PointsChoice = new QComboBox(table);
  PointsChoice->setObjectName(QStringLiteral("FittedPointsChoice"));
  offer(PointsChoice, spacing_choices);
  connect(PointsChoice, &QComboBox::activated, this,
          [this] { run_fill_handler([this] { changed(); }); });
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

void FillPage::show_tank(const Calculation& nominal, const std::optional<Ends>& ends,
                         const QString& shape) {
  nominal_ = nominal;
  ends_ = ends;
  shape_ = shape;
  offer_free_dimensions();
  show_level_noise();
  changed();
}

void FillPage::offer_free_dimensions() {
  for (const auto& [dimension, box] : free_boxes_)
    box->setEnabled(nominal_ &&
                    fill::can_free(analysis::true_tank(*nominal_, ends_).shape, dimension));
}

void FillPage::open_fill(const std::optional<FillTexts>& fill) {
  settings_ = fill ? fill->settings : fill::SettingTexts{};
  try {
    log_model_.set_log(fill ? fill::fill_log(*fill) : fill::FillLog{});
    show_log_fault({});
  } catch (const fill::FillLogError& fault) {
    log_model_.set_log({});
    show_log_fault(tr("The tank file's log cannot be shown: %1").arg(text(fault.what())));
  }
  // After the log, whose change drops what is unread.
  unread_fill_ = fill;
  GroupDetails->show_details(fill ? fill->details : fill::DetailTexts{});
  show_settings();
  mark_saved();
}

void FillPage::show_settings() {
  const auto setting = [this](const char* name) {
    const auto found = settings_.find(name);
    return found == settings_.end() ? QString() : text(found->second);
  };
  FitChoice->setCurrentIndex(
      std::max(FitChoice->findData(setting(fill::fit_setting).trimmed()), 0));
  const QStringList free = setting(fill::free_setting).split(',');
  for (const auto& [dimension, box] : free_boxes_)
    box->setChecked(
        free.contains(QString::fromLatin1(word_of(fill::dimension_choices, dimension))));
  const std::pair<QLineEdit*, const char*> fields[] = {
      {EdMeterFactor, fill::meter_factor_setting},
      {EdReferenceTemperature, fill::reference_temperature_setting},
      {EdLiquid, fill::liquid_setting},
      {EdShellExpansion, fill::shell_expansion_setting}};
  for (const auto& [field, name] : fields) field->setText(setting(name));
  show_level_noise();
  changed();
}

std::string FillPage::size_unit() const {
  return nominal_ ? nominal_->typed.size : std::string(size_units[0]);
}

// The level noise in the level unit of the tank's size unit, under a label that names it.
void FillPage::show_level_noise() {
  const fill::LevelUnit unit = fill::level_unit(size_unit());
  LbLevelNoise->setText(tr("Level &noise (%1):").arg(QString::fromLatin1(unit.name)));
  const auto found = settings_.find(fill::level_noise_setting);
  EdLevelNoise->setText(found == settings_.end() ? QString()
                                                 : text(fill::level_noise_shown(
                                                       found->second, size_unit(), separator())));
}

void FillPage::settings_changed() {
  unread_fill_.reset();
  Q_EMIT unsavedChanged();
  changed();
}

fill::SettingTexts FillPage::given_settings() const {
  fill::SettingTexts settings;
  for (const auto& [name, value] : settings_)
    if (!fill::without_blanks(value).empty()) settings[name] = value;
  return settings;
}

std::optional<FillTexts> FillPage::fill() const {
  std::optional<FillTexts> kept = unread_fill_;
  const fill::DetailTexts typed = details();
  if (!kept) {
    const fill::FillLog& log = log_model_.log();
    fill::SettingTexts settings = given_settings();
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
  return !undo_.isClean() || given_settings() != saved_settings_ || details() != saved_details_;
}

void FillPage::mark_saved() {
  undo_.setClean();
  saved_settings_ = given_settings();
  saved_details_ = details();
  Q_EMIT unsavedChanged();
}

bool FillPage::updating() const { return shown_generation_ != generation_; }

void FillPage::changed() {
  ++generation_;
  TextFitState->setText(tr("Updating\u2026"));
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
    clear_results(tr("The fit waits for the tank: calculate it on the Input page."));
    return;
  }
  try {
    fill::read_fill_settings(settings_, nominal_->typed.size, separator());
    show_fault(TextSettingsState, {});
  } catch (const fill::FillLogError& fault) {
    show_fault(TextSettingsState, text(fault.what()));
    shown_generation_ = generation_;
    clear_results(tr("The fit waits for the settings."));
    return;
  }
  const Spacing spacing =
      *choice_of_word(spacing_choices, PointsChoice->currentData().toString().toStdString());
  FitTask task{log_model_.log(), read_rows(), settings_, *nominal_, ends_, spacing, separator()};
  auto* watcher = new QFutureWatcher<Outcome>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    run_fill_handler([this, watcher] { show_outcome(watcher->result()); });
  });
  watcher->setFuture(QtConcurrent::run(fit_on_worker, generation_, std::move(task)));
}

void FillPage::show_outcome(const Outcome& outcome) {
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
    fitted_ = outcome.fitted;
    show_results(*fitted_);
  } else {
    clear_results(outcome.fit_fault.isEmpty() ? tr("No fit: the log is not ready.")
                                              : outcome.fit_fault);
  }
}

// A log refused, a setting refused or no tank: no result of an earlier log stays on screen to be
// taken for this one's.
void FillPage::clear_results(const QString& state) {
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
void FillPage::show_next_reading() {
  const fill::FillLog& log = log_model_.log();
  for (std::size_t row = 0; row < log.rows.size(); ++row) {
    if (!fill::without_blanks(log.rows[row][FillLogModel::level_place]).empty()) continue;
    const QString volume = text(fill::without_blanks(log.rows[row][FillLogModel::volume_place]));
    const QString expected = log_model_.index(int(row), FillLogModel::expected).data().toString();
    TextNextReading->setText(
        volume.isEmpty() || expected.isEmpty()
            ? QString()
            : tr("Next: row %1 at %2 %3 %4, where the level should read about %5.")
                  .arg(row + 1)
                  .arg(volume, text(nominal_->typed.volume),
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

// As high as its rows: a fit has few parameters, and the chart below needs the room.
void FillPage::fit_parameters_height() {
  GridParameters->resizeRowsToContents();
  int height =
      GridParameters->horizontalHeader()->sizeHint().height() + 2 * GridParameters->frameWidth();
  for (int row = 0; row < GridParameters->rowCount(); ++row)
    height += GridParameters->rowHeight(row);
  GridParameters->setFixedHeight(height);
}

void FillPage::show_results(const fill::FittedFill& fitted) {
  const fill::FitTexts lines =
      fill::fit_texts(fitted.corrected.corrections, fitted.fit, fitted.table, nominal_->typed);
  TextFitState->setText(text(lines.title) +
                        (fitted.fit.verdict.empty() ? QString() : '\n' + text(fitted.fit.verdict)));
  for (QWidget* command : {BtnReportFill, BtnCopyFitted, BtnSaveFitted}) command->setEnabled(true);
  GridParameters->setVisible(!lines.parameters.empty());
  GridParameters->setRowCount(lines.parameters.empty() ? 0 : int(lines.parameters.size()) - 1);
  GridParameters->setColumnCount(4);
  for (int row = 0; row < int(lines.parameters.size()); ++row)
    for (int column = 0; column < 4; ++column) {
      const QString cell = text(lines.parameters[std::size_t(row)][std::size_t(column)]);
      if (row == 0)
        GridParameters->setHorizontalHeaderItem(column, new QTableWidgetItem(cell));
      else
        GridParameters->setItem(row - 1, column, new QTableWidgetItem(cell.trimmed()));
    }
  GridParameters->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  fit_parameters_height();
  QStringList words;
  for (const auto& [label, value] : {lines.rms, lines.largest}) words << text(label + ": " + value);
  for (const std::string& sentence : lines.corrections) words << text(sentence);
  TextResiduals->setText(words.join('\n'));
  TextTableError->setText(text(lines.interpolation_error));
  draw_residuals(fitted);

  const Calculation& table = fitted.table.table;
  fill_store(TableFitted, table.rows);
  for (int column = 0; column < static_cast<int>(table.columns.size()); ++column)
    DataSourceFitted.setColumnTitle(column, stacked_title(table.columns[std::size_t(column)]));
  GridFitted->resizeColumnsToContents();
  TextFittedZeroSpan->setText(text(table.zero_caption() + "   " + table.span_caption()));
}

// The residuals against the levels read, across the fitted tank from its bottom to its top,
// over the band of the level noise.
void FillPage::draw_residuals(const fill::FittedFill& fitted) {
  const fill::Fit& fit = fitted.fit;
  const fill::LevelUnit unit = fill::level_unit(nominal_->typed.size);
  const double noise = fitted.level_noise * unit.per_size_unit;
  AxisRange levels{fit.table_bottom, fit.table_top};
  QList<QPointF> kept, excluded;
  for (const fill::FittedRow& row : fit.rows) {
    (row.excluded ? excluded : kept).append({row.level, row.residual_level * unit.per_size_unit});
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
      text(level_title(nominal_->typed.size)),
      tr("Residual (%1)").arg(QString::fromLatin1(unit.name)), true, levels);
}

// The level at the readout, and the reading nearest to it: its row, its level and its residual.
QStringList FillPage::readout_words(double level) const {
  if (!fitted_) return {};
  const fill::LevelUnit unit = fill::level_unit(nominal_->typed.size);
  QStringList words{
      tr("Level %1 %2").arg(text(fixed_text(level)).trimmed(), text(nominal_->typed.size))};
  const std::vector<fill::FittedRow>& rows = fitted_->fit.rows;
  const auto nearest = std::min_element(rows.begin(), rows.end(), [level](auto& a, auto& b) {
    return std::abs(a.level - level) < std::abs(b.level - level);
  });
  if (nearest == rows.end()) return words;
  words << tr("Row %1 at %2: residual %3 %4")
               .arg(nearest - rows.begin() + 1)
               .arg(
                   text(fixed_text(nearest->level)),
                   text(FloatToStrF(nearest->residual_level * unit.per_size_unit, shown_digits, 1)),
                   QString::fromLatin1(unit.name));
  if (nearest->excluded) words << tr("left out of the fit");
  return words;
}

std::optional<FillReportContent> FillPage::report_content(const ReportWindowTexts& texts) const {
  if (!fitted_ || updating()) return std::nullopt;
  return FillReportContent{
      texts,        fitted_->corrected.corrections,
      read_rows(),  fill::read_fill_settings(settings_, size_unit(), separator()),
      fitted_->fit, fitted_->table,
      details()};
}

TableTexts FillPage::fitted_table() const {
  if (!fitted_) return {};
  return fitted_->table.table.table_texts(shape_.toStdString());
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
        text(file_message("open", "fill log", QDir::toNativeSeparators(path).toStdString(),
                          file.errorString().toStdString())));
  const QByteArray contents = file.readAll();
  try {
    log_model_.replace_log(fill::read_fill_log_csv(
        std::string_view(contents.constData(), static_cast<std::size_t>(contents.size()))));
  } catch (const fill::FillLogError& fault) {
    show_log_fault(text(fault.what()));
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
    TextFitState->setText(tr("The plan waits for the tank: calculate it on the Input page."));
    return;
  }
  const bool added = log_model_.volumes_added();
  auto* dialog =
      new PlanFillDialog(analysis::true_tank(*nominal_, ends_), nominal_->typed,
                         fill::logged_volume(log_model_.log(), separator()), added, this);
  connect(dialog, &PlanFillDialog::planUsed, this, [this](const QStringList& volumes) {
    run_fill_handler([&] { log_model_.add_planned_rows(volumes); });
  });
  dialog->open();
}

}  // namespace fillmap
