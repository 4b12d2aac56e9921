#include "ui/fillmap0.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "calibration/calibration.h"
#include "calibration/table_description.h"
#include "platform/extended.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/exception_box.h"
#include "platform/scope_exit.h"
#include "ui/grid_cells.h"
#include "ui/table_export.h"
#include "widgets/form_layout.h"
#include "widgets/svg_icon.h"

namespace fillmap {

TForm1* Form1 = nullptr;

namespace {

void set_enabled(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* control : controls) control->setEnabled(enabled);
}

const QString tank_files = QStringLiteral("Tank files (*.fillmap)");

QByteArray read_whole_file(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw TankFileError(file.errorString().toStdString());
  QByteArray contents = file.readAll();
  if (file.error() != QFileDevice::NoError) throw TankFileError(file.errorString().toStdString());
  return contents;
}

// Keeps a grid's title row hidden until the grid is first shown. A grid measures its titles in
// bold, and the bold font is loaded for that alone; most starts show the grid only after a
// calculation, if at all, and the start need not wait for it.
class TitlesWhenShown final : public QObject {
 public:
  explicit TitlesWhenShown(QTableView* grid) : QObject(grid), grid_(grid) {
    grid->horizontalHeader()->hide();
    grid->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      grid_->horizontalHeader()->show();
      deleteLater();
    }
    return false;
  }

 private:
  QTableView* grid_;
};

}  // namespace

// The window as the calculation shows itself on it: the pages, the parameter fields, the beep
// and the box, the result captions and the grid's column titles.
class TForm1::View final : public CalculationView {
 public:
  // `results` is the page a calculation shows its results on: the output page unless the user
  // calculated by choosing the Chart page.
  View(TForm1& form, QWidget* results) : form_(form), results_(results) {}

  void set_active_page(Page page) override {
    form_.PageControl1->setCurrentWidget(page == Page::input ? form_.TabSheetInput : results_);
  }
  void focus_field(ParameterField field) override { form_.parameter_field(field)->setFocus(); }
  void beep() override { dialogs().beep(); }
  void show_error(const std::string& message) override {
    dialogs().error_box(&form_, QString::fromStdString(message));
  }

  void set_zero_caption(const std::string& caption) override {
    form_.TextZero->setText(QString::fromStdString(caption));
  }
  void set_span_caption(const std::string& caption) override {
    form_.TextSpan->setText(QString::fromStdString(caption));
  }
  void set_column_title(int position, const std::string& title) override {
    form_.DataSource1.setColumnTitle(position, QString::fromStdString(title));
  }

