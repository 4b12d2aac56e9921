#pragma once
// The main window Form1: its pages and menu, the calculation from "&Calculate" and from the
// user's move to the output page, the shape panel of the input page, and the previews of the
// reports of the specified table and of the Chart page's other table.

#include <QMainWindow>
#include <memory>
#include <optional>

#include "calibration/calibration.h"
#include "calibration/table_formats.h"
#include "calibration/tank_file.h"
#include "platform/qt/data_source.h"
#include "report/print_report.h"
#include "store/my_dataset.h"
#include "ui/about.h"
#include "ui/recent_tanks.h"
#include "ui_fillmap0.h"

namespace fillmap {

class TForm1 : public QMainWindow, private Ui::TForm1 {
  Q_OBJECT

 public:
  // Creates the window, runs FormCreate, then creates the hidden About box it owns.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Opens a tank file: selects its shape as the user would, which empties the results and puts
  // the heights back to "min" and "max", then fills the fields the shape uses and the units. A
  // file that cannot be read changes nothing and is told in one box.
  void open_tank(const QString& path);

  // The tank the shape panel chose and the last calculation filled.
  const TankState& tank() const { return tank_; }

 protected:
  bool event(QEvent* event) override;
  // A log edited on the Fill page and not saved is asked about before the window closes.
  void closeEvent(QCloseEvent* event) override;

 private:
  class View;

  // Events of this window.
  void FormCreate();
  void FormActivate();
  void Exit1Click();
  void About1Click();
  void ChangePage();
  void calculate();
  // Calculates the tank of the input page and shows the outcome, the results on the page
  // `results`. Returns whether the table was made; for the Chart page, whether the tank is
  // known, also when the instrument's table is refused as one its model cannot resolve.
  bool run_calculation(QWidget* results);
  // Calculates for the Chart page and shows it there.
  void calculate_chart();
  void show_chart();
  // Keeps the tank file opened or saved as the one open, and names it in the window's title.
  void show_tank_file(const QString& path);
  // Calculates for the Fill page and gives it the tank to fit its fill to.
  void calculate_fill();
  void PrintClick();
  void PrintOtherClick();
  void PrintFillClick();
  // The window's texts that a report repeats.
  ReportWindowTexts report_texts() const;
  // Previews `report`, and offers no change of what it shows until the preview is closed.
  void preview(const Report& report);
  // The name a report's PDF file is offered under: the tank's identifier, else the name of the
  // tank file opened or saved last, else "tank".
  QString report_name() const;
  void offer_tank_changes(bool offered);

  // The File menu and the grid's own commands.
  void OpenTankClick();
  void SaveTankClick();
  // Asks for a name and saves the tank with its fill; whether it was saved.
  bool save_tank();
  // Asks whether to save a log edited on the Fill page before it is lost; whether to go on.
  bool fill_log_may_go();
  void SaveTableClick();
  void CopyTableClick();

  // The shape panel of the input page.
  void choose_tank();
  void disable_parameters();
  // Enables the rows of the parameters the chosen shape has and empties the others, and shows
  // the shape's picture.
  void view_parameters();

  // Names the chosen shape above its picture and on the output page.
  void show_shape_name();
  QWidget* parameter_field(ParameterField field) const;
  // The tank as the input page holds it, and the table as the output page shows it.
  TankTexts tank_texts() const;
  TableTexts output_table() const;
  // Copy and save are offered while the grid shows a table.
  void offer_table_commands();

  // The tank the shape panel chose and the calculation filled, which the report prints, and the
  // last calculation, which the Chart page checks.
  TankState tank_;
  Calculation calculation_;
  TMyDataSet Table1;
  // The grid shows Table1 through it.
  TDataSource DataSource1{Table1};
  // The calibration report over Table1, which "&Report" fills and previews.
  TCalibrationReport QuickRep1{Table1};
  RecentTanks* recent_tanks_ = nullptr;
  QString tank_path_;  // the tank file opened or saved last; empty before either
  std::unique_ptr<TAboutBox> about_box_;
};

// The one main window while it exists: its constructor sets it and its destructor clears it.
extern TForm1* Form1;

}  // namespace fillmap
