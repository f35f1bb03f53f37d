#pragma once

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QList>
#include <QRect>
#include <QString>
#include <QXmlStreamReader>

#include <optional>
#include <stdexcept>

// A control as a Designer form (.ui) lays it out. The objectName is the form's objectName property where
// it gives one, else the widget's name.
struct FormControl {
    QString objectName;
    QString parentObjectName;
    std::optional<QRect> geometry;
    std::optional<int> fontPixelSize;
};

// The controls of a form in the source tree, read from its XML, so that tests take places from the form
// instead of typing them again.
class FormFile final {
public:
    // `path` below the source folder, e.g. "dialogs/ControlForm.ui".
    explicit FormFile(const QString& path)
    {
        QFile file(sourceDir() + QLatin1Char('/') + path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the form " + path.toStdString());
        QXmlStreamReader xml(&file);
        read(xml);
        if (xml.hasError())
            throw std::runtime_error("the form " + path.toStdString() + " is no XML");
    }

    const QList<FormControl>& controls() const { return m_controls; }

    QRect geometry(const QString& objectName) const
    {
        for (const FormControl& control : m_controls) {
            if (control.objectName == objectName && control.geometry)
                return *control.geometry;
        }
        throw std::runtime_error("the form places no " + objectName.toStdString());
    }

private:
    void read(QXmlStreamReader& xml)
    {
        // The controls whose elements are open, innermost last, and each control's parent, by their indexes
        // in m_controls.
        QList<qsizetype> open;
        QList<qsizetype> parents;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("widget"))
                open.removeLast();
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("widget")) {
                parents.append(open.isEmpty() ? -1 : open.last());
                open.append(m_controls.size());
                m_controls.append({xml.attributes().value(QLatin1String("name")).toString(), {}, {}, {}});
            } else if (xml.name() == QLatin1String("property") && !open.isEmpty()) {
                readProperty(xml, m_controls[open.last()]);
            }
        }
        for (qsizetype i = 0; i < m_controls.size(); ++i) {
            if (parents[i] >= 0)
                m_controls[i].parentObjectName = m_controls[parents[i]].objectName;
        }
    }

    static void readProperty(QXmlStreamReader& xml, FormControl& control)
    {
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        if (name == QLatin1String("objectName")) {
            xml.readNextStartElement();
            control.objectName = xml.readElementText();
        } else if (name == QLatin1String("geometry")) {
            xml.readNextStartElement();
            control.geometry = readRect(xml);
        } else if (name == QLatin1String("fontPixelSize")) {
            xml.readNextStartElement();
            control.fontPixelSize = xml.readElementText().toInt();
        } else {
            return;
        }
        xml.skipCurrentElement();
    }

    static QRect readRect(QXmlStreamReader& xml)
    {
        QRect rect;
        while (xml.readNextStartElement()) {
            const int value = xml.readElementText().toInt();
            if (xml.name() == QLatin1String("x"))
                rect.moveLeft(value);
            else if (xml.name() == QLatin1String("y"))
                rect.moveTop(value);
            else if (xml.name() == QLatin1String("width"))
                rect.setWidth(value);
            else if (xml.name() == QLatin1String("height"))
                rect.setHeight(value);
        }
        return rect;
    }

    QList<FormControl> m_controls;
};
