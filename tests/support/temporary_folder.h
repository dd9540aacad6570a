#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A new folder under /tmp that only this user can enter, removed with everything in it
// on destruction.
class TTemporaryFolder {
public:
    explicit TTemporaryFolder(const std::string& namePrefix);
    ~TTemporaryFolder();

    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
