#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace quorvel {
namespace {

// The layout of an icon group resource (RT_GROUP_ICON): a header, then one entry per
// picture. Packed as in the file, which has no padding.
#pragma pack(push, 2)
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
#pragma pack(pop)

std::wstring ownPath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            return std::wstring(path.data(), length);
        }
        path.resize(path.size() * 2);
    }
}

// The version block of this program, as the file's properties read it.
class VersionBlock {
public:
    VersionBlock() {
        const std::wstring path = ownPath();
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
        m_data.resize(size);
        m_loaded = size > 0 && ::GetFileVersionInfoW(path.c_str(), 0, size, m_data.data());
    }
    bool loaded() const { return m_loaded; }

    std::wstring text(const std::wstring& name) {
        const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(m_data.data(), key.c_str(), reinterpret_cast<void**>(&value),
                              &length) ||
            value == nullptr) {
            return L"(none)";
        }
        return std::wstring(value, length > 0 && value[length - 1] == L'\0' ? length - 1 : length);
    }

    const VS_FIXEDFILEINFO* fixed() {
        VS_FIXEDFILEINFO* info = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(m_data.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
            length < sizeof(VS_FIXEDFILEINFO)) {
            return nullptr;
        }
        return info;
    }

private:
    std::vector<BYTE> m_data;
    bool m_loaded = false;
};

TEST(WindowResources, TheIconHoldsThePicturesTheDesktopAsksFor) {
    const HMODULE self = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(self, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* header =
        static_cast<const IconGroupHeader*>(::LockResource(::LoadResource(self, found)));
    ASSERT_NE(header, nullptr);
    ASSERT_GE(::SizeofResource(self, found),
              sizeof(IconGroupHeader) + header->count * sizeof(IconGroupEntry));
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) {
        EXPECT_EQ(entries[i].width, entries[i].height);
        sizes.insert(entries[i].width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48}));

    // Each picture decodes, not only the directory of them.
    for (const int size : {16, 32, 48}) {
        const HANDLE icon = ::LoadImageW(self, L"MAINICON", IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << size;
        if (icon != nullptr) {
            ::DestroyIcon(static_cast<HICON>(icon));
        }
    }
}

TEST(WindowResources, TheVersionBlockNamesTheRelease) {
    VersionBlock version;
    ASSERT_TRUE(version.loaded());
    EXPECT_EQ(version.text(L"ProductVersion"), L"Version 2.0Alpha");
    EXPECT_EQ(version.text(L"FileVersion"), L"2.0Alpha");
    EXPECT_EQ(version.text(L"ProductName"), L"Quorvel Calc");
    EXPECT_EQ(version.text(L"OriginalFilename"), L"quorvel.exe");
    const VS_FIXEDFILEINFO* fixed = version.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(0, 2))); // 2.0
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

} // namespace
} // namespace quorvel
