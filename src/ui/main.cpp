// FILLMAP: the level-to-volume calibration of a tank for a level monitor, in one window.

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "ui/application.h"
#include "vocabulary/version.h"

namespace {

constexpr int exit_usage = 64;

// The options Qt itself takes from the command line. They are declared here so that --help lists
// them and the parser accepts them; QApplication then reads them and takes them out.
QList<QCommandLineOption> qt_options() {
  const auto option = [](const char* name, const char* description, const char* value = "") {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                              QString::fromLatin1(value));
  };
  return {
      option("platform", "Window system: xcb (X11), wayland or offscreen, with its options.",
             "name[:options]"),
      option("display", "X11 display to open the window on.", "host:screen"),
      option("geometry", "Size and position of the main window on X11.", "WxH+X+Y"),
      option("qwindowgeometry", "Size and position of the main window.", "WxH+X+Y"),
      option("qwindowtitle", "Title of the main window.", "title"),
      option("qwindowicon", "Icon of the main window.", "file"),
      option("style", "Widget style, such as Fusion or Windows.", "style"),
      option("stylesheet", "Qt style sheet to apply to the window.", "file"),
      option("reverse", "Lays out the window from right to left."),
      option("platformtheme", "Platform theme for dialogs and icons.", "theme"),
      option("plugin", "Additional input plugin to load.", "plugin"),
      option("session", "Session to restore, as the session manager passes it.", "session"),
  };
}

QStringList arguments_of(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  // The command line is read before the application object exists, so that --help and --version
  // answer without a display.
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Works out the level-to-volume calibration of a tank for a level monitor in a window:\n"
      "ZERO, SPAN and the normalized linearisation table, and its one-page report."));
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Displays the version."));
  parser.addOptions({help, version});
  parser.addOptions(qt_options());
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("Tank file (.fillmap) to open at start."),
                               QStringLiteral("[file]"));
  const bool parsed = parser.parse(arguments_of(argc, argv));
  if (!parsed || parser.positionalArguments().size() > 1) {
    const QString error =
        parsed ? QStringLiteral("Only one tank file can be opened.") : parser.errorText();
    std::fprintf(stderr, "fillmap: %s\nTry 'fillmap --help'.\n", qPrintable(error));
    return exit_usage;
  }
  if (parser.isSet(help)) {
    // Without an application object the parser cannot know the program's name.
    QString text = parser.helpText();
    std::fputs(
        qPrintable(text.replace(QStringLiteral("<executable_name>"), QStringLiteral("fillmap"))),
        stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("fillmap %s\n", fillmap::fillmap_version);
    return 0;
  }
  // Ties the window to its desktop entry, for its icon in the task bar on Wayland.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.fillmap.fillmap"));
  QApplication application(argc, argv);
  return fillmap::run_program(&QApplication::exec, parser.positionalArguments().value(0));
}
