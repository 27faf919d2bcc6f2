#pragma once

#include <QString>
#include <QStringList>

// The symbols the views name ("folder.fill", "gauge.medium", …), drawn as
// glyphs of the embedded Material Design Icons font.
namespace Symbols {

// The glyph of a symbol name as text in `fontFamily()`; empty for an unknown name.
QString glyph(const QString &name);

// Every symbol name the table maps.
QStringList names();

// The family of the embedded symbol font, registered on first use; empty when
// the font could not be loaded. Needs the GUI application.
QString fontFamily();

}
