/*
 * Gives a test its own directory on disk and helpers to write, read and list files. The
 * constructor makes the directory and the destructor deletes it, so the object has to outlive the
 * use of its paths. A failed creation leaves the path empty, which ok() reports, so tests check
 * that first.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace ampdesk::test {

// A fresh folder on the real disk for one test, removed with everything in
// it at the end. Names go in and come out as UTF-8 text, on Windows too.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        std::error_code ec;
        // create_directory returns false without an error when the name is taken, so a collision
        // just draws another number; after 16 failures m_path stays empty.
        for (int attempt = 0; attempt < 16 && m_path.empty(); ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path(ec) / ("ampdesk-" + std::to_string(random()));
            if (!ec && std::filesystem::create_directory(candidate, ec)) m_path = candidate;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !m_path.empty(); }
    const std::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return textOf(m_path / pathOf(name)); }

    static std::filesystem::path pathOf(const std::string& text) {
        // The char8_t string makes the path read the bytes as UTF-8 instead of the platform's
        // narrow encoding.
        return std::u8string(text.begin(), text.end());
    }
    static std::string textOf(const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return {text.begin(), text.end()};
    }
    static void put(const std::string& file, const std::string& contents) {
        // Binary mode keeps "\n" from becoming "\r\n" on Windows; an existing file is replaced.
        std::ofstream(pathOf(file), std::ios::binary) << contents;
    }
    static std::string contentsOf(const std::string& file) {
        std::ifstream in(pathOf(file), std::ios::binary);
        // The marker tells a file that cannot be opened from an empty one.
        if (!in) return "<unreadable>";
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in a folder, sorted, hidden ones included.
    static std::vector<std::string> entries(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            names.push_back(textOf(e.path().filename()));
        // Directory order is unspecified, so sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> entries(const std::string& folder) {
        return entries(pathOf(folder));
    }

private:
    std::filesystem::path m_path;
};

}  // namespace ampdesk::test
