// The profile on Windows: where it lives, and the files it leaves alone.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <process.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr char kName[] = "vexilo.ini";

class ProfileOnWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vexilo-profile-" + std::to_string(::_getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetProfileDirectory(dir_.generic_string());
    }
    void TearDown() override {
        std::error_code error;
        fs::permissions(dir_ / kName, fs::perms::owner_write, fs::perm_options::add, error);
        fs::remove_all(dir_, error);
        SetProfileDirectory("");
    }
    std::string Read() const {
        std::ifstream in(dir_ / kName, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Save(const char* value) {
        return WritePrivateProfileString("Vexilo", "x", value, kName) &&
               WritePrivateProfileString(nullptr, nullptr, nullptr, kName);
    }
    fs::path dir_;
};

// Without a directory set, the profile is in the roaming application data.
TEST(ProfilePlace, IsInTheRoamingApplicationData) {
    SetProfileDirectory("");
    std::string dir = ProfileDirectory();
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    std::string expected = fs::path(appData).generic_string() + "/Vexilo";
    EXPECT_EQ(fs::path(dir).generic_string(), expected);
    EXPECT_EQ(ProfilePath(kName), dir + "/vexilo.ini");
    // A path on a drive is used as it stands.
    EXPECT_EQ(ProfilePath("C:/x/y.ini"), "C:/x/y.ini");
}

// A save replaces the file whole, and leaves nothing beside it.
TEST_F(ProfileOnWindows, ASaveReplacesTheFileWhole) {
    std::ofstream(dir_ / kName, std::ios::binary) << "; kept\r\n[Vexilo]\r\nx=1\r\n";
    ASSERT_TRUE(Save("2.5"));
    EXPECT_EQ(Read(), "; kept\n[Vexilo]\nx=2.5\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(ProfileFlushRefusal(kName), ProfileRefusal::None);
}

// A new profile directory is made on the first save.
TEST_F(ProfileOnWindows, TheDirectoryIsMadeOnTheFirstSave) {
    fs::path deeper = dir_ / "a" / "b";
    SetProfileDirectory(deeper.generic_string());
    ASSERT_TRUE(Save("3"));
    std::ifstream in(deeper / kName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[Vexilo]\nx=3\n");
}

// A file with the read-only attribute is read but not replaced.
TEST_F(ProfileOnWindows, AReadOnlyFileIsReadButNotReplaced) {
    std::ofstream(dir_ / kName, std::ios::binary) << "[Vexilo]\nx=7\n";
    fs::permissions(dir_ / kName, fs::perms::owner_write, fs::perm_options::remove);
    char value[16];
    GetPrivateProfileString("Vexilo", "x", "", value, sizeof value, kName);
    EXPECT_STREQ(value, "7");
    EXPECT_FALSE(Save("8"));
    EXPECT_EQ(ProfileFlushRefusal(kName), ProfileRefusal::ReadOnly);
    EXPECT_EQ(Read(), "[Vexilo]\nx=7\n");
}

// A directory in the file's place reads as no file and is left as it is.
TEST_F(ProfileOnWindows, ADirectoryInItsPlaceIsLeftAlone) {
    fs::create_directory(dir_ / kName);
    char value[16];
    GetPrivateProfileString("Vexilo", "x", "none", value, sizeof value, kName);
    EXPECT_STREQ(value, "none");
    EXPECT_FALSE(Save("1"));
    EXPECT_EQ(ProfileFlushRefusal(kName), ProfileRefusal::NotAFile);
    EXPECT_TRUE(fs::is_directory(dir_ / kName));
}

// A symbolic link to a file stays a link: the file it leads to is replaced.
TEST_F(ProfileOnWindows, ALinkStaysALink) {
    fs::create_directory(dir_ / "real");
    std::ofstream(dir_ / "real" / kName, std::ios::binary) << "[Vexilo]\nx=1\n";
    std::error_code error;
    fs::create_symlink(dir_ / "real" / kName, dir_ / kName, error);
    if (error)
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    ASSERT_TRUE(Save("4"));
    EXPECT_TRUE(fs::is_symlink(dir_ / kName));
    std::ifstream in(dir_ / "real" / kName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[Vexilo]\nx=4\n");
}

} // namespace
