#include <cstddef>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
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

// One of the built programs, as Explorer, the loader and the file's properties read it.
struct Program {
    const char* path; // relative to the build folder, where the tests run
    const wchar_t* fileName;
    const wchar_t* description;
    WORD subsystem;
};

std::ostream& operator<<(std::ostream& out, const Program& program) {
    return out << program.path;
}

std::wstring wide(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

// The program's file as resources only, without running or linking anything of it.
class ResourceFile {
public:
    explicit ResourceFile(const std::wstring& path)
        : m_module(::LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ResourceFile() {
        if (m_module != nullptr) {
            ::FreeLibrary(m_module);
        }
    }
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;
    HMODULE module() const { return m_module; }

private:
    HMODULE m_module;
};

// The version block, as the file's properties read it.
class VersionBlock {
public:
    explicit VersionBlock(const std::wstring& path) {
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

// The answer to CompatibilityInformationInActivationContext as Windows 10 and Wine give it:
// the count, then each element's GUID, kind and the version it was tested on, 8-byte
// aligned. (MinGW-w64's headers still declare the shorter element of Windows 7.)
struct CompatibilityElement {
    GUID id;
    DWORD type;
    ULONGLONG maxVersionTested;
};
struct CompatibilityInformation {
    DWORD count;
    CompatibilityElement elements[1];
};

// The activation context that the loader makes of the program's manifest when it starts.
class ManifestContext {
public:
    explicit ManifestContext(const std::wstring& path) {
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1); // the manifest a process starts with
        m_context = ::CreateActCtxW(&request);
    }
    ~ManifestContext() {
        if (m_context != INVALID_HANDLE_VALUE) {
            ::ReleaseActCtx(m_context);
        }
    }
    ManifestContext(const ManifestContext&) = delete;
    ManifestContext& operator=(const ManifestContext&) = delete;
    bool made() const { return m_context != INVALID_HANDLE_VALUE; }

    // A setting of the manifest's windowsSettings, in the namespace it belongs to.
    std::wstring setting(const wchar_t* ns, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T length = 0;
        if (!::QueryActCtxSettingsW(0, m_context, ns, name, value, std::size(value), &length)) {
            return L"(none)";
        }
        return value;
    }

    DWORD runLevel() const {
        ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
        if (!::QueryActCtxW(0, m_context, nullptr, RunlevelInformationInActivationContext, &level,
                            sizeof level, nullptr)) {
            return ~DWORD{0};
        }
        return static_cast<DWORD>(level.RunLevel);
    }

    // The systems that supportedOS names.
    std::vector<GUID> supportedSystems() const {
        std::vector<BYTE> data(4096);
        SIZE_T length = 0;
        if (!::QueryActCtxW(0, m_context, nullptr, CompatibilityInformationInActivationContext,
                            data.data(), data.size(), &length) ||
            length < sizeof(DWORD)) {
            return {};
        }
        CompatibilityInformation info;
        std::memcpy(&info, data.data(), sizeof info);
        if (length != offsetof(CompatibilityInformation, elements) +
                          info.count * sizeof(CompatibilityElement)) {
            ADD_FAILURE() << "the answer has another layout: " << length << " bytes";
            return {};
        }
        std::vector<GUID> systems;
        for (DWORD i = 0; i < info.count; ++i) {
            CompatibilityElement element;
            std::memcpy(&element,
                        data.data() + offsetof(CompatibilityInformation, elements) +
                            i * sizeof element,
                        sizeof element);
            if (element.type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) {
                systems.push_back(element.id);
            }
        }
        return systems;
    }

private:
    HANDLE m_context = INVALID_HANDLE_VALUE;
};

// Windows 10 and 11 share one supportedOS GUID.
constexpr GUID Windows10 = {
    0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};

constexpr wchar_t Settings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr wchar_t Settings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
constexpr wchar_t Settings2019[] = L"http://schemas.microsoft.com/SMI/2019/WindowsSettings";

class ProgramResources : public testing::TestWithParam<Program> {
protected:
    const std::wstring m_path = wide(GetParam().path);
};

TEST_P(ProgramResources, TheHeaderNamesWindows10AndTheProgramsKind) {
    std::ifstream file(GetParam().path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER));
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(dos.e_lfanew) + sizeof(IMAGE_NT_HEADERS64));
    IMAGE_NT_HEADERS64 nt;
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
    ASSERT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    // A system older than the header's version refuses to start the program, and says so,
    // rather than failing later on a function it lacks.
    EXPECT_EQ(nt.OptionalHeader.MajorSubsystemVersion, 10);
    EXPECT_EQ(nt.OptionalHeader.MinorSubsystemVersion, 0);
    EXPECT_EQ(nt.OptionalHeader.MajorOperatingSystemVersion, 10);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, GetParam().subsystem);
}

