/*
 * Checks the text ids that ClassLabel and ColourSpaceLabel give for profile signatures by loading
 * each text in English and in French. Every signature goes through both lookups, so a class
 * signature must read "Unsupported" as a colour space and a space signature must read
 * "Unsupported" as a class. Zero and other known signatures read "Unsupported" in both. The
 * language is switched back and forth for each case.
 */
#include <cstdint>
#include <ios>
#include <string>

#include <gtest/gtest.h>

#include "app/Strings.h"
#include "profiles/ProfileRecord.h"
#include "ui/ProfileLabels.h"

namespace quillon {
namespace {

// What the view list's Class and Colour space columns show for each signature, in English and
// in French: the three device classes and the three device spaces by name, anything else
// "Unsupported".
TEST(ProfileLabels, ClassAndColourSpaceTextsInBothLanguages)
{
    struct Case {
        std::uint32_t signature;
        const char* classEnglish;
        const char* classFrench;
        const char* spaceEnglish;
        const char* spaceFrench;
    };
    const Case cases[] = {
        {sig::Display, "Display", "Affichage", "Unsupported", "Non supporté"},
        {sig::Input, "Input", "Entrée", "Unsupported", "Non supporté"},
        {sig::Output, "Output", "Sortie", "Unsupported", "Non supporté"},
        {sig::Rgb, "Unsupported", "Non supporté", "RGB", "RVB"},
        {sig::Cmyk, "Unsupported", "Non supporté", "CMYK", "CMJN"},
        {sig::SixColour, "Unsupported", "Non supporté", "6 Colors", "6 couleurs"},
        {sig::Link, "Unsupported", "Non supporté", "Unsupported", "Non supporté"},
        {sig::NamedColourClass, "Unsupported", "Non supporté", "Unsupported", "Non supporté"},
        {sig::Gray, "Unsupported", "Non supporté", "Unsupported", "Non supporté"},
        {0, "Unsupported", "Non supporté", "Unsupported", "Non supporté"},
    };
    for (const auto& c : cases) {
        SetCurrentLanguage(Language::English);
        // On failure, the signature is printed in hex.
        EXPECT_EQ(LoadText(ClassLabel(c.signature)).toStdString(), c.classEnglish) << std::hex << c.signature;
        EXPECT_EQ(LoadText(ColourSpaceLabel(c.signature)).toStdString(), c.spaceEnglish) << std::hex << c.signature;
        SetCurrentLanguage(Language::French);
        EXPECT_EQ(LoadText(ClassLabel(c.signature)).toStdString(), c.classFrench) << std::hex << c.signature;
        EXPECT_EQ(LoadText(ColourSpaceLabel(c.signature)).toStdString(), c.spaceFrench) << std::hex << c.signature;
    }
    // The loop ends with French selected, so the language is set back to English for whatever runs
    // next in the process.
    SetCurrentLanguage(Language::English);
}

} // namespace
} // namespace quillon
