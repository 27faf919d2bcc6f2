import QtQuick

// One line of text, as tall as a line of its own font whatever the script:
// a fallback font's taller line (Chinese, Japanese) does not make its row
// taller than the others.
Text {
    id: line

    maximumLineCount: 1
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.ceil(metrics.height)

    FontMetrics {
        id: metrics
        font: line.font
    }
}
