#include "framemeter.h"

#include <QQuickWindow>

FrameMeter::FrameMeter(QQuickWindow *window)
{
    m_begun = QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [this] { m_clock.start(); },
                               Qt::DirectConnection);
    m_shown = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
        if (m_clock.isValid())
            m_frames.push_back(m_clock.nsecsElapsed() / 1e6);
        m_clock.invalidate();
    }, Qt::DirectConnection);
}

FrameMeter::~FrameMeter()
{
    QObject::disconnect(m_begun);
    QObject::disconnect(m_shown);
}
