// Building the status images for three accounts, as on every redraw: the
// median time per redraw for each menu style (goal: under 0.5 ms), for the
// wide image and for the three square tray icons, next to the floor of three
// blank square images painted on.
#include "statusiconrenderer.h"
#include "statussquareicon.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 2000;
constexpr int side = 22;
constexpr qreal ratio = 2;

double medianMs(const std::function<bool()> &redraw)
{
    std::vector<qint64> nanoseconds;
    nanoseconds.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!redraw())
            std::exit(1);
        nanoseconds.push_back(timer.nsecsElapsed());
    }
    std::nth_element(nanoseconds.begin(), nanoseconds.begin() + rounds / 2, nanoseconds.end());
    return double(nanoseconds[rounds / 2]) / 1e6;
}

}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QList<StatusIconRenderer::Segment> accounts{
        {"W", 42.4, 18, 42.4, false},
        {"P", 67, 81.5, 67, false},
        {"OSS", 91, std::nullopt, 91, true},
    };
    const QColor label(245, 245, 247);
    const StatusIconRenderer::Panel panel{label, ratio};

    for (const MenuStyle style : MenuChoices::allStyles()) {
        const double ms = medianMs([&] { return !StatusIconRenderer::image(accounts, style, panel).isNull(); });
        std::printf("status image, 3 accounts, %-16s median %.3f ms per redraw (goal < 0.5 ms)\n",
                    qPrintable(MenuChoices::rawValue(style)), ms);
    }

    const double floorMs = medianMs([&] {
        bool drawn = true;
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            QImage image(int(side * ratio), int(side * ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            painter.end();
            drawn = drawn && !image.isNull();
        }
        return drawn;
    });
    for (const MenuStyle style : MenuChoices::allStyles()) {
        const double ms = medianMs([&] {
            bool drawn = true;
            for (const StatusIconRenderer::Segment &segment : accounts)
                drawn = drawn && !StatusSquareIcon::image(segment, style, label, side, ratio).isNull();
            return drawn;
        });
        std::printf("tray icons, 3 accounts, %-16s median %.3f ms per redraw (goal < 0.5 ms); "
                    "3 blank images %.3f ms; ratio %.2f\n",
                    qPrintable(MenuChoices::rawValue(style)), ms, floorMs, ms / floorMs);
    }
    return 0;
}
