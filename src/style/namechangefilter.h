#pragma once

class QAccessibleEvent;

// Keeps the name changes of items still being made from screen readers. Every
// name a new page sets while it is made is a change from no name, and Qt 6.4
// sends each with the object where the new name belongs: Orca 43 fails on each
// one, and a page's burst of them leaves it silent. No screen reader has read
// those names yet, so nothing is lost; the names items change once they are
// made still go out.
namespace NameChangeFilter {

// For every accessibility event from the next one on.
void install();
// Whether a screen reader is told of the event.
bool passes(const QAccessibleEvent &event);

}
