#pragma once

#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every message box that opens while it lives by clicking its OK button, and keeps their texts.
// `whileShown` runs with each box before it is answered.
class MessageBoxAnswerer final {
public:
    explicit MessageBoxAnswerer(std::function<void()> whileShown = {})
        : m_whileShown(std::move(whileShown))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    QStringList texts;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        if (m_whileShown)
            m_whileShown();
        clickThroughWindow(box->button(QMessageBox::Ok));
    }

    std::function<void()> m_whileShown;
    QTimer m_timer;
};
