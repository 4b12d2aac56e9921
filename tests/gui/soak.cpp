// The soak test: the real window, offscreen, driven by a long run of random user actions: typed
// texts of every kind in every field, clicks on the tabs, the shapes, both buttons and the menu,
// the arrow keys and the wheel, Enter and Escape on the boxes, the preview and the About box
// opened and closed; the File menu opening and saving tanks (good, broken, truncated, newer,
// missing, unwritable, cancelled) and its recent tanks; the Output page's table copied and
// saved; the Chart page's lists, its other table's buttons, and both charts under the mouse, the
// wheel and the keys, copied and saved from their context menus; the Fill page's log typed into,
// pasted into (now and then 10,000 rows), cleared, excluded, undone and redone, imported and
// exported, fills planned and plans used, the fit, the free dimensions and the settings changed,
// the fitted table copied and saved, the fill report previewed, and the residual chart worked
// as the others. The run is fixed by its seed, which it prints, so that a
// failure can be replayed; at the end it prints how often each kind of action ran. It fails when
// the program crashes, when an exception reaches Qt's event loop, or (in a sanitizer build) at the
// first sanitizer report.
//
//   fillmap_soak [ACTIONS [SEED]]
//
// ACTIONS defaults to FILLMAP_SOAK_ACTIONS from the environment, or 2000; SEED to 1.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calibration/tank_file.h"
#include "platform/qt/dialogs.h"
#include "ui/about.h"
#include "ui/application.h"
#include "ui/fill_log_model.h"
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
// Heads from a data sheet as a user may type them after "Other…": good ones, ones that close no
// head or belong to the other dished shape, and words of no form of ends.
constexpr std::array ends_texts = {"torispherical:0.8,0.1",
                                   "torispherical:1,0.06",
                                   "torispherical:0.5,0.5",
                                   "torispherical:1e39,0.1",
                                   "torispherical:",
                                   "ellipsoidal:0.2",
                                   "ellipsoidal:0.6",
                                   "ellipsoidal:-0.1",
                                   "ellipsoidal:nan",
                                   "din28011",
                                   "din28013",
                                   "abc",
                                   ""};

// The Fill page's settings, and what is pasted into its log: rows with titles and without, with
// either separator, junk, and the 10,000 rows of fill_rows().
constexpr std::array fill_settings = {"EdLevelNoise", "EdMeterFactor", "EdReferenceTemperature",
                                      "EdLiquid", "EdShellExpansion"};
constexpr std::array pastes = {"level\tvolume\n0.1\t0\n0.4\t1\n0.8\t2\n1.2\t3\n1.5\t4\n",
                               "0,2\t0,5\n0,6\t1,5\n",
                               "added\tlevel\trun\texclude\n1\t0.3\ta\t1\n2\t0.9\tb\tyes\n",
                               "abc\t\t\t\t\t\t\t\t\n\n\t<b>x</b>\n",
                               "1e39\t-1\n",
                               ""};
QString fill_rows() {
  QString rows = QStringLiteral("level\tvolume\n");
  for (int row = 0; row < 10000; ++row)
    rows += QString::number(row * 0.0002) + '\t' + QString::number(row * 0.001) + '\n';
  return rows;
}
// The Fill page's buttons and boxes besides the log: the results' and the fit's, Import and
// Export, each of which answers a dialog or opens the preview.
constexpr std::array fill_buttons = {
    "BtnReportFill", "BtnCopyFitted", "BtnSaveFitted", "BtnImportLog", "BtnExportLog",
    "Free_diameter", "Free_length",   "Free_angle",    "Free_cone",    "BtnCorrections"};
// What is typed as the plan's number of readings: in range, at its ends, beyond them, not a number.
constexpr std::array plan_steps = {"12", "3", "200", "2", "201", "0", "abc", ""};
constexpr std::array fill_keys = {Qt::Key_Delete, Qt::Key_Space, Qt::Key_Return,
                                  Qt::Key_Tab,    Qt::Key_Down,  Qt::Key_Up};

