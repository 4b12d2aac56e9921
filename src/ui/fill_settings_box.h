#pragma once
// The Fill page's settings of the fit, in a group of their own: the fit, the dimensions it may
// free, whether the log's runs share the heel, the level noise in the tank's level unit, the meter
// factor, and the corrections and the uncertainties of the fill's inputs folded away below them,
// with a setting's fault under them. It keeps the settings as typed, so that a tank file saves what
// the user wrote.

#include <QGroupBox>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calibration/table_description.h"
#include "exact/exact.h"
#include "fill/fill_settings.h"
#include "fill/fit.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace fillmap {

class FillSettingsBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit FillSettingsBox(QWidget* parent = nullptr);

  // The settings as typed, and those of them given (not blank).
  const fill::SettingTexts& settings() const { return settings_; }
  fill::SettingTexts given() const;
  void show_settings(const fill::SettingTexts& settings);
  // The tank fitted: its size unit, whose level unit the level noise is typed in, and its shape,
  // whose dimensions alone may be freed.
  void show_tank(const std::string& size_unit, const exact::Tank& tank);
  // A setting's fault, or none.
  void show_refusal(const QString& fault);

 Q_SIGNALS:
  // The user changed a setting.
  void edited();

 private:
  // A setting typed in a field: its label and field, named for its key.
  struct Field {
    fill::FillSetting setting;
    QLabel* label;
    QLineEdit* edit;
  };
  template <typename Value, std::size_t count>
  void add_choice(QFormLayout* form, fill::FillSetting setting,
                  const std::array<Choice<Value>, count>& choices);
  QLineEdit* add_field(fill::FillSetting setting);
  void add_folded(QFormLayout* form, const QString& name, const QString& title,
                  std::initializer_list<fill::FillSetting> settings);
  const Field& field(fill::FillSetting setting) const;
  // The labels, placeholders and the level noise shown in the tank's units.
  void show_units();
  void show_level_noise();

  fill::SettingTexts settings_;
  std::string size_unit_ = size_units[0];

  std::vector<std::pair<fill::FillSetting, QComboBox*>> choice_boxes_;  // the settings of words
  std::vector<std::pair<fill::Dimension, QCheckBox*>> free_boxes_;
  std::vector<Field> fields_;
  QLabel* TextSettingsState = nullptr;
};

}  // namespace fillmap
