#pragma once
// An exclusive group of radio buttons whose every button Tab reaches. Qt lets Tab enter a group of
// radio buttons at one button and leave it at the next press; the dialogs list each button in
// their focus order instead. Exactly one button stays chosen, whether by click, Space or the arrow
// keys, which move within the group as usual.

#include <QButtonGroup>
#include <initializer_list>

class QAbstractButton;

class RadioGroup : public QButtonGroup {
  public:
    // Groups `buttons`, which share `parent`; the group lives as long as `parent` does.
    RadioGroup(QObject* parent, std::initializer_list<QAbstractButton*> buttons);
};