constexpr std::array chart_lists = {"EndsChoice", "VolumesChoice", "PointsChoice"};
constexpr std::array other_table_buttons = {"BtnCopyOther", "BtnSaveOther", "BtnReportOther"};
constexpr std::array charts = {"ChartOutput", "ChartError"};
constexpr std::array chart_keys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                   Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown,
                                   Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Escape};
constexpr std::array list_keys = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                  Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};

// The tank files of the run's folder that the open dialog offers besides the ones the window
// saves ("tank.fillmap", "pump.fillmap"): each a way a tank file can fail to open.
const QByteArray broken_json = R"({"fillmap": 1, "shape": 3, "diameter": )";
const QByteArray newer_format = R"({"fillmap": 2, "shape": 0})";
// A good tank file as the program writes it, and the same cut off half way.
QByteArray good_tank() {
  TankTexts tank;
  tank.shape = shape_deep_ends;
  tank.fields[ParameterField::length_cyl] = "5";
  tank.fields[ParameterField::angle] = "30";
  tank.ends = "din28013";
  return QByteArray::fromStdString(tank_file_contents(tank));
}
QByteArray truncated_tank() { return good_tank().left(good_tank().size() / 2); }

// What the open dialog answers: a saved tank, a file of each fault, a file that is no tank, a
// folder, or nothing (cancelled).
constexpr std::array open_answers = {"tank.fillmap",
                                     "pump.fillmap",
                                     "broken.fillmap",
                                     "truncated.fillmap",
                                     "newer.fillmap",
                                     "missing.fillmap",
                                     "table.csv",
                                     ".",
                                     ""};

// The window's dialogs, but for the file dialogs, which the soak answers itself from its folder.
class Soak final : public SystemDialogs {
 public:
  Soak(TForm1& form, long actions, unsigned seed, const QString& folder)
      : form_(form), actions_left_(actions), random_(seed), folder_(folder) {
    write("tank.fillmap", good_tank());
    write("broken.fillmap", broken_json);
    write("truncated.fillmap", truncated_tank());
    write("newer.fillmap", newer_format);
  }

  // How often each kind of action ran, by its name.
  std::map<std::string, long> counts;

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

  // During the run the window's own box asks, and a later action answers it; at the end the
  // edited log is let go, as nothing is left to answer a box.
  SaveAnswer ask_save(QWidget* parent, const QString& question) override {
    return finishing_ ? SaveAnswer::discard : SystemDialogs::ask_save(parent, question);
  }

  QString open_file_name(QWidget*, const QString&, const QString&) override {
    const QString name = QString::fromLatin1(any(open_answers));
    ran("open dialog answers " + (name.isEmpty() ? "cancel" : name.toStdString()));
    return name.isEmpty() ? name : path(name);
  }

  // A name in the folder of the suggested name or "pump" with one of the offered suffixes, a
  // name in a folder that does not exist, the folder itself, or nothing (cancelled).
  QString save_file_name(QWidget*, const QString&, const QString& suggested,
                         const QString& filters) override {
    static const QRegularExpression suffix(QStringLiteral(R"(\*\.(\w+))"));
    QStringList suffixes;
    for (const QRegularExpressionMatch& match : suffix.globalMatch(filters))
      suffixes << match.captured(1);
    const QString base = pick(2) ? QFileInfo(suggested).completeBaseName() : "pump";
    const QString name = base + '.' + suffixes.value(pick(static_cast<int>(suffixes.size())));
    const std::array<std::pair<const char*, QString>, 4> answers = {
        {{"a name", name},
         {"a name in no folder", "no folder/" + name},
         {"the folder itself", "."},
         {"cancel", ""}}};
    const auto& [kind, answer] = any(answers);
    ran(std::string("save dialog answers ") + kind);
    return answer.isEmpty() ? answer : path(answer);
  }

