#pragma once

#include <string>

namespace testing_support {

// Switches this process to German (de_DE.UTF-8) and back on destruction. The locale is
// built with localedef into a private folder on first use, so the machine needs none
// installed; the system's translated messages (Debian's libc-l10n) must be there.
// Throws when the switch does not make the system's messages German.
class TScopedGermanLocale {
public:
    TScopedGermanLocale();
    ~TScopedGermanLocale();

    TScopedGermanLocale(const TScopedGermanLocale&) = delete;
    TScopedGermanLocale& operator=(const TScopedGermanLocale&) = delete;

private:
    std::string previous_;
};

} // namespace testing_support
