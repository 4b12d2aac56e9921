// The yardstick for the window program's start: a bare Qt Widgets window of the main window's
// size with one label of text and one SVG picture, started and shown the same way. Like FILLMAP
// it starts the platform's text machinery and the SVG renderer, so that what both pay is not
// counted against FILLMAP.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

#include "harness.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(648, 463);
  QLabel text(QStringLiteral("Tank level-to-volume calibration"), &window);
  text.move(16, 16);
  QSvgRenderer renderer(QStringLiteral(PICTURE));
  QPixmap drawn(renderer.defaultSize());
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  QLabel picture(&window);
  picture.setPixmap(drawn);
  picture.setGeometry(16, 48, drawn.width(), drawn.height());
  window.show();
  return exec_until_idle(application);
}