 private:
  template <typename Widget = QWidget>
  Widget* find(const char* name) {
    auto* found = form_.findChild<Widget*>(QString::fromLatin1(name));
    if (!found) qFatal("no component %s", name);
    return found;
  }
  // Every draw is a statement of its own or in braces, never one of several arguments, whose order
  // the compilers choose: a seed replays the same run whatever built it.
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  template <typename List>
  typename List::value_type any(const List& list) {
    return list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))];
  }
  // A point of `widget`, up to `margin` pixels beyond its edges.
  QPoint anywhere(const QWidget* widget, int margin = 0) {
    return {pick(widget->width() + 2 * margin) - margin,
            pick(widget->height() + 2 * margin) - margin};
  }
  // Counts an action of `kind`; with FILLMAP_SOAK_TRACE set, also names it as it runs, so that
  // a replayed failure shows the actions that led to it.
  void ran(const std::string& kind) {
    ++counts[kind];
    if (trace_) std::fprintf(stderr, "soak: %s\n", kind.c_str());
  }

  QString path(const QString& name) const { return QDir(folder_).filePath(name); }
  void write(const char* name, const QByteArray& contents) const {
    QFile file(path(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
      qFatal("cannot write %s", name);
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

  static void send_wheel(QWidget* target, QPoint at, QPoint delta,
                         Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(at, target->mapToGlobal(at), {}, delta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
  }

  // An open menu or list is answered first, then a modal box; otherwise a new action is drawn.
  void act() {
    if (QWidget* popup = QApplication::activePopupWidget()) return answer_popup(popup);
    if (QWidget* box = QApplication::activeModalWidget()) return answer_box(box);
    struct Action {
      int weight;
      void (Soak::*run)();
    };
    static constexpr Action actions[] = {{2, &Soak::type_text},
                                         {1, &Soak::type_valid_values},
                                         {1, &Soak::click_tab},
                                         {1, &Soak::click_shape},
                                         {1, &Soak::arrow_on_shape},
                                         {1, &Soak::click_button},
                                         {1, &Soak::choose_units},
                                         {1, &Soak::open_about},
                                         {1, &Soak::close_about},
                                         {1, &Soak::close_preview},
                                         {1, &Soak::wheel_on_tabs},
                                         {3, &Soak::open_file_menu},
                                         {1, &Soak::change_tank_file},
                                         {1, &Soak::output_context_menu},
                                         {1, &Soak::output_copy},
                                         {2, &Soak::choose_in_list},
                                         {2, &Soak::click_other_table_button},
                                         {1, &Soak::chart_context_menu},
                                         {1, &Soak::chart_copy},
                                         {3, &Soak::mouse_on_chart},
                                         {2, &Soak::keys_on_chart},
                                         {8, &Soak::work_fill_page}};
    int roll = pick(total_weight(actions));
    for (const Action& action : actions) {
      if (roll < action.weight) return (this->*action.run)();
      roll -= action.weight;
    }
  }

  template <typename Actions>
  static constexpr int total_weight(const Actions& actions) {
    int total = 0;
    for (const auto& action : actions) total += action.weight;
    return total;
  }

  void answer_box(QWidget* box) {
    // "Other…" asks for a head: a text is typed before the answer.
    if (auto* ask = qobject_cast<QInputDialog*>(box)) {
      if (auto* line = ask->findChild<QLineEdit*>()) type(line, any(ends_texts));
      ran("type a head");
    }
    const bool accept = pick(2);
    ran(accept ? "answer a box with Enter" : "answer a box with Escape");
    QTest::keyClick(box, accept ? Qt::Key_Return : Qt::Key_Escape);
  }

  void answer_popup(QWidget* popup) {
    if (auto* menu = qobject_cast<QMenu*>(popup)) return choose_in_menu(*menu);
    if (auto* items = popup->findChild<QAbstractItemView*>()) return choose_in_popup_list(items);
    ran("close a popup");
    popup->close();
  }

  // Clicks one of the menu's enabled items, or closes it with Escape.
  void choose_in_menu(QMenu& menu) {
    QList<QAction*> offered;
    for (QAction* item : menu.actions())
      if (item->isEnabled() && item->isVisible() && !item->isSeparator()) offered << item;
    const int choice = pick(static_cast<int>(offered.size()) + 1);
    if (choice == offered.size()) {
      ran("close a menu with Escape");
      QTest::keyClick(&menu, Qt::Key_Escape);
      return;
    }
    QAction* item = offered[choice];
    // The File menu's items without a name are its recent tanks.
    const bool recent = &menu == find<QMenu>("File1") && item->objectName().isEmpty();
    ran("menu item " +
        (recent ? QStringLiteral("recent tank") : item->text().remove('&')).toStdString());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
  }

  // Moves through a list's open popup with the keys to any of its items, the last ("Other…"
  // among the ends) as often as the others, then chooses it or closes the popup.
  void choose_in_popup_list(QAbstractItemView* items) {
    const int moves = pick(items->model()->rowCount()) - items->currentIndex().row();
    for (int move = 0; move < std::abs(moves); ++move)
      QTest::keyClick(items, moves > 0 ? Qt::Key_Down : Qt::Key_Up);
    const bool choose = pick(4) > 0;
    ran(choose ? "choose in a list's popup" : "close a list's popup with Escape");
    QTest::keyClick(items, choose ? Qt::Key_Return : Qt::Key_Escape);
  }

  // Whether the page `name` shows, for an action on it. Elsewhere, such an action goes there by
  // its tab one time in four and is passed over otherwise: going to the Chart page calculates
  // the tank's check, the costliest step of the window, and the run is to spend its time on the
  // pages rather than on the way to them.
  bool on_page(const char* name) {
    auto* pages = find<QTabWidget>("PageControl1");
    QWidget* page = find(name);
    if (pages->currentWidget() == page) return true;
    if (pick(4) > 0) {
      ran(std::string("passed over, not on ") + name);
      return false;
    }
    ran(std::string("go to ") + name);
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pages->indexOf(page)).center());
    // A box may have answered the calculation, and taken the user back to the input page.
    return pages->currentWidget() == page;
  }

  void type_text() {
    ran("type a text");
    QWidget* field = find(any(fields));
    type(field, any(texts));
  }

  // Values that pass for every shape, so that the output page and the preview are reached.
  void type_valid_values() {
    ran("type valid values");
    for (std::size_t i = 0; i < fields.size(); ++i) type(find(fields[i]), valid_texts[i]);
  }

  void click_tab() {
    ran("click a tab");
    QTabBar* tabs = find<QTabWidget>("PageControl1")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pick(tabs->count())).center());
  }

  void click_shape() {
    ran("click a shape");
    QTest::mouseClick(find<QAbstractButton>(any(shapes)), Qt::LeftButton);
  }

  void arrow_on_shape() {
    ran("arrow key on a shape");
    QWidget* item = find(any(shapes));
    item->setFocus();
    QTest::keyClick(item, any(std::array{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}));
  }

  void click_button() {
    ran("click Calculate or Report");
    QTest::mouseClick(find<QAbstractButton>(pick(2) ? "BtnCalculate" : "BtnReport"),
                      Qt::LeftButton);
  }

  void choose_units() {
    ran("choose units");
    auto* units = find<QComboBox>(pick(2) ? "SizeUnits" : "VolumeUnits");
    units->setCurrentIndex(pick(units->count()));
  }

  void click_menu_bar(QAction* item) {
    auto* menu = find<QMenuBar>("MainMenu1");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  }

  // "E&xit" would end the run: of the menu bar's own items, only "&About" is clicked.
  void open_about() {
    ran("open the About box");
    click_menu_bar(find<QAction>("About1"));
  }

  void close_about() {
    if (!AboutBox->isVisible()) return;
    ran("close the About box");
    QTest::mouseClick(AboutBox->findChild<QAbstractButton*>(QStringLiteral("OKButton")),
                      Qt::LeftButton);
  }

  void close_preview() {
    QPrintPreviewDialog* preview = open_preview();
    if (!preview) return;
    ran("close a preview");
    preview->close();
  }

  void wheel_on_tabs() {
    ran("wheel on the tabs");
    QTabBar* tabs = find<QTabWidget>("PageControl1")->tabBar();
    const QPoint at = tabs->tabRect(pick(tabs->count())).center();
    send_wheel(tabs, at, {0, pick(2) ? 120 : -120}, {});
  }

  // The menu stays open for the next action, which chooses one of its items.
  void open_file_menu() {
    ran("open the File menu");
    click_menu_bar(find<QMenu>("File1")->menuAction());
  }

  // Another program rewrites or deletes a tank file the window saved, which the recent tanks may
  // list.
  void change_tank_file() {
    const char* name = pick(2) ? "tank.fillmap" : "pump.fillmap";
    const std::array<std::pair<const char*, QByteArray>, 4> versions = {
        {{"good", good_tank()},
         {"broken", broken_json},
         {"truncated", truncated_tank()},
         {"newer", newer_format}}};
    if (pick(5) == 0) {
      ran("a tank file is deleted");
      QFile::remove(path(QString::fromLatin1(name)));
      return;
    }
    const auto& [kind, contents] = any(versions);
    ran(std::string("a tank file is rewritten ") + kind);
    write(name, contents);
  }

  // The grid's context menu: "Copy table" and "Save table as…".
  void output_context_menu() {
    if (!on_page("TabSheetOutput")) return;
    ran("context menu of the Output page's table");
    QWidget* grid = find<QAbstractItemView>("DBGrid1")->viewport();
    const QPoint at = anywhere(grid);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
    QApplication::sendEvent(grid, &menu);
  }

  void output_copy() {
    if (!on_page("TabSheetOutput")) return;
    ran("Ctrl+C on the Output page");
    // The grid takes no focus: the keys go where the window's focus is, and the window's
    // shortcut answers while the grid shows.
    QWidget* focus = form_.focusWidget();
    QTest::keyClick(focus ? focus : &form_, Qt::Key_C, Qt::ControlModifier);
  }

  // One of the Chart page's lists, by its keys or by its popup, which the next action answers.
  void choose_in_list() {
    if (!on_page("TabSheetChart")) return;
    auto* list = find<QComboBox>(any(chart_lists));
    list->setFocus();
    const std::string name = list->objectName().toStdString();
    if (pick(2)) {
      ran(name + ": key");
      QTest::keyClick(list, any(list_keys));
    } else if (pick(2)) {
      ran(name + ": click to open");
      QTest::mouseClick(list, Qt::LeftButton);
    } else {
      ran(name + ": F4 to open");
      QTest::keyClick(list, Qt::Key_F4);
    }
  }

  // The buttons under the other table, which shows while the lists choose a table other than
  // the instrument's; without it, the lists are chosen from.
  void click_other_table_button() {
    if (!on_page("TabSheetChart")) return;
    auto* button = find<QAbstractButton>(any(other_table_buttons));
    if (!button->isVisible()) return choose_in_list();
    ran("click " + button->objectName().toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // A chart of the page shown: one of the Chart page's two, or the Fill page's residuals while
  // its tab is up. Elsewhere, none.
  QWidget* chart() {
    QWidget* residuals = find("ChartResiduals");
    if (residuals->isVisible()) return residuals;
    return on_page("TabSheetChart") ? find(any(charts)) : nullptr;
  }

  // The context menu by the mouse or by the keyboard; the next action chooses an item.
  void chart_context_menu() {
    QWidget* on = chart();
    if (!on) return;
    const bool mouse = pick(2);
    ran(mouse ? "chart: context menu by the mouse" : "chart: context menu by the keyboard");
    const QPoint at = mouse ? anywhere(on) : on->rect().center();
    QContextMenuEvent menu(mouse ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard, at,
                           on->mapToGlobal(at));
    QApplication::sendEvent(on, &menu);
  }

  void chart_copy() {
    QWidget* on = chart();
    if (!on) return;
    ran("chart: Ctrl+C");
    on->setFocus();
    QTest::keyClick(on, Qt::Key_C, Qt::ControlModifier);
  }

  void mouse_on_chart() {
    QWidget* on = chart();
    if (!on) return;
    switch (pick(5)) {
      case 0:
        ran("chart: mouse moves");
        // Some moves leave the chart, as a pointer does.
        for (int moves = pick(6) + 1; moves > 0; --moves) QTest::mouseMove(on, anywhere(on, 40));
        break;
      case 1: {
        ran("chart: large drag");
        const QPoint from = anywhere(on);
        drag(on, from, anywhere(on, 40));
        break;
      }
      case 2: {
        ran("chart: tiny drag");
        const QPoint from = anywhere(on);
        drag(on, from, from + QPoint{pick(5) - 2, pick(5) - 2});
        break;
      }
      case 3: {
        const bool control = pick(2);
        ran(control ? "chart: Ctrl+wheel" : "chart: wheel");
        const int step = any(std::array{120, -120, 15, -15, 480});
        const QPoint at = anywhere(on);
        send_wheel(on, at, {0, step}, control ? Qt::ControlModifier : Qt::NoModifier);
        break;
      }
      case 4: {
        ran("chart: double-click");
        const QPoint at = anywhere(on);
        QTest::mouseClick(on, Qt::LeftButton, {}, at);
        QTest::mouseDClick(on, Qt::LeftButton, {}, at);
        QTest::mouseRelease(on, Qt::LeftButton, {}, at);
        break;
      }
    }
  }

  // Presses the left button at `from`, moves in a few steps to `to` and lets go there.
  void drag(QWidget* on, QPoint from, QPoint to) {
    QTest::mousePress(on, Qt::LeftButton, {}, from);
    const int steps = pick(4) + 1;
    for (int step = 1; step <= steps; ++step)
      QTest::mouseMove(on, from + (to - from) * step / steps);
    QTest::mouseRelease(on, Qt::LeftButton, {}, to);
  }

  void keys_on_chart() {
    QWidget* on = chart();
    if (!on) return;
    ran("chart: keys");
    on->setFocus();
    for (int keys = pick(4) + 1; keys > 0; --keys) {
      const Qt::Key key = any(chart_keys);
      QTest::keyClick(on, key, pick(3) ? Qt::NoModifier : Qt::ShiftModifier);
    }
  }

  // The Fill page's log typed into, pasted into (a huge log now and then), cleared, its rows
  // excluded, edits undone and redone; a fill planned; the fit and the settings changed.
  void work_fill_page() {
    if (!on_page("TabSheetFill")) return;
    auto* grid = find<QAbstractItemView>("GridLog");
    QAbstractItemModel* log = grid->model();
    grid->setFocus();
    grid->setCurrentIndex(log->index(pick(log->rowCount()), pick(FillLogModel::count)));
    switch (pick(12)) {
      case 0:
        ran("Fill page: type in the log");
        {
          // Into the cell's editor where the cell takes one, else onto the grid.
          grid->edit(grid->currentIndex());
          QWidget* editor = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
          QTest::keyClicks(editor, QString::fromLatin1(any(texts)));
          QTest::keyClick(editor, Qt::Key_Return);
        }
        return;
      case 1: {
        const bool huge = pick(20) == 0;
        ran(huge ? "Fill page: paste 10,000 rows" : "Fill page: paste");
        QApplication::clipboard()->setText(huge ? fill_rows() : QString::fromLatin1(any(pastes)));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        return;
      }
      case 2:
        ran("Fill page: key in the log");
        QTest::keyClick(grid, any(fill_keys));
        return;
      case 3:
        ran("Fill page: undo or redo");
        QTest::keyClick(grid, pick(2) ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        return;
      case 4:
        ran("Fill page: plan a fill");
        QTest::mouseClick(find<QAbstractButton>("BtnPlanFill"), Qt::LeftButton);
        return;
      case 5: {
        ran("Fill page: choose the fit, the runs or the volumes");
        constexpr const char* lists[] = {"FitChoice", "RunsChoice", "VolumeKind"};
        auto* list = find<QComboBox>(lists[pick(3)]);
        list->setFocus();
        QTest::keyClick(list, any(list_keys));
        return;
      }
      case 7: {
        ran("Fill page: use a plan");
        QTest::mouseClick(find<QAbstractButton>("BtnPlanFill"), Qt::LeftButton);
        // None while the page waits for a tank.
        auto* plan = form_.findChild<QDialog*>(QStringLiteral("PlanFill"));
        if (!plan) return;
        type(plan->findChild<QSpinBox*>(QStringLiteral("PlanSteps")), any(plan_steps));
        QTest::mouseClick(plan->findChild<QAbstractButton*>(QStringLiteral("BtnUsePlan")),
                          Qt::LeftButton);
        return;
      }
      case 8: {
        // Clicked as the user would while it shows; a button on the results' other tab, or one
        // waiting for a fit, is pressed through its click(), which does nothing while disabled.
        auto* button = find<QAbstractButton>(any(fill_buttons));
        ran("Fill page: click " + button->objectName().toStdString());
        if (button->isVisible())
          QTest::mouseClick(button, Qt::LeftButton);
        else
          button->click();
        return;
      }
      case 9: {
        ran("Fill page: choose the results' tab or the table's points");
        if (pick(2)) {
          auto* tabs = find<QTabWidget>("TabsFillResults");
          tabs->setCurrentIndex(1 - tabs->currentIndex());
        } else {
          auto* list = find<QComboBox>("FittedPointsChoice");
          list->setFocus();
          QTest::keyClick(list, any(list_keys));
        }
        return;
      }
      case 10: {
        // A few rows or cells chosen, then one of the Edit menu's items: undo, redo or a row
        // action, each also reached by its keys.
        ran("Fill page: a row action or undo from the Edit menu");
        const int first = pick(log->rowCount());
        grid->selectionModel()->select(
            QItemSelection(log->index(first, pick(FillLogModel::count)),
                           log->index(std::min(first + pick(3), log->rowCount() - 1),
                                      pick(FillLogModel::count))),
            QItemSelectionModel::ClearAndSelect);
        const QList<QAction*> items = form_.findChild<QMenu*>(QStringLiteral("Edit1"))->actions();
        QAction* item = items.at(pick(static_cast<int>(items.size())));
        if (pick(2) || item->shortcut().isEmpty())
          item->trigger();
        else
          QTest::keySequence(grid, item->shortcut());
        return;
      }
      case 11: {
        ran("Fill page: type a calibration detail");
        const QList<QLineEdit*> details =
            find<QWidget>("GroupDetails")
                ->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^EdDetail_")));
        if (pick(4) == 0) find<QAbstractButton>("BtnDetails")->click();
        type(details.at(pick(static_cast<int>(details.size()))), any(texts));
        return;
      }
      default:
        ran("Fill page: type a setting");
        type(find(any(fill_settings)), any(texts));
    }
  }

  void finish() {
    if (QWidget* popup = QApplication::activePopupWidget())
      popup->close();
    else if (QWidget* box = QApplication::activeModalWidget())
      QTest::keyClick(box, Qt::Key_Escape);
    else if (QPrintPreviewDialog* preview = open_preview())
      preview->close();
    else {
      finishing_ = true;
      QApplication::quit();
    }
  }

  TForm1& form_;
  long actions_left_;
  std::mt19937 random_;
  QString folder_;
  bool pending_ = false;
  bool finishing_ = false;
  const bool trace_ = qEnvironmentVariableIsSet("FILLMAP_SOAK_TRACE");
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The recent tanks go to settings of this run alone, and every file to a folder of its own.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  const QTemporaryDir folder;
  SoakApplication application(argc, argv);
  const char* wanted = argc > 1 ? argv[1] : std::getenv("FILLMAP_SOAK_ACTIONS");
  const long actions = wanted ? std::atol(wanted) : 2000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  std::printf("soak: %ld actions, seed %u\n", actions, seed);
  std::fflush(stdout);
  const int status = run_program([&] {
    Soak soak(*Form1, actions, seed, folder.path());
    set_dialogs(&soak);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] { soak.tick(); });
    driver.start(0);
    const int end = QApplication::exec();
    set_dialogs(nullptr);
    for (const auto& [kind, count] : soak.counts)
      std::printf("soak: %7ld %s\n", count, kind.c_str());
    std::printf("soak: done\n");
    return end;
  });
  return status;
}