TEST_P(ProgramResources, TheManifestAsTheLoaderReadsIt) {
    const ManifestContext manifest(m_path);
    ASSERT_TRUE(manifest.made()) << ::GetLastError();
    EXPECT_EQ(manifest.runLevel(), static_cast<DWORD>(ACTCTX_RUN_LEVEL_AS_INVOKER));
    const std::vector<GUID> systems = manifest.supportedSystems();
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_TRUE(::IsEqualGUID(systems[0], Windows10));
    EXPECT_EQ(manifest.setting(Settings2016, L"dpiAwareness"), L"PerMonitorV2");
    EXPECT_EQ(manifest.setting(Settings2005, L"dpiAware"), L"true/pm");
    EXPECT_EQ(manifest.setting(Settings2016, L"longPathAware"), L"true");
    // The text stays in the system's ANSI code page.
    EXPECT_EQ(manifest.setting(Settings2019, L"activeCodePage"), L"(none)");
}

TEST_P(ProgramResources, TheVersionBlockNamesTheRelease) {
    VersionBlock version(m_path);
    ASSERT_TRUE(version.loaded());
    EXPECT_EQ(version.text(L"ProductVersion"), L"Version 2.0Alpha");
    EXPECT_EQ(version.text(L"FileVersion"), L"2.0Alpha");
    EXPECT_EQ(version.text(L"ProductName"), L"Quorvel Calc");
    EXPECT_EQ(version.text(L"FileDescription"), GetParam().description);
    EXPECT_EQ(version.text(L"OriginalFilename"), GetParam().fileName);
    EXPECT_EQ(version.text(L"InternalName"), GetParam().fileName);
    const VS_FIXEDFILEINFO* fixed = version.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(0, 2))); // 2.0
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(0, 2)));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_P(ProgramResources, TheIconHoldsThePicturesTheDesktopAsksFor) {
    const ResourceFile file(m_path);
    const HMODULE module = file.module();
    ASSERT_NE(module, nullptr) << ::GetLastError();
    const HRSRC found = ::FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* header =
        static_cast<const IconGroupHeader*>(::LockResource(::LoadResource(module, found)));
    ASSERT_NE(header, nullptr);
    ASSERT_GE(::SizeofResource(module, found),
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
        const HANDLE icon = ::LoadImageW(module, L"MAINICON", IMAGE_ICON, size, size, 0);
        EXPECT_NE(icon, nullptr) << size;
        if (icon != nullptr) {
            ::DestroyIcon(static_cast<HICON>(icon));
        }
    }
}

const Program BuiltPrograms[] = {
#ifdef QUORVEL_WINDOW_PROGRAM // built with the window
    {QUORVEL_WINDOW_PROGRAM, L"quorvel.exe", L"Quorvel Calc", IMAGE_SUBSYSTEM_WINDOWS_GUI},
#endif
    {QUORVEL_MASK_PROGRAM, L"quorvel-mask.exe", L"Quorvel row masks of a table",
     IMAGE_SUBSYSTEM_WINDOWS_CUI},
};

INSTANTIATE_TEST_SUITE_P(Built, ProgramResources, testing::ValuesIn(BuiltPrograms),
                         [](const testing::TestParamInfo<Program>& tested) {
                             return tested.param.subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI
                                        ? "Window"
                                        : "BatchCommand";
                         });

} // namespace
} // namespace quorvel
