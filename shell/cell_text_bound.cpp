#include "shell/cell_text_bound.h"

#include <QLineEdit>
#include <QValidator>

#include "core/data_file.h"
#include "core/text_import.h"

namespace {

// A cell's bytes allow no more UTF-16 units than bytes; the line edit's own length limit cuts long
// insertions at once and holds text of one-byte characters exactly. This takes off what characters
// of several bytes put beyond it.
constexpr int maxCellUnits = static_cast<int>(datafile::maxCellBytes);

// The text inserted last ends at the caret, so what outgrows the cell is cut just before the caret;
// the text around it, already in the cell, stays whole.
class CellBytesValidator : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        // The length limit counts UTF-16 units, so it may have kept the first half of a pair.
        if (pos > 0 && input[pos - 1].isHighSurrogate() &&
            (pos == input.size() || !input[pos].isLowSurrogate())) {
            input.remove(pos - 1, 1);
            --pos;
        }
        const QByteArray before = QStringView(input).first(pos).toUtf8();
        const QByteArray after = QStringView(input).sliced(pos).toUtf8();
        const auto cellBytes = static_cast<qsizetype>(datafile::maxCellBytes);
        if (before.size() + after.size() <= cellBytes) {
            return Acceptable;
        }
        if (after.size() > cellBytes) {
            return Invalid;  // the text after the caret was never in a cell: no cut before it helps
        }
        const std::size_t kept =
            utf8FittingLength({before.constData(), static_cast<std::size_t>(before.size())},
                              static_cast<std::size_t>(cellBytes - after.size()));
        const QString start = QString::fromUtf8(before.first(static_cast<qsizetype>(kept)));
        input = start + QString::fromUtf8(after);
        pos = static_cast<int>(start.size());
        return Acceptable;
    }
};

}  // namespace

void holdToCell(QLineEdit* field) {
    field->setMaxLength(maxCellUnits);
    field->setValidator(new CellBytesValidator(field));
}
