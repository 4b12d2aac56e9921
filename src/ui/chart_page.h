#pragma once
// The Chart page: how far the instrument's table is from the real tank. Two charts, the table's
// Output against the Input beside the true curve and the instrument's error across the level,
// the figures in words, and the choices of the dished ends' proportions, of the volumes and of
// the Inputs. A choice other than the instrument's model on even Inputs shows that other table
// in a small grid to copy or save; the Output page and the report keep the specified table.
//
// Everything shown comes ready from src/analysis; this page only draws it. Its components are
// chart_page.ui's, made when the page is first shown.

#include <QWidget>

#include "analysis/chart_content.h"
#include "calibration/table_formats.h"
#include "platform/qt/data_source.h"
#include "store/my_dataset.h"
#include "ui_chart_page.h"

namespace fillmap {

class ChartPage : public QWidget, private Ui::ChartPage {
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

  // The other table and its grid's source.
  TMyDataSet TableOther;
  TDataSource DataSourceOther{TableOther};
  QString shape_;
  const std::array<Choice<Ends>, 2>* offered_ends_ = nullptr;  // the choices EndsChoice holds
  analysis::ChartContent content_;
};

}  // namespace fillmap
