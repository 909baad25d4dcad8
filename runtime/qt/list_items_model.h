// The items of a list control as a Qt model. The list control keeps its items; the view
// reads each one as it draws it, so a saying of thousands of lines is held only once.
#pragma once

#include <QAbstractListModel>

#include "forms/controls.h"

namespace rt::qt {

class ListItemsModel : public QAbstractListModel {
 public:
  ListItemsModel(const forms::ListBox& list, QObject* parent);

  int rowCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The list control tells of each change after making it.
  void cleared();
  void appended();

 private:
  const forms::ListBox& list_;
  int rows_ = 0;  // the rows the view has been told of
};

}  // namespace rt::qt
