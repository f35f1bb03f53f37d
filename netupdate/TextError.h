#pragma once

#include <QString>

#include <stdexcept>

namespace netupdate {

// A failure in the text people see; what() holds it in UTF-8.
class TextError : public std::runtime_error {
public:
    explicit TextError(const QString& text)
        : std::runtime_error(text.toStdString())
    {}

    QString text() const { return QString::fromStdString(what()); }
};

} // namespace netupdate
