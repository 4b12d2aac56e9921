// The soak test: the real window, offscreen, driven by a long run of random user actions: typed
// texts of every kind in every field, clicks on the tabs, the shapes, both buttons and the menu,
// the arrow keys and the wheel, Enter and Escape on the boxes, the preview and the About box
// opened and closed. The run is fixed by its seed, which it prints, so that a failure can be
// replayed. It fails when the program crashes, when an exception reaches Qt's event loop, or
// (in a sanitizer build) at the first sanitizer report.
//
//   fillmap_soak [ACTIONS [SEED]]
//
// ACTIONS defaults to FILLMAP_SOAK_ACTIONS from the environment, or 2000; SEED to 1.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ui/about.h"
#include "ui/application.h"
#include "ui/fillmap0.h"

namespace {

using namespace fillmap;

// An exception that leaves an event handler is a failure: every handler of FILLMAP must catch
// what it raises and show it.
class SoakApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "soak: exception reached the event loop: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "soak: exception reached the event loop\n");
    }
    std::abort();
  }
};

constexpr std::array fields = {"Ed_diameter",   "Ed_length_cyl", "Ed_length_con", "Ed_angle",
                               "Ed_min_signal", "Ed_max_signal", "Ed_points"};
constexpr std::array shapes = {"ShapeSpherical",   "ShapeConical",  "ShapeFlatEnds",
                               "ShapeShallowEnds", "ShapeDeepEnds", "ShapeHemisphericalEnds"};
constexpr std::array valid_texts = {"10", "4", "1", "0", "min", "max", "15"};
// Texts a user may type: numbers that pass, fail their check or overflow a float, keywords in
// and out of their field, words, markup, and nothing at all.
constexpr std::array texts = {"10",        "2",   "0",   "-1",       "0.5",    "30",    "90",
                              "89.999999", "25",  "26",  "1e39",     "1e-40",  "1E-30", "3.4E38",
                              "min",       "max", "Min", " 5 ",      "abc",    "$FF",   "<b>x</b>",
                              "&amp;",     "",    "1,5", "99999999", "-0.0001"};

class Soak {
 public:
  Soak(TForm1& form, long actions, unsigned seed)
      : form_(form), actions_left_(actions), random_(seed) {}

  // What the run met: boxes answered and previews closed.
  long boxes = 0;
  long previews = 0;

  // Runs the next action when the one before has started; once all have run, closes what is
  // open and ends the program.
  void tick() {
    if (pending_) return;
    if (actions_left_ == 0) return finish();
    --actions_left_;
    pending_ = true;
    // Queued, so that an action that opens a modal loop does not hold up the ones after it.
    QTimer::singleShot(0, &form_, [this] {
      pending_ = false;
      act();
    });
  }

 private:
  template <typename Widget = QWidget>
  Widget* find(const char* name) {
    auto* found = form_.findChild<Widget*>(QString::fromLatin1(name));
    if (!found) qFatal("no component %s", name);
    return found;
  }
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  template <typename List>
  auto any(const List& list) {
    return list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))];
  }

  static QPrintPreviewDialog* open_preview() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* preview = qobject_cast<QPrintPreviewDialog*>(window);
          preview && preview->isVisible())
        return preview;
    return nullptr;
  }

  static void type(QWidget* field, const char* text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromLatin1(text));
  }

  void act() {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ++boxes;
      QTest::keyClick(box, pick(2) ? Qt::Key_Return : Qt::Key_Escape);
      return;
    }
    auto* pages = find<QTabWidget>("PageControl1");
    QTabBar* tabs = pages->tabBar();
    switch (pick(12)) {
      case 0:
      case 1:
        type(find(any(fields)), any(texts));
        break;
      case 11:
        // Values that pass for every shape, so that the output page and the preview are reached.
        for (std::size_t i = 0; i < fields.size(); ++i) type(find(fields[i]), valid_texts[i]);
        break;
      case 2:
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pick(tabs->count())).center());
        break;
      case 3:
        QTest::mouseClick(find<QAbstractButton>(any(shapes)), Qt::LeftButton);
        break;
      case 4: {
        QWidget* item = find(any(shapes));
        item->setFocus();
        QTest::keyClick(item,
                        any(std::array{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}));
        break;
      }
      case 5:
        QTest::mouseClick(find<QAbstractButton>(pick(2) ? "BtnCalculate" : "BtnReport"),
                          Qt::LeftButton);
        break;
      case 6: {
        auto* units = find<QComboBox>(pick(2) ? "SizeUnits" : "VolumeUnits");
        units->setCurrentIndex(pick(units->count()));
        break;
      }
      case 7: {
        // "E&xit" would end the run: of the menu, only "&About" is clicked.
        auto* menu = find<QMenuBar>("MainMenu1");
        QAction* about = form_.findChild<QAction*>(QStringLiteral("About1"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(about).center());
        break;
      }
      case 8:
        if (AboutBox->isVisible())
          QTest::mouseClick(AboutBox->findChild<QAbstractButton*>(QStringLiteral("OKButton")),
                            Qt::LeftButton);
        break;
      case 9:
        if (QPrintPreviewDialog* preview = open_preview()) {
          ++previews;
          preview->close();
        }
        break;
      case 10: {
        const QPoint at = tabs->tabRect(pick(tabs->count())).center();
        QWheelEvent wheel(at, tabs->mapToGlobal(at), {}, {0, pick(2) ? 120 : -120}, Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs, &wheel);
        break;
      }
    }
  }

  void finish() {
    if (QWidget* box = QApplication::activeModalWidget())
      QTest::keyClick(box, Qt::Key_Escape);
    else if (QPrintPreviewDialog* preview = open_preview())
      preview->close();
    else
      QApplication::quit();
  }

  TForm1& form_;
  long actions_left_;
  std::mt19937 random_;
  bool pending_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  SoakApplication application(argc, argv);
  const char* wanted = argc > 1 ? argv[1] : std::getenv("FILLMAP_SOAK_ACTIONS");
  const long actions = wanted ? std::atol(wanted) : 2000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  std::printf("soak: %ld actions, seed %u\n", actions, seed);
  std::fflush(stdout);
  const int status = run_program([&] {
    Soak soak(*Form1, actions, seed);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] { soak.tick(); });
    driver.start(0);
    const int end = QApplication::exec();
    std::printf("soak: done, %ld boxes answered, %ld previews closed\n", soak.boxes, soak.previews);
    return end;
  });
  return status;
}
