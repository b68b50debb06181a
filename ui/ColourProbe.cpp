#include "ui/ColourProbe.h"

#include <locale.h>
#include <stdlib.h>

#include <QByteArray>

namespace quillon {

namespace {

// One "C" numeric locale for the process, freed at exit.
class CNumericLocale {
public:
    CNumericLocale() : m_locale(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))) {}
    ~CNumericLocale()
    {
        if (m_locale != locale_t(nullptr))
            freelocale(m_locale);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;
    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

} // namespace

double ParseProbeNumber(const QString& text)
{
    static const CNumericLocale cLocale;
    const QByteArray bytes = text.toUtf8(); // always NUL-terminated
    if (cLocale.get() == locale_t(nullptr))
        return 0.0;
    return strtod_l(bytes.constData(), nullptr, cLocale.get());
}

QString FormatProbeValue(double value)
{
    return QString::asprintf("%.2f", value); // QString::asprintf ignores the locale
}

} // namespace quillon
