#pragma once

namespace quillon {

// The English text of a string id, from resources/strings.tsv at build time, for programs
// without Qt (quillon-gamut); "" for an id the table does not hold.
const char* EnglishText(int id);

} // namespace quillon
