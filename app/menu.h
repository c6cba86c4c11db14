#pragma once
// The one menu bar, shared by the application object and the Data Window. Every menu, item and
// separator is a QAction whose objectName is the item's name; a chosen command is reported by that
// name alone (itemChosen), which the application dispatches to its handler.

#include <QMenuBar>
#include <QPointer>

class QAction;
class QMenu;

class Menu : public QMenuBar {
    Q_OBJECT
  public:
    // The bar, built with its whole tree at the first call (and again after the window that held
    // it has gone).
    static Menu* instance();

    // The item of that name anywhere in the bar, submenus included; null when there is none.
    QAction* item(const QString& name) const;

  signals:
    // A command item was chosen.
    void itemChosen(const QString& name);
    // A top-level menu is about to open: the enabled states are brought up to date.
    void menuOpening();

  private:
    Menu();

    // Each builds one top-level menu with its items, top to bottom, and appends it to the bar.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();

    QMenu* addTopMenu(const QString& name, const QString& caption);
    QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addCommand(QMenu* parent, const QString& name, const QString& caption,
                        const QString& shortcut = {}, bool autoEnabled = false);
    void addStandardEditItem(QMenu* parent, const QString& name, const QString& caption,
                             const QString& shortcut = {});
    void addSeparator(QMenu* parent, const QString& name);
    QAction* addPlaceholder(QMenu* parent, const QString& name);

    static QPointer<Menu> current_;
};
