#include "tests/support/german_locale.h"

#include "tests/support/temporary_folder.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

// A private folder with the compiled German locale, removed when the process ends.
class TGermanLocaleFolder {
public:
    TGermanLocaleFolder() {
        const std::string command = "localedef --no-archive -c -i de_DE -f UTF-8 '" +
                                    folder_.Path().string() + "/" + kGerman + "' >/dev/null 2>&1";
        // localedef warns about small things in Debian's sources; whether the locale can be
        // used is what counts, and TScopedGermanLocale checks that.
        if (std::system(command.c_str()) == -1) {
            throw std::runtime_error(std::string("localedef: ") + std::strerror(errno));
        }
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TTemporaryFolder folder_{"lanwake-locales"};
};

} // namespace

TScopedGermanLocale::TScopedGermanLocale()
    : previous_(std::setlocale(LC_ALL, nullptr)) {
    static const TGermanLocaleFolder locales;
    ::setenv("LOCPATH", locales.Path().c_str(), 1);
    if (std::setlocale(LC_ALL, kGerman) == nullptr) {
        ::unsetenv("LOCPATH");
        throw std::runtime_error("localedef could not build de_DE.UTF-8 (Debian's locales)");
    }
    if (std::string_view(std::strerror(ENETUNREACH)) == "Network is unreachable") {
        std::setlocale(LC_ALL, previous_.c_str());
        ::unsetenv("LOCPATH");
        throw std::runtime_error("the system's messages have no German (Debian's libc-l10n)");
    }
}

TScopedGermanLocale::~TScopedGermanLocale() {
    std::setlocale(LC_ALL, previous_.c_str());
    ::unsetenv("LOCPATH");
}

} // namespace testing_support
