/*
 * A table view that gives the fill log model spreadsheet-style editing. The constructor sets the
 * row height, the edit triggers and four row actions. Each action, and the paste and clear keys,
 * runs through run_fill_handler and then makes one model call, which pushes one undoable edit. The
 * model pointer must be set through set_log_model before any key or action runs. The actions kept
 * in row_actions_ fill the context menu and the public accessor.
 */
#include "ui/fill_log_grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "ui/page_parts.h"

namespace fillmap {

FillLogGrid::FillLogGrid(QWidget* parent) : QTableView(parent) {
  // Each row is the font's height plus 4 pixels.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The last column takes the room a wide window gives.
  horizontalHeader()->setStretchLastSection(true);
  // AnyKeyPressed lets typing on a selected cell start editing it, as in a spreadsheet.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  row_action(tr("&Insert row"), QKeySequence(Qt::CTRL | Qt::Key_Plus), &FillLogGrid::insert_row);
  row_action(tr("De&lete rows"), QKeySequence(Qt::CTRL | Qt::Key_Minus), &FillLogGrid::delete_rows);
  row_action(tr("D&uplicate rows"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
             &FillLogGrid::duplicate_rows);
  row_action(tr("Fill &down"), QKeySequence(Qt::CTRL | Qt::Key_D), &FillLogGrid::fill_down);
}

void FillLogGrid::set_log_model(FillLogModel& model) {
  model_ = &model;
  setModel(model_);
}

QAction* FillLogGrid::row_action(const QString& text, const QKeySequence& keys,
                                 void (FillLogGrid::*run)()) {
  auto* action = new QAction(text, this);
  action->setShortcut(keys);
  // The keys fire only while focus is in the grid or its cell editor, so the same keys elsewhere
  // in the window keep their own meaning.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(action, &QAction::triggered, this,
          [this, run] { run_fill_handler([&] { (this->*run)(); }); });
  addAction(action);
  row_actions_.append(action);
  return action;
}

void FillLogGrid::keyPressEvent(QKeyEvent* event) {
  const bool editing = state() == EditingState;
  // The raw clipboard text goes to the model, which reads titles and tab-separated cells from it.
  if (event->matches(QKeySequence::Paste))
    return run_fill_handler(
        [this] { model_->paste(currentIndex(), QApplication::clipboard()->text()); });
  // While a cell is being edited, Delete stays with the editor to remove characters.
  if (event->key() == Qt::Key_Delete && !editing)
    return run_fill_handler([this] { model_->clear(selectionModel()->selectedIndexes()); });
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !editing)
    return move_down();
  QTableView::keyPressEvent(event);
}

void FillLogGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  // SubmitModelCache is the hint Enter gives when it commits a typed cell, so typing then Enter
  // moves down, like Enter on an idle cell.
  if (hint == QAbstractItemDelegate::SubmitModelCache) move_down();
}

// Tab and Backtab pass over the predicted level, which nobody types, and stop at the row's last
// and first cells rather than wrap to another row; Tab on the last leaves the grid.
QModelIndex FillLogGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action != MoveNext && action != MovePrevious)
    return QTableView::moveCursor(action, modifiers);
  const QModelIndex at = currentIndex();
  const int step = action == MoveNext ? 1 : -1;
  int column = at.column() + step;
  // Stepping once more skips the predicted column in either direction.
  if (column == FillLogModel::expected) column += step;
  if (column < 0 || column >= FillLogModel::count) return {};
  return at.siblingAtColumn(column);
}

void FillLogGrid::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addActions(row_actions_);
  menu.exec(event->globalPos());
}

void FillLogGrid::move_down() {
  // Below the model's bottom row the index is invalid, so Enter there stays put.
  const QModelIndex below = currentIndex().siblingAtRow(currentIndex().row() + 1);
  if (below.isValid()) setCurrentIndex(below);
}

QList<int> FillLogGrid::selected_rows() const {
  QList<int> rows;
  // Several cells of one row add that row more than once; the model sorts the rows and drops
  // repeats.
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows << index.row();
  // With nothing selected, the row under the cursor is acted on.
  if (rows.isEmpty() && currentIndex().isValid()) rows << currentIndex().row();
  return rows;
}

void FillLogGrid::insert_row() {
  const QList<int> rows = selected_rows();
  // The new row goes above the topmost selected row; the model ignores a row at or past the log's
  // end.
  if (!rows.isEmpty()) model_->insert_row(*std::min_element(rows.begin(), rows.end()));
}

void FillLogGrid::delete_rows() { model_->remove_rows(selected_rows()); }

void FillLogGrid::duplicate_rows() { model_->duplicate_rows(selected_rows()); }

void FillLogGrid::fill_down() { model_->fill_down(selectionModel()->selectedIndexes()); }

}  // namespace fillmap
