#include "ui/fill_settings_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "platform/qt/qtext.h"
#include "ui/page_parts.h"

namespace fillmap {

FillSettingsBox::FillSettingsBox(QWidget* parent) : QGroupBox(tr("Fit"), parent) {
  auto* form = new QFormLayout(this);
  FitChoice = new QComboBox(this);
  FitChoice->setObjectName(QStringLiteral("FitChoice"));
  offer(FitChoice, fill::fit_mode_choices);
  form->addRow(tr("Fi&t:"), FitChoice);
  connect(FitChoice, &QComboBox::activated, this, [this] {
    settings_[fill::fit_setting] = FitChoice->currentData().toString().toStdString();
    Q_EMIT edited();
  });
  auto* free = new QHBoxLayout;
  for (const Choice<fill::Dimension>& dimension : fill::dimension_choices) {
    auto* box = new QCheckBox(QString::fromLatin1(dimension.word), this);
    box->setObjectName(QStringLiteral("Free_") + QString::fromLatin1(dimension.word));
    box->setToolTip(QString::fromLatin1(dimension.meaning));
    free->addWidget(box);
    free_boxes_.emplace_back(dimension.value, box);
    connect(box, &QCheckBox::clicked, this, [this] {
      std::string words;
      for (const auto& [freed, checked] : free_boxes_)
        if (checked->isChecked() && checked->isEnabled()) {
          if (!words.empty()) words += ',';
          words += word_of(fill::dimension_choices, freed);
        }
      settings_[fill::free_setting] = words;
      Q_EMIT edited();
    });
  }
  form->addRow(tr("Free:"), free);
  const auto edit = [&](QLineEdit*& field, const char* name, const char* object,
                        const QString& placeholder) {
    field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(object));
    field->setPlaceholderText(placeholder);
    connect_setting(field, name);
  };
  // The two numbers most fills set share a row, which leaves the log's grid the height.
  // The level noise is typed in the level unit, which its label names; the setting keeps it in
  // the size unit.
  EdLevelNoise = new QLineEdit(this);
  EdLevelNoise->setObjectName(QStringLiteral("EdLevelNoise"));
  EdLevelNoise->setPlaceholderText(QStringLiteral("5"));
  connect(EdLevelNoise, &QLineEdit::textEdited, this, [this](const QString& typed) {
    settings_[fill::level_noise_setting] =
        fill::level_noise_setting_text(typed.toStdString(), size_unit_, decimal_separator());
    Q_EMIT edited();
  });
  edit(EdMeterFactor, fill::meter_factor_setting, "EdMeterFactor", QStringLiteral("1"));
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(EdLevelNoise);
  auto* meter_label = new QLabel(tr("&Meter factor:"), this);
  meter_label->setBuddy(EdMeterFactor);
  numbers->addWidget(meter_label);
  numbers->addWidget(EdMeterFactor);
  LbLevelNoise = new QLabel(this);
  LbLevelNoise->setObjectName(QStringLiteral("LbLevelNoise"));
  LbLevelNoise->setBuddy(EdLevelNoise);
  form->addRow(LbLevelNoise, numbers);
  show_level_noise();

  // The corrections are needed for few fills: folded away until asked for.
  auto* corrections = new QToolButton(this);
  corrections->setObjectName(QStringLiteral("BtnCorrections"));
  corrections->setText(tr("Corrections"));
  corrections->setCheckable(true);
  corrections->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  corrections->setArrowType(Qt::RightArrow);
  corrections->setAutoRaise(true);
  form->addRow(corrections);
  auto* folded = new QWidget(this);
  folded->setObjectName(QStringLiteral("PanelCorrections"));
  auto* folded_form = new QFormLayout(folded);
  folded_form->setContentsMargins(12, 0, 0, 0);
  edit(EdReferenceTemperature, fill::reference_temperature_setting, "EdReferenceTemperature",
       QStringLiteral("15"));
  folded_form->addRow(tr("Reference temperat&ure (\u00b0C):"), EdReferenceTemperature);
  edit(EdLiquid, fill::liquid_setting, "EdLiquid", QString::fromLatin1(fill::water_word));
  EdLiquid->setToolTip(tr("water, none, or the liquid's cubic expansion per kelvin"));
  folded_form->addRow(tr("&Liquid:"), EdLiquid);
  edit(EdShellExpansion, fill::shell_expansion_setting, "EdShellExpansion",
       QStringLiteral("12e-6"));
  folded_form->addRow(tr("S&hell expansion (per K):"), EdShellExpansion);
  folded->hide();
  form->addRow(folded);
  connect(corrections, &QToolButton::toggled, this, [corrections, folded](bool open) {
    corrections->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    folded->setVisible(open);
  });
  TextSettingsState = fault_label(this);
  TextSettingsState->setObjectName(QStringLiteral("TextSettingsState"));
  form->addRow(TextSettingsState);
}

void FillSettingsBox::connect_setting(QLineEdit* edit, const char* name) {
  connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& typed) {
    settings_[name] = typed.toStdString();
    Q_EMIT edited();
  });
}

void FillSettingsBox::show_tank(const std::string& size_unit, const exact::Tank& tank) {
  size_unit_ = size_unit;
  for (const auto& [dimension, box] : free_boxes_) box->setEnabled(fill::can_free(tank, dimension));
  show_level_noise();
}

void FillSettingsBox::show_settings(const fill::SettingTexts& settings) {
  settings_ = settings;
  const auto setting = [this](const char* name) {
    const auto found = settings_.find(name);
    return found == settings_.end() ? QString() : qtext(found->second);
  };
  FitChoice->setCurrentIndex(
      std::max(FitChoice->findData(setting(fill::fit_setting).trimmed()), 0));
  const QStringList free = setting(fill::free_setting).split(',');
  for (const auto& [dimension, box] : free_boxes_)
    box->setChecked(
        free.contains(QString::fromLatin1(word_of(fill::dimension_choices, dimension))));
  const std::pair<QLineEdit*, const char*> fields[] = {
      {EdMeterFactor, fill::meter_factor_setting},
      {EdReferenceTemperature, fill::reference_temperature_setting},
      {EdLiquid, fill::liquid_setting},
      {EdShellExpansion, fill::shell_expansion_setting}};
  for (const auto& [field, name] : fields) field->setText(setting(name));
  show_level_noise();
}

// The level noise in the level unit of the tank's size unit, under a label that names it.
void FillSettingsBox::show_level_noise() {
  const fill::LevelUnit unit = fill::level_unit(size_unit_);
  LbLevelNoise->setText(tr("Level &noise (%1):").arg(QString::fromLatin1(unit.name)));
  const auto found = settings_.find(fill::level_noise_setting);
  EdLevelNoise->setText(
      found == settings_.end()
          ? QString()
          : qtext(fill::level_noise_shown(found->second, size_unit_, decimal_separator())));
}

fill::SettingTexts FillSettingsBox::given() const {
  fill::SettingTexts settings;
  for (const auto& [name, value] : settings_)
    if (!fill::without_blanks(value).empty()) settings[name] = value;
  return settings;
}

void FillSettingsBox::show_refusal(const QString& fault) { show_fault(TextSettingsState, fault); }

}  // namespace fillmap
