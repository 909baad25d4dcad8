/*
 * Keeps its own row count, changed only between Qt's begin and end calls, while the text is
 * fetched from the list control when the view asks.
 */
#include "qt/list_items_model.h"

#include "qt/qt_window.h"

namespace rt::qt {

ListItemsModel::ListItemsModel(const forms::ListBox& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {}

int ListItemsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant ListItemsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
  return toQString(list_.items()[static_cast<std::size_t>(index.row())]);
}

void ListItemsModel::cleared() {
  beginResetModel();
  rows_ = 0;
  endResetModel();
}

void ListItemsModel::appended() {
  // The new row's index is the old count: with three rows, row 3 is announced before the count
  // becomes 4.
  beginInsertRows(QModelIndex(), rows_, rows_);
  ++rows_;
  endInsertRows();
}

}  // namespace rt::qt
