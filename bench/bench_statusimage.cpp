// Building the status item's image for three accounts, as on every redraw:
// the median time per image for each menu style (goal: under 0.5 ms).
#include "statusiconrenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QList<StatusIconRenderer::Segment> accounts{
        {"W", 42.4, 18, 42.4, false},
        {"P", 67, 81.5, 67, false},
        {"OSS", 91, std::nullopt, 91, true},
    };
    const StatusIconRenderer::Panel panel{QColor(245, 245, 247), 2};
    constexpr int rounds = 2000;

    for (const MenuStyle style : MenuChoices::allStyles()) {
        std::vector<qint64> nanoseconds;
        nanoseconds.reserve(rounds);
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QImage image = StatusIconRenderer::image(accounts, style, panel);
            nanoseconds.push_back(timer.nsecsElapsed());
            if (image.isNull())
                return 1;
        }
        std::nth_element(nanoseconds.begin(), nanoseconds.begin() + rounds / 2, nanoseconds.end());
        const double medianMs = double(nanoseconds[rounds / 2]) / 1e6;
        std::printf("status image, 3 accounts, %-16s median %.3f ms per redraw (goal < 0.5 ms)\n",
                    qPrintable(MenuChoices::rawValue(style)), medianMs);
    }
    return 0;
}
