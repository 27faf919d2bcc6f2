#pragma once

#include <QtQuick/private/qaccessiblequickitem_p.h>

class QQuickTextInput;

// What screen readers get of a text field: its value as the text interface's
// text, for every boundary at every offset (Qt's own text-boundary walk never
// ends at a field's end), one attribute run over the whole value, and no
// placeholder in the description, which Qt's text field puts there.
class TextFieldAccessible : public QAccessibleQuickItem
{
public:
    explicit TextFieldAccessible(QQuickTextInput *field);

    // The app's text fields, from the next one a screen reader asks for on.
    static void install();

    QString text(QAccessible::Text kind) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset, int *endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    int selectionCount() const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    QRect characterRect(int offset) const override;

private:
    QQuickTextInput *field() const;
    QString value() const;
};
