#pragma once
// The Fill page's log grid, which behaves as a spreadsheet: Enter moves down, both after typing
// and on a cell; Tab moves across the cells the user types into and stops at a row's ends; Ctrl+V
// pastes and Delete empties the selected cells; rows are inserted, deleted and duplicated and a
// column filled down from the keys, the context menu and the window's Edit menu, each one edit.

#include <QList>
#include <QTableView>

#include "ui/fill_log_model.h"

class QAction;

namespace fillmap {

class FillLogGrid final : public QTableView {
 public:
  explicit FillLogGrid(QWidget* parent = nullptr);

  // The log the grid shows and edits; set once, before the grid is used.
  void set_log_model(FillLogModel& model);

  // Insert row, Delete rows, Duplicate rows and Fill down, with their keys.
  const QList<QAction*>& row_actions() const { return row_actions_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void move_down();
  QList<int> selected_rows() const;
  QAction* row_action(const QString& text, const QKeySequence& keys, void (FillLogGrid::*run)());
  void insert_row();
  void delete_rows();
  void duplicate_rows();
  void fill_down();

  FillLogModel* model_ = nullptr;
  QList<QAction*> row_actions_;
};

}  // namespace fillmap