 private:
  TForm1& form_;
  QWidget* results_;
};

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  Form1 = this;
  set_up_form(this, [this] { setupUi(this); });
  // The client area is the page control's design size, below the menu bar.
  resize(PageControl1->width(), MainMenu1->sizeHint().height() + PageControl1->height());

  // The radio group's item index is the shape code.
  const QList<QAbstractButton*> shape_items = GroupTankShapeItems->buttons();
  for (int code = 0; code < shape_items.size(); ++code)
    GroupTankShapeItems->setId(shape_items[code], code);

  BtnCalculate->setIcon(svg_icon(QStringLiteral(":/glyph_calculator.svg")));
  BtnReport->setIcon(svg_icon(QStringLiteral(":/glyph_printer.svg")));

  for (const char* unit : size_units) SizeUnits->addItem(QString::fromLatin1(unit));
  for (const char* unit : volume_units) VolumeUnits->addItem(QString::fromLatin1(unit));

  // The grid's columns: the table's fields and titles, the normalized values in bold.
  constexpr bool bold[] = {false, true, true, false, false};
  constexpr int widths[] = {35, 82, 82, 84, 84};
  static_assert(std::size(bold) == table_columns.size() && std::size(widths) == std::size(bold));
  QList<TColumn> columns;
  for (std::size_t i = 0; i < table_columns.size(); ++i)
    columns.append({QString::fromLatin1(table_columns[i].field),
                    QString::fromLatin1(table_columns[i].title), bold[i]});
  DataSource1.setColumns(columns);
  new TitlesWhenShown(DBGrid1);
  DBGrid1->setModel(&DataSource1);
  for (int column = 0; const int width : widths) DBGrid1->setColumnWidth(column++, width);
  DBGrid1->verticalHeader()->setFixedWidth(11);  // the row-indicator column
  DBGrid1->setItemDelegate(new GridCells(DBGrid1));

  connect_handler(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  connect_handler(About1, &QAction::triggered, this, &TForm1::About1Click);
  connect_handler(PageControl1, &PageControl::userChangedPage, this, &TForm1::ChangePage);
  connect_handler(BtnCalculate, &QPushButton::clicked, this, &TForm1::calculate);
  connect_handler(BtnReport, &QPushButton::clicked, this, &TForm1::PrintClick);
  connect_handler(TabSheetChart, &ChartPage::choiceChanged, this, &TForm1::show_chart);
  connect_handler(TabSheetChart, &ChartPage::reportRequested, this, &TForm1::PrintOtherClick);
  connect_handler(TabSheetFill, &FillPage::reportRequested, this, &TForm1::PrintFillClick);
  connect(TabSheetFill, &FillPage::unsavedChanged, this,
          [this] { setWindowModified(TabSheetFill->unsaved()); });
  // The Fill page's Edit menu stands on the menu bar while the page is shown.
  auto* edit = new QMenu(QStringLiteral("&Edit"), MainMenu1);
  edit->setObjectName(QStringLiteral("Edit1"));
  const QList<QAction*>& edit_actions = TabSheetFill->edit_actions();
  edit->addActions(edit_actions.mid(0, 2));
  edit->addSeparator();
  edit->addActions(edit_actions.mid(2));
  MainMenu1->insertMenu(Exit1, edit);
  const auto offer_edit = [this, edit] {
    edit->menuAction()->setVisible(PageControl1->currentWidget() == TabSheetFill);
  };
  connect(PageControl1, &QTabWidget::currentChanged, this, offer_edit);
  offer_edit();
  connect_handler(OpenTank1, &QAction::triggered, this, &TForm1::OpenTankClick);
  connect_handler(SaveTank1, &QAction::triggered, this, &TForm1::SaveTankClick);
  connect_handler(SaveTable1, &QAction::triggered, this, &TForm1::SaveTableClick);
  connect_handler(CopyTable1, &QAction::triggered, this, &TForm1::CopyTableClick);
  // The grid takes no focus; its Ctrl+C is the window's while the grid is shown.
  DBGrid1->addActions({CopyTable1, SaveTable1});
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(&DataSource1, &QAbstractItemModel::modelReset, this, &TForm1::offer_table_commands);
  offer_table_commands();
  recent_tanks_ = new RecentTanks(File1, [this](const QString& path) { open_tank(path); });
  // A radio group raises its click only when the selection moves to another item.
  connect(GroupTankShapeItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) run_handler([this] { choose_tank(); });
  });

  FormCreate();
  about_box_ = std::make_unique<TAboutBox>();
}

TForm1::~TForm1() { Form1 = nullptr; }

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) run_handler([this] { FormActivate(); });
  return QMainWindow::event(event);
}

QWidget* TForm1::parameter_field(ParameterField field) const {
  switch (field) {
    case ParameterField::points:
      return Ed_points;
    case ParameterField::diameter:
      return Ed_diameter;
    case ParameterField::length_cyl:
      return Ed_length_cyl;
    case ParameterField::angle:
      return Ed_angle;
    case ParameterField::length_con:
      return Ed_length_con;
    case ParameterField::min_signal:
      return Ed_min_signal;
    case ParameterField::max_signal:
      return Ed_max_signal;
  }
  return nullptr;
}

void TForm1::FormCreate() {
  show_shape_name();
  SizeUnits->setCurrentIndex(0);
  VolumeUnits->setCurrentIndex(0);
  const int report_tab = PageControl1->indexOf(TabSheetReport);
  PageControl1->setTabVisible(report_tab, false);
  // The keys that move between the tabs skip disabled tabs, not hidden ones.
  PageControl1->setTabEnabled(report_tab, false);
}

void TForm1::FormActivate() { AboutBox->setVisible(false); }

void TForm1::Exit1Click() { close(); }

void TForm1::About1Click() { AboutBox->setVisible(true); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool close = true;
  run_handler([&] { close = fill_log_may_go(); });
  event->setAccepted(close);
}

void TForm1::ChangePage() {
  if (PageControl1->currentWidget() == TabSheetOutput) calculate();
  if (PageControl1->currentWidget() == TabSheetChart) calculate_chart();
  if (PageControl1->currentWidget() == TabSheetFill) calculate_fill();
}

void TForm1::calculate() { run_calculation(TabSheetOutput); }

bool TForm1::run_calculation(QWidget* results) {
  View view(*this, results);
  TankTexts texts = tank_texts();
  // The calculation takes the shape the shape panel last chose.
  texts.shape = tank_.tank_shape;
  calculation_ = fillmap::calculate(texts, {}, tank_);
  tank_ = calculation_.tank;
  // The Chart page answers from the true geometry: a table the instrument's model cannot resolve
  // is refused on the output page, but its tank is shown here, with the way to the right table.
  if ((results == TabSheetChart || results == TabSheetFill) && !calculation_.passed() &&
      calculation_.tank_known()) {
    view.set_active_page(Page::output);
    return true;
  }
  return show_calculation(view, Table1, calculation_);
}

