#include "platform/qt/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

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

SystemDialogs system_dialogs;
Dialogs* dialogs_in_force = &system_dialogs;

}  // namespace

void SystemDialogs::beep() { QApplication::beep(); }

void SystemDialogs::error_box(QWidget* parent, const QString& message) {
  show_modal_box(parent, QMessageBox::Critical, QStringLiteral("Error"), message);
}

void SystemDialogs::exception_box(QWidget* parent, const QString& message) {
  show_modal_box(parent, QMessageBox::Critical, QApplication::applicationDisplayName(), message);
}

void SystemDialogs::warning_box(QWidget* parent, const QString& title, const QString& message) {
  show_modal_box(parent, QMessageBox::Warning, title, message);
}

QString SystemDialogs::pdf_file_name(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, "Save as PDF", QDir::home().filePath("FILLMAP.pdf"),
                                      "PDF files (*.pdf)");
}

void SystemDialogs::preview(const Report& report, QWidget* parent) {
  preview_report(report, parent);
}

Dialogs& dialogs() { return *dialogs_in_force; }

void set_dialogs(Dialogs* replacement) {
  dialogs_in_force = replacement ? replacement : &system_dialogs;
}

}  // namespace fillmap
