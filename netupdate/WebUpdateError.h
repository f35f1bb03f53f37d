#pragma once

#include <QString>

#include <stdexcept>

namespace netupdate {

// Why a web update could not get its content, in the text people see.
class WebUpdateError : public std::runtime_error {
public:
    explicit WebUpdateError(const QString& text)
        : std::runtime_error(text.toStdString())
    {}

    QString text() const { return QString::fromStdString(what()); }
};

} // namespace netupdate
