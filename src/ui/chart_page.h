#pragma once
// The Chart page: how far the instrument's table is from the real tank. Two charts, the table's
// Output against the Input beside the true curve and the instrument's error across the level,
// the figures in words, and the choices of the dished ends' proportions, of the volumes and of
// the Inputs. A choice other than the instrument's model on even Inputs shows that other table
// in a small grid to copy, save or print as a report of its own; the Output page and its report
// keep the specified table.
//
// Everything shown comes ready from src/analysis; this page only draws it. Its components are
// chart_page.ui's, made when the page is first shown.

#include <QWidget>

#include "analysis/chart_content.h"
#include "calibration/table_formats.h"
#include "platform/qt/data_source.h"
#include "report/print_report.h"
#include "store/my_dataset.h"
#include "ui_chart_page.h"

namespace fillmap {

class ChartPage : public QWidget, private Ui::ChartPage {
  Q_OBJECT

 public:
  explicit ChartPage(QWidget* parent = nullptr);

  // Shows the table of `specified`, a calculation whose tank is known, beside the true tank; the
  // table of true volumes where the instrument's table is refused. `shape` is the name the Output
  // page shows.
  void show_check(const Calculation& specified, const QString& shape);

  // The ends' word a tank file keeps, and the one it brings.
  std::string ends() const;
  void set_ends(const std::string& word);

  // The report of the other table as the page shows it, with the window's `texts`.
  TCalibrationReport& other_report(const ReportWindowTexts& texts);

  // While a preview shows a table, the choices that would make the other table again wait, and
  // so does "Report…".
  void offer_changes(bool offered);

 Q_SIGNALS:
  // The user chose other ends, volumes or Inputs: the page is to be shown again.
  void choiceChanged();
  // The user asked for the other table's report.
  void reportRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  // A change of the desktop's colours redraws the charts in them.
  void changeEvent(QEvent* event) override;

 private:
  void build();
  void draw_charts();
  void connect_readouts();
  QStringList readout_words(double input, bool outputs) const;
  analysis::TableKind kind() const;
  std::optional<Ends> offer_ends(int shape);
  std::string chosen_ends_word() const;  // empty for the first choice
  void ask_for_other_ends();
  TableTexts other_table() const;

  // The other table, its grid's source and its report, which says which table it is.
  TMyDataSet TableOther;
  TDataSource DataSourceOther{TableOther};
  TCalibrationReport ReportOther{TableOther};
  std::string other_title_;
  QString shape_;
  std::string ends_;    // the ends' word chosen or opened; empty for the shape's first choice
  int ends_shape_ = 0;  // the shape whose ends the list offers
  analysis::ChartContent content_;
};

}  // namespace fillmap
