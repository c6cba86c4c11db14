#include "shell/radio_group.h"

#include <QAbstractButton>
#include <QApplication>

RadioGroup::RadioGroup(QObject* parent, std::initializer_list<QAbstractButton*> buttons)
    : QButtonGroup(parent) {
    setExclusive(true);
    for (QAbstractButton* button : buttons) {
        // The group, not the shared parent widget, decides which buttons exclude each other.
        button->setAutoExclusive(false);
        addButton(button);
    }
    // Whenever a button of a group takes the focus, Qt takes Tab focus from the others of its
    // group; that is how Tab leaves the group after one button. It is given back as soon as the
    // button has the focus, before any key can move the focus on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const auto* focused = qobject_cast<QAbstractButton*>(now);
        if (focused == nullptr || focused->group() != this) {
            return;
        }
        for (QAbstractButton* button : this->buttons()) {
            button->setFocusPolicy(Qt::FocusPolicy(button->focusPolicy() | Qt::TabFocus));
        }
    });
}
