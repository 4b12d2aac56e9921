/*
 * Builds a foldable panel with one labelled line edit per calibration detail, and converts between
 * those fields and the detail texts keyed by detail key.
 */
#include "ui/calibration_details.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/page_parts.h"

namespace fillmap {

CalibrationDetails::CalibrationDetails(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* folded = new QWidget(this);
  folded->setObjectName(QStringLiteral("PanelDetails"));
  auto* form = new QFormLayout(folded);
  form->setContentsMargins(12, 0, 0, 0);
  // Rows follow the order of fill::calibration_details, and fields_ keeps each key with its field
  // in the same order.
  for (const fill::Detail& detail : fill::calibration_details) {
    auto* field = new QLineEdit(folded);
    field->setObjectName(QStringLiteral("EdDetail_") + QString::fromLatin1(detail.key));
    auto* label = new QLabel(tr(detail.label) + ':', folded);
    label->setBuddy(field);
    form->addRow(label, field);
    fields_.emplace_back(detail.key, field);
    // textEdited fires only when the user types, so filling the fields through show_details emits
    // no edited.
    connect(field, &QLineEdit::textEdited, this, &CalibrationDetails::edited);
  }
  QToolButton* unfold = fold_button(this, tr("Calibration details"), folded);
  unfold->setObjectName(QStringLiteral("BtnDetails"));
  layout->addWidget(unfold);
  layout->addWidget(folded);
}

fill::DetailTexts CalibrationDetails::details() const {
  fill::DetailTexts typed;
  for (const auto& [key, field] : fields_)
    if (!field->text().isEmpty()) typed[key] = field->text().toStdString();
  return typed;
}

void CalibrationDetails::show_details(const fill::DetailTexts& details) {
  for (const auto& [key, field] : fields_) {
    const auto found = details.find(key);
    // A key with no entry in details empties its field.
    field->setText(found == details.end() ? QString() : QString::fromStdString(found->second));
  }
}

}  // namespace fillmap
