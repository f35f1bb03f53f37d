#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

// The control of that objectName under `parent`; a missing one fails the test that asked for it.
template <class Control>
Control* control(const QObject& parent, const QString& objectName)
{
    auto* found = parent.findChild<Control*>(objectName);
    if (!found)
        throw std::runtime_error("no control named " + objectName.toStdString());
    return found;
}
