#pragma once
// Window titles shown exactly as given. Qt reads "[*]" in a title as the
// place of the modified marker and drops it; doubling each "[*]" makes Qt
// show one, so a file name that holds "[*]" appears as it is.

#include <QString>

namespace tevix {

[[nodiscard]] QString LiteralTitle(const QString& aText);

}  // namespace tevix
