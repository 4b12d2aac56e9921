#pragma once
// The cells of a grid of the table draw their texts without the leading blanks. The stored texts
// are right-justified to 11 characters, wider than the Point column; right-aligned, they look
// the same without the blanks, and the digits stay in view.

#include <QStyledItemDelegate>

namespace fillmap {

class GridCells final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = option->text.trimmed();
  }
};

}  // namespace fillmap
