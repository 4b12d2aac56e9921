#pragma once
// The Chart page: how far the instrument's table is from the real tank. Two charts, the table's
// Output against the Input beside the true curve and the instrument's error across the level,
// the figures in words, and the choices of the shallow ends' proportions, of the volumes and of
// the Inputs. A choice other than the instrument's model on even Inputs shows that other table
// in a small grid to copy or save; the Output page and the report keep the specified table.
//
// Everything shown comes ready from src/analysis; this page only draws it.

#include <QWidget>

#include "analysis/chart_content.h"
#include "calibration/table_formats.h"
#include "platform/qt/data_source.h"
#include "store/my_dataset.h"

class QComboBox;
class QLabel;
class QTableView;
class QPushButton;

namespace fillmap {

class PlotView;

class ChartPage : public QWidget {
  Q_OBJECT

 public:
  explicit ChartPage(QWidget* parent = nullptr);

  // Shows the table of `specified`, a calculation that passed, beside the true tank. `shape` is
  // the name the Output page shows.
  void show_check(const Calculation& specified, const QString& shape);

 Q_SIGNALS:
  // The user chose other ends, volumes or Inputs: the page is to be shown again.
  void choiceChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  analysis::TableKind kind() const;
  TableTexts other_table() const;

  // Made by build().
  PlotView* ChartOutput = nullptr;
  PlotView* ChartError = nullptr;
  QComboBox* EndsChoice = nullptr;
  QComboBox* VolumesChoice = nullptr;
  QComboBox* PointsChoice = nullptr;
  QLabel* TextZeroSpan = nullptr;
  QLabel* TextErrors = nullptr;
  QLabel* TextAdvice = nullptr;
  QWidget* PanelOther = nullptr;
  QLabel* TextOther = nullptr;
  QTableView* GridOther = nullptr;
  QPushButton* BtnCopyOther = nullptr;
  QPushButton* BtnSaveOther = nullptr;

  // The other table and its grid's source.
  TMyDataSet TableOther;
  TDataSource DataSourceOther{TableOther};
  QString shape_;
  analysis::ChartContent content_;
};

}  // namespace fillmap
