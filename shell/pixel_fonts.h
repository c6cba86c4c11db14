#pragma once
// Fonts sized in pixels, as every window's boxes are: a size in points grows with the screen's dots
// per inch, and text would no longer fit the boxes it was laid out for.

#include <QFont>
#include <QGuiApplication>
#include <QString>

// The system font's size where a window gives none.
inline constexpr int systemFontPixels = 12;

// The system font at a size in pixels.
inline QFont systemFont(int pixels = systemFontPixels) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    return font;
}

// A face by name at a size in pixels; where it is not installed, the system's stand-in for the
// kind the hint gives.
inline QFont namedFont(const QString& family, int pixels, QFont::StyleHint hint = QFont::AnyStyle) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    return font;
}