void TForm1::calculate_chart() {
  if (run_calculation(TabSheetChart)) show_chart();
}

void TForm1::show_chart() {
  // A calculation that failed after its parameters were read leaves the page on screen, but no
  // tank to check: a choice made then waits for the next calculation.
  if (!calculation_.tank_known()) return;
  TabSheetChart->show_check(calculation_, GroupTankShapeItems->checkedButton()->text());
}

void TForm1::calculate_fill() {
  if (!run_calculation(TabSheetFill)) return;
  const int shape = calculation_.tank.tank_shape;
  std::optional<Ends> ends;
  // The ends of the Chart page's choice; a word that names no ends of this shape leaves its own.
  try {
    ends = ends_of_word(shape, TabSheetChart->ends());
  } catch (const std::invalid_argument&) {
  }
  TabSheetFill->show_tank(calculation_, ends, GroupTankShapeItems->checkedButton()->text());
}

void TForm1::PrintClick() {
  print_report([this] { return run_calculation(TabSheetOutput); }, tank_, QuickRep1, report_texts(),
               [this] { preview(QuickRep1); });
}

void TForm1::PrintOtherClick() { preview(TabSheetChart->other_report(report_texts())); }

void TForm1::PrintFillClick() {
  const OwnFaultRecord own;  // the fill report words the fit's figures, not the window's faults
  // The fit shown may have been replaced by a fit still running: the report waits for it.
  if (const std::optional<FillReportContent> content = TabSheetFill->report_content(report_texts()))
    preview(*fill_report(*content));
}

ReportWindowTexts TForm1::report_texts() const {
  return {GroupTankShapeItems->checkedButton()->text(),
          Lb_diameter->text(),
          Lb_length_cyl->text(),
          Lb_length_con->text(),
          Lb_angle->text(),
          Lb_min_signal->text(),
          Lb_max_signal->text(),
          SizeUnits->currentText(),
          VolumeUnits->currentText()};
}

void TForm1::preview(const Report& report) {
  offer_tank_changes(false);
  const ScopeExit offer_again([this] { offer_tank_changes(true); });
  dialogs().preview(report, this, report_name());
}

QString TForm1::report_name() const {
  const fill::DetailTexts details = TabSheetFill->details();
  const auto identifier = details.find(fill::tank_identifier_detail);
  QString name = identifier == details.end() ? QString()
                                             : QString::fromStdString(identifier->second).trimmed();
  if (name.isEmpty()) name = QFileInfo(tank_path_).completeBaseName();
  if (name.isEmpty()) name = QStringLiteral("tank");
  // An identifier such as "T-101/A" names one file, not a folder and a file.
  static const QRegularExpression not_in_file_names(QStringLiteral(R"([/\\:*?"<>|])"));
  return name.replace(not_in_file_names, QStringLiteral("-"));
}

void TForm1::offer_tank_changes(bool offered) {
  // While a preview shows a store, nothing may change the tank or the table it shows: neither
  // report opens a second preview, and the input page, the opening of tank files and the Chart
  // page's choices wait, so that neither a change of shape, nor a calculation of other values,
  // nor another kind of table changes the store under the preview.
  set_enabled({BtnReport, PanelInput}, offered);
  OpenTank1->setEnabled(offered);
  recent_tanks_->setEnabled(offered);
  TabSheetChart->offer_changes(offered);
}

void TForm1::OpenTankClick() {
  const QString path = dialogs().open_file_name(this, QStringLiteral("Open tank"), tank_files);
  if (!path.isEmpty()) open_tank(path);
}

void TForm1::open_tank(const QString& path) {
  if (!fill_log_may_go()) return;
  TankFile file;
  try {
    const QByteArray contents = read_whole_file(path);
    file = read_tank_file(
        std::string_view(contents.constData(), static_cast<std::size_t>(contents.size())));
  } catch (const TankFileError& error) {
    dialogs().warning_box(
        this, QStringLiteral("Open tank"),
        QString::fromStdString(file_message(
            "open", "tank file", QDir::toNativeSeparators(path).toStdString(), error.what())));
    return;
  }
  const TankTexts& tank = file.tank;
  TabSheetFill->open_fill(file.fill);
  // The shape panel runs once, also for the shape already chosen, so that no result of another
  // tank stays on the output page.
  QAbstractButton* item = GroupTankShapeItems->button(tank.shape);
  if (item->isChecked())
    choose_tank();
  else
    item->setChecked(true);
  for (const Parameter& p : parameters) {
    QWidget* edit = parameter_field(p.field);
    if (edit->isEnabled())
      edit->setProperty("text", QString::fromStdString(tank.fields.at(p.field)));
  }
  SizeUnits->setCurrentText(QString::fromStdString(tank.size));
  VolumeUnits->setCurrentText(QString::fromStdString(tank.volume));
  if (!tank.ends.empty()) TabSheetChart->set_ends(tank.ends);
  PageControl1->setCurrentWidget(TabSheetInput);
  recent_tanks_->add(path);
  show_tank_file(path);
}

