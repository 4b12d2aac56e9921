/*
 * Implements the real dialogs on Qt's message boxes, input dialog and file dialogs, and keeps the
 * seam through which the window reaches them. Each box is built on the stack and run with exec, so
 * a call blocks until the user answers and leaves no window behind. dialogs() dereferences a
 * pointer that starts at a file-level SystemDialogs and that set_dialogs resets to it on nullptr,
 * so it never points nowhere.
 */
#include "platform/qt/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/qt/report_preview.h"

namespace fillmap {

namespace {

void show_modal_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                    const QString& message) {
  QMessageBox box(icon, title, message, QMessageBox::Ok, parent);
  // A message repeats what the user typed, which is shown as typed, never as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// The suffix of a file-dialog filter's first pattern: "csv" for "CSV files (*.csv)".
QString suffix_of(const QString& filter) {
  // Built once. The first "*.ext" in the text is taken: "Tank files (*.fillmap);;CSV files
  // (*.csv)" gives "fillmap". A filter without a pattern gives an empty suffix, and the dialog
  // then adds none.
  static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
  return pattern.match(filter).captured(1);
}

// Lives for the whole program, so the fallback that set_dialogs returns to is always valid.
SystemDialogs system_dialogs;
Dialogs* dialogs_in_force = &system_dialogs;

}  // namespace

void SystemDialogs::beep() { QApplication::beep(); }

void SystemDialogs::error_box(QWidget* parent, const QString& message) {
  show_modal_box(parent, QMessageBox::Critical, QStringLiteral("Error"), message);
}

void SystemDialogs::exception_box(QWidget* parent, const QString& message) {
  // Unlike error_box, titled with the application's display name instead of "Error".
  show_modal_box(parent, QMessageBox::Critical, QApplication::applicationDisplayName(), message);
}

void SystemDialogs::warning_box(QWidget* parent, const QString& title, const QString& message) {
  show_modal_box(parent, QMessageBox::Warning, title, message);
}

QString SystemDialogs::ask_text(QWidget* parent, const QString& title, const QString& label,
                                const QString& text) {
  return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text);
}

Dialogs::SaveAnswer SystemDialogs::ask_save(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  // Each answer has its letter, as the window's other buttons do.
  box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
  // Any result other than Save or Discard, Cancel or Escape among them, counts as cancel.
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveAnswer::save;
    case QMessageBox::Discard:
      return SaveAnswer::discard;
    default:
      return SaveAnswer::cancel;
  }
}

bool SystemDialogs::confirm(QWidget* parent, const QString& question, const QString& action) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                  QMessageBox::NoButton, parent);
  // Only a click on this button makes clickedButton equal to it; Cancel, Escape or closing the box
  // gives false.
  QPushButton* chosen = box.addButton(action, QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == chosen;
}

QString SystemDialogs::pdf_file_name(QWidget* parent, const QString& name) {
  // The offered path is the home folder plus the name with ".pdf"; cancelling gives an empty
  // string.
  return QFileDialog::getSaveFileName(parent, "Save as PDF", QDir::home().filePath(name + ".pdf"),
                                      "PDF files (*.pdf)");
}

QString SystemDialogs::open_file_name(QWidget* parent, const QString& title,
                                      const QString& filters) {
  return QFileDialog::getOpenFileName(parent, title, QString(), filters);
}

QString SystemDialogs::save_file_name(QWidget* parent, const QString& title,
                                      const QString& suggested, const QString& filters) {
  QFileDialog dialog(parent, title, suggested, filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix_of(filters));
  // The lambda holds the dialog by reference. That is valid because the dialog is also the
  // connection's context, so the connection ends when the dialog does. Choosing another filter
  // changes the suffix, so "report" is saved as "report.csv" when the CSV filter is chosen.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& filter) { dialog.setDefaultSuffix(suffix_of(filter)); });
  // A rejected dialog, or an empty selection through value(0), gives an empty string, which
  // callers read as cancel.
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void SystemDialogs::preview(const Report& report, QWidget* parent, const QString& name) {
  preview_report(report, parent, name);
}

Dialogs& dialogs() { return *dialogs_in_force; }

void set_dialogs(Dialogs* replacement) {
  dialogs_in_force = replacement ? replacement : &system_dialogs;
}

}  // namespace fillmap
