#pragma once
// The calibration's details on the Fill page: the tank, the place, the instrument, the meter, the
// operator, the date of the fill and the liquid, typed as the fill report prints them and kept
// with the fill in the tank file. Folded away until asked for, so that the log's grid keeps the
// page's height.

#include <QWidget>
#include <utility>
#include <vector>

#include "fill/fill_record.h"

class QLineEdit;

namespace fillmap {

class CalibrationDetails : public QWidget {
  Q_OBJECT

 public:
  explicit CalibrationDetails(QWidget* parent = nullptr);

  // The details typed, each exactly as typed; an empty field is left out.
  fill::DetailTexts details() const;
  // Shows `details`, the fields of those missing empty; nothing counts as edited.
  void show_details(const fill::DetailTexts& details);

 Q_SIGNALS:
  // The user typed in a field.
  void edited();

 private:
  std::vector<std::pair<const char*, QLineEdit*>> fields_;
};

}  // namespace fillmap