void TForm1::SaveTankClick() { save_tank(); }

bool TForm1::save_tank() {
  const QString title = QStringLiteral("Save tank");
  const QString suggested =
      recent_tanks_->paths().value(0, QDir::home().filePath(QStringLiteral("tank.fillmap")));
  const QString path = dialogs().save_file_name(this, title, suggested, tank_files);
  if (path.isEmpty() ||
      !write_file(this, title, "tank file", path,
                  tank_file_contents(TankFile{tank_texts(), TabSheetFill->fill()})))
    return false;
  recent_tanks_->add(path);
  TabSheetFill->mark_saved();
  show_tank_file(path);
  return true;
}

void TForm1::show_tank_file(const QString& path) {
  tank_path_ = path;
  // The window's own name stays as it is until a tank file is open; then the file's name comes
  // first, marked while the fill has changes to save.
  setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] \u2014 FILLMAP"));
  setWindowModified(TabSheetFill->unsaved());
}

bool TForm1::fill_log_may_go() {
  if (!TabSheetFill->unsaved()) return true;
  switch (dialogs().ask_save(this, QStringLiteral("Save the changes to the fill log?"))) {
    case Dialogs::SaveAnswer::save:
      return save_tank();
    case Dialogs::SaveAnswer::discard:
      return true;
    case Dialogs::SaveAnswer::cancel:
      break;
  }
  return false;
}

void TForm1::SaveTableClick() { save_table_as(this, output_table()); }

void TForm1::CopyTableClick() { copy_table(output_table()); }

TankTexts TForm1::tank_texts() const {
  TankTexts tank;
  tank.shape = GroupTankShapeItems->checkedId();
  for (const Parameter& p : parameters)
    tank.fields[p.field] = parameter_field(p.field)->property("text").toString().toStdString();
  tank.size = SizeUnits->currentText().toStdString();
  tank.volume = VolumeUnits->currentText().toStdString();
  tank.ends = TabSheetChart->ends();
  return tank;
}

TableTexts TForm1::output_table() const {
  return grid_table(DataSource1, GroupTankShapeItems->checkedButton()->text(), TextZero->text(),
                    TextSpan->text());
}

void TForm1::offer_table_commands() {
  const bool shown = DataSource1.rowCount() > 0;
  CopyTable1->setEnabled(shown);
  SaveTable1->setEnabled(shown);
}

void TForm1::show_shape_name() {
  const QString name = QString::fromStdString(
      tank_title(GroupTankShapeItems->checkedButton()->text().toStdString()));
  TextTankImage->setText(name);
  TextTankShape->setText(name);
}

void TForm1::choose_tank() {
  Table1.Close();
  Ed_min_signal->setText(QString::fromLatin1(min_keyword));
  Ed_max_signal->setText(QString::fromLatin1(max_keyword));
  TextZero->setText(QString::fromLatin1(unknown_zero_caption));
  TextSpan->setText(QString::fromLatin1(unknown_span_caption));
  show_shape_name();
  tank_.tank_shape = static_cast<std::uint8_t>(GroupTankShapeItems->checkedId());
  disable_parameters();
  view_parameters();
}

void TForm1::disable_parameters() {
  set_enabled({Lb_diameter, Lb_length_cyl, Lb_length_con, Lb_angle, Lb_angle1, Ed_length_cyl,
               Ed_length_con, Ed_angle, Ed_points},
              false);
  for (QWidget* picture : {ImageSphTank, ImageConTank, ImageCylTank}) picture->setVisible(false);
}

void TForm1::view_parameters() {
  const int shape = tank_.tank_shape;
  const QList<QLabel*> labels = PanelInput->findChildren<QLabel*>();
  for (const Parameter& p : parameters) {
    QWidget* field = parameter_field(p.field);
    if (!uses(shape, p.field)) {
      // The dimensions a shape may lack are all line edits.
      qobject_cast<QLineEdit*>(field)->clear();
      continue;
    }
    field->setEnabled(true);
    for (QLabel* label : labels)
      if (label->buddy() == field) label->setEnabled(true);
  }
  // A cylinder's angle starts again from its start value.
  if (uses(shape, ParameterField::angle))
    Ed_angle->setText(QString::fromLatin1(parameter(ParameterField::angle).start));
  const QString picture = QString::fromLatin1(shapes[shape].picture);
  for (QWidget* image : {ImageSphTank, ImageConTank, ImageCylTank})
    if (image->property("source").toString() == picture) image->setVisible(true);
}

}  // namespace fillmap
