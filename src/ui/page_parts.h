#pragma once
// Parts the Chart page and the Fill page share: a grid of a table in the Output page's columns,
// its titles with the unit under them, a label of figures and one of faults, lists offering a
// choice's items, a button that unfolds a panel few fills need and a scroll area for such panels,
// and the way the Fill page's handlers run.

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <array>
#include <functional>
#include <string>

#include "calibration/table_description.h"
#include "platform/conversions.h"
#include "platform/extended.h"
#include "platform/qt/data_source.h"
#include "platform/qt/exception_box.h"
#include "ui/grid_cells.h"
#include "vocabulary/vocabulary.h"

namespace fillmap {

// The Fill page's handlers keep a record of floating-point faults of their own: a fault the window
// left pending is not the fill's, and the NaN the fit makes by design is not the window's.
inline void run_fill_handler(const std::function<void()>& handler) {
  run_handler([&] {
    const OwnFaultRecord own;
    handler();
  });
}

// Makes `label` one of figures the user may select and copy; a form's label is set up after the
// form is made.
inline QLabel* set_up_selectable_label(QLabel* label) {
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A label of figures the user may select and copy.
inline QLabel* selectable_label(QWidget* parent, const char* name) {
  QLabel* label = set_up_selectable_label(new QLabel(parent));
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The decimal separator the user's numbers are typed and shown with.
inline char decimal_separator() { return format_settings().decimal_separator; }

// The pages' way of saying that a fault is about what stands above it.
inline void show_fault(QLabel* label, const QString& fault) {
  label->setText(fault);
  label->setVisible(!fault.isEmpty());
}

// Makes `label` one that tells a fault, hidden while there is none.
inline QLabel* set_up_fault_label(QLabel* label) {
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QStringLiteral("color: #c03030"));
  label->hide();
  return label;
}

inline QLabel* fault_label(QWidget* parent) { return set_up_fault_label(new QLabel(parent)); }

// Shows `source` in `grid` with the Output page's columns, rows as high as a line of text.
inline void show_table_grid(QTableView* grid, TDataSource& source) {
  grid->setModel(&source);
  grid->setItemDelegate(new GridCells(grid));
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
  QList<TColumn> columns;
  for (const TableColumn& column : table_columns)
    columns.append({QString::fromLatin1(column.field), QString::fromLatin1(column.title)});
  source.setColumns(columns);
}

// A column title of a table's grid with its unit under it, "Height\n(meters)": five columns of
// one-line titles are wider than the side the window starts with.
inline QString stacked_title(const std::string& title) {
  return QString::fromStdString(title).replace(QStringLiteral(" ("), QStringLiteral("\n("));
}

// Offers the choices in `box`: their labels, their words as the items' data and their meanings as
// the items' tooltips.
template <typename Value, std::size_t count>
void offer(QComboBox* box, const std::array<Choice<Value>, count>& choices) {
  for (const Choice<Value>& choice : choices) {
    box->addItem(QString::fromLatin1(choice.label), QString::fromLatin1(choice.word));
    box->setItemData(box->count() - 1, QString::fromLatin1(choice.meaning), Qt::ToolTipRole);
  }
}

// A flat button with an arrow that shows `folded` while it is down; the panel starts hidden.
inline QToolButton* fold_button(QWidget* parent, const QString& text, QWidget* folded) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setCheckable(true);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setArrowType(Qt::RightArrow);
  button->setAutoRaise(true);
  folded->hide();
  QObject::connect(button, &QToolButton::toggled, folded, [button, folded](bool open) {
    button->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    folded->setVisible(open);
  });
  return button;
}

// A scroll area that asks its layout for the height the panel in it asks for now, so that it
// scrolls only where the layout has not that room: QScrollArea asks for the height the panel
// first asked for, before a part of it unfolded.
class PanelScroll final : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
  }

 protected:
  // QScrollArea watches the panel it holds.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

}  // namespace fillmap
