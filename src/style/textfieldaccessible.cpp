#include "textfieldaccessible.h"

#include "textboundaries.h"

#include <QQuickWindow>
#include <QtQuick/private/qquicktextinput_p.h>

namespace {

TextBoundaries::Unit unitOf(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return TextBoundaries::Unit::character;
    case QAccessible::WordBoundary:
        return TextBoundaries::Unit::word;
    case QAccessible::SentenceBoundary:
        return TextBoundaries::Unit::sentence;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        return TextBoundaries::Unit::line;
    case QAccessible::NoBoundary:
        break;
    }
    return TextBoundaries::Unit::whole;
}

QString piece(const QString &text, TextBoundaries::Segment segment, int *startOffset, int *endOffset)
{
    *startOffset = segment.start;
    *endOffset = segment.end;
    return segment.start < 0 ? QString() : text.mid(segment.start, segment.end - segment.start);
}

QAccessibleInterface *textFieldFactory(const QString &, QObject *object)
{
    auto *field = qobject_cast<QQuickTextInput *>(object);
    return field ? new TextFieldAccessible(field) : nullptr;
}

}

TextFieldAccessible::TextFieldAccessible(QQuickTextInput *field)
    : QAccessibleQuickItem(field)
{
}

void TextFieldAccessible::install()
{
    QAccessible::installFactory(textFieldFactory);
}

QQuickTextInput *TextFieldAccessible::field() const
{
    return static_cast<QQuickTextInput *>(item());
}

QString TextFieldAccessible::value() const
{
    return field()->echoMode() == QQuickTextInput::Normal ? field()->text() : field()->displayText();
}

QString TextFieldAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return value();
    const QString text = QAccessibleQuickItem::text(kind);
    // A placeholder shows what a field is for while empty; it is no description.
    if (kind == QAccessible::Description && text == field()->property("placeholderText").toString())
        return QString();
    return text;
}

QString TextFieldAccessible::text(int startOffset, int endOffset) const
{
    const QString text = value();
    if (endOffset == -1)
        endOffset = int(text.size());
    if (startOffset < 0 || endOffset < startOffset)
        return QString();
    return text.mid(startOffset, endOffset - startOffset);
}

QString TextFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                                          int *endOffset) const
{
    const QString text = value();
    return piece(text, TextBoundaries::at(text, offset, unitOf(boundary)), startOffset, endOffset);
}

QString TextFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                                              int *endOffset) const
{
    const QString text = value();
    return piece(text, TextBoundaries::before(text, offset, unitOf(boundary)), startOffset, endOffset);
}

QString TextFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                                             int *endOffset) const
{
    const QString text = value();
    return piece(text, TextBoundaries::after(text, offset, unitOf(boundary)), startOffset, endOffset);
}

int TextFieldAccessible::characterCount() const
{
    return int(value().size());
}

int TextFieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void TextFieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

int TextFieldAccessible::selectionCount() const
{
    return field()->selectionStart() == field()->selectionEnd() ? 0 : 1;
}

void TextFieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    if (selectionIndex != 0 || selectionCount() == 0) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

void TextFieldAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void TextFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        field()->select(startOffset, endOffset);
}

QString TextFieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // The whole value is one run of the field's own look.
    const int length = characterCount();
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = length;
    return QString();
}

QRect TextFieldAccessible::characterRect(int offset) const
{
    QQuickWindow *window = field()->window();
    if (!window || offset < 0 || offset > characterCount())
        return QRect();
    const QRectF inScene = field()->mapRectToScene(field()->positionToRectangle(offset));
    return QRect(window->mapToGlobal(inScene.topLeft().toPoint()), inScene.size().toSize());
}
