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

namespace {

using fill::FillSetting;

// A setting's key as the names of its widgets end: "level_noise" gives "LevelNoise".
QString camel_case(const char* key) {
  QString name;
  bool capital = true;
  for (const char* c = key; *c != '\0'; ++c) {
    if (*c == '_') {
      capital = true;
      continue;
    }
    name += capital ? QChar::fromLatin1(*c).toUpper() : QChar::fromLatin1(*c);
    capital = false;
  }
  return name;
}

// A setting's label as the page shows it: its access key marked, its unit after it.
QString label_text(const fill::SettingDescription& setting, const std::string& size_unit) {
  QString label = QString::fromLatin1(setting.label);
  if (setting.access_key != 0)
    label.insert(label.indexOf(QChar::fromLatin1(setting.access_key)), u'&');
  const std::string unit = fill::unit_text(setting.unit, size_unit);
  if (!unit.empty()) label += QStringLiteral(" (") + qtext(unit) + u')';
  return label + u':';
}

}  // namespace

// A setting of words chosen from a list, named for its key ("FitChoice"), its help its tip.
template <typename Value, std::size_t count>
void FillSettingsBox::add_choice(QFormLayout* form, FillSetting setting,
                                 const std::array<Choice<Value>, count>& choices) {
  const fill::SettingDescription& description = fill::setting_description(setting);
  auto* box = new QComboBox(this);
  box->setObjectName(camel_case(description.key) + QStringLiteral("Choice"));
  offer(box, choices);
  box->setToolTip(QString::fromLatin1(description.help));
  form->addRow(label_text(description, size_unit_), box);
  choice_boxes_.emplace_back(setting, box);
  connect(box, &QComboBox::activated, this, [this, setting, box] {
    settings_[fill::setting_key(setting)] = box->currentData().toString().toStdString();
    Q_EMIT edited();
  });
}

FillSettingsBox::FillSettingsBox(QWidget* parent) : QGroupBox(tr("Fit"), parent) {
  auto* form = new QFormLayout(this);
  add_choice(form, FillSetting::fit, fill::fit_mode_choices);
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
      settings_[fill::setting_key(FillSetting::free)] = words;
      Q_EMIT edited();
    });
  }
  form->addRow(label_text(fill::setting_description(FillSetting::free), size_unit_), free);
  add_choice(form, FillSetting::runs, fill::runs_choices);

  // The two numbers most fills set share a row, which leaves the log's grid the height. It spans
  // the form, so that its long label does not widen the column of the short ones above it: the
  // side is then as narrow as the Free boxes, and the results beside it have the room.
  auto* numbers = new QHBoxLayout;
  for (const FillSetting setting : {FillSetting::level_noise, FillSetting::meter_factor}) {
    QLineEdit* edit = add_field(setting);
    numbers->addWidget(field(setting).label);
    numbers->addWidget(edit);
  }
  form->addRow(numbers);

  // Few fills need the corrections or the uncertainties of what they are made of.
  add_folded(
      form, QStringLiteral("Corrections"), tr("Corrections"),
      {FillSetting::reference_temperature, FillSetting::liquid, FillSetting::shell_expansion});
  add_folded(form, QStringLiteral("Uncertainty"), tr("Uncertainty"),
             {FillSetting::meter_uncertainty, FillSetting::meter_factor_uncertainty,
              FillSetting::meter_temperature_uncertainty, FillSetting::tank_temperature_uncertainty,
              FillSetting::shell_expansion_uncertainty});
  TextSettingsState = fault_label(this);
  TextSettingsState->setObjectName(QStringLiteral("TextSettingsState"));
  form->addRow(TextSettingsState);
  show_units();
}

// The settings' fields in a panel folded away under a button until asked for, the button named
// "Btn" and the panel "Panel" followed by `name`. The button comes before the fields, so that Tab
// goes from it into them.
void FillSettingsBox::add_folded(QFormLayout* form, const QString& name, const QString& title,
                                 std::initializer_list<FillSetting> settings) {
  auto* folded = new QWidget(this);
  folded->setObjectName(QStringLiteral("Panel") + name);
  QToolButton* unfold = fold_button(this, title, folded);
  unfold->setObjectName(QStringLiteral("Btn") + name);
  auto* fields = new QFormLayout(folded);
  fields->setContentsMargins(12, 0, 0, 0);
  for (const FillSetting setting : settings) {
    QLineEdit* edit = add_field(setting);
    fields->addRow(field(setting).label, edit);
  }
  form->addRow(unfold);
  form->addRow(folded);
}

// The field of a setting typed as text, kept as typed; the level noise is typed in the level
// unit, which its label names, and kept in the size unit.
QLineEdit* FillSettingsBox::add_field(FillSetting setting) {
  const fill::SettingDescription& description = fill::setting_description(setting);
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("Ed") + camel_case(description.key));
  edit->setToolTip(QString::fromLatin1(description.help));
  auto* label = new QLabel(this);
  label->setObjectName(QStringLiteral("Lb") + camel_case(description.key));
  label->setBuddy(edit);
  fields_.push_back({setting, label, edit});
  connect(edit, &QLineEdit::textEdited, this, [this, setting](const QString& typed) {
    settings_[fill::setting_key(setting)] =
        setting == FillSetting::level_noise
            ? fill::level_noise_setting_text(typed.toStdString(), size_unit_, decimal_separator())
            : typed.toStdString();
    Q_EMIT edited();
  });
  return edit;
}

const FillSettingsBox::Field& FillSettingsBox::field(FillSetting setting) const {
  return *std::find_if(fields_.begin(), fields_.end(),
                       [setting](const Field& one) { return one.setting == setting; });
}

void FillSettingsBox::show_tank(const std::string& size_unit, const exact::Tank& tank) {
  size_unit_ = size_unit;
  for (const auto& [dimension, box] : free_boxes_) box->setEnabled(fill::can_free(tank, dimension));
  show_units();
}

void FillSettingsBox::show_settings(const fill::SettingTexts& settings) {
  settings_ = settings;
  const auto setting = [this](FillSetting name) {
    const auto found = settings_.find(fill::setting_key(name));
    return found == settings_.end() ? QString() : qtext(found->second);
  };
  for (const auto& [name, box] : choice_boxes_)
    box->setCurrentIndex(std::max(box->findData(setting(name).trimmed()), 0));
  const QStringList free = setting(FillSetting::free).split(',');
  for (const auto& [dimension, box] : free_boxes_)
    box->setChecked(
        free.contains(QString::fromLatin1(word_of(fill::dimension_choices, dimension))));
  for (const Field& one : fields_) one.edit->setText(setting(one.setting));
  show_level_noise();
}

void FillSettingsBox::show_units() {
  for (const Field& one : fields_) {
    const fill::SettingDescription& description = fill::setting_description(one.setting);
    one.label->setText(label_text(description, size_unit_));
    one.edit->setPlaceholderText(
        qtext(fill::start_text(description, size_unit_, decimal_separator())));
  }
  show_level_noise();
}

// The level noise in the level unit of the tank's size unit.
void FillSettingsBox::show_level_noise() {
  const auto found = settings_.find(fill::setting_key(FillSetting::level_noise));
  field(FillSetting::level_noise)
      .edit->setText(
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
