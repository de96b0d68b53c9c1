#pragma once
// Window titles shown exactly as given. Qt reads "[*]" in a title as the
// place of the modified marker and drops it; doubling each "[*]" makes Qt
// show one, so a file name that holds "[*]" appears as it is.

#include <QString>

#include <cstdint>

namespace tevix {

[[nodiscard]] QString LiteralTitle(const QString& aText);

// The main window's title: the program and what the cube on show came from
// (a settings file, the default pattern, a soup), shown literally.
[[nodiscard]] QString WindowTitle(const QString& aSubject);
// A soup as the title names it, with what makes it again: "random soup of
// size 256, density 0.3, seed 123456789".
[[nodiscard]] QString SoupSubject(int aSize, double aDensity, std::uint64_t aSeed);

}  // namespace tevix
